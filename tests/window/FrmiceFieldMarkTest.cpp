#include "window/WindowLook.h"
#include "window/Frmice.h"
#include "window/QtTranslations.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "window_support/FieldTyping.h"
#include "window_support/WindowTestSupport.h"

// The fields under an Italian desktop: a point reads as the decimal sign where Italian cannot read it, a text
// that does not read is marked by a frame until it does and stays as readable as ever, and Qt's own menu of the
// field speaks Italian.
namespace {
const QColor NormalRed(255, 0, 0);

double luminance(const QColor& colour)
{
    const auto channel
        = [](double value) { return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// The contrast ratio of two colours as the accessibility guidelines define it, 1 to 21.
double contrast(const QColor& one, const QColor& other)
{
    const double lighter = std::max(luminance(one), luminance(other));
    const double darker = std::min(luminance(one), luminance(other));
    return (lighter + 0.05) / (darker + 0.05);
}

// How the field shows on the screen: the text's colour and its contrast, and whether the frame shows.
struct FieldLook {
    QColor text;
    double textContrast = 0.0;
    bool framed = false;
};

FieldLook lookOf(QLineEdit* field)
{
    const QImage pixels = field->grab().toImage().convertToFormat(QImage::Format_RGB32);
    FieldLook look;
    look.text = field->palette().color(QPalette::Text);
    const QColor base = field->palette().color(QPalette::Base);
    // The text's own pixels must be there in its colour, on the field's background.
    int textPixels = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            const QColor pixel = pixels.pixelColor(x, y);
            textPixels += pixel == look.text;
            look.framed = look.framed || pixel == QColor::fromRgb(UnreadFrameColour);
        }
    }
    look.textContrast = textPixels > 0 && pixels.pixelColor(pixels.width() - 4, pixels.height() / 2) == base
        ? contrast(look.text, base)
        : 0.0;
    return look;
}
}

TEST(FrmiceFieldMarkTest, APointIsTheDecimalSignInItalianToo)
{
    const DefaultLocale locale(QLocale(QLocale::Italian, QLocale::Italy));
    Frmice frmice;
    frmice.show();
    TypeOver(frmice.Text1, "-0.8");
    TypeOver(frmice.Text2, "0.156");
    EXPECT_EQ(frmice.parameters().Cx, -0.8);
    EXPECT_EQ(frmice.parameters().Cy, 0.156);
    TypeOver(frmice.Text2, "1.000");
    EXPECT_EQ(frmice.parameters().Cy, 1000.0);
}

TEST(FrmiceFieldMarkTest, AnUnreadTextIsFramedAndStaysReadableUntilItReads)
{
    const DefaultLocale locale(QLocale(QLocale::Italian, QLocale::Italy));
    Frmice frmice;
    frmice.show();
    const QString normalTip = frmice.Text1->toolTip();
    const auto expectLook = [](QLineEdit* field, bool framed) {
        const FieldLook look = lookOf(field);
        EXPECT_EQ(look.text, NormalRed);
        EXPECT_GE(look.textContrast, 4.5);
        EXPECT_EQ(look.framed, framed);
    };

    TypeOver(frmice.Text1, "-0,25");
    expectLook(frmice.Text1, false);
    TypeOver(frmice.Text1, "-0,25x");
    EXPECT_EQ(frmice.parameters().Cx, -0.25);
    expectLook(frmice.Text1, true);
    EXPECT_TRUE(frmice.Text1->toolTip().contains(QStringLiteral("Cx resta -0,25000")))
        << frmice.Text1->toolTip().toStdString();
    // The other field keeps its own look.
    expectLook(frmice.Text2, false);

    QTest::keyClick(frmice.Text1, Qt::Key_Backspace);
    expectLook(frmice.Text1, false);
    EXPECT_EQ(frmice.Text1->toolTip(), normalTip);

    // Written by a preset over an unread text, the field reads again.
    TypeOver(frmice.Text2, "zero");
    expectLook(frmice.Text2, true);
    EXPECT_TRUE(frmice.Text2->toolTip().contains(QStringLiteral("Cy resta 0,00000")))
        << frmice.Text2->toolTip().toStdString();
    frmice.Check1->click(); // low quality keeps the preset's scene short
    frmice.Command4->click();
    expectLook(frmice.Text2, false);
}

TEST(FrmiceFieldMarkTest, QtsOwnTextsAreItalianWhereTheTranslationsAreInstalled)
{
    const auto menuTexts = [] {
        QLineEdit field;
        const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
        QStringList texts;
        for (const QAction* action : menu->actions()) {
            texts.append(action->text());
        }
        return texts.join(QLatin1Char('|'));
    };
    const QString english = menuTexts();
    ASSERT_TRUE(english.contains(QStringLiteral("Select All"))) << english.toStdString();

    // A folder without translations: English, and not a word about it.
    QStringList messages;
    static QStringList* seen = nullptr;
    seen = &messages;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { seen->append(message); });
    EXPECT_FALSE(LoadQtItalian(*qApp, QStringLiteral("/nonexistent")));
    qInstallMessageHandler(previous);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(menuTexts(), english);

    // Debian's qt6-translations-l10n, which the build installs.
    ASSERT_TRUE(LoadQtItalian(*qApp));
    const QString italian = menuTexts();
    EXPECT_TRUE(italian.contains(QStringLiteral("Seleziona tutto"))) << italian.toStdString();
    EXPECT_TRUE(italian.contains(QStringLiteral("Incolla"))) << italian.toStdString();
    for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    EXPECT_EQ(menuTexts(), english);
}
