#pragma once

#include "journey/Journey.h"
#include "video/VideoFile.h"
#include "window/pictures/PosterEstimate.h"

#include <QDialog>
#include <QString>

#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QSlider;

// What a journey's export is made as: a video in a format, or a folder of frames, at a scale.
struct JourneyExportChoice {
    std::optional<VideoFormat> format; // nothing: a folder of frames
    int scale = 1;
    VideoEncoding encoding; // the quality of MP4 and WebM, lossy WebP
};

// The largest frame that common players take in H.264 and VP9 (the 4K of television, and level 5.1's).
constexpr int PlayableVideoWidth = 4096;
constexpr int PlayableVideoHeight = 2304;

// The scales offered for the format: 1, 2, 4, 8 and 16, H.264 and VP9 only those whose frames players take.
std::vector<int> JourneyExportScales(std::optional<VideoFormat> format);

// The bytes and seconds an export of the journey is expected to take on this machine, from one scene drawn and
// packed as a PNG; the other formats' sizes and times are in the proportions that this program's writers give the
// scene's frames (its sea is noise, which holds a video's size up).
double JourneyExportBytes(const Journey& journey, const PosterEstimate& estimate, const JourneyExportChoice& choice);
double JourneyExportSeconds(const Journey& journey, const PosterEstimate& estimate,
                            const JourneyExportChoice& choice);

// "Esporta il viaggio": the format, "Fotogrammi (cartella)" among them, and the size, each size with its pixels,
// the time and the file size to expect; for MP4 and WebM a quality (the constant rate factor, at its default
// first), for WebP lossy frames.
class JourneyExportChooser : public QDialog {
    Q_OBJECT
public:
    JourneyExportChooser(const Journey& journey, const PosterEstimate& estimate, QWidget* parent = nullptr);

    JourneyExportChoice choice() const;

private:
    void showSizes();
    std::optional<VideoFormat> format() const;

    const Journey journey_;
    const PosterEstimate estimate_;
    QComboBox* format_;
    QListWidget* sizes_;
    QLabel* note_;
    QLabel* crfLabel_;
    QSlider* crf_;
    QCheckBox* lossyWebP_;
};

// The choice, or nothing when the user cancels; the estimates are measured for the journey's first c first.
std::optional<JourneyExportChoice> ChooseJourneyExport(QWidget* parent, const Journey& journey);

// The Italian line that refuses a name for an export, empty when the name is a video's or a folder's
// (JourneyOutputOf).
QString ExportNameRefusal(const QString& path);

// The name a video is written under: as given when it has the format's suffix, else with it.
QString WithVideoSuffix(const QString& path, VideoFormat format);
