// Verifactu with other terminals: a close killed between its commit and its send, and two
// terminals of one department closing while the first waits on the middleware.
#include "charging/DesgloseCobro.h"
#include "charging/cierre/CierreMesa.h"
#include "charging/cierre/CierreMesaCobro.h"
#include "fiscal/verifactu/CierreVerifactu.h"
#include "fiscal/verifactu/TurnoVerifactu.h"
#include "platform/core/Importe.h"
#include "support/CarreraHilos.h"
#include "support/DbFixture.h"
#include "support/EnlaceHotelFalso.h"
#include "support/MiddlewareVerifactuFalso.h"
#include "support/ProcesoHijo.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSqlRecord>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include <unistd.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::data;
using namespace kuz::charging;
using namespace kuz::platform;
using namespace kuz::fiscal::verifactu;
using S = kuz::test::HttpTestServer;
using M = kuz::test::MiddlewareVerifactuFalso;

namespace {

const QString kFiltroVerifactuHijo = QStringLiteral("--gtest_filter=VerifactuHijo.Entrada");

void parametros(const QString &url)
{
    Param.PreFactura = QStringLiteral("0");
    Param.lActivadoSociedad = QStringLiteral("0");
    Param.lInviCoste = QStringLiteral("0");
    Param.lContFraAlb = QStringLiteral("0");
    test::parametrosVerifactu(url);
}

data::EntradaCierre entrada(Db &db, const QString &mesa, const QString &idKuz = QStringLiteral("K"))
{
    data::EntradaCierre e;
    e.ctx.departamento = 1;
    e.ctx.mesa = mesa;
    e.ctx.camarero = 3;
    e.ctx.comensales = 2;
    e.ctx.turno = QStringLiteral("1");
    e.desglose.filas[0].codigo = QStringLiteral("1");
    e.desglose.filas[0].abierta = true;
    charging::LineasMesa lineas(db, 1, mesa);
    const auto st = charging::ActualizaDesglose(e.desglose, e.ctx, lineas);
    EXPECT_TRUE(st.ok()) << st.error().toStdString();
    e.desglose.filas[0].importe = e.desglose.total;
    e.idKuz = idKuz;
    return e;
}

// A close with its Verifactu steps; a lock refusal is accepted again, as a waiter would.
ResultadoCierre cierra(Db &db, const QString &mesa, DatosEnvioVerifactu &envio,
    const QString &idKuz = QStringLiteral("K"))
{
    ResultadoCierre r;
    for (int intento = 0; intento < 100; ++intento) {
        auto datos = std::make_shared<DatosEnvioVerifactu>();
        data::EntradaCierre e = entrada(db, mesa, idKuz);
        e.ganchos.verifactu = GanchoVerifactu(datos);
        r = CierraMesa(db, e);
        envio = *datos;
        if (r.tipo != ResultadoCierre::Rehusado)
            return r;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return r;
}

// A close that must close, then its record's send on the same connection.
void cierraYEnvia(Db &db, const QString &mesa, DatosEnvioVerifactu &envio,
    const QString &idKuz = QStringLiteral("K"))
{
    const ResultadoCierre r = cierra(db, mesa, envio, idKuz);
    ASSERT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
    EnviaCierreVerifactu(db, envio);
}

// The children: close a table; "muerte" stops between the commit and the send, "cierre" sends,
// "cadena" stops after its preparation (the chain's start sent) and before its commit.
TEST(VerifactuHijo, Entrada)
{
    const QByteArray papel = qgetenv("KUZ_VF_PAPEL");
    if (papel.isEmpty())
        return;
    parametros(qEnvironmentVariable("KUZ_VF_URL"));
    ASSERT_TRUE(ConexionBD().open(test::conexionDelPadre()).ok());
    if (papel == "turno") {
        auto turno = TurnoVerifactu::toma(ConexionBD());
        ASSERT_TRUE(turno.ok()) << turno.error().toStdString();
        test::avisaPadre('k');
        for (;;)
            ::pause();
    }
    if (papel == "cadena") {
        data::EntradaCierre e = entrada(ConexionBD(), qEnvironmentVariable("KUZ_VF_MESA"));
        e.ganchos.verifactu = GanchoVerifactu(std::make_shared<DatosEnvioVerifactu>());
        e.ganchos.apuntesFront = [](CierreEnCurso &) {
            test::avisaPadre('k');
            for (;;)
                ::pause();
            return RespuestaGancho::sigue();
        };
        (void)CierraMesa(ConexionBD(), e);
        return;
    }
    DatosEnvioVerifactu envio;
    test::avisaPadre('r');
    const ResultadoCierre r = cierra(ConexionBD(), qEnvironmentVariable("KUZ_VF_MESA"), envio);
    ASSERT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
    if (papel == "muerte") {
        test::avisaPadre('c');
        for (;;)
            ::pause();
    }
    EnviaCierreVerifactu(ConexionBD(), envio);
    test::avisaPadre(envio.csv.isEmpty() ? 'x' : 'f');
    ConexionBD().close();
}

class CarreraVerifactu : public test::DbTest
{
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        mw = std::make_unique<M>();
        parametros(mw->url());
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, IVA, IdCodIVA, Tiquet, "
            "SerieFS) VALUES (1, 'Restaurante', 10, 1, 100, 'FS');"
            "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo) VALUES "
            "(1, 1, 'Efectivo', 0);"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, Por_Comida, "
            "Por_Bebida, Por_Otros, PrecioCoste, PrecioLibre) VALUES (1, 1, 'Caña', 1, 0, 0, 0, "
            "0, 0);"
            "INSERT INTO VerifactuInit (InitDone, InitDate) VALUES (1, '2020-01-01');"));
        for (const char *mesa : { "A", "B" })
            for (int s = 1; s <= 3; ++s)
                sql(QStringLiteral(
                    "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, "
                    "Categoria, Codigo, Unidades, Importe, NoAplicaDto, Dto, "
                    "DtoClub, N_Tiquet, Albaran, SerieTicket, Edo, nMesaOrden, Fecha) "
                    "VALUES (1, '%1', %2, 1, 1, 1, 2.10, 0, 0, 0, 0, 0, '', "
                    "'Abierta', 1, '2026-03-14')")
                        .arg(QLatin1String(mesa))
                        .arg(s));
    }
    std::unique_ptr<test::ProcesoHijo> hijo(const char *papel, const char *mesa)
    {
        test::VariablesHijo v = test::variablesConexion(database().settings());
        v.emplaceBack(QByteArray("KUZ_VF_PAPEL"), QByteArray(papel));
        v.emplaceBack(QByteArray("KUZ_VF_MESA"), QByteArray(mesa));
        v.emplaceBack(QByteArray("KUZ_VF_URL"), mw->url().toUtf8());
        auto h = std::make_unique<test::ProcesoHijo>(
            QStringList { kFiltroVerifactuHijo, QStringLiteral("--gtest_brief=1") }, v);
        EXPECT_TRUE(h->iniciado());
        return h;
    }
    int entero(const QString &sql) { return db().scalar(sql)->toInt(); }
    // A table of three lines of 2,10.
    void mesa(const QString &m)
    {
        for (int s = 1; s <= 3; ++s)
            sql(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, "
                               "Codigo, Unidades, Importe, NoAplicaDto, Dto, DtoClub, N_Tiquet, "
                               "Albaran, SerieTicket, Edo, nMesaOrden, Fecha) VALUES (1, '%1', %2, "
                               "1, 1, 1, 2.10, 0, 0, 0, 0, 0, '', 'Abierta', 1, '2026-03-14')")
                    .arg(m)
                    .arg(s));
    }
    // The invoices of the entries that reached the middleware, in arrival order.
    std::string llegadas() const
    {
        static const QRegularExpression factura(QStringLiteral(R"re("InvoiceId":"([^"]+)")re"));
        QStringList l;
        for (const auto &p : mw->peticiones("/invoices/invoice-entry"))
            l << factura.match(QString::fromUtf8(p.body)).captured(1);
        return l.join(u' ').toStdString();
    }
    // Table C closes and its record goes at once, with no notice, behind FS100 and FS101.
    void cSeEnviaEnSuCierre()
    {
        DatosEnvioVerifactu envio;
        ASSERT_NO_FATAL_FAILURE(cierraYEnvia(db(), QStringLiteral("C"), envio));
        EXPECT_FALSE(envio.csv.isEmpty());
        EXPECT_TRUE(envio.avisos.empty()) << envio.avisos.front().mensaje.toStdString();
        EXPECT_EQ(llegadas(), "FS100 FS101 FS102");
    }
    static std::string serieDe(int desde, int hasta)
    {
        QStringList l;
        for (int n = desde; n <= hasta; ++n)
            l << QStringLiteral("FS%1").arg(n);
        return l.join(u' ').toStdString();
    }
    std::unique_ptr<M> mw;
};

// Killed after its commit and before its send, the ticket stays closed and queued "Pending".
TEST_P(CarreraVerifactu, VerifactuKill)
{
    auto h = hijo("muerte", "A");
    ASSERT_EQ(h->esperaAviso(60000), 'r');
    ASSERT_EQ(h->esperaAviso(60000), 'c');
    h->mata();
    EXPECT_EQ(entero(QStringLiteral("SELECT Tiquet FROM Departamentos")), 101);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE N_Tiquet = 100")), 3);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Mesa = 'A'")), 0);
    auto f = db().first(QStringLiteral("SELECT EstadoEnvio, TaxBase FROM VERIFACTU_ENVIOS WHERE "
                                       "Factura = 'FS100'"));
    ASSERT_TRUE(f.ok() && f->has_value());
    EXPECT_EQ((*f)->value(0).toString(), QStringLiteral("Pending"));
    EXPECT_DOUBLE_EQ((*f)->value(1).toDouble(), 5.73);
    EXPECT_TRUE(mw->peticiones("/invoices/invoice-entry").isEmpty());
    EXPECT_EQ(ColaVerifactu(db())->size(), 1u);
}

// A waits 2 s in its preparation; B, another table of the department, waits for it (or is told
// another terminal is charging and tries again), then takes the next number.
TEST_P(CarreraVerifactu, VerifactuRace)
{
    S::Reply lenta = S::answer(
        200, R"({"urlValidate":"https://prewww2.aeat.es/wlpl/TIKE-CONT/ValidarQR?nif=B00000000"})");
    lenta.delayMs = 2000;
    mw->responde("/invoices/get-url-validate-qr", lenta);
    auto a = hijo("cierre", "A");
    ASSERT_EQ(a->esperaAviso(60000), 'r');
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    DatosEnvioVerifactu envio;
    const ResultadoCierre b = cierra(db(), QStringLiteral("B"), envio);
    ASSERT_EQ(b.tipo, ResultadoCierre::Cerrado) << b.error.toStdString();
    EnviaCierreVerifactu(db(), envio);
    EXPECT_EQ(a->esperaAviso(60000), 'f');
    EXPECT_EQ(a->espera(), 0);
    EXPECT_EQ(b.estado.nTiquetActual, 101) << "A took 100 first";
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM VERIFACTU_ENVIOS WHERE EstadoEnvio = "
                                    "'Correcto'")),
        2);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(DISTINCT N_Tiquet) FROM Tira")), 2);
    EXPECT_EQ(entero(QStringLiteral("SELECT Tiquet FROM Departamentos")), 102);
    EXPECT_TRUE(mw->fallosValidacion().isEmpty());
}

// A handheld's ticket is registered as the window's: at its close, with the link on; one that no
// close registered (closed while the link was off) is found by the queue as charged with no
// record. Either way it reaches the middleware once, its lines carry the series its record names
// and are marked, and it can then be cancelled.
TEST_P(CarreraVerifactu, AHandheldTicketIsRegisteredOnceAtItsCloseOrThroughTheQueue)
{
    const struct
    {
        const char *mesa;
        bool enlace; // the link on at the close
        const char *factura;
        int enElCierre; // the entries the close itself sends
    } casos[] = {
        { "A", true, "FS100", 1 },
        { "B", false, "FS101", 0 },
    };
    int abono = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mesa);
        const QString factura = QString::fromLatin1(c.factura);
        const int numero = factura.mid(2).toInt();
        const auto altasAntes = mw->peticiones("/invoices/invoice-entry").size();
        const auto bajasAntes = mw->peticiones("/invoices/invoice-cancellation").size();
        PagosHandheld pagos;
        for (auto &slot : pagos)
            slot = { QStringLiteral("0"), QStringLiteral("0"), {}, {} };
        pagos[0] = { QStringLiteral("1"), QStringLiteral("6,30"), QStringLiteral("0"),
            QStringLiteral("0") };
        int comensales = 2;
        Importe total = *Importe::fromText(QStringLiteral("6.30"));
        Importe dto;
        Param.lActivadoConexionVeriFactu = c.enlace ? 1 : 0;
        hotel::InstalaEnlaceHotel(std::make_shared<test::EnlaceHotelFalso>());
        const bool cerrada
            = CierraMesaHandheld(1, 3, QString::fromLatin1(c.mesa), comensales, total, dto, pagos);
        hotel::ReiniciaEnlaceHotel();
        Param.lActivadoConexionVeriFactu = 1;
        ASSERT_TRUE(cerrada);
        EXPECT_EQ(mw->peticiones("/invoices/invoice-entry").size() - altasAntes, c.enElCierre);
        std::vector<AvisoVerifactu> avisos;
        EXPECT_EQ(ReenviaColaVerifactu(db(), avisos).value(), 1 - c.enElCierre);
        EXPECT_EQ(ReenviaColaVerifactu(db(), avisos).value(), 0);
        const auto altas = mw->peticiones("/invoices/invoice-entry").mid(altasAntes);
        ASSERT_EQ(altas.size(), 1);
        EXPECT_TRUE(
            altas[0].body.contains(QStringLiteral(R"("InvoiceId":"%1")").arg(factura).toUtf8()))
            << altas[0].body.toStdString();
        EXPECT_TRUE(altas[0].body.contains(R"("TaxBase":5.73,"TaxAmount":0.57)"))
            << altas[0].body.toStdString();
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE N_Tiquet = %1 AND "
                                        "SerieTicket = 'FS' AND EnviadoVerifactu = 1")
                             .arg(numero)),
            3);
        EXPECT_TRUE(PuedeAnularseVerifactu(db(), 1, QStringLiteral("FS"), numero).value());
        ++abono;
        sql(QStringLiteral("INSERT INTO Tira (Departamento, SerieTicket, N_Tiquet, Fecha) VALUES "
                           "(1, 'FR', %1, CURRENT_DATE)")
                .arg(abono));
        EXPECT_TRUE(AnulaFacturaVerifactu(
            db(), 1, factura, numero, QStringLiteral("FR"), abono, 1.10, false, avisos)
                        .value());
        EXPECT_TRUE(avisos.empty());
        EXPECT_EQ(mw->peticiones("/invoices/invoice-cancellation").size() - bajasAntes, 1);
    }
    EXPECT_TRUE(mw->fallosValidacion().isEmpty());
}

// The hotel link refuses after the preparation: the close rolls back with its record and the
// chain mark; the requests already made stand.
TEST_P(CarreraVerifactu, ARefusalAfterThePreparationTakesItsRecordBack)
{
    sql(QStringLiteral("UPDATE VerifactuInit SET InitDone = 0"));
    auto datos = std::make_shared<DatosEnvioVerifactu>();
    data::EntradaCierre e = entrada(db(), QStringLiteral("A"));
    e.ganchos.verifactu = GanchoVerifactu(datos);
    e.ganchos.apuntesFront = [](CierreEnCurso &) {
        RespuestaGancho r;
        r.tipo = RespuestaGancho::Rehusado;
        r.aviso = { QStringLiteral("No se ha podido efectuar el apunte en Front Office..."),
            QStringLiteral("Error de apunte en FRONT") };
        return r;
    };
    const ResultadoCierre r = CierraMesa(db(), e);
    EXPECT_EQ(r.tipo, ResultadoCierre::Rehusado);
    EXPECT_TRUE(datos->preparado);
    EXPECT_EQ(mw->peticiones("/invoices/init-invoice-block-chain").size(), 1);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM VERIFACTU_ENVIOS")), 0);
    EXPECT_EQ(entero(QStringLiteral("SELECT InitDone FROM VerifactuInit")), 0);
    EXPECT_EQ(entero(QStringLiteral("SELECT Tiquet FROM Departamentos")), 100);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Mesa = 'A'")), 3);
}

// Killed after the chain's start-up call and before its commit, the close leaves the chain
// unmarked, and the next close sends the start-up again, the same request: the call takes no
// number and makes no record of its own (the middleware chains the records it is given, each to
// the one before), so the site keeps one chain, its first record the ticket that committed, each
// number in it once.
TEST_P(CarreraVerifactu, AKillAfterTheChainsStartLeavesOneChain)
{
    sql(QStringLiteral("UPDATE VerifactuInit SET InitDone = 0"));
    {
        auto h = hijo("cadena", "A");
        ASSERT_EQ(h->esperaAviso(60000), 'k');
        EXPECT_EQ(mw->peticiones("/invoices/init-invoice-block-chain").size(), 1);
        h->mata();
    }
    EXPECT_EQ(entero(QStringLiteral("SELECT InitDone FROM VerifactuInit")), 0);
    EXPECT_EQ(entero(QStringLiteral("SELECT Tiquet FROM Departamentos")), 100);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM VERIFACTU_ENVIOS")), 0);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Mesa = 'A'")), 3);

    for (const char *mesa : { "A", "B" }) {
        DatosEnvioVerifactu envio;
        ASSERT_NO_FATAL_FAILURE(cierraYEnvia(db(), QString::fromLatin1(mesa), envio));
    }
    // The killed close's number is the next one's: the start-up asked again is the same request.
    const auto arranques = mw->peticiones("/invoices/init-invoice-block-chain");
    ASSERT_EQ(arranques.size(), 2);
    EXPECT_TRUE(arranques[0].body.contains(R"("InvoiceId":"FS100")"))
        << arranques[0].body.toStdString();
    EXPECT_EQ(arranques[1].body, arranques[0].body);
    EXPECT_EQ(entero(QStringLiteral("SELECT InitDone FROM VerifactuInit")), 1);
    const auto altas = mw->peticiones("/invoices/invoice-entry");
    ASSERT_EQ(altas.size(), 2);
    EXPECT_TRUE(altas[0].body.contains(R"("InvoiceId":"FS100")")) << altas[0].body.toStdString();
    EXPECT_TRUE(altas[1].body.contains(R"("InvoiceId":"FS101")")) << altas[1].body.toStdString();
    const QList<QByteArray> registros = mw->registros();
    ASSERT_EQ(registros.size(), 2);
    EXPECT_TRUE(registros[0].contains("<sf:PrimerRegistro>S</sf:PrimerRegistro>"))
        << registros[0].toStdString();
    EXPECT_FALSE(registros[1].contains("PrimerRegistro")) << registros[1].toStdString();
    EXPECT_TRUE(registros[1].contains("<sf:NumSerieFactura>FS100</sf:NumSerieFactura>"))
        << registros[1].toStdString();
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM VERIFACTU_ENVIOS WHERE EstadoEnvio = "
                                    "'Correcto'")),
        2);
    EXPECT_TRUE(mw->fallosValidacion().isEmpty());
}

// Two threads close a table each at once, as the handheld server's workers would, each on its own
// database connection: each ticket takes its number and its record once, and the agency's chain
// takes the records in the order of their numbers.
TEST_P(CarreraVerifactu, VerifactuRaceTwoThreadsOnTheirOwnConnections)
{
    struct Hilo
    {
        QString mesa;
        ResultadoCierre r;
    };
    Hilo hilos[2] = { { QStringLiteral("A"), {} }, { QStringLiteral("B"), {} } };
    test::aLaVez(database(), 2, [&](int i, Db &propia) {
        Hilo &h = hilos[i];
        DatosEnvioVerifactu envio;
        h.r = cierra(propia, h.mesa, envio);
        if (h.r.tipo == ResultadoCierre::Cerrado)
            EnviaCierreVerifactu(propia, envio);
    });

    std::vector<int> numeros;
    for (const Hilo &h : hilos) {
        SCOPED_TRACE(h.mesa.toStdString());
        ASSERT_EQ(h.r.tipo, ResultadoCierre::Cerrado) << h.r.error.toStdString();
        numeros.push_back(h.r.estado.nTiquetActual);
    }
    std::sort(numeros.begin(), numeros.end());
    EXPECT_EQ(numeros, (std::vector<int> { 100, 101 }));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM VERIFACTU_ENVIOS")), 2);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM VERIFACTU_ENVIOS WHERE EstadoEnvio = "
                                    "'Correcto'")),
        2);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(DISTINCT N_Tiquet) FROM Tira")), 2);
    EXPECT_EQ(entero(QStringLiteral("SELECT Tiquet FROM Departamentos")), 102);
    // Each record once, the second chained to the first.
    QStringList cadena;
    static const QRegularExpression factura(QStringLiteral(R"re("InvoiceId":"([^"]+)")re"));
    for (const auto &p : mw->peticiones("/invoices/invoice-entry"))
        cadena << factura.match(QString::fromUtf8(p.body)).captured(1);
    EXPECT_EQ(cadena.join(u' ').toStdString(), "FS100 FS101");
    const QList<QByteArray> registros = mw->registros();
    ASSERT_EQ(registros.size(), 2);
    EXPECT_TRUE(registros[1].contains("<sf:NumSerieFactura>FS100</sf:NumSerieFactura>"))
        << registros[1].toStdString();
    EXPECT_TRUE(mw->fallosValidacion().isEmpty())
        << mw->fallosValidacion().join(u'\n').toStdString();
}

// Two terminals' threads, each on its own connection, close a table each at once, round after
// round; the one that took the lower number is the slower to send. The agency still gets every
// record once and in the order of their numbers: the later one's send takes the earlier one
// first.
TEST_P(CarreraVerifactu, TwoTerminalsSendTheirChainInOrder)
{
    constexpr int kRondas = 6;
    for (int r = 0; r < kRondas; ++r) {
        SCOPED_TRACE(r);
        struct Hilo
        {
            QString mesa, idKuz;
            ResultadoCierre r;
        };
        Hilo hilos[2] = { { QStringLiteral("X%1").arg(r), QStringLiteral("K1"), {} },
            { QStringLiteral("Y%1").arg(r), QStringLiteral("K2"), {} } };
        for (const Hilo &h : hilos)
            mesa(h.mesa);
        test::aLaVez(database(), 2, [&](int i, Db &propia) {
            Hilo &h = hilos[i];
            DatosEnvioVerifactu envio;
            h.r = cierra(propia, h.mesa, envio, h.idKuz);
            if (h.r.tipo != ResultadoCierre::Cerrado)
                return;
            if (h.r.estado.nTiquetActual % 2 == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(80));
            EnviaCierreVerifactu(propia, envio);
            EXPECT_FALSE(envio.csv.isEmpty()) << h.r.estado.nTiquetActual;
        });
        for (const Hilo &h : hilos)
            ASSERT_EQ(h.r.tipo, ResultadoCierre::Cerrado) << h.r.error.toStdString();
    }
    EXPECT_EQ(llegadas(), serieDe(100, 100 + 2 * kRondas - 1));
    EXPECT_EQ(mw->registros().size(), 2 * kRondas);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM VERIFACTU_ENVIOS WHERE EstadoEnvio = "
                                    "'Correcto' AND CSV <> ''")),
        2 * kRondas);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE EnviadoVerifactu = 1")),
        3 * 2 * kRondas);
    EXPECT_TRUE(mw->fallosValidacion().isEmpty())
        << mw->fallosValidacion().join(u'\n').toStdString();
}

// A terminal killed between its commit and its send: the next terminal's send takes its record
// first, and nothing is left for the queue.
TEST_P(CarreraVerifactu, AKilledTerminalsRecordGoesAheadOfTheNext)
{
    {
        auto h = hijo("muerte", "A");
        ASSERT_EQ(h->esperaAviso(60000), 'r');
        ASSERT_EQ(h->esperaAviso(60000), 'c');
        h->mata();
    }
    DatosEnvioVerifactu envio;
    const ResultadoCierre b = cierra(db(), QStringLiteral("B"), envio, QStringLiteral("K2"));
    ASSERT_EQ(b.tipo, ResultadoCierre::Cerrado) << b.error.toStdString();
    EnviaCierreVerifactu(db(), envio);
    EXPECT_TRUE(envio.avisos.empty()) << envio.avisos.front().mensaje.toStdString();
    EXPECT_EQ(llegadas(), "FS100 FS101");
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE EnviadoVerifactu = 1")), 6);
    std::vector<AvisoVerifactu> avisos;
    EXPECT_EQ(ReenviaColaVerifactu(db(), avisos).value(), 0);
    EXPECT_TRUE(ColaVerifactu(db())->empty());
    EXPECT_EQ(llegadas(), "FS100 FS101");
    EXPECT_TRUE(mw->fallosValidacion().isEmpty());
}

// A send the middleware refuses leaves its record waiting; the sends behind it, a close's or the
// queue's, try it first and go no further while it fails; once the middleware answers, the next
// send takes the chain in order.
TEST_P(CarreraVerifactu, AFailedSendHoldsTheChainBehindIt)
{
    mesa(QStringLiteral("C"));
    mw->responde("/invoices/invoice-entry", S::answer(500));
    const struct
    {
        const char *mesa;
        const char *intentos; // the entries tried while it fails
        const char *aviso; // the close's last notice
    } casos[] = {
        { "A", "FS100", "Error al Enviar la Factura. CONEXION FALLIDA." },
        { "B", "FS100 FS100",
            "FS101 queda en la cola de envíos detrás de FS100, que no se ha podido enviar." },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mesa);
        DatosEnvioVerifactu envio;
        ASSERT_NO_FATAL_FAILURE(cierraYEnvia(db(), QString::fromLatin1(c.mesa), envio));
        EXPECT_TRUE(envio.csv.isEmpty());
        ASSERT_FALSE(envio.avisos.empty());
        EXPECT_EQ(envio.avisos.back().mensaje.toStdString(), c.aviso);
        EXPECT_EQ(llegadas(), c.intentos);
    }
    std::vector<AvisoVerifactu> avisos;
    EXPECT_EQ(ReenviaColaVerifactu(db(), avisos).value(), 0);
    EXPECT_EQ(llegadas(), "FS100 FS100 FS100") << "FS101 waits behind";
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM VERIFACTU_ENVIOS WHERE EstadoEnvio = "
                                    "'Pending'")),
        2);

    mw = std::make_unique<M>();
    Param.lURL_Verifactu = mw->url();
    DatosEnvioVerifactu envio;
    ASSERT_NO_FATAL_FAILURE(cierraYEnvia(db(), QStringLiteral("C"), envio));
    EXPECT_FALSE(envio.csv.isEmpty());
    EXPECT_EQ(llegadas(), "FS100 FS101 FS102");
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM VERIFACTU_ENVIOS WHERE EstadoEnvio = "
                                    "'Correcto'")),
        3);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE EnviadoVerifactu = 1")), 9);
    EXPECT_TRUE(ColaVerifactu(db())->empty());
    EXPECT_TRUE(mw->fallosValidacion().isEmpty());
}

// The agency refuses FS100, and keeps its verdict: the close tells it as any refusal and leaves
// it queued, and the closes behind it, another terminal's or this one's, send their own at once
// without sending FS100 again. The queue's resend still tries it.
TEST_P(CarreraVerifactu, ARefusedRecordHoldsNothingBehindIt)
{
    mesa(QStringLiteral("C"));
    mw->estadoEnvio(QStringLiteral("Incorrecto"), QStringLiteral("FS100"));
    const QString refusals = QStringLiteral(
        "SELECT COUNT(*) FROM VeriFactu_LogErrores WHERE MensajeError LIKE '%Incorrecto%'");
    {
        DatosEnvioVerifactu envio;
        ASSERT_NO_FATAL_FAILURE(cierraYEnvia(db(), QStringLiteral("A"), envio));
        EXPECT_TRUE(envio.csv.isEmpty());
        ASSERT_FALSE(envio.avisos.empty());
        EXPECT_EQ(envio.avisos.back().mensaje.toStdString(),
            "Se ha producido un error al enviar a VERI*FACTU");
        EXPECT_EQ(entero(refusals), 1);
    }
    {
        auto b = hijo("cierre", "B");
        ASSERT_EQ(b->esperaAviso(60000), 'r');
        EXPECT_EQ(b->esperaAviso(60000), 'f') << "FS101 accepted at its close";
        EXPECT_EQ(b->espera(), 0);
    }
    EXPECT_EQ(llegadas(), "FS100 FS101");
    ASSERT_NO_FATAL_FAILURE(cSeEnviaEnSuCierre());
    EXPECT_EQ(entero(refusals), 1) << "told once, at its own close";

    std::vector<AvisoVerifactu> avisos;
    EXPECT_EQ(ReenviaColaVerifactu(db(), avisos).value(), 0);
    EXPECT_EQ(llegadas(), "FS100 FS101 FS102 FS100");
    const auto cola = ColaVerifactu(db());
    ASSERT_EQ(cola->size(), 1u);
    EXPECT_EQ(cola->front().factura, QStringLiteral("FS100"));
    EXPECT_EQ(cola->front().estadoEnvio, QStringLiteral("Pending"));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE EnviadoVerifactu = 1 AND "
                                    "N_Tiquet IN (101, 102)")),
        6);
    EXPECT_EQ(entero(QStringLiteral(
                  "SELECT COUNT(*) FROM Tira WHERE EnviadoVerifactu = 1 AND N_Tiquet = 100")),
        0);
    EXPECT_TRUE(mw->fallosValidacion().isEmpty());
}

// Two records wait unanswered, the second behind the first. When the queue resends them the
// agency refuses the first: the queue goes on to the second, and the next close sends its own at
// once.
TEST_P(CarreraVerifactu, TheQueueGoesOnBehindARefusedRecord)
{
    mesa(QStringLiteral("C"));
    mw->responde("/invoices/invoice-entry", S::answer(500));
    for (const char *m : { "A", "B" }) {
        DatosEnvioVerifactu envio;
        ASSERT_NO_FATAL_FAILURE(cierraYEnvia(db(), QString::fromLatin1(m), envio));
        EXPECT_TRUE(envio.csv.isEmpty());
    }
    EXPECT_EQ(llegadas(), "FS100 FS100");

    mw = std::make_unique<M>();
    Param.lURL_Verifactu = mw->url();
    mw->estadoEnvio(QStringLiteral("Incorrecto"), QStringLiteral("FS100"));
    std::vector<AvisoVerifactu> avisos;
    EXPECT_EQ(ReenviaColaVerifactu(db(), avisos).value(), 1);
    EXPECT_EQ(llegadas(), "FS100 FS101");
    ASSERT_NO_FATAL_FAILURE(cSeEnviaEnSuCierre());
    const auto cola = ColaVerifactu(db());
    ASSERT_EQ(cola->size(), 1u);
    EXPECT_EQ(cola->front().factura, QStringLiteral("FS100"));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE EnviadoVerifactu = 1")), 6);
    EXPECT_TRUE(mw->fallosValidacion().isEmpty());
}

// The send turn is the database's, not the process's: while another terminal holds it, a
// close's send waits, and it goes once that terminal is killed.
TEST_P(CarreraVerifactu, TheSendTurnIsHeldAcrossTerminals)
{
    auto h = hijo("turno", "A");
    ASSERT_EQ(h->esperaAviso(60000), 'k');
    DatosEnvioVerifactu envio;
    const ResultadoCierre a = cierra(db(), QStringLiteral("A"), envio, QStringLiteral("K2"));
    ASSERT_EQ(a.tipo, ResultadoCierre::Cerrado) << a.error.toStdString();
    std::atomic<qsizetype> antes { -1 };
    std::thread mata([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        antes = mw->peticiones("/invoices/invoice-entry").size();
        h->mata();
    });
    EnviaCierreVerifactu(db(), envio);
    mata.join();
    EXPECT_EQ(antes, 0) << "nothing went while the other terminal held the turn";
    EXPECT_FALSE(envio.csv.isEmpty());
    EXPECT_EQ(llegadas(), "FS100");
}

KUZ_INSTANTIATE_DB_TEST(CarreraVerifactu);

} // namespace
