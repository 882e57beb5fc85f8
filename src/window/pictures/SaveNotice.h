#pragma once

#include <QString>

class QWidget;

// The brief Italian word that a file was written ("Salvata in …"), laid over the bottom of a picture. It takes
// neither the focus nor the mouse and goes by itself after NoticeDuration; a later one replaces it. A picture
// taken in the middle of a drawing says so.
constexpr int NoticeDuration = 4000; // ms
void ShowSaveNotice(QWidget* over, const QString& path, bool unfinished = false);
// The same notice with a text of its own: a journey's export says where and how large it was written.
void ShowNotice(QWidget* over, const QString& text);
