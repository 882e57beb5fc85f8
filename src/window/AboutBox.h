#pragma once

class QWidget;

// The small Italian About box of F1: name, version, licence, the site's address as a link and Qt's version. It
// does not block the window, so a drawing in progress goes on; a second F1 brings the open box forward.
void ShowAboutBox(QWidget* window);
