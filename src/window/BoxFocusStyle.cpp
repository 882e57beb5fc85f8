#include "BoxFocusStyle.h"

#include <QProxyStyle>
#include <QStyleOption>

namespace {
class BoxFocusStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override
    {
        if (element == SE_CheckBoxFocusRect) {
            // Above and below the box, where the control has room; its sides fall on the box's own edges.
            const QRect box = QProxyStyle::subElementRect(SE_CheckBoxIndicator, option, widget);
            return box.adjusted(0, -2, 0, 2).intersected(option->rect);
        }
        return QProxyStyle::subElementRect(element, option, widget);
    }
};
}

QStyle* MakeBoxFocusStyle(QStyle* base)
{
    return new BoxFocusStyle(base);
}
