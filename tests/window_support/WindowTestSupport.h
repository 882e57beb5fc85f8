#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QLocale>
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

#include <ostream>

// Failure messages show texts as texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QColor& colour, std::ostream* out)
{
    *out << "(" << colour.red() << ", " << colour.green() << ", " << colour.blue() << ")";
}

// The same pixels in pictures of the same size; on failure, how many differ and the first of them.
testing::AssertionResult SamePicture(const QImage& actual, const QImage& expected);

// Makes a locale the user's for as long as it lives.
class DefaultLocale {
public:
    explicit DefaultLocale(const QLocale& locale);
    ~DefaultLocale();
    DefaultLocale(const DefaultLocale&) = delete;
    DefaultLocale& operator=(const DefaultLocale&) = delete;

private:
    QLocale previous_;
};

// What iceberg-render writes for a preset from a fresh start.
struct RenderedPictures {
    QImage scene;
    QImage preview;
};
QString RenderProgram();
testing::AssertionResult RenderPreset(int preset, RenderedPictures& pictures);

// One run of window-session with a mode, given the time it may take.
struct SessionOutcome {
    bool finished = false;
    QProcess::ExitStatus status = QProcess::CrashExit;
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};
SessionOutcome RunWindowSession(const QString& mode, int timeoutMilliseconds);
