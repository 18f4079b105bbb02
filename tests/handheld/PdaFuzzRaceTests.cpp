// Malformed frames by the hundred thousand, and two terminals racing on one table's dishes.
#include "SitioPDA.h"

#include "charging/cierre/CierreMesaCobro.h"
#include "closing/CierreXZ.h"
#include "closing/PeticionCierre.h"
#include "handheld/CobroRemoto.h"
#include "handheld/CuentaRemota.h"
#include "hotel/ApuntesEnVuelo.h"
#include "hotel/EnlaceHotel.h"
#include "platform/db/Db.h"
#include "printing/cocina/EnvioCocina.h"
#include "printing/page/ImpresionPagina.h"
#include "printing/page/RegistroPagina.h"
#include "support/ClientePDA.h"
#include "support/EnlaceHotelFalso.h"
#include "support/MiddlewareVerifactuFalso.h"
#include "support/PeticionZ.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDeadlineTimer>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QTcpSocket>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <random>
#include <thread>
#include <vector>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::handheld;
using kuz::test::ClientePDA;
using kuz::test::tramaPDA;

namespace {

// Frames no well-behaved handheld sends: junk without field marks, stray STX and ETX, unknown
// or lower-case letters, frames over the bound or cut short, and waiters that are not numbers
// or not on the staff. None of them may touch a table.
class Generador
{
public:
    explicit Generador(unsigned semilla)
        : m_rng(semilla)
    { }

    QByteArray trama()
    {
        // Frames above the bound close their connection and drop what followed: a few only.
        if (entre(0, 199) == 0)
            return tramaPDA(
                QByteArray(1, letraBuena()) + QByteArray(size_t(entre(8200, 9000)), 'x'));
        switch (entre(0, 8)) {
        case 0:
            return basura(entre(1, 40));
        case 1:
            return QByteArray(1, '\x02') + basura(entre(0, 20));
        case 2:
            return basura(entre(0, 10)) + QByteArray(1, '\x03');
        case 3:
            return tramaPDA(QByteArray(1, letraMala()) + campos());
        case 4:
            return tramaPDA(QByteArray(1, letraBuena()) + campos());
        case 5:
            return tramaPDA(
                QByteArray(1, letraBuena()) + QByteArray(size_t(entre(100, 2000)), 'x'));
        case 6: {
            const QByteArray t = tramaPDA(QByteArray(1, letraBuena()) + campos());
            return t.left(entre(1, int(t.size()) - 1));
        }
        case 7:
            return tramaPDA(basura(entre(0, 3)) + QByteArray(1, letraBuena()) + campos());
        default:
            return QByteArray(size_t(entre(1, 5)), '\x02')
                + QByteArray(size_t(entre(1, 5)), '\x03');
        }
    }

    int entre(int a, int b) { return std::uniform_int_distribution<int>(a, b)(m_rng); }

private:
    QByteArray basura(int n)
    {
        // No "|" and no digits: junk never reads as a waiter of the staff.
        static const char kAlfabeto[] = "abcdefghijklmnopqrstuvwxyzABDEGHIJKLNOPQRSUVWXYZ \t\r\n"
                                        "\x80\x81\x9d\xe9\xf1\xff.,;:-_#";
        QByteArray out;
        for (int i = 0; i < n; ++i)
            out.append(kAlfabeto[entre(0, int(sizeof(kAlfabeto)) - 2)]);
        return out;
    }
    char letraBuena() { return "TFC"[entre(0, 2)]; }
    char letraMala() { return "tfczZMAXq"[entre(0, 8)]; }
    QByteArray campos()
    {
        static const char *const kCamareros[]
            = { "x", "999", "-1", "0", "6", "", "5a", "99999", "3.5" };
        QByteArray c = "|" + QByteArray(kCamareros[entre(0, 8)]) + "|1|3|4|";
        if (entre(0, 1))
            c += "12.50|0|12.50|1|";
        return c;
    }

    std::mt19937 m_rng;
};

class PdaFuzz : public test::SitioPDA
{
};

TEST_P(PdaFuzz, MalformedFramesChangeNothingAndAGoodFrameIsAnsweredAfterwards)
{
    const unsigned semilla = unsigned(std::random_device {}());
    SCOPED_TRACE("semilla " + std::to_string(semilla));
    int enviados = 0;
    ComandosPDA c = comandosReales();
    // What reaches a command must be a well-formed frame of a staff waiter.
    int aCierre = 0;
    c.cobro = [&](const QString &, const CobroPDA &f) {
        ++aCierre;
        return CobroRemoto(f);
    };
    ASSERT_TRUE(arranca(c, ajustes()));
    const QString antes = sumaTablas();

    Generador g(semilla);
    std::vector<std::unique_ptr<ClientePDA>> clientes(4);
    auto reconecta = [&](size_t i) {
        clientes[i] = std::make_unique<ClientePDA>();
        return clientes[i]->conecta(puerto());
    };
    for (size_t i = 0; i < clientes.size(); ++i)
        ASSERT_TRUE(reconecta(i));
    constexpr int kTramas = 100000;
    while (enviados < kTramas) {
        const size_t i = size_t(g.entre(0, int(clientes.size()) - 1));
        if (clientes[i]->socket.state() != QAbstractSocket::ConnectedState) {
            ASSERT_TRUE(reconecta(i)) << "semilla " << semilla;
        }
        QByteArray lote;
        const int n = g.entre(1, 6);
        for (int k = 0; k < n && enviados < kTramas; ++k, ++enviados)
            lote += g.trama();
        clientes[i]->envia(lote);
        if (enviados % 64 < n)
            QTest::qWait(0);
    }
    // A harmless order (a table with no lines) on each connection still open: its answer
    // comes only after every frame sent before it was handled.
    for (auto &cl : clientes) {
        if (cl->socket.state() != QAbstractSocket::ConnectedState)
            continue;
        cl->envia(tramaPDA("C|5|1|999|1|"));
        // Unless the server closed it meanwhile, for a frame above the bound.
        QByteArray r;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                r += cl->socket.readAll();
                return r.size() >= 2 || cl->socket.state() != QAbstractSocket::ConnectedState;
            },
            30000));
        if (cl->socket.state() == QAbstractSocket::ConnectedState) {
            EXPECT_EQ(r, QByteArray("OK")) << "semilla " << semilla;
        }
    }
    EXPECT_EQ(aCierre, 0) << "semilla " << semilla;
    EXPECT_EQ(sumaTablas(), antes) << "semilla " << semilla;

    ClientePDA bueno;
    ASSERT_TRUE(bueno.conecta(puerto()));
    bueno.envia(tramaPDA("C|5|1|3|4|"));
    EXPECT_EQ(bueno.recibe(8000, 2), QByteArray("OK")) << "semilla " << semilla;
}

KUZ_INSTANTIATE_DB_TEST(PdaFuzz);

class PdaRace : public test::SitioPDA
{
protected:
    // Twenty kitchen dishes, one product each, on table 40.
    QStringList mesaDePlatos()
    {
        QStringList nombres;
        for (int i = 0; i < 20; ++i) {
            const QString n = QStringLiteral("Plato%1X").arg(i, 2, 10, QChar(u'0'));
            nombres << n;
            sql(QStringLiteral(
                "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, "
                "Comensales, Categoria, Codigo, N_Tiquet, Camarero, Orden, Unidades, "
                "Importe, \"Desc\", Fecha, Hora, Edo, IDKuz, Moneda, Tarifa, "
                "nMesaOrden) VALUES (1, '40', %1, 2, 1, 101, 0, 2, 1, 1, 8.5, '%2', "
                "'2024-11-04', '21:05:00', 'Abierta', '1', 'EUR', 'N', 40)")
                    .arg(i + 1)
                    .arg(n));
        }
        return nombres;
    }

    // How many times each dish was printed on `impresora`, over every job.
    std::vector<int> vecesImpreso(
        const QStringList &nombres, const QString &impresora = QStringLiteral("Impresora Cocina"))
    {
        std::vector<int> out(size_t(nombres.size()), 0);
        for (const QByteArray &job : trabajos(impresora))
            for (int i = 0; i < nombres.size(); ++i)
                out[size_t(i)] += int(job.count(nombres[i].toLatin1()));
        return out;
    }
};

// The kitchen key of a terminal sharing this one's queue claims on a connection of its own while
// the handheld's orders run here. Each dish is claimed once; its tickets (the kitchen's and the
// pass's all-items one) print once, the key's ones from the queue at the handheld's next order.
TEST_P(PdaRace, AHandheldAndTheKitchenKeyPrintEachDishOnce)
{
    const QStringList nombres = mesaDePlatos();
    ASSERT_TRUE(arranca());
    ClientePDA h;
    ASSERT_TRUE(h.conecta(puerto()));

    printing::ContextoComanda ctx;
    ctx.dpto = 1;
    ctx.mesa = QStringLiteral("40");
    ctx.camarero = QStringLiteral("2");
    const auto datos = printing::LeeDatosComanda(ctx);
    ASSERT_TRUE(datos.ok());
    std::vector<qlonglong> suyas;
    QStringList fallos;
    std::thread t([&] {
        platform::Db suya;
        if (!database().open(suya).ok()) {
            fallos << suya.lastError().describe();
            return;
        }
        for (int i = 0; i < 5; ++i) {
            const auto p = printing::PreparaComanda(suya, ctx, *datos);
            if (!p.ok())
                fallos << p.error();
            else
                suyas.insert(suyas.end(), p->lineas.begin(), p->lineas.end());
        }
        suya.close();
    });
    QByteArray respuestas;
    for (int i = 0; i < 5; ++i) {
        h.envia(tramaPDA("C|5|1|40|2|"));
        respuestas += h.recibe(8000, 2);
    }
    t.join();
    EXPECT_TRUE(fallos.isEmpty()) << fallos.join(u'\n').toStdString();
    EXPECT_EQ(respuestas.count("OK"), 5);
    h.envia(tramaPDA("C|5|1|40|2|"));
    EXPECT_EQ(h.recibe(8000, 2), QByteArray("OK"));

    const auto n = db().scalar(QStringLiteral(
        "SELECT COUNT(*) FROM TiraAbierta WHERE Mesa = '40' AND COALESCE(lImpreso, 0) = 0"));
    EXPECT_EQ(n.valueOr({}).toInt(), 0);
    EXPECT_EQ(vecesImpreso(nombres), std::vector<int>(size_t(nombres.size()), 1));
    EXPECT_EQ(vecesImpreso(nombres, QStringLiteral("Impresora Pase")),
        std::vector<int>(size_t(nombres.size()), 1));
}

TEST_P(PdaRace, TwoHandheldsPrintEachDishOnce)
{
    const QStringList nombres = mesaDePlatos();
    ASSERT_TRUE(arranca());
    ClientePDA a, b;
    ASSERT_TRUE(a.conecta(puerto()));
    ASSERT_TRUE(b.conecta(puerto()));
    a.envia(tramaPDA("C|5|1|40|2|"));
    b.envia(tramaPDA("C|2|1|40|2|"));
    EXPECT_EQ(a.recibe(8000, 2), QByteArray("OK"));
    EXPECT_EQ(b.recibe(8000, 2), QByteArray("OK"));
    EXPECT_EQ(vecesImpreso(nombres), std::vector<int>(size_t(nombres.size()), 1));
    EXPECT_EQ(vecesImpreso(nombres, QStringLiteral("Impresora Pase")),
        std::vector<int>(size_t(nombres.size()), 1));
}

TEST_P(PdaRace, AChargeDuringTheScreensCloseRunsAfterIt)
{
    bool enTransaccion = true;
    int llamadas = 0;
    ComandosPDA c = comandosReales();
    c.cobro = [&](const QString &, const CobroPDA &f) {
        return CobroRemoto(f,
            [&](int, int, const QString &, int &, platform::Importe &, platform::Importe &,
                const charging::PagosHandheld &) {
                ++llamadas;
                enTransaccion = ConexionBD().inTransaction();
                return true;
            });
    };
    ASSERT_TRUE(arranca(c, ajustes()));
    ClientePDA h;
    ASSERT_TRUE(h.conecta(puerto()));
    {
        platform::Transaction t(ConexionBD());
        ASSERT_TRUE(t.active());
        ASSERT_TRUE(ConexionBD()
                        .exec(QStringLiteral("UPDATE TiraAbierta SET lImpreso = 1 WHERE "
                                             "Mesa = '3'"))
                        .ok());
        h.envia(tramaPDA("F|5|1|3|4|10|0|10|1|"));
        EXPECT_EQ(h.recibe(300, 2), QByteArray());
        EXPECT_EQ(llamadas, 0);
        ASSERT_TRUE(t.commit().ok());
    }
    EXPECT_EQ(h.recibe(3000, 2), QByteArray("OK"));
    EXPECT_EQ(llamadas, 1);
    EXPECT_FALSE(enTransaccion);
}

// A handheld on another machine: blocking waits on a thread of its own, so that the test's
// thread (the terminal's) can stay busy meanwhile.
struct HandheldAparte
{
    // Sends each frame once the answer of the one before came, each answer kept.
    static std::unique_ptr<QThread> envia(
        quint16 puerto, QList<QByteArray> tramas, QList<QByteArray> &respuestas)
    {
        return std::unique_ptr<QThread>(QThread::create([puerto, tramas, &respuestas] {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, puerto);
            if (!s.waitForConnected(3000))
                return;
            for (const QByteArray &t : tramas) {
                s.write(tramaPDA(t));
                s.waitForBytesWritten(3000);
                QByteArray r;
                QDeadlineTimer plazo(15000);
                while (r.size() < 2 && !plazo.hasExpired())
                    if (s.waitForReadyRead(int(plazo.remainingTime())))
                        r += s.readAll();
                respuestas << r;
            }
        }));
    }
};

// The terminal's thread busy (a Z, a listing), running no event: a handheld's kitchen order and
// another handheld's bill are read, run and answered meanwhile, each on a worker and its own
// connection.
TEST_P(PdaRace, AnOrderAndABillAreAnsweredWhileTheTerminalIsBusy)
{
    const QStringList nombres = mesaDePlatos();
    ASSERT_TRUE(arranca());
    QList<QByteArray> comanda, cuenta;
    auto a = HandheldAparte::envia(puerto(), { "C|5|1|40|2|" }, comanda);
    auto b = HandheldAparte::envia(puerto(), { "T|5|1|12|" }, cuenta);
    a->start();
    b->start();
    QDeadlineTimer plazo(15000);
    while (!(a->isFinished() && b->isFinished()) && !plazo.hasExpired())
        QThread::msleep(10);
    EXPECT_TRUE(a->isFinished());
    EXPECT_TRUE(b->isFinished());
    a->wait();
    b->wait();
    EXPECT_EQ(comanda, QList<QByteArray>({ "OK" }));
    EXPECT_EQ(cuenta, QList<QByteArray>({ "OK" }));
    EXPECT_EQ(vecesImpreso(nombres), std::vector<int>(size_t(nombres.size()), 1));
    EXPECT_EQ(trabajos(QStringLiteral("Impresora Tickets")).size(), 1);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return registro().contains(QStringLiteral("ENVIADO: OK")); }, 3000))
        << registro().join(u'\n').toStdString();
}

// The screen shows department 2, in pesetas, and prints its table's bill on the terminal's
// thread again and again while a handheld has department 1's table, in euros, billed on a worker
// meanwhile: every bill is whole in its own department's currency with its own lines and header
// detail (department 1 prints the site's detail lines, department 2 none), and the screen's
// currency is what the screen set.
TEST_P(PdaRace, AHandheldsBillAndTheScreensBillAtOnceEachKeepTheirOwnCurrencyAndLines)
{
    sql(QStringLiteral(
        "UPDATE Departamentos SET Moneda = 'PTA', TieneImpLaser = 0 WHERE IdDepartamento = 2;"
        "UPDATE Departamentos SET TieneImpLaser = 0, DetalleCabeceraTicket = 1 WHERE "
        "IdDepartamento = 1;"
        "UPDATE Departamentos SET DetalleCabeceraTicket = 0 WHERE IdDepartamento = 2;"
        "UPDATE Configuracion SET LinDetalleTicket0 = 'Detalle de la casa';"
        "DELETE FROM Impresoras WHERE IdCodigoImpresora = 2 AND Impresora = 'Impresora Barra';"
        "INSERT INTO Impresoras (IdCodigoImpresora, Impresora, Copias, Lineas, Inicializar, "
        "Tamaño, Corte) SELECT 2, 'Impresora Barra', 1, 40, Inicializar, Tamaño, Corte FROM "
        "Impresoras WHERE IdCodigoImpresora = 1 AND Impresora = 'Impresora Tickets';"
        "UPDATE Impresoras SET Lineas = 40 WHERE IdCodigoImpresora = 1;"
        "UPDATE TiraAbierta SET Edo = 'Abierta', N_Tiquet = 0 WHERE Mesa = '7';"
        "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, Categoria, Codigo, "
        "Unidades, Importe, \"Desc\", Edo, N_Tiquet, Albaran, Camarero, Moneda, DtoClub, Dto) "
        "VALUES (2, 'B9', 1, 1, 1, 101, 2, 1500, 'Cerveza', 'Abierta', 0, 0, 7, 'PTA', 0, 0)"));
    ASSERT_TRUE(arranca());
    const QString pantalla = cMonedaDpto;
    const auto vuelve = qScopeGuard([&] { cMonedaDpto = pantalla; });
    cMonedaDpto = QStringLiteral("PTA");

    QList<QByteArray> tramas;
    for (int i = 0; i < 6; ++i)
        tramas << "T|5|1|7|";
    QList<QByteArray> respuestas;
    auto h = HandheldAparte::envia(puerto(), tramas, respuestas);
    h->start();
    CabeceraPDA barra;
    barra.camarero = 7;
    barra.departamento = 2;
    barra.mesa = QStringLiteral("B9");
    int dePantalla = 0;
    QDeadlineTimer plazo(60000);
    while ((dePantalla < 2 || !h->isFinished()) && !plazo.hasExpired()) {
        bool nif = false;
        EXPECT_TRUE(CuentaRemota(barra, nif).ok) << avisos.join(u'\n').toStdString();
        ++dePantalla;
        EXPECT_EQ(cMonedaDpto, QStringLiteral("PTA"));
    }
    h->wait();
    EXPECT_EQ(respuestas, QList<QByteArray>(tramas.size(), "OK"));

    const auto deMano = trabajos(QStringLiteral("Impresora Tickets"));
    ASSERT_EQ(deMano.size(), tramas.size());
    for (const QByteArray &t : deMano) {
        EXPECT_TRUE(t.contains("Pollo al ajillo")) << t.toStdString();
        EXPECT_TRUE(t.contains("Total Euros I.V.A.10 Inc:")) << t.toStdString();
        EXPECT_TRUE(t.contains("38,80")) << t.toStdString();
        EXPECT_TRUE(t.contains("Detalle de la casa")) << t.toStdString();
        EXPECT_FALSE(t.contains("Cerveza")) << t.toStdString();
        EXPECT_FALSE(t.contains("Pts.")) << t.toStdString();
    }
    const auto deBarra = trabajos(QStringLiteral("Impresora Barra"));
    ASSERT_EQ(deBarra.size(), dePantalla);
    test::guardaArtefacto(QStringLiteral("ImprimePreTicketPDA-pesetas.txt"), deBarra[0]);
    for (const QByteArray &t : deBarra) {
        EXPECT_TRUE(t.contains("Cerveza")) << t.toStdString();
        EXPECT_TRUE(t.contains("Pts.")) << t.toStdString();
        EXPECT_TRUE(t.contains("3.000")) << t.toStdString();
        EXPECT_FALSE(t.contains("Pollo")) << t.toStdString();
        EXPECT_FALSE(t.contains("Euros")) << t.toStdString();
        EXPECT_FALSE(t.contains("Detalle de la casa")) << t.toStdString();
    }
}

// The screen books dishes on the table, one transaction each on the terminal's connection, while
// a handheld sends order after order for it from a worker: every dish prints once, none is left
// unsent and none twice.
TEST_P(PdaRace, TheScreenBooksWhileAHandheldOrdersTheSameTable)
{
    QStringList nombres = mesaDePlatos();
    ASSERT_TRUE(arranca());
    QList<QByteArray> tramas;
    for (int i = 0; i < 12; ++i)
        tramas << "C|5|1|40|2|";
    QList<QByteArray> respuestas;
    auto h = HandheldAparte::envia(puerto(), tramas, respuestas);
    h->start();
    for (int i = 0; i < 30; ++i) {
        const QString n = QStringLiteral("Reserva%1X").arg(i, 2, 10, QChar(u'0'));
        nombres << n;
        platform::Transaction t(ConexionBD());
        ASSERT_TRUE(t.active()) << t.error().toStdString();
        const auto r = ConexionBD().exec(
            QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, "
                           "Categoria, Codigo, N_Tiquet, Camarero, Orden, Unidades, Importe, "
                           "\"Desc\", Fecha, Hora, Edo, IDKuz, Moneda, Tarifa, nMesaOrden, "
                           "lImpreso) VALUES (1, '40', ?, 2, 1, 101, 0, 2, 1, 1, 8.5, ?, "
                           "'2024-11-04', '21:05:00', 'Abierta', '1', 'EUR', 'N', 40, 0)"),
            { 21 + i, n });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        ASSERT_TRUE(t.commit().ok());
        QThread::msleep(3);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return h->isFinished(); }, 60000));
    h->wait();
    EXPECT_EQ(respuestas, QList<QByteArray>(tramas.size(), "OK"));
    // The dishes booked after the handheld's last order go with the next one.
    ClientePDA ultimo;
    ASSERT_TRUE(ultimo.conecta(puerto()));
    ultimo.envia(tramaPDA("C|5|1|40|2|"));
    EXPECT_EQ(ultimo.recibe(8000, 2), QByteArray("OK"));

    const auto n = db().scalar(QStringLiteral(
        "SELECT COUNT(*) FROM TiraAbierta WHERE Mesa = '40' AND COALESCE(lImpreso, 0) = 0"));
    EXPECT_EQ(n.valueOr({}).toInt(), 0);
    EXPECT_EQ(vecesImpreso(nombres), std::vector<int>(size_t(nombres.size()), 1));
}

// Holds a worker's way out, as a loaded machine may: a thread's own objects go last to first,
// so this one, made by the order, goes before the worker's connection.
std::atomic<bool> g_sueltaObreros { false };
std::atomic<int> g_obrerosFrenados { 0 };
struct FrenoSalida
{
    FrenoSalida() { ++g_obrerosFrenados; }
    ~FrenoSalida()
    {
        QDeadlineTimer plazo(10000);
        while (!g_sueltaObreros.load() && !plazo.hasExpired())
            QThread::msleep(1);
        --g_obrerosFrenados;
    }
};

// A page printer that counts those alive, as a worker's bill leaves one on its thread.
std::atomic<int> g_hojasVivas { 0 };
struct HojaContada : printing::RegistroPagina
{
    HojaContada() { ++g_hojasVivas; }
    ~HojaContada() override { --g_hojasVivas; }
};

// The server stopped while its workers are mid-order, their threads slow to go: every worker's
// connection (its own, that of the hotel's notes) and page printer is gone by the time the stop
// returns, not later on its thread's way out, where it would meet the next test's database or
// the end of the process.
TEST_P(PdaRace, AStopWhileWorkersAreMidOrderLeavesNoConnectionOpen)
{
    mesaDePlatos();
    QStringList antes = QSqlDatabase::connectionNames();
    antes.sort();
    g_sueltaObreros = false;
    ComandosPDA c = comandosReales();
    const auto comanda = c.comanda;
    c.comanda = [comanda](const CabeceraPDA &h) {
        // Made before the brake, so that a thread_local one would go after it.
        if (!hotel::ConexionNotasEnVuelo(ConexionBD()).ok())
            ADD_FAILURE() << "sin conexión de las notas";
        if (!printing::ObjImpresion)
            printing::ObjImpresion = std::make_unique<HojaContada>();
        thread_local FrenoSalida freno;
        return comanda(h);
    };
    ASSERT_TRUE(arranca(c, ajustes()));
    std::vector<std::unique_ptr<ClientePDA>> handhelds;
    for (int i = 0; i < 4; ++i) {
        handhelds.push_back(std::make_unique<ClientePDA>());
        ASSERT_TRUE(handhelds.back()->conecta(puerto()));
        handhelds.back()->envia(tramaPDA("C|5|1|40|2|"));
    }
    for (auto &h : handhelds)
        EXPECT_EQ(h->recibe(8000, 2), QByteArray("OK"));
    // The next orders are stopped wherever they are.
    for (auto &h : handhelds)
        h->envia(tramaPDA("C|5|1|40|2|"));
    server->para();
    QStringList despues = QSqlDatabase::connectionNames();
    despues.sort();
    const int hojas = g_hojasVivas.load();
    g_sueltaObreros = true;
    EXPECT_TRUE(QTest::qWaitFor([] { return g_obrerosFrenados.load() == 0; }, 15000));
    EXPECT_EQ(despues.join(u' ').toStdString(), antes.join(u' ').toStdString());
    EXPECT_EQ(hojas, 0);
}

KUZ_INSTANTIATE_DB_TEST(PdaRace);

// A handheld's charge on the server's workers and the screen's, at once.
class PdaCobroRace : public PdaRace
{
protected:
    int entero(const QString &consulta, const QVariantList &v = {})
    {
        const auto n = db().scalar(consulta, v);
        EXPECT_TRUE(n.ok()) << n.error().toStdString();
        return n.valueOr({}).toInt();
    }
    platform::Importe totalMesa(const QString &mesa)
    {
        const auto t = db().scalar(QStringLiteral("SELECT SUM(Unidades * Importe) FROM "
                                                  "TiraAbierta WHERE Departamento = 1 AND "
                                                  "Mesa = ?"),
            { mesa });
        EXPECT_TRUE(t.ok()) << t.error().toStdString();
        return platform::Importe::fromVariant(t.valueOr({})).valueOr({});
    }
    // The handheld's frame charging `mesa` in cash.
    QByteArray cobro(const QString &mesa)
    {
        const QByteArray i = totalMesa(mesa).toString(2).replace(u',', u'.').toLatin1();
        return "F|5|1|" + mesa.toLatin1() + "|2|" + i + "|0|" + i + "|1|0|0|";
    }
    // The screen's charge of the same kind, on the terminal's thread and connection.
    bool cobraEnPantalla(const QString &mesa, const data::Gancho &dentro = {})
    {
        charging::PagosHandheld p;
        for (auto &f : p)
            f = { QStringLiteral("0"), QStringLiteral("0"), QString(), QString() };
        p[0] = { QStringLiteral("1"), totalMesa(mesa).toString(2), QStringLiteral("0"),
            QStringLiteral("0") };
        int comensales = 2;
        platform::Importe total = totalMesa(mesa), dto;
        return charging::CierraMesaCobro(1, 5, mesa, comensales, total, dto, p, dentro);
    }
    int tiquet()
    {
        return entero(QStringLiteral("SELECT Tiquet FROM Departamentos WHERE IdDepartamento = 1"));
    }
    // What closing `mesa` moves the ticket counter by: nothing when a printed bill left its
    // number on the lines.
    int avanceDe(const QString &mesa)
    {
        return entero(QStringLiteral("SELECT MAX(N_Tiquet) FROM TiraAbierta WHERE Departamento = "
                                     "1 AND Mesa = ?"),
                   { mesa })
                == 0
            ? 1
            : 0;
    }
    int abiertas(const QString &mesa)
    {
        return entero(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Departamento = 1 "
                                     "AND Mesa = ?"),
            { mesa });
    }
    // The tickets table `mesa` closed into, each once.
    QList<int> tiquetsDe(const QString &mesa)
    {
        QList<int> out;
        const auto r = db().query(QStringLiteral("SELECT DISTINCT N_Tiquet FROM Tira WHERE "
                                                 "Departamento = 1 AND Mesa = ?"),
            { mesa });
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        for (const QSqlRecord &f : r.valueOr({}))
            out << f.value(0).toInt();
        return out;
    }
};

// The terminal's thread busy (a listing, a repaint), running no event: a handheld's charge is
// closed, printed and answered meanwhile on a worker and its own connection.
TEST_P(PdaCobroRace, AChargeIsAnsweredWhileTheTerminalIsBusy)
{
    ASSERT_TRUE(arranca());
    const qsizetype impresos = trabajos(QStringLiteral("Impresora Tickets")).size();
    QList<QByteArray> respuestas;
    auto h = HandheldAparte::envia(puerto(), { cobro(QStringLiteral("7")) }, respuestas);
    h->start();
    QDeadlineTimer plazo(15000);
    while (!h->isFinished() && !plazo.hasExpired())
        QThread::msleep(10);
    EXPECT_TRUE(h->isFinished());
    h->wait();
    EXPECT_EQ(respuestas, QList<QByteArray>({ "OK" })) << registro().join(u'\n').toStdString();
    EXPECT_EQ(abiertas(QStringLiteral("7")), 0);
    EXPECT_EQ(tiquetsDe(QStringLiteral("7")).size(), 1);
    EXPECT_EQ(trabajos(QStringLiteral("Impresora Tickets")).size(), impresos + 1);
}

// A room charge from the handheld, closed on a worker: posted to the front office once, with its
// ticket's number, and its paid ticket printed, as at the terminal's thread.
TEST_P(PdaCobroRace, AHandheldsRoomChargePostsOnceAndPrints)
{
    auto enlace = std::make_shared<test::EnlaceHotelFalso>();
    hotel::InstalaEnlaceHotel(enlace);
    const auto quita = qScopeGuard([] { hotel::ReiniciaEnlaceHotel(); });
    ASSERT_TRUE(arranca());
    const QString mesa = QStringLiteral("7");
    const int antes = tiquet();
    const int avance = avanceDe(mesa);
    const qsizetype impresos = trabajos(QStringLiteral("Impresora Tickets")).size();
    const QByteArray i = totalMesa(mesa).toString(2).replace(u',', u'.').toLatin1();
    ClientePDA h;
    ASSERT_TRUE(h.conecta(puerto()));
    h.envia(tramaPDA("F|5|1|7|2|" + i + "|0|" + i + "|4|101|Ana (3)|"));
    ASSERT_EQ(h.recibe(15000, 2), QByteArray("OK")) << registro().join(u'\n').toStdString();
    const QList<int> tiquets = tiquetsDe(mesa);
    ASSERT_EQ(tiquets.size(), 1);
    EXPECT_EQ(tiquet(), antes + avance);
    ASSERT_EQ(enlace->apuntes.size(), 1) << enlace->apuntes.join(u'\n').toStdString();
    EXPECT_TRUE(enlace->apuntes[0].startsWith(QStringLiteral("Cargo|101|Ana (3)|")))
        << enlace->apuntes[0].toStdString();
    EXPECT_TRUE(enlace->apuntes[0].contains(QStringLiteral("|%1|").arg(tiquets[0])))
        << enlace->apuntes[0].toStdString();
    EXPECT_EQ(trabajos(QStringLiteral("Impresora Tickets")).size(), impresos + 1);
}

// Charges waiting for a transaction open on the terminal's connection hold none of the server's
// workers: more of them than there are workers, and another handheld's order is still answered
// meanwhile; once the transaction ends every charge closes.
TEST_P(PdaCobroRace, ChargesWaitingForTheirTurnLeaveTheWorkersToOtherHandhelds)
{
    QStringList mesas;
    for (int m = 21; m <= 26; ++m) {
        mesas << QString::number(m);
        sql(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, "
                           "Categoria, Codigo, Unidades, Importe, Edo, nMesaOrden) SELECT "
                           "Departamento, '%1', Secuencia, Comensales, Categoria, Codigo, "
                           "Unidades, Importe, Edo, %1 FROM TiraAbierta WHERE Departamento = 1 "
                           "AND Mesa = '12'")
                .arg(m));
    }
    ASSERT_TRUE(arranca());
    std::vector<std::unique_ptr<ClientePDA>> cobros;
    {
        platform::Transaction t(ConexionBD());
        ASSERT_TRUE(t.active());
        ASSERT_TRUE(ConexionBD()
                        .exec(QStringLiteral("UPDATE TiraAbierta SET lImpreso = 1 WHERE "
                                             "Mesa = '3'"))
                        .ok());
        for (const QString &m : mesas) {
            cobros.push_back(std::make_unique<ClientePDA>());
            ASSERT_TRUE(cobros.back()->conecta(puerto()));
            cobros.back()->envia(tramaPDA(cobro(m)));
        }
        QTest::qWait(200);
        // On SQLite the order's own write waits for the transaction's write lock, the engine's
        // one writer, whatever the workers do.
        if (isPostgres()) {
            ClientePDA otro;
            ASSERT_TRUE(otro.conecta(puerto()));
            otro.envia(tramaPDA("C|5|1|999|1|"));
            EXPECT_EQ(otro.recibe(5000, 2), QByteArray("OK"));
        }
        for (auto &c : cobros)
            EXPECT_EQ(c->recibe(0, 2), QByteArray());
        ASSERT_TRUE(t.commit().ok());
    }
    for (size_t i = 0; i < cobros.size(); ++i) {
        SCOPED_TRACE(mesas[qsizetype(i)].toStdString());
        EXPECT_EQ(cobros[i]->recibe(15000, 2), QByteArray("OK"))
            << registro().join(u'\n').toStdString();
        EXPECT_EQ(abiertas(mesas[qsizetype(i)]), 0);
        EXPECT_EQ(tiquetsDe(mesas[qsizetype(i)]).size(), 1);
    }
}

// The screen charges table 12 on its thread while a handheld charges table 7 on a worker: both
// close, each into a ticket of its own number, each ticket printed once.
TEST_P(PdaCobroRace, AHandheldsChargeWhileTheScreenChargesAnotherTable)
{
    ASSERT_TRUE(arranca());
    const int antes = tiquet();
    const int avance = avanceDe(QStringLiteral("7")) + avanceDe(QStringLiteral("12"));
    const qsizetype impresos = trabajos(QStringLiteral("Impresora Tickets")).size();
    QList<QByteArray> respuestas;
    auto h = HandheldAparte::envia(puerto(), { cobro(QStringLiteral("7")) }, respuestas);
    h->start();
    EXPECT_TRUE(cobraEnPantalla(QStringLiteral("12"))) << avisos.join(u'\n').toStdString();
    QDeadlineTimer plazo(15000);
    while (!h->isFinished() && !plazo.hasExpired())
        QTest::qWait(10);
    h->wait();
    EXPECT_EQ(respuestas, QList<QByteArray>({ "OK" })) << registro().join(u'\n').toStdString();
    EXPECT_EQ(abiertas(QStringLiteral("7")) + abiertas(QStringLiteral("12")), 0);
    const QList<int> siete = tiquetsDe(QStringLiteral("7"));
    const QList<int> doce = tiquetsDe(QStringLiteral("12"));
    ASSERT_EQ(siete.size(), 1);
    ASSERT_EQ(doce.size(), 1);
    EXPECT_NE(siete[0], doce[0]);
    EXPECT_EQ(tiquet(), antes + avance);
    EXPECT_EQ(trabajos(QStringLiteral("Impresora Tickets")).size(), impresos + 2);
}

// One table charged from the handheld and the screen: one close wins, the other finds the
// table without lines and closes nothing; one ticket number, one ticket, its lines once, one
// Verifactu record. First with the handheld's frame arriving while the screen's close is in its
// transaction, then both sent off at once.
TEST_P(PdaCobroRace, OneTableChargedFromTheHandheldAndTheScreenClosesOnce)
{
    std::atomic<int> resultado { 0 }; // 1 the handheld closed, -1 it did not
    ComandosPDA c = comandosReales();
    c.cobro = [&](const QString &, const CobroPDA &f) {
        const RespuestaPDA r = CobroRemoto(f);
        resultado = r.ok ? 1 : -1;
        return r;
    };
    // Each document registered with Verifactu once.
    test::MiddlewareVerifactuFalso verifactu;
    test::parametrosVerifactu(verifactu.url());
    ASSERT_TRUE(arranca(c, ajustes()));
    sql(QStringLiteral(
        "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, Categoria, Codigo, "
        "Unidades, Importe, Edo, nMesaOrden) SELECT Departamento, '15', Secuencia, Comensales, "
        "Categoria, Codigo, Unidades, Importe, Edo, 15 FROM TiraAbierta WHERE Departamento = 1 "
        "AND Mesa = '12';"
        "UPDATE Departamentos SET SerieFS = 'FS' WHERE IdDepartamento = 1;"
        "INSERT INTO VerifactuInit (InitDone, InitDate) VALUES (1, '2020-01-01')"));
    const auto registros
        = [&] { return entero(QStringLiteral("SELECT COUNT(*) FROM VERIFACTU_ENVIOS")); };
    const auto lineasDe = [&](const QString &mesa) {
        return entero(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE Departamento = 1 AND Mesa "
                                     "= ?"),
            { mesa });
    };
    // What a charge of `mesa` moves, read before it; `unaVez` then finds it closed once.
    struct Antes
    {
        QString mesa;
        int lineas, tiquet, avance, enviados;
        qsizetype impresos;
    };
    const auto antesDe = [&](const QString &mesa) {
        return Antes { mesa, abiertas(mesa), tiquet(), avanceDe(mesa), registros(),
            trabajos(QStringLiteral("Impresora Tickets")).size() };
    };
    const auto unaVez = [&](const Antes &a) {
        EXPECT_EQ(tiquet(), a.tiquet + a.avance);
        EXPECT_EQ(lineasDe(a.mesa), a.lineas);
        EXPECT_EQ(tiquetsDe(a.mesa).size(), 1);
        EXPECT_EQ(trabajos(QStringLiteral("Impresora Tickets")).size(), a.impresos + 1);
        EXPECT_EQ(registros(), a.enviados + 1);
    };

    {
        SCOPED_TRACE("the handheld's frame during the screen's close");
        const QString mesa = QStringLiteral("7");
        const Antes antes = antesDe(mesa);
        ClientePDA h;
        ASSERT_TRUE(h.conecta(puerto()));
        const QByteArray trama = tramaPDA(cobro(mesa));
        const data::Gancho dentro = [&](data::CierreEnCurso &) {
            h.envia(trama);
            // The handheld's charge waits for this close rather than run inside it.
            QTest::qWait(300);
            return data::RespuestaGancho::sigue();
        };
        EXPECT_EQ(resultado.load(), 0);
        EXPECT_TRUE(cobraEnPantalla(mesa, dentro)) << avisos.join(u'\n').toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return resultado.load() != 0; }, 15000));
        EXPECT_EQ(resultado.load(), -1);
        EXPECT_EQ(h.recibe(300, 2), QByteArray());
        unaVez(antes);
    }
    for (const char *m : { "12", "15" }) {
        SCOPED_TRACE(m);
        const QString mesa = QString::fromLatin1(m);
        resultado = 0;
        const Antes antes = antesDe(mesa);
        ClientePDA h;
        ASSERT_TRUE(h.conecta(puerto()));
        h.envia(tramaPDA(cobro(mesa)));
        const bool pantalla = cobraEnPantalla(mesa);
        EXPECT_TRUE(QTest::qWaitFor([&] { return resultado.load() != 0; }, 15000));
        EXPECT_NE(pantalla, resultado.load() == 1) << registro().join(u'\n').toStdString();
        EXPECT_EQ(h.recibe(resultado.load() == 1 ? 8000 : 300, 2),
            resultado.load() == 1 ? QByteArray("OK") : QByteArray());
        EXPECT_EQ(abiertas(mesa), 0);
        unaVez(antes);
    }
}

// The terminal runs its Z of department 1 on its thread and connection while a handheld charges
// one of the department's tables: the Z ends and the charge is answered, its ticket closed once,
// either in the Z's history or left in the day's lines for the next Z.
TEST_P(PdaCobroRace, AHandheldsChargeWhileTheTerminalRunsAZ)
{
    Param.lCierreNoMesasAbiertas = QStringLiteral("0");
    ASSERT_TRUE(arranca());
    const QString mesa = QStringLiteral("7");
    // The table's closed lines and tickets, in the day's lines and in the Z's history.
    const auto cerradas = [&](const char *que) {
        const QString desde = QStringLiteral(" FROM %1 WHERE Departamento = 1 AND Mesa = ?");
        return entero(QStringLiteral("SELECT %1").arg(QLatin1String(que))
                       + desde.arg(QStringLiteral("Tira")),
                   { mesa })
            + entero(QStringLiteral("SELECT %1").arg(QLatin1String(que))
                    + desde.arg(QStringLiteral("TiraZ")),
                { mesa });
    };
    const int lineas = abiertas(mesa);
    const int lineasAntes = cerradas("COUNT(*)");
    const int tiquetsAntes = cerradas("COUNT(DISTINCT N_Tiquet)");
    QList<QByteArray> respuestas;
    auto h = HandheldAparte::envia(puerto(), { cobro(mesa) }, respuestas);
    h->start();
    const closing::PeticionCierre p = test::peticionZ(QStringLiteral("Tickets"));
    closing::EntornoCierre e;
    e.avisos.aviso = [this](const QString &m, const QString &) { avisos << m; };
    e.avisos.pregunta = [](const QString &, const QString &) { return false; };
    e.avisos.muestra = [](const QString &) {};
    EXPECT_EQ(closing::ejecutaCierre(ConexionBD(), p, e), closing::FinCierre::Hecho)
        << avisos.join(u'\n').toStdString();
    QDeadlineTimer plazo(15000);
    while (!h->isFinished() && !plazo.hasExpired())
        QTest::qWait(10);
    h->wait();
    EXPECT_EQ(respuestas, QList<QByteArray>({ "OK" })) << registro().join(u'\n').toStdString();
    EXPECT_EQ(abiertas(mesa), 0);
    EXPECT_EQ(cerradas("COUNT(*)"), lineasAntes + lineas);
    EXPECT_EQ(cerradas("COUNT(DISTINCT N_Tiquet)"), tiquetsAntes + 1);
}

KUZ_INSTANTIATE_DB_TEST(PdaCobroRace);

} // namespace
