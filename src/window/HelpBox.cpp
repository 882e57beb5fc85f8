/*
 * Turns one table of texts in two languages into the window's help. WindowHelpRows picks the two
 * columns of a language and fills in the decimal signs; ShowHelpBox takes the Italian rows from it
 * and lays them out as an HTML table in a message box. The box has to get its text before
 * widenText runs, because the label to widen is found by that text. A row added to the table
 * appears in the box and in the returned list without other changes.
 */
#include "window/HelpBox.h"

#include "window/AboutBox.h"
#include "window/WindowBox.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace {
// One row per action: what the user does, and what follows, in Italian and in English. %1 is where the decimal
// signs of the fields are named.
const char* const Rows[][4] = {
    {"Clic sulla mappa", "sceglie c in quel punto", "press on the map", "chooses c at that point"},
    {"Trascinare sulla mappa", "c, il segno e l'anteprima seguono il puntatore", "drag on the map",
     "c, the marker and the preview follow the pointer"},
    {"Frecce (mappa attiva)", "spostano il segno di un pixel; l'anteprima segue", "arrow keys",
     "move the marker on the map by one pixel, when the map has the focus; the preview follows"},
    {"Rotella sulla mappa, + e - (mappa attiva)", "Lente: ingrandisce e rimpicciolisce la mappa intorno al puntatore",
     "wheel on the map, + and - (map focused)", "\"Lente\": zooms the map in and out around the pointer"},
    {"Trascinare col tasto destro o centrale", "sposta la mappa ingrandita", "drag with the right or middle button",
     "pans the zoomed map"},
    {"Doppio clic destro o 0 (mappa attiva)", "torna alla mappa intera", "right double-click or 0 (map focused)",
     "shows the whole map again"},
    {"1 … 5", "esempi di c, con anteprima e scena", "1 to 5", "example values of c, with the preview and the scene"},
    {"Julia / Iceberg", "disegnano l'anteprima / la scena", "Julia, Iceberg", "draw the preview, the scene"},
    {"Cx, Cy", "parti di c; per i decimali %1", "Cx, Cy", "the parts of c; %1 for the decimals"},
    {"Invio in Cx o Cy", "disegna anteprima e scena", "Enter in Cx or Cy",
     "draws the preview and the scene, as the presets 1 to 5 do"},
    {"Qualità alta", "griglia fitta dell'iceberg; tolta, più veloce", "Qualità alta",
     "the iceberg's dense grid; unchecked, faster"},
    {"Ctrl+O", "apre un'immagine e ne disegna la scena", "Ctrl+O", "opens a picture and draws its scene"},
    {"Ctrl+S", "salva l'immagine della scena", "Ctrl+S", "saves the scene as a picture file"},
    {"Ctrl+Maiusc+S", "salva la scena in grande", "Ctrl+Shift+S", "saves the scene at a larger scale (2x to 16x)"},
    {"Ctrl+C", "copia l'immagine della scena (in un campo, il suo testo)", "Ctrl+C",
     "copies the scene (in a field, its text)"},
    {"Ctrl+Maiusc+C", "copia i parametri della scena", "Ctrl+Shift+C", "copies the scene's parameter text"},
    {"Ctrl+Maiusc+V", "disegna la scena dei parametri negli appunti", "Ctrl+Shift+V",
     "draws the scene of a parameter text on the clipboard"},
    {"Alt+← / Alt+→", "scena precedente / successiva del diario", "Alt+Left, Alt+Right",
     "the journal's previous, next scene"},
    {"Ctrl+H", "apre il diario delle scene", "Ctrl+H", "opens the journal of scenes, \"Diario\""},
    {"Ctrl+R", "Sorprendimi: una c a caso vicino al bordo dell'insieme, con la sua scena", "Ctrl+R",
     "\"Sorprendimi\": a random c near the set's boundary, with its scene"},
    {"Ctrl+G", "Varianti: nove scene intorno a c; un clic ne fa la scena della finestra", "Ctrl+G",
     "\"Varianti\": nine scenes around c; a click makes one the window's scene"},
    {"Tasto destro su una variante", "Copia parametri, Aggiungi al viaggio", "right-click on a variation",
     "copy its parameters, add its c to the journey"},
    {"Scena dal vivo (menu della scena)", "trascinando sulla mappa anche la scena segue il puntatore",
     "\"Scena dal vivo\" (scene's menu)", "a drag on the map redraws the scene live as well"},
    {"Ctrl+J", "Viaggio: un percorso di c da guardare, salvare ed esportare", "Ctrl+J",
     "\"Viaggio\": a journey of c to play, save and export as a video"},
    {"Guarda crescere (menu della scena)", "la scena cresce colonna per colonna in circa due secondi",
     "\"Guarda crescere\" (scene's menu)", "the scene grows column by column in about two seconds"},
    {"Tasto destro sulla scena", "tutti i comandi, con i loro tasti", "right-click on the scene",
     "every command, with its keys"},
    {"Tasto destro sull'anteprima", "Salva anteprima…, Copia anteprima", "right-click on the preview",
     "save the preview, copy the preview"},
    {"Esc", "annulla l'immagine in grande in preparazione", "Esc",
     "cancels a larger picture in preparation (in its progress dialog)"},
    {"F1", "questo aiuto", "F1", "shows the keys, and the About box one click away"},
    {"Ctrl+Q o END", "chiude il programma", "Ctrl+Q or END", "ends the program"},
};

// The fields read the locale's decimal sign, and a point where the locale reads no number in the text.
QString decimalSigns(bool italian, const QLocale& locale)
{
    const QString sign = locale.decimalPoint();
    // The locale's own sign is already the point that the fields fall back on, so one sign is
    // named instead of two.
    if (sign == QLatin1String(".")) {
        return italian ? QStringLiteral("il punto") : QStringLiteral("a point");
    }
    if (sign == QLatin1String(",")) {
        return italian ? QStringLiteral("la virgola o il punto") : QStringLiteral("a comma or a point");
    }
    // A sign other than point and comma is quoted as it is: for "x" the English text reads 'x' or
    // a point.
    return (italian ? QStringLiteral("«%1» o il punto") : QStringLiteral("'%1' or a point")).arg(sign);
}

// A message box wraps its text at about half the screen's width and at 500 pixels at most, where the help's rows
// wrapped so are taller than a screen of 800 rows: as wide as its rows are on one line, within 3/4 of the screen.
void widenText(QMessageBox& box, const QWidget& window)
{
    const QScreen* screen = window.screen();
    // Without a screen there is no width to measure against, and the box keeps its own wrapping.
    if (screen == nullptr) {
        return;
    }
    // The box holds other labels too, such as the one for its icon, so the one to widen is
    // recognised by showing exactly the box's text.
    for (auto* label : box.findChildren<QLabel*>()) {
        if (label->text() == box.text()) {
            // A document with no text width set does not wrap, so its ideal width is that of the
            // longest row on one line, provided it has the label's font.
            QTextDocument document;
            document.setDefaultFont(label->font());
            document.setHtml(box.text());
            // Rounded up, so that a fraction of a pixel does not wrap the longest row. The product
            // comes before the division, as 3 / 4 alone is 0 in integers. On a screen 1920 wide
            // the limit is 1440: rows 1000.2 wide give 1001, rows 1600 wide give 1440 and wrap.
            label->setMinimumWidth(std::min(int(std::ceil(document.idealWidth())),
                                            screen->availableGeometry().width() * 3 / 4));
        }
    }
}
}

// Keeps the order of the table. Columns 0 and 1 hold the Italian keys and effect, columns 2 and 3
// the English ones, so both index choices below must change together with the table's layout.
QList<HelpRow> WindowHelpRows(bool italian, const QLocale& locale)
{
    QList<HelpRow> rows;
    for (const auto& row : Rows) {
        QString does = QString::fromUtf8(row[italian ? 1 : 3]);
        // Calling arg on a text without a place marker makes Qt print a warning, so it is called
        // just for a text that has one. The marker is looked for in the effect, not in the keys,
        // where it would stay as written.
        if (does.contains(QLatin1String("%1"))) {
            does = does.arg(decimalSigns(italian, locale));
        }
        rows.append({QString::fromUtf8(row[italian ? 0 : 2]), does});
    }
    return rows;
}

void ShowHelpBox(QWidget* window)
{
    // The box must be a new one: text and buttons are added below, and a box already filled would
    // get its buttons twice.
    QMessageBox* box = NewWindowBox(window, QStringLiteral("HelpBox"), QStringLiteral("Aiuto di Iceberg"));
    if (box == nullptr) {
        return;
    }
    QString rows;
    // Italian whatever the locale is, while the decimal signs still follow the default locale.
    for (const auto& [keys, does] : WindowHelpRows(true)) {
        // Escaped, so that a character such as < or & in a row shows as itself instead of being
        // read as markup. Both values go in with one arg call, which does not look for markers
        // inside the text it has just inserted.
        rows
            += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>").arg(keys.toHtmlEscaped(), does.toHtmlEscaped());
    }
    box->setText(
        QStringLiteral("<p><b>Tasti e mouse</b></p><table cellspacing=\"2\" cellpadding=\"2\">%1</table>").arg(rows));
    // Needs the text set above: before that, no label would match it and have its width measured.
    widenText(*box, *window);
    QPushButton* about = box->addButton(QStringLiteral("Informazioni su Iceberg…"), QMessageBox::ActionRole);
    about->setObjectName(QStringLiteral("AboutButton"));
    // An action button would close the box; the help stays while the About box opens.
    about->disconnect();
    // Connected after the disconnect, which would have removed this connection as well. The window
    // is the context, so the connection ends with it and the lambda never runs with a dead
    // pointer.
    QObject::connect(about, &QAbstractButton::clicked, window, [window] { ShowAboutBox(window); });
    QPushButton* close = box->addButton(QStringLiteral("Chiudi"), QMessageBox::AcceptRole);
    // Enter closes the help rather than opening the About box.
    box->setDefaultButton(close);
    // Returns at once, unlike exec, so nothing the box uses later may refer to this function's
    // locals.
    box->show();
}
