#pragma once

#include "fractal/FractalParameters.h"
#include "window/NewestDrawing.h"

#include <QHash>
#include <QImage>
#include <QObject>

#include <deque>
#include <utility>

// Small pictures of the keyframes' scenes for the journey dialog's list, drawn one after another as background jobs
// of the window, beside everything else it draws, and kept for each c once drawn.
class KeyframeThumbnails : public QObject {
    Q_OBJECT
public:
    static constexpr int Width = 80;

    explicit KeyframeThumbnails(QObject* parent = nullptr);
    ~KeyframeThumbnails() override;

    // The picture of c when drawn; otherwise a null image, and c is drawn after those asked for before.
    QImage thumbnail(ParameterPoint c);

signals:
    void drawn(ParameterPoint c);

private:
    using Key = std::pair<double, double>;
    void drawNext();

    QHash<Key, QImage> drawn_;
    std::deque<Key> waiting_;
    NewestDrawing drawing_;
};
