#pragma once

#include <QImage>
#include <QWidget>

// The journey dialog's picture: the latest frame, scaled to fit the view as the dialog is resized and centred on
// black, at the frame's own pixels where the view is the scene's size at the frame's K.
class JourneyView : public QWidget {
    Q_OBJECT
public:
    explicit JourneyView(QWidget* parent = nullptr);

    void show(const QImage& frame);
    const QImage& frame() const { return frame_; }
    // Where the frame is painted, in the view's logical pixels.
    QRect frameRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage frame_;
};
