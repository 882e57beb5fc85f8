#pragma once

#include "window/ShownScene.h"

#include <QObject>

#include <random>

class QAction;
class VariationsDialog;

// The commands that suggest where to look, in the scene's menu between the journal and the motion.
class ExploreActions : public QObject {
    Q_OBJECT
public:
    explicit ExploreActions(ShownScene shown);

    QList<QAction*> actions() const;

    QAction* const Surprise; // "Sorprendimi", Ctrl+R
    QAction* const Variations; // "Varianti…", Ctrl+G
    QAction* const LiveScene; // "Scena dal vivo", a check, off at first: a drag on the map draws the scene too

    // The gallery, once it was opened.
    VariationsDialog* variations() const { return variations_; }

    // Tests choose the generator's start; the window's is the system's entropy.
    void seedSurprise(std::uint64_t seed) { surpriseRandom_.seed(seed); }

private:
    void surprise_Triggered();
    void variations_Triggered();

    ShownScene shown_;
    VariationsDialog* variations_ = nullptr;
    // Apart from the process-wide sequence, which the drawings' stars and sea continue.
    std::mt19937_64 surpriseRandom_;
};
