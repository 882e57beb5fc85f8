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

void BM_WindowIcebergClick(benchmark::State& state, QPushButton* const Frmice::*preset)
{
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
}
