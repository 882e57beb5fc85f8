#include "window/journal/JournalControls.h"

#include "recipe/SceneRecipe.h"
#include "journal/Journal.h"
#include "window/journal/JournalDialog.h"
#include "window/EndProcess.h"
#include "window/WindowAction.h"

#include <QAction>
#include <QMessageBox>
#include <QTimer>

#include <chrono>
#include <limits>

namespace {
// Well below what a user notices of END, and many times what a change or a scene's thumbnail takes.
constexpr std::chrono::milliseconds EndWait{50};

bool sameScene(const FractalParameters& a, const FractalParameters& b)
{
    return a.Cx == b.Cx && a.Cy == b.Cy && a.GridStep == b.GridStep;
}
}

JournalControls::JournalControls(ShownScene scene, Journal& journal)
    : QObject(scene.window)
    , StepBack(
          MakeWindowAction(*scene.window, QStringLiteral("Scena precedente"), QKeySequence(Qt::ALT | Qt::Key_Left)))
    , StepForward(
          MakeWindowAction(*scene.window, QStringLiteral("Scena successiva"), QKeySequence(Qt::ALT | Qt::Key_Right)))
    , ShowJournal(MakeWindowAction(*scene.window, QStringLiteral("Diario"), QKeySequence(Qt::CTRL | Qt::Key_H)))
    , scene_(std::move(scene))
    , journal_(journal)
    , tell_([window = scene_.window](const QString& message) {
        QMessageBox::warning(window, QStringLiteral("Diario"), message);
    })
{
    scene_.whenDrawn(this, [this] { scene_Drawn(); });
    connect(&journal_, &Journal::recorded, this, &JournalControls::journal_Recorded);
    connect(&journal_, &Journal::failed, this, &JournalControls::journal_Failed);
    connect(StepBack, &QAction::triggered, this, [this] { step(true); });
    connect(StepForward, &QAction::triggered, this, [this] { step(false); });
    connect(ShowJournal, &QAction::triggered, this, &JournalControls::showJournal_Triggered);
    // A deletion or a star the user just made, and the scene drawn last, are kept by END too, unless another
    // program's lock holds the journal.
    AtEndProcess(this, [&journal] { journal.finishWithin(EndWait); });
    // A journal that failed before these controls were made is told once the window is up.
    if (!journal_.problem().isEmpty()) {
        QTimer::singleShot(0, this, [this] { journal_Failed(journal_.problem()); });
    }
}

JournalControls::~JournalControls() = default;

void JournalControls::setTell(std::function<void(const QString&)> tell)
{
    tell_ = std::move(tell);
}

void JournalControls::scene_Drawn()
{
    const FractalParameters parameters = scene_.parameters();
    if (restoring_ && sameScene(*restoring_, parameters)) {
        return;
    }
    current_.reset();
    journal_.record(WriteSceneRecipe(scene_.recipe()), scene_.picture());
}

void JournalControls::journal_Recorded(qint64 id)
{
    lastRecorded_ = id;
}

void JournalControls::journal_Failed(const QString& message)
{
    if (!told_ && tell_) {
        told_ = true;
        tell_(message);
    }
}

void JournalControls::step(bool older)
{
    if (!journal_.available()) {
        return;
    }
    // A scene just deleted or put back in the Diario is stepped over or to only once the journal has it so.
    if (journal_.changing()) {
        journal_.whenChangesMade(this, [this, older] { step(older); });
        return;
    }
    std::optional<std::int64_t> from = current_;
    if (!from) {
        if (!older) {
            return; // the scene drawn last is the newest place
        }
        journal_.waitForRecords();
        // Back from the scene drawn last, or from after the newest one when this window has drawn none yet.
        from = lastRecorded_ ? *lastRecorded_ : journal_.newestId().value_or(0) + 1;
    }
    if (const std::optional<JournalEntry> entry = journal_.neighbour(*from, older)) {
        restoreEntry(*entry);
    }
}

void JournalControls::restoreEntry(const JournalEntry& entry)
{
    const std::optional<SceneRecipe> recipe = ReadSceneRecipe(entry.recipe);
    if (!recipe) {
        return;
    }
    current_ = entry.id;
    restoring_ = ParametersOf(*recipe);
    // The recorded picture, its stars and sea included, as the thumbnail shows it and as a saved file reopens.
    scene_.reopen(*recipe);
    restoring_.reset();
}

void JournalControls::showJournal_Triggered()
{
    if (dialog_ == nullptr) {
        dialog_ = new JournalDialog(journal_, scene_.window);
        connect(dialog_, &JournalDialog::restoreRequested, this, &JournalControls::restoreEntry);
        connect(dialog_, &JournalDialog::told, this, [this](const QString& message) {
            if (tell_) {
                tell_(message);
            }
        });
    }
    dialog_->reload();
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
}
