#pragma once

#include <QString>
#include <QTextStream>

#include <cstdint>
#include <cstdio>
#include <optional>

// How iceberg-render reads a number and names an argument, the same for stills and journeys.

// Spaces around the number are allowed; inside it, nothing but the number, read in the C locale. A plus sign in
// front of the digits is harmless; infinities and NaN are no numbers here.
std::optional<double> ReadRealArgument(const QString& text);

// A name as the errors show it: between single quotes, or, when it holds a control character (below 0x20, or
// 0x7f), in bash's $'...' form with that character escaped, so that the message stays one line.
QString QuotedName(const QString& text);
// An argument as the errors show it: its first 80 characters, quoted as QuotedName does.
QString QuotedArgument(const QString& text);

// The one line that refuses an option's value where a whole number from lowest to highest was due.
QString WholeNumberArgumentRefusal(const QString& option, const QString& value, std::uint64_t lowest,
                                   std::uint64_t highest);

// One line of a message, "iceberg-render: " before it, a control character in it escaped as QuotedName does; a file
// name in it that is not UTF-8 goes out as its own bytes (FileNames.h) where the stream writes to a device.
void TellLine(QTextStream& err, const QString& line);

// Where iceberg-render's own lines go, its messages and its progress: a copy of standard error made at the first
// call, at the start, that the libraries' words, sent nowhere while they work (QuietLibraries), never take
// with them, from whichever thread they speak.
std::FILE* ProgramStandardError();
