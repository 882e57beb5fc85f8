#include "surface/RowsOnAllCores.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

void DrawRowsOnAllCores(int rows, const std::function<void(int row)>& drawRow)
{
    std::atomic<int> next = 0;
    const auto drawRows = [&] {
        for (int row = next++; row < rows; row = next++) {
            drawRow(row);
        }
    };
    // Cores as the process may use them (taskset included), a thread fewer for the calling one.
    const int helpers = std::clamp(QThread::idealThreadCount(), 1, 64) - 1;
    std::vector<std::jthread> threads;
    for (int index = 0; index < std::min(helpers, rows - 1); ++index) {
        try {
            threads.emplace_back(drawRows);
        } catch (const std::system_error&) {
            break;
        }
    }
    drawRows();
}
