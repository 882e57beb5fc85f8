#include "window/Frmice.h"

#include <gtest/gtest.h>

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
