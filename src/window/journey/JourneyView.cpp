/*
 * Holds one image and paints it on demand: show() stores the frame and schedules a repaint, so of
 * several frames given before the next paintEvent only the last is seen.
 */
#include "window/journey/JourneyView.h"

#include "surface/BasePictures.h"

#include <QPainter>

JourneyView::JourneyView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("JourneyView"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Qt then skips erasing the background, so paintEvent must cover the whole widget, even
    // without a frame.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void JourneyView::show(const QImage& frame)
{
    frame_ = frame;
    update();
}

QSize JourneyView::sizeHint() const
{
    return {SceneWidth, SceneHeight};
}

QSize JourneyView::minimumSizeHint() const
{
    return {SceneWidth / 2, SceneHeight / 2};
}

QRect JourneyView::frameRect() const
{
    // In a view of the scene's height but twice its width, height limits the fit, leaving half a
    // scene width on each side.
    const QSize fitted = QSize(SceneWidth, SceneHeight).scaled(size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

void JourneyView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (frame_.isNull()) {
        return;
    }
    // In logical pixels, hence the device pixel ratio when compared with the image's own size.
    const QRect target = frameRect();
    // Reduced or enlarged smoothly; at the frame's own size each pixel is copied.
    painter.setRenderHint(QPainter::SmoothPixmapTransform,
                          target.size() * devicePixelRatioF() != frame_.size());
    painter.drawImage(target, frame_);
}
