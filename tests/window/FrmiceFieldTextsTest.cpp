#include "surface/BasePictures.h"
#include "fractal/FractalParameters.h"
#include "window/Frmice.h"
#include "fractal/IcebergScene.h"
#include "fractal/JuliaPreview.h"
#include "window/SurfaceView.h"
#include "surface/UniformRandom.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "support/LibraryPictures.h"
#include "support/SceneSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <ostream>
#include <utility>

#include "window_support/FieldTyping.h"
#include "support/PictureComparison.h"
#include "window_support/WindowTestSupport.h"

// Whatever lands in the Cx and Cy fields, typed or pasted, in the C or the Italian locale: the field keeps it, the
// parameter takes the finite number it reads as and otherwise stays as it was, and the preview and the scene are
// then drawn with that c to their end, exactly as the library draws them.
namespace {
const QLocale C = QLocale::c();
const QLocale Italian(QLocale::Italian, QLocale::Italy);

// The fields start from a map press, so that "unchanged" differs from every value a text can give.
const QPoint StartPress(74, 60);
constexpr double StartCx = -0.75839;
constexpr double StartCy = 0.24329;
constexpr std::optional<double> Unchanged = std::nullopt;

// Qt keeps at most this many characters in a field; a longer paste is cut there.
constexpr int FieldCapacity = 32767;

// One key per character, as on a keyboard. QTest::keyClicks cannot type what Latin-1 lacks.
void typeKeyByKey(QLineEdit* field, const QString& text)
{
    SelectAll(field);
    if (text.isEmpty()) {
        QTest::keyClick(field, Qt::Key_Delete);
    }
    for (const QChar character : text) {
        if (character.unicode() < 0x80) {
            QTest::keyClick(field, character.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(character), Qt::NoModifier);
        }
    }
}

// Through the clipboard, over the whole old text: one change of the field.
void pasteOver(QLineEdit* field, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    SelectAll(field);
    QSignalSpy changes(field, &QLineEdit::textChanged);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    // An empty clipboard pastes nothing, but the selection still goes.
    ASSERT_EQ(changes.size(), 1);
}

// The library's pictures for c, kept per c, as many texts share one.
const RenderedPictures& libraryPicturesOf(double cx, double cy)
{
    static std::map<std::pair<double, double>, RenderedPictures> drawn;
    const auto key = std::make_pair(cx, cy);
    auto found = drawn.find(key);
    if (found == drawn.end()) {
        found = drawn.emplace(key, LibraryPictures(WithC(cx, cy))).first;
    }
    return found->second;
}

// For |c| of 100 or more even the farthest starting point of the grid (|z0|^2 < 19) escapes at the first step:
// the preview stays black and the scene holds only stars (white, in the sky), sea (no red) and the base picture.
testing::AssertionResult nothingInTheSet(const QImage& preview, const QImage& scene)
{
    if (!SamePicture(preview, MakePreviewSurface().snapshot())) {
        return testing::AssertionFailure() << "the preview is not black";
    }
    const QImage base = MakeSceneSurface().basePicture().convertToFormat(QImage::Format_RGB32);
    const QImage drawn = scene.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor colour = drawn.pixelColor(x, y);
            const bool star = colour == QColor(255, 255, 255) && y < 220;
            if (drawn.pixel(x, y) != base.pixel(x, y) && !star && colour.red() != 0) {
                return testing::AssertionFailure() << "ice at (" << x << ", " << y << ")";
            }
        }
    }
    return testing::AssertionSuccess();
}

enum class Entry { Typed, Pasted };

void PrintTo(Entry entry, std::ostream* out)
{
    *out << (entry == Entry::Typed ? "typed" : "pasted");
}

// Puts the text into both fields, then draws with the c that results; the parameters are checked against the
// values expected in the current locale.
void enterAndDraw(const QString& text, Entry entry, std::optional<double> expected, const QString& kept)
{
    Frmice frmice;
    frmice.show();
    QTest::mouseClick(frmice.PicM, Qt::LeftButton, Qt::NoModifier, StartPress + QPoint(SurfaceBorder, SurfaceBorder));
    ASSERT_EQ(frmice.parameters().Cx, StartCx);
    ASSERT_EQ(frmice.parameters().Cy, StartCy);

    for (QLineEdit* field : {frmice.Text1, frmice.Text2}) {
        if (entry == Entry::Typed) {
            typeKeyByKey(field, text);
        } else {
            pasteOver(field, text);
        }
        EXPECT_TRUE(field->text() == kept) << "the field holds " << field->text().size() << " characters";
    }
    EXPECT_EQ(frmice.parameters().Cx, expected.value_or(StartCx));
    EXPECT_EQ(frmice.parameters().Cy, expected.value_or(StartCy));

    const double cx = frmice.parameters().Cx;
    const double cy = frmice.parameters().Cy;
    QTest::mouseClick(frmice.Jul, Qt::LeftButton);
    RestartUniformRandom();
    QTest::mouseClick(frmice.Iceberg, Qt::LeftButton);
    const QImage preview = frmice.Pic2->surface().snapshot();
    const QImage scene = frmice.Picture1->surface().snapshot();
    const RenderedPictures& library = libraryPicturesOf(cx, cy);
    EXPECT_TRUE(SamePicture(preview, library.preview));
    EXPECT_TRUE(SamePicture(scene, library.scene));
    if (std::fabs(cx) >= 100 || std::fabs(cy) >= 100) {
        EXPECT_TRUE(nothingInTheSet(preview, scene));
    }
}

// Typed, every prefix of the text is read in turn, so the parameter ends at the last prefix that read as a finite
// number ("1e999" passes "1e99"); pasted, only the whole text is read.
struct ShortText {
    const char* text; // UTF-8
    std::optional<double> typedC;
    std::optional<double> typedItalian;
    std::optional<double> pastedC;
    std::optional<double> pastedItalian;
};
const ShortText ShortTexts[] = {
    {"", Unchanged, Unchanged, Unchanged, Unchanged},
    {"-", Unchanged, Unchanged, Unchanged, Unchanged},
    {"+", Unchanged, Unchanged, Unchanged, Unchanged},
    {",", Unchanged, Unchanged, Unchanged, Unchanged},
    {".", Unchanged, Unchanged, Unchanged, Unchanged},
    {"e", Unchanged, Unchanged, Unchanged, Unchanged},
    {"1e", 1.0, 1.0, Unchanged, Unchanged},
    {"1e5", 1e5, 1e5, 1e5, 1e5},
    {"1e300", 1e300, 1e300, 1e300, 1e300},
    {"1e308", 1e308, 1e308, 1e308, 1e308},
    {"1e999", 1e99, 1e99, Unchanged, Unchanged},
    {"-1e999", -1e99, -1e99, Unchanged, Unchanged},
    {"nan", Unchanged, Unchanged, Unchanged, Unchanged},
    {"inf", Unchanged, Unchanged, Unchanged, Unchanged},
    {"-inf", Unchanged, Unchanged, Unchanged, Unchanged},
    {" 1 ", 1.0, 1.0, 1.0, 1.0},
    // A comma groups thousands in C and is the decimal sign in Italian. The point groups thousands in Italian
    // where it can ("1.234,5"); where it cannot, it is the decimal sign there too.
    {"1,5", 1.0, 1.5, Unchanged, 1.5},
    {"1.5", 1.5, 1.5, 1.5, 1.5},
    {"1.234,5", 1.234, 1234.5, Unchanged, 1234.5},
    {"0x10", 0.0, 0.0, Unchanged, Unchanged},
    {"\u0661\u0662", Unchanged, Unchanged, Unchanged, Unchanged}, // Arabic-Indic 1 and 2: no digits in these locales
};

class FrmiceFieldTextsTest : public testing::TestWithParam<Entry> { };

TEST_P(FrmiceFieldTextsTest, ShortTextsInBothLocales)
{
    const Entry entry = GetParam();
    for (const ShortText& c : ShortTexts) {
        const QString text = QString::fromUtf8(c.text);
        const struct {
            const char* name;
            const QLocale& locale;
            std::optional<double> expected;
        } locales[] = {
            {"C", C, entry == Entry::Typed ? c.typedC : c.pastedC},
            {"Italian", Italian, entry == Entry::Typed ? c.typedItalian : c.pastedItalian},
        };
        for (const auto& [name, locale, expected] : locales) {
            SCOPED_TRACE(testing::Message() << '"' << c.text << "\" in " << name);
            const DefaultLocale user(locale);
            enterAndDraw(text, entry, expected, text);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Entries, FrmiceFieldTextsTest, testing::Values(Entry::Typed, Entry::Pasted),
                         [](const testing::TestParamInfo<Entry>& info) {
                             return info.param == Entry::Typed ? "Typed" : "Pasted";
                         });

// Long texts are pasted. The field keeps what Qt lets it hold, and the parameter follows what the field holds.
TEST(FrmiceFieldTextsLongTest, LongPastesInBothLocales)
{
    const QString ones = QStringLiteral("1234567890").repeated(1000);
    const QString leadingZeros = QString(9999, u'0') + u'1';
    const QString megabyteOfDigits = QString((1 << 20) - 1, u'0') + u'1';
    const QString megabyteOfWords = QStringLiteral("iceberg ").repeated((1 << 20) / 8);
    struct Case {
        const char* name;
        const QString& text;
        std::optional<double> expected; // the same in both locales
        QString kept;
    };
    const Case cases[] = {
        {"10,000 digits, beyond the largest double", ones, Unchanged, ones},
        {"10,000 digits, all but the last zeros", leadingZeros, 1.0, leadingZeros},
        // The one at the end is cut off: the field holds zeros only.
        {"1 MB of digits", megabyteOfDigits, 0.0, megabyteOfDigits.left(FieldCapacity)},
        {"1 MB of words", megabyteOfWords, Unchanged, megabyteOfWords.left(FieldCapacity)},
    };
    for (const Case& c : cases) {
        for (const QLocale& locale : {C, Italian}) {
            SCOPED_TRACE(testing::Message() << c.name << " in " << locale.name().toStdString());
            const DefaultLocale user(locale);
            enterAndDraw(c.text, Entry::Pasted, c.expected, c.kept);
        }
    }
}
}
