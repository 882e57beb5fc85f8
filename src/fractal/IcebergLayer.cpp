#include "fractal/IcebergLayer.h"

#include "engine/ColumnEngine.h"
#include "engine/DrawingPolicy.h"
#include "fractal/IcebergColumn.h"
#include "fractal/SceneFormulas.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace {
// The work of a column without ice, its escape tests, in steps of ice: an estimate, so that the progress of the
// columns at the edges of the grid counts for something.
constexpr double EmptyColumnSteps = 40.0;

// The part of the layer's work done when each column is done: a column's work is taken from the column of the
// scale-1 grid that it lies in, whose steps a scan of that grid counts (a small part of a poster's work). The
// columns themselves are alike in number but not in work: the middle of the grid holds the ice.
std::vector<double> workDone(const FractalParameters& parameters, const std::vector<double>& columnX)
{
    std::vector<double> profile;
    IcebergColumnScan scan;
    for (double X = 0.0; X <= IcebergGridWidth; X += parameters.GridStep) {
        ScanIcebergColumn({X, parameters, 1}, scan);
        profile.push_back(EmptyColumnSteps + double(scan.steps));
    }
    std::vector<double> done;
    done.reserve(columnX.size());
    double total = 0.0;
    for (const double X : columnX) {
        const auto column = std::min(profile.size() - 1, std::size_t(std::max(0.0, X / parameters.GridStep)));
        total += profile[column];
        done.push_back(total);
    }
    for (double& part : done) {
        part /= total;
    }
    if (!done.empty()) {
        done.back() = 1.0;
    }
    return done;
}

bool sameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

class IcebergColumns final : public ColumnJob {
public:
    IcebergColumns(const FractalParameters& parameters, int scale, const PixelGrid& grid)
        : parameters_(parameters)
        , scale_(scale)
        , pieceSteps_(PieceStepsAt(scale))
        , grid_(grid)
    {
        // X advances by repeated addition, as the number of columns depends on it (501 at step 0.3). The column
        // step is read once; the row step, like c, at every column, since a yield may have toggled the quality.
        const double columnStep = parameters.GridStep / scale;
        for (double X = 0.0; X <= IcebergGridWidth; X += columnStep) {
            columnX_.push_back(X);
        }
    }

    long columnCount() const override { return long(columnX_.size()); }
    const std::vector<double>& columnX() const { return columnX_; }

    std::unique_ptr<Column> column(long index) const override
    {
        auto column = std::make_unique<IcebergColumn>();
        column->input = {columnX_[std::size_t(index)], parameters_, scale_};
        return column;
    }

    bool sameInput(const Column& a, const Column& b) const override
    {
        const IcebergColumnInput& x = static_cast<const IcebergColumn&>(a).input;
        const IcebergColumnInput& y = static_cast<const IcebergColumn&>(b).input;
        return sameBits(x.X, y.X) && sameBits(x.parameters.Cx, y.parameters.Cx)
            && sameBits(x.parameters.Cy, y.parameters.Cy) && sameBits(x.parameters.GridStep, y.parameters.GridStep);
    }

    void scan(Column& base) const override
    {
        auto& column = static_cast<IcebergColumn&>(base);
        ScanIcebergColumn(column.input, column.scan);
        column.pieceStart.assign(1, 0);
        std::int64_t pieceSteps = 0;
        const std::vector<IcebergGridPoint>& points = column.scan.points;
        for (std::size_t point = 0; point < points.size(); ++point) {
            pieceSteps += points[point].steps;
            if (pieceSteps >= pieceSteps_ || point + 1 == points.size()) {
                column.pieceStart.push_back(int(point + 1));
                pieceSteps = 0;
            }
        }
        column.pieces = int(column.pieceStart.size()) - 1;
        column.randomValues = std::uint64_t(column.scan.steps) * RandomValuesPerStep;
        column.pixels = std::size_t(column.scan.steps) * PointsPerStep;
    }

    void place(const Column& base, int piece, PlacedPixels& out) const override
    {
        const auto& column = static_cast<const IcebergColumn&>(base);
        PlaceIcebergPoints(column.input, column.scan, column.pieceStart[std::size_t(piece)],
                           column.pieceStart[std::size_t(piece) + 1], column.random, grid_, out);
    }

private:
    struct IcebergColumn : Column {
        IcebergColumnInput input{};
        IcebergColumnScan scan;
        std::vector<int> pieceStart; // the first point of each piece, and the end
    };

    const FractalParameters& parameters_;
    int scale_;
    std::int64_t pieceSteps_;
    PixelGrid grid_;
    std::vector<double> columnX_;
};
}

bool DrawIcebergLayer(DrawingSurface& Picture1, const FractalParameters& parameters, const DrawingContext& context)
{
    const IcebergColumns columns(parameters, context.scale, Picture1.grid());
    const std::vector<double> done = context.progress ? workDone(parameters, columns.columnX()) : std::vector<double>();
    return DrawColumns(
        columns, Picture1, context.random,
        [&](long column) {
            if (context.yieldToEvents) {
                context.yieldToEvents();
            }
            if (context.progress) {
                context.progress(done[std::size_t(column)]);
            }
            return !context.drawing.stopped();
        },
        context.drawing);
}
