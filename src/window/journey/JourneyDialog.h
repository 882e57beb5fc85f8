#pragma once

#include "journey/CarriedJourney.h"
#include "journey/Journey.h"
#include "video/VideoFile.h"
#include "window/journey/JourneyExportChooser.h"
#include "window/journey/JourneyPlayer.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class JourneyExportJob;
class JourneyView;
class KeyframeThumbnails;
class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QTableWidget;
class QTableWidgetItem;
class SurfaceView;

// The questions of the journey dialog's files: Qt's own dialogs here, replaced by a test that answers itself.
class JourneyDialogAsks {
public:
    virtual ~JourneyDialogAsks() = default;
    // A journey file or a video to open; empty when the user cancels.
    virtual QString fileToOpen(QWidget* dialog);
    // Where to save, starting from suggested; empty when the user cancels.
    virtual QString fileToSave(QWidget* dialog, const QString& suggested);
    // Whether the changes not saved may go.
    virtual bool mayDiscardChanges(QWidget* dialog);
    // What an export is made as; nothing when the user cancels.
    virtual std::optional<JourneyExportChoice> exportChoice(QWidget* dialog, const Journey& journey);
    // The video file, or the folder of frames, that the export of choice writes; empty when the user cancels.
    virtual QString exportPath(QWidget* dialog, const JourneyExportChoice& choice);
    virtual void tell(QWidget* dialog, const QString& message);
};

// "Viaggio": a journey of c planned, played live at the screen's K in its own view, saved, opened and exported. Not
// modal: the window goes on meanwhile; "Aggiungi c attuale" takes the window's c as it stands, and with "Scegli
// sulla mappa" on each press on the window's map adds the c pressed. The journey being made, with the file it came
// from, is kept in the user's settings, so that it comes back after a restart.
class JourneyDialog : public QDialog {
    Q_OBJECT
public:
    // drawFrame draws the frames of the dialog's view; a test may give one of its own pace.
    JourneyDialog(std::function<ParameterPoint()> currentC, QWidget* parent = nullptr,
                  JourneyPlayer::FrameDrawer drawFrame = JourneyPlayer::DrawFrame);
    ~JourneyDialog() override;

    // The journey of the fields, at K = 1; possibly one not yet to be played (under two keyframes).
    Journey journey() const;
    // A journey from elsewhere (a video the window opened), as it came: in no file of its own, with no changes.
    void setJourney(const Journey& journey);

    // The reason on failure, empty on success; what the buttons do after asking for the file. Opening reads a
    // journey file, work in progress included, or the journey a video carries.
    QString openFile(const QString& path);
    // What openFile does once path is read, with what was read of it.
    QString openRead(const QString& path, const OpenedJourney& read);
    QString saveFile(const QString& path);
    // An export whose job has not ended, cancelled or not, is waited for by no one: another is refused meanwhile.
    QString exportTo(const QString& path, int scale, const VideoEncoding& encoding = {});

    // The file the journey was last opened from or saved to; empty when none.
    const QString& filePath() const { return path_; }
    void setAsks(std::unique_ptr<JourneyDialogAsks> asks);
    // What "Apri…" does; false when the user kept the changes or cancelled, or the file did not open.
    bool openAsked();
    // True unless there are changes not saved and the user keeps them.
    bool mayReplaceJourney();

    // A press on the window's map, after the window took its c.
    void map_Pressed();
    // A keyframe of c after the one selected, or at the end.
    void addC(ParameterPoint c);

    JourneyPlayer& player() const { return *player_; }
    JourneyExportJob* exportJob() const { return export_.get(); }

protected:
    // Closed or hidden, the dialog stops playing: nobody would see the frames.
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void removeKeyframe();
    void moveKeyframe(int step);
    void showKeyframes(int selected);
    void keyframe_Edited(QTableWidgetItem* item);
    void thumbnails_Drawn(ParameterPoint c);
    void journey_Changed();
    void fields_Changed();
    void markChanged(bool changed);
    void showTitle();
    void keepInSettings() const;
    void restoreFromSettings();
    void followScreenScale();
    void play_Clicked();
    void player_FrameShown(int frame, const QImage& picture);
    void showFrameStatus(int frame);
    void open_Clicked();
    void save_Clicked();
    void export_Clicked();
    QString exportRunning() const;
    QString suggestedSave() const;

    const std::function<ParameterPoint()> currentC_;
    std::vector<Keyframe> keyframes_;
    QString path_;
    QString video_; // the video the journey was read from, which a save must not replace
    bool changed_ = false;
    bool showing_ = false; // while the list is filled, its edits are the dialog's own
    Journey played_; // the journey the player has, to keep its moment across changes
    std::unique_ptr<JourneyDialogAsks> asks_;
    JourneyPlayer* const player_;
    KeyframeThumbnails* const thumbnails_;
    std::unique_ptr<JourneyExportJob> export_;
    QTableWidget* keyframeList_;
    QPushButton* add_;
    QPushButton* pick_;
    QPushButton* remove_;
    QPushButton* up_;
    QPushButton* down_;
    QDoubleSpinBox* seconds_;
    QSpinBox* fps_;
    QCheckBox* loop_;
    QComboBox* quality_;
    JourneyView* view_;
    QSlider* slider_;
    QLabel* frameLabel_;
    QPushButton* play_;
    QPushButton* exportButton_;
    QPushButton* open_;
    QPushButton* save_;
};

// What of the window the journey dialog works with.
struct JourneyWindowParts {
    SurfaceView* map = nullptr; // whose presses "Scegli sulla mappa" takes
    std::vector<const QWidget*> inSight; // what the dialog never opens over: the map and the fields
    std::function<ParameterPoint()> currentC;
};

// "Viaggio…" with Ctrl+J on the window, opening the one journey dialog of the window beside it; the action is for
// the window's menus too.
QAction* AddJourneyAction(QWidget& window, JourneyWindowParts parts);

// Shows the window's journey dialog, as its action does, with journey in its fields once changes not saved may
// go. False when the window has no journey action.
bool OpenJourneyDialog(QWidget& window, const Journey& journey);
// The same with a journey file or a journey's video, opened as "Apri…" opens it. The reason when it does not open,
// and then the dialog is not shown.
QString OpenJourneyDialogOnFile(QWidget& window, const QString& path);
// Shows the window's journey dialog, as its action does, and adds a keyframe of c to its journey. False when the
// window has no journey action.
bool AddToJourney(QWidget& window, ParameterPoint c);
