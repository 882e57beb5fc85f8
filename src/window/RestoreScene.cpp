/*
 * Takes a scene from a file, a link or a text and hands its recipe to shown_.reopen, the one way a
 * scene is redrawn here. The open action, drops and file arguments meet in restoreFromFile, where
 * journeys go to the journey dialog instead. A source that cannot be used is reported through
 * dialogs_ and gives false before anything is redrawn. Drops reach this object through an event
 * filter on the window, and the actions through their triggered signals.
 */
#include "window/RestoreScene.h"

#include "recipe/PictureRecipe.h"
#include "journey/CarriedJourney.h"
#include "window/ItalianFailureText.h"
#include "window/journey/JourneyDialog.h"
#include "window/pictures/SaveNotice.h"
#include "window/WindowAction.h"
#include "window/WindowCommandLine.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace {
const QString OpenTitle = QStringLiteral("Apri");
const QString PasteTitle = QStringLiteral("Incolla parametri");

// The one local file of a drop, or empty.
QString droppedFile(const QMimeData* data)
{
    // Two files dropped together, or a web address, give an empty string, and the event filter
    // then leaves the event alone.
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1 || !data->urls().constFirst().isLocalFile()) {
        return QString();
    }
    return LocalFileOfUrl(data->urls().constFirst());
}
}

QString RestoreDialogs::chooseFile(QWidget* window)
{
    QFileDialog dialog(window, OpenTitle);
    dialog.setObjectName(QStringLiteral("OpenPictureDialog"));
    // Qt's own dialog, so that it is Italian like the window.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Everything the window opens comes first, so that the dialog lists a video or a journey without a choice of
    // group. A journey's video as an animated PNG or WebP is named as a picture is.
    dialog.setNameFilters({QStringLiteral("Immagini, video e viaggi (*.png *.jpg *.jpeg *.webp *.tif *.tiff *.apng "
                                          "*.gif *.mp4 *.webm *.json)"),
                           QStringLiteral("Immagini (*.png *.jpg *.jpeg *.webp *.tif *.tiff)"),
                           QStringLiteral("Video (*.mp4 *.webm *.gif *.apng *.png *.webp)"),
                           QStringLiteral("Viaggi (*.iceberg.json *.json)"), QStringLiteral("Tutti i file (*)")});
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The platform may name a pictures folder that does not exist; the home folder then takes its
    // place.
    dialog.setDirectory(QFileInfo(pictures).isDir() ? pictures : QDir::homePath());
    // Cancelling gives an empty path, which openPicture_Triggered takes as nothing to do, without
    // a message.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    return dialog.selectedFiles().constFirst();
}

void RestoreDialogs::tell(QWidget* window, const QString& title, const QString& message)
{
    // Plain text: a message quotes names and links from outside, which must not be read as markup.
    QMessageBox box(QMessageBox::Warning, title, message, QMessageBox::Ok, window);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// Members are initialised in the order the class declares them: the actions are made from the
// argument, then shown_ takes it over, and window_ is bound through shown_. Declaring window_
// before shown_ would bind it through a member not yet constructed.
RestoreScene::RestoreScene(ShownScene shown)
    : QObject(shown.window)
    , OpenPicture(MakeWindowAction(*shown.window, QStringLiteral("Apri…"), QKeySequence(Qt::CTRL | Qt::Key_O)))
    , CopyParameters(MakeWindowAction(*shown.window, QStringLiteral("Copia parametri"),
                                      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)))
    , PasteParameters(MakeWindowAction(*shown.window, QStringLiteral("Incolla parametri"),
                                       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V)))
    , shown_(std::move(shown))
    , window_(*shown_.window)
    , dialogs_(std::make_unique<RestoreDialogs>())
{
    connect(OpenPicture, &QAction::triggered, this, &RestoreScene::openPicture_Triggered);
    connect(CopyParameters, &QAction::triggered, this, &RestoreScene::copyParameters_Triggered);
    connect(PasteParameters, &QAction::triggered, this, &RestoreScene::pasteParameters_Triggered);
    window_.setAcceptDrops(true);
    // Drag and drop events are sent to the window, not to this object; the filter sees them before
    // the window does.
    window_.installEventFilter(this);
}

RestoreScene::~RestoreScene() = default;

void RestoreScene::setDialogs(std::unique_ptr<RestoreDialogs> dialogs)
{
    // The former dialogs are destroyed here. The new ones must not be null, since each question
    // and message goes straight through dialogs_.
    dialogs_ = std::move(dialogs);
}

bool RestoreScene::restoreFromFile(const QString& path)
{
    // Read once: its journey, or else the parameter text of its description.
    const CarriedContent carried = ReadCarriedContent(path);
    // A journey file is opened from its path, and the result is final: if it is refused, it is not
    // tried again as a picture.
    if (carried.journeyFile) {
        return openJourneyFile(path);
    }
    // A carried journey that the dialog does not open is no error yet: the file goes on to be read
    // for the parameters of a scene.
    if (carried.journey && OpenJourneyDialog(window_, *carried.journey)) {
        return true;
    }
    // The problem is put into Italian when a failure or a known kind is recorded, and otherwise
    // kept as the reader gave it.
    const PictureRecipe read{ReadSceneRecipe(carried.picture.text),
                             carried.picture.failure.failed() || carried.picture.kind != PictureProblem::None
                                 ? ItalianPictureProblem(carried.picture)
                                 : carried.picture.problem,
                             carried.picture.failure};
    const QString name = QDir::toNativeSeparators(path);
    // The problem is tested before the missing recipe, so that a file that could not be read is
    // not described as one without parameters.
    if (!read.problem.isEmpty()) {
        dialogs_->tell(&window_, OpenTitle, QStringLiteral("Impossibile leggere «%1».\n%2").arg(name, read.problem));
        return false;
    }
    if (!read.recipe) {
        dialogs_->tell(&window_, OpenTitle, QStringLiteral("«%1» non contiene i parametri di una scena.").arg(name));
        return false;
    }
    shown_.reopen(*read.recipe);
    return true;
}

bool RestoreScene::restoreFromText(const QString& text)
{
    const std::optional<SceneRecipe> recipe = ReadSceneRecipe(text);
    if (!recipe) {
        dialogs_->tell(&window_, PasteTitle, QStringLiteral("Gli appunti non contengono i parametri di una scena."));
        return false;
    }
    shown_.reopen(*recipe);
    return true;
}

bool RestoreScene::restoreFromLink(const QString& link)
{
    const std::optional<SceneRecipe> recipe = ReadSceneRecipe(link);
    if (!recipe) {
        // A link can hold anything, and as much as it likes.
        constexpr qsizetype Quoted = 80;
        // A link of 200 characters is cut to its first 80 and an ellipsis; one of exactly 80 is
        // quoted whole.
        const QString quoted = link.size() > Quoted ? link.left(Quoted) + QStringLiteral("…") : link;
        dialogs_->tell(&window_, OpenTitle,
                       QStringLiteral("Il collegamento «%1» non contiene i parametri di una scena.").arg(quoted));
        return false;
    }
    shown_.reopen(*recipe);
    return true;
}

bool RestoreScene::restoreFromArgument(const QString& argument)
{
    const WindowOpening opening = WindowOpeningOf(argument);
    switch (opening.kind) {
    case WindowOpening::Kind::SceneLink:
        return restoreFromLink(opening.text);
    case WindowOpening::Kind::Picture:
        return restoreFromFile(opening.text);
    case WindowOpening::Kind::Nothing:
        // Nothing to open is not a failure to report: the result is false, but no message appears.
        break;
    }
    return false;
}

bool RestoreScene::restoreFromArguments(const QStringList& arguments)
{
    if (arguments.isEmpty()) {
        return false;
    }
    // Given a, b and c, the notice names b and c, and a is opened below. The result tells only
    // about a.
    if (arguments.size() > 1) {
        QStringList others;
        for (qsizetype index = 1; index < arguments.size(); ++index) {
            others.append(QStringLiteral("«%1»").arg(QDir::toNativeSeparators(arguments[index])));
        }
        ShowNotice(&window_,
                   QStringLiteral("Si apre un file alla volta; non aperti: %1").arg(others.join(QStringLiteral(", "))));
    }
    return restoreFromArgument(arguments.constFirst());
}

bool RestoreScene::openJourneyFile(const QString& path)
{
    // An empty reason means that the journey was opened; any other text completes the message.
    const QString reason = OpenJourneyDialogOnFile(window_, path);
    if (!reason.isEmpty()) {
        dialogs_->tell(
            &window_, OpenTitle,
            QStringLiteral("Il viaggio «%1» non si può aprire: %2").arg(QDir::toNativeSeparators(path), reason));
        return false;
    }
    return true;
}

// Returning true keeps the event from the window. Both branches ask droppedFile, so a drag is
// accepted here on the same terms as the drop that follows it; anything else takes its usual
// course.
bool RestoreScene::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &window_ && event->type() == QEvent::DragEnter) {
        auto* enter = static_cast<QDragEnterEvent*>(event);
        if (!droppedFile(enter->mimeData()).isEmpty()) {
            enter->acceptProposedAction();
            return true;
        }
    } else if (watched == &window_ && event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        // The path is read now and captured by value, because the event and its data may be gone
        // when the timer fires. With this object as the timer's context, the call is dropped if
        // the object is destroyed first.
        const QString path = droppedFile(drop->mimeData());
        if (!path.isEmpty()) {
            drop->acceptProposedAction();
            // The drawing runs after the drop has ended, so the source of the drag does not wait for it.
            QTimer::singleShot(0, this, [this, path] { restoreFromFile(path); });
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void RestoreScene::openPicture_Triggered()
{
    const QString path = dialogs_->chooseFile(&window_);
    if (!path.isEmpty()) {
        restoreFromFile(path);
    }
}

void RestoreScene::copyParameters_Triggered()
{
    // The text comes from the record of the scene on the screen, so fields edited since it began
    // do not alter what is copied.
    QGuiApplication::clipboard()->setText(WriteSceneRecipe(shown_.recipe()));
}

void RestoreScene::pasteParameters_Triggered()
{
    // A clipboard without text gives an empty string, which is read like any other text.
    restoreFromText(QGuiApplication::clipboard()->text());
}
