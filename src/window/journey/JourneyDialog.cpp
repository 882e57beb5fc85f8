/*
 * Builds a dialog in which a journey through values of c is put together, played, saved, opened
 * and exported. The keyframes live in keyframes_ and the other settings in their widgets;
 * journey() puts both together afresh whenever it is called. Edits end in journey_Changed, which
 * keeps the state in the settings, checks the journey and hands a playable one to the player,
 * whose frames come back through player_FrameShown. setJourney clears path_, video_ and changed_,
 * so whoever knows the file sets them after it. The free functions at the end reach the dialog by
 * triggering the window's action, which makes it on first use.
 */
#include "window/journey/JourneyDialog.h"

#include "files/ReplacingFile.h"
#include "fractal/ParameterText.h"
#include "journey/CarriedJourney.h"
#include "journey/JourneyFile.h"
#include "surface/BasePictures.h"
#include "video/VideoFile.h"
#include "window/BesideWindowPlace.h"
#include "window/DrawingScale.h"
#include "window/SurfaceView.h"
#include "window/WindowAction.h"
#include "window/journey/JourneyExportChooser.h"
#include "window/journey/JourneyExportJob.h"
#include "window/pictures/SaveNotice.h"
#include "window/journey/JourneyPlayer.h"
#include "window/journey/JourneyView.h"
#include "window/journey/KeyframeThumbnails.h"
#include "window/RememberedFolders.h"
#include "window/WindowSettings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QProxyStyle>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>

namespace {
const QString Title = QStringLiteral("Viaggio");
// Wider than SaveFilter: a journey can be opened from a video that carries one, but is saved only
// as JSON.
const QString JourneyFilter = QStringLiteral("Viaggi e video (*.json *.mp4 *.webm *.gif *.apng *.png *.webp)");
const QString SaveFilter = QStringLiteral("Viaggi (*.iceberg.json *.json)");
// Columns, being last, is the number of columns the table is made with. The header labels in the
// constructor follow the same order.
enum Column { Thumbnail, CxColumn, CyColumn, HoldColumn, Columns };

// A press on the groove puts the handle there, as a media player's slider does, instead of a page's step.
class JumpingSliderStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    // Only the one hint is answered here; everything else goes to the wrapped style, so the slider
    // looks as it did.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override
    {
        // QSlider takes the answer as the set of buttons whose press moves the handle straight to
        // the pointer.
        if (hint == SH_Slider_AbsoluteSetButtons) {
            return Qt::LeftButton;
        }
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// The object name lets a button be found with findChild; the button has no parent until a layout
// gives it one.
QPushButton* button(const QString& text, const char* name)
{
    auto* made = new QPushButton(text);
    made->setObjectName(QLatin1String(name));
    // Push buttons in a QDialog are auto-default otherwise, and Enter in a spin box would press
    // one of them.
    made->setAutoDefault(false);
    return made;
}

// c in five decimals, each part as wide as any c of the plane's interesting part, so the line does not jump.
QString fixedCText(ParameterPoint c)
{
    // Eight characters hold a sign, one digit, the decimal sign and five decimals, as in -0.75000.
    // A shorter text such as 0.25000 is padded with a space on its left.
    const QLocale locale;
    return QStringLiteral("%1, %2")
        .arg(WriteParameterText(c.Cx, locale), 8)
        .arg(WriteParameterText(c.Cy, locale), 8);
}

// Where a frame stands in its journey, from 0 to 1: the moment that changes of length, pace or quality keep.
double momentOf(const Journey& journey, int frame)
{
    // Without a loop the last frame is the end itself, so 121 frames make 120 steps and frame 60
    // stands at 0.5. In a loop the step from the last frame back to the first counts too, so 120
    // frames make 120 steps and no frame reaches 1. A single frame without a loop has no steps and
    // stands at 0.
    const int count = JourneyFrameCount(journey);
    const int steps = journey.loop ? count : count - 1;
    return steps > 0 ? double(frame) / steps : 0.0;
}

// The inverse of momentOf, for a journey that may have another number of frames. The journey must
// have at least one frame, or the bounds of the clamp would cross; journey_Changed calls this only
// once JourneyProblem has found nothing.
int frameAt(const Journey& journey, double moment)
{
    const int count = JourneyFrameCount(journey);
    const int steps = journey.loop ? count : count - 1;
    // The clamp matters when a journey becomes a loop: its old last frame has moment 1, which in a
    // loop of 120 frames gives 120, one past the last frame, 119.
    return std::clamp(int(std::lround(moment * steps)), 0, count - 1);
}

// A pause in its shortest form, under the user's locale; none shows as 0.
QString holdText(double seconds)
{
    // keyframe_Edited compares a cell with this same text to tell an edit from an untouched cell,
    // so the pause column must be filled through here.
    return QLocale().toString(seconds, 'g', QLocale::FloatingPointShortest);
}

// Two journeys are the same when they would be written the same, so a difference that JourneyJson
// does not write does not count.
bool sameJourney(const Journey& one, const Journey& other)
{
    return JourneyJson(one) == JourneyJson(other);
}
}

QString JourneyDialogAsks::fileToOpen(QWidget* dialog)
{
    return QFileDialog::getOpenFileName(dialog, QStringLiteral("Apri un viaggio"),
                                        RememberedFolderOf(RememberedFolder::Journeys), JourneyFilter);
}

QString JourneyDialogAsks::fileToSave(QWidget* dialog, const QString& suggested)
{
    return QFileDialog::getSaveFileName(dialog, QStringLiteral("Salva il viaggio"), suggested, SaveFilter);
}

bool JourneyDialogAsks::mayDiscardChanges(QWidget* dialog)
{
    // Cancel is the default button, so Enter keeps the changes; only an explicit Discard lets them
    // go.
    return QMessageBox::question(dialog, Title,
                                 QStringLiteral("Il viaggio ha modifiche non salvate. Aprirne un altro e perderle?"),
                                 QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Cancel)
        == QMessageBox::Discard;
}

std::optional<JourneyExportChoice> JourneyDialogAsks::exportChoice(QWidget* dialog, const Journey& journey)
{
    return ChooseJourneyExport(dialog, journey);
}

QString JourneyDialogAsks::exportPath(QWidget* dialog, const JourneyExportChoice& choice)
{
    // A choice without a format is an export of single frames, which needs a folder instead of a
    // file name.
    if (!choice.format) {
        return QFileDialog::getExistingDirectory(dialog, QStringLiteral("Esporta i fotogrammi in una cartella"),
                                                 RememberedFolderOf(RememberedFolder::Journeys));
    }
    // The suffix comes without its dot: with mp4 the name suggested is viaggio.mp4 and the filter
    // *.mp4.
    const QString suffix = VideoSuffixOf(*choice.format);
    return QFileDialog::getSaveFileName(
        dialog, QStringLiteral("Esporta il viaggio"),
        SuggestedInRememberedFolder(RememberedFolder::Journeys, QStringLiteral("viaggio.") + suffix),
        QStringLiteral("Video (*.%1)").arg(suffix));
}

void JourneyDialogAsks::tell(QWidget* dialog, const QString& message)
{
    QMessageBox::warning(dialog, Title, message);
}

// The widgets are made without a parent and become the dialog's children when the layouts holding
// them join the dialog's own. Their first values are set before any signal is connected, so that
// the defaults do not count as changes of the user's.
JourneyDialog::JourneyDialog(std::function<ParameterPoint()> currentC, QWidget* parent,
                             JourneyPlayer::FrameDrawer drawFrame)
    : QDialog(parent)
    , currentC_(std::move(currentC))
    , asks_(std::make_unique<JourneyDialogAsks>())
    , player_(new JourneyPlayer(this, std::move(drawFrame)))
    , thumbnails_(new KeyframeThumbnails(this))
    , keyframeList_(new QTableWidget(0, Columns))
    , add_(button(QStringLiteral("Aggiungi c attuale"), "AddKeyframe"))
    , pick_(button(QStringLiteral("Scegli sulla mappa"), "PickOnMap"))
    , remove_(button(QStringLiteral("Rimuovi"), "RemoveKeyframe"))
    , up_(button(QStringLiteral("Su"), "KeyframeUp"))
    , down_(button(QStringLiteral("Giù"), "KeyframeDown"))
    , seconds_(new QDoubleSpinBox)
    , fps_(new QSpinBox)
    , loop_(new QCheckBox(QStringLiteral("Anello")))
    , quality_(new QComboBox)
    , view_(new JourneyView)
    , slider_(new QSlider(Qt::Horizontal))
    , frameLabel_(new QLabel)
    , play_(button(QStringLiteral("Riproduci"), "Play"))
    , exportButton_(button(QStringLiteral("Esporta…"), "Export"))
    , open_(button(QStringLiteral("Apri…"), "Open"))
    , save_(button(QStringLiteral("Salva…"), "Save"))
{
    setObjectName(QStringLiteral("JourneyDialog"));
    setModal(false);
    setSizeGripEnabled(true);
    keyframeList_->setObjectName(QStringLiteral("Keyframes"));
    keyframeList_->setHorizontalHeaderLabels(
        {QString(), QStringLiteral("Cx"), QStringLiteral("Cy"), QStringLiteral("Pausa (s)")});
    keyframeList_->horizontalHeaderItem(HoldColumn)
        ->setToolTip(QStringLiteral("Per quanti secondi il viaggio si ferma al c del fotogramma chiave"));
    keyframeList_->verticalHeader()->hide();
    keyframeList_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The height of a thumbnail at the scene's proportions, with 4 pixels to spare.
    keyframeList_->verticalHeader()->setDefaultSectionSize(KeyframeThumbnails::Width * SceneHeight / SceneWidth + 4);
    keyframeList_->horizontalHeader()->setSectionResizeMode(Thumbnail, QHeaderView::Fixed);
    keyframeList_->horizontalHeader()->resizeSection(Thumbnail, KeyframeThumbnails::Width + 8);
    keyframeList_->horizontalHeader()->setSectionResizeMode(CxColumn, QHeaderView::Stretch);
    keyframeList_->horizontalHeader()->setSectionResizeMode(CyColumn, QHeaderView::Stretch);
    keyframeList_->horizontalHeader()->setSectionResizeMode(HoldColumn, QHeaderView::ResizeToContents);
    keyframeList_->setIconSize(QSize(KeyframeThumbnails::Width, KeyframeThumbnails::Width * SceneHeight / SceneWidth));
    keyframeList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    keyframeList_->setSelectionMode(QAbstractItemView::SingleSelection);
    // A single click only selects, since the row selected is what adding, removing and moving work
    // from.
    keyframeList_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    // Room for the header and two rows, the fewest keyframes that make a journey to play.
    keyframeList_->setMinimumHeight(keyframeList_->verticalHeader()->defaultSectionSize() * 2
                                    + keyframeList_->horizontalHeader()->sizeHint().height() + 4);
    pick_->setCheckable(true);
    pick_->setToolTip(QStringLiteral("Acceso, ogni clic sulla mappa della finestra aggiunge il suo c"));
    seconds_->setObjectName(QStringLiteral("Seconds"));
    seconds_->setRange(0.1, 3600.0);
    seconds_->setDecimals(1);
    // The defaults of Journey itself, so a new dialog and a journey made in code start alike.
    seconds_->setValue(Journey().seconds);
    seconds_->setSuffix(QStringLiteral(" s"));
    fps_->setObjectName(QStringLiteral("Fps"));
    fps_->setRange(MinJourneyFps, MaxJourneyFps);
    fps_->setValue(Journey().fps);
    loop_->setObjectName(QStringLiteral("Loop"));
    quality_->setObjectName(QStringLiteral("Quality"));
    // The order counts: journey() and setJourney take index 1 as the low quality and index 0 as
    // the high one.
    quality_->addItems({QStringLiteral("Alta"), QStringLiteral("Bassa")});
    slider_->setObjectName(QStringLiteral("FrameSlider"));
    // Made from the style's name, the proxy gets a base style of its own; given the style object
    // in use, it would take ownership of it. setStyle does not own the proxy, so the slider
    // becomes its parent.
    auto* sliderStyle = new JumpingSliderStyle(slider_->style()->name());
    sliderStyle->setParent(slider_);
    slider_->setStyle(sliderStyle);
    frameLabel_->setObjectName(QStringLiteral("FrameC"));
    frameLabel_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    frameLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Its texts come and go as frames are shown: the dialog keeps its width, and a refusal wider than the dialog
    // goes on over the next line rather than being cut.
    frameLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    frameLabel_->setWordWrap(true);

    auto* playback = new QHBoxLayout;
    playback->addWidget(play_);
    playback->addWidget(slider_, 1);
    auto* keyframeButtons = new QVBoxLayout;
    for (QPushButton* each : {remove_, up_, down_}) {
        keyframeButtons->addWidget(each);
    }
    keyframeButtons->addStretch();
    auto* keyframes = new QHBoxLayout;
    keyframes->addWidget(keyframeList_, 1);
    keyframes->addLayout(keyframeButtons);
    auto* adding = new QHBoxLayout;
    adding->addWidget(add_);
    adding->addWidget(pick_);
    adding->addStretch();
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Durata:")), 0, 0);
    fields->addWidget(seconds_, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Fotogrammi al secondo:")), 0, 2);
    fields->addWidget(fps_, 0, 3);
    fields->addWidget(new QLabel(QStringLiteral("Qualità:")), 1, 0);
    fields->addWidget(quality_, 1, 1);
    fields->addWidget(loop_, 1, 2, 1, 2);
    auto* files = new QHBoxLayout;
    for (QPushButton* each : {open_, save_, exportButton_}) {
        files->addWidget(each);
    }
    auto* whole = new QVBoxLayout(this);
    // Spare height is shared between the view and the keyframes as 3 to 2.
    whole->addWidget(view_, 3);
    whole->addLayout(playback);
    whole->addWidget(frameLabel_);
    whole->addWidget(new QLabel(QStringLiteral("Fotogrammi chiave:")));
    whole->addLayout(keyframes, 2);
    whole->addLayout(adding);
    whole->addLayout(fields);
    whole->addLayout(files);

    // currentC_ is asked at the click, so the c added is the one the window has at that moment.
    connect(add_, &QPushButton::clicked, this, [this] { addC(currentC_()); });
    connect(remove_, &QPushButton::clicked, this, &JourneyDialog::removeKeyframe);
    connect(up_, &QPushButton::clicked, this, [this] { moveKeyframe(-1); });
    connect(down_, &QPushButton::clicked, this, [this] { moveKeyframe(1); });
    keyframeList_->installEventFilter(this);
    connect(keyframeList_, &QTableWidget::currentCellChanged, this, [this](int row) {
        remove_->setEnabled(row >= 0);
        up_->setEnabled(row > 0);
        down_->setEnabled(row >= 0 && row + 1 < int(keyframes_.size()));
    });
    connect(keyframeList_, &QTableWidget::itemChanged, this, &JourneyDialog::keyframe_Edited);
    connect(thumbnails_, &KeyframeThumbnails::drawn, this, &JourneyDialog::thumbnails_Drawn);
    connect(seconds_, &QDoubleSpinBox::valueChanged, this, &JourneyDialog::fields_Changed);
    connect(fps_, &QSpinBox::valueChanged, this, &JourneyDialog::fields_Changed);
    connect(loop_, &QCheckBox::toggled, this, &JourneyDialog::fields_Changed);
    connect(quality_, &QComboBox::currentIndexChanged, this, &JourneyDialog::fields_Changed);
    connect(play_, &QPushButton::clicked, this, &JourneyDialog::play_Clicked);
    connect(slider_, &QSlider::valueChanged, this, [this](int frame) { player_->seek(frame); });
    connect(player_, &JourneyPlayer::frameShown, this, &JourneyDialog::player_FrameShown);
    connect(player_, &JourneyPlayer::finished, this, [this] { play_->setText(QStringLiteral("Riproduci")); });
    // The scale can change without a new frame being shown, so the status is written again for the
    // frame already there.
    connect(player_, &JourneyPlayer::playingScaleChanged, this,
            [this] { showFrameStatus(player_->shownFrame()); });
    connect(open_, &QPushButton::clicked, this, &JourneyDialog::open_Clicked);
    connect(save_, &QPushButton::clicked, this, &JourneyDialog::save_Clicked);
    connect(exportButton_, &QPushButton::clicked, this, &JourneyDialog::export_Clicked);
    // Last, because it fills the widgets and gives the player its journey: the connections above
    // must already be there to show what comes of it.
    restoreFromSettings();
}

// Defined here, where JourneyExportJob is a complete type; the header only declares it, and the
// unique_ptr needs the whole type to delete the job.
JourneyDialog::~JourneyDialog() = default;

void JourneyDialog::setAsks(std::unique_ptr<JourneyDialogAsks> asks)
{
    // asks_ is called without a null check, so a real object must be given.
    asks_ = std::move(asks);
}

void JourneyDialog::hideEvent(QHideEvent* event)
{
    player_->pause();
    play_->setText(QStringLiteral("Riproduci"));
    QDialog::hideEvent(event);
}

void JourneyDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The native window exists once the dialog is being shown, so this cannot be connected in the
    // constructor. The unique connection keeps a second showing from adding another, and works
    // only because the slot is a member function, not a lambda.
    if (QWindow* window = windowHandle()) {
        connect(window, &QWindow::screenChanged, this, &JourneyDialog::followScreenScale, Qt::UniqueConnection);
    }
    // Catches up with a scale that changed while the dialog was hidden.
    followScreenScale();
}

bool JourneyDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Canc on the list removes the keyframe selected; while a part of c is edited, the editor takes the key.
    if (watched == keyframeList_ && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        removeKeyframe();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Gives the player the scale the screen now asks for and has the frame shown drawn again at it.
// Nothing is done when the scale is the same, so this can be called freely.
void JourneyDialog::followScreenScale()
{
    const int scale = DrawingScaleFor(devicePixelRatioF());
    if (scale == player_->screenScale()) {
        return;
    }
    // Below 0 no frame has been shown yet, and the first is taken.
    const int frame = std::max(player_->shownFrame(), 0);
    player_->setScreenScale(scale);
    // With a journey that cannot be played there is no frame to seek; journey_Changed starts the
    // player once there is.
    if (JourneyProblem(journey()).isEmpty()) {
        player_->seek(frame);
    }
}

Journey JourneyDialog::journey() const
{
    Journey journey;
    journey.keyframes = keyframes_;
    journey.seconds = seconds_->value();
    journey.fps = fps_->value();
    journey.loop = loop_->isChecked();
    // Anything but index 1 counts as high quality, even no selection.
    journey.quality = quality_->currentIndex() == 1 ? Quality::Low : Quality::High;
    // The scale belongs to an export, which sets its own in exportTo.
    journey.scale = 1;
    return journey;
}

void JourneyDialog::setJourney(const Journey& journey)
{
    keyframes_ = journey.keyframes;
    {
        // Unblocked, each value set would run fields_Changed, marking the journey as changed and
        // giving the player one half old and half new.
        const QSignalBlocker blockSeconds(seconds_), blockFps(fps_), blockLoop(loop_), blockQuality(quality_);
        seconds_->setValue(journey.seconds);
        fps_->setValue(journey.fps);
        loop_->setChecked(journey.loop);
        quality_->setCurrentIndex(journey.quality == Quality::Low ? 1 : 0);
    }
    // Another journey starts at its beginning; as it came, it has no changes of the user's.
    played_ = Journey();
    // Cleared before showKeyframes, which ends by keeping the settings. A caller whose journey has
    // a file sets path_ after this returns and keeps the settings once more, as openRead does.
    path_.clear();
    video_.clear();
    changed_ = false;
    showKeyframes(-1);
}

void JourneyDialog::addC(ParameterPoint c)
{
    // After the keyframe selected, or at the end.
    const int selected = keyframeList_->currentRow();
    // With three keyframes and the first selected, the new one goes to index 1 and the other two
    // move down. It is then selected itself, so several added in a row stay in the order they were
    // added.
    const int at = selected >= 0 && selected < int(keyframes_.size()) ? selected + 1 : int(keyframes_.size());
    keyframes_.insert(keyframes_.begin() + at, Keyframe{c});
    // Before showKeyframes, which writes changed_ into the settings along with the journey. The
    // other edits keep the same order.
    markChanged(true);
    showKeyframes(at);
}

void JourneyDialog::map_Pressed()
{
    // A closed dialog is only hidden and its button stays pressed, so being visible is asked for
    // too.
    if (isVisible() && pick_->isChecked()) {
        addC(currentC_());
    }
}

void JourneyDialog::removeKeyframe()
{
    const int row = keyframeList_->currentRow();
    if (row < 0 || row >= int(keyframes_.size())) {
        return;
    }
    keyframes_.erase(keyframes_.begin() + row);
    markChanged(true);
    // The row stays selected and now holds the next keyframe, or the selection goes up to the new
    // last one. Removing the only keyframe gives min(0, -1), which selects none.
    showKeyframes(std::min(row, int(keyframes_.size()) - 1));
}

void JourneyDialog::moveKeyframe(int step)
{
    const int row = keyframeList_->currentRow();
    const int to = row + step;
    // Also covers no selection: row is then -1, and a step of 1 would otherwise pass as a move to
    // row 0.
    if (row < 0 || to < 0 || to >= int(keyframes_.size())) {
        return;
    }
    std::swap(keyframes_[std::size_t(row)], keyframes_[std::size_t(to)]);
    markChanged(true);
    showKeyframes(to);
}

// Fills the whole list again from keyframes_, selects the row given (-1 for none) and ends in
// journey_Changed, so an edit of the keyframes needs only this call after markChanged.
void JourneyDialog::showKeyframes(int selected)
{
    // Filling a cell can be reported as an edit, and keyframe_Edited calls back here: without the
    // flag the two could go round in each other.
    showing_ = true;
    const QLocale locale;
    keyframeList_->setRowCount(int(keyframes_.size()));
    for (int row = 0; row < int(keyframes_.size()); ++row) {
        const Keyframe& c = keyframes_[std::size_t(row)];
        auto* thumbnail = new QTableWidgetItem;
        // Without the editable flag, a double click on the picture opens no editor.
        thumbnail->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // A picture that gets drawn later is put in by thumbnails_Drawn.
        thumbnail->setData(Qt::DecorationRole, thumbnails_->thumbnail(c));
        keyframeList_->setItem(row, Thumbnail, thumbnail);
        keyframeList_->setItem(row, CxColumn, new QTableWidgetItem(WriteParameterText(c.Cx, locale)));
        keyframeList_->setItem(row, CyColumn, new QTableWidgetItem(WriteParameterText(c.Cy, locale)));
        keyframeList_->setItem(row, HoldColumn, new QTableWidgetItem(holdText(c.hold)));
    }
    // The column of Cx, not the thumbnail's, so that the edit key starts on a cell that can be
    // edited.
    keyframeList_->setCurrentCell(selected, selected >= 0 ? CxColumn : -1);
    showing_ = false;
    // Set here as well as on currentCellChanged, which stays silent when the current cell is the
    // same. Of three keyframes with the middle one removed, row 1 can stay current, yet it is now
    // the last and can no longer go down.
    remove_->setEnabled(selected >= 0);
    up_->setEnabled(selected > 0);
    down_->setEnabled(selected >= 0 && selected + 1 < int(keyframes_.size()));
    journey_Changed();
}

void JourneyDialog::keyframe_Edited(QTableWidgetItem* item)
{
    // Edits of the thumbnail column are thumbnails_Drawn setting a picture, not the user typing.
    if (showing_ || item->column() == Thumbnail || item->row() >= int(keyframes_.size())) {
        return;
    }
    Keyframe& c = keyframes_[std::size_t(item->row())];
    const QLocale locale;
    // Read under the same locale the cells are written in, so a text the list shows is also one it
    // can take back.
    const std::optional<double> value = ReadParameterText(item->text(), locale);
    if (item->column() == HoldColumn) {
        // Seconds from 0 up; any other text keeps the pause there was.
        if (value && *value >= 0.0 && item->text() != holdText(c.hold)) {
            c.hold = *value;
            markChanged(true);
        }
    } else {
        // A Cx of -0.7436438 is shown as -0.74364; closing its editor untouched must not cut the
        // value down to the text.
        double& part = item->column() == CxColumn ? c.Cx : c.Cy;
        // A text left as it was shown keeps the digits beyond the five shown; one that does not read keeps the value.
        if (value && item->text() != WriteParameterText(part, locale)) {
            part = *value;
            markChanged(true);
        }
    }
    // Done even when nothing was taken, so that a refused text gives way to the value kept. The
    // call replaces the items of the list, so item must not be used after it.
    showKeyframes(item->row());
}

// Every row with this exact c gets the picture, since a journey may pass through the same c twice.
// A picture of a c edited in the meantime matches no row and is passed over.
void JourneyDialog::thumbnails_Drawn(ParameterPoint c)
{
    for (int row = 0; row < int(keyframes_.size()) && row < keyframeList_->rowCount(); ++row) {
        const Keyframe& each = keyframes_[std::size_t(row)];
        if (each.Cx == c.Cx && each.Cy == c.Cy) {
            if (QTableWidgetItem* item = keyframeList_->item(row, Thumbnail)) {
                item->setData(Qt::DecorationRole, thumbnails_->thumbnail(c));
            }
        }
    }
}

void JourneyDialog::fields_Changed()
{
    markChanged(true);
    journey_Changed();
}

// Where edits of the keyframes and of the fields meet. It may be called when nothing has really
// changed: the player is left alone if it already has this journey.
void JourneyDialog::journey_Changed()
{
    // Before the check, so that an unfinished journey is kept too and comes back after a restart.
    keepInSettings();
    showTitle();
    const Journey journey = this->journey();
    const QString problem = JourneyProblem(journey);
    play_->setEnabled(problem.isEmpty());
    slider_->setEnabled(problem.isEmpty());
    exportButton_->setEnabled(problem.isEmpty());
    if (!problem.isEmpty()) {
        player_->pause();
        play_->setText(QStringLiteral("Riproduci"));
        // Forgotten, so that the next journey that can be played starts at its first frame and is
        // not taken for the one already loaded.
        played_ = Journey();
        frameLabel_->setText(keyframes_.size() < 2 ? QStringLiteral("Aggiungi almeno due fotogrammi chiave.")
                                                   : problem);
        return;
    }
    // An edit that changed nothing, such as a refused text, does not interrupt the playing.
    if (!played_.keyframes.empty() && sameJourney(played_, journey)) {
        return;
    }
    // The same moment of the journey, whatever its new length, pace or quality.
    const int frame = played_.keyframes.empty() || player_->shownFrame() < 0
                          ? 0
                          : frameAt(journey, momentOf(played_, player_->shownFrame()));
    played_ = journey;
    play_->setText(QStringLiteral("Riproduci"));
    // The slider's signal would seek in a player that still has the old journey. The range goes
    // before the value, which would otherwise be held within the old range.
    const QSignalBlocker blockSlider(slider_);
    slider_->setRange(0, JourneyFrameCount(journey) - 1);
    slider_->setValue(frame);
    player_->setJourney(journey, frame);
}

// Writes nothing to the settings: the callers do that afterwards, through journey_Changed or
// keepInSettings.
void JourneyDialog::markChanged(bool changed)
{
    changed_ = changed;
    showTitle();
}

void JourneyDialog::showTitle()
{
    // Qt puts its mark of unsaved changes where [*] stands, as setWindowModified tells it. Both
    // parts go in with one arg call, so that a file name containing %2 is not filled in itself.
    setWindowTitle(path_.isEmpty() ? Title + QStringLiteral("[*]")
                                   : QStringLiteral("%1[*] — %2").arg(QFileInfo(path_).fileName(), Title));
    setWindowModified(changed_);
}

void JourneyDialog::keepInSettings() const
{
    // The three belong together: restoreFromSettings reads back the journey, its file and whether
    // it had changes that file does not hold.
    KeepSettings({{Setting::Journey, QString::fromUtf8(JourneyJson(journey()))},
                  {Setting::JourneyFile, FileNameSetting(path_)},
                  {Setting::JourneyChanged, changed_}});
}

void JourneyDialog::restoreFromSettings()
{
    // All three are read before setJourney, which writes an empty path and no changes over those
    // kept.
    const QByteArray json = KeptSetting(Setting::Journey).toString().toUtf8();
    const QString path = FileNameOfSetting(KeptSetting(Setting::JourneyFile));
    const bool changed = KeptSetting(Setting::JourneyChanged).toBool();
    const ParsedJourney read = ParseJourney(json, JourneyUse::WorkInProgress);
    if (json.isEmpty() || !read.error.isEmpty()) {
        // Even an empty list has to go through showKeyframes, which sets the buttons, the title
        // and the hint to add keyframes.
        showKeyframes(-1);
        return;
    }
    setJourney(read.journey);
    // Put back after setJourney has cleared them, then kept again, or the next start would find a
    // journey without its file.
    path_ = path;
    markChanged(changed);
    keepInSettings();
}

void JourneyDialog::play_Clicked()
{
    if (player_->isPlaying()) {
        player_->pause();
        play_->setText(QStringLiteral("Riproduci"));
    } else {
        // The screen's scale can change while the window stays on the same screen, so it is looked
        // at again before playing.
        followScreenScale();
        player_->play();
        play_->setText(QStringLiteral("Pausa"));
    }
}

void JourneyDialog::player_FrameShown(int frame, const QImage& picture)
{
    view_->show(picture);
    // Without this, moving the handle to the frame just shown would come back to the player as a
    // seek.
    const QSignalBlocker blockSlider(slider_);
    slider_->setValue(frame);
    showFrameStatus(frame);
}

void JourneyDialog::showFrameStatus(int frame)
{
    // Covers the player having shown nothing yet, when the frame is below 0, and having no frames
    // at all; frameC is then not asked.
    if (frame < 0 || frame >= player_->frameCount()) {
        return;
    }
    // Numbered from 0, as the renderer's --list-frames, --range and the frames' files number them.
    const int last = player_->frameCount() - 1;
    // The frame number is padded to the width of the last one: with 299 as the last, frame 7 takes
    // three places and the text after it stays still.
    const int digits = int(QString::number(last).size());
    QString text = QStringLiteral("Fotogramma %1 di 0–%2  c = %3")
                       .arg(frame, digits)
                       .arg(last)
                       .arg(fixedCText(player_->frameC(frame)));
    // The second line is there only while the frames are played at another scale than the
    // screen's.
    if (player_->playingScale() != player_->screenScale()) {
        text += QStringLiteral("\nriproduzione a K = %1 (lo schermo chiede %2)")
                    .arg(player_->playingScale())
                    .arg(player_->screenScale());
    }
    frameLabel_->setText(text);
}

// Asks only when there is something to lose. A yes changes nothing by itself: the journey and its
// changes stay until setJourney replaces them, so cancelling the file dialog afterwards loses
// nothing.
bool JourneyDialog::mayReplaceJourney()
{
    return !changed_ || asks_->mayDiscardChanges(this);
}

QString JourneyDialog::openFile(const QString& path)
{
    // Work in progress too: a journey of one keyframe, or none, is opened to be finished.
    return openRead(path, ReadJourneyOrVideo(path, JourneyUse::WorkInProgress));
}

// When read holds an error, the dialog stays as it was and the error is returned.
QString JourneyDialog::openRead(const QString& path, const OpenedJourney& read)
{
    if (!read.error.isEmpty()) {
        return read.error;
    }
    setJourney(read.journey);
    // A video's journey is saved in a journey file of its own, never over the video.
    if (read.journeyFile) {
        path_ = path;
        // setJourney has kept the settings and written the title with no path yet, so both are
        // done again.
        keepInSettings();
        showTitle();
    } else {
        // path_ stays empty, so suggestedSave proposes a name beside the video and saveFile
        // refuses the video itself.
        video_ = path;
    }
    return QString();
}

QString JourneyDialog::saveFile(const QString& path)
{
    // Chosen by hand in the file dialog, the video itself would be replaced by the journey's text and lost.
    if (!video_.isEmpty() && ReplacingFile::resolvedPath(path) == ReplacingFile::resolvedPath(video_)) {
        return QStringLiteral("il file scelto è il video da cui il viaggio è stato letto, che andrebbe perso");
    }
    const QString failure = WriteJourneyFile(path, journey());
    // On failure the path and the mark of changes stay as they were. On success path_ is set
    // before markChanged, whose title shows it, and video_ stays, so the video is still refused at
    // later saves.
    if (failure.isEmpty()) {
        path_ = path;
        markChanged(false);
        keepInSettings();
    }
    return failure;
}

// Empty when a new export may start, otherwise the reason why not, with one of its own for an
// export cancelled but not yet ended.
QString JourneyDialog::exportRunning() const
{
    // Its thread, not its progress dialog, tells: a cancelled export hides the dialog at once and ends later, and
    // replacing its job meanwhile would wait for that end on the event thread.
    if (export_ == nullptr || !export_->running()) {
        return QString();
    }
    return export_->stopping() ? QStringLiteral("l'esportazione annullata sta ancora finendo, riprovare tra poco")
                               : QStringLiteral("un'esportazione è già in corso");
}

// An empty answer means that the export has started, not that it is written: how it ends is told
// later by the job's ended signal.
QString JourneyDialog::exportTo(const QString& path, int scale, const VideoEncoding& encoding)
{
    // Asked here too, although export_Clicked has already done so, because this can also be called
    // directly.
    if (const QString running = exportRunning(); !running.isEmpty()) {
        return running;
    }
    Journey journey = this->journey();
    // Before the check, so that the journey judged is the one exported, scale included.
    journey.scale = scale;
    const QString problem = JourneyProblem(journey);
    if (!problem.isEmpty()) {
        return problem;
    }
    if (const QString refused = ExportNameRefusal(path); !refused.isEmpty()) {
        return refused;
    }
    // Destroys the job of the previous export, which the check above has found to be no longer
    // running.
    export_ = std::make_unique<JourneyExportJob>(journey, path, this, encoding);
    // A reason means failure and is told; a written export gets a notice; an end with neither
    // passes without a word. Connected before start, so that no end can be missed.
    connect(export_.get(), &JourneyExportJob::ended, this, [this](bool written, const QString& reason) {
        if (!reason.isEmpty()) {
            asks_->tell(this, QStringLiteral("Il viaggio non è stato esportato: %1").arg(reason));
        } else if (written) {
            ShowNotice(this, export_->endText());
        }
    });
    export_->start();
    return QString();
}

bool JourneyDialog::openAsked()
{
    // The question comes before the file dialog, so that a user who keeps the changes does not
    // choose a file for nothing.
    if (!mayReplaceJourney()) {
        return false;
    }
    const QString path = asks_->fileToOpen(this);
    if (path.isEmpty()) {
        return false;
    }
    const QString reason = openFile(path);
    if (!reason.isEmpty()) {
        asks_->tell(this, QStringLiteral("Il viaggio non si può aprire: %1").arg(reason));
        return false;
    }
    // Only a file that opened decides where the next file dialog starts.
    RememberFolderOf(RememberedFolder::Journeys, path);
    return true;
}

void JourneyDialog::open_Clicked()
{
    openAsked();
}

QString JourneyDialog::suggestedSave() const
{
    // The file the journey already has comes first, then a place beside its video, then the
    // remembered folder.
    if (!path_.isEmpty()) {
        return path_;
    }
    // A journey read from a video goes beside it, under its name.
    if (!video_.isEmpty()) {
        const QFileInfo video(video_);
        // Only the last suffix is dropped: giro.alto.mp4 suggests giro.alto.iceberg.json.
        return video.dir().filePath(video.completeBaseName() + QStringLiteral(".iceberg.json"));
    }
    return SuggestedInRememberedFolder(RememberedFolder::Journeys, QStringLiteral("viaggio.iceberg.json"));
}

void JourneyDialog::save_Clicked()
{
    const QString path = asks_->fileToSave(this, suggestedSave());
    if (path.isEmpty()) {
        return;
    }
    const QString reason = saveFile(path);
    if (!reason.isEmpty()) {
        asks_->tell(this, QStringLiteral("Il viaggio non si può salvare: %1").arg(reason));
        return;
    }
    RememberFolderOf(RememberedFolder::Journeys, path);
}

void JourneyDialog::export_Clicked()
{
    // Refused before anything is asked, so that no choices are made for an export that cannot
    // start.
    if (const QString running = exportRunning(); !running.isEmpty()) {
        asks_->tell(this, QStringLiteral("Il viaggio non si può esportare: %1.").arg(running));
        return;
    }
    const std::optional<JourneyExportChoice> choice = asks_->exportChoice(this, journey());
    if (!choice) {
        return;
    }
    QString path = asks_->exportPath(this, *choice);
    if (path.isEmpty()) {
        return;
    }
    // A name may be typed without the format's suffix. A folder of frames is taken as it was
    // chosen.
    if (choice->format) {
        path = WithVideoSuffix(path, *choice->format);
    }
    const QString reason = exportTo(path, choice->scale, choice->encoding);
    if (!reason.isEmpty()) {
        asks_->tell(this, QStringLiteral("Il viaggio non si può esportare: %1").arg(reason));
        return;
    }
    // Remembered once the export has started, whatever its end.
    RememberFolderOf(RememberedFolder::Journeys, path);
}

QAction* AddJourneyAction(QWidget& window, JourneyWindowParts parts)
{
    QAction* action = MakeWindowAction(window, QStringLiteral("Viaggio…"), QKeySequence(Qt::CTRL | Qt::Key_J));
    // shownJourneyDialog finds the action by this name, and gives up when the window has none.
    action->setObjectName(QStringLiteral("JourneyAction"));
    // Looked up by name at each use instead of being held in a pointer, so the dialog is made once
    // and a destroyed one is never reached.
    const auto dialogOf = [&window] {
        return window.findChild<JourneyDialog*>(QStringLiteral("JourneyDialog"), Qt::FindDirectChildrenOnly);
    };
    // A window may have no map; the dialog then gets no presses from it.
    if (parts.map != nullptr) {
        // After the window's own handler, which has set the c pressed.
        QObject::connect(parts.map, &SurfaceView::pressed, &window, [dialogOf] {
            if (JourneyDialog* dialog = dialogOf()) {
                dialog->map_Pressed();
            }
        });
    }
    // parts is copied because the handler outlives this call; the window is the connection's
    // context, so the handler goes when the window does.
    QObject::connect(action, &QAction::triggered, &window, [&window, parts, dialogOf] {
        JourneyDialog* dialog = dialogOf();
        if (dialog == nullptr) {
            dialog = new JourneyDialog(parts.currentC, &window);
            // A dialog of its own in the task bar's eyes, but it closes with the window.
            dialog->setWindowFlag(Qt::Window);
        }
        // A dialog already on screen stays where the user has put it.
        if (!dialog->isVisible()) {
            // Starts empty and grows to the rectangle around all the widgets, in screen
            // coordinates: one of 400 by 300 with one of 400 by 50 right below it gives 400 by
            // 350.
            QRect sight;
            for (const QWidget* each : parts.inSight) {
                sight |= QRect(each->mapToGlobal(QPoint(0, 0)), each->size());
            }
            MoveBesideWindow(*dialog, window, sight);
        }
        dialog->show();
        // For a dialog already open behind other windows, where show alone changes nothing.
        dialog->raise();
        dialog->activateWindow();
    });
    return action;
}

namespace {
JourneyDialog* shownJourneyDialog(QWidget& window)
{
    auto* action = window.findChild<QAction*>(QStringLiteral("JourneyAction"), Qt::FindDirectChildrenOnly);
    if (action == nullptr) {
        return nullptr;
    }
    // The handler runs within this call, so the dialog it makes can be found right after.
    action->trigger();
    return window.findChild<JourneyDialog*>(QStringLiteral("JourneyDialog"), Qt::FindDirectChildrenOnly);
}
}

bool OpenJourneyDialog(QWidget& window, const Journey& journey)
{
    JourneyDialog* dialog = shownJourneyDialog(window);
    if (dialog == nullptr) {
        return false;
    }
    // A user who keeps the changes still sees the dialog, with the old journey in it, and the
    // answer is true all the same.
    if (dialog->mayReplaceJourney()) {
        dialog->setJourney(journey);
    }
    return true;
}

bool AddToJourney(QWidget& window, ParameterPoint c)
{
    JourneyDialog* dialog = shownJourneyDialog(window);
    if (dialog == nullptr) {
        return false;
    }
    // Adds to the journey there is and replaces nothing, so there is no question about unsaved
    // changes.
    dialog->addC(c);
    return true;
}

QString OpenJourneyDialogOnFile(QWidget& window, const QString& path)
{
    // Read before the dialog is shown, so that a file that does not open leaves the window as it was, and once:
    // the dialog opens what was read, whatever the file holds by the time its changes may go.
    const OpenedJourney read = ReadJourneyOrVideo(path, JourneyUse::WorkInProgress);
    if (!read.error.isEmpty()) {
        return read.error;
    }
    JourneyDialog* dialog = shownJourneyDialog(window);
    if (dialog == nullptr) {
        return QStringLiteral("la finestra non ha il dialogo del viaggio");
    }
    // A user who keeps the changes is no failure: the answer is empty, as when the file opened.
    return dialog->mayReplaceJourney() ? dialog->openRead(path, read) : QString();
}
