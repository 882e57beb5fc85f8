#pragma once

#include "files/FileFailure.h"

#include <QString>

// Why a file was not written, in Italian, one line; a system error in the words of the C library's Italian
// translation ("Spazio esaurito sul dispositivo").
QString ItalianFailureText(const FileFailure& failure);
