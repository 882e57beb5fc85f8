/*
 * Runs the two built programs as child processes under chosen locale variables and compares their
 * exit codes and their output, mostly word for word, with the Italian or English expected. A table
 * of locale cases drives the parameterized tests, and one helper builds the environment for these
 * runs. A separate fixture instead installs the Italian translation in the test process, so that
 * the progress bar and the file failure texts can be checked by direct calls; it must undo this
 * afterwards, because the environment and the application object are shared by the whole process.
 * The last test starts no program: it reads the translation sources as XML.
 */
#include "render/ProgressBar.h"
#include "files/FileFailure.h"
#include "program/ProgramTranslation.h"

#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ostream>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

// iceberg-render, and iceberg's --help, speak Italian where the user's messages locale is Italian, and English
// everywhere else, as it always spoke: the choice comes from LC_ALL, LC_MESSAGES, LANG and LANGUAGE the way GNU
// programs make it, with no need for the C library's locale data.
namespace {
// ICEBERG_BINARY_DIR is joined to the name at compile time, so the build must define it as a
// quoted string literal.
const QString Program = QStringLiteral(ICEBERG_BINARY_DIR "/iceberg-render");
const QString WindowProgram = QStringLiteral(ICEBERG_BINARY_DIR "/iceberg");

// Pairs in locale are inserted after the clean-up below, so they win over inherited values, and a
// later pair wins over an earlier one with the same name. The temporary folder lives only as long
// as this call, so nothing left in it by one run is there for the next.
ProgramRun runUnder(const QList<std::pair<QString, QString>>& locale, const QStringList& arguments,
                    const QString& program = Program)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The variables are removed, not emptied, so that the language of the machine running the
    // tests cannot decide a result. The case with no variables at all depends on this.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) {
        environment.remove(QLatin1String(name));
    }
    for (const auto& [name, value] : locale) {
        environment.insert(name, value);
    }
    QTemporaryDir folder;
    return RunProgram(program, arguments, folder.path(), 60000, environment);
}

// The name becomes the last part of the test's name, so it must be unique in the table and hold
// only letters, digits and underscores, as GoogleTest requires.
struct LocaleCase {
    const char* name;
    QList<std::pair<QString, QString>> variables;
    bool italian;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LocaleCase. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const LocaleCase& locale, std::ostream* stream)
{
    *stream << locale.name;
}

class ProgramLanguageTest : public testing::TestWithParam<LocaleCase> {
protected:
    // A failed assertion here keeps the test body from running, so a program that was not built is
    // reported by its path and not as a row of wrong outputs.
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo(Program).isExecutable()) << Program.toStdString();
        ASSERT_TRUE(QFileInfo(WindowProgram).isExecutable()) << WindowProgram.toStdString();
    }
};

// Each row gives the variables set and whether Italian is expected. In SwissItalianMessages, for
// example, LANG asks for German but LC_MESSAGES, which ranks above it for messages, asks for
// Italian, so the answer is Italian.
const LocaleCase LocaleCases[] = {
    {"ItalianLang", {{"LANG", "it_IT.UTF-8"}}, true},
    {"SwissItalianMessages", {{"LANG", "de_CH.UTF-8"}, {"LC_MESSAGES", "it_CH.UTF-8"}}, true},
    {"LanguageListFirstItalian", {{"LANG", "en_GB.UTF-8"}, {"LANGUAGE", "it:en"}}, true},
    {"NoLocaleAtAll", {}, false},
    {"EnglishLang", {{"LANG", "en_US.UTF-8"}}, false},
    {"CUtf8", {{"LANG", "C.UTF-8"}}, false},
    // LC_ALL wins over LANG, and a C locale over LANGUAGE, as for GNU programs.
    {"LcAllEnglishOverItalianLang", {{"LANG", "it_IT.UTF-8"}, {"LC_ALL", "en_US.UTF-8"}}, false},
    {"LcAllCOverLanguage", {{"LC_ALL", "C"}, {"LANGUAGE", "it"}}, false},
};

TEST_P(ProgramLanguageTest, HelpUsageErrorsAndFailuresInTheLocalesLanguage)
{
    const bool italian = GetParam().italian;
    const auto& variables = GetParam().variables;

    const ProgramRun help = runUnder(variables, {QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith(italian ? QStringLiteral("Uso: iceberg-render [OPZIONE]...\nDisegna la scena")
                                            : QStringLiteral("Usage: iceberg-render [OPTION]...\nDraws the scene")))
        << help.out.left(200).toStdString();
    // Comparing with the flag checks both ways: the Italian heading must be there in Italian and
    // must be absent in English.
    EXPECT_EQ(help.out.contains(QStringLiteral("\nViaggi: c percorre")), italian);
    EXPECT_EQ(help.err, QString());

    // A usage error: the reason and the advice, status 2 in both languages.
    const ProgramRun usage = runUnder(variables, {QStringLiteral("--scale"), QStringLiteral("17")});
    EXPECT_EQ(usage.exitCode, 2);
    // The whole error output is compared, so an extra line, or a missing final newline, fails the
    // test.
    EXPECT_EQ(usage.err,
              italian ? QStringLiteral("iceberg-render: --scale '17': non è un numero intero da 1 a 16\n"
                                       "Usare 'iceberg-render --help' per maggiori informazioni.\n")
                      : QStringLiteral("iceberg-render: --scale '17': not a whole number from 1 to 16\n"
                                       "Try 'iceberg-render --help'.\n"));

    // A file that cannot be written: the C library's cause in the same language, and no advice.
    const ProgramRun failure
        = runUnder(variables, {QStringLiteral("--preview"), QStringLiteral("no-such-folder/preview.png")});
    EXPECT_EQ(failure.exitCode, 2);
    EXPECT_EQ(failure.err,
              italian ? QStringLiteral("iceberg-render: --preview 'no-such-folder/preview.png': impossibile scrivere: "
                                       "File o directory non esistente\n")
                      : QStringLiteral("iceberg-render: --preview 'no-such-folder/preview.png': cannot write: "
                                       "No such file or directory\n"));
}

// The window's texts are Italian anyway; its --help, which is also its manual page, follows the locale, and asks
// for no display.
TEST_P(ProgramLanguageTest, TheWindowsHelpInTheLocalesLanguage)
{
    // A copy, because the parameter is shared by the tests and cannot be changed.
    auto variables = GetParam().variables;
    // runUnder clears only the locale variables, so a display or platform inherited from the
    // desktop must be overridden here for the run to have none.
    variables.append({QStringLiteral("QT_QPA_PLATFORM"), QString()});
    variables.append({QStringLiteral("DISPLAY"), QString()});
    const ProgramRun help = runUnder(variables, {QStringLiteral("--help")}, WindowProgram);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith(GetParam().italian
                                        ? QStringLiteral("Uso: iceberg [OPZIONE]... [FILE|COLLEGAMENTO]...\nApre la")
                                        : QStringLiteral("Usage: iceberg [OPTION]... [FILE|LINK]...\nOpens")))
        << help.out.left(200).toStdString();
}

// The generator puts the row's name in place of an index, so a failure reads as ending in
// /ItalianLang and can be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Locales, ProgramLanguageTest, testing::ValuesIn(LocaleCases),
                         [](const testing::TestParamInfo<LocaleCase>& info) { return info.param.name; });

// The translation installed in this process as the program installs it, and taken away at the end.
class ProgramLanguageRenderInItalian : public testing::Test {
protected:
    void SetUp() override
    {
        // Must be read before the next line overwrites it. The call after that dereferences the
        // application object, so one must exist before this fixture runs.
        previous_ = qgetenv("LC_ALL");
        qputenv("LC_ALL", "it_IT.UTF-8");
        ASSERT_TRUE(InstallProgramTranslation(*QCoreApplication::instance(), QStringLiteral("iceberg-render"),
                                              QLocale(QLocale::Italian, QLocale::Italy)));
    }
    void TearDown() override
    {
        // findChildren returns a list of its own, so deleting the translators while walking it is
        // sound. It reaches every translator that is a child of the application.
        for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
        // A null array means the variable was not set at all, which differs from set but empty;
        // restoring it as empty would leave the process in another state than it was found in.
        if (previous_.isNull()) {
            qunsetenv("LC_ALL");
        } else {
            qputenv("LC_ALL", previous_);
        }
    }

private:
    QByteArray previous_;
};

TEST_F(ProgramLanguageRenderInItalian, TheProgressLineTellsTheTimeLeftInItalian)
{
    int controller = -1;
    int terminal = -1;
    // A pseudo-terminal gives the bar a stream that really is a terminal, while the test reads
    // from the other end what was written.
    ASSERT_EQ(::openpty(&controller, &terminal, nullptr, nullptr, nullptr), 0);
    std::FILE* stream = ::fdopen(terminal, "w");
    {
        // The inner block destroys the bar before its stream is closed.
        ProgressBar bar(stream);
        bar.showAt(0.6, 4000);
        bar.showAt(1.0, 4600);
    }
    // Flushes what is still buffered and closes the terminal descriptor too, since fdopen took it
    // over; it must come before the reading.
    std::fclose(stream);
    ::fcntl(controller, F_SETFL, O_NONBLOCK);
    QByteArray written;
    char chunk[4096];
    // The descriptor no longer blocks, so the loop ends when read has nothing more to give or
    // reports an error, instead of waiting for more output.
    for (ssize_t got; (got = ::read(controller, chunk, sizeof chunk)) > 0;) {
        written.append(chunk, got);
    }
    ::close(controller);
    // At 0.6, 18 of the 30 cells are filled. 4000 ms spent on 0.6 of the work leave 4000 x 0.4 /
    // 0.6, about 2667 ms, told as 0:03. At the end the time is the total instead: 4600 ms, told as
    // 0:05.
    EXPECT_TRUE(written.contains("[##################------------]  60 %  mancano 0:03\r")) << written.toStdString();
    EXPECT_TRUE(written.contains("[##############################] 100 %  0:05")) << written.toStdString();
}

// Each cause that writing a picture can meet is told in Italian: the C library's English words the program
// translates must be the C library's words exactly, or the cause would stay in English.
TEST_F(ProgramLanguageRenderInItalian, FileFailuresAreToldInItalian)
{
    const struct {
        int error;
        const char* italian;
    } systemCases[] = {
        {ENOSPC, "Spazio esaurito sul dispositivo"},
        {EDQUOT, "Quota del disco superata"},
        {EACCES, "Permesso negato"},
        {EPERM, "Operazione non permessa"},
        {EROFS, "File system in sola lettura"},
        {ENOENT, "File o directory non esistente"},
        {ENOTDIR, "Non è una directory"},
        {EISDIR, "È una directory"},
        {ELOOP, "Troppi livelli di collegamenti simbolici"},
        {ENAMETOOLONG, "Nome del file troppo lungo"},
        {EFBIG, "File troppo grande"},
        {EIO, "Errore di input/output"},
        {ENOMEM, "Impossibile allocare memoria"},
        {EMFILE, "Troppi file aperti"},
        {ENXIO, "Dispositivo o indirizzo inesistente"},
        {ETXTBSY, "File di testo occupato"},
        {EBUSY, "Dispositivo o risorsa occupata"},
        {EXDEV, "Collegamento non valido tra dispositivi diversi"},
    };
    // strerrordesc_np gives the untranslated English description, so a failure names the error
    // that went wrong whatever the locale.
    for (const auto& systemCase : systemCases) {
        EXPECT_EQ(FailureText(FileFailure::system(systemCase.error)), QString::fromUtf8(systemCase.italian))
            << strerrordesc_np(systemCase.error);
    }
    // One the translation does not know: the C library's English, still the cause.
    EXPECT_EQ(FailureText(FileFailure::system(EPIPE)), QString::fromUtf8(strerrordesc_np(EPIPE)));
    // The second argument is the detail that the message carries, here the largest size; the cause
    // below has none.
    EXPECT_EQ(FailureText(FileFailure::of(FileFailure::Cause::TooLargeForFormat, QStringLiteral("65535 x 65535"))),
              QStringLiteral("il formato tiene al più 65535 x 65535 pixel"));
    EXPECT_EQ(FailureText(FileFailure::of(FileFailure::Cause::NotARegularFile)),
              QStringLiteral("non è un file normale"));
}

// A journey's and a video's messages are in Italian too, the option that names them as it is.
TEST(ProgramLanguageJourneys, JourneyMessagesInItalian)
{
    const QList<std::pair<QString, QString>> italian{{QStringLiteral("LANG"), QStringLiteral("it_IT.UTF-8")}};
    // With no ending, told must equal the whole first line. With an ending, only the start and the
    // end of the line are compared. Both are bare pointers, so the text they point to must outlive
    // the cases.
    struct Case {
        QStringList arguments;
        const char* told; // the line, or its start where an ending follows what the system says
        QString program = Program;
        const char* ending = nullptr;
    };
    // A picture that carries no journey, a folder without frames, and the program alone in a folder, without the
    // module of FFmpeg's encoders beside it.
    QTemporaryDir inputs;
    const QString picture = inputs.filePath(QStringLiteral("scene.png"));
    QImage plain(8, 8, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so it is filled before saving.
    plain.fill(Qt::black);
    ASSERT_TRUE(plain.save(picture));
    const QString empty = inputs.filePath(QStringLiteral("empty"));
    const QString alone = inputs.filePath(QStringLiteral("programs/alone/iceberg-render"));
    // QFile::copy does not create folders, so the paths are made first. It carries the permissions
    // over, which keeps the copy executable.
    ASSERT_TRUE(QDir().mkpath(empty) && QDir().mkpath(QFileInfo(alone).path()) && QFile::copy(Program, alone));
    // Built at run time because the temporary path differs on each run, and kept in named
    // variables because the cases hold only pointers into them.
    const QByteArray pictureTold = "iceberg-render: --journey '" + picture.toUtf8()
        + "': non porta nessun viaggio: non è il video di un viaggio\n";
    const QByteArray emptyTold = "iceberg-render: --from-frames '" + empty.toUtf8() + "': frame-00000.png non c'è\n";
    // A sound journey, with two key frames at different c, so that the run gets as far as loading
    // the encoder and fails there.
    const QStringList shortTrip{QStringLiteral("--through"), QStringLiteral("0.1,0.5"), QStringLiteral("--through"),
                                QStringLiteral("0.2,0.5"), QStringLiteral("--seconds"), QStringLiteral("0.2")};
    // Each row is stopped by a different cause. In the third, 100000 seconds at 30 frames a second
    // make 3000000 frames, which the message writes as 3e+06, above the limit of 100000.
    const Case cases[] = {
        {{QStringLiteral("--through"), QStringLiteral("0.1,0.5"), QStringLiteral("--video"), QStringLiteral("a.mp4")},
         "iceberg-render: un viaggio vuole due o più fotogrammi chiave, non 1\n"},
        {{QStringLiteral("--through"), QStringLiteral("0.1,0.5"), QStringLiteral("--through"), QStringLiteral("0.1,0.5"),
          QStringLiteral("--loop"), QStringLiteral("--video"), QStringLiteral("a.mp4")},
         "iceberg-render: i fotogrammi chiave hanno tutti lo stesso c: il cammino non ha lunghezza\n"},
        {{QStringLiteral("--through"), QStringLiteral("0.1,0.5"), QStringLiteral("--through"), QStringLiteral("0.2,0.5"),
          QStringLiteral("--seconds"), QStringLiteral("100000"), QStringLiteral("--list-frames")},
         "iceberg-render: 100000 secondi a 30 fotogrammi al secondo fanno 3e+06 fotogrammi: devono essere da 1 a "
         "100000\n"},
        {{QStringLiteral("--through"), QStringLiteral("0.1,0.5"), QStringLiteral("--through"), QStringLiteral("0.2,0.5"),
          QStringLiteral("--seconds"), QStringLiteral("0.2"), QStringLiteral("--video"), QStringLiteral("/nonexist/x.mp4")},
         "iceberg-render: --video '/nonexist/x.mp4': impossibile scrivere: File o directory non esistente\n"},
        {{QStringLiteral("--journey"), picture, QStringLiteral("--video"), QStringLiteral("a.mp4")},
         pictureTold.constData()},
        {{QStringLiteral("--from-frames"), empty, QStringLiteral("--video"), QStringLiteral("a.mp4")},
         emptyTold.constData()},
        {shortTrip + QStringList{QStringLiteral("--video"), QStringLiteral("a.mp4")},
         "iceberg-render: --video 'a.mp4': impossibile caricare il codificatore video: ", alone,
         "/libiceberg_ffmpeg.so non trovato\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const ProgramRun run = runUnder(italian, c.arguments, c.program);
        EXPECT_EQ(run.exitCode, 2);
        // Only the first line is compared, so advice that may follow it does not matter. The
        // newline that section cuts off is put back to match the expected texts.
        const QString line = run.err.section(QLatin1Char('\n'), 0, 0) + QLatin1Char('\n');
        if (c.ending == nullptr) {
            EXPECT_EQ(line, QString::fromUtf8(c.told));
        } else {
            // The middle of the line is left out of the comparison, because it holds what the
            // system says, which may vary.
            EXPECT_TRUE(line.startsWith(QString::fromUtf8(c.told)) && line.endsWith(QString::fromUtf8(c.ending)))
                << line.toStdString();
        }
    }
}

// Every message of the translations is translated and keeps its source's placeholders and option names: a lost %2
// would drop a value from the message, a lost --option would mislead.
void expectEveryMessageTranslated(const QString& path)
{
    QFile file(path);
    // A failure returns from this function only; the caller still goes on to the next file.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader reader(&file);
    // Matches a percent sign with one digit, an option name, or a quoted lone dash. For example,
    // "--scale '%1'" yields --scale and %1.
    const QRegularExpression marks(QStringLiteral("%\\d|--[a-z-]+|'-'"));
    const auto marksOf = [&marks](const QString& text) {
        QStringList found;
        for (auto match = marks.globalMatch(text); match.hasNext();) {
            found.append(match.next().captured());
        }
        // A set, because a translation may put the marks in another order or repeat one; only
        // which marks occur is compared.
        return QSet<QString>(found.begin(), found.end());
    };
    int messages = 0;
    QString source;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (reader.name() == QLatin1String("source")) {
            // Kept for the translation element, which follows its source within the same message.
            source = reader.readElementText();
        } else if (reader.name() == QLatin1String("translation")) {
            ++messages;
            // The attribute must be read before the text, because readElementText moves the reader
            // on to the closing tag.
            EXPECT_NE(reader.attributes().value(QLatin1String("type")), QLatin1String("unfinished"))
                << source.toStdString();
            const QString translation = reader.readElementText();
            EXPECT_FALSE(translation.isEmpty()) << source.toStdString();
            EXPECT_EQ(marksOf(translation), marksOf(source)) << source.toStdString();
        }
    }
    // atEnd is also true after a parse error, so without this check a malformed file would end the
    // loop early and pass on the messages read so far.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    // A file with no messages would otherwise pass with nothing checked.
    EXPECT_GT(messages, 0);
}

TEST(ProgramLanguageFiles, EveryMessageIsTranslatedWithItsPlaceholdersAndOptions)
{
    for (const char* name : {"iceberg-render_it.ts", "iceberg_it.ts"}) {
        // Adds the file's name to failures reported inside the helper, which otherwise show only
        // the source text.
        SCOPED_TRACE(name);
        expectEveryMessageTranslated(QStringLiteral(ICEBERG_SOURCE_DIR "/translations/") + QLatin1String(name));
    }
}
}
