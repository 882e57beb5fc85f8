/*
 * Carries a picture's description and software name through formats whose texts have to travel as
 * XMP. PictureTextNeedsXmp decides whether that is needed, AddPictureXmp rewrites bytes that are
 * already encoded, and ReadPictureDescription gets the description back from a file, through Qt or
 * Exiv2 depending on the format. The Exiv2 work of both runs under one shared mutex, and
 * exceptions thrown there come back as reason strings.
 */
#include "surface/PictureMetadata.h"

#include <QFile>
#include <QImageReader>

#include <exiv2/exiv2.hpp>

#include <exception>
#include <mutex>
#include <string>

namespace {
// Qt's PNG and JPEG writers keep every text of the picture; the others are given theirs through Exiv2.
bool qtKeepsText(const QByteArray& format)
{
    return format == "png" || format == "jpg" || format == "jpeg";
}

bool xmpWritable(const QByteArray& format)
{
    return format == "webp" || format == "tif" || format == "tiff";
}

// Exiv2's XMP toolkit is not safe from several threads at once, and a poster writes beside the window.
std::mutex& exiv2Lock()
{
    static std::mutex lock;
    static std::once_flag once;
    // Callers lock the mutex only after this function has returned it, so call_once, not the
    // mutex, keeps two first callers from initialising the toolkit together.
    std::call_once(once, [] {
        Exiv2::XmpParser::initialize();
        // Its warnings about odd files would land on the terminal of the window or the renderer.
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    });
    return lock;
}

std::string utf8(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

QString xmpDescription(const Exiv2::XmpData& xmp)
{
    const auto datum = xmp.findKey(Exiv2::XmpKey("Xmp.dc.description"));
    if (datum == xmp.end()) {
        return QString();
    }
    // A description may hold one text per language: the default one is preferred, then the first
    // in the map, and an empty map gives an empty string.
    if (const auto* alternatives = dynamic_cast<const Exiv2::LangAltValue*>(&datum->value())) {
        const auto chosen = alternatives->value_.find("x-default");
        if (chosen != alternatives->value_.end()) {
            return QString::fromStdString(chosen->second);
        }
        return alternatives->value_.empty() ? QString() : QString::fromStdString(alternatives->value_.begin()->second);
    }
    return QString::fromStdString(datum->toString());
}
}

bool PictureTextNeedsXmp(const QImage& picture, const QByteArray& format)
{
    // One non-empty text is enough. A format in neither list, such as bmp, gives false even when
    // the picture has texts.
    return !qtKeepsText(format) && xmpWritable(format)
        && !(picture.text(PictureDescriptionKey).isEmpty() && picture.text(PictureSoftwareKey).isEmpty());
}

QString AddPictureXmp(QByteArray& encoded, const QImage& picture)
{
    const std::lock_guard<std::mutex> guard(exiv2Lock());
    try {
        auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(encoded.constData()),
                                               long(encoded.size()));
        image->readMetadata();
        // Starts from the XMP already in the encoded bytes, so that setting it back below keeps
        // the properties not touched here.
        Exiv2::XmpData xmp = image->xmpData();
        if (const QString description = picture.text(PictureDescriptionKey); !description.isEmpty()) {
            Exiv2::LangAltValue value;
            value.value_["x-default"] = utf8(description);
            xmp.add(Exiv2::XmpKey("Xmp.dc.description"), &value);
        }
        if (const QString software = picture.text(PictureSoftwareKey); !software.isEmpty()) {
            xmp["Xmp.xmp.CreatorTool"] = utf8(software);
        }
        image->setXmpData(xmp);
        image->writeMetadata();
        Exiv2::BasicIo& io = image->io();
        // writeMetadata() has put the new file into the image's own memory, not into encoded, so
        // it is opened again and read out whole.
        if (io.open() != 0) {
            return QStringLiteral("cannot read the picture back from memory");
        }
        QByteArray written(qsizetype(io.size()), Qt::Uninitialized);
        const bool complete
            = io.read(reinterpret_cast<Exiv2::byte*>(written.data()), long(written.size())) == long(written.size());
        io.close();
        if (!complete) {
            return QStringLiteral("cannot read the picture back from memory");
        }
        // Replaced only after a complete read: on every earlier return encoded still holds the
        // picture as it was passed in.
        encoded = std::move(written);
        return QString();
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    }
}

PictureDescription ReadPictureDescription(const QString& path)
{
    QImageReader reader(path);
    if (!reader.canRead()) {
        return {QString(), reader.errorString()};
    }
    // The format is the one the reader reports, not the suffix of path.
    const QByteArray format = reader.format();
    if (!xmpWritable(format)) {
        return {reader.text(PictureDescriptionKey), QString()};
    }
    const std::lock_guard<std::mutex> guard(exiv2Lock());
    try {
        auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
        image->readMetadata();
        // A file without a description gives two empty strings, so only a non-empty second one
        // tells of a failure.
        return {xmpDescription(image->xmpData()), QString()};
    } catch (const std::exception& error) {
        return {QString(), QString::fromLocal8Bit(error.what())};
    }
}
