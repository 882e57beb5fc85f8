#pragma once

#include "fractal/FractalParameters.h"
#include "surface/UniformRandom.h"

#include <QImage>
#include <QObject>

#include <optional>

class BackgroundJob;

// "Scena dal vivo": the scenes of a drag on the map, drawn off the event thread one after another, each for the
// newest c asked for when the one before ends; those asked for meanwhile are dropped, so the scene follows the
// pointer as fast as the machine draws and nothing waits in a queue.
class LiveScene : public QObject {
    Q_OBJECT
public:
    explicit LiveScene(QObject* parent = nullptr);
    ~LiveScene() override;

    // The scene of c at a scale from a start of the sequence, which stays where it stands.
    void request(const FractalParameters& parameters, int scale, const UniformRandomSequence& start);
    // The drag ended: what is being drawn is stopped and not shown, and what was asked for is dropped.
    void end();
    bool idle() const { return job_ == nullptr; }
    int framesDrawn() const { return framesDrawn_; }

signals:
    // On the event thread, for the newest scene drawn.
    void frameDrawn(const QImage& frame);

private:
    struct Request {
        FractalParameters parameters;
        int scale;
        UniformRandomSequence start;
    };
    void startNext();
    void job_Ended(const QString& failure);

    BackgroundJob* job_ = nullptr;
    std::optional<Request> pending_;
    QImage drawn_; // written by the job's thread, read once it has ended
    int framesDrawn_ = 0;
};
