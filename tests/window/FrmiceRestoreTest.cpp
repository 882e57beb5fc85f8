#include "journey/JourneyFile.h"
#include "recipe/PictureRecipe.h"
#include "journey/JourneyExport.h"
#include "window/journey/JourneyDialog.h"
#include "window/Frmice.h"
#include "window/pictures/PictureActions.h"
#include "window/RestoreScene.h"
#include "window/SurfaceView.h"
#include "window/WindowCommandLine.h"
#include "render/RenderCommand.h"
#include "surface/BasePictures.h"
#include "files/FileNames.h"
#include "files/PictureFile.h"
#include "files/PictureMetadata.h"
#include "surface/UniformRandom.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "support/PictureComparison.h"
#include "support/Arguments.h"
#include "support/DefaultLocale.h"
#include "support/ProgramRun.h"
#include "support/LibraryPictures.h"
#include "support/SceneSupport.h"
#include "window_support/LibraryItalian.h"
#include "window_support/ScriptedDialogs.h"
#include "window_support/WindowTestSupport.h"
#include "support/ShortTrip.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <deque>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
class ScriptedRestoreDialogs : public RestoreDialogs {
public:
    ScriptedRestoreDialogs(std::deque<QString>& files, QStringList& messages)
        : files_(files)
        , messages_(messages)
    {
    }
    QString chooseFile(QWidget*) override
    {
        if (files_.empty()) {
            return QString();
        }
        QString file = files_.front();
        files_.pop_front();
        return file;
    }
    void tell(QWidget*, const QString&, const QString& message) override { messages_.append(message); }

private:
    std::deque<QString>& files_;
    QStringList& messages_;
};

// CommandLine: a picture's name given to the program; LauncherUrl: its file: URL, as a desktop launcher gives it;
// Link: a parameter text given to the program as a link.
enum class Source { Open, Drop, Paste, CommandLine, LauncherUrl, Link };

class FrmiceRestoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        frmice.restoring().setDialogs(std::make_unique<ScriptedRestoreDialogs>(files, messages));
        frmice.show();
        frmice.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frmice));
    }

    // QTemporaryDir removes names as UTF-8 and leaves the folder behind when one is not: those go by their bytes.
    void TearDown() override
    {
        for (const QString& name : FolderNames(folder.path())) {
            ::unlink(FileNameBytes(folder.filePath(name)).constData());
        }
    }

    QString savedPicture(const char* name, const SceneRecipe& recipe)
    {
        QImage picture(20, 20, QImage::Format_RGB32);
        picture.fill(Qt::darkBlue);
        LabelPicture(picture, recipe);
        const QString path = folder.filePath(FileNameFromBytes(name));
        EXPECT_EQ(FailureText(SavePictureFile(path, picture, *PictureFormatFor(path))).toStdString(), "");
        return path;
    }

    void drop(const QString& path)
    {
        QMimeData data;
        // As a file manager gives it: the name's bytes, percent-encoded, whether or not they are UTF-8.
        data.setUrls({QUrl::fromEncoded("file://" + FileNameBytes(path).toPercentEncoding("/"))});
        const QPoint centre = frmice.rect().center();
        QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&frmice, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent event(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&frmice, &event);
        EXPECT_TRUE(event.isAccepted());
    }

    // Restores through one of the ways a user has; true when a scene was drawn. One that is not expected to draw
    // is given the events that follow it, where a drop restores, and no more.
    bool restore(Source source, const QString& pathOrText, bool expectScene = true)
    {
        QSignalSpy drawn(&frmice, &Frmice::sceneDrawn);
        switch (source) {
        case Source::Open:
            files.push_back(pathOrText);
            QTest::keyClick(&frmice, Qt::Key_O, Qt::ControlModifier);
            break;
        case Source::Drop:
            drop(pathOrText);
            break;
        case Source::Paste:
            QGuiApplication::clipboard()->setText(pathOrText);
            QTest::keyClick(&frmice, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
            break;
        case Source::CommandLine: {
            // As main has them, bytes.
            const QByteArray path = FileNameBytes(pathOrText);
            const char* const argv[] = {"iceberg", "--", path.constData()};
            frmice.restoring().restoreFromArguments(WindowFileArguments(WindowArgumentsOf(3, argv)));
            break;
        }
        case Source::LauncherUrl: {
            // The bytes of the name, percent-encoded, as a launcher gives them.
            const QByteArray url = "file://" + FileNameBytes(pathOrText).toPercentEncoding("/");
            const char* const argv[] = {"iceberg", url.constData()};
            frmice.restoring().restoreFromArguments(WindowFileArguments(WindowArgumentsOf(2, argv)));
            break;
        }
        case Source::Link:
            frmice.restoring().restoreFromArguments(WindowFileArguments({pathOrText}));
            break;
        }
        if (!expectScene) {
            QCoreApplication::processEvents();
            return !drawn.isEmpty();
        }
        return !drawn.isEmpty() || drawn.wait(30000);
    }

    const DefaultLocale locale{QLocale::c()};
    const LibraryItalian italian;
    QTemporaryDir folder;
    std::deque<QString> files;
    QStringList messages;
    Frmice frmice;
};
}

// Every way in sets c and the quality as a preset does: the fields, the box, the preview and the scene, which is drawn
// from where the recorded sequence stood, where the text tells it, and otherwise from where the window's stands.
TEST_F(FrmiceRestoreTest, EachSourceRestoresItsScene)
{
    struct Case {
        Source source;
        const char* file; // nullptr: the recipe as text
        SceneRecipe recipe;
        const char* cx;
        const char* cy;
    };
    const Case cases[] = {
        {Source::Open, "open.png", {-0.2, 0.7, Quality::Low, 4, 9, QString()}, "-0.20000", "0.70000"},
        {Source::Drop, "drop.webp", {-0.8271, 0.103, Quality::High, 1, std::nullopt, QString()}, "-0.82710", "0.10300"},
        {Source::Drop, "drop\xfd.png", {-0.2, 0.7, Quality::Low, 1, 5, QString()}, "-0.20000", "0.70000"},
        {Source::Paste, nullptr, {-0.0151, -0.75598, Quality::Low, 1, std::nullopt, QString()}, "-0.01510", "-0.75598"},
        {Source::CommandLine, "argument.jpg", {-0.72483, -0.17617, Quality::High, 2, 1, QString()}, "-0.72483", "-0.17617"},
        // A name that is not UTF-8, as a shell gives it.
        {Source::CommandLine, "argument\xff.png", {-0.641, 0.347, Quality::Low, 1, 3, QString()}, "-0.64100", "0.34700"},
        {Source::LauncherUrl, "a b%20c.tif", {0.285, 0.0105, Quality::Low, 1, 3, QString()}, "0.28500", "0.01050"},
        {Source::LauncherUrl, "url\xfe.png", {-0.2, 0.7, Quality::Low, 1, 5, QString()}, "-0.20000", "0.70000"},
        {Source::Link, nullptr, {-0.641, 0.347, Quality::High, 1, std::nullopt, QString()}, "-0.64100", "0.34700"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cx);
        const QString source = c.file ? savedPicture(c.file, c.recipe) : WriteSceneRecipe(c.recipe);
        RestartUniformRandom();
        ASSERT_TRUE(restore(c.source, source)) << messages.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(frmice.Text1->text().toStdString(), c.cx);
        EXPECT_EQ(frmice.Text2->text().toStdString(), c.cy);
        EXPECT_EQ(frmice.Check1->isChecked(), c.recipe.Quality == Quality::High);
        const FractalParameters expected = ParametersOf(c.recipe);
        EXPECT_EQ(frmice.parameters().Cx, expected.Cx);
        EXPECT_EQ(frmice.parameters().Cy, expected.Cy);
        EXPECT_EQ(frmice.parameters().GridStep, expected.GridStep);
        DrawingSurface map = MakeMapSurface();
        ResetSurface(map);
        SetPoint(map, float((expected.Cx + 2.0) * map.width() / 2.5), float((1.25 - expected.Cy) * map.height() / 2.5));
        EXPECT_TRUE(SamePicture(frmice.PicM->surface().snapshot(), map.snapshot()));
        const RenderedPictures library = LibraryPictures(expected);
        EXPECT_TRUE(SamePicture(frmice.Pic2->surface().snapshot(), library.preview));
        const QImage scene = c.recipe.Sequence ? RenderPictures(expected, 1, *c.recipe.Sequence)->scene : library.scene;
        EXPECT_TRUE(SamePicture(frmice.Picture1->surface().snapshot(), scene));
        if (c.file) {
            // QTemporaryDir would not find a name that is not UTF-8 to remove it.
            ::unlink(FileNameBytes(source).constData());
        }
    }
}

// A picture reopened is the picture saved: the same pixels as the file and as iceberg-render --from gives it, and
// the sequence goes on from there as it went on after the saved scene.
TEST_F(FrmiceRestoreTest, AReopenedPictureIsThePictureSaved)
{
    ScriptedDialogs::Record asked;
    auto scripted = std::make_unique<ScriptedDialogs>(asked);
    ScriptedDialogs& saving = *scripted;
    frmice.pictureActions().setDialogs(std::move(scripted));
    QTest::mouseClick(frmice.Command3, Qt::LeftButton); // so that the saved scene does not begin the sequence
    QTest::mouseClick(frmice.Command1, Qt::LeftButton);
    const QString saved = folder.filePath(QStringLiteral("saved.png"));
    saving.files.push_back(saved);
    QTest::keyClick(&frmice, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(&frmice, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QString copied = QGuiApplication::clipboard()->text();
    QTest::mouseClick(frmice.Iceberg, Qt::LeftButton);
    const QImage next = frmice.Picture1->surface().snapshot();

    const QImage file(saved);
    ASSERT_FALSE(file.isNull());
    const ProgramRun render = RunProgram(QStringLiteral(ICEBERG_BINARY_DIR "/iceberg-render"),
                                         {QStringLiteral("--from"), saved, QStringLiteral("--scene"),
                                          folder.filePath(QStringLiteral("render.png"))},
                                         folder.path());
    ASSERT_EQ(render.exitCode, 0) << render.err.toStdString();
    const QImage rendered(folder.filePath(QStringLiteral("render.png")));
    EXPECT_TRUE(SamePicture(rendered, file));

    const struct {
        Source source;
        QString pathOrText;
    } cases[] = {
        {Source::Open, saved},
        {Source::Drop, saved},
        {Source::CommandLine, saved},
        {Source::Paste, copied},
        // "Copia parametri" gives a link to share.
        {Source::Link, copied},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.source));
        QTest::mouseClick(frmice.Command4, Qt::LeftButton);
        ASSERT_TRUE(restore(c.source, c.pathOrText));
        EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(SamePicture(frmice.Picture1->surface().snapshot(), file));
        QTest::mouseClick(frmice.Iceberg, Qt::LeftButton);
        EXPECT_TRUE(SamePicture(frmice.Picture1->surface().snapshot(), next));
    }
}

// A video carrying its journey opens the journey dialog with it, and leaves the scene as it is.
TEST_F(FrmiceRestoreTest, AJourneyVideoOpensTheJourneyDialog)
{
    const Journey journey = ShortTrip(2, 5);
    const struct {
        Source source;
        const char* file;
        double cx; // of the keyframe that makes each journey its own
    } cases[] = {
        {Source::Open, "trip.mp4", -0.8271},
        {Source::Drop, "trip.apng", 0.285},
        {Source::CommandLine, "trip.webp", -0.0151},
    };
    const FractalParameters before = frmice.parameters();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Journey carried = journey;
        carried.keyframes.push_back({c.cx, 0.1});
        const QString path = folder.filePath(QLatin1String(c.file));
        ASSERT_EQ(ExportJourneyVideo(carried, path, *VideoFormatFor(path), nullptr).toStdString(), "");
        EXPECT_FALSE(restore(c.source, path, false));
        EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
        auto* dialog = frmice.findChild<JourneyDialog*>(QStringLiteral("JourneyDialog"));
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(JourneyJson(dialog->journey()).toStdString(), JourneyJson(carried).toStdString());
        EXPECT_EQ(frmice.parameters().Cx, before.Cx);
        EXPECT_EQ(frmice.parameters().Cy, before.Cy);
    }
}

// Ctrl+O's own dialog lists what the window opens by kind: each name is taken by the group of its kind, by the
// first group, which the dialog opens with, and by the last, every file.
TEST_F(FrmiceRestoreTest, TheOpenDialogListsEachKindItOpens)
{
    QStringList filters;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            filters = dialog->nameFilters();
            dialog->reject();
        }
    });
    poll.start(20);
    EXPECT_EQ(RestoreDialogs().chooseFile(&frmice), QString());
    ASSERT_GE(filters.size(), 2);
    EXPECT_EQ(filters.constLast().toStdString(), "Tutti i file (*)");

    // Whether the group named group takes the file name.
    const auto takes = [&filters](const char* group, const QString& name) {
        for (const QString& filter : filters) {
            if (!filter.startsWith(QLatin1String(group) + QLatin1String(" ("))) {
                continue;
            }
            const QString patterns = filter.section(QLatin1Char('('), 1).chopped(1);
            for (const QString& pattern : patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern))
                        .match(name)
                        .hasMatch()) {
                    return true;
                }
            }
        }
        return false;
    };
    struct Case {
        const char* name;
        const char* group;
    };
    const Case cases[] = {
        {"scena.png", "Immagini"},          {"scena.jpeg", "Immagini"}, {"scena.tif", "Immagini"},
        {"scena.webp", "Immagini"},         {"viaggio.mp4", "Video"},   {"viaggio.webm", "Video"},
        {"viaggio.gif", "Video"},           {"viaggio.apng", "Video"},  {"viaggio.png", "Video"},
        {"viaggio.iceberg.json", "Viaggi"}, {"viaggio.json", "Viaggi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(takes(c.group, QString::fromUtf8(c.name)));
        EXPECT_TRUE(takes("Tutti i file", QString::fromUtf8(c.name)));
        EXPECT_TRUE(takes("Immagini, video e viaggi", QString::fromUtf8(c.name)));
    }
    // The group the dialog opens with lists every kind.
    EXPECT_TRUE(filters.constFirst().startsWith(QLatin1String("Immagini, video e viaggi (")));
    EXPECT_FALSE(takes("Immagini", QStringLiteral("viaggio.iceberg.json")));
    EXPECT_FALSE(takes("Viaggi", QStringLiteral("scena.png")));
}

// A journey file opens the journey dialog on it, whatever its name, by every way in: the dialog then saves to it.
// One that does not read is one message naming it and its cause; the dialog is not shown and the scene stays.
TEST_F(FrmiceRestoreTest, AJourneyFileOpensTheJourneyDialog)
{
    const auto put = [this](const char* name, const QByteArray& contents) {
        const QString path = folder.filePath(QLatin1String(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        return path;
    };
    const Journey journey = ShortTrip(2, 5);
    const FractalParameters before = frmice.parameters();
    const QImage sceneBefore = frmice.Picture1->surface().snapshot();
    const auto dialog = [this] { return frmice.findChild<JourneyDialog*>(QStringLiteral("JourneyDialog")); };

    const struct {
        Source source;
        const char* file;
        const char* told; // in the one message; nullptr: it opens
    } refused[] = {
        {Source::CommandLine, "broken.iceberg.json", "keyframes"},
        {Source::Drop, "text.json", "JSON"},
    };
    put("broken.iceberg.json", R"({"keyframes": 3})");
    put("text.json", "[1, 2");
    for (const auto& c : refused) {
        SCOPED_TRACE(c.file);
        messages.clear();
        EXPECT_FALSE(restore(c.source, folder.filePath(QLatin1String(c.file)), false));
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages.constFirst().startsWith(
            QStringLiteral("Il viaggio «%1» non si può aprire: ")
                .arg(QDir::toNativeSeparators(folder.filePath(QLatin1String(c.file))))))
            << messages.constFirst().toStdString();
        EXPECT_TRUE(messages.constFirst().contains(QLatin1String(c.told))) << messages.constFirst().toStdString();
        EXPECT_TRUE(dialog() == nullptr || !dialog()->isVisible());
        EXPECT_TRUE(SamePicture(frmice.Picture1->surface().snapshot(), sceneBefore));
    }

    const struct {
        Source source;
        const char* file;
        double cx; // of the keyframe that makes each journey its own
    } cases[] = {
        // First, while the window is active: offscreen, the window is not given the keys again once the dialog
        // has been active.
        {Source::Open, "opened.json", -0.0151},
        {Source::CommandLine, "trip.iceberg.json", -0.8271},
        {Source::LauncherUrl, "launched.iceberg.json", 0.285},
        {Source::Drop, "dropped.iceberg.json", -0.72483},
        // Work in progress opens to be finished.
        {Source::CommandLine, "named.png", std::nan("")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        messages.clear();
        Journey own = journey;
        if (std::isnan(c.cx)) {
            own.keyframes.pop_back();
        } else {
            own.keyframes.push_back({c.cx, 0.1});
        }
        const QString path = put(c.file, JourneyJson(own));
        // Each opening shows the dialog.
        if (dialog() != nullptr) {
            dialog()->hide();
        }
        EXPECT_FALSE(restore(c.source, path, false));
        EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
        ASSERT_NE(dialog(), nullptr);
        EXPECT_TRUE(dialog()->isVisible());
        EXPECT_EQ(JourneyJson(dialog()->journey()).toStdString(), JourneyJson(own).toStdString());
        EXPECT_EQ(dialog()->filePath(), path);
        EXPECT_EQ(frmice.parameters().Cx, before.Cx);
        EXPECT_EQ(frmice.parameters().Cy, before.Cy);
    }
}

// Of several files given to the window the first is opened, or told when it does not open, and one notice over the
// window names the others, which are not opened. A single one brings no notice.
TEST_F(FrmiceRestoreTest, OfSeveralArgumentsTheFirstIsOpenedAndTheOthersNamed)
{
    const SceneRecipe first{-0.2, 0.7, Quality::Low, 1, 4, QString()};
    const SceneRecipe second{-0.8271, 0.103, Quality::High, 1, 2, QString()};
    const QString a = savedPicture("a.png", first);
    const QString b = savedPicture("b.png", second);
    const QString link = WriteSceneRecipe(second);
    const QString missing = folder.filePath(QStringLiteral("missing.png"));
    const auto notice = [this] { return frmice.findChild<QLabel*>(QStringLiteral("SaveNotice")); };
    const auto shownNotice = [&notice]() -> std::string {
        return notice() != nullptr && notice()->isVisible() ? notice()->toolTip().toStdString() : std::string();
    };

    QSignalSpy drawn(&frmice, &Frmice::sceneDrawn);
    RestartUniformRandom();
    EXPECT_TRUE(frmice.restoring().restoreFromArguments({a}));
    EXPECT_EQ(shownNotice(), "");
    ASSERT_TRUE(!drawn.isEmpty() || drawn.wait(30000));
    const QImage sceneOfA = frmice.Picture1->surface().snapshot();

    QTest::mouseClick(frmice.Command4, Qt::LeftButton);
    drawn.clear();
    RestartUniformRandom();
    EXPECT_TRUE(frmice.restoring().restoreFromArguments({a, b, link}));
    EXPECT_EQ(shownNotice(),
              QStringLiteral("Si apre un file alla volta; non aperti: «%1», «%2»")
                  .arg(QDir::toNativeSeparators(b), link)
                  .toStdString());
    ASSERT_TRUE(!drawn.isEmpty() || drawn.wait(30000));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(SamePicture(frmice.Picture1->surface().snapshot(), sceneOfA));
    EXPECT_EQ(frmice.Text1->text().toStdString(), "-0.20000");

    // The first does not open: it is told, the others are named, and the scene stays.
    QTest::mouseClick(frmice.Command4, Qt::LeftButton);
    const QImage sceneBefore = frmice.Picture1->surface().snapshot();
    EXPECT_FALSE(frmice.restoring().restoreFromArguments({missing, b}));
    QCoreApplication::processEvents();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.constFirst().contains(QLatin1String("missing.png"))) << messages.constFirst().toStdString();
    EXPECT_EQ(
        shownNotice(),
        QStringLiteral("Si apre un file alla volta; non aperti: «%1»").arg(QDir::toNativeSeparators(b)).toStdString());
    EXPECT_TRUE(SamePicture(frmice.Picture1->surface().snapshot(), sceneBefore));
}

// A source without a scene costs one message naming it, and nothing changes.
TEST_F(FrmiceRestoreTest, ASourceWithoutParametersChangesNothing)
{
    QImage plain(8, 8, QImage::Format_RGB32);
    plain.fill(Qt::red);
    const QString withoutText = folder.filePath(QStringLiteral("plain.png"));
    ASSERT_TRUE(plain.save(withoutText));
    const QString notAPicture = folder.filePath(QStringLiteral("notes.png"));
    QFile notes(notAPicture);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("iceberg:cx=-0.2;cy=0.7\n");
    notes.close();
    const QString otherKeys = savedPicture("other.png", {});
    {
        // A picture whose description is someone else's.
        QImage foreign(8, 8, QImage::Format_RGB32);
        foreign.fill(Qt::green);
        foreign.setText(QStringLiteral("Description"), QStringLiteral("holiday at the sea"));
        ASSERT_EQ(FailureText(SavePictureFile(otherKeys, foreign, "png")).toStdString(), "");
    }
    struct Case {
        Source source;
        QString pathOrText;
        const char* named; // in the message
    };
    const Case cases[] = {
        {Source::Open, withoutText, "plain.png"},
        {Source::Drop, notAPicture, "notes.png"},
        {Source::CommandLine, folder.filePath(QStringLiteral("missing.webp")), "missing.webp"},
        {Source::Open, otherKeys, "other.png"},
        {Source::Paste, QStringLiteral("iceberg:cx=-0.2"), "appunti"},
        {Source::Link, QStringLiteral("iceberg:cx=-0.2;cy=zero"), "iceberg:cx=-0.2;cy=zero"},
    };
    const QString before1 = frmice.Text1->text();
    const QImage sceneBefore = frmice.Picture1->surface().snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        messages.clear();
        EXPECT_FALSE(restore(c.source, c.pathOrText, false));
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages.constFirst().contains(QLatin1String(c.named))) << messages.constFirst().toStdString();
        EXPECT_EQ(frmice.Text1->text(), before1);
        EXPECT_EQ(frmice.parameters().Cx, 0.0);
        EXPECT_TRUE(SamePicture(frmice.Picture1->surface().snapshot(), sceneBefore));
    }
}

// A file that does not read as a picture is told in Italian, the cause named, whatever the library below says.
TEST_F(FrmiceRestoreTest, AFileThatDoesNotReadIsToldInItalian)
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    // Written as XMP in a WebP, where every '=' counts as an attribute.
    picture.setText(PictureDescriptionKey, QStringLiteral("iceberg:cx=-0.2;cy=0.7;") + QString(5000, QLatin1Char('=')));
    const QString marks = folder.filePath(QStringLiteral("marks.webp"));
    ASSERT_EQ(FailureText(SavePictureFile(marks, picture, "webp")).toStdString(), "");
    picture.setText(PictureDescriptionKey, QStringLiteral("iceberg:cx=-0.2;cy=0.7"));
    const QString cut = folder.filePath(QStringLiteral("cut.webp"));
    ASSERT_EQ(FailureText(SavePictureFile(cut, picture, "webp")).toStdString(), "");
    ASSERT_TRUE(QFile::resize(cut, QFileInfo(cut).size() - 10));
    const QString notes = folder.filePath(QStringLiteral("notes.png"));
    {
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("iceberg:cx=-0.2;cy=0.7\n");
    }
    struct Case {
        QString path;
        const char* told;
        const char* english; // what the reader below says, which must not reach the window
    };
    const Case cases[] = {
        {marks, "I suoi metadati XMP hanno più di 4096 tag e attributi.", "tags and attributes"},
        {cut, "Il file finisce dentro un blocco dell'immagine.", "ends inside"},
        {notes, "Non è un'immagine di un formato conosciuto.", "Unsupported"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        messages.clear();
        EXPECT_FALSE(restore(Source::Open, c.path, false));
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages.constFirst().toStdString(),
                  QStringLiteral("Impossibile leggere «%1».\n%2")
                      .arg(QDir::toNativeSeparators(c.path), QString::fromUtf8(c.told))
                      .toStdString());
        EXPECT_FALSE(messages.constFirst().contains(QLatin1String(c.english)));
    }
}

// A link is read as a parameter text and nothing else: not as the name of a file, even one that is there with a
// scene in it. One that does not read is quoted in its message, a long one in part.
TEST_F(FrmiceRestoreTest, ALinkIsOnlyAParameterText)
{
    const QString named = QStringLiteral("iceberg:cx=-0.2.png");
    savedPicture("iceberg:cx=-0.2.png", {-0.2, 0.7, Quality::Low, 1, std::nullopt, QString()});
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    ASSERT_TRUE(QFileInfo::exists(named));
    const struct {
        QString link;
        const char* quoted;
    } cases[] = {
        {named, "«iceberg:cx=-0.2.png»"},
        {QStringLiteral("iceberg:cx=") + QString(4000, QLatin1Char('1')), "«iceberg:cx=111"},
    };
    for (const auto& c : cases) {
        messages.clear();
        EXPECT_FALSE(restore(Source::Link, c.link, false));
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages.constFirst().contains(QStringLiteral("collegamento"))) << messages.constFirst().toStdString();
        EXPECT_TRUE(messages.constFirst().contains(QString::fromUtf8(c.quoted))) << messages.constFirst().toStdString();
        EXPECT_LT(messages.constFirst().size(), 200);
        EXPECT_EQ(frmice.parameters().Cx, 0.0);
    }
    QDir::setCurrent(before);
}

TEST_F(FrmiceRestoreTest, CopiesGiveTheParameterText)
{
    QSignalSpy drawn(&frmice, &Frmice::sceneDrawn);
    // The text tells where the random sequence stood when the scene began, as a poster's does.
    const std::uint64_t sceneStart = ProcessUniformRandom().drawn();
    frmice.restoreScene({-0.2, 0.7, LowQualityStep});
    const SceneRecipe expected{-0.2, 0.7, Quality::Low, 1, sceneStart, QString()};
    QClipboard* clipboard = QGuiApplication::clipboard();

    QTest::keyClick(&frmice, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    std::optional<SceneRecipe> copied = ReadSceneRecipe(clipboard->text());
    ASSERT_TRUE(copied) << clipboard->text().toStdString();
    copied->Version.clear();
    EXPECT_EQ(*copied, expected);

    QTest::keyClick(&frmice, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(SamePicture(clipboard->image().convertToFormat(QImage::Format_RGB32),
                            frmice.Picture1->surface().snapshot().convertToFormat(QImage::Format_RGB32)));
    copied = ReadSceneRecipe(clipboard->text());
    ASSERT_TRUE(copied) << clipboard->text().toStdString();
    copied->Version.clear();
    EXPECT_EQ(*copied, expected);
}

// A link keeps its text, without the percent-encoding a browser may add; a file: URL is the file it names.
TEST(WindowPictureArgumentTest, WhatTheArgumentOpens)
{
    using Kind = WindowOpening::Kind;
    struct Case {
        const char* argument;
        Kind kind;
        const char* text;
    };
    const Case cases[] = {
        {"", Kind::Nothing, ""},
        {"iceberg:cx=-0.641;cy=0.347;quality=high", Kind::SceneLink, "iceberg:cx=-0.641;cy=0.347;quality=high"},
        {"iceberg:cx%3D-0.641%3Bcy%3D0.347", Kind::SceneLink, "iceberg:cx=-0.641;cy=0.347"},
        {"iceberg:/etc/passwd", Kind::SceneLink, "iceberg:/etc/passwd"},
        {"saved.png", Kind::Picture, "saved.png"},
        {"/tmp/iceberg:cx=1.png", Kind::Picture, "/tmp/iceberg:cx=1.png"},
        {"file:///tmp/a%20b%25.png", Kind::Picture, "/tmp/a b%.png"},
        {"FILE:///tmp/scene.png", Kind::Picture, "/tmp/scene.png"},
        {"file://localhost/tmp/x%FF%C3%A8.png", Kind::Picture, "/tmp/x\xff\xc3\xa8.png"},
        {"file://elsewhere/tmp/scene.png", Kind::Picture, "file://elsewhere/tmp/scene.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        const WindowOpening opening = WindowOpeningOf(QString::fromUtf8(c.argument));
        EXPECT_EQ(opening.kind, c.kind);
        EXPECT_EQ(FileNameBytes(opening.text).toStdString(), c.text);
    }
}

TEST(WindowPictureArgumentTest, EveryArgumentThatIsNoOption)
{
    struct Case {
        std::initializer_list<const char*> arguments;
        const char* files; // joined by "|"
    };
    const Case cases[] = {
        {{}, ""},
        {{"saved.png"}, "saved.png"},
        {{"--unknown", "a.png", "b.png"}, "a.png|b.png"},
        {{"--scale", "2", "a.png", "--scale=3", "iceberg:cx=0;cy=0"}, "a.png|iceberg:cx=0;cy=0"},
        {{"a.png", "--", "-dash.png", "--", "--scale"}, "a.png|-dash.png|--|--scale"},
        {{"-x", "--"}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowFileArguments(ArgumentsOf(c.arguments)).join(QLatin1Char('|')).toStdString(), c.files);
    }
}

// A fifo, a device or a folder given to the window is refused before it is read, in Italian: opening a fifo would
// wait for a writer with the window frozen.
TEST_F(FrmiceRestoreTest, OnlyARegularFileIsRead)
{
    const QString fifo = folder.filePath(QStringLiteral("fifo.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Should the window wait at the fifo after all, a writer that comes and goes lets it go on, and the test fails
    // instead of hanging.
    std::atomic<bool> done{false};
    std::thread release([&done, &fifo] {
        for (int tenth = 0; tenth < 200 && !done; ++tenth) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (!done) {
            ::close(::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK));
        }
    });
    struct Case {
        Source source;
        QString path;
        const char* told;
    };
    const Case cases[] = {
        {Source::CommandLine, fifo, "Non è un file normale."},
        {Source::Drop, fifo, "Non è un file normale."},
        {Source::Open, QStringLiteral("/dev/zero"), "Non è un file normale."},
        {Source::Drop, folder.path(), "Impossibile leggere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        messages.clear();
        EXPECT_FALSE(restore(c.source, c.path, false));
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages.constFirst().contains(QString::fromUtf8(c.told))) << messages.constFirst().toStdString();
        EXPECT_TRUE(messages.constFirst().contains(QDir::toNativeSeparators(c.path)))
            << messages.constFirst().toStdString();
        EXPECT_EQ(frmice.parameters().Cx, 0.0);
    }
    done = true;
    release.join();
}
