#pragma once

#include <QFont>
#include <QRgb>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QStyle;
class QWidget;

// How the window looks, the same on every desktop: red and blue on black in two faces, and classic bevelled
// controls in the shades of the classic Windows 3D scheme, whatever the platform's own style would draw.

// The 3D shades, in the roles the classic style draws bevels with; the surfaces' sunken border is drawn in them
// too.
constexpr QRgb Highlight3D = qRgb(255, 255, 255);
constexpr QRgb Light3D = qRgb(212, 208, 200);
constexpr QRgb Shadow3D = qRgb(128, 128, 128);
constexpr QRgb DarkShadow3D = qRgb(64, 64, 64);

// The window's two faces, in pixel sizes so that the layout's pixel positions hold at any screen density:
// Courier 9.75 pt bold and Verdana 8.25 pt are 13 px and 11 px at 96 dpi. Where a face is not installed,
// the nearest installed family of the same kind stands in.
QFont CourierBold();
QFont Verdana();

// Bevels drawn from the palette's light, midlight, dark and shadow roles; fills from its colour roles. Falls back
// to Fusion if the classic style is missing. The style belongs to owner.
QStyle* MakeClassicStyle(QObject* owner);

// The form's black background.
void StyleForm(QWidget* form);
// A caption beside a field or the box: red Courier on black, from the top left, wrapped.
void StyleCaption(QLabel* caption);
// The text above the site link: blue Verdana, from the top left, wrapped.
void StyleSiteCaption(QLabel* caption);
// The site link in Verdana, centred at the top, in its normal look.
void StyleSiteLink(QLabel* link);
// One of the two looks of a link: normal (blue, regular) or highlighted (red, bold), in the link's own face.
void ShowLinkLook(QLabel* link, bool highlighted);
// A parameter field: red text on black in the classic style.
void StyleField(QLineEdit* field, QStyle* classic);
// The frame that marks a field whose text does not read, inside the field's own border.
constexpr QRgb UnreadFrameColour = qRgb(255, 255, 0);
// Shows whether a parameter field's text reads. The text keeps the field's normal colours either way, so that it
// stays as readable as ever; a text that does not read gets a frame of UnreadFrameColour and a tooltip that says
// so.
void ShowFieldReading(QLineEdit* field, bool read, const QString& tooltip);
// A button: a red face with black Courier in the classic style.
void StyleButton(QPushButton* button, QStyle* classic);
// The quality box, whose caption lies beyond its 13 pixels: only the white box shows, on black, and the keyboard
// focus is drawn around the box itself, as the buttons show theirs. Its style belongs to the box's parent.
void StyleQualityBox(QCheckBox* box);
