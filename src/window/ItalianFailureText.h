#pragma once

#include "files/FileFailure.h"
#include "files/PictureMetadata.h"

#include <QString>

// Why a file was not written, in Italian, one line; a system error in the words of the C library's Italian
// translation ("Spazio esaurito sul dispositivo").
QString ItalianFailureText(const FileFailure& failure);

// Why a picture file's texts did not read, in Italian, one line.
QString ItalianPictureProblem(const PictureDescription& description);
