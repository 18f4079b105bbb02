// The X and the Z summed over the site on the demo site: one report of every department but the
// sixth, on the last department's settings, and a Z that moves exactly the lines it read, each
// department under its own next number, or nothing; on both engines and between two terminals.
#include "closing/AmbitoCierre.h"
#include "closing/CierreTodosDptos.h"
#include "closing/ImpresoraCaeEnLaZ.h"
#include "closing/LineasInforme.h"
#include "closing/ProcesoZ.h"
#include "closing/RecorridoListado.h"
#include "closing/SitioCierre.h"
#include "closing/TotalesCierre.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "support/DbFixture.h"
#include "support/EnlaceHotelFalso.h"
#include "support/HttpTestServer.h"
#include "support/Importes.h"
#include "support/Impresion.h"
#include "support/ProcesoHijo.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <map>

#include <unistd.h>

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
        if (db().engine() == platform::Engine::SQLite) {
            ASSERT_TRUE(db().exec(QStringLiteral("PRAGMA journal_mode=WAL")).ok());
        }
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
    // A one-line ticket of `dpto` paid in one slot of form `fp`, `neto` net of VAT and `bruto`
    // as charged, in the morning.
    void cobro(int dpto, int tiquet, int fp, const char *neto, const char *bruto)
    {
        auto r = db().exec(
            QStringLiteral("INSERT INTO Tira (Departamento, N_Tiquet, Secuencia, Categoria, "
                           "Codigo, Unidades, Importe, FormadePago, Turno, Fecha, Hora, "
                           "Comensales, IDKUZ, Camarero, Fp0, Imp0, Imp0Iva, CargoAFront, "
                           "TieneSociedad, Reserva) VALUES (?, ?, 1, 1, 1, 1, ?, ?, 'Mañana', "
                           "'2026-12-18', '13:05:00', 2, '1', 1, ?, ?, ?, 0, 0, '')"),
            { dpto, tiquet, QString::fromLatin1(neto), fp, fp, QString::fromLatin1(neto),
                QString::fromLatin1(bruto) });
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
    // The summed walk over the summed closing's selection, with the products' costs.
    TotalesCierre sumaDia(std::vector<LineaCierre> &lineas)
    {
        TotalesCierre t;
        auto filtro = filtroTodosDptos(pide(false));
        EXPECT_TRUE(filtro.ok());
        auto leidas = seleccionaLineas(db(), filtro.valueOr({}), false, true);
        EXPECT_TRUE(leidas.ok()) << leidas.error().toStdString();
        lineas = leidas.valueOr({});
        RecorridoCierre r = recorridoSumado();
        r.datos = [&](int d) { return leeDatosDpto(db(), d); };
        r.fin = [&](const DatosDpto &, const TotalesCierre &x, const auto &) {
            t = x;
            return Status();
        };
        EXPECT_TRUE(recorreLineas(lineas, r).ok());
        return t;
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

// The summed receipt report: one row per payment form of every department by description and
// type (the restaurant's nine, then the bar's card), each counting the documents of every
// department that paid with it; ticket 57 of each department a document of its own (the cash
// slot of the first is valued), no reference line; the open tables of every department; the
// end with a form feed only for a paged printer. Department 6 is left out and nothing is moved.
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
        // The restaurant's cash and the bar's card, each counted where it was paid.
        const char *const formas[][3]
            = { { "Efectivo ", "0,40      0,00      0,00        0,40", "1" },
                  { "Visa     ", nullptr, "0" }, { "Mastercar", nullptr, "0" },
                  { "Habitaci\xA2", nullptr, "0" }, { "Invitaci\xA2", nullptr, "0" },
                  { "Descuento", nullptr, "0" }, { "Ticket Re", nullptr, "0" },
                  { "Cuenta Em", nullptr, "0" }, { "Cheque Re", nullptr, "0" },
                  { "Tarjeta  ", "0,00      5,00      0,00        5,00", "1" } };
        for (const auto &f : formas)
            l << kS1 + f[0] + "        " + (f[1] ? f[1] : "0,00      0,00      0,00        0,00")
                    + ' ' + f[2] + ' ' + QByteArray(1, '\0');
        // The report's own blocks: the covers of both departments, the last department's
        // credit notes, open tables and counts, the hours of both.
        l << simple << "Totales          0,40      5,00      0,00        5,40" << simple
          << "Pax                 2         2         0           4";
        for (const char *parte : { "Comida   ", "Bebida   ", "Otros    " })
            l << QByteArray(parte) + "        0,00      0,00      0,00        0,00";
        l << "Total Abonos     0,00      0,00      0,00        0,00" << simple
          << "Mesas Abiertas Pendientes:        5" << simple
          << "Lineas  Anuladas:                 0"
          << "Mesas   Anuladas:                 0"
          << "Tickets Anulados:                 0"
          << "Tickets Modificados:              0" << simple;
        for (int i = 0; i < 8; ++i)
            l << QStringLiteral("%1:   %2   %3:    %4   %5:    %6")
                     .arg(lineas::etiquetaHora(i))
                     .arg(0, 7)
                     .arg(lineas::etiquetaHora(i + 8))
                     .arg(i + 8 == 13 ? 2 : 0, 7)
                     .arg(lineas::etiquetaHora(i + 16))
                     .arg(0, 7)
                     .toLatin1();
        l << doble << "" << kCorte;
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
// connection while A reads: the table is every department's forms by description and type
// (department 1's nine and department 3's card; both cash rows one), the copies department
// 3's; each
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
    EXPECT_EQ(t[0].count("        0,00      0,00      0,00        0,00 0 "), 9);
    // Lines with no food or drink share post their amount as other.
    EXPECT_EQ(enlace->apuntes,
        QStringList({ QStringLiteral("Cargo|EFE|||2|0,40|0,00|0,00|0,40|57|0|0"),
            QStringLiteral("Cargo|EFE3|||2|5,00|0,00|0,00|5,00|57|0|0") }))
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

// A failure at each statement of the departments' Z: nothing moves, no number is taken, no
// report goes to the receipt printer or the page, one error row is logged and told; the
// retry moves both departments once.
TEST_P(CierreTodosDptosTest, TodosDptosAFailureAtEachStepOfTheZChangesNothing)
{
    const QDir cola(carpeta.path() + QStringLiteral("/Impresora Tickets"));
    for (const bool pagina : { false, true }) {
        sql(QStringLiteral("UPDATE Departamentos SET TieneImpLaser = %1").arg(pagina ? 1 : 0));
        for (PasoZ paso : kPasosZ) {
            SCOPED_TRACE(std::string(pagina ? "page " : "receipt ") + nombrePaso(paso));
            vaciaCola();
            sql(QStringLiteral("DELETE FROM OperacionesErrores"));
            const QStringList antes = estado();
            vistos.clear();
            entorno.ganchoZ = [paso](PasoZ p) {
                return p == paso ? Status::failure(QStringLiteral("fallo inyectado")) : Status();
            };
            EXPECT_EQ(ListadoZTodosDptos(db(), pide(true), entorno), FinCierre::Hecho);
            Param.lLaser = QStringLiteral("0");
            EXPECT_EQ(estado(), antes);
            EXPECT_EQ(
                vistos, QStringList { kTituloErrorCierre + QStringLiteral(": fallo inyectado") });
            EXPECT_TRUE(cola.entryList(QDir::Files).isEmpty())
                << cola.entryList().join(u' ').toStdString();
            EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM OperacionesErrores")), 1);
        }
    }
    entorno.ganchoZ = nullptr;
    vistos.clear();
    EXPECT_EQ(ListadoZTodosDptos(db(), pide(true), entorno), FinCierre::Hecho);
    Param.lLaser = QStringLiteral("0");
    EXPECT_EQ(vistos, QStringList { QStringLiteral("Aviso: Proceso Z concluído...") });
    EXPECT_EQ(filas({ "SELECT COUNT(*) FROM TiraZ", "SELECT COUNT(*) FROM VentasDia",
                  "SELECT COUNT(*) FROM TotalProducciones", "SELECT COUNT(*) FROM Tira" }),
        QStringList({ "3", "2", "2", "1" }));
}

// A terminal running the summed Z of the site, stopped for good inside its transaction once the
// first department's lines are moved and the second's are being deleted.
TEST(ZSumadaKillHijo, Entrada)
{
    if (qEnvironmentVariableIsEmpty("KUZ_ZSUMADA_HIJO"))
        return;
    const auto st = ConexionBD().open(test::conexionDelPadre());
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    cIDKuz = QStringLiteral("1");
    CargaParametros(cIDKuz);
    test::cuentasEnCarpeta(qEnvironmentVariable("KUZ_ZSUMADA_HIJO"));
    platform::Clock::set(QDateTime(QDate(2026, 12, 18), QTime(23, 15, 30)));
    Param.lTamañoLetraCierre = 1;
    Param.PreFactura = QStringLiteral("0");
    Param.PreFacturaTexto = QStringLiteral("0");
    Param.lCierreXAcumuladoTodosDptos = 1;
    Param.lCierreZAcumuladoTodosDptos = 1;
    Param.lCierreCogeIvaInc = QStringLiteral("1");
    platform::Modal::script([](QDialog &d) { d.reject(); });
    EntornoCierre entorno;
    entorno.avisos.aviso = [](const QString &m, const QString &t) {
        ADD_FAILURE() << t.toStdString() << ": " << m.toStdString();
    };
    entorno.avisos.pregunta = [](const QString &, const QString &) { return true; };
    int borrados = 0;
    entorno.ganchoZ = [&borrados](PasoZ p) {
        if (p == PasoZ::Borrado && ++borrados == 2) {
            test::avisaPadre('g');
            for (;;)
                pause();
        }
        return Status();
    };
    PeticionCierre p;
    p.z = true;
    p.todos = true;
    p.departamento = 1;
    p.dptoCierre = 1;
    p.camarero = 1;
    p.idKuz = QStringLiteral("1");
    p.destino = QStringLiteral("Impresora Tickets");
    ListadoZTodosDptos(ConexionBD(), p, entorno);
    ADD_FAILURE() << "the Z ended while it was to be killed";
    ConexionBD().close();
}

// kill -9 inside the summed Z, one department moved and the next being moved: on restart the
// day is whole, no line in the history, no number taken, no day record; the next Z closes it.
TEST_P(CierreTodosDptosTest, TodosDptosAKillDuringTheZLeavesTheDayWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList antes = estado();
    test::VariablesHijo v = test::variablesConexion(database().settings());
    // The child prints where this site prints (it never gets that far).
    v.emplaceBack(QByteArray("KUZ_ZSUMADA_HIJO"), carpeta.path().toUtf8());
    {
        test::ProcesoHijo hijo({ QStringLiteral("--gtest_filter=ZSumadaKillHijo.Entrada"),
                                   QStringLiteral("--gtest_brief=1") },
            v, dir.filePath(QStringLiteral("hijo")));
        ASSERT_TRUE(hijo.iniciado());
        const char aviso = hijo.esperaAviso(60000);
        if (aviso != 'g') {
            QFile salida(dir.filePath(QStringLiteral("hijo")));
            salida.open(QIODevice::ReadOnly);
            FAIL() << "the child never reached the second department's move:\n"
                   << salida.readAll().toStdString();
        }
        hijo.mata();
    }
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM OperacionesErrores")), 0);
    EXPECT_EQ(ListadoZTodosDptos(db(), pide(true), entorno), FinCierre::Hecho);
    Param.lLaser = QStringLiteral("0");
    EXPECT_EQ(filas({ "SELECT COUNT(*) FROM TiraZ", "SELECT COUNT(*) FROM VentasDia",
                  "SELECT COUNT(*) FROM TotalProducciones", "SELECT COUNT(*) FROM Tira" }),
        QStringList({ "3", "2", "2", "1" }));
}

// With lCierrexIDKUZ the terminal's own lines of every department, the sixth's included, and
// no other terminal's; an empty or unusable identifier is refused before anything is written.
TEST_P(CierreTodosDptosTest, TodosDptosByTerminalTakesItsOwnLinesOfEveryDepartment)
{
    masDepartamentos();
    Param.lCierrexIDKUZ = QStringLiteral("1");
    linea(2, 58, 1, QStringLiteral("Tarde"), 1, QStringLiteral("3"), 1, QStringLiteral("3"),
        nullptr, QStringLiteral("2"));
    for (const QString &id : { QString(), QStringLiteral("caja") }) {
        SCOPED_TRACE(id.toStdString());
        vistos.clear();
        PeticionCierre p = pide(true);
        p.idKuz = id;
        const QStringList antes = filas({ "SELECT COUNT(*) FROM Operaciones_Usuarios",
            "SELECT COUNT(*) FROM Tira", "SELECT SUM(ContadorZ) FROM Departamentos" });
        EXPECT_EQ(ejecutaCierre(db(), p, entorno), FinCierre::Rehusado);
        EXPECT_EQ(vistos.last(),
            QStringLiteral("No se encontro IDKUZ: No se encontro Identificador KUZ, compruebe el "
                           "fichero ORBANZA.INI"));
        EXPECT_EQ(filas({ "SELECT COUNT(*) FROM Operaciones_Usuarios", "SELECT COUNT(*) FROM Tira",
                      "SELECT SUM(ContadorZ) FROM Departamentos" }),
            antes);
        EXPECT_TRUE(trabajos().isEmpty());
    }
    vistos.clear();
    EXPECT_EQ(ListadoZTodosDptos(db(), pide(true), entorno), FinCierre::Hecho);
    EXPECT_EQ(vistos, QStringList { QStringLiteral("Aviso: Proceso Z concluído...") })
        << vistos.join(u'\n').toStdString();
    EXPECT_EQ(
        filas({ "SELECT COUNT(*) FROM TiraZ WHERE IDKUZ = '1'",
            "SELECT COUNT(*) FROM TiraZ WHERE Departamento = 6", "SELECT N_Tiquet FROM Tira" }),
        QStringList({ "4", "1", "58" }));
}

// A day with nothing but department 6 prints and says nothing and takes no number; an X that
// the new closing ticket replaces prints nothing either.
TEST_P(CierreTodosDptosTest, TodosDptosAnEmptyDayPrintsAndSaysNothing)
{
    Param.ListarTiquetNuevoCierre = 1;
    EXPECT_EQ(ListadoXTodosDptos(db(), pide(false), entorno), FinCierre::Hecho);
    Param.ListarTiquetNuevoCierre = 0;
    sql(QStringLiteral("DELETE FROM Tira WHERE Departamento <> 6"));
    const QStringList antes = estado();
    EXPECT_EQ(ListadoZTodosDptos(db(), pide(true), entorno), FinCierre::Hecho);
    EXPECT_EQ(ListadoXTodosDptos(db(), pide(false), entorno), FinCierre::Hecho);
    EXPECT_TRUE(trabajos().isEmpty());
    EXPECT_TRUE(vistos.isEmpty()) << vistos.join(u'\n').toStdString();
    EXPECT_EQ(estado(), antes);
}

// The selection carries each product's unit cost: three units bought and two returned of a
// 3,00 product cost 3,00 in the walk's summed totals.
TEST_P(CierreTodosDptosTest, TodosDptosReturnedUnitsLowerTheCost)
{
    Param.lPrecioInvitacionCero = QStringLiteral("0"); // the product's cost counts
    sql(QStringLiteral("DELETE FROM Tira; UPDATE Productos SET PrecioCoste = 3, Coste_Copa = NULL "
                       "WHERE IdCategoria = 1 AND IdProducto = 101"));
    linea(1, 60, 1, QStringLiteral("Tarde"), 3, QStringLiteral("2"), 1, QStringLiteral("2"));
    linea(1, 60, 2, QStringLiteral("Tarde"), -2, QStringLiteral("2"), 1, QStringLiteral("2"));
    sql(QStringLiteral("UPDATE Tira SET Codigo = 101"));
    std::vector<LineaCierre> lineas;
    const TotalesCierre t = sumaDia(lineas);
    ASSERT_EQ(lineas.size(), 2u);
    EXPECT_EQ(lineas[0].coste, test::eur("3"));
    EXPECT_EQ(t.costeMateriaPrima[1], test::eur("3"));
    EXPECT_EQ(t.costeMateriaPrima[3], test::eur("3"));
}

// A Z posts each unposted cash or card slot of a Z; an X, lCheckFront other than "1", a
// ticket already posted, a room charge or an invitation post nothing. A refused slot leaves
// its ticket unmarked in the history and named; the Z still closes.
TEST_P(CierreTodosDptosTest, TodosDptosThePostingGate)
{
    struct Caso
    {
        const char *nombre;
        bool z;
        const char *checkFront;
        int cargoAFront;
        int fp; // in department 1: 1 cash, 4 room, 5 invitation
        int apuntes;
    };
    const Caso casos[] = {
        { "Z cash", true, "1", 0, 1, 1 },
        { "X", false, "1", 0, 1, 0 },
        { "lCheckFront 2", true, "2", 0, 1, 0 },
        { "posted", true, "1", 1, 1, 0 },
        { "room", true, "1", 0, 4, 0 },
        { "invitation", true, "1", 0, 5, 0 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraZ"));
        linea(1, 70, 1, QStringLiteral("Tarde"), 1, QStringLiteral("4"), c.fp, QStringLiteral("4"));
        sql(QStringLiteral("UPDATE Tira SET CargoAFront = %1").arg(c.cargoAFront));
        Param.lCheckFront = QString::fromLatin1(c.checkFront);
        enlace->apuntes.clear();
        (c.z ? ListadoZTodosDptos : ListadoXTodosDptos)(db(), pide(c.z), entorno);
        EXPECT_EQ(enlace->apuntes.size(), c.apuntes) << enlace->apuntes.join(u'\n').toStdString();
    }
    // Cash and card of one ticket, the card refused after the cash reached the hotel.
    sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraZ"));
    linea(1, 71, 1, QStringLiteral("Tarde"), 1, QStringLiteral("4"), 1, QStringLiteral("4"));
    sql(QStringLiteral("UPDATE Tira SET Fp1 = 2, Imp1 = 1, Imp1Iva = 1"));
    Param.lCheckFront = QStringLiteral("1");
    enlace = std::make_shared<test::EnlaceHotelFalso>();
    hotel::InstalaEnlaceHotel(enlace);
    enlace->entrega = true;
    enlace->respuestas[1] = hotel::EstadoApunte::Rechazado;
    vistos.clear();
    EXPECT_EQ(ListadoZTodosDptos(db(), pide(true), entorno), FinCierre::Hecho);
    EXPECT_EQ(vistos,
        QStringList({ QStringLiteral("Aviso: Cargos no enviados al Front Office: 71"),
            QStringLiteral("Aviso: Proceso Z concluído...") }));
    EXPECT_EQ(enlace->apuntes.size(), 1);
    EXPECT_EQ(filas({ "SELECT COUNT(*) FROM TiraZ WHERE CargoAFront = 1",
                  "SELECT COUNT(*) FROM OperacionesCargosFront WHERE Entregado = 1 AND Ticket = "
                  "71" }),
        QStringList({ "0", "1" }));
}

// How the summed walk values what the selection reads: a line without slots at the VAT figure
// (prices with VAT: as stored; a rate: times 1 + the rate; a room charge: as stored), and the
// slots of a document up to the first zero one.
TEST_P(CierreTodosDptosTest, TodosDptosTheWalkValuesLinesAndSlots)
{
    Param.lCierreCogeIvaInc = QStringLiteral("0");
    struct Caso
    {
        const char *nombre;
        int idCodIva;
        int fp; // without slots: the line's form; with them, Fp0
        bool conSlots; // Imp0 25, Imp1 0 (form 2), Imp2 10 (form 3)
        int posicion;
        const char *esperado;
    };
    const Caso casos[] = {
        { "prices with VAT", 1, 1, false, 0, "3.10" },
        { "a rate", 0, 1, false, 0, "3.41" },
        { "room charge", 0, 4, false, 3, "3.10" },
        { "slot 0 only", 1, 1, true, 0, "27.50" },
        { "no slot after a zero one", 1, 1, true, 2, "0" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Tira; UPDATE Departamentos SET IdCodIVA = %1 WHERE "
                           "IdDepartamento = 1")
                .arg(c.idCodIva));
        linea(1, 61, 1, QStringLiteral("Tarde"), 2, QStringLiteral("1.55"), c.fp,
            QStringLiteral("25"));
        // The charge's gross of slot 0: 25 x 1,1.
        sql(c.conSlots ? QStringLiteral(
                "UPDATE Tira SET Imp0Iva = 27.50, Fp1 = 2, Imp1 = 0, Fp2 = 3, Imp2 = 10")
                       : QStringLiteral("UPDATE Tira SET Fp0 = NULL, Imp0 = 0, Imp0Iva = 0"));
        std::vector<LineaCierre> lineas;
        const TotalesCierre t = sumaDia(lineas);
        EXPECT_EQ(t.totalFormaPago[1][size_t(c.posicion)], test::eur(c.esperado));
        EXPECT_EQ(t.totalFormaPago[3][size_t(c.posicion)], test::eur(c.esperado));
    }
}

// 11,00 of food and 11,00 of drink at the figure 1.10, paid 15,00 in cash and 5,00 by card:
// the report adds 16,50 and 5,50; the Z posts 15,00 and 5,00, each shared as the document's food
// and drink (half and half), and marks the ticket.
TEST_P(CierreTodosDptosTest, TodosDptosAPaidDocumentIsReportedAndPosted)
{
    Param.lCierreCogeIvaInc = QStringLiteral("0");
    Param.lCheckFront = QStringLiteral("1");
    sql(QStringLiteral("DELETE FROM Tira"));
    linea(1, 62, 1, QStringLiteral("Tarde"), 1, QStringLiteral("11"), 1, QStringLiteral("15"));
    linea(1, 62, 2, QStringLiteral("Tarde"), 1, QStringLiteral("11"), 1, QStringLiteral("15"));
    sql(QStringLiteral("UPDATE Tira SET Codigo = 101 WHERE Secuencia = 1; UPDATE Tira SET "
                       "Categoria = 6, Codigo = 601 WHERE Secuencia = 2; UPDATE Tira SET Imp0Iva = "
                       "16.5, Fp1 = 2, Imp1 = 5, Imp1Iva = 5.5"));
    EXPECT_EQ(ListadoZTodosDptos(db(), pide(true), entorno), FinCierre::Hecho);
    const auto t = trabajos();
    ASSERT_EQ(t.size(), 1) << vistos.join(u'\n').toStdString();
    EXPECT_TRUE(t[0].contains("Efectivo         0,00     16,50      0,00       16,50"))
        << t[0].toStdString();
    EXPECT_TRUE(t[0].contains("Visa             0,00      5,50      0,00        5,50"))
        << t[0].toStdString();
    ASSERT_EQ(enlace->apuntes.size(), 2) << enlace->apuntes.join(u'\n').toStdString();
    EXPECT_TRUE(
        enlace->apuntes[0].startsWith(QStringLiteral("Cargo|EFE|||2|15,00|7,50|7,50|0,00|62|")))
        << enlace->apuntes.join(u'\n').toStdString();
    EXPECT_TRUE(
        enlace->apuntes[1].startsWith(QStringLiteral("Cargo|VIS|||2|5,00|2,50|2,50|0,00|62|")))
        << enlace->apuntes.join(u'\n').toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ WHERE N_Tiquet = 62 AND "
                                    "CargoAFront = 1")),
        2);
}

// Two terminals at once. B runs its own summed Z on its connection while A is reading: B
// posts each slot once and moves the lines; A's Z then finds them gone, fails cleanly and
// sends nothing; every line is in exactly one of Tira and TiraZ.
TEST_P(CierreTodosDptosTest, TodosDptosZRaceTwoSummedZsAtOnce)
{
    Param.lCheckFront = QStringLiteral("1");
    auto b = secondConnection();
    bool hecha = false;
    QStringList deB;
    entorno.progreso = [&](int, int) {
        if (hecha)
            return;
        hecha = true;
        EntornoCierre suyo;
        suyo.avisos.aviso
            = [&](const QString &m, const QString &t) { deB << t + QStringLiteral(": ") + m; };
        suyo.avisos.pregunta = [](const QString &, const QString &) { return true; };
        suyo.avisos.muestra = [](const QString &) {};
        EXPECT_EQ(ListadoZTodosDptos(*b, pide(true), suyo), FinCierre::Hecho);
    };
    EXPECT_EQ(ListadoZTodosDptos(db(), pide(true), entorno), FinCierre::Hecho);
    EXPECT_EQ(deB, QStringList { QStringLiteral("Aviso: Proceso Z concluído...") });
    ASSERT_EQ(vistos.size(), 1) << vistos.join(u'\n').toStdString();
    EXPECT_TRUE(vistos[0].startsWith(kTituloErrorCierre + QStringLiteral(": ") + kErrorCierre))
        << vistos[0].toStdString();
    EXPECT_EQ(trabajos().size(), 1); // B's report only
    EXPECT_EQ(enlace->apuntes.size(), 2) << enlace->apuntes.join(u'\n').toStdString();
    EXPECT_EQ(filas({ "SELECT COUNT(*) FROM Tira", "SELECT COUNT(*) FROM TiraZ",
                  "SELECT ContadorZ FROM Departamentos WHERE IdDepartamento = 1",
                  "SELECT ContadorZ FROM Departamentos WHERE IdDepartamento = 2",
                  "SELECT COUNT(*) FROM OperacionesErrores" }),
        QStringList({ "1", "3", "1", "1", "1" }));
}

// B closes a Z of department 2 alone between A's read and A's summed Z: A's Z fails whole,
// department 1's lines wait in Tira for the retry; A's X while B closes a ticket counts the
// documents of each form from its own snapshot.
TEST_P(CierreTodosDptosTest, TodosDptosZRaceAgainstADepartmentZAndAnX)
{
    auto b = secondConnection();
    bool hecha = false;
    entorno.progreso = [&](int, int) {
        if (hecha)
            return;
        hecha = true;
        PeticionCierre p = pide(true);
        p.todos = false;
        p.departamento = p.dptoCierre = 2;
        OpcionesZ o;
        o.fecha = QDate(2026, 12, 18);
        const auto z
            = procesoZ(*b, p, 2, test::IdsTira(*b, QStringLiteral("WHERE Departamento = 2")), 1, o);
        EXPECT_TRUE(z.hecha) << z.error.toStdString();
    };
    EXPECT_EQ(ListadoZTodosDptos(db(), pide(true), entorno), FinCierre::Hecho);
    EXPECT_TRUE(trabajos().isEmpty());
    EXPECT_EQ(filas({ "SELECT COUNT(*) FROM Tira WHERE Departamento = 1",
                  "SELECT COUNT(*) FROM TiraZ WHERE Departamento = 2", "SELECT COUNT(*) FROM TiraZ",
                  "SELECT ContadorZ FROM Departamentos WHERE IdDepartamento = 1" }),
        QStringList({ "2", "1", "1", "0" }));
    entorno.progreso = nullptr;
    vistos.clear();
    EXPECT_EQ(ListadoZTodosDptos(db(), pide(true), entorno), FinCierre::Hecho);
    EXPECT_EQ(vistos, QStringList { QStringLiteral("Aviso: Proceso Z concluído...") });
    EXPECT_EQ(
        cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ WHERE Departamento = 1 AND Z = 1")), 2);

    // The X: B closes a card ticket of the bar while A reads.
    vaciaCola();
    linea(2, 80, 1, QStringLiteral("Tarde"), 1, QStringLiteral("5"), 2, QStringLiteral("5"));
    hecha = false;
    entorno.progreso = [&](int, int) {
        if (!hecha)
            linea(2, 81, 1, QStringLiteral("Tarde"), 1, QStringLiteral("7"), 2, QStringLiteral("7"),
                b.get());
        hecha = true;
    };
    EXPECT_EQ(ListadoXTodosDptos(db(), pide(false), entorno), FinCierre::Hecho);
    const auto t = trabajos();
    ASSERT_EQ(t.size(), 1);
    EXPECT_TRUE(t[0].contains("Tarjeta          0,00      5,00      0,00        5,00 1 "))
        << t[0].toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira")), 3);
}

// The restaurant's codes 4 and 5 are its room charge and invitation, the bar's 3, 4 and 5 its
// room charge, invitation and discounts. Ticket 10 charged to a room (10,00 net, 11,00) and
// ticket 11 invited (6,00 net) in the restaurant, ticket 12 paid 4,00 cash in the bar: the
// departments' reports take 11,00 and 4,00, the summed one every department's forms by
// description and type and their sum, 15,00, in its walk, on its paper and in the listing of the
// day once closed.
TEST_P(CierreTodosDptosTest, TodosDptosEachDepartmentsSlotsAreItsOwnForms)
{
    sql(QStringLiteral("DELETE FROM Tira"));
    cobro(1, 10, 4, "10", "11");
    cobro(1, 11, 5, "6", "6.60");
    cobro(2, 12, 1, "3.6364", "4");
    for (const char *cogeIvaInc : { "0", "1" }) {
        SCOPED_TRACE(cogeIvaInc);
        Param.lCierreCogeIvaInc = QString::fromLatin1(cogeIvaInc);
        auto filtro = filtroTodosDptos(pide(false));
        ASSERT_TRUE(filtro.ok());
        auto lineas = seleccionaLineas(db(), *filtro, false, true);
        ASSERT_TRUE(lineas.ok()) << lineas.error().toStdString();
        std::map<int, platform::Importe> porDpto;
        RecorridoCierre r = recorridoCierre();
        r.datos = [&](int d) { return leeDatosDpto(db(), d); };
        r.fin = [&](const DatosDpto &d, const TotalesCierre &t, const auto &) {
            porDpto[d.departamento] = cobradoTurno(t, d)[3];
            return Status();
        };
        ASSERT_TRUE(recorreLineas(*lineas, r).ok());
        EXPECT_EQ(porDpto,
            (std::map<int, platform::Importe> { { 1, test::eur("11") }, { 2, test::eur("4") } }));

        RecorridoCierre sumado = recorridoSumado();
        sumado.datos = r.datos;
        DatosDpto tabla;
        TotalesCierre t;
        sumado.fin = [&](const DatosDpto &d, const TotalesCierre &x, const auto &) {
            tabla = d;
            t = x;
            return Status();
        };
        ASSERT_TRUE(recorreLineas(*lineas, sumado).ok());
        EXPECT_EQ(tabla.departamento, 2);
        EXPECT_EQ(cobradoTurno(t, tabla)[3], test::eur("15"));
        QStringList filas;
        for (int k = 0; k < t.slotsUsados(); ++k) {
            const int codigo = t.codigoFormaPago[size_t(k)];
            filas << QStringLiteral("%1 %2 %3")
                         .arg(tabla.descripcion(codigo))
                         .arg(tabla.tipoFormaPago(codigo))
                         .arg(lineas::dinero(t.totalFormaPago[3][size_t(k)]));
        }
        EXPECT_EQ(filas,
            QStringList({ QStringLiteral("Efectivo 0 4,00"), QStringLiteral("Visa 1 0,00"),
                QStringLiteral("Mastercard 1 0,00"), QStringLiteral("Habitación 2 11,00"),
                QStringLiteral("Invitación 3 6,60"), QStringLiteral("Descuentos 4 0,00"),
                QStringLiteral("Ticket Restaurante 1 0,00"),
                QStringLiteral("Cuenta Empresa 1 0,00"), QStringLiteral("Cheque Regalo 1 0,00"),
                QStringLiteral("Tarjeta 1 0,00") }));
    }

    // The X as printed: each row counts the documents paid with it in any department.
    EXPECT_EQ(ListadoXTodosDptos(db(), pide(false), entorno), FinCierre::Hecho);
    auto t = trabajos();
    ASSERT_EQ(t.size(), 1);
    const QByteArray filaX = kS1 + "Efectivo         4,00      0,00      0,00        4,00 1 ";
    for (const QByteArray &fila :
        { filaX, kS1 + "Habitaci\xA2       11,00      0,00      0,00       11,00 1 ",
            kS1 + "Invitaci\xA2        6,60      0,00      0,00        6,60 1 ",
            QByteArray("Totales         15,00      0,00      0,00       15,00") })
        EXPECT_TRUE(t[0].contains(fila)) << fila.toStdString() << "\n" << t[0].toStdString();

    // The Z moves the day; the listing of the closed day sums it alike.
    vaciaCola();
    vistos.clear();
    EXPECT_EQ(ListadoZTodosDptos(db(), pide(true), entorno), FinCierre::Hecho);
    EXPECT_EQ(vistos, QStringList { QStringLiteral("Aviso: Proceso Z concluído...") });
    t = trabajos();
    ASSERT_EQ(t.size(), 1);
    EXPECT_TRUE(t[0].contains("Totales         15,00      0,00      0,00       15,00"))
        << t[0].toStdString();
    PeticionListadoCierre rango;
    rango.desde = QDate(2000, 1, 1);
    rango.hasta = QDate(2100, 1, 1);
    PasoListado paso;
    paso.sumado = true;
    DatosDpto tabla;
    TotalesCierre suma;
    paso.fin = [&](const DatosDpto &d, const TotalesCierre &x) {
        tabla = d;
        suma = x;
        return Status();
    };
    auto leidas = recorreListado(db(), rango, paso);
    ASSERT_TRUE(leidas.ok()) << leidas.error().toStdString();
    EXPECT_EQ(*leidas, 3);
    EXPECT_EQ(cobradoTurno(suma, tabla)[3], test::eur("15"));
    EXPECT_EQ(suma.totalInvitaciones, test::eur("6.60"));
}

// With lCierreNoMesasAbiertas the summed Z is held back by an open table of any department it
// closes, whichever department the window shows, and by none of department 6, which it does
// not close.
TEST_P(CierreTodosDptosTest, TodosDptosZChecksTheOpenTablesOfEveryDepartmentItCloses)
{
    masDepartamentos();
    Param.lCierreNoMesasAbiertas = QStringLiteral("1");
    // The demo's open tables: three of the restaurant, two of the bar.
    sql(QStringLiteral("DELETE FROM TiraAbierta WHERE Departamento = 1"));
    const QStringList antes = estado();
    EXPECT_EQ(ejecutaCierre(db(), pide(true), entorno), FinCierre::Detenido);
    EXPECT_EQ(vistos.last(),
        QStringLiteral("Revise los Mesas Abiertas: No se ha realizado el Cierre porque quedan "
                       "mesas abiertas."));
    EXPECT_EQ(estado(), antes);
    EXPECT_TRUE(trabajos().isEmpty());

    sql(QStringLiteral("UPDATE TiraAbierta SET Departamento = 6"));
    vistos.clear();
    EXPECT_EQ(ejecutaCierre(db(), pide(true), entorno), FinCierre::Hecho);
    EXPECT_EQ(vistos.last(), QStringLiteral("Aviso: Proceso Z concluído..."));
    EXPECT_EQ(filas({ "SELECT COUNT(*) FROM TiraZ", "SELECT Departamento FROM Tira" }),
        QStringList({ "3", "6" }));
}

// With lMandarCobroPMSCloud the summed Z leaves and sends every department's day payments of
// cash and card before it closes, each under its own department and forms, and its Z claims
// them; a refusal leaves the Z not done and logged, and the retry sends only the rest.
TEST_P(CierreTodosDptosTest, TodosDptosZSendsEachDepartmentsDayPayments)
{
    test::HttpTestServer servidor;
    Param.lMandarCobroPMSCloud = 1;
    Param.lURLServidorPMS = servidor.url() + QStringLiteral("/api");
    lCodigoCadena = QStringLiteral("7");
    lCodigoHotel = QStringLiteral("3");
    entorno.esperaFrontMs = 500;
    auto restaura = qScopeGuard([] { Param.lMandarCobroPMSCloud = 0; });
    // The restaurant keeps cash and Visa of its cash and card forms.
    sql(QStringLiteral("DELETE FROM Formas_Pago WHERE IdDepartamento = 1 AND IdCodFormaPago IN "
                       "(3, 7, 8, 9); DELETE FROM OperacionesErrores"));
    const QStringList antes = estado();
    servidor.enqueue(test::HttpTestServer::answer(200, "{}"));
    servidor.reply(test::HttpTestServer::answer(500, "{}"));
    EXPECT_EQ(ListadoZTodosDptos(db(), pide(true), entorno), FinCierre::Hecho);
    EXPECT_EQ(estado(), antes);
    EXPECT_TRUE(trabajos().isEmpty());
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM OperacionesErrores")), 1);
    EXPECT_EQ(vistos,
        QStringList { kTituloErrorCierre
            + QStringLiteral(": El Front Office ha rechazado el cobro de Visa (HTTP 500). No se "
                             "ha realizado la Z.") });

    servidor.reply(test::HttpTestServer::answer(200, "{}"));
    vistos.clear();
    EXPECT_EQ(ListadoZTodosDptos(db(), pide(true), entorno), FinCierre::Hecho);
    EXPECT_EQ(vistos, QStringList { QStringLiteral("Aviso: Proceso Z concluído...") });
    QStringList pagos;
    for (const auto &r : servidor.requests()) {
        const int i = r.body.indexOf("\"amount\":");
        const int j = r.body.indexOf("\"payment\":");
        pagos << QString::fromUtf8(r.body.mid(i, r.body.indexOf(',', i) - i) + ' '
            + r.body.mid(j, r.body.indexOf(',', j) - j));
    }
    // Cash of the restaurant once, Visa refused then sent; the bar's cash and card.
    EXPECT_EQ(pagos,
        QStringList({ QStringLiteral("\"amount\":\"0.4\" \"payment\":{\"id\":\"CASH\""),
            QStringLiteral("\"amount\":\"0\" \"payment\":{\"id\":\"VISA\""),
            QStringLiteral("\"amount\":\"0\" \"payment\":{\"id\":\"VISA\""),
            QStringLiteral("\"amount\":\"0\" \"payment\":{\"id\":\"CASH\""),
            QStringLiteral("\"amount\":\"5\" \"payment\":{\"id\":\"CARD\"") }));
    EXPECT_EQ(filas({ "SELECT COUNT(*) FROM PMS_COBROS_DIA c JOIN Departamentos d ON "
                      "d.IdDepartamento = c.DEPARTAMENTO WHERE c.PROCESADO = 1 AND c.Z = "
                      "d.ContadorZ",
                  "SELECT COUNT(*) FROM PMS_COBROS_DIA" }),
        QStringList({ "4", "4" }));
    auto bar = db().scalar(
        QStringLiteral("SELECT SUM(TOTAL_COBRO) FROM PMS_COBROS_DIA WHERE DEPARTAMENTO = 2"));
    ASSERT_TRUE(bar.ok());
    EXPECT_EQ(platform::Importe::fromVariant(*bar, {}).valueOr({}), test::eur("5"));
}

// A summed Z whose receipt printer takes no jobs is refused before anything is written; one
// whose printer stops taking them while the Z runs is done, but says its report was not
// printed and logs it, instead of telling the Z done.
TEST_P(CierreTodosDptosTest, TodosDptosAZWhoseReportCannotBeSentIsNotToldDone)
{
    const QString apagada
        = QStringLiteral("tcp://127.0.0.1:%1").arg(test::HttpTestServer::closedPort());
    auto rutas = [&](bool encendida) {
        platform::RawPrinter::shared().configure(
            { { QStringLiteral("*"), QStringLiteral("spool:") + carpeta.path() },
                { QStringLiteral("Impresora Tickets"),
                    encendida ? QStringLiteral("spool:") + carpeta.path() : apagada } });
    };
    sql(QStringLiteral("DELETE FROM OperacionesErrores"));
    respuesta = false; // no retry of a send
    rutas(false);
    const QStringList antes = estado();
    EXPECT_EQ(ListadoZTodosDptos(db(), pide(true), entorno), FinCierre::Hecho);
    EXPECT_EQ(
        vistos, QStringList { QStringLiteral("Error de impresión: Impresora no disponible...") });
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(enlace->apuntes.size(), 0);

    rutas(true);
    vistos.clear();
    entorno.ganchoZ = test::impresoraCaeEnLaZ(rutas);
    EXPECT_EQ(ListadoZTodosDptos(db(), pide(true), entorno), FinCierre::Hecho);
    const QString texto = test::avisoZNoImpresa();
    EXPECT_EQ(vistos,
        QStringList({ QStringLiteral("Error de impresión? Impresora no preparada desea "
                                     "reintentar..."),
            QStringLiteral("Error de impresión: ") + texto }));
    EXPECT_EQ(filas({ "SELECT COUNT(*) FROM TiraZ", "SELECT COUNT(*) FROM Tira" }),
        QStringList({ "3", "1" }));
    auto error
        = db().first(QStringLiteral("SELECT CodigoError, Descripcion FROM OperacionesErrores"));
    ASSERT_TRUE(error.ok() && error->has_value());
    EXPECT_EQ((*error)->value(1).toString(), texto);
    EXPECT_TRUE(trabajos().isEmpty());
}

} // namespace
