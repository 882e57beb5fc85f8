#include "fractal/ScenePictures.h"

#include "surface/BasePictures.h"
#include "engine/SideDrawingCount.h"
#include "engine/TaskGroup.h"
#include "fractal/IcebergScene.h"
#include "fractal/JuliaPreview.h"
#include "surface/UniformRandom.h"

#include <cstdlib>
#include <new>

bool MemoryAvailable(qint64 bytes)
{
    void* probe = std::malloc(std::size_t(bytes));
    std::free(probe);
    return probe != nullptr;
}

namespace {
// So that a picture too large for the memory says so before it starts instead of at some allocation in the
// middle of the drawing.
void ensureMemoryFor(QSize size)
{
    if (!MemoryAvailable(PictureMemoryNeed(size))) {
        throw std::bad_alloc();
    }
}
}

QImage DrawPreviewPicture(FractalParameters parameters, int scale)
{
    ensureMemoryFor(QSize(PreviewSize, PreviewSize) * scale);
    DrawingSurface Pic2 = MakePreviewSurface(scale);
    DrawJuliaPreview(Pic2, parameters, scale, DrawingPriority::Poster);
    return Pic2.takePicture();
}

std::optional<QImage> DrawScenePicture(FractalParameters parameters, int scale, UniformRandomSequence start,
                                       const std::atomic<bool>* stop, const std::function<void(double)>& progress,
                                       int priority)
{
    // Counted from its surface on, so that a batch of scenes stays counted between them.
    const SideDrawingCount beside(priority);
    ensureMemoryFor(QSize(SceneWidth, SceneHeight) * scale);
    UniformRandomSequence random = start;
    DrawingSurface Picture1 = MakeSceneSurface(scale, TasksOnAllCores(priority));
    if (!DrawIcebergScene(Picture1, parameters,
                          {random, scale, {}, progress, {priority, ColumnWrites::OnWorkers, stop}})) {
        return std::nullopt;
    }
    return Picture1.takePicture();
}
