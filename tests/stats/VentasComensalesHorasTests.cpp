// "Ventas por Comensales y Horas" over the per-document hour view: the view itself, the net
// figures per document, the text listing against saved CP1252 files and the workbook read back
// from the saved .xlsx, the department and room conditions and the notices.
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "platform/printing/RawPrinter.h"
#include "stats/ContextoGrabado.h"
#include "stats/CorridaLibro.h"
#include "stats/Golden.h"
#include "stats/LineasListado.h"
#include "stats/PartesZip.h"
#include "stats/listado/ListadoExcel.h"
#include "stats/listado/RegistroListados.h"
#include "support/DbFixture.h"
#include "support/Impresion.h"
#include "support/ProgramasFalsos.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::stats;
using kuz::platform::RawPrinter;

namespace ventas_comensales_horas_tests {

// The key under which registraListados() makes the listing known. The screen runs, the comparison
// with the saved files and the workbook runs all start from it, so they exercise the registered
// entry and not a direct call.
const QString kItem = QStringLiteral("VentasComensalesHoras");
// ContextoGrabado records a notice with its title in front, hence the "Aviso: " that belongs to
// the expected text.
const QString kNoDatos = QStringLiteral("Aviso: No existen datos que cumplan esa condición...");

// A closed line of a document; food (article 10) unless drink (article 20).
struct Linea
{
    // The defaults make a complete line: 11.00 in department 1, whose factor is 1.10, so 10.00
    // net. A test names just the fields that matter to it, and designated initializers must follow
    // this order of declaration.
    int dpto = 1;
    int tiquet = 101;
    int albaran = 0;
    const char *hora = "13:00:00";
    // Amounts, units and discount are kept as text and written into the statement unquoted, so the
    // database reads the exact decimal with no double in between.
    const char *importe = "11.00";
    const char *unidades = "1";
    bool bebida = false;
    const char *dto = "0";
    int comensales = 0;
    // A null pointer is stored as SQL NULL, a line without a room, which is not the same as a room
    // with an empty text.
    const char *habitacion = nullptr;
    const char *fecha = "2026-03-14";

    // Gives one INSERT ending in a semicolon, so several can be joined and run together. The same
    // date goes into both FechaHotel and Fecha.
    QString sql() const
    {
        // Each arg() call fills the lowest markers still left, so the calls must keep the order of
        // the numbers: department, article, the three figures as %3 to %5, and so on. Qt reads %10
        // and %11 as two-digit markers, so filling %1 does not touch them.
        return QStringLiteral(
            "INSERT INTO TiraZ (Departamento, Categoria, Codigo, Descripcion, Unidades, Importe, "
            "Dto, N_Tiquet, Albaran, Comensales, Habitacion, FechaHotel, Fecha, Hora) VALUES "
            "(%1, 1, %2, 'Plato', %3, %4, %5, %6, %7, %8, %9, '%10', '%10', '%11');\n")
            .arg(dpto)
            .arg(bebida ? 20 : 10)
            .arg(QString::fromLatin1(unidades), QString::fromLatin1(importe),
                QString::fromLatin1(dto))
            .arg(tiquet)
            .arg(albaran)
            .arg(comensales)
            .arg(habitacion ? QStringLiteral("'%1'").arg(QString::fromLatin1(habitacion))
                            : QStringLiteral("NULL"),
                QString::fromLatin1(fecha), QString::fromLatin1(hora));
    }
};

// Keeps the order given, so a test can insert a document's later line before its earlier one.
QString lineas(std::initializer_list<Linea> ls)
{
    QString s;
    for (const Linea &l : ls)
        s += l.sql();
    return s;
}

using prueba::volcado;

// Each test inserts its own lines in TiraZ, builds a selection with seleccion() and runs the
// listing through pantalla() for the text or Corrida for the workbook. SetUp provides the
// departments, articles, clock and printer they share.
class VentasComensalesHorasTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or a fatal failure in the base SetUp does not leave this function by itself;
        // without the return the inserts below would run on a database that may not be there.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The print date shows in the headings, so it has to be fixed for the saved files and for
        // cell (1, 1) of the workbook, "31/03/2026".
        platform::Clock::set(QDateTime(QDate(2026, 3, 31), QTime(23, 59, 58)));
        // VAT included at 10 % (1.10), excluded at 10 % (0.10), none (0).
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, IdCodIVA, IVA) VALUES "
            "(1, 'Restaurante', 1, 10), (2, 'Bar', 2, 10), (3, 'Terraza', 1, 0);\n"
            "INSERT INTO Categorias (IdCategoria, Descripcion) VALUES (1, 'Carta');\n"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo) VALUES "
            "(1, 10, 'Plato', 0), (1, 20, 'Vino', 1);\n"));
        ASSERT_TRUE(cola.isValid());
        // Printed jobs become files in the temporary directory, where a test can compare them or
        // check that there are none.
        RawPrinter::shared().configure(
            { { QStringLiteral("Listados"), QStringLiteral("spool:") + cola.path() } });
        terminal::Param.lCorteManual = QStringLiteral("0");
        registraListados();
    }
    // Runs after a skipped or failed SetUp as well. The printer and the clock are shared by the
    // whole process, so both are put back before the next test; the queue directory goes later,
    // with the fixture object.
    void TearDown() override
    {
        RawPrinter::shared().configure({});
        platform::Clock::set({});
        DbTest::TearDown();
    }

public:
    // One department at both ends and the whole of March. The descriptions stay "Restaurante"
    // whatever the number: the workbook heading prints them, the text heading prints the numbers.
    static SeleccionEstadistica seleccion(const char *destino, const char *dpto = "1")
    {
        SeleccionEstadistica sel;
        sel.destino = DestinoListado::deTexto(QString::fromUtf8(destino));
        sel.dptoIni = sel.dptoFin = QString::fromLatin1(dpto);
        sel.txtDptoIni = sel.txtDptoFin = QStringLiteral("Restaurante");
        sel.fechaIni = QDate(2026, 3, 1);
        sel.fechaFin = QDate(2026, 3, 31);
        return sel;
    }

    // The text listing on screen, in lines.
    QList<QByteArray> pantalla(const SeleccionEstadistica &sel)
    {
        prueba::ContextoGrabado c(sel, &db());
        EXPECT_TRUE(ejecutaListado(kItem, sel, c));
        // A notice would mean the listing was refused or empty, so it is reported here before the
        // caller compares lines.
        EXPECT_EQ(c.dialogos, QStringList());
        return c.lineasPantalla();
    }

    // A run of the workbook form.
    struct Corrida : prueba::CorridaLibro
    {
        // The run takes place during construction; the tests then just read ejecutado, libro and
        // contexto. It also serves for the screen and printer destinations in the last test.
        Corrida(const SeleccionEstadistica &sel, platform::Db *db)
            : CorridaLibro(kItem, sel, db)
        { }
    };

    QTemporaryDir cola;
};

QByteArray totales(const QByteArray &linea)
{
    return linea.mid(13);
}

// One row per document, its hour that of its earliest line, on both engines: midnight, a
// document whose lines straddle 10 o'clock, and the last hour.
TEST_P(VentasComensalesHorasTest, TheHourViewOneRowPerDocument)
{
    // Ticket 2 has its later line inserted first, so taking the first row stored would give hour
    // 10 and not 9. Its total is 3.00 of drink plus 2 units at 2.00, 7.00. Ticket 3 exists in two
    // departments and must stay two documents.
    sql(lineas({ { .tiquet = 1, .hora = "00:05:00", .comensales = 2, .habitacion = "12" },
        { .tiquet = 2, .hora = "10:10:00", .importe = "3.00", .bebida = true, .comensales = 4 },
        { .tiquet = 2, .hora = "09:59:59", .importe = "2.00", .unidades = "2", .comensales = 4 },
        { .tiquet = 3, .hora = "23:59:00", .dto = "10" },
        { .dpto = 2, .tiquet = 3, .hora = "23:00:00" } }));
    QStringList filas;
    ASSERT_TRUE(
        db().visit(QStringLiteral("SELECT Hora, Departamento, N_Tiquet, Albaran, Habitacion, Dto, "
                                  "Comensales, SumaDeMiTotal, SumaDeMiComida, SumaDeMiBebida, "
                                  "FechaHotel FROM Hora ORDER BY Departamento, N_Tiquet"),
                {},
                [&](const platform::RowView &r) {
                    QStringList c;
                    // The first five columns are compared as text, and the missing room of tickets
                    // 2 and 3 comes out empty.
                    for (int i = 0; i < 5; ++i)
                        c << r.value(i).toString();
                    // Going through a number makes a discount read the same whether an engine
                    // returns 10 or 10.00; the three amounts below get two fixed decimals for the
                    // same reason.
                    c << QString::number(r.value(5).toDouble()) << r.value(6).toString();
                    for (int i = 7; i < 10; ++i)
                        c << QString::number(r.value(i).toDouble(), 'f', 2);
                    c << r.value(10).toDate().toString(Qt::ISODate);
                    filas << c.join(u'|');
                    return true;
                })
            .ok());
    // The view passes the discount on without applying it: ticket 3 with Dto 10 still shows 11.00.
    // Reducing it is left to the listing.
    EXPECT_EQ(filas,
        QStringList({ "0|1|1|0|12|0|2|11.00|11.00|0.00|2026-03-14",
            "9|1|2|0||0|4|7.00|4.00|3.00|2026-03-14", "23|1|3|0||10|0|11.00|11.00|0.00|2026-03-14",
            "23|2|3|0||0|0|11.00|11.00|0.00|2026-03-14" }));
}

// What one document adds to the totals line, net of VAT (1.10, 0.10, 0) and of its discount.
TEST_P(VentasComensalesHorasTest, NetFiguresWithAndWithoutDiscount)
{
    const struct
    {
        const char *caso;
        // In the 0.05 and 0.06 case the total is 0.11 / 1.10 = 0.10, halved to 0.05. Food gives
        // 0.0227 and drink 0.0273, so 0.02 and 0.03. Rounding each net before the discount would
        // halve 0.05 twice to 0.025, and the parts would no longer add up to 0.05.
        std::vector<Linea> lineas;
        const char *dpto;
        const char *esperada; // tables, covers, net total, food, drink
    } casos[] = {
        { "11.00 at 1.10 without discount", { { .importe = "11.00", .comensales = 3 } }, "1",
            "          1           3       10,00       10,00        0,00 " },
        { "110.00 at 1.10 with Dto 10", { { .importe = "110.00", .dto = "10" } }, "1",
            "          1           0       90,00       90,00        0,00 " },
        { "food and drink each less its own discount",
            { { .importe = "5.50", .dto = "10" },
                { .importe = "5.50", .bebida = true, .dto = "10" } },
            "1", "          1           0        9,00        4,50        4,50 " },
        { "the total rounded once, food and drink adding up to it",
            { { .importe = "0.05", .dto = "50" },
                { .importe = "0.06", .bebida = true, .dto = "50" } },
            "1", "          1           0        0,05        0,02        0,03 " },
        { "a divisor below 1 divides nothing: 0.10 + 0.20",
            { { .dpto = 2, .importe = "0.10" }, { .dpto = 2, .importe = "0.20", .bebida = true } },
            "2", "          1           0        0,30        0,10        0,20 " },
        { "no VAT, and a negative Dto is no discount",
            { { .dpto = 3, .importe = "5.00", .dto = "-5" } }, "3",
            "          1           0        5,00        5,00        0,00 " },
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.caso);
        // The totals line sums every document in the selection, so lines left from the case before
        // would be added to this one.
        sql(QStringLiteral("DELETE FROM TiraZ;"));
        // A copy, because the cases are const and the department is overwritten with the one the
        // selection asks for; lines and selection cannot disagree.
        for (Linea l : k.lineas) {
            l.dpto = QByteArray(k.dpto).toInt();
            sql(l.sql());
        }
        const QList<QByteArray> l = pantalla(seleccion("<< Por Pantalla >>", k.dpto));
        // Stops the test before at(12) would read past the end of a short listing.
        ASSERT_GT(l.size(), 12);
        // One hour gives one detail line, at index 10, and so the totals fall at 12. A case with
        // lines in two hours would move them.
        EXPECT_EQ(l.at(12), QByteArray("     Totales:") + k.esperada);
    }
}

// Three hours, two departments, no covers: the whole text as saved, on screen and printed;
// the per-cover line repeats the totals after its empty field and the per-day line is 0.
TEST_P(VentasComensalesHorasTest, TextWithNoCoversAsSaved)
{
    // Net figures by hand: 11.00 gives 10.00; 22.00 gives 20.00, less 10 % 18.00; 7.50 stays, as
    // department 2 excludes VAT; 1234.50 gives 1122.27.
    sql(lineas({ { .tiquet = 1, .hora = "09:15:00", .importe = "11.00" },
        { .tiquet = 2, .hora = "09:40:00", .importe = "22.00", .bebida = true, .dto = "10" },
        { .dpto = 2, .tiquet = 3, .hora = "14:05:00", .importe = "7.50" },
        { .tiquet = 4, .hora = "23:10:00", .importe = "1234.50" } }));
    // This local hides the fixture's pantalla() for the rest of the test.
    SeleccionEstadistica pantalla = seleccion("<< Por Pantalla >>");
    pantalla.dptoFin = QStringLiteral("2");
    // Copied after the range is widened to department 2, so the two selections differ in the
    // destination alone and must give the same text.
    SeleccionEstadistica impresora = pantalla;
    impresora.destino = DestinoListado::deTexto(QStringLiteral("Listados;LPT1"));
    const QByteArray texto = prueba::comparaPantallaEImpresora(
        db(), kItem, pantalla, impresora, cola.path(), QStringLiteral("ventas_comensales_horas"));
    // The last hour is labelled up to 24 and does not wrap round to 00.
    EXPECT_TRUE(texto.contains("     23-24:  "));
    EXPECT_TRUE(texto.contains("VENTAS POR COMENSALES Y HORAS"));
    // The text fits on one page, so no form feed is expected.
    EXPECT_FALSE(texto.contains('\f'));
}

// The ticked departments win over the range (the header still shows the boxes); a one-day
// period gives covers per day equal to the covers; the averages per table and per cover.
TEST_P(VentasComensalesHorasTest, TickedDepartmentsAndTheClosingLines)
{
    sql(lineas({ { .tiquet = 1, .hora = "20:30:00", .importe = "11.00", .comensales = 3 },
        { .dpto = 2,
            .tiquet = 5,
            .hora = "21:00:00",
            .importe = "40.00",
            .comensales = 4,
            .fecha = "2026-03-15" },
        { .dpto = 2,
            .tiquet = 6,
            .hora = "21:30:00",
            .importe = "20.00",
            .comensales = 2,
            .fecha = "2026-03-15" } }));
    SeleccionEstadistica sel = seleccion("<< Por Pantalla >>");
    // The boxes still say 1 to 1. If the range were read, nothing of department 2 would be listed
    // and the run would end in the notice.
    sel.departamentosMarcados = { 2 };
    sel.fechaIni = sel.fechaFin = QDate(2026, 3, 15);
    const QList<QByteArray> l = pantalla(sel);
    ASSERT_EQ(l.size(), 20) << prueba::volcado(l).toStdString();
    EXPECT_EQ(
        l.at(5), ListadoTexto::fit(QStringLiteral("Dpto  Del: 1 al: 1"), QStringLiteral("C"), 80));
    // Tickets 5 and 6 share the hour: 2 tables, 4 + 2 covers, 40.00 + 20.00. Their factor of 0.10
    // leaves the amounts undivided.
    EXPECT_EQ(
        l.at(10), "     21-22:            2           6       60,00       60,00        0,00 ");
    EXPECT_EQ(
        l.at(14), "     Media X Mesa               3,00       30,00       30,00        0,00 ");
    // 60.00 / 6 covers is 10.00. The covers column stays blank so the amounts keep under their own
    // columns, and the blanks at the end are part of the comparison.
    EXPECT_EQ(l.at(15),
        "     Media X PAX's                         10,00       10,00        0,00        ");
    EXPECT_EQ(l.at(16), "     PAX's X Dia                6,00 ");
    EXPECT_EQ(l.at(18), "     Nota: Importes sin I.V.A.");
}

// Hours 9, 10 and 14: rows 9 to 11, totals 12, per table 13, per cover 14, per day 15, the note
// in C16; 110.00 at 1.10 with Dto 10 adds 90.00; the room filter "1" takes rooms 1, 12 and 105,
// not 21; covers and counts as numbers, the hour label as text; the saved file holds the grid.
TEST_P(VentasComensalesHorasTest, WorkbookWithTheRoomFilter)
{
    sql(lineas({ { .tiquet = 1,
                     .hora = "09:05:00",
                     .importe = "110.00",
                     .dto = "10",
                     .comensales = 12,
                     .habitacion = "1" },
        { .tiquet = 2,
            .hora = "10:30:00",
            .importe = "22.00",
            .comensales = 2,
            .habitacion = "12" },
        { .tiquet = 3,
            .hora = "14:00:00",
            .importe = "5.50",
            .bebida = true,
            .comensales = 1,
            .habitacion = "105" },
        { .tiquet = 4,
            .hora = "14:10:00",
            .importe = "99.00",
            .comensales = 5,
            .habitacion = "21" },
        { .tiquet = 5, .hora = "14:20:00", .importe = "99.00", .comensales = 5 } }));
    SeleccionEstadistica sel = seleccion("<< Excel >>");
    // No line here is in department 2, so a workbook that followed the ticks would come out empty.
    sel.departamentosMarcados = { 2 }; // not read by the workbook
    sel.filtroHabitacion = true;
    // The filter compares the beginning of the room's text, not its number. Room 21 contains a 1
    // but does not start with it, and ticket 5 has no room at all, so their 99.00 each stay out.
    sel.habitacion = QStringLiteral("1");
    sel.fechaIni = QDate(2026, 3, 14);
    sel.fechaFin = QDate(2026, 3, 15);
    Corrida c(sel, &db());
    ASSERT_TRUE(c.ejecutado);
    EXPECT_EQ(c.contexto.dialogos, QStringList());
    ASSERT_TRUE(c.libro);
    EXPECT_EQ(c.contexto.titulosLibro, QStringList { "VENTAS X COMENSALES Y HORAS" });
    EXPECT_EQ(c.libro->textoCelda(1, 1), QStringLiteral("     31/03/2026"));
    EXPECT_EQ(c.libro->textoCelda(3, 1), QStringLiteral("VENTAS X COMENSALES Y HORAS"));
    // The descriptions from the selection, where the text listing shows the department numbers.
    EXPECT_EQ(c.libro->textoCelda(5, 1), QStringLiteral("Dpto  Del: Restaurante al: Restaurante"));
    EXPECT_EQ(c.libro->textoCelda(6, 1), QStringLiteral("Fecha Del: 14/03/2026 al: 15/03/2026"));
    // Per table, 15 covers / 3 = 5.00 and 115.00 / 3 = 38.33; per cover, 115.00 / 15 = 7.67. The
    // 14th and the 15th both count as days, so 15 / 2 = 7.50. The covers cell of the per-cover row
    // holds blanks and is not empty.
    EXPECT_EQ(volcado(*c.libro, 6),
        QStringList({
            "Hora|Mesas|Pax's|Euros|Comida|Bebida",
            "09-10|1|12|90.00|90.00|0.00",
            "10-11|1|2|20.00|20.00|0.00",
            "14-15|1|1|5.00|0.00|5.00",
            "Totales:|3|15|115.00|110.00|5.00",
            "Media X Mesa||5.00|38.33|36.67|1.67",
            "Media X PAX's||           |7.67|7.33|0.33",
            "PAX's X Dia |7.50||||",
            "||Nota: Importes sin I.V.A.|||",
        }));
    // The dump shows a 12 the same way whether it is stored as text or as a number, so the kinds
    // of cell are checked one by one.
    EXPECT_EQ(c.libro->celdas().at({ 9, 1 }).tipo, TipoCelda::Texto);
    EXPECT_EQ(c.libro->celdas().at({ 9, 3 }).tipo, TipoCelda::Numero);
    EXPECT_EQ(c.libro->celdas().at({ 9, 3 }).numero, 12);
    EXPECT_EQ(c.libro->celdas().at({ 12, 2 }).tipo, TipoCelda::Numero);
    EXPECT_EQ(c.libro->celdas().at({ 9, 4 }).tipo, TipoCelda::Importe);
    for (int f = 1; f <= 6; ++f)
        EXPECT_TRUE(c.libro->formato(f, 1).centraSeleccion) << f;
    EXPECT_FALSE(c.libro->formato(7, 1).centraSeleccion);
    EXPECT_EQ(c.libro->formato(1, 6), (FormatoCelda { true, 255, 14, true, false, false }));
    for (int k = 1; k <= 6; ++k) {
        // The heading, the totals and the three average rows carry borders and bold across all six
        // columns, also where the cell has no value.
        for (int f : { 8, 12, 13, 14, 15 })
            EXPECT_TRUE(c.libro->formato(f, k).bordes && c.libro->formato(f, k).negrita)
                << f << ',' << k;
        for (int f : { 9, 11, 16 })
            EXPECT_FALSE(c.libro->formato(f, k).bordes) << f << ',' << k;
    }
    c.guardadoIgual();
    // The progress goes back to 0/0 at the end of a good run, just as the last test expects of a
    // refused one.
    EXPECT_EQ(c.contexto.progresos.last(), QStringLiteral("0/0"));
    // Busy is switched on once and off once; a missing false would leave the caller marked as
    // busy.
    EXPECT_EQ(c.contexto.ocupado, QList<bool>({ true, false }));
}

// A ticked room filter with an empty text takes every room but none; no covers at all.
TEST_P(VentasComensalesHorasTest, WorkbookWithNoCoversAndAnEmptyRoom)
{
    // Both tickets fall in the same hour with the same amount, so the single table and the 10.00
    // show that the one without a room was dropped; with both it would be 2 and 20.00.
    sql(lineas({ { .tiquet = 1, .hora = "23:05:00", .importe = "11.00", .habitacion = "7" },
        { .tiquet = 2, .hora = "23:30:00", .importe = "11.00" } }));
    SeleccionEstadistica sel = seleccion("<< Excel >>");
    sel.filtroHabitacion = true;
    Corrida c(sel, &db());
    ASSERT_TRUE(c.libro);
    // mid(1) leaves out the column headings. With no covers the per-cover row repeats the totals
    // instead of dividing by zero, and the covers per day are 0.00.
    EXPECT_EQ(volcado(*c.libro, 6).mid(1),
        QStringList({
            "23-24|1|0|10.00|10.00|0.00",
            "Totales:|1|0|10.00|10.00|0.00",
            "Media X Mesa||0.00|10.00|10.00|0.00",
            "Media X PAX's||           |10.00|10.00|0.00",
            "PAX's X Dia |0.00||||",
            "||Nota: Importes sin I.V.A.|||",
        }));
}

// A department box that is no whole number, an end date before the start, or nothing to list:
// the notice, nothing printed, shown or saved.
TEST_P(VentasComensalesHorasTest, BadInputAndNoDataSendNothing)
{
    // The default line, department 1 on 14 March, is there so that each case fails for its own
    // reason and not because the table is empty.
    sql(Linea {}.sql());
    const struct
    {
        const char *caso;
        const char *dpto;
        QDate fin;
        QString aviso;
    } casos[] = {
        { "another department", "2", QDate(2026, 3, 31), kNoDatos },
        { "no number", "1a", QDate(2026, 3, 31),
            QStringLiteral("Aviso: El departamento inicial «1a» no es un número entero") },
        { "end before start", "1", QDate(2026, 2, 28),
            QStringLiteral("Aviso: La fecha final es anterior a la fecha inicial") },
    };
    for (const auto &k : casos) {
        for (const char *destino : { "Listados", "<< Por Pantalla >>", "<< Excel >>" }) {
            SCOPED_TRACE(std::string(k.caso) + " " + destino);
            SeleccionEstadistica sel = seleccion(destino, k.dpto);
            sel.fechaFin = k.fin;
            Corrida c(sel, &db());
            // Exactly one notice, and a fatal check, since front() below needs an element.
            ASSERT_EQ(c.contexto.dialogos.size(), 1);
            // Just the beginning is compared, so a notice may go on after the expected text.
            EXPECT_TRUE(c.contexto.dialogos.front().startsWith(k.aviso))
                << c.contexto.dialogos.front().toStdString();
            EXPECT_TRUE(c.contexto.pantallas.isEmpty());
            EXPECT_TRUE(c.contexto.titulosLibro.isEmpty());
            EXPECT_EQ(c.contexto.progresos.last(), QStringLiteral("0/0"));
        }
    }
    // Checked once after the nine runs, three cases by three destinations: a job left by any of
    // them would still be in the queue.
    EXPECT_TRUE(test::trabajosEnCola(cola.path()).isEmpty());
    // Looks at the whole listings folder, so a workbook from any source makes it fail.
    EXPECT_TRUE(QDir(ListadoExcel::carpetaListados())
                    .entryList({ QStringLiteral("*.xlsx") }, QDir::Files)
                    .isEmpty());
}

// A TEST_P body runs only through an instantiation, which supplies the database parameter.
KUZ_INSTANTIATE_DB_TEST(VentasComensalesHorasTest);

} // namespace ventas_comensales_horas_tests
