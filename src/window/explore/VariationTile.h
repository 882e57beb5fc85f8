#pragma once

#include "fractal/FractalParameters.h"

#include <QImage>
#include <QWidget>

class QMenu;

// One scene of the gallery, reduced to the tile: a click or Enter chooses it, the arrow keys move the focus to the
// tile beside it, its menu (a right-click, or the menu key) copies its parameter text or adds its c to the journey.
// Before its first scene is drawn, it offers nothing.
class VariationTile : public QWidget {
    Q_OBJECT
public:
    explicit VariationTile(QWidget* parent = nullptr);

    // The tile's size: a third of the scene each way.
    static QSize tileSize();

    void showScene(const FractalParameters& parameters, const QImage& scene, const QString& recipeText);
    const FractalParameters& parameters() const { return parameters_; }
    const QString& recipeText() const { return recipeText_; }
    // What is shown: the scene reduced to the tile.
    const QImage& picture() const { return picture_; }
    static QImage reduced(const QImage& scene);

    void setChosen(bool chosen);

signals:
    void chosen();
    void copied();
    void addedToJourney();
    void focusMoved(int dx, int dy);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    FractalParameters parameters_;
    QImage picture_;
    QString recipeText_;
    bool chosen_ = false;
    QMenu* menu_;
};
