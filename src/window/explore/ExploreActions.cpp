#include "window/explore/ExploreActions.h"

#include "fractal/SurprisePoint.h"
#include "window/WindowAction.h"

#include <QAction>
#include <QWidget>

ExploreActions::ExploreActions(ShownScene shown)
    : QObject(shown.window)
    , Surprise(MakeWindowAction(*shown.window, QStringLiteral("Sorprendimi"), QKeySequence(Qt::CTRL | Qt::Key_R)))
    , shown_(std::move(shown))
    , surpriseRandom_(std::random_device{}())
{
    Surprise->setObjectName(QStringLiteral("SurpriseAction"));
    connect(Surprise, &QAction::triggered, this, &ExploreActions::surprise_Triggered);
}

QList<QAction*> ExploreActions::actions() const
{
    return {Surprise};
}

void ExploreActions::surprise_Triggered()
{
    const ParameterPoint c = SurprisePoint(surpriseRandom_);
    shown_.restore({c.Cx, c.Cy, shown_.parameters().GridStep});
}
