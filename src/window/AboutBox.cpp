#include "window/AboutBox.h"

#include "ProgramInfo.h"
#include "window/SiteLink.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace {
const QString BoxName = QStringLiteral("AboutBox");
}

void ShowAboutBox(QWidget* window)
{
    if (auto* open = window->findChild<QMessageBox*>(BoxName, Qt::FindDirectChildrenOnly)) {
        open->raise();
        open->activateWindow();
        return;
    }
    auto* box = new QMessageBox(window);
    box->setObjectName(BoxName);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->setWindowTitle(QStringLiteral("Informazioni su Iceberg"));
    box->setIconPixmap(window->windowIcon().pixmap(32, 32));
    box->setTextFormat(Qt::RichText);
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
        label->setOpenExternalLinks(false);
        QObject::connect(label, &QLabel::linkActivated, box, [](const QString& address) { OpenAddress(address); });
    }
    box->addButton(QStringLiteral("Chiudi"), QMessageBox::AcceptRole);
    box->show();
}
