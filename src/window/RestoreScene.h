#pragma once

#include "window/ShownScene.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QAction;
class QEvent;
class QWidget;

// The questions and the message of restoring: Qt's own dialogs here, replaced by a test that answers itself.
class RestoreDialogs {
public:
    virtual ~RestoreDialogs() = default;
    // The picture to open, or empty when the user cancels.
    virtual QString chooseFile(QWidget* window);
    virtual void tell(QWidget* window, const QString& title, const QString& message);
};

// Scenes made again from their parameter text: a picture opened ("Apri…", Ctrl+O), dropped on the window or
// named on the command line, a link given to the program, or a text pasted (Ctrl+Shift+V); a journey file, or a video
// carrying a journey, opens the journey dialog with it instead. A text that tells where the sequence stood draws the
// very picture it records; one without draws as a preset does. And the record of the scene on the screen copied
// (Ctrl+Shift+C). A source without parameters costs one message that names it, and changes nothing.
class RestoreScene : public QObject {
    Q_OBJECT
public:
    explicit RestoreScene(ShownScene shown);
    ~RestoreScene() override;

    void setDialogs(std::unique_ptr<RestoreDialogs> dialogs);

    // Whether it restored; otherwise the user was told why not.
    bool restoreFromFile(const QString& path);
    bool restoreFromText(const QString& text);
    // A link "iceberg:cx=…;cy=…": read as a parameter text only, never as a file's name.
    bool restoreFromLink(const QString& link);
    // What the program was given to open (WindowOpeningOf): a link, a picture's name or a file: URL.
    bool restoreFromArgument(const QString& argument);
    // The window shows one scene and one journey: of several arguments the first is opened, and a notice over the
    // window names the others, which are not.
    bool restoreFromArguments(const QStringList& arguments);

    QAction* const OpenPicture; // "Apri…", Ctrl+O
    QAction* const CopyParameters; // "Copia parametri", Ctrl+Shift+C
    QAction* const PasteParameters; // "Incolla parametri", Ctrl+Shift+V

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool openJourneyFile(const QString& path);
    void openPicture_Triggered();
    void copyParameters_Triggered();
    void pasteParameters_Triggered();

    ShownScene shown_;
    QWidget& window_;
    std::unique_ptr<RestoreDialogs> dialogs_;
};
