#include "journal/Journal.h"
#include "window/RememberedFolders.h"
#include "window/journal/JournalDialog.h"
#include "window/journey/JourneyDialog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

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
