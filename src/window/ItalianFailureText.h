#pragma once

#include "files/FileFailure.h"
#include "files/PictureMetadata.h"

#include <QString>

// Why a file was not written, in Italian, one line, in the words of the catalogue of the files' library that the
// window's start loads (LoadLibraryItalian); a system error as the C library's Italian words it ("Spazio esaurito sul
// dispositivo").
QString ItalianFailureText(const FileFailure& failure);

// Why a picture file's texts did not read, in Italian, one line.
QString ItalianPictureProblem(const PictureDescription& description);
