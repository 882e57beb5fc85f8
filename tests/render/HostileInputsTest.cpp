#include "files/PictureFile.h"
#include "files/PictureMetadata.h"
#include "support/WebpWithXmp.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>

// iceberg-render given inputs made to cost it without end: many keyframes, fifos where files are read, XMP with
// many properties, keys given twice, devices and folders, too little memory. Each case ends, within a bound it
// is run under, with its one line and status 2.
namespace {
const QString Program = QStringLiteral(ICEBERG_BINARY_DIR "/iceberg-render");
// Far above what any case takes when it is handled; a case that hangs or costs without end is stopped there.
constexpr int CaseTimeout = 30000;

struct Outcome {
    int status = -1; // -1 when the program did not end by itself, or was killed by a signal
    QByteArray err;
    QByteArray out;
};

Outcome run(const QString& folder, const QStringList& arguments, rlim_t memoryLimit)
{
#ifdef ICEBERG_SANITIZED
    // AddressSanitizer reserves far more address space than any limit here; the bound of time still holds.
    memoryLimit = 0;
#endif
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setChildProcessModifier([memoryLimit] {
        if (memoryLimit != 0) {
            const rlimit limit{memoryLimit, memoryLimit};
            ::setrlimit(RLIMIT_AS, &limit);
        }
    });
    process.start(Program, arguments);
    Outcome outcome;
    if (!process.waitForFinished(CaseTimeout)) {
        process.kill();
        process.waitForFinished();
        return outcome;
    }
    outcome.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    outcome.err = process.readAllStandardError();
    outcome.out = process.readAllStandardOutput();
    return outcome;
}

QByteArray keyframes(int count)
{
    QByteArray json = "{\"keyframes\": [";
    for (int index = 0; index < count; ++index) {
        json += index == 0 ? "" : ",";
        json += index % 2 == 0 ? "{\"cx\":0,\"cy\":0}" : "{\"cx\":0.25,\"cy\":0.5}";
    }
    return json + "], \"seconds\": 1, \"fps\": 2}";
}

// A WebP that iceberg-render wrote, with a parameter text, whose XMP packet is given count more properties.
QByteArray webpWithProperties(int count)
{
    QByteArray properties;
    for (int index = 0; index < count; ++index) {
        properties += "<ns:p" + QByteArray::number(index) + ">v</ns:p" + QByteArray::number(index) + ">";
    }
    const QByteArray packet = "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
                              "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                              "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
                              "<rdf:Description rdf:about=\"\" xmlns:ns=\"http://example.org/ns/\" "
                              "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:description><rdf:Alt>"
                              "<rdf:li xml:lang=\"x-default\">iceberg:cx=-0.2;cy=0.7;quality=high;scale=1</rdf:li>"
                              "</rdf:Alt></dc:description>"
        + properties + "</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";
    return WebpWithXmp(packet, QStringLiteral("iceberg:cx=-0.2;cy=0.7;quality=high;scale=1"));
}

class HostileInputsTest : public testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo(Program).isExecutable()) << Program.toStdString();
        ASSERT_TRUE(folder.isValid());
    }

    QString path(const QString& name) const { return folder.filePath(name); }

    void put(const QString& name, const QByteArray& contents) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(contents), contents.size());
    }

    void fifo(const QString& name) const { ASSERT_EQ(::mkfifo(QFile::encodeName(path(name)).constData(), 0600), 0); }

    // Sparse: the size costs the disk nothing.
    void zeros(const QString& name, qint64 size) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(size));
    }

    QTemporaryDir folder;
};

TEST_F(HostileInputsTest, EachEndsWithItsOneLine)
{
    struct Case {
        const char* name;
        std::function<void(const HostileInputsTest&)> prepare;
        QStringList arguments;
        const char* told; // in the one line
        rlim_t memoryLimit = 0; // the address space the case must fit in
    };
    const auto nothing = [](const HostileInputsTest&) {};
    const QString longText = QStringLiteral("iceberg:cx=") + QString(5000, QLatin1Char('7')) + QStringLiteral(";cy=0");
    const Case cases[] = {
        {"ten thousand keyframes, in the memory of a few",
         [](const HostileInputsTest& test) { test.put(QStringLiteral("many.json"), keyframes(10000)); },
         {"--journey", "many.json", "--list-frames"},
         "--journey 'many.json': 10000 keyframes: a journey has at most 1000",
         rlim_t(400) << 20},
        {"seventy thousand keyframes, two megabytes of them",
         [](const HostileInputsTest& test) { test.put(QStringLiteral("huge.json"), keyframes(70000)); },
         {"--journey", "huge.json", "--list-frames"},
         "--journey 'huge.json': not a journey: the file is larger than 1 MiB",
         rlim_t(400) << 20},
        {"a journey file that is a fifo",
         [](const HostileInputsTest& test) { test.fifo(QStringLiteral("journey.json")); },
         {"--journey", "journey.json", "--list-frames"},
         "--journey 'journey.json': cannot read: not a regular file"},
        {"a picture that is a fifo",
         [](const HostileInputsTest& test) { test.fifo(QStringLiteral("picture.png")); },
         {"--from", "picture.png", "--scene", "scene.png"},
         "--from 'picture.png': not a regular file"},
        {"a frame to join that links to a fifo",
         [](const HostileInputsTest& test) {
             ASSERT_TRUE(QDir(test.folder.path()).mkdir(QStringLiteral("frames")));
             QImage frame(16, 16, QImage::Format_RGB32);
             frame.fill(Qt::black);
             frame.setText(QStringLiteral("Description"), QStringLiteral("iceberg:cx=0;cy=0;quality=low;scale=1"));
             ASSERT_TRUE(frame.save(test.path(QStringLiteral("frames/frame-00000.png"))));
             test.fifo(QStringLiteral("pipe"));
             ASSERT_TRUE(QFile::link(test.path(QStringLiteral("pipe")), test.path(QStringLiteral("frames/frame-00001.png"))));
         },
         {"--from-frames", "frames", "--video", "joined.webp"},
         "--from-frames 'frames': cannot read frame-00001.png: not a regular file"},
        {"a device for a journey file", nothing, {"--journey", "/dev/zero", "--list-frames"}, "not a regular file"},
        {"a folder for a journey file", nothing, {"--journey", ".", "--list-frames"}, "cannot read: Is a directory"},
        {"a folder for a picture", nothing, {"--from", ".", "--scene", "scene.png"}, "--from '.': a folder"},
        {"a batch file of 16 MiB and a byte",
         [](const HostileInputsTest& test) { test.zeros(QStringLiteral("big.txt"), (qint64(16) << 20) + 1); },
         {"--batch", "big.txt", "--scene-dir", "scenes"},
         "--batch 'big.txt': larger than 16 MB"},
        // At the bound the file is still read, and refused by its first line.
        {"a batch file of 16 MiB",
         [](const HostileInputsTest& test) { test.zeros(QStringLiteral("edge.txt"), qint64(16) << 20); },
         {"--batch", "edge.txt", "--scene-dir", "scenes"},
         "--batch 'edge.txt': line 1: longer than 4096 characters"},
        {"a folder for a batch file",
         nothing,
         {"--batch", ".", "--scene-dir", "scenes"},
         "--batch '.': Is a directory"},
        {"a key twice in a journey",
         [](const HostileInputsTest& test) {
             test.put(QStringLiteral("twice.json"),
                      R"({"keyframes": [{"cx": 0, "cy": 0}, {"cx": 0.25, "cy": 0}], "fps": 1, "fps": 120})");
         },
         {"--journey", "twice.json", "--list-frames"},
         "--journey 'twice.json': key \"fps\" given more than once"},
        {"a key twice in a keyframe",
         [](const HostileInputsTest& test) {
             test.put(QStringLiteral("keyframe.json"),
                      R"({"keyframes": [{"cx": 0, "cy": 0}, {"cx": 0, "cx": 0.3}]})");
         },
         {"--journey", "keyframe.json", "--list-frames"},
         "key \"cx\" given more than once"},
        {"a key twice, one spelt with an escape",
         [](const HostileInputsTest& test) {
             test.put(QStringLiteral("escaped.json"),
                      R"({"keyframes": [{"cx": 0, "cy": 0}, {"cx": 0.2, "cy": 0}], "seconds": 1, "s\u0065conds": 2})");
         },
         {"--journey", "escaped.json", "--list-frames"},
         "key \"seconds\" given more than once"},
        {"XMP with a hundred thousand properties",
         [](const HostileInputsTest& test) {
             test.put(QStringLiteral("properties.webp"), webpWithProperties(100000));
         },
         {"--from", "properties.webp", "--scene", "scene.png"},
         "--from 'properties.webp': its XMP"},
        {"XMP with many short properties",
         [](const HostileInputsTest& test) {
             test.put(QStringLiteral("short.webp"), webpWithProperties(20000));
         },
         {"--from", "short.webp", "--scene", "scene.png"},
         "--from 'short.webp': its XMP holds more than 4096 tags and attributes"},
        {"a parameter text out of range",
         nothing,
         {"--from", "iceberg:cx=0;cy=0;scale=17", "--scene", "scene.png"},
         "--from 'iceberg:cx=0;cy=0;scale=17': scale 17: not a whole number from 1 to 16"},
        {"a parameter text of five thousand characters",
         nothing,
         {"--from", longText, "--scene", "scene.png"},
         "...': longer than 4096 characters"},
        // More than a video may take, in memory to spare: refused before its first frame, which would take longer to
        // draw than the case is given.
        {"an MP4 at scale 16",
         nothing,
         {"--through", "-0.641,0.347", "--through", "-0.2,0.7", "--seconds", "0.1", "--fps", "10", "--scale", "16",
          "--video", "v16.mp4"},
         "--video 'v16.mp4': not enough memory: the journey at scale 16, 9808 x 7120 pixels a frame, needs "},
        {"a WebM at scale 8",
         nothing,
         {"--through", "-0.641,0.347", "--through", "-0.2,0.7", "--seconds", "0.1", "--fps", "10", "--scale", "8",
          "--video", "v8.webm"},
         " MB, more than the 1024 MB that a video may take; --scale 6 fits"},
        {"an animated WebP at scale 16",
         nothing,
         {"--through", "-0.641,0.347", "--through", "-0.2,0.7", "--seconds", "0.1", "--fps", "10", "--scale", "16",
          "--video", "v16.webp"},
         " MB, more than the 1024 MB that a video may take; --scale "},
#ifndef ICEBERG_SANITIZED // AddressSanitizer holds more address space than these limits
        {"a journey at scale 4 in too little memory",
         nothing,
         {"--through", "-0.641,0.347", "--through", "-0.2,0.7", "--seconds", "0.1", "--fps", "20", "--scale", "4",
          "--video", "journey.webp"},
         "--video 'journey.webp': not enough memory: the journey at scale 4, 2452 x 1780 pixels a frame, needs",
         rlim_t(300000) << 10},
        // Past the cap with frames held ahead, within it without: counted so, and refused only for the memory that
        // there is.
        {"an MP4 at scale 6 in too little memory",
         nothing,
         {"--through", "-0.641,0.347", "--through", "-0.2,0.7", "--seconds", "0.1", "--fps", "10", "--scale", "6",
          "--video", "v6.mp4"},
         " MB, more than there is",
         rlim_t(300000) << 10},
        {"a WebM at scale 5 in too little memory",
         nothing,
         {"--through", "-0.641,0.347", "--through", "-0.2,0.7", "--seconds", "0.1", "--fps", "10", "--scale", "5",
          "--video", "v5.webm"},
         " MB, more than there is",
         rlim_t(300000) << 10},
        {"frames at scale 16 in too little memory",
         nothing,
         {"--through", "-0.641,0.347", "--through", "-0.2,0.7", "--seconds", "0.1", "--fps", "10", "--scale", "16",
          "--frames", "frames16"},
         "--frames 'frames16': not enough memory: the journey at scale 16",
         rlim_t(1536) << 20},
        // Room for the frames and the writer, not for the encoder's own: refused before anything is drawn, with the
        // memory it needs, rather than by the encoder.
        {"a WebM at scale 16 in the memory of its frames alone",
         nothing,
         {"--through", "-0.641,0.347", "--through", "-0.2,0.7", "--seconds", "0.1", "--fps", "10", "--scale", "16",
          "--video", "v16.webm"},
         "--video 'v16.webm': not enough memory: the journey at scale 16",
         rlim_t(2560) << 20},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir fresh;
        ASSERT_TRUE(fresh.isValid());
        std::swap(folder, fresh);
        c.prepare(*this);
        const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
        const Outcome outcome = run(folder.path(), c.arguments, c.memoryLimit);
        EXPECT_EQ(outcome.status, 2) << outcome.err.toStdString();
        const QList<QByteArray> lines = outcome.err.split('\n');
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines.first().startsWith("iceberg-render: ")) << outcome.err.toStdString();
        EXPECT_TRUE(lines.first().contains(c.told)) << outcome.err.toStdString();
        // What it was given is quoted by its start only.
        EXPECT_LT(lines.first().size(), 400) << outcome.err.toStdString();
        // Nothing else of the reading or the failure: no library's words beside the program's.
        EXPECT_LE(lines.size(), 3) << outcome.err.toStdString();
        EXPECT_TRUE(outcome.out.isEmpty()) << outcome.out.toStdString();
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), before);
    }
}

// A damaged picture is told in the program's one line, not beside what the libraries' readers say of it.
TEST_F(HostileInputsTest, DamagedPicturesAreToldInOneLine)
{
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    picture.setText(QStringLiteral("Comment"), QStringLiteral("a comment"));
    struct Case {
        const char* name;
        const char* format;
        qsizetype kept; // bytes of the file left, from its start
    };
    const Case cases[] = {{"cut.png", "png", 60}, {"cut.jpg", "jpg", 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes;
        QBuffer device(&bytes);
        device.open(QIODevice::WriteOnly);
        ASSERT_TRUE(picture.save(&device, c.format));
        put(QLatin1String(c.name), bytes.left(c.kept));
        const Outcome outcome = run(folder.path(), {QStringLiteral("--from"), QLatin1String(c.name),
                                                    QStringLiteral("--scene"), QStringLiteral("scene.png")},
                                    0);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_TRUE(outcome.err.startsWith("iceberg-render: --from '" + QByteArray(c.name) + "'"))
            << outcome.err.toStdString();
        EXPECT_EQ(outcome.err.count('\n'), 2) << outcome.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("scene.png"))));
    }
}
}

namespace {
// The path through the keyframes takes memory for them, not for the thousands of chords that measure each: a
// thousand keyframes are listed in the address space of a journey of two.
TEST_F(HostileInputsTest, AThousandKeyframesAreListedInLittleMemory)
{
#ifdef ICEBERG_SANITIZED
    GTEST_SKIP() << "AddressSanitizer holds more address space than the limit";
#endif
    put(QStringLiteral("thousand.json"), keyframes(1000));
    const Outcome outcome = run(folder.path(), {QStringLiteral("--journey"), QStringLiteral("thousand.json"),
                                                QStringLiteral("--list-frames")},
                                rlim_t(160) << 20);
    EXPECT_EQ(outcome.status, 0) << outcome.err.toStdString();
    EXPECT_EQ(outcome.out, "0 0 0\n1 0.25 0.5\n");
}
}
