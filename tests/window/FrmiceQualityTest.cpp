/*
 * Checks that a user's click on Check1 switches the window's GridStep between HighQualityStep and
 * LowQualityStep, while changes made through the box's own setters leave it alone.
 */
#include "window/Frmice.h"

#include <QCheckBox>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

// Every click on the quality box, by mouse or keyboard, toggles GridStep; the box's state itself is not read.
TEST(FrmiceQualityTest, EachClickTogglesTheGridStep)
{
    struct Case {
        const char* name;
        std::function<void(QCheckBox*)> click;
    };
    const Case cases[] = {
        {"mouse", [](QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton); }},
        {"keyboard space", [](QCheckBox* box) { QTest::keyClick(box, Qt::Key_Space); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window for each case, so that both input ways start from a checked box and
        // HighQualityStep.
        Frmice frmice;
        frmice.show();
        frmice.Check1->setFocus(Qt::TabFocusReason);

        c.click(frmice.Check1);
        EXPECT_EQ(frmice.parameters().GridStep, LowQualityStep);
        EXPECT_FALSE(frmice.Check1->isChecked());

        c.click(frmice.Check1);
        EXPECT_EQ(frmice.parameters().GridStep, HighQualityStep);
        EXPECT_TRUE(frmice.Check1->isChecked());
    }
}

TEST(FrmiceQualityTest, StateSetByTheProgramIsNoClick)
{
    Frmice frmice;
    frmice.show();
    frmice.Check1->setChecked(false);
    frmice.Check1->setChecked(true);
    // A third change, because an odd count matters: if each one toggled GridStep, two would cancel
    // out and go unnoticed.
    frmice.Check1->toggle();
    EXPECT_EQ(frmice.parameters().GridStep, HighQualityStep);
}
