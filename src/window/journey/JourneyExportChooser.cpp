#include "window/journey/JourneyExportChooser.h"

#include "journey/JourneyExport.h"
#include "surface/BasePictures.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
struct FormatRow {
    std::optional<VideoFormat> format;
    const char* name;
    // Bytes and seconds of a frame in the format against a frame written as a PNG, as this program's writers
    // gave them for a two-second journey of the first presets at K = 1 (frames 0.96 bytes a pixel).
    double sizeOfPng;
    double timeOfPng;
};

const FormatRow Formats[] = {
    {VideoFormat::Mp4, "MP4 (H.264)", 0.072, 1.25},
    {VideoFormat::WebM, "WebM (VP9)", 0.09, 2.5},
    {VideoFormat::Gif, "GIF", 0.28, 1.6},
    {VideoFormat::AnimatedPng, "PNG animato", 1.02, 1.05},
    {VideoFormat::AnimatedWebP, "WebP animato", 0.61, 1.15},
    {std::nullopt, "Fotogrammi (cartella)", 1.0, 1.0},
};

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
        if (!limitedByPlayers(format) || (width <= PlayableVideoWidth && height <= PlayableVideoHeight)) {
            scales.push_back(scale);
        }
    }
    return scales;
}

double JourneyExportBytes(const Journey& journey, const PosterEstimate& estimate, const JourneyExportChoice& choice)
{
    return estimate.bytes(choice.scale) * rowOf(choice.format).sizeOfPng * JourneyFrameCount(journey);
}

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
{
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
    layout->addLayout(form);
    layout->addWidget(new QLabel(
        QStringLiteral("Dimensione dei fotogrammi (%1 fotogrammi; tempo e file stimati su questo computer):")
            .arg(JourneyFrameCount(journey)),
        this));
    layout->addWidget(sizes_);
    layout->addWidget(note_);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* next = buttons->addButton(QStringLiteral("Avanti…"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
    next->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(format_, &QComboBox::currentIndexChanged, this, &JourneyExportChooser::showSizes);
    showSizes();
    // Every size's line whole, whatever the format shows.
    sizes_->setMinimumWidth(sizes_->sizeHintForColumn(0) + 4 * sizes_->frameWidth() + 24);
}

void JourneyExportChooser::showSizes()
{
    const std::optional<VideoFormat> format = Formats[std::max(format_->currentIndex(), 0)].format;
    const int chosen = sizes_->currentItem() != nullptr ? sizes_->currentItem()->data(Qt::UserRole).toInt() : 1;
    sizes_->clear();
    for (const int scale : JourneyExportScales(format)) {
        const JourneyExportChoice choice{format, scale};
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

JourneyExportChoice JourneyExportChooser::choice() const
{
    const std::optional<VideoFormat> format = Formats[std::max(format_->currentIndex(), 0)].format;
    const int scale = sizes_->currentItem() != nullptr ? sizes_->currentItem()->data(Qt::UserRole).toInt() : 1;
    return {format, scale};
}

std::optional<JourneyExportChoice> ChooseJourneyExport(QWidget* parent, const Journey& journey)
{
    const ParameterPoint first = journey.keyframes.empty() ? ParameterPoint{} : ParameterPoint(journey.keyframes.front());
    JourneyExportChooser chooser(journey, MeasurePosterEstimate(JourneyFrameParameters(journey, first)), parent);
    if (chooser.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return chooser.choice();
}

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

QString VideoSuffixOf(VideoFormat format)
{
    switch (format) {
    case VideoFormat::Mp4:
        return QStringLiteral("mp4");
    case VideoFormat::WebM:
        return QStringLiteral("webm");
    case VideoFormat::Gif:
        return QStringLiteral("gif");
    case VideoFormat::AnimatedPng:
        return QStringLiteral("apng");
    case VideoFormat::AnimatedWebP:
        return QStringLiteral("webp");
    }
    return QStringLiteral("mp4");
}

QString WithVideoSuffix(const QString& path, VideoFormat format)
{
    const JourneyOutputName output = JourneyOutputOf(path);
    return output.suffix.isEmpty() ? path + QLatin1Char('.') + VideoSuffixOf(format) : path;
}
