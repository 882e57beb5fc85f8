#pragma once

#include <QString>

class QProgressDialog;
class QWidget;

// The progress of a long job of the window, in steps of this many: the job reports 0 to 1.
constexpr int JobProgressSteps = 1000;
// How often the dialog reads the job's progress, in milliseconds.
constexpr int JobProgressInterval = 100;

// Beside the window rather than modal, so that the window stays usable meanwhile; it takes the keyboard when it
// opens, so that Esc cancels, and stays open until the job's end closes it.
QProgressDialog* MakeJobProgressDialog(QWidget* parent, const QString& name, const QString& title,
                                       const QString& label);
