/*
 * Asks for the scale of a poster with one radio button per offered scale. ChoosePosterScale
 * measures the estimate, opens the dialog on it and returns the scale of the checked button, or
 * nothing on a cancel.
 */
#include "window/pictures/PosterScaleDialog.h"

#include "surface/BasePictures.h"
#include "window/NextOrCancelButtons.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

PosterScaleDialog::PosterScaleDialog(const PosterEstimate& estimate, QWidget* parent)
    : QDialog(parent)
    , scales_(new QButtonGroup(this))
{
    setWindowTitle(QStringLiteral("Salva in grande"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Grandezza dell'immagine (tempo e file in PNG stimati su questo computer):"), this));
    for (const int scale : PosterScales) {
        // With 200 s and 12.4 MB estimated, the line ends in "circa 3 min, circa 12 MB".
        const QString text = QStringLiteral("%1× — %2 × %3 pixel, %4, %5")
                                 .arg(scale)
                                 .arg(SceneWidth * scale)
                                 .arg(SceneHeight * scale)
                                 .arg(EstimatedTime(estimate.seconds(scale)), EstimatedSize(estimate.bytes(scale)));
        auto* choice = new QRadioButton(text, this);
        choice->setObjectName(QStringLiteral("scale%1").arg(scale));
        // The scale itself is the button's id, so checkedId() gives it back without a table.
        scales_->addButton(choice, scale);
        layout->addWidget(choice);
        // DefaultPosterScale must be one of PosterScales; otherwise no button starts checked and
        // checkedId() is -1.
        if (scale == DefaultPosterScale) {
            choice->setChecked(true);
            choice->setFocus();
        }
    }
    layout->addWidget(NextOrCancelButtons(this));
    // The title bar shows the title in a bold font beside its buttons; a dialog narrower than that cuts it.
    QFont titleFont = font();
    titleFont.setBold(true);
    constexpr int TitleBarButtons = 160;
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + TitleBarButtons;
    // The larger width wins: a title of 110 pixels asks for 270, so contents 400 wide keep their
    // 400.
    setFixedSize(std::max(sizeHint().width(), titleWidth), sizeHint().height());
}

int PosterScaleDialog::chosenScale() const
{
    return scales_->checkedId();
}

std::optional<int> ChoosePosterScale(QWidget* parent, const FractalParameters& parameters)
{
    // The measuring runs here on the calling thread, before the dialog appears.
    PosterScaleDialog dialog(MeasurePosterEstimate(parameters), parent);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.chosenScale();
}
