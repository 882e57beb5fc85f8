// One session of the window, for the tests that watch how the process ends. Modes:
//   end-during-scene    END is clicked while a scene draws
//   close-during-scene  the window is closed while a scene draws
//   close-idle          the window is closed while nothing draws
// Where the process should end inside the scene, reaching the end of the scene is reported on standard
// output and with status 3.
#include "Frmice.h"
#include "PostedClick.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

namespace {
// As the title bar's close button does: a close request to the platform window, not a call on the widget.
void PostCloseRequest(Frmice& frmice)
{
    QCoreApplication::postEvent(frmice.windowHandle(), new QCloseEvent);
}
}

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fputs("usage: window-session end-idle|end-during-scene|close-idle|close-during-scene\n", stderr);
        return 2;
    }
    const QString mode = QString::fromLocal8Bit(argv[1]);
    Frmice frmice;
    frmice.show();

    if (mode == QLatin1String("close-idle")) {
        QTimer::singleShot(0, &frmice, [&frmice] { PostCloseRequest(frmice); });
        return application.exec();
    }
    if (mode == QLatin1String("end-idle")) {
        QTimer::singleShot(0, &frmice, [&frmice] { PostClick(frmice.Command6); });
        application.exec();
        std::puts("the event loop ended");
        return 4;
    }
    if (mode != QLatin1String("end-during-scene") && mode != QLatin1String("close-during-scene")) {
        std::fputs("unknown mode\n", stderr);
        return 2;
    }
    QTimer::singleShot(0, &frmice, [&frmice, &mode] {
        if (mode == QLatin1String("end-during-scene")) {
            PostClick(frmice.Command6);
        } else {
            PostCloseRequest(frmice);
        }
        // The scene's first yield handles what was just posted.
        frmice.Iceberg->click();
        std::puts("the scene was drawn to its end");
        std::fflush(stdout);
        std::_Exit(3);
    });
    application.exec();
    std::puts("the event loop ended");
    return 4;
}
