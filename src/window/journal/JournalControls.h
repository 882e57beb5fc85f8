#pragma once

#include "fractal/FractalParameters.h"
#include "window/ShownScene.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class Journal;
class JournalDialog;
class QAction;
struct JournalEntry;

// The journal in the window: every scene drawn to its end is recorded, Alt+Left and Alt+Right step through the
// journal and draw each scene as it was recorded (from where its random sequence stood), "Diario" (Ctrl+H) opens
// its window. A step draws a scene that is already in the journal, so it is not recorded again.
class JournalControls : public QObject {
    Q_OBJECT
public:
    JournalControls(ShownScene scene, Journal& journal);
    ~JournalControls() override;

    // Tests read the message themselves; by default a warning box. Given before events are processed, it also
    // hears of a journal that did not open.
    void setTell(std::function<void(const QString&)> tell);

    JournalDialog* dialog() const { return dialog_; }

    QAction* const StepBack; // Alt+Left
    QAction* const StepForward; // Alt+Right
    QAction* const ShowJournal; // "Diario", Ctrl+H

    // Draws the scene of entry as it was recorded and makes it the journal's current place.
    void restoreEntry(const JournalEntry& entry);

private:
    void scene_Drawn();
    void journal_Recorded(qint64 id);
    void journal_Failed(const QString& message);
    void step(bool older);
    void showJournal_Triggered();

    ShownScene scene_;
    Journal& journal_;
    std::function<void(const QString&)> tell_;
    JournalDialog* dialog_ = nullptr;
    std::optional<std::int64_t> current_; // the entry stepped to; nothing while the last scene drawn is current
    std::optional<std::int64_t> lastRecorded_; // by this window
    std::optional<FractalParameters> restoring_; // the scene a step is drawing
    bool told_ = false;
};
