#pragma once

#include <QDialog>

#include "window/pictures/PosterEstimate.h"

#include <array>
#include <optional>

class QButtonGroup;

// The scales a poster of the scene is offered at; the chooser opens on DefaultPosterScale.
constexpr std::array<int, 4> PosterScales{2, 4, 8, 16};
constexpr int DefaultPosterScale = 4;

// Asks the size of a poster: one choice per scale with the pixel size it gives and the time and file size it is
// expected to take on this machine, the default one selected and focused so that Enter takes it.
class PosterScaleDialog : public QDialog {
    Q_OBJECT
public:
    explicit PosterScaleDialog(const PosterEstimate& estimate, QWidget* parent = nullptr);

    int chosenScale() const;

private:
    QButtonGroup* scales_;
};

// The chosen scale, or nothing when the user cancels; the estimates are measured for the parameters first.
std::optional<int> ChoosePosterScale(QWidget* parent, const FractalParameters& parameters);
