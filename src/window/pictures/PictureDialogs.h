#pragma once

#include <QString>

#include <optional>

class QWidget;
struct FractalParameters;

// The questions and the one message of saving: Qt's own dialogs here, replaced by a test that answers itself.
class PictureDialogs {
public:
    virtual ~PictureDialogs() = default;

    // The file to write, or empty when the user cancels. The dialog opens in the folder of suggestedPath with its
    // name in the focused file-name field.
    virtual QString chooseFile(QWidget* window, const QString& title, const QString& suggestedPath);
    // The scale of a poster of the scene for the parameters, or nothing when the user cancels.
    virtual std::optional<int> chooseScale(QWidget* window, const FractalParameters& parameters);
    virtual void tell(QWidget* window, const QString& title, const QString& message);
    // The same, placed so that it leaves the other dialog in view.
    virtual void tellBeside(QWidget* window, const QWidget* other, const QString& title, const QString& message);
};

// The desktop's file dialog where the platform has one, else Qt's, whose file-name field takes a full path and
// which reads no file's contents.
QString ChoosePictureFile(QWidget* window, const QString& title, const QString& suggestedPath);
