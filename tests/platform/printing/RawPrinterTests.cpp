/*
 * Sends raw receipt jobs through RawPrinter to spool folders, device files, TCP ports and CUPS
 * queues, then compares what arrived with the bytes sent. The tests share the job built by
 * recibo(), and leeFichero and recibeTcp fetch the far end's copy. Most tests configure a list of
 * name and route pairs, call send or available by printer name, and look at the files below
 * test::programFolder(). The rendering tests call renderEscPos and renderEscPosUtf8 directly, with
 * no printer. The CUPS tests run against a private scheduler started by their fixture and are
 * skipped where cupsd is not installed.
 */
#include "platform/core/Codepage.h"
#include "platform/printing/RawPrinter.h"
#include "support/CupsPrivado.h"
#include "support/PuertoCerrado.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <functional>
#include <thread>

using namespace kuz;
using namespace kuz::platform;

namespace {

using Lines = std::vector<std::pair<QString, QString>>;

// A receipt as the text job writes it: initialise, double size, an accented line in CP850,
// red, a cut with feed, and a NUL closing a fixed field.
QByteArray recibo()
{
    QByteArray b("\x1b@", 2);
    b += "\x1b!\x21";
    // The literal is split after \xa4 because a hex escape takes every hex digit that follows:
    // joined to the "a" it would read as \xa4a, one value too big for a char.
    b += "Caf\x82 con le\xa4"
         "a\r\n";
    // The length counts three command bytes and the ten characters of "Total 0,30".
    b += QByteArray("\x1br\x01"
                    "Total 0,30",
        13);
    // The length has to be given: built from the pointer alone, the array would end at the leading
    // NUL and add nothing. The same goes for the closing NUL of the cut on the next line, which is
    // its feed parameter.
    b += QByteArray("\0\r\n", 3);
    b += QByteArray("\x1dV\x42\x00", 4);
    return b;
}

// Gives an empty array both for an empty file and for one that cannot be opened, so a comparison
// with non-empty content also proves that the file exists.
QByteArray leeFichero(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A 9100 receipt printer: takes one connection and keeps what it receives.
QByteArray recibeTcp(QTcpServer &servidor)
{
    // Called after send has returned, on a server whose event loop never ran: the system completes
    // the connection from the listen queue and holds the bytes until they are read here. With no
    // connection in three seconds the result is empty, and the caller's comparison fails.
    if (!servidor.waitForNewConnection(3000))
        return {};
    QTcpSocket *s = servidor.nextPendingConnection();
    QByteArray datos;
    // The job ends when the sender closes the connection, not when it pauses: a wait that times
    // out just goes round again. Bytes still buffered after the close keep the loop going for one
    // more read.
    while (s->state() == QAbstractSocket::ConnectedState || s->bytesAvailable() > 0) {
        datos += s->readAll();
        if (s->state() != QAbstractSocket::ConnectedState)
            break;
        s->waitForReadyRead(1000);
    }
    datos += s->readAll();
    return datos;
}

TEST(RawPrinterRutas, WhichNamesOpen)
{
    // One printer name, whether the configuration also has a "*" route, and whether the name
    // should open. The same expectation holds for available and for send.
    struct Caso
    {
        const char *nombre;
        bool conComodin;
        bool abre;
    };
    // The "*" route takes a plain unmapped name such as "Cocina Nueva" but not an empty one, one
    // with a slash or "..", or the "<< Excel >>" and "Puerto Serie COM2:" kinds, which open only
    // when mapped by their exact name. A slash is refused even when mapped, as "Barra/1" shows.
    const Caso casos[] = {
        { "Impresora Tickets", false, true }, // mapped
        { "Impresora Tickets", true, true },
        { "Cocina Nueva", true, true }, // unmapped, taken by *
        { "Cocina Nueva", false, false }, // unmapped, no CUPS queue, no *
        { "a/b", true, false },
        { "../etc", true, false },
        { "x..y", true, false },
        { "<< Excel >>", true, false },
        { "<< Excel Mapeado >>", false, true }, // mapped by that exact name
        { "Puerto Serie COM2:", true, false },
        { "Puerto Serie COM3:", false, true },
        { "Barra/1", false, false }, // mapped, but would be a folder of its own
        { "Tickets", false, false }, // the mapped route is not valid
        { "", true, false },
    };
    for (const Caso &c : casos) {
        // Some names appear twice, with and without "*", so the trace has to say which of the two
        // failed.
        SCOPED_TRACE(std::string(c.nombre) + (c.conComodin ? " con *" : " sin *"));
        Lines lineas = {
            { QStringLiteral("Impresora Tickets"), QStringLiteral("spool:") },
            { QStringLiteral("<< Excel Mapeado >>"), QStringLiteral("spool:") },
            { QStringLiteral("Puerto Serie COM3:"), QStringLiteral("spool:") },
            { QStringLiteral("Barra/1"), QStringLiteral("spool:") },
            { QStringLiteral("Tickets"), QStringLiteral("lpt1:") },
        };
        if (c.conComodin)
            lineas.push_back({ QStringLiteral("*"), QStringLiteral("spool:") });
        RawPrinter p;
        p.configure(lineas);
        const QString nombre = QString::fromUtf8(c.nombre);
        // The probe and the real send are both checked, so that a printer reported as available is
        // one that takes a job, and the reverse.
        EXPECT_EQ(p.available(nombre), c.abre);
        const Status s = p.send(nombre, QStringLiteral("Orbanza"), "x");
        EXPECT_EQ(s.ok(), c.abre) << s.error().toStdString();
        const QString fichero = test::programFolder() + QStringLiteral("spool/") + nombre
            + QStringLiteral("/000001-Orbanza.prn");
        // Looked for only when the name opens: a bare "spool:" route writes to a folder named
        // after the printer, below spool/ in the program folder.
        if (c.abre) {
            EXPECT_TRUE(QFile::exists(fichero));
        }
    }
    // Nothing left the spool folder.
    const QStringList arriba
        = QDir(test::programFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // "../etc" joined to spool/ would come out as etc beside the spool folder, which is why the
    // program folder itself is listed.
    EXPECT_FALSE(arriba.contains(QStringLiteral("etc")));
}

TEST(RawPrinterRutas, CodePagesDefaultAndListing)
{
    RawPrinter p;
    p.configure({
        { QStringLiteral("Cocina"), QStringLiteral("tcp://cocina-1:9100 CP437") },
        { QStringLiteral("Barra"), QStringLiteral("tcp://barra:9100") },
        { QStringLiteral("Rara"), QStringLiteral("spool: CP999") },
        { QStringLiteral("Carpeta"), QStringLiteral("spool:/srv/mis tickets") },
        { QStringLiteral("Predeterminada"), QStringLiteral("Cocina") },
    });
    // The page is the last word of the route. Without one, with an unknown one such as CP999, or
    // for a printer that is not configured, the answer is CP850.
    EXPECT_EQ(p.codepage(QStringLiteral("Cocina")), QStringLiteral("CP437"));
    EXPECT_EQ(p.codepage(QStringLiteral("Barra")), QStringLiteral("CP850"));
    EXPECT_EQ(p.codepage(QStringLiteral("Rara")), QStringLiteral("CP850"));
    EXPECT_EQ(p.codepage(QStringLiteral("Nadie")), QStringLiteral("CP850"));
    // Asserted because the result is dereferenced next. The last word of "/srv/mis tickets" is no
    // code page, so the space and the word stay in the path.
    ASSERT_TRUE(p.resolve(QStringLiteral("Carpeta")));
    EXPECT_EQ(p.resolve(QStringLiteral("Carpeta"))->target, QStringLiteral("/srv/mis tickets"));

    // Predeterminada names another entry, and the answer is that entry's name and route joined by
    // ";", without the code page.
    EXPECT_EQ(p.defaultPrinter(), QStringLiteral("Cocina;tcp://cocina-1:9100"));
    // An unknown name is refused and the earlier default stays in force.
    EXPECT_FALSE(p.setDefault(QStringLiteral("No Existe")));
    EXPECT_EQ(p.defaultPrinter(), QStringLiteral("Cocina;tcp://cocina-1:9100"));
    EXPECT_TRUE(p.setDefault(QStringLiteral("Barra")));
    EXPECT_EQ(p.defaultPrinter(), QStringLiteral("Barra;tcp://barra:9100"));

    const QStringList lista = p.printers();
    EXPECT_TRUE(lista.contains(QStringLiteral("Cocina;tcp://cocina-1:9100")));
    // The unknown page is dropped from the listed route although it is not used. Predeterminada is
    // a setting and not a printer, so it must not be listed.
    EXPECT_TRUE(lista.contains(QStringLiteral("Rara;spool:")));
    EXPECT_FALSE(lista.contains(QStringLiteral("Predeterminada;Cocina")));
}

TEST(RawPrinterRutas, ReadsItsSectionOfTheIniFile)
{
    const QString ini = test::programFolder() + QStringLiteral("Orbanza.INI");
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The keys outside [IMPRESORAS], the spaces around "=" and the page after the route are there
    // to be parsed: only the printers' section should give routes.
    f.write("[Orbanza]\r\nIDKuz=KUZ01\r\n[IMPRESORAS]\r\nimpresora tickets = spool: CP437\r\n"
            "*=spool:\r\nPredeterminada=impresora tickets\r\n");
    f.close();
    RawPrinter p;
    p.configureFromIni(ini);
    // Names match as the file's keys do, without regard to case; the folder is the file's.
    EXPECT_EQ(p.codepage(QStringLiteral("Impresora Tickets")), QStringLiteral("CP437"));
    EXPECT_EQ(p.defaultPrinter(), QStringLiteral("impresora tickets;spool:"));
    ASSERT_TRUE(
        p.send(QStringLiteral("IMPRESORA TICKETS"), QStringLiteral("Orbanza"), "\x82").ok());
    EXPECT_EQ(leeFichero(test::programFolder()
                  + QStringLiteral("spool/impresora tickets/000001-Orbanza.txt")),
        QStringLiteral("é").toUtf8());
    // "Otra" has no entry of its own and opens through the file's "*" line.
    EXPECT_TRUE(p.available(QStringLiteral("Otra")));

    // Configuring from a file that does not exist clears the earlier routes, so the "*" that took
    // "Otra" a moment ago is gone.
    p.configureFromIni(test::programFolder() + QStringLiteral("NoHay.INI"));
    EXPECT_FALSE(p.available(QStringLiteral("Otra")));
}

TEST(RawPrinterSpool, OneNumberedFilePerJobWithItsReadableCopy)
{
    RawPrinter p;
    const QString otra = test::programFolder() + QStringLiteral("otra carpeta");
    // A route with a path writes straight into that folder, with no subfolder for the printer's
    // name, unlike a bare "spool:".
    p.configure({ { QStringLiteral("Impresora Tickets"), QStringLiteral("spool:") },
        { QStringLiteral("Lejos"), QStringLiteral("spool:") + otra } });
    const QByteArray job = recibo();
    ASSERT_TRUE(p.send(QStringLiteral("Impresora Tickets"), QStringLiteral("Orbanza"), job).ok());
    ASSERT_TRUE(p.send(QStringLiteral("Impresora Tickets"), QStringLiteral("Orbanza"), "B").ok());
    // The slash in the title becomes "_" in the file name, so a title cannot name a folder. This
    // is the third job sent but gets number 000001, because each folder counts on its own.
    ASSERT_TRUE(p.send(QStringLiteral("Lejos"), QStringLiteral("Cuenta/5"), job).ok());

    const QString carpeta = test::programFolder() + QStringLiteral("spool/Impresora Tickets/");
    EXPECT_EQ(leeFichero(carpeta + QStringLiteral("000001-Orbanza.prn")), job);
    EXPECT_EQ(leeFichero(carpeta + QStringLiteral("000002-Orbanza.prn")), QByteArray("B"));
    // The size mark shows the parameter in decimal, 0x21 being 33. The CR and the NUL leave
    // nothing in the text, and the cut takes its feed byte with it.
    EXPECT_EQ(QString::fromUtf8(leeFichero(carpeta + QStringLiteral("000001-Orbanza.txt"))),
        QStringLiteral("«[inicio]»«[tamaño 33]»Café con leña\n«[rojo]»Total 0,30\n«[corte]»"));
    EXPECT_EQ(leeFichero(otra + QStringLiteral("/000001-Cuenta_5.prn")), job);

    // A number taken by someone else is skipped, not overwritten.
    QFile ajeno(carpeta + QStringLiteral("000003-Otro.prn"));
    // The file has another title, so its name would not clash with the next job's: it is the
    // number alone that counts as taken.
    ASSERT_TRUE(ajeno.open(QIODevice::WriteOnly));
    ajeno.close();
    ASSERT_TRUE(p.send(QStringLiteral("Impresora Tickets"), QStringLiteral("Orbanza"), "C").ok());
    EXPECT_EQ(leeFichero(carpeta + QStringLiteral("000004-Orbanza.prn")), QByteArray("C"));
}

TEST(RawPrinterSpool, TwoSendersAtOnceNeverShareANumber)
{
    RawPrinter p;
    p.configure({ { QStringLiteral("*"), QStringLiteral("spool:") } });
    // Each job is one letter repeated 200 times, so two jobs written into the same file would show
    // up as a wrong length or a mixture of letters.
    const auto envia = [&p](char marca) {
        for (int i = 0; i < 25; ++i)
            EXPECT_TRUE(
                p.send(QStringLiteral("Cocina"), QStringLiteral("Orbanza"), QByteArray(200, marca))
                    .ok());
    };
    std::thread a(envia, 'a');
    std::thread b(envia, 'b');
    a.join();
    b.join();
    const QDir carpeta(test::programFolder() + QStringLiteral("spool/Cocina"));
    const QStringList trabajos
        = carpeta.entryList({ QStringLiteral("*.prn") }, QDir::Files, QDir::Name);
    // Two senders sharing a number would share the file name too, since the title is the same, and
    // leave fewer than 50 files. The count is asserted first because last() needs a list that is
    // not empty.
    ASSERT_EQ(trabajos.size(), 50);
    // The zero-padded numbers sort by name in numeric order. Fifty files with 000050 as the
    // highest means that no number was skipped either.
    EXPECT_EQ(trabajos.last(), QStringLiteral("000050-Orbanza.prn"));
    for (const QString &t : trabajos) {
        const QByteArray datos = leeFichero(carpeta.filePath(t));
        EXPECT_TRUE(datos == QByteArray(200, 'a') || datos == QByteArray(200, 'b'))
            << t.toStdString();
    }
}

TEST(RawPrinterSpool, RendersControlCodesAsMarks)
{
    struct Caso
    {
        QByteArray bytes;
        const char *codepage;
        QString texto;
    };
    // Lengths are given where a job holds a NUL, which would otherwise end it. The cut with 0x00
    // has no further parameter, while 0x41 takes one more byte, and in both the "A" must survive
    // as text. GS ! 0x11 is 2x2 because each half of the byte holds the multiple less one. An
    // unknown command is marked by its code alone, so the byte after it is read afresh: ESC 7A 01
    // gives two marks.
    const Caso casos[] = {
        { QByteArray("\x1b@", 2), "CP850", QStringLiteral("«[inicio]»") },
        { QByteArray("\x1d!\x11", 3), "CP850", QStringLiteral("«[tamaño 2x2]»") },
        { QByteArray("\x1dV\x00"
                     "A",
              4),
            "CP850", QStringLiteral("«[corte]»A") },
        { QByteArray("\x1dV\x41\x03"
                     "A",
              5),
            "CP850", QStringLiteral("«[corte]»A") },
        { QByteArray("\x1bm"), "CP850", QStringLiteral("«[corte]»") },
        { QByteArray("a\x0c"
                     "b"),
            "CP850", QStringLiteral("a«[salto de página]»\nb") },
        { QByteArray("\x1b"
                     "E\x01"
                     "X\x1b"
                     "E\x00",
              7),
            "CP850", QStringLiteral("«[negrita]»X«[fin negrita]»") },
        { QByteArray("\x1br\x00", 3), "CP850", QStringLiteral("«[negro]»") },
        { QByteArray("\x1bp\x00\x19\xfa", 5), "CP850", QStringLiteral("«[cajón]»") },
        { QByteArray("\x80\xa4"), "CP1252", QStringLiteral("€¤") },
        { QByteArray("\x80\xa4"), "CP850", QStringLiteral("Çñ") },
        { QByteArray("\xc4\xcd"), "CP437", QStringLiteral("─═") },
        { QByteArray("\x07"), "CP850", QStringLiteral("«[07]»") },
        { QByteArray("\x1b"), "CP850", QStringLiteral("«[ESC]»") },
        { QByteArray("\x1b\x74\x02"), "CP850", QStringLiteral("«[tabla 2]»") },
        { QByteArray("\x1b\x7a\x01"), "CP850", QStringLiteral("«[ESC 7A]»«[01]»") },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.bytes.toHex(' ').toStdString());
        EXPECT_EQ(renderEscPos(c.bytes, QString::fromLatin1(c.codepage)), c.texto);
    }
}

// The readable copy of a job is the UTF-8 of its text: each byte above ASCII as its page
// decodes it ("?" where it decodes to no one character), among runs of ASCII of every length,
// the line ends as line ends.
TEST(RawPrinterSpool, TheReadableCopyIsEachBytesCharacterInUtf8)
{
    for (const char *pagina : { "CP850", "CP437", "CP858", "CP1252" }) {
        SCOPED_TRACE(pagina);
        QByteArray job;
        QString esperado;
        // An int, because the upper bound 0x100 does not fit in a byte.
        for (int b = 0x80; b < 0x100; ++b) {
            // Puts a run of 0 to 18 letters before each high byte, so runs shorter and longer than
            // a block of eight are covered. 0x80 is 128, which leaves 14 and gives "A" to "N";
            // 0x85 is 133, which leaves 0 and follows the previous byte's output directly.
            const int ascii = b % 19;
            for (int k = 0; k < ascii; ++k) {
                job += char('A' + k);
                esperado += QChar(u'A' + k);
            }
            job += char(b);
            const QString c = Codepage::decode(QByteArray(1, char(b)), pagina);
            esperado += c.size() == 1 ? c : QStringLiteral("?");
            // Every seventh value adds a tab and a line end: the tab is kept and the CR LF becomes
            // a single line feed.
            if (b % 7 == 0) {
                job += "\t\r\n";
                esperado += QStringLiteral("\t\n");
            }
        }
        // Both renderers are held to the same expected text, so the UTF-8 one cannot drift from
        // the QString one.
        EXPECT_EQ(renderEscPosUtf8(job, QString::fromLatin1(pagina)), esperado.toUtf8());
        EXPECT_EQ(renderEscPos(job, QString::fromLatin1(pagina)), esperado);
    }
}

TEST(RawPrinterTcp, SendsTheJobToAListeningPrinterAndReportsOneSwitchedOff)
{
    QTcpServer impresora;
    // Port 0 lets the system pick a free port, which is then read back for the route.
    ASSERT_TRUE(impresora.listen(QHostAddress::LocalHost, 0));
    const test::PuertoCerrado cerrado;
    RawPrinter p;
    p.configure({ { QStringLiteral("Cocina"),
                      QStringLiteral("tcp://127.0.0.1:%1").arg(impresora.serverPort()) },
        { QStringLiteral("Apagada"),
            QStringLiteral("tcp://127.0.0.1:%1").arg(cerrado.puerto()) } });

    // The send runs to its end before anything accepts the connection, so it cannot depend on an
    // answer from the printer.
    const Status s = p.send(QStringLiteral("Cocina"), QStringLiteral("Orbanza"), recibo());
    ASSERT_TRUE(s.ok()) << s.error().toStdString();
    EXPECT_EQ(recibeTcp(impresora), recibo());

    EXPECT_FALSE(p.available(QStringLiteral("Apagada")));
    const Status apagada = p.send(QStringLiteral("Apagada"), QStringLiteral("Orbanza"), recibo());
    EXPECT_FALSE(apagada.ok());
    EXPECT_FALSE(apagada.error().isEmpty());
}

TEST(RawPrinterFichero, AppendsToADeviceAndRefusesAnUnwritablePath)
{
    const QString dispositivo = test::programFolder() + QStringLiteral("lp0");
    // A path below a plain file cannot be opened, not even by root.
    const QString imposible = dispositivo + QStringLiteral("/lp1");
    RawPrinter p;
    // The same device is reached by a "file:" route and by a bare absolute path.
    p.configure({ { QStringLiteral("Barra"), QStringLiteral("file:") + dispositivo },
        { QStringLiteral("Ruta"), dispositivo },
        { QStringLiteral("Rota"), QStringLiteral("file:") + imposible } });

    EXPECT_TRUE(p.available(QStringLiteral("Barra")));
    EXPECT_FALSE(QFile::exists(dispositivo)) << "probing created the file";
    ASSERT_TRUE(p.send(QStringLiteral("Barra"), QStringLiteral("Orbanza"), recibo()).ok());
    ASSERT_TRUE(p.send(QStringLiteral("Ruta"), QStringLiteral("Orbanza"), "Z").ok());
    // The second job follows the first in the file: opening the device must append, not truncate.
    EXPECT_EQ(leeFichero(dispositivo), recibo() + "Z");

    // By now the sends above have created lp0 as a plain file, which is what makes a path below it
    // impossible to open.
    EXPECT_FALSE(p.available(QStringLiteral("Rota")));
    EXPECT_FALSE(p.send(QStringLiteral("Rota"), QStringLiteral("Orbanza"), recibo()).ok());
}

// The private CUPS scheduler of the tests, with its raw queues.
class RawPrinterCups : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip or a failed assertion in SetUp keeps the test's body from running, so the tests
        // can count on a started scheduler and a filled m_uri.
        if (test::CupsPrivado::programa().isEmpty())
            GTEST_SKIP() << "cupsd no está instalado (paquete cups-daemon): prueba de CUPS omitida";
        QString motivo;
        ASSERT_TRUE(m_cups.arranca(&motivo)) << motivo.toStdString();
        m_uri = m_cups.uri();
    }

    // The tests do their CUPS calls inside the function passed here and leave the results in
    // locals captured by reference. The checks come after it returns, since a failed ASSERT inside
    // the lambda would leave only the lambda.
    static void enHilo(const std::function<void()> &f) { test::CupsPrivado::enHilo(f); }
    QByteArray esperaSalida(qsizetype tam) { return m_cups.esperaSalida(tam); }

    test::CupsPrivado m_cups;
    QString m_uri;
};

TEST_F(RawPrinterCups, OneJobReachesTheRawQueueTheSpoolAndATcpPrinterAlike)
{
    QTcpServer red;
    ASSERT_TRUE(red.listen(QHostAddress::LocalHost, 0));
    RawPrinter p;
    p.configure({ { QStringLiteral("Tickets"), QStringLiteral("spool:") },
        { QStringLiteral("Red"), QStringLiteral("tcp://127.0.0.1:%1").arg(red.serverPort()) } });
    const QByteArray job = recibo();
    const QString uri = m_uri;

    Status cola, spool, tcp;
    // Each flag starts at the opposite of what is expected, so a call that never ran cannot pass
    // for a right answer.
    bool abre = false, abreParada = true;
    Status parada;
    QString titulo, predeterminada;
    QStringList lista;
    enHilo([&] {
        abre = p.available(QStringLiteral("kuzraw"));
        abreParada = p.available(QStringLiteral("kuzparada"));
        cola = p.send(QStringLiteral("kuzraw"), QStringLiteral("Orbanza"), job);
        parada = p.send(QStringLiteral("kuzparada"), QStringLiteral("Orbanza"), job);
        spool = p.send(QStringLiteral("Tickets"), QStringLiteral("Orbanza"), job);
        tcp = p.send(QStringLiteral("Red"), QStringLiteral("Orbanza"), job);
        predeterminada = p.defaultPrinter();
        lista = p.printers();
        cups_job_t *jobs = nullptr;
        // Asks for jobs in any state, as the job may already have been printed and would be
        // missing from a list of active ones.
        const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "kuzraw", 0, CUPS_WHICHJOBS_ALL);
        // The count is zero or negative when there is nothing to read. The title is copied into a
        // QString before the job list that owns it is freed.
        if (n > 0)
            titulo = QString::fromUtf8(jobs[0].title);
        cupsFreeJobs(n, jobs);
    });

    EXPECT_TRUE(abre);
    EXPECT_FALSE(abreParada);
    ASSERT_TRUE(cola.ok()) << cola.error().toStdString();
    EXPECT_FALSE(parada.ok());
    ASSERT_TRUE(spool.ok()) << spool.error().toStdString();
    ASSERT_TRUE(tcp.ok()) << tcp.error().toStdString();
    EXPECT_EQ(titulo, QStringLiteral("Orbanza"));
    // Nothing in the configuration names a default, so the answer is the scheduler's own default
    // queue with its URI.
    EXPECT_EQ(predeterminada, QStringLiteral("kuzraw;") + uri);
    EXPECT_TRUE(lista.contains(QStringLiteral("kuzraw;") + uri));
    EXPECT_TRUE(lista.contains(QStringLiteral("Tickets;spool:")));

    // Acceptance by the scheduler comes before the output, so the queue's bytes are waited for by
    // the size of the job before they are compared.
    EXPECT_EQ(esperaSalida(job.size()), job) << m_cups.registroErrores().toStdString();
    EXPECT_EQ(
        leeFichero(test::programFolder() + QStringLiteral("spool/Tickets/000001-Orbanza.prn")),
        job);
    EXPECT_EQ(recibeTcp(red), job);
}

TEST_F(RawPrinterCups, AQueueMadeDefaultBecomesTheUsersCupsDefault)
{
    RawPrinter p;
    bool hecho = false;
    QString predeterminada;
    enHilo([&] {
        // This is the queue that refuses jobs in the test above: being the default does not
        // require that it can print now.
        hecho = p.setDefault(QStringLiteral("kuzparada"));
        // A new object with no configuration knows nothing of the first one's choice, so it can
        // only have the name from CUPS.
        RawPrinter otra; // a later run sees CUPS's choice
        predeterminada = otra.defaultPrinter();
    });
    EXPECT_TRUE(hecho);
    EXPECT_TRUE(predeterminada.startsWith(QStringLiteral("kuzparada;")))
        << predeterminada.toStdString();
    // The choice is kept in the user's lpoptions file, which libcups reads for the default
    // destination.
    EXPECT_TRUE(leeFichero(m_cups.carpeta() + QStringLiteral("/.cups/lpoptions"))
                    .contains("Default kuzparada"));
}

// A printer chosen for this run only (the printer picker's click) leaves CUPS's default alone:
// a later run still sees kuzraw.
TEST_F(RawPrinterCups, ARunsDefaultLeavesTheUsersCupsDefault)
{
    RawPrinter p;
    bool hecho = false;
    QString esta, despues;
    enHilo([&] {
        // Sets the default inside this object only: the same object answers kuzraw2, while a new
        // one still gets the scheduler's default.
        hecho = p.setRunDefault(QStringLiteral("kuzraw2"));
        esta = p.defaultPrinter();
        RawPrinter otra;
        despues = otra.defaultPrinter();
    });
    EXPECT_TRUE(hecho);
    // Compared as std::string so that a failure prints readable text.
    EXPECT_EQ(esta.toStdString(), (QStringLiteral("kuzraw2;") + m_cups.uri(true)).toStdString());
    EXPECT_TRUE(despues.startsWith(QStringLiteral("kuzraw;"))) << despues.toStdString();
    // Besides the answer of the second object, the file itself must be absent: no user default may
    // have been written at all.
    EXPECT_FALSE(QFile::exists(m_cups.carpeta() + QStringLiteral("/.cups/lpoptions")));
}

} // namespace
