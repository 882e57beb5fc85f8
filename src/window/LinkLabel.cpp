/*
 * Turns mouse events into the label's two signals: a left press is remembered in pressed_, and the
 * next left release uses it up and decides whether it was a click.
 */
#include "window/LinkLabel.h"

#include "window/WindowLook.h"

#include <QMouseEvent>

LinkLabel::LinkLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    // Otherwise Qt reports moves just while a button is held.
    setMouseTracking(true);
    setHighlighted(false);
}

void LinkLabel::setHighlighted(bool highlighted)
{
    highlighted_ = highlighted;
    ShowLinkLook(this, highlighted);
}

void LinkLabel::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    emit mouseMoved();
}

void LinkLabel::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
    }
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const bool wasPressed = pressed_;
    pressed_ = false;
    if (wasPressed && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
}
