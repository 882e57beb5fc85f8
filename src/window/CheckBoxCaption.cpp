/*
 * Turns a left press and release on a label into a click of a button, through an event filter that
 * holds the press between the two events and lets the label handle them as well.
 */
#include "window/CheckBoxCaption.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace {
// A press and a release of the left button, both on the caption, as for a button.
class CaptionClicks : public QObject {
public:
    CaptionClicks(QLabel* caption, QAbstractButton* box)
        : QObject(caption)
        , box_(box)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* caption = static_cast<QLabel*>(watched);
        // Qt sends the second press of a fast pair as a double click, so without it that second
        // click would be lost.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                pressed_ = true;
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            auto* release = static_cast<QMouseEvent*>(event);
            if (release->button() == Qt::LeftButton) {
                const bool wasPressed = pressed_;
                // Cleared on every left release, so a press let go outside the caption cannot pair
                // with a later release.
                pressed_ = false;
                if (wasPressed && caption->rect().contains(release->position().toPoint()) && box_->isEnabled()) {
                    box_->click();
                }
            }
        }
        return false;
    }

private:
    QAbstractButton* box_;
    bool pressed_ = false;
};
}

void MakeCaptionOf(QLabel* caption, QAbstractButton* box)
{
    caption->installEventFilter(new CaptionClicks(caption, box));
}
