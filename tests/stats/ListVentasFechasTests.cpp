// "Listado Ventas por Fechas": the figures of one ticket (the factor, its discount, its tips,
// the five payment slots), the read-back's department, period and invitation conditions and
// the question, the text against saved CP1252 files, the workbook read back from the saved
// .xlsx, the notices, and another terminal's run between the question and the read.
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
#include "stats/listados/ListVentasFechas.h"
#include "support/DbFixture.h"
#include "support/Impresion.h"
#include "support/ProgramasFalsos.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::stats;
using kuz::platform::RawPrinter;

namespace list_ventas_fechas_tests {

// The name the listing goes by in ejecutaListado, in the golden comparison and in CorridaLibro.
const QString kItem = QStringLiteral("ListVentasFechas");
// Dialogs are compared as whole strings, so the title before the colon has to match as well as the
// text.
const QString kPregunta
    = QStringLiteral("Código de Invitacion: ¿Desea excluir los tickets de Invitación?");
// Expected ahead of kPregunta when the start box is empty or blank, even if the end box is filled.
const QString kSinDpto = QStringLiteral("Error introducción de Datos: Debes introducir el Dpto");
const QString kNoDatos = QStringLiteral("Aviso: No existen datos que cumplan esa condición...");

// The values are the product codes SetUp inserts: 10 is Plato (Tipo 0), 20 Vino (Tipo 1), 30
// Tabaco (Tipo 3). Linea::sql() writes them as Codigo, so both places have to change together.
enum Clase { Comida = 10, Bebida = 20, Otros = 30 };

// A closed line of a ticket: its product (food, drink or other), amount and the ticket's
// values (the same on each of its lines).
struct Linea
{
    int dpto = 1;
    int tiquet = 1;
    int albaran = 0;
    const char *fecha = "2026-03-01";
    Clase clase = Comida;
    // Amounts are text so that they reach the SQL exactly as written, without passing through a
    // double.
    const char *importe = "10.00";
    const char *dto = "0";
    int comensales = 0;
    // Code of the first slot's payment method. It makes an invitation when the ticket's department
    // has that code with Tipo 3 in Formas_Pago.
    int fp0 = 1;
    const char *imp0 = "10.00";
    // The fifth payment slot; sql() writes the three between it and the first as 0.
    const char *imp4 = "0";
    const char *tips = "0";
    const char *imp0Iva = "NULL"; // the first slot as paid; none stored by default

    // One INSERT for the line. Every arg() fills the lowest placeholder left, so the calls have to
    // follow the numbering; %8 stands twice and gives FechaHotel and Fecha the same day. The
    // amounts go in unquoted, which is how "NULL" becomes a real null in Imp0Iva.
    QString sql() const
    {
        return QStringLiteral(
            "INSERT INTO TiraZ (Departamento, Categoria, Codigo, Descripcion, Unidades, Importe, "
            "Dto, N_Tiquet, Albaran, Comensales, FechaHotel, Fecha, Hora, Moneda, Fp0, Imp0, "
            "Imp1, Imp2, Imp3, Imp4, Tips, Imp0Iva) VALUES (%1, 1, %2, 'Plato', 1, %3, %4, %5, "
            "%6, %7, '%8', '%8', '13:00:00', 'EUR', %9, %10, 0, 0, 0, %11, %12, %13);\n")
            .arg(dpto)
            .arg(int(clase))
            .arg(QString::fromLatin1(importe), QString::fromLatin1(dto))
            .arg(tiquet)
            .arg(albaran)
            .arg(comensales)
            .arg(QString::fromLatin1(fecha))
            .arg(fp0)
            .arg(QString::fromLatin1(imp0), QString::fromLatin1(imp4), QString::fromLatin1(tips),
                QString::fromLatin1(imp0Iva));
    }
};

// Each statement ends in a semicolon and a line break, so the joined text can go to sql() as one
// batch.
QString lineas(std::initializer_list<Linea> ls)
{
    QString s;
    for (const Linea &l : ls)
        s += l.sql();
    return s;
}

// A day line as the listing writes it: the counts centred, the amounts left, in 11.
QByteArray dia(const char *fecha, const char *mesas, const char *pax, const char *euros,
    const char *comida, const char *bebida, const char *otros)
{
    const auto c = [](const char *v) {
        return ListadoTexto::fit(QString::fromLatin1(v), QStringLiteral("C"), 11) + ' ';
    };
    const auto i = [](const char *v) {
        return ListadoTexto::fit(QString::fromLatin1(v), QStringLiteral("I"), 11) + ' ';
    };
    // Five blanks, the ten characters of the date and three more put the first figure at column
    // 18; each figure takes 12 with its blank, so the euros start at 42.
    return QByteArray("     ") + fecha + ":  " + c(mesas) + c(pax) + i(euros) + i(comida)
        + i(bebida) + i(otros);
}

// Gives every test the same departments, products and payment methods, a fixed clock and a print
// queue in a directory of its own. Clock, printers and the listing's hook live outside the
// fixture, so TearDown has to put them back.
class ListVentasFechasTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or a fatal failure in the base only returns from the base's SetUp; without this
        // check the inserts below would still run.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The listing's heading carries this date: WorkbookAsSaved expects 31/03/2026 in cell (1,
        // 1).
        platform::Clock::set(QDateTime(QDate(2026, 3, 31), QTime(23, 59, 58)));
        // Factors 1.10 (VAT included at 10 %), 0.10 (excluded), 0 (none), and a department
        // whose figure is 1.21. Invitation methods: four in 1, one in 2, none in 3, two in 4.
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, IdCodIVA, IVA) VALUES "
            "(1, 'Restaurante', 1, 10), (2, 'Bar', 2, 10), (3, 'Terraza', 1, 0), "
            "(4, 'Salon', 1, 21);\n"
            "INSERT INTO Categorias (IdCategoria, Descripcion) VALUES (1, 'Carta');\n"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo) VALUES "
            "(1, 10, 'Plato', 0), (1, 20, 'Vino', 1), (1, 30, 'Tabaco', 3);\n"
            "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo) VALUES "
            "(1, 1, 'Efectivo', 0), (1, 9, 'Invitación Prensa', 3), (1, 6, 'Invitación', 3), "
            "(1, 8, 'Invitación Casa', 3), (1, 7, 'Invitación Gerencia', 3), "
            "(2, 5, 'Invitación', 3), (2, 1, 'Efectivo', 0), (3, 1, 'Efectivo', 0), "
            "(4, 2, 'Invitación', 3), (4, 3, 'Invitación Casa', 3);\n"));
        // The queue's path goes into the printer's setting next, so the directory has to exist by
        // now.
        ASSERT_TRUE(cola.isValid());
        // Jobs for "Listados" land as files in the temporary directory, where the tests can count
        // and compare them.
        RawPrinter::shared().configure(
            { { QStringLiteral("Listados"), QStringLiteral("spool:") + cola.path() } });
        terminal::Param.lCorteManual = QStringLiteral("0");
        // The tests run the listing by its name, so the registration has to come before the first
        // ejecutaListado.
        registraListados();
    }
    void TearDown() override
    {
        // The hook may hold a lambda that captures a finished test's locals by reference; left in
        // place, the next run of the listing would call it on dead objects.
        ventas_fechas_interno::antesDeLeer = {};
        RawPrinter::shared().configure({});
        platform::Clock::set({});
        DbTest::TearDown();
    }

public:
    // All of March 2026 for a department range. Both department texts stay "Restaurante" whatever
    // the codes, so a test on another range can't read anything into them.
    static SeleccionEstadistica seleccion(
        const char *destino, const char *dptoIni = "1", const char *dptoFin = "1")
    {
        SeleccionEstadistica sel;
        // The text picks the way out: "<< Por Pantalla >>" for the screen, "<< Excel >>" for the
        // workbook, a printer's name for the queue.
        sel.destino = DestinoListado::deTexto(QString::fromUtf8(destino));
        sel.dptoIni = QString::fromLatin1(dptoIni);
        sel.dptoFin = QString::fromLatin1(dptoFin);
        sel.txtDptoIni = sel.txtDptoFin = QStringLiteral("Restaurante");
        sel.fechaIni = QDate(2026, 3, 1);
        sel.fechaFin = QDate(2026, 3, 31);
        return sel;
    }

    // A run on screen answering the question with `excluye`: its lines and dialogs.
    struct Pantalla
    {
        QList<QByteArray> lineas;
        QStringList dialogos;
    };
    // `excluye` true answers that the invitation tickets be left out. `conexion` lets a run use
    // another connection, as a second terminal would; null means the fixture's own. A failed run
    // is reported here, but the caller still gets whatever was recorded.
    Pantalla pantalla(
        const SeleccionEstadistica &sel, bool excluye = false, platform::Db *conexion = nullptr)
    {
        prueba::ContextoGrabado c(sel, conexion ? conexion : &db());
        c.respuestas = { excluye };
        EXPECT_TRUE(ejecutaListado(kItem, sel, c));
        return { c.lineasPantalla(), c.dialogos };
    }

    // Removed with its jobs when the fixture goes, so a test finds only what it printed itself.
    QTemporaryDir cola;
};

// The line after the day lines' rule: "Totales:" and the figures.
QByteArray totales(const QList<QByteArray> &l)
{
    // The 13 characters cut off are the five blanks and "Totales:". With no such line the result
    // is empty, so a caller's comparison fails instead of reading outside the list.
    for (qsizetype i = 0; i < l.size(); ++i)
        if (l[i].startsWith("     Totales:"))
            return l[i].mid(13);
    return {};
}

// What one ticket shows on its day line, by its department's factor.
TEST_P(ListVentasFechasTest, OneTicketsFigures)
{
    // First row: 110.00 less 10 % is 99.00, over 1.10 is 90,00; the payment, 101.00 less 11.00 of
    // tips, agrees. Second row: 3 x 0.05 plus 32.00 - 2.00 is 30.15, over 1.10 is 27,41; rounding
    // ticket by ticket would give 3 x 0,05 + 27,27 = 27,42, so the division has to wait for the
    // day's sum.
    const struct
    {
        const char *caso;
        std::vector<Linea> lineas;
        // The rounding row: 0.05 at half is 0.025, over 1.10 gives 0,02, and 0.03 over 1.10 gives
        // 0,03; rounding the discounted 0.025 to 0.03 first would turn the food into 0,03 and the
        // sum into 0,06. In the last row the first ticket's factor is 0, so 13.31 - 1.21 = 12.10
        // stands whole and the day is 23,10; at 1.21 it would add 10,00.
        QByteArray esperada;
    } casos[] = {
        { "at 1.10 the payment less its tips, held untaxed on top, the food less its discount",
            { { .importe = "110.00",
                .dto = "10",
                .comensales = 2,
                .imp0 = "101.00",
                .tips = "11.00" } },
            dia("01/03/2026", "1", "2", "90,00", "90,00", "0,00", "0,00") },
        { "at 1.10 what was paid, less its tips, over f once over the day: 3 x 0,05 and 32,00 "
          "carrying 2,00",
            { { .tiquet = 1, .importe = "0.05", .imp0 = "0.05", .imp0Iva = "0.05" },
                { .tiquet = 2, .importe = "0.05", .imp0 = "0.05", .imp0Iva = "0.05" },
                { .tiquet = 3, .importe = "0.05", .imp0 = "0.05", .imp0Iva = "0.05" },
                { .tiquet = 4,
                    .importe = "30.00",
                    .imp0 = "29.27",
                    .tips = "2.00",
                    .imp0Iva = "32.00" } },
            dia("01/03/2026", "4", "0", "27,41", "27,41", "0,00", "0,00") },
        { "at 1.10 without tips the payment as it stands, the parts over f",
            { { .clase = Bebida, .importe = "5.50", .imp0 = "5.50" },
                { .clase = Otros, .importe = "2.20", .imp0 = "5.50" } },
            dia("01/03/2026", "1", "0", "5,50", "0,00", "5,00", "2,00") },
        { "at 1.10 the parts less their discount rounded once, adding up to 0,05",
            { { .importe = "0.05", .dto = "50", .imp0 = "0.05" },
                { .clase = Bebida, .importe = "0.06", .dto = "50", .imp0 = "0.05" } },
            dia("01/03/2026", "1", "0", "0,05", "0,02", "0,03", "0,00") },
        // Prices net of VAT: the payment as paid less its tip (held on top, untaxed), the lines
        // less the ticket's discount, as at a factor.
        { "at 0.10 the payment less its tip, the lines less the discount: 0.10 + 0.20",
            { { .dpto = 2, .importe = "0.10", .dto = "10", .imp0 = "5.27", .tips = "5.00" },
                { .dpto = 2,
                    .clase = Bebida,
                    .importe = "0.20",
                    .dto = "10",
                    .imp0 = "5.27",
                    .tips = "5.00" } },
            dia("01/03/2026", "1", "0", "0,27", "0,09", "0,18", "0,00") },
        { "a negative ticket counts one and takes its covers off",
            { { .importe = "-11.00", .comensales = 2, .imp0 = "-10.00" } },
            dia("01/03/2026", "1", "-2", "-10,00", "-10,00", "0,00", "0,00") },
        { "the fifth slot is paid as much as the first: 60.00 and 40.00",
            { { .dpto = 3,
                .importe = "100.00",
                .comensales = 4,
                .imp0 = "60.00",
                .imp4 = "40.00" } },
            dia("01/03/2026", "1", "4", "100,00", "100,00", "0,00", "0,00") },
        { "one factor, the first ticket's, for every department",
            { { .dpto = 3, .tiquet = 1, .importe = "11.00", .imp0 = "11.00" },
                { .dpto = 4, .tiquet = 2, .importe = "12.10", .imp0 = "13.31", .tips = "1.21" } },
            dia("01/03/2026", "2", "0", "23,10", "23,10", "0,00", "0,00") },
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.caso);
        // The cases reuse ticket numbers and the date, so a row left from the case before would
        // fall into this one's day line.
        sql(QStringLiteral("DELETE FROM TiraZ;"));
        for (const Linea &l : k.lineas)
            sql(l.sql());
        // The range takes in all four departments, so a case may put its tickets in whichever has
        // the factor it needs.
        const Pantalla p = pantalla(seleccion("<< Por Pantalla >>", "1", "4"));
        EXPECT_EQ(p.dialogos, QStringList { kPregunta });
        // Row 10 is the first day line, and at() must not be reached when the listing came out
        // shorter.
        ASSERT_GT(p.lineas.size(), 10) << prueba::volcado(p.lineas).toStdString();
        EXPECT_EQ(p.lineas.at(10), k.esperada);
    }
}

// Which tickets the read-back keeps: amounts 1, 2, 4, ... tell them apart in the total.
TEST_P(ListVentasFechasTest, TheReadBacksConditions)
{
    // As the amounts are powers of two, a total names its tickets: 9,00 can only be tickets 1 and
    // 4. Ticket 9 is dated the day after the period, so its 256.00 is in no expected total, not
    // even in "no bounds", where 255,00 is the other eight.
    sql(lineas({ { .tiquet = 1, .fp0 = 1, .imp0 = "1.00" },
        { .tiquet = 2, .fp0 = 6, .imp0 = "2.00" }, { .tiquet = 3, .fp0 = 8, .imp0 = "4.00" },
        { .tiquet = 4, .fp0 = 9, .imp0 = "8.00" }, // the fourth invitation method
        { .dpto = 2, .tiquet = 5, .fp0 = 5, .imp0 = "16.00" },
        { .dpto = 3, .tiquet = 6, .fp0 = 6, .imp0 = "32.00" },
        { .dpto = 4, .tiquet = 7, .fp0 = 1, .imp0 = "64.00" },
        { .dpto = 4, .tiquet = 8, .fp0 = 3, .imp0 = "128.00" },
        { .tiquet = 9, .fecha = "2026-04-01", .imp0 = "256.00" } }));
    // Excluding in department 1 drops methods 6 and 8 but keeps 9: 15 - 2 - 4 = 9,00. For 2 to 3
    // the code is department 2's 5, which takes off 16.00, while department 3's ticket paid with 6
    // stays. With 2 and 4 ticked, neither 5 nor 3, those departments' own codes, is left out: 16 +
    // 64 + 128 = 208,00.
    const struct
    {
        const char *caso;
        const char *ini, *fin;
        // Empty leaves the choice to the range; otherwise these departments replace it.
        QList<int> marcados;
        bool excluye;
        const char *euros;
        // True where the start box is blank: the notice about the department then comes before the
        // question, and the run still goes on to list.
        bool sinDpto = false;
    } casos[] = {
        { "the range, No", "1", "1", {}, false, "15,00" },
        { "three codes of four left out", "1", "1", {}, true, "9,00" },
        { "the first department's one code serves the range", "2", "3", {}, true, "32,00" },
        { "no codes leave out nothing", "3", "3", {}, true, "32,00" },
        { "two codes", "4", "4", {}, true, "64,00" },
        { "the start bound alone", "3", "", {}, false, "224,00" },
        { "a blank start: the notice, no codes, the end bound alone", "", "1", {}, true, "15,00",
            true },
        { "no bounds", " ", "", {}, false, "255,00", true },
        { "ticked departments win over the range", "1", "1", { 2, 4 }, true, "208,00" },
        { "one ticked department", "3", "4", { 3 }, false, "32,00" },
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.caso);
        SeleccionEstadistica sel = seleccion("<< Por Pantalla >>", k.ini, k.fin);
        sel.departamentosMarcados = k.marcados;
        const Pantalla p = pantalla(sel, k.excluye);
        EXPECT_EQ(p.dialogos,
            k.sinDpto ? QStringList({ kSinDpto, kPregunta }) : QStringList { kPregunta });
        // The euros are the 11 characters that start 24 after "Totales:"; trimming makes the
        // comparison independent of the padding.
        EXPECT_EQ(totales(p.lineas).mid(24, 11).trimmed(), QByteArray(k.euros))
            << prueba::volcado(p.lineas).toStdString();
    }
}

// Two days of a three-day period, two departments: the whole text as saved, on screen and
// printed; covers per day over the three days, averages per ticket and per cover.
TEST_P(ListVentasFechasTest, TextAsSaved)
{
    // Ticket 1 has two lines that repeat its covers and payment, which have to count once: the
    // first day shows 7 covers, not 9.
    sql(lineas({ { .tiquet = 1, .importe = "22.00", .comensales = 2, .imp0 = "20.00" },
        { .tiquet = 1, .clase = Bebida, .importe = "5.50", .comensales = 2, .imp0 = "20.00" },
        { .tiquet = 2,
            .albaran = 3,
            .importe = "1234.50",
            .dto = "10",
            .comensales = 5,
            .imp0 = "1000.00",
            .imp4 = "123.27",
            .tips = "11.00" },
        { .dpto = 2,
            .tiquet = 4,
            .fecha = "2026-03-03",
            .clase = Otros,
            .importe = "3.30",
            .comensales = 1,
            .imp0 = "3.00" } }));
    SeleccionEstadistica pantalla = seleccion("<< Por Pantalla >>", "1", "2");
    // Three days with sales on two of them, so that dividing by days of the period and by days
    // with sales give different figures.
    pantalla.fechaFin = QDate(2026, 3, 3);
    SeleccionEstadistica impresora = pantalla;
    impresora.destino = DestinoListado::deTexto(QStringLiteral("Listados;LPT1"));
    const QByteArray texto = prueba::comparaPantallaEImpresora(
        db(), kItem, pantalla, impresora, cola.path(), QStringLiteral("list_ventas_fechas"));
    QList<QByteArray> l = texto.split('\n');
    // Lines end in CR LF; the split takes the LF and this the CR. An empty last piece stays empty.
    for (QByteArray &x : l)
        x.chop(1);
    ASSERT_EQ(l.size(), 21) << prueba::volcado(l).toStdString();
    EXPECT_EQ(
        l.at(3), ListadoTexto::fit(QStringLiteral("VENTAS POR FECHA"), QStringLiteral("C"), 80));
    // Euros: 20.00 + (1000.00 + 123.27 - 11.00) = 1132,27. Food: 22.00 / 1.10 + 1234.50 x 0.9 /
    // 1.10 = 20.00 + 1010.045, rounded to 1030,05.
    EXPECT_EQ(l.at(10), dia("01/03/2026", "2", "7", "1132,27", "1030,05", "5,00", "0,00"));
    EXPECT_EQ(l.at(11), dia("03/03/2026", "1", "1", "3,00", "0,00", "0,00", "3,00"));
    EXPECT_EQ(l.at(19), "     Nota: Importes sin I.V.A.");
    // 8 covers over the 3 days of the period is 2,67; over the 2 days with sales it would be 4,00.
    EXPECT_TRUE(texto.contains("     PAX's X Dia                2,67 \r\n"));
    // No form feed, so the whole listing fits on one page.
    EXPECT_FALSE(texto.contains('\f'));
}

// Two days: rows 9 and 10, the first framed, the last not and the note in its H; counts as
// numbers, amounts as amounts; the saved file holds the grid.
TEST_P(ListVentasFechasTest, WorkbookAsSaved)
{
    // The second day's tickets carry no tips, so their payments stand as they are, 5.50 + 1.10 =
    // 6.60, while the parts are divided by 1.10 into 5.00 and 1.00.
    sql(lineas({ { .tiquet = 1,
                     .importe = "110.00",
                     .dto = "10",
                     .comensales = 2,
                     .imp0 = "101.00",
                     .tips = "11.00" },
        { .tiquet = 2,
            .fecha = "2026-03-02",
            .clase = Bebida,
            .importe = "5.50",
            .comensales = 1,
            .imp0 = "5.50" },
        { .tiquet = 3,
            .fecha = "2026-03-02",
            .clase = Otros,
            .importe = "1.10",
            .imp0 = "1.10" } }));
    SeleccionEstadistica sel = seleccion("<< Excel >>");
    prueba::CorridaLibro c(kItem, sel, &db());
    ASSERT_TRUE(c.ejecutado);
    EXPECT_EQ(c.contexto.dialogos, QStringList { kPregunta });
    // The checks below go through this pointer, so a run without a workbook has to stop here.
    ASSERT_TRUE(c.libro);
    EXPECT_EQ(c.contexto.titulosLibro, QStringList { "VENTAS POR FECHA" });
    EXPECT_EQ(c.libro->textoCelda(1, 1), QStringLiteral("     31/03/2026"));
    EXPECT_EQ(c.libro->textoCelda(2, 1), QStringLiteral("ESTADISTICA"));
    EXPECT_EQ(c.libro->textoCelda(3, 1), QStringLiteral("VENTAS POR FECHA"));
    EXPECT_EQ(c.libro->textoCelda(5, 1), QStringLiteral("Dpto  Del: 1 al: 1"));
    EXPECT_EQ(c.libro->textoCelda(6, 1), QStringLiteral("Fecha Del: 01/03/2026 al: 31/03/2026"));
    // From the heading row down, a row per string with its cells between bars. The eighth column
    // is empty but for the note on the last day's row.
    EXPECT_EQ(prueba::volcado(*c.libro, 8),
        QStringList({
            "FECHA|MESAS|PAX|EUROS|COMIDA|BEBIDA|OTROS|",
            "01/03/2026|1|2|90.00|90.00|0.00|0.00|",
            "02/03/2026|2|1|6.60|0.00|5.00|1.00|Nota: Importes sin I.V.A.",
        }));
    // The day rows are the last thing in the sheet: no totals row follows them.
    EXPECT_EQ(c.libro->ultimaFila(), 10);
    EXPECT_EQ(c.libro->celdas().at({ 9, 1 }).tipo, TipoCelda::Fecha);
    EXPECT_EQ(c.libro->celdas().at({ 9, 2 }).tipo, TipoCelda::Numero);
    EXPECT_EQ(c.libro->celdas().at({ 9, 4 }).tipo, TipoCelda::Importe);
    for (int f = 1; f <= 6; ++f)
        EXPECT_TRUE(c.libro->formato(f, 1).centraSeleccion) << f;
    for (int k = 1; k <= 7; ++k)
        EXPECT_TRUE(c.libro->formato(8, k).bordes && c.libro->formato(8, k).negrita) << k;
    // The frame of row 9 covers columns 1 to 5 and leaves out BEBIDA, OTROS and the eighth column.
    for (int k = 1; k <= 8; ++k) {
        EXPECT_EQ(c.libro->formato(9, k).bordes, k <= 5) << k;
        EXPECT_FALSE(c.libro->formato(10, k).bordes) << k;
    }
    c.guardadoIgual();
    EXPECT_EQ(c.contexto.progresos.last(), QStringLiteral("0/0"));
    // Busy goes on once and off once, in that order.
    EXPECT_EQ(c.contexto.ocupado, QList<bool>({ true, false }));
}

// With "x Articulo y Familia" only the lines of the ranges count, and the amount is their food
// and drink.
TEST_P(ListVentasFechasTest, ArticleAndFamilyRanges)
{
    // The payment of 99.00 must not show. Code 30 is outside 10 to 20, so the amount is 11.00 +
    // 2.20 = 13,20 as charged, VAT included, while the food and drink columns are divided by 1.10.
    sql(lineas({ { .importe = "11.00", .imp0 = "99.00" },
        { .clase = Bebida, .importe = "2.20", .imp0 = "99.00" },
        { .clase = Otros, .importe = "3.30", .imp0 = "99.00" } }));
    SeleccionEstadistica sel = seleccion("<< Por Pantalla >>");
    sel.porArticuloFamilia = true;
    sel.famIni = sel.famFin = QStringLiteral("1");
    sel.codIni = QStringLiteral("10");
    sel.codFin = QStringLiteral("20");
    const Pantalla p = pantalla(sel);
    ASSERT_GT(p.lineas.size(), 10);
    EXPECT_EQ(p.lineas.at(10), dia("01/03/2026", "1", "0", "13,20", "10,00", "2,00", "0,00"));
}

// A department box that is no whole number, an end date before the start: the notice and no
// question; nothing to list: the question, then the notice. Nothing printed, shown or saved.
TEST_P(ListVentasFechasTest, BadInputAndNoDataSendNothing)
{
    // One ticket in department 1 on 1 March: department 2 is valid but has nothing to list, and
    // the two bad inputs are refused although there is data.
    sql(Linea {}.sql());
    const struct
    {
        const char *caso;
        const char *dpto;
        QDate fin;
        QStringList dialogos;
    } casos[] = {
        { "another department", "2", QDate(2026, 3, 31), { kPregunta, kNoDatos } },
        { "no number", "1a", QDate(2026, 3, 31),
            { QStringLiteral("Aviso: El departamento inicial «1a» no es un número entero") } },
        { "end before start", "1", QDate(2026, 2, 28),
            { QStringLiteral("Aviso: La fecha final es anterior a la fecha inicial") } },
    };
    for (const auto &k : casos) {
        // The outcome must not depend on the destination, so each case runs towards printer,
        // screen and workbook.
        for (const char *destino : { "Listados", "<< Por Pantalla >>", "<< Excel >>" }) {
            SCOPED_TRACE(std::string(k.caso) + " " + destino);
            SeleccionEstadistica sel = seleccion(destino, k.dpto, k.dpto);
            sel.fechaFin = k.fin;
            prueba::CorridaLibro c(kItem, sel, &db());
            EXPECT_EQ(c.contexto.dialogos, k.dialogos);
            EXPECT_TRUE(c.contexto.pantallas.isEmpty());
            EXPECT_TRUE(c.contexto.titulosLibro.isEmpty());
            // The progress is put back to 0/0 on the refusals too, not just after a finished
            // listing.
            EXPECT_EQ(c.contexto.progresos.last(), QStringLiteral("0/0"));
        }
    }
    // Checked after the loops: queue and folder keep what any of the nine runs would have left.
    EXPECT_TRUE(test::trabajosEnCola(cola.path()).isEmpty());
    EXPECT_TRUE(QDir(ListadoExcel::carpetaListados())
                    .entryList({ QStringLiteral("*.xlsx") }, QDir::Files)
                    .isEmpty());
}

// Another terminal runs the listing for other departments and another period between this
// run's question and its read: this run lists what it lists alone. No statement changes the
// schema, so a reader holding TiraZ in an open transaction holds up neither run.
TEST_P(ListVentasFechasTest, AnotherTerminalsRunBetweenTheQuestionAndTheRead)
{
    // Ticket 4 is the trap: department 2, but in this run's March. Had the other run's departments
    // leaked into this read, 80.00 would show; ticket 2 would show if the answer to the question
    // were lost.
    sql(lineas({ { .tiquet = 1, .comensales = 2, .imp0 = "10.00" },
        { .tiquet = 2, .fp0 = 6, .imp0 = "20.00" },
        { .dpto = 2, .tiquet = 3, .fecha = "2026-04-02", .imp0 = "40.00" },
        { .dpto = 2, .tiquet = 4, .fecha = "2026-03-02", .imp0 = "80.00" } }));
    const SeleccionEstadistica a = seleccion("<< Por Pantalla >>");
    // The reference, taken before the hook is set, so nothing runs in between.
    const Pantalla solo = pantalla(a, true);
    ASSERT_EQ(totales(solo.lineas).mid(24, 11).trimmed(), QByteArray("10,00"));

    auto lector = secondConnection();
    ASSERT_TRUE(lector->exec(QStringLiteral("BEGIN")).ok());
    // The read is what makes the open transaction touch TiraZ; it stays open across both runs,
    // until the COMMIT at the end.
    ASSERT_TRUE(lector->scalar(QStringLiteral("SELECT COUNT(*) FROM TiraZ")).ok());
    auto otro = secondConnection();
    SeleccionEstadistica b = seleccion("<< Por Pantalla >>", "2", "2");
    b.fechaIni = QDate(2026, 4, 1);
    b.fechaFin = QDate(2026, 4, 30);
    Pantalla suya;
    bool corrida = false; // the other run meets the hook too
    // std::exchange returns the old value: false on the first call, so the other run starts, and
    // true when that run reaches the hook itself, which ends the recursion there. The locals are
    // captured by reference, so they have to outlive the run below.
    ventas_fechas_interno::antesDeLeer = [&] {
        if (!std::exchange(corrida, true))
            suya = pantalla(b, false, otro.get());
    };
    prueba::ContextoGrabado c(a, &db());
    c.respuestas = { true };
    EXPECT_TRUE(ejecutaListado(kItem, a, c));
    // Every line is compared, so a change in heading, day lines, totals or averages would show,
    // not just one in the amount.
    EXPECT_EQ(c.lineasPantalla(), solo.lineas);
    EXPECT_EQ(c.dialogos, QStringList { kPregunta });
    // Proves the other run did take place and listed its own April ticket; had the hook not been
    // called, `suya` would be empty.
    EXPECT_EQ(totales(suya.lineas).mid(24, 11).trimmed(), QByteArray("40,00"));
    EXPECT_TRUE(lector->exec(QStringLiteral("COMMIT")).ok());
}

// The tests are TEST_P, so gtest needs this instantiation to run them.
KUZ_INSTANTIATE_DB_TEST(ListVentasFechasTest);

} // namespace list_ventas_fechas_tests
