/*
 * Shows one reduced scene in a frame and turns mouse, keyboard and menu input into signals. The
 * tile acts on none of them itself: its owner decides what choosing, copying or moving the focus
 * means. showScene stores the parameters, picture and recipe text together, so that what the owner
 * reads back belongs to the picture shown. A null picture stands for a tile without a scene, and
 * blocks choosing and the menu.
 */
#include "window/explore/VariationTile.h"

#include "surface/BasePictures.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int Frame = 3; // around the picture: the focus and the chosen tile show there
}

VariationTile::VariationTile(QWidget* parent)
    : QWidget(parent)
    , menu_(new QMenu(this))
{
    menu_->addAction(QStringLiteral("Copia parametri"), this, &VariationTile::copied);
    menu_->addAction(QStringLiteral("Aggiungi al viaggio"), this, &VariationTile::addedToJourney);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(tileSize() + QSize(2 * Frame, 2 * Frame));
    // Qt then skips erasing the background, so paintEvent has to cover the whole widget, which its
    // first fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize VariationTile::tileSize()
{
    return QSize(SceneWidth / 3, SceneHeight / 3);
}

QImage VariationTile::reduced(const QImage& scene)
{
    // The aspect ratio is ignored so that the result has exactly the tile's size and fills the
    // frame without a gap.
    return scene.scaled(tileSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void VariationTile::showScene(const FractalParameters& parameters, const QImage& scene, const QString& recipeText)
{
    parameters_ = parameters;
    picture_ = reduced(scene);
    recipeText_ = recipeText;
    const QLocale locale;
    setToolTip(QStringLiteral("Cx = %1\nCy = %2\nClic o Invio: questa scena nella finestra; tasto destro: copia i parametri o aggiungi al viaggio")
                   .arg(locale.toString(parameters.Cx, 'f', 7), locale.toString(parameters.Cy, 'f', 7)));
    update();
}

void VariationTile::setChosen(bool chosen)
{
    chosen_ = chosen;
    update();
}

void VariationTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), chosen_ ? QColor(255, 0, 0) : QColor(0, 0, 0));
    if (hasFocus()) {
        painter.setPen(QPen(QColor(255, 255, 0), 1, Qt::DotLine));
        // A one-pixel outline reaches one pixel beyond the rectangle's width and height; without
        // the -1 its right and bottom sides would be cut off.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    painter.drawImage(QPoint(Frame, Frame), picture_);
}

void VariationTile::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton && !picture_.isNull()) {
        emit chosen();
    }
}

void VariationTile::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    if (!picture_.isNull()) {
        // popup() returns at once, so the event loop goes on while the menu is open.
        menu_->popup(event->globalPos());
    }
}

void VariationTile::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!picture_.isNull()) {
            emit chosen();
        }
        // Enter ends here even without a picture. Passed on, it would reach the dialog, where it
        // can press the default button.
        return;
    case Qt::Key_Left:
        emit focusMoved(-1, 0);
        return;
    case Qt::Key_Right:
        emit focusMoved(1, 0);
        return;
    case Qt::Key_Up:
        emit focusMoved(0, -1);
        return;
    case Qt::Key_Down:
        emit focusMoved(0, 1);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}
