/*
 * Checks when an action made by MakeWindowAction fires, by counting its triggered signal after
 * simulated key presses. The first test builds a fresh window with a field and a button for each
 * case and sends one key to the focused control. The second sends the same keys to two windows in
 * turn. Both wait for a window to become active before sending keys, because Qt matches window
 * shortcuts against the active window.
 */
#include "window/WindowAction.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// The keys of a window's action reach it from whichever control has the focus, but not past a text field that
// edits with them, nor from another window.
TEST(WindowActionTest, KeysWorkWhileTheWindowIsActiveAndFieldsKeepTheirOwn)
{
    struct Case {
        const char* name;
        QKeySequence keys;
        bool inField; // the focus in a text field, else on a button
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool triggers;
    };
    // A line edit claims the standard copy keys before shortcuts are matched, so Ctrl+C in the
    // field leaves the count at 0, while Ctrl+Shift+C on the same letter still triggers. The last
    // row sends Ctrl+O to an action bound to Ctrl+S.
    const Case cases[] = {
        {"Ctrl+S on a button", QKeySequence(Qt::CTRL | Qt::Key_S), false, Qt::Key_S, Qt::ControlModifier, true},
        {"Ctrl+S in a field", QKeySequence(Qt::CTRL | Qt::Key_S), true, Qt::Key_S, Qt::ControlModifier, true},
        {"Ctrl+C on a button", QKeySequence(Qt::CTRL | Qt::Key_C), false, Qt::Key_C, Qt::ControlModifier, true},
        {"Ctrl+C in a field copies its text", QKeySequence(Qt::CTRL | Qt::Key_C), true, Qt::Key_C, Qt::ControlModifier,
         false},
        {"Ctrl+Shift+C in a field", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), true, Qt::Key_C,
         Qt::ControlModifier | Qt::ShiftModifier, true},
        {"Alt+Left in a field", QKeySequence(Qt::ALT | Qt::Key_Left), true, Qt::Key_Left, Qt::AltModifier, true},
        {"another key", QKeySequence(Qt::CTRL | Qt::Key_S), false, Qt::Key_O, Qt::ControlModifier, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* field = new QLineEdit(QStringLiteral("testo"), &window);
        auto* button = new QPushButton(QStringLiteral("1"), &window);
        // Both children start at the window's top left corner, so the button is moved down to keep
        // it off the field.
        button->move(0, 40);
        QAction* action = MakeWindowAction(window, QStringLiteral("Azione"), c.keys);
        int triggered = 0;
        QObject::connect(action, &QAction::triggered, [&triggered] { ++triggered; });
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // The cast gives the conditional a common type, since the two control pointers don't
        // convert to each other.
        QWidget* focus = c.inField ? static_cast<QWidget*>(field) : button;
        focus->setFocus();
        QTest::keyClick(focus, c.key, c.modifiers);
        EXPECT_EQ(triggered, c.triggers ? 1 : 0);
        EXPECT_EQ(action->text(), QStringLiteral("Azione"));
    }
}

TEST(WindowActionTest, KeysDoNotReachTheActionFromAnotherWindow)
{
    QWidget window;
    QAction* action = MakeWindowAction(window, QStringLiteral("Azione"), QKeySequence(Qt::CTRL | Qt::Key_S));
    int triggered = 0;
    QObject::connect(action, &QAction::triggered, [&triggered] { ++triggered; });
    // The first window stays visible, so the count of 0 below comes from its being inactive and
    // not from its being hidden.
    window.show();
    QWidget other;
    auto* button = new QPushButton(QStringLiteral("2"), &other);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QTest::keyClick(button, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(triggered, 0);
    // The same keys now trigger once, which shows that the action worked all along and only the
    // active window made the difference.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(triggered, 1);
}
