// The two workbooks "VENTAS X PLATOS DETALLADO": the per-line one with its VAT split, discount,
// invitation and return columns and article subtotals, and the daily one per article, day and
// department; their shared work rows; the grids checked against the saved .xlsx read back as a
// zip, the notices.
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "stats/ContextoGrabado.h"
#include "stats/CorridaLibro.h"
#include "stats/PartesZip.h"
#include "stats/listado/ListadoExcel.h"
#include "stats/listado/RegistroListados.h"
#include "stats/listado/SeleccionVentas.h"
#include "stats/listado/VentasTmp.h"
#include "stats/listados/VentasArticulosDetalladoExcel.h"
#include "stats/listados/VentasProductosDiarioExcel.h"
#include "support/DbFixture.h"
#include "support/ProgramasFalsos.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::stats;
using kuz::platform::Status;

namespace ventas_detalle_libros_tests {

// Expected notices are compared as one string, title and text joined by a colon, in the order they
// were raised. A run without sales raises kNoDatos and then kFinalizado; a refused selection
// raises only its own error.
const QString kNoDatos = QStringLiteral("Aviso: No existen datos que cumplan esa condición...");
const QString kFinalizado = QStringLiteral("Listado generado: Listado Finalizado");
// Names by which the cases pick the listing to run. They must match the registered names to the
// letter, and only the first one ends in Excel.
const QString kDetallado = QStringLiteral("VentasArticulosDetalladoExcel");
const QString kDiario = QStringLiteral("VentasProductosDiario");

// A closed line; what a case leaves out is the fixture's usual.
struct Linea
{
    int dpto = 1;
    int familia = 1;
    int codigo = 10;
    const char *descripcion = "Entrecot";
    // Quantities and amounts are text so that figures such as 2.5 or 0.3335 reach the SQL digit
    // for digit, without passing through a binary floating-point number.
    const char *unidades = "1";
    const char *importe = "2.00";
    const char *dto = "0";
    int tiquet = 101;
    // A delivery note is a line with tiquet 0 and its number here; the workbooks and the work rows
    // then show that number as the ticket.
    int albaran = 0;
    int fp0 = 1;
    const char *fecha = "2026-03-14";
    // Zero means no mixer: sql() then writes NULL for the category, code and description of the
    // combined article, while its amount is still written as 0.
    int codCombinado = 0; // a tonic (5, 505) inside the line
    const char *importeCombinado = "0";

    QString sql() const
    {
        // Each arg call fills the lowest numbered markers still open, so the calls must follow the
        // column order. The date comes last and fills both uses of %15, giving FechaHotel and
        // Fecha the same day. The description goes between quotes as it is, so it must hold
        // neither an apostrophe nor a percent sign followed by a digit.
        return QStringLiteral(
            "INSERT INTO TiraZ (Departamento, Categoria, Codigo, Descripcion, Unidades, Importe, "
            "Dto, N_Tiquet, Albaran, Fp0, CatCombinado, CodCombinado, DescCombinado, "
            "ImporteCombinado, Turno, FechaHotel, Fecha) VALUES (%1, %2, %3, '%4', %5, %6, %7, "
            "%8, %9, %10, %11, %12, %13, %14, 'Tarde', '%15', '%15');\n")
            .arg(dpto)
            .arg(familia)
            .arg(codigo)
            .arg(QString::fromUtf8(descripcion), QString::fromLatin1(unidades),
                QString::fromLatin1(importe), QString::fromLatin1(dto))
            .arg(tiquet)
            .arg(albaran)
            .arg(fp0)
            .arg(codCombinado ? QStringLiteral("5") : QStringLiteral("NULL"))
            .arg(codCombinado ? QString::number(codCombinado) : QStringLiteral("NULL"))
            .arg(codCombinado ? QStringLiteral("'Tónica'") : QStringLiteral("NULL"),
                QString::fromLatin1(importeCombinado), QString::fromLatin1(fecha));
    }
};

QString lineas(std::initializer_list<Linea> ls)
{
    // Each statement ends in a semicolon and a newline, so the joined text runs as one script that
    // inserts the lines in the order given.
    QString s;
    for (const Linea &l : ls)
        s += l.sql();
    return s;
}

using prueba::volcado;

class VentasDetalleLibrosTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure inside the base SetUp returns only from that function, so
        // without this check the seeding would go on with a database that may not be there.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The date printed in the first header row comes from the clock, so it is fixed here; the
        // workbook test expects 31/03/2026. It lies after the dates of the sales, which shows that
        // the header does not take its date from the selection.
        platform::Clock::set(QDateTime(QDate(2026, 3, 31), QTime(23, 59, 58)));
        // VAT included at 10 % (1.10), excluded at 10 % (0.10), none (0); payment method 3
        // is an invitation in department 1 only.
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, IdCodIVA, IVA) VALUES "
            "(1, 'Restaurante', 1, 10), (2, 'Bar', 2, 10), (3, 'Terraza', 1, 0);\n"
            "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo) VALUES "
            "(1, 1, 'Efectivo', 0), (1, 3, 'Invitación', 3), (2, 3, 'Tarjeta', 1);\n"
            "INSERT INTO Categorias (IdCategoria, Descripcion) VALUES (1, 'Carnes'), "
            "(5, 'Refrescos');\n"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, PrecioCoste) "
            "VALUES (1, 10, 'Entrecot', 0, 0.80), (1, 11, 'Solomillo', 0, 1.234), "
            "(5, 505, 'Tónica', 1, 0.30);\n"));
        // The listings must be registered before a case asks for one by name.
        registraListados();
    }
    void TearDown() override
    {
        // The clock is set through a static call and would carry the fixed date into later tests,
        // so it is given an empty value before the base tears down.
        platform::Clock::set({});
        DbTest::TearDown();
    }

public:
    // Static and public because the demo fixture below, which does not derive from this class,
    // borrows it too. It selects a single department over 14 and 15 March; cases that need more
    // departments widen dptoFin afterwards. The department texts stay "Restaurante" whatever the
    // code, as they only feed the header caption.
    static SeleccionEstadistica seleccion(const char *dpto = "1")
    {
        SeleccionEstadistica sel;
        sel.destino = DestinoListado::deTexto(QStringLiteral("<< Excel >>"));
        sel.dptoIni = sel.dptoFin = QString::fromLatin1(dpto);
        sel.txtDptoIni = sel.txtDptoFin = QStringLiteral("Restaurante");
        sel.fechaIni = QDate(2026, 3, 14);
        sel.fechaFin = QDate(2026, 3, 15);
        return sel;
    }

    using Corrida = prueba::CorridaLibro;
};

// One article of three lines: its details in rows 9 to 11 (a discount, charged 9,90 of 11,00,
// its base and VAT of what was charged; an invitation; a return), the subtotal in 12, the
// totals in 13, the note in 15; the header and headings with
// their formats; the file saved holds the grid; "Listado Finalizado" at the end.
TEST_P(VentasDetalleLibrosTest, DetailedOneArticleOfThreeLines)
{
    // The first line is 2 x 5.50 = 11.00, less 10 % = 9.90, which splits into 9.90 / 1.10 = 9.00
    // and 0.90 of VAT. Its discount cell is 10 % of the full base, 11.00 / 1.10 = 10.00, hence
    // -1.00. The invitation of 2.00 and the return of -2.00 cancel out, so the subtotal is 9.90
    // again, with 2 + 1 - 1 = 2 units.
    sql(lineas({ { .unidades = "2", .importe = "5.50", .dto = "10", .tiquet = 101 },
        { .tiquet = 102, .fp0 = 3 }, { .unidades = "-1", .tiquet = 103 } }));
    // Constructing the object runs the whole listing against the test database; the checks that
    // follow only read what it left in the context and the workbook.
    Corrida c(kDetallado, seleccion(), &db());
    ASSERT_TRUE(c.ejecutado);
    EXPECT_EQ(c.contexto.dialogos, QStringList { kFinalizado });
    ASSERT_TRUE(c.libro);
    EXPECT_EQ(c.contexto.titulosLibro, QStringList { "VENTAS X PLATOS DETALLADO" });
    // The dump has one string per row starting at the headings in row 8, with 12 columns joined by
    // bars, so index 1 is sheet row 9. The discount is negative on the detail row but positive in
    // the subtotal, while returns keep their minus sign in both.
    EXPECT_EQ(volcado(*c.libro, 12),
        QStringList({
            "Cód.Artículo|Nom Artículo|Fecha|Ticket|Unidades|Importe|B.Imponible|Iva|Descuento|"
            "Invitación|Devolución|Departamento",
            "10|Entrecot|14/03/2026|101|2|9.90|9.00|0.90|-1.00|||Restaurante",
            "10|Entrecot|14/03/2026|102|1|2.00|1.82|0.18||2.00||Restaurante",
            "10|Entrecot|14/03/2026|103|-1|-2.00|-1.82|-0.18|||-2.00|Restaurante",
            "Entrecot||||2|9.90|||1.00|2.00|-2.00|",
            "Totales:||||2|9.90||||||",
            "|||||||||||",
            "Nota: Importes con Iva|||||||||||",
        }));
    EXPECT_EQ(c.libro->textoCelda(1, 1), QStringLiteral("     31/03/2026"));
    EXPECT_EQ(c.libro->textoCelda(2, 1), QStringLiteral("ESTADISTICA"));
    EXPECT_EQ(c.libro->textoCelda(3, 1), QStringLiteral("VENTAS X PLATOS DETALLADO"));
    EXPECT_EQ(c.libro->textoCelda(5, 1), QStringLiteral("Dpto  Del: Restaurante al: Restaurante"));
    EXPECT_EQ(c.libro->textoCelda(6, 1), QStringLiteral("Fecha Del: 14/03/2026 al: 15/03/2026"));
    // The centred block is the first eleven rows whatever they hold: here it takes in the three
    // detail rows and stops just before the subtotal.
    for (int f = 1; f <= 11; ++f)
        EXPECT_TRUE(c.libro->formato(f, 1).centraSeleccion) << f;
    EXPECT_FALSE(c.libro->formato(12, 1).centraSeleccion);
    EXPECT_EQ(c.libro->formato(1, 11), (FormatoCelda { true, 255, 14, true, false, false }));
    // Borders and bold stop at column 11 even though the department heading and names stand in
    // column 12; the next loop pins that column as unframed.
    for (int k = 1; k <= 11; ++k)
        for (int f : { 8, 12, 13 })
            EXPECT_TRUE(c.libro->formato(f, k).bordes && c.libro->formato(f, k).negrita)
                << f << ',' << k;
    for (int f : { 8, 9, 12, 13 })
        EXPECT_FALSE(c.libro->formato(f, 12).bordes) << f;
    EXPECT_FALSE(c.libro->formato(9, 2).bordes);
    for (int f : { 12, 13 })
        EXPECT_EQ(c.libro->formato(f, 1).color, 255u);
    // Comparing the whole map also proves that column 2 is the only one given a width.
    EXPECT_EQ(c.libro->anchos(), (std::map<int, double> { { 2, 25 } }));
    EXPECT_TRUE(c.libro->combinadas().empty());
    // The dump shows text only, and a number stored as text would read the same there, so the cell
    // types are checked apart.
    EXPECT_EQ(c.libro->celdas().at({ 9, 5 }).tipo, TipoCelda::Numero);
    EXPECT_EQ(c.libro->celdas().at({ 9, 3 }).tipo, TipoCelda::Fecha);
    c.guardadoIgual();
    // Progress must end reset and the busy flag must go on once and off once, or the window would
    // be left looking occupied after the listing.
    EXPECT_EQ(c.contexto.progresos.last(), QStringLiteral("0/0"));
    EXPECT_EQ(c.contexto.ocupado, QList<bool>({ true, false }));
}

// A detail row's cells by the first department's VAT figure, the discount, the payment kind
// (judged in the first department) and the signs.
TEST_P(VentasDetalleLibrosTest, DetailedRowCells)
{
    // Some of the figures, worked out. With VAT excluded, 2 x 5 = 10.00 less 1.00 leaves a base of
    // 9.00, and 0.90 of VAT makes 9.90. At 0 %, 3 x 0.3335 = 1.0005 less 10 % shows as 0.90. A
    // discounted return is -4.00 less 10 % = -3.60, with a base of -3.27; its discount is 10 % of
    // -3.64 with the sign turned, so a positive 0.36.
    const struct
    {
        const char *caso;
        const char *dpto; // the first department typed, and the line's
        // Either negative units or a negative amount makes the line a return. With both negative
        // the product is positive, -1 x -2.00 = 2.00, and it still goes to the return column.
        Linea linea;
        const char *fila; // row 9, A to L
    } casos[] = {
        { "f 1.10 with a discount: what was charged, the discount off the base", "1",
            { .unidades = "2", .importe = "5.50", .dto = "10" },
            "10|Entrecot|14/03/2026|101|2|9.90|9.00|0.90|-1.00|||Restaurante" },
        { "f 1.10, no discount: I empty", "1", { .unidades = "2", .importe = "5.50" },
            "10|Entrecot|14/03/2026|101|2|11.00|10.00|1.00||||Restaurante" },
        { "f 0.10: the base is the amount less the discount", "2",
            { .dpto = 2, .unidades = "2", .importe = "5", .dto = "10" },
            "10|Entrecot|14/03/2026|101|2|9.90|9.00|0.90|-1.00|||Bar" },
        { "f 0: the gross rounded, VAT the rounding difference", "3",
            { .dpto = 3, .unidades = "3", .importe = "0.3335", .dto = "10" },
            "10|Entrecot|14/03/2026|101|3|0.90|0.90|0.00|-0.10|||Terraza" },
        { "an invitation of the first department", "1", { .unidades = "2", .fp0 = 3 },
            "10|Entrecot|14/03/2026|101|2|4.00|3.64|0.36||4.00||Restaurante" },
        { "method 3 of department 2 is no invitation", "2",
            { .dpto = 2, .unidades = "2", .fp0 = 3 },
            "10|Entrecot|14/03/2026|101|2|4.40|4.00|0.40||||Bar" },
        { "negative units", "1", { .unidades = "-2" },
            "10|Entrecot|14/03/2026|101|-2|-4.00|-3.64|-0.36|||-4.00|Restaurante" },
        { "negative amount", "1", { .importe = "-2.00" },
            "10|Entrecot|14/03/2026|101|1|-2.00|-1.82|-0.18|||-2.00|Restaurante" },
        { "a return less the discount: as charged", "1", { .unidades = "-2", .dto = "10" },
            "10|Entrecot|14/03/2026|101|-2|-3.60|-3.27|-0.33|0.36||-3.60|Restaurante" },
        { "an invitation less the discount: as charged", "1",
            { .unidades = "2", .dto = "10", .fp0 = 3 },
            "10|Entrecot|14/03/2026|101|2|3.60|3.27|0.33|-0.36|3.60||Restaurante" },
        { "both negative: a positive return", "1", { .unidades = "-1", .importe = "-2.00" },
            "10|Entrecot|14/03/2026|101|-1|2.00|1.82|0.18|||2.00|Restaurante" },
        { "a delivery note: its number as ticket", "1", { .tiquet = 0, .albaran = 7 },
            "10|Entrecot|14/03/2026|7|1|2.00|1.82|0.18||||Restaurante" },
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.caso);
        // Only the sold lines are cleared, so each case sees just its own line while the seeded
        // departments, payment methods and products stay.
        sql(QStringLiteral("DELETE FROM TiraZ;\n") + k.linea.sql());
        Corrida c(kDetallado, seleccion(k.dpto), &db());
        ASSERT_TRUE(c.libro);
        // Index 1 is the first detail row; value() gives an empty string when there is none, so a
        // short grid fails the comparison instead of stopping the program.
        EXPECT_EQ(volcado(*c.libro, 12).value(1), QString::fromUtf8(k.fila));
        EXPECT_EQ(c.contexto.dialogos, QStringList { kFinalizado });
    }
}

// Articles are told by their trimmed description: two codes under one text are one article,
// a text differing in case another; a subtotal closes each before the next; an article of
// returns only gets its usual subtotal.
TEST_P(VentasDetalleLibrosTest, DetailedArticlesAndSubtotals)
{
    // The higher code is inserted first and with the lower ticket, yet the 10 must come out before
    // the 11, so the order inside an article follows neither insertion nor ticket. The total of 3
    // units and 6.00 adds the three subtotals: 3 - 1 + 1 units and 6.00 - 2.00 + 2.00.
    sql(lineas({ { .codigo = 11, .descripcion = " Agua ", .tiquet = 1 },
        { .codigo = 10, .descripcion = "Agua", .unidades = "2", .tiquet = 2 },
        { .codigo = 12, .descripcion = "agua", .tiquet = 3 },
        { .codigo = 13, .descripcion = "Zumo", .unidades = "-1", .tiquet = 4 } }));
    Corrida c(kDetallado, seleccion(), &db());
    ASSERT_TRUE(c.libro);
    EXPECT_EQ(volcado(*c.libro, 12).mid(1),
        QStringList({
            "10|Agua|14/03/2026|2|2|4.00|3.64|0.36||||Restaurante",
            "11|Agua|14/03/2026|1|1|2.00|1.82|0.18||||Restaurante",
            "Agua||||3|6.00|||0.00|0.00|0.00|",
            // Code point order: capitals first.
            "13|Zumo|14/03/2026|4|-1|-2.00|-1.82|-0.18|||-2.00|Restaurante",
            "Zumo||||-1|-2.00|||0.00|0.00|-2.00|",
            "12|agua|14/03/2026|3|1|2.00|1.82|0.18||||Restaurante",
            "agua||||1|2.00|||0.00|0.00|0.00|",
            "Totales:||||3|6.00||||||",
            "|||||||||||",
            "Nota: Importes con Iva|||||||||||",
        }));
    c.guardadoIgual();
}

// Nothing sold: the two notices, no workbook, no file; a first department that is blank or no
// number: its notice, nothing read.
TEST_P(VentasDetalleLibrosTest, DetailedNoticesAndNoWorkbook)
{
    // A line that would sell in department 1 is present, so the empty result of the first case
    // comes from the selection and not from an empty table.
    sql(Linea {}.sql());
    const struct
    {
        const char *caso;
        const char *dpto;
        // A selection that finds nothing still ends with the finished notice; one refused for its
        // department stops at the error and never reaches it.
        QStringList avisos;
    } casos[] = {
        { "another department", "2", { kNoDatos, kFinalizado } },
        { "blank", " ", { "Error introducción de Datos: Debes introducir el Dpto" } },
        { "no number", "1a", { "Error introducción de Datos: Debes introducir el Dpto" } },
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.caso);
        Corrida c(kDetallado, seleccion(k.dpto), &db());
        EXPECT_EQ(c.contexto.dialogos, k.avisos);
        EXPECT_TRUE(c.contexto.titulosLibro.isEmpty());
        // The progress is reset on the refused runs as well, not only after a workbook has been
        // written.
        EXPECT_EQ(c.contexto.progresos.last(), QStringLiteral("0/0"));
    }
    // Looked at once after the three runs, so a file left by any one of them fails the test.
    EXPECT_TRUE(QDir(ListadoExcel::carpetaListados())
                    .entryList({ QStringLiteral("*.xlsx") }, QDir::Files)
                    .isEmpty());
}

// The shared work rows: whole units on the sales rows (a half to the even one), the combined
// article's as sold; the main article's share and the mixer's; the average, the cost; the
// ticket (a delivery note's number, 0 on its mixer's row), the date, the method and the
// department's name (empty for one missing).
TEST_P(VentasDetalleLibrosTest, TheSharedWorkRows)
{
    // The first line's 5.50 splits into 5.50 - 1.10 = 4.40 for the main article and 1.10 for the
    // mixer. The totals here are not yet multiplied by the units nor reduced by the discount: the
    // second line keeps 1.0000 beside its 10 %. The average divides by the whole units, 4.40 / 2 =
    // 2.20 and 1.00 / 4 = 0.25, and stays 0 on the mixer's row.
    sql(lineas({ { .unidades = "2.5",
                     .importe = "5.50",
                     .tiquet = 0,
                     .albaran = 7,
                     .fp0 = 3,
                     .codCombinado = 505,
                     .importeCombinado = "1.10" },
        { .dpto = 4,
            .codigo = 11,
            .descripcion = "Solomillo",
            .unidades = "3.5",
            .importe = "1.00",
            .dto = "10",
            .fecha = "2026-03-15" } }));
    SeleccionEstadistica sel = seleccion();
    // The range reaches department 4, which the fixture does not create, so the second line is
    // selected but gets an empty name.
    sel.dptoIni = QStringLiteral("1");
    sel.dptoFin = QStringLiteral("4");
    auto s = SeleccionVentas::de(sel, ListadoVentas::DetalladoLibro);
    ASSERT_TRUE(s.ok());
    VentasTmp tmp;
    bool hayVentas = false;
    // The filling step is called directly, without a workbook in between, so that columns the
    // grids do not show, such as cost, average and shift, can be checked.
    ASSERT_TRUE(detallado_libro_interno::llena(*s, db(), tmp, hayVentas).ok());
    EXPECT_TRUE(hayVentas);
    QStringList filas;
    // The decimal type's toString writes a comma, while the units go through arg and show a point,
    // which is why 4,4000 and 2.5 stand side by side in the expected rows.
    for (const FilaVentasTmp &f : tmp.ordenadas(VentasTmp::Orden::Articulo))
        filas << QStringLiteral("%1/%2 %3 %4 %5 %6 %7 %8 t%9 %10 fp%11 [%12] %13")
                     .arg(f.codFamilia)
                     .arg(f.codArticulo)
                     .arg(f.descArticulo)
                     .arg(f.unidades)
                     .arg(f.total.toString(4), f.media.toString(2), f.coste.toString(2))
                     .arg(f.dto)
                     .arg(f.ticket)
                     .arg(f.fecha.toString(Qt::ISODate))
                     .arg(f.fp0)
                     .arg(f.departamento, f.turno);
    EXPECT_EQ(filas,
        QStringList({
            "1/10 Entrecot 2 4,4000 2,20 0,80 0 t7 2026-03-14 fp3 [Restaurante] Tarde",
            "1/11 Solomillo 4 1,0000 0,25 1,23 10 t101 2026-03-15 fp1 [] Tarde",
            "5/505 Tónica 2.5 1,1000 0,00 0,30 0 t0 2026-03-14 fp3 [Restaurante] Tarde",
        }));
}

// The daily workbook of one group: its row 9, the totals 10, row 11 empty, the note 12; three
// units at 2.00 are 6.00; the header and formats; the saved file holds the grid.
TEST_P(VentasDetalleLibrosTest, DailyOneGroup)
{
    sql(lineas({ { .unidades = "3", .importe = "2.00" } }));
    Corrida c(kDiario, seleccion(), &db());
    ASSERT_TRUE(c.ejecutado);
    EXPECT_EQ(c.contexto.dialogos, QStringList { kFinalizado });
    ASSERT_TRUE(c.libro);
    EXPECT_EQ(c.libro->textoCelda(3, 1), QStringLiteral("VENTAS X PLATOS DETALLADO"));
    EXPECT_EQ(volcado(*c.libro, 6),
        QStringList({
            "Cód.Artículo|Nom Artículo|Fecha|Unidades|Importe|Departamento",
            "10|Entrecot|14/03/2026|3|6.00|Restaurante",
            "Totales:|||3|6.00|",
            "|||||",
            "Nota: Importes con Iva|||||",
        }));
    // Unlike the detailed workbook, the frame here takes in the last column, the department in 6,
    // and ends there. There are no article subtotals, so only the headings and the totals are
    // framed.
    for (int k = 1; k <= 6; ++k)
        for (int f : { 8, 10 })
            EXPECT_TRUE(c.libro->formato(f, k).bordes) << f << ',' << k;
    EXPECT_FALSE(c.libro->formato(8, 7).bordes);
    EXPECT_FALSE(c.libro->formato(9, 1).bordes);
    EXPECT_EQ(c.libro->formato(10, 1).color, 255u);
    // The same eleven rows as in the detailed workbook, although here they run past the totals in
    // row 10: the centred block does not follow the amount of data.
    for (int f = 1; f <= 11; ++f)
        EXPECT_TRUE(c.libro->formato(f, 1).centraSeleccion) << f;
    EXPECT_EQ(c.libro->formato(1, 11).puntos, 14);
    EXPECT_EQ(c.libro->anchos(), (std::map<int, double> { { 2, 25 } }));
    c.guardadoIgual();
}

// The groups: per article, day and department, lines of one group summed as units times
// their unit amount; sales units whole (2.5 to 2, 3.5 to 4), a mixer's as sold and its group's
// sum made whole; the totals add the whole figures; 2500.5 shows 2500.50; 3000 units go as the
// number 3000.
TEST_P(VentasDetalleLibrosTest, DailyGroups)
{
    // In the case with halves, the sold lines use whole units for the amount too: 2.5 becomes 2 x
    // 1.00 = 2.00 and 3.5 becomes 4 x 1.00 = 4.00. The mixer is charged on 2.5 x 1.00 = 2.50 but
    // shows 2 units. The totals add the units as shown, 2 + 4 + 2 + 2 = 10, and the amounts to
    // 10.50.
    const struct
    {
        const char *caso;
        std::vector<Linea> lineas;
        // The totals row is always the last entry; the index arithmetic in the loop below relies
        // on that.
        QStringList filas; // rows 9 on, A to F
    } casos[] = {
        { "three units at 2.00", { { .unidades = "3", .importe = "2.00" } },
            { "10|Entrecot|14/03/2026|3|6.00|Restaurante", "Totales:|||3|6.00|" } },
        { "two lines of one day and department, two days",
            { { .unidades = "2", .importe = "1.50" }, { .unidades = "1", .importe = "2.00" },
                { .unidades = "1", .importe = "2.00", .fecha = "2026-03-15" } },
            { "10|Entrecot|14/03/2026|3|5.00|Restaurante",
                "10|Entrecot|15/03/2026|1|2.00|Restaurante", "Totales:|||4|7.00|" } },
        { "two departments: the bar's prices exclude VAT, 2.00 and its 10 %",
            { { .dpto = 2, .unidades = "1" }, { .dpto = 1, .unidades = "2" } },
            { "10|Entrecot|14/03/2026|1|2.20|Bar", "10|Entrecot|14/03/2026|2|4.00|Restaurante",
                "Totales:|||3|6.20|" } },
        // 0.055 + 0.165 rounded once over the rows: 0.22, not 0.06 + 0.17.
        { "prices net of VAT: with it, the mixer's too, rounded once",
            { { .dpto = 2, .importe = "0.05" },
                { .dpto = 2, .importe = "0.15", .fecha = "2026-03-15" },
                { .dpto = 2,
                    .codigo = 11,
                    .descripcion = "Solomillo",
                    .importe = "2.00",
                    .codCombinado = 505,
                    .importeCombinado = "1.00" } },
            { "10|Entrecot|14/03/2026|1|0.06|Bar", "10|Entrecot|15/03/2026|1|0.16|Bar",
                "11|Solomillo|14/03/2026|1|1.10|Bar", "505|Tónica|14/03/2026|1|1.10|Bar",
                "Totales:|||4|2.42|" } },
        { "2.5 and 3.5 units sold, and as a mixer",
            { { .unidades = "2.5", .importe = "1.00" },
                { .unidades = "3.5", .importe = "1.00", .fecha = "2026-03-15" },
                { .codigo = 11,
                    .descripcion = "Solomillo",
                    .unidades = "2.5",
                    .importe = "2.00",
                    .codCombinado = 505,
                    .importeCombinado = "1.00" } },
            { "10|Entrecot|14/03/2026|2|2.00|Restaurante",
                "10|Entrecot|15/03/2026|4|4.00|Restaurante",
                "11|Solomillo|14/03/2026|2|2.00|Restaurante",
                "505|Tónica|14/03/2026|2|2.50|Restaurante", "Totales:|||10|10.50|" } },
        { "2500.5 and 3000 units",
            { { .importe = "2500.50" },
                { .codigo = 11,
                    .descripcion = "Solomillo",
                    .unidades = "3000",
                    .importe = "0.01" } },
            { "10|Entrecot|14/03/2026|1|2500.50|Restaurante",
                "11|Solomillo|14/03/2026|3000|30.00|Restaurante", "Totales:|||3001|2530.50|" } },
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.caso);
        QString s = QStringLiteral("DELETE FROM TiraZ;\n");
        for (const Linea &l : k.lineas)
            s += l.sql();
        sql(s);
        SeleccionEstadistica sel = seleccion();
        // Departments 1 and 2 are both selected for all the cases, so one run can show the same
        // article in two departments, each with its own way of including VAT.
        sel.dptoFin = QStringLiteral("2");
        Corrida c(kDiario, sel, &db());
        ASSERT_TRUE(c.libro);
        const QStringList filas = volcado(*c.libro, 6);
        // Three rows are left out: the headings in front, and the empty row and the note behind. A
        // dump of 5 rows thus gives the 2 rows from index 1, one group and the totals.
        EXPECT_EQ(filas.mid(1, filas.size() - 3), k.filas);
        // Covers the group rows only: with 2 expected rows the loop visits row 9 and stops before
        // the totals. It makes sure that a figure like 3000 is stored as a number and not as
        // formatted text.
        for (int f = 9; f < 9 + k.filas.size() - 1; ++f)
            EXPECT_EQ(c.libro->celdas().at({ f, 4 }).tipo, TipoCelda::Numero) << f;
        c.guardadoIgual();
    }
}

// Nothing sold: the two notices, no workbook, no file.
TEST_P(VentasDetalleLibrosTest, DailyNoSales)
{
    sql(Linea {}.sql());
    SeleccionEstadistica sel = seleccion();
    // The line is dated 14 March, so moving both ends to the 16th leaves the department valid but
    // without sales.
    sel.fechaIni = sel.fechaFin = QDate(2026, 3, 16);
    Corrida c(kDiario, sel, &db());
    // Finding nothing still counts as an executed listing.
    ASSERT_TRUE(c.ejecutado);
    EXPECT_EQ(c.contexto.dialogos, QStringList({ kNoDatos, kFinalizado }));
    EXPECT_TRUE(c.contexto.titulosLibro.isEmpty());
    EXPECT_TRUE(QDir(ListadoExcel::carpetaListados())
                    .entryList({ QStringLiteral("*.xlsx") }, QDir::Files)
                    .isEmpty());
}

// The demo's bar return: its line of units -1 fills "Devolución" and its article's subtotal.
class VentasDetalleDemoTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        loadDemo();
        registraListados();
    }
};

TEST_P(VentasDetalleDemoTest, TheDemoBarReturn)
{
    // The query result wraps an optional row, so success and presence are checked separately
    // before the double dereference below. Taking the day and the article from the data keeps the
    // test free of fixed demo dates.
    auto devuelta = db().first(QStringLiteral(
        "SELECT FechaHotel, Descripcion FROM TiraZ WHERE Departamento = 2 AND Unidades < 0"));
    ASSERT_TRUE(devuelta.ok() && devuelta->has_value());
    SeleccionEstadistica sel = VentasDetalleLibrosTest::seleccion("2");
    sel.fechaIni = sel.fechaFin = platform::Db::toDate((**devuelta).value(0));
    VentasDetalleLibrosTest::Corrida c(kDetallado, sel, &db());
    ASSERT_TRUE(c.libro);
    QStringList devoluciones;
    // Only detail rows have a date in column 3, so testing it leaves out the subtotals and totals,
    // whose return column may be filled as well.
    for (int f = 9; f <= c.libro->ultimaFila(); ++f)
        if (!c.libro->textoCelda(f, 3).isEmpty() && !c.libro->textoCelda(f, 11).isEmpty())
            devoluciones << c.libro->textoCelda(f, 2) + u' ' + c.libro->textoCelda(f, 5) + u' '
                    + c.libro->textoCelda(f, 11);
    // The workbook shows descriptions trimmed, so the stored text must be trimmed too before
    // comparing.
    const QString articulo = (**devuelta).value(1).toString().trimmed();
    // This has to be a fatal check, as the next one reads the first element.
    ASSERT_EQ(devoluciones.size(), 1) << devoluciones.join(u'\n').toStdString();
    // The prefix asks for the article, exactly -1 unit, and an amount that begins with a minus
    // sign, without fixing the amount itself.
    EXPECT_TRUE(devoluciones[0].startsWith(articulo + QStringLiteral(" -1 -")))
        << devoluciones[0].toStdString();
    // The subtotal rows carry 0.00 but for that article.
    for (int f = 9; f <= c.libro->ultimaFila(); ++f)
        if (c.libro->textoCelda(f, 1) == articulo) {
            EXPECT_TRUE(c.libro->textoCelda(f, 11).startsWith(u'-'));
        }
}

// TEST_P only defines the test bodies; a suite runs once it is instantiated, so each fixture needs
// its own line here.
KUZ_INSTANTIATE_DB_TEST(VentasDetalleLibrosTest);
KUZ_INSTANTIATE_DB_TEST(VentasDetalleDemoTest);

} // namespace ventas_detalle_libros_tests
