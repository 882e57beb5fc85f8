#include "fractal/JuliaPreview.h"

#include "surface/BasePictures.h"
#include "engine/ColumnEngine.h"
#include "fractal/EscapeTest.h"
#include "fractal/SceneFormulas.h"

#include <algorithm>

namespace {
// Grid points a column of the engine takes at least: a strip of several columns of the grid at the window's size.
constexpr int StripPoints = 4096;

// The preview's grid in strips of columns, from the left; it draws no random values.
class PreviewColumns final : public ColumnJob {
public:
    PreviewColumns(const FractalParameters& parameters, int scale, const PixelGrid& grid)
        : parameters_(parameters)
        , scale_(scale)
        , grid_(grid)
        // The loops run to the width and height inclusive; grid points past 134 land outside and are dropped.
        , gridPoints_((PreviewSize + 1) * scale)
        , stripWidth_(std::max(1, StripPoints / gridPoints_))
    {
    }

    long columnCount() const override { return (gridPoints_ + stripWidth_ - 1) / stripWidth_; }

    std::unique_ptr<Column> column(long index) const override
    {
        auto strip = std::make_unique<Strip>();
        strip->firstColumn = int(index) * stripWidth_;
        strip->endColumn = std::min(gridPoints_, strip->firstColumn + stripWidth_);
        strip->parameters = parameters_;
        return strip;
    }

    bool sameInput(const Column&, const Column&) const override { return true; }

    void scan(Column& base) const override
    {
        auto& strip = static_cast<Strip&>(base);
        strip.pieces = 1;
        strip.pixels = std::size_t(strip.endColumn - strip.firstColumn) * std::size_t(gridPoints_);
    }

    void place(const Column& base, int, PlacedPixels& out) const override
    {
        const auto& strip = static_cast<const Strip&>(base);
        for (int column = strip.firstColumn; column < strip.endColumn; ++column) {
            const double X = double(column) / scale_;
            for (int row = 0; row < gridPoints_; ++row) {
                const double Y = double(row) / scale_;
                const EscapeResult result = EscapeTest(strip.parameters, X, Y);
                if (result.inSet) {
                    const ScenePoint point = PreviewPoint(X, Y, result.m, scale_);
                    out.place(grid_, point.x, point.y, point.colour);
                }
            }
        }
    }

private:
    struct Strip : Column {
        int firstColumn = 0; // the grid's columns firstColumn to endColumn - 1
        int endColumn = 0;
        FractalParameters parameters; // the preview never yields: c stays as it is for all of it
    };

    const FractalParameters& parameters_;
    int scale_;
    PixelGrid grid_;
    int gridPoints_;
    int stripWidth_;
};
}

void DrawJuliaPreview(DrawingSurface& Pic2, const FractalParameters& parameters, int scale, int priority)
{
    ResetSurface(Pic2);
    const PreviewColumns columns(parameters, scale, Pic2.grid());
    UniformRandomSequence unused;
    DrawColumns(columns, Pic2, unused, [](long) { return true; }, {priority, ColumnWrites::OnWorkers});
}
