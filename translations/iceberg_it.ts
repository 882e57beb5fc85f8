<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT">
<context>
    <name>iceberg</name>
    <message>
        <source>Usage: iceberg [OPTION]... [FILE|LINK]...
Opens the window of Iceberg, which paints a fractal night landscape: a starry sky, a moon, a rippled sea
and an iceberg whose outline is the filled Julia set of z -&gt; z^2 + c. Choose c on the Mandelbrot map,
with the preset buttons 1 to 5, or by typing it into the fields Cx and Cy; Julia draws the preview,
Iceberg the scene, END ends the program. The window&apos;s texts are in Italian.

Keys and mouse:
</source>
        <translation>Uso: iceberg [OPZIONE]... [FILE|COLLEGAMENTO]...
Apre la finestra di Iceberg, che dipinge un paesaggio notturno frattale: un cielo stellato, una luna, un
mare increspato e un iceberg il cui contorno è l&apos;insieme di Julia pieno di z -&gt; z^2 + c. Si sceglie c
sulla mappa di Mandelbrot, con i pulsanti di preset da 1 a 5 o scrivendolo nei campi Cx e Cy; Julia
disegna l&apos;anteprima, Iceberg la scena, END chiude il programma. I testi della finestra sono in italiano.

Tasti e mouse:
</translation>
    </message>
    <message>
        <source>
Every PNG, JPEG, WebP and TIFF picture the program writes carries the parameter text of its scene:
iceberg:cx=-0.641;cy=0.347;quality=high;scale=1;version=1.0.0. FILE, a picture opened with Ctrl+O or
dropped on the window sets c and the quality from it and draws its scene; so does such a text given
as a link in FILE&apos;s place, as xdg-open gives it. A journey file (.iceberg.json), or a journey&apos;s video
written by the program, opens in the dialog &quot;Viaggio&quot; instead. Of several FILEs the first is
opened. Ctrl+Shift+C copies the text, a link to share, Ctrl+Shift+V draws the scene of a text on
the clipboard, Ctrl+C copies the scene with its text.

Every scene drawn to its end is kept in a journal with its parameter text, the time and a thumbnail:
Alt+Left and Alt+Right step back and forward through it, Ctrl+H opens its window &quot;Diario&quot; (Enter or a
double-click draws a scene again, Canc deletes it, a star keeps it). The journal keeps the newest 2000
scenes and every favourite, in $XDG_DATA_HOME/iceberg/journal.sqlite (~/.local/share/iceberg/ by
default), shared by every window of the user. A journal that cannot be used is told once; the program
goes on without it; a damaged one is moved aside, kept, and named in the message.

Options:
  --scale=K      draws the pictures K times denser whatever the screen, K from 1 to 16; by default K
                 follows the screen&apos;s device pixel ratio (2 on a HiDPI screen). --scale=1, or
                 ICEBERG_SCALE=1 in the environment, keeps a slow machine at the plain pictures
  -h, --help     show this text and exit
  --version      show the version and exit

Qt&apos;s own options, such as -platform, are taken as well. iceberg-render(1) draws the same pictures
without a window.
</source>
        <translation>
Ogni immagine PNG, JPEG, WebP e TIFF che il programma scrive porta il testo dei parametri della sua
scena: iceberg:cx=-0.641;cy=0.347;quality=high;scale=1;version=1.0.0. FILE, un&apos;immagine aperta con
Ctrl+O o lasciata cadere sulla finestra ne prende c e la qualità e ne disegna la scena; lo stesso fa un
tale testo dato come collegamento al posto di FILE, come lo passa xdg-open. Un file di viaggio
(.iceberg.json), o il video di un viaggio scritto dal programma, si apre invece nel dialogo &quot;Viaggio&quot;.
Di più FILE si apre il primo. Ctrl+Shift+C copia il testo, un collegamento da condividere,
Ctrl+Shift+V disegna la scena di un testo negli appunti, Ctrl+C copia la scena con il suo testo.

Ogni scena disegnata fino in fondo è tenuta in un diario con il suo testo dei parametri, l&apos;ora e una
miniatura: Alt+Sinistra e Alt+Destra vi si muovono indietro e avanti, Ctrl+H apre la sua finestra
&quot;Diario&quot; (Invio o un doppio clic ridisegna una scena, Canc la cancella, una stella la tiene). Il diario
tiene le 2000 scene più recenti e ogni preferita, in $XDG_DATA_HOME/iceberg/journal.sqlite
(~/.local/share/iceberg/ in mancanza), condiviso da ogni finestra dell&apos;utente. Un diario che non si può
usare è segnalato una volta e il programma va avanti senza; uno danneggiato è messo da parte, tenuto e
nominato nel messaggio.

Opzioni:
  --scale=K      disegna le immagini K volte più fitte qualunque sia lo schermo, K da 1 a 16; in
                 mancanza K segue il rapporto dei pixel dello schermo (2 su uno schermo HiDPI).
                 --scale=1, o ICEBERG_SCALE=1 nell&apos;ambiente, tiene una macchina lenta alle immagini
                 semplici
  -h, --help     mostra questo testo ed esce
  --version      mostra la versione ed esce

Sono accettate anche le opzioni proprie di Qt, come -platform. iceberg-render(1) disegna le stesse
immagini senza finestra.
</translation>
    </message>
</context>
</TS>
