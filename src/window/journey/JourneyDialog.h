#pragma once

#include "journey/Journey.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class JourneyExportJob;
class JourneyPlayer;
class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSlider;
class QSpinBox;

// "Viaggio": a journey of c planned, played live at K = 1 in its own view, saved, opened and exported. Not
// modal: the window goes on meanwhile, and "Aggiungi c attuale" takes the window's c as it stands.
class JourneyDialog : public QDialog {
    Q_OBJECT
public:
    JourneyDialog(std::function<ParameterPoint()> currentC, QWidget* parent = nullptr);
    ~JourneyDialog() override;

    // The journey of the fields, at K = 1.
    Journey journey() const;
    void setJourney(const Journey& journey);

    // The reason on failure, empty on success; what the buttons do after asking for the file.
    QString openFile(const QString& path);
    QString saveFile(const QString& path);
    QString exportTo(const QString& path, int scale);

    JourneyPlayer& player() const { return *player_; }
    JourneyExportJob* exportJob() const { return export_.get(); }

protected:
    // Closed or hidden, the dialog stops playing: nobody would see the frames.
    void hideEvent(QHideEvent* event) override;

private:
    void addCurrentC();
    void removeKeyframe();
    void moveKeyframe(int step);
    void showKeyframes(int selected);
    void journey_Changed();
    void play_Clicked();
    void player_FrameShown(int frame, const QImage& picture);
    void open_Clicked();
    void save_Clicked();
    void export_Clicked();

    const std::function<ParameterPoint()> currentC_;
    std::vector<Keyframe> keyframes_;
    JourneyPlayer* const player_;
    std::unique_ptr<JourneyExportJob> export_;
    QListWidget* keyframeList_;
    QPushButton* add_;
    QPushButton* remove_;
    QPushButton* up_;
    QPushButton* down_;
    QDoubleSpinBox* seconds_;
    QSpinBox* fps_;
    QCheckBox* loop_;
    QComboBox* quality_;
    QLabel* view_;
    QSlider* slider_;
    QLabel* frameLabel_;
    QPushButton* play_;
    QPushButton* exportButton_;
    QPushButton* open_;
    QPushButton* save_;
};

// "Viaggio…" with Ctrl+J on the window, opening the one journey dialog of the window; the action is for the
// window's menus too.
QAction* AddJourneyAction(QWidget& window, std::function<ParameterPoint()> currentC);

// Shows the window's journey dialog, as its action does, with journey in its fields. False when the window has
// no journey action.
bool OpenJourneyDialog(QWidget& window, const Journey& journey);
