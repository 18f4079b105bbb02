// The Z that moves its day in several transactions, on both engines with batches of a few lines:
// the same history and day records as the Z in one transaction, a failure at any step of any
// batch left in progress and completed by the finish step, a second runner beside the first, a
// child killed between and inside batches, and other terminals' writes between batches.
#include "closing/AmbitoCierre.h"
#include "closing/CierreXZ.h"
#include "closing/ProcesoZ.h"
#include "charging/RecuperaDocumento.h"
#include "documents/OperacionesAnalisis.h"
#include "documents/VistasAnalisis.h"
#include "platform/forms/Modal.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "platform/db/EscritoresEsperando.h"
#include "support/DbFixture.h"
#include "support/Importes.h"
#include "support/ProcesoHijo.h"
#include "terminal/Conexion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>
#include <QTemporaryDir>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace kuz;
using namespace kuz::closing;
using platform::Db;
using platform::Importe;
using platform::Status;
using test::eur;

namespace {

// The export the Z notes pending (none runs here).
const ExportacionZ kExportaciones[] = {
    { "Traspaso", [] { return true; }, [](Db &, const ZCerrada &) { return Status(); } },
    { "Consumos", [] { return false; }, [](Db &, const ZCerrada &) { return Status(); } },
};

// Department 1 closes five tickets of two lines (0.10 and 0.20 of two articles, cash) beside a
// ticket of department 2; batches of 3 lines move tickets 1-2, 3-4 and 5.
constexpr int kTramo = 3;
constexpr int kLineasDpto1 = 10;

void siembra(Db &db)
{
    for (const QString &sentencia :
        QStringLiteral("DELETE FROM Tira; DELETE FROM TiraZ; DELETE FROM VentasDia; DELETE FROM "
                       "Inventario; DELETE FROM TotalProducciones; DELETE FROM ExportacionesZ; "
                       "DELETE FROM ZEnCurso; DELETE FROM OperacionesErrores; UPDATE "
                       "Departamentos SET ContadorZ = 4 WHERE IdDepartamento = 1; UPDATE "
                       "Departamentos SET ContadorZ = 10 WHERE IdDepartamento = 2")
            .split(u';')) {
        auto r = db.exec(sentencia);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }
    for (int t = 1; t <= 5; ++t)
        for (int s = 1; s <= 2; ++s) {
            auto l = db.exec(
                QStringLiteral("INSERT INTO Tira (Departamento, N_Tiquet, Secuencia, Categoria, "
                               "Codigo, Unidades, Importe, FormadePago, Turno, IDKUZ, Camarero, "
                               "Fecha) VALUES (1, ?, ?, 1, ?, 1, ?, 1, 'Mañana', '7', 3, ?)"),
                { t, s, s, s == 1 ? QStringLiteral("0.10") : QStringLiteral("0.20"),
                    QDate(2026, 12, 31) });
            ASSERT_TRUE(l.ok()) << l.error().toStdString();
        }
    auto otro = db.exec(
        QStringLiteral("INSERT INTO Tira (Departamento, N_Tiquet, Secuencia, Categoria, Codigo, "
                       "Unidades, Importe, FormadePago, Turno, IDKUZ, Camarero, Fecha) VALUES "
                       "(2, 1, 1, 1, 1, 1, 5, 1, 'Tarde', '7', 3, ?)"),
        { QDate(2026, 12, 31) });
    ASSERT_TRUE(otro.ok()) << otro.error().toStdString();
}

PeticionCierre peticion(int dpto)
{
    PeticionCierre p;
    p.z = true;
    p.departamento = p.dptoCierre = dpto;
    p.idKuz = QStringLiteral("7");
    return p;
}

// Every day record switched on; the takings of a third.
OpcionesZ opciones(int tramo)
{
    OpcionesZ o;
    o.fecha = QDate(2026, 12, 31);
    o.cobrado = { eur("0.1"), eur("0.2"), eur("0.3333"), eur("0.6333") };
    o.inventario = true;
    o.produccion = true;
    o.costePersonal = eur("33.3333");
    o.exportaciones = kExportaciones;
    o.lineasPorTramo = tramo;
    return o;
}

// What a Z leaves: the history (but its keys) and every day record, row by row as text.
QStringList huella(Db &db)
{
    static const char *const consultas[] = {
        "SELECT * FROM TiraZ ORDER BY Departamento, N_Tiquet, Secuencia",
        "SELECT * FROM VentasDia ORDER BY Departamento",
        "SELECT * FROM Inventario ORDER BY IDCATEGORIA, IDPRODUCTO",
        "SELECT * FROM TotalProducciones",
        "SELECT Z, Departamento, Tipo, Estado FROM ExportacionesZ ORDER BY Z, Departamento, Tipo",
        "SELECT Departamento, N_Tiquet, Secuencia FROM Tira ORDER BY Departamento, N_Tiquet",
        "SELECT IdDepartamento, ContadorZ FROM Departamentos ORDER BY IdDepartamento",
    };
    QStringList filas;
    for (const char *c : consultas) {
        auto r = db.query(QString::fromLatin1(c));
        EXPECT_TRUE(r.ok()) << c << ": " << r.error().toStdString();
        if (!r.ok())
            continue;
        for (const QSqlRecord &f : *r) {
            QStringList v;
            for (int k = 0; k < f.count(); ++k)
                if (f.fieldName(k).compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0)
                    v << f.value(k).toString();
            filas << QString::fromLatin1(c).section(QStringLiteral(" FROM "), 1).section(u' ', 0, 0)
                    + u' ' + v.join(u'|');
        }
    }
    return filas;
}

QStringList sinExportaciones(QStringList filas)
{
    filas.removeIf([](const QString &f) { return f.startsWith(QLatin1String("ExportacionesZ ")); });
    return filas;
}

// The hook that fails the `vez`-th time step `paso` comes.
std::function<Status(PasoZ)> fallaEn(PasoZ paso, int vez)
{
    auto vistas = std::make_shared<int>(0);
    return [=](PasoZ p) {
        if (p == paso && ++*vistas == vez)
            return Status::failure(QStringLiteral("fallo 'inyectado'"));
        return Status();
    };
}

class ZEnCursoTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        platform::Clock::set(QDateTime(QDate(2027, 1, 1), QTime(0, 0, 5)));
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, ContadorZ) VALUES (1, "
            "'Bar', 4), (2, 'Restaurante', 10); INSERT INTO Formas_Pago (IdDepartamento, "
            "IdCodFormaPago, Descripcion, Tipo) VALUES (1, 1, 'Efectivo', 0); INSERT INTO "
            "Productos (IdCategoria, IdProducto, Descripcion, PrecioCoste) VALUES (1, 1, 'Caña', "
            "0.35), (1, 2, 'Tapa', 0.10)"));
        // The figures a Z in one transaction leaves, to compare each run against.
        siembra(db());
        const auto r = procesoZ(db(), peticion(1), 1, claves(1), 5, opciones(0));
        ASSERT_TRUE(r.hecha) << r.error.toStdString();
        m_una = huella(db());
        siembra(db());
    }

    int cuenta(const QString &consulta)
    {
        auto r = db().scalar(consulta);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        return r.ok() ? r->toInt() : -1;
    }
    std::vector<qint64> claves(int dpto)
    {
        return test::IdsTira(db(), QStringLiteral("WHERE Departamento = %1").arg(dpto));
    }
    // The Z of every department: both departments' lines, the last day of the year.
    std::vector<ZDepartamento> departamentos()
    {
        std::vector<ZDepartamento> ds;
        for (int d : { 1, 2 }) {
            ZDepartamento z;
            z.departamento = d;
            z.lineas = claves(d);
            z.fecha = QDate(2026, 12, 31);
            z.cobrado = { eur("0.1"), eur("0.2"), eur("0.3333"), eur("0.6333") };
            ds.push_back(z);
        }
        return ds;
    }
    // The Z's batches seen by a hook that counts the copies.
    static std::function<Status(PasoZ)> cuentaTramos(std::shared_ptr<int> tramos)
    {
        return [=](PasoZ p) {
            if (p == PasoZ::Copia)
                ++*tramos;
            return Status();
        };
    }

    QStringList m_una;
};
KUZ_INSTANTIATE_DB_TEST(ZEnCursoTest);

TEST_P(ZEnCursoTest, ABatchedZLeavesWhatTheZInOneTransactionLeaves)
{
    auto tramos = std::make_shared<int>(0);
    OpcionesZ o = opciones(kTramo);
    o.gancho = cuentaTramos(tramos);
    const auto r = procesoZ(db(), peticion(1), 1, claves(1), 5, o);
    ASSERT_TRUE(r.hecha) << r.error.toStdString();
    EXPECT_EQ(r.z, 5);
    EXPECT_EQ(r.movidas, kLineasDpto1);
    EXPECT_FALSE(r.enCurso);
    EXPECT_EQ(*tramos, 3);
    EXPECT_EQ(huella(db()), m_una);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM ZEnCurso")), 0);
    // The day's stock and takings, exact.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Inventario WHERE SALIDA = 5")), 2);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM VentasDia WHERE TotalTurnos = 0.6333 "
                                    "AND Noche = 0.3333")),
        1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM ExportacionesZ WHERE Z = 5")), 1);
}

// The Z of every department: each department's own number, lines and records, batch by batch.
TEST_P(ZEnCursoTest, ABatchedZOfEveryDepartmentLeavesWhatOneTransactionLeaves)
{
    auto todos = [&](int tramo) {
        PeticionCierre p = peticion(1);
        p.todos = true;
        return procesoZ(db(), p, departamentos(), opciones(tramo));
    };
    const auto una = todos(0);
    ASSERT_TRUE(una.hecha) << una.error.toStdString();
    const QStringList esperada = huella(db());
    siembra(db());
    const auto r = todos(kTramo);
    ASSERT_TRUE(r.hecha) << r.error.toStdString();
    ASSERT_EQ(r.cerradas.size(), 2u);
    EXPECT_EQ(r.cerradas[0].z, 5);
    EXPECT_EQ(r.cerradas[1].z, 11);
    EXPECT_EQ(r.movidas, kLineasDpto1 + 1);
    EXPECT_EQ(huella(db()), esperada);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM ZEnCurso")), 0);
}

// A failure at any step of any batch: in the first, nothing is done and no number taken; later,
// the Z stays in progress with whole tickets moved, is told, and the finish step completes it
// with exactly the figures of one transaction.
TEST_P(ZEnCursoTest, AFailureAtEachStepOfEachBatchIsCompletedByTheFinishStep)
{
    struct Caso
    {
        PasoZ paso;
        int tramo; // 1-based
    };
    std::vector<Caso> casos { { PasoZ::Contador, 1 } };
    for (int t = 1; t <= 3; ++t)
        for (PasoZ p :
            { PasoZ::Claves, PasoZ::Bloqueo, PasoZ::Copia, PasoZ::Historia, PasoZ::Borrado })
            casos.push_back({ p, t });
    for (PasoZ p : { PasoZ::Dia, PasoZ::Cobros, PasoZ::CargosBCF, PasoZ::Producciones,
             PasoZ::Exportaciones, PasoZ::Limpieza })
        casos.push_back({ p, 3 });
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(nombrePaso(c.paso)) + " in batch " + std::to_string(c.tramo));
        siembra(db());
        OpcionesZ o = opciones(kTramo);
        o.gancho = fallaEn(c.paso, c.paso < PasoZ::Dia ? c.tramo : 1);
        const auto r = procesoZ(db(), peticion(1), 1, claves(1), 5, o);
        EXPECT_FALSE(r.hecha);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM OperacionesErrores WHERE "
                                        "Descripcion = 'fallo inyectado'")),
            1);
        if (c.tramo == 1) {
            EXPECT_FALSE(r.enCurso);
            EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ")), 0);
            EXPECT_EQ(cuenta(QStringLiteral("SELECT ContadorZ FROM Departamentos WHERE "
                                            "IdDepartamento = 1")),
                4);
            continue;
        }
        EXPECT_TRUE(r.enCurso);
        EXPECT_EQ(r.z, 5);
        EXPECT_EQ(r.error, textoZEnCurso(5, 1));
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ")), 4 * (c.tramo - 1));
        // No ticket is split between the day and the history.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira t JOIN TiraZ z ON "
                                        "z.Departamento = t.Departamento AND z.N_Tiquet = "
                                        "t.N_Tiquet")),
            0);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM VentasDia")), 0);
        // Another Z of the department is refused while it is in progress.
        const auto otra = procesoZ(db(), peticion(1), 1, claves(1), 6, opciones(kTramo));
        EXPECT_FALSE(otra.hecha);
        EXPECT_EQ(otra.error, textoZEnCurso(5, 1));

        const auto fin = terminaZEnCurso(db());
        ASSERT_TRUE(fin.ok()) << fin.error().toStdString();
        ASSERT_EQ(fin->size(), 1u);
        EXPECT_EQ(fin->front().z, 5);
        EXPECT_EQ(fin->front().fecha, QDate(2026, 12, 31));
        EXPECT_EQ(huella(db()), m_una);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM ZEnCurso")), 0);
        // Once done, nothing is left for it.
        const auto otraVez = terminaZEnCurso(db(), 1);
        ASSERT_TRUE(otraVez.ok());
        EXPECT_TRUE(otraVez->empty());
    }
}

// Whatever would take a closed line of the department out of Tira while its Z is in progress is
// refused with the Z's text, inside its transaction, and the Z still completes as one
// transaction would.
TEST_P(ZEnCursoTest, WhatTakesClosedLinesOutOfTiraIsRefusedWhileAZIsInProgress)
{
    struct Caso
    {
        const char *nombre;
        std::function<QString(Db &)> intenta; // what it tells; empty when done
    };
    const Caso casos[] = {
        { "the move by hand",
            [](Db &d) {
                const auto r = documents::CierreManual(
                    d, 1, QDate(2026, 12, 31), QDate(2026, 12, 31));
                return r.hecha ? QString() : r.error;
            } },
        { "reopening a closed ticket",
            [](Db &d) {
                data::ClaveDocumento clave;
                clave.departamento = 1;
                clave.nTiquet = 3;
                const auto r = charging::RecuperaCuenta(d, clave);
                return r.ok() ? QString() : r.aviso;
            } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        siembra(db());
        OpcionesZ o = opciones(kTramo);
        o.gancho = fallaEn(PasoZ::Copia, 2);
        const auto r = procesoZ(db(), peticion(1), 1, claves(1), 5, o);
        ASSERT_TRUE(r.enCurso) << r.error.toStdString();
        EXPECT_EQ(c.intenta(db()).toStdString(), textoZEnCurso(5, 1).toStdString());
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE Departamento = 1")), 6);
        const auto fin = terminaZEnCurso(db());
        ASSERT_TRUE(fin.ok()) << fin.error().toStdString();
        EXPECT_EQ(huella(db()), m_una);
    }
}

// A line of a Z in progress deleted outside the program: the finish step tells that the Z
// cannot complete and why, naming it, and leaves everything as it was.
TEST_P(ZEnCursoTest, AZInProgressWhoseLinesAreGoneSaysItCannotComplete)
{
    OpcionesZ o = opciones(kTramo);
    o.gancho = fallaEn(PasoZ::Copia, 2);
    ASSERT_TRUE(procesoZ(db(), peticion(1), 1, claves(1), 5, o).enCurso);
    sql(QStringLiteral("DELETE FROM Tira WHERE N_Tiquet = 3 AND Secuencia = 1"));
    for (int vez = 0; vez < 2; ++vez) {
        const auto fin = terminaZEnCurso(db());
        ASSERT_FALSE(fin.ok());
        EXPECT_EQ(fin.error().toStdString(), textoZSinLineas(5, 1, 1).toStdString());
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ")), 4);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT Movidas FROM ZEnCurso")), 4);
    }
}

// The Z of every department whose later department stays in progress: the departments it
// completed are returned, for their exports.
TEST_P(ZEnCursoTest, TheDepartmentsCompletedBeforeOneLeftInProgressAreReturned)
{
    const std::vector<ZDepartamento> ds = departamentos();
    PeticionCierre p = peticion(1);
    p.todos = true;
    OpcionesZ o = opciones(kTramo);
    // Department 1 moves in three batches; the fourth copy is department 2's only batch.
    o.gancho = fallaEn(PasoZ::Copia, 4);
    const auto r = procesoZ(db(), p, ds, o);
    EXPECT_FALSE(r.hecha);
    EXPECT_TRUE(r.enCurso);
    EXPECT_EQ(r.error, textoZEnCurso(11, 2));
    ASSERT_EQ(r.cerradas.size(), 1u);
    EXPECT_EQ(r.cerradas[0].z, 5);
    EXPECT_EQ(r.cerradas[0].departamento, 1);
    ASSERT_EQ(r.ultimoTramo.size(), 1u);
    EXPECT_EQ(r.ultimoTramo[0].z, 5);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM VentasDia WHERE Departamento = 1")), 1);
    const auto fin = terminaZEnCurso(db());
    ASSERT_TRUE(fin.ok()) << fin.error().toStdString();
    ASSERT_EQ(fin->size(), 1u);
    EXPECT_EQ(fin->front().z, 11);
}

// A reader of the history completes a Z in progress, and then runs the exports it noted, as the
// terminal's start does: none is left pending for the next Z.
TEST_P(ZEnCursoTest, AReaderOfTheHistoryCompletesAZInProgressWithItsExports)
{
    const ExportacionZ kTerminal[] = {
        { "TSpoonLab", [] { return true; }, [](Db &, const ZCerrada &) { return Status(); } },
    };
    struct Caso
    {
        const char *nombre;
        std::function<void(Db &)> lee;
    };
    const Caso casos[] = {
        { "the listings and the tickets' book", [](Db &d) { (void)CompletaZAntesDeLeer(d); } },
        { "the analysis window's grid",
            [](Db &d) {
                documents::SeleccionAnalisis sel;
                sel.cFecha = sel.cFechaFin = QDate(2026, 12, 31);
                (void)documents::VerDatos(d, sel);
            } },
    };
    // A failed export tells it in a box.
    platform::Modal::setTestMode(true, [](QDialog &d) { d.reject(); });
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        siembra(db());
        OpcionesZ o = opciones(kTramo);
        o.exportaciones = kTerminal;
        o.gancho = fallaEn(PasoZ::Copia, 2);
        ASSERT_TRUE(procesoZ(db(), peticion(1), 1, claves(1), 5, o).enCurso);
        c.lee(db());
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM ZEnCurso")), 0);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ WHERE Z = 5")), kLineasDpto1);
        // It ran: done, or failed with its error kept.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM ExportacionesZ WHERE Z = 5 AND "
                                        "Tipo = 'TSpoonLab' AND Estado = 'Pendiente' AND Error "
                                        "IS NULL")),
            0);
    }
    platform::Modal::setTestMode(false);
}

// The summary records of a Z completed by another terminal, whose switch, currency and clock
// are not the first one's, are the rows the Z in one transaction writes.
TEST_P(ZEnCursoTest, TheSummaryRecordsOfAZCompletedElsewhereAreTheFirstTerminals)
{
    const auto corre = [&](int tramo) {
        siembra(db());
        sql(QStringLiteral("DELETE FROM OperacionesCargosBCF; UPDATE Tira SET Fp0 = 1, Imp0 = "
                           "Importe; UPDATE Departamentos SET IdCodIVA = 1, IVA = 10"));
        terminal::Param.lActivaconexionLobcargoBBDD = 1;
        terminal::cMonedaDpto = QStringLiteral("EUR");
        platform::Clock::set(QDateTime(QDate(2027, 1, 1), QTime(0, 0, 5)));
        OpcionesZ o = opciones(tramo);
        o.cargosBCFDia = o.cargosBCFCierre = true;
        if (tramo > 0)
            o.gancho = fallaEn(PasoZ::Copia, 2);
        const auto r = procesoZ(db(), peticion(1), 1, claves(1), 5, o);
        EXPECT_EQ(r.enCurso, tramo > 0) << r.error.toStdString();
        // Another terminal, another hour.
        terminal::Param.lActivaconexionLobcargoBBDD = 0;
        terminal::cMonedaDpto = QStringLiteral("USD");
        platform::Clock::set(QDateTime(QDate(2027, 1, 1), QTime(2, 30)));
        const auto fin = terminaZEnCurso(db());
        EXPECT_TRUE(fin.ok()) << fin.error().toStdString();
        QStringList filas;
        auto leidas = db().query(QStringLiteral("SELECT * FROM OperacionesCargosBCF ORDER BY "
                                                "DEPARTFECH, FACTURA"));
        EXPECT_TRUE(leidas.ok()) << leidas.error().toStdString();
        for (const QSqlRecord &f : leidas.valueOr({})) {
            QStringList v;
            for (int k = 0; k < f.count(); ++k)
                if (f.fieldName(k).compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0)
                    v << f.value(k).toString();
            filas << v.join(u'|');
        }
        return filas;
    };
    const QStringList una = corre(0);
    ASSERT_FALSE(una.isEmpty());
    EXPECT_EQ(corre(kTramo), una);
    terminal::Param.lActivaconexionLobcargoBBDD = 0;
    terminal::cMonedaDpto.clear();
}

// A second connection runs the finish step while the Z runs its batches: every batch is moved
// once, whichever runner took it, and the records are written once.
TEST_P(ZEnCursoTest, TwoRunnersAtOnceMoveEachBatchOnce)
{
    std::thread otro;
    QString errorOtro;
    int terminadasOtro = -1;
    OpcionesZ o = opciones(kTramo);
    auto vistas = std::make_shared<int>(0);
    o.gancho = [&, vistas](PasoZ p) {
        if (p == PasoZ::Claves && ++*vistas == 1) {
            // A connection is used on the thread that opened it. It starts once the Z is in
            // progress, and then takes the batches as they come.
            otro = std::thread([&] {
                Db suya;
                if (!suya.open(database().settings()).ok())
                    return;
                for (int k = 0; k < 5000; ++k) {
                    auto n = suya.scalar(QStringLiteral("SELECT COUNT(*) FROM ZEnCurso"));
                    if (!n.ok() || n->toInt() > 0)
                        break;
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                auto r = terminaZEnCurso(suya, 1);
                if (r.ok())
                    terminadasOtro = int(r->size());
                else
                    errorOtro = r.error();
                suya.close();
            });
        }
        // The first runner is slow: the second one has time to take a batch.
        if (p == PasoZ::Copia && *vistas >= 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        return Status();
    };
    const auto r = procesoZ(db(), peticion(1), 1, claves(1), 5, o);
    if (otro.joinable())
        otro.join();
    EXPECT_TRUE(errorOtro.isEmpty()) << errorOtro.toStdString();
    ASSERT_TRUE(r.hecha) << r.error.toStdString();
    EXPECT_EQ(r.movidas, kLineasDpto1);
    // Exactly one of them wrote the last batch, and only that one runs the exports.
    EXPECT_EQ(int(r.ultimoTramo) + terminadasOtro, 1) << terminadasOtro;
    EXPECT_EQ(huella(db()), m_una);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM ZEnCurso")), 0);
}

// Another terminal closes a ticket of the department while the Z runs: its write commits
// between two batches, before the Z ends, and its lines wait for the next Z.
TEST_P(ZEnCursoTest, AnotherTerminalsWriteCommitsBetweenBatches)
{
    std::thread otro;
    std::atomic<bool> escrita = false;
    bool vistaAntesDelFin = false;
    auto escribe = [](Db &d) {
        auto r = d.exec(QStringLiteral("INSERT INTO Tira (Departamento, N_Tiquet, Secuencia, "
                                       "Categoria, Codigo, Unidades, Importe, FormadePago, "
                                       "Turno, IDKUZ, Fecha) VALUES (1, 99, 1, 1, 1, 1, 0.10, "
                                       "1, 'Noche', '8', ?)"),
            { QDate(2026, 12, 31) });
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
    };
    auto segunda = secondConnection();
    OpcionesZ o = opciones(kTramo);
    auto vistas = std::make_shared<int>(0);
    o.gancho = [&, vistas](PasoZ p) {
        if (p == PasoZ::Copia && ++*vistas == 1) {
            if (isPostgres()) {
                escribe(*segunda);
                escrita = true;
            } else {
                // SQLite's writer waits for the first batch's commit, on a thread of its own,
                // in a transaction as a handheld's command writes.
                otro = std::thread([&] {
                    Db suya;
                    if (!suya.open(database().settings()).ok())
                        return;
                    {
                        platform::Transaction t(suya);
                        EXPECT_TRUE(t.active()) << t.error().toStdString();
                        escribe(suya);
                        escrita = t.commit().ok();
                    }
                    suya.close();
                });
                for (int k = 0; k < 5000 && platform::escritoresEsperando() == 0; ++k)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        if (p == PasoZ::Dia) {
            auto n = db().scalar(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE N_Tiquet = 99"));
            vistaAntesDelFin = n.ok() && n->toInt() == 1;
        }
        return Status();
    };
    const auto r = procesoZ(db(), peticion(1), 1, claves(1), 5, o);
    if (otro.joinable())
        otro.join();
    ASSERT_TRUE(r.hecha) << r.error.toStdString();
    EXPECT_TRUE(escrita);
    EXPECT_TRUE(vistaAntesDelFin);
    EXPECT_EQ(r.movidas, kLineasDpto1);
    EXPECT_EQ(r.quedan, 1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ WHERE N_Tiquet = 99")), 0);
    const auto siguiente = procesoZ(db(), peticion(1), 1, claves(1), 6, opciones(kTramo));
    ASSERT_TRUE(siguiente.hecha) << siguiente.error.toStdString();
    EXPECT_EQ(
        cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ WHERE Z = 6 AND N_Tiquet = 99")), 1);
}

// ---- A terminal killed in the middle of its Z ----

const QString kFiltroHijo = QStringLiteral("--gtest_filter=ZEnCursoHijo.Entrada");

// The child's Z: stops for good at the `vez`-th time step KUZ_ZHIJO_PASO comes, after telling
// the parent.
TEST(ZEnCursoHijo, Entrada)
{
    const QByteArray paso = qgetenv("KUZ_ZHIJO_PASO");
    if (paso.isEmpty())
        return;
    const auto st = terminal::ConexionBD().open(test::conexionDelPadre());
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    const int cual = paso.toInt();
    const int vez = qEnvironmentVariableIntValue("KUZ_ZHIJO_VEZ");
    platform::Clock::set(QDateTime(QDate(2027, 1, 1), QTime(0, 0, 5)));
    OpcionesZ o = opciones(kTramo);
    auto vistas = std::make_shared<int>(0);
    o.gancho = [=](PasoZ p) {
        if (int(p) == cual && ++*vistas == vez) {
            test::avisaPadre('k');
            for (;;)
                ::pause();
        }
        return Status();
    };
    Db &db = terminal::ConexionBD();
    const auto claves = test::IdsTira(db, QStringLiteral("WHERE Departamento = 1"));
    (void)procesoZ(db, peticion(1), 1, claves, 5, o);
    ADD_FAILURE() << "the Z passed its hook";
}

// Killed inside a batch (its transaction open) or as the next one starts (the previous batches
// committed): whatever committed stays, the rest is rolled back, and what the terminal's start
// runs completes the Z once, and then its exports.
TEST_P(ZEnCursoTest, AChildKilledInTheMiddleOfItsZIsCompletedAtStartUp)
{
    struct Caso
    {
        const char *nombre;
        PasoZ paso;
        int vez;
        int enHistoria; // lines committed when it died
    };
    const Caso casos[] = {
        { "inside the first batch", PasoZ::Historia, 1, 0 },
        { "as the second batch starts", PasoZ::Claves, 2, 4 },
        { "inside the second batch, after its delete", PasoZ::Borrado, 2, 4 },
        { "inside the last batch's day records", PasoZ::Producciones, 1, 8 },
    };
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        siembra(db());
        test::VariablesHijo v = test::variablesConexion(database().settings());
        v.emplaceBack(QByteArray("KUZ_ZHIJO_PASO"), QByteArray::number(int(c.paso)));
        v.emplaceBack(QByteArray("KUZ_ZHIJO_VEZ"), QByteArray::number(c.vez));
        test::ProcesoHijo hijo(QStringList { kFiltroHijo, QStringLiteral("--gtest_brief=1") }, v,
            carpeta.filePath(QStringLiteral("hijo")));
        ASSERT_TRUE(hijo.iniciado());
        ASSERT_EQ(hijo.esperaAviso(60000), 'k');
        hijo.mata();
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ")), c.enHistoria);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE Departamento = 1")),
            kLineasDpto1 - c.enHistoria);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM ZEnCurso")),
            c.paso == PasoZ::Historia ? 0 : 1);

        // What the terminal's start runs: the Z completed, then its exports.
        EntornoCierre entorno;
        QStringList avisos;
        entorno.avisos.aviso = [&](const QString &m, const QString &t) { avisos << t + m; };
        entorno.exportaciones = kExportaciones;
        ASSERT_TRUE(CompletaZEnCurso(db(), std::nullopt, entorno).ok());
        EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM ZEnCurso")), 0);
        const int hechas = cuenta(QStringLiteral("SELECT COUNT(*) FROM ExportacionesZ WHERE Z = 5 "
                                                 "AND Tipo = 'Traspaso' AND Estado = 'Hecha'"));
        if (c.paso == PasoZ::Historia) {
            // Nothing committed: no number taken, the day whole in Tira.
            EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ")), 0);
            EXPECT_EQ(hechas, 0);
            continue;
        }
        EXPECT_EQ(hechas, 1);
        // Everything else as one transaction leaves it.
        EXPECT_EQ(sinExportaciones(huella(db())), sinExportaciones(m_una));
    }
}

} // namespace
