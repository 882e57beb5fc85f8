/*
 * Drives a whole Frmice window with simulated pointer moves and clicks to check its link label,
 * then checks how opening an address shares Qt's message handler with a second thread. The pointer
 * steps all run on one window, so each expected look depends on the steps before it. The tests
 * that open an address create a UrlRecorder first and read the opened addresses back from it. The
 * threaded test forces both overlapping orders with semaphores, so its result doesn't depend on
 * timing.
 */
#include "files/QuietLibraries.h"
#include "window/Frmice.h"
#include "window/LinkLabel.h"
#include "window/SiteLink.h"
#include "window/SurfaceView.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <semaphore>
#include <thread>

#include "window_support/UrlRecorder.h"
#include "support/PictureComparison.h"
#include "window_support/WindowTestSupport.h"

// The link label lights up under the pointer, goes back to normal only over the window's own background, and
// opens the program's page once per click.
namespace {

// Holds the flag, the text colour and the bold font to the same state, so a label whose flag
// changes without its look, or the reverse, fails.
void expectLook(const LinkLabel* label, bool highlighted)
{
    EXPECT_EQ(label->isHighlighted(), highlighted);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), highlighted ? QColor(255, 0, 0) : QColor(0, 0, 255));
    EXPECT_EQ(label->font().bold(), highlighted);
}
}

TEST(FrmiceSiteLinkTest, LabelLookFollowsThePointer)
{
    Frmice frmice;
    frmice.show();
    struct Step {
        const char* over;
        std::function<void()> move;
        bool highlighted;
    };
    // The order matters. The first step lights the label and the next four must leave it lit,
    // because other controls don't count as background. The link is entered again before the last
    // step so that the second background point has a highlight to clear.
    const Step steps[] = {
        {"the link", [&] { QTest::mouseMove(frmice.lblsito); }, true},
        {"the Cx field", [&] { QTest::mouseMove(frmice.Text1); }, true},
        {"a button", [&] { QTest::mouseMove(frmice.Command1); }, true},
        {"the label above the link", [&] { QTest::mouseMove(frmice.Label3); }, true},
        {"the scene", [&] { QTest::mouseMove(frmice.Picture1); }, true},
        {"the background below the buttons", [&] { QTest::mouseMove(&frmice, QPoint(300, 500)); }, false},
        {"the link again", [&] { QTest::mouseMove(frmice.lblsito, QPoint(10, 5)); }, true},
        {"the background between map and preview", [&] { QTest::mouseMove(&frmice, QPoint(80, 164)); }, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.over);
        step.move();
        expectLook(frmice.lblsito, step.highlighted);
    }
}

TEST(FrmiceSiteLinkTest, EachClickOpensThePageOnceAndChangesNothingElse)
{
    const UrlRecorder browser;
    Frmice frmice;
    frmice.show();
    const QImage scene = frmice.Picture1->surface().snapshot();

    QTest::mouseClick(frmice.lblsito, Qt::LeftButton);
    // A fatal check, because front() needs a non-empty list. The recorder keeps its entries, so
    // one more click must bring the size to exactly 2.
    ASSERT_EQ(browser.opened().size(), 1);
    EXPECT_EQ(browser.opened().front(), QUrl(PageAddress()));
    QTest::mouseClick(frmice.lblsito, Qt::LeftButton);
    EXPECT_EQ(browser.opened().size(), 2);

    EXPECT_EQ(frmice.parameters().Cx, 0.0);
    EXPECT_EQ(frmice.parameters().Cy, 0.0);
    EXPECT_EQ(frmice.parameters().GridStep, HighQualityStep);
    EXPECT_EQ(frmice.Text1->text(), QStringLiteral("0"));
    EXPECT_TRUE(SamePicture(frmice.Picture1->surface().snapshot(), scene));
}

TEST(FrmiceSiteLinkTest, PageLiesOnTheSiteNamedByTheLinkAndTheCaption)
{
    EXPECT_EQ(PageAddress(), SiteAddress() + QStringLiteral("/FRATTALI/iceberg.htm"));
    // The page's path begins with a slash, so a trailing one here would double it.
    EXPECT_FALSE(SiteAddress().endsWith('/'));
    EXPECT_EQ(QUrl(SiteAddress()).host(), SiteHost());
    Frmice frmice;
    EXPECT_EQ(frmice.lblsito->text(), SiteHost());
    EXPECT_TRUE(frmice.windowTitle().endsWith(SiteAddress()));
}

// Opening a page and the quiet of the libraries on another thread both put Qt's one message handler aside: however
// their scopes overlap, once both have ended the handler the program set hears its messages again.
TEST(FrmiceSiteLinkTest, AQuietOnAnotherThreadOverlappingAnOpeningLeavesTheProgramsHandler)
{
    // Static because only a lambda without captures converts to the plain function pointer Qt
    // takes, and atomic because a message handler can be called from more than one thread.
    static std::atomic<int> heard{0};
    const QtMessageHandler programs = [](QtMsgType, const QMessageLogContext&, const QString& text) {
        if (text == QLatin1String("the program's own")) {
            ++heard;
        }
    };
    const QtMessageHandler before = qInstallMessageHandler(programs);
    const struct {
        const char* overlap;
        bool quietFirst; // the quiet begins before the opening and ends inside it; else the other way round
    } cases[] = {
        {"the quiet begins inside the opening and ends after it", false},
        {"the quiet begins before the opening and ends inside it", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.overlap);
        // Each case starts from the program's handler, whatever the case before it left installed.
        qInstallMessageHandler(programs);
        std::binary_semaphore begin{0}, begun{0}, end{0}, ended{0};
        std::thread other([&] {
            begin.acquire();
            {
                // The inner block ends the quiet before "ended" is released, so whoever waits on
                // that semaphore knows the destructor has already run.
                const QuietLibraries quiet;
                begun.release();
                end.acquire();
            }
            ended.release();
        });
        // Returns only when the other thread holds its quiet; endQuiet likewise waits until it is
        // gone.
        const auto beginQuiet = [&] {
            begin.release();
            begun.acquire();
        };
        const auto endQuiet = [&] {
            end.release();
            ended.acquire();
        };
        UrlRecorder browser;
        // With quietFirst the order is quiet begins, opening begins, quiet ends, opening ends.
        // Otherwise it is opening begins, quiet begins, opening ends, quiet ends.
        if (c.quietFirst) {
            beginQuiet();
            browser.setWhileOpening(endQuiet);
        } else {
            browser.setWhileOpening(beginQuiet);
        }
        OpenAddress(QStringLiteral("https://example.org/"));
        if (!c.quietFirst) {
            endQuiet();
        }
        other.join();
        ASSERT_EQ(browser.opened().size(), 1);

        // Reset after both scopes have ended, so only the warning below can count.
        heard = 0;
        qWarning("the program's own");
        EXPECT_EQ(heard, 1);
    }
    qInstallMessageHandler(before);
}
