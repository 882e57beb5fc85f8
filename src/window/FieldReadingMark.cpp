/*
 * Marks a field with a child widget laid over it, found again by its object name, so that no
 * pointer to it is kept.
 */
#include "window/FieldReadingMark.h"

#include <QLineEdit>
#include <QPainter>
#include <QWidget>

namespace {
const QString MarkName = QStringLiteral("UnreadMark");
// Inside the sunken border of two pixels, around the text.
constexpr int Inset = 2;

class UnreadFrame : public QWidget {
public:
    explicit UnreadFrame(QLineEdit* field)
        : QWidget(field)
    {
        setObjectName(MarkName);
        // Clicks pass through to the field beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(UnreadFrameColour);
        // drawRect's outline reaches one pixel past the width and height, hence the extra 1: in a
        // field 105 wide it covers columns 2 to 102.
        painter.drawRect(rect().adjusted(Inset, Inset, -Inset - 1, -Inset - 1));
    }
};
}

void ShowFieldReading(QLineEdit* field, bool read, const QString& tooltip)
{
    QWidget* frame = field->findChild<QWidget*>(MarkName, Qt::FindDirectChildrenOnly);
    // Made at the first unread text, then only shown or hidden.
    if (frame == nullptr && !read) {
        frame = new UnreadFrame(field);
    }
    if (frame != nullptr) {
        frame->setGeometry(field->rect());
        frame->setVisible(!read);
    }
    field->setToolTip(tooltip);
}
