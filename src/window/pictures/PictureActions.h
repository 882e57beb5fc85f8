#pragma once

#include "window/ShownScene.h"

#include <QObject>
#include <QSize>
#include <QString>

#include <memory>

class QWidget;
class SurfaceView;
class PictureDialogs;
class PosterJob;
class QAction;
class QImage;
class QPoint;

// Keeping the pictures: saving and copying the scene and the preview, and posters of the scene at a larger scale.
// The keys work in the window, the actions also from the context menus of the scene and the preview. The surfaces
// are read, never written: a save or a copy takes the pixels as they stand, also in the middle of a drawing.
class PictureActions : public QObject {
    Q_OBJECT
public:
    // Keys and menus for the shown scene's window; the pictures of the views of scene and preview, named and labelled
    // by the shown scene's record, and the poster of that record.
    PictureActions(ShownScene shown, SurfaceView& scene, SurfaceView& preview);
    ~PictureActions() override;

    // Tests answer the questions themselves.
    void setDialogs(std::unique_ptr<PictureDialogs> dialogs);

    // At most one poster at a time; a second one is refused with a word.
    bool posterRunning() const { return poster_ != nullptr; }
    PosterJob* poster() const { return poster_.get(); }

    // The scene's menu holds every command of the window, in groups parted by separators, in this order. The
    // pictures' group starts with the actions here; a group's actions are shown in the order they were given.
    enum class SceneMenuGroup { Pictures, Scenes, Explore, Motion, Help };
    void setSceneActions(SceneMenuGroup group, const QList<QAction*>& actions);
    QList<QAction*> sceneActions(SceneMenuGroup group) const;

    QAction* const SaveScene; // "Salva immagine…", Ctrl+S
    QAction* const SavePoster; // "Salva in grande…", Ctrl+Shift+S
    QAction* const CopyScene; // "Copia immagine", Ctrl+C
    QAction* const SavePreview;
    QAction* const CopyPreview;

signals:
    void posterEnded();

private:
    void picture1_ContextMenu(const QPoint& position);
    void pic2_ContextMenu(const QPoint& position);
    void saveScene_Triggered();
    void savePoster_Triggered();
    void copyScene_Triggered();
    void savePreview_Triggered();
    void copyPreview_Triggered();
    void poster_Ended(bool written, const QString& reason);

    // The chosen file, or empty when the user cancelled or the file cannot be written, which was then told.
    QString chooseWritableFile(const QString& title, const QString& suggestedName, QSize size);
    void savePicture(QImage picture, const QString& title, const QString& suggestedName);
    void tellFailure(const QString& title, const QString& path, const QString& reason);
    // A file was written: its folder is kept and the user told, and told that the picture is a moment of a
    // drawing where it is.
    void savedIn(const QString& path, bool unfinished = false);

    ShownScene shown_;
    QWidget& window_;
    SurfaceView& scene_;
    SurfaceView& preview_;
    std::unique_ptr<PictureDialogs> dialogs_;
    std::unique_ptr<PosterJob> poster_;
    // Where the last file that was written went, for the next dialog, in this start and the next ones. Only a save
    // that worked counts: the folder of one that failed may be no place for a file dialog at all (/proc).
    QString lastFolder_;
    QList<QAction*> sceneGroups_[5];
};
