/*
 * Builds three window actions and turns two of them into changes of the shown scene. One draws a
 * random point and hands it to the window; the other opens a gallery, created once and reused.
 * LiveScene has no slot here and only carries its checked state.
 */
#include "window/explore/ExploreActions.h"

#include "fractal/SurprisePoint.h"
#include "window/BesideWindowPlace.h"
#include "window/WindowAction.h"
#include "window/explore/VariationsDialog.h"

#include <QAction>
#include <QWidget>

// shown_ is declared after the actions, so shown is moved from only once they have read its
// window.
ExploreActions::ExploreActions(ShownScene shown)
    : QObject(shown.window)
    , Surprise(MakeWindowAction(*shown.window, QStringLiteral("Sorprendimi"), QKeySequence(Qt::CTRL | Qt::Key_R)))
    , Variations(MakeWindowAction(*shown.window, QStringLiteral("Varianti…"), QKeySequence(Qt::CTRL | Qt::Key_G)))
    , LiveScene(MakeWindowAction(*shown.window, QStringLiteral("Scena dal vivo")))
    , shown_(std::move(shown))
    , surpriseRandom_(std::random_device{}())
{
    Surprise->setObjectName(QStringLiteral("SurpriseAction"));
    connect(Surprise, &QAction::triggered, this, &ExploreActions::surprise_Triggered);
    Variations->setObjectName(QStringLiteral("VariationsAction"));
    connect(Variations, &QAction::triggered, this, &ExploreActions::variations_Triggered);
    LiveScene->setObjectName(QStringLiteral("LiveSceneAction"));
    LiveScene->setCheckable(true);
}

QList<QAction*> ExploreActions::actions() const
{
    return {Surprise, Variations, LiveScene};
}

void ExploreActions::surprise_Triggered()
{
    const ParameterPoint c = SurprisePoint(surpriseRandom_);
    // Only c changes: the window's present GridStep goes back with it.
    shown_.restore({c.Cx, c.Cy, shown_.parameters().GridStep});
}

void ExploreActions::variations_Triggered()
{
    if (variations_ == nullptr) {
        variations_ = new VariationsDialog(shown_, Surprise, shown_.window);
        // A window of its own in the task bar's eyes, but it closes with the main one.
        variations_->setWindowFlag(Qt::Window);
    }
    // Opened again, it shows the variations of the c that stands now; open, it only comes forward.
    const bool opening = !variations_->isVisible();
    // Visibility was read before show(), which would make it true. A gallery already open keeps
    // its place and its tiles.
    if (opening) {
        MoveBesideWindow(*variations_, *shown_.window, shown_.window->frameGeometry());
    }
    variations_->show();
    variations_->raise();
    variations_->activateWindow();
    if (opening) {
        variations_->drawGrid();
    }
}
