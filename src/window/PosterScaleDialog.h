#pragma once

#include <QDialog>

#include <array>
#include <optional>

class QButtonGroup;

// The scales a poster of the scene is offered at; the chooser opens on DefaultPosterScale.
constexpr std::array<int, 4> PosterScales{2, 4, 8, 16};
constexpr int DefaultPosterScale = 4;

// Asks the size of a poster: one choice per scale with the pixel size it gives, the default one selected and
// focused so that Enter takes it.
class PosterScaleDialog : public QDialog {
    Q_OBJECT
public:
    explicit PosterScaleDialog(QWidget* parent = nullptr);

    int chosenScale() const;

private:
    QButtonGroup* scales_;
};

// The chosen scale, or nothing when the user cancels.
std::optional<int> ChoosePosterScale(QWidget* parent);
