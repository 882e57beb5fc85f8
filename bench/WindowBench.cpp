#include "window/DrawingScale.h"
#include "window/Frmice.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <benchmark/benchmark.h>

// The window end to end, offscreen: from a click on Iceberg to the end of the scene, with every yield to the
// event loop, every paced repaint of the surfaces and the last repaint after the drawing. The random sequence
// goes on from one click to the next, as in the program.
namespace {
constexpr int Repetitions = 5;

// scale: the K the window draws at, as on a screen of that device pixel ratio; offscreen the ratio stays 1, so the
// views also reduce the pictures smoothly when they paint, a little more than a screen of ratio K asks.
void BM_WindowIcebergClick(benchmark::State& state, QPushButton* const Frmice::*preset, int scale = 1)
{
    SetForcedDrawingScale(scale);
    Frmice frmice;
    frmice.show();
    if (!QTest::qWaitForWindowExposed(&frmice)) {
        state.SkipWithError("the window was not shown");
        return;
    }
    if (preset != nullptr) {
        QTest::mouseClick(frmice.*preset, Qt::LeftButton); // sets c, draws preview and scene once
    }
    QCoreApplication::processEvents();
    for (auto _ : state) {
        QTest::mouseClick(frmice.Iceberg, Qt::LeftButton);
        // The repaint that the drawing's end asked for.
        QCoreApplication::processEvents();
    }
    SetForcedDrawingScale(std::nullopt);
}
BENCHMARK_CAPTURE(BM_WindowIcebergClick, c0_high, nullptr)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly();
BENCHMARK_CAPTURE(BM_WindowIcebergClick, preset1_high, &Frmice::Command1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly();
BENCHMARK_CAPTURE(BM_WindowIcebergClick, c0_high_K2, nullptr, 2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly();
BENCHMARK_CAPTURE(BM_WindowIcebergClick, preset1_high_K2, &Frmice::Command1, 2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly();
}
