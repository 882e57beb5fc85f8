#include "IcebergLayer.h"

#include "HelperThread.h"
#include "IcebergColumn.h"
#include "IcebergPipeline.h"
#include "UniformRandom.h"
#include "YieldToEvents.h"

void DrawIcebergLayer(DrawingSurface& Picture1, const FractalParameters& parameters)
{
    // X advances by repeated addition, as the number of columns depends on it (501 at step 0.3). The column step
    // is read once; the row step, like c, at every column, since a yield may have toggled the quality.
    const double columnStep = parameters.GridStep;
    IcebergPipeline pipeline(Picture1.grid(), columnStep);
    for (double X = 0.0; X <= IcebergGridWidth; X += columnStep) {
        pipeline.drawColumn({X, parameters, CurrentUniformRandom()}, Picture1);
        YieldToEvents();
    }
}

void UseHelperThreadForIceberg(bool use)
{
    HelperThread::use(use);
}
