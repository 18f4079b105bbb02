// The cash machines against fakes that speak their protocols: a connector process writing answer
// files, a loopback connector socket, a local CashDro web service.
#include "charging/CajonCashDro.h"
#include "charging/CajonCashlogy.h"
#include "charging/ConectorCashlogy.h"
#include "charging/frmCob2.h"
#include "support/HttpTestServer.h"
#include "support/Importes.h"
#include "support/Textos.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <optional>

using namespace kuz;
using namespace kuz::charging;
using kuz::test::eur;
using kuz::test::t;
using platform::Importe;

namespace {

// Defaults shared by the tests: ticket 1532, department 1, waiter 3, table 12. The expected texts
// spell these out (C1532 in file names, "CodigoCaja": "1", "CodigoUsuario": "3", #1532#12# on the
// socket), so changing one here means changing those literals too.
PeticionCajon peticion(const char *efectivo, int ticket = 1532, int albaran = 0)
{
    PeticionCajon p;
    p.efectivo = eur(efectivo);
    p.ticket = ticket;
    p.albaran = albaran;
    p.departamento = 1;
    p.camarero = 3;
    p.mesa = QStringLiteral("12");
    return p;
}

// A file that can't be opened reads as "<ninguno>" and not as empty, so a comparison tells a
// missing file from one that was created with nothing in it.
QByteArray lee(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ninguno>");
}

// Every message box a machine shows, as "title: text".
struct Mensajes
{
    QStringList vistos;
    void conecta(charging::CajonCobro &c)
    {
        // The lambda keeps a pointer to this object, so a Mensajes has to stay in place while the
        // machine it was connected to can still show a box. Answering Ok at once means no test
        // stops to wait for a click.
        c.mensaje = [this](const QString &texto, const QString &titulo, QMessageBox::Icon,
                        QMessageBox::StandardButtons) {
            vistos << titulo + QStringLiteral(": ") + texto;
            return int(QMessageBox::Ok);
        };
    }
};

// Exactly one zero goes before a text of one or two digits; it is not padding to a fixed width.
// 0,20 is 20 cents and gives "020", 0,07 is 7 cents and gives "07", while 7,00 already has three
// digits and stays "700".
TEST(CentimosCajon, WholeCentsWithAZeroBeforeShortTexts)
{
    const std::pair<const char *, const char *> casos[]
        = { { "0,20", "020" }, { "7,00", "700" }, { "12,30", "1230" }, { "0,45", "045" },
              { "0,07", "07" }, { "24,50", "2450" }, { "0,10", "010" } };
    for (const auto &[importe, texto] : casos)
        EXPECT_EQ(t(CentimosCajon(eur(importe))), texto) << importe;
}

// ---- Cashlogy files ----

class CashlogyFicheros : public ::testing::Test
{
protected:
    // Some tests also call this by hand to get a fresh machine for each round of a loop. It
    // replaces only the machine: the two folders stay the same ones, with their files, and the
    // boxes collected in mensajes are not cleared.
    void SetUp() override
    {
        ASSERT_TRUE(peticiones.isValid() && copias.isValid());
        cajon = std::make_unique<CajonCashlogy>(peticiones.path(), copias.path());
        // Far shorter than the 300 ms pause between the two halves that conector() can write.
        cajon->intervaloMs = 20;
        mensajes.conecta(*cajon);
    }
    // The connector: a process that waits for the request of `stem` and answers in the file
    // with extension `ext` (written in two halves when `partido`), after `antes` if given.
    void conector(
        const QString &stem, const QString &ext, const QByteArray &json, bool partido = false)
    {
        const QString dir = peticiones.path();
        // The shell splits the JSON at its first comma: ${3%%,*} is the text before it and ${3#*,}
        // the text after it, and the second printf puts the comma back. For respuesta("RESP:OK")
        // the file first ends right after "RESP:OK", which is no complete JSON, and becomes whole
        // 0.3 seconds later.
        const QString script = partido
            ? QStringLiteral("while [ ! -f \"$1/$2.azk\" ]; do sleep 0.02; done; "
                             "printf '%s' \"${3%%,*}\" > \"$1/$2.$4\"; sleep 0.3; "
                             "printf '%s' \",${3#*,}\" >> \"$1/$2.$4\"")
            : QStringLiteral("while [ ! -f \"$1/$2.azk\" ]; do sleep 0.02; done; "
                             "printf '%s' \"$3\" > \"$1/$2.$4\"");
        // With sh -c the first argument after the script becomes $0, hence the extra "sh". The
        // folder is then $1, the stem $2, the JSON $3 and the extension $4. Passing the JSON as an
        // argument, printed through '%s', keeps its quotes out of the shell's parsing.
        proceso.start(QStringLiteral("sh"),
            { QStringLiteral("-c"), script, QStringLiteral("sh"), dir, stem,
                QString::fromUtf8(json), ext });
        ASSERT_TRUE(proceso.waitForStarted());
    }
    void TearDown() override
    {
        // A connector whose request was not written would loop for good, so it is killed and not
        // waited for. A test that runs several rounds must come through here before each new
        // conector(), because one QProcess can't start a second program while the first is
        // running.
        proceso.kill();
        proceso.waitForFinished();
    }
    // Amounts are in cents. The defaults, 2450 and 2450, match the 24,50 that the tests ask for,
    // so only a case about differing amounts has to pass its own.
    static QByteArray respuesta(const char *mensaje, int importe = 2450, int pagado = 2450)
    {
        return QStringLiteral("{\"VentaResponse\": [{\"MensajeError\": \"%1\", "
                              "\"ImporteTransaccion\": %2, \"ImportePagado\": %3}]}")
            .arg(QString::fromUtf8(mensaje))
            .arg(importe)
            .arg(pagado)
            .toUtf8();
    }

    // Members are destroyed in reverse order, so the process and the machine are gone before the
    // two folders are deleted.
    QTemporaryDir peticiones, copias;
    std::unique_ptr<CajonCashlogy> cajon;
    Mensajes mensajes;
    QProcess proceso;
};

TEST_F(CashlogyFicheros, TheRequestLineAndItsCopy)
{
    // Another ticket's answer, and a refusal this ticket's earlier attempt left.
    for (const char *nombre : { "C99.OK", "C1532.NOK" }) {
        QFile viejo(peticiones.filePath(QString::fromLatin1(nombre)));
        ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
        viejo.write(respuesta("RESP:OK"));
        viejo.close();
    }
    // Started before the wait because EsperaCajon returns only with the outcome. The script itself
    // holds the answer back until the request file appears.
    conector(QStringLiteral("C1532"), QStringLiteral("OK"), respuesta("RESP:OK"));
    const FinCajon fin = EsperaCajon(*cajon, peticion("24,50"), 10);
    EXPECT_EQ(fin.tipo, FinCajon::Pagado);
    // The file carries a closing CRLF that the text from GeneraPeticionVentaCashlogy does not
    // have. 24,50 travels as the bare number 2450, while ticket, till and user are quoted strings.
    const QByteArray linea
        = "{\"VentaRequest\": [ {\"NumeroTicket\": \"1532\",\"ImporteTransaccion\": "
          "2450,\"CodigoCaja\": \"1\",\"CodigoUsuario\": \"3\",\"ModoWork\": 1} "
          "]}\r\n";
    EXPECT_EQ(lee(peticiones.filePath(QStringLiteral("C1532.azk"))), linea);
    // The copy has to be identical byte for byte to the request.
    EXPECT_EQ(lee(copias.filePath(QStringLiteral("C1532.azk"))), linea);
    // The answer is taken away, and so is what this ticket's earlier attempt left; another
    // ticket's exchange (another terminal's) is left alone.
    EXPECT_FALSE(QFile::exists(peticiones.filePath(QStringLiteral("C1532.OK"))));
    EXPECT_FALSE(QFile::exists(peticiones.filePath(QStringLiteral("C1532.NOK"))));
    EXPECT_TRUE(QFile::exists(peticiones.filePath(QStringLiteral("C99.OK"))));
    EXPECT_TRUE(mensajes.vistos.isEmpty()) << t(mensajes.vistos.join(u'\n'));
}

TEST_F(CashlogyFicheros, ADeliveryNoteGoesUnderTicketZeroWithItsOwnNumber)
{
    // Not const, because the call changes it: the amount goes in as 10,00 and comes back as 1000,
    // its value in cents. A caller that needs the euros afterwards must keep its own copy.
    Importe importe = eur("10,00");
    EXPECT_EQ(t(GeneraPeticionVentaCashlogy(31, 0, importe, 2, 7)),
        "{\"VentaRequest\": [ {\"NumeroTicket\": \"31\",\"ImporteTransaccion\": 1000,"
        "\"CodigoCaja\": \"2\",\"CodigoUsuario\": \"7\",\"ModoWork\": 1} ]}");
    EXPECT_EQ(importe, eur("1000"));
    // The file is named after the ticket, which is 0 for a delivery note, while NumeroTicket
    // inside it carries the note's number, 31. The connector therefore has to wait for C0.azk.
    conector(QStringLiteral("C0"), QStringLiteral("OK"), respuesta("RESP:OK"));
    EXPECT_EQ(EsperaCajon(*cajon, peticion("10,00", 0, 31), 10).tipo, FinCajon::Pagado);
    EXPECT_TRUE(
        lee(copias.filePath(QStringLiteral("C0.azk"))).contains("\"NumeroTicket\": \"31\""));
}

struct CasoRespuesta
{
    const char *nombre;
    // The extension and the message inside are separate inputs: a file ending in OK can still
    // carry a refusal, as the "refused" case does.
    const char *extension;
    QByteArray json;
    FinCajon::Tipo tipo;
    const char *aviso; // the notice for the owner
    const char *mensaje; // a message box during the wait
    // Whether the outcome reports that cash changed hands in a way that needs attention; a plain
    // paid sale leaves it false.
    bool dineroMovido;
    bool respuestaQueda; // the answer file is still there
};

TEST_F(CashlogyFicheros, EachAnswerEndsTheSaleAsItSays)
{
    // With RESP:ERROR the sale ends paid and the amounts decide the rest: 2450 against 2450 passes
    // silently, while 2450 against 2000 shows a box and sets dineroMovido. The row that shows a
    // box stands last because the collected boxes are not cleared between rounds; placed earlier,
    // its text would turn up in the rows after it.
    const CasoRespuesta casos[] = {
        { "ok", "OK", respuesta("RESP:OK"), FinCajon::Pagado, "", "", false, false },
        { "refused", "OK", respuesta("RESP:NOK"), FinCajon::Rehusado, "", "", false, true },
        { "cancelled", "NOK", respuesta("RESP:CANCEL"), FinCajon::Cancelado, "OPERACION CANCELADA",
            "", false, false },
        { "error, amounts equal", "NOK", respuesta("RESP:ERROR"), FinCajon::Pagado, "", "", false,
            false },
        { "error, amounts differ", "NOK", respuesta("RESP:ERROR", 2450, 2000), FinCajon::Pagado, "",
            "Cajón Cashlogy: IMPORTE PAGADO INCOMPLETO", true, false },
    };
    for (const CasoRespuesta &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Gives each row a machine with no state from the row before, such as its visible flag.
        SetUp();
        // The request file outlives a sale. If the last round's C1532.azk were still there, the
        // new connector would find it at once and answer before this round's request was written.
        // The folder is recreated under the same path, which is the one the machine was given.
        QDir(peticiones.path()).removeRecursively();
        QDir().mkpath(peticiones.path());
        conector(QStringLiteral("C1532"), QString::fromLatin1(c.extension), c.json);
        const FinCajon fin = EsperaCajon(*cajon, peticion("24,50"), 10);
        EXPECT_EQ(fin.tipo, c.tipo);
        EXPECT_EQ(t(fin.aviso.mensaje), c.aviso);
        EXPECT_EQ(t(mensajes.vistos.join(u'\n')), c.mensaje);
        EXPECT_EQ(fin.dineroMovido, c.dineroMovido);
        EXPECT_EQ(QFile::exists(peticiones.filePath(QStringLiteral("C1532.") + c.extension)),
            c.respuestaQueda);
        // Fails only when the machine is still showing after an outcome other than Pagado; after a
        // paid sale either state is accepted.
        EXPECT_FALSE(cajon->visible && fin.tipo != FinCajon::Pagado);
        // Ends this round's connector so that the next one can start. The framework calls it once
        // more after the last round, when there is no process left to end.
        TearDown();
    }
}

// A file being written, one that is no JSON, and an answer the program does not know keep the
// wait going; a half-written one is read once whole.
TEST_F(CashlogyFicheros, AnAnswerThatDoesNotReadKeepsTheWaitUntilTheBound)
{
    // The first half is on disk alone for 0.3 seconds. Taking it for an unreadable answer and
    // giving up would end the sale refused, so the Pagado below shows that the file was looked at
    // again.
    conector(QStringLiteral("C1532"), QStringLiteral("OK"), respuesta("RESP:OK"), true);
    EXPECT_EQ(EsperaCajon(*cajon, peticion("24,50"), 10).tipo, FinCajon::Pagado);
    TearDown();
    // Three different ways of not being an answer: text that is not JSON, well-formed JSON with an
    // unknown message, and a response list with no entry.
    for (const QByteArray &malo : { QByteArray("no es json"), respuesta("RESP:QUIZA"),
             QByteArray("{\"VentaResponse\": []}") }) {
        SetUp();
        QDir(peticiones.path()).removeRecursively();
        QDir().mkpath(peticiones.path());
        conector(QStringLiteral("C1532"), QStringLiteral("OK"), malo);
        // The bound is in seconds and appears in the notice, so the 1 here and the "1 segundos"
        // below go together. Each of the three rounds lasts that whole second, since nothing ends
        // it earlier.
        const FinCajon fin = EsperaCajon(*cajon, peticion("24,50"), 1);
        EXPECT_EQ(fin.tipo, FinCajon::Rehusado) << malo.constData();
        EXPECT_TRUE(fin.aviso.mensaje.contains(QStringLiteral("no ha terminado el cobro en 1 "
                                                              "segundos")))
            << t(fin.aviso.mensaje);
        TearDown();
    }
}

// The cancel button ends the wait cancelled at once; an answer written afterwards finds nobody.
TEST_F(CashlogyFicheros, TheCancelEndsTheWaitAtOnce)
{
    // EsperaCajon blocks this function but lets events through, so the timer fires inside the
    // wait. No connector is started in this test, which leaves the cancel as the only thing that
    // can end it before the ten seconds.
    QTimer::singleShot(100, cajon.get(), [this] { cajon->cancela(); });
    const FinCajon fin = EsperaCajon(*cajon, peticion("24,50"), 10);
    EXPECT_EQ(fin.tipo, FinCajon::Cancelado);
    EXPECT_FALSE(cajon->visible);
    // The copy proves that the request had gone out before the cancel came, so this is the cancel
    // of a running sale and not of one that had not begun.
    EXPECT_TRUE(QFile::exists(copias.filePath(QStringLiteral("C1532.azk"))));
}

TEST_F(CashlogyFicheros, AFolderThatCannotBeWrittenRefusesTheSale)
{
    // The parent folder "no" is missing as well, so the request file can't be created. The failure
    // comes back as a notice in the outcome, not as an endless wait for an answer nobody was asked
    // for.
    cajon = std::make_unique<CajonCashlogy>(
        peticiones.filePath(QStringLiteral("no/existe")), copias.path());
    const FinCajon fin = EsperaCajon(*cajon, peticion("24,50"), 10);
    EXPECT_EQ(fin.tipo, FinCajon::Rehusado);
    EXPECT_TRUE(fin.aviso.mensaje.startsWith(
        QStringLiteral("No se ha podido pedir el cobro al cajón Cashlogy")))
        << t(fin.aviso.mensaje);
}

// ---- Cashlogy connector socket ----

class CashlogySocket : public ::testing::Test
{
protected:
    // Builds both ends of a real loopback connection: cliente is the terminal's end, which the
    // code under test writes to, and lado is the connector's end, played by the tests. What
    // arrives at cliente is handed to conector.llegada, in whatever pieces the socket delivers.
    void SetUp() override
    {
        ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
        cliente.connectToHost(QHostAddress::LocalHost, servidor.serverPort());
        ASSERT_TRUE(cliente.waitForConnected(3000));
        ASSERT_TRUE(servidor.waitForNewConnection(3000));
        // The server owns this socket, so the fixture keeps a plain pointer and doesn't delete it.
        lado = servidor.nextPendingConnection();
        QObject::connect(&cliente, &QTcpSocket::readyRead, &conector,
            [this] { conector.llegada(cliente.readAll()); });
        conector.alEstado = [this](const QString &e) { estados << e; };
    }
    // What the connector received, once something arrived.
    QByteArray recibido(const QByteArray &fin = "#!#")
    {
        // Reads until the bytes end in `fin`, because one message may arrive in several pieces. If
        // nothing more comes for 3 seconds it returns what it has, so a failing comparison shows
        // the partial text. It also empties lado, which lets a test check a second sale's bytes on
        // their own.
        QByteArray r;
        while (!r.endsWith(fin) && (lado->bytesAvailable() > 0 || lado->waitForReadyRead(3000)))
            r += lado->readAll();
        return r;
    }
    // The machine answers `partes` one after another once the request is in.
    void responde(const QList<QByteArray> &partes)
    {
        // Both the collected bytes and the earlier handler have to go, since tests call this once
        // per case on the same socket. An old handler left connected would answer the new request
        // with the previous case's parts as well.
        pedido.clear();
        QObject::disconnect(lado, &QTcpSocket::readyRead, nullptr, nullptr);
        QObject::connect(lado, &QTcpSocket::readyRead, lado, [this, partes] {
            pedido += lado->readAll();
            // The fixed tail of a sale request. Waiting for it means that a request split by TCP
            // is answered once, after its last piece.
            if (!pedido.endsWith("#0#0#0#0#1#1#0#0#"))
                return;
            // The parts leave 50 ms apart so that they reach the terminal as separate arrivals:
            // "#0#20" at 0 ms, "00#55" at 50 and "0#0#" at 100. Written together they could be
            // read in one go and the joining would not be tested.
            int retraso = 0;
            for (const QByteArray &p : partes) {
                QTimer::singleShot(retraso, lado, [this, p] { lado->write(p); });
                retraso += 50;
            }
        });
    }

    QTcpServer servidor;
    QTcpSocket cliente;
    QTcpSocket *lado = nullptr;
    // Holds a pointer to cliente, so it is declared after it: built later and destroyed earlier.
    ConectorCashlogy conector { &cliente };
    QStringList estados;
    QByteArray pedido;
};

TEST_F(CashlogySocket, TheRequestCarriesTicketTableAndCents)
{
    // The amount has the same form as CentimosCajon gives it, so 0,45 goes out as 045 with its
    // leading zero.
    EXPECT_EQ(t(PeticionVentaSocketCashlogy(1532, QStringLiteral("12"), eur("24,50"))),
        "#C#1532#12#2450#0#0#0#0#1#1#0#0#");
    EXPECT_EQ(t(PeticionVentaSocketCashlogy(7, QStringLiteral("3"), eur("0,45"))),
        "#C#7#3#045#0#0#0#0#1#1#0#0#");
}

struct CasoSocket
{
    const char *nombre;
    const char *efectivo;
    QList<QByteArray> partes;
    FinCajon::Tipo tipo;
    const char *aviso;
    bool dineroMovido;
};

TEST_F(CashlogySocket, TheResultIsJudgedAgainstTheCashAmount)
{
    // In a result, the second number is the cash put in and the third the change given. The sale
    // is paid when their difference is the amount asked: 2000 - 550 = 1450 for 14,50. With 2000
    // and 500 the machine kept 1500, and 1000 falls short, so both are refused with dineroMovido
    // set, as cash did go in. A result that can't be read counts as money moved too.
    const CasoSocket casos[] = {
        { "paid with change", "14,50", { "#0#2000#550#0#" }, FinCajon::Pagado, "", false },
        { "split across arrivals", "14,50", { "#0#20", "00#55", "0#0#" }, FinCajon::Pagado, "",
            false },
        { "greeting first, then the result", "14,50", { "#0#2.01#", "#0#1450#0#" },
            FinCajon::Pagado, "", false },
        { "less paid", "14,50", { "#0#1000#0#0#" }, FinCajon::Rehusado,
            "Error operación Importe introducido en el cajón con el total del ticket", true },
        { "change off the request", "14,50", { "#0#2000#500#0#" }, FinCajon::Rehusado,
            "Error devolución importe no coincide con la operación", true },
        { "amounts not numbers", "14,50", { "#0#20,00#5x#0#" }, FinCajon::Rehusado,
            "El cajón Cashlogy ha respondido \"#0#20,00#5x#0#\", que no se puede leer: el tique "
            "no se ha cerrado. Compruebe el cajón.",
            true },
    };
    for (const CasoSocket &c : casos) {
        SCOPED_TRACE(c.nombre);
        responde(c.partes);
        // A new machine for each case over the one connector and connection, so nothing the
        // connector keeps from one reply may spoil the next sale.
        CajonCashlogySocket cajon(conector);
        const FinCajon fin = EsperaCajon(cajon, peticion(c.efectivo), 10);
        EXPECT_EQ(fin.tipo, c.tipo);
        EXPECT_EQ(t(fin.aviso.mensaje), c.aviso);
        EXPECT_EQ(fin.dineroMovido, c.dineroMovido);
        EXPECT_EQ(t(cajon.estado), "Esperando el cobro...");
        EXPECT_EQ(cajon.maximo, 100000);
    }
}

TEST_F(CashlogySocket, TheConnectorsGreetingAndErrorsSetTheStatus)
{
    // Fed straight to the connector without the socket, so each reply is handled before the next
    // line checks its effect.
    conector.llegada("#ER:GENERIC#2.01#");
    EXPECT_FALSE(conector.conectado);
    conector.llegada("#0#2.01#");
    EXPECT_TRUE(conector.conectado);
    EXPECT_TRUE(conector.lCobroCashlogyOK);
    EXPECT_EQ(t(conector.RespuestaCashlogy), "#0#2.01#");
    bool ocupado = false;
    // A busy connector is reported through this callback alone; the list of states compared below
    // gains no entry from it.
    conector.alOcupado = [&] { ocupado = true; };
    conector.llegada("#ER:BUSY#");
    EXPECT_TRUE(ocupado);
    // Before the greeting the error says so, and as a reply of no sale it says so again.
    EXPECT_EQ(
        t(estados.join(u'|')), "NO CONECTADO CASHLOGY|NO CONECTADO CASHLOGY|CONECTADO CASHLOGY");
}

// A reply that grows past any the connector sends with no closing mark is dropped, so the
// terminal does not grow with it, and the next reply reads as itself.
TEST_F(CashlogySocket, AnEndlessReplyIsDroppedAndTheNextOneReads)
{
    // Opens a reply and then adds 64 blocks of 1000 bytes without a single '#', so no closing mark
    // turns up. If those 64,000 bytes were still held, the greeting that follows would be read as
    // their tail and not as a reply of its own.
    conector.llegada("#0#");
    const QByteArray trozo(1000, 'x');
    for (int i = 0; i < 64; ++i)
        conector.llegada(trozo);
    conector.llegada("#0#2.01#");
    EXPECT_TRUE(conector.conectado);
    EXPECT_EQ(t(conector.RespuestaCashlogy), "#0#2.01#");
}

TEST_F(CashlogySocket, TheCancelTellsTheConnectorAndASilentOneEndsAtTheBound)
{
    {
        CajonCashlogySocket cajon(conector);
        // Cuts the time the machine goes on listening for a reply after the cancel. Nobody replies
        // here, so the sale ends cancelled once these 300 ms are over, long before the ten-second
        // bound.
        cajon.esperaTrasCancelarMs = 300;
        QTimer::singleShot(100, &cajon, [&] { cajon.cancela(); });
        EXPECT_EQ(EsperaCajon(cajon, peticion("14,50"), 10).tipo, FinCajon::Cancelado);
        // The doubled '#' is the end of the request followed by the start of the cancel mark
        // "#!#". Reading here also clears lado, so that the check of the second sale sees only
        // that sale's bytes.
        EXPECT_EQ(recibido(), QByteArray("#C#1532#12#1450#0#0#0#0#1#1#0#0##!#"));
    }
    CajonCashlogySocket cajon(conector);
    // Nobody cancels this time: the one-second bound ends the sale. The connector still receives
    // "#!#", so it isn't left taking cash for a sale the terminal has given up, and the outcome is
    // Rehusado, not Cancelado.
    const FinCajon fin = EsperaCajon(cajon, peticion("14,50"), 1);
    EXPECT_EQ(fin.tipo, FinCajon::Rehusado);
    EXPECT_EQ(recibido(), QByteArray("#C#1532#12#1450#0#0#0#0#1#1#0#0##!#"));
}

struct CasoCancelSocket
{
    const char *nombre;
    QList<QByteArray> partes; // the connector's replies once the cancel is in
    bool dineroMovido;
    // The amounts are given in euros, as eur() reads them, while the replies carry cents.
    const char *pagado;
    const char *cambio;
    const char *aviso;
};

// The reply to the cancel never closes the ticket; it only says whether the machine kept money.
TEST_F(CashlogySocket, TheReplyToTheCancelSaysWhetherMoneyWasKept)
{
    // Money was kept when cash in and change differ. 2000 and 2000 leaves nothing, so both amounts
    // are reported as 0. 2000 and 550 leaves exactly the ticket's 14,50, and the sale still ends
    // cancelled, with 20,00 and 5,50 reported. An unreadable reply counts as money moved with
    // amounts of 0, because what was kept can't be known. The greeting is no reply to the cancel,
    // so it ends like silence.
    const CasoCancelSocket casos[] = {
        { "everything given back", { "#0#2000#2000#0#" }, false, "0", "0", "" },
        { "the ticket's amount kept", { "#0#2000#550#0#" }, true, "20,00", "5,50",
            "OPERACION CANCELADA" },
        { "split across arrivals", { "#0#20", "00#500#0#" }, true, "20,00", "5,00",
            "OPERACION CANCELADA" },
        { "not readable", { "#0#20,00#x#0#" }, true, "0", "0",
            "El cajón Cashlogy ha respondido \"#0#20,00#x#0#\" a la cancelación, que no se puede "
            "leer. Compruebe el cajón." },
        { "only the greeting: cancelled at the short wait", { "#0#2.01#" }, false, "0", "0", "" },
        { "no reply", {}, false, "0", "0", "" },
    };
    for (const CasoCancelSocket &c : casos) {
        SCOPED_TRACE(c.nombre);
        QByteArray llegado;
        // The handler refers to llegado, which lives for one round only, so the previous round's
        // handler must be removed before new bytes arrive at lado.
        QObject::disconnect(lado, &QTcpSocket::readyRead, nullptr, nullptr);
        QObject::connect(lado, &QTcpSocket::readyRead, lado, [&, partes = c.partes] {
            llegado += lado->readAll();
            // Replies only once the cancel mark is in; the sale request before it gets no answer.
            if (!llegado.endsWith("#!#"))
                return;
            int retraso = 0;
            for (const QByteArray &p : partes) {
                QTimer::singleShot(retraso, lado, [this, p] { lado->write(p); });
                retraso += 50;
            }
        });
        CajonCashlogySocket cajon(conector);
        // Long enough for parts sent 50 ms apart to arrive, and short enough for the two rows
        // without a usable reply to finish quickly.
        cajon.esperaTrasCancelarMs = 500;
        QTimer::singleShot(100, &cajon, [&] { cajon.cancela(); });
        const FinCajon fin = EsperaCajon(cajon, peticion("14,50"), 10);
        EXPECT_EQ(fin.tipo, FinCajon::Cancelado);
        EXPECT_EQ(fin.dineroMovido, c.dineroMovido);
        EXPECT_EQ(fin.pagado, eur(c.pagado));
        EXPECT_EQ(fin.cambio, eur(c.cambio));
        EXPECT_EQ(t(fin.aviso.mensaje), c.aviso);
        EXPECT_FALSE(cajon.visible);
    }
}

TEST(CashlogySinConexion, ASocketNotConnectedRefusesTheSale)
{
    // This socket was not connected to anything, so no request can reach a machine. That is why
    // the refusal must come with dineroMovido false.
    QTcpSocket suelto;
    ConectorCashlogy conector(&suelto);
    CajonCashlogySocket cajon(conector);
    const FinCajon fin = EsperaCajon(cajon, peticion("14,50"), 10);
    EXPECT_EQ(fin.tipo, FinCajon::Rehusado);
    EXPECT_FALSE(fin.dineroMovido);
}

TEST(EstadoSocket, TheStateTextsOfTheSocket)
{
    // The error flag is what separates the two rows for the unconnected state: "* Error *" with
    // it, "Otro error" without. A state with no text of its own, such as the host lookup, also
    // falls to "Otro error".
    const std::tuple<QAbstractSocket::SocketState, bool, const char *> casos[] = {
        { QAbstractSocket::BoundState, false, "Abierto" },
        { QAbstractSocket::ListeningState, false, "Escuchando" },
        { QAbstractSocket::ConnectingState, false, "Conectando..." },
        { QAbstractSocket::ConnectedState, false, "Conectado" },
        { QAbstractSocket::ClosingState, false, "Cerrando Conexión..." },
        { QAbstractSocket::UnconnectedState, true, "* Error *" },
        { QAbstractSocket::UnconnectedState, false, "Otro error" },
        { QAbstractSocket::HostLookupState, false, "Otro error" },
    };
    for (const auto &[estado, error, texto] : casos)
        EXPECT_EQ(t(TextoEstadoSocket(estado, error)), texto) << texto;
}

// ---- CashDro ----

class CashDro : public ::testing::Test
{
protected:
    void SetUp() override
    {
        servicio.base = web.url() + QStringLiteral("/Cashdro3WS/index.php");
        servicio.usuario = QStringLiteral("caja");
        // The '&' is there on purpose: unless it is sent as %26 it would end the password
        // parameter early and start another one.
        servicio.clave = QStringLiteral("s3cr&to");
        // The limit for one request, separate from the bound of the whole sale that is passed to
        // EsperaCajon.
        servicio.esperaMs = 3000;
    }
    static test::HttpTestServer::Reply ok(const QByteArray &data, int code = 1)
    {
        // `data` goes into the body as it is and must already be JSON: ok("\"\"") sends an empty
        // string, ok("4711") a number. Code 1 means accepted, and the tests use negative codes for
        // refusals.
        return test::HttpTestServer::answer(
            200, "{\"code\":" + QByteArray::number(code) + ",\"data\":" + data + "}");
    }
    static test::HttpTestServer::Reply estado(const char *e)
    {
        // The state travels as JSON inside a JSON string, hence the double escaping. For "F" the
        // body holds "data":"{\"operation\":{\"state\":\"F\",\"total\":\"0\"}}", which the reader
        // has to parse twice.
        return ok(QByteArray("\"{\\\"operation\\\":{\\\"state\\\":\\\"") + e
            + "\\\",\\\"total\\\":\\\"0\\\"}}\"");
    }
    // doTest, startOperation with operation `id` and its acknowledge (`acuse`, accepted when not
    // given), answered in turn by `s`.
    static void abre(test::HttpTestServer &s, const QByteArray &id,
        const std::optional<test::HttpTestServer::Reply> &acuse = {})
    {
        s.enqueue(ok("\"\""));
        s.enqueue(ok(id));
        s.enqueue(acuse.value_or(ok("\"\"")));
    }
    // The operations asked of a machine, in order.
    static QStringList operaciones(const test::HttpTestServer &maquina)
    {
        QStringList r;
        for (const auto &q : maquina.requests()) {
            // Takes the text between "operation=" and the next '&'. The later "operationId=" does
            // not match, as "Id" stands before its equals sign.
            const QString target = QString::fromLatin1(q.target);
            r << target.section(QStringLiteral("operation="), 1).section(u'&', 0, 0);
        }
        return r;
    }
    QStringList operaciones() const { return operaciones(web); }
    std::unique_ptr<CajonCashDro> cajon()
    {
        // The tests change servicio before they call this, so that the machine is built with the
        // case's address and waits.
        auto c = std::make_unique<CajonCashDro>(servicio);
        c->intervaloMs = 20;
        mensajes.conecta(*c);
        return c;
    }

    test::HttpTestServer web;
    ServicioWebCashDro servicio;
    Mensajes mensajes;
};

TEST_F(CashDro, ASaleFinishedAtTheFirstPollIsImported)
{
    // One reply for each request, in the order the sale makes them: test, start, acknowledge,
    // poll, import. The start's data, 4711, is the operation number that the later requests must
    // carry.
    web.enqueue(ok("\"\"")); // doTest
    web.enqueue(ok("4711"));
    web.enqueue(ok("\"\""));
    web.enqueue(estado("F"));
    web.enqueue(ok("\"\""));
    auto c = cajon();
    const FinCajon fin = EsperaCajon(*c, peticion("0,20"), 10);
    EXPECT_EQ(fin.tipo, FinCajon::Pagado);
    EXPECT_EQ(t(operaciones().join(u' ')),
        "doTest startOperation acknowledgeOperationId askOperation setoperationImported");
    const auto q = web.requests();
    // The encoded parameter is {"amount":"020"}: 0,20 in cents with its leading zero, sent as a
    // string. The password's '&' appears as %26.
    EXPECT_EQ(q[1].target.toStdString(),
        "/Cashdro3WS/index.php?operation=startOperation&name=caja&password=s3cr%26to&type=4"
        "&posid=Terminal1&parameters=%7B%22amount%22%3A%22020%22%7D&posuser=Zorvik");
    EXPECT_EQ(q[3].target.toStdString(),
        "/Cashdro3WS/index.php?operation=askOperation&operationId=4711&name=caja&password="
        "s3cr%26to");
    // The import is sent with an encoded space before the operation number, unlike the poll above;
    // the check fixes that exact form.
    EXPECT_TRUE(q[4].target.endsWith("&operationId=%204711"));
    EXPECT_EQ(q[1].header("Content-Type").toStdString(), "text/json");
    EXPECT_EQ(c->progreso, 100);
    EXPECT_EQ(t(c->estado), "Venta ");
}

TEST_F(CashDro, EachRefusalEndsTheSaleWithItsNotice)
{
    struct Caso
    {
        const char *nombre;
        QList<test::HttpTestServer::Reply> respuestas;
        const char *aviso;
        const char *operaciones;
    };
    // The refusal's own text is added to the notice, as in "Fallo en la venta:Sin cambio", a
    // status 500 gives an empty notice, and a body that isn't JSON is reported as no connection.
    // In "nonexistent" a reply for the import is queued as well, so its absence from the
    // operations shows that it was not asked for.
    const Caso casos[] = {
        { "start refused", { ok("\"\""), ok("\"Sin cambio\"", -1) }, "Fallo en la venta:Sin cambio",
            "doTest startOperation" },
        { "start answered 500", { ok("\"\""), test::HttpTestServer::answer(500) }, "",
            "doTest startOperation" },
        { "start not JSON", { ok("\"\""), test::HttpTestServer::answer(200, "<html>") },
            "Error no hay conexión con el Cajón CashDro", "doTest startOperation" },
        // Only an operation the machine finished is taken over.
        { "nonexistent", { ok("\"\""), ok("12"), ok("\"\""), estado("I"), ok("\"\"") },
            "Id Operacion: 12 / Operacion Inexistente",
            "doTest startOperation acknowledgeOperationId askOperation" },
        { "import refused", { ok("\"\""), ok("12"), ok("\"\""), estado("F"), ok("\"\"", -2) },
            "El cajón CashDro no ha dado el cobro por bueno: el tique no se ha cerrado.",
            "doTest startOperation acknowledgeOperationId askOperation setoperationImported" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // A server for each case: replies a case leaves unused, and its list of requests, don't
        // reach the next one.
        test::HttpTestServer propio;
        servicio.base = propio.url() + QStringLiteral("/Cashdro3WS/index.php");
        for (const auto &r : c.respuestas)
            propio.enqueue(r);
        auto m = cajon();
        const FinCajon fin = EsperaCajon(*m, peticion("7,00"), 10);
        EXPECT_EQ(fin.tipo, FinCajon::Rehusado);
        EXPECT_EQ(t(fin.aviso.mensaje), c.aviso);
        EXPECT_EQ(t(operaciones(propio).join(u' ')), c.operaciones);
        EXPECT_FALSE(m->visible);
    }
}

// A poll the machine leaves unanswered or answers with what does not read is asked again: the
// customer goes on feeding cash, and the sale ends paid when the machine reports it finished.
// The acknowledge is followed the same way. The import is sent once, after "F".
TEST_F(CashDro, AMissedPollIsAskedAgainAndTheSaleEndsPaidAtF)
{
    using R = test::HttpTestServer;
    struct Caso
    {
        const char *nombre;
        QList<R::Reply> respuestas;
        const char *operaciones;
    };
    // Three polls: one answered "E", the one that goes wrong, and the one answered "F". The failed
    // poll costs one more question and nothing else.
    const char *conFallo = "doTest startOperation acknowledgeOperationId askOperation askOperation "
                           "askOperation setoperationImported";
    const Caso casos[] = {
        { "dropped", { estado("E"), R::closeWithoutAnswer(), estado("F") }, conFallo },
        { "later than the wait", { estado("E"), R::silent(), estado("F") }, conFallo },
        { "not JSON", { estado("E"), R::answer(200, "<html>"), estado("F") }, conFallo },
        { "data not JSON", { estado("E"), ok("\"en curso\""), estado("F") }, conFallo },
        { "status 500", { estado("E"), R::answer(500), estado("F") }, conFallo },
        { "acknowledge dropped", { estado("F") },
            "doTest startOperation acknowledgeOperationId askOperation setoperationImported" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        R propio;
        servicio.base = propio.url() + QStringLiteral("/Cashdro3WS/index.php");
        // The silent reply has to outlast this wait to count as missed, so the wait is cut to 0.7
        // seconds; the bound of 20 seconds below leaves ample room for asking again.
        servicio.esperaMs = 700;
        // The row is picked by its name, so renaming it would give it an accepted acknowledge and
        // it would no longer test a lost one.
        abre(propio, "4711",
            qstrcmp(c.nombre, "acknowledge dropped") == 0 ? std::optional(R::closeWithoutAnswer())
                                                          : std::nullopt);
        for (const auto &r : c.respuestas)
            propio.enqueue(r);
        propio.enqueue(ok("\"\"")); // setoperationImported
        auto m = cajon();
        const FinCajon fin = EsperaCajon(*m, peticion("0,30"), 20);
        EXPECT_EQ(fin.tipo, FinCajon::Pagado) << t(fin.aviso.mensaje);
        // A missed answer along the way leaves no doubt behind once the machine has reported "F".
        EXPECT_FALSE(fin.dudoso);
        EXPECT_EQ(t(operaciones(propio).join(u' ')), c.operaciones);
        EXPECT_TRUE(propio.requests().last().target.endsWith("&operationId=%204711"));
    }
}

// Polls that keep going unanswered are given up at the wait's bound: the operation is finished
// at the machine, never imported, and the sale ends refused with the amount possibly in the
// machine.
TEST_F(CashDro, PollingGivenUpFinishesTheOperationAndSaysTheCashMayBeInTheMachine)
{
    servicio.esperaMs = 300;
    // Takes over once the queued replies are used up: polls are cut off, and other requests, the
    // final finishOperation among them, are accepted.
    web.handler([](const test::HttpTestServer::Request &q) {
        if (q.target.contains("operation=askOperation&"))
            return test::HttpTestServer::closeWithoutAnswer();
        return ok("\"\"");
    });
    abre(web, "31");
    web.enqueue(estado("E"));
    auto c = cajon();
    const FinCajon fin = EsperaCajon(*c, peticion("12,30"), 1);
    EXPECT_EQ(fin.tipo, FinCajon::Rehusado);
    EXPECT_TRUE(fin.dudoso);
    EXPECT_EQ(t(fin.aviso.mensaje),
        "El cajón CashDro no ha terminado el cobro en 1 segundos: el tique no se ha cerrado y el "
        "importe puede estar en el cajón. Compruebe el cajón antes de cobrar de nuevo.");
    const QStringList ops = operaciones();
    // How many polls fit in one second depends on timing, so only a minimum is checked: the one
    // answered "E" and at least one that was cut off.
    EXPECT_GE(ops.count(QStringLiteral("askOperation")), 2) << t(ops.join(u' '));
    EXPECT_FALSE(ops.contains(QStringLiteral("setoperationImported"))) << t(ops.join(u' '));
    EXPECT_EQ(t(ops.last()), "finishOperation");
    EXPECT_TRUE(web.requests().last().target.endsWith("&operationId=31&type=2"));
}

TEST_F(CashDro, ACancelDuringPollingIsNotImported)
{
    web.enqueue(ok("\"\""));
    web.enqueue(ok("88"));
    web.enqueue(ok("\"\""));
    web.enqueue(estado("E"));
    auto c = cajon();
    // Fires from the event loop while EsperaCajon is waiting. The replies the cancel needs are
    // queued just before it is called: the running operation's number, 88, and the acceptance of
    // its finish.
    QTimer::singleShot(0, c.get(), [&] {
        // The operator's cancel, between two polls.
        web.enqueue(ok("\"{\\\"OperationId\\\":\\\"88\\\"}\""));
        web.enqueue(ok("\"\""));
        // A finished state after the cancel: an "F" must not bring back the import once the
        // operator has cancelled.
        web.enqueue(estado("F"));
        c->cancela();
    });
    web.reply(estado("E"));
    const FinCajon fin = EsperaCajon(*c, peticion("12,30"), 10);
    EXPECT_EQ(fin.tipo, FinCajon::Cancelado);
    const QStringList ops = operaciones();
    EXPECT_FALSE(ops.contains(QStringLiteral("setoperationImported"))) << t(ops.join(u' '));
    EXPECT_TRUE(ops.contains(QStringLiteral("finishOperation")));
    EXPECT_TRUE(mensajes.vistos.contains(QStringLiteral("Cajón CashDro: Cancelacion Correcta")));
    for (const auto &q : web.requests())
        if (q.target.contains("operation=finishOperation")) {
            // On its own this loop would pass with no such request at all; the check above that
            // finishOperation was asked for gives it its meaning.
            EXPECT_TRUE(q.target.endsWith("&operationId=88&type=2")) << q.target.constData();
        }
}

TEST_F(CashDro, ACancelWithNoOperationRunningSaysSo)
{
    // Operation number 0 with a refusal after it stands for a machine that is idle. cancela() is
    // called with no sale started, must leave OperacionAnulada false, and shows its two boxes in
    // the order compared below.
    web.enqueue(ok("\"{\\\"OperationId\\\":\\\"0\\\"}\""));
    web.enqueue(ok("\"\"", -2));
    auto c = cajon();
    c->cancela();
    EXPECT_FALSE(c->OperacionAnulada);
    EXPECT_EQ(t(mensajes.vistos.join(u'|')),
        "Cajón CashDro: Se ha producido un error al Cancelar la Operacion|Cajón CashDro: No hay "
        "operacion ejecutandose");
    EXPECT_FALSE(FinalizaOperacionCashDro(servicio, -1));
}

TEST_F(CashDro, TestModeNeverShowsThePassword)
{
    web.enqueue(ok("\"\""));
    web.enqueue(ok("5"));
    web.enqueue(ok("\"\""));
    web.enqueue(estado("F"));
    web.enqueue(ok("\"\""));
    auto c = cajon();
    // In this mode the boxes show the requests, whose query carries the password, so it has to be
    // masked before it is displayed.
    c->modoPrueba = true;
    EXPECT_EQ(EsperaCajon(*c, peticion("1,00"), 10).tipo, FinCajon::Pagado);
    const QString todo = mensajes.vistos.join(u'\n');
    EXPECT_TRUE(todo.contains(QStringLiteral("password=*******"))) << t(todo);
    // Looks for the start of the password only, because that part reads the same raw, s3cr&to, and
    // encoded, s3cr%26to; either form would be caught.
    EXPECT_FALSE(todo.contains(QStringLiteral("s3cr"))) << t(todo);
    EXPECT_TRUE(todo.contains(QStringLiteral("Cobro OK")));
}

// The machine over HTTPS: its certificate, trusted by the file named in the settings, is
// verified; without it the request fails as a machine that cannot be reached.
TEST(CashDroTls, TheMachinesCertificateIsVerified)
{
    test::HttpTestServer web { test::HttpTestServer::Tls {} };
    ASSERT_FALSE(web.caFile().isEmpty());
    ServicioWebCashDro s;
    s.base = web.url() + QStringLiteral("/Cashdro3WS/index.php");
    s.usuario = QStringLiteral("caja");
    s.clave = QStringLiteral("clave");
    s.esperaMs = 5000;
    web.reply(test::HttpTestServer::answer(200, "{\"code\":1,\"data\":\"\"}"));
    // No certificate file is set yet, so the machine's certificate can't be verified and the call
    // must fail, although the server would accept the request.
    EXPECT_FALSE(FinalizaOperacionCashDro(s, 5));
    s.certificados = web.caFile();
    EXPECT_TRUE(FinalizaOperacionCashDro(s, 5));
    // Only the second call arrived as a request. The first ended before any HTTP was sent, so the
    // password in its query did not go out to an unverified machine.
    ASSERT_EQ(web.requests().size(), 1);
    EXPECT_EQ(web.requests()[0].target.toStdString(),
        "/Cashdro3WS/index.php?operation=finishOperation&name=caja&password=clave&operationId=5"
        "&type=2");
}

TEST_F(CashDro, AMachineThatIsNotThereOrSilentEndsRefused)
{
    servicio.base = QStringLiteral("http://127.0.0.1:%1/Cashdro3WS/index.php")
                        .arg(test::HttpTestServer::closedPort());
    {
        auto c = cajon();
        const FinCajon fin = EsperaCajon(*c, peticion("1,00"), 10);
        EXPECT_EQ(t(fin.aviso.mensaje), "Error no hay conexión con el Cajón CashDro");
    }
    // Points servicio back at the working server after the closed port used above.
    SetUp();
    web.enqueue(ok("\"\""));
    web.enqueue(ok("5"));
    web.enqueue(ok("\"\""));
    // The machine goes on reporting "E", so the sale can end only at the one-second bound.
    web.reply(estado("E"));
    auto c = cajon();
    const FinCajon fin = EsperaCajon(*c, peticion("1,00"), 1);
    EXPECT_EQ(fin.tipo, FinCajon::Rehusado);
    // At the bound the operation is finished on the machine.
    EXPECT_EQ(operaciones().last().toStdString(), "finishOperation");
}

} // namespace
