#include "fractal/FractalParameters.h"
#include "files/PictureFile.h"
#include "recipe/PictureRecipe.h"
#include "window/Frmice.h"
#include "window/pictures/PictureActions.h"
#include "window/SurfaceView.h"
#include "surface/UniformRandom.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "support/DefaultLocale.h"
#include "support/PictureComparison.h"
#include "window_support/PostedClick.h"
#include "window_support/ScriptedDialogs.h"
#include "window_support/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The pictures keep the scene on the screen as it began, whatever the fields, the box or a nested drawing did since:
// the names a save and a poster suggest, the text of a saved file and of a copy.
namespace {
const QPoint MapPress(74 + SurfaceBorder, 60 + SurfaceBorder); // a c far from every preset's

SceneRecipe presetRecord(int number, std::uint64_t sequence)
{
    const ParameterPoint& preset = Presets[std::size_t(number - 1)];
    return {preset.Cx, preset.Cy, Quality::High, 1, sequence, QString()};
}

QString namePart(double value)
{
    return QString::number(value, 'f', 5);
}

class FrmiceSceneRecordTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        auto scripted = std::make_unique<ScriptedDialogs>(asked);
        dialogs = scripted.get();
        frmice.pictureActions().setDialogs(std::move(scripted));
        frmice.show();
        frmice.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frmice));
    }

    // The copy, the save and the poster's question all tell the record, and the saved file has the scene's pixels.
    void expectRecord(const SceneRecipe& expected, const char* file)
    {
        QTest::keyClick(&frmice, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        std::optional<SceneRecipe> copied = ReadSceneRecipe(QGuiApplication::clipboard()->text());
        ASSERT_TRUE(copied) << QGuiApplication::clipboard()->text().toStdString();
        copied->Version.clear();
        EXPECT_EQ(WriteSceneRecipe(*copied).toStdString(), WriteSceneRecipe(expected).toStdString());

        const QString name = QStringLiteral("iceberg_%1_%2").arg(namePart(expected.Cx), namePart(expected.Cy));
        const QString path = folder.filePath(QLatin1String(file));
        dialogs->files.push_back(path);
        QTest::keyClick(&frmice, Qt::Key_S, Qt::ControlModifier);
        ASSERT_FALSE(asked.suggestedPaths.isEmpty());
        EXPECT_TRUE(asked.suggestedPaths.constLast().endsWith(name + QStringLiteral(".png")))
            << asked.suggestedPaths.constLast().toStdString();
        PictureRecipe saved = ReadPictureRecipe(path);
        ASSERT_TRUE(saved.recipe) << saved.problem.toStdString();
        saved.recipe->Version.clear();
        EXPECT_EQ(WriteSceneRecipe(*saved.recipe).toStdString(), WriteSceneRecipe(expected).toStdString());
        EXPECT_TRUE(SamePicture(QImage(path), frmice.Picture1->surface().snapshot()));

        // The poster's question is cancelled once its name is known.
        dialogs->scales.push_back(2);
        QTest::keyClick(&frmice, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(asked.suggestedPaths.constLast().endsWith(
            name + QStringLiteral("-2x-sequenza%1.png").arg(expected.Sequence.value_or(0))))
            << asked.suggestedPaths.constLast().toStdString();
    }

    const DefaultLocale locale{QLocale::c()};
    QTemporaryDir folder;
    ScriptedDialogs::Record asked;
    ScriptedDialogs* dialogs = nullptr;
    Frmice frmice;
};
}

// What changes the fields without drawing leaves the record of the scene drawn before it.
TEST_F(FrmiceSceneRecordTest, ChangesThatDrawNothingLeaveTheRecord)
{
    struct Case {
        const char* name;
        std::function<void(Frmice&)> change;
    };
    const Case cases[] = {
        {"map press", [](Frmice& frmice) { QTest::mouseClick(frmice.PicM, Qt::LeftButton, {}, MapPress); }},
        {"quality box", [](Frmice& frmice) { QTest::mouseClick(frmice.Check1, Qt::LeftButton); }},
        {"typed Cx", [](Frmice& frmice) {
             frmice.Text1->selectAll();
             QTest::keyClicks(frmice.Text1, QStringLiteral("0.25"));
         }},
    };
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!frmice.Check1->isChecked()) {
            QTest::mouseClick(frmice.Check1, Qt::LeftButton); // back to high, through the box's own handler
        }
        const std::uint64_t start = ProcessUniformRandom().drawn();
        QTest::mouseClick(frmice.Command1, Qt::LeftButton);
        const FractalParameters drawn = frmice.parameters();
        c.change(frmice);
        ASSERT_FALSE(frmice.parameters().Cx == drawn.Cx && frmice.parameters().GridStep == drawn.GridStep);
        const std::string name = "case" + std::to_string(++file) + ".png";
        expectRecord(presetRecord(1, start), name.c_str());
    }
}

// A scene started in another's yield draws over it and leaves the other only the rest of its columns: the record is
// the nested scene's. What draws no scene in the yield leaves the interrupted scene's.
TEST_F(FrmiceSceneRecordTest, ANestedSceneIsTheRecordOverTheRest)
{
    struct Case {
        const char* name;
        std::function<void(Frmice&)> postClick;
        bool nestedScene; // otherwise the interrupted scene stays the record
    };
    const Case cases[] = {
        {"preset 2", [](Frmice& frmice) { PostClick(frmice.Command2); }, true},
        {"map press", [](Frmice& frmice) { PostClickAt(frmice.PicM, MapPress); }, false},
        {"quality box", [](Frmice& frmice) { PostClick(frmice.Check1); }, false},
    };
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!frmice.Check1->isChecked()) {
            QTest::mouseClick(frmice.Check1, Qt::LeftButton);
        }
        std::optional<std::uint64_t> atFirstYield;
        frmice.setYieldHook([&atFirstYield] {
            if (!atFirstYield) {
                atFirstYield = ProcessUniformRandom().drawn();
            }
            QCoreApplication::processEvents();
        });
        const std::uint64_t start = ProcessUniformRandom().drawn();
        c.postClick(frmice);
        QTest::mouseClick(frmice.Command1, Qt::LeftButton);
        frmice.setYieldHook({});
        ASSERT_TRUE(atFirstYield);
        const std::string name = "nested" + std::to_string(++file) + ".png";
        expectRecord(c.nestedScene ? presetRecord(2, *atFirstYield) : presetRecord(1, start), name.c_str());
    }
}

// A save in the middle of a drawing takes that moment's pixels with the scene's record, and its notice says so.
TEST_F(FrmiceSceneRecordTest, ASaveDuringADrawingSaysSo)
{
    const QString during = folder.filePath(QStringLiteral("during.png"));
    const QString after = folder.filePath(QStringLiteral("after.png"));
    dialogs->files = {during, after};
    QImage moment;
    QString noticeDuring;
    int yields = 0;
    frmice.setYieldHook([&] {
        if (++yields == 40) {
            moment = frmice.Picture1->surface().snapshot();
            frmice.pictureActions().SaveScene->trigger();
            auto* notice = frmice.Picture1->findChild<QLabel*>(QStringLiteral("SaveNotice"));
            noticeDuring = notice ? notice->toolTip() : QString();
        }
    });
    const std::uint64_t start = ProcessUniformRandom().drawn();
    QTest::mouseClick(frmice.Command3, Qt::LeftButton);
    frmice.setYieldHook({});
    ASSERT_GE(yields, 40);
    EXPECT_TRUE(noticeDuring.endsWith(QStringLiteral("during.png (disegno in corso)"))) << noticeDuring.toStdString();
    EXPECT_TRUE(SamePicture(QImage(during), moment));
    EXPECT_FALSE(SamePicture(QImage(during), frmice.Picture1->surface().snapshot()));
    PictureRecipe saved = ReadPictureRecipe(during);
    ASSERT_TRUE(saved.recipe);
    saved.recipe->Version.clear();
    EXPECT_EQ(WriteSceneRecipe(*saved.recipe).toStdString(), WriteSceneRecipe(presetRecord(3, start)).toStdString());

    QTest::keyClick(&frmice, Qt::Key_S, Qt::ControlModifier);
    auto* notice = frmice.Picture1->findChild<QLabel*>(QStringLiteral("SaveNotice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->toolTip().endsWith(QStringLiteral("after.png"))) << notice->toolTip().toStdString();
}
