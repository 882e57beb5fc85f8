#include "files/PictureMetadata.h"

#include "program/ProgramModule.h"
#include "files/XmpModule.h"

#include <QImageReader>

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

struct LoadedXmpModule {
    AddPictureXmpFunction* add = nullptr;
    ReadPictureXmpFunction* read = nullptr;
    QString error;
};

const LoadedXmpModule& xmpModule()
{
    static const LoadedXmpModule loaded = [] {
        LoadedXmpModule module;
        void* handle = LoadProgramModule(QStringLiteral(ICEBERG_XMP_MODULE_NAME), module.error);
        if (handle != nullptr) {
            module.add = reinterpret_cast<AddPictureXmpFunction*>(
                ProgramModuleFunction(handle, AddPictureXmpSymbol, module.error));
            module.read = reinterpret_cast<ReadPictureXmpFunction*>(
                ProgramModuleFunction(handle, ReadPictureXmpSymbol, module.error));
        }
        if (module.add == nullptr || module.read == nullptr) {
            module.add = nullptr;
            module.read = nullptr;
            module.error = QStringLiteral("cannot load the XMP writer: %1").arg(module.error);
        }
        return module;
    }();
    return loaded;
}
}

bool PictureTextNeedsXmp(const QImage& picture, const QByteArray& format)
{
    return !qtKeepsText(format) && xmpWritable(format)
        && !(picture.text(PictureDescriptionKey).isEmpty() && picture.text(PictureSoftwareKey).isEmpty());
}

QString AddPictureXmp(QByteArray& encoded, const QImage& picture)
{
    const LoadedXmpModule& module = xmpModule();
    if (module.add == nullptr) {
        return module.error;
    }
    QString error;
    module.add(encoded, picture, error);
    return error;
}

PictureDescription ReadPictureDescription(const QString& path)
{
    QImageReader reader(path);
    if (!reader.canRead()) {
        return {QString(), reader.errorString()};
    }
    const QByteArray format = reader.format();
    if (!xmpWritable(format)) {
        return {reader.text(PictureDescriptionKey), QString()};
    }
    const LoadedXmpModule& module = xmpModule();
    if (module.read == nullptr) {
        return {QString(), module.error};
    }
    PictureDescription description;
    module.read(path, description);
    return description;
}
