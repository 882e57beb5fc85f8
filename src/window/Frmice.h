#pragma once

#include "fractal/DrawingContext.h"
#include "fractal/FractalParameters.h"
#include "window/RepaintPacer.h"

#include <QWidget>

class LinkLabel;
class PictureActions;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SurfaceView;

// The program's one window: the map, the preview and the scene, the parameter fields, the quality box, the
// preset buttons and the site link. Every handler is named after its control and event. A handler that draws
// runs its drawing to the end; the scene yields after every column, so another handler may run in the middle
// of it and draw to its own end before the interrupted drawing goes on.
class Frmice : public QWidget {
    Q_OBJECT
public:
    explicit Frmice(QWidget* parent = nullptr);
    ~Frmice() override;

    const FractalParameters& parameters() const { return parameters_; }

    // Drawings nest at most this deep; a drawing command that would go deeper is dropped, and the drawings
    // under it go on. Deeper nesting would overflow the stack (a held Enter key repeats 30 times a second).
    static constexpr int MaxDrawingNesting = 64;
    int drawingsRunning() const { return drawingsRunning_; }

    // Saving, copying and posters of the pictures.
    PictureActions& pictureActions() const { return *pictureActions_; }

    SurfaceView* const PicM; // the map
    SurfaceView* const Pic2; // the Julia preview
    SurfaceView* const Picture1; // the scene
    QLabel* const Label1; // "Cx="
    QLineEdit* const Text1; // the Cx field
    QLabel* const Label2; // "Cy="
    QLineEdit* const Text2; // the Cy field
    QLabel* const Label5; // "Qualità alta"
    QCheckBox* const Check1; // the quality box
    QLabel* const Label3; // "Tutte le informazioni sul sito"
    LinkLabel* const lblsito; // the site link
    QPushButton* const Jul; // "Julia"
    QPushButton* const Iceberg; // "Iceberg"
    QPushButton* const Command1; // preset "1"
    QPushButton* const Command2; // preset "2"
    QPushButton* const Command3; // preset "3"
    QPushButton* const Command4; // preset "4"
    QPushButton* const Command5; // preset "5"
    QPushButton* const Command6; // "END"

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // Marks a drawing as running for its whole scope and shows its last points when it ends.
    class DrawingInProgress {
    public:
        explicit DrawingInProgress(Frmice& window);
        ~DrawingInProgress();
        DrawingInProgress(const DrawingInProgress&) = delete;
        DrawingInProgress& operator=(const DrawingInProgress&) = delete;

    private:
        Frmice& window_;
    };

    void layOutControls(); // places, names and focus order
    void styleControls(); // fonts and colours
    void connectHandlers();
    bool nestingFull() const { return drawingsRunning_ >= MaxDrawingNesting; }

    void frmice_Load();
    void frmice_MouseMove();
    void frmice_Quit();
    void frmice_Help();
    void jul_Click();
    void iceberg_Click();
    void command1_Click();
    void command2_Click();
    void command3_Click();
    void command4_Click();
    void command5_Click();
    void command6_Click();
    void picm_MouseDown(float x, float y);
    void text1_Change(const QString& text);
    void text2_Change(const QString& text);
    void text1_Return();
    void text2_Return();
    void check1_Click();
    void lblsito_MouseMove();
    void lblsito_Click();

    void presetClick(int number);
    DrawingContext sceneContext() const;
    void writeParameterFields();

    FractalParameters parameters_;
    RepaintPacer pacer_;
    PictureActions* pictureActions_ = nullptr;
    int drawingsRunning_ = 0;
    bool centred_ = false;
};
