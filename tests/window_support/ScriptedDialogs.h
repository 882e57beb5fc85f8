#pragma once

#include "window/pictures/PictureDialogs.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>

// The dialogs of saving, answered by the test: each question takes the next answer given (a file dialog without
// one is cancelled), and every question and message is recorded.
class ScriptedDialogs : public PictureDialogs {
public:
    struct Record {
        QStringList fileTitles;
        QStringList suggestedPaths;
        int scaleQuestions = 0;
        QStringList messages;
    };

    // The record stays with the test when the window takes the dialogs over.
    explicit ScriptedDialogs(Record& record)
        : record_(record)
    {
    }

    std::deque<QString> files;
    std::deque<std::optional<int>> scales;
    // Runs while the file dialog would be open, before it answers.
    std::function<void()> whileChoosingFile;

    QString chooseFile(QWidget*, const QString& title, const QString& suggestedPath) override
    {
        record_.fileTitles.append(title);
        record_.suggestedPaths.append(suggestedPath);
        if (whileChoosingFile) {
            whileChoosingFile();
        }
        if (files.empty()) {
            return QString();
        }
        QString file = files.front();
        files.pop_front();
        return file;
    }

    std::optional<int> chooseScale(QWidget*, const FractalParameters&) override
    {
        ++record_.scaleQuestions;
        if (scales.empty()) {
            return std::nullopt;
        }
        const std::optional<int> scale = scales.front();
        scales.pop_front();
        return scale;
    }

    void tell(QWidget*, const QString&, const QString& message) override { record_.messages.append(message); }
    void tellBeside(QWidget*, const QWidget*, const QString&, const QString& message) override
    {
        record_.messages.append(message);
    }

private:
    Record& record_;
};
