<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT">
<context>
    <name>FileFailure</name>
    <message>
        <source>No space left on device</source>
        <translation>Spazio esaurito sul dispositivo</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>Quota del disco superata</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Permesso negato</translation>
    </message>
    <message>
        <source>Operation not permitted</source>
        <translation>Operazione non permessa</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>File system in sola lettura</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>File o directory non esistente</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>Non è una directory</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>È una directory</translation>
    </message>
    <message>
        <source>Too many levels of symbolic links</source>
        <translation>Troppi livelli di collegamenti simbolici</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>Nome del file troppo lungo</translation>
    </message>
    <message>
        <source>File too large</source>
        <translation>File troppo grande</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>Errore di input/output</translation>
    </message>
    <message>
        <source>Cannot allocate memory</source>
        <translation>Impossibile allocare memoria</translation>
    </message>
    <message>
        <source>Too many open files</source>
        <translation>Troppi file aperti</translation>
    </message>
    <message>
        <source>No such device or address</source>
        <translation>Dispositivo o indirizzo inesistente</translation>
    </message>
    <message>
        <source>Text file busy</source>
        <translation>File di testo occupato</translation>
    </message>
    <message>
        <source>Device or resource busy</source>
        <translation>Dispositivo o risorsa occupata</translation>
    </message>
    <message>
        <source>Invalid cross-device link</source>
        <translation>Collegamento non valido tra dispositivi diversi</translation>
    </message>
    <message>
        <source>error %1</source>
        <translation>errore %1</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>non è un file normale</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>interrotto</translation>
    </message>
    <message>
        <source>not enough memory to encode the picture</source>
        <translation>la memoria non basta per codificare l&apos;immagine</translation>
    </message>
    <message>
        <source>the format holds at most %1 pixels</source>
        <translation>il formato tiene al più %1 pixel</translation>
    </message>
    <message>
        <source>the encoder failed</source>
        <translation>il codificatore non è riuscito</translation>
    </message>
    <message>
        <source>corrupted image metadata</source>
        <translation>metadati dell&apos;immagine danneggiati</translation>
    </message>
    <message>
        <source>not enough memory for the image metadata</source>
        <translation>memoria insufficiente per i metadati dell&apos;immagine</translation>
    </message>
    <message>
        <source>invalid XMP metadata</source>
        <translation>metadati XMP non validi</translation>
    </message>
    <message>
        <source>an image that the metadata library does not know</source>
        <translation>un&apos;immagine che la libreria dei metadati non conosce</translation>
    </message>
    <message>
        <source>cannot write the image metadata</source>
        <translation>impossibile scrivere i metadati dell&apos;immagine</translation>
    </message>
    <message>
        <source>image metadata: %1</source>
        <translation>metadati dell&apos;immagine: %1</translation>
    </message>
</context>
<context>
    <name>WholeNumber</name>
    <message>
        <source>not a whole number from %1 up</source>
        <translation>non è un numero intero da %1 in su</translation>
    </message>
    <message>
        <source>not a whole number from %1 to %2</source>
        <translation>non è un numero intero da %1 a %2</translation>
    </message>
</context>
<context>
    <name>iceberg-render</name>
    <message>
        <source>--list-frames: cannot write: %1</source>
        <translation>--list-frames: impossibile scrivere: %1</translation>
    </message>
    <message>
        <source>Try &apos;iceberg-render --help&apos;.</source>
        <translation>Usare &apos;iceberg-render --help&apos; per maggiori informazioni.</translation>
    </message>
    <message>
        <source>%1 takes no value</source>
        <translation>%1 non vuole un valore</translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation>%1 vuole un valore</translation>
    </message>
    <message>
        <source>%1 cannot be combined with a journey</source>
        <translation>%1 non si può usare con un viaggio</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>opzione sconosciuta %1</translation>
    </message>
    <message>
        <source>unexpected argument %1</source>
        <translation>argomento inatteso %1</translation>
    </message>
    <message>
        <source>%1 given more than once</source>
        <translation>%1 data più di una volta</translation>
    </message>
    <message>
        <source>a journey needs one output: --video, --frames or --list-frames</source>
        <translation>un viaggio vuole una destinazione: --video, --frames o --list-frames</translation>
    </message>
    <message>
        <source>--video, --frames, --list-frames and --from-frames exclude each other</source>
        <translation>--video, --frames, --list-frames e --from-frames si escludono a vicenda</translation>
    </message>
    <message>
        <source>--from-frames needs --video</source>
        <translation>--from-frames vuole --video</translation>
    </message>
    <message>
        <source>%1 cannot be combined with --from-frames</source>
        <translation>%1 non si può usare con --from-frames</translation>
    </message>
    <message>
        <source>--from-frames: empty folder name</source>
        <translation>--from-frames: nome di cartella vuoto</translation>
    </message>
    <message>
        <source>--video %1: no video format for this suffix (known: %2)</source>
        <translation>--video %1: nessun formato video per questo suffisso (noti: %2)</translation>
    </message>
    <message>
        <source>--frames: empty folder name</source>
        <translation>--frames: nome di cartella vuoto</translation>
    </message>
    <message>
        <source>--journey and --through exclude each other</source>
        <translation>--journey e --through si escludono a vicenda</translation>
    </message>
    <message>
        <source>--through %1: must be CX,CY, two finite numbers</source>
        <translation>--through %1: deve essere CX,CY, due numeri finiti</translation>
    </message>
    <message>
        <source>a journey needs --journey FILE or --through CX,CY (two or more)</source>
        <translation>un viaggio vuole --journey FILE o --through CX,CY (due o più)</translation>
    </message>
    <message>
        <source>--seconds %1: not a number above 0</source>
        <translation>--seconds %1: non è un numero maggiore di 0</translation>
    </message>
    <message>
        <source>--quality %1: must be high or low</source>
        <translation>--quality %1: deve essere high o low</translation>
    </message>
    <message>
        <source>--range goes with --frames or --list-frames, not --video</source>
        <translation>--range va con --frames o --list-frames, non con --video</translation>
    </message>
    <message>
        <source>--range %1: must be A-B with 0 &lt;= A &lt;= B &lt;= %2, the journey&apos;s last frame</source>
        <translation>--range %1: deve essere A-B con 0 &lt;= A &lt;= B &lt;= %2, l&apos;ultimo fotogramma del viaggio</translation>
    </message>
    <message>
        <source>
Journeys: c travels along a smooth path through keyframes at constant speed, one scene a frame.
  --journey=FILE      the journey file (JSON: keyframes with cx, cy and hold, seconds, fps,
                      quality, scale, loop), or a journey&apos;s video, which carries its journey
  --through=CX,CY     a keyframe, given twice or more instead of --journey
  --seconds=S         the journey&apos;s length (default 10)
  --fps=N             frames a second, 1 to 120 (default 30)
  --loop              the path closes: the frame after the last would be the first
  --quality, --scale  as for a still; frame N equals the still of its c
and one output:
  --video=FILE        .mp4 (H.264), .webm (VP9), .gif, .apng or .png (animated PNG), .webp
  --frames=DIR        DIR/frame-00000.png ... and DIR/journey.iceberg.json; frames already there
                      are kept, so a stopped run goes on where it stopped; a folder of another
                      journey is refused
  --force-new         with --frames: the folder&apos;s frames and journey go first, and all is drawn anew
  --range=A-B         with --frames or --list-frames: frames A to B only, both included
  --list-frames       one line a frame, &apos;N CX CY&apos;, and nothing drawn
  --from-frames=DIR   with --video: joins DIR&apos;s frames, drawn before, into a video at the fps of
                      DIR&apos;s journey, or --fps
</source>
        <translation>
Viaggi: c percorre a velocità costante un cammino liscio attraverso i fotogrammi chiave, una scena per
fotogramma.
  --journey=FILE      il file del viaggio (JSON: keyframes con cx, cy e hold, seconds, fps,
                      quality, scale, loop), o il video di un viaggio, che ne porta il viaggio
  --through=CX,CY     un fotogramma chiave, dato due o più volte al posto di --journey
  --seconds=S         la durata del viaggio (predefinita 10)
  --fps=N             fotogrammi al secondo, da 1 a 120 (predefiniti 30)
  --loop              il cammino si chiude: il fotogramma dopo l&apos;ultimo sarebbe il primo
  --quality, --scale  come per un&apos;immagine ferma; il fotogramma N è uguale all&apos;immagine del suo c
e una destinazione:
  --video=FILE        .mp4 (H.264), .webm (VP9), .gif, .apng o .png (PNG animato), .webp
  --frames=DIR        DIR/frame-00000.png ... e DIR/journey.iceberg.json; i fotogrammi già presenti
                      sono tenuti, così una corsa interrotta riprende da dove si è fermata; una
                      cartella di un altro viaggio è rifiutata
  --force-new         con --frames: i fotogrammi e il viaggio della cartella se ne vanno prima, e
                      tutto è disegnato da capo
  --range=A-B         con --frames o --list-frames: solo i fotogrammi da A a B, entrambi compresi
  --list-frames       una riga per fotogramma, &apos;N CX CY&apos;, e niente disegnato
  --from-frames=DIR   con --video: unisce in un video i fotogrammi di DIR, disegnati prima, ai
                      fotogrammi al secondo del viaggio di DIR, o a --fps
</translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation>mancano %1</translation>
    </message>
    <message>
        <source>%1 %2: cannot write: %3</source>
        <translation>%1 %2: impossibile scrivere: %3</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>interrotto</translation>
    </message>
    <message>
        <source>the scene at scale %1, %2 x %3 pixels, needs %4 MB of memory, more than there is</source>
        <translation>la scena alla scala %1, %2 x %3 pixel, vuole %4 MB di memoria, più di quanta ce ne sia</translation>
    </message>
    <message>
        <source>the preview at scale %1, %2 x %3 pixels, needs %4 MB of memory, more than there is</source>
        <translation>l&apos;anteprima alla scala %1, %2 x %3 pixel, vuole %4 MB di memoria, più di quanta ce ne sia</translation>
    </message>
    <message>
        <source>no picture named: give --scene FILE, --preview FILE or both</source>
        <translation>nessuna immagine indicata: dare --scene FILE, --preview FILE o entrambe</translation>
    </message>
    <message>
        <source>%1 &apos;-&apos;: standard output is a terminal; a picture is not written to one</source>
        <translation>%1 &apos;-&apos;: lo standard output è un terminale; un&apos;immagine non vi si scrive</translation>
    </message>
    <message>
        <source>--from %1: no parameter text in it</source>
        <translation>--from %1: non contiene un testo dei parametri</translation>
    </message>
    <message>
        <source>--preset %1: not a preset from 1 to 5</source>
        <translation>--preset %1: non è un preset da 1 a 5</translation>
    </message>
    <message>
        <source>%1 %2: not a finite number</source>
        <translation>%1 %2: non è un numero finito</translation>
    </message>
    <message>
        <source>%1: empty file name</source>
        <translation>%1: nome di file vuoto</translation>
    </message>
    <message>
        <source>%1 %2: no picture format for this suffix (known: %3)</source>
        <translation>%1 %2: nessun formato di immagine per questo suffisso (noti: %3)</translation>
    </message>
    <message>
        <source>%1 %2: a %3 x %4 picture does not fit: %5</source>
        <translation>%1 %2: un&apos;immagine di %3 x %4 non ci sta: %5</translation>
    </message>
    <message>
        <source>--cx needs --cy</source>
        <translation>--cx vuole --cy</translation>
    </message>
    <message>
        <source>--cy needs --cx</source>
        <translation>--cy vuole --cx</translation>
    </message>
    <message>
        <source>--preset cannot be combined with --cx and --cy</source>
        <translation>--preset non si può usare con --cx e --cy</translation>
    </message>
    <message>
        <source>--scene and --preview cannot both be &apos;-&apos;: one picture at most goes to standard output</source>
        <translation>--scene e --preview non possono essere entrambe &apos;-&apos;: allo standard output va un&apos;immagine al più</translation>
    </message>
    <message>
        <source>--scene and --preview name the same file %1</source>
        <translation>--scene e --preview indicano lo stesso file %1</translation>
    </message>
    <message>
        <source>Usage: iceberg-render [OPTION]...
Draws the scene and the Julia preview of Iceberg as the window shows them after start and one preset
click (or after typing c and pressing Julia, then Iceberg), and writes the pictures named, at least one.

Options take their value as the next argument or after &apos;=&apos; (--cx=-0.75).
  --preset=N          preset button 1 to 5 (default 1); c is read back from its five-decimal form
  --cx=X --cy=Y       c = X + iY, used as given; decimal point, not comma, whatever the locale
  --quality=high|low  grid step of the iceberg, 0.3 or 0.6 (default high)
  --scale=K           draws both pictures K times larger and denser, K from 1 to 16 (default 1)
  --sequence=N        the scene&apos;s random values follow the first N of the program&apos;s sequence, as after
                      the window&apos;s earlier scenes; the window&apos;s poster names give N (default 0)
  --scene=FILE        writes the scene, 613 x 445 at scale 1
  --preview=FILE      writes the preview, 149 x 149 at scale 1
  --from=FILE-OR-TEXT c, quality, scale and sequence from a parameter text or from the picture file that
                      carries one; the options given beside it win
  --variations=N      the scenes of c and of N - 1 c around it (1 to 100), all at once, as a contact sheet
                      in the scene&apos;s FILE; 9 gives the window&apos;s gallery, the eight directions
  --radius=R          how far the variations lie from c (default 0.01)
  --scene-dir=DIR     writes each variation too, as DIR/variation-N.png with its parameter text
  --batch=FILE        with --scene-dir and no other option: the scene of each parameter text line of
                      FILE (blank lines and lines beginning with &apos;#&apos; skipped), all at once, each as
                      DIR/cx=X_cy=Y_quality=Q_scale=K[_sequence=N].png with its parameter text; a scene
                      whose file is there, reading back whole with that text, is kept and not drawn
                      again, so that a batch stopped or failed goes on where it ended
  -h, --help          show this text and exit
  --version           show the version and exit

The suffix of FILE chooses the format: .png, .jpg, .bmp, .tif, .webp and the others that Qt&apos;s image
plugins write, where the format holds the picture&apos;s size. FILE &apos;-&apos; writes PNG to standard output, for
one of the two pictures at most, and not to a terminal. A FILE that is a link is followed and the link
kept; one that leads to anything but a regular file is refused.

Every PNG, JPEG, WebP and TIFF picture written carries its parameter text, such as
iceberg:cx=-0.641;cy=0.347;quality=high;scale=1;version=1.0.0, in a PNG text chunk, a JPEG comment or
the XMP of WebP and TIFF.

On a terminal, a bar on standard error shows the progress and the time left.

Exit status: 0 when every picture named was written; 2 on a bad argument, a file that cannot be
written or too little memory, and then no file is written or changed; 129, 130, 141 or 143 when
SIGHUP, SIGINT, SIGPIPE or SIGTERM stopped it, and then no file, finished or partial, is left behind.
A batch keeps the scenes it wrote, each whole, whatever ends it.
</source>
        <translation>Uso: iceberg-render [OPZIONE]...
Disegna la scena e l&apos;anteprima di Julia di Iceberg come la finestra le mostra dopo l&apos;avvio e un clic su un
preset (o dopo aver scritto c e premuto Julia, poi Iceberg), e scrive le immagini indicate, almeno una.

Le opzioni prendono il valore come argomento seguente o dopo &apos;=&apos; (--cx=-0.75).
  --preset=N          pulsante di preset da 1 a 5 (predefinito 1); c è riletto dalla sua forma a cinque
                      decimali
  --cx=X --cy=Y       c = X + iY, usato così com&apos;è; punto decimale, non virgola, qualunque sia la lingua
  --quality=high|low  passo della griglia dell&apos;iceberg, 0.3 o 0.6 (predefinito high)
  --scale=K           disegna entrambe le immagini K volte più grandi e più fitte, K da 1 a 16
                      (predefinito 1)
  --sequence=N        i valori casuali della scena seguono i primi N della sequenza del programma, come
                      dopo le scene precedenti della finestra; i nomi dei poster della finestra danno N
                      (predefinito 0)
  --scene=FILE        scrive la scena, 613 x 445 alla scala 1
  --preview=FILE      scrive l&apos;anteprima, 149 x 149 alla scala 1
  --from=FILE-OR-TEXT c, qualità, scala e sequenza da un testo dei parametri o dal file di immagine che
                      ne porta uno; le opzioni date accanto hanno la precedenza
  --variations=N      le scene di c e di N - 1 c intorno (da 1 a 100), tutte insieme, come provino nel
                      FILE della scena; 9 dà la galleria della finestra, le otto direzioni
  --radius=R          quanto le varianti distano da c (predefinito 0.01)
  --scene-dir=DIR     scrive anche ogni variante, come DIR/variation-N.png con il suo testo dei parametri
  --batch=FILE        con --scene-dir e nessun&apos;altra opzione: la scena di ogni riga di FILE che è un
                      testo dei parametri (saltate le righe vuote e quelle che cominciano con &apos;#&apos;),
                      tutte insieme, ciascuna come DIR/cx=X_cy=Y_quality=Q_scale=K[_sequence=N].png con
                      il suo testo dei parametri; una scena il cui file c&apos;è già, e si rilegge intero con
                      quel testo, è tenuta e non ridisegnata, così un lotto fermato o fallito riprende
                      dove si era interrotto
  -h, --help          mostra questo testo ed esce
  --version           mostra la versione ed esce

Il suffisso di FILE sceglie il formato: .png, .jpg, .bmp, .tif, .webp e gli altri che scrivono i plugin
di immagine di Qt, dove il formato tiene la dimensione dell&apos;immagine. FILE &apos;-&apos; scrive PNG sullo standard
output, per una delle due immagini al più, e non su un terminale. Un FILE che è un collegamento è
seguito e il collegamento tenuto; uno che porta a qualcosa che non sia un file normale è rifiutato.

Ogni immagine PNG, JPEG, WebP e TIFF scritta porta il suo testo dei parametri, come
iceberg:cx=-0.641;cy=0.347;quality=high;scale=1;version=1.0.0, in un blocco di testo PNG, un commento
JPEG o l&apos;XMP di WebP e TIFF.

Su un terminale, una barra sullo standard error mostra l&apos;avanzamento e il tempo che manca.

Stato di uscita: 0 quando ogni immagine indicata è stata scritta; 2 per un argomento errato, un file che
non si può scrivere o troppo poca memoria, e allora nessun file è scritto o cambiato; 129, 130, 141 o
143 quando SIGHUP, SIGINT, SIGPIPE o SIGTERM lo hanno fermato, e allora non resta nessun file, finito o
parziale. Un lotto tiene le scene che ha scritto, ciascuna intera, comunque finisca.
</translation>
    </message>
    <message>
        <source>--journey and --video name the same file %1</source>
        <translation>--journey e --video indicano lo stesso file %1</translation>
    </message>
    <message>
        <source>--journey %1 is one of the frames of --frames %2</source>
        <translation>--journey %1 è uno dei fotogrammi di --frames %2</translation>
    </message>
    <message>
        <source>--from %1 is one of the variations of --scene-dir %2</source>
        <translation>--from %1 è una delle varianti di --scene-dir %2</translation>
    </message>
    <message>
        <source>--batch %1 is one of the scenes of --scene-dir %2</source>
        <translation>--batch %1 è una delle scene di --scene-dir %2</translation>
    </message>
    <message>
        <source>--video %1 is one of the frames of --from-frames %2</source>
        <translation>--video %1 è uno dei fotogrammi di --from-frames %2</translation>
    </message>
    <message>
        <source>--from and %1 name the same file %2</source>
        <translation>--from e %1 indicano lo stesso file %2</translation>
    </message>
    <message>
        <source>--from %1: a folder, not a picture or a parameter text</source>
        <translation>--from %1: è una cartella, non un&apos;immagine né un testo di parametri</translation>
    </message>
    <message>
        <source>--radius %1: not a positive number</source>
        <translation>--radius %1: non è un numero positivo</translation>
    </message>
    <message>
        <source>%1 goes with --variations</source>
        <translation>%1 va solo con --variations</translation>
    </message>
    <message>
        <source>--scene-dir goes with --variations or --batch</source>
        <translation>--scene-dir va solo con --variations o --batch</translation>
    </message>
    <message>
        <source>%1 cannot be combined with --batch</source>
        <translation>%1 non si può usare con --batch</translation>
    </message>
    <message>
        <source>--batch needs --scene-dir</source>
        <translation>--batch vuole --scene-dir</translation>
    </message>
    <message>
        <source>larger than %1 MB</source>
        <translation>più grande di %1 MB</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>riga %1: %2</translation>
    </message>
    <message>
        <source>no parameter text in it</source>
        <translation>non contiene nessun testo dei parametri</translation>
    </message>
    <message>
        <source>--variations cannot be combined with --preview</source>
        <translation>--variations non si può combinare con --preview</translation>
    </message>
    <message>
        <source>--scene-dir %1: the folder cannot be made: %2</source>
        <translation>--scene-dir %1: la cartella non si può creare: %2</translation>
    </message>
    <message>
        <source>%1 goes with a journey only</source>
        <translation>%1 va solo con un viaggio</translation>
    </message>
    <message>
        <source>--force-new goes with --frames</source>
        <translation>--force-new va con --frames</translation>
    </message>
    <message>
        <source>--frames %1: %2; --force-new starts it again</source>
        <translation>--frames %1: %2; --force-new la ricomincia</translation>
    </message>
    <message>
        <source>--frames %1: the name of a video; --video writes one</source>
        <translation>--frames %1: è il nome di un video; i video si scrivono con --video</translation>
    </message>
    <message>
        <source>--frames %1: %2 is no video format, and a new folder of frames is named without a suffix</source>
        <translation>--frames %1: %2 non è un formato video, e una cartella nuova di fotogrammi ha un nome senza suffisso</translation>
    </message>
</context>
<context>
    <name>SceneRecipe</name>
    <message>
        <source>longer than %1 characters</source>
        <translation>più lungo di %1 caratteri</translation>
    </message>
    <message>
        <source>a parameter text begins with &apos;iceberg:&apos;</source>
        <translation>un testo di parametri comincia con &apos;iceberg:&apos;</translation>
    </message>
    <message>
        <source>&apos;%1&apos;: not key=value</source>
        <translation>&apos;%1&apos;: non è chiave=valore</translation>
    </message>
    <message>
        <source>%1 given more than once</source>
        <translation>%1 dato più di una volta</translation>
    </message>
    <message>
        <source>%1 %2: not a finite number</source>
        <translation>%1 %2: non è un numero finito</translation>
    </message>
    <message>
        <source>quality %1: high or low</source>
        <translation>quality %1: high o low</translation>
    </message>
    <message>
        <source>version %1: not a version number</source>
        <translation>version %1: non è un numero di versione</translation>
    </message>
    <message>
        <source>cx and cy are both needed</source>
        <translation>servono sia cx sia cy</translation>
    </message>
</context>
<context>
    <name>JourneyExport</name>
    <message>
        <source>not enough memory: the journey at scale %1, %2 x %3 pixels a frame, needs %4 MB, more than there is</source>
        <translation>memoria insufficiente: il viaggio alla scala %1, %2 x %3 pixel per fotogramma, richiede %4 MB, più di quanti ce ne siano</translation>
    </message>
    <message>
        <source>not enough memory: the journey at scale %1, %2 x %3 pixels a frame, needs %4 MB, more than the %5 MB that a video may take; --scale %6 fits</source>
        <translation>memoria insufficiente: il viaggio alla scala %1, %2 x %3 pixel per fotogramma, richiede %4 MB, più dei %5 MB che un video può prendere; con --scale %6 ci sta</translation>
    </message>
    <message>
        <source>%1: %2 in %3, %4 in %5</source>
        <translation>%1: %2 per %3, %4 per %5</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>sì</translation>
    </message>
    <message>
        <source>no</source>
        <translation>no</translation>
    </message>
    <message>
        <source>keyframes</source>
        <translation>fotogrammi chiave</translation>
    </message>
    <message>
        <source>keyframe %1</source>
        <translation>fotogramma chiave %1</translation>
    </message>
    <message>
        <source>hold of keyframe %1</source>
        <translation>pausa del fotogramma chiave %1</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>secondi</translation>
    </message>
    <message>
        <source>fps</source>
        <translation>fotogrammi al secondo</translation>
    </message>
    <message>
        <source>loop</source>
        <translation>anello</translation>
    </message>
    <message>
        <source>quality</source>
        <translation>qualità</translation>
    </message>
    <message>
        <source>scale</source>
        <translation>scala</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>impossibile leggere %1: %2</translation>
    </message>
    <message>
        <source>%1 does not read as a picture: %2</source>
        <translation>%1 non si legge come immagine: %2</translation>
    </message>
    <message>
        <source>%1 carries no parameter text, as frames of an older build</source>
        <translation>%1 non porta un testo dei parametri, come i fotogrammi di una versione precedente</translation>
    </message>
    <message>
        <source>%1 is not a frame of this journey, which has %2</source>
        <translation>%1 non è un fotogramma di questo viaggio, che ne ha %2</translation>
    </message>
    <message>
        <source>%1 is another journey&apos;s frame (%2)</source>
        <translation>%1 è un fotogramma di un altro viaggio (%2)</translation>
    </message>
    <message>
        <source>this journey</source>
        <translation>questo viaggio</translation>
    </message>
    <message>
        <source>the folder holds another journey&apos;s frames (%1)</source>
        <translation>la cartella contiene i fotogrammi di un altro viaggio (%1)</translation>
    </message>
    <message>
        <source>the folder</source>
        <translation>la cartella</translation>
    </message>
    <message>
        <source>this run</source>
        <translation>questa corsa</translation>
    </message>
    <message>
        <source>cannot remove %1: %2</source>
        <translation>impossibile togliere %1: %2</translation>
    </message>
    <message>
        <source>no such folder</source>
        <translation>la cartella non esiste</translation>
    </message>
    <message>
        <source>no %1 there</source>
        <translation>%1 non c&apos;è</translation>
    </message>
    <message>
        <source>%1 is missing before %2</source>
        <translation>manca %1 prima di %2</translation>
    </message>
    <message>
        <source>%1 is missing: the folder&apos;s journey has %2 frames</source>
        <translation>manca %1: il viaggio della cartella ha %2 fotogrammi</translation>
    </message>
    <message>
        <source>cannot write: %1</source>
        <translation>impossibile scrivere: %1</translation>
    </message>
    <message>
        <source>cannot make the folder: %1</source>
        <translation>impossibile creare la cartella: %1</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>impossibile scrivere %1: %2</translation>
    </message>
    <message>
        <source>%1 is not the size of %2</source>
        <translation>%1 non ha la grandezza di %2</translation>
    </message>
</context>
<context>
    <name>PictureMetadata</name>
    <message>
        <source>its XMP is larger than %1 KiB</source>
        <translation>il suo XMP supera %1 KiB</translation>
    </message>
    <message>
        <source>its XMP holds more than %1 tags and attributes</source>
        <translation>il suo XMP contiene più di %1 tag e attributi</translation>
    </message>
    <message>
        <source>cannot load the XMP writer: %1</source>
        <translation>impossibile caricare il modulo XMP: %1</translation>
    </message>
    <message>
        <source>the file ends inside a chunk of the picture</source>
        <translation>il file finisce dentro un blocco dell&apos;immagine</translation>
    </message>
</context>
<context>
    <name>Journey</name>
    <message>
        <source>a journey needs two or more keyframes, not %1</source>
        <translation>un viaggio vuole due o più fotogrammi chiave, non %1</translation>
    </message>
    <message>
        <source>%1 keyframes: a journey has at most %2</source>
        <translation>%1 fotogrammi chiave: un viaggio ne ha al più %2</translation>
    </message>
    <message>
        <source>keyframe %1: c is not a finite number</source>
        <translation>fotogramma chiave %1: c non è un numero finito</translation>
    </message>
    <message>
        <source>keyframe %1: hold %2 must be a number of seconds from 0 up</source>
        <translation>fotogramma chiave %1: la pausa %2 dev&apos;essere un numero di secondi da 0 in su</translation>
    </message>
    <message>
        <source>seconds %1: must be a number above 0</source>
        <translation>secondi %1: dev&apos;essere un numero maggiore di 0</translation>
    </message>
    <message>
        <source>fps %1: must be a whole number from %2 to %3</source>
        <translation>fotogrammi al secondo %1: dev&apos;essere un numero intero da %2 a %3</translation>
    </message>
    <message>
        <source>scale %1: must be a whole number from %2 to %3</source>
        <translation>scala %1: dev&apos;essere un numero intero da %2 a %3</translation>
    </message>
    <message>
        <source>%1 seconds at %2 fps make %3 frames: must be from 1 to %4</source>
        <translation>%1 secondi a %2 fotogrammi al secondo fanno %3 fotogrammi: devono essere da 1 a %4</translation>
    </message>
    <message>
        <source>%1 frames of travel and %2 of holds: a journey has at most %3</source>
        <translation>%1 fotogrammi di cammino e %2 di pause: un viaggio ne ha al più %3</translation>
    </message>
    <message>
        <source>the keyframes are all the same c: the path has no length</source>
        <translation>i fotogrammi chiave hanno tutti lo stesso c: il cammino non ha lunghezza</translation>
    </message>
    <message>
        <source>the keyframes are too far apart: the path&apos;s length is not a finite number</source>
        <translation>i fotogrammi chiave sono troppo lontani: la lunghezza del cammino non è un numero finito</translation>
    </message>
    <message>
        <source>not a JSON document: %1 at byte %2</source>
        <translation>non è un documento JSON: %1 al byte %2</translation>
    </message>
    <message>
        <source>key &quot;%1&quot; given more than once</source>
        <translation>la chiave &quot;%1&quot; è data più di una volta</translation>
    </message>
    <message>
        <source>not a journey: the document must be a JSON object</source>
        <translation>non è un viaggio: il documento dev&apos;essere un oggetto JSON</translation>
    </message>
    <message>
        <source>unknown key &apos;%1&apos; (known: %2)</source>
        <translation>chiave sconosciuta &apos;%1&apos; (note: %2)</translation>
    </message>
    <message>
        <source>&quot;keyframes&quot; must be a list of {&quot;cx&quot;: X, &quot;cy&quot;: Y}</source>
        <translation>&quot;keyframes&quot; dev&apos;essere una lista di {&quot;cx&quot;: X, &quot;cy&quot;: Y}</translation>
    </message>
    <message>
        <source>keyframe %1: must be {&quot;cx&quot;: X, &quot;cy&quot;: Y} with two numbers, and &quot;hold&quot;: SECONDS where it pauses</source>
        <translation>fotogramma chiave %1: dev&apos;essere {&quot;cx&quot;: X, &quot;cy&quot;: Y} con due numeri, e &quot;hold&quot;: SECONDI dove fa una pausa</translation>
    </message>
    <message>
        <source>&quot;seconds&quot; must be a number</source>
        <translation>&quot;seconds&quot; dev&apos;essere un numero</translation>
    </message>
    <message>
        <source>&quot;%1&quot; must be a whole number</source>
        <translation>&quot;%1&quot; dev&apos;essere un numero intero</translation>
    </message>
    <message>
        <source>&quot;quality&quot; must be &quot;high&quot; or &quot;low&quot;</source>
        <translation>&quot;quality&quot; dev&apos;essere &quot;high&quot; o &quot;low&quot;</translation>
    </message>
    <message>
        <source>&quot;loop&quot; must be true or false</source>
        <translation>&quot;loop&quot; dev&apos;essere true o false</translation>
    </message>
    <message>
        <source>cannot read: %1</source>
        <translation>impossibile leggere: %1</translation>
    </message>
    <message>
        <source>not a journey: the file is larger than 1 MiB</source>
        <translation>non è un viaggio: il file è più grande di 1 MiB</translation>
    </message>
    <message>
        <source>cannot write: %1</source>
        <translation>impossibile scrivere: %1</translation>
    </message>
    <message>
        <source>carries no journey: not a journey&apos;s video</source>
        <translation>non porta nessun viaggio: non è il video di un viaggio</translation>
    </message>
</context>
<context>
    <name>VideoFile</name>
    <message>
        <source>a frame of %1 x %2 in a video of %3 x %4</source>
        <translation>un fotogramma di %1 x %2 in un video di %3 x %4</translation>
    </message>
    <message>
        <source>cannot write: %1</source>
        <translation>impossibile scrivere: %1</translation>
    </message>
    <message>
        <source>cannot load the video encoder: %1</source>
        <translation>impossibile caricare il codificatore video: %1</translation>
    </message>
    <message>
        <source>cannot encode: %1</source>
        <translation>impossibile codificare: %1</translation>
    </message>
    <message>
        <source>this build of libavcodec has no %1 encoder</source>
        <translation>questa build di libavcodec non ha il codificatore %1</translation>
    </message>
    <message>
        <source>no %1 muxer: %2</source>
        <translation>nessun multiplexer %1: %2</translation>
    </message>
    <message>
        <source>cannot start the %1 encoder: %2</source>
        <translation>impossibile avviare il codificatore %1: %2</translation>
    </message>
    <message>
        <source>cannot convert the frames&apos; pixels</source>
        <translation>impossibile convertire i pixel dei fotogrammi</translation>
    </message>
    <message>
        <source>cannot encode: libwebp&apos;s version does not match</source>
        <translation>impossibile codificare: la versione di libwebp non corrisponde</translation>
    </message>
    <message>
        <source>cannot encode: libwebp&apos;s error %1</source>
        <translation>impossibile codificare: errore %1 di libwebp</translation>
    </message>
    <message>
        <source>an animated WebP holds 4 GiB at most</source>
        <translation>un WebP animato tiene al più 4 GiB</translation>
    </message>
</context>
<context>
    <name>ProgramModule</name>
    <message>
        <source>%1 not found</source>
        <translation>%1 non trovato</translation>
    </message>
</context>
</TS>
