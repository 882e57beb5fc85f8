/*
 * Drives a whole window with a journal of its own and checks that its commands agree wherever the
 * user can find them. The helpers bring the context menus, the F1 box and the usage text into
 * plain lists, so that the tests compare rows and actions instead of markup and layout. Expected
 * menu texts are Italian, as the window shows them with no translation installed, while the usage
 * is read both without and with the Italian translation. Translators and LC_ALL belong to the
 * whole process, so the test that changes them puts them back before any assertion can end it.
 */
#include "program/ProgramTranslation.h"
#include "window/Frmice.h"
#include "window/HelpBox.h"
#include "journal/Journal.h"
#include "window/journal/JournalControls.h"
#include "window/SurfaceView.h"
#include "window/WindowCommandLine.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

#include "support/DefaultLocale.h"

// Every command of the window is in reach: each key is in a menu that shows it, and in the F1 help and --help,
// which list the same rows; the decimal signs the help names are the ones the fields read.
namespace {
// The window as the program puts it together, with a journal of its own.
struct WholeWindow {
    // The controls take the journal by reference, so it is made first, and the journal's entries
    // join the menu before the window is shown.
    WholeWindow()
    {
        QStandardPaths::setTestModeEnabled(true);
        journal = std::make_unique<Journal>(folder.filePath(QStringLiteral("journal.sqlite")));
        controls = new JournalControls(frmice.shownScene(), *journal);
        controls->setTell([](const QString&) {});
        frmice.addJournalToMenu(*controls);
        frmice.show();
    }

    // Declared first and so destroyed last: the journal's file lies in this folder, which must
    // outlive the journal.
    QTemporaryDir folder;
    Frmice frmice;
    std::unique_ptr<Journal> journal;
    JournalControls* controls = nullptr; // the window's
};

// The items of the context menu that a right-click on view opens, a separator as a null.
QList<QAction*> menuOf(SurfaceView* view)
{
    QList<QAction*> items;
    bool opened = false;
    // The emit below is expected to return only once the menu is closed, so the reading is queued
    // before it and runs in the menu's own event loop. Capturing the locals by reference relies on
    // that, and without the close the emit would keep waiting. With no popup open, opened stays
    // false and the expectation after the emit fails.
    QTimer::singleShot(0, view, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            return;
        }
        opened = true;
        for (QAction* action : menu->actions()) {
            items.append(action->isSeparator() ? nullptr : action);
        }
        menu->close();
    });
    emit view->customContextMenuRequested(QPoint(10, 10));
    EXPECT_TRUE(opened) << view->objectName().toStdString();
    return items;
}

// A separator becomes an empty string, so a list of texts also fixes where the groups of the menu
// begin and end.
QStringList textsOf(const QList<QAction*>& items)
{
    QStringList texts;
    for (QAction* item : items) {
        texts.append(item == nullptr ? QString() : item->text());
    }
    return texts;
}

// The rows between "Keys and mouse:" (or its translation) and the blank line after them; a row whose keys are
// too wide for their column goes on in the next line.
QList<HelpRow> usageRows(const QString& usage)
{
    const QStringList lines = usage.split(QLatin1Char('\n'));
    qsizetype line = 0;
    // The first line that ends in a colon counts as the heading, in whatever language. If there is
    // none, line runs past the end and the result is empty.
    while (line < lines.size() && !lines[line].endsWith(QLatin1Char(':'))) {
        ++line;
    }
    QList<HelpRow> rows;
    // The keys end at the first gap of two or more spaces, so single spaces stay in them: "  Cx,
    // Cy   text" gives "Cx, Cy" and "text". A row with keys alone matches too, with an empty
    // description.
    static const QRegularExpression row(QStringLiteral("^  (\\S.*?)(?:  +(\\S.*))?$"));
    static const QRegularExpression goesOn(QStringLiteral("^ {25}(\\S.*)$"));
    for (++line; line < lines.size() && !lines[line].isEmpty(); ++line) {
        // The description is assigned, not appended: it belongs to a row whose first line held the
        // keys alone. Such a line before any row cannot match the row pattern either, as its third
        // character is a space, and is reported as a failure.
        if (const auto more = goesOn.match(lines[line]); more.hasMatch() && !rows.isEmpty()) {
            rows.last().does = more.captured(1);
        } else if (const auto match = row.match(lines[line]); match.hasMatch()) {
            rows.append({match.captured(1), match.captured(2)});
        } else {
            ADD_FAILURE() << "not a row: " << lines[line].toStdString();
        }
    }
    return rows;
}

// The rows of the F1 box that the window shows.
QList<HelpRow> helpBoxRows(Frmice& frmice)
{
    ShowHelpBox(&frmice);
    auto* box = frmice.findChild<QMessageBox*>(QStringLiteral("HelpBox"));
    // An ASSERT cannot be used in a function that returns a value, so the failure is recorded here
    // and the null handled below.
    EXPECT_NE(box, nullptr);
    QList<HelpRow> rows;
    if (box == nullptr) {
        return rows;
    }
    // The lazy groups keep each match within one table row.
    static const QRegularExpression row(QStringLiteral("<tr><td><b>(.*?)</b></td><td>(.*?)</td></tr>"));
    for (auto match = row.globalMatch(box->text()); match.hasNext();) {
        const auto found = match.next();
        // Passing the cells through a document fragment turns entities back into characters, so
        // that the rows can equal those of the plain usage text.
        rows.append({QTextDocumentFragment::fromHtml(found.captured(1)).toPlainText(),
                     QTextDocumentFragment::fromHtml(found.captured(2)).toPlainText()});
    }
    box->close();
    return rows;
}

void removeTranslators()
{
    // findChildren returns a list of its own, so deleting a translator does not disturb the loop.
    // Only translators below the application object are found.
    for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}
}

TEST(WindowCommandsTest, EveryKeyOfTheWindowIsInAMenuThatShowsIt)
{
    WholeWindow window;
    const QList<QAction*> scene = menuOf(window.frmice.Picture1);
    const QList<QAction*> preview = menuOf(window.frmice.Pic2);
    // Counted so that the loop cannot pass by finding no action with a shortcut.
    int keys = 0;
    for (QAction* action : window.frmice.actions()) {
        if (action->shortcut().isEmpty()) {
            continue;
        }
        ++keys;
        SCOPED_TRACE(action->text().toStdString());
        EXPECT_TRUE(scene.contains(action) || preview.contains(action));
        // Qt can leave shortcuts out of context menus, so being in the menu does not yet mean that
        // the key is shown there.
        EXPECT_TRUE(action->isShortcutVisibleInContextMenu());
    }
    // Pictures, the journal's scenes, exploring, motion, help: F1 and Ctrl+Q are keys of the window as the others are.
    EXPECT_GE(keys, 14);
    // The whole menu in its order; an empty string stands for a separator.
    const QStringList expected = {
        QStringLiteral("Apri…"),
        QStringLiteral("Salva immagine…"),
        QStringLiteral("Salva in grande…"),
        QStringLiteral("Copia immagine"),
        QStringLiteral("Copia parametri"),
        QStringLiteral("Incolla parametri"),
        QString(),
        QStringLiteral("Scena precedente"),
        QStringLiteral("Scena successiva"),
        QStringLiteral("Diario"),
        QString(),
        QStringLiteral("Sorprendimi"),
        QStringLiteral("Varianti…"),
        QStringLiteral("Scena dal vivo"),
        QString(),
        QStringLiteral("Viaggio…"),
        QStringLiteral("Guarda crescere"),
        QString(),
        QStringLiteral("Guida"),
        QStringLiteral("Esci"),
    };
    EXPECT_EQ(textsOf(scene), expected);
    EXPECT_EQ(textsOf(preview), QStringList({QStringLiteral("Salva anteprima…"), QStringLiteral("Copia anteprima")}));
}

TEST(WindowCommandsTest, TheMenuCommandsDoWhatTheirKeysDo)
{
    WholeWindow window;
    const QList<QAction*> scene = menuOf(window.frmice.Picture1);
    // Finds an item by its shown text, skipping separators; null when there is none, which the
    // assertions catch before the trigger.
    const auto item = [&scene](const QString& text) -> QAction* {
        for (QAction* action : scene) {
            if (action != nullptr && action->text() == text) {
                return action;
            }
        }
        return nullptr;
    };
    QAction* help = item(QStringLiteral("Guida"));
    ASSERT_NE(help, nullptr);
    // The menu is already closed here: the action itself is triggered, without a click or a key.
    help->trigger();
    EXPECT_NE(window.frmice.findChild<QMessageBox*>(QStringLiteral("HelpBox")), nullptr);
    QAction* diary = item(QStringLiteral("Diario"));
    ASSERT_NE(diary, nullptr);
    diary->trigger();
    EXPECT_NE(window.controls->dialog(), nullptr);
}

TEST(WindowCommandsTest, TheHelpAndTheUsageListTheSameRowsWithEveryKey)
{
    WholeWindow window;
    const QList<HelpRow> box = helpBoxRows(window.frmice);
    const QList<HelpRow> english = usageRows(WindowUsage());
    // Two empty lists would agree with each other, so the box must have rows before the
    // comparisons mean anything.
    ASSERT_FALSE(box.isEmpty());
    // Only the number of rows can be compared here, since the two lists are in different
    // languages.
    EXPECT_EQ(english.size(), box.size());
    for (QAction* action : window.frmice.actions()) {
        if (action->shortcut().isEmpty()) {
            continue;
        }
        // Portable text keeps the key names in English whatever the locale, as the usage writes
        // them.
        const QString keys = action->shortcut().toString(QKeySequence::PortableText);
        SCOPED_TRACE(keys.toStdString());
        EXPECT_TRUE(std::any_of(english.begin(), english.end(),
                                [&keys](const HelpRow& row) { return row.keys.contains(keys); }));
    }

    // In Italian, --help prints the window's own rows.
    const QByteArray messages = qgetenv("LC_ALL");
    qputenv("LC_ALL", "it_IT.UTF-8");
    const bool installed = InstallProgramTranslation(*QCoreApplication::instance(), QStringLiteral("iceberg"),
                                                     QLocale(QLocale::Italian, QLocale::Italy));
    const QList<HelpRow> italian = usageRows(WindowUsage());
    removeTranslators();
    // A null value means that the variable was not set at all, which differs from set but empty,
    // so it is removed again and not set to nothing.
    if (messages.isNull()) {
        qunsetenv("LC_ALL");
    } else {
        qputenv("LC_ALL", messages);
    }
    // Asserted only after the clean-up, because a failed ASSERT leaves the test at once.
    ASSERT_TRUE(installed);
    EXPECT_EQ(italian, box);
}

TEST(WindowCommandsTest, TheFieldsReadTheDecimalSignsTheHelpNames)
{
    const struct {
        const char* name;
        QLocale locale;
    } locales[] = {
        {"C", QLocale::c()},
        {"English", QLocale(QLocale::English, QLocale::UnitedStates)},
        {"Italian", QLocale(QLocale::Italian, QLocale::Italy)},
        {"German", QLocale(QLocale::German, QLocale::Germany)},
        {"French", QLocale(QLocale::French, QLocale::France)},
        {"Swiss German", QLocale(QLocale::German, QLocale::Switzerland)},
        {"Arabic", QLocale(QLocale::Arabic, QLocale::Egypt)},
    };
    for (const auto& [name, locale] : locales) {
        SCOPED_TRACE(name);
        // Set before the window is built, and destroyed after it, so the window has this locale
        // for its whole life.
        const DefaultLocale shown(locale);
        Frmice frmice;
        frmice.show();
        QString fields;
        for (const HelpRow& row : helpBoxRows(frmice)) {
            if (row.keys == QLatin1String("Cx, Cy")) {
                fields = row.does;
            }
        }
        ASSERT_FALSE(fields.isEmpty());
        // For comma and point the expectation comes from the help itself: a sign must be read
        // exactly when its word is there. In Italian the last entry repeats the comma, and so
        // demands that it is read whatever the help says.
        const struct {
            QString sign;
            bool named;
        } signs[] = {
            {QStringLiteral(","), fields.contains(QLatin1String("virgola"))},
            {QStringLiteral("."), fields.contains(QLatin1String("punto"))},
            {locale.decimalPoint(), true}, // the locale's own, named or not, is read
        };
        for (const auto& [sign, named] : signs) {
            SCOPED_TRACE(sign.toStdString());
            // As typing does: the field reads its text at every change.
            frmice.Text1->setText(QStringLiteral("0.25"));
            // The 0.25 set before it clears the -0.75 a previous sign may have left, which would
            // otherwise make an unread sign look read. Both values are exact in binary, so the
            // comparison needs no tolerance.
            frmice.Text1->setText(QStringLiteral("-0") + sign + QStringLiteral("75"));
            EXPECT_EQ(frmice.parameters().Cx == -0.75, named) << fields.toStdString();
        }
        EXPECT_TRUE(fields.contains(QLatin1String("punto")));
        // A sign that is neither point nor comma has no word looked for above, so the help must
        // show the character itself.
        if (locale.decimalPoint() != QLatin1String(".") && locale.decimalPoint() != QLatin1String(",")) {
            EXPECT_TRUE(fields.contains(locale.decimalPoint())) << fields.toStdString();
        }
    }
}
