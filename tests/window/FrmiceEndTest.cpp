#include "window/Frmice.h"
#include "journal/JournalStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>

#include "window_support/WindowTestSupport.h"

// END, and Ctrl+Q as END does, end the process at once with status 0, also in the middle of a scene; closing the
// window does the same during a scene and closes it normally otherwise. Each is watched in a process of its
// own, which must end quietly and before the scene it interrupts is finished.
TEST(FrmiceEndTest, ProcessEndsAtOnceWithStatusZeroAndNoOutput)
{
    const char* const modes[]
        = {"end-idle", "end-during-scene", "close-idle", "close-during-scene", "quit-idle", "quit-during-scene"};
    for (const char* mode : modes) {
        SCOPED_TRACE(mode);
        ExpectQuietEnd(RunWindowSession(QString::fromLatin1(mode), 60000));
    }
}

TEST(FrmiceEndTest, ClosingAnIdleWindowOnlyClosesIt)
{
    Frmice frmice;
    frmice.show();
    EXPECT_TRUE(frmice.close());
    EXPECT_FALSE(frmice.isVisible());
}

// After a longer session (scenes recorded, the Diario, a poster written, a journey playing) END still ends the process
// at once: nothing is waited for but the journal's last changes, which it keeps with every scene recorded, and no
// temporary file is left.
TEST(FrmiceEndTest, AfterALongerSessionTheProcessEndsAtOnceAndKeepsTheJournal)
{
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const SessionOutcome outcome = RunWindowSession({QStringLiteral("end-after-session"), folder.path()}, 120000);
    const auto ended = std::chrono::steady_clock::now().time_since_epoch();
    ASSERT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.status, QProcess::NormalExit);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.output.toStdString(), "");
    // Besides what the offscreen platform says of the Diario's raise, nothing.
    for (const QByteArray& line : outcome.errors.split('\n')) {
        EXPECT_TRUE(line.isEmpty() || line.startsWith("This plugin does not support")) << line.toStdString();
    }
    QFile endedAt(QDir(folder.path()).filePath(QStringLiteral("ended-at")));
    ASSERT_TRUE(endedAt.open(QIODevice::ReadOnly));
    const auto clicked = std::chrono::nanoseconds(endedAt.readAll().toLongLong());
    // The end itself takes milliseconds; the bound leaves room for a busy machine, not for threads waited for.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(ended - clicked).count(), 1000);

    // The deletion still in its notice and the star given just before END are made.
    JournalStore store;
    ASSERT_EQ(store.open(QDir(folder.path()).filePath(QStringLiteral("journal.sqlite"))).problem.toStdString(), "");
    QString problem;
    const std::vector<JournalEntry> kept = store.entries(false, problem);
    ASSERT_EQ(kept.size(), 2u) << problem.toStdString();
    EXPECT_EQ(kept[0].id, 2);
    EXPECT_FALSE(kept[0].favourite);
    EXPECT_EQ(kept[1].id, 1);
    EXPECT_TRUE(kept[1].favourite);
    const QStringList left = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : left) {
        EXPECT_TRUE(name.startsWith(QLatin1String("journal.sqlite")) || name == QLatin1String("poster.png")
                    || name == QLatin1String("ended-at"))
            << name.toStdString();
    }
    EXPECT_TRUE(left.contains(QStringLiteral("poster.png")));
}
