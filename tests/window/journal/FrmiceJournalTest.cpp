#include "recipe/SceneRecipe.h"
#include "window/Frmice.h"
#include "journal/Journal.h"
#include "window/journal/JournalControls.h"
#include "window/journal/JournalDialog.h"
#include "window/journal/JournalModel.h"
#include "window/RestoreScene.h"
#include "window/SurfaceView.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "support/DefaultLocale.h"
#include "journal/FilledJournal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

namespace {
// Another program's hold of a journal: an exclusive transaction of its own connection, with a write in it, until
// it is given up.
class OtherProgramsLock {
public:
    explicit OtherProgramsLock(const QString& path)
        : database_(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Connection))
    {
        database_.setDatabaseName(path);
        held_ = database_.open() && QSqlQuery(database_).exec(QStringLiteral("BEGIN EXCLUSIVE"))
            && QSqlQuery(database_).exec(QStringLiteral("INSERT INTO scenes (recipe, drawn_at) VALUES ('other', 0)"));
    }
    ~OtherProgramsLock() { release(); }
    OtherProgramsLock(const OtherProgramsLock&) = delete;
    OtherProgramsLock& operator=(const OtherProgramsLock&) = delete;

    bool held() const { return held_; }
    // Rolls its write back and closes the connection; false when the rollback failed.
    bool release()
    {
        if (!database_.isValid()) {
            return true;
        }
        const bool rolledBack = !held_ || QSqlQuery(database_).exec(QStringLiteral("ROLLBACK"));
        held_ = false;
        database_.close();
        database_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(Connection);
        return rolledBack;
    }

private:
    static inline const QString Connection = QStringLiteral("other");
    QSqlDatabase database_;
    bool held_ = false;
};

// A shown window with a journal of its own in a temporary folder, its messages kept by the test.
class FrmiceJournalTest : public testing::Test {
protected:
    // The settings the Diario keeps, in a folder of the tests' own for the whole process, whatever Qt's test mode says.
    static void SetUpTestSuite()
    {
        static const QTemporaryDir settings;
        ASSERT_TRUE(settings.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
        settingsFolder = settings.path();
    }

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        QStandardPaths::setTestModeEnabled(true);
    }

    void open(const QString& path)
    {
        journal = std::make_unique<Journal>(path);
        controls = new JournalControls(frmice.shownScene(), *journal);
        controls->setTell([this](const QString& message) { messages.append(message); });
        frmice.show();
        frmice.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frmice));
    }

    // The presets 1 to 3 at low quality, which keeps the scenes short, each recorded.
    void drawThreeShortScenes()
    {
        QTest::mouseClick(frmice.Check1, Qt::LeftButton);
        for (QPushButton* preset : {frmice.Command1, frmice.Command2, frmice.Command3}) {
            QTest::mouseClick(preset, Qt::LeftButton);
        }
        ASSERT_EQ(entries().size(), 3u);
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::AltModifier)
    {
        QTest::keyClick(&frmice, key, modifiers);
    }

    void showDiary()
    {
        press(Qt::Key_H, Qt::ControlModifier);
        ASSERT_NE(controls->dialog(), nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(controls->dialog()));
        QCoreApplication::processEvents();
    }

    static QString caption(JournalDialog* diary, int row)
    {
        return diary->Rows->data(diary->Rows->index(row), Qt::DisplayRole).toString();
    }

    std::vector<JournalEntry> entries(bool onlyFavourites = false)
    {
        journal->waitForRecords();
        return journal->entries(onlyFavourites);
    }

    // What the journal's thread was given is done, and the Diario has heard of it.
    void settle() { journal->waitForRecords(); }

    static inline QString settingsFolder;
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
    EXPECT_EQ(newest->Quality, Quality::Low);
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
    ASSERT_EQ(diary->Rows->rowCount(), 2);
    EXPECT_FALSE(diary->Rows->data(diary->Rows->index(0), Qt::DecorationRole).value<QIcon>().isNull());

    // The older scene, with Enter.
    diary->Scenes->setCurrentIndex(diary->Rows->index(1));
    diary->Scenes->setFocus();
    QTest::keyClick(diary->Scenes, Qt::Key_Return);
    EXPECT_EQ(frmice.Text1->text().toStdString(), "-0.82710");
    EXPECT_EQ(entries().size(), 2u);

    QTest::mouseClick(diary->Favourite, Qt::LeftButton);
    settle();
    EXPECT_TRUE(caption(diary, 1).startsWith(QStringLiteral("★")));
    EXPECT_FALSE(caption(diary, 0).startsWith(QStringLiteral("★")));
    diary->OnlyFavourites->click();
    ASSERT_EQ(diary->Rows->rowCount(), 1);
    diary->OnlyFavourites->click();

    // Canc deletes the chosen scene from the journal at once, while the notice can still undo it.
    diary->Scenes->setCurrentIndex(diary->Rows->index(0));
    diary->Scenes->setFocus();
    QTest::keyClick(diary->Scenes, Qt::Key_Delete);
    EXPECT_TRUE(diary->Notice->isVisible());
    const std::vector<JournalEntry> left = entries();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left[0].favourite);
    EXPECT_EQ(diary->Rows->rowCount(), 1);

    // A scene drawn while it is open appears in it, on top.
    QTest::mouseClick(frmice.Command2, Qt::LeftButton);
    journal->waitForRecords();
    ASSERT_EQ(diary->Rows->rowCount(), 2);
    EXPECT_EQ(diary->Rows->entry(0)->id, entries().front().id);
    EXPECT_TRUE(caption(diary, 1).startsWith(QStringLiteral("★")));
}

// "Disegna" draws the chosen scene as Enter does. The Diario shows more than four rows at first, can be resized, and
// opens again at the size it was left at.
TEST_F(FrmiceJournalTest, TheDiaryDrawsWithItsButtonAndKeepsItsSize)
{
    open(folder.filePath(QStringLiteral("journal.sqlite")));
    QTest::mouseClick(frmice.Check1, Qt::LeftButton); // low quality keeps the scenes short
    for (QPushButton* preset : {frmice.Command4, frmice.Command5, frmice.Command1, frmice.Command2, frmice.Command3}) {
        QTest::mouseClick(preset, Qt::LeftButton);
    }
    journal->waitForRecords();
    showDiary();
    JournalDialog* diary = controls->dialog();
    ASSERT_EQ(diary->Rows->rowCount(), 5);
    EXPECT_GT(diary->Scenes->viewport()->height() / diary->Scenes->sizeHintForRow(0), 4);
    EXPECT_NE(diary->minimumSize(), diary->maximumSize());

    diary->Scenes->setCurrentIndex(diary->Rows->index(4));
    ASSERT_TRUE(diary->Draw->isVisible());
    QTest::mouseClick(diary->Draw, Qt::LeftButton);
    EXPECT_EQ(frmice.Text1->text().toStdString(), "-0.82710");

    const QSize chosen = diary->size() + QSize(37, 53);
    diary->resize(chosen);
    diary->close();
    JournalDialog again(*journal, &frmice);
    EXPECT_EQ(again.size(), chosen);
    QSettings kept(QStringLiteral("iceberg"), QStringLiteral("iceberg"));
    EXPECT_EQ(kept.fileName(), settingsFolder + QStringLiteral("/iceberg/iceberg.conf"));
    EXPECT_EQ(kept.value(QStringLiteral("journal/size")).toSize(), chosen);
}

// A deletion is made at once and undone by the notice's button or by Ctrl+Z, which put the scene back as it was, its
// thumbnail and star included; once the notice has gone or the Diario is closed it stays made. A favourite is
// deleted only when the user says yes.
TEST_F(FrmiceJournalTest, ADeletionCanBeUndoneAndAFavouriteIsAskedFirst)
{
    open(folder.filePath(QStringLiteral("journal.sqlite")));
    ASSERT_NO_FATAL_FAILURE(drawThreeShortScenes());
    showDiary();
    JournalDialog* diary = controls->dialog();
    QStringList questions;
    bool answer = false;
    diary->setAsk([&](const QString& question) {
        questions.append(question);
        return answer;
    });
    const std::int64_t newest = diary->Rows->entry(0)->id;
    const auto deleteNewest = [&] {
        diary->Scenes->setCurrentIndex(diary->Rows->index(0));
        diary->Scenes->setFocus();
        QTest::keyClick(diary->Scenes, Qt::Key_Delete);
    };

    struct Undoing {
        const char* name;
        std::function<void()> undo;
    };
    const Undoing undoings[] = {
        {"Annulla", [&] { QTest::mouseClick(diary->Undo, Qt::LeftButton); }},
        {"Ctrl+Z", [&] { QTest::keyClick(diary->Scenes, Qt::Key_Z, Qt::ControlModifier); }},
    };
    for (const Undoing& undoing : undoings) {
        SCOPED_TRACE(undoing.name);
        deleteNewest();
        EXPECT_EQ(diary->Rows->rowCount(), 2);
        EXPECT_TRUE(diary->Notice->isVisible());
        EXPECT_EQ(entries().size(), 2u);
        undoing.undo();
        EXPECT_FALSE(diary->Notice->isVisible());
        settle();
        ASSERT_EQ(diary->Rows->rowCount(), 3);
        EXPECT_EQ(diary->Rows->entry(0)->id, newest);
        EXPECT_EQ(diary->Scenes->currentIndex().row(), 0);
        EXPECT_EQ(entries().size(), 3u);
    }

    // Left alone, the notice goes, and the scene can no longer come back.
    diary->setUndoTime(std::chrono::milliseconds(50));
    deleteNewest();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !diary->Notice->isVisible(); }, 5000));
    EXPECT_EQ(entries().size(), 2u);
    QTest::keyClick(diary->Scenes, Qt::Key_Z, Qt::ControlModifier);
    settle();
    EXPECT_EQ(diary->Rows->rowCount(), 2);
    EXPECT_EQ(entries().size(), 2u);

    // A favourite: no, then yes; undone, it comes back with its star and thumbnail; closing the Diario ends the undo.
    diary->setUndoTime(JournalDialog::UndoTime);
    QTest::mouseClick(diary->Favourite, Qt::LeftButton);
    settle();
    ASSERT_TRUE(diary->Rows->entry(0)->favourite);
    const JournalEntry starred = entries().front();
    ASSERT_TRUE(starred.favourite);
    deleteNewest();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions.constFirst().contains(QStringLiteral("preferiti"))) << questions.constFirst().toStdString();
    EXPECT_EQ(diary->Rows->rowCount(), 2);
    EXPECT_FALSE(diary->Notice->isVisible());
    answer = true;
    deleteNewest();
    EXPECT_EQ(questions.size(), 2);
    EXPECT_EQ(diary->Rows->rowCount(), 1);
    EXPECT_EQ(entries().size(), 1u);
    QTest::keyClick(diary->Scenes, Qt::Key_Z, Qt::ControlModifier);
    settle();
    ASSERT_EQ(diary->Rows->rowCount(), 2);
    EXPECT_TRUE(diary->Rows->entry(0)->favourite);
    const std::vector<JournalEntry> back = entries();
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back.front().id, starred.id);
    EXPECT_EQ(back.front().recipe, starred.recipe);
    EXPECT_EQ(back.front().drawnAt, starred.drawnAt);
    EXPECT_EQ(back.front().thumbnail, starred.thumbnail);
    EXPECT_TRUE(back.front().favourite);
    deleteNewest();
    EXPECT_EQ(questions.size(), 3);
    diary->close();
    QTest::keyClick(diary->Scenes, Qt::Key_Z, Qt::ControlModifier);
    const std::vector<JournalEntry> left = entries();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_FALSE(left[0].favourite);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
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
    journal->waitForRecords();
    QCoreApplication::processEvents();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.constFirst().contains(QLatin1String("journal.sqlite.damaged-")))
        << messages.constFirst().toStdString();
    EXPECT_EQ(frmice.Text1->text().toStdString(), "-0.20000");
}

// A journal of many favourites opens in the Diario with a page of its rows read and the thumbnails of the rows in
// sight decoded; scrolling reads the next page, and the thumbnails kept stay bounded however far it goes.
TEST_F(FrmiceJournalTest, ALargeJournalIsReadAsItIsShown)
{
    const QString path = folder.filePath(QStringLiteral("journal.sqlite"));
    constexpr int Scenes = 200000;
    ASSERT_TRUE(FillJournal(path, Scenes, true, PlainThumbnail()));
    open(path);
    journal->waitForRecords();
    ASSERT_TRUE(journal->available()) << journal->problem().toStdString();
    showDiary();
    JournalDialog* diary = controls->dialog();
    JournalModel* rows = diary->Rows;

    EXPECT_EQ(rows->rowCount(), JournalModel::PageRows);
    ASSERT_TRUE(rows->entry(0));
    EXPECT_EQ(rows->entry(0)->drawnAt, Scenes - 1); // the newest
    EXPECT_TRUE(rows->entry(0)->thumbnail.isEmpty()); // read when shown, not with the rows
    const int inSight = diary->Scenes->viewport()->height() / diary->Scenes->sizeHintForRow(0) + 2;
    EXPECT_GT(rows->thumbnailsRead(), 0);
    EXPECT_LE(rows->thumbnailsRead(), inSight);

    // To the end of what is read, again and again: a page more each time, and a screenful more of thumbnails.
    constexpr int Scrolls = 6;
    for (int scroll = 0; scroll < Scrolls; ++scroll) {
        diary->Scenes->scrollToBottom();
        QCoreApplication::processEvents();
    }
    EXPECT_GE(rows->rowCount(), 2 * JournalModel::PageRows);
    EXPECT_LE(rows->rowCount(), (Scrolls + 1) * JournalModel::PageRows);
    EXPECT_LE(rows->thumbnailsRead(), (Scrolls + 1) * inSight);
    const int last = rows->rowCount() - 1;
    EXPECT_EQ(rows->entry(last)->drawnAt, Scenes - 1 - last); // no scene skipped or repeated

    // A row read late restores its scene like any other.
    diary->Scenes->setCurrentIndex(rows->index(last));
    diary->Scenes->setFocus();
    QTest::keyClick(diary->Scenes, Qt::Key_Return);
    EXPECT_EQ(frmice.Text1->text().toStdString(), "-0.64100");
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
}

// Another program holds the journal's lock while the window starts: the window shows and draws its first scene
// meanwhile, and once the lock is given up the journal opens and records that scene, with nothing told.
TEST_F(FrmiceJournalTest, ALockedJournalDoesNotDelayTheFirstScene)
{
    const QString path = folder.filePath(QStringLiteral("journal.sqlite"));
    ASSERT_TRUE(FillJournal(path, 0, false, QByteArray()));
    OtherProgramsLock lock(path);
    ASSERT_TRUE(lock.held());

    QSignalSpy drawn(&frmice, &Frmice::sceneDrawn);
    open(path);
    QTest::mouseClick(frmice.Command1, Qt::LeftButton);
    ASSERT_EQ(drawn.size(), 1);
    // Still waiting for the lock, told of nothing.
    EXPECT_FALSE(journal->available());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(lock.release());

    const std::vector<JournalEntry> recorded = entries();
    EXPECT_TRUE(journal->available()) << journal->problem().toStdString();
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded.front().recipe, WriteSceneRecipe(frmice.shownScene().recipe()));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
}

// A star past the favourites' bound is refused in a word, and the row stays as it was.
TEST_F(FrmiceJournalTest, AStarPastTheBoundIsRefused)
{
    const QString path = folder.filePath(QStringLiteral("journal.sqlite"));
    ASSERT_TRUE(FillJournal(path, JournalStore::KeptFavourites, true, PlainThumbnail()));
    open(path);
    QTest::mouseClick(frmice.Command2, Qt::LeftButton);
    journal->waitForRecords();
    showDiary();
    JournalDialog* diary = controls->dialog();
    ASSERT_GT(diary->Rows->rowCount(), 1);
    ASSERT_FALSE(diary->Rows->entry(0)->favourite);
    diary->Scenes->setCurrentIndex(diary->Rows->index(0));
    QTest::mouseClick(diary->Favourite, Qt::LeftButton);
    settle();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.constFirst().startsWith(QStringLiteral("Il diario tiene al più 10.000 preferiti")))
        << messages.constFirst().toStdString();
    EXPECT_FALSE(caption(diary, 0).startsWith(QStringLiteral("★")));
    EXPECT_FALSE(entries().front().favourite);

    // With a star taken away there is room for it.
    diary->Scenes->setCurrentIndex(diary->Rows->index(1));
    QTest::mouseClick(diary->Favourite, Qt::LeftButton);
    diary->Scenes->setCurrentIndex(diary->Rows->index(0));
    QTest::mouseClick(diary->Favourite, Qt::LeftButton);
    settle();
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(caption(diary, 0).startsWith(QStringLiteral("★")));
    EXPECT_TRUE(entries().front().favourite);
}

// Clicks on "★ Preferito" quicker than the journal's replies each take back the one before: the scene ends as the
// last click asked, in the row and in the journal.
TEST_F(FrmiceJournalTest, QuickStarClicksToggleFromTheLastAsked)
{
    open(folder.filePath(QStringLiteral("journal.sqlite")));
    ASSERT_NO_FATAL_FAILURE(drawThreeShortScenes());
    showDiary();
    JournalDialog* diary = controls->dialog();
    ASSERT_EQ(diary->Rows->rowCount(), 3);

    struct Case {
        int clicks;
        bool starred;
    };
    const Case cases[] = {{1, true}, {2, false}, {3, true}};
    for (int row = 0; row < 3; ++row) {
        const Case& c = cases[row];
        SCOPED_TRACE(c.clicks);
        diary->Scenes->setCurrentIndex(diary->Rows->index(row));
        // A click does not run the event loop: no reply of the journal's comes between them.
        for (int click = 0; click < c.clicks; ++click) {
            QTest::mouseClick(diary->Favourite, Qt::LeftButton);
        }
        settle();
        EXPECT_EQ(caption(diary, row).startsWith(QStringLiteral("★")), c.starred);
        EXPECT_EQ(entries()[std::size_t(row)].favourite, c.starred);
    }

    // Once the replies are in, a click goes from what the journal has.
    diary->Scenes->setCurrentIndex(diary->Rows->index(1));
    QTest::mouseClick(diary->Favourite, Qt::LeftButton);
    settle();
    EXPECT_TRUE(entries()[1].favourite);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
}

// Another program holds the journal's write lock: a star, a deletion, the filter of favourites and a step return at
// once, with nothing told and the journal still in use; once the lock is given up the journal has them, the Diario
// shows what the journal has, and the step goes over the scene deleted.
TEST_F(FrmiceJournalTest, StarsAndDeletionsWaitForNoLockOnTheEventThread)
{
    const QString path = folder.filePath(QStringLiteral("journal.sqlite"));
    open(path);
    ASSERT_NO_FATAL_FAILURE(drawThreeShortScenes());
    const std::vector<JournalEntry> drawn = entries();
    showDiary();
    JournalDialog* diary = controls->dialog();
    ASSERT_EQ(diary->Rows->rowCount(), 3);
    diary->Scenes->setCurrentIndex(diary->Rows->index(2));
    QTest::mouseClick(diary->Draw, Qt::LeftButton);
    ASSERT_EQ(frmice.Text1->text().toStdString(), "-0.64100");

    OtherProgramsLock lock(path);
    ASSERT_TRUE(lock.held());

    QTest::mouseClick(diary->Favourite, Qt::LeftButton);
    diary->Scenes->setCurrentIndex(diary->Rows->index(1));
    QTest::mouseClick(diary->Delete, Qt::LeftButton);
    diary->OnlyFavourites->click();
    controls->StepForward->trigger();
    QCoreApplication::processEvents();
    // Handed over, not made: the row has no star yet, the filter waits to read the rows, the step to draw.
    EXPECT_TRUE(journal->changing());
    EXPECT_FALSE(diary->Rows->entry(1)->favourite);
    EXPECT_EQ(diary->Rows->rowCount(), 2);
    EXPECT_EQ(frmice.Text1->text().toStdString(), "-0.64100");
    EXPECT_TRUE(journal->available());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(lock.release());

    settle();
    EXPECT_FALSE(journal->changing());
    const std::vector<JournalEntry> left = entries();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].id, drawn[0].id);
    EXPECT_FALSE(left[0].favourite);
    EXPECT_EQ(left[1].id, drawn[2].id);
    EXPECT_TRUE(left[1].favourite);
    EXPECT_EQ(frmice.Text1->text().toStdString(), "-0.01510");
    ASSERT_EQ(diary->Rows->rowCount(), 1);
    EXPECT_EQ(diary->Rows->entry(0)->id, drawn[2].id);
    EXPECT_TRUE(caption(diary, 0).startsWith(QStringLiteral("★")));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
}

// A scene restored from the journal, from the Diario or a step back, is the picture recorded, its stars and sea
// where they were, and its record is the entry's; a new scene after it goes on with the sequence.
TEST_F(FrmiceJournalTest, ARestoreDrawsTheRecordedScene)
{
    open(folder.filePath(QStringLiteral("journal.sqlite")));
    QTest::mouseClick(frmice.Check1, Qt::LeftButton); // low quality keeps the scenes short
    QTest::mouseClick(frmice.Command1, Qt::LeftButton);
    const QImage first = frmice.Picture1->surface().snapshot();
    QTest::mouseClick(frmice.Command2, Qt::LeftButton);
    const QImage second = frmice.Picture1->surface().snapshot();
    QTest::mouseClick(frmice.Command3, Qt::LeftButton);
    const std::vector<JournalEntry> drawn = entries();
    ASSERT_EQ(drawn.size(), 3u);
    showDiary();
    JournalDialog* diary = controls->dialog();
    ASSERT_EQ(diary->Rows->rowCount(), 3);

    struct Restore {
        const char* how;
        std::function<void()> restore;
        QImage picture;
        const JournalEntry& entry;
    };
    const Restore restores[] = {
        {"Disegna on the oldest",
         [&] {
             diary->Scenes->setCurrentIndex(diary->Rows->index(2));
             QTest::mouseClick(diary->Draw, Qt::LeftButton);
         },
         first, drawn[2]},
        {"a step forward from it", [&] { controls->StepForward->trigger(); }, second, drawn[1]},
    };
    for (const Restore& restore : restores) {
        SCOPED_TRACE(restore.how);
        restore.restore();
        EXPECT_EQ(WriteSceneRecipe(frmice.shownScene().recipe()).toStdString(), restore.entry.recipe.toStdString());
        EXPECT_TRUE(frmice.Picture1->surface().snapshot() == restore.picture);
    }
    EXPECT_EQ(entries().size(), 3u);
}

// "Esporta preferiti…" writes the favourites' parameter texts, one a line, newest first, each read back as the
// favourite's own scene; the folder is kept for the next export and the notice says what was written. A failure is
// one line, and no file is left.
TEST_F(FrmiceJournalTest, TheFavouritesAreExportedAsParameterTexts)
{
    open(folder.filePath(QStringLiteral("journal.sqlite")));
    QTest::mouseClick(frmice.Check1, Qt::LeftButton); // low quality keeps the scenes short
    showDiary();
    JournalDialog* diary = controls->dialog();
    QStringList suggested;
    QString chosen;
    diary->setChooseFile([&](const QString& suggestion) {
        suggested.append(suggestion);
        return chosen;
    });
    const auto exportTo = [&](const QString& path) {
        chosen = path;
        messages.clear();
        QTest::mouseClick(diary->ExportFavourites, Qt::LeftButton);
        settle();
    };

    // With no favourite there is nothing to write.
    QTest::mouseClick(frmice.Command1, Qt::LeftButton);
    settle();
    const QString none = folder.filePath(QStringLiteral("none.txt"));
    exportTo(none);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.constFirst().contains(QStringLiteral("non ha preferiti")))
        << messages.constFirst().toStdString();
    EXPECT_FALSE(QFile::exists(none));

    for (QPushButton* preset : {frmice.Command2, frmice.Command3, frmice.Command4, frmice.Command5}) {
        QTest::mouseClick(preset, Qt::LeftButton);
    }
    settle();
    ASSERT_EQ(diary->Rows->rowCount(), 5);
    for (int row : {0, 2, 4}) {
        diary->Scenes->setCurrentIndex(diary->Rows->index(row));
        QTest::mouseClick(diary->Favourite, Qt::LeftButton);
    }
    // The last star is on its way when the export starts: it is in the file all the same.
    const QString path = folder.filePath(QStringLiteral("preferiti.txt"));
    exportTo(path);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    ASSERT_FALSE(suggested.isEmpty());
    EXPECT_TRUE(suggested.constLast().endsWith(QStringLiteral("preferiti.txt"))) << suggested.constLast().toStdString();
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = written.readAll().split('\n');
    const std::vector<JournalEntry> favourites = entries(true);
    ASSERT_EQ(favourites.size(), 3u);
    ASSERT_EQ(lines.size(), 4); // the last line ends too
    EXPECT_TRUE(lines.constLast().isEmpty());
    for (std::size_t index = 0; index < favourites.size(); ++index) {
        const QString line = QString::fromUtf8(lines[qsizetype(index)]);
        const std::optional<SceneRecipe> read = ReadSceneRecipe(line);
        ASSERT_TRUE(read) << line.toStdString();
        EXPECT_EQ(*read, *ReadSceneRecipe(favourites[index].recipe));
        EXPECT_TRUE(read->Sequence.has_value());
    }
    auto* notice = diary->findChild<QLabel*>(QStringLiteral("SaveNotice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->toolTip().toStdString(),
              QStringLiteral("Salvato in %1 (3 preferiti)").arg(QDir::toNativeSeparators(path)).toStdString());

    // The next export is suggested in the folder of this one.
    const QTemporaryDir other;
    exportTo(QString());
    EXPECT_EQ(suggested.constLast(), QDir(folder.path()).filePath(QStringLiteral("preferiti.txt")));

    struct Failure {
        const char* what;
        QString path;
    };
    const Failure failures[] = {
        {"a folder", other.path()},
        {"a missing folder", folder.filePath(QStringLiteral("missing/preferiti.txt"))},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.what);
        exportTo(failure.path);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages.constFirst().startsWith(QStringLiteral("I preferiti non sono stati esportati in «")))
            << messages.constFirst().toStdString();
        EXPECT_FALSE(messages.constFirst().contains(QLatin1Char('\n')));
    }
    EXPECT_TRUE(QDir(other.path()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("missing"))));
}
