#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>

// A command line written as C strings, as tests spell it.
inline QStringList ArgumentsOf(std::initializer_list<const char*> arguments)
{
    QStringList list;
    for (const char* argument : arguments) {
        list.append(QString::fromUtf8(argument));
    }
    return list;
}
