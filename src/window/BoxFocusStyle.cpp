#include "window/BoxFocusStyle.h"

#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>

namespace {
class BoxFocusStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        QProxyStyle::drawControl(element, option, painter, widget);
        // The base style puts the focus around the caption, which lies outside the control.
        if (element == CE_CheckBox && option->state.testFlag(State_HasFocus)) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(*option);
            // Above and below the box, where the control has room; its sides fall on the box's own edges.
            const QRect box = subElementRect(SE_CheckBoxIndicator, option, widget);
            focus.rect = box.adjusted(0, -2, 0, 2).intersected(option->rect);
            focus.backgroundColor = option->palette.color(QPalette::Window);
            drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
        }
    }
};
}

QStyle* MakeBoxFocusStyle(QStyle* base)
{
    return new BoxFocusStyle(base);
}
