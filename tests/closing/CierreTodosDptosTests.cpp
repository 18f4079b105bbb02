// The X and the Z summed over the site on the demo site: one report of every department but the
// sixth, on the last department's settings, and a Z that moves exactly the lines it read, each
// department under its own next number, or nothing; on both engines and between two terminals.
#include "closing/AmbitoCierre.h"
#include "closing/CierreTodosDptos.h"
#include "closing/RecorridoListado.h"
#include "closing/SitioCierre.h"
#include "closing/TotalesCierre.h"
#include "support/EnlaceHotelFalso.h"
#include "support/Importes.h"
#include "support/Impresion.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::closing;
using platform::Db;
using platform::Status;

namespace {

const QByteArray kS1("\x1B!\x01", 3), kS33("\x1B!\x21", 3);
const QByteArray kCorte("\x1D\x56\x42\x00", 4);

class CierreTodosDptosTest : public test::SitioCierre
{
protected:
    void SetUp() override
    {
        m_param = Param;
        SitioCierre::SetUp();
        if (IsSkipped())
            return;
        // A site's own journal, as the program makes it: readers never hold a writer back.
        if (db().engine() == platform::Engine::SQLite)
            ASSERT_TRUE(db().exec(QStringLiteral("PRAGMA journal_mode=WAL")).ok());
        Param.lCierreXAcumuladoTodosDptos = 1;
        Param.lCierreZAcumuladoTodosDptos = 1;
        // The slots as typed: amounts read straight from the table below.
        Param.lCierreCogeIvaInc = QStringLiteral("1");
        hotel::InstalaEnlaceHotel(enlace);
        // Ticket 57 of the restaurant (2 lines, cash) and of the bar (card), and a line of
        // department 6, which the summed closing leaves out.
        sql(QStringLiteral("DELETE FROM Tira; UPDATE Departamentos SET nCopiasZ = 0"));
        linea(1, 57, 1, QStringLiteral("Mañana"), 2, QStringLiteral("0.10"), 1,
            QStringLiteral("0.40"));
        linea(1, 57, 2, QStringLiteral("Mañana"), 1, QStringLiteral("0.20"), 1,
            QStringLiteral("0.40"));
        linea(2, 57, 1, QStringLiteral("Tarde"), 1, QStringLiteral("5"), 2, QStringLiteral("5"));
        linea(6, 1, 1, QStringLiteral("Noche"), 1, QStringLiteral("9"), 1, QStringLiteral("9"));
    }
    void TearDown() override
    {
        hotel::ReiniciaEnlaceHotel();
        SitioCierre::TearDown();
        Param = m_param;
    }

    // A closed line paid in one slot (form `fp`, `pagado` as typed), on the site's connection
    // or another's.
    void linea(int dpto, int tiquet, int secuencia, const QString &turno, int unidades,
        const QString &importe, int fp, const QString &pagado, Db *otra = nullptr,
        const QString &idKuz = QStringLiteral("1"))
    {
        Db &d = otra ? *otra : db();
        auto r = d.exec(
            QStringLiteral("INSERT INTO Tira (Departamento, N_Tiquet, Secuencia, Categoria, "
                           "Codigo, Unidades, Importe, FormadePago, Turno, Fecha, Hora, "
                           "Comensales, IDKUZ, Camarero, Fp0, Imp0, Imp0Iva, CargoAFront, "
                           "TieneSociedad, Reserva) VALUES (?, ?, ?, 1, 1, ?, ?, ?, ?, "
                           "'2026-12-18', '13:05:00', 2, ?, 1, ?, ?, ?, 0, 0, '')"),
            { dpto, tiquet, secuencia, unidades, importe, fp, turno, idKuz, fp, pagado, pagado });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }
    // Departments 3 and 6 beside the demo's two, with the bar's payment forms.
    void masDepartamentos()
    {
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, Moneda, IVA, Impresora1, "
            "TieneImpLaser, ContadorZ, nCopiasZ) VALUES (3, 'Terraza', 'EUR', 10, 'Impresora "
            "Barra', 0, 7, 2), (6, 'Economato', 'EUR', 10, 'Impresora Barra', 0, 3, 0); "
            "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo, "
            "Codigo_Front) SELECT 3, IdCodFormaPago, Descripcion, Tipo, Codigo_Front || '3' "
            "FROM Formas_Pago WHERE IdDepartamento = 2"));
    }
    PeticionCierre pide(bool z)
    {
        PeticionCierre p = peticion(z, true);
        p.destino = QStringLiteral("Impresora Tickets");
        return p;
    }
    void vaciaCola()
    {
        const QDir cola(carpeta.path() + QStringLiteral("/Impresora Tickets"));
        for (const QString &f : cola.entryList(QDir::Files))
            QFile::remove(cola.filePath(f));
    }
    QList<QByteArray> trabajos()
    {
        return test::trabajosEnCola(carpeta.path() + QStringLiteral("/Impresora Tickets"));
    }
    // What a Z changes: the lines, the history, the numbers, the day records, the marks.
    QStringList estado()
    {
        return filas({ "SELECT COUNT(*) FROM Tira", "SELECT COUNT(*) FROM TiraZ",
            "SELECT SUM(ContadorZ) FROM Departamentos", "SELECT COUNT(*) FROM VentasDia",
            "SELECT COUNT(*) FROM TotalProducciones",
            "SELECT COUNT(*) FROM Tira WHERE CargoAFront = 1" });
    }

    std::shared_ptr<test::EnlaceHotelFalso> enlace = std::make_shared<test::EnlaceHotelFalso>();

private:
    TerminalParams m_param;
};
KUZ_INSTANTIATE_DB_TEST(CierreTodosDptosTest);

// The summed receipt report: the restaurant's table of nine forms under the bar's descriptions
// (the last department's), ticket 57 of each department a document of its own (the cash slot
// of the first is valued), no reference line; the end with a form feed only for a paged
// printer. Department 6 is left out and nothing is moved.
TEST_P(CierreTodosDptosTest, TodosDptosAnXPrintsOneReportOfEveryDepartment)
{
    for (const int paginado : { 0, 40 }) {
        SCOPED_TRACE(paginado);
        sql(QStringLiteral("UPDATE Impresoras SET Lineas = %1").arg(paginado));
        vaciaCola();
        EXPECT_EQ(ejecutaCierre(db(), pide(false), entorno), FinCierre::Hecho);
        const QByteArray doble(56, char(0xCD)), simple(56, char(0xC4));
        QList<QByteArray> l = { kS1 + doble, kS33 + "Restaurante Demo KUZ" + kS1,
            kS33 + "Dpto: TODOS" + kS1, kS1, doble, "Listado X", doble, "Departamento: TODOS ",
            "              (SIN BORRADO)", "Camarero    : Administrador",
            "Fecha Hotel : 18/12/2026", "", "Hora        : 23:15:30", doble,
            "Concepto       Ma\xA4"
            "ana     Tarde     Noche      Total  N\xA7",
            doble, "De fecha     18/12/26  18/12/26         -",
            "A  fecha     18/12/26  18/12/26         -",
            "De tiquet          57        57         0",
            "A  tiquet          57        57         0", simple };
        // Nine positions (the restaurant's forms), described as the bar has them; the count
        // is the bar's documents of each form.
        const char *const formas[][3]
            = { { "Efectivo ", "0,40      0,00      0,00        0,40", "0" },
                  { "Tarjeta  ", "0,00      5,00      0,00        5,00", "1" },
                  { "Habitaci\xA2", nullptr, "0" }, { "Invitaci\xA2", nullptr, "0" },
                  { "Descuento", nullptr, "0" }, { "         ", nullptr, "0" },
                  { "         ", nullptr, "0" }, { "         ", nullptr, "0" },
                  { "         ", nullptr, "0" } };
        for (const auto &f : formas)
            l << kS1 + f[0] + "        " + (f[1] ? f[1] : "0,00      0,00      0,00        0,00")
                    + ' ' + f[2] + ' ' + QByteArray(1, '\0');
        l << simple << "Totales          0,40      5,00      0,00        5,40" << simple << ""
          << kCorte;
        if (paginado)
            l << "\x0C";
        QByteArray b;
        for (const QByteArray &x : l)
            b += x + "\r\n";
        const auto t = trabajos();
        ASSERT_EQ(t.size(), 1) << vistos.join(u'\n').toStdString();
        const auto obtenidas = t[0].split('\n'), esperadas = b.split('\n');
        for (int i = 0; i < std::max(obtenidas.size(), esperadas.size()); ++i)
            EXPECT_EQ(obtenidas.value(i).toHex(' '), esperadas.value(i).toHex(' ')) << "line " << i;
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira")), 4);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ")), 0);
        EXPECT_TRUE(vistos.isEmpty()) << vistos.join(u'\n').toStdString();
    }
}

// Lines of departments 1, 3 and 6 with lCheckFront "1", and a line B closes on its own
// connection while A reads: the table is department 1's, the copies department 3's; each
// department's cash is posted under its own account and marked there; departments 1 and 3
// each take their next number for exactly their own lines, with a day record and a production
// row over them; department 6's line and B's stay in Tira.
TEST_P(CierreTodosDptosTest, TodosDptosAZMovesEachDepartmentUnderItsOwnNumber)
{
    masDepartamentos();
    Param.lCheckFront = QStringLiteral("1");
    sql(QStringLiteral("UPDATE Tira SET Departamento = 3 WHERE Departamento = 2; UPDATE "
                       "Tira SET Fp0 = 1 WHERE Departamento = 3"));
    auto b = secondConnection();
    bool cerrada = false;
    entorno.progreso = [&](int, int) {
        if (!cerrada)
            linea(3, 90, 1, QStringLiteral("Tarde"), 1, QStringLiteral("2"), 1, QStringLiteral("2"),
                b.get());
        cerrada = true;
    };
    EXPECT_EQ(ejecutaCierre(db(), pide(true), entorno), FinCierre::Hecho);
    EXPECT_EQ(vistos,
        QStringList({ QStringLiteral("TODOS? ¿Está seguro de querer efectuar la Z de TODOS los "
                                     "Departamentos?"),
            QStringLiteral("Aviso: Proceso Z concluído...") }));
    const auto t = trabajos();
    ASSERT_EQ(t.size(), 2); // department 3's two copies
    EXPECT_EQ(t[0], t[1]);
    EXPECT_TRUE(t[0].contains("Efectivo         0,40      5,00      0,00        5,40"))
        << t[0].toStdString();
    EXPECT_EQ(t[0].count("        0,00      0,00      0,00        0,00 0 "), 8);
    EXPECT_EQ(enlace->apuntes,
        QStringList({ QStringLiteral("Cargo|EFE|||2|0,40|0,00|0,00|0,00|57|0|0"),
            QStringLiteral("Cargo|EFE3|||2|5,00|0,00|0,00|0,00|57|0|0") }))
        << enlace->apuntes.join(u'\n').toStdString();
    EXPECT_EQ(
        filas({ "SELECT ContadorZ FROM Departamentos WHERE IdDepartamento = 1",
            "SELECT ContadorZ FROM Departamentos WHERE IdDepartamento = 3",
            "SELECT ContadorZ FROM Departamentos WHERE IdDepartamento = 6",
            "SELECT COUNT(*) FROM TiraZ WHERE Departamento = 1 AND Z = 1 AND "
            "CargoAFront = 1",
            "SELECT COUNT(*) FROM TiraZ WHERE Departamento = 3 AND Z = 8 AND "
            "CargoAFront = 1",
            "SELECT COUNT(*) FROM TiraZ",
            "SELECT Departamento FROM Tira WHERE "
            "N_Tiquet = 1",
            "SELECT Departamento FROM Tira WHERE N_Tiquet = 90", "SELECT COUNT(*) FROM Tira" }),
        QStringList({ "1", "8", "3", "2", "1", "3", "6", "3", "2" }));
    auto dia = db().query(QStringLiteral("SELECT Departamento, Manana, Tarde, TotalTurnos FROM "
                                         "VentasDia ORDER BY Departamento"));
    ASSERT_TRUE(dia.ok());
    ASSERT_EQ(dia->size(), 2);
    EXPECT_EQ(dia->at(0).value(0).toInt(), 1);
    EXPECT_EQ(
        platform::Importe::fromVariant(dia->at(0).value(3), {}).valueOr({}), test::eur("0.40"));
    EXPECT_EQ(dia->at(1).value(0).toInt(), 3);
    EXPECT_EQ(platform::Importe::fromVariant(dia->at(1).value(2), {}).valueOr({}), test::eur("5"));
    EXPECT_EQ(filas({ "SELECT COUNT(*) FROM TotalProducciones WHERE Departamento = 1",
                  "SELECT COUNT(*) FROM TotalProducciones WHERE Departamento = 3",
                  "SELECT COUNT(*) FROM TotalProducciones" }),
        QStringList({ "1", "1", "2" }));
}

// Where the report goes: the printer, in the Z's copies; the screen, shown before the Z and
// told; a workbook or no printer is refused with the last department's notice before anything
// is written (no posting, no number, nothing moved).
TEST_P(CierreTodosDptosTest, TodosDptosTheDestinationDecides)
{
    Param.lCheckFront = QStringLiteral("1");
    sql(QStringLiteral("UPDATE Departamentos SET nCopiasZ = 3 WHERE IdDepartamento = 2"));
    const QString sinImpresora = QStringLiteral("Error de impresión: La Impresora de tiquets para "
                                                "el Departamento 2 aún no está definida...");
    struct Caso
    {
        bool z;
        QString destino;
        int trabajos;
        QStringList vistos;
        bool muestra;
    };
    const Caso casos[] = {
        { false, kExcel, 0, { sinImpresora }, false },
        { true, kExcel, 0, { sinImpresora }, false },
        { true, QString(), 0, { sinImpresora }, false },
        { false, kPorPantalla, 0,
            { QStringLiteral("Listado Cierre: Listado Finalizado, Pulse a Aceptar"), sinImpresora },
            true },
        { true, kPorPantalla, 0,
            { QStringLiteral("Listado Cierre: Listado Finalizado, Pulse a Aceptar"),
                QStringLiteral("Aviso: Proceso Z concluído..."), sinImpresora },
            true },
        { false, QStringLiteral("Impresora Tickets"), 1, {}, false },
        { true, QStringLiteral("Impresora Tickets"), 3,
            { QStringLiteral("Aviso: Proceso Z concluído...") }, false },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE((c.z ? "Z " : "X ") + c.destino.toStdString());
        vaciaCola();
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraZ"));
        linea(1, 57, 1, QStringLiteral("Mañana"), 2, QStringLiteral("0.10"), 1,
            QStringLiteral("0.40"));
        linea(2, 57, 1, QStringLiteral("Tarde"), 1, QStringLiteral("5"), 2, QStringLiteral("5"));
        const QStringList antes = estado();
        const auto apuntes = enlace->apuntes.size();
        vistos.clear();
        mostrados.clear();
        PeticionCierre p = pide(c.z);
        p.destino = c.destino;
        EXPECT_EQ(
            (c.z ? ListadoZTodosDptos : ListadoXTodosDptos)(db(), p, entorno), FinCierre::Hecho);
        EXPECT_EQ(trabajos().size(), c.trabajos);
        EXPECT_EQ(vistos, c.vistos);
        EXPECT_EQ(mostrados.size(), c.muestra ? 1 : 0);
        if (c.z && !c.trabajos && !c.muestra) {
            EXPECT_EQ(estado(), antes);
            EXPECT_EQ(enlace->apuntes.size(), apuntes);
        } else if (c.z) {
            EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira")), 0);
            EXPECT_EQ(enlace->apuntes.size(), apuntes + 2);
        } else {
            EXPECT_EQ(estado(), antes);
        }
    }
}

} // namespace
