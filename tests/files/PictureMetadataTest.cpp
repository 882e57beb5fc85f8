/*
 * Checks that a picture's description survives being saved and read back, and that reading copes
 * with files that hold none or are broken. ReadPictureDescription answers with a text and a
 * problem, which the tests read together: a text alone is a description, both empty means a
 * picture without one, and a problem alone says why nothing could be read. The first tests save
 * through SavePictureFile and read by path. The last builds XMP packets by hand, wraps each in a
 * WebP with WebpWithXmp and reads it from memory.
 */
#include "files/PictureFile.h"
#include "files/PictureMetadata.h"
#include "support/WebpWithXmp.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {
QImage Labelled(const QString& description)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(qRgb(20, 40, 80));
    picture.setPixel(3, 4, qRgb(250, 250, 250));
    picture.setText(PictureDescriptionKey, description);
    picture.setText(PictureSoftwareKey, QStringLiteral("Iceberg 1.0.0"));
    return picture;
}
}

// Each format keeps the description as written, and its pixels still decode after the text was added.
TEST(PictureMetadataTest, EveryFormatCarriesTheDescription)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The second text has letters of two bytes in UTF-8 and the characters that XML must escape.
    // It comes back unchanged only if escaping and unescaping match: an ampersand escaped twice
    // would return as "&amp;".
    const QString descriptions[] = {
        QStringLiteral("iceberg:cx=-0.641;cy=0.347;quality=high;scale=1;version=1.0.0"),
        QStringLiteral("àèìòù; a=b; \"quoted\" <xml> & more"),
    };
    // Both descriptions go to the same path for a suffix, so the second save replaces the first,
    // and a text left over from it would show.
    for (const char* suffix : {"png", "jpg", "jpeg", "webp", "tif", "tiff"}) {
        for (const QString& description : descriptions) {
            const QString path = folder.filePath(QStringLiteral("picture.") + QLatin1String(suffix));
            SCOPED_TRACE(path.toStdString() + " " + description.toStdString());
            const std::optional<QByteArray> format = PictureFormatFor(path);
            ASSERT_TRUE(format) << "no writer";
            ASSERT_EQ(FailureText(SavePictureFile(path, Labelled(description), *format)).toStdString(), "");

            const PictureDescription read = ReadPictureDescription(path);
            EXPECT_EQ(read.problem.toStdString(), "");
            EXPECT_EQ(read.text.toStdString(), description.toStdString());
            // A fresh decode from disk shows that adding the text has not damaged the picture
            // around it.
            const QImage back(path);
            ASSERT_FALSE(back.isNull());
            EXPECT_EQ(back.size(), QSize(40, 30));
        }
    }
}

TEST(PictureMetadataTest, PngKeepsTheStandardSoftwareKey)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("picture.png"));
    ASSERT_EQ(FailureText(SavePictureFile(path, Labelled(QStringLiteral("x")), "png")).toStdString(), "");
    // Read with Qt's own reader and the literal keyword, which the PNG standard predefines, so
    // that other programs find the text under the name they expect.
    EXPECT_EQ(QImageReader(path).text(QStringLiteral("Software")).toStdString(), "Iceberg 1.0.0");
}

// A picture without texts is written by Qt alone; a file that is no picture says why.
TEST(PictureMetadataTest, FilesWithoutDescriptionOrPicture)
{
    QTemporaryDir folder;
    QImage plain(8, 8, QImage::Format_RGB32);
    plain.fill(Qt::black);
    for (const char* name : {"plain.png", "plain.webp", "plain.tif", "plain.bmp"}) {
        const QString path = folder.filePath(QLatin1String(name));
        ASSERT_EQ(FailureText(SavePictureFile(path, plain, *PictureFormatFor(path))).toStdString(), "") << name;
        const PictureDescription read = ReadPictureDescription(path);
        EXPECT_EQ(read.problem.toStdString(), "") << name;
        // A missing description is not a problem: both fields stay empty, and a caller can tell
        // this from a file that could not be read.
        EXPECT_TRUE(read.text.isEmpty()) << name;
    }
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The first file holds what looks like a description but is no picture, so its content must
    // not come back as text. The second needs its length of 16 spelled out, because its NUL bytes
    // would end a C string after 5; its header announces 16 bytes after the first 8, and only 8
    // follow.
    const Case broken[] = {
        {"text.png", "iceberg:cx=0;cy=0"},
        {"cut.webp", QByteArray("RIFF\x10\x00\x00\x00WEBPVP8 ", 16)},
        {"empty.tif", QByteArray()},
    };
    for (const Case& c : broken) {
        const QString path = folder.filePath(QLatin1String(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        // Closing flushes the bytes to disk before the file is read by its path.
        file.close();
        const PictureDescription read = ReadPictureDescription(path);
        EXPECT_FALSE(read.problem.isEmpty()) << c.name;
        EXPECT_TRUE(read.text.isEmpty()) << c.name;
    }
    EXPECT_FALSE(ReadPictureDescription(folder.filePath(QStringLiteral("missing.png"))).problem.isEmpty());
}

namespace {
constexpr char Recipe[] = "iceberg:cx=-0.2;cy=0.7;quality=high;scale=1";

// Body goes in without escaping, so a case can break the XML on purpose. The prefixes rdf, dc and
// ns are declared here, and any other counts as undeclared. The second argument lands inside a
// start tag and has to begin with a space.
QByteArray XmpPacket(const QByteArray& body, const QByteArray& namespaces = QByteArray())
{
    return "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?><x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
           "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" "
           "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:ns=\"http://example.org/ns/\""
        + namespaces + ">" + body + "</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";
}

// The text is not escaped either, which lets a case pass an entity such as "&b9;" as a reference.
QByteArray Described(const QByteArray& text)
{
    return "<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">" + text + "</rdf:li></rdf:Alt></dc:description>";
}

QByteArray Repeated(const QByteArray& piece, int count)
{
    QByteArray pieces;
    for (int index = 0; index < count; ++index) {
        // Works on a copy, since replace changes the array in place. Each capital N becomes the
        // index: "<ns:pN>v</ns:pN>" with a count of 2 gives the elements p0 and p1. A piece must
        // therefore have no other capital N.
        pieces += QByteArray(piece).replace("N", QByteArray::number(index));
    }
    return pieces;
}

}

// XMP made to break or to cost Exiv2: each is read, within the bounds set before Exiv2 parses it, either as a picture
// without a description or with the one line that tells why, and never as a description it does not hold.
TEST(PictureMetadataTest, HostileXmpEndsWithItsLineOrNoDescription)
{
    // NoDescription expects an empty problem too: XMP that cannot be parsed counts as absent,
    // while Told is for packets turned away by a bound.
    enum class Outcome { Description, NoDescription, Told };
    struct Case {
        const char* name;
        QByteArray packet;
        Outcome outcome;
        const char* told = ""; // in the problem, for Told
    };
    const QByteArray nested = Repeated("<ns:nN>", 1000) + "v" + Repeated("</ns:nN>", 1000);
    // Entities of entities: a few hundred bytes that a parser expanding them makes ten billion.
    QByteArray laughs = "<!DOCTYPE x:xmpmeta [<!ENTITY b0 \"aaaaaaaaaa\">";
    // Each level refers ten times to the one below: b0 has 10 characters, b1 has 100, and b9 would
    // have 10 to the power of 10.
    for (int level = 1; level <= 9; ++level) {
        laughs += "<!ENTITY b" + QByteArray::number(level) + " \"" + ("&b" + QByteArray::number(level - 1) + ";").repeated(10) + "\">";
    }
    laughs += "]>";
    // The same text that XmpPacket begins with. The entity case cuts it off there with mid and
    // puts it in front of the DOCTYPE, which XML allows only before the root element.
    const QByteArray start = "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>";
    // The NUL case gives its length, 12 + 1 + 5 = 18, or the text would end at the NUL. Opening
    // and closing tags both count as marks: 2000 elements make 4000, which leaves 96 for the frame
    // and the description, and 2100 make 4200, over 4096 by themselves. The last packet is over
    // its limit whatever surrounds it, since its filling alone has MaxXmpPacketBytes.
    const Case cases[] = {
        {"a packet that reads", XmpPacket(Described(Recipe)), Outcome::Description},
        {"no XML at all", "not an XML packet at all", Outcome::NoDescription},
        {"a packet cut inside an element", XmpPacket(Described(Recipe)).left(300), Outcome::NoDescription},
        {"an element closed by another name", XmpPacket("<ns:a>v</ns:b>" + Described(Recipe)), Outcome::NoDescription},
        {"a prefix without its namespace", XmpPacket("<zz:a>v</zz:a>" + Described(Recipe)), Outcome::NoDescription},
        {"bytes that are not UTF-8", XmpPacket(Described("iceberg:cx=\xff\xfe;cy=0")), Outcome::NoDescription},
        {"a NUL inside", XmpPacket(Described(QByteArray("iceberg:cx=0\0;cy=0", 18))), Outcome::NoDescription},
        {"an alternative without its language", XmpPacket("<dc:description><rdf:Alt><rdf:li>" + QByteArray(Recipe)
                                                           + "</rdf:li></rdf:Alt></dc:description>"),
         Outcome::Description},
        {"a structure for the description",
         XmpPacket("<dc:description rdf:parseType=\"Resource\"><ns:a>" + QByteArray(Recipe) + "</ns:a></dc:description>"),
         Outcome::NoDescription},
        {"entities that expand ten billion times", start + laughs + XmpPacket(Described("&b9;")).mid(start.size()),
         Outcome::NoDescription},
        {"elements a thousand deep", XmpPacket(nested + Described(Recipe)), Outcome::NoDescription},
        {"just under the count of marks", XmpPacket(Repeated("<ns:pN>v</ns:pN>", 2000) + Described(Recipe)),
         Outcome::Description},
        {"just over the count of marks", XmpPacket(Repeated("<ns:pN>v</ns:pN>", 2100) + Described(Recipe)),
         Outcome::Told, "more than 4096 tags and attributes"},
        {"a packet over its size", XmpPacket(Described(Recipe) + "<ns:big>" + QByteArray(MaxXmpPacketBytes, 'x') + "</ns:big>"),
         Outcome::Told, "larger than 1024 KiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = WebpWithXmp(c.packet, QString::fromLatin1(Recipe));
        // QBuffer works on the array it is pointed to, so bytes has to outlive it.
        QBuffer device(&bytes);
        ASSERT_TRUE(device.open(QIODevice::ReadOnly));
        const PictureDescription read = ReadPictureDescription(device);
        switch (c.outcome) {
        case Outcome::Description:
            EXPECT_EQ(read.problem.toStdString(), "");
            EXPECT_EQ(read.text.toStdString(), Recipe);
            break;
        case Outcome::NoDescription:
            EXPECT_EQ(read.problem.toStdString(), "");
            EXPECT_EQ(read.text.toStdString(), "");
            break;
        case Outcome::Told:
            EXPECT_TRUE(read.problem.contains(QLatin1String(c.told))) << read.problem.toStdString();
            // The problem is meant as a single line, so text quoted from a packet must not bring
            // in a line break.
            EXPECT_FALSE(read.problem.contains(QLatin1Char('\n'))) << read.problem.toStdString();
            EXPECT_EQ(read.text.toStdString(), "");
            break;
        }
        // The pixels read whatever the XMP holds.
        QImage picture;
        // Decoded from the same bytes as the description, also in the cases where the XMP was
        // turned away.
        EXPECT_TRUE(picture.loadFromData(bytes, "webp"));
        EXPECT_EQ(picture.size(), QSize(8, 8));
    }
}
