#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QProcess>

#include <functional>
#include <memory>
#include <vector>

#include <unistd.h>

// Starts program in process with its arguments as bytes: QProcess would write a QString argument as UTF-8, with
// replacement characters for what is not, so a name that is not UTF-8 could not be given. inChild, when given, runs
// in the child just before the program replaces it (limits, signals ignored); it may only make system calls.
inline void StartWithBytes(QProcess& process, const QByteArray& program, const QByteArrayList& arguments,
                           std::function<void()> inChild = {})
{
    // Made before the fork: the child allocates nothing.
    struct Line {
        QByteArrayList strings;
        std::vector<char*> argv;
    };
    auto line = std::make_shared<Line>();
    line->strings = QByteArrayList{program} + arguments;
    for (QByteArray& string : line->strings) {
        line->argv.push_back(string.data());
    }
    line->argv.push_back(nullptr);
    process.setChildProcessModifier([line, inChild] {
        if (inChild) {
            inChild();
        }
        ::execv(line->argv[0], line->argv.data());
        ::_exit(127);
    });
    process.start(QString::fromLocal8Bit(program), {});
}
