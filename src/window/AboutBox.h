#pragma once

class QWidget;

// The small Italian About box, a click away from the help of F1: name, version, licence, the site's address as a
// link and Qt's version. It does not block the window, so a drawing in progress goes on; asked for again, the open
// box comes forward.
void ShowAboutBox(QWidget* window);
