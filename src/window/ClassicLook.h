#pragma once

#include <QPalette>
#include <QRgb>

class QObject;
class QStyle;

// The window looks the same on every desktop: classic bevelled controls in the shades of the classic
// Windows 3D scheme, whatever the platform's own style would draw.
constexpr QRgb Highlight3D = qRgb(255, 255, 255);
constexpr QRgb Light3D = qRgb(212, 208, 200);
constexpr QRgb Shadow3D = qRgb(128, 128, 128);
constexpr QRgb DarkShadow3D = qRgb(64, 64, 64);

// Bevels drawn from the palette's light, midlight, dark and shadow roles; fills from its colour roles.
// Falls back to Fusion if the classic style is missing. The style belongs to owner.
QStyle* MakeClassicStyle(QObject* owner);

// The 3D shades in the roles the classic style draws bevels with, and a grey button face.
QPalette ClassicPalette();
