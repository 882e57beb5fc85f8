#include "fractal/FractalParameters.h"
#include "fractal/PlainDrawing.h"
#include "surface/BasePictures.h"

#include <QCoreApplication>
#include <QImage>

#include <cstdio>
#include <cstdlib>

// The yardstick of the renderer's whole-process figures: one scene drawn point by point on one thread from the plain
// formulas, written by Qt's PNG writer, as the simplest program would. A journey's yardstick is a shell loop of it.
//   plain-render CX CY SCALE FILE.png
int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 5) {
        std::fputs("usage: plain-render CX CY SCALE FILE.png\n", stderr);
        return 2;
    }
    const int scale = std::atoi(argv[3]);
    UniformRandomSequence random;
    DrawingSurface Picture1 = MakeSceneSurface(scale);
    PlainIcebergScene(Picture1, {std::atof(argv[1]), std::atof(argv[2]), HighQualityStep}, {random, scale});
    return Picture1.takePicture().save(QString::fromLocal8Bit(argv[4]), "PNG") ? 0 : 1;
}
