#include "window/Frmice.h"

#include "surface/BasePictures.h"
#include "window/BusyCursor.h"
#include "window/CheckBoxCaption.h"
#include "window/DrawingScale.h"
#include "window/EndProcess.h"
#include "window/explore/ExploreActions.h"
#include "window/explore/LiveScene.h"
#include "window/explore/MapLens.h"
#include "window/explore/MapMarker.h"
#include "fractal/MandelbrotMap.h"
#include "window/HelpBox.h"
#include "fractal/IcebergScene.h"
#include "fractal/JuliaPreview.h"
#include "window/LinkLabel.h"
#include "window/GrowthPace.h"
#include "window/journal/JournalControls.h"
#include "window/journey/JourneyDialog.h"
#include "window/MapMarkerStep.h"
#include "window/pictures/PictureActions.h"
#include "recipe/PictureRecipe.h"
#include "window/RestoreScene.h"
#include "window/ShownScene.h"
#include "fractal/ParameterText.h"
#include "window/SiteLink.h"
#include "window/SurfaceView.h"
#include "surface/UniformRandom.h"
#include "window/WindowAction.h"
#include "window/WindowLook.h"
#include "window/WindowTooltips.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <cmath>
#include <iterator>

namespace {
constexpr QSize ClientSize(792, 513);

// A part of c takes its field's text where that reads as a number, and keeps its value where not; the field shows
// which.
void ReadPartOfC(QLineEdit* field, const QString& name, const QString& text, double& part)
{
    const auto value = ReadParameterText(text, QLocale());
    if (value) {
        part = *value;
    }
    ShowFieldReading(field, value.has_value(), value ? FieldTooltip(name) : UnreadFieldTooltip(name, part));
}
}

Frmice::DrawingInProgress::DrawingInProgress(Frmice& window)
    : window_(window)
{
    if (window_.drawingsRunning_++ == 0) {
        ShowBusyCursor();
        window_.endLiveFrames();
    }
}

Frmice::DrawingInProgress::~DrawingInProgress()
{
    if (--window_.drawingsRunning_ == 0) {
        EndBusyCursor();
    }
    window_.pacer_.flush();
}

Frmice::Frmice(QWidget* parent)
    : QWidget(parent)
    , PicM(new SurfaceView(MakeWindowSurface(WindowPicture::Map, drawingScale()), this, drawingScale()))
    , Pic2(new SurfaceView(MakeWindowSurface(WindowPicture::Preview, drawingScale()), this, drawingScale()))
    , Picture1(new SurfaceView(MakeWindowSurface(WindowPicture::Scene, drawingScale()), this, drawingScale()))
    , Label1(new QLabel(QStringLiteral("Cx="), this))
    , Text1(new QLineEdit(QStringLiteral("0"), this))
    , Label2(new QLabel(QStringLiteral("Cy="), this))
    , Text2(new QLineEdit(QStringLiteral("0"), this))
    , Label5(new QLabel(QStringLiteral("Qualità alta"), this))
    , Check1(new QCheckBox(QStringLiteral("Check1"), this))
    , Label3(new QLabel(QStringLiteral("Tutte le informazioni sul sito"), this))
    , lblsito(new LinkLabel(SiteHost(), this))
    , Jul(new QPushButton(QStringLiteral("Julia"), this))
    , Iceberg(new QPushButton(QStringLiteral("Iceberg"), this))
    , Command1(new QPushButton(QStringLiteral("1"), this))
    , Command2(new QPushButton(QStringLiteral("2"), this))
    , Command3(new QPushButton(QStringLiteral("3"), this))
    , Command4(new QPushButton(QStringLiteral("4"), this))
    , Command5(new QPushButton(QStringLiteral("5"), this))
    , Command6(new QPushButton(QStringLiteral("END"), this))
    , pacer_({PicM, Pic2, Picture1})
{
    setWindowTitle(QStringLiteral("Tromvale - dal sito ") + SiteAddress());
    setWindowIcon(QIcon(QStringLiteral(":/assets/iceberg.ico")));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(ClientSize);
    StyleForm(this);
    // The form's own mouse moves turn the link back to its normal look.
    setMouseTracking(true);

    lens_ = new MapLens(*PicM);
    layOutControls();
    styleControls();
    setTooltips();
    Check1->setChecked(true);
    connectHandlers();
    pictureActions_ = new PictureActions(shownScene(), *Picture1, *Pic2);
    restoring_ = new RestoreScene(shownScene());
    growthPace_ = new GrowthPace(*this);
    exploring_ = new ExploreActions(shownScene());
    live_ = new LiveScene(this);
    connect(live_, &LiveScene::frameDrawn, this, &Frmice::picture1_LiveFrame);
    connect(PicM, &SurfaceView::released, this, &Frmice::picm_MouseUp);
    using Group = PictureActions::SceneMenuGroup;
    pictureActions_->setSceneActions(Group::Pictures,
                                     {restoring_->OpenPicture, pictureActions_->SaveScene, pictureActions_->SavePoster,
                                      pictureActions_->CopyScene, restoring_->CopyParameters,
                                      restoring_->PasteParameters});
    pictureActions_->setSceneActions(Group::Explore, exploring_->actions());
    pictureActions_->setSceneActions(Group::Motion,
                                     {AddJourneyAction(*this, {PicM,
                                                               {PicM, Pic2, Label1, Text1, Label2, Text2, Label5, Check1},
                                                               [this] {
                                                                   return ParameterPoint{parameters_.Cx, parameters_.Cy};
                                                               }}),
                                      growthPace_->Action});
    pictureActions_->setSceneActions(Group::Help, {helpAction_, quitAction_});
    frmice_Load();
}

Frmice::~Frmice() = default;

void Frmice::addJournalToMenu(const JournalControls& journal)
{
    pictureActions_->setSceneActions(PictureActions::SceneMenuGroup::Scenes,
                                     {journal.StepBack, journal.StepForward, journal.ShowJournal});
}

ShownScene Frmice::shownScene()
{
    ShownScene shown;
    shown.window = this;
    shown.parameters = [this] { return parameters_; };
    shown.recipe = [this] { return sceneRecord_; };
    // Only scenes hand over to the event loop, so a part that runs while a drawing does runs inside a scene.
    shown.drawing = [this] { return drawingsRunning_ > 0; };
    shown.picture = [this] { return Picture1->surface().snapshot(); };
    shown.restore = [this](const FractalParameters& parameters) { restoreScene(parameters); };
    shown.reopen = [this](const SceneRecipe& record) { reopenScene(record); };
    shown.whenDrawn = [this](QObject* receiver, std::function<void()> heard) {
        connect(this, &Frmice::sceneDrawn, receiver, std::move(heard));
    };
    return shown;
}

void Frmice::layOutControls()
{
    const struct {
        QWidget* control;
        const char* name;
        QRect geometry;
    } layout[] = {
        {PicM, "PicM", {8, 8, 153, 153}},           {Pic2, "Pic2", {8, 168, 153, 153}},
        {Picture1, "Picture1", {168, 8, 617, 449}}, {Label1, "Label1", {24, 360, 25, 17}},
        {Text1, "Text1", {56, 360, 105, 19}},       {Label2, "Label2", {24, 392, 25, 17}},
        {Text2, "Text2", {56, 392, 105, 19}},       {Label5, "Label5", {24, 432, 113, 33}},
        {Check1, "Check1", {146, 424, 13, 33}},     {Label3, "Label3", {0, 464, 161, 17}},
        {lblsito, "lblsito", {0, 488, 161, 17}},    {Jul, "Jul", {168, 464, 81, 25}},
        {Iceberg, "Iceberg", {256, 464, 81, 25}},   {Command1, "Command1", {360, 464, 25, 25}},
        {Command2, "Command2", {392, 464, 25, 25}}, {Command3, "Command3", {424, 464, 25, 25}},
        {Command4, "Command4", {456, 464, 25, 25}}, {Command5, "Command5", {488, 464, 25, 25}},
        {Command6, "Command6", {704, 464, 81, 25}},
    };
    for (const auto& [control, name, geometry] : layout) {
        control->setObjectName(QString::fromLatin1(name));
        control->setGeometry(geometry);
    }

    QWidget* const focusOrder[] = {Picture1, Command1, Command2, Command3, Command4, Command5, Command6,
                                   Pic2,     PicM,     Jul,      Iceberg,  Text1,    Text2,    Check1};
    for (std::size_t index = 1; index < std::size(focusOrder); ++index) {
        setTabOrder(focusOrder[index - 1], focusOrder[index]);
    }
}

void Frmice::styleControls()
{
    QStyle* classic = MakeClassicStyle(this);
    for (QLabel* caption : {Label1, Label2, Label5}) {
        StyleCaption(caption);
    }
    StyleSiteCaption(Label3);
    StyleSiteLink(lblsito);
    lblsito->setCursor(Qt::PointingHandCursor);
    for (QLineEdit* field : {Text1, Text2}) {
        StyleField(field, classic);
    }
    for (QPushButton* button : {Jul, Iceberg, Command6}) {
        StyleButton(button, classic);
    }
    for (QPushButton* preset : presetButtons()) {
        StyleButton(preset, classic);
    }
    StyleQualityBox(Check1);
}

void Frmice::setTooltips()
{
    setMapTooltip();
    Pic2->setToolTip(QStringLiteral("Anteprima dell'insieme di Julia per c"));
    Picture1->setToolTip(QStringLiteral("La scena: l'iceberg di Julia per c"));
    Text1->setToolTip(FieldTooltip(QStringLiteral("Cx")));
    Text2->setToolTip(FieldTooltip(QStringLiteral("Cy")));
    const QString quality = QStringLiteral("Qualità alta: griglia fitta dell'iceberg; tolta, un punto su quattro");
    Check1->setToolTip(quality);
    Label5->setToolTip(quality);
    Jul->setToolTip(QStringLiteral("Disegna l'anteprima di Julia per c"));
    Iceberg->setToolTip(QStringLiteral("Disegna la scena con l'iceberg per c"));
    int number = 0;
    for (QPushButton* preset : presetButtons()) {
        preset->setToolTip(PresetTooltip(++number));
    }
    Command6->setToolTip(QStringLiteral("Chiude il programma (Ctrl+Q)"));
    lblsito->setToolTip(QStringLiteral("Apre %1 nel browser").arg(PageAddress()));
}

void Frmice::connectHandlers()
{
    connect(Jul, &QPushButton::clicked, this, &Frmice::jul_Click);
    connect(Iceberg, &QPushButton::clicked, this, &Frmice::iceberg_Click);
    connect(Command1, &QPushButton::clicked, this, &Frmice::command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Frmice::command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Frmice::command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Frmice::command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Frmice::command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Frmice::command6_Click);
    connect(PicM, &SurfaceView::pressed, this, &Frmice::picm_MouseDown);
    connect(PicM, &SurfaceView::dragged, this, &Frmice::picm_Drag);
    connect(PicM, &SurfaceView::arrowPressed, this, &Frmice::picm_KeyDown);
    connect(lens_, &MapLens::viewChanged, this, &Frmice::picm_ViewChange);
    // textChanged comes for typing and for setText alike, and not at all when setText repeats the same text.
    connect(Text1, &QLineEdit::textChanged, this, &Frmice::text1_Change);
    connect(Text2, &QLineEdit::textChanged, this, &Frmice::text2_Change);
    // clicked comes from the user's mouse or keyboard only, never from setChecked.
    connect(Check1, &QCheckBox::clicked, this, &Frmice::check1_Click);
    MakeCaptionOf(Label5, Check1);
    connect(Text1, &QLineEdit::returnPressed, this, &Frmice::text1_Return);
    connect(Text2, &QLineEdit::returnPressed, this, &Frmice::text2_Return);
    // Application-wide, so that they work from the About box too.
    const auto applicationAction = [this](const QString& text, QKeySequence keys, void (Frmice::*handler)()) {
        QAction* action = MakeWindowAction(*this, text, keys);
        action->setShortcutContext(Qt::ApplicationShortcut);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    quitAction_ = applicationAction(QStringLiteral("Esci"), QKeySequence(Qt::CTRL | Qt::Key_Q), &Frmice::frmice_Quit);
    helpAction_ = applicationAction(QStringLiteral("Guida"), QKeySequence(Qt::Key_F1), &Frmice::frmice_Help);
    connect(lblsito, &LinkLabel::mouseMoved, this, &Frmice::lblsito_MouseMove);
    connect(lblsito, &LinkLabel::clicked, this, &Frmice::lblsito_Click);
}

void Frmice::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!centred_) {
        centred_ = true;
        const QRect available = screen()->availableGeometry();
        const QSize outer = frameGeometry().size();
        move(available.x() + (available.width() - outer.width()) / 2,
             available.y() + (available.height() - outer.height()) / 2);
    }
}

void Frmice::closeEvent(QCloseEvent* event)
{
    // A drawing runs inside a nested event loop that cannot be returned from, and a poster would be waited for:
    // end the process instead.
    if (drawingsRunning_ > 0 || pictureActions_->posterRunning()) {
        EndProcess();
    }
    QWidget::closeEvent(event);
}

void Frmice::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    // Moves over a control that does not track the mouse come up to the form; only its own background counts.
    if (childAt(event->position().toPoint()) == nullptr) {
        frmice_MouseMove();
    }
}

void Frmice::frmice_Load()
{
    parameters_ = FractalParameters{0.0, 0.0, HighQualityStep};
    sceneRecord_ = PictureLabel(parameters_, Picture1->scale(), 0);
}

void Frmice::frmice_MouseMove()
{
    lblsito->setHighlighted(false);
}

void Frmice::frmice_Quit()
{
    command6_Click();
}

void Frmice::frmice_Help()
{
    ShowHelpBox(this);
}

void Frmice::jul_Click()
{
    if (nestingFull()) {
        return;
    }
    followScreenScale(Pic2, WindowPicture::Preview);
    const DrawingInProgress drawing(*this);
    DrawJuliaPreview(Pic2->surface(), parameters_, Pic2->scale(), drawingsRunning_);
}

void Frmice::iceberg_Click()
{
    if (nestingFull()) {
        return;
    }
    followScreenScale(Picture1, WindowPicture::Scene);
    const DrawingInProgress drawing(*this);
    ResetSurface(Picture1->surface());
    DrawIcebergScene(Picture1->surface(), parameters_, sceneContext());
    emit sceneDrawn();
}

void Frmice::command1_Click()
{
    presetClick(1);
}

void Frmice::command2_Click()
{
    presetClick(2);
}

void Frmice::command3_Click()
{
    presetClick(3);
}

void Frmice::command4_Click()
{
    presetClick(4);
}

void Frmice::command5_Click()
{
    presetClick(5);
}

void Frmice::command6_Click()
{
    EndProcess();
}

void Frmice::picm_MouseDown(float x, float y)
{
    followScreenScale(PicM, WindowPicture::Map);
    ResetSurface(PicM->surface());
    SetLogicalPoint(PicM->surface(), x, y, PicM->scale());
    const MapView& view = lens_->view();
    const ParameterPoint c = view.isWhole() ? MapToParameter(x, y, MapSize, MapSize) : view.toParameter(x, y, MapSize);
    const auto [wholeX, wholeY] = ParameterToMap(c, MapSize, MapSize);
    mapMarker_ = view.isWhole() ? QPointF(x, y) : QPointF(wholeX, wholeY);
    markedC_ = c;
    parameters_.Cx = c.Cx;
    parameters_.Cy = c.Cy;
    writeParameterFields();
    // Where a map pixel is finer than the fields' last decimal, the drawing keeps the c of the pixel.
    if (MapPixelFinerThanFields(view)) {
        parameters_.Cx = c.Cx;
        parameters_.Cy = c.Cy;
    }
    pacer_.flush();
}

// The preview follows the pointer: it takes well under a millisecond and never yields.
void Frmice::picm_MouseMove(float x, float y)
{
    picm_MouseDown(x, y);
    followScreenScale(Pic2, WindowPicture::Preview);
    // A drawing of its own, above any that a drag interrupts.
    DrawJuliaPreview(Pic2->surface(), parameters_, Pic2->scale(), drawingsRunning_ + 1);
    pacer_.flush();
}

// A drag of the pointer, not of the arrow keys, which have no end to draw the final scene at.
void Frmice::picm_Drag(float x, float y)
{
    picm_MouseMove(x, y);
    // Live scenes only where no drawing of the window runs on the scene's surface.
    if (exploring_->LiveScene->isChecked() && drawingsRunning_ == 0) {
        liveDrag_ = true;
        live_->request(parameters_, Picture1->scale(), ProcessUniformRandom());
    }
}

// The final scene of a live drag is drawn as a preset draws it, and recorded as such.
void Frmice::picm_MouseUp()
{
    if (!liveDrag_) {
        return;
    }
    liveDrag_ = false;
    live_->end();
    drawPreviewAndScene();
}

void Frmice::picture1_LiveFrame(const QImage& frame)
{
    if (!liveDrag_ || drawingsRunning_ > 0 || frame.size() != Picture1->surface().view().size()) {
        return;
    }
    Picture1->replaceSurface(DrawingSurface(frame.width(), frame.height(), {SceneBackground, frame, {}}),
                             Picture1->scale());
    liveFrameShown_ = true;
}

void Frmice::endLiveFrames()
{
    if (liveFrameShown_) {
        liveFrameShown_ = false;
        Picture1->replaceSurface(MakeWindowSurface(WindowPicture::Scene, Picture1->scale()), Picture1->scale());
    }
}

void Frmice::picm_KeyDown(int dx, int dy)
{
    const QSize map(MapSize, MapSize); // in logical pixels, as presses are
    const ParameterPoint c{parameters_.Cx, parameters_.Cy};
    std::optional<QPointF> marker = mapMarker_;
    if (!lens_->view().isWhole()) {
        const auto [x, y] = lens_->view().toMap(markedC_.value_or(c), MapSize);
        marker = QPointF(std::floor(x), std::floor(y));
    }
    const QPointF next = MapMarkerStep(marker, c, map, dx, dy);
    // A step is a drag of one pixel: the preview follows it.
    picm_MouseMove(float(next.x()), float(next.y()));
}

void Frmice::picm_ViewChange()
{
    // The map is drawn by handlers that never yield, so its surface may be replaced under a running scene.
    const int scale = drawingsRunning_ == 0 ? drawingScale() : PicM->scale();
    PicM->replaceSurface(mapSurface(scale), scale);
    drawMapMarker();
    setMapTooltip();
    pacer_.flush();
}

void Frmice::text1_Change(const QString& text)
{
    ReadPartOfC(Text1, QStringLiteral("Cx"), text, parameters_.Cx);
}

void Frmice::text2_Change(const QString& text)
{
    ReadPartOfC(Text2, QStringLiteral("Cy"), text, parameters_.Cy);
}

void Frmice::text1_Return()
{
    drawPreviewAndScene();
}

void Frmice::text2_Return()
{
    drawPreviewAndScene();
}

void Frmice::check1_Click()
{
    ToggleQuality(parameters_);
}

void Frmice::lblsito_MouseMove()
{
    lblsito->setHighlighted(true);
}

void Frmice::lblsito_Click()
{
    OpenPage();
}

void Frmice::presetClick(int number)
{
    if (nestingFull()) {
        return;
    }
    const ParameterPoint& preset = Presets[std::size_t(number - 1)];
    drawWithParameters({preset.Cx, preset.Cy, parameters_.GridStep});
}

void Frmice::restoreScene(const FractalParameters& parameters)
{
    if (nestingFull()) {
        return;
    }
    // The marker goes where a press on the map would have chosen this c; a c beyond the map has none.
    followScreenScale(PicM, WindowPicture::Map);
    const auto [x, y] = ParameterToMap({parameters.Cx, parameters.Cy}, MapSize, MapSize);
    mapMarker_.reset();
    if (x >= 0.0 && x < MapSize && y >= 0.0 && y < MapSize) {
        mapMarker_ = QPointF(x, y);
    }
    markedC_ = ParameterPoint{parameters.Cx, parameters.Cy};
    drawMapMarker();
    showParameters(parameters);
    // The fields show c to five decimals and read that back where their text changed; the scene is of the c given,
    // whatever the fields held before, as the picture or the tile it comes from was.
    parameters_.Cx = parameters.Cx;
    parameters_.Cy = parameters.Cy;
    drawPreviewAndScene();
}

void Frmice::reopenScene(const SceneRecipe& record)
{
    if (nestingFull()) {
        return;
    }
    if (record.Sequence) {
        ProcessUniformRandom() = UniformRandomSequence::after(*record.Sequence);
    }
    restoreScene(ParametersOf(record));
}

void Frmice::drawWithParameters(const FractalParameters& parameters)
{
    if (nestingFull()) {
        return;
    }
    showParameters(parameters);
    drawPreviewAndScene();
}

void Frmice::showParameters(const FractalParameters& parameters)
{
    parameters_ = parameters;
    Check1->setChecked(QualityOf(parameters_) == Quality::High);
    writeParameterFields();
}

void Frmice::drawPreviewAndScene()
{
    if (nestingFull()) {
        return;
    }
    followScreenScale(Pic2, WindowPicture::Preview);
    followScreenScale(Picture1, WindowPicture::Scene);
    const DrawingInProgress drawing(*this);
    ResetSurface(Picture1->surface());
    DrawJuliaPreview(Pic2->surface(), parameters_, Pic2->scale(), drawingsRunning_);
    DrawIcebergScene(Picture1->surface(), parameters_, sceneContext());
    emit sceneDrawn();
}

// The window's scenes continue the process-wide sequence and hand over to the event loop after every column; the
// one started inside another's yield is the one the user waits for, and goes first.
DrawingContext Frmice::sceneContext()
{
    sceneRecord_ = PictureLabel(parameters_, Picture1->scale(), ProcessUniformRandom().drawn());
    return DrawingContext{ProcessUniformRandom(),
                          Picture1->scale(),
                          [this] { yieldToEvents(); },
                          growthPace_->sceneProgress([this] { yieldToEvents(); }),
                          {drawingsRunning_, ColumnWrites::OnCaller}};
}

void Frmice::yieldToEvents()
{
    if (yieldHook_) {
        yieldHook_();
    } else {
        pacer_.yieldToEvents();
    }
}

int Frmice::drawingScale() const
{
    return DrawingScaleFor(devicePixelRatioF());
}

// A picture is drawn at the scale of the screen that the window is on when it is drawn anew; the pictures it has
// stay, shown scaled, until then. Never under a running drawing, which may be using the surface.
void Frmice::followScreenScale(SurfaceView* view, WindowPicture picture)
{
    const int scale = drawingScale();
    if (drawingsRunning_ == 0 && view->scale() != scale) {
        view->replaceSurface(picture == WindowPicture::Map ? mapSurface(scale) : MakeWindowSurface(picture, scale),
                             scale);
    }
}

DrawingSurface Frmice::mapSurface(int scale)
{
    const MapView& view = lens_->view();
    if (view.isWhole()) {
        return MakeWindowSurface(WindowPicture::Map, scale);
    }
    // Above the scene it may interrupt, as the preview of a drag is.
    return MakeMapSurface(RenderMandelbrotMap(MapSize * scale, scale, view, drawingsRunning_ + 1));
}

void Frmice::drawMapMarker()
{
    ResetSurface(PicM->surface());
    const MapView& view = lens_->view();
    if (view.isWhole()) {
        if (mapMarker_) {
            SetLogicalPoint(PicM->surface(), float(mapMarker_->x()), float(mapMarker_->y()), PicM->scale());
        }
    } else if (markedC_) {
        const auto [x, y] = view.toMap(*markedC_, MapSize);
        DrawMapMarker(PicM->surface(), QPointF(x, y), MapSize, PicM->scale());
    }
}

void Frmice::setMapTooltip()
{
    PicM->setToolTip(MapTooltip(lens_->view()));
}

// Each field reads its new text back into its parameter, so both end at their five-decimal values.
void Frmice::writeParameterFields()
{
    Text1->setText(WriteParameterText(parameters_.Cx, QLocale()));
    Text2->setText(WriteParameterText(parameters_.Cy, QLocale()));
}
