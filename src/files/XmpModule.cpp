#include "files/XmpModule.h"

#include <exiv2/exiv2.hpp>

#include <exception>
#include <mutex>
#include <string>

namespace {
// Exiv2's XMP toolkit is not safe from several threads at once, and a poster writes beside the window.
std::mutex& exiv2Lock()
{
    static std::mutex lock;
    static std::once_flag once;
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
    if (const auto* alternatives = dynamic_cast<const Exiv2::LangAltValue*>(&datum->value())) {
        const auto chosen = alternatives->value_.find("x-default");
        if (chosen != alternatives->value_.end()) {
            return QString::fromStdString(chosen->second);
        }
        return alternatives->value_.empty() ? QString() : QString::fromStdString(alternatives->value_.begin()->second);
    }
    return QString::fromStdString(datum->toString());
}

QString addPictureXmp(QByteArray& encoded, const QImage& picture)
{
    const std::lock_guard<std::mutex> guard(exiv2Lock());
    try {
        auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(encoded.constData()),
                                               long(encoded.size()));
        image->readMetadata();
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
        encoded = std::move(written);
        return QString();
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    }
}

PictureDescription readPictureXmp(const QByteArray& packet)
{
    const std::lock_guard<std::mutex> guard(exiv2Lock());
    try {
        Exiv2::XmpData xmp;
        // A packet that does not parse carries no description, as when Exiv2 reads the file itself.
        if (Exiv2::XmpParser::decode(xmp, std::string(packet.constData(), std::size_t(packet.size()))) != 0) {
            return {};
        }
        return {xmpDescription(xmp), QString(), {}};
    } catch (const std::exception& error) {
        return {QString(), QString::fromLocal8Bit(error.what()), {}};
    }
}
}

extern "C" __attribute__((visibility("default"))) void IcebergAddPictureXmp(QByteArray& encoded, const QImage& picture,
                                                                            QString& error)
{
    static_assert(std::is_same_v<decltype(IcebergAddPictureXmp), AddPictureXmpFunction>);
    error = addPictureXmp(encoded, picture);
}

extern "C" __attribute__((visibility("default"))) void IcebergReadPictureXmp(const QByteArray& packet,
                                                                             PictureDescription& description)
{
    static_assert(std::is_same_v<decltype(IcebergReadPictureXmp), ReadPictureXmpFunction>);
    description = readPictureXmp(packet);
}
