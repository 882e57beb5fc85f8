#include "surface/BasePictures.h"
#include "window/Frmice.h"
#include "window/SurfaceView.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>

#include "window_support/FieldTyping.h"
#include "window_support/WindowTestSupport.h"

// What the user types into the Cx and Cy fields is read under the user's locale on every change; a text that
// reads as no number, the empty one included, leaves the parameter as it was and stays in the field.
namespace {
const QLocale C = QLocale::c();
const QLocale Italian(QLocale::Italian, QLocale::Italy);

double parameterOf(const Frmice& frmice, int field)
{
    return field == 1 ? frmice.parameters().Cx : frmice.parameters().Cy;
}
}

TEST(FrmiceFieldsTest, TypingSetsTheParameterUnderTheUserLocale)
{
    struct Case {
        const char* name;
        QLocale locale;
        int field; // 1: Text1 and Cx, 2: Text2 and Cy
        const char* before; // typed first, to give the parameter a value of its own
        const char* typed;
        double expected;
    };
    const Case cases[] = {
        {"C, decimal point", C, 1, "2", "0.5", 0.5},
        {"C, negative", C, 2, "2", "-1.25", -1.25},
        {"Italian, decimal comma", Italian, 1, "2", "0,5", 0.5},
        {"Italian, a field's own form", Italian, 2, "2", "-0,64100", -0.641},
        // Where the point cannot group thousands, it is the decimal sign in Italian too.
        {"Italian, decimal point", Italian, 1, "2", "0.5", 0.5},
        {"Italian, a point that groups", Italian, 2, "2", "1.000", 1000.0},
        {"C, decimal comma", C, 2, "2", "0,5", 0.0},
        {"a lone minus sign", C, 1, "2", "-", 2.0},
        {"a lone decimal comma", Italian, 2, "-3", ",", -3.0},
        {"no number", C, 1, "1.5", "x", 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DefaultLocale locale(c.locale);
        Frmice frmice;
        frmice.show();
        QLineEdit* field = c.field == 1 ? frmice.Text1 : frmice.Text2;
        TypeOver(field, c.before);
        TypeOver(field, c.typed);
        EXPECT_EQ(parameterOf(frmice, c.field), c.expected);
        EXPECT_EQ(field->text(), QString::fromUtf8(c.typed));
    }
}

TEST(FrmiceFieldsTest, EmptyingAFieldKeepsTheLastValue)
{
    struct Case {
        const char* name;
        int field;
        const char* typed;
        bool selectAndDelete; // otherwise Backspace, once per character
        double expected;
    };
    const Case cases[] = {
        {"Cx, Backspace", 1, "5", false, 5.0},
        {"Cy, Backspace", 2, "-7", false, -7.0}, // "-" on the way is no number either
        {"Cx, selection deleted", 1, "-0.75", true, -0.75},
        {"Cy, selection deleted", 2, "0.3", true, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DefaultLocale locale(C);
        Frmice frmice;
        frmice.show();
        QLineEdit* field = c.field == 1 ? frmice.Text1 : frmice.Text2;
        TypeOver(field, c.typed);
        if (c.selectAndDelete) {
            SelectAll(field);
            QTest::keyClick(field, Qt::Key_Delete);
        } else {
            for (std::size_t left = std::strlen(c.typed); left > 0; --left) {
                QTest::keyClick(field, Qt::Key_Backspace);
            }
        }
        EXPECT_EQ(field->text(), QString());
        EXPECT_EQ(parameterOf(frmice, c.field), c.expected);
    }
}

// The program writes the fields in the user's locale too, and reads its own texts back.
TEST(FrmiceFieldsTest, MapPressWritesTheFieldsInTheUserLocale)
{
    struct Case {
        const char* name;
        QLocale locale;
        const char* cxText;
        const char* cyText;
    };
    const Case cases[] = {
        {"C", C, "-0.75839", "0.24329"},
        {"Italian", Italian, "-0,75839", "0,24329"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DefaultLocale locale(c.locale);
        Frmice frmice;
        frmice.show();
        QTest::mouseClick(frmice.PicM, Qt::LeftButton, Qt::NoModifier, QPoint(74 + SurfaceBorder, 60 + SurfaceBorder));
        EXPECT_EQ(frmice.Text1->text(), QString::fromUtf8(c.cxText));
        EXPECT_EQ(frmice.Text2->text(), QString::fromUtf8(c.cyText));
        EXPECT_EQ(frmice.parameters().Cx, -0.75839);
        EXPECT_EQ(frmice.parameters().Cy, 0.24329);
    }
}
