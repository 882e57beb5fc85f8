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

#include <memory>

#include "window_support/FieldTyping.h"
#include "window_support/WindowTestSupport.h"

// The fields under an Italian desktop: a point reads as the decimal sign where Italian cannot read it, a text
// that does not read is marked quietly until it does, and Qt's own menu of the field speaks Italian.
namespace {
const QColor NormalRed(255, 0, 0);
const QColor DimRed(128, 0, 0);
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

TEST(FrmiceFieldMarkTest, AnUnreadTextIsDimRedWithATooltipUntilItReads)
{
    const DefaultLocale locale(QLocale(QLocale::Italian, QLocale::Italy));
    Frmice frmice;
    frmice.show();
    EXPECT_EQ(frmice.Text1->palette().color(QPalette::Text), NormalRed);
    const QString normalTip = frmice.Text1->toolTip();

    TypeOver(frmice.Text1, "-0,25");
    EXPECT_EQ(frmice.Text1->palette().color(QPalette::Text), NormalRed);
    TypeOver(frmice.Text1, "-0,25x");
    EXPECT_EQ(frmice.parameters().Cx, -0.25);
    EXPECT_EQ(frmice.Text1->palette().color(QPalette::Text), DimRed);
    EXPECT_TRUE(frmice.Text1->toolTip().contains(QStringLiteral("Cx resta -0,25000")))
        << frmice.Text1->toolTip().toStdString();
    // The other field keeps its own look.
    EXPECT_EQ(frmice.Text2->palette().color(QPalette::Text), NormalRed);

    QTest::keyClick(frmice.Text1, Qt::Key_Backspace);
    EXPECT_EQ(frmice.Text1->palette().color(QPalette::Text), NormalRed);
    EXPECT_EQ(frmice.Text1->toolTip(), normalTip);

    // Written by a preset over an unread text, the field reads again.
    TypeOver(frmice.Text2, "?");
    EXPECT_EQ(frmice.Text2->palette().color(QPalette::Text), DimRed);
    EXPECT_TRUE(frmice.Text2->toolTip().contains(QStringLiteral("Cy resta 0,00000")))
        << frmice.Text2->toolTip().toStdString();
    frmice.Check1->click(); // low quality keeps the preset's scene short
    frmice.Command4->click();
    EXPECT_EQ(frmice.Text2->palette().color(QPalette::Text), NormalRed);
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
