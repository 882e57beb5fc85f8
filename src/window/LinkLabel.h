#pragma once

#include <QLabel>

// A label that reports every pointer move over it and every click on it, and shows itself in one of the two
// looks of a link: normal (blue, regular) or highlighted (red, bold).
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }

signals:
    void mouseMoved();
    // A press and a release of the left button, both on the label.
    void clicked();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool highlighted_ = false;
    bool pressed_ = false;
};
