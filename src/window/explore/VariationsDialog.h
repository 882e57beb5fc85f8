#pragma once

#include "fractal/VariationGrid.h"
#include "window/NewestDrawing.h"
#include "window/ShownScene.h"

#include <QDialog>

#include <array>
#include <random>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class VariationTile;

// "Varianti…": beside the window, a 3 × 3 grid of the scenes of c and of eight c around it, all drawn at once. A
// tile's click or Enter makes its c the window's, drawn as a preset draws it; "Ancora" draws the grid again around
// the window's c, so that a few clicks walk towards a landscape.
class VariationsDialog : public QDialog {
    Q_OBJECT
public:
    // surprise is the window's "Sorprendimi", which the gallery offers too.
    VariationsDialog(ShownScene shown, QAction* surprise, QWidget* parent);

    VariationTile* tile(int index) const { return tiles_[std::size_t(index)]; }
    QSlider* radiusSlider() const { return radius_; }
    QComboBox* spreadBox() const { return spread_; }
    QPushButton* againButton() const { return again_; }

    // The radius the slider stands at: 10^-4 to 10^-1, a tenth of the way per step of ten.
    double radius() const;
    // Tests choose the start of the random spread.
    void seedSpread(std::uint64_t seed) { random_.seed(seed); }

    // The grid around the window's c, with the window's quality, from where its sequence stands, drawn off the event
    // thread; the tiles show it once it is all drawn.
    void drawGrid();
    bool drawingGrid() const { return !grid_.idle(); }
    int gridsShown() const { return gridsShown_; }

protected:
    // A grid still drawing is stopped: the cores go to what the user sees, and opening again draws it anew.
    void hideEvent(QHideEvent* event) override;

private:
    void grid_Drawn(const std::vector<FractalParameters>& parameters, const std::vector<QImage>& scenes,
                    const UniformRandomSequence& start);
    void tile_Chosen(int index);
    void tile_Copied(int index);
    void tile_AddedToJourney(int index);
    void tile_FocusMoved(int index, int dx, int dy);
    void radius_Changed();
    void again_Click();
    void surprise_Click();

    ShownScene shown_;
    QAction* surprise_;
    std::array<VariationTile*, VariationCount> tiles_{};
    QSlider* radius_;
    QLabel* radiusText_;
    QComboBox* spread_;
    QPushButton* again_;
    QPushButton* surpriseButton_;
    std::mt19937_64 random_;
    int gridsShown_ = 0;
    NewestDrawing grid_; // a grid still drawing is stopped and waited for when the gallery goes
};
