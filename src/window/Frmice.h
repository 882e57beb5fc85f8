#pragma once

#include "engine/ColumnDrawing.h"
#include "fractal/DrawingContext.h"
#include "fractal/FractalParameters.h"
#include "recipe/SceneRecipe.h"
#include "window/DrawingScale.h"
#include "window/RepaintPacer.h"

#include <QPointF>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <utility>

struct ShownScene;
class ExploreActions;
class GrowthPace;
class JournalControls;
class LinkLabel;
class LiveScene;
class MapLens;
class PictureActions;
class QAction;
class RestoreScene;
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

    // At most DrawingPriority::InnermostWindowDrawing; a drawing command that would go deeper is dropped, and the
    // drawings under it go on.
    int drawingsRunning() const { return drawingsRunning_; }

    // Saving, copying and posters of the pictures.
    PictureActions& pictureActions() const { return *pictureActions_; }
    // Opening, dropping and pasting parameter texts.
    RestoreScene& restoring() const { return *restoring_; }

    // The journal's steps and its window in the scene's menu, between the pictures and the motion.
    void addJournalToMenu(const JournalControls& journal);

    // Sets c and the quality and draws the preview and the scene, as a preset button does, of c as given (the
    // fields show it to five decimals), and marks c on the map as a press there would.
    void restoreScene(const FractalParameters& parameters);
    // The same for a recorded scene, drawn from where its sequence stood when it has one, so that the scene is the
    // recorded picture again; without one, as restoreScene.
    void reopenScene(const SceneRecipe& record);

    // What the window's parts are given of it: the window's one wiring.
    ShownScene shownScene();

    // The hand-over to the event loop after every column of the window's scenes: the pacer's unless a test puts
    // its own in place. An empty hook restores the pacer's.
    void setYieldHook(std::function<void()> hook) { yieldHook_ = std::move(hook); }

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

    // The map's zoom.
    MapLens& lens() const { return *lens_; }
    // "Sorprendimi" and the other commands that suggest where to look.
    ExploreActions& exploring() const { return *exploring_; }
    // The scenes of a drag with "Scena dal vivo" on.
    LiveScene& liveScene() const { return *live_; }

    // The preset buttons, "1" to "5" in order.
    std::array<QPushButton*, Presets.size()> presetButtons() const
    {
        return {Command1, Command2, Command3, Command4, Command5};
    }

signals:
    // A scene was drawn to its end with the parameters as they stand.
    void sceneDrawn();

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
    void setTooltips();
    void connectHandlers();
    bool nestingFull() const { return drawingsRunning_ >= DrawingPriority::InnermostWindowDrawing; }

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
    void picm_MouseMove(float x, float y); // with a button held
    void picm_KeyDown(int dx, int dy); // an arrow key
    void picm_ViewChange(); // the lens zoomed or panned
    void picm_Drag(float x, float y); // the pointer moved with a button held: as picm_MouseMove, and live scenes
    void picm_MouseUp(); // the end of a press or a drag
    void picture1_LiveFrame(const QImage& frame); // a scene of a live drag was drawn
    // The scene's own surface again in place of a live drag's frame, before anything draws on it.
    void endLiveFrames();
    void text1_Change(const QString& text);
    void text2_Change(const QString& text);
    void text1_Return();
    void text2_Return();
    void check1_Click();
    void lblsito_MouseMove();
    void lblsito_Click();

    void presetClick(int number);
    void drawPreviewAndScene(); // as a preset does, for the c that stands
    void drawWithParameters(const FractalParameters& parameters);
    void showParameters(const FractalParameters& parameters); // in the fields and the box, c as the fields read it
    // The context of a scene that begins now; it takes the scene's record.
    DrawingContext sceneContext();
    void yieldToEvents();
    // K for the window's screen: its device pixel ratio rounded up, unless a scale is forced.
    int drawingScale() const;
    void followScreenScale(SurfaceView* view, WindowPicture picture);
    void writeParameterFields();
    // The map of the lens's view at a scale: the map picture while the view is the whole map.
    DrawingSurface mapSurface(int scale);
    // The marker on the map as it stands: at its press on the whole map, at its c through a zoomed view.
    void drawMapMarker();
    void setMapTooltip();

    FractalParameters parameters_;
    // The scene on the screen as it began: c, quality, scale and where the process-wide sequence stood. A scene
    // started in another's yield draws all of its own and leaves the other only the rest of its columns, so its
    // record stays when the other ends.
    SceneRecipe sceneRecord_;
    GrowthPace* growthPace_ = nullptr;
    RepaintPacer pacer_;
    std::function<void()> yieldHook_;
    PictureActions* pictureActions_ = nullptr;
    QAction* helpAction_ = nullptr; // F1
    QAction* quitAction_ = nullptr; // Ctrl+Q
    RestoreScene* restoring_ = nullptr;
    int drawingsRunning_ = 0;
    std::optional<QPointF> mapMarker_; // where the last press on the whole map left its marker
    std::optional<ParameterPoint> markedC_; // the c of the marker, unrounded, which a zoomed map marks
    MapLens* lens_ = nullptr;
    ExploreActions* exploring_ = nullptr;
    LiveScene* live_ = nullptr;
    bool liveDrag_ = false; // a drag with "Scena dal vivo" on asked for scenes
    bool liveFrameShown_ = false; // the scene shows a live drag's frame, not its own surface
    bool centred_ = false;
};
