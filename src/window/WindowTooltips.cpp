#include "window/WindowTooltips.h"

#include "fractal/FractalParameters.h"
#include "window/Frmice.h"
#include "window/LinkLabel.h"
#include "fractal/ParameterText.h"
#include "window/SiteLink.h"
#include "window/SurfaceView.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace {
// c = x + yi with both parts as the fields show them, the sign of the imaginary part in front of it.
QString cText(const ParameterPoint& c)
{
    const QLocale locale;
    const QString imaginary = WriteParameterText(c.Cy < 0.0 ? -c.Cy : c.Cy, locale);
    const QString sign = c.Cy < 0.0 ? QStringLiteral("-") : QStringLiteral("+");
    return QStringLiteral("c = %1 %2 %3i").arg(WriteParameterText(c.Cx, locale), sign, imaginary);
}
}

QString FieldTooltip(const QString& parameter)
{
    const QString part = parameter == QLatin1String("Cx") ? QStringLiteral("reale") : QStringLiteral("immaginaria");
    return QStringLiteral("Parte %1 di c (%2); Invio disegna anteprima e scena").arg(part, parameter);
}

QString UnreadFieldTooltip(const QString& parameter, double kept)
{
    return QStringLiteral("Il testo non si legge come numero: %1 resta %2")
        .arg(parameter, WriteParameterText(kept, QLocale()));
}

void SetWindowTooltips(Frmice& window)
{
    window.PicM->setToolTip(QStringLiteral("Mappa dell'insieme di Mandelbrot: premi un punto per scegliere c"));
    window.Pic2->setToolTip(QStringLiteral("Anteprima dell'insieme di Julia per c"));
    window.Picture1->setToolTip(QStringLiteral("La scena: l'iceberg di Julia per c"));
    window.Text1->setToolTip(FieldTooltip(QStringLiteral("Cx")));
    window.Text2->setToolTip(FieldTooltip(QStringLiteral("Cy")));
    const QString quality = QStringLiteral("Qualità alta: griglia fitta dell'iceberg; tolta, un punto su quattro");
    window.Check1->setToolTip(quality);
    window.Label5->setToolTip(quality);
    window.Jul->setToolTip(QStringLiteral("Disegna l'anteprima di Julia per c"));
    window.Iceberg->setToolTip(QStringLiteral("Disegna la scena con l'iceberg per c"));
    QPushButton* const presets[]
        = {window.Command1, window.Command2, window.Command3, window.Command4, window.Command5};
    for (std::size_t index = 0; index < Presets.size(); ++index) {
        presets[index]->setToolTip(QStringLiteral("Esempio %1: %2").arg(index + 1).arg(cText(Presets[index])));
    }
    window.Command6->setToolTip(QStringLiteral("Chiude il programma (Ctrl+Q)"));
    window.lblsito->setToolTip(QStringLiteral("Apre %1 nel browser").arg(PageAddress()));
}
