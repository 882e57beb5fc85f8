#pragma once

class QWidget;

// The short Italian help of F1: what the keys and the mouse do in the window, with a button that opens the About
// box. Like the About box it does not block the window, and a second F1 brings the open one forward.
void ShowHelpBox(QWidget* window);
