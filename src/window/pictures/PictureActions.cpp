#include "window/pictures/PictureActions.h"
#include "engine/TaskGroup.h"

#include "fractal/FractalParameters.h"
#include "surface/BasePictures.h"
#include "surface/UniformRandom.h"
#include "recipe/PictureRecipe.h"
#include "window/pictures/PictureDialogs.h"
#include "files/PictureFile.h"
#include "window/ItalianFailureText.h"
#include "window/pictures/PictureDialogs.h"
#include "window/pictures/PosterJob.h"
#include "window/pictures/SaveNotice.h"
#include "window/RememberedFolders.h"
#include "window/SurfaceView.h"
#include "window/WindowAction.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QProgressDialog>
#include <QStandardPaths>

namespace {
const QString SaveSceneTitle = QStringLiteral("Salva immagine");
const QString SavePosterTitle = QStringLiteral("Salva in grande");
const QString SavePreviewTitle = QStringLiteral("Salva anteprima");

// In the C locale, so that the name is the same for every user; a value that rounds to zero has no sign.
QString namePart(double value)
{
    const QString text = QString::number(value, 'f', 5);
    return text == QLatin1String("-0.00000") ? text.mid(1) : text;
}

QString pictureName(const SceneRecipe& record, const QString& ending = QString())
{
    return QStringLiteral("iceberg_%1_%2%3.png").arg(namePart(record.Cx), namePart(record.Cy), ending);
}

// Where a dialog opens before any save has worked.
QString firstFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

// Why path cannot be written with a picture of the size, in Italian, where that is known before trying; empty
// otherwise.
QString foreseenProblem(const QString& path, QSize size)
{
    const QFileInfo file(path);
    if (file.isDir()) {
        return QStringLiteral("«%1» è una cartella.").arg(file.fileName());
    }
    if (!file.absoluteDir().exists()) {
        return QStringLiteral("La cartella «%1» non esiste.").arg(file.absolutePath());
    }
    if (!PictureFormatFor(path)) {
        const QString known = WritablePictureFormats();
        return file.suffix().isEmpty()
            ? QStringLiteral("Il nome non ha un'estensione che dica il formato (%1).").arg(known)
            : QStringLiteral("Il formato «.%1» non si può scrivere; quelli noti sono: %2.").arg(file.suffix(), known);
    }
    if (const FileFailure failure = FormatHolds(*PictureFormatFor(path), size); failure.failed()) {
        return QStringLiteral("Un'immagine di %1 × %2 pixel non sta nel formato «.%3»: %4")
            .arg(size.width())
            .arg(size.height())
            .arg(file.suffix(), ItalianFailureText(failure));
    }
    return QString();
}
}

PictureActions::PictureActions(ShownScene shown, SurfaceView& scene, SurfaceView& preview)
    : QObject(shown.window)
    , SaveScene(MakeWindowAction(*shown.window, QStringLiteral("Salva immagine…"), QKeySequence(Qt::CTRL | Qt::Key_S)))
    , SavePoster(MakeWindowAction(*shown.window, QStringLiteral("Salva in grande…"),
                                  QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)))
    , CopyScene(MakeWindowAction(*shown.window, QStringLiteral("Copia immagine"), QKeySequence(Qt::CTRL | Qt::Key_C)))
    , SavePreview(MakeWindowAction(*shown.window, QStringLiteral("Salva anteprima…")))
    , CopyPreview(MakeWindowAction(*shown.window, QStringLiteral("Copia anteprima")))
    , shown_(std::move(shown))
    , window_(*shown_.window)
    , scene_(scene)
    , preview_(preview)
    , dialogs_(std::make_unique<PictureDialogs>())
{
    setSceneActions(SceneMenuGroup::Pictures, {SaveScene, SavePoster, CopyScene});
    connect(SaveScene, &QAction::triggered, this, &PictureActions::saveScene_Triggered);
    connect(SavePoster, &QAction::triggered, this, &PictureActions::savePoster_Triggered);
    connect(CopyScene, &QAction::triggered, this, &PictureActions::copyScene_Triggered);
    connect(SavePreview, &QAction::triggered, this, &PictureActions::savePreview_Triggered);
    connect(CopyPreview, &QAction::triggered, this, &PictureActions::copyPreview_Triggered);
    // A context menu of its own: the surfaces report no presses but to the map, so a right-click draws nothing.
    scene_.setContextMenuPolicy(Qt::CustomContextMenu);
    preview_.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&scene_, &QWidget::customContextMenuRequested, this, &PictureActions::picture1_ContextMenu);
    connect(&preview_, &QWidget::customContextMenuRequested, this, &PictureActions::pic2_ContextMenu);
}

PictureActions::~PictureActions() = default;

void PictureActions::setSceneActions(SceneMenuGroup group, const QList<QAction*>& actions)
{
    sceneGroups_[std::size_t(group)] = actions;
}

QList<QAction*> PictureActions::sceneActions(SceneMenuGroup group) const
{
    return sceneGroups_[std::size_t(group)];
}

void PictureActions::setDialogs(std::unique_ptr<PictureDialogs> dialogs)
{
    dialogs_ = std::move(dialogs);
}

void PictureActions::picture1_ContextMenu(const QPoint& position)
{
    QMenu menu(&window_);
    menu.setObjectName(QStringLiteral("SceneMenu"));
    for (const QList<QAction*>& group : sceneGroups_) {
        if (group.isEmpty()) {
            continue;
        }
        if (!menu.isEmpty()) {
            menu.addSeparator();
        }
        menu.addActions(group);
    }
    menu.exec(scene_.mapToGlobal(position));
}

void PictureActions::pic2_ContextMenu(const QPoint& position)
{
    QMenu menu(&window_);
    menu.setObjectName(QStringLiteral("PreviewMenu"));
    menu.addActions({SavePreview, CopyPreview});
    menu.exec(preview_.mapToGlobal(position));
}

void PictureActions::saveScene_Triggered()
{
    savePicture(scene_.surface().snapshot(), SaveSceneTitle, pictureName(shown_.recipe()));
}

void PictureActions::savePoster_Triggered()
{
    if (poster_) {
        dialogs_->tellBeside(&window_, poster_->progressDialog(), SavePosterTitle,
                             QStringLiteral("Un'immagine in grande è già in preparazione."));
        return;
    }
    // The scene on the screen, whatever the fields say by now.
    const SceneRecipe record = shown_.recipe();
    const FractalParameters parameters = ParametersOf(record);
    const UniformRandomSequence sceneStart = UniformRandomSequence::after(record.Sequence.value_or(0));
    const std::optional<int> scale = dialogs_->chooseScale(&window_, parameters);
    if (!scale) {
        return;
    }
    // The name tells the size, and where the sequence stood, which iceberg-render --sequence takes to draw the same
    // poster.
    const QString path = chooseWritableFile(
        SavePosterTitle, pictureName(record, QStringLiteral("-%1x-sequenza%2").arg(*scale).arg(sceneStart.drawn())),
        QSize(SceneWidth, SceneHeight) * *scale);
    if (path.isEmpty()) {
        return;
    }
    poster_ = std::make_unique<PosterJob>(parameters, *scale, sceneStart, path, *PictureFormatFor(path), &window_);
    connect(poster_.get(), &PosterJob::ended, this, &PictureActions::poster_Ended);
    poster_->start();
}

// Copies carry the scale as their device pixel ratio, so that a program that honours it shows them at the window's
// size.
void PictureActions::copyScene_Triggered()
{
    QImage picture = scene_.surface().snapshot();
    picture.setDevicePixelRatio(scene_.scale());
    // The parameter text beside the image, for programs that paste text.
    auto* data = new QMimeData;
    data->setImageData(picture);
    data->setText(WriteSceneRecipe(shown_.recipe()));
    QGuiApplication::clipboard()->setMimeData(data);
}

void PictureActions::savePreview_Triggered()
{
    savePicture(preview_.surface().snapshot(), SavePreviewTitle,
                pictureName(shown_.recipe(), QStringLiteral("-anteprima")));
}

void PictureActions::copyPreview_Triggered()
{
    QImage picture = preview_.surface().snapshot();
    picture.setDevicePixelRatio(preview_.scale());
    QGuiApplication::clipboard()->setImage(picture);
}

void PictureActions::poster_Ended(bool written, const QString& reason)
{
    const QString path = poster_->path();
    // The job is in the middle of emitting; it goes when the event loop next runs, or with the window.
    PosterJob* job = poster_.release();
    job->setParent(this);
    job->deleteLater();
    if (!reason.isEmpty()) {
        tellFailure(SavePosterTitle, path, reason);
    } else if (written) {
        savedIn(path);
    }
    emit posterEnded();
}

QString PictureActions::chooseWritableFile(const QString& title, const QString& suggestedName, QSize size)
{
    // The settings are read when first asked for, not at the start.
    const QString remembered = lastFolder_.isEmpty() ? RememberedFolderOf(RememberedFolder::Pictures) : lastFolder_;
    const QDir folder(remembered.isEmpty() ? firstFolder() : remembered);
    const QString path = dialogs_->chooseFile(&window_, title, folder.filePath(suggestedName));
    if (path.isEmpty()) {
        return QString();
    }
    const QString problem = foreseenProblem(path, size);
    if (!problem.isEmpty()) {
        tellFailure(title, path, problem);
        return QString();
    }
    return path;
}

void PictureActions::savePicture(QImage picture, const QString& title, const QString& suggestedName)
{
    // The record and the state of the drawing at the moment of the pixels, not after the dialog.
    LabelPicture(picture, shown_.recipe());
    const bool unfinished = shown_.drawing();
    const QString path = chooseWritableFile(title, suggestedName, picture.size());
    if (path.isEmpty()) {
        return;
    }
    // The user waits for it: packed at the window's own priority.
    const TasksOnAllCores tasks(DrawingPriority::OutermostWindowDrawing);
    const FileFailure failure = SavePictureFile(path, picture, *PictureFormatFor(path), nullptr,
                                                LinksAtName::Followed, &tasks);
    if (failure.failed()) {
        tellFailure(title, path, ItalianFailureText(failure));
        return;
    }
    savedIn(path, unfinished);
}

void PictureActions::savedIn(const QString& path, bool unfinished)
{
    lastFolder_ = QFileInfo(path).absolutePath();
    RememberFolderOf(RememberedFolder::Pictures, path);
    ShowSaveNotice(&scene_, path, unfinished);
}

void PictureActions::tellFailure(const QString& title, const QString& path, const QString& reason)
{
    dialogs_->tell(
        &window_, title,
        QStringLiteral("L'immagine non è stata salvata in «%1».\n%2").arg(QDir::toNativeSeparators(path), reason));
}
