#pragma once

#include <QList>
#include <QLocale>
#include <QString>

class QWidget;

// One row of the help: the keys or the gesture, and what follows.
struct HelpRow {
    QString keys;
    QString does;
    bool operator==(const HelpRow&) const = default;
};

// Every key and mouse action of the window, the one list that the F1 help and iceberg --help print: in Italian for
// the window and an Italian --help, in English otherwise. The decimal signs it names for Cx and Cy are the ones
// the fields read under locale, the locale they read with.
QList<HelpRow> WindowHelpRows(bool italian, const QLocale& locale = QLocale());

// The short Italian help of F1: what the keys and the mouse do in the window, with a button that opens the About
// box. Like the About box it does not block the window, and a second F1 brings the open one forward.
void ShowHelpBox(QWidget* window);
