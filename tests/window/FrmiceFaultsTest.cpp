#include "surface/BasePictures.h"
#include "window/Frmice.h"
#include "window/LinkLabel.h"
#include "window/SiteLink.h"
#include "window/SurfaceView.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <vector>

#include "window_support/BrokenBrowser.h"
#include "support/PictureComparison.h"
#include "window_support/WindowTestSupport.h"

// The window survives what goes wrong around it: END or a close at any moment of a drawing ends the process at
// once and quietly, a machine without the window's fonts or with a locale that nobody knows still gets a window
// that draws, and a browser that cannot be started leaves the window as it was.
namespace {
// A preset's drawing with an Iceberg click nested at its first yield hands over to the event loop 1002 times.
constexpr long DrawingYields = 1002;
constexpr int Moments = 20;
constexpr unsigned MomentSeed = 3;
// Room for the slowest start under the sanitizers; a session that hangs is what this catches.
constexpr int SessionTimeout = 60000;

// Distinct yields drawn with a fixed seed, with the first and the last among them.
std::vector<long> chosenMoments()
{
    std::set<long> moments{1, DrawingYields};
    std::mt19937 random(MomentSeed);
    std::uniform_int_distribution<long> anyYield(2, DrawingYields - 1);
    while (moments.size() < std::size_t(Moments)) {
        moments.insert(anyYield(random));
    }
    return {moments.begin(), moments.end()};
}
}

TEST(FrmiceFaultsTest, EndOrCloseAtAnyMomentOfADrawingEndsAtOnceQuietly)
{
    const std::vector<long> moments = chosenMoments();
    for (const char* mode : {"end-at-yield", "close-at-yield"}) {
        std::vector<QStringList> runs;
        for (const long moment : moments) {
            runs.push_back({QString::fromLatin1(mode), QString::number(moment)});
        }
        const std::vector<SessionOutcome> outcomes = RunWindowSessions(runs, SessionTimeout);
        for (std::size_t run = 0; run < runs.size(); ++run) {
            SCOPED_TRACE(runs[run].join(u' ').toStdString());
            ExpectQuietEnd(outcomes[run]);
        }
    }
}

// Without a single font file fontconfig still offers its generic families; with an unknown locale Qt falls back
// to C. Preset 1 draws and the fields read their own texts back either way, and Qt says nothing about it.
TEST(FrmiceFaultsTest, StartsAndDrawsWithoutFontsAndWithAnUnknownLocale)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString fontConfig = folder.filePath(QStringLiteral("fonts.conf"));
    {
        QFile file(fontConfig);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                   "<fontconfig>\n  <cachedir>"
                   + folder.filePath(QStringLiteral("cache")).toUtf8() + "</cachedir>\n</fontconfig>\n");
    }
    const auto noFonts = [&fontConfig](QProcessEnvironment& environment) {
        environment.insert(QStringLiteral("FONTCONFIG_FILE"), fontConfig);
        environment.remove(QStringLiteral("FONTCONFIG_PATH"));
    };
    const auto unknownLocale = [](QProcessEnvironment& environment) {
        for (const QString& name : environment.keys()) {
            if (name.startsWith(QLatin1String("LC_")) || name == QLatin1String("LANGUAGE")) {
                environment.remove(name);
            }
        }
        environment.insert(QStringLiteral("LANG"), QStringLiteral("xx_YY.UTF-8"));
    };
    struct Case {
        const char* name;
        std::function<void(QProcessEnvironment&)> adjust;
    };
    const Case cases[] = {
        {"no fonts", noFonts},
        {"unknown locale", unknownLocale},
        {"both",
         [&](QProcessEnvironment& environment) {
             noFonts(environment);
             unknownLocale(environment);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectQuietEnd(RunWindowSession({QStringLiteral("draw-and-end")}, SessionTimeout, c.adjust));
    }
}

namespace {
// Every warning Qt gives while it lives, instead of printing it.
class QtWarnings {
public:
    QtWarnings()
    {
        caught().clear();
        previous_ = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& message) { caught().append(message); });
    }
    ~QtWarnings() { qInstallMessageHandler(previous_); }
    QtWarnings(const QtWarnings&) = delete;
    QtWarnings& operator=(const QtWarnings&) = delete;

    static QStringList& caught()
    {
        static QStringList messages;
        return messages;
    }

private:
    QtMessageHandler previous_;
};

struct WindowState {
    FractalParameters parameters;
    QString cx;
    QString cy;
    bool checked;
    QImage map;
    QImage preview;
    QImage scene;
    bool highlighted;
    QColor linkColour;
    bool linkBold;
    bool visible;
};

WindowState stateOf(const Frmice& frmice)
{
    return {frmice.parameters(),
            frmice.Text1->text(),
            frmice.Text2->text(),
            frmice.Check1->isChecked(),
            frmice.PicM->surface().snapshot(),
            frmice.Pic2->surface().snapshot(),
            frmice.Picture1->surface().snapshot(),
            frmice.lblsito->isHighlighted(),
            frmice.lblsito->palette().color(QPalette::WindowText),
            frmice.lblsito->font().bold(),
            frmice.isVisible()};
}

void expectSameState(const WindowState& after, const WindowState& before)
{
    EXPECT_EQ(after.parameters.Cx, before.parameters.Cx);
    EXPECT_EQ(after.parameters.Cy, before.parameters.Cy);
    EXPECT_EQ(after.parameters.GridStep, before.parameters.GridStep);
    EXPECT_EQ(after.cx, before.cx);
    EXPECT_EQ(after.cy, before.cy);
    EXPECT_EQ(after.checked, before.checked);
    EXPECT_TRUE(SamePicture(after.map, before.map));
    EXPECT_TRUE(SamePicture(after.preview, before.preview));
    EXPECT_TRUE(SamePicture(after.scene, before.scene));
    EXPECT_EQ(after.highlighted, before.highlighted);
    EXPECT_EQ(after.linkColour, before.linkColour);
    EXPECT_EQ(after.linkBold, before.linkBold);
    EXPECT_EQ(after.visible, before.visible);
}
}

TEST(FrmiceFaultsTest, FailingBrowserLeavesTheWindowAsItWas)
{
    struct Case {
        const char* name;
        bool brokenBrowser; // otherwise no handler at all: the desktop has nothing to open the page with
    };
    const Case cases[] = {{"no browser", false}, {"a browser that cannot start", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frmice frmice;
        frmice.show();
        // A window with something in every part: c from the map, the low quality, a preview, a scene, the link lit.
        QTest::mouseClick(frmice.PicM, Qt::LeftButton, Qt::NoModifier, QPoint(40 + SurfaceBorder, 50 + SurfaceBorder));
        QTest::mouseClick(frmice.Check1, Qt::LeftButton);
        QTest::mouseClick(frmice.Jul, Qt::LeftButton);
        QTest::mouseClick(frmice.Iceberg, Qt::LeftButton);
        // From elsewhere: a move to where the pointer already is does not count as one.
        QTest::mouseMove(&frmice, QPoint(300, 500));
        QTest::mouseMove(frmice.lblsito);
        const WindowState before = stateOf(frmice);
        ASSERT_TRUE(before.highlighted);

        std::optional<BrokenBrowser> browser;
        if (c.brokenBrowser) {
            browser.emplace();
        }
        const QtWarnings warnings;
        QTest::mouseClick(frmice.lblsito, Qt::LeftButton);
        QTest::mouseClick(frmice.lblsito, Qt::LeftButton);

        if (browser) {
            EXPECT_EQ(browser->asked(), 2);
            EXPECT_FALSE(browser->started());
        } else {
            // The desktop could not open the page, and the failure stays silent: Qt's own complaint is not shown.
            EXPECT_TRUE(QtWarnings::caught().isEmpty()) << QtWarnings::caught().join(u'\n').toStdString();
        }
        expectSameState(stateOf(frmice), before);
    }
}
