#include "render/ArgumentText.h"

#include "files/FileNames.h"
#include "program/WholeNumber.h"

#include <QFileDevice>
#include <QLatin1Char>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include <fcntl.h>
#include <unistd.h>

std::optional<double> ReadRealArgument(const QString& text)
{
    std::string bytes = text.trimmed().toStdString();
    // from_chars takes no plus sign.
    if (bytes.size() > 1 && bytes.front() == '+' && bytes[1] != '-' && bytes[1] != '+') {
        bytes.erase(0, 1);
    }
    double value = 0.0;
    const char* end = bytes.data() + bytes.size();
    const auto [stop, error] = std::from_chars(bytes.data(), end, value);
    if (bytes.empty() || error != std::errc() || stop != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

namespace {
bool isControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7f;
}

// The text with its control characters, and what would end a $'...' early, escaped as bash's printf %q writes them.
QString escaped(const QString& text, bool quotes)
{
    QString written;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\a': written += QLatin1String("\\a"); break;
        case '\b': written += QLatin1String("\\b"); break;
        case '\t': written += QLatin1String("\\t"); break;
        case '\n': written += QLatin1String("\\n"); break;
        case '\v': written += QLatin1String("\\v"); break;
        case '\f': written += QLatin1String("\\f"); break;
        case '\r': written += QLatin1String("\\r"); break;
        case 0x1b: written += QLatin1String("\\E"); break;
        case '\\': written += quotes ? QLatin1String("\\\\") : QLatin1String("\\"); break;
        case '\'': written += quotes ? QLatin1String("\\'") : QLatin1String("'"); break;
        default:
            written += isControl(c) ? QStringLiteral("\\%1").arg(c.unicode(), 3, 8, QLatin1Char('0')) : QString(c);
        }
    }
    return written;
}
}

QString QuotedName(const QString& text)
{
    if (std::none_of(text.begin(), text.end(), isControl)) {
        return QLatin1Char('\'') + text + QLatin1Char('\'');
    }
    // A control character would end the line or move the terminal's cursor: the $'...' form keeps the message on one
    // line, and can be pasted back into a shell.
    return QStringLiteral("$'") + escaped(text, true) + QLatin1Char('\'');
}

QString QuotedArgument(const QString& text)
{
    // An argument can be a whole file's worth of text: the line shows its start.
    constexpr qsizetype MostShown = 80;
    return QuotedName(text.size() > MostShown ? text.left(MostShown) + QStringLiteral("...") : text);
}

QString WholeNumberArgumentRefusal(const QString& option, const QString& value, std::uint64_t lowest,
                                   std::uint64_t highest)
{
    return QStringLiteral("%1 %2: %3").arg(option, QuotedArgument(value), WholeNumberRefusal(lowest, highest));
}

std::FILE* ProgramStandardError()
{
    static std::FILE* const own = [] {
        const int copy = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        std::FILE* stream = copy >= 0 ? ::fdopen(copy, "w") : nullptr;
        if (stream == nullptr) {
            if (copy >= 0) {
                ::close(copy);
            }
            return stderr;
        }
        // Unbuffered as standard error is, so that a line is out before the program ends or is stopped.
        std::setvbuf(stream, nullptr, _IONBF, 0);
        return stream;
    }();
    return own;
}

void TellLine(QTextStream& err, const QString& line)
{
    // What a line quotes of a file's text, a key of a journey for one, can hold a control character too.
    const bool plain = std::none_of(line.begin(), line.end(), isControl);
    const QString told = QStringLiteral("iceberg-render: ") + (plain ? line : escaped(line, false)) + QLatin1Char('\n');
    err.flush();
    if (QIODevice* device = err.device()) {
        device->write(FileNameBytes(told));
        if (auto* file = qobject_cast<QFileDevice*>(device)) {
            file->flush();
        }
    } else {
        err << told;
        err.flush();
    }
}
