#include "recipe/SceneRecipe.h"
#include "window/Frmice.h"
#include "window/journal/Journal.h"
#include "window/journal/JournalControls.h"
#include "window/journal/JournalDialog.h"
#include "window/RestoreScene.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "support/DefaultLocale.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
// A shown window with a journal of its own in a temporary folder, its messages kept by the test.
class FrmiceJournalTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        QStandardPaths::setTestModeEnabled(true);
    }

    void open(const QString& path)
    {
        journal = std::make_unique<Journal>(path);
        controls = new JournalControls(frmice, *journal);
        controls->setTell([this](const QString& message) { messages.append(message); });
        frmice.show();
        frmice.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frmice));
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::AltModifier)
    {
        QTest::keyClick(&frmice, key, modifiers);
    }

    std::vector<JournalEntry> entries(bool onlyFavourites = false)
    {
        journal->waitForRecords();
        return journal->entries(onlyFavourites);
    }

    const DefaultLocale locale{QLocale::c()};
    QTemporaryDir folder;
    QStringList messages;
    Frmice frmice;
    std::unique_ptr<Journal> journal;
    JournalControls* controls = nullptr; // the window's
};
}

// Each scene drawn is recorded once; stepping back and forward restores them without recording them again.
TEST_F(FrmiceJournalTest, BackAndForwardThroughTheScenesDrawn)
{
    open(folder.filePath(QStringLiteral("journal.sqlite")));
    for (QPushButton* preset : {frmice.Command1, frmice.Command2, frmice.Command3}) {
        QTest::mouseClick(preset, Qt::LeftButton);
    }
    ASSERT_EQ(entries().size(), 3u);

    struct Step {
        Qt::Key key;
        const char* cx;
    };
    const Step steps[] = {
        {Qt::Key_Left, "-0.20000"},  {Qt::Key_Left, "-0.64100"},  {Qt::Key_Left, "-0.64100"},
        {Qt::Key_Right, "-0.20000"}, {Qt::Key_Right, "-0.01510"}, {Qt::Key_Right, "-0.01510"},
    };
    for (const Step& step : steps) {
        press(step.key);
        EXPECT_EQ(frmice.Text1->text().toStdString(), step.cx);
    }
    EXPECT_EQ(entries().size(), 3u);

    // A new scene after a step goes on top, and back from it is the scene before it.
    press(Qt::Key_Left);
    QTest::mouseClick(frmice.Check1, Qt::LeftButton);
    QTest::mouseClick(frmice.Iceberg, Qt::LeftButton);
    const std::vector<JournalEntry> four = entries();
    ASSERT_EQ(four.size(), 4u);
    const std::optional<SceneRecipe> newest = ReadSceneRecipe(four.front().recipe);
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->Cx, -0.2);
    EXPECT_FALSE(newest->HighQuality);
    press(Qt::Key_Left);
    EXPECT_EQ(frmice.Text1->text().toStdString(), "-0.01510");
    EXPECT_TRUE(frmice.Check1->isChecked());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
}

// An entry is labelled as the scene's pictures are, where the random sequence stood included: the text that
// copying the scene's parameters gives.
TEST_F(FrmiceJournalTest, AnEntryCarriesTheLabelOfTheScenesPictures)
{
    open(folder.filePath(QStringLiteral("journal.sqlite")));
    QTest::mouseClick(frmice.Check1, Qt::LeftButton); // low quality keeps the scenes short
    QStringList copied;
    for (QPushButton* preset : {frmice.Command1, frmice.Command2}) {
        QTest::mouseClick(preset, Qt::LeftButton);
        frmice.restoring().CopyParameters->trigger();
        copied.prepend(QGuiApplication::clipboard()->text()); // newest first, as the journal lists them
    }
    const std::vector<JournalEntry> recorded = entries();
    ASSERT_EQ(recorded.size(), 2u);
    for (std::size_t index = 0; index < recorded.size(); ++index) {
        EXPECT_EQ(recorded[index].recipe.toStdString(), copied[qsizetype(index)].toStdString());
    }
    const std::optional<SceneRecipe> newest = ReadSceneRecipe(recorded.front().recipe);
    ASSERT_TRUE(newest);
    EXPECT_TRUE(newest->Sequence.has_value() && *newest->Sequence > 0);
}

TEST_F(FrmiceJournalTest, TheDiaryRestoresStarsFiltersAndDeletes)
{
    open(folder.filePath(QStringLiteral("journal.sqlite")));
    QTest::mouseClick(frmice.Command4, Qt::LeftButton);
    QTest::mouseClick(frmice.Command5, Qt::LeftButton);
    journal->waitForRecords();
    // Also from a field, where Ctrl+H would otherwise erase a character.
    frmice.Text1->setFocus();
    const QString typed = frmice.Text1->text();
    QTest::keyClick(frmice.Text1, Qt::Key_H, Qt::ControlModifier);
    JournalDialog* diary = controls->dialog();
    ASSERT_NE(diary, nullptr);
    EXPECT_EQ(frmice.Text1->text(), typed);
    EXPECT_TRUE(diary->isVisible());
    EXPECT_FALSE(diary->isModal());
    EXPECT_EQ(diary->windowTitle().toStdString(), "Diario");
    ASSERT_EQ(diary->Scenes->count(), 2);
    EXPECT_FALSE(diary->Scenes->item(0)->icon().isNull());

    // The older scene, with Enter.
    diary->Scenes->setCurrentRow(1);
    diary->Scenes->setFocus();
    QTest::keyClick(diary->Scenes, Qt::Key_Return);
    EXPECT_EQ(frmice.Text1->text().toStdString(), "-0.82710");
    EXPECT_EQ(entries().size(), 2u);

    QTest::mouseClick(diary->Favourite, Qt::LeftButton);
    EXPECT_TRUE(diary->Scenes->item(1)->text().startsWith(QStringLiteral("★")));
    EXPECT_FALSE(diary->Scenes->item(0)->text().startsWith(QStringLiteral("★")));
    diary->OnlyFavourites->click();
    ASSERT_EQ(diary->Scenes->count(), 1);
    diary->OnlyFavourites->click();

    // Canc deletes the chosen scene.
    diary->Scenes->setCurrentRow(0);
    diary->Scenes->setFocus();
    QTest::keyClick(diary->Scenes, Qt::Key_Delete);
    const std::vector<JournalEntry> left = entries();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left[0].favourite);
    EXPECT_EQ(diary->Scenes->count(), 1);

    // A scene drawn while it is open appears in it.
    QTest::mouseClick(frmice.Command2, Qt::LeftButton);
    journal->waitForRecords();
    EXPECT_EQ(diary->Scenes->count(), 2);
}

// A journal that cannot be used costs one message; the window draws on, and steps do nothing.
TEST_F(FrmiceJournalTest, AnUnusableJournalIsToldOnce)
{
    const QString path = folder.filePath(QStringLiteral("journal.sqlite"));
    QFile garbage(path);
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(10000, 'g'));
    garbage.close();
    open(path);
    QTest::mouseClick(frmice.Command1, Qt::LeftButton);
    QTest::mouseClick(frmice.Command2, Qt::LeftButton);
    press(Qt::Key_Left);
    QCoreApplication::processEvents();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.constFirst().contains(QLatin1String("journal.sqlite.damaged-")))
        << messages.constFirst().toStdString();
    EXPECT_EQ(frmice.Text1->text().toStdString(), "-0.20000");
}
