// A run of the listing of past closings: the waiter and the right, the routine each
// department's listing takes, the empty range, a failing listing and a send the printer refuses.
#include "closing/ListadoCierre.h"
#include "closing/ProcesoZ.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "printing/EnvioImpresora.h"
#include "printing/PerfilImpresora.h"
#include "support/DbFixture.h"
#include "support/HistoriaVentas.h"
#include "terminal/TerminalParams.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::closing;

namespace ejecuta_listado {

// Reads the literal as UTF-8, so accented expected texts such as "Menú" compare equal to what the
// listing gives.
QString u(const char *t)
{
    return QString::fromUtf8(t);
}

// The two settings that choose a department's routine. pon() writes them to the global
// terminal::Param, so a test that calls it must leave both at 0 again for the tests after it.
struct Interruptores
{
    quint8 nuevo, utf8;
    void pon() const
    {
        terminal::Param.ListarTiquetNuevoCierre = nuevo;
        terminal::Param.lImprimeCierreUTF8 = utf8;
    }
};

// Checks rutinaListado on its own, without a database. The ticket-count routine wins over UTF-8,
// and UTF-8 is taken for the last department and not at a break between departments. A listing to
// the screen falls back to the standard routine unless the request is for the default printer.
TEST(ListadoCierreRutina, TheRoutineOfADepartmentByItsPlaceAndTheSwitches)
{
    struct Caso
    {
        const char *nombre;
        Interruptores i;
        // pantalla sets the destination, predeterminada goes to esPredeterminada, and ultimo tells
        // whether the department is the last of the run.
        bool pantalla, predeterminada, ultimo;
        RutinaListado esperada;
    };
    const Caso casos[] = {
        { "standard", { 0, 0 }, true, false, true, RutinaListado::Estandar },
        { "UTF-8 for the last only", { 0, 1 }, false, false, true, RutinaListado::UTF8 },
        { "UTF-8 on, at a break", { 0, 1 }, false, false, false, RutinaListado::Estandar },
        { "ticket count to a printer", { 1, 1 }, false, false, false, RutinaListado::Nuevo },
        { "ticket count before UTF-8", { 1, 1 }, false, false, true, RutinaListado::Nuevo },
        { "ticket count to the screen: standard", { 1, 0 }, true, false, true,
            RutinaListado::Estandar },
        { "ticket count to the default printer", { 1, 0 }, true, true, false,
            RutinaListado::Nuevo },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        c.i.pon();
        PeticionListadoCierre p;
        p.destino = c.pantalla ? printing::kPorPantalla : QStringLiteral("Impresora Tickets");
        p.esPredeterminada = c.predeterminada;
        EXPECT_EQ(rutinaListado(p, c.ultimo), c.esperada);
    }
    // This test has no fixture to tidy up after it, so the switches are put back here.
    Interruptores { 0, 0 }.pon();
}

// Runs ejecutaListadoCierre against a real database but with recording routines in place of the
// printing ones. What was read, printed and notified ends up in leidos, impresos and vistos, which
// the tests compare.
class EjecutaListadoTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so the derived one has
        // to stop by itself before it touches the database.
        if (IsSkipped())
            return;
        terminal::Param.PreFactura = QStringLiteral("0");
        terminal::Param.lLaser = QStringLiteral("0");
        test::HistoriaVentas h(db());
        h.familia(1, u("Cocina")).producto(1, 1, u("Menú"), 0);
        // One closed ticket per department, all on the same date. The line's 1.00 with the
        // department's 0.10 is listed as 1,10, the figure the tests look for after the department
        // number.
        for (int d = 1; d <= 3; ++d) {
            h.departamento(d, u("Dpto %1").arg(d), QStringLiteral("0.10"));
            h.formaPago(d, 1, u("Efectivo"), 0);
            test::LineaVenta l;
            l.departamento = d;
            l.familia = 1;
            l.codigo = 1;
            l.nTiquet = d;
            l.fecha = QDate(2025, 3, 7);
            l.importe = QStringLiteral("1.00");
            h.cerrada(l);
        }
        // Waiter 4 may list and waiter 5 is barred by BloquearX. No row exists for 9, which a
        // later case uses as the unknown waiter.
        sql(QStringLiteral("INSERT INTO Personal (IdCodPersonal, Nombre, BloquearX) VALUES "
                           "(4, 'Administrador', 0), (5, 'Camarero', 1)"));
        e.avisos.aviso = [this](const QString &m, const QString &t) {
            vistos << t + QStringLiteral(": ") + m;
        };
        e.leyendo = [this](int d) { leidos << d; };
        auto rutina = [this](const char *nombre) {
            return [this, nombre](
                       const PeticionListadoCierre &, const DatosDpto &d, const TotalesCierre &t) {
                impresos << QString::fromLatin1(nombre) + QString::number(d.departamento) + u' '
                        + t.comida[3].toString();
                return fallo.isEmpty() ? platform::Status() : platform::Status::failure(fallo);
            };
        };
        // The order is that of the members of the struct: standard, ticket count, UTF-8. Swapping
        // two would make the letters in impresos name the wrong routine.
        e.rutinas = { rutina("E"), rutina("N"), rutina("U") };
        p.desde = p.hasta = QDate(2025, 3, 7);
        p.camarero = QStringLiteral("4");
    }
    void TearDown() override
    {
        // The settings are global and outlive the fixture, so they are reset here even when an
        // assertion has ended the test early.
        Interruptores { 0, 0 }.pon();
        terminal::Param.lCierreZAcumuladoTodosDptos = 0;
        terminal::Param.lLaser = QStringLiteral("0");
        DbTest::TearDown();
    }

    EntornoListado e;
    PeticionListadoCierre p;
    QStringList vistos, impresos;
    QList<int> leidos;
    // While empty, the recording routines succeed; any other text becomes the failure they return.
    QString fallo;
};
KUZ_INSTANTIATE_DB_TEST(EjecutaListadoTest);

// Three departments with lImprimeCierreUTF8: two standard listings, then the UTF-8 one, each
// after its department was read.
TEST_P(EjecutaListadoTest, ThreeDepartmentsEachThroughItsRoutine)
{
    Interruptores { 0, 1 }.pon();
    EXPECT_EQ(ejecutaListadoCierre(db(), p, e), FinListado::Hecho);
    EXPECT_EQ(impresos, QStringList({ u("E1 1,10"), u("E2 1,10"), u("U3 1,10") }));
    EXPECT_EQ(leidos, QList<int>({ 1, 2, 3 }));
    EXPECT_TRUE(vistos.isEmpty()) << vistos.join(u'\n').toStdString();
}

// A Z of department 1 stopped before moving its ticket: the listing of its date completes it
// first, and so lists the department whole.
TEST_P(EjecutaListadoTest, AZInProgressIsCompletedBeforeTheHistoryIsListed)
{
    // The same column list serves the INSERT and the SELECT, which keeps the two tables' columns
    // paired. Copying the ticket to Tira and deleting it from TiraZ leaves it as it was before the
    // Z moved it.
    const QString columnas = columnasZ().join(QStringLiteral(", "));
    sql(QStringLiteral("INSERT INTO Tira (%1) SELECT %1 FROM TiraZ WHERE Departamento = 1; "
                       "DELETE FROM TiraZ WHERE Departamento = 1")
            .arg(columnas));
    // The row has a key of its own in Tira, and the Z in progress must name it, so it is read back
    // instead of assumed.
    const auto claves = test::IdsTira(db());
    ASSERT_EQ(claves.size(), 1u);
    // Describes Z 5 as started with one line to move and none moved yet. The five placeholders are
    // Fecha, HoraCierre, Tramos, Datos and Inicio, in that order; Tramos holds the key of the
    // single line.
    auto r = db().exec(QStringLiteral("INSERT INTO ZEnCurso (Departamento, Z, Fecha, HoraCierre, "
                                      "Terminal, Tramos, Lineas, Movidas, Datos, Inicio) VALUES "
                                      "(1, 5, ?, ?, '7', ?, 1, 0, ?, ?)"),
        { QDate(2025, 3, 7), QTime(23, 59, 59), QString::number(claves[0]),
            QStringLiteral("{\"cobrado\":[\"0\",\"0\",\"0\",\"0\"]}"),
            QDateTime(QDate(2025, 3, 7), QTime(23, 59, 59)) });
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(ejecutaListadoCierre(db(), p, e), FinListado::Hecho);
    EXPECT_EQ(impresos, QStringList({ u("E1 1,10"), u("E2 1,10"), u("E3 1,10") }));
    // Tira must be empty afterwards: the line has been moved to TiraZ under Z 5, not copied.
    EXPECT_EQ(test::IdsTira(db()).size(), 0u);
    auto z
        = db().scalar(QStringLiteral("SELECT COUNT(*) FROM TiraZ WHERE Z = 5 AND FechaHotel = ?"),
            { QDate(2025, 3, 7) });
    ASSERT_TRUE(z.ok());
    EXPECT_EQ(z->toInt(), 1);
}

// A range of 1,003 lines tells the dialog's bar of the line read at the first, at each hundredth
// and at the last, in order, in the listing by department and in the one summed over the site.
TEST_P(EjecutaListadoTest, TheProgressIsToldAtEachHundredthOfTheRangeAndAtItsEnd)
{
    const QString columnas = QStringLiteral(
        "Departamento, Categoria, Codigo, Descripcion, Unidades, Importe, Fecha, Turno, Mesa, "
        "Camarero, Moneda, Comensales, FechaHotel, Z");
    sql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                       "1000) INSERT INTO TiraZ (N_Tiquet, %1) SELECT 100 + n.i, %1 FROM TiraZ, n "
                       "WHERE TiraZ.Departamento = 1")
            .arg(columnas));
    for (int sumado : { 0, 1 }) {
        SCOPED_TRACE(sumado);
        terminal::Param.lCierreZAcumuladoTodosDptos = quint8(sumado);
        QList<std::pair<int, int>> avisados;
        // Replaced on each pass, because it writes to the list that belongs to that pass.
        e.progreso = [&](int posicion, int total) { avisados.append({ posicion, total }); };
        EXPECT_EQ(ejecutaListadoCierre(db(), p, e), FinListado::Hecho);
        ASSERT_FALSE(avisados.isEmpty());
        EXPECT_EQ(avisados.front(), std::pair(1, 1003));
        EXPECT_EQ(avisados.back(), std::pair(1003, 1003));
        QList<int> centesimos, todos;
        for (const auto &[posicion, total] : avisados)
            centesimos << posicion * 100 / total;
        for (int i = 0; i <= 100; ++i)
            todos << i;
        EXPECT_EQ(centesimos, todos);
    }
}

// Who may list, and the ends of a run that prints nothing.
TEST_P(EjecutaListadoTest, TheWaiterTheRightAndTheRunsThatPrintNothing)
{
    struct Caso
    {
        const char *nombre;
        const char *camarero;
        QDate fecha;
        int acumulado;
        FinListado fin;
        QStringList vistos;
    };
    const QString sinPermiso = u("Aviso: No está autorizado a efectuar la X...");
    // An empty waiter ends the run as Nada, while an unknown, barred or non-numeric one is refused
    // with the same notice. An empty range is Vacio in the listing by department but Hecho in the
    // summed one.
    const Caso casos[] = {
        { "no waiter", "", QDate(2025, 3, 7), 0, FinListado::Nada,
            { QStringLiteral("Listado Cierre KUZ: ") + kAvisoSinCamarero } },
        { "BloquearX", "5", QDate(2025, 3, 7), 0, FinListado::Rehusado, { sinPermiso } },
        { "no such waiter", "9", QDate(2025, 3, 7), 0, FinListado::Rehusado, { sinPermiso } },
        { "a card read that is no number", "A4", QDate(2025, 3, 7), 0, FinListado::Rehusado,
            { sinPermiso } },
        { "nothing in the range", "4", QDate(2025, 3, 8), 0, FinListado::Vacio,
            { u("No hay nada que listar: No se encontraron Datos para Visualizar") } },
        // The summed listing prints on its own, and stays quiet over an empty range.
        { "the summed listing", "4", QDate(2025, 3, 7), 1, FinListado::Hecho,
            { u("Listado Cierre: Listado Finalizado, Pulse a Aceptar") } },
        { "the summed listing of nothing", "4", QDate(2025, 3, 8), 1, FinListado::Hecho, {} },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The notices are cleared for each case, as the whole list is compared.
        vistos.clear();
        p.camarero = QString::fromLatin1(c.camarero);
        p.desde = p.hasta = c.fecha;
        terminal::Param.lCierreZAcumuladoTodosDptos = quint8(c.acumulado);
        EXPECT_EQ(ejecutaListadoCierre(db(), p, e), c.fin);
        EXPECT_EQ(vistos, c.vistos) << vistos.join(u'\n').toStdString();
        // Never cleared between cases, so it also shows that the summed listing does not go
        // through the routines of e.rutinas.
        EXPECT_TRUE(impresos.isEmpty());
    }
}

// A listing that fails ends the run with a notice naming the failure: no later department is
// printed.
TEST_P(EjecutaListadoTest, AFailingListingEndsTheRunWithItsNotice)
{
    fallo = QStringLiteral("No se puede escribir el listado");
    EXPECT_EQ(ejecutaListadoCierre(db(), p, e), FinListado::Fallo);
    // Department 1 is there because the routine notes itself before failing; 2 and 3 are missing
    // because the run stopped.
    EXPECT_EQ(impresos, QStringList({ u("E1 1,10") }));
    EXPECT_EQ(vistos, QStringList({ u("Listado Cierre KUZ: No se puede escribir el listado") }));
}

// A send the printer refuses, answered Aceptar twice and then Cancelar: three tries, three
// questions, the file still there.
TEST_P(EjecutaListadoTest, ARefusedSendIsAskedAboutAfterEveryTry)
{
    // Points the printer at a local port where no listener is expected, so that each connection
    // fails.
    platform::RawPrinter::shared().configure(
        { { QStringLiteral("Impresora Tickets"), QStringLiteral("tcp://127.0.0.1:1") } });
    const QString ruta = printing::DevuelveFicheroTemporal();
    {
        // The inner block closes the file, which flushes its text to disk before enviaListado
        // opens it by its path.
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Listado\r\n");
    }
    int noDisponible = 0;
    // Answers the modal dialogs that would otherwise wait for a user. It refers to a local
    // counter, so the script is emptied again right after the send.
    platform::Modal::script([&](QDialog &d) {
        ++noDisponible; // "Impresora no disponible..." before each question
        d.accept();
    });
    int preguntas = 0;
    AvisosCierre avisos;
    avisos.pregunta = [&](const QString &m, const QString &t) {
        vistos << t + QStringLiteral("? ") + m;
        // True for the first and second question and false for the third, which ends the retries.
        return ++preguntas < 3;
    };
    EXPECT_FALSE(enviaListado(QStringLiteral("Impresora Tickets;LPT1"), ruta, avisos));
    platform::Modal::script({});
    EXPECT_EQ(preguntas, 3);
    EXPECT_EQ(noDisponible, 3);
    EXPECT_EQ(vistos.count(u("Error de impresión? Impresora no preparada desea reintentar...")), 3);
    EXPECT_TRUE(QFile::exists(ruta));
    // After a refused send the file is left to the caller, so the test removes it.
    QFile::remove(ruta);
}

// The trailer of the text form: the cut, and a form feed only with a page length.
TEST(ListadoCierreFin, TheTrailerFollowsThePagePrinterAndThePageLength)
{
    struct Caso
    {
        const char *laser;
        int lineas;
        QByteArray esperado;
    };
    // The lengths are given because the text holds a zero byte, where a QByteArray built from the
    // bare pointer would end. The first is 2 + 4 + 2 = 8 bytes, and the form feed with its line
    // end makes 11. With lLaser at "1" nothing is added, whatever the page length.
    const Caso casos[] = {
        { "0", 0, QByteArray("\r\n\x1d\x56\x42\x00\r\n", 8) },
        { "0", 60, QByteArray("\r\n\x1d\x56\x42\x00\r\n\x0c\r\n", 11) },
        { "1", 60, QByteArray() },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.lineas);
        terminal::Param.lLaser = QString::fromLatin1(c.laser);
        printing::Perfil.nImpLineas = qint16(c.lineas);
        // Compared in hexadecimal so that a failure shows the control bytes legibly.
        EXPECT_EQ(finListadoTexto().toHex(), c.esperado.toHex());
    }
    terminal::Param.lLaser = QStringLiteral("0");
    printing::Perfil.nImpLineas = 0;
}

} // namespace ejecuta_listado
