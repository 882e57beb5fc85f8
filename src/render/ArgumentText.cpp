#include "render/ArgumentText.h"

#include "files/FileNames.h"
#include "program/WholeNumber.h"

#include <QFileDevice>
#include <QLatin1Char>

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

QString QuotedArgument(const QString& text)
{
    // An argument can be a whole file's worth of text: the line shows its start.
    constexpr qsizetype MostShown = 80;
    const QString shown = text.size() > MostShown ? text.left(MostShown) + QStringLiteral("...") : text;
    return QLatin1Char('\'') + shown + QLatin1Char('\'');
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
    const QString told = QStringLiteral("iceberg-render: ") + line + QLatin1Char('\n');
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
