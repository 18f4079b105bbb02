// The Z move on both engines: exactly the reported lines leave Tira for TiraZ under the next Z
// number, or nothing changes and one error row is logged; and the races of two terminals.
#include "charging/anulacion/AnulaDocumento.h"
#include "closing/AmbitoCierre.h"
#include "closing/ProcesoZ.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "support/DbFixture.h"
#include "terminal/TerminalParams.h"

#include <atomic>
#include <chrono>
#include <map>
#include <set>
#include <thread>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::closing;
using platform::Db;
using platform::Status;

namespace {

class ProcesoZTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        sql(QStringLiteral("INSERT INTO Departamentos (IdDepartamento, Descripcion, ContadorZ) "
                           "VALUES (1, 'Bar', 4), (2, 'Restaurante', 10)"));
    }

    // One closed line: department, ticket, terminal, waiter, delivery note.
    qint64 linea(Db &d, int dpto, int tiquet, const QString &idKuz = QStringLiteral("7"),
        int camarero = 3, int albaran = 0)
    {
        auto id = d.insertReturning(
            QStringLiteral(
                "INSERT INTO Tira (Departamento, N_Tiquet, Albaran, Secuencia, "
                "Categoria, Codigo, Unidades, Importe, Turno, IDKUZ, Camarero, "
                "Fecha, \"Desc\", Donativo) VALUES (?, ?, ?, 1, 1, 1, 1, 0.1, 'Mañana', ?, ?, "
                "?, 'caña', 0.2) RETURNING ID"),
            { dpto, tiquet, albaran, idKuz, camarero, QDate(2026, 12, 18) });
        EXPECT_TRUE(id.ok()) << id.error().toStdString();
        return id.ok() ? id->toLongLong() : 0;
    }
    qint64 linea(int dpto, int tiquet, const QString &idKuz = QStringLiteral("7"), int camarero = 3,
        int albaran = 0)
    {
        return linea(db(), dpto, tiquet, idKuz, camarero, albaran);
    }

    int cuenta(const QString &consulta, const QVariantList &v = {})
    {
        auto r = db().scalar(consulta, v);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        return r.ok() ? r->toInt() : -1;
    }
    int contadorZ(int dpto)
    {
        return cuenta(
            QStringLiteral("SELECT ContadorZ FROM Departamentos WHERE IdDepartamento = ?"),
            { dpto });
    }
    std::vector<qint64> claves(const QString &donde = {}) { return test::IdsTira(db(), donde); }

    static PeticionCierre peticion(int dpto, bool porTerminal = false)
    {
        PeticionCierre p;
        p.z = true;
        p.departamento = dpto;
        p.dptoCierre = dpto;
        p.porTerminal = porTerminal;
        p.idKuz = QStringLiteral("7");
        return p;
    }
    static OpcionesZ opciones()
    {
        OpcionesZ o;
        o.fecha = QDate(2026, 12, 18);
        return o;
    }
};
KUZ_INSTANTIATE_DB_TEST(ProcesoZTest);

TEST_P(ProcesoZTest, AZMovesTheReportedLinesWithItsStampAndAdvancesTheCounter)
{
    platform::Clock::set(QDateTime(QDate(2026, 12, 19), QTime(2, 30, 15)));
    const qint64 a = linea(1, 1), b = linea(1, 2);
    linea(2, 1);
    const auto r = procesoZ(db(), peticion(1), 1, { a, b }, 5, opciones());
    ASSERT_TRUE(r.hecha) << r.error.toStdString();
    EXPECT_EQ(r.z, 5);
    EXPECT_EQ(r.movidas, 2);
    EXPECT_EQ(r.quedan, 0);
    EXPECT_EQ(contadorZ(1), 5);
    EXPECT_EQ(contadorZ(2), 10);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE Departamento = 1")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE Departamento = 2")), 1);
    auto h = db().query(QStringLiteral("SELECT Z, FechaHotel, HoraCierre, N_Tiquet, \"Desc\", "
                                       "Donativo, IDKUZ FROM TiraZ ORDER BY N_Tiquet"));
    ASSERT_TRUE(h.ok());
    ASSERT_EQ(h->size(), 2);
    EXPECT_EQ(h->at(0).value(0).toInt(), 5);
    EXPECT_EQ(Db::toDate(h->at(0).value(1)), QDate(2026, 12, 18));
    EXPECT_EQ(Db::toTime(h->at(0).value(2)), QTime(2, 30, 15));
    EXPECT_EQ(h->at(1).value(3).toInt(), 2);
    EXPECT_EQ(h->at(1).value(4).toString(), QStringLiteral("caña"));
    // Not the terminal's own Z: its identifier stays out of the history.
    EXPECT_TRUE(h->at(0).value(6).isNull() || h->at(0).value(6).toString().isEmpty());
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM OperacionesErrores")), 0);
}

// A Z between the list and the cancellation: the cancellation finds the lines gone, says so and
// writes nothing, neither in Tira nor in the history nor a claim.
TEST_P(ProcesoZTest, ACancellationAfterTheZFindsNothingToCancel)
{
    const qint64 a = linea(1, 5);
    charging::PeticionAnulacion p;
    p.clave = { 1, QString(), 5, 0 };
    p.camarero = 3;
    p.dptoTerminal = 1;
    ASSERT_TRUE(procesoZ(db(), peticion(1), 1, { a }, 5, opciones()).hecha);
    const auto r = charging::AnulaDocumento(db(), p);
    EXPECT_EQ(r.estado, charging::EstadoAnulacion::Rehusada);
    EXPECT_EQ(
        r.aviso.mensaje, QStringLiteral("No se ha podido efectuar la anulación del Tiquet: 5"));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM DocumentosAnulados")), 0);
}

// Cases of the filter: the department's lines, the terminal's (restricting report and Z alike),
// and delivery notes kept out of the totals that still move.
TEST_P(ProcesoZTest, EachCaseMovesExactlyTheLinesItsSelectionRead)
{
    struct Caso
    {
        const char *nombre;
        bool porTerminal;
        bool sinAlbaranes;
        int movidas;
        int quedanDpto1;
    };
    const Caso casos[] = {
        { "one department, every line", false, false, 4, 0 },
        { "one department, this terminal's lines", true, false, 2, 2 },
        { "delivery notes out of the totals still move", false, true, 4, 0 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraZ; UPDATE Departamentos SET "
                           "ContadorZ = 0"));
        linea(1, 1, QStringLiteral("7"));
        linea(1, 2, QStringLiteral("8"));
        linea(1, 0, QStringLiteral("7"), 3, 12);
        linea(1, 3, QStringLiteral("8"));
        linea(2, 1, QStringLiteral("7"));
        const PeticionCierre p = peticion(1, c.porTerminal);
        auto f = filtroDe(p);
        ASSERT_TRUE(f.ok());
        auto sel = seleccionaLineas(db(), *f, c.sinAlbaranes);
        ASSERT_TRUE(sel.ok()) << sel.error().toStdString();
        std::vector<qint64> ids;
        int sumadas = 0;
        for (const LineaCierre &l : *sel) {
            ids.push_back(l.id);
            sumadas += l.sumar;
        }
        EXPECT_EQ(sumadas, c.sinAlbaranes ? c.movidas - 1 : c.movidas);
        const auto r = procesoZ(db(), p, 1, ids, 1, opciones());
        ASSERT_TRUE(r.hecha) << r.error.toStdString();
        EXPECT_EQ(r.movidas, c.movidas);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ WHERE Z = 1")), c.movidas);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE Departamento = 1")),
            c.quedanDpto1);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE Departamento = 2")), 1);
        if (c.porTerminal) {
            EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ WHERE IDKUZ = '7'")), 2);
        }
    }
}

TEST_P(ProcesoZTest, AnEmptyDayStillTakesTheNumber)
{
    const auto r = procesoZ(db(), peticion(1), 1, {}, 5, opciones());
    ASSERT_TRUE(r.hecha) << r.error.toStdString();
    EXPECT_EQ(contadorZ(1), 5);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ")), 0);
}

// Bad input and refusals before or inside the transaction: nothing moves, one error row.
TEST_P(ProcesoZTest, ARefusedZChangesNothingAndLogsOneRow)
{
    struct Caso
    {
        const char *nombre;
        QString idKuz;
        bool sinFecha;
        int dpto;
        int ref;
        const char *error;
    };
    const Caso casos[] = {
        { "empty terminal identifier", QString(), false, 1, 5, "No se encontro Identificador KUZ" },
        { "identifier not a number", QStringLiteral("caja"), false, 1, 5,
            "No se encontro Identificador KUZ" },
        { "no business date", QStringLiteral("7"), true, 1, 5,
            "No se ha podido leer la Fecha Hotel" },
        { "no department row", QStringLiteral("7"), false, 9, 1, "Departamento 9 inexistente" },
        { "another terminal did the printed Z", QStringLiteral("7"), false, 1, 4,
            "Se ha detectado un error en el Cierre, Vuelva a realizarlo" },
    };
    const qint64 a = linea(1, 1);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM OperacionesErrores"));
        PeticionCierre p = peticion(c.dpto);
        p.idKuz = c.idKuz;
        OpcionesZ o = opciones();
        if (c.sinFecha)
            o.fecha = QDate();
        const auto r = procesoZ(db(), p, c.dpto, { a }, c.ref, o);
        EXPECT_FALSE(r.hecha);
        EXPECT_TRUE(r.error.startsWith(QString::fromUtf8(c.error))) << r.error.toStdString();
        EXPECT_EQ(contadorZ(1), 4);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira")), 1);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ")), 0);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM OperacionesErrores")), 1);
    }
}

// A failure at each statement of the move rolls all of it back and logs one row; a second Z
// afterwards goes through on the same connection.
TEST_P(ProcesoZTest, AFailureAtEachStatementChangesNothing)
{
    const std::vector<qint64> ids = { linea(1, 1), linea(1, 2) };
    for (PasoZ paso : kPasosZ) {
        SCOPED_TRACE(nombrePaso(paso));
        sql(QStringLiteral("DELETE FROM OperacionesErrores"));
        OpcionesZ o = opciones();
        o.gancho = [paso](PasoZ p) {
            return p == paso ? Status::failure(QStringLiteral("fallo 'inyectado'")) : Status();
        };
        const auto r = procesoZ(db(), peticion(1), 1, ids, 5, o);
        EXPECT_FALSE(r.hecha);
        EXPECT_EQ(contadorZ(1), 4);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira")), 2);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ")), 0);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM OperacionesErrores WHERE "
                                        "Descripcion = 'fallo inyectado'")),
            1);
    }
    const auto r = procesoZ(db(), peticion(1), 1, ids, 5, opciones());
    EXPECT_TRUE(r.hecha) << r.error.toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ")), 2);
}

// The day records go with the move: the takings by shift unless the day's are 0, and each
// moved article's units in its stock row of the date (an article without one starts from its
// latest final stock, 0 without any); a second Z of the date keeps initial + entries - units;
// a line dated after midnight counts; a Z that fails later leaves both tables as they were.
TEST_P(ProcesoZTest, TheDayRecordsGoWithTheMove)
{
    sql(QStringLiteral("INSERT INTO Inventario (IDCATEGORIA, IDPRODUCTO, Fecha, ENTRADA, "
                       "EXISTENCIA_INICIAL, EXISTENCIA_FINAL) VALUES (1, 2, '2026-12-18', 10, 3, "
                       "13); INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, "
                       "PrecioCoste) VALUES (1, 1, 'Caña', 0.5)"));
    std::vector<qint64> ids = { linea(1, 1), linea(1, 2), linea(1, 3) };
    sql(QStringLiteral("UPDATE Tira SET Unidades = 2, Fecha = '2026-12-19' WHERE N_Tiquet = 2; "
                       "UPDATE Tira SET Codigo = 2, Unidades = 4 WHERE N_Tiquet = 3"));
    auto fila = [&](int producto) {
        auto r = db().first(QStringLiteral("SELECT SALIDA, ENTRADA, EXISTENCIA_INICIAL, "
                                           "EXISTENCIA_FINAL, PRECIO_COSTE, DESCPLATO FROM "
                                           "Inventario WHERE IDCATEGORIA = 1 AND IDPRODUCTO = ?"),
            { producto });
        EXPECT_TRUE(r.ok() && *r);
        if (!r.ok() || !*r)
            return QString();
        const QSqlRecord &f = **r;
        return QStringLiteral("%1 %2 %3 %4 %5 %6")
            .arg(f.value(0).toDouble())
            .arg(f.value(1).toDouble())
            .arg(f.value(2).toDouble())
            .arg(f.value(3).toDouble())
            .arg(f.value(4).toDouble())
            .arg(f.value(5).toString());
    };
    Param.lPrecioInvitacionCero = QStringLiteral("0"); // the article's cost counts
    OpcionesZ o = opciones();
    o.inventario = true;
    o.cobrado = { platform::Importe::fromText(QStringLiteral("1.5")).valueOr({}), {}, {},
        platform::Importe::fromText(QStringLiteral("1.5")).valueOr({}) };
    o.gancho = [](PasoZ p) {
        return p == PasoZ::Limpieza ? Status::failure(QStringLiteral("después")) : Status();
    };
    EXPECT_FALSE(procesoZ(db(), peticion(1), 1, ids, 5, o).hecha);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM VentasDia")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Inventario")), 1);
    EXPECT_EQ(fila(2), QStringLiteral("0 10 3 13 0 "));

    o.gancho = nullptr;
    const auto r = procesoZ(db(), peticion(1), 1, ids, 5, o);
    ASSERT_TRUE(r.hecha) << r.error.toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM VentasDia WHERE Departamento = 1 AND "
                                    "Fecha = ? AND TotalTurnos = 1.5 AND Manana = 1.5"),
                  { QDate(2026, 12, 18) }),
        1);
    EXPECT_EQ(fila(1), QStringLiteral("3 0 0 -3 -1.5 Caña"));
    EXPECT_EQ(fila(2), QStringLiteral("4 10 3 9 0 "));

    // A second Z of the date, with the day's takings 0: no takings row, the identity kept.
    ids = { linea(1, 4) };
    sql(QStringLiteral("UPDATE Tira SET Codigo = 2 WHERE N_Tiquet = 4"));
    o.cobrado = {};
    const auto r2 = procesoZ(db(), peticion(1), 1, ids, 6, o);
    ASSERT_TRUE(r2.hecha) << r2.error.toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM VentasDia")), 1);
    EXPECT_EQ(fila(2), QStringLiteral("5 10 3 8 0 "));
    Param.lPrecioInvitacionCero = QString();
}

// ---- Two terminals ----

// B closes a line of the department between A's selection and A's Z, and another between A's
// copy and its delete: both wait in Tira for the next Z, which takes them.
TEST_P(ProcesoZTest, ZRaceLinesClosedDuringAZWaitForTheNext)
{
    const std::vector<qint64> ids = { linea(1, 1), linea(1, 2) };
    auto otro = secondConnection();
    linea(*otro, 1, 3); // after the selection
    std::atomic<bool> escrita = false;
    OpcionesZ o = opciones();
    o.gancho = [&](PasoZ p) {
        if (p == PasoZ::Borrado && isPostgres()) {
            // PostgreSQL lets B commit a line while A holds the Z open.
            linea(*otro, 1, 4);
            escrita = true;
        }
        return Status();
    };
    const auto r = procesoZ(db(), peticion(1), 1, ids, 5, o);
    ASSERT_TRUE(r.hecha) << r.error.toStdString();
    EXPECT_EQ(r.movidas, 2);
    const int quedan = escrita ? 2 : 1;
    EXPECT_EQ(r.quedan, quedan);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira")), quedan);
    // The next Z takes exactly what is left.
    const auto siguiente = procesoZ(db(), peticion(1), 1, claves(), 6, opciones());
    ASSERT_TRUE(siguiente.hecha) << siguiente.error.toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ WHERE Z = 6")), quedan);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(DISTINCT N_Tiquet) FROM TiraZ")), 2 + quedan);
}

// B closes lines of an article the Z moves while A's Z runs: on PostgreSQL B commits one before
// A's copy and one before A's day records; on SQLite B's write waits for A's commit. They count
// in neither this Z's stock records nor its move, and the next Z moves and counts them.
TEST_P(ProcesoZTest, ZRaceALineClosedDuringTheZCountsInNeitherItsRecordsNorItsMove)
{
    sql(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion) VALUES (1, "
                       "1, 'Caña')"));
    const std::vector<qint64> ids = { linea(1, 1), linea(1, 2) };
    auto otro = secondConnection();
    std::thread esperando;
    std::atomic<int> deB = 0;
    OpcionesZ o = opciones();
    o.inventario = true;
    o.gancho = [&](PasoZ p) {
        if (p != PasoZ::Copia && p != PasoZ::Dia)
            return Status();
        if (isPostgres()) {
            linea(*otro, 1, p == PasoZ::Copia ? 3 : 4);
            ++deB;
        } else if (p == PasoZ::Copia) {
            // A connection is used on the thread that opened it.
            esperando = std::thread([&] {
                Db suya;
                ASSERT_TRUE(suya.open(database().settings()).ok());
                linea(suya, 1, 3);
                ++deB;
                suya.close();
            });
        }
        return Status();
    };
    auto salida = [&] {
        auto r = db().first(QStringLiteral("SELECT SALIDA, EXISTENCIA_FINAL FROM Inventario "
                                           "WHERE IDCATEGORIA = 1 AND IDPRODUCTO = 1 AND Fecha = "
                                           "?"),
            { QDate(2026, 12, 18) });
        EXPECT_TRUE(r.ok() && *r);
        return r.ok() && *r ? QStringLiteral("%1 %2")
                                  .arg(r.value()->value(0).toDouble())
                                  .arg(r.value()->value(1).toDouble())
                            : QString();
    };

    const auto r = procesoZ(db(), peticion(1), 1, ids, 5, o);
    if (esperando.joinable())
        esperando.join();
    ASSERT_TRUE(r.hecha) << r.error.toStdString();
    const int deOtro = deB.load();
    ASSERT_EQ(deOtro, isPostgres() ? 2 : 1);
    EXPECT_EQ(r.movidas, 2);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ WHERE Z = 5 AND N_Tiquet IN (1, "
                                    "2)")),
        2);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ")), 2);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE N_Tiquet > 2")), deOtro);
    EXPECT_EQ(salida(), QStringLiteral("2 -2"));

    o.gancho = nullptr;
    const auto siguiente = procesoZ(db(), peticion(1), 1, claves(), 6, o);
    ASSERT_TRUE(siguiente.hecha) << siguiente.error.toStdString();
    EXPECT_EQ(siguiente.movidas, deOtro);
    EXPECT_EQ(
        cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ WHERE Z = 6 AND N_Tiquet > 2")), deOtro);
    EXPECT_EQ(salida(), QStringLiteral("%1 %2").arg(2 + deOtro).arg(-(2 + deOtro)));
}

// Two terminals' restricted Zs of one department printed the same Ref: one gets it, the other
// fails on it and its retry gets the next.
TEST_P(ProcesoZTest, ZRaceTwoTerminalsOneDepartmentNeverShareANumber)
{
    const qint64 a = linea(1, 1, QStringLiteral("7"));
    const qint64 b = linea(1, 2, QStringLiteral("8"));
    PeticionCierre pa = peticion(1, true);
    PeticionCierre pb = peticion(1, true);
    pb.idKuz = QStringLiteral("8");
    ResultadoZ ra, rb;
    std::thread tb([&] {
        Db suya;
        ASSERT_TRUE(suya.open(database().settings()).ok());
        rb = procesoZ(suya, pb, 1, { b }, 5, opciones());
        if (!rb.hecha) // else A retries instead
            rb = procesoZ(suya, pb, 1, { b }, 6, opciones());
        suya.close();
    });
    ra = procesoZ(db(), pa, 1, { a }, 5, opciones());
    tb.join();
    if (!ra.hecha)
        ra = procesoZ(db(), pa, 1, { a }, 6, opciones());
    ASSERT_TRUE(ra.hecha) << ra.error.toStdString();
    ASSERT_TRUE(rb.hecha) << rb.error.toStdString();
    EXPECT_EQ(std::set<int>({ ra.z, rb.z }), std::set<int>({ 5, 6 }));
    EXPECT_EQ(contadorZ(1), 6);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ WHERE Z = 5")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ WHERE Z = 6")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira")), 0);
}

// B keeps closing tickets of the department on its own connection while A runs Zs of what it
// selected: after a final Z every line is in TiraZ once, each Z holds exactly its selection,
// and no number is held by two Zs.
TEST_P(ProcesoZTest, ZRaceChargingWhileZsRun)
{
    std::atomic<bool> parar = false;
    std::atomic<int> escritas = 0;
    std::thread b([&] {
        Db suya;
        ASSERT_TRUE(suya.open(database().settings()).ok());
        for (int t = 1000; !parar; ++t) {
            platform::Transaction tr(suya);
            if (!tr.active())
                continue; // the Z holds the write lock: try again
            bool ok = true;
            for (int s = 0; s < 3 && ok; ++s)
                ok = suya.exec(QStringLiteral("INSERT INTO Tira (Departamento, N_Tiquet, "
                                              "Secuencia, Unidades, Importe, IDKUZ) VALUES (1, "
                                              "?, ?, 1, 1.5, '8')"),
                             { t, s + 1 })
                         .ok();
            if (ok && tr.commit().ok())
                escritas += 3;
            // A terminal closes a ticket now and then, not back to back.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        suya.close();
    });
    std::map<int, std::vector<qint64>> porZ;
    for (int ronda = 0; ronda < 15; ++ronda) {
        auto ref = db().scalar(
            QStringLiteral("SELECT ContadorZ + 1 FROM Departamentos WHERE IdDepartamento = 1"));
        const std::vector<qint64> ids = claves(QStringLiteral("WHERE Departamento = 1"));
        const auto r = procesoZ(db(), peticion(1), 1, ids, ref.ok() ? ref->toInt() : 0, opciones());
        EXPECT_TRUE(r.hecha) << r.error.toStdString();
        if (!r.hecha)
            break;
        porZ[r.z] = ids;
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    parar = true;
    b.join();
    const auto r = procesoZ(db(), peticion(1), 1, claves(), contadorZ(1) + 1, opciones());
    ASSERT_TRUE(r.hecha) << r.error.toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ")), escritas.load());
    // Each ticket line once: no line moved twice or lost.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT N_Tiquet, Secuencia "
                                    "FROM TiraZ) d")),
        escritas.load());
    for (const auto &[z, ids] : porZ)
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ WHERE Z = ?"), { z }),
            int(ids.size()))
            << "Z " << z;
    EXPECT_EQ(contadorZ(1), 4 + 16);
}

} // namespace
