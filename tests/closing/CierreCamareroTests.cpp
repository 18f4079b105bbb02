// The closing by waiter on the demo site: one report per waiter with closed lines, in staff
// order and then the codes without a staff row, each followed at a Z by that waiter's own Z.
#include "closing/CierreCamarero.h"
#include "closing/CierreXZ.h"
#include "closing/SitioCierre.h"
#include "platform/core/Clock.h"
#include "printing/Codificacion.h"
#include "printing/PerfilImpresora.h"
#include "support/Impresion.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <thread>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::closing;
using platform::Db;

namespace {

const QByteArray kS1("\x1B!\x01", 3), kS33("\x1B!\x21", 3);
const QByteArray kCorte("\x1D\x56\x42\x00", 4);
const QString kFin = QStringLiteral("No hay nada que listar: Ya se ha efectuado el proceso Z...");

class CierreCamareroTest : public test::SitioCierre
{
protected:
    void SetUp() override
    {
        SitioCierre::SetUp();
        if (IsSkipped())
            return;
        Param.lCierrexCamarero = QStringLiteral("1");
        // Waiter 7 has a staff row of the bar; codes 0 and 9 have none.
        sql(QStringLiteral("DELETE FROM Tira; INSERT INTO Personal (IdCodPersonal, Nombre, "
                           "IdCodDpto) VALUES (7, 'Pedro Sanz', 2)"));
    }
    void TearDown() override
    {
        Param.lCierrexCamarero = QStringLiteral("0");
        SitioCierre::TearDown();
    }

    // A closed line without slots (its form also in Fp0, so the documents count it).
    void linea(int dpto, int tiquet, int camarero, const char *turno, const char *importe,
        int forma = 1, double unidades = 1)
    {
        auto r = db().exec(QStringLiteral("INSERT INTO Tira (Departamento, N_Tiquet, Secuencia, "
                                          "Categoria, Codigo, Unidades, Importe, FormadePago, "
                                          "Fp0, Turno, Fecha, Hora, Comensales, IDKUZ, Camarero) "
                                          "VALUES (?, ?, 1, 1, 1, ?, ?, ?, ?, ?, ?, '13:05:00', "
                                          "1, '1', ?)"),
            { dpto, tiquet, unidades, QString::fromLatin1(importe).toDouble(), forma, forma,
                QString::fromUtf8(turno), QDate(2026, 12, 18), camarero });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }

    PeticionCierre porCamarero(bool z, bool todos = false)
    {
        PeticionCierre p = peticion(z, todos);
        p.porCamarero = true;
        return p;
    }

    QList<QByteArray> trabajos(const char *impresora = "Impresora Tickets")
    {
        return test::trabajosEnCola(carpeta.path() + u'/' + QString::fromLatin1(impresora));
    }
    QStringList nombresTrabajos(const char *impresora = "Impresora Tickets")
    {
        return QDir(carpeta.path() + u'/' + QString::fromLatin1(impresora))
            .entryList({ QStringLiteral("*.prn") }, QDir::Files, QDir::Name);
    }
    void vaciaColas()
    {
        for (const char *c : { "Impresora Tickets", "Impresora Barra" })
            QDir(carpeta.path() + u'/' + QString::fromLatin1(c)).removeRecursively();
    }
    // The waiter named by each report of the printer, in order, as the printer's code page
    // writes the names.
    QList<QByteArray> camareros(const char *impresora = "Impresora Tickets")
    {
        QList<QByteArray> l;
        for (const QByteArray &t : trabajos(impresora))
            for (const QByteArray &x : t.split('\n'))
                if (x.startsWith("Camarero    : "))
                    l << x.mid(14).trimmed();
        return l;
    }
    static QList<QByteArray> nombres(const QStringList &n)
    {
        QList<QByteArray> l;
        for (const QString &x : n)
            l << printing::CodificaTexto(x, QStringLiteral("CP850"));
        return l;
    }
    // Each waiter's lines in the history, by Z number: "waiter:Z".
    QStringList historia(int dpto = 1)
    {
        QStringList l;
        auto r = db().query(QStringLiteral("SELECT DISTINCT Camarero, Z FROM TiraZ WHERE "
                                           "Departamento = ? ORDER BY Z, Camarero"),
            { dpto });
        EXPECT_TRUE(r.ok());
        if (r.ok())
            for (const QSqlRecord &f : *r)
                l << QStringLiteral("%1:%2").arg(f.value(0).toInt()).arg(f.value(1).toInt());
        return l;
    }
};
KUZ_INSTANTIATE_DB_TEST(CierreCamareroTest);

// An X names every waiter with lines and moves nothing; the Z of the same day then closes each
// waiter under the department's next number, in the order of the reports.
TEST_P(CierreCamareroTest, CierreCamareroEachWaiterWithLinesGetsAReportAndItsOwnZ)
{
    struct Caso
    {
        const char *nombre;
        std::function<void()> lineas;
        QStringList camareros;
        QStringList historia;
    };
    const Caso casos[] = {
        { "no waiter with lines", [this] { linea(2, 5, 4, "Tarde", "5.00"); }, {}, {} },
        { "two waiters in staff order, one of another department's staff",
            [this] {
                linea(1, 11, 7, "Tarde", "3.00", 2);
                linea(1, 10, 3, "Mañana", "2.00");
            },
            { QStringLiteral("Jorge Martín"), QStringLiteral("Pedro Sanz") },
            { QStringLiteral("3:1"), QStringLiteral("7:2") } },
        { "codes without a staff row come after the staff, ascending",
            [this] {
                linea(1, 12, 9, "Noche", "4.00");
                linea(1, 13, 0, "Noche", "1.00");
                linea(1, 14, 2, "Noche", "6.00");
            },
            { QStringLiteral("María López"), QString(), QString() },
            { QStringLiteral("2:1"), QStringLiteral("0:2"), QStringLiteral("9:3") } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraZ; UPDATE Departamentos SET "
                           "ContadorZ = 0"));
        vaciaColas();
        c.lineas();
        const int lineas = cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira"));

        vistos.clear();
        EXPECT_EQ(ejecutaCierre(db(), porCamarero(false), entorno), FinCierre::Hecho);
        EXPECT_EQ(camareros(), nombres(c.camareros));
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira")), lineas);
        EXPECT_EQ(vistos, QStringList { kFin });

        vaciaColas();
        vistos.clear();
        EXPECT_EQ(ejecutaCierre(db(), porCamarero(true), entorno), FinCierre::Hecho);
        EXPECT_EQ(camareros(), nombres(c.camareros));
        EXPECT_EQ(nombresTrabajos().size(), c.camareros.size());
        for (const QString &n : nombresTrabajos())
            EXPECT_TRUE(n.endsWith(u"-Orbanza.prn")) << n.toStdString();
        EXPECT_EQ(historia(), c.historia);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE Departamento = 1")), 0);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT ContadorZ FROM Departamentos WHERE "
                                        "IdDepartamento = 1")),
            c.historia.size());
        // One day record per waiter, each with its own takings.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM VentasDia WHERE Departamento = 1")),
            c.historia.size());
        // No "Proceso Z concluído..." under the waiter closing.
        EXPECT_EQ(vistos, QStringList { kFin });
        sql(QStringLiteral("DELETE FROM VentasDia"));
    }
}

// "Todos": each department with lines in ascending order, its waiters within it, each report on
// the closing's printer and each Z under its own department's number.
TEST_P(CierreCamareroTest, CierreCamareroAllDepartmentsClosesEachDepartmentsWaiters)
{
    linea(2, 5, 4, "Tarde", "5.00");
    linea(1, 10, 3, "Mañana", "2.00");
    linea(1, 11, 2, "Mañana", "2.50");
    sql(QStringLiteral("UPDATE Departamentos SET ContadorZ = 20 WHERE IdDepartamento = 2"));
    EXPECT_EQ(ejecutaCierre(db(), porCamarero(true, true), entorno), FinCierre::Hecho);
    EXPECT_EQ(camareros(),
        nombres({ QStringLiteral("María López"), QStringLiteral("Jorge Martín"),
            QStringLiteral("Lucía Gómez") }));
    EXPECT_EQ(historia(1), QStringList({ QStringLiteral("2:1"), QStringLiteral("3:2") }));
    EXPECT_EQ(historia(2), QStringList { QStringLiteral("4:21") });
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira")), 0);
}

// The third waiter's Z fails: the first two stay closed, the third's lines stay in Tira and its
// report goes nowhere, the fourth is not attempted, and the notice names the third.
TEST_P(CierreCamareroTest, CierreCamareroAFailedZEndsTheRunAtItsWaiter)
{
    linea(1, 10, 2, "Mañana", "1.00");
    linea(1, 11, 3, "Mañana", "2.00");
    linea(1, 12, 7, "Tarde", "3.00");
    linea(1, 13, 9, "Noche", "4.00");
    // The history refuses waiter 7's lines.
    if (isPostgres()) {
        sql(QStringLiteral("CREATE FUNCTION rehusa_siete() RETURNS trigger LANGUAGE plpgsql AS "
                           "$$ BEGIN IF NEW.Camarero = 7 THEN RAISE EXCEPTION 'sin sitio'; END "
                           "IF; RETURN NEW; END $$"));
        sql(QStringLiteral("CREATE TRIGGER rehusa_siete BEFORE INSERT ON TiraZ FOR EACH ROW "
                           "EXECUTE FUNCTION rehusa_siete()"));
    } else {
        sql(QStringLiteral("CREATE TRIGGER rehusa_siete BEFORE INSERT ON TiraZ WHEN NEW.Camarero "
                           "= 7 BEGIN SELECT RAISE(ABORT, 'sin sitio'); END"));
    }
    EXPECT_EQ(ejecutaCierre(db(), porCamarero(true), entorno), FinCierre::Detenido);
    EXPECT_EQ(
        camareros(), nombres({ QStringLiteral("María López"), QStringLiteral("Jorge Martín") }));
    EXPECT_EQ(historia(), QStringList({ QStringLiteral("2:1"), QStringLiteral("3:2") }));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE Camarero IN (7, 9)")), 2);
    EXPECT_EQ(
        cuenta(QStringLiteral("SELECT ContadorZ FROM Departamentos WHERE IdDepartamento = 1")), 2);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM OperacionesErrores")), 1);
    ASSERT_EQ(vistos.size(), 1) << vistos.join(u'\n').toStdString();
    EXPECT_TRUE(vistos[0].startsWith(
        QStringLiteral("Error de Cierre: Cierre del Camarero 7 Pedro Sanz (Departamento 1) no "
                       "realizado: ")))
        << vistos[0].toStdString();
}

} // namespace
