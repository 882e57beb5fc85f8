/*
 * Draws one snowflake in two forms, a raster image of a chosen size and an SVG text. Both take
 * their geometry from flakeLines and the shared constants, in a space of 32 by 32 units, so a
 * change there alters both alike. Each paints in the same order: a wide dark stroke, a narrow cyan
 * stroke over the same lines, then the white core on top.
 */
#include "tools/SnowflakeVector.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <cmath>
#include <numbers>
#include <vector>

namespace {
// In pixels of the 32 pixel picture, whose flake is centred on the middle of pixel 15: its arm length, its branches
// (distance along the arm, length) and its core; the ice is one pixel wide, its dark rim one pixel each side.
constexpr double Units = 32.0;
constexpr double Centre = 15.5;
// The tip of the upward arm lies at 15.5 - 14 = 1.5, and half the 3 unit rim stroke reaches
// exactly to 0; a longer arm or wider rim would be cut off at the edge.
constexpr double ArmLength = 14.0;
constexpr double Branches[][2] = {{6.0, 3.5}, {10.0, 2.5}};
constexpr double IceWidth = 1.0;
constexpr double RimWidth = 1.0;
constexpr double CoreRadius = 1.2;

const QColor Ice(0, 255, 255);
const QColor Rim(0, 0, 128);
const QColor Core(255, 255, 255);

// Every line of the flake: the six arms and, on each, the branches that grow outwards at 60 degrees to it.
QPainterPath flakeLines()
{
    QPainterPath lines;
    for (int arm = 0; arm < 6; ++arm) {
        // Arm 0 points straight up; the sine is negated because y grows downwards, which puts its
        // tip at (15.5, 1.5).
        const double angle = std::numbers::pi / 2.0 + arm * std::numbers::pi / 3.0;
        const QPointF along(std::cos(angle), -std::sin(angle));
        const QPointF centre(Centre, Centre);
        lines.moveTo(centre);
        lines.lineTo(centre + ArmLength * along);
        for (const auto& [at, length] : Branches) {
            const QPointF base = centre + at * along;
            for (double side : {-1.0, 1.0}) {
                const double branchAngle = angle + side * std::numbers::pi / 3.0;
                lines.moveTo(base);
                lines.lineTo(base + length * QPointF(std::cos(branchAngle), -std::sin(branchAngle)));
            }
        }
    }
    return lines;
}

// Fixed notation with three decimals and a dot in any locale, as SVG coordinates need.
QString number(double value)
{
    return QString::number(value, 'f', 3);
}
}

QImage DrawSnowflakeIcon(int size)
{
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    // Scales pen widths along with the coordinates: at size 48 the factor is 1.5, so the ice is
    // 1.5 pixels wide.
    painter.scale(size / Units, size / Units);
    const QPainterPath lines = flakeLines();
    // All lines get their rim before any gets its ice; going line by line, a later rim would cover
    // earlier ice where lines meet.
    painter.strokePath(lines, QPen(Rim, IceWidth + 2.0 * RimWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.strokePath(lines, QPen(Ice, IceWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Core);
    painter.drawEllipse(QPointF(Centre, Centre), CoreRadius, CoreRadius);
    painter.end();
    return icon.convertToFormat(QImage::Format_ARGB32);
}

QString SnowflakeIconSvg()
{
    QString path;
    const QPainterPath lines = flakeLines();
    // Handles straight segments only: any element that isn't a move is written as a line, so a
    // curve added to flakeLines would come out wrong here.
    for (int index = 0; index < lines.elementCount(); ++index) {
        const QPainterPath::Element point = lines.elementAt(index);
        path += (point.isMoveTo() ? QStringLiteral("M") : QStringLiteral("L")) + number(point.x)
            + QLatin1Char(' ') + number(point.y) + QLatin1Char(' ');
    }
    path = path.trimmed();
    const auto stroke = [&path](const QColor& colour, double width) {
        return QStringLiteral("  <path d=\"%1\" fill=\"none\" stroke=\"%2\" stroke-width=\"%3\" "
                              "stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n")
            .arg(path, colour.name(), number(width));
    };
    // The viewBox repeats the value of Units as text, so the two must change together.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
                          "viewBox=\"0 0 32 32\">\n")
        + stroke(Rim, IceWidth + 2.0 * RimWidth) + stroke(Ice, IceWidth)
        + QStringLiteral("  <circle cx=\"%1\" cy=\"%1\" r=\"%2\" fill=\"%3\"/>\n")
              .arg(number(Centre), number(CoreRadius), Core.name())
        + QStringLiteral("</svg>\n");
}
