#pragma once

#include <QObject>

#include <functional>

class QAction;
class QWidget;

// "Guarda crescere": the window's scene drawn slowly enough to watch the iceberg grow column by column, about
// two seconds a scene, as on the machines of its time. Only the pace changes: every column is drawn as
// without it, and the window's events are handled while it waits.
class GrowthPace : public QObject {
    Q_OBJECT
public:
    static constexpr int SceneMilliseconds = 2000;

    explicit GrowthPace(QWidget& window);

    QAction* const Action; // checkable, off at start

    // The progress hook for one scene, none when off: it waits, handing over to the event loop, until the share
    // done of the scene's two seconds has passed since the scene's first column.
    std::function<void(double done)> sceneProgress(std::function<void()> yieldToEvents) const;
};
