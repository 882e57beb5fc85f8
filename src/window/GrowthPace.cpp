#include "window/GrowthPace.h"

#include "window/WindowAction.h"

#include <QAction>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <memory>

GrowthPace::GrowthPace(QWidget& window)
    : QObject(&window)
    , Action(MakeWindowAction(window, QStringLiteral("Guarda crescere")))
{
    Action->setObjectName(QStringLiteral("GrowthPaceAction"));
    Action->setCheckable(true);
    Action->setChecked(false);
}

std::function<void(double)> GrowthPace::sceneProgress(std::function<void()> yieldToEvents) const
{
    if (!Action->isChecked()) {
        // No hook at all: a drawing asked for its progress weighs its columns first.
        return {};
    }
    auto clock = std::make_shared<QElapsedTimer>();
    return [action = QPointer<QAction>(Action), clock, yieldToEvents = std::move(yieldToEvents)](double done) {
        if (!clock->isValid()) {
            clock->start();
        }
        // Unchecked during the wait, the rest of the scene goes at full speed.
        while (action && action->isChecked() && double(clock->elapsed()) < done * SceneMilliseconds) {
            yieldToEvents();
            QThread::msleep(1);
        }
    };
}
