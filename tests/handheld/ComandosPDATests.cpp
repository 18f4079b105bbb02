// The three commands over the demo site, through real sockets: the kitchen order ("C") with its
// log, routing and failing printers, the charge ("F") handed to the table close, and the bill
// ("T") with its layout choice and the customer-club dialog on the frame's table.
#include "SitioPDA.h"

#include "handheld/CobroRemoto.h"
#include "handheld/ComandaRemota.h"
#include "handheld/CuentaRemota.h"
#include "platform/db/Db.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "printing/ColaComandas.h"
#include "printing/PerfilImpresora.h"
#include "support/ClientePDA.h"
#include "support/Dialogos.h"
#include "support/Impresion.h"
#include "support/ProgramaAnota.h"
#include "support/PuertoCerrado.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>

#include <atomic>
#include <optional>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::handheld;
using kuz::test::ClientePDA;
using kuz::test::tramaPDA;

namespace {

class ComandosPDATest : public test::SitioPDA
{
protected:
    int sinImprimir(const char *mesa)
    {
        const auto n = db().scalar(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE "
                                                  "Departamento = 1 AND Mesa = ? AND "
                                                  "COALESCE(lImpreso, 0) = 0"),
            { QString::fromLatin1(mesa) });
        EXPECT_TRUE(n.ok());
        return n.valueOr({}).toInt();
    }
    int filas(const char *sql)
    {
        const auto n = db().scalar(QString::fromLatin1(sql));
        EXPECT_TRUE(n.ok()) << n.error().toStdString();
        return n.valueOr({}).toInt();
    }
    // Table 3's kitchen order sent from a handheld and answered.
    void pideMesa3()
    {
        ASSERT_TRUE(arranca());
        ClientePDA h;
        ASSERT_TRUE(h.conecta(puerto()));
        h.envia(tramaPDA("C|5|1|3|4|"));
        EXPECT_EQ(h.recibe(5000, 2), QByteArray("OK"));
    }
    // Department 1 bills on the tickets printer, paged or in text, and tables 7 and 12 open
    // again for another bill.
    void cuentasEnImpresoraTickets(bool pagina)
    {
        sql(QStringLiteral(
            "UPDATE Departamentos SET TieneImpLaser = %1, Impresora1 = 'Impresora Tickets;LPT1' "
            "WHERE IdDepartamento = 1; UPDATE Impresoras SET Lineas = 40, Impresora = "
            "'Impresora Tickets;LPT1' WHERE IdCodigoImpresora = 1 AND Impresora LIKE "
            "'Impresora Tickets%'; UPDATE TiraAbierta SET Edo = 'Abierta', N_Tiquet = 0 WHERE "
            "Mesa IN ('7', '12');")
                .arg(pagina ? 1 : 0));
    }
    // The jobs of `impresora`, one after the other.
    QByteArray juntos(const char *impresora)
    {
        QByteArray out;
        for (const QByteArray &t : trabajos(QString::fromUtf8(impresora)))
            out += t;
        return out;
    }
};

TEST_P(ComandosPDATest, AKitchenOrderInThreePiecesIsAnsweredOnceAndLogged)
{
    ASSERT_TRUE(arranca());
    ASSERT_GT(sinImprimir("3"), 0);
    ClientePDA h;
    ASSERT_TRUE(h.conecta(puerto()));
    for (const char *pieza : { "\x02"
                               "C|5|",
             "1|3|", "4|\x03" }) {
        const qsizetype antes = registro().size();
        h.envia(pieza);
        ASSERT_TRUE(QTest::qWaitFor([&] { return registro().size() > antes; }, 3000));
    }
    EXPECT_EQ(h.recibe(5000, 2), QByteArray("OK"));
    EXPECT_EQ(h.recibe(300, 1), QByteArray());
    EXPECT_EQ(h.socket.state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(sinImprimir("3"), 0);

    const QStringList log = registro();
    EXPECT_EQ(log.filter(QStringLiteral("RECIBIDO: ")).size(), 3);
    EXPECT_TRUE(log.contains(QStringLiteral("5|1|3|4|    HORA: 21:40:05")))
        << log.join(u'\n').toStdString();
    // Demo table 3: kitchen dishes on the kitchen printer, the department's third slot.
    EXPECT_TRUE(log.contains(
        QStringLiteral("nCont:0|nCont1:0|nCont2:1|nCont3:0|nCont4:0|nCont5:0|nCont6:0|False")));
    EXPECT_EQ(log.last(), QStringLiteral("ENVIADO: OK"));
    // The kitchen ticket on the kitchen printer, the all-items ticket on the pass.
    const auto cocina = trabajos(QStringLiteral("Impresora Cocina"));
    ASSERT_EQ(cocina.size(), 1);
    EXPECT_TRUE(cocina[0].contains("Ensalada mixta"));
    const auto pase = trabajos(QStringLiteral("Impresora Pase"));
    ASSERT_EQ(pase.size(), 1);
    EXPECT_TRUE(pase[0].contains("Ensalada mixta"));

    // Again: nothing new to send, every line logged as sent, "OK".
    h.envia(tramaPDA("C|5|1|3|4|"));
    EXPECT_EQ(h.recibe(5000, 2), QByteArray("OK"));
    EXPECT_EQ(trabajos(QStringLiteral("Impresora Cocina")).size(), 1);
    EXPECT_EQ(trabajos(QStringLiteral("Impresora Pase")).size(), 1);
    EXPECT_TRUE(registro().last(2).first().endsWith(QStringLiteral("|True")));
}

// The order is taken (queued) while the printer refuses, so the handheld hears "OK"; the
// ticket prints once when the printer is back.
TEST_P(ComandosPDATest, APrinterThatRefusesQueuesTheOrderAndItsTicketPrintsOnceLater)
{
    // Refuses, held so that no other test's server takes the port, until the printer listens.
    std::optional<test::PuertoCerrado> apagada(std::in_place);
    const quint16 p = apagada->puerto();
    platform::RawPrinter::shared().configure(
        { { QStringLiteral("Impresora Cocina"), QStringLiteral("tcp://127.0.0.1:%1").arg(p) },
            { QStringLiteral("*"), QStringLiteral("spool:") + carpeta.path() } });
    ASSERT_TRUE(arranca());
    ClientePDA h;
    ASSERT_TRUE(h.conecta(puerto()));
    h.envia(tramaPDA("C|5|1|3|4|"));
    EXPECT_EQ(h.recibe(8000, 2), QByteArray("OK"));
    EXPECT_EQ(registro().last(),
        QStringLiteral("ENVIADO: OK - Impresora no disponible: Impresora Cocina"));
    EXPECT_EQ(sinImprimir("3"), 0); // claimed: no other send prints them
    EXPECT_GT(printing::ComandasPendientes().valueOr(0), 0);

    apagada.reset();
    QTcpServer impresora;
    ASSERT_TRUE(impresora.listen(QHostAddress::LocalHost, p));
    QByteArray impreso;
    QList<QTcpSocket *> trabajos;
    QObject::connect(&impresora, &QTcpServer::newConnection, [&] {
        while (QTcpSocket *s = impresora.nextPendingConnection()) {
            trabajos << s;
            QObject::connect(s, &QTcpSocket::readyRead, [&impreso, s] { impreso += s->readAll(); });
        }
    });
    h.recibido.clear();
    h.envia(tramaPDA("C|5|1|3|4|"));
    EXPECT_EQ(h.recibe(8000, 2), QByteArray("OK"));
    EXPECT_EQ(printing::ComandasPendientes().valueOr(-1), 0);
    QTest::qWait(100);
    const QByteArray primera = impreso;
    // The kitchen ticket, once (the all-items ticket goes to the pass).
    EXPECT_EQ(primera.count("Ensalada mixta"), 1);
    h.envia(tramaPDA("C|5|1|3|4|"));
    EXPECT_EQ(h.recibe(8000, 2), QByteArray("OK"));
    QTest::qWait(100);
    EXPECT_EQ(impreso, primera);
}

// A printer that refuses while three handhelds send their orders: no box opens to hold the
// server, each order is answered and queued, and the refusal goes to the status bar and the log.
TEST_P(ComandosPDATest, ARefusingPrinterHoldsNoHandheldOnABox)
{
    // A spool "folder" that is a file: the printer refuses every job at once.
    const QString tapon = QDir(carpeta.path()).filePath(QStringLiteral("no-es-carpeta"));
    QFile f(tapon);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("x") == 1);
    f.close();
    platform::RawPrinter::shared().configure(
        { { QStringLiteral("Impresora Cocina"), QStringLiteral("spool:") + tapon },
            { QStringLiteral("*"), QStringLiteral("spool:") + carpeta.path() } });
    QStringList estado;
    ComandosPDA comandos = comandosReales();
    // The status bar is the screen's, told on its own thread.
    comandos.muestraComando = [&estado](const QString &t) {
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        estado << t;
    };
    ASSERT_TRUE(arranca(comandos, ajustes()));

    ClientePDA h[3];
    for (ClientePDA &c : h)
        ASSERT_TRUE(c.conecta(puerto()));
    // The first order queues the table's tickets; the next two retry them before their own. The
    // orders run on the server's workers, side by side: each goes once the one before was
    // answered, and the status bar is told on the terminal's thread.
    for (ClientePDA &c : h) {
        c.envia(tramaPDA("C|5|1|3|4|"));
        EXPECT_EQ(c.recibe(10000, 2), QByteArray("OK"));
    }
    const QString pendientes
        = QStringLiteral("Comandas pendientes de imprimir en: Impresora Cocina");
    EXPECT_TRUE(QTest::qWaitFor([&] { return estado.count(pendientes) == 2; }, 3000))
        << estado.join(u'\n').toStdString();
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    EXPECT_EQ(sinImprimir("3"), 0);
    EXPECT_GT(printing::ComandasPendientes().valueOr(0), 0);
    EXPECT_TRUE(estado.contains(QStringLiteral("Impresora no disponible: Impresora Cocina")))
        << estado.join(u'\n').toStdString();
    EXPECT_EQ(registro().filter(QStringLiteral("ENVIADO: OK - ")).size(), 3)
        << registro().join(u'\n').toStdString();
}

// Three handhelds charge in cash while the front office's folder is not there (its network
// drive cannot be mapped again): no box opens (none is scripted, so one fails the test), each
// charge is refused, written to the log and the status bar with the close's notices, the
// handhelds hear no "OK", and every table stays open.
TEST_P(ComandosPDATest, AMissingFrontOfficeFolderHoldsNoHandheldOnABox)
{
    Param.lAdvantage = QStringLiteral("1");
    Param.lCompruebaUnidadRed = QStringLiteral("1");
    Param.lUnidadRed.clear(); // no drive to map again
    Param.lActivaModoOffline = 0;
    Param.lActivaconexionLobcargoBBDD = 0;
    lActivaConexionFrontSQL = false;
    cFrontOutput = QDir(carpeta.path()).filePath(QStringLiteral("front/CARGOS.DBF"));
    platform::Modal::script({});
    QStringList estado;
    ComandosPDA comandos = comandosReales();
    comandos.muestraComando = [&estado](const QString &t) { estado << t; };
    ASSERT_TRUE(arranca(comandos, ajustes()));

    const char *mesas[] = { "3", "7", "12" };
    const int cerradas = filas("SELECT COUNT(*) FROM Tira");
    ClientePDA h[3];
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(h[i].conecta(puerto()));
        const auto total = db().scalar(QStringLiteral("SELECT SUM(Unidades * Importe) FROM "
                                                      "TiraAbierta WHERE Departamento = 1 AND "
                                                      "Mesa = ?"),
            { QString::fromLatin1(mesas[i]) });
        ASSERT_TRUE(total.ok());
        const QByteArray importe = platform::Importe::fromVariant(*total)
                                       .valueOr({})
                                       .toString(2)
                                       .replace(u',', u'.')
                                       .toLatin1();
        h[i].envia(
            tramaPDA(QByteArray("F|5|1|") + mesas[i] + "|2|" + importe + "|0|" + importe + "|1|"));
    }
    const QString aviso = QStringLiteral("Unidad de Red Desconectada : Se Reintento la conexión "
                                         "Sin Éxito; Error de apunte en FRONT : No se ha podido "
                                         "efectuar el apunte en Front Office...");
    for (const char *mesa : mesas) {
        const QString linea = QStringLiteral("COBRO RECHAZADO: mesa %1 - ").arg(mesa) + aviso;
        EXPECT_TRUE(QTest::qWaitFor([&] { return registro().contains(linea); }, 10000))
            << linea.toStdString() << "\n"
            << registro().join(u'\n').toStdString();
    }
    for (ClientePDA &c : h)
        EXPECT_EQ(c.recibe(200, 2), QByteArray());
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    EXPECT_EQ(estado.count(aviso), 3) << estado.join(u'\n').toStdString();
    EXPECT_EQ(filas("SELECT COUNT(*) FROM Tira"), cerradas);
    for (const char *mesa : mesas)
        EXPECT_GT(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE "
                                             "Departamento = 1 AND Mesa = ?"),
                          { QString::fromLatin1(mesa) })
                      .valueOr({})
                      .toInt(),
            0)
            << mesa;
    EXPECT_EQ(filas("SELECT COUNT(*) FROM OperacionesCargosFront"), 0);
}

TEST_P(ComandosPDATest, TheHoldIsReleasedAndTheClientSwitchKeepsLinesUnsent)
{
    // Table 3 held by this terminal, table 12 by another one that is running.
    terminalEnMarcha(QStringLiteral("A"));
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE TiraAbierta SET Bloqueada = 1, BloqueadaPor = ? "
                                         "WHERE Mesa = '3'"),
                        { cIDKuz })
                    .ok());
    sql(QStringLiteral("UPDATE TiraAbierta SET Bloqueada = 1, BloqueadaPor = 'A' WHERE Mesa = "
                       "'12'"));
    Param.lBloqueoMesasAbiertas = 1;
    Param.lMulbre = QStringLiteral("0");
    ASSERT_TRUE(arranca());
    ClientePDA h;
    ASSERT_TRUE(h.conecta(puerto()));
    const int antes = sinImprimir("3");
    h.envia(tramaPDA("C|5|1|3|4|"));
    EXPECT_EQ(h.recibe(3000, 2), QByteArray("OK"));
    EXPECT_EQ(sinImprimir("3"), antes);
    EXPECT_EQ(filas("SELECT COUNT(*) FROM TiraAbierta WHERE Mesa = '3' AND Bloqueada <> 0"), 0);
    EXPECT_TRUE(trabajos(QStringLiteral("Impresora Cocina")).isEmpty());
    // The other terminal's table keeps its hold: that terminal may be serving it now.
    h.envia(tramaPDA("C|5|1|12|4|"));
    EXPECT_EQ(h.recibe(3000, 2), QByteArray("OK"));
    EXPECT_EQ(filas("SELECT COUNT(*) FROM TiraAbierta WHERE Mesa = '12' AND (Bloqueada = 0 OR "
                    "BloqueadaPor <> 'A')"),
        0);

    // Off, the kitchen command leaves the hold alone.
    sql(QStringLiteral("UPDATE TiraAbierta SET Bloqueada = 1 WHERE Mesa = '7'"));
    Param.lBloqueoMesasAbiertas = 0;
    Param.lMulbre = QStringLiteral("1");
    h.envia(tramaPDA("C|5|1|7|2|"));
    EXPECT_EQ(h.recibe(3000, 2), QByteArray("OK"));
    EXPECT_EQ(filas("SELECT COUNT(*) FROM TiraAbierta WHERE Mesa = '7' AND Bloqueada = 0"), 0);
}

TEST_P(ComandosPDATest, TheAllItemsPrinterByTableRange)
{
    sql(QStringLiteral("UPDATE Departamentos SET ImpresoraTodo1 = 'Pase', ImpresoraTodo2 = "
                       "'Barra Alta', ImpresoraTodo3 = 'Terraza' WHERE IdDepartamento = 1"));
    Param.lRestPelmok = QStringLiteral("1");
    ASSERT_TRUE(arranca());
    ClientePDA h;
    ASSERT_TRUE(h.conecta(puerto()));
    // Table 7 of the demo is in the range of the second all-items printer.
    h.envia(tramaPDA("C|5|1|7|2|"));
    EXPECT_EQ(h.recibe(5000, 2), QByteArray("OK"));
    EXPECT_EQ(trabajos(QStringLiteral("Barra Alta")).size(), 1);
    EXPECT_TRUE(trabajos(QStringLiteral("Pase")).isEmpty());
    EXPECT_TRUE(trabajos(QStringLiteral("Terraza")).isEmpty());
}

// The whole order on the kitchen's own printer: a handheld's order prints each dish there once,
// the all-items ticket adding only what no kitchen ticket of that printer carries (the
// cheesecake, which the pastry printer gets as well).
TEST_P(ComandosPDATest, AnOrderPrintsEachDishOnceOnEachPrinter)
{
    sql(QStringLiteral("UPDATE Departamentos SET ImpresoraTodo1 = 'Impresora Cocina' WHERE "
                       "IdDepartamento = 1; INSERT INTO TiraAbierta (Departamento, Mesa, "
                       "Secuencia, Comensales, Categoria, Codigo, Camarero, Orden, Unidades, "
                       "Importe, Edo, IDKuz, Moneda) VALUES (1, '3', 6, 4, 4, 401, 2, 3, 1, 5.50, "
                       "'Abierta', '1', 'EUR')"));
    pideMesa3();
    const QByteArray cocina = juntos("Impresora Cocina");
    const QByteArray postres = juntos("Impresora Postres");
    for (const char *plato : { "Ensalada mixta", "Entrecot de ternera", "Tarta de queso" })
        EXPECT_EQ(cocina.count(plato), 1) << plato << "\n" << cocina.toStdString();
    EXPECT_EQ(postres.count("Tarta de queso"), 1) << postres.toStdString();
}

// The kitchen's printer named as the second all-items printer, which prints only with
// highlighting: the pass's all-items ticket still carries every dish, and the kitchen prints
// each once.
TEST_P(ComandosPDATest, AnAllItemsPrinterThatDoesNotPrintTakesNoDishFromThePass)
{
    sql(QStringLiteral("UPDATE Departamentos SET ImpresoraTodo2 = 'Impresora Cocina' WHERE "
                       "IdDepartamento = 1"));
    pideMesa3();
    const QByteArray cocina = juntos("Impresora Cocina");
    const QByteArray pase = juntos("Impresora Pase");
    for (const char *plato : { "Ensalada mixta", "Entrecot de ternera" }) {
        EXPECT_EQ(cocina.count(plato), 1) << plato << "\n" << cocina.toStdString();
        EXPECT_EQ(pase.count(plato), 1) << plato << "\n" << pase.toStdString();
    }
}

// An option the waiter chose for the entrecot, with no product of its own, goes to the kitchen
// with its dish and prints under it.
TEST_P(ComandosPDATest, AnOptionGoesToTheKitchenUnderItsDish)
{
    sql(QStringLiteral(
        "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, "
        "Categoria, Codigo, Camarero, Orden, Unidades, Importe, \"Desc\", Edo, "
        "IDKuz, Moneda, EsMensaje, NoImprimir, ID_Origen) SELECT 1, '3', 6, 4, 0, 0, "
        "2, 2, 1, 1.20, '*Salsa pimienta*', 'Abierta', '1', 'EUR', 1, 1, ID FROM "
        "TiraAbierta WHERE Mesa = '3' AND Codigo = 201"));
    ASSERT_TRUE(arranca());
    ClientePDA h;
    ASSERT_TRUE(h.conecta(puerto()));
    h.envia(tramaPDA("C|5|1|3|4|"));
    EXPECT_EQ(h.recibe(5000, 2), QByteArray("OK"));
    const auto cocina = trabajos(QStringLiteral("Impresora Cocina"));
    ASSERT_EQ(cocina.size(), 1);
    const qsizetype plato = cocina[0].indexOf("Entrecot de ternera");
    const qsizetype salsa = cocina[0].indexOf("Salsa pimienta");
    EXPECT_TRUE(plato >= 0 && salsa > plato) << cocina[0].toStdString();
    EXPECT_EQ(sinImprimir("3"), 0);
}

TEST_P(ComandosPDATest, TheKitchenHeadsCarryTheNameOnTheTablesFirstLine)
{
    // Table 3's first line in course order is its drink of course 0.
    sql(QStringLiteral("UPDATE TiraAbierta SET Nombre = 'Otro Cliente' WHERE Mesa = '3'; "
                       "UPDATE TiraAbierta SET Nombre = 'Sra. Lopez' WHERE Mesa = '3' AND "
                       "Secuencia = 5"));
    Param.lVisualizaClienteComanda = 1;
    ASSERT_TRUE(arranca());
    ClientePDA h;
    ASSERT_TRUE(h.conecta(puerto()));
    h.envia(tramaPDA("C|5|1|3|4|"));
    EXPECT_EQ(h.recibe(5000, 2), QByteArray("OK"));
    // Only the kitchen printers' heads name the customer, not the all-items ticket's (the pass).
    auto cocina = trabajos(QStringLiteral("Impresora Pase"));
    ASSERT_EQ(cocina.size(), 1);
    cocina += trabajos(QStringLiteral("Impresora Cocina"));
    ASSERT_EQ(cocina.size(), 2);
    EXPECT_FALSE(cocina[0].contains("Cliente:"));
    EXPECT_TRUE(cocina[1].contains("Cliente: Sra. Lopez")) << cocina[1].toStdString();
    for (const QByteArray &t : cocina)
        EXPECT_FALSE(t.contains("Otro Cliente"));
}

TEST_P(ComandosPDATest, TheBuzzerSoundsByThePrintersOwnFlag)
{
    struct Caso
    {
        const char *nombre;
        const char *dpto; // the department's printer slots and flags
        bool pitido;
    };
    const Caso casos[] = {
        { "the third slot by its flag", "Impresora3 = 'Impresora Cocina', PitidoImpresora2 = 1",
            true },
        { "the third slot without it", "Impresora3 = 'Impresora Cocina', PitidoImpresora2 = 0",
            false },
        { "the sixth slot does not follow the fifth flag",
            "Impresora3 = NULL, Impresora6 = 'Impresora Cocina', PitidoImpresora5 = 1, "
            "PitidoImpresora6 = 0",
            false },
        { "the sixth slot follows the sixth flag",
            "Impresora3 = NULL, Impresora6 = 'Impresora Cocina', PitidoImpresora5 = 0, "
            "PitidoImpresora6 = 1",
            true },
    };
    Param.lPitidoComandas = QStringLiteral("1");
    ASSERT_TRUE(arranca());
    ClientePDA h;
    ASSERT_TRUE(h.conecta(puerto()));
    int antes = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("UPDATE Departamentos SET ") + QString::fromLatin1(c.dpto)
            + QStringLiteral(" WHERE IdDepartamento = 1; UPDATE TiraAbierta SET lImpreso = 0 "
                             "WHERE Mesa = '3'"));
        h.envia(tramaPDA("C|5|1|3|4|"));
        EXPECT_EQ(h.recibe(5000, 2), QByteArray("OK"));
        const auto jobs = trabajos(QStringLiteral("Impresora Cocina"));
        int pitidos = 0;
        for (qsizetype i = antes; i < jobs.size(); ++i)
            pitidos += jobs[i] == QByteArray("\x07") ? 1 : 0;
        // The kitchen ticket (the all-items one goes to the pass), and the buzzer when it
        // sounds.
        EXPECT_EQ(jobs.size() - antes, c.pitido ? 2 : 1);
        EXPECT_EQ(pitidos, c.pitido ? 1 : 0);
        antes = int(jobs.size());
    }
}

TEST_P(ComandosPDATest, TestModeShowsAKeptCopyOfEachTicketInTheEditor)
{
    const QString salida = QDir(carpeta.path()).filePath(QStringLiteral("editor.txt"));
    test::writeIni("[Programas]\r\nEditor=" + test::programaQueAnota(salida).toUtf8() + "\r\n");
    Param.lTest = QStringLiteral("1");
    ASSERT_TRUE(arranca());
    ClientePDA h;
    ASSERT_TRUE(h.conecta(puerto()));
    h.envia(tramaPDA("C|5|1|3|4|"));
    EXPECT_EQ(h.recibe(5000, 2), QByteArray("OK"));
    EXPECT_EQ(trabajos(QStringLiteral("Impresora Cocina")).size(), 1);
    EXPECT_EQ(trabajos(QStringLiteral("Impresora Pase")).size(), 1);
    const QStringList visto = test::anotado(salida, 5000);
    ASSERT_FALSE(visto.isEmpty());
    // The editor reads a copy of its own: the ticket's file went with its print.
    EXPECT_TRUE(QFile::exists(visto[0])) << visto[0].toStdString();
    EXPECT_TRUE(visto.join(u'\n').contains(QStringLiteral("Ensalada mixta")))
        << visto.join(u'\n').toStdString();
    // Each shown ticket's copy is kept for its editor: this test's go with it.
    const QDir temporal = QDir::temp();
    for (const QString &f : temporal.entryList({ QStringLiteral("KUZ-pda-*.txt") }, QDir::Files))
        QFile::remove(temporal.filePath(f));
}

TEST(ComandaRemota, TableRangesOfTheAllItemsPrinter)
{
    struct Caso
    {
        const char *mesa;
        int slot;
    };
    for (const Caso &c : { Caso { "26", 0 }, Caso { "7", 1 }, Caso { "15", 2 }, Caso { "30", -1 },
             Caso { "T4", -1 }, Caso { "24", 0 }, Caso { "28", 0 }, Caso { "12", 1 },
             Caso { "13", 2 }, Caso { "23", 2 }, Caso { "0", -1 }, Caso { "12.5", 1 },
             Caso { "23.5", 0 }, Caso { "", -1 } })
        EXPECT_EQ(SlotTodoPorMesa(QString::fromLatin1(c.mesa)), c.slot) << c.mesa;
}

// ---- "F" ----

TEST_P(ComandosPDATest, AChargeHandsItsFieldsToTheCloseAndAnswersOnlyAfterTrue)
{
    struct Llamada
    {
        int dpto, camarero, comensales;
        QString mesa, total;
        charging::PagosHandheld pagos;
    };
    std::vector<Llamada> llamadas;
    bool resultado = true;
    ComandosPDA c = comandosReales();
    c.cobro = [&](const QString &, const CobroPDA &f) {
        return CobroRemoto(f,
            [&](int dpto, int camarero, const QString &mesa, int &comensales,
                platform::Importe &total, platform::Importe &, const charging::PagosHandheld &p) {
                llamadas.push_back({ dpto, camarero, comensales, mesa, total.toString(4), p });
                return resultado;
            });
    };
    ASSERT_TRUE(arranca(c, ajustes()));
    ClientePDA h;
    ASSERT_TRUE(h.conecta(puerto()));
    h.envia(tramaPDA("F|5|1|12|4|12.50|10|6|1|101|Ana|6.50|2|"));
    EXPECT_EQ(h.recibe(3000, 2), QByteArray("OK"));
    ASSERT_EQ(llamadas.size(), 1u);
    const Llamada &l = llamadas[0];
    EXPECT_EQ(l.dpto, 1);
    EXPECT_EQ(l.camarero, 5);
    EXPECT_EQ(l.mesa, QStringLiteral("12"));
    EXPECT_EQ(l.comensales, 4);
    EXPECT_EQ(l.total, QStringLiteral("12,5000"));
    const charging::PagosHandheld esperados
        = { { { "1", "6", "101", "Ana" }, { "2", "6.50", "", "" }, { "0", "0", "", "" },
            { "0", "0", "", "" }, { "0", "0", "", "" } } };
    EXPECT_EQ(l.pagos, esperados);

    resultado = false;
    h.envia(tramaPDA("F|5|1|12|4|12.50|0|12.50|1|"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return llamadas.size() == 2; }, 3000));
    EXPECT_EQ(h.recibe(300, 1), QByteArray());
}

TEST_P(ComandosPDATest, AChargeClosesTheTableAndBadFieldsWriteNothing)
{
    ASSERT_TRUE(arranca());
    ClientePDA h;
    ASSERT_TRUE(h.conecta(puerto()));
    const int cerradas = filas("SELECT COUNT(*) FROM Tira");
    // A malformed amount from a staff waiter: the close's own notice, no answer, nothing written.
    h.envia(tramaPDA("F|5|1|7|2|0|0|doce|1|"));
    EXPECT_EQ(h.recibe(1000, 2), QByteArray());
    EXPECT_EQ(filas("SELECT COUNT(*) FROM Tira"), cerradas);
    EXPECT_GT(filas("SELECT COUNT(*) FROM TiraAbierta WHERE Mesa = '7'"), 0);

    const auto total = db().scalar(QStringLiteral(
        "SELECT SUM(Unidades * Importe) FROM TiraAbierta WHERE Departamento = 1 AND Mesa = '7'"));
    ASSERT_TRUE(total.ok());
    const QByteArray importe = platform::Importe::fromVariant(*total)
                                   .valueOr({})
                                   .toString(2)
                                   .replace(u',', u'.')
                                   .toLatin1();
    h.envia(tramaPDA("F|5|1|7|2|" + importe + "|0|" + importe + "|1|"));
    EXPECT_EQ(h.recibe(8000, 2), QByteArray("OK")) << avisos.join(u'\n').toStdString();
    EXPECT_EQ(filas("SELECT COUNT(*) FROM TiraAbierta WHERE Mesa = '7'"), 0);
    EXPECT_GT(filas("SELECT COUNT(*) FROM Tira"), cerradas);
}

// ---- "T" ----

TEST(CuentaRemota, TheLayoutByTheTerminalsSwitches)
{
    struct Caso
    {
        const char *nombre;
        const char *quensa, *ticketComp, *laser;
        int nuevo, lineas;
        MaquetaRemota maqueta;
        bool continuo;
    };
    const Caso casos[] = {
        { "every switch off, a roll", "0", "0", "0", 0, 0, MaquetaRemota::Estandar, true },
        { "the old layout first", "1", "1", "1", 1, 66, MaquetaRemota::Antiguo, false },
        { "the old layout on a roll", "1", "0", "0", 0, 0, MaquetaRemota::Antiguo, true },
        { "the composed bill", "0", "1", "0", 0, 0, MaquetaRemota::PreTicket, true },
        { "a paged page printer", "0", "0", "1", 1, 66, MaquetaRemota::LaserPDA, false },
        { "a paged ticket printer", "0", "0", "0", 1, 66, MaquetaRemota::PDA, false },
        { "the new layout", "0", "0", "1", 1, 0, MaquetaRemota::Nuevo, true },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Param.lQuensa = QString::fromLatin1(c.quensa);
        Param.lTicketComp = QString::fromLatin1(c.ticketComp);
        Param.lLaser = QString::fromLatin1(c.laser);
        Param.ListarTiquetNuevo = c.nuevo;
        const EleccionRemota e = EligeMaquetaRemota(c.lineas);
        EXPECT_EQ(e.maqueta, c.maqueta);
        EXPECT_EQ(e.continuo, c.continuo);
    }
}

TEST_P(ComandosPDATest, ABillPrintsTheFramesTableAndTheClubGetsThatTable)
{
    Param.lNif = QStringLiteral("1");
    ASSERT_TRUE(arranca());
    ClientePDA h;
    ASSERT_TRUE(h.conecta(puerto()));
    h.envia(tramaPDA("T|5|1|12|"));
    EXPECT_EQ(h.recibe(8000, 2), QByteArray("OK")) << avisos.join(u'\n').toStdString();
    EXPECT_TRUE(lNif);
    const auto tiquets = trabajos(QStringLiteral("Impresora Tickets"));
    ASSERT_EQ(tiquets.size(), 1) << avisos.join(u'\n').toStdString();

    // The club dialog works on the frame's table; while it waits, another handheld's kitchen
    // order is answered.
    Param.lTavon = QStringLiteral("1");
    QStringList club;
    ClientePDA otro;
    ASSERT_TRUE(otro.conecta(puerto()));
    QByteArray respuestaOtro;
    EstableceClubRemoto([&](int dpto, const QString &mesa) {
        club << QStringLiteral("%1/%2").arg(dpto).arg(mesa);
        otro.envia(tramaPDA("C|5|1|3|4|"));
        respuestaOtro = otro.recibe(8000, 2);
        // No answer to the bill while the dialog is open.
        EXPECT_EQ(h.recibe(50, 1), QByteArray());
    });
    h.envia(tramaPDA("T|5|1|7|"));
    EXPECT_EQ(h.recibe(8000, 2), QByteArray("OK"));
    EXPECT_EQ(club, QStringList({ "1/7" }));
    EXPECT_EQ(respuestaOtro, QByteArray("OK"));
}

// With a paged profile on the ticket printer and no page printer for the department, a
// handheld's "T" prints the handheld's text bill into the spool and is answered "OK" once it is
// sent; a second "T" prints the same number and moves no counter.
TEST_P(ComandosPDATest, TheHandheldsTextBillPrintsOnceNumberedAndIsAnswered)
{
    // A euro table of two lines and one discount.
    sql(QStringLiteral(
        "UPDATE Impresoras SET Lineas = 40 WHERE IdCodigoImpresora = 1 AND Impresora = "
        "'Impresora Tickets'; DELETE FROM TiraAbierta WHERE Mesa = '7' AND Secuencia = 3; "
        "UPDATE TiraAbierta SET Edo = 'Abierta', N_Tiquet = 0, Dto = 10 WHERE Mesa = '7';"));
    ASSERT_TRUE(arranca());
    const auto contador
        = [&] { return filas("SELECT Tiquet FROM Departamentos WHERE IdDepartamento = 1"); };
    const int antes = contador();
    ClientePDA h;
    ASSERT_TRUE(h.conecta(puerto()));
    for (int vez = 1; vez <= 2; ++vez) {
        h.envia(tramaPDA("T|5|1|7|"));
        EXPECT_EQ(h.recibe(8000, 2), QByteArray("OK")) << avisos.join(u'\n').toStdString();
        EXPECT_EQ(trabajos(QStringLiteral("Impresora Tickets")).size(), vez);
        EXPECT_EQ(contador(), antes + 1);
    }
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    const QByteArray otras = "SELECT COUNT(*) FROM TiraAbierta WHERE Departamento = 1 AND Mesa = "
                             "'7' AND (Edo <> 'Pendiente' OR Camarero <> 5 OR N_Tiquet <> "
        + QByteArray::number(antes) + ")";
    EXPECT_EQ(filas(otras.constData()), 0);
    const auto t = trabajos(QStringLiteral("Impresora Tickets"));
    ASSERT_EQ(t.size(), 2);
    test::guardaArtefacto(QStringLiteral("ImprimePreTicketPDA-mesa7.txt"), t[0]);
    EXPECT_EQ(t[1], t[0]);
    EXPECT_TRUE(t[0].contains("Tiquet    : " + QByteArray::number(antes).rightJustified(9, ' ')
        + "  Camarero:   5  Pax:    2\r\n"))
        << t[0].toStdString();
    EXPECT_TRUE(t[0].contains(QByteArray(19, ' ') + "Descuento :")) << t[0].toStdString();
    EXPECT_TRUE(t[0].contains(QByteArray(53, '\xC4') + "\r\n")) << t[0].toStdString();
}

// With ListarTiquetNuevo a handheld's "T" prints the page bill, a PDF in the ticket printer's
// spool, and is answered once it is printed.
TEST_P(ComandosPDATest, ThePageBillPrintsForAHandheldAndIsAnswered)
{
    sql(QStringLiteral(
        "UPDATE Departamentos SET Impresora1 = 'Impresora Tickets;LPT1' WHERE IdDepartamento = "
        "1; UPDATE Impresoras SET Impresora = 'Impresora Tickets;LPT1' WHERE IdCodigoImpresora "
        "= 1 AND Impresora = 'Impresora Tickets';"));
    Param.ListarTiquetNuevo = 1;
    ASSERT_TRUE(arranca());
    ClientePDA h;
    ASSERT_TRUE(h.conecta(puerto()));
    h.envia(tramaPDA("T|5|1|7|"));
    EXPECT_EQ(h.recibe(8000, 2), QByteArray("OK"));
    Param.ListarTiquetNuevo = 0;
    EXPECT_EQ(QDir(carpeta.filePath(QStringLiteral("Impresora Tickets")))
                  .entryList({ QStringLiteral("*.pdf") }, QDir::Files)
                  .size(),
        1);
    EXPECT_TRUE(trabajos(QStringLiteral("Impresora Tickets")).isEmpty());
    EXPECT_TRUE(avisos.filter(QStringLiteral("Opción no disponible")).isEmpty())
        << avisos.join(u'\n').toStdString();
    EXPECT_EQ(filas("SELECT COUNT(*) FROM TiraAbierta WHERE Departamento = 1 AND Mesa = '7' AND "
                    "(Edo <> 'Pendiente' OR N_Tiquet = 0)"),
        0);
}

// With the department's page-printer flag and a paged profile, a handheld's "T" prints the
// handheld's page bill, a PDF in the ticket printer's spool, whatever the last print left in
// lLaser; it is answered "OK" once printed, and a second "T" reprints the same number.
TEST_P(ComandosPDATest, TheHandheldsPageBillPrintsOnceNumberedAndIsAnswered)
{
    sql(QStringLiteral(
        "UPDATE Departamentos SET TieneImpLaser = 1, Impresora1 = 'Impresora Tickets;LPT1' "
        "WHERE IdDepartamento = 1; UPDATE Impresoras SET Lineas = 40, Impresora = 'Impresora "
        "Tickets;LPT1' WHERE IdCodigoImpresora = 1 AND Impresora = 'Impresora Tickets'; "
        "UPDATE TiraAbierta SET Edo = 'Abierta', N_Tiquet = 0 WHERE Mesa = '7';"));
    Param.lLaser = QStringLiteral("0");
    ASSERT_TRUE(arranca());
    const auto contador
        = [&] { return filas("SELECT Tiquet FROM Departamentos WHERE IdDepartamento = 1"); };
    const int antes = contador();
    const QDir spool(carpeta.filePath(QStringLiteral("Impresora Tickets")));
    ClientePDA h;
    ASSERT_TRUE(h.conecta(puerto()));
    for (int vez = 1; vez <= 2; ++vez) {
        h.envia(tramaPDA("T|5|1|7|"));
        EXPECT_EQ(h.recibe(8000, 2), QByteArray("OK")) << avisos.join(u'\n').toStdString();
        EXPECT_EQ(spool.entryList({ QStringLiteral("*.pdf") }, QDir::Files).size(), vez);
        EXPECT_EQ(contador(), antes + 1);
    }
    EXPECT_TRUE(avisos.filter(QStringLiteral("Opción no disponible")).isEmpty())
        << avisos.join(u'\n').toStdString();
    EXPECT_TRUE(trabajos(QStringLiteral("Impresora Tickets")).isEmpty());
    const QByteArray otras = "SELECT COUNT(*) FROM TiraAbierta WHERE Departamento = 1 AND Mesa = "
                             "'7' AND (Edo <> 'Pendiente' OR Camarero <> 5 OR N_Tiquet <> "
        + QByteArray::number(antes) + ")";
    EXPECT_EQ(filas(otras.constData()), 0);
    const QStringList pdfs = spool.entryList({ QStringLiteral("*.pdf") }, QDir::Files);
    ASSERT_FALSE(pdfs.isEmpty());
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "poppler-utils no está instalado";
    for (const QString &pdf : pdfs) {
        const QString ruta = spool.filePath(pdf);
        test::copiaArtefacto(ruta, QStringLiteral("ImprimePreTicketLaserPDA-") + pdf);
        QProcess p;
        p.start(pdftotext, { QStringLiteral("-layout"), ruta, QStringLiteral("-") });
        ASSERT_TRUE(p.waitForFinished(10000));
        // pdftotext spaces the fixed-width fields its own way.
        const QString texto = QString::fromUtf8(p.readAllStandardOutput()).simplified();
        EXPECT_TRUE(
            texto.contains(QStringLiteral("Tiquet : %1 Camarero: 5 Pax: 2 Mesa : 7").arg(antes)))
            << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("2 Pollo al ajillo 12,50 25,00")))
            << texto.toStdString();
    }
}

// A handheld's bill takes its own department's currency, whatever the screen shows (here no
// department at all): the text bill has its lines and its total; and a table with no line gets
// no bill and no "OK".
TEST_P(ComandosPDATest, AHandheldsBillIsWholeWhateverDepartmentTheScreenShows)
{
    sql(QStringLiteral(
        "UPDATE Impresoras SET Lineas = 40 WHERE IdCodigoImpresora = 1 AND Impresora = "
        "'Impresora Tickets'; UPDATE TiraAbierta SET Edo = 'Abierta', N_Tiquet = 0 WHERE Mesa "
        "= '7';"));
    const QString pantalla = cMonedaDpto;
    const auto vuelve = qScopeGuard([&] { cMonedaDpto = pantalla; });
    cMonedaDpto.clear();
    ASSERT_TRUE(arranca());
    ClientePDA h;
    ASSERT_TRUE(h.conecta(puerto()));
    h.envia(tramaPDA("T|5|1|7|"));
    EXPECT_EQ(h.recibe(8000, 2), QByteArray("OK")) << avisos.join(u'\n').toStdString();
    const auto t = trabajos(QStringLiteral("Impresora Tickets"));
    ASSERT_EQ(t.size(), 1);
    test::guardaArtefacto(QStringLiteral("ImprimePreTicketPDA-sin-departamento.txt"), t[0]);
    EXPECT_TRUE(t[0].contains("Pollo al ajillo")) << t[0].toStdString();
    EXPECT_TRUE(t[0].contains("Total Euros I.V.A.10 Inc:")) << t[0].toStdString();
    EXPECT_TRUE(t[0].contains("38,80")) << t[0].toStdString();
    EXPECT_TRUE(cMonedaDpto.isEmpty());

    h.envia(tramaPDA("T|5|1|98|"));
    EXPECT_EQ(h.recibe(1500, 2), QByteArray());
    EXPECT_EQ(trabajos(QStringLiteral("Impresora Tickets")).size(), 1);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return !registro().filter(QStringLiteral("CUENTA RECHAZADA: la mesa 98")).isEmpty();
        },
        3000))
        << registro().join(u'\n').toStdString();
}

// A handheld's bill that fails is not answered "OK", on the page printer and on the paged
// receipt printer alike: a department whose printer is gone (the profile loaded before stays),
// a marking the database refuses, and, on the receipt printer, a printer that does not open
// with the retry declined. Nothing is numbered; a failure writes one error row.
TEST_P(ComandosPDATest, AHandheldsBillThatFailsGetsNoAnswer)
{
    struct Caso
    {
        const char *nombre;
        bool pagina;
        int fallo; // 0 no printer, 1 a refused marking, 2 a printer that does not open
        int erroresNuevos;
    };
    const Caso casos[] = {
        { "page bill, no printer", true, 0, 1 },
        { "page bill, a refused marking", true, 1, 1 },
        { "text bill, no printer", false, 0, 1 },
        { "text bill, a refused marking", false, 1, 1 },
        { "text bill, the retry declined", false, 2, 0 },
    };
    const QDir spool(carpeta.filePath(QStringLiteral("Impresora Tickets")));
    const auto hechos = [&] {
        return int(trabajos(QStringLiteral("Impresora Tickets")).size()
            + spool.entryList({ QStringLiteral("*.pdf") }, QDir::Files).size());
    };
    const auto contador
        = [&] { return filas("SELECT Tiquet FROM Departamentos WHERE IdDepartamento = 1"); };
    ASSERT_TRUE(arranca());
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        dejaDeRehusar();
        test::cuentasEnCarpeta(carpeta.path());
        cuentasEnImpresoraTickets(c.pagina);
        ClientePDA h;
        ASSERT_TRUE(h.conecta(puerto()));
        // A first bill loads the paged profile.
        h.envia(tramaPDA("T|5|1|12|"));
        ASSERT_EQ(h.recibe(8000, 2), QByteArray("OK")) << avisos.join(u'\n').toStdString();
        if (c.fallo == 0)
            sql(QStringLiteral(
                "UPDATE Departamentos SET Impresora1 = NULL WHERE IdDepartamento = 1"));
        else if (c.fallo == 1)
            rehusa("UPDATE", QStringLiteral("TiraAbierta"), {}, QStringLiteral("marca rechazada"));
        else
            platform::RawPrinter::shared().configure({});
        const int antes = hechos(), numero = contador();
        const int errores = filas("SELECT COUNT(*) FROM OperacionesErrores");
        h.envia(tramaPDA("T|5|1|7|"));
        EXPECT_EQ(h.recibe(1500, 2), QByteArray()) << avisos.join(u'\n').toStdString();
        EXPECT_EQ(hechos(), antes);
        EXPECT_EQ(contador(), numero + (c.fallo == 2 ? 1 : 0));
        EXPECT_EQ(filas("SELECT COUNT(*) FROM OperacionesErrores"), errores + c.erroresNuevos);
        EXPECT_EQ(filas("SELECT COUNT(*) FROM TiraAbierta WHERE Mesa = '7' AND N_Tiquet <> 0"),
            c.fallo == 2 ? 3 : 0);
    }
}

// A printer taken away between two handheld bills, on a server whose workers are new: the
// second bill is met as the screen's bill meets it, whichever thread runs it. The profile the
// first bill loaded stays (the printer's row gone: the bill prints with it, "OK"); a department
// with no printer prints nothing and is not answered. Every notice opens at the windows.
TEST_P(ComandosPDATest, APrinterRemovedBetweenTwoHandheldBillsIsMetAsOnTheScreen)
{
    struct Caso
    {
        const char *nombre;
        bool pagina;
        bool sinFila; // the printer's row gone; else the department names no printer
        bool imprime;
    };
    const Caso casos[] = {
        { "page bill, the department's printer gone", true, false, false },
        { "page bill, the printer's row gone", true, true, true },
        { "text bill, the department's printer gone", false, false, false },
        { "text bill, the printer's row gone", false, true, true },
    };
    const QDir spool(carpeta.filePath(QStringLiteral("Impresora Tickets")));
    const auto hechos = [&] {
        return int(trabajos(QStringLiteral("Impresora Tickets")).size()
            + spool.entryList({ QStringLiteral("*.pdf") }, QDir::Files).size());
    };
    std::atomic<int> fueraDeVentanas { 0 };
    platform::Modal::script([&](QDialog &d) {
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            ++fueraDeVentanas;
        else
            avisos << test::textoDialogo(d);
        d.reject();
    });
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        test::cuentasEnCarpeta(carpeta.path());
        cuentasEnImpresoraTickets(c.pagina);
        printing::ReiniciaPerfilImpresora();
        avisos.clear();
        ASSERT_TRUE(arranca());
        ClientePDA h;
        ASSERT_TRUE(h.conecta(puerto()));
        h.envia(tramaPDA("T|5|1|12|"));
        ASSERT_EQ(h.recibe(8000, 2), QByteArray("OK")) << avisos.join(u'\n').toStdString();

        // The row goes under another printer's name (the next case's set-up brings it back).
        sql(c.sinFila ? QStringLiteral("UPDATE Impresoras SET Impresora = 'Impresora Tickets "
                                       "retirada;LPT9' WHERE IdCodigoImpresora = 1 AND "
                                       "Impresora = 'Impresora Tickets;LPT1'")
                      : QStringLiteral("UPDATE Departamentos SET Impresora1 = NULL WHERE "
                                       "IdDepartamento = 1"));
        // The same bill from two handhelds at once, so that two workers meet the change.
        const int antes = hechos();
        ClientePDA otro;
        ASSERT_TRUE(otro.conecta(puerto()));
        h.envia(tramaPDA("T|5|1|7|"));
        otro.envia(tramaPDA("T|5|1|7|"));
        const QByteArray esperada = c.imprime ? QByteArray("OK") : QByteArray();
        EXPECT_EQ(h.recibe(c.imprime ? 8000 : 1500, 2), esperada)
            << avisos.join(u'\n').toStdString();
        EXPECT_EQ(otro.recibe(c.imprime ? 8000 : 1500, 2), esperada)
            << avisos.join(u'\n').toStdString();
        // Each refused bill's notice, shown at the windows.
        const auto avisosMesa7 = [&] {
            return avisos.filter(QStringLiteral("No se ha podido imprimir la cuenta de la mesa 7"))
                .size();
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return avisosMesa7() == (c.imprime ? 0 : 2); }, 8000))
            << avisos.join(u'\n').toStdString();
        const int deHandhelds = hechos() - antes;
        server.reset();
        EXPECT_EQ(fueraDeVentanas.load(), 0);

        sql(QStringLiteral(
            "UPDATE TiraAbierta SET Edo = 'Abierta', N_Tiquet = 0 WHERE Mesa = '7'"));
        CabeceraPDA cabecera;
        cabecera.camarero = 5;
        cabecera.departamento = 1;
        cabecera.mesa = QStringLiteral("7");
        bool nif = false;
        const int antesPantalla = hechos();
        EXPECT_EQ(CuentaRemota(cabecera, nif).ok, c.imprime) << avisos.join(u'\n').toStdString();
        EXPECT_EQ(deHandhelds, 2 * (hechos() - antesPantalla));
        EXPECT_EQ(deHandhelds, c.imprime ? 2 : 0);
    }
}

// A department-2 frame at a terminal whose screen, lLaser and the other department's
// page-printer flag speak for department 1: both handheld bills take department 2's layout
// choice, tax, counter, printer, payment method names and copies.
TEST_P(ComandosPDATest, ADepartmentTwoFrameIsBilledWithDepartmentTwosData)
{
    // Department 2 at 21 % VAT included, its card method printing three copies, a paged
    // profile for its printer, a table of 12,10 paid by card (10,00 net).
    sql(QStringLiteral(
        "UPDATE Departamentos SET IVA = 21 WHERE IdDepartamento = 2;"
        "UPDATE Formas_Pago SET CopiasImp = 3 WHERE IdDepartamento = 2 AND IdCodFormaPago = 2;"
        "DELETE FROM Impresoras WHERE IdCodigoImpresora = 2 AND Impresora = 'Impresora Barra';"
        "INSERT INTO Impresoras (IdCodigoImpresora, Impresora, Copias, Lineas, Inicializar, "
        "Tamaño, Corte) SELECT 2, 'Impresora Barra', 1, 40, Inicializar, Tamaño, Corte FROM "
        "Impresoras WHERE IdCodigoImpresora = 1 AND Impresora = 'Impresora Tickets';"
        "UPDATE Impresoras SET Lineas = 40 WHERE IdCodigoImpresora = 1;"
        "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, Categoria, Codigo, "
        "Unidades, Importe, \"Desc\", Edo, N_Tiquet, Albaran, Camarero, Moneda, DtoClub, Dto, "
        "Imp0, Fp0) VALUES (2, 'B9', 1, 1, 1, 101, 1, 12.10, 'Cerveza', 'Abierta', 0, 0, 7, "
        "'EUR', 0, 0, 10, 2)"));
    Param.cImpuesto = QStringLiteral("IVA");
    const QDir barra(carpeta.filePath(QStringLiteral("Impresora Barra")));
    const auto contador = [&](int dpto) {
        return filas(QStringLiteral("SELECT Tiquet FROM Departamentos WHERE IdDepartamento = %1")
                         .arg(dpto)
                         .toLatin1()
                         .constData());
    };
    for (const bool pagina : { false, true }) {
        SCOPED_TRACE(pagina ? "page bill" : "text bill");
        sql(QStringLiteral("UPDATE Departamentos SET TieneImpLaser = CASE IdDepartamento WHEN 2 "
                           "THEN %1 ELSE %2 END; UPDATE TiraAbierta SET Edo = 'Abierta', "
                           "N_Tiquet = 0 WHERE Departamento = 2 AND Mesa = 'B9'")
                .arg(pagina ? 1 : 0)
                .arg(pagina ? 0 : 1));
        Param.lLaser = QString::fromLatin1(pagina ? "0" : "1");
        const int uno = contador(1), dos = contador(2);
        const int antes = int(trabajos(QStringLiteral("Impresora Barra")).size());
        CabeceraPDA c;
        c.camarero = 5;
        c.departamento = 2;
        c.mesa = QStringLiteral("B9");
        bool nif = false;
        EXPECT_TRUE(CuentaRemota(c, nif).ok) << avisos.join(u'\n').toStdString();
        EXPECT_EQ(contador(1), uno);
        EXPECT_EQ(contador(2), dos + 1);
        EXPECT_TRUE(trabajos(QStringLiteral("Impresora Tickets")).isEmpty());
        const QStringList pdfs = barra.entryList({ QStringLiteral("*.pdf") }, QDir::Files);
        if (!pagina) {
            const auto t = trabajos(QStringLiteral("Impresora Barra"));
            ASSERT_EQ(t.size() - antes, 3);
            EXPECT_TRUE(pdfs.isEmpty());
            EXPECT_TRUE(t[0].contains("Base Imp. :" + QByteArray("10,00").rightJustified(32)))
                << t[0].toStdString();
            EXPECT_TRUE(t[0].contains(":" + QByteArray("2,10").rightJustified(32)));
            EXPECT_TRUE(t[0].contains("Total Euros IVA21%   Inc:")) << t[0].toStdString();
            EXPECT_TRUE(t[0].contains("Forma de Pago: Tarjeta")) << t[0].toStdString();
            EXPECT_FALSE(t[0].contains("Visa"));
            continue;
        }
        ASSERT_EQ(pdfs.size(), 1);
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            GTEST_SKIP() << "poppler-utils no está instalado";
        QProcess p;
        p.start(
            pdftotext, { QStringLiteral("-layout"), barra.filePath(pdfs[0]), QStringLiteral("-") });
        ASSERT_TRUE(p.waitForFinished(10000));
        const QString texto = QString::fromUtf8(p.readAllStandardOutput()).simplified();
        EXPECT_TRUE(texto.contains(QStringLiteral("Tarjeta"))) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("Visa"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("10,00"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("2,10"))) << texto.toStdString();
    }
}

TEST_P(ComandosPDATest, TheCompactBillPrintsForAHandheldAndIsAnswered)
{
    Param.lTicketComp = QStringLiteral("1");
    ASSERT_TRUE(arranca());
    ClientePDA h;
    ASSERT_TRUE(h.conecta(puerto()));
    h.envia(tramaPDA("T|5|1|7|"));
    EXPECT_EQ(h.recibe(8000, 2), QByteArray("OK"));
    const auto hechos = trabajos(QStringLiteral("Impresora Tickets"));
    ASSERT_EQ(hechos.size(), 1);
    EXPECT_TRUE(hechos[0].contains("\r\n" + QByteArray(35, '\xC4') + "\r\n"));
    EXPECT_TRUE(avisos.filter(QStringLiteral("Opción no disponible")).isEmpty())
        << avisos.join(u'\n').toStdString();
}

TEST_P(ComandosPDATest, TheOlderBillPrintsForAHandheldAndIsAnswered)
{
    Param.lQuensa = QStringLiteral("1");
    ASSERT_TRUE(arranca());
    ClientePDA h;
    ASSERT_TRUE(h.conecta(puerto()));
    h.envia(tramaPDA("T|5|1|7|"));
    EXPECT_EQ(h.recibe(8000, 2), QByteArray("OK"));
    const auto hechos = trabajos(QStringLiteral("Impresora Tickets"));
    ASSERT_FALSE(hechos.isEmpty());
    EXPECT_TRUE(avisos.filter(QStringLiteral("ImprimePreticketAntiguo")).isEmpty())
        << avisos.join(u'\n').toStdString();
}

KUZ_INSTANTIATE_DB_TEST(ComandosPDATest);

} // namespace
