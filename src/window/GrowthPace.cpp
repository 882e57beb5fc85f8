#include "window/GrowthPace.h"

#include "window/YieldToEvents.h"

#include <QAction>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <memory>

GrowthPace::GrowthPace(QWidget& window)
    : QObject(&window)
    , Action(new QAction(QStringLiteral("Guarda crescere"), &window))
{
    Action->setObjectName(QStringLiteral("GrowthPaceAction"));
    Action->setCheckable(true);
    Action->setChecked(false);
}

std::function<void(double)> GrowthPace::sceneProgress() const
{
    auto clock = std::make_shared<QElapsedTimer>();
    return [action = QPointer<QAction>(Action), clock](double done) {
        if (!clock->isValid()) {
            clock->start();
        }
        // Unchecked during the wait, the rest of the scene goes at full speed.
        while (action && action->isChecked() && double(clock->elapsed()) < done * SceneMilliseconds) {
            YieldToEvents();
            QThread::msleep(1);
        }
    };
}
