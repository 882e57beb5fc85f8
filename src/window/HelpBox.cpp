#include "window/HelpBox.h"

#include "window/AboutBox.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

namespace {
const QString BoxName = QStringLiteral("HelpBox");

// One row per action: what the user does, and what follows.
const char* const Rows[][2] = {
    {"Clic sulla mappa", "sceglie c in quel punto"},
    {"Trascinare sulla mappa", "c, il segno e l'anteprima seguono il puntatore"},
    {"Frecce (mappa attiva)", "spostano il segno di un pixel"},
    {"1 … 5", "esempi di c, con anteprima e scena"},
    {"Julia / Iceberg", "disegnano l'anteprima / la scena"},
    {"Cx, Cy", "parti di c; virgola o punto per i decimali"},
    {"Invio in Cx o Cy", "disegna anteprima e scena"},
    {"Qualità alta", "griglia fitta dell'iceberg; tolta, più veloce"},
    {"Ctrl+S", "salva l'immagine della scena"},
    {"Ctrl+Maiusc+S", "salva la scena in grande"},
    {"Ctrl+C", "copia l'immagine della scena (in un campo, il suo testo)"},
    {"Tasto destro sulla scena", "Salva immagine…, Salva in grande…, Copia immagine"},
    {"Tasto destro sull'anteprima", "Salva anteprima…, Copia anteprima"},
    {"Esc", "annulla l'immagine in grande in preparazione"},
    {"F1", "questo aiuto"},
    {"Ctrl+Q o END", "chiude il programma"},
};
}

void ShowHelpBox(QWidget* window)
{
    if (auto* open = window->findChild<QMessageBox*>(BoxName, Qt::FindDirectChildrenOnly)) {
        open->raise();
        open->activateWindow();
        return;
    }
    QString rows;
    for (const auto& [action, effect] : Rows) {
        rows += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>")
                    .arg(QString::fromUtf8(action).toHtmlEscaped(), QString::fromUtf8(effect).toHtmlEscaped());
    }
    auto* box = new QMessageBox(window);
    box->setObjectName(BoxName);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->setWindowTitle(QStringLiteral("Aiuto di Iceberg"));
    box->setIconPixmap(window->windowIcon().pixmap(32, 32));
    box->setTextFormat(Qt::RichText);
    box->setText(
        QStringLiteral("<p><b>Tasti e mouse</b></p><table cellspacing=\"2\" cellpadding=\"2\">%1</table>").arg(rows));
    QPushButton* about = box->addButton(QStringLiteral("Informazioni su Iceberg…"), QMessageBox::ActionRole);
    about->setObjectName(QStringLiteral("AboutButton"));
    // An action button would close the box; the help stays while the About box opens.
    about->disconnect();
    QObject::connect(about, &QAbstractButton::clicked, window, [window] { ShowAboutBox(window); });
    QPushButton* close = box->addButton(QStringLiteral("Chiudi"), QMessageBox::AcceptRole);
    box->setDefaultButton(close);
    box->show();
}
