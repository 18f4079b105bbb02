// The workbook of dish sales by family and shift: both stages' figures, the rows' positions
// with one or more shifts and families, read back from the saved .xlsx; the table filter, the
// notices, and the window's filters left as they were.
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "stats/ContextoGrabado.h"
#include "stats/PartesZip.h"
#include "stats/listado/ListadoExcel.h"
#include "stats/listado/RegistroListados.h"
#include "stats/listados/VentasFamiliaTurnoExcel.h"
#include "support/DbFixture.h"
#include "support/ProgramasFalsos.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::stats;
using kuz::platform::Status;

namespace ventas_familia_turno_excel_tests {

// The two notices are compared whole with the entries of `dialogos`, so the title before the colon
// must match as well as the text.
const QString kNoDatos = QStringLiteral("Aviso: No existen datos que cumplan esa condición...");
const QString kSinDpto = QStringLiteral("Error introducción de Datos: Debes introducir el Dpto");
// Eight bars part nine empty cells, A to I: the spacer row under a family or shift block.
const QString kVacia = QStringLiteral("||||||||");

// Rows `desde` on of the grid as "A|B|...|I".
QStringList volcado(const ListadoExcel &l, int desde = 8)
{
    // The helper's first entry is row 8, the column headings, so `mid` drops one entry for each
    // row past it: 9 gives `mid(1)`, the grid without its headings.
    return prueba::volcado(l, 9).mid(desde - 8);
}

// A closed line of the 14th of March; a mixer code gives it a tonic of 1.10 a unit.
struct Linea
{
    // With these defaults an empty `{}` is already a full line: 1 unit at 1.10 in department 1,
    // which nets 1.00 once its 10 % VAT is taken off. The tests name fields with designated
    // initializers, which C++ accepts only in declaration order, so moving a field breaks them.
    int dpto = 1;
    int familia = 1;
    int codigo = 10;
    const char *descripcion = "Entrecot";
    // Null is written as SQL NULL and "" as an empty text; FirstStageRows relies on the two being
    // different.
    const char *desc = nullptr; // null
    // Units, amount and discount go into the SQL unquoted and exactly as typed, so they must be
    // number literals; a price such as 5.554 never passes through a double.
    const char *unidades = "1";
    const char *importe = "1.10";
    const char *dto = "0";
    const char *turno = "Mañana";
    const char *mesa = "1";
    // 0 means no mixer: its family, code and text are stored as NULL and its amount as 0. Any
    // other value is a product code in family 5, always stored with the text 'Tónica'; that is why
    // 506 is listed as "Tónica" although the catalogue calls it 'Tónica light'.
    int mixer = 0;
    const char *unidadesMixer = nullptr; // the line's own

    QString sql() const
    {
        const auto texto = [](const char *t) {
            return t ? QStringLiteral("'%1'").arg(QString::fromUtf8(t)) : QStringLiteral("NULL");
        };
        // Each `arg` call fills the lowest placeholders left, so the order of the calls is the
        // order of the columns: three numbers for %1 to %3, seven texts in one call for %4 to %10,
        // then the mixer's %11 to %14. A new column means renumbering and a matching argument in
        // the same place. "Desc" is quoted because it is an SQL keyword.
        return QStringLiteral(
            "INSERT INTO TiraZ (Departamento, Categoria, Codigo, Descripcion, \"Desc\", Unidades, "
            "Importe, Dto, Turno, Mesa, Hora, CatCombinado, CodCombinado, DescCombinado, "
            "ImporteCombinado, FechaHotel, Fecha) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, "
            "%10, '13:00:00', %11, %12, %13, %14, '2026-03-14', '2026-03-14');\n")
            .arg(dpto)
            .arg(familia)
            .arg(codigo)
            .arg(texto(descripcion), texto(desc), QString::fromLatin1(unidades),
                QString::fromLatin1(importe), QString::fromLatin1(dto), texto(turno), texto(mesa))
            .arg(mixer ? QStringLiteral("5") : QStringLiteral("NULL"))
            .arg(mixer ? QString::number(mixer) : QStringLiteral("NULL"))
            .arg(mixer ? QStringLiteral("'Tónica'") : QStringLiteral("NULL"),
                mixer ? QStringLiteral("1.10") : QStringLiteral("0"));
    }
};

QString lineas(std::initializer_list<Linea> ls)
{
    // Each statement ends in its own semicolon, so the joined text runs as one script. The order
    // of insertion is not the order in the sheet.
    QString s;
    for (const Linea &l : ls)
        s += l.sql();
    return s;
}

// Gives each test a small catalogue of departments, families and products over the test database,
// and a stopped clock. A test adds its own lines to TiraZ, takes a fresh selection, changes it if
// needed and runs the listing through `Corrida` or `filas`. The expected figures all rest on the
// catalogue's costs and VAT rates, so a change there moves numbers across the tests.
class VentasFamiliaTurnoExcelTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or a fatal failure in the base only returns from the base's own `SetUp`; without
        // this check the inserts would still run, with no usable database behind them.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The workbook's file name carries this instant as 20260331_235958, which
        // BothStagesSavedAndReadBack looks for.
        platform::Clock::set(QDateTime(QDate(2026, 3, 31), QTime(23, 59, 58)));
        // Department 1 includes 10 % VAT (1.10); department 2 excludes it (0.10).
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, IdCodIVA, IVA) VALUES "
            "(1, 'Restaurante', 1, 10), (2, 'Bar', 2, 10);\n"
            "INSERT INTO Categorias (IdCategoria, Descripcion) VALUES (1, 'Carnes'), "
            "(5, 'Refrescos,Zumos'), (8, 'Ginebras');\n"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, PrecioCoste) "
            "VALUES (1, 10, 'Entrecot', 0, 0.80), (1, 11, 'Solomillo', 0, 1.234), "
            "(1, 12, 'Carrillera', 0, NULL), (5, 501, 'Agua', 1, 0.10), "
            "(5, 505, 'Tónica', 1, 0.30), (8, 801, 'Gin Tonic', 1, 2.00), "
            "(5, 506, 'Tónica light', 1, NULL);\n"));
    }
    void TearDown() override
    {
        // The clock is shared by the whole process, so the fixed instant has to go before another
        // test runs.
        platform::Clock::set({});
        DbTest::TearDown();
    }

public:
    // Returns a new selection on each call, so a case can change its own without touching the next
    // one's.
    static SeleccionEstadistica seleccion()
    {
        SeleccionEstadistica sel;
        sel.destino = DestinoListado::deTexto(QStringLiteral("Caja;LPT1:"));
        // Start and end are both department 1; the start box also gives the VAT factor, which some
        // cases use to part it from the lines chosen.
        sel.dptoIni = sel.dptoFin = QStringLiteral("1");
        sel.txtDptoIni = sel.txtDptoFin = QStringLiteral("Restaurante");
        sel.fechaIni = sel.fechaFin = QDate(2026, 3, 14);
        return sel;
    }

    // A run whose workbook is a real one, kept for a look at its grid.
    struct Corrida
    {
        explicit Corrida(const SeleccionEstadistica &sel, platform::Db *db)
            : contexto(sel, db)
        {
            // Must come before the listing runs. `libro` starts null and stays so when no workbook
            // is made, which is why the tests check it before reading the grid.
            prueba::conLibroReal(contexto, libro, QStringLiteral("ListaVentasxFamiliaExcelTurno"));
        }
        prueba::ContextoGrabado contexto;
        ListadoExcel *libro = nullptr;
    };

    // The run's grid from row 9, or why there is none.
    QStringList filas(const SeleccionEstadistica &sel)
    {
        Corrida c(sel, &db());
        const Status st = VentasFamiliaTurnoExcel(sel, c.contexto);
        // An error or a notice comes back in place of the rows, so a run that fails shows its
        // reason in the comparison of the caller.
        if (!st.ok())
            return { st.error() };
        if (!c.libro)
            return c.contexto.dialogos;
        return volcado(*c.libro, 9);
    }
};

// Both stages from the menu item, whatever the destination: the discount through F2 alone
// (16.36 and 18.18 for 2 at 10.00), the gin's price less its tonic, the tonic's own family and
// price; two shifts, three families in the first; the file saved holds the grid.
TEST_P(VentasFamiliaTurnoExcelTest, BothStagesSavedAndReadBack)
{
    sql(lineas({
        { .unidades = "2", .importe = "10.00", .dto = "10" },
        { .unidades = "2", .importe = "10.00", .mesa = "2" },
        { .familia = 8,
            .codigo = 801,
            .descripcion = "Gin Tonic",
            .importe = "5.50",
            .mixer = 505 },
        { .familia = 5,
            .codigo = 501,
            .descripcion = "Agua",
            .unidades = "3",
            .importe = "1.00",
            .turno = "Tarde" },
        { .codigo = 11, .descripcion = "Solomillo", .importe = "13.75", .turno = "Tarde" },
    }));
    // Has to exist before the run: it stands in for xdg-open, so nothing is opened on the desktop
    // and its arguments can be checked afterwards.
    test::ProgramasFalsos falsos;
    const SeleccionEstadistica sel = seleccion();
    Corrida c(sel, &db());
    // The listing is looked up by name in the registry, so this goes before `ejecutaListado`.
    registraListados();
    // True says little about the result: it is also true for the refused selections of
    // NoticesAndNoWorkbook. Hence the check of the dialogs that follows.
    ASSERT_TRUE(ejecutaListado(QStringLiteral("ListaVentasxFamiliaExcelTurno"), sel, c.contexto));
    EXPECT_TRUE(c.contexto.dialogos.isEmpty()) << c.contexto.dialogos.join(u'\n').toStdString();
    ASSERT_TRUE(c.libro);
    EXPECT_EQ(c.contexto.titulosLibro, QStringList({ "VENTAS X PLATOS FAMILIA" }));
    // Each line is rounded before it is added: 18.00 / 1.10 = 16.36 and 20.00 / 1.10 = 18.18 make
    // 34.54, where 38.00 / 1.10 at once would give 34.55. The average is 34.54 / 4 = 8.64 and the
    // ratio 3.20 / 34.54 = 0.09. The first shift adds up to 34.54 + 4.00 + 1.00 = 39.54 over 6
    // units, 6.59 each. The comma in the family's name becomes a space for the water's own line,
    // but stays for the tonic taken from a mixer.
    EXPECT_EQ(volcado(*c.libro),
        QStringList({
            "Código|Categoría|Descripción|Unidades|Euros.|Media|Coste Total|Coste Uni.|Ratio",
            "10|1|Entrecot|4|34.54|8.64|3.20|0.80|0.09",
            "||Familia: Carnes|4|34.54|8.64|3.20||",
            kVacia,
            // 5,50 less its 1,10 of tonic, then through 1,10: 4,00.
            "801|8|Gin Tonic|1|4.00|4.00|2.00|2.00|0.50",
            "||Familia: Ginebras|1|4.00|4.00|2.00||",
            kVacia,
            // The tonic's family as the catalogue writes it, its catalogue cost.
            "505|5|Tónica|1|1.00|1.00|0.30|0.30|0.30",
            "||Familia: Refrescos,Zumos|1|1.00|1.00|0.30||",
            kVacia,
            "TURNO: Mañana|||6|39.54|6.59|||",
            "11|1|Solomillo|1|12.50|12.50|1.23|1.23|0.10",
            "||Familia: Carnes|1|12.50|12.50|1.23||",
            kVacia,
            "501|5|Agua|3|2.73|0.91|0.30|0.10|0.11",
            "||Familia: Refrescos Zumos|3|2.73|0.91|0.30||",
            kVacia,
            // The last shift has no average.
            "TURNO: Tarde|||4|15.23||||",
            kVacia,
            "Totales:|||10|54.77|5.48|7.03||",
            "Nota: Importes sin IVA.||||||||",
        }));
    EXPECT_EQ(c.libro->textoCelda(3, 1), QStringLiteral("VENTAS X PLATOS FAMILIA"));
    EXPECT_EQ(c.libro->textoCelda(5, 1), QStringLiteral("Dpto  Del: Restaurante al: Restaurante"));
    EXPECT_EQ(c.libro->textoCelda(6, 1), QStringLiteral("Fecha Del: 14/03/2026 al: 14/03/2026"));
    // Only the headings on row 8 are centred across the selection; row 9 is the first article.
    EXPECT_TRUE(c.libro->formato(8, 1).centraSeleccion);
    EXPECT_FALSE(c.libro->formato(9, 1).centraSeleccion);
    // The shift rows: A:B merged, A blue 12 bold, A to F bordered.
    for (const int fila : { 18, 25 }) {
        // Three families of three rows each (article, family, spacer) fill rows 9 to 17, so the
        // first shift closes on 18; two more families fill 19 to 24 and the second closes on 25.
        SCOPED_TRACE(fila);
        EXPECT_EQ(c.libro->formato(fila, 1).color, LibroListado::kAzul);
        EXPECT_EQ(c.libro->formato(fila, 1).puntos, 12);
        EXPECT_TRUE(c.libro->formato(fila, 1).negrita);
        EXPECT_TRUE(c.libro->formato(fila, 6).bordes);
        // The border stops at F because a shift row carries no cost or ratio in G to I.
        EXPECT_FALSE(c.libro->formato(fila, 7).bordes);
    }
    // Row 10 is the first family row; its name in column C is red.
    EXPECT_EQ(c.libro->formato(10, 3).color, LibroListado::kRojo);
    EXPECT_NE(std::find(c.libro->combinadas().begin(), c.libro->combinadas().end(),
                  RangoLibro { 25, 1, 25, 2 }),
        c.libro->combinadas().end());
    // Counts are numbers, amounts numbers shown "0.00".
    EXPECT_EQ(c.libro->celdas().at({ 9, 4 }).tipo, TipoCelda::Numero);
    // Row 19 is the Solomillo, first article of the second shift.
    EXPECT_EQ(c.libro->celdas().at({ 19, 5 }).tipo, TipoCelda::Importe);

    const QString ruta
        = QDir(ListadoExcel::carpetaListados())
              .filePath(QStringLiteral("ListaVentasxFamiliaExcelTurno_20260331_235958.xlsx"));
    // Opened once, with the full path as the only argument.
    EXPECT_EQ(falsos.argumentos(QStringLiteral("xdg-open")), QStringList { ruta });
    const auto guardadas = prueba::celdasGuardadas(ruta);
    ASSERT_FALSE(guardadas.empty());
    // The file holds the bare number; the "12.50" of the grid is only its format.
    EXPECT_EQ(guardadas.at(QStringLiteral("E19")), QStringLiteral("12.5"));
    EXPECT_EQ(guardadas.at(QStringLiteral("A18")), QStringLiteral("TURNO: Mañana"));
    EXPECT_EQ(guardadas.at(QStringLiteral("A28")), QStringLiteral("Nota: Importes sin IVA."));
    int comparadas = 0;
    // Three checks that work together: no cell of the grid differs from the file, more than 90
    // were really compared, so an empty comparison can't pass, and the file has no cell beyond
    // those compared.
    EXPECT_EQ(prueba::distintasDeGuardadas(*c.libro, guardadas, &comparadas), QStringList());
    EXPECT_GT(comparadas, 90);
    EXPECT_EQ(guardadas.size(), size_t(comparadas));
    // The progress ends cleared, and the busy state goes on once and off once.
    EXPECT_EQ(c.contexto.progresos.last(), QStringLiteral("0/0"));
    EXPECT_EQ(c.contexto.ocupado, QList<bool>({ true, false }));
    // The filters stay as they were.
    EXPECT_TRUE(c.contexto.devueltas.isEmpty());
}

// Where the rows fall: one shift, family and article; two families in a shift; two shifts.
TEST_P(VentasFamiliaTurnoExcelTest, RowPositions)
{
    // 1.10 / 1.10 = 1.00 net against a cost of 0.80, hence the ratio of 0.80. In the cases below
    // the last shift, even when it is the only one, has an empty average; an earlier one shows it.
    const QString entrecot = QStringLiteral("10|1|Entrecot|1|1.00|1.00|0.80|0.80|0.80");
    const QString carnes = QStringLiteral("||Familia: Carnes|1|1.00|1.00|0.80||");
    const struct
    {
        const char *caso;
        QString lineas;
        QStringList filas; // from row 9
    } casos[] = {
        { "one of each", lineas({ {} }),
            { entrecot, carnes, kVacia, "TURNO: Mañana|||1|1.00||||", kVacia,
                "Totales:|||1|1.00|1.00|0.80||", "Nota: Importes sin IVA.||||||||" } },
        { "two families in one shift",
            lineas({ {}, { .familia = 5, .codigo = 501, .descripcion = "Agua" } }),
            { entrecot, carnes, kVacia, "501|5|Agua|1|1.00|1.00|0.10|0.10|0.10",
                "||Familia: Refrescos Zumos|1|1.00|1.00|0.10||", kVacia,
                "TURNO: Mañana|||2|2.00||||", kVacia, "Totales:|||2|2.00|1.00|0.90||",
                "Nota: Importes sin IVA.||||||||" } },
        { "two shifts", lineas({ {}, { .turno = "Tarde" } }),
            { entrecot, carnes, kVacia, "TURNO: Mañana|||1|1.00|1.00|||", entrecot, carnes, kVacia,
                "TURNO: Tarde|||1|1.00||||", kVacia, "Totales:|||2|2.00|1.00|1.60||",
                "Nota: Importes sin IVA.||||||||" } },
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.caso);
        // Only the lines go; the catalogue from `SetUp` serves every case.
        sql(QStringLiteral("DELETE FROM TiraZ"));
        sql(k.lineas);
        EXPECT_EQ(filas(seleccion()), k.filas);
    }
}

// The first stage's rows as the sheet shows them: units rounded a half to the even, a mixer's
// units as they are; the line's own text whenever it has one; the first line's department
// rounds the price before its mixer comes off, the start box's divides; costs rounded, none
// for a missing or a mixer's missing cost; a shift whose units come to nothing shows its
// amount as its average.
TEST_P(VentasFamiliaTurnoExcelTest, FirstStageRows)
{
    // The first case shows two roundings: 2.5 units go down to 2 and 3.5 up to 4, while the
    // average 10.50 / 4 = 2.625 goes up to 2.63. It also shows shifts ordered by name, with Noche
    // ahead of Tarde though inserted after it. In the last case 3.00 - 2.00 leaves 1.00 over 0
    // units, and the amount stands as the average instead of a division by zero.
    const struct
    {
        const char *caso;
        QString lineas;
        // May be left empty when the base selection will do; calling an empty `std::function`
        // throws, hence the test before the call.
        std::function<void(SeleccionEstadistica &)> cambia;
        QStringList filas; // article and shift rows only
    } casos[] = {
        { "halves to the even; the mixer's units as they are",
            lineas({ { .unidades = "2.5" }, { .unidades = "3.5", .turno = "Tarde" },
                { .familia = 8,
                    .codigo = 801,
                    .descripcion = "Gin Tonic",
                    .unidades = "2.5",
                    .importe = "5.50",
                    .turno = "Noche",
                    .mixer = 505 } }),
            {},
            { "10|1|Entrecot|2|2.00|1.00|1.60|0.80|0.80", "TURNO: Mañana|||2|2.00|1.00|||",
                "801|8|Gin Tonic|2|8.00|4.00|4.00|2.00|0.50",
                // Two and a half tonics: 2,50 net, 2 units counted.
                "505|5|Tónica|2|2.50|1.25|0.75|0.30|0.30", "TURNO: Noche|||4|10.50|2.63|||",
                "10|1|Entrecot|4|4.00|1.00|3.20|0.80|0.80", "TURNO: Tarde|||4|4.00||||" } },
        { "the line's own text, the empty one too",
            lineas({ { .desc = "Menú del día" }, { .desc = "" }, { .desc = " " } }), {},
            { "10|1||2|2.00|1.00|1.60|0.80|0.80", "10|1|Menú del día|1|1.00|1.00|0.80|0.80|0.80",
                "TURNO: Mañana|||3|3.00||||" } },
        { "first line's F above 1 rounds 5.554 to 5.55; the box's 0.10 divides nothing",
            lineas({ { .familia = 8,
                .codigo = 801,
                .descripcion = "Gin Tonic",
                .unidades = "2",
                .importe = "5.554",
                .mixer = 506 } }),
            [](SeleccionEstadistica &s) {
                // The ticked list picks the lines of department 1 while the start box takes its
                // factor from department 2. The price is rounded first: 5.554 to 5.55, less 1.10
                // is 4.45, times 2 is 8.90. In the next case, with the line in department 2, it is
                // not: 4.454 x 2 = 8.908, shown as 8.91, and the average is 8.91 / 2 = 4.46 rather
                // than 4.45.
                s.departamentosMarcados = { 1 };
                s.dptoIni = QStringLiteral("2");
            },
            // A mixer without a cost costs nothing.
            { "801|8|Gin Tonic|2|8.90|4.45|4.00|2.00|0.45",
                "506|5|Tónica|2|2.20|1.10|0.00|0.00|0.00", "TURNO: Mañana|||4|11.10||||" } },
        { "first line's F of 0.10: the price as it is, the average of the amount shown",
            lineas({ { .dpto = 2,
                .familia = 8,
                .codigo = 801,
                .descripcion = "Gin Tonic",
                .unidades = "2",
                .importe = "5.554",
                .mixer = 505 } }),
            [](SeleccionEstadistica &s) { s.dptoIni = s.dptoFin = QStringLiteral("2"); },
            { "801|8|Gin Tonic|2|8.91|4.46|4.00|2.00|0.45",
                "505|5|Tónica|2|2.20|1.10|0.60|0.30|0.27", "TURNO: Mañana|||4|11.11||||" } },
        { "cost 1.234 is 1.23; none is 0",
            lineas({ { .codigo = 11, .descripcion = "Solomillo", .importe = "2.20" },
                { .codigo = 12, .descripcion = "Carrillera", .importe = "2.20" } }),
            {},
            { "12|1|Carrillera|1|2.00|2.00|0.00|0.00|0.00",
                "11|1|Solomillo|1|2.00|2.00|1.23|1.23|0.62", "TURNO: Mañana|||2|4.00||||" } },
        { "a shift whose units come to nothing",
            lineas({ { .importe = "3.30" }, { .unidades = "-1", .importe = "2.20" },
                { .turno = "Tarde" } }),
            {},
            { "10|1|Entrecot|0|1.00|1.00|0.00|0.80|0.00", "TURNO: Mañana|||0|1.00|1.00|||",
                "10|1|Entrecot|1|1.00|1.00|0.80|0.80|0.80", "TURNO: Tarde|||1|1.00||||" } },
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.caso);
        sql(QStringLiteral("DELETE FROM TiraZ"));
        sql(k.lineas);
        SeleccionEstadistica sel = seleccion();
        if (k.cambia)
            k.cambia(sel);
        QStringList articulos;
        // Family and spacer rows start with a bar because column A is empty. A notice or error
        // from `filas` passes this filter, so it shows up in the comparison.
        for (const QString &f : filas(sel))
            if (!f.startsWith(u'|') && !f.startsWith(QStringLiteral("Totales"))
                && !f.startsWith(QStringLiteral("Nota")))
                articulos << f;
        EXPECT_EQ(articulos, k.filas);
    }
}

// The table filter keeps that table exactly, or the lines with none for an empty box; the
// kind; the family and code ranges, a combined article's on its own family and code; the
// filters stay as they were.
TEST_P(VentasFamiliaTurnoExcelTest, TableAndKind)
{
    // All but the last two lines share code 10 and differ by text, which keeps them as separate
    // rows. Tables 1 and 10 are both there so that a match on the first characters would be
    // caught.
    sql(lineas({ { .descripcion = "Mesa 1" }, { .descripcion = "Mesa 10", .mesa = "10" },
        { .descripcion = "Sin mesa", .mesa = "" },
        { .familia = 5, .codigo = 501, .descripcion = "Agua", .mesa = "10" },
        { .familia = 8,
            .codigo = 801,
            .descripcion = "Gin Tonic",
            .importe = "5.50",
            .mesa = "7",
            .mixer = 505 } }));
    const struct
    {
        const char *caso;
        // For the drinks case, what counts is the catalogue's Tipo: 1 for the water, the gin and
        // the tonic, 0 for the meat.
        std::function<void(SeleccionEstadistica &)> cambia;
        QStringList articulos;
    } casos[] = {
        { "table 1",
            [](SeleccionEstadistica &s) {
                s.filtroMesa = true;
                s.mesa = QStringLiteral("1");
            },
            { "Mesa 1" } },
        { "no table",
            [](SeleccionEstadistica &s) {
                // The flag alone turns the filter on: an empty box with it set keeps the lines
                // whose table is empty, not the lines of every table.
                s.filtroMesa = true;
                s.mesa.clear();
            },
            { "Sin mesa" } },
        { "drinks, the gin's tonic too",
            [](SeleccionEstadistica &s) { s.filtro = FiltroEstadistica::Bebida; },
            { "Gin Tonic", "Agua", "Tónica" } },
        { "families 1 to 5, codes to 600: the tonic by its own family and code",
            [](SeleccionEstadistica &s) {
                // The gin, family 8 and code 801, falls outside both ranges, yet its tonic, 5 and
                // 505, falls inside: the two parts of a combined line are filtered separately.
                s.porArticuloFamilia = true;
                s.famIni = QStringLiteral("1");
                s.famFin = QStringLiteral("5");
                s.codIni = QStringLiteral("1");
                s.codFin = QStringLiteral("600");
            },
            { "Mesa 1", "Mesa 10", "Sin mesa", "Agua", "Tónica" } },
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.caso);
        SeleccionEstadistica sel = seleccion();
        k.cambia(sel);
        Corrida c(sel, &db());
        ASSERT_TRUE(VentasFamiliaTurnoExcel(sel, c.contexto).ok());
        ASSERT_TRUE(c.libro);
        QStringList articulos;
        // Only article rows have both A and C filled: family rows leave A empty, and shift, total
        // and note rows leave C empty. Row 8 has both, so the loop starts at 9.
        for (int f = 9; f <= c.libro->ultimaFila(); ++f)
            if (!c.libro->textoCelda(f, 1).isEmpty() && !c.libro->textoCelda(f, 3).isEmpty())
                articulos << c.libro->textoCelda(f, 3);
        EXPECT_EQ(articulos, k.articulos);
        EXPECT_TRUE(c.contexto.devueltas.isEmpty());
    }
}

// Nothing chosen: the notice and no workbook, no file; bad boxes: their notice, nothing read.
TEST_P(VentasFamiliaTurnoExcelTest, NoticesAndNoWorkbook)
{
    // One line that the unchanged selection would list, so each notice comes from the case's
    // change and not from an empty table.
    sql(lineas({ {} }));
    registraListados();
    const struct
    {
        const char *caso;
        std::function<void(SeleccionEstadistica &)> cambia;
        QString aviso;
    } casos[] = {
        { "another day",
            [](SeleccionEstadistica &s) { s.fechaIni = s.fechaFin = QDate(2026, 3, 15); },
            kNoDatos },
        { "another table",
            [](SeleccionEstadistica &s) {
                // The only line is at table 1, so table 2 finds nothing.
                s.filtroMesa = true;
                s.mesa = QStringLiteral("2");
            },
            kNoDatos },
        { "no department for the VAT figure",
            [](SeleccionEstadistica &s) { s.dptoIni = QStringLiteral(" "); }, kSinDpto },
        { "a department that is no number",
            [](SeleccionEstadistica &s) { s.dptoIni = QStringLiteral("1a"); }, kSinDpto },
        { "an end date before the start",
            [](SeleccionEstadistica &s) { s.fechaFin = QDate(2026, 3, 13); },
            QStringLiteral("Aviso: La fecha final es anterior a la fecha inicial") },
        { "a family box that is no number",
            [](SeleccionEstadistica &s) {
                // The other three boxes hold a valid 9, which leaves the first family box as the
                // only cause of the notice.
                s.porArticuloFamilia = true;
                s.famIni = QStringLiteral("x");
                s.famFin = s.codIni = s.codFin = QStringLiteral("9");
            },
            QStringLiteral("Aviso: La familia inicial «x» no es un número entero") },
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.caso);
        SeleccionEstadistica sel = seleccion();
        k.cambia(sel);
        Corrida c(sel, &db());
        ASSERT_TRUE(
            ejecutaListado(QStringLiteral("ListaVentasxFamiliaExcelTurno"), sel, c.contexto));
        // Exactly one dialog per run: a second notice for the same selection would fail here.
        EXPECT_EQ(c.contexto.dialogos, QStringList({ k.aviso }));
        EXPECT_TRUE(c.contexto.titulosLibro.isEmpty());
        EXPECT_TRUE(c.contexto.devueltas.isEmpty());
        // A refused or empty run must release the busy state and clear the progress just as a
        // finished one does.
        EXPECT_EQ(c.contexto.ocupado, QList<bool>({ true, false }));
        EXPECT_EQ(c.contexto.progresos.last(), QStringLiteral("0/0"));
    }
    // Looked at once after all the cases, since a file left by any of them would still be there.
    EXPECT_TRUE(QDir(ListadoExcel::carpetaListados())
                    .entryList({ QStringLiteral("*.xlsx") }, QDir::Files)
                    .isEmpty());
}

// Tests written with TEST_P run only once their suite is instantiated with its parameters.
KUZ_INSTANTIATE_DB_TEST(VentasFamiliaTurnoExcelTest);

} // namespace ventas_familia_turno_excel_tests
