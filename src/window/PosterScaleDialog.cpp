/*
 * Offers each poster scale as a radio button whose id in the group is the scale itself, so the
 * answer is read back without a lookup. The free function runs the dialog modally and turns its
 * outcome into an optional.
 */
#include "window/PosterScaleDialog.h"

#include "surface/BasePictures.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

PosterScaleDialog::PosterScaleDialog(QWidget* parent)
    : QDialog(parent)
    , scales_(new QButtonGroup(this))
{
    setWindowTitle(QStringLiteral("Salva in grande"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Grandezza dell'immagine:"), this));
    for (const int scale : PosterScales) {
        const QString text
            = QStringLiteral("%1× — %2 × %3 pixel").arg(scale).arg(SceneWidth * scale).arg(SceneHeight * scale);
        auto* choice = new QRadioButton(text, this);
        choice->setObjectName(QStringLiteral("scale%1").arg(scale));
        // Checking the choice for 8× thus makes checkedId() return 8.
        scales_->addButton(choice, scale);
        layout->addWidget(choice);
        if (scale == DefaultPosterScale) {
            choice->setChecked(true);
            choice->setFocus();
        }
    }
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* next = buttons->addButton(QStringLiteral("Avanti…"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
    next->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Taken last, when the layout holds every row; a row added later would not enlarge the window.
    setFixedSize(sizeHint());
}

int PosterScaleDialog::chosenScale() const
{
    // The group would give -1 with nothing checked; DefaultPosterScale being one of PosterScales
    // rules that out.
    return scales_->checkedId();
}

std::optional<int> ChoosePosterScale(QWidget* parent)
{
    PosterScaleDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.chosenScale();
}
