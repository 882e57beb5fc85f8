#pragma once

#include <QByteArray>
#include <QString>

// File names are bytes. Valid UTF-8 reads as text; every byte that is not part of valid UTF-8 is held as the lone
// surrogate U+DC80 + byte, so that a name such as "\xff\xfe.png" is written under its own bytes and not under
// the bytes of two replacement characters.
QString FileNameFromBytes(const QByteArray& bytes);
QByteArray FileNameBytes(const QString& name);
