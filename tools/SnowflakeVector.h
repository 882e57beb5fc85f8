#pragma once

#include <QImage>
#include <QString>

// The window icon's snowflake drawn from its lines rather than its pixels, for the sizes a desktop shows large:
// the proportions of the 32 pixel picture (six arms, two pairs of branches, a white core), a cyan line outlined in
// dark blue, smooth at any size. The SVG is the same drawing as a scalable icon.
QImage DrawSnowflakeIcon(int size);
QString SnowflakeIconSvg();
