#pragma once

#include <QString>

class QWidget;

// The brief Italian word that a file was written ("Salvata in …"), laid over the bottom of a picture. It takes
// neither the focus nor the mouse and goes by itself after NoticeDuration; a later one replaces it. A picture
// taken in the middle of a drawing says so.
constexpr int NoticeDuration = 4000; // ms
void ShowSaveNotice(QWidget* over, const QString& path, bool unfinished = false);
