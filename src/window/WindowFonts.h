#pragma once

#include <QFont>

// The window's two faces, in pixel sizes so that the layout's pixel positions hold at any screen density:
// Courier 9.75 pt bold and Verdana 8.25 pt are 13 px and 11 px at 96 dpi. Where a face is not installed,
// the nearest installed family of the same kind stands in.
QFont CourierBold();
QFont Verdana();
