#include "fractal/JuliaPreview.h"

#include "surface/BasePictures.h"
#include "fractal/ColumnEngine.h"
#include "fractal/EscapeTest.h"
#include "fractal/SceneFormulas.h"

#include <algorithm>

namespace {
// Grid points a column of the engine takes at least: several columns of the grid at the window's size.
constexpr int BandPoints = 4096;

// The preview's grid in bands of columns, from the left; it draws no random values.
class PreviewColumns final : public ColumnJob {
public:
    PreviewColumns(const FractalParameters& parameters, int scale, const PixelGrid& grid)
        : parameters_(parameters)
        , scale_(scale)
        , grid_(grid)
        // The loops run to the width and height inclusive; grid points past 134 land outside and are dropped.
        , gridPoints_((PreviewSize + 1) * scale)
        , bandWidth_(std::max(1, BandPoints / gridPoints_))
    {
    }

    long columnCount() const override { return (gridPoints_ + bandWidth_ - 1) / bandWidth_; }

    std::unique_ptr<Column> column(long index) const override
    {
        auto band = std::make_unique<Band>();
        band->firstColumn = int(index) * bandWidth_;
        band->endColumn = std::min(gridPoints_, band->firstColumn + bandWidth_);
        band->parameters = parameters_;
        return band;
    }

    bool sameInput(const Column&, const Column&) const override { return true; }

    void scan(Column& base) const override
    {
        auto& band = static_cast<Band&>(base);
        band.pieces = 1;
        band.pixels = std::size_t(band.endColumn - band.firstColumn) * std::size_t(gridPoints_);
    }

    void place(const Column& base, int, PlacedPixels& out) const override
    {
        const auto& band = static_cast<const Band&>(base);
        for (int column = band.firstColumn; column < band.endColumn; ++column) {
            const double X = double(column) / scale_;
            for (int row = 0; row < gridPoints_; ++row) {
                const double Y = double(row) / scale_;
                const EscapeResult result = EscapeTest(band.parameters, X, Y);
                if (result.inSet) {
                    const ScenePoint point = PreviewPoint(X, Y, result.m, scale_);
                    out.place(grid_, point.x, point.y, point.colour);
                }
            }
        }
    }

private:
    struct Band : Column {
        int firstColumn = 0; // the grid's columns firstColumn to endColumn - 1
        int endColumn = 0;
        FractalParameters parameters; // the preview never yields: c stays as it is for all of it
    };

    const FractalParameters& parameters_;
    int scale_;
    PixelGrid grid_;
    int gridPoints_;
    int bandWidth_;
};
}

void DrawJuliaPreview(DrawingSurface& Pic2, const FractalParameters& parameters, int scale, int priority)
{
    ResetSurface(Pic2);
    const PreviewColumns columns(parameters, scale, Pic2.grid());
    UniformRandomSequence unused;
    DrawColumns(columns, Pic2, unused, [](long) { return true; }, {priority, ColumnWrites::OnWorkers});
}
