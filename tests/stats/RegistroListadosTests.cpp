// Listings plug in by menu item name and run with a snapshot and a context, without the window.
#include "stats/listado/RegistroListados.h"

#include "platform/printing/RawPrinter.h"
#include "stats/ContextoGrabado.h"
#include "stats/listado/CondicionEstadistica.h"
#include "support/DbFixture.h"
#include "support/Impresion.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace registro_listados_tests {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::stats;
using kuz::test::sp;

// Registers sample listings under a name, runs them through ejecutaListado and checks what a
// recording context collected: dialogs, busy flags, progress steps, workbook calls and screen
// texts. The answer of ejecutaListado says only whether the name was found; a listing that fails
// still gives true, and its error text goes to the dialogs. The database tests run one text
// listing over four rows and change only the selection, so destination and filters decide what
// comes out. Printed jobs are read back from a temporary spool folder, which has to be configured
// before a listing runs.
const QString kNoDatos = QStringLiteral("Aviso: No existen datos que cumplan esa condición...");

// A small listing as a later one is written: the lines of TiraZ of the selected departments
// and period, one per line with its amount, then the totals.
platform::Status listadoDePrueba(const SeleccionEstadistica &sel, ContextoListado &ctx)
{
    // Building the condition can fail, because the department boxes are free text: "1a" stops the
    // listing here, before any query.
    const auto condicion = CondicionEstadistica(
        sel, CampoEstadistica::RangoDepartamentos | CampoEstadistica::Periodo);
    if (!condicion.ok())
        return platform::Status::failureOf(condicion);
    // donde() is joined directly to the table name, so it has to bring its own leading space and
    // WHERE, and valores fills its placeholders. The ORDER BY fixes the line order the printed job
    // is compared with.
    const auto filas = ctx.db().query(QStringLiteral("SELECT N_Tiquet, Importe FROM TiraZ")
            + condicion->donde() + QStringLiteral(" ORDER BY N_Tiquet"),
        condicion->valores);
    if (!filas.ok())
        return platform::Status::failureOf(filas);
    // Leaves before ctx.texto is asked for, so there is no half-written text to deliver. The
    // notice has been given, so the status is a success; a failure would add a second one.
    if (filas->size() == 0) {
        ctx.avisoSinDatos();
        return {};
    }
    ListadoTexto &t = ctx.texto(QStringLiteral("LISTADO DE PRUEBA"), false);
    t.columnas(sp(5) + "Tiquet", 5, 20);
    t.cabecera();
    // The first call gives the total and a starting step, later ones only the step. Two rows
    // record 1/2, 1/2 and 2/2.
    ctx.progreso(int(filas->size()), 1);
    platform::Importe total;
    int n = 0;
    for (const QSqlRecord &f : *filas) {
        // An amount that does not convert ends the listing before entrega is reached.
        const auto importe = platform::Importe::fromVariant(f.value(1));
        if (!importe.ok())
            return platform::Status::failureOf(importe);
        total += *importe;
        // "318" filled to 6 leaves 3 spaces, one space separates the cells, and "0,10" filled to 8
        // from the left leaves 4: the 8 spaces the printer test looks for.
        t.detalle(ListadoTexto::fila(5,
            { ListadoTexto::fit(f.value(0).toString(), QStringLiteral("I"), 6),
                ListadoTexto::fit(ListadoTexto::importe(*importe), QStringLiteral("D"), 8) }));
        ctx.progreso(++n);
    }
    t.regla(5, 20);
    // Width 7, not 8, keeps the total under the amounts: "Totales:" takes 8 characters and 8 + 7 =
    // 15, the same as 6 + 1 + 8 in a detail line.
    t.totales({ ListadoTexto::fit(ListadoTexto::importe(total), QStringLiteral("D"), 7) });
    return t.entrega();
}

TEST(RegistroListados, AnUnregisteredItemHasNoListing)
{
    // Fills the registry first, so the missing name is looked up among real listings and not in an
    // empty registry.
    registraListados();
    EXPECT_FALSE(buscaListado(QStringLiteral("ListadoQueNoExiste")));
    // The context has no database; an unknown name has to be turned down before the pointer or a
    // dialog is touched.
    prueba::ContextoGrabado ctx({});
    EXPECT_FALSE(ejecutaListado(QStringLiteral("ListadoQueNoExiste"), {}, ctx));
    EXPECT_TRUE(ctx.ocupado.isEmpty());
    EXPECT_TRUE(ctx.dialogos.isEmpty());
}

// A failure of the listing comes back as a notice; the busy pointer and the progress bar are
// put back whatever happened.
TEST(RegistroListados, AFailureIsShownAndThePointerRestored)
{
    // Nothing here takes a listing out again, so its name must differ from the one another test
    // expects to be missing.
    registraListado(
        QStringLiteral("ListadoQueFalla"), [](const SeleccionEstadistica &s, ContextoListado &c) {
            // Leaves the bar part way, at 4 of 10, so that the closing 0/0 can only come from the
            // code that runs the listing.
            c.progreso(10, 4);
            return platform::Status::failure(QStringLiteral("Falló ") + s.dptoIni);
        });
    SeleccionEstadistica sel;
    sel.dptoIni = QStringLiteral("7");
    prueba::ContextoGrabado ctx(sel);
    EXPECT_TRUE(ejecutaListado(QStringLiteral("ListadoQueFalla"), sel, ctx));
    EXPECT_EQ(ctx.dialogos, QStringList { QStringLiteral("Aviso: Falló 7") });
    EXPECT_EQ(ctx.ocupado, (QList<bool> { true, false }));
    EXPECT_EQ(ctx.progresos, (QStringList { QStringLiteral("4/10"), QStringLiteral("0/0") }));
}

// A workbook listing as a later one is written: its header and heading row, a default hour
// range written back into the window, then the workbook handed over.
platform::Status libroDePrueba(const SeleccionEstadistica &sel, ContextoListado &ctx)
{
    LibroListado *libro = ctx.libro(QStringLiteral("LISTADO DE PRUEBA"));
    // The context has already told the user that there is no workbook, so success is returned to
    // keep it at one notice.
    if (!libro)
        return {};
    // The department line lands in cell 5,1; the empty field after it leaves cell 6,1 unwritten.
    libro->cabecera({ QDate(2026, 12, 20), QStringLiteral("LISTADO DE PRUEBA"),
        QStringLiteral("Dpto  Del: ") + sel.txtDptoIni + QStringLiteral(" al: ") + sel.txtDptoFin,
        {}, 5 });
    libro->encabezados({ QStringLiteral("Tiquet") }, 5);
    libro->importe(9, 1, *platform::Importe::fromText(QStringLiteral("987,5")));
    // The snapshot is const, so the hours are changed in a copy, which hands the other fields back
    // as they came.
    SeleccionEstadistica horas = sel;
    horas.horaIni = QStringLiteral("0");
    horas.horaFin = QStringLiteral("23");
    ctx.devuelve(horas);
    const auto ruta = libro->guardaYAbre();
    return ruta.ok() ? platform::Status() : platform::Status::failureOf(ruta);
}

TEST(RegistroListados, AWorkbookListingWritesThroughTheContextsWorkbook)
{
    registraListado(QStringLiteral("LibroPrueba"), &libroDePrueba);
    SeleccionEstadistica sel;
    sel.destino = DestinoListado::deTexto(QStringLiteral("<< Excel >>"));
    sel.txtDptoIni = QStringLiteral("Bar");
    sel.txtDptoFin = QStringLiteral("Terraza");
    prueba::ContextoGrabado ctx(sel);
    ASSERT_TRUE(ejecutaListado(QStringLiteral("LibroPrueba"), sel, ctx));
    EXPECT_EQ(ctx.titulosLibro, QStringList { QStringLiteral("LISTADO DE PRUEBA") });
    EXPECT_TRUE(ctx.llamadasLibro.contains(QStringLiteral("texto 5,1 Dpto  Del: Bar al: Terraza")));
    // contains on the list compares whole entries; joined into one string, it finds "texto 6,1"
    // whatever text follows it.
    EXPECT_FALSE(ctx.llamadasLibro.join(u'|').contains(QStringLiteral("texto 6,1")));
    EXPECT_TRUE(ctx.llamadasLibro.contains(QStringLiteral("centra 1,1:5,1")));
    EXPECT_TRUE(ctx.llamadasLibro.contains(QStringLiteral("importe 9,1 987.50")));
    EXPECT_EQ(ctx.llamadasLibro.last(), QStringLiteral("guardaYAbre"));
    ASSERT_EQ(ctx.devueltas.size(), 1);
    EXPECT_EQ(ctx.devueltas[0].horaFin, QStringLiteral("23"));
    EXPECT_EQ(ctx.seleccion().horaIni, QStringLiteral("0"));
    EXPECT_TRUE(ctx.dialogos.isEmpty());

    // A window that can make no workbook: a notice, and the listing stops.
    prueba::ContextoGrabado sinLibro(sel);
    sinLibro.creaLibro = nullptr;
    ASSERT_TRUE(ejecutaListado(QStringLiteral("LibroPrueba"), sel, sinLibro));
    EXPECT_EQ(sinLibro.dialogos,
        QStringList { QStringLiteral("Aviso: No se puede crear el libro del listado") });
    // The listing stopped before its devuelve call, so the window keeps its hours.
    EXPECT_TRUE(sinLibro.devueltas.isEmpty());
}

// A listing registered by name runs over the database with the snapshot it is given: on a
// spool printer, on screen, and with no data (the notice, nothing sent), on both engines.
class RegistroListadosDb : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ASSERT_TRUE(carpeta.isValid());
        // Jobs for the printer named "Listados" become files in the temporary folder. The printer
        // is shared by the whole process, so TearDown has to clear this setting.
        platform::RawPrinter::shared().configure(
            { { QStringLiteral("Listados"), QStringLiteral("spool:") + carpeta.path() } });
        Param.lCorteManual = QStringLiteral("0");
        // Department 1 in March keeps 318 and 319 only: 320 belongs to department 2 and 321 falls
        // on 1 April. Ticket 319, on the 31st, shows that the last day is included.
        sql(QStringLiteral(
            "INSERT INTO TiraZ (Departamento, N_Tiquet, Importe, Unidades, FechaHotel) VALUES "
            "(1, 318, 0.10, 1, '2026-03-14'), (1, 319, 0.20, 1, '2026-03-31'), "
            "(2, 320, 5, 1, '2026-03-14'), (1, 321, 7, 1, '2026-04-01')"));
        registraListado(QStringLiteral("ListadoPrueba"), &listadoDePrueba);
    }
    void TearDown() override
    {
        platform::RawPrinter::shared().configure({});
        DbTest::TearDown();
    }
    SeleccionEstadistica seleccion(const QString &destino) const
    {
        SeleccionEstadistica s;
        s.destino = DestinoListado::deTexto(destino);
        s.dptoIni = s.dptoFin = QStringLiteral("1");
        s.fechaIni = QDate(2026, 3, 1);
        s.fechaFin = QDate(2026, 3, 31);
        return s;
    }

    // Each test gets its own fixture and so an empty folder, which lets the tests count jobs from
    // zero.
    QTemporaryDir carpeta;
};

TEST_P(RegistroListadosDb, ARegisteredListingRunsWithTheSnapshot)
{
    // The port after the ";" is cut off, leaving "Listados", the one name SetUp configured.
    const SeleccionEstadistica sel = seleccion(QStringLiteral("Listados;LPT1"));
    prueba::ContextoGrabado ctx(sel, &db());
    ASSERT_TRUE(ejecutaListado(QStringLiteral("ListadoPrueba"), sel, ctx));
    EXPECT_TRUE(ctx.dialogos.isEmpty()) << ctx.dialogos.join(u'|').toStdString();
    const QList<QByteArray> trabajos = test::trabajosEnCola(carpeta.path());
    ASSERT_EQ(trabajos.size(), 1);
    const QByteArray &job = trabajos[0];
    EXPECT_TRUE(job.startsWith("\r\n" + sp(80) + "\r\n"));
    EXPECT_TRUE(job.contains("\r\n" + sp(5) + "318" + sp(8) + "0,10 \r\n" + sp(5) + "319" + sp(8)
        + "0,20 \r\n" + sp(5) + QByteArray(20, char(0xC4)) + "\r\n" + sp(5) + "Totales:" + sp(3)
        + "0,30 \r\n"));
    EXPECT_FALSE(job.contains("320"));
    EXPECT_FALSE(job.contains("321"));
    EXPECT_EQ(ctx.progresos,
        (QStringList { QStringLiteral("1/2"), QStringLiteral("1/2"), QStringLiteral("2/2"),
            QStringLiteral("0/0") }));
    EXPECT_EQ(ctx.ocupado, (QList<bool> { true, false }));
}

TEST_P(RegistroListadosDb, OnScreenTheViewerGetsTheText)
{
    const SeleccionEstadistica sel = seleccion(QStringLiteral("<< Por Pantalla >>"));
    prueba::ContextoGrabado ctx(sel, &db());
    ASSERT_TRUE(ejecutaListado(QStringLiteral("ListadoPrueba"), sel, ctx));
    ASSERT_EQ(ctx.pantallas.size(), 1);
    EXPECT_EQ(ctx.pantallas[0].first, QStringLiteral("LISTADO DE PRUEBA"));
    // The same regla(5, 20) gives twenty hyphens on screen and twenty 0xC4 bytes on the printer.
    EXPECT_TRUE(ctx.pantallas[0].second.contains(sp(5) + QByteArray(20, '-') + "\r\n"));
    EXPECT_TRUE(test::trabajosEnCola(carpeta.path()).isEmpty());
}

// Nothing found, or a department box that is no number: a notice, nothing printed or shown.
TEST_P(RegistroListadosDb, NoDataOrABadBoxSendsNothing)
{
    struct Caso
    {
        const char *nombre;
        QString dptoIni;
        QString dialogo;
    };
    // The range 5 to 6 is valid but matches no row; "1a" fails while the condition is built. Both
    // end in exactly one dialog, by different paths.
    const Caso casos[] = {
        { "no data", QStringLiteral("5"), kNoDatos },
        { "not a number", QStringLiteral("1a"),
            QStringLiteral("Aviso: El departamento inicial «1a» no es un número entero") },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        SeleccionEstadistica sel = seleccion(QStringLiteral("Listados"));
        sel.dptoIni = c.dptoIni;
        sel.dptoFin = QStringLiteral("6");
        prueba::ContextoGrabado ctx(sel, &db());
        ASSERT_TRUE(ejecutaListado(QStringLiteral("ListadoPrueba"), sel, ctx));
        EXPECT_EQ(ctx.dialogos, QStringList { c.dialogo });
        EXPECT_TRUE(ctx.pantallas.isEmpty());
        EXPECT_TRUE(test::trabajosEnCola(carpeta.path()).isEmpty());
    }
}

KUZ_INSTANTIATE_DB_TEST(RegistroListadosDb);

} // namespace registro_listados_tests
