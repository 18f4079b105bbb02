// A close whose cash goes to a machine: the machine's end decides the close, a cancel rolls it
// back once, a silent machine ends it at the bound, and money taken in a close that did not
// commit is logged. A terminal killed while its machine works leaves the table as it was.
#include "charging/CajonCashDro.h"
#include "charging/CajonCashlogy.h"
#include "charging/CajonEnVuelo.h"
#include "charging/ConectorCashlogy.h"
#include "charging/GanchoCajon.h"
#include "charging/cierre/CierreMesa.h"
#include "hotel/ApuntesEnVuelo.h"
#include "support/CierreEfectivo.h"
#include "support/DbFixture.h"
#include "support/EnlaceEnFichero.h"
#include "support/HttpTestServer.h"
#include "support/Importes.h"
#include "support/ProcesoHijo.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"
#include "terminal/SesionTerminal.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::charging;
using namespace kuz::data;
using kuz::test::eur;
using platform::Db;
using platform::Importe;

namespace {

const QString kFiltroCajonHijo = QStringLiteral("--gtest_filter=CajonKillHijo.Entrada");

// Table "12" of department 1 paid in cash in row 0.
data::EntradaCierre entradaCobro(Db &db)
{
    return test::entradaEfectivo(db, 1, QStringLiteral("12"));
}

std::unique_ptr<charging::CajonCobro> cashlogy(const QString &peticion, const QString &copia)
{
    auto c = std::make_unique<CajonCashlogy>(peticion, copia);
    c->intervaloMs = 20;
    return c;
}

ServicioWebCashDro cashDro(const QString &url)
{
    ServicioWebCashDro s;
    s.base = url + QStringLiteral("/Cashdro3WS/index.php");
    s.usuario = QStringLiteral("caja");
    s.clave = QStringLiteral("clave");
    s.esperaMs = 3000;
    return s;
}

test::HttpTestServer::Reply cashDroOk(const QByteArray &data)
{
    return test::HttpTestServer::answer(200, "{\"code\":1,\"data\":" + data + "}");
}
const QByteArray kEnCurso = "\"{\\\"operation\\\":{\\\"state\\\":\\\"E\\\"}}\"";

// A child terminal that closes table 12 with machine KUZ_CAJON and waits there to be killed.
void cierraConCajon(const QByteArray &cajon)
{
    data::EntradaCierre e = entradaCobro(ConexionBD());
    QTcpSocket socket;
    ConectorCashlogy conector(&socket);
    std::function<std::unique_ptr<charging::CajonCobro>()> fabrica;
    if (cajon == "ficheros") {
        fabrica = [] {
            return cashlogy(qEnvironmentVariable("KUZ_CAJON_PETICION"),
                qEnvironmentVariable("KUZ_CAJON_COPIA"));
        };
    } else if (cajon == "socket") {
        socket.connectToHost(
            QHostAddress::LocalHost, quint16(qEnvironmentVariableIntValue("KUZ_CAJON_PUERTO")));
        ASSERT_TRUE(socket.waitForConnected(3000));
        QObject::connect(
            &socket, &QTcpSocket::readyRead, [&] { conector.llegada(socket.readAll()); });
        fabrica = [&] { return std::make_unique<CajonCashlogySocket>(conector); };
    } else {
        fabrica = [] {
            auto c = std::make_unique<CajonCashDro>(cashDro(qEnvironmentVariable("KUZ_CAJON_URL")));
            c->intervaloMs = 50;
            return c;
        };
    }
    e.ganchos.cajonCashlogy
        = GanchoCajon(fabrica, [](charging::CajonCobro *c) { test::avisaPadre(c ? 'g' : 'x'); });
    const ResultadoCierre r = CierraMesa(ConexionBD(), e);
    FAIL() << "the close ended while its machine waited: " << r.error.toStdString();
}

TEST(CajonKillHijo, Entrada)
{
    const QByteArray cajon = qgetenv("KUZ_CAJON");
    if (cajon.isEmpty())
        return;
    test::parametrosCobroEfectivo();
    const auto st = ConexionBD().open(test::conexionDelPadre());
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    cierraConCajon(cajon);
    ConexionBD().close();
}

// A machine that collects at once what it is asked; `alPedir` runs as it is asked.
class CajonInmediato : public charging::CajonCobro
{
public:
    explicit CajonInmediato(std::function<void()> alPedir = {})
        : m_alPedir(std::move(alPedir))
    { }
    QString nombre() const override { return QStringLiteral("CashDro"); }
    void inicia(const PeticionCajon &p) override
    {
        if (m_alPedir)
            m_alPedir();
        FinCajon f;
        f.tipo = FinCajon::Pagado;
        f.pagado = p.efectivo;
        termina(f);
    }
    void cancela() override { }

private:
    std::function<void()> m_alPedir;
};

// A child terminal closing table 12 with a machine, killed for good at step KUZ_CAJON_NOTA: 1
// with the machine asked and not answered, 2 paid and the close not committed, 3 committed,
// its note being cleared. KUZ_CAJON_TERMINAL, when set, is its IDKuz.
TEST(CajonNotaKillHijo, Entrada)
{
    const int paso = qEnvironmentVariableIntValue("KUZ_CAJON_NOTA");
    if (paso == 0)
        return;
    test::parametrosCobroEfectivo();
    if (qEnvironmentVariableIsSet("KUZ_CAJON_TERMINAL"))
        cIDKuz = qEnvironmentVariable("KUZ_CAJON_TERMINAL");
    const auto st = ConexionBD().open(test::conexionDelPadre());
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    const auto para = [paso](int cual) { test::paraEnPaso(paso, cual); };
    data::EntradaCierre e = entradaCobro(ConexionBD());
    e.ganchos.cajonCashDro
        = GanchoCajon([&] { return std::make_unique<CajonInmediato>([&] { para(1); }); });
    e.ganchos.escote = [&](CierreEnCurso &) {
        para(2);
        if (paso == 3) {
            test::avisaPadre('k');
            (void)test::esperaFichero(qEnvironmentVariable("KUZ_CAJON_SIGUE"));
        }
        return RespuestaGancho::sigue();
    };
    (void)CierraMesa(ConexionBD(), e);
    for (;;)
        pause();
}

// Department 1: cash (1) and card (2); tickets start at 100. Table 12 holds 14,50.
class CajonCierre : public test::DbTest
{
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_guardados = Param;
        m_hayGuardados = true;
        test::parametrosCobroEfectivo();
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, IVA, IdCodIVA, Tiquet, "
            "Albaran, SerieFS) VALUES (1, 'Restaurante', 10, 1, 100, 30, 'A1');"
            "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo) VALUES "
            "(1, 1, 'Efectivo', 0), (1, 2, 'Tarjeta', 1);"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, Por_Comida, "
            "Por_Bebida, Por_Otros, PrecioCoste, PrecioLibre) VALUES "
            "(1, 1, 'Menú', 0, 0, 0, 0, 0, 0);"
            "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, Codigo, Unidades, "
            "Importe, NoAplicaDto, Dto, DtoClub, N_Tiquet, Albaran, Edo) VALUES "
            "(1, '12', 1, 1, 1, 1, 10.0, 0, 0, 0, 0, 0, 'Abierta'), "
            "(1, '12', 2, 1, 1, 1, 4.5, 0, 0, 0, 0, 0, 'Abierta');"));
        test::writeIni("[Orbanza]\r\nEsperaCajonSegundos=1\r\n");
        ASSERT_TRUE(m_peticion.isValid() && m_copia.isValid());
    }
    void TearDown() override
    {
        if (m_hayGuardados)
            Param = m_guardados;
        EstadoCierre().aplica();
        test::DbTest::TearDown();
    }

    int entero(const QString &q)
    {
        auto r = db().scalar(q);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        return r.ok() ? r->toInt() : -1;
    }
    // The table as it stands: open lines, closed lines, the ticket counter.
    std::string mesa()
    {
        return QStringLiteral("abiertas %1, cerradas %2, contador %3")
            .arg(entero(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Mesa = '12'")))
            .arg(entero(QStringLiteral("SELECT COUNT(*) FROM Tira")))
            .arg(entero(QStringLiteral("SELECT Tiquet FROM Departamentos")))
            .toStdString();
    }
    QStringList errores()
    {
        QStringList r;
        auto filas = db().query(QStringLiteral(
            "SELECT CodigoError, Descripcion, Ticket FROM OperacionesErrores ORDER BY 1"));
        EXPECT_TRUE(filas.ok()) << filas.error().toStdString();
        if (filas.ok())
            for (const auto &f : *filas)
                r << QStringLiteral("%1|%2|%3")
                         .arg(f.value(0).toString(), f.value(1).toString(), f.value(2).toString());
        return r;
    }
    ResultadoCierre cierra(std::function<std::unique_ptr<charging::CajonCobro>()> fabrica,
        std::function<void(charging::CajonCobro *)> enCurso = {})
    {
        data::EntradaCierre e = entradaCobro(db());
        e.ganchos.cajonCashlogy = GanchoCajon(std::move(fabrica), std::move(enCurso));
        return CierraMesa(db(), e);
    }
    void respuesta(const char *ext, const char *mensaje, int importe = 1450, int pagado = 1450)
    {
        QFile f(QDir(m_peticion.path()).filePath(QStringLiteral("C100.") + ext));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("{\"VentaResponse\": [{\"MensajeError\": \"%1\", "
                               "\"ImporteTransaccion\": %2, \"ImportePagado\": %3}]}")
                    .arg(QString::fromLatin1(mensaje))
                    .arg(importe)
                    .arg(pagado)
                    .toUtf8());
    }

    QTemporaryDir m_peticion, m_copia, m_dir;
    TerminalParams m_guardados;
    bool m_hayGuardados = false;
};

TEST_P(CajonCierre, APaidSaleCloses)
{
    const auto r = cierra([&] { return cashlogy(m_peticion.path(), m_copia.path()); },
        [&](charging::CajonCobro *c) {
            if (c)
                QTimer::singleShot(50, [&] { respuesta("OK", "RESP:OK"); });
        });
    EXPECT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
    EXPECT_EQ(mesa(), "abiertas 0, cerradas 2, contador 101");
}

// No cash row: the machine is never asked.
TEST_P(CajonCierre, ACardChargeNeverTalksToTheMachine)
{
    bool pedido = false;
    data::EntradaCierre e = entradaCobro(db());
    e.desglose.filas[0].codigo = QStringLiteral("2");
    e.ganchos.cajonCashlogy = GanchoCajon([&] {
        pedido = true;
        return cashlogy(m_peticion.path(), m_copia.path());
    });
    EXPECT_EQ(CierraMesa(db(), e).tipo, ResultadoCierre::Cerrado);
    EXPECT_FALSE(pedido);
    EXPECT_TRUE(QDir(m_copia.path()).isEmpty());
}

// The cancel rolls the close back once; the answer the connector writes afterwards closes
// nothing.
TEST_P(CajonCierre, ALateAnswerAfterTheCancelClosesNothing)
{
    const auto r = cierra([&] { return cashlogy(m_peticion.path(), m_copia.path()); },
        [&](charging::CajonCobro *c) {
            if (c)
                QTimer::singleShot(50, c, [c] { c->cancela(); });
        });
    EXPECT_EQ(r.tipo, ResultadoCierre::Cancelado);
    respuesta("OK", "RESP:OK");
    QTest::qWait(200);
    EXPECT_EQ(mesa(), "abiertas 2, cerradas 0, contador 100");
    EXPECT_TRUE(errores().isEmpty());
}

// Each machine that never answers ends the close rolled back at the bound (one second here).
TEST_P(CajonCierre, ASilentMachineEndsRolledBackAtTheBound)
{
    QTcpServer conectorMudo;
    ASSERT_TRUE(conectorMudo.listen(QHostAddress::LocalHost));
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, conectorMudo.serverPort());
    ASSERT_TRUE(socket.waitForConnected(3000));
    ConectorCashlogy conector(&socket);
    test::HttpTestServer web;
    web.enqueue(cashDroOk("\"\""));
    web.enqueue(cashDroOk("77"));
    web.enqueue(cashDroOk("\"\""));
    web.reply(cashDroOk(kEnCurso));
    const std::pair<const char *, std::function<std::unique_ptr<charging::CajonCobro>()>> cajones[]
        = {
              { "Cashlogy files", [&] { return cashlogy(m_peticion.path(), m_copia.path()); } },
              { "Cashlogy socket",
                  [&] { return std::make_unique<CajonCashlogySocket>(conector); } },
              { "CashDro", [&] { return std::make_unique<CajonCashDro>(cashDro(web.url())); } },
          };
    for (const auto &[nombre, fabrica] : cajones) {
        SCOPED_TRACE(nombre);
        QElapsedTimer reloj;
        reloj.start();
        const auto r = cierra(fabrica);
        EXPECT_EQ(r.tipo, ResultadoCierre::Rehusado);
        EXPECT_TRUE(r.aviso.mensaje.contains(QStringLiteral("no ha terminado el cobro en 1 "
                                                            "segundos")))
            << r.aviso.mensaje.toStdString();
        EXPECT_GE(reloj.elapsed(), 900);
        EXPECT_EQ(mesa(), "abiertas 2, cerradas 0, contador 100");
        // The machine had the request: the sale is logged as unconfirmed for the
        // reconciliation.
        const QStringList filas = errores();
        ASSERT_EQ(filas.size(), 1) << filas.join(u'\n').toStdString();
        EXPECT_TRUE(filas[0].startsWith(QStringLiteral("%1|%1: cobro sin confirmar, pedido "
                                                       "14,50, tique 100, no cerrado.")
                                            .arg(QString::fromLatin1(nombre).section(u' ', 0, 0))))
            << filas[0].toStdString();
        EXPECT_TRUE(filas[0].endsWith(QStringLiteral("|100")));
        db().exec(QStringLiteral("DELETE FROM OperacionesErrores"));
    }
    // The connector never took the file request: it is withdrawn, so that it starts no sale
    // after the roll-back; its copy stays.
    EXPECT_FALSE(QFile::exists(QDir(m_peticion.path()).filePath(QStringLiteral("C100.azk"))));
    EXPECT_TRUE(QFile::exists(QDir(m_copia.path()).filePath(QStringLiteral("C100.azk"))));
}

// CashDro's polls through the close: one the machine leaves unanswered is asked again and the
// close commits when the machine reports the operation finished; polls that never get an answer
// are given up at the bound, the operation finished at the machine and never imported, the
// close rolled back and the sale logged as unconfirmed.
TEST_P(CajonCierre, CashDroPollsAreAskedAgainUntilTheBound)
{
    const QByteArray kTerminada = "\"{\\\"operation\\\":{\\\"state\\\":\\\"F\\\"}}\"";
    auto operaciones = [](const test::HttpTestServer &web) {
        QStringList r;
        for (const auto &q : web.requests())
            r << QString::fromLatin1(q.target)
                     .section(QStringLiteral("operation="), 1)
                     .section(u'&', 0, 0);
        return r.join(u' ').toStdString();
    };
    auto cajon = [](const test::HttpTestServer &web) {
        return [&web] {
            auto c = std::make_unique<CajonCashDro>(cashDro(web.url()));
            c->intervaloMs = 20;
            return std::unique_ptr<charging::CajonCobro>(std::move(c));
        };
    };
    {
        test::HttpTestServer web;
        for (const auto &r : { cashDroOk("\"\""), cashDroOk("77"), cashDroOk("\"\""),
                 cashDroOk(kEnCurso), test::HttpTestServer::closeWithoutAnswer(),
                 cashDroOk(kTerminada), cashDroOk("\"\"") })
            web.enqueue(r);
        const auto r = cierra(cajon(web));
        EXPECT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
        EXPECT_EQ(mesa(), "abiertas 0, cerradas 2, contador 101");
        EXPECT_EQ(operaciones(web),
            "doTest startOperation acknowledgeOperationId askOperation askOperation askOperation "
            "setoperationImported");
        EXPECT_TRUE(errores().isEmpty());
    }
    sql(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, "
                       "Codigo, Unidades, Importe, NoAplicaDto, Dto, DtoClub, N_Tiquet, Albaran, "
                       "Edo) VALUES (1, '12', 1, 1, 1, 1, 10.0, 0, 0, 0, 0, 0, 'Abierta'), "
                       "(1, '12', 2, 1, 1, 1, 4.5, 0, 0, 0, 0, 0, 'Abierta')"));
    test::HttpTestServer web;
    web.handler([](const test::HttpTestServer::Request &q) {
        if (q.target.contains("operation=askOperation&"))
            return test::HttpTestServer::closeWithoutAnswer();
        return cashDroOk("\"\"");
    });
    for (const auto &r :
        { cashDroOk("\"\""), cashDroOk("78"), cashDroOk("\"\""), cashDroOk(kEnCurso) })
        web.enqueue(r);
    const auto r = cierra(cajon(web));
    EXPECT_EQ(r.tipo, ResultadoCierre::Rehusado);
    EXPECT_TRUE(r.aviso.mensaje.contains(QStringLiteral("el importe puede estar en el cajón")))
        << r.aviso.mensaje.toStdString();
    EXPECT_EQ(mesa(), "abiertas 2, cerradas 2, contador 101");
    const std::string ops = operaciones(web);
    EXPECT_EQ(ops.find("setoperationImported"), std::string::npos) << ops;
    EXPECT_TRUE(ops.ends_with("askOperation finishOperation")) << ops;
    const QStringList filas = errores();
    ASSERT_EQ(filas.size(), 1);
    EXPECT_TRUE(filas[0].startsWith(
        QStringLiteral("CashDro|CashDro: cobro sin confirmar, pedido 14,50, tique 101, no cerrado. "
                       "El cajón CashDro no ha terminado el cobro en 1 segundos")))
        << filas[0].toStdString();
}

// The Cashlogy connector on a loopback socket: the terminal's end reads into `conector`, and
// the test answers on `lado`.
struct ConectorLocal
{
    QTcpServer servidor;
    QTcpSocket socket;
    QTcpSocket *lado = nullptr;
    ConectorCashlogy conector { &socket };

    bool conecta()
    {
        if (!servidor.listen(QHostAddress::LocalHost))
            return false;
        socket.connectToHost(QHostAddress::LocalHost, servidor.serverPort());
        if (!socket.waitForConnected(3000) || !servidor.waitForNewConnection(3000))
            return false;
        lado = servidor.nextPendingConnection();
        QObject::connect(
            &socket, &QTcpSocket::readyRead, [this] { conector.llegada(socket.readAll()); });
        return lado != nullptr;
    }
};

// The machine took money in a close that did not commit: a log row says how much, on which
// ticket. A close on an incomplete payment logs the same and commits.
TEST_P(CajonCierre, MoneyTakenIsLoggedForTheReconciliation)
{
    ConectorLocal local;
    ASSERT_TRUE(local.conecta());
    QTcpSocket *lado = local.lado;
    ConectorCashlogy &conector = local.conector;
    QObject::connect(lado, &QTcpSocket::readyRead, [&] {
        if (lado->readAll().startsWith("#C#100#12#1450#"))
            lado->write("#0#1000#0#0#");
    });
    const auto r = cierra([&] { return std::make_unique<CajonCashlogySocket>(conector); });
    EXPECT_EQ(r.tipo, ResultadoCierre::Fallido);
    EXPECT_TRUE(r.error.contains(
        QStringLiteral("Error operación Importe introducido en el cajón con el total del ticket")))
        << r.error.toStdString();
    EXPECT_EQ(mesa(), "abiertas 2, cerradas 0, contador 100");
    EXPECT_EQ(errores().join(u'\n').toStdString(),
        "Cashlogy|Cashlogy: cobrado 10,00, devuelto 0,00, tique 100, no cerrado. Error operación "
        "Importe introducido en el cajón con el total del ticket|100");

    db().exec(QStringLiteral("DELETE FROM OperacionesErrores"));
    const auto pagado = cierra([&] { return cashlogy(m_peticion.path(), m_copia.path()); },
        [&](charging::CajonCobro *c) {
            if (c)
                QTimer::singleShot(50, [&] { respuesta("NOK", "RESP:ERROR", 1450, 1000); });
        });
    EXPECT_EQ(pagado.tipo, ResultadoCierre::Cerrado) << pagado.error.toStdString();
    EXPECT_EQ(mesa(), "abiertas 0, cerradas 2, contador 101");
    EXPECT_EQ(errores().join(u'\n').toStdString(),
        "Cashlogy|Cashlogy: cobrado 10,00, devuelto 0,00, tique 100, IMPORTE PAGADO "
        "INCOMPLETO|100");
}

// The operator cancels the socket sale, and the connector's reply to the cancel shows the machine
// kept the ticket's cash: the close still rolls back, and the log row says how much was kept.
TEST_P(CajonCierre, MoneyKeptAfterTheSocketCancelIsLogged)
{
    ConectorLocal local;
    ASSERT_TRUE(local.conecta());
    QTcpSocket *lado = local.lado;
    ConectorCashlogy &conector = local.conector;
    QByteArray llegado;
    QObject::connect(lado, &QTcpSocket::readyRead, [&] {
        llegado += lado->readAll();
        if (llegado.endsWith("#!#"))
            lado->write("#0#2000#550#0#");
    });
    const auto r = cierra([&] { return std::make_unique<CajonCashlogySocket>(conector); },
        [&](charging::CajonCobro *c) {
            if (c)
                QTimer::singleShot(50, c, [c] { c->cancela(); });
        });
    EXPECT_EQ(r.tipo, ResultadoCierre::Fallido);
    EXPECT_TRUE(llegado.startsWith("#C#100#12#1450#")) << llegado.toStdString();
    EXPECT_EQ(mesa(), "abiertas 2, cerradas 0, contador 100");
    EXPECT_EQ(errores().join(u'\n').toStdString(),
        "Cashlogy|Cashlogy: cobrado 20,00, devuelto 5,50, tique 100, no cerrado. OPERACION "
        "CANCELADA|100");
}

// A terminal killed while its machine works: the table stays open whole, the counter as it was,
// and the Cashlogy request's copy in its folder.
TEST_P(CajonCierre, KillDuringEachMachinesWaitLeavesTheTableOpen)
{
    QTcpServer conectorMudo;
    ASSERT_TRUE(conectorMudo.listen(QHostAddress::LocalHost));
    test::HttpTestServer web;
    web.enqueue(cashDroOk("\"\""));
    web.enqueue(cashDroOk("77"));
    web.enqueue(cashDroOk("\"\""));
    web.reply(cashDroOk(kEnCurso));
    for (const char *cajon : { "ficheros", "socket", "cashdro" }) {
        SCOPED_TRACE(cajon);
        test::VariablesHijo v = test::variablesConexion(database().settings());
        v.emplaceBack(QByteArray("KUZ_CAJON"), QByteArray(cajon));
        v.emplaceBack(QByteArray("KUZ_CAJON_PETICION"), m_peticion.path().toUtf8());
        v.emplaceBack(QByteArray("KUZ_CAJON_COPIA"), m_copia.path().toUtf8());
        v.emplaceBack(
            QByteArray("KUZ_CAJON_PUERTO"), QByteArray::number(conectorMudo.serverPort()));
        v.emplaceBack(QByteArray("KUZ_CAJON_URL"), web.url().toUtf8());
        test::ProcesoHijo hijo({ kFiltroCajonHijo, QStringLiteral("--gtest_brief=1") }, v,
            m_dir.filePath(QString::fromLatin1(cajon)));
        ASSERT_TRUE(hijo.iniciado());
        ASSERT_EQ(hijo.esperaAviso(20000), 'g');
        // The machine has the request.
        QElapsedTimer reloj;
        reloj.start();
        auto pedido = [&] {
            if (qstrcmp(cajon, "ficheros") == 0)
                return QFile::exists(QDir(m_copia.path()).filePath(QStringLiteral("C100.azk")));
            if (qstrcmp(cajon, "socket") == 0) {
                if (conectorMudo.hasPendingConnections() || conectorMudo.waitForNewConnection(50))
                    if (QTcpSocket *s = conectorMudo.nextPendingConnection())
                        s->setParent(&conectorMudo), s->setObjectName(QStringLiteral("hijo"));
                for (QTcpSocket *s : conectorMudo.findChildren<QTcpSocket *>())
                    if (s->waitForReadyRead(50) || s->bytesAvailable() > 0)
                        return s->readAll().startsWith("#C#100#12#1450#");
                return false;
            }
            for (const auto &q : web.requests())
                if (q.target.contains("operation=askOperation"))
                    return true;
            return false;
        };
        while (!pedido() && reloj.elapsed() < 10000)
            QTest::qWait(20);
        EXPECT_LT(reloj.elapsed(), 10000);
        hijo.mata();
        EXPECT_EQ(mesa(), "abiertas 2, cerradas 0, contador 100");
        // The terminal starts again: the machine may hold the bill's cash, and says so once.
        auto avisos = ResuelveCobrosCajon(db());
        ASSERT_TRUE(avisos.ok()) << avisos.error().toStdString();
        ASSERT_EQ(avisos->size(), 1);
        EXPECT_TRUE(avisos->first().startsWith(
            QStringLiteral("El cajón %1 puede tener ya el efectivo de la mesa 12 (14,50 €, tique "
                           "100)")
                .arg(qstrcmp(cajon, "cashdro") == 0 ? QStringLiteral("CashDro")
                                                    : QStringLiteral("Cashlogy"))))
            << avisos->first().toStdString();
    }
    EXPECT_EQ(errores().size(), 3) << errores().join(u'\n').toStdString();
    EXPECT_TRUE(QFile::exists(QDir(m_copia.path()).filePath(QStringLiteral("C100.azk"))));
}

// kill -9 at each step of a close whose cash goes to a machine: the money the machine may hold
// is logged once for the reconciliation and told by the terminal's start, before the table is
// charged again; a close that committed leaves nothing to tell.
TEST_P(CajonCierre, AKillAtAnyStepOfAMachinesChargeLeavesItsCashOnRecordOnce)
{
    const auto almacen = test::abreNotasEnVuelo(db(), [&] { return secondConnection(); });
    Db &notas = *almacen;
    const auto notasQuedan = [&] {
        auto n = notas.scalar(QStringLiteral("SELECT COUNT(*) FROM CobrosCajonEnVuelo"));
        EXPECT_TRUE(n.ok()) << n.error().toStdString();
        return n.valueOr({}).toInt();
    };
    const struct
    {
        int paso;
        int registros;
    } casos[] = { { 1, 1 }, { 2, 1 }, { 3, 0 } };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.paso);
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM OperacionesErrores; UPDATE "
                           "Departamentos SET Tiquet = 100; DELETE FROM TiraAbierta; INSERT INTO "
                           "TiraAbierta (Departamento, Mesa, Secuencia, Categoria, Codigo, "
                           "Unidades, Importe, NoAplicaDto, Dto, DtoClub, N_Tiquet, Albaran, Edo) "
                           "VALUES (1, '12', 1, 1, 1, 1, 10.0, 0, 0, 0, 0, 0, 'Abierta'), (1, "
                           "'12', 2, 1, 1, 1, 4.5, 0, 0, 0, 0, 0, 'Abierta');"));
        const QString sigue = m_dir.filePath(QStringLiteral("sigue%1").arg(c.paso));
        test::VariablesHijo v = test::variablesConexion(database().settings());
        v.emplaceBack(QByteArray("KUZ_CAJON_NOTA"), QByteArray::number(c.paso));
        v.emplaceBack(QByteArray("KUZ_CAJON_SIGUE"), sigue.toUtf8());
        {
            test::ProcesoHijo hijo({ QStringLiteral("--gtest_filter=CajonNotaKillHijo.Entrada"),
                                       QStringLiteral("--gtest_brief=1") },
                v, m_dir.filePath(QStringLiteral("hijo%1").arg(c.paso)));
            ASSERT_TRUE(hijo.iniciado());
            ASSERT_EQ(hijo.esperaAviso(60000), 'k');
            if (c.paso == 3) {
                // The notes' store held: the child commits and cannot clear its note.
                platform::Transaction t(notas);
                ASSERT_TRUE(t.active()) << t.error().toStdString();
                if (notas.engine() == platform::Engine::PostgreSQL) {
                    ASSERT_TRUE(
                        notas
                            .exec(QStringLiteral("LOCK TABLE CobrosCajonEnVuelo IN EXCLUSIVE MODE"))
                            .ok());
                }
                QFile marca(sigue);
                ASSERT_TRUE(marca.open(QIODevice::WriteOnly));
                marca.close();
                QElapsedTimer reloj;
                reloj.start();
                while (entero(QStringLiteral("SELECT COUNT(*) FROM Tira")) == 0
                    && reloj.elapsed() < 30000)
                    QTest::qWait(5);
                hijo.mata();
            } else {
                hijo.mata();
            }
        }
        EXPECT_EQ(notasQuedan(), 1);

        auto avisos = ResuelveCobrosCajon(db());
        ASSERT_TRUE(avisos.ok()) << avisos.error().toStdString();
        int cobrados = 0;
        if (entero(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta")) > 0) {
            data::EntradaCierre e = entradaCobro(db());
            e.ganchos.cajonCashDro = GanchoCajon(
                [&] { return std::make_unique<CajonInmediato>([&] { ++cobrados; }); });
            const ResultadoCierre r = CierraMesa(db(), e);
            ASSERT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
            EXPECT_EQ(cobrados, 1);
        }
        const QStringList esperados = c.registros == 0
            ? QStringList()
            : QStringList { QStringLiteral(
                "El cajón CashDro puede tener ya el efectivo de la "
                "mesa 12 (14,50 €, tique 100): el terminal se detuvo "
                "mientras lo cobraba. Queda anotado para el cuadre del "
                "cajón; compruébelo antes de cobrar la mesa de nuevo.") };
        EXPECT_EQ(*avisos, esperados);
        const QStringList registros = errores();
        EXPECT_EQ(registros.size(), c.registros) << registros.join(u'\n').toStdString();
        if (c.registros == 1) {
            EXPECT_EQ(registros.first().toStdString(),
                "CashDro|CashDro: cobro sin confirmar, pedido 14,50, tique 100, mesa 12: el "
                "terminal se detuvo antes de cerrar|100");
        }
        EXPECT_EQ(mesa(), "abiertas 0, cerradas 2, contador 101");
        EXPECT_EQ(notasQuedan(), 0);
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM CobrosCajonCerrados")), 0);
        // Settled once: nothing more is told.
        auto despues = ResuelveCobrosCajon(db());
        ASSERT_TRUE(despues.ok()) << despues.error().toStdString();
        EXPECT_TRUE(despues->isEmpty());
    }
}

// Terminal T2 killed while its machine charged table 12, before its close committed: the table's
// next charge on this terminal tells that the machine may hold the bill's cash and logs it, once,
// before a machine is asked again; T2's start later tells and logs nothing more. A note of a
// terminal that runs is its own operation: the charge goes on and leaves it alone.
TEST_P(CajonCierre, AnotherTerminalsKilledChargeIsToldByTheTablesNextChargeOnce)
{
    const QString propio = cIDKuz;
    const auto vuelve = qScopeGuard([&] { cIDKuz = propio; });
    const auto almacen = test::abreNotasEnVuelo(db(), [&] { return secondConnection(); });
    const auto notasQuedan = [&] {
        auto n = almacen->scalar(QStringLiteral("SELECT COUNT(*) FROM CobrosCajonEnVuelo"));
        EXPECT_TRUE(n.ok()) << n.error().toStdString();
        return n.valueOr({}).toInt();
    };
    int cobrados = 0;
    const auto cobra = [&] {
        data::EntradaCierre e = entradaCobro(db());
        e.ganchos.cajonCashDro
            = GanchoCajon([&] { return std::make_unique<CajonInmediato>([&] { ++cobrados; }); });
        return CierraMesa(db(), e);
    };
    const QString aviso = QStringLiteral(
        "El cajón CashDro puede tener ya el efectivo de la mesa 12 (14,50 €, tique 100): el "
        "terminal T2 se detuvo mientras lo cobraba. Queda anotado para el cuadre del cajón; "
        "compruébelo antes de cobrar la mesa de nuevo.");
    const std::string registro = "CashDro|CashDro: cobro sin confirmar, pedido 14,50, tique 100, "
                                 "mesa 12: el terminal T2 se detuvo antes de cerrar|100";
    for (const int paso : { 1, 2 }) {
        SCOPED_TRACE(paso);
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM OperacionesErrores; UPDATE "
                           "Departamentos SET Tiquet = 100; DELETE FROM TiraAbierta; INSERT INTO "
                           "TiraAbierta (Departamento, Mesa, Secuencia, Categoria, Codigo, "
                           "Unidades, Importe, NoAplicaDto, Dto, DtoClub, N_Tiquet, Albaran, Edo) "
                           "VALUES (1, '12', 1, 1, 1, 1, 10.0, 0, 0, 0, 0, 0, 'Abierta'), (1, "
                           "'12', 2, 1, 1, 1, 4.5, 0, 0, 0, 0, 0, 'Abierta');"));
        cobrados = 0;
        test::VariablesHijo v = test::variablesConexion(database().settings());
        v.emplaceBack(QByteArray("KUZ_CAJON_NOTA"), QByteArray::number(paso));
        v.emplaceBack(QByteArray("KUZ_CAJON_TERMINAL"), QByteArray("T2"));
        {
            test::ProcesoHijo hijo({ QStringLiteral("--gtest_filter=CajonNotaKillHijo.Entrada"),
                                       QStringLiteral("--gtest_brief=1") },
                v, m_dir.filePath(QStringLiteral("t2-%1").arg(paso)));
            ASSERT_TRUE(hijo.iniciado());
            ASSERT_EQ(hijo.esperaAviso(60000), 'k');
            hijo.mata();
        }
        ASSERT_EQ(notasQuedan(), 1);
        ASSERT_EQ(mesa(), "abiertas 2, cerradas 0, contador 100");

        cIDKuz = QStringLiteral("1");
        const ResultadoCierre r = cobra();
        ASSERT_EQ(r.tipo, ResultadoCierre::Rehusado) << r.error.toStdString();
        EXPECT_EQ(r.aviso.titulo, kTituloCobroCajon);
        EXPECT_EQ(r.aviso.mensaje, aviso);
        EXPECT_EQ(cobrados, 0);
        EXPECT_EQ(mesa(), "abiertas 2, cerradas 0, contador 100");
        const ResultadoCierre otra = cobra();
        ASSERT_EQ(otra.tipo, ResultadoCierre::Cerrado) << otra.error.toStdString();
        EXPECT_EQ(cobrados, 1);
        EXPECT_EQ(mesa(), "abiertas 0, cerradas 2, contador 101");

        // T2 starts again.
        cIDKuz = QStringLiteral("T2");
        auto arranque = ResuelveCobrosCajon(db());
        ASSERT_TRUE(arranque.ok()) << arranque.error().toStdString();
        EXPECT_EQ(*arranque, QStringList());
        const QStringList registros = errores();
        ASSERT_EQ(registros.size(), 1) << registros.join(u'\n').toStdString();
        EXPECT_EQ(registros.first().toStdString(), registro);
        EXPECT_EQ(notasQuedan(), 0);
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM CobrosCajonCerrados")), 0);
    }

    // T2 runs, with a note of table 12 of its own.
    sql(QStringLiteral("DELETE FROM Tira; DELETE FROM OperacionesErrores; UPDATE Departamentos "
                       "SET Tiquet = 100; INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, "
                       "Categoria, Codigo, Unidades, Importe, NoAplicaDto, Dto, DtoClub, "
                       "N_Tiquet, Albaran, Edo) VALUES (1, '12', 1, 1, 1, 1, 14.5, 0, 0, 0, 0, 0, "
                       "'Abierta')"));
    terminal::SesionTerminal t2;
    ASSERT_TRUE(t2.toma(database().settings(), QStringLiteral("T2")).ok());
    ASSERT_TRUE(
        almacen
            ->exec(QStringLiteral("INSERT INTO CobrosCajonEnVuelo (Clave, IDKuz, Dpto, Mesa, "
                                  "Cajon, Reembolso, Ticket, Anulado, Albaran, Efectivo) VALUES "
                                  "('viva', 'T2', 1, '12', 'CashDro', 0, 100, 0, 0, 14.5)"))
            .ok());
    cIDKuz = QStringLiteral("1");
    cobrados = 0;
    const ResultadoCierre r = cobra();
    ASSERT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
    EXPECT_EQ(cobrados, 1);
    EXPECT_EQ(errores(), QStringList());
    EXPECT_EQ(notasQuedan(), 1);
}

// A note of a terminal no longer running is told by the table's next charge whether the table
// has lines or none; on PostgreSQL, where the close's own read counts the table's notes, a table
// with none asks the notes' connection nothing.
TEST_P(CajonCierre, TheTablesNotesAreAskedForOnlyWhereTheCloseFoundOne)
{
    const QString propio = cIDKuz;
    const auto vuelve = qScopeGuard([&] { cIDKuz = propio; });
    cIDKuz = QStringLiteral("1");
    // Opens the notes' store with its table, as a terminal's start does.
    auto arranque = ResuelveCobrosCajon(db());
    ASSERT_TRUE(arranque.ok()) << arranque.error().toStdString();
    auto notas = hotel::ConexionNotasEnVuelo(db());
    ASSERT_TRUE(notas.ok()) << notas.error().toStdString();
    const auto almacen = test::abreNotasEnVuelo(db(), [&] { return secondConnection(); });
    const QString aviso = QStringLiteral(
        "El cajón CashDro puede tener ya el efectivo de la mesa 12 (14,50 €, tique 100): el "
        "terminal T2 se detuvo mientras lo cobraba. Queda anotado para el cuadre del cajón; "
        "compruébelo antes de cobrar la mesa de nuevo.");
    const struct
    {
        const char *caso;
        bool lineas;
        // The terminal whose note the table holds, if any: another's that stopped is settled;
        // one this terminal's earlier run left is not the close's to settle (its start does it).
        const char *nota;
        ResultadoCierre::Tipo tipo;
        std::string mesa;
    } casos[] = {
        { "no note", true, nullptr, ResultadoCierre::Cerrado,
            "abiertas 0, cerradas 2, contador 101" },
        { "a note", true, "T2", ResultadoCierre::Rehusado,
            "abiertas 2, cerradas 0, contador 100" },
        { "a note, no line", false, "T2", ResultadoCierre::Rehusado,
            "abiertas 0, cerradas 0, contador 100" },
        { "this terminal's own note", true, "1", ResultadoCierre::Cerrado,
            "abiertas 0, cerradas 2, contador 101" },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraAbierta; DELETE FROM "
                           "OperacionesErrores; DELETE FROM CobrosCajonCerrados; UPDATE "
                           "Departamentos SET Tiquet = 100"));
        if (c.lineas)
            sql(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, "
                               "Categoria, Codigo, Unidades, Importe, NoAplicaDto, Dto, DtoClub, "
                               "N_Tiquet, Albaran, Edo) VALUES (1, '12', 1, 1, 1, 1, 10.0, 0, 0, "
                               "0, 0, 0, 'Abierta'), (1, '12', 2, 1, 1, 1, 4.5, 0, 0, 0, 0, 0, "
                               "'Abierta')"));
        ASSERT_TRUE(almacen->exec(QStringLiteral("DELETE FROM CobrosCajonEnVuelo")).ok());
        if (c.nota) {
            ASSERT_TRUE(almacen
                            ->exec(QStringLiteral(
                                       "INSERT INTO CobrosCajonEnVuelo (Clave, IDKuz, Dpto, Mesa, "
                                       "Cajon, Reembolso, Ticket, Anulado, Albaran, Efectivo) "
                                       "VALUES ('muerta', ?, 1, '12', 'CashDro', 0, 100, 0, 0, "
                                       "14.5)"),
                                { QString::fromLatin1(c.nota) })
                            .ok());
        }
        const bool rehusa = c.tipo == ResultadoCierre::Rehusado;
        const qint64 antes = (*notas)->roundTrips();
        const ResultadoCierre r = CierraMesa(db(), entradaCobro(db()));
        ASSERT_EQ(r.tipo, c.tipo) << r.error.toStdString();
        EXPECT_EQ(r.aviso.mensaje, rehusa ? aviso : QString());
        EXPECT_EQ(mesa(), c.mesa);
        EXPECT_EQ(errores().size(), rehusa ? 1 : 0);
        if (!rehusa && db().engine() == platform::Engine::PostgreSQL) {
            EXPECT_EQ((*notas)->roundTrips(), antes);
        }
    }
}

// A note this terminal could not clear (its log or its clearing failed) is told by the table's
// next charge, which asks the machine for nothing until the person has heard of it.
TEST_P(CajonCierre, AnUnsettledNoteIsToldByTheTablesNextCharge)
{
    PeticionCajon p;
    p.efectivo = eur("14,50");
    p.ticket = 100;
    p.departamento = 1;
    p.mesa = QStringLiteral("12");
    ASSERT_TRUE(AnotaCobroCajon(db(), QStringLiteral("CashDro"), p).ok());
    int cobrados = 0;
    const auto cobra = [&] {
        data::EntradaCierre e = entradaCobro(db());
        e.ganchos.cajonCashDro
            = GanchoCajon([&] { return std::make_unique<CajonInmediato>([&] { ++cobrados; }); });
        return CierraMesa(db(), e);
    };
    const ResultadoCierre r = cobra();
    ASSERT_EQ(r.tipo, ResultadoCierre::Rehusado) << r.error.toStdString();
    EXPECT_EQ(r.aviso.titulo, kTituloCobroCajon);
    EXPECT_TRUE(r.aviso.mensaje.startsWith(
        QStringLiteral("El cajón CashDro puede tener ya el efectivo de la mesa 12 (14,50 €")))
        << r.aviso.mensaje.toStdString();
    EXPECT_EQ(cobrados, 0);
    EXPECT_EQ(mesa(), "abiertas 2, cerradas 0, contador 100");
    EXPECT_EQ(errores().size(), 1);
    EXPECT_FALSE(HayCobrosCajonPendientes());
    const ResultadoCierre otra = cobra();
    ASSERT_EQ(otra.tipo, ResultadoCierre::Cerrado) << otra.error.toStdString();
    EXPECT_EQ(cobrados, 1);
    EXPECT_EQ(errores().size(), 1);
}

// A close the machine did not pay, and one that rolled back after it paid: the note goes with
// the close's own log row, and the machine's money left by the roll-back is logged.
TEST_P(CajonCierre, AMachinesNoteEndsWithTheCloseWhateverItsEnd)
{
    const auto almacen = test::abreNotasEnVuelo(db(), [&] { return secondConnection(); });
    // Paid, then a later step refuses: the money stays in the machine.
    data::EntradaCierre e = entradaCobro(db());
    e.ganchos.cajonCashDro = GanchoCajon([] { return std::make_unique<CajonInmediato>(); });
    e.ganchos.escote = [](CierreEnCurso &) { return falloGancho(QStringLiteral("sin escote")); };
    const ResultadoCierre r = CierraMesa(db(), e);
    EXPECT_EQ(r.tipo, ResultadoCierre::Fallido);
    EXPECT_EQ(mesa(), "abiertas 2, cerradas 0, contador 100");
    EXPECT_EQ(errores().join(u'\n').toStdString(),
        "|sin escote|100\nCashDro|CashDro: cobrado 14,50, devuelto 0,00, tique 100, no "
        "cerrado. sin escote|100");
    auto n = almacen->scalar(QStringLiteral("SELECT COUNT(*) FROM CobrosCajonEnVuelo"));
    ASSERT_TRUE(n.ok()) << n.error().toStdString();
    EXPECT_EQ(n->toInt(), 0);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM CobrosCajonCerrados")), 0);
    auto despues = ResuelveCobrosCajon(db());
    ASSERT_TRUE(despues.ok()) << despues.error().toStdString();
    EXPECT_TRUE(despues->isEmpty());
}

// A notes' file an earlier version made beside an SQLite database, its table without the
// columns of a note's document: the next note takes them and names its document, which a
// cancellation's or a modification's settling looks it up by.
TEST_P(CajonCierre, ANotesFileOfAnEarlierVersionTakesTheDocumentsColumns)
{
    if (isPostgres())
        GTEST_SKIP() << "PostgreSQL keeps the notes in the database, whose schema files add them";
    const auto almacen = test::abreNotasEnVuelo(db(), [&] { return secondConnection(); });
    ASSERT_TRUE(almacen->exec(QStringLiteral("DROP TABLE IF EXISTS CobrosCajonEnVuelo")).ok());
    ASSERT_TRUE(
        almacen
            ->exec(QStringLiteral(
                "CREATE TABLE CobrosCajonEnVuelo (Clave VARCHAR(40) NOT NULL PRIMARY KEY, IDKuz "
                "VARCHAR(50), Dpto INTEGER, Mesa VARCHAR(20), Cajon VARCHAR(20), Reembolso "
                "SMALLINT, Ticket INTEGER, Anulado INTEGER, Albaran INTEGER, Efectivo "
                "NUMERIC(19,4), Fecha TIMESTAMP)"))
            .ok());
    PeticionCajon p;
    p.tipo = PeticionCajon::Reembolso;
    p.efectivo = eur("11,00");
    p.ticket = 20;
    p.anulado = 3;
    p.departamento = 2;
    p.documento = QStringLiteral("#T2/FS1-3");
    const auto clave = AnotaCobroCajon(db(), QStringLiteral("Cashlogy"), p);
    ASSERT_TRUE(clave.ok()) << clave.error().toStdString();
    auto f = almacen->first(
        QStringLiteral("SELECT Documento, Modificado FROM CobrosCajonEnVuelo WHERE Clave = ?"),
        { *clave });
    ASSERT_TRUE(f.ok() && f->has_value());
    EXPECT_EQ((*f)->value(0).toString(), p.documento);
    EXPECT_EQ((*f)->value(1).toInt(), 0);
    BorraCobroCajon(db(), *clave);
}

KUZ_INSTANTIATE_DB_TEST(CajonCierre);

} // namespace
