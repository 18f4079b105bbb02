// A table charged to a room from a handheld, on the demo site with the SQL link to the hotel:
// the posting reaches the folio and the close commits; a refusal rolls the close back and is
// told after it, the link's notice first; a slow hotel fails one terminal's close while another
// terminal closes and posts.
#include "HotelFixture.h"

#include "charging/DesgloseCobro.h"
#include "charging/ImprimeTicket.h"
#include "charging/cierre/ApuntesFront.h"
#include "charging/cierre/CierreMesa.h"
#include "charging/cierre/CierreMesaCobro.h"
#include "platform/core/Clock.h"
#include "platform/forms/Modal.h"
#include "support/Dialogos.h"
#include "support/ParametrosHandheld.h"
#include "support/ProcesoHijo.h"
#include "support/TestEnvironment.h"
#include "terminal/Enlaces.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::data;
using namespace kuz::charging;
using platform::Importe;
using platform::Modal;

namespace cierre_hotel_sql_tests {

// One slot charged to a room: the room method is 4 in the restaurant, 3 in the bar.
PagosHandheld habitacion(const char *importe, const char *hab, const char *forma = "4")
{
    // Every slot first gets "0" as method and amount, so only the first one carries a charge.
    // habitacion("25.40", "807") yields method 4, 25.40, room 807 and the name Ana there.
    PagosHandheld p;
    for (auto &slot : p)
        slot = { QStringLiteral("0"), QStringLiteral("0"), {}, {} };
    p[0] = { QString::fromLatin1(forma), QString::fromLatin1(importe), QString::fromLatin1(hab),
        QStringLiteral("Ana") };
    return p;
}

// Paper prints nothing; each notice is kept with whether a transaction was open under it.
void sinPapel()
{
    // Walks the layout values from 0 up to and including BonoOferta and gives each a handler that
    // does nothing. A layout numbered after BonoOferta would keep its own, so the bound has to
    // follow the enum.
    for (int m = 0; m <= int(charging::Maqueta::BonoOferta); ++m)
        charging::InstalaMaqueta(charging::Maqueta(m),
            [](const charging::LlamadaMaqueta &) { return platform::Status(); });
}

// The sales screen shows the afternoon shift.
void sitio()
{
    // These are process-wide settings. The fixture and the child process both call this after
    // CargaParametros, so the values set here stand over the loaded ones.
    enlacesTerminal().turnoVentas = [] { return QStringLiteral("Tarde"); };
    PublicaTurnoVentas(QStringLiteral("Tarde"));
    test::parametrosHandheld();
    sinPapel();
    lCodigoHotel = QStringLiteral("1");
    cMonedaDpto = QStringLiteral("EUR");
    lActivaConexionFrontSQL = true;
}

// The total is fixed at 25.40, the amount of the line that mesa() opens and of the charge the
// callers pass in pagos.
bool cobra(int dpto, const QString &mesa, const PagosHandheld &pagos)
{
    int comensales = 2;
    Importe total = test::eur("25.40");
    Importe dto;
    return CierraMesaCobro(dpto, 2, mesa, comensales, total, dto, pagos);
}

// Prepares the terminal's globals, a fixed clock and one product, and answers every modal dialog
// itself. Tests open a table with mesa(), close it, and compare the counter, the tables and the
// recorded notices with what stood before.
class CierreHotelSQL : public test::HotelSqlTest
{
protected:
    void SetUp() override
    {
        HotelSqlTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        cIDKuz = QStringLiteral("1");
        CargaParametros(cIDKuz);
        sitio();
        // The posting's date comes out as 2026-03-14 in the checks, so the clock must not move
        // with the real day.
        platform::Clock::set(QDateTime(QDate(2026, 3, 14), QTime(14, 3, 27)));
        // Category 90, product 1 is what the lines from mesa() refer to. Its food share is 100, so
        // a charge of 25.40 is expected to reach the hotel with 25.4 as the food amount.
        sql(QStringLiteral(
            "UPDATE Departamentos SET EnviaFrontIvaInc = 1, ActivarOfertas = 0;"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, Por_Comida, "
            "Por_Bebida, Por_Otros, PrecioCoste, PrecioLibre, Agrupar, DptoDest) VALUES "
            "(90, 1, 'Menú', 0, 100, 0, 0, 0, 0, 0, 0)"));
        // Keeps the text and dismisses the dialog, so no close waits for a user. The transaction
        // flag is only ever raised here: one dialog shown inside a transaction marks the whole
        // case until the test clears it.
        Modal::script([this](QDialog &d) {
            avisos << test::textoDialogo(d);
            enTransaccion = enTransaccion || db().inTransaction();
            d.reject();
        });
    }
    // The script holds a pointer to this fixture and has to go before the object does. The layouts
    // and the shift are global too, and would otherwise reach the next test.
    void TearDown() override
    {
        Modal::script({});
        charging::ReiniciaMaquetas();
        enlacesTerminal().turnoVentas = {};
        PublicaTurnoVentas(QString());
        HotelSqlTest::TearDown();
    }
    // Opens a table with a single line of 25.40 in state 'Abierta', the state sinCerrar() looks
    // for after a roll-back.
    void mesa(int dpto, const QString &m)
    {
        auto r = db().exec(
            QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, "
                           "Categoria, Codigo, N_Tiquet, Albaran, Camarero, Unidades, Importe, "
                           "Edo, NoAplicaDto, Dto, DtoClub, TipoCargo, Moneda, Tarifa) VALUES "
                           "(?, ?, 1, 2, 90, 1, 0, 0, 2, 1, ?, 'Abierta', 0, 0, 0, 'A', 'EUR', "
                           "'N')"),
            { dpto, m, test::eur("25.40").toVariant() });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }
    // Holds the number the next ticket will take: the posting carries the value read before the
    // close, and a committed close leaves it one higher.
    int contador(int dpto)
    {
        return cuenta(
            QStringLiteral("SELECT Tiquet FROM Departamentos WHERE IdDepartamento = ?"), { dpto });
    }
    // Nothing of the close stayed: the line open, none of it in Tira, no posting, the counter.
    void sinCerrar(int dpto, const QString &m, int numero)
    {
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Departamento = ? "
                                        "AND Mesa = ? AND Edo = 'Abierta'"),
                      { dpto, m }),
            1);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE Departamento = ? AND "
                                        "Mesa = ?"),
                      { dpto, m }),
            0);
        // Counted over the whole department, not the table, so a posting left there by an earlier
        // case would also fail this check.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM OperacionesCargosFront WHERE "
                                        "Dpto = ?"),
                      { dpto }),
            0);
        EXPECT_EQ(contador(dpto), numero);
    }

    // Notices in the order they were shown; the tests join them with '|' to compare text and order
    // at once.
    QStringList avisos;
    bool enTransaccion = false;
};

} // namespace cierre_hotel_sql_tests

using namespace cierre_hotel_sql_tests;

TEST_P(CierreHotelSQL, ARoomChargeReachesTheFolioAndTheCloseCommits)
{
    mesa(1, QStringLiteral("H1"));
    const int numero = contador(1);
    const bool r = cobra(1, QStringLiteral("H1"), habitacion("25.40", "807"));
    // On any other database the link refuses the charge, so the same close must roll back with the
    // link's notice first and the close's own after it.
    if (!isPostgres()) {
        EXPECT_FALSE(r);
        EXPECT_EQ(avisos.join(u'|').toStdString(),
            "Error cargando a Front: La conexión SQL con el hotel necesita PostgreSQL|Error de "
            "apunte en FRONT: No se ha podido efectuar el apunte en Front Office...");
        EXPECT_FALSE(enTransaccion);
        sinCerrar(1, QStringLiteral("H1"), numero);
        return;
    }
    ASSERT_TRUE(r) << avisos.join(u'|').toStdString();
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    const auto llamadas = test::LlamadasHotel(db());
    // Fatal because the first call is read next; it also proves that the charge was posted once
    // and not repeated.
    ASSERT_EQ(llamadas.size(), 1u);
    test::esperaArgs(llamadas[0].args,
        { { "pID_FOLIO", 500 }, { "pCANTIDAD", 1 }, { "pIMPORTE", 25.4 },
            { "pIMPORTE_COMIDA", 25.4 }, { "pCODIGOCP_COMIDA", "RCOM" }, { "pNUMTICKET", numero },
            { "pFECHA_VISUAL", "2026-03-14" }, { "pIMPINCLUIDO", true }, { "pMONEDA", "EUR" } });
    // REST is the department's afternoon concept, chosen by the shift that sitio() publishes and
    // not by the clock.
    test::esperaArgs(llamadas[0].args, { { "pCODIGOCP", "REST" } });
    // The row kept locally repeats what the hotel was sent: room 807, 25,40 all of it food, folio
    // 500 and concept REST.
    EXPECT_EQ(
        filas().join(u'\n').toStdString(), "1|807|25,40|25,40|0,00|0,00|0,00|1|500|1001|REST|1,00");
    EXPECT_EQ(
        cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE Departamento = 1 AND Mesa = 'H1'")),
        1);
    EXPECT_EQ(contador(1), numero + 1);
}

// A refusal of the link rolls the close back; its notice and the close's are shown after the
// roll-back, the link's first.
TEST_P(CierreHotelSQL, ARefusalRollsTheCloseBackAndIsToldAfterIt)
{
    if (!isPostgres())
        GTEST_SKIP() << "el enlace SQL con el hotel solo existe en PostgreSQL";
    // prepara is the SQL that provokes the refusal, and aviso is the link's notice for it. The
    // close's own notice is the same in every case and is appended in the check.
    struct Caso
    {
        const char *nombre;
        const char *prepara;
        const char *aviso;
    };
    // The scripted hotel takes its folio from the key 'folio:' plus the concept. The no-folio case
    // sets all three shift concepts to 0, so it does not depend on the shift; in the last case the
    // text after 'error:' comes back at the end of the notice.
    const Caso casos[] = {
        { "no VAT band", "UPDATE TiposIva SET IVA0 = 0",
            "Error cargando a Front: El tipo de Iva : 0% no es correcto. Revise la "
            "configuración" },
        { "no concept",
            "UPDATE Departamentos SET Codigo_FrontM = NULL, Codigo_FrontT = NULL, "
            "Codigo_FrontN = NULL",
            "Error cargando a Front: Concepto Produccion no configurado" },
        { "no folio",
            "INSERT INTO dbo.guion (clave, valor) VALUES ('folio:REST', '0'), "
            "('folio:RESM', '0'), ('folio:RESN', '0')",
            "Error cargando a Front: No se ha realizado el Cargo a Front al Folio 0" },
        { "the hotel fails", "INSERT INTO dbo.respuestas (valor) VALUES ('error:sin conexión')",
            "Error cargando a Front: No se ha podido cargar en el Front Office: sin conexión" },
    };
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Undoes the folios and the VAT rate of the previous case before the next one is prepared;
        // run after prepara, it would wipe out the very condition under test.
        sql(QStringLiteral("DELETE FROM dbo.guion WHERE clave LIKE 'folio:%'; "
                           "UPDATE TiposIva SET IVA0 = 10;"));
        sql(QString::fromUtf8(c.prepara));
        // A fresh table name per case, R1 to R4, keeps the counts by table apart.
        const QString m = QStringLiteral("R%1").arg(++n);
        mesa(1, m);
        const int numero = contador(1);
        avisos.clear();
        enTransaccion = false;
        EXPECT_FALSE(cobra(1, m, habitacion("25.40", "807")));
        EXPECT_EQ(avisos.join(u'|').toStdString(),
            std::string(c.aviso)
                + "|Error de apunte en FRONT: No se ha podido efectuar el apunte en Front "
                  "Office...");
        EXPECT_FALSE(enTransaccion);
        sinCerrar(1, m, numero);
        // A rolled-back close leaves its line open, so it is removed here along with the scripted
        // error, which would otherwise be there for a later case.
        sql(QStringLiteral("DELETE FROM TiraAbierta; DELETE FROM dbo.respuestas;"));
        sql(QStringLiteral("UPDATE Departamentos SET Codigo_FrontM = 'RESM', Codigo_FrontT = "
                           "'REST', Codigo_FrontN = 'RESN' WHERE IdDepartamento = 1"));
    }
}

// The charging dialog's close, in the afternoon: a refusal of the link rolls it back and hands
// the owner the link's notice to show before its own; with the production toggle down the
// posting goes to the department's production department.
TEST_P(CierreHotelSQL, TheDialogsClose)
{
    struct Caso
    {
        const char *nombre;
        bool produccion;
        const char *aviso; // the link's notice on PostgreSQL; "" when the close commits
    };
    // The empty notice also drives the set-up: the first case scripts folio 0 and is refused, the
    // second scripts folio 500 and commits.
    const Caso casos[] = {
        { "no folio", false, "No se ha realizado el Cargo a Front al Folio 0" },
        { "production", true, "" },
    };
    Param.lBotonTraspProduccion = 1;
    // Makes department 2 the production department of department 1. With ctx.produccion set, the
    // posting is then expected under 2 with the concept BART.
    sql(QStringLiteral(
        "UPDATE Departamentos SET ConceptoHotelDesvio = 2 WHERE IdDepartamento = 1"));
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString m = QStringLiteral("D%1").arg(++n);
        mesa(1, m);
        const int numero = contador(1);
        if (isPostgres()) {
            ASSERT_TRUE(test::GuionFolio(db(), *c.aviso ? 0 : 500).ok());
        }
        // Fills in by hand what the dialog would pass. CierraMesa returns its notices in the
        // result and leaves showing them to the caller, so this test reads r.aviso instead of the
        // recorded dialogs.
        EntradaCierre e;
        e.ctx.departamento = 1;
        e.ctx.mesa = m;
        e.ctx.camarero = 2;
        e.ctx.comensales = 2;
        e.ctx.turno = QStringLiteral("Tarde");
        e.ctx.totalVenta = test::eur("25.40");
        e.ctx.produccion = c.produccion;
        e.desglose.filas[0].codigo = QStringLiteral("4");
        charging::LineasMesa lineas(db(), 1, m);
        ASSERT_TRUE(charging::ActualizaDesglose(e.desglose, e.ctx, lineas).ok());
        // Set after ActualizaDesglose, so the row reaches the close with exactly this amount, room
        // and name whatever the recalculation left in it.
        e.desglose.filas[0].importe = test::eur("25.40");
        e.desglose.filas[0].habitacion = QStringLiteral("807");
        e.desglose.filas[0].nombre = QStringLiteral("Ana");
        e.desglose.filas[0].abierta = true;
        e.idKuz = QStringLiteral("1");
        // Supplies the ticket's figures to the close in progress, with the full 25.40 as food, and
        // lets it continue. The next hook, ApuntesFront, makes the posting to the hotel.
        e.ganchos.valoresTiquet = [](CierreEnCurso &cierre) {
            cierre.comensalesCargo = 2;
            cierre.camareroTicket = 2;
            cierre.importeComida = test::eur("25.40");
            return RespuestaGancho::sigue();
        };
        e.ganchos.apuntesFront = ApuntesFront;
        const ResultadoCierre r = CierraMesa(db(), e);
        // Holds for both outcomes: commit or refusal, the transaction is over by the time the
        // caller gets the result.
        EXPECT_FALSE(db().inTransaction());
        if (isPostgres() && !*c.aviso) {
            ASSERT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.aviso.previoMensaje.toStdString();
            const auto llamadas = test::LlamadasHotel(db());
            ASSERT_FALSE(llamadas.empty());
            // Looks at the newest call, so calls recorded by an earlier case do not matter.
            test::esperaArgs(llamadas.back().args,
                { { "pID_DEPARTAMENTO", 2 }, { "pCODIGOCP", "BART" }, { "pPORCTAX", 10 } });
            EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM OperacionesCargosFront WHERE "
                                            "Dpto = 2 AND Concepto = 'BART'")),
                1);
            continue;
        }
        // Without PostgreSQL both cases arrive here, the production one included, because the link
        // refuses before any folio matters.
        ASSERT_EQ(r.tipo, ResultadoCierre::Rehusado) << r.error.toStdString();
        EXPECT_EQ(r.aviso.previoMensaje.toStdString(),
            isPostgres() ? c.aviso : "La conexión SQL con el hotel necesita PostgreSQL");
        EXPECT_EQ(r.aviso.previoTitulo.toStdString(), "Error cargando a Front");
        EXPECT_EQ(
            r.aviso.mensaje.toStdString(), "No se ha podido efectuar el apunte en Front Office...");
        EXPECT_EQ(r.aviso.titulo.toStdString(), "Error de apunte en FRONT");
        sinCerrar(1, m, numero);
    }
}

// ---- Two terminals ----

namespace {

// Has to match the name of the test below. If they drift apart, the child runs without writing its
// report and the race test fails on opening it.
const QString kFiltroHijo = QStringLiteral("--gtest_filter=HotelRaceHijo.Entrada");

} // namespace

// The other terminal: closes (KUZ_HR_DPTO, KUZ_HR_MESA) to room 807 with the SQL link and a
// hotel time-out of KUZ_HR_TIEMPO seconds; writes "1" or "0" into KUZ_HR_INFORME.
TEST(HotelRaceHijo, Entrada)
{
    // In an ordinary run the variable is not set and this test passes without doing anything; it
    // only works when the race test launches it.
    if (qEnvironmentVariableIsEmpty("KUZ_HR_MESA"))
        return;
    // Written before anything else so that the connection, the parameters and the hotel link all
    // start with this time-out; the race test passes 1.
    test::writeIni("[Orbanza]\r\n[Hotel]\r\nTiempoMaximo=" + qgetenv("KUZ_HR_TIEMPO") + "\r\n");
    // Opens the parent's database, which is how this process finds the table and the hotel script
    // that the parent prepared.
    const auto st = ConexionBD().open(test::conexionDelPadre());
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    cIDKuz = QStringLiteral("1");
    CargaParametros(cIDKuz);
    sitio();
    platform::Clock::set(QDateTime(QDate(2026, 3, 14), QTime(14, 3, 27)));
    Modal::script([](QDialog &d) { d.reject(); });
    hotel::ReiniciaEnlaceHotel();
    const bool r = cobra(qEnvironmentVariableIntValue("KUZ_HR_DPTO"),
        qEnvironmentVariable("KUZ_HR_MESA"), habitacion("25.40", "807"));
    QFile informe(qEnvironmentVariable("KUZ_HR_INFORME"));
    ASSERT_TRUE(informe.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The outcome of the close travels in the file, not in the exit code. A refused close writes
    // "0" and the test still passes, so a non-zero exit means that the child itself went wrong.
    informe.write(r ? "1" : "0");
    informe.close();
    Modal::script({});
    charging::ReiniciaMaquetas();
    enlacesTerminal().turnoVentas = {};
    PublicaTurnoVentas(QString());
    lActivaConexionFrontSQL = false;
    ConexionBD().close();
}

// Terminal A's posting waits at the hotel past a 1 s time-out: its close fails and leaves no
// row. Meanwhile this terminal closes a table of the bar to the same room, posts and commits.
TEST_P(CierreHotelSQL, HotelRaceASlowHotelFailsOneCloseWhileAnotherCommits)
{
    if (!isPostgres())
        GTEST_SKIP() << "el enlace SQL con el hotel solo existe en PostgreSQL";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The restaurant's concepts go to folio 501, whose posting sleeps; the bar's to 502.
    sql(QStringLiteral("INSERT INTO dbo.guion (clave, valor) VALUES ('folio:RESM', '501'), "
                       "('folio:REST', '501'), ('folio:RESN', '501'), ('folio:BARM', '502'), "
                       "('folio:BART', '502'), ('folio:BARN', '502');"));
    mesa(1, QStringLiteral("ZA1"));
    mesa(2, QStringLiteral("ZB1"));
    const int numeroA = contador(1);
    const int numeroB = contador(2);
    // The posting to folio 501 sleeps 5 seconds, well past the 1 second that terminal A allows.
    ASSERT_TRUE(test::GuionItem(db(), QStringLiteral("sleep:5"), 501).ok());

    test::VariablesHijo v = test::variablesConexion(database().settings());
    v.emplaceBack(QByteArray("KUZ_HR_DPTO"), QByteArray("1"));
    v.emplaceBack(QByteArray("KUZ_HR_MESA"), QByteArray("ZA1"));
    v.emplaceBack(QByteArray("KUZ_HR_TIEMPO"), QByteArray("1"));
    const QString informe = dir.filePath(QStringLiteral("informe"));
    v.emplaceBack(QByteArray("KUZ_HR_INFORME"), informe.toUtf8());
    const QString salida = dir.filePath(QStringLiteral("salida"));
    test::ProcesoHijo a(QStringList { kFiltroHijo, QStringLiteral("--gtest_brief=1") }, v, salida);
    ASSERT_TRUE(a.iniciado());

    // A is at the hotel once its procedure sleeps on the server.
    const auto esperandoHotel = [this] {
        // A server process inside pg_sleep shows PgSleep as its wait event. This connection and
        // other databases on the server are left out, so that only the test's own sleeper counts.
        return cuenta(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid <> "
                                     "pg_backend_pid() AND datname = current_database() AND "
                                     "wait_event = 'PgSleep'"))
            > 0;
    };
    QElapsedTimer reloj;
    reloj.start();
    bool enHotel = false;
    // Polls every 10 ms for up to 20 seconds, since the child has to start and load its parameters
    // first. Closing B before A is at the hotel would prove nothing about the two overlapping.
    while (!enHotel && reloj.elapsed() < 20000) {
        enHotel = esperandoHotel();
        if (!enHotel)
            QThread::msleep(10);
    }
    ASSERT_TRUE(enHotel);
    // The bar's room method is 3, and its concepts lead to folio 502, which has no sleep scripted.
    EXPECT_TRUE(cobra(2, QStringLiteral("ZB1"), habitacion("25.40", "807", "3")))
        << avisos.join(u'|').toStdString();
    // Taken as soon as B returns, before waiting for A to exit; afterwards there would be no
    // sleeper left to see. It is checked further down, once the child's own errors have been ruled
    // out.
    const bool aSigue = esperandoHotel();

    const int codigo = a.espera();
    QFile s(salida);
    (void)s.open(QIODevice::ReadOnly);
    // The child's output is shown only if it failed, as the one trace of what happened in the
    // other process.
    ASSERT_EQ(codigo, 0) << s.readAll().toStdString();
    QFile f(informe);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().toStdString(), "0");
    EXPECT_TRUE(aSigue); // B committed while A still waited at the hotel

    // A's table must be as it was before the close: line open, nothing in Tira, no posting for
    // department 1 and the same counter.
    sinCerrar(1, QStringLiteral("ZA1"), numeroA);
    EXPECT_EQ(contador(2), numeroB + 1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE Departamento = 2 AND Mesa "
                                    "= 'ZB1'")),
        1);
    // The row must carry folio 502 and a positive item number, so B's charge was given an item at
    // the hotel and not just noted locally.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM OperacionesCargosFront WHERE Dpto = 2 "
                                    "AND CodFolio = 502 AND Id_Folio_Item > 0")),
        1);
}

KUZ_INSTANTIATE_DB_TEST(CierreHotelSQL);
