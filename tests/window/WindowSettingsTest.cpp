#include "files/FileNames.h"
#include "support/FolderSnapshot.h"
#include "journal/Journal.h"
#include "window/RememberedFolders.h"
#include "window/WindowSettings.h"
#include "window/journal/JournalDialog.h"
#include "window/journey/JourneyDialog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {
// The file every setting of the window is kept in, under XDG_CONFIG_HOME, the tests' own.
QSettings settingsFile()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("iceberg"),
                     QStringLiteral("iceberg"));
}

// Where an older build kept the journey dialog's journey.
QString oldJourneyFile()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("iceberg/journey.ini"));
}

const QString OldJourney = QStringLiteral(
    R"({"keyframes": [{"cx": -0.641, "cy": 0.347}, {"cx": -0.2, "cy": 0.7}, {"cx": 0.3, "cy": 0.5}], "fps": 24})");
}

// A user's settings from an older build, which named the Diario's size in Italian and kept the last journey in a
// file of its own, are found by the window the first time and kept under their own names from then on, so that a
// second start finds them too; what was kept since under the new names is not overwritten by the old.
TEST(WindowSettingsTest, AnOlderBuildsSettingsAreFoundAndKeptUnderTheirNames)
{
    QTemporaryDir folders;
    ASSERT_TRUE(folders.isValid());
    const QString pictures = folders.filePath(QStringLiteral("pictures"));
    const QString journeys = folders.filePath(QStringLiteral("journeys"));
    ASSERT_TRUE(QDir().mkpath(pictures) && QDir().mkpath(journeys));
    const QString oldFile = journeys + QStringLiteral("/old.iceberg.json");
    const QString newFile = journeys + QStringLiteral("/new.iceberg.json");
    const QString journalPath = folders.filePath(QStringLiteral("journal.sqlite"));

    struct Case {
        const char* name;
        bool keptSince; // the new names were written after the older build's
    };
    const Case cases[] = {{"only the older build's", false}, {"newer ones kept since", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            QSettings settings = settingsFile();
            settings.clear();
            settings.setValue(QStringLiteral("folders/pictures"), pictures);
            settings.setValue(QStringLiteral("folders/journeys"), journeys);
            settings.setValue(QStringLiteral("diario/size"), QSize(610, 430));
            if (c.keptSince) {
                settings.setValue(QStringLiteral("journal/size"), QSize(700, 500));
                settings.setValue(QStringLiteral("journey/file"), newFile);
            }
            QSettings old(oldJourneyFile(), QSettings::IniFormat);
            old.setValue(QStringLiteral("journey"), OldJourney);
            old.setValue(QStringLiteral("file"), oldFile);
            old.setValue(QStringLiteral("changed"), true);
        }
        ASSERT_TRUE(QFile::exists(oldJourneyFile()));

        for (const char* start : {"the first start", "the next start"}) {
            SCOPED_TRACE(start);
            EXPECT_EQ(RememberedFolderOf(RememberedFolder::Pictures), pictures);
            EXPECT_EQ(RememberedFolderOf(RememberedFolder::Journeys), journeys);
            Journal journal(journalPath);
            const JournalDialog diary(journal, nullptr);
            EXPECT_EQ(diary.size(), c.keptSince ? QSize(700, 500) : QSize(610, 430));
            const JourneyDialog dialog([] { return ParameterPoint{0.0, 0.0}; });
            EXPECT_EQ(dialog.journey().keyframes.size(), 3u);
            EXPECT_EQ(dialog.journey().fps, 24);
            EXPECT_EQ(dialog.filePath(), c.keptSince ? newFile : oldFile);
            EXPECT_TRUE(dialog.isWindowModified());
            journal.waitForRecords();

            // The old names are read once: they are gone, their values under the new ones.
            EXPECT_FALSE(QFile::exists(oldJourneyFile()));
            const QSettings settings = settingsFile();
            EXPECT_FALSE(settings.contains(QStringLiteral("diario/size")));
            EXPECT_EQ(settings.value(QStringLiteral("journal/size")).toSize(), diary.size());
            EXPECT_EQ(settings.value(QStringLiteral("journey/file")).toString(), dialog.filePath());
        }
    }
    settingsFile().clear();
}

// A folder and a journey's file kept for the next start come back under their own bytes, a name that is not UTF-8
// too, as that start reads the file (a copy read afresh, since a process keeps what it wrote in its own cache); a
// name that an older build kept as text still reads.
TEST(WindowSettingsTest, NamesAreKeptByTheirBytes)
{
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    const char* const names[] = {"viaggi", "viaggi\xfe\xff"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const QString folder = FileNameFromBytes(QFile::encodeName(base.path()) + '/' + QByteArray(name));
        ASSERT_EQ(MakeFolders(folder), 0);
        const QString journey = folder + QStringLiteral("/trip.iceberg.json");
        RememberFolderOf(RememberedFolder::Journeys, journey);
        KeepSetting(Setting::JourneyFile, FileNameSetting(journey));

        const QString copy = base.filePath(QStringLiteral("copy.conf"));
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(settingsFile().fileName(), copy));
        const QSettings next(copy, QSettings::IniFormat);
        EXPECT_EQ(FileNameBytes(FileNameOfSetting(next.value(SettingKey(Setting::JourneyFile)))),
                  FileNameBytes(journey));
        EXPECT_EQ(FileNameBytes(FileNameOfSetting(next.value(SettingKey(Setting::JourneysFolder)))),
                  FileNameBytes(folder));
        EXPECT_EQ(FileNameBytes(RememberedFolderOf(RememberedFolder::Journeys)), FileNameBytes(folder));
        // Qt cannot list such a folder to remove it with the rest.
        ::rmdir(FileNameBytes(folder).constData());
    }
    KeepSetting(Setting::JourneyFile, QStringLiteral("/old/trip.json"));
    EXPECT_EQ(FileNameOfSetting(KeptSetting(Setting::JourneyFile)), QStringLiteral("/old/trip.json"));
}

// The settings' file is read and written only as a regular file, or made where there is none: a link to a device,
// the way to keep no settings, a fifo and a loop of links keep nothing and give nothing, and stay as they are.
TEST(WindowSettingsTest, ASettingsNameThatIsNoRegularFileKeepsNothingAndStays)
{
    const QString path = settingsFile().fileName();
    const QByteArray name = QFile::encodeName(path);
    const QString folder = QFileInfo(path).path();
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a link to a device",
         [&] {
             // A device of the test's own where it may be made: one that was replaced would be /dev/null itself.
             if (root) {
                 ASSERT_EQ(::mknod(QFile::encodeName(folder + QStringLiteral("/null")).constData(), S_IFCHR | 0666,
                                   makedev(1, 3)),
                           0);
                 ASSERT_EQ(::symlink("null", name.constData()), 0);
             } else {
                 ASSERT_EQ(::symlink("/dev/null", name.constData()), 0);
             }
         }},
        {"a loop of links", [&] { ASSERT_EQ(::symlink("iceberg.conf", name.constData()), 0); }},
        {"a fifo", [&] { ASSERT_EQ(::mkfifo(name.constData(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile::remove(path);
        c.make();
        const FolderSnapshot before = SnapshotOf(folder);
        KeepSetting(Setting::JournalSize, QSize(700, 500));
        EXPECT_FALSE(KeptSetting(Setting::JournalSize).isValid());
        EXPECT_EQ(Described(SnapshotOf(folder)), Described(before));
        ::unlink(name.constData());
        ::unlink(QFile::encodeName(folder + QStringLiteral("/null")).constData());
    }
    KeepSetting(Setting::JournalSize, QSize(700, 500));
    EXPECT_EQ(KeptSetting(Setting::JournalSize).toSize(), QSize(700, 500));
    settingsFile().clear();
}
