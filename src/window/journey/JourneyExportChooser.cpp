/*
 * Estimates what each export of a journey would cost and lets the user pick one in a dialog. A
 * table of ratios against PNG drives both the estimates and the format box. A change of format or
 * quality goes through showSizes, which rebuilds the list of sizes from choice(); choice() in turn
 * reads the controls, so the widgets hold the only copy of the selection. The last functions check
 * and complete the name an export is written under.
 */
#include "window/journey/JourneyExportChooser.h"

#include "journey/JourneyExport.h"
#include "surface/BasePictures.h"
#include "window/NextOrCancelButtons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace {
struct FormatRow {
    std::optional<VideoFormat> format;
    const char* name;
    // Bytes and seconds of a frame in the format against a frame written as a PNG, as this program's writers
    // gave them for a two-second journey of the first presets at K = 1 (frames 0.96 bytes a pixel).
    double sizeOfPng;
    double timeOfPng;
};

// The row number is also the index in the format box, and the first row is the fallback of rowOf
// and format().
const FormatRow Formats[] = {
    {VideoFormat::Mp4, "MP4 (H.264)", 0.072, 1.25},
    {VideoFormat::WebM, "WebM (VP9)", 0.09, 2.5},
    {VideoFormat::Gif, "GIF", 0.28, 1.6},
    {VideoFormat::AnimatedPng, "PNG animato", 1.02, 1.05},
    {VideoFormat::AnimatedWebP, "WebP animato", 0.61, 1.15},
    {std::nullopt, "Fotogrammi (cartella)", 1.0, 1.0},
};

// Lossy WebP frames at the encoder's quality 80, against PNG, measured as the formats above.
constexpr double LossyWebPOfPng = 0.1;

// A folder of frames is an empty optional, which equals the empty one in its row, so it needs no
// case of its own.
const FormatRow& rowOf(const std::optional<VideoFormat>& format)
{
    for (const FormatRow& row : Formats) {
        if (row.format == format) {
            return row;
        }
    }
    return Formats[0];
}

bool limitedByPlayers(const std::optional<VideoFormat>& format)
{
    return format == VideoFormat::Mp4 || format == VideoFormat::WebM;
}
}

std::vector<int> JourneyExportScales(std::optional<VideoFormat> format)
{
    std::vector<int> scales;
    for (const int scale : {1, 2, 4, 8, 16}) {
        // The 4:2:0 formats take the frame one column and row larger when odd.
        const int width = (SceneWidth * scale + 1) / 2 * 2;
        const int height = (SceneHeight * scale + 1) / 2 * 2;
        // The rounded size is what is tested: an odd width of 961 would count as 962. Other
        // formats pass without a test.
        if (!limitedByPlayers(format) || (width <= PlayableVideoWidth && height <= PlayableVideoHeight)) {
            scales.push_back(scale);
        }
    }
    return scales;
}

double JourneyExportBytes(const Journey& journey, const PosterEstimate& estimate, const JourneyExportChoice& choice)
{
    double ofPng = rowOf(choice.format).sizeOfPng;
    if (limitedByPlayers(choice.format) && choice.encoding.crf >= 0) {
        // H.264's and VP9's rate halves for about every six steps of the rate factor.
        const int defaultCrf = choice.format == VideoFormat::Mp4 ? DefaultH264Crf : DefaultVp9Crf;
        // Six steps finer than the default double the ratio and six coarser halve it, so MP4 goes
        // from 0.072 to 0.144 or 0.036. A negative crf leaves the table's ratio.
        ofPng *= std::exp2(double(defaultCrf - choice.encoding.crf) / 6.0);
    }
    if (choice.format == VideoFormat::AnimatedWebP && choice.encoding.lossyWebP) {
        // Replaces the table's 0.61 rather than scaling it, since both are measured against PNG.
        ofPng = LossyWebPOfPng;
    }
    return estimate.bytes(choice.scale) * ofPng * JourneyFrameCount(journey);
}

// The quality settings don't enter: if a PNG frame takes 0.2 s, 100 frames of WebM come to 0.2 ×
// 2.5 × 100 = 50 s, whatever the crf.
double JourneyExportSeconds(const Journey& journey, const PosterEstimate& estimate,
                            const JourneyExportChoice& choice)
{
    return estimate.seconds(choice.scale) * rowOf(choice.format).timeOfPng * JourneyFrameCount(journey);
}

JourneyExportChooser::JourneyExportChooser(const Journey& journey, const PosterEstimate& estimate, QWidget* parent)
    : QDialog(parent)
    , journey_(journey)
    , estimate_(estimate)
    , format_(new QComboBox(this))
    , sizes_(new QListWidget(this))
    , note_(new QLabel(this))
    , crfLabel_(new QLabel(this))
    , crf_(new QSlider(Qt::Horizontal, this))
    , lossyWebP_(new QCheckBox(QStringLiteral("Con perdita (file più piccolo)"), this))
{
    crf_->setObjectName(QStringLiteral("ExportCrf"));
    lossyWebP_->setObjectName(QStringLiteral("ExportLossyWebP"));
    setObjectName(QStringLiteral("JourneyExportChooser"));
    setWindowTitle(QStringLiteral("Esporta il viaggio"));
    format_->setObjectName(QStringLiteral("ExportFormat"));
    sizes_->setObjectName(QStringLiteral("ExportSizes"));
    note_->setObjectName(QStringLiteral("ExportNote"));
    note_->setWordWrap(true);
    for (const FormatRow& row : Formats) {
        format_->addItem(QString::fromUtf8(row.name));
    }
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Formato:"), format_);
    form->addRow(crfLabel_, crf_);
    form->addRow(QString(), lossyWebP_);
    layout->addLayout(form);
    layout->addWidget(new QLabel(
        QStringLiteral("Dimensione dei fotogrammi (%1 fotogrammi; tempo e file stimati su questo computer):")
            .arg(JourneyFrameCount(journey)),
        this));
    layout->addWidget(sizes_);
    layout->addWidget(note_);
    layout->addWidget(NextOrCancelButtons(this));
    // Connected after the box is filled, as adding the first item changes the current index and
    // would run showSizes before the dialog is laid out.
    connect(format_, &QComboBox::currentIndexChanged, this, &JourneyExportChooser::showSizes);
    connect(crf_, &QSlider::valueChanged, this, &JourneyExportChooser::showSizes);
    connect(lossyWebP_, &QCheckBox::toggled, this, &JourneyExportChooser::showSizes);
    // Fills the list once by hand, since no signal has called it yet; the width below is measured
    // from its lines.
    showSizes();
    // Every size's line whole, whatever the format shows.
    sizes_->setMinimumWidth(sizes_->sizeHintForColumn(0) + 4 * sizes_->frameWidth() + 24);
}

std::optional<VideoFormat> JourneyExportChooser::format() const
{
    return Formats[std::max(format_->currentIndex(), 0)].format;
}

void JourneyExportChooser::showSizes()
{
    const std::optional<VideoFormat> format = this->format();
    // Each of H.264 and VP9 opens at its own default rate factor.
    const bool rated = limitedByPlayers(format);
    if (rated) {
        const int defaultCrf = format == VideoFormat::Mp4 ? DefaultH264Crf : DefaultVp9Crf;
        const int most = format == VideoFormat::Mp4 ? MaxH264Crf : MaxVp9Crf;
        // A different maximum means the slider was last set for another format. Passing from MP4
        // through GIF and back leaves it alone, so the value the user chose is kept.
        if (crf_->maximum() != most) {
            // Without the blocker, setRange and setValue could emit valueChanged and call
            // showSizes again from inside itself.
            const QSignalBlocker quiet(crf_);
            crf_->setRange(0, most);
            crf_->setValue(defaultCrf);
        }
        crfLabel_->setText(QStringLiteral("Qualità (CRF %1%2, più basso è più fine):")
                               .arg(crf_->value())
                               .arg(crf_->value() == defaultCrf ? QStringLiteral(", predefinito") : QString()));
    }
    crfLabel_->setVisible(rated);
    crf_->setVisible(rated);
    lossyWebP_->setVisible(format == VideoFormat::AnimatedWebP);
    // Read before the list is cleared, because choice() falls back to scale 1 with no current
    // item.
    const int chosen = choice().scale;
    sizes_->clear();
    for (const int scale : JourneyExportScales(format)) {
        // Takes the quality from the controls, so that each line's estimates follow the slider and
        // the box; only the scale is the line's own.
        JourneyExportChoice choice = this->choice();
        choice.scale = scale;
        auto* item = new QListWidgetItem(QStringLiteral("%1 × %2 pixel — %3, %4")
                                             .arg(SceneWidth * scale)
                                             .arg(SceneHeight * scale)
                                             .arg(EstimatedTime(JourneyExportSeconds(journey_, estimate_, choice)),
                                                  EstimatedSize(JourneyExportBytes(journey_, estimate_, choice))),
                                         sizes_);
        item->setData(Qt::UserRole, scale);
        if (scale == chosen) {
            sizes_->setCurrentItem(item);
        }
    }
    // The earlier scale may not be offered in the new format; the first row is then selected
    // instead.
    if (sizes_->currentItem() == nullptr) {
        sizes_->setCurrentRow(0);
    }
    note_->setText(limitedByPlayers(format)
                       ? QStringLiteral("Oltre %1 × %2 pixel i lettori comuni non riproducono H.264 e VP9: le "
                                        "dimensioni più grandi si esportano in PNG o WebP animato, o in fotogrammi.")
                             .arg(PlayableVideoWidth)
                             .arg(PlayableVideoHeight)
                       : QString());
    note_->setVisible(limitedByPlayers(format));
}

// Hidden controls keep their state, so each is read only for the formats it belongs to: a lossy
// box left ticked from WebP doesn't count for GIF.
JourneyExportChoice JourneyExportChooser::choice() const
{
    JourneyExportChoice choice;
    choice.format = format();
    choice.scale = sizes_->currentItem() != nullptr ? sizes_->currentItem()->data(Qt::UserRole).toInt() : 1;
    if (limitedByPlayers(choice.format)) {
        choice.encoding.crf = crf_->value();
    }
    choice.encoding.lossyWebP = choice.format == VideoFormat::AnimatedWebP && lossyWebP_->isChecked();
    return choice;
}

std::optional<JourneyExportChoice> ChooseJourneyExport(QWidget* parent, const Journey& journey)
{
    // A journey without keyframes is measured with default parameters, since front() on an empty
    // list is undefined.
    const ParameterPoint first = journey.keyframes.empty() ? ParameterPoint{} : ParameterPoint(journey.keyframes.front());
    JourneyExportChooser chooser(journey, MeasurePosterEstimate(JourneyFrameParameters(journey, first)), parent);
    if (chooser.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return chooser.choice();
}

// JourneyOutputOf decides, the same call the export job uses to tell a video from a folder, so the
// two agree on a name.
QString ExportNameRefusal(const QString& path)
{
    const JourneyOutputName output = JourneyOutputOf(path);
    if (output.kind != JourneyOutputName::Kind::Refused) {
        return QString();
    }
    return QStringLiteral("«%1»: «%2» non è un formato video (%3), e una cartella nuova di fotogrammi ha un nome "
                          "senza suffisso")
        .arg(QFileInfo(path).fileName(), output.suffix, VideoSuffixes());
}

// Adds a dot and the format's suffix only when JourneyOutputOf finds no suffix in the path.
QString WithVideoSuffix(const QString& path, VideoFormat format)
{
    const JourneyOutputName output = JourneyOutputOf(path);
    return output.suffix.isEmpty() ? path + QLatin1Char('.') + VideoSuffixOf(format) : path;
}
