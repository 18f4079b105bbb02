// The run of an X or a Z on the demo site: its checks, the report's bytes on the department's
// spool printer, and the Z that moves exactly the reported lines.
#include "closing/CierreXZ.h"
#include "closing/ImpresoraCaeEnLaZ.h"
#include "closing/SitioCierre.h"
#include "data/tira/Numeracion.h"
#include "hotel/EnlaceHotel.h"
#include "platform/core/Clock.h"
#include "printing/PerfilImpresora.h"
#include "support/EnlaceHotelFalso.h"
#include "support/HttpTestServer.h"
#include "support/Impresion.h"
#include "support/SitioDemoImpresion.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"

#include "terminal/TerminalParams.h"
#include <QScopeGuard>

#include "platform/printing/RawPrinter.h"

#include <QDir>
#include <QFile>
#include <atomic>
#include <thread>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::closing;
using platform::Db;

namespace {

class CierreXZTest : public test::SitioCierre
{
protected:
    void SetUp() override
    {
        SitioCierre::SetUp();
        if (IsSkipped())
            return;
        // Two tickets of department 1, one of department 2.
        sql(QStringLiteral(
            "DELETE FROM Tira; INSERT INTO Tira (Departamento, N_Tiquet, Secuencia, Categoria, "
            "Codigo, Unidades, Importe, FormadePago, Turno, Fecha, Hora, Comensales, IDKUZ, "
            "Camarero) VALUES "
            "(1, 7, 1, 1, 1, 2, 0.10, 1, 'Mañana', '2026-12-18', '13:05:00', 2, '1', 1),"
            "(1, 7, 2, 1, 1, 1, 0.20, 1, 'Mañana', '2026-12-18', '13:05:00', 2, '1', 1),"
            "(1, 8, 1, 1, 1, 1, 0.20, 2, 'Tarde', '2026-12-18', '17:40:00', 1, '2', 1),"
            "(2, 3, 1, 1, 1, 1, 5, 1, 'Tarde', '2026-12-18', '18:00:00', 1, '1', 1)"));
    }

    QList<QByteArray> trabajos()
    {
        return test::trabajosEnCola(carpeta.path() + QStringLiteral("/Impresora Tickets"));
    }
    // From the open tables (the demo's three) to the closing rule: the counts and the hours.
    static QList<QByteArray> mesasYHoras(const QByteArray &simple, const QByteArray &doble)
    {
        return { simple, "Mesas Abiertas Pendientes:        3", simple,
            "Lineas  Anuladas:                 0", "Mesas   Anuladas:                 0",
            "Tickets Anulados:                 0", "Tickets Modificados:              0", simple,
            "00-01:         0   08-09:          0   16-17:          0",
            "01-02:         0   09-10:          0   17-18:          1",
            "02-03:         0   10-11:          0   18-19:          0",
            "03-04:         0   11-12:          0   19-20:          0",
            "04-05:         0   12-13:          0   20-21:          0",
            "05-06:         0   13-14:          1   21-22:          0",
            "06-07:         0   14-15:          0   22-23:          0",
            "07-08:         0   15-16:          0   23-24:          0", doble };
    }
    // The report's lines as this department's profile prints them (ESC ! n sizes).
    static QByteArray esperado(bool z, int ref)
    {
        const QByteArray s1("\x1B!\x01", 3), s33("\x1B!\x21", 3);
        const QByteArray doble(56, char(0xCD)), simple(56, char(0xC4));
        QList<QByteArray> l = { s1 + doble, s33 + "Restaurante Demo KUZ" + s1,
            s33 + "Dpto: Restaurante" + s1, s1, doble, z ? "Listado Z" : "Listado X", doble,
            QByteArray("Departamento: Restaurante\0", 26),
            z ? "              (CON BORRADO)" : "              (SIN BORRADO)",
            "Camarero    : Administrador" };
        if (z)
            l << "Ref. Cierre : " + QByteArray::number(ref);
        l << "Fecha Hotel : 18/12/2026"
          << ""
          << "Hora        : 23:15:30" << doble
          << "Concepto       Ma\xA4"
             "ana     Tarde     Noche      Total  N\xA7"
          << doble << "De fecha     18/12/26  18/12/26         -"
          << "A  fecha     18/12/26  18/12/26         -"
          << "De tiquet           7         8         0"
          << "A  tiquet           7         8         0" << simple;
        // The forms of the department with their documents (these lines carry no slots).
        const char *const formas[][2] = { { "Efectivo ", "0,40      0,00      0,00        0,40" },
            { "Visa     ", "0,00      0,20      0,00        0,20" }, { "Mastercar", nullptr },
            { "Habitaci\xA2", nullptr }, { "Invitaci\xA2", nullptr }, { "Descuento", nullptr },
            { "Ticket Re", nullptr }, { "Cuenta Em", nullptr }, { "Cheque Re", nullptr } };
        for (const auto &f : formas)
            l << s1 + f[0] + "        " + (f[1] ? f[1] : "0,00      0,00      0,00        0,00")
                    + " 0 " + QByteArray(1, '\0');
        l << simple << "Totales          0,40      0,20      0,00        0,60" << simple
          << "Pax                 2         1         0           3"
          << "Comida           0,00      0,00      0,00        0,00"
          << "Bebida           0,00      0,00      0,00        0,00"
          << "Otros            0,00      0,00      0,00        0,00"
          << "Total Abonos     0,00      0,00      0,00        0,00";
        l << mesasYHoras(simple, doble) << "" << QByteArray("\x1D\x56\x42\x00", 4);
        QByteArray b;
        for (const QByteArray &x : l)
            b += x + "\r\n";
        return b;
    }
};
KUZ_INSTANTIATE_DB_TEST(CierreXZTest);

TEST_P(CierreXZTest, AnXPrintsTheHeaderOfTheDepartmentAndMovesNothing)
{
    EXPECT_EQ(ejecutaCierre(db(), peticion(false), entorno), FinCierre::Hecho);
    const auto t = trabajos();
    ASSERT_EQ(t.size(), 1) << vistos.join(u'\n').toStdString();
    EXPECT_EQ(t[0], esperado(false, 0));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira")), 4);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Operaciones_Usuarios WHERE Operacion "
                                    "= 'REPORT X' AND Departamento = 1")),
        1);
    EXPECT_TRUE(vistos.isEmpty()) << vistos.join(u'\n').toStdString();
}

// A day of 1,003 lines tells the dialog's bar of the line read at the first, at each hundredth
// of the day and at the last, in order, whichever walk reads it: the X, the X by waiter and the X
// summed over the site (a bar that repaints and takes its events at each of a day's lines made
// the X wait on it).
TEST_P(CierreXZTest, TheProgressIsToldAtEachHundredthOfTheDayAndAtItsEnd)
{
    sql(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 999) "
        "INSERT INTO Tira (Departamento, N_Tiquet, Secuencia, Categoria, Codigo, Unidades, "
        "Importe, FormadePago, Turno, Fecha, Hora, Comensales, IDKUZ, Camarero) SELECT 1, 100 + "
        "i / 10, 1 + i % 10, 1, 1, 1, 0.10, 1, 'Tarde', '2026-12-18', '17:00:00', 1, '1', 1 "
        "FROM n"));
    struct Caso
    {
        const char *camino;
        bool porCamarero, sumado;
        int total;
    };
    const Caso casos[] = {
        { "X", false, false, 1002 },
        { "X por camarero", true, false, 1002 },
        { "X sumada", false, true, 1003 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.camino);
        Param.lCierrexCamarero = QLatin1String(c.porCamarero ? "1" : "0");
        Param.lCierreXAcumuladoTodosDptos = c.sumado ? 1 : 0;
        QList<std::pair<int, int>> avisados;
        entorno.progreso = [&](int posicion, int total) { avisados.append({ posicion, total }); };
        closing::PeticionCierre p = peticion(false);
        p.porCamarero = c.porCamarero;
        EXPECT_EQ(ejecutaCierre(db(), p, entorno), FinCierre::Hecho);
        ASSERT_FALSE(avisados.isEmpty());
        EXPECT_EQ(avisados.front(), std::pair(1, c.total));
        EXPECT_EQ(avisados.back(), std::pair(c.total, c.total));
        // Each hundredth once, in order.
        QList<int> centesimos;
        for (const auto &[posicion, total] : avisados) {
            EXPECT_EQ(total, c.total);
            centesimos << posicion * 100 / total;
        }
        QList<int> todos;
        for (int i = 0; i <= 100; ++i)
            todos << i;
        EXPECT_EQ(centesimos, todos);
    }
    Param.lCierrexCamarero = QStringLiteral("0");
    Param.lCierreXAcumuladoTodosDptos = 0;
    entorno.progreso = nullptr;
}

TEST_P(CierreXZTest, AZPrintsItsRefAndMovesExactlyTheReportedLines)
{
    sql(QStringLiteral("UPDATE Departamentos SET ContadorZ = 41 WHERE IdDepartamento = 1"));
    EXPECT_EQ(ejecutaCierre(db(), peticion(true), entorno), FinCierre::Hecho);
    const auto t = trabajos();
    ASSERT_GE(t.size(), 1) << vistos.join(u'\n').toStdString();
    EXPECT_EQ(t[0], esperado(true, 42));
    EXPECT_EQ(
        cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ WHERE Z = 42 AND Departamento = 1")), 3);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira")), 1);
    EXPECT_EQ(
        cuenta(QStringLiteral("SELECT ContadorZ FROM Departamentos WHERE IdDepartamento = 1")), 42);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Operaciones_Usuarios WHERE Operacion "
                                    "= 'REPORT Z'")),
        1);
    EXPECT_EQ(vistos, QStringList { QStringLiteral("Aviso: Proceso Z concluído...") });
    // The day's takings by shift go with the move.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM VentasDia WHERE Departamento = 1 AND "
                                    "Manana = 0.4 AND Tarde = 0.2 AND Noche = 0 AND TotalTurnos "
                                    "= 0.6")),
        1);
}

// This terminal's lines only: the report and the Z both leave the other terminal's ticket.
TEST_P(CierreXZTest, ATerminalZRestrictsTheReportAndTheMoveAlike)
{
    Param.lCierrexIDKUZ = QStringLiteral("1");
    PeticionCierre p = peticion(true);
    p.porTerminal = true;
    EXPECT_EQ(ejecutaCierre(db(), p, entorno), FinCierre::Hecho);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ WHERE N_Tiquet = 7")), 2);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE Departamento = 1")), 1);
    // The other terminal's ticket is not this Z's: no closing error.
    EXPECT_EQ(vistos, QStringList { QStringLiteral("Aviso: Proceso Z concluído...") });
    Param.lCierrexIDKUZ = QStringLiteral("0");
}

TEST_P(CierreXZTest, AnEmptyDayGivesAZeroReportAndStillTakesTheNumber)
{
    sql(QStringLiteral("DELETE FROM Tira"));
    EXPECT_EQ(ejecutaCierre(db(), peticion(true), entorno), FinCierre::Hecho);
    EXPECT_EQ(trabajos().size() >= 1, true);
    EXPECT_EQ(
        cuenta(QStringLiteral("SELECT ContadorZ FROM Departamentos WHERE IdDepartamento = 1")), 1);
    EXPECT_EQ(vistos,
        QStringList({ QStringLiteral("Aviso: Proceso Z concluído..."),
            QStringLiteral("No hay nada que listar: Ya se ha efectuado el proceso Z...") }));
}

// A Z of every department closes each one in turn: each notice names its department, so two
// notices never read alike.
TEST_P(CierreXZTest, AZOfEveryDepartmentNamesTheDepartmentInEachNotice)
{
    PeticionCierre p = peticion(true, true);
    p.departamento = 0;
    EXPECT_EQ(ejecutaCierre(db(), p, entorno), FinCierre::Hecho);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira")), 0);
    const QStringList concluidos = vistos.filter(QStringLiteral("Proceso Z concluído..."));
    EXPECT_EQ(concluidos,
        (QStringList { QStringLiteral("Aviso: Restaurante: Proceso Z concluído..."),
            QStringLiteral("Aviso: Bar: Proceso Z concluído...") }))
        << vistos.join(u'|').toStdString();
}

// The checks before anything is written: each ends the run with its notice, and nothing is
// printed, logged or moved.
TEST_P(CierreXZTest, TheChecksEndTheRunBeforeItWritesAnything)
{
    struct Caso
    {
        const char *nombre;
        bool z;
        std::function<void(PeticionCierre &)> prepara;
        const char *aviso;
    };
    const Caso casos[] = {
        { "no Z right", true,
            [this](PeticionCierre &) {
                sql(QStringLiteral("UPDATE Personal SET BloquearZ = 1 WHERE IdCodPersonal = 1"));
            },
            "Aviso: No está autorizado a efectuar la Z..." },
        { "no X right", false,
            [this](PeticionCierre &) {
                sql(QStringLiteral("UPDATE Personal SET BloquearX = 1 WHERE IdCodPersonal = 1"));
            },
            "Aviso: No está autorizado a efectuar la X..." },
        { "all departments, not confirmed", true,
            [this](PeticionCierre &p) {
                p.todos = true;
                respuesta = false;
            },
            "TODOS? ¿Está seguro de querer efectuar la Z de TODOS los Departamentos?" },
        { "terminal restriction without IDKuz", true,
            [](PeticionCierre &p) {
                p.porTerminal = true;
                p.idKuz = QString();
            },
            "No se encontro IDKUZ: No se encontro Identificador KUZ, compruebe el fichero "
            "ORBANZA.INI" },
        { "terminal restriction, IDKuz not a number", true,
            [](PeticionCierre &p) {
                p.porTerminal = true;
                p.idKuz = QStringLiteral("caja1");
            },
            "No se encontro IDKUZ: No se encontro Identificador KUZ, compruebe el fichero "
            "ORBANZA.INI" },
        { "department without a row", true,
            [](PeticionCierre &p) { p.dptoCierre = p.departamento = 9; },
            "Mensaje de Error: Departamento 9 inexistente" },
        { "day totals given up", true,
            [this](PeticionCierre &) {
                Param.lZelt = QStringLiteral("1");
                totalesAbandonados = true;
            },
            "Totales del Día" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("UPDATE Personal SET BloquearX = 0, BloquearZ = 0"));
        Param.lZelt = QStringLiteral("0");
        respuesta = true;
        totalesAbandonados = false;
        vistos.clear();
        PeticionCierre p = peticion(c.z);
        c.prepara(p);
        EXPECT_EQ(ejecutaCierre(db(), p, entorno), FinCierre::Rehusado);
        EXPECT_EQ(vistos, QStringList { QString::fromUtf8(c.aviso) });
        EXPECT_TRUE(trabajos().isEmpty());
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Operaciones_Usuarios")), 0);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira")), 4);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TotalDia")), 0);
    }
}

// The day totals are asked before anything else when the terminal wants them and the waiter
// may close: an X or a Z with the X right, a Z under lZelt with the Z right alone. Answered,
// the closing goes on.
TEST_P(CierreXZTest, TheDayTotalsAreAskedAsTheParametersAndRightsSay)
{
    struct Caso
    {
        const char *nombre;
        bool z;
        const char *zelt, *pide;
        bool bloqueaX, bloqueaZ;
        bool pregunta;
        FinCierre fin;
    };
    const Caso casos[] = {
        { "X under lZelt", false, "1", "0", false, false, true, FinCierre::Hecho },
        { "X under lPideTotalesCierre", false, "0", "1", false, false, true, FinCierre::Hecho },
        { "X, neither", false, "0", "0", false, false, false, FinCierre::Hecho },
        { "Z under lZelt, Z right only", true, "1", "0", true, false, true, FinCierre::Hecho },
        { "Z under lPideTotalesCierre, Z right only", true, "0", "1", true, false, false,
            FinCierre::Hecho },
        { "Z under lZelt, no right", true, "1", "0", true, true, false, FinCierre::Rehusado },
    };
    const auto repone = qScopeGuard([] {
        Param.lZelt = QStringLiteral("0");
        Param.lPideTotalesCierre = QStringLiteral("0");
    });
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("UPDATE Personal SET BloquearX = %1, BloquearZ = %2")
                .arg(int(c.bloqueaX))
                .arg(int(c.bloqueaZ)));
        Param.lZelt = QString::fromLatin1(c.zelt);
        Param.lPideTotalesCierre = QString::fromLatin1(c.pide);
        vistos.clear();
        EXPECT_EQ(ejecutaCierre(db(), peticion(c.z), entorno), c.fin);
        EXPECT_EQ(vistos.contains(QStringLiteral("Totales del Día")), c.pregunta)
            << vistos.join(u'|').toStdString();
    }
}

// A department that prints its closing on a page printer: the report is a page document in
// the printer's spool, no receipt job is sent, and the Z runs after it.
TEST_P(CierreXZTest, APagePrinterDepartmentIsClosedOnThePage)
{
    sql(QStringLiteral("UPDATE Departamentos SET TieneImpLaser = 1 WHERE IdDepartamento = 1"));
    EXPECT_EQ(ejecutaCierre(db(), peticion(true), entorno), FinCierre::Hecho);
    Param.lLaser = QStringLiteral("0");
    EXPECT_EQ(vistos, QStringList { QStringLiteral("Aviso: Proceso Z concluído...") });
    EXPECT_TRUE(trabajos().isEmpty());
    const QDir cola(carpeta.path() + QStringLiteral("/Impresora Tickets"));
    EXPECT_EQ(cola.entryList({ QStringLiteral("*.pdf") }, QDir::Files).size(), 1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ WHERE Z = 1")), 3);
    EXPECT_EQ(
        cuenta(QStringLiteral("SELECT ContadorZ FROM Departamentos WHERE IdDepartamento = 1")), 1);
}

// A Z that fails is told once and sends no report, on the receipt printer or on the page (the
// drawn page document is dropped); its retry prints one report.
TEST_P(CierreXZTest, AFailedZSendsNoReport)
{
    const QDir cola(carpeta.path() + QStringLiteral("/Impresora Tickets"));
    for (const bool pagina : { false, true }) {
        SCOPED_TRACE(pagina ? "page" : "receipt");
        sql(QStringLiteral("UPDATE Departamentos SET TieneImpLaser = %1 WHERE IdDepartamento = 1")
                .arg(pagina ? 1 : 0));
        vistos.clear();
        rehusa("INSERT", QStringLiteral("TiraZ"));
        EXPECT_EQ(ejecutaCierre(db(), peticion(true), entorno), FinCierre::Hecho);
        Param.lLaser = QStringLiteral("0");
        ASSERT_EQ(vistos.size(), 1) << vistos.join(u'\n').toStdString();
        EXPECT_TRUE(vistos[0].startsWith(kTituloErrorCierre)) << vistos[0].toStdString();
        EXPECT_TRUE(trabajos().isEmpty());
        EXPECT_TRUE(cola.entryList({ QStringLiteral("*.pdf") }, QDir::Files).isEmpty());
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ")), 0);

        dejaDeRehusar();
        vistos.clear();
        EXPECT_EQ(ejecutaCierre(db(), peticion(true), entorno), FinCierre::Hecho);
        Param.lLaser = QStringLiteral("0");
        EXPECT_EQ(vistos, QStringList { QStringLiteral("Aviso: Proceso Z concluído...") });
        EXPECT_EQ(trabajos().size(), pagina ? 0 : 1);
        EXPECT_EQ(cola.entryList({ QStringLiteral("*.pdf") }, QDir::Files).size(), pagina ? 1 : 0);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ")), 3);
        for (const QString &f : cola.entryList(QDir::Files))
            QFile::remove(cola.filePath(f));
        sql(QStringLiteral("INSERT INTO Tira (Departamento, N_Tiquet, Secuencia, Categoria, "
                           "Codigo, Unidades, Importe, FormadePago, Turno, Fecha, Hora, "
                           "Comensales, IDKUZ, Camarero) SELECT Departamento, N_Tiquet, "
                           "Secuencia, Categoria, Codigo, Unidades, Importe, FormadePago, Turno, "
                           "Fecha, Hora, Comensales, IDKUZ, Camarero FROM TiraZ; DELETE FROM "
                           "TiraZ"));
    }
    // On the screen, the viewer does not open.
    vistos.clear();
    rehusa("INSERT", QStringLiteral("TiraZ"));
    PeticionCierre p = peticion(true);
    p.destino = kPorPantalla;
    EXPECT_EQ(ejecutaCierre(db(), p, entorno), FinCierre::Hecho);
    EXPECT_TRUE(mostrados.isEmpty());
    ASSERT_EQ(vistos.size(), 1) << vistos.join(u'\n').toStdString();
    EXPECT_TRUE(vistos[0].startsWith(kTituloErrorCierre)) << vistos[0].toStdString();
}

// A Z stopped between its transactions (ticket 7 moved, ticket 8 not) tells it and sends no
// report; the X after it first completes that Z, with its day records, and so reports an empty
// day instead of half of one.
TEST_P(CierreXZTest, AZStoppedBetweenItsTransactionsIsCompletedBeforeTheNextX)
{
    sql(QStringLiteral("UPDATE Departamentos SET ContadorZ = 41 WHERE IdDepartamento = 1"));
    entorno.lineasPorTramoZ = 1;
    int claves = 0;
    entorno.ganchoZ = [&](PasoZ p) {
        return p == PasoZ::Claves && ++claves == 2
            ? platform::Status::failure(QStringLiteral("corte"))
            : platform::Status();
    };
    EXPECT_EQ(ejecutaCierre(db(), peticion(true), entorno), FinCierre::Hecho);
    EXPECT_EQ(
        vistos, QStringList { kTituloErrorCierre + QStringLiteral(": ") + textoZEnCurso(42, 1) });
    // Its number is taken: its report goes out as the completed Z's.
    ASSERT_EQ(trabajos().size(), 1);
    EXPECT_TRUE(trabajos()[0].contains("Ref. Cierre : 42"));
    EXPECT_TRUE(trabajos()[0].contains("Totales          0,40      0,20      0,00        0,60"));
    EXPECT_EQ(
        cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ WHERE Z = 42 AND N_Tiquet = 7")), 2);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE Departamento = 1")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM VentasDia")), 0);

    entorno.ganchoZ = nullptr;
    vistos.clear();
    EXPECT_EQ(ejecutaCierre(db(), peticion(false), entorno), FinCierre::Hecho);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM ZEnCurso")), 0);
    EXPECT_EQ(
        cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ WHERE Z = 42 AND Departamento = 1")), 3);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM VentasDia WHERE Departamento = 1 AND "
                                    "Manana = 0.4 AND Tarde = 0.2 AND Noche = 0 AND TotalTurnos "
                                    "= 0.6")),
        1);
    const auto t = trabajos();
    ASSERT_EQ(t.size(), 2) << vistos.join(u'\n').toStdString();
    EXPECT_TRUE(t[1].contains("Totales          0,00      0,00      0,00        0,00"));
    EXPECT_EQ(vistos,
        QStringList {
            QStringLiteral("No hay nada que listar: Ya se ha efectuado el proceso Z...") });
}

// A Z whose report could go nowhere ("<< Excel >>", no printer) is refused before anything is
// written: no audit row, no posting, no number, nothing moved.
TEST_P(CierreXZTest, AZToADestinationWithoutPaperIsRefusedBeforeAnythingIsWritten)
{
    Param.lCheckFront = QStringLiteral("1");
    auto escrito = [this] {
        return filas({ "SELECT COUNT(*) FROM Operaciones_Usuarios WHERE Operacion = 'REPORT Z'",
            "SELECT COUNT(*) FROM Tira WHERE CargoAFront = 1",
            "SELECT ContadorZ FROM Departamentos WHERE IdDepartamento = 1",
            "SELECT COUNT(*) FROM TiraZ" });
    };
    const QStringList antes = escrito();
    ASSERT_EQ(antes[3], QStringLiteral("0"));
    for (const QString &destino : { kExcel, QString() }) {
        SCOPED_TRACE(destino.toStdString());
        vistos.clear();
        PeticionCierre p = peticion(true);
        p.destino = destino;
        EXPECT_EQ(ejecutaCierre(db(), p, entorno), FinCierre::Rehusado);
        EXPECT_EQ(vistos,
            QStringList { QStringLiteral("Error de impresión: La Impresora de tiquets para el "
                                         "Departamento 1 aún no está definida...") });
        EXPECT_EQ(escrito(), antes);
    }
    Param.lCheckFront = QStringLiteral("0");
}

// A Z whose report has nowhere to print is refused before it posts, numbers or moves anything:
// a department without a ticket printer (the print dialog left empty) or a receipt printer that
// takes no jobs. One whose printer stops taking its report after the Z tells the Z done with
// its report not printed, and logs it, never the done notice alone.
TEST_P(CierreXZTest, AZWhoseReportCannotBePrintedIsRefusedOrToldNotPrinted)
{
    auto enlace = std::make_shared<test::EnlaceHotelFalso>();
    hotel::InstalaEnlaceHotel(enlace);
    Param.lCheckFront = QStringLiteral("1");
    const auto fin = qScopeGuard([] {
        Param.lCheckFront = QStringLiteral("0");
        Param.lPideopcionImpresoraCierre = QStringLiteral("0");
        hotel::ReiniciaEnlaceHotel();
    });
    // A cash ticket the Z posts to the front office.
    sql(QStringLiteral(
        "INSERT INTO Tira (Departamento, N_Tiquet, Secuencia, Categoria, Codigo, Unidades, "
        "Importe, FormadePago, Turno, Fecha, Comensales, IDKUZ, Camarero, Fp0, Imp0, Imp0Iva, "
        "CargoAFront, TieneSociedad, Reserva) VALUES (1, 20, 1, 1, 1, 1, 6, 1, 'Mañana', "
        "'2026-12-18', 2, '1', 1, 1, 6, 6.6, 0, 0, ''); DELETE FROM OperacionesErrores"));
    auto estado = [this] {
        return filas({ "SELECT COUNT(*) FROM Tira", "SELECT COUNT(*) FROM TiraZ",
            "SELECT COUNT(*) FROM Tira WHERE CargoAFront = 1",
            "SELECT ContadorZ FROM Departamentos WHERE IdDepartamento = 1",
            "SELECT COUNT(*) FROM VentasDia", "SELECT COUNT(*) FROM OperacionesErrores" });
    };
    const QString apagada
        = QStringLiteral("tcp://127.0.0.1:%1").arg(test::HttpTestServer::closedPort());
    // On, each printer spools into its folder; off, the receipt printer is a closed port.
    auto rutas = [&](bool encendida) {
        std::vector<std::pair<QString, QString>> r { { QStringLiteral("*"),
            QStringLiteral("spool:") + carpeta.path() } };
        if (!encendida)
            r.emplace_back(QStringLiteral("Impresora Tickets"), apagada);
        platform::RawPrinter::shared().configure(r);
    };
    respuesta = false; // no retry of a send
    const QStringList antes = estado();
    const QString sinImpresora = QStringLiteral("Error de impresión: La Impresora de tiquets para "
                                                "el Departamento 1 aún no está definida...");
    const struct
    {
        const char *nombre;
        bool sinImpresora;
        QString aviso;
    } casos[] = {
        { "printer off", false, QStringLiteral("Error de impresión: Impresora no disponible...") },
        { "no ticket printer", true, sinImpresora },
    };
    const QString impresora1
        = filas({ "SELECT Impresora1 FROM Departamentos WHERE IdDepartamento = 1" }).value(0);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        vistos.clear();
        rutas(c.sinImpresora);
        if (c.sinImpresora) {
            sql(QStringLiteral(
                "UPDATE Departamentos SET Impresora1 = NULL WHERE IdDepartamento = 1"));
            Param.lPideopcionImpresoraCierre = QStringLiteral("1");
            entorno.avisos.eligeImpresora = [] { return QString(); };
        } else {
            Param.lPideopcionImpresoraCierre = QStringLiteral("0");
            entorno.avisos.eligeImpresora = nullptr;
        }
        EXPECT_EQ(ejecutaCierre(db(), peticion(true), entorno), FinCierre::Hecho);
        EXPECT_EQ(vistos, QStringList { c.aviso }) << vistos.join(u'\n').toStdString();
        EXPECT_EQ(estado(), antes);
        EXPECT_EQ(enlace->apuntes.size(), 0) << enlace->apuntes.join(u'\n').toStdString();
        EXPECT_TRUE(trabajos().isEmpty());
    }

    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Departamentos SET Impresora1 = ? WHERE "
                                         "IdDepartamento = 1"),
                        { impresora1 })
                    .ok());
    Param.lPideopcionImpresoraCierre = QStringLiteral("0");
    entorno.avisos.eligeImpresora = nullptr;
    rutas(true);
    vistos.clear();
    entorno.ganchoZ = test::impresoraCaeEnLaZ(rutas);
    EXPECT_EQ(ejecutaCierre(db(), peticion(true), entorno), FinCierre::Hecho);
    const QString texto = test::avisoZNoImpresa();
    EXPECT_EQ(vistos,
        QStringList({ QStringLiteral("Error de impresión? Impresora no preparada desea "
                                     "reintentar..."),
            QStringLiteral("Error de impresión: ") + texto }));
    EXPECT_EQ(filas({ "SELECT COUNT(*) FROM TiraZ", "SELECT COUNT(*) FROM Tira" }),
        QStringList({ "4", "1" }));
    EXPECT_EQ(filas({ "SELECT COUNT(*) FROM OperacionesErrores",
                  "SELECT CodigoError FROM OperacionesErrores" }),
        QStringList({ "1", "ListadoZ" }));
    auto error = db().first(QStringLiteral("SELECT Descripcion FROM OperacionesErrores"));
    ASSERT_TRUE(error.ok() && error->has_value());
    EXPECT_EQ((*error)->value(0).toString(), texto);
    EXPECT_TRUE(trabajos().isEmpty());

    // An empty day's Z refused for its printer does not say it was done either.
    sql(QStringLiteral("DELETE FROM Tira"));
    rutas(false);
    vistos.clear();
    EXPECT_EQ(ejecutaCierre(db(), peticion(true), entorno), FinCierre::Hecho);
    EXPECT_EQ(
        vistos, QStringList { QStringLiteral("Error de impresión: Impresora no disponible...") })
        << vistos.join(u'\n').toStdString();
}

// A payment form the department does not have counts as other and is named once in the log,
// however many lines and slots carry it.
TEST_P(CierreXZTest, AnUnknownFormIsNamedOnceInTheLog)
{
    sql(QStringLiteral(
        "INSERT INTO Tira (Departamento, N_Tiquet, Secuencia, Unidades, Importe, FormadePago, "
        "Turno, Fecha, IDKUZ, Fp0, Imp0, Fp1, Imp1) VALUES "
        "(1, 9, 1, 1, 2, 77, 'Noche', '2026-12-18', '1', 77, 1, 1, 1),"
        "(1, 9, 2, 1, 0, 77, 'Noche', '2026-12-18', '1', 77, 1, 1, 1),"
        "(1, 10, 1, 1, 3, 77, 'Noche', '2026-12-18', '1', NULL, 0, NULL, 0)"));
    static QString registro;
    registro.clear();
    const QtMessageHandler anterior = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &m) { registro += m + u'\n'; });
    const FinCierre fin = ejecutaCierre(db(), peticion(false), entorno);
    qInstallMessageHandler(anterior);
    EXPECT_EQ(fin, FinCierre::Hecho);
    EXPECT_EQ(
        registro.count(QStringLiteral("la forma de pago 77 no existe en el Departamento 1")), 1)
        << registro.toStdString();
    EXPECT_EQ(registro.count(QStringLiteral("no existe en el Departamento")), 1);
}

// The day's money paid with a method deleted afterwards ("Cheque Regalo", 9): ticket 30 20,00
// by it and ticket 31 10,00 cash make a Z of 30,00, the 20,00 in an "Otras" row of its own
// with its one document, and the day's takings record the 30,00.
TEST_P(CierreXZTest, MoneyOfADeletedMethodIsCountedInAnOtrasRowAndInTheTotals)
{
    sql(QStringLiteral(
        "DELETE FROM Tira; INSERT INTO Tira (Departamento, N_Tiquet, Secuencia, Categoria, "
        "Codigo, Unidades, Importe, FormadePago, Turno, Fecha, Hora, Comensales, IDKUZ, Fp0, "
        "Imp0, Imp0Iva) VALUES "
        "(1, 30, 1, 1, 1, 2, 10, 9, 'Noche', '2026-12-18', '21:05:00', 2, '1', 9, 18.1818, 20),"
        "(1, 31, 1, 1, 1, 1, 10, 1, 'Noche', '2026-12-18', '21:40:00', 1, '1', 1, 9.0909, 10);"
        "DELETE FROM Formas_Pago WHERE IdDepartamento = 1 AND IdCodFormaPago = 9"));
    ASSERT_EQ(ejecutaCierre(db(), peticion(true), entorno), FinCierre::Hecho)
        << vistos.join(u'\n').toStdString();
    const auto t = trabajos();
    ASSERT_GE(t.size(), 1) << vistos.join(u'\n').toStdString();
    const QByteArray s1("\x1B!\x01", 3);
    const QList<QByteArray> l = t[0].split('\n');
    auto fila = [&](const QByteArray &inicio) {
        for (const QByteArray &x : l)
            if (x.startsWith(inicio))
                return x.trimmed();
        return QByteArray();
    };
    EXPECT_EQ(fila(s1 + "Efectivo"),
        s1 + "Efectivo " + "        " + "0,00      0,00     10,00       10,00 1 "
            + QByteArray(1, '\0'));
    EXPECT_EQ(fila(s1 + "Otras"),
        s1 + "Otras    " + "        " + "0,00      0,00     20,00       20,00 1 "
            + QByteArray(1, '\0'));
    EXPECT_EQ(fila("Totales"), "Totales          0,00      0,00     30,00       30,00");
    EXPECT_TRUE(fila(s1 + "Cheque").isEmpty());
    EXPECT_EQ(cuenta(QStringLiteral("SELECT CAST(ROUND(TotalTurnos * 100) AS INTEGER) FROM "
                                    "VentasDia WHERE Departamento = 1")),
        3000);
}

TEST_P(CierreXZTest, OpenTablesStopAZAfterTheAuditRow)
{
    Param.lCierreNoMesasAbiertas = QStringLiteral("1");
    sql(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Edo) VALUES (1, "
                       "'5', 1, 'Abierta')"));
    EXPECT_EQ(ejecutaCierre(db(), peticion(true), entorno), FinCierre::Detenido);
    EXPECT_EQ(vistos,
        QStringList { QStringLiteral("Revise los Mesas Abiertas: No se ha realizado el Cierre "
                                     "porque quedan mesas abiertas.") });
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Operaciones_Usuarios")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ")), 0);
    Param.lCierreNoMesasAbiertas = QStringLiteral("0");
}

// The compressed layout: 32-byte rules, four lines per slot, the shift totals without the
// invitation, the cut and a form feed; the open tables, counts and hours; then the end.
TEST_P(CierreXZTest, TheCompressedReportListsEverySlotAndTheShiftTotals)
{
    Param.lCierreComprimido = QStringLiteral("1");
    EXPECT_EQ(ejecutaCierre(db(), peticion(false), entorno), FinCierre::Hecho);
    Param.lCierreComprimido = QStringLiteral("0");
    const QByteArray s1("\x1B!\x01", 3), s33("\x1B!\x21", 3);
    const QByteArray doble(32, char(0xCD));
    QList<QByteArray> l = { s1 + doble, s33 + "Restaurante Demo KUZ" + s1,
        s33 + "Dpto: Restaurante" + s1, s1, doble, s1, doble, "Listado X  18/12/2026", doble,
        QByteArray("Departamento: Restaurante\0", 26), doble };
    // The descriptions in the printer's code page (CP850), cut to 10, with their NUL.
    const QByteArray formas[] = { "Efectivo  ", "Visa      ", "Mastercard", "Habitaci\xA2n",
        "Invitaci\xA2n", "Descuentos", "Ticket Res", "Cuenta Emp", "Cheque Reg" };
    const char *const importes[9][4] = { { "0,40", "0,00", "0,00", "0,40" },
        { "0,00", "0,20", "0,00", "0,20" }, { "0,00", "0,00", "0,00", "0,00" },
        { "0,00", "0,00", "0,00", "0,00" }, { "0,00", "0,00", "0,00", "0,00" },
        { "0,00", "0,00", "0,00", "0,00" }, { "0,00", "0,00", "0,00", "0,00" },
        { "0,00", "0,00", "0,00", "0,00" }, { "0,00", "0,00", "0,00", "0,00" } };
    for (int s = 0; s < 9; ++s) {
        const QByteArray desc = formas[s] + QByteArray(1, '\0');
        const char *turnos[] = { "Ma\xA4"
                                 "ana ",
            "Tarde  ", "Noche  " };
        for (int t = 0; t < 3; ++t)
            l << s1 + turnos[t] + desc + " Total: " + QByteArray(importes[s][t]).leftJustified(8);
        l << s1 + "Totales " + desc + ": " + s33 + importes[s][3] + s1;
    }
    l << "" << s1 + doble;
    const char *etiquetas[] = { "Totales Ma\xA4"
                                "an",
        "Totales Tarde", "Totales Noche", "Totales Dia  " };
    const char *cobrado[] = { "0,40", "0,20", "0,00", "0,60" };
    for (int t = 0; t < 4; ++t)
        l << s1 + etiquetas[t] + QByteArray(7, ' ') + "   " + s33 + cobrado[t];
    l << s1 + doble << QByteArray("\x1D\x56\x42\x00", 4) << "\x0C";
    // Then the open tables, the counts, the hours and the rule, without the credit notes.
    l << mesasYHoras(QByteArray(32, char(0xC4)), doble);
    l << "" << QByteArray("\x1D\x56\x42\x00", 4);
    QByteArray b;
    for (const QByteArray &x : l)
        b += x + "\r\n";
    const auto t = trabajos();
    ASSERT_EQ(t.size(), 1);
    const auto obtenidas = t[0].split('\n'), esperadas = b.split('\n');
    for (int i = 0; i < std::max(obtenidas.size(), esperadas.size()); ++i)
        EXPECT_EQ(obtenidas.value(i).toHex(' '), esperadas.value(i).toHex(' ')) << "line " << i;
}

// The cash of the day entered for the department and date, then the donations of its whole
// Tira, each ticket once; a paged printer ends with a form feed.
TEST_P(CierreXZTest, TheEndPrintsTheCashOfTheDayAndTheDonations)
{
    Param.lDonativo = QStringLiteral("1");
    sql(QStringLiteral("UPDATE Tira SET Donativo = 2 WHERE N_Tiquet = 7; UPDATE Tira SET "
                       "Donativo = 3 WHERE N_Tiquet = 8; UPDATE Tira SET Donativo = 9 WHERE "
                       "Departamento = 2; UPDATE Impresoras SET Lineas = 60;"
                       "INSERT INTO TotalDia (Departamento, Fecha, Fp0, Imp0, Fp1, Imp1, Imp2, "
                       "Fp3, Imp3) VALUES (1, '2026-12-18', 1, 0.10, 2, 0.20, 5, 1, -1),"
                       "(1, '2026-12-17', 1, 99, NULL, 0, 0, NULL, 0)"));
    EXPECT_EQ(ejecutaCierre(db(), peticion(false), entorno), FinCierre::Hecho);
    Param.lDonativo = QStringLiteral("0");
    const QByteArray m(12, ' '), r15(15, char(0xC4)), doble(56, char(0xCD));
    // The cash of the day follows the hours and the rule that end the report's body.
    const QList<QByteArray> l = { "07-08:         0   15-16:          0   23-24:          0", doble,
        "Caja del Dia", m + "Forma Pago     " + " " + "        Importe", m + r15 + " " + r15,
        m + "Efectivo       " + " " + "           0,10",
        m + "Visa           " + " " + "           0,20",
        m + "               " + " " + "           5,00", m + r15 + " " + r15,
        m + "Total:         " + " " + "           5,30", doble, "Total Donativos:5,00", doble, "",
        QByteArray("\x1D\x56\x42\x00", 4), "\x0C" };
    QByteArray b;
    for (const QByteArray &x : l)
        b += x + "\r\n";
    const auto t = trabajos();
    ASSERT_EQ(t.size(), 1);
    EXPECT_TRUE(t[0].endsWith(b)) << t[0].right(b.size() + 40).toHex().toStdString();
}

// The screen view opens a copy and says the listing is finished; the job is still sent, to the
// pseudo-destination's notice; a printer not ready is asked about until it takes the job.
TEST_P(CierreXZTest, TheScreenViewAndTheRetryQuestion)
{
    PeticionCierre p = peticion(false);
    p.destino = kPorPantalla;
    EXPECT_EQ(ejecutaCierre(db(), p, entorno), FinCierre::Hecho);
    ASSERT_EQ(mostrados.size(), 1);
    QFile copia(mostrados[0]);
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    EXPECT_TRUE(copia.readAll().contains("Listado X"));
    EXPECT_EQ(vistos,
        QStringList({ QStringLiteral("Listado Cierre: Listado Finalizado, Pulse a Aceptar"),
            QStringLiteral("Error de impresión: La Impresora de tiquets para el Departamento 1 "
                           "aún no está definida...") }));
    EXPECT_TRUE(trabajos().isEmpty());

    vistos.clear();
    platform::RawPrinter::shared().configure(
        { { QStringLiteral("Impresora Tickets"), QStringLiteral("tcp://127.0.0.1:1") } });
    int preguntas = 0;
    entorno.avisos.pregunta = [&](const QString &m, const QString &t) {
        vistos << t + QStringLiteral("? ") + m;
        if (++preguntas == 2)
            platform::RawPrinter::shared().configure(
                { { QStringLiteral("*"), QStringLiteral("spool:") + carpeta.path() } });
        return true;
    };
    EXPECT_EQ(ejecutaCierre(db(), peticion(false), entorno), FinCierre::Hecho);
    EXPECT_EQ(preguntas, 2);
    EXPECT_EQ(vistos.count(
                  QStringLiteral("Error de impresión? Impresora no preparada desea reintentar...")),
        2);
    EXPECT_EQ(trabajos().size(), 1);
}

// ---- The day payments to the cloud front office ----

class CobrosDiaTest : public CierreXZTest
{
protected:
    void SetUp() override
    {
        CierreXZTest::SetUp();
        if (IsSkipped())
            return;
        Param.lMandarCobroPMSCloud = 1;
        Param.lURLServidorPMS = servidor.url() + QStringLiteral("/api");
        Param.lUserNameAuth = QStringLiteral("kuz");
        Param.lpasswordAuth = QStringLiteral("s3creta'x");
        lCodigoCadena = QStringLiteral("7");
        lCodigoHotel = QStringLiteral("3");
        entorno.esperaFrontMs = 500;
        test::writeIni("[Orbanza]\r\nIDKuz=1\r\n");
        // The report writes the day payments of the cash and card forms over these rows: the
        // department keeps cash and Visa only.
        sql(QStringLiteral("DELETE FROM Formas_Pago WHERE IdDepartamento = 1 AND "
                           "IdCodFormaPago IN (3, 7, 8, 9);"
                           "INSERT INTO PMS_LOBHABIT (HABITACION, ESTADO, IDFOLIO) VALUES "
                           "('EFE', 'O', 901), ('VIS', 'L', 902);"
                           "INSERT INTO PMS_COBROS_DIA (DEPARTAMENTO, FECHA, CODPAGO, "
                           "DESCRIPCION, TOTAL_COBRO) VALUES (1, '2026-12-18', 1, 'Efectivo', "
                           "12.5), (1, '2026-12-18', 2, 'Visa', 0.3), (1, '2026-12-17', 1, "
                           "'Efectivo', 99)"));
    }
    void TearDown() override
    {
        Param.lMandarCobroPMSCloud = 0;
        CierreXZTest::TearDown();
    }
    int procesados()
    {
        return cuenta(QStringLiteral("SELECT COUNT(*) FROM PMS_COBROS_DIA WHERE PROCESADO = 1"));
    }
    test::HttpTestServer servidor;
};
KUZ_INSTANTIATE_DB_TEST(CobrosDiaTest);

TEST_P(CobrosDiaTest, TheDayPaymentsArePostedBeforeTheZ)
{
    servidor.reply(test::HttpTestServer::answer(200, "{\"count\":1}"));
    EXPECT_EQ(ejecutaCierre(db(), peticion(true), entorno), FinCierre::Hecho);
    const auto r = servidor.requests();
    ASSERT_EQ(r.size(), 2) << vistos.join(u'\n').toStdString();
    EXPECT_EQ(r[0].method, "POST");
    EXPECT_EQ(r[0].target, "/api/7/property/3/folio/901/payment");
    EXPECT_EQ(r[1].target, "/api/7/property/3/folio/0/payment");
    EXPECT_EQ(r[0].header("Authorization"), "Basic " + QByteArray("kuz:s3creta'x").toBase64());
    EXPECT_EQ(r[0].header("Content-Type"), "application/json");
    EXPECT_EQ(r[0].body,
        "{\"amount\":\"0.4\",\"postingDate\":\"2026-12-18\",\"productionDate\":\"2026-12-18\","
        "\"currency\":{\"id\":1,\"code\":\"EUR\",\"name\":\"Euro\"},\"payment\":{\"id\":"
        "\"CASH\",\"name\":\"Efectivo\"}}");
    EXPECT_EQ(procesados(), 2);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ")), 3);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM PMS_COBROS_DIA WHERE Z = 1")), 2);
}

// A refusal, a closed connection or a silent front office: the Z is not done, the rows it
// accepted stay marked and are not posted again, one error row, no password anywhere.
TEST_P(CobrosDiaTest, ARefusalLeavesTheZNotDoneAndTheRetryPostsOnlyTheRest)
{
    struct Caso
    {
        const char *nombre;
        test::HttpTestServer::Reply segunda;
        const char *aviso;
        const char *codigo;
    };
    const Caso casos[] = {
        { "refused", test::HttpTestServer::answer(500, "{}"),
            "Error de Cierre: El Front Office ha rechazado el cobro de Visa (HTTP 500). No se ha "
            "realizado la Z.",
            "500" },
        { "closed", test::HttpTestServer::closeWithoutAnswer(),
            "Error de Cierre: No se ha podido enviar el cobro de Visa al Front Office", nullptr },
        { "silent", test::HttpTestServer::silent(),
            "Error de Cierre: No se ha podido enviar el cobro de Visa al Front Office", nullptr },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("UPDATE PMS_COBROS_DIA SET PROCESADO = 0, Z = NULL; DELETE FROM "
                           "OperacionesErrores; UPDATE Departamentos SET ContadorZ = 0"));
        vistos.clear();
        for (const QString &f :
            QDir(carpeta.path() + QStringLiteral("/Impresora Tickets")).entryList(QDir::Files))
            QFile::remove(carpeta.path() + QStringLiteral("/Impresora Tickets/") + f);
        servidor.enqueue(test::HttpTestServer::answer(200, "{}"));
        servidor.enqueue(c.segunda);
        servidor.reply(test::HttpTestServer::answer(200, "{}"));
        const int antes = int(servidor.requests().size());
        EXPECT_EQ(ejecutaCierre(db(), peticion(true), entorno), FinCierre::Hecho);
        ASSERT_FALSE(vistos.isEmpty());
        EXPECT_TRUE(vistos.last().startsWith(QString::fromUtf8(c.aviso)))
            << vistos.join(u'\n').toStdString();
        EXPECT_EQ(procesados(), 1);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ")), 0);
        // The Z not done sends no report, and its failure is told once.
        EXPECT_TRUE(trabajos().isEmpty());
        EXPECT_EQ(vistos.filter(QStringLiteral("Error")).size(), 1)
            << vistos.join(u'\n').toStdString();
        EXPECT_EQ(cuenta(QStringLiteral("SELECT ContadorZ FROM Departamentos WHERE "
                                        "IdDepartamento = 1")),
            0);
        auto log = db().query(QStringLiteral("SELECT CodigoError, Descripcion, Ticket FROM "
                                             "OperacionesErrores"));
        ASSERT_TRUE(log.ok());
        ASSERT_EQ(log->size(), 1);
        if (c.codigo) {
            EXPECT_EQ(log->at(0).value(0).toString(), QString::fromUtf8(c.codigo));
        }
        EXPECT_EQ(log->at(0).value(2).toInt(), 0);
        EXPECT_FALSE(log->at(0).value(1).toString().contains(QStringLiteral("s3creta")));
        for (const QString &v : vistos)
            EXPECT_FALSE(v.contains(QStringLiteral("s3creta")));

        // The retried Z posts only the second row, then moves the day.
        vistos.clear();
        EXPECT_EQ(ejecutaCierre(db(), peticion(true), entorno), FinCierre::Hecho);
        const auto r = servidor.requests();
        EXPECT_EQ(int(r.size()), antes + 3);
        EXPECT_TRUE(r.last().body.contains("\"Visa\""));
        EXPECT_EQ(procesados(), 2);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ")), 3);
        sql(QStringLiteral("INSERT INTO Tira (Departamento, N_Tiquet, Secuencia, Unidades, "
                           "Importe, FormadePago, Turno, IDKUZ) SELECT Departamento, N_Tiquet, "
                           "Secuencia, Unidades, Importe, FormadePago, Turno, '1' FROM TiraZ; "
                           "DELETE FROM TiraZ"));
    }
}

// The front office does not answer: A's posting times out having changed nothing, and B
// numbered tickets on its own connection all the while (no transaction held across the wait).
TEST_P(CobrosDiaTest, ZRaceASilentFrontOfficeHoldsNoLock)
{
    servidor.reply(test::HttpTestServer::silent());
    // A wait long enough that B's numbering shows even on a loaded machine.
    entorno.esperaFrontMs = 2000;
    std::atomic<bool> parar = false;
    std::atomic<int> numerados = 0, fallidos = 0;
    const platform::ConnectionSettings ajustes = database().settings();
    std::thread b([&] {
        Db suya;
        if (!suya.open(ajustes).ok())
            return;
        while (!parar) {
            if (data::SiguienteTiquet(suya, 2, true, QString()).ok())
                ++numerados;
            else
                ++fallidos;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        suya.close();
    });
    EXPECT_EQ(ejecutaCierre(db(), peticion(true), entorno), FinCierre::Hecho);
    parar = true;
    b.join();
    EXPECT_GT(numerados.load(), 10);
    EXPECT_EQ(fallidos.load(), 0);
    EXPECT_EQ(procesados(), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira")), 4);
}

} // namespace
