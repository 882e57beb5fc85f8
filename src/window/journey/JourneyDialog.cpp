#include "window/journey/JourneyDialog.h"

#include "journey/JourneyFile.h"
#include "surface/BasePictures.h"
#include "video/VideoFile.h"
#include "window/journey/JourneyExportJob.h"
#include "window/journey/JourneyPlayer.h"
#include "window/WindowAction.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPixmap>
#include <QProgressDialog>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
const QString Title = QStringLiteral("Viaggio");
const QString JourneyFilter = QStringLiteral("Viaggi (*.json)");

QString numberText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString cText(ParameterPoint c)
{
    return QStringLiteral("%1, %2").arg(numberText(c.Cx), numberText(c.Cy));
}

QPushButton* button(const QString& text, const char* name)
{
    auto* made = new QPushButton(text);
    made->setObjectName(QLatin1String(name));
    made->setAutoDefault(false);
    return made;
}
}

JourneyDialog::JourneyDialog(std::function<ParameterPoint()> currentC, QWidget* parent)
    : QDialog(parent)
    , currentC_(std::move(currentC))
    , player_(new JourneyPlayer(this))
    , keyframeList_(new QListWidget)
    , add_(button(QStringLiteral("Aggiungi c attuale"), "AddKeyframe"))
    , remove_(button(QStringLiteral("Rimuovi"), "RemoveKeyframe"))
    , up_(button(QStringLiteral("Su"), "KeyframeUp"))
    , down_(button(QStringLiteral("Giù"), "KeyframeDown"))
    , seconds_(new QDoubleSpinBox)
    , fps_(new QSpinBox)
    , loop_(new QCheckBox(QStringLiteral("Anello")))
    , quality_(new QComboBox)
    , view_(new QLabel)
    , slider_(new QSlider(Qt::Horizontal))
    , frameLabel_(new QLabel)
    , play_(button(QStringLiteral("Riproduci"), "Play"))
    , exportButton_(button(QStringLiteral("Esporta…"), "Export"))
    , open_(button(QStringLiteral("Apri…"), "Open"))
    , save_(button(QStringLiteral("Salva…"), "Save"))
{
    setObjectName(QStringLiteral("JourneyDialog"));
    setWindowTitle(Title);
    setModal(false);
    keyframeList_->setObjectName(QStringLiteral("Keyframes"));
    seconds_->setObjectName(QStringLiteral("Seconds"));
    seconds_->setRange(0.1, 3600.0);
    seconds_->setDecimals(1);
    seconds_->setValue(Journey().seconds);
    seconds_->setSuffix(QStringLiteral(" s"));
    fps_->setObjectName(QStringLiteral("Fps"));
    fps_->setRange(MinJourneyFps, MaxJourneyFps);
    fps_->setValue(Journey().fps);
    loop_->setObjectName(QStringLiteral("Loop"));
    quality_->setObjectName(QStringLiteral("Quality"));
    quality_->addItems({QStringLiteral("Alta"), QStringLiteral("Bassa")});
    view_->setObjectName(QStringLiteral("JourneyView"));
    view_->setFixedSize(SceneWidth, SceneHeight);
    view_->setStyleSheet(QStringLiteral("background: black"));
    slider_->setObjectName(QStringLiteral("FrameSlider"));
    frameLabel_->setObjectName(QStringLiteral("FrameC"));

    auto* keyframeButtons = new QHBoxLayout;
    for (QPushButton* each : {add_, remove_, up_, down_}) {
        keyframeButtons->addWidget(each);
    }
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Durata:"), seconds_);
    fields->addRow(QStringLiteral("Fotogrammi al secondo:"), fps_);
    fields->addRow(QStringLiteral("Qualità:"), quality_);
    fields->addRow(QString(), loop_);
    auto* files = new QHBoxLayout;
    for (QPushButton* each : {open_, save_, exportButton_}) {
        files->addWidget(each);
    }
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Fotogrammi chiave:")));
    left->addWidget(keyframeList_);
    left->addLayout(keyframeButtons);
    left->addLayout(fields);
    left->addStretch();
    left->addLayout(files);
    auto* playback = new QHBoxLayout;
    playback->addWidget(play_);
    playback->addWidget(slider_, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(view_);
    right->addLayout(playback);
    right->addWidget(frameLabel_);
    auto* whole = new QHBoxLayout(this);
    whole->addLayout(left);
    whole->addLayout(right);

    connect(add_, &QPushButton::clicked, this, &JourneyDialog::addCurrentC);
    connect(remove_, &QPushButton::clicked, this, &JourneyDialog::removeKeyframe);
    connect(up_, &QPushButton::clicked, this, [this] { moveKeyframe(-1); });
    connect(down_, &QPushButton::clicked, this, [this] { moveKeyframe(1); });
    connect(keyframeList_, &QListWidget::currentRowChanged, this, [this](int row) {
        remove_->setEnabled(row >= 0);
        up_->setEnabled(row > 0);
        down_->setEnabled(row >= 0 && row + 1 < int(keyframes_.size()));
    });
    connect(seconds_, &QDoubleSpinBox::valueChanged, this, &JourneyDialog::journey_Changed);
    connect(fps_, &QSpinBox::valueChanged, this, &JourneyDialog::journey_Changed);
    connect(loop_, &QCheckBox::toggled, this, &JourneyDialog::journey_Changed);
    connect(quality_, &QComboBox::currentIndexChanged, this, &JourneyDialog::journey_Changed);
    connect(play_, &QPushButton::clicked, this, &JourneyDialog::play_Clicked);
    connect(slider_, &QSlider::valueChanged, this, [this](int frame) { player_->seek(frame); });
    connect(player_, &JourneyPlayer::frameShown, this, &JourneyDialog::player_FrameShown);
    connect(player_, &JourneyPlayer::finished, this, [this] { play_->setText(QStringLiteral("Riproduci")); });
    connect(open_, &QPushButton::clicked, this, &JourneyDialog::open_Clicked);
    connect(save_, &QPushButton::clicked, this, &JourneyDialog::save_Clicked);
    connect(exportButton_, &QPushButton::clicked, this, &JourneyDialog::export_Clicked);
    showKeyframes(-1);
}

JourneyDialog::~JourneyDialog() = default;

void JourneyDialog::hideEvent(QHideEvent* event)
{
    player_->pause();
    play_->setText(QStringLiteral("Riproduci"));
    QDialog::hideEvent(event);
}

Journey JourneyDialog::journey() const
{
    Journey journey;
    journey.keyframes = keyframes_;
    journey.seconds = seconds_->value();
    journey.fps = fps_->value();
    journey.loop = loop_->isChecked();
    journey.quality = quality_->currentIndex() == 1 ? Quality::Low : Quality::High;
    journey.scale = 1;
    return journey;
}

void JourneyDialog::setJourney(const Journey& journey)
{
    keyframes_ = journey.keyframes;
    const QSignalBlocker blockSeconds(seconds_), blockFps(fps_), blockLoop(loop_), blockQuality(quality_);
    seconds_->setValue(journey.seconds);
    fps_->setValue(journey.fps);
    loop_->setChecked(journey.loop);
    quality_->setCurrentIndex(journey.quality == Quality::Low ? 1 : 0);
    showKeyframes(-1);
}

void JourneyDialog::addCurrentC()
{
    keyframes_.push_back({currentC_()});
    showKeyframes(int(keyframes_.size()) - 1);
}

void JourneyDialog::removeKeyframe()
{
    const int row = keyframeList_->currentRow();
    if (row < 0 || row >= int(keyframes_.size())) {
        return;
    }
    keyframes_.erase(keyframes_.begin() + row);
    showKeyframes(std::min(row, int(keyframes_.size()) - 1));
}

void JourneyDialog::moveKeyframe(int step)
{
    const int row = keyframeList_->currentRow();
    const int to = row + step;
    if (row < 0 || to < 0 || to >= int(keyframes_.size())) {
        return;
    }
    std::swap(keyframes_[std::size_t(row)], keyframes_[std::size_t(to)]);
    showKeyframes(to);
}

void JourneyDialog::showKeyframes(int selected)
{
    keyframeList_->clear();
    for (const ParameterPoint& c : keyframes_) {
        keyframeList_->addItem(cText(c));
    }
    keyframeList_->setCurrentRow(selected);
    remove_->setEnabled(selected >= 0);
    up_->setEnabled(selected > 0);
    down_->setEnabled(selected >= 0 && selected + 1 < int(keyframes_.size()));
    journey_Changed();
}

void JourneyDialog::journey_Changed()
{
    const Journey journey = this->journey();
    const QString problem = JourneyProblem(journey);
    play_->setEnabled(problem.isEmpty());
    slider_->setEnabled(problem.isEmpty());
    exportButton_->setEnabled(problem.isEmpty());
    play_->setText(QStringLiteral("Riproduci"));
    if (!problem.isEmpty()) {
        player_->pause();
        frameLabel_->setText(keyframes_.size() < 2 ? QStringLiteral("Aggiungi almeno due fotogrammi chiave.")
                                                   : problem);
        return;
    }
    const QSignalBlocker blockSlider(slider_);
    slider_->setRange(0, JourneyFrameCount(journey) - 1);
    slider_->setValue(0);
    player_->setJourney(journey);
}

void JourneyDialog::play_Clicked()
{
    if (player_->isPlaying()) {
        player_->pause();
        play_->setText(QStringLiteral("Riproduci"));
    } else {
        player_->play();
        play_->setText(QStringLiteral("Pausa"));
    }
}

void JourneyDialog::player_FrameShown(int frame, const QImage& picture)
{
    view_->setPixmap(QPixmap::fromImage(picture));
    const QSignalBlocker blockSlider(slider_);
    slider_->setValue(frame);
    frameLabel_->setText(QStringLiteral("Fotogramma %1 di %2: c = %3")
                             .arg(frame + 1)
                             .arg(player_->frameCount())
                             .arg(cText(player_->frameC(frame))));
}

QString JourneyDialog::openFile(const QString& path)
{
    const ParsedJourney read = ReadJourneyFile(path);
    if (!read.error.isEmpty()) {
        return read.error;
    }
    setJourney(read.journey);
    return QString();
}

QString JourneyDialog::saveFile(const QString& path)
{
    return WriteJourneyFile(path, journey());
}

QString JourneyDialog::exportTo(const QString& path, int scale)
{
    Journey journey = this->journey();
    journey.scale = scale;
    const QString problem = JourneyProblem(journey);
    if (!problem.isEmpty()) {
        return problem;
    }
    export_ = std::make_unique<JourneyExportJob>(journey, path, this);
    connect(export_.get(), &JourneyExportJob::ended, this, [this](bool, const QString& reason) {
        if (!reason.isEmpty()) {
            QMessageBox::warning(this, Title, QStringLiteral("Il viaggio non è stato esportato: %1").arg(reason));
        }
    });
    export_->start();
    return QString();
}

void JourneyDialog::open_Clicked()
{
    const QString path
        = QFileDialog::getOpenFileName(this, QStringLiteral("Apri un viaggio"), QString(), JourneyFilter);
    if (path.isEmpty()) {
        return;
    }
    const QString reason = openFile(path);
    if (!reason.isEmpty()) {
        QMessageBox::warning(this, Title, QStringLiteral("Il viaggio non si può aprire: %1").arg(reason));
    }
}

void JourneyDialog::save_Clicked()
{
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Salva il viaggio"),
                                                QStringLiteral("viaggio.iceberg.json"), JourneyFilter);
    if (path.isEmpty()) {
        return;
    }
    const QString reason = saveFile(path);
    if (!reason.isEmpty()) {
        QMessageBox::warning(this, Title, QStringLiteral("Il viaggio non si può salvare: %1").arg(reason));
    }
}

void JourneyDialog::export_Clicked()
{
    if (export_ && export_->progressDialog() != nullptr && export_->progressDialog()->isVisible()) {
        QMessageBox::information(this, Title, QStringLiteral("Un'esportazione è già in corso."));
        return;
    }
    QStringList sizes;
    const int scales[] = {1, 2, 4, 8, 16};
    for (int scale : scales) {
        sizes << QStringLiteral("%1 × %2 pixel").arg(SceneWidth * scale).arg(SceneHeight * scale);
    }
    bool chosen = false;
    const QString size = QInputDialog::getItem(this, QStringLiteral("Esporta il viaggio"),
                                               QStringLiteral("Dimensione dei fotogrammi:"), sizes, 0, false, &chosen);
    if (!chosen) {
        return;
    }
    const int scale = scales[std::max<qsizetype>(sizes.indexOf(size), 0)];
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Esporta il viaggio"), QStringLiteral("viaggio.mp4"),
        QStringLiteral("Video (*.mp4 *.webm *.gif *.apng *.png *.webp);;Cartella di fotogrammi (*)"));
    if (path.isEmpty()) {
        return;
    }
    const QString reason = exportTo(path, scale);
    if (!reason.isEmpty()) {
        QMessageBox::warning(this, Title, QStringLiteral("Il viaggio non si può esportare: %1").arg(reason));
    }
}

QAction* AddJourneyAction(QWidget& window, std::function<ParameterPoint()> currentC)
{
    QAction* action = MakeWindowAction(window, QStringLiteral("Viaggio…"), QKeySequence(Qt::CTRL | Qt::Key_J));
    action->setObjectName(QStringLiteral("JourneyAction"));
    QObject::connect(action, &QAction::triggered, &window, [&window, currentC = std::move(currentC)] {
        auto* dialog = window.findChild<JourneyDialog*>(QStringLiteral("JourneyDialog"), Qt::FindDirectChildrenOnly);
        if (dialog == nullptr) {
            dialog = new JourneyDialog(currentC, &window);
            // A dialog of its own in the task bar's eyes, but it closes with the window.
            dialog->setWindowFlag(Qt::Window);
        }
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
    });
    return action;
}

bool OpenJourneyDialog(QWidget& window, const Journey& journey)
{
    auto* action = window.findChild<QAction*>(QStringLiteral("JourneyAction"), Qt::FindDirectChildrenOnly);
    if (action == nullptr) {
        return false;
    }
    action->trigger();
    auto* dialog = window.findChild<JourneyDialog*>(QStringLiteral("JourneyDialog"), Qt::FindDirectChildrenOnly);
    if (dialog == nullptr) {
        return false;
    }
    dialog->setJourney(journey);
    return true;
}
