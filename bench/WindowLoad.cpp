// Measures what the window costs under load, for a person to read: resident memory at rest, after ten scenes,
// around a burst of 200 clicks queued during a scene, and around a storm of 1,000 map presses during a scene;
// and the main-thread stack that each nested drawing of the burst takes. Not a test: it asserts nothing.
#include "surface/BasePictures.h"
#include "window/Frmice.h"
#include "window_support/PostedClick.h"
#include "window/SurfaceView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>

#include <sys/resource.h>

#include <malloc.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

namespace {
// A field of /proc/self/status in kB, e.g. VmRSS or VmHWM.
long statusKilobytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix)) {
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
        }
    }
    return -1;
}

// What the program holds through malloc, apart from what the allocator keeps without handing it back. Unknown
// under AddressSanitizer, whose allocator keeps freed blocks in quarantine: most of its resident memory.
long heapInUseKilobytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return -1;
#else
    const struct mallinfo2 info = mallinfo2();
    return long((info.uordblks + info.hblkhd) / 1024);
#endif
}

void report(const char* moment)
{
    const long heap = heapInUseKilobytes();
    const QByteArray heapText = heap < 0 ? QByteArray("n/a") : QByteArray::number(heap);
    std::printf("%-44s VmRSS %7ld kB   heap in use %7s kB   VmHWM %7ld kB\n", moment, statusKilobytes("VmRSS"),
                heapText.constData(), statusKilobytes("VmHWM"));
    std::fflush(stdout);
}

// Lets the event loop run for a while, as after a burst the window would sit idle.
void runEventLoop(int milliseconds)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!elapsed.hasExpired(milliseconds)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

std::uintptr_t stackAddress()
{
    volatile char here = 0;
    return reinterpret_cast<std::uintptr_t>(&here);
}
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Clicks posted to the buttons stand in for the user's. Under the GLib dispatcher a nested yield hands on
    // posted events only once something new has been posted, so a queue of them nests three drawings deep and
    // is then worked off in turn; the plain Unix dispatcher hands every waiting one to each yield, as the window
    // system's input queue does for real clicks, and so nests the whole burst.
    qputenv("QT_NO_GLIB", "1");
    QApplication application(argc, argv);
    Frmice frmice;
    frmice.show();
    runEventLoop(200);
    report("at rest");

    for (int scene = 0; scene < 10; ++scene) {
        frmice.Iceberg->click();
    }
    runEventLoop(200);
    report("after ten scenes");

    const auto presets = frmice.presetButtons();
    std::vector<QPushButton*> buttons(presets.begin(), presets.end());
    buttons.push_back(frmice.Iceberg);
    std::vector<std::uintptr_t> clickStacks;
    for (QPushButton* button : buttons) {
        // Pressed comes before the button's own handler runs, so the entries are in the order of the nesting.
        QObject::connect(button, &QPushButton::pressed, [&clickStacks] { clickStacks.push_back(stackAddress()); });
    }
    std::mt19937 random(200);
    std::uniform_int_distribution<int> pick(0, 5);
    // A second burst shows whether what stays after the first is kept for reuse or lost.
    for (const char* burst : {"first", "second"}) {
        clickStacks.clear();
        for (int click = 0; click < 200; ++click) {
            PostClick(buttons[pick(random)]);
        }
        std::printf("%s burst of 200 clicks:\n", burst);
        report("  before it");
        frmice.Iceberg->click();
        report("  right after it");
        runEventLoop(1000);
        report("  after it and a second of idling");

        // The first entry is the outer Iceberg click, each later one a drawing nested one level deeper.
        const std::uintptr_t outer = clickStacks.front();
        const std::uintptr_t deepest = clickStacks.back();
        const std::size_t levels = clickStacks.size() - 1;
        rlimit limit{};
        getrlimit(RLIMIT_STACK, &limit);
        std::printf("  nested drawings: %zu; main-thread stack per nesting level: %.0f bytes, for all of them:"
                    " %.0f kB (stack limit %ld kB)\n",
                    levels, double(outer - deepest) / double(levels), double(outer - deepest) / 1024,
                    limit.rlim_cur == RLIM_INFINITY ? -1L : long(limit.rlim_cur / 1024));
    }

    std::uniform_int_distribution<int> pixel(0, 148);
    for (int press = 0; press < 1000; ++press) {
        PostClickAt(frmice.PicM, QPointF(pixel(random) + SurfaceBorder, pixel(random) + SurfaceBorder));
    }
    std::printf("storm of 1,000 map presses:\n");
    report("  before it");
    frmice.Iceberg->click();
    report("  right after it");
    runEventLoop(1000);
    report("  after it and a second of idling");
    return 0;
}
