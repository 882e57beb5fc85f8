#pragma once

#include "window/ShownScene.h"

#include <QObject>

#include <random>

class QAction;

// The commands that suggest where to look, in the scene's menu between the journal and the motion.
class ExploreActions : public QObject {
    Q_OBJECT
public:
    explicit ExploreActions(ShownScene shown);

    QList<QAction*> actions() const;

    QAction* const Surprise; // "Sorprendimi", Ctrl+R

    // Tests choose the generator's start; the window's is the system's entropy.
    void seedSurprise(std::uint64_t seed) { surpriseRandom_.seed(seed); }

private:
    void surprise_Triggered();

    ShownScene shown_;
    // Apart from the process-wide sequence, which the drawings' stars and sea continue.
    std::mt19937_64 surpriseRandom_;
};
