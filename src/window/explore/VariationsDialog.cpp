/*
 * Lays out a grid of tiles with its controls and fills it with scenes around the window's c.
 * drawGrid takes the parameters, the points and the random start on the event thread, then leaves
 * the drawing to grid_; grid_Drawn hands the finished scenes to the tiles. A chosen tile gives its
 * parameters back to the window through shown_, without drawing a new grid. Hiding the dialog
 * stops a drawing under way.
 */
#include "window/explore/VariationsDialog.h"

#include "engine/ColumnDrawing.h"
#include "recipe/PictureRecipe.h"
#include "recipe/SceneRecipe.h"
#include "surface/UniformRandom.h"
#include "window/explore/VariationTile.h"
#include "window/journey/JourneyDialog.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace {
// Above every drawing of the window: the user waits for the grid.
constexpr int GridPriority = DrawingPriority::InnermostWindowDrawing + 1;
constexpr int RadiusSteps = 30; // ten a decade over three decades
constexpr int DefaultRadiusStep = 20; // 0.01
constexpr double SmallestRadius = 1e-4;
}

VariationsDialog::VariationsDialog(ShownScene shown, QAction* surprise, QWidget* parent)
    : QDialog(parent)
    , shown_(std::move(shown))
    , surprise_(surprise)
    , radius_(new QSlider(Qt::Horizontal, this))
    , radiusText_(new QLabel(this))
    , spread_(new QComboBox(this))
    , again_(new QPushButton(QStringLiteral("Ancora"), this))
    , surpriseButton_(new QPushButton(QStringLiteral("Sorprendimi"), this))
    , random_(std::random_device{}())
{
    setObjectName(QStringLiteral("VariationsDialog"));
    setWindowTitle(QStringLiteral("Varianti"));
    setModal(false);

    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    for (int index = 0; index < VariationCount; ++index) {
        auto* tile = new VariationTile(this);
        tile->setObjectName(QStringLiteral("Tile%1").arg(index));
        tiles_[std::size_t(index)] = tile;
        // Tiles run row by row: index 5 stands in row 1, column 2. tile_FocusMoved relies on the
        // same order.
        grid->addWidget(tile, index / VariationColumns, index % VariationColumns);
        connect(tile, &VariationTile::chosen, this, [this, index] { tile_Chosen(index); });
        connect(tile, &VariationTile::copied, this, [this, index] { tile_Copied(index); });
        connect(tile, &VariationTile::addedToJourney, this, [this, index] { tile_AddedToJourney(index); });
        connect(tile, &VariationTile::focusMoved, this, [this, index](int dx, int dy) { tile_FocusMoved(index, dx, dy); });
    }

    radius_->setRange(0, RadiusSteps);
    radius_->setValue(DefaultRadiusStep);
    radius_->setToolTip(QStringLiteral("Quanto si allontanano le otto varianti da c al centro"));
    spread_->addItem(QStringLiteral("Otto direzioni"));
    spread_->addItem(QStringLiteral("A caso lungo il bordo"));
    spread_->setToolTip(QStringLiteral("Le varianti intorno a c: nelle otto direzioni del raggio, o a caso entro il "
                                       "raggio dove l'iceberg ha una forma"));
    again_->setToolTip(QStringLiteral("Disegna le varianti intorno alla c della finestra"));
    surpriseButton_->setToolTip(QStringLiteral("Una c a caso vicino al bordo dell'insieme, e le sue varianti"));

    auto* controls = new QHBoxLayout;
    controls->addWidget(new QLabel(QStringLiteral("Raggio"), this));
    controls->addWidget(radius_, 1);
    controls->addWidget(radiusText_);
    controls->addWidget(spread_);
    controls->addWidget(again_);
    controls->addWidget(surpriseButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(controls);

    connect(radius_, &QSlider::valueChanged, this, &VariationsDialog::radius_Changed);
    connect(again_, &QPushButton::clicked, this, &VariationsDialog::again_Click);
    connect(surpriseButton_, &QPushButton::clicked, this, &VariationsDialog::surprise_Click);
    // The slider got its value before the signal was connected, so the label's first text has to
    // be set by hand.
    radius_Changed();
}

double VariationsDialog::radius() const
{
    // The scale is logarithmic: step 0 gives 0.0001, step 20 gives 0.01 and step 30 gives 0.1, so
    // each step multiplies the radius by about 1.26.
    return SmallestRadius * std::pow(10.0, radius_->value() / 10.0);
}

void VariationsDialog::drawGrid()
{
    const FractalParameters centre = shown_.parameters();
    const auto spread = spread_->currentIndex() == 0 ? VariationSpread::Directions : VariationSpread::Boundary;
    const auto points = VariationPoints({centre.Cx, centre.Cy}, radius(), spread, random_);
    std::vector<FractalParameters> parameters;
    for (const ParameterPoint& c : points) {
        // Each tile takes the window's GridStep, so the tiles differ in c alone.
        parameters.push_back({c.Cx, c.Cy, centre.GridStep});
    }
    // The stars of the window's next scene, so that a tile chosen next is the scene the window then draws.
    const UniformRandomSequence start = ProcessUniformRandom();
    // Shared by both functions below: the drawing fills it off the event thread, and the second
    // function reads it once the drawing has ended. Each holds a reference, so it outlives this
    // call.
    auto scenes = std::make_shared<std::vector<QImage>>();
    setCursor(Qt::BusyCursor);
    // Off the event thread, so that the window and the gallery answer meanwhile; a newer grid stops an older one.
    grid_.replace(
        [parameters, start, scenes](const std::atomic<bool>& stop) {
            *scenes = DrawVariationScenes(parameters, start, GridPriority, 1, &stop);
        },
        [this, parameters, start, scenes](bool drawn) {
            // An older grid may report its end while a newer one is still drawing; the busy cursor
            // then has to stay.
            if (grid_.idle()) {
                unsetCursor();
            }
            // A grid that was stopped or failed leaves the tiles with their former scenes.
            if (drawn) {
                grid_Drawn(parameters, *scenes, start);
            }
        });
}

void VariationsDialog::hideEvent(QHideEvent* event)
{
    grid_.stop();
    QDialog::hideEvent(event);
}

void VariationsDialog::grid_Drawn(const std::vector<FractalParameters>& parameters, const std::vector<QImage>& scenes,
                                  const UniformRandomSequence& start)
{
    // Both vectors must hold at least VariationCount elements in the tiles' order, since they are
    // indexed without a check.
    for (int index = 0; index < VariationCount; ++index) {
        const FractalParameters& tileParameters = parameters[std::size_t(index)];
        // The recipe is written from the same start the scenes were drawn with, not from where the
        // process's sequence stands by now.
        tiles_[std::size_t(index)]->showScene(tileParameters, scenes[std::size_t(index)],
                                              WriteSceneRecipe(PictureLabel(tileParameters, 1, start.drawn())));
        // The centre tile shows the c the grid was drawn around, so a new grid begins with it as
        // the chosen one.
        tiles_[std::size_t(index)]->setChosen(index == VariationCentre);
    }
    ++gridsShown_;
}

void VariationsDialog::tile_Chosen(int index)
{
    // Going over all tiles clears the former choice, so one tile at a time has the red frame.
    for (int other = 0; other < VariationCount; ++other) {
        tiles_[std::size_t(other)]->setChosen(other == index);
    }
    // These are the parameters the tile was drawn with, including its GridStep, even if the
    // window's have changed since.
    shown_.restore(tiles_[std::size_t(index)]->parameters());
}

void VariationsDialog::tile_Copied(int index)
{
    QGuiApplication::clipboard()->setText(tiles_[std::size_t(index)]->recipeText());
}

void VariationsDialog::tile_AddedToJourney(int index)
{
    const FractalParameters& c = tiles_[std::size_t(index)]->parameters();
    AddToJourney(*shown_.window, {c.Cx, c.Cy});
}

void VariationsDialog::tile_FocusMoved(int index, int dx, int dy)
{
    // At the edge the focus stays put instead of wrapping: from tile 5, a step right gives column
    // 3, clamped to 2, which is tile 5 again. A step down leads to tile 8. The rows are clamped
    // with VariationColumns too, which holds because the grid is square.
    const int column = std::clamp(index % VariationColumns + dx, 0, VariationColumns - 1);
    const int row = std::clamp(index / VariationColumns + dy, 0, VariationColumns - 1);
    tiles_[std::size_t(row * VariationColumns + column)]->setFocus(Qt::TabFocusReason);
}

void VariationsDialog::radius_Changed()
{
    // Moving the slider only changes the text; the new radius counts from the next drawGrid.
    radiusText_->setText(QLocale().toString(radius(), 'g', 2));
}

void VariationsDialog::again_Click()
{
    drawGrid();
}

void VariationsDialog::surprise_Click()
{
    // trigger() runs the action's directly connected slots before it returns, so the new c has
    // been handed to the window when drawGrid asks for the parameters. The order of these two
    // calls matters.
    surprise_->trigger();
    drawGrid();
}
