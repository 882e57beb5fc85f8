/*
 * Builds the style and the palette for classic bevelled controls from the shades in the header.
 */
#include "window/ClassicLook.h"

#include <QStyle>
#include <QStyleFactory>

QStyle* MakeClassicStyle(QObject* owner)
{
    QStyle* style = QStyleFactory::create(QStringLiteral("Windows"));
    if (style == nullptr) {
        style = QStyleFactory::create(QStringLiteral("Fusion"));
    }
    style->setParent(owner);
    return style;
}

QPalette ClassicPalette()
{
    // This constructor derives the remaining roles from the button colour; the calls below then
    // replace the bevel shades and the button text.
    QPalette palette(QColor::fromRgb(Light3D));
    palette.setColor(QPalette::Light, QColor::fromRgb(Highlight3D));
    palette.setColor(QPalette::Midlight, QColor::fromRgb(Light3D));
    palette.setColor(QPalette::Dark, QColor::fromRgb(Shadow3D));
    palette.setColor(QPalette::Mid, QColor::fromRgb(Shadow3D));
    palette.setColor(QPalette::Shadow, QColor::fromRgb(DarkShadow3D));
    palette.setColor(QPalette::ButtonText, Qt::black);
    return palette;
}
