#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
// The tests assume one locale whatever the user's, C.UTF-8: the system's messages and those of the programs they
// start in English, numbers with a point. A test that assumes another says so (DefaultLocale, or the environment
// it gives a program); the variables go before Qt reads them, and before the programs inherit them.
void UseTheTestsLocale()
{
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LC_NUMERIC", "LC_TIME", "LC_COLLATE", "LC_MONETARY",
                             "LC_MESSAGES", "LC_PAPER", "LC_NAME", "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT",
                             "LC_IDENTIFICATION", "LANGUAGE"}) {
        ::unsetenv(name);
    }
    ::setenv("LANG", "C.UTF-8", 1);
}
}

// Tests run without a display; a window test may still create widgets.
int main(int argc, char** argv)
{
    UseTheTestsLocale();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The user's settings are the test's own, and those of the programs it starts.
    const QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
