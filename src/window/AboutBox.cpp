/*
 * Fills a message box with the program's details and shows it without waiting, passing clicks on
 * its link to OpenAddress.
 */
#include "window/AboutBox.h"

#include "ProgramInfo.h"
#include "window/SiteLink.h"
#include "window/WindowBox.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

void ShowAboutBox(QWidget* window)
{
    QMessageBox* box = NewWindowBox(window, QStringLiteral("AboutBox"), QStringLiteral("Informazioni su Iceberg"));
    if (box == nullptr) {
        return;
    }
    // One arg() call replaces all the markers in a single pass, so a "%1" inside a value stays as
    // it is. The address fills both places of %3, and is escaped because it lands in HTML.
    box->setText(QStringLiteral("<p><b>Iceberg</b> versione %1</p>"
                                "<p>Paesaggio notturno frattale con un iceberg di Julia.</p>"
                                "<p>Licenza: GNU General Public License, versione 3 o successiva (%2).</p>"
                                "<p>Sito: <a href=\"%3\">%3</a></p>"
                                "<p>Qt %4</p>")
                     .arg(QLatin1String(ProgramVersion), QLatin1String(LicenceName), SiteAddress().toHtmlEscaped(),
                          QLatin1String(qVersion())));
    box->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // The link opens as the site link does: a browser that cannot be started stays silent.
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        // A label that opens links itself does not emit linkActivated. With box as the context,
        // the connection ends when the box is destroyed.
        label->setOpenExternalLinks(false);
        QObject::connect(label, &QLabel::linkActivated, box, [](const QString& address) { OpenAddress(address); });
    }
    box->addButton(QStringLiteral("Chiudi"), QMessageBox::AcceptRole);
    box->show();
}
