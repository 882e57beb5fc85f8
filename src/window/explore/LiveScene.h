#pragma once

#include "fractal/FractalParameters.h"
#include "surface/UniformRandom.h"
#include "window/NewestDrawing.h"

#include <QImage>
#include <QObject>

// "Scena dal vivo": the scenes of a drag on the map, drawn off the event thread one after another, each for the
// newest c asked for when the one before ends; those asked for meanwhile are dropped, so the scene follows the
// pointer as fast as the machine draws and nothing waits in a queue.
class LiveScene : public QObject {
    Q_OBJECT
public:
    explicit LiveScene(QObject* parent = nullptr);

    // The scene of c at a scale from a start of the sequence, which stays where it stands.
    void request(const FractalParameters& parameters, int scale, const UniformRandomSequence& start);
    // The drag ended: what is being drawn is stopped and not shown, and what was asked for is dropped.
    void end();
    bool idle() const { return drawing_.idle(); }
    int framesDrawn() const { return framesDrawn_; }

signals:
    // On the event thread, for the newest scene drawn.
    void frameDrawn(const QImage& frame);

private:
    int framesDrawn_ = 0;
    NewestDrawing drawing_;
};
