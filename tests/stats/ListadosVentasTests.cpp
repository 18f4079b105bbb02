// "Listado Ventas Total" and "Ventas por Platos(Familias)" over the closed history: amounts,
// pages and notes against saved CP1252 files, the selection's two reads, and two terminals.
#include "ContextoGrabado.h"
#include "LineasListado.h"
#include "platform/db/Db.h"
#include "platform/db/ReadTransaction.h"
#include "platform/printing/RawPrinter.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listado/RegistroListados.h"
#include "stats/listado/SeleccionVentas.h"
#include "stats/listado/VentasTmp.h"
#include "stats/listados/ListVentasTotal.h"
#include "stats/listados/ProcesaVentasPlatosFamilia.h"
#include "support/DbFixture.h"
#include "support/Impresion.h"
#include "support/TestEnvironment.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::platform;
using namespace kuz::stats;

namespace listados_ventas_tests {

using prueba::fila;
using prueba::volcado;
using test::sp;

// A closed line: department, family, article, units, unit amount and what else a case sets.
struct Linea
{
    // The defaults give a sale of one unit in department 1 on 14 March 2026, inside the range
    // `seleccion` asks for, so a case names only the fields it cares about. Designated
    // initializers must keep the declaration order of these fields, so moving one breaks the cases
    // that set it.
    int dpto = 1;
    int familia = 1;
    int codigo = 1;
    // The struct owns no text: each pointer must stay valid until `insercion` has built its SQL. A
    // null description is stored as NULL, which is not the same as an empty string.
    const char *descripcion = "Plato";
    // Numbers are kept as text and put into the SQL as they stand, so a value such as 1.005
    // reaches the database without passing through a double here.
    const char *unidades = "1";
    const char *importe = "1";
    const char *dto = "0";
    const char *desc = nullptr; // the line's own text
    // A zero in either field is written as NULL. The mixer's name, "Tónica", depends on the family
    // alone.
    int catCombinado = 0; // the mixer's family and code, 0: none
    int codCombinado = 0;
    const char *importeCombinado = "0";
    const char *fecha = "2026-03-14";
    const char *hora = "13:00:00";
};

// Value-parameterized over the database engines. Its helpers are public because
// `historiaDePaginas`, a free function, builds its history through them.
class ListadosVentas : public test::DbTest
{
protected:
    void SetUp() override
    {
        // A fatal failure or a skip in the base only leaves the base's function, so it has to be
        // asked for here. Without the check the inserts below would run with no usable database.
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Department 1 includes 10 % VAT (divisor 1.10); 2 excludes it (0.10); 3 has none (0).
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, IdCodIVA, IVA) VALUES "
            "(1, 'Restaurante', 1, 10), (2, 'Bar', 2, 10), (3, 'Terraza', 1, 0);\n"
            "INSERT INTO Categorias (IdCategoria, Descripcion, Orden) VALUES "
            "(1, 'Carnes', 2), (2, 'Bebidas, frías', 1), (5, 'Refrescos', 3);\n"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, PrecioCoste) "
            "VALUES (5, 505, 'Tónica', 1, 0.35);\n"));
        // The spool folder must exist before the printer is pointed at it. From here on "Listados"
        // writes its jobs as files there, and `impresos` reads them back.
        ASSERT_TRUE(carpeta.isValid());
        // The listings as written, CP1252: a printer of that page takes them unchanged.
        RawPrinter::shared().configure({ { QStringLiteral("Listados"),
            QStringLiteral("spool:") + carpeta.path() + QStringLiteral(" CP1252") } });
        // This parameter is shared by the whole program, so each test sets the value it needs
        // before a listing runs.
        terminal::Param.lCorteManual = QStringLiteral("0");
    }
    void TearDown() override
    {
        // Printer configuration and hook both outlive the fixture. The folder named in the
        // configuration goes away with the fixture, and the hook holds references to locals of the
        // test body, so a later test must find neither. This runs even when an ASSERT has left the
        // body early.
        RawPrinter::shared().configure({});
        seleccion_ventas_interno::entreLecturas = nullptr;
        DbTest::TearDown();
    }

public:
    // Returns one complete INSERT ending in a line break, so calls can be joined into one script
    // or run on another connection. `%13` appears twice: the hotel date and the calendar date
    // start out equal, and a test that needs them apart updates one afterwards. Text goes between
    // quotes without escaping, so a case's text must hold no apostrophe.
    static QString insercion(const Linea &l)
    {
        // The quotes belong to the value and not to the template, so that a null pointer becomes
        // the keyword NULL and not the text 'NULL'.
        const auto texto = [](const char *t) {
            return t ? QStringLiteral("'%1'").arg(QString::fromUtf8(t)) : QStringLiteral("NULL");
        };
        return QStringLiteral(
            "INSERT INTO TiraZ (Departamento, Categoria, Codigo, Descripcion, \"Desc\", Unidades, "
            "Importe, Dto, CatCombinado, CodCombinado, DescCombinado, ImporteCombinado, "
            "FechaHotel, Fecha, Hora) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12, "
            "'%13', '%13', '%14');\n")
            .arg(l.dpto)
            .arg(l.familia)
            .arg(l.codigo)
            .arg(texto(l.descripcion), texto(l.desc), QString::fromLatin1(l.unidades),
                QString::fromLatin1(l.importe), QString::fromLatin1(l.dto))
            .arg(l.catCombinado ? QString::number(l.catCombinado) : QStringLiteral("NULL"))
            .arg(l.codCombinado ? QString::number(l.codCombinado) : QStringLiteral("NULL"))
            .arg(l.catCombinado ? QStringLiteral("'Tónica'") : QStringLiteral("NULL"),
                QString::fromLatin1(l.importeCombinado), QString::fromLatin1(l.fecha),
                QString::fromLatin1(l.hora));
    }
    void linea(const Linea &l) { sql(insercion(l)); }
    void lineas(const QString &inserciones) { sql(inserciones); }

    // Both department boxes get the same value, so the selection covers one department unless the
    // test widens `dptoFin`. The dates take in all of March 2026, both ends included; a line of 1
    // April falls outside.
    static SeleccionEstadistica seleccion(const char *destino, const char *dpto = "1")
    {
        SeleccionEstadistica sel;
        sel.destino = DestinoListado::deTexto(QString::fromUtf8(destino));
        sel.dptoIni = sel.dptoFin = QString::fromLatin1(dpto);
        sel.fechaIni = QDate(2026, 3, 1);
        sel.fechaFin = QDate(2026, 3, 31);
        return sel;
    }

    using Listado = Status (*)(const SeleccionEstadistica &, ContextoListado &);

    // The listing on screen, in lines.
    QList<QByteArray> pantalla(
        Listado listado, const SeleccionEstadistica &sel, Db *conexion = nullptr)
    {
        // Without a connection of its own the run uses the fixture's. The two-terminal test passes
        // the second one here.
        prueba::ContextoGrabado c(sel, conexion ? conexion : &db());
        const Status st = listado(sel, c);
        // The function returns a value, so only EXPECT can be used: after a failure the caller
        // still gets whatever lines there are. The listing must also raise no dialog, so a run
        // that finds no sales fails here and not just in the caller's comparison.
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_EQ(c.dialogos, QStringList());
        return c.lineasPantalla();
    }
    QByteArray bytesPantalla(Listado listado, const SeleccionEstadistica &sel)
    {
        // Gives the raw bytes of the first screen text, page breaks and line ends included, where
        // `pantalla` gives separate lines. A listing that showed nothing yields an empty array,
        // which then fails the comparison with the saved file.
        prueba::ContextoGrabado c(sel, &db());
        const Status st = listado(sel, c);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        return c.pantallas.isEmpty() ? QByteArray() : c.pantallas.front().second;
    }
    QList<QByteArray> impresos() const { return test::trabajosEnCola(carpeta.path()); }

    // A new folder for each test, deleted with its contents when the fixture is destroyed, so
    // every test starts with no jobs waiting.
    QTemporaryDir carpeta;
};

// 36.101/36.102's figures per line at divisor 1.10 (department 1) and 0.10 (department 2).
TEST_P(ListadosVentas, DishSalesAmounts)
{
    // The columns after the name are units, amount, amount per unit and cost. In the mixer case
    // the gin keeps (5.50 - 1.10) / 1.10 = 4.00 and the tonic 1.10 / 1.10 = 1.00, with its cost of
    // 0.35 taken from Productos. When the units add to 0 there is nothing to divide by: 2.00 -
    // 1.00 = 1.00 stands in both columns.
    const struct
    {
        const char *caso;
        std::vector<Linea> lineas;
        const char *dpto;
        std::vector<QByteArray> esperadas;
    } casos[] = {
        { "3 units at 2.20: 2.00 each, 6.00", { { .unidades = "3", .importe = "2.20" } }, "1",
            { fila("Plato", "3,00", "6,00", "2,00", "0,00") } },
        // Taken off once: b = 3 x 2.00 = 6.00, less 10 % is 5.40 (dividing b again gave 4.90).
        { "Dto 10 of 3 units at 2.20", { { .unidades = "3", .importe = "2.20", .dto = "10" } }, "1",
            { fila("Plato", "3,00", "5,40", "1,80", "0,00") } },
        { "5.50 with a mixer of 1.10: 4.00 and 1.00",
            { { .descripcion = "Gin",
                .importe = "5.50",
                .catCombinado = 5,
                .codCombinado = 505,
                .importeCombinado = "1.10" } },
            "1",
            { fila("Gin", "1,00", "4,00", "4,00", "0,00"),
                fila("Tónica", "1,00", "1,00", "1,00", "0,35") } },
        // The row's lines net once: 64.50 / 1.10 = 58.64, not 3 x 19.55 = 58.65.
        { "3 units at 21.50: 58.64", { { .unidades = "3", .importe = "21.50" } }, "1",
            { fila("Plato", "3,00", "58,64", "19,55", "0,00") } },
        { "no division below 1: 0.10 + 0.20, 2.5 units",
            { { .unidades = "2.5", .importe = "0.10" }, { .unidades = "2.5", .importe = "0.20" } },
            "2", { fila("Plato", "5,00", "0,75", "0,15", "0,00") } },
        { "units adding to 0 show the amount",
            { { .unidades = "1", .importe = "2.20" }, { .unidades = "-1", .importe = "1.10" } },
            "1", { fila("Plato", "0,00", "1,00", "1,00", "0,00") } },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // All cases share one database, so what the previous case sold must go first or it would
        // add to this one's rows.
        sql(QStringLiteral("DELETE FROM TiraZ;"));
        // Copied and not referenced, because the department is given once per case and written
        // onto each line. It must match the selection's, which is also what decides the VAT
        // divisor.
        for (Linea l : c.lineas) {
            l.dpto = QByteArray(c.dpto).toInt();
            linea(l);
        }
        const QList<QByteArray> l
            = pantalla(&ProcesaVentasPlatosFamilia, seleccion("<< Por Pantalla >>", c.dpto));
        // Only the presence of the expected rows is checked. Headings, totals and page layout are
        // left to the comparison with the saved files.
        for (const QByteArray &e : c.esperadas)
            EXPECT_TRUE(l.contains(e)) << e.toStdString() << "\n" << volcado(l).toStdString();
    }
}

// The dish listing's work rows: per unit and net of VAT (divisor 1.10) or as they are (0.10).
TEST_P(ListadosVentas, DishSalesWorkRows)
{
    // Units and total stay those of a single line however many equal lines the row stands for, and
    // the total is the amount of one unit: 2.20 / 1.10 = 2, with a media of 2 / 3 = 0.67. Dto is
    // carried along without being applied, so 5.50 with Dto 5 still gives 4 and 1. A comma in a
    // family name comes out as a space.
    const struct
    {
        const char *caso;
        Linea linea;
        // Handed straight to `llena`, so the divisor can vary while the lines stay in department
        // 1. At 0.10 nothing is divided: 5.55 - 1.105 = 4.445, and 4.445 / 2 gives 2.22.
        double f;
        QStringList filas; // family|article|units|total|media|coste|dto|lines
    } casos[] = {
        { "3 units at 2.20", { .familia = 2, .unidades = "3", .importe = "2.20" }, 1.10,
            { "Bebidas  frías|Plato|3|2|0.67|0.00|0|1" } },
        { "5.50 with a mixer of 1.10",
            { .descripcion = "Gin",
                .importe = "5.50",
                .dto = "5",
                .catCombinado = 5,
                .codCombinado = 505,
                .importeCombinado = "1.10" },
            1.10, { "Carnes|Gin|1|4|4.00|0.00|5|1", "Refrescos|Tónica|1|1|0.00|0.35|5|1" } },
        { "the same undivided",
            { .descripcion = "Gin",
                .unidades = "2",
                .importe = "5.55",
                .catCombinado = 5,
                .codCombinado = 505,
                .importeCombinado = "1.105" },
            0.10,
            { "Carnes|Gin|2|4.445|2.22|0.00|0|1", "Refrescos|Tónica|2|1.105|0.00|0.35|0|1" } },
        { "a line at 0 with a mixer: the difference",
            { .importe = "0",
                .desc = "Copa",
                .catCombinado = 5,
                .codCombinado = 505,
                .importeCombinado = "1.10" },
            1.10, { "Carnes|Copa|1|-1|-1.00|0.00|0|1", "Refrescos|Tónica|1|1|0.00|0.35|0|1" } },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        sql(QStringLiteral("DELETE FROM TiraZ;"));
        linea(c.linea);
        linea(c.linea); // two equal lines: one row that counts 2
        auto s = SeleccionVentas::de(seleccion("Listados"), ListadoVentas::PlatosFamilia);
        ASSERT_TRUE(s.ok());
        // A new work table for each case, so no row is left over from the one before.
        VentasTmp tmp;
        bool hayVentas = false;
        ASSERT_TRUE(platos_familia_interno::llena(*s, db(), c.f, tmp, hayVentas).ok());
        EXPECT_TRUE(hayVentas);
        QStringList filas;
        // The order is part of what is compared: by family and then by article, so "Carnes" comes
        // before "Refrescos" and the gin before its tonic.
        for (const FilaVentasTmp &f : tmp.ordenadas(VentasTmp::Orden::FamiliaArticulo))
            filas << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                         .arg(f.descFamilia, f.descArticulo)
                         .arg(f.unidades)
                         .arg(f.total.toDouble())
                         .arg(f.media.toString(2).replace(u',', u'.'))
                         .arg(f.coste.toString(2).replace(u',', u'.'))
                         .arg(f.dto)
                         .arg(f.lineas / 2);
        // The count is halved while building the text, so 1 here means that both equal lines met
        // in one row. Had they made two rows, each would show 1 / 2 = 0 and the list would be
        // longer.
        EXPECT_EQ(filas, c.filas);
    }
}

// The line amount with VAT at V 1.10, 0.10 (its VAT on top) and 0, units to the even neighbour.
TEST_P(ListadosVentas, TotalSalesAmounts)
{
    // Here the amount includes VAT whatever the department's prices do. At 0.10, 3 x 0.05 = 0.15
    // plus its 10 % is 0.165, shown as 0,17; rounding the 0.055 of one unit first would give 0.18.
    // Rounding of units touches only the units column and the average: 2.5 x 0.10 stays 0.25, and
    // 0.25 / 2 = 0.125 shows as 0,13.
    const struct
    {
        const char *caso;
        Linea linea;
        QByteArray esperada;
    } casos[] = {
        { "10.00 Dto 20 at 1.10: N 9.09, D 1.82, 8.00", { .dpto = 1, .importe = "10", .dto = "20" },
            fila("Plato", "1", "8,00", "8,00", "0,00") },
        { "11.00 Dto 10 at 1.10: 9.90", { .dpto = 1, .importe = "11", .dto = "10" },
            fila("Plato", "1", "9,90", "9,90", "0,00") },
        { "10.00 Dto 20 at 0.10: 8.00 and its VAT, 8.80",
            { .dpto = 2, .importe = "10", .dto = "20" },
            fila("Plato", "1", "8,80", "8,80", "0,00") },
        { "3 units at 0.05 at 0.10: 0.165, rounded once",
            { .dpto = 2, .unidades = "3", .importe = "0.05" },
            fila("Plato", "3", "0,17", "0,06", "0,00") },
        { "10.00 Dto 20 at 0: 8.00", { .dpto = 3, .importe = "10", .dto = "20" },
            fila("Plato", "1", "8,00", "8,00", "0,00") },
        { "2.5 units count 2, the amount stays",
            { .dpto = 1, .unidades = "2.5", .importe = "0.10" },
            fila("Plato", "2", "0,25", "0,13", "0,00") },
        { "3.5 units count 4", { .dpto = 1, .unidades = "3.5", .importe = "0.20" },
            fila("Plato", "4", "0,70", "0,18", "0,00") },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        sql(QStringLiteral("DELETE FROM TiraZ;"));
        linea(c.linea);
        // The selection follows the line's department, because that department's row in
        // Departamentos supplies the VAT for the case.
        const QByteArray dpto = QByteArray::number(c.linea.dpto);
        const QList<QByteArray> l
            = pantalla(&ListVentasTotal, seleccion("<< Por Pantalla >>", dpto.constData()));
        EXPECT_TRUE(l.contains(c.esperada)) << c.esperada.toStdString() << "\n"
                                            << volcado(l).toStdString();
        // The note is the last line but one. `value` returns an empty array when the index is out
        // of range, so a listing that is too short fails the comparison instead of reading past
        // the list.
        EXPECT_EQ(l.value(l.size() - 2), QByteArray("     Nota: Importes con I.V.A."));
    }
}

// Departments 1 (VAT included) and 2 (excluded) in one run: each line with VAT by its own
// department's prices, a gin with its tonic whole on its row; rounded once over the rows, so
// 0.055 + 0.165 is 0.22, not 0.06 + 0.17.
TEST_P(ListadosVentas, TotalSalesTakeEachDepartmentsVat)
{
    // Unlike the dish listing, this one does not split off the mixer. Department 1 gives 5.50,
    // department 2 gives 2 x 5.50 x 1.10 = 12.10, and one row holds 17.60 for 3 units, 5.87 each.
    const auto gin = [](int dpto, const char *unidades) {
        return Linea { .dpto = dpto,
            .descripcion = "Gin",
            .unidades = unidades,
            .importe = "5.50",
            .catCombinado = 5,
            .codCombinado = 505,
            .importeCombinado = "1.10" };
    };
    for (const Linea &l :
        { Linea { .descripcion = "Entrecot", .unidades = "3", .importe = "2.20", .dto = "10" },
            Linea { .dpto = 2, .descripcion = "Caña", .importe = "0.05" },
            Linea { .dpto = 2, .descripcion = "Tapa", .importe = "0.15" }, gin(1, "1"),
            gin(2, "2") })
        linea(l);
    SeleccionEstadistica sel = seleccion("<< Por Pantalla >>");
    // Widens the selection to departments 1 to 2, so both kinds of price meet in the same run.
    sel.dptoFin = QStringLiteral("2");
    const QList<QByteArray> l = pantalla(&ListVentasTotal, sel);
    // The rows must add up to the printed total: 0.06 + 5.94 + 17.60 + 0.16 = 23.76. That is why
    // "Tapa" shows 0,16 here, although 0.165 alone shows as 0,17; with 0,17 the column would add
    // to 23.77.
    for (const QByteArray &e : {
             fila("Caña", "1", "0,06", "0,06", "0,00"),
             fila("Entrecot", "3", "5,94", "1,98", "0,00"),
             // 5.50 and 2 x 5.50 with its VAT, 12.10.
             fila("Gin", "3", "17,60", "5,87", "0,00"),
             fila("Tapa", "1", "0,16", "0,16", "0,00"),
         })
        EXPECT_TRUE(l.contains(e)) << e.toStdString() << "\n" << volcado(l).toStdString();
    const auto totales = std::find_if(
        l.begin(), l.end(), [](const QByteArray &x) { return x.contains("Totales:"); });
    // Must be fatal, since the next check dereferences the iterator.
    ASSERT_NE(totales, l.end()) << volcado(l).toStdString();
    // The spaces on both sides keep the figure from matching as part of a longer one, such as
    // 123,76.
    EXPECT_TRUE(totales->contains(" 23,76 ")) << totales->toStdString();
}

// Three pages: 96 articles of "Bebidas, frías" (among them "", "B", "a", "á") then 39 of
// "Carnes" whose first is "á" again; a row opens page 2, the family block of "Bebidas" opens
// page 3 and the closing lines page 4.
void historiaDePaginas(ListadosVentas &t)
{
    // The whole history is gathered into one script and run with a single call at the end.
    QString s;
    std::vector<QByteArray> textos;
    // `k` picks amount and units from two lists of seven, and a Dto of 10 whenever it ends in 3.
    // With k = 3 the line is 3.5 units at 11 with Dto 10; with k = 4 it is -1 unit at 5.50. The
    // pattern is fixed, so every run gives the bytes that were saved; changing a list or a `k`
    // means saving the files again.
    const auto anade = [&](int familia, int codigo, const char *descripcion, int k) {
        // `Linea` only points at its text, so this copy keeps the bytes while `insercion` reads
        // them. A null description is stored here as empty, but the line below still gets the null
        // pointer.
        textos.push_back(descripcion ? QByteArray(descripcion) : QByteArray());
        static const char *importes[] = { "0.10", "0.20", "2.20", "11", "5.50", "1234.56", "-3" };
        static const char *unidades[] = { "1", "2", "2.5", "3.5", "-1", "1", "4" };
        Linea l { .dpto = 1,
            .familia = familia,
            .codigo = codigo,
            .descripcion = descripcion ? textos.back().constData() : nullptr,
            .unidades = unidades[k % 7],
            .importe = importes[k % 7],
            .dto = k % 10 == 3 ? "10" : "0" };
        s += ListadosVentas::insercion(l);
    };
    textos.reserve(200);
    // The four special descriptions come first: none at all, a capital, a small letter and an
    // accented one. They show where the listing's order puts each of them.
    anade(2, 1, nullptr, 0);
    anade(2, 2, "B", 1);
    anade(2, 3, "a", 2);
    anade(2, 4, "á", 3);
    // Costs of some drinks: 0.35, a half cent, a negative one (none on the dish listing).
    static const char *costes[] = { "0.35", "1.005", "-0.5", "0" };
    // The codes 11 to 102 are those of the drinks added in the next loop, so each of these costs
    // finds its article. The remainder picks the cost: code 11 gets 1.005, 12 gets -0.5, 13 gets 0
    // and 14 gets 0.35.
    for (int i = 1; i <= 92; ++i)
        s += QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, "
                            "PrecioCoste) VALUES (2, %1, 'Bebida', 1, %2);\n")
                 .arg(10 + i)
                 .arg(QString::fromLatin1(costes[i % 4]));
    // Numbers are padded to three digits so that order by text is also order by number: "Bebida
    // 010" comes after "Bebida 009".
    for (int i = 1; i <= 92; ++i)
        anade(2, 10 + i,
            QStringLiteral("Bebida %1").arg(i, 3, 10, QLatin1Char('0')).toUtf8().constData(), i);
    // The same text as the last special article of the other family. The two must stay separate
    // rows, each under its own family.
    anade(1, 1, "á", 4);
    for (int i = 1; i <= 38; ++i)
        anade(1, 10 + i,
            QStringLiteral("ñoqui %1").arg(i, 2, 10, QLatin1Char('0')).toUtf8().constData(), i + 3);
    t.lineas(s);
}

// The saved bytes of `nombre`; with KUZ_GRABA_ESPERADOS set they are written anew.
void comparaConEsperado(const QByteArray &bytes, const char *nombre)
{
    const QString ruta = test::sourceDir() + QStringLiteral("/tests/stats/esperados/")
        + QString::fromLatin1(nombre);
    QFile f(ruta);
    // In this mode nothing is compared, so a pass says nothing about the listing. The new files
    // have to be read before they are kept.
    if (qEnvironmentVariableIsSet("KUZ_GRABA_ESPERADOS")) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return;
    }
    // Opened without the Text flag, so carriage returns and CP1252 bytes are compared exactly as
    // stored on any platform.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
    const QByteArray esperado = f.readAll();
    EXPECT_EQ(bytes, esperado) << nombre;
}

// Each listing runs twice over the same history, once to the screen and once to the printer, and
// each output has its own saved file.
TEST_P(ListadosVentas, PagesOnAPrinterAndOnScreenAsSaved)
{
    historiaDePaginas(*this);
    const struct
    {
        Listado listado;
        const char *nombre;
    } listados[] = { { &ProcesaVentasPlatosFamilia, "platos_familia" },
        { &ListVentasTotal, "ventas_total" } };
    for (const auto &l : listados) {
        SCOPED_TRACE(l.nombre);
        const QByteArray enPantalla = bytesPantalla(l.listado, seleccion("<< Por Pantalla >>"));
        comparaConEsperado(enPantalla, (QByteArray(l.nombre) + "_pantalla.txt").constData());
        prueba::ContextoGrabado c(seleccion("Listados;LPT1"), &db());
        ASSERT_TRUE(l.listado(c.seleccion(), c).ok());
        const QList<QByteArray> trabajos = impresos();
        // Fatal because `front()` on an empty list is undefined. It also requires the whole
        // listing to go out as one job and not one per page.
        ASSERT_EQ(trabajos.size(), 1);
        comparaConEsperado(trabajos.front(), (QByteArray(l.nombre) + "_impresora.txt").constData());
        // The jobs are removed so that the next listing's count of one refers to its own job.
        for (const QString &f : QDir(carpeta.path()).entryList(QDir::Files))
            QFile::remove(QDir(carpeta.path()).filePath(f));
        // 74 spaces, the six characters of "Pág. 1" and the line end make the 82 bytes. In CP1252
        // the accented letter is the single byte E1; in UTF-8 it would take two and shift the
        // count.
        EXPECT_EQ(enPantalla.left(82), sp(74) + "P\xE1g. 1\r\n");
        // Page 2 opens with a line of only the form feed; the rules differ by destination.
        const QList<QByteArray> lineas = enPantalla.split('\n');
        // Splitting at the line feed leaves the carriage return on each line, hence the "\r" in
        // the text looked for. Three breaks mean four pages.
        EXPECT_EQ(lineas.count(QByteArray("\x0C\r")), 3);
        // Different rules do not change the length: both outputs must have the same number of
        // bytes.
        EXPECT_EQ(trabajos.front().size(), enPantalla.size());
    }
}

// Two terminals: A's run reads its sales, then B closes a Z (a gin with its tonic) and runs
// the dish listing for department 2, then A reads the combined articles. A lists what its
// solo run listed: neither B's lines nor B's rows reach it, and B is not held up.
TEST_P(ListadosVentas, AnotherTerminalsZAndRunDoNotReachARun)
{
    // As a site's database is made (the test copies keep one file, without WAL).
    if (!isPostgres()) {
        // With SQLite's rollback journal, a writer cannot commit while another connection is still
        // reading. In WAL mode B can commit during A's read transaction, and A goes on seeing the
        // state it started from. PostgreSQL needs no such setting.
        ASSERT_TRUE(db().exec(QStringLiteral("PRAGMA journal_mode=WAL")).ok());
    }
    linea({ .descripcion = "Gin",
        .importe = "5.50",
        .catCombinado = 5,
        .codCombinado = 505,
        .importeCombinado = "1.10" });
    linea({ .dpto = 2, .descripcion = "Caña", .unidades = "2", .importe = "1.50" });
    const SeleccionEstadistica selA = seleccion("<< Por Pantalla >>");
    const SeleccionEstadistica selB = seleccion("<< Por Pantalla >>", "2");
    const Listado listados[] = { &ProcesaVentasPlatosFamilia, &ListVentasTotal };
    std::vector<QList<QByteArray>> solos;
    // The reference listings are taken before the hook is set, so no other terminal has written
    // anything yet.
    for (Listado l : listados)
        solos.push_back(pantalla(l, selA));
    const QList<QByteArray> soloB = pantalla(&ProcesaVentasPlatosFamilia, selB);
    // If B listed nothing on its own, comparing its later run with this one would prove little.
    ASSERT_FALSE(soloB.isEmpty());

    auto otro = secondConnection();
    int z = 0;
    QList<QByteArray> deB;
    // True while a run should pass the hook without closing a Z. Without it, B's listing inside
    // the hook would call the hook again and never end.
    bool enB = false;
    // Called between a selection's read of its sales and its read of the combined articles. An
    // ASSERT inside leaves only the lambda, so the checks after A's run are still needed to show
    // that it got to the end.
    seleccion_ventas_interno::entreLecturas = [&] {
        if (enB)
            return; // B's own run passes here too
        ++z;
        Transaction cierre(*otro);
        ASSERT_TRUE(cierre.active()) << cierre.error().toStdString();
        // This gin falls in department 1, the one A is listing, so it would show in A's result if
        // the second read saw it. B lists department 2, which is why its own listing must stay the
        // same.
        const auto escrito = otro->exec(insercion({ .descripcion = "Gin",
            .importe = "6.60",
            .catCombinado = 5,
            .codCombinado = 505,
            .importeCombinado = "2.20" }));
        ASSERT_TRUE(escrito.ok()) << escrito.error().toStdString();
        // Committed before B lists, so the sale is already visible to new readers while A is
        // halfway through.
        const Status st = cierre.commit();
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        // B's run inside A's: its own reads, its own rows.
        enB = true;
        deB = pantalla(&ProcesaVentasPlatosFamilia, selB, otro.get());
        enB = false;
    };
    for (size_t i = 0; i < std::size(listados); ++i) {
        SCOPED_TRACE(i);
        z = 0;
        const QList<QByteArray> conZ = pantalla(listados[i], selA);
        // Exactly one pass: the hook did run, so the equal listings below were obtained with a Z
        // closed in between.
        EXPECT_EQ(z, 1);
        EXPECT_EQ(volcado(conZ).toStdString(), volcado(solos[i]).toStdString());
        EXPECT_EQ(volcado(deB).toStdString(), volcado(soloB).toStdString());
        // The next run sees the Z.
        enB = true;
        // Shows that the Z was really stored and that A missed it only because of when its run
        // began. The flag stays up so this run does not close another.
        EXPECT_NE(pantalla(listados[i], selA), solos[i]);
        enB = false;
        // Removes only the 6.60 gin; the 5.50 and 1.50 lines stay, so the solo listings still hold
        // for the next pass.
        sql(QStringLiteral("DELETE FROM TiraZ WHERE Importe > 6"));
    }
}

// Nothing sold in the selection: the notice, no job and nothing on screen, the bar at rest.
TEST_P(ListadosVentas, AnEmptySelectionSaysSoAndSendsNothing)
{
    // A combined article alone is no sale.
    linea({ .fecha = "2026-04-01" });
    // The only line is dated 1 April, one day past the selection. Both destinations must act
    // alike: the notice takes the place of the screen text and of the print job.
    for (Listado l : { &ProcesaVentasPlatosFamilia, &ListVentasTotal })
        for (const char *destino : { "Listados", "<< Por Pantalla >>" }) {
            SCOPED_TRACE(destino);
            const SeleccionEstadistica sel = seleccion(destino);
            prueba::ContextoGrabado c(sel, &db());
            const Status st = c.ejecuta([&] { return l(sel, c); });
            ASSERT_TRUE(st.ok()) << st.error().toStdString();
            EXPECT_EQ(c.dialogos,
                QStringList {
                    QStringLiteral("Aviso: No existen datos que cumplan esa condición...") });
            EXPECT_TRUE(c.pantallas.isEmpty());
            EXPECT_TRUE(impresos().isEmpty());
            // Only the last progress value matters, whatever was reported before it. With none
            // reported, `value` gives an empty string and the check fails.
            EXPECT_EQ(c.progresos.value(c.progresos.size() - 1), QStringLiteral("0/0"));
            EXPECT_EQ(c.ocupado, (QList<bool> { true, false }));
        }
}

// Boxes the selection cannot use: a Spanish reason before any read, nothing sent.
TEST_P(ListadosVentas, BadBoxesAreRefusedBeforeAnyRead)
{
    // A sale that the unchanged selection would find, so an empty spool is due to the refusal and
    // not to a lack of data.
    linea({});
    const struct
    {
        const char *caso;
        Listado listado;
        std::function<void(SeleccionEstadistica &)> cambia;
        // Each case sets exactly one of these two, and that decides the check. With a dialog the
        // listing has already told the user and returns ok; with a reason it returns an error and
        // the window has to show it.
        const char *dialogo; // shown by the listing itself
        const char *razon; // or given back for the window to show
    } casos[] = {
        { "dish listing, no first department", &ProcesaVentasPlatosFamilia,
            [](SeleccionEstadistica &s) { s.dptoIni = QStringLiteral("  "); },
            "Error introducción de Datos: Debes introducir el Dpto", nullptr },
        { "dish listing, a first department that is no number", &ProcesaVentasPlatosFamilia,
            [](SeleccionEstadistica &s) { s.dptoIni = QStringLiteral("1a"); },
            "Error introducción de Datos: Debes introducir el Dpto", nullptr },
        { "total listing, a family box that is no number", &ListVentasTotal,
            [](SeleccionEstadistica &s) {
                s.porArticuloFamilia = true;
                s.famIni = QStringLiteral("x");
                // The other boxes are filled so that the range counts as given. In the dish
                // listing, for one, a single empty box drops the whole range.
                s.famFin = s.codIni = s.codFin = QStringLiteral("9");
            },
            nullptr, "La familia inicial «x» no es un número entero" },
        { "an end date before the start", &ListVentasTotal,
            [](SeleccionEstadistica &s) { s.fechaFin = QDate(2026, 2, 28); }, nullptr,
            "La fecha final es anterior a la fecha inicial" },
        { "an hour that is none", &ProcesaVentasPlatosFamilia,
            [](SeleccionEstadistica &s) {
                s.porHoras = true;
                s.horaIni = QStringLiteral("9h");
                s.horaFin = QStringLiteral("15");
            },
            nullptr, "La hora inicial «9h» no es una hora" },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        SeleccionEstadistica sel = seleccion("Listados");
        c.cambia(sel);
        prueba::ContextoGrabado ctx(sel, &db());
        const Status st = c.listado(sel, ctx);
        if (c.razon) {
            ASSERT_FALSE(st.ok());
            EXPECT_EQ(st.error(), QString::fromUtf8(c.razon));
        } else {
            EXPECT_TRUE(st.ok());
            EXPECT_EQ(ctx.dialogos, QStringList { QString::fromUtf8(c.dialogo) });
        }
        EXPECT_TRUE(impresos().isEmpty());
    }
}

// "<< Excel >>" hands the run to the workbook: no text on screen or on a printer.
TEST_P(ListadosVentas, TheWorkbookDestinationWritesNoText)
{
    linea({});
    // The listings are started by their item's text below, so they have to be registered first.
    registraListados();
    for (const char *item : { "ListVentasTotal", "VentasplatosFamilia" }) {
        SCOPED_TRACE(item);
        const SeleccionEstadistica sel = seleccion("<< Excel >>");
        prueba::ContextoGrabado c(sel, &db());
        ASSERT_TRUE(ejecutaListado(QString::fromLatin1(item), sel, c));
        EXPECT_EQ(c.titulosLibro, QStringList { QStringLiteral("VENTAS X PLATOS FAMILIA") });
        // Saving and opening must be the last call on the workbook: nothing may be written to it
        // afterwards.
        EXPECT_EQ(c.llamadasLibro.value(c.llamadasLibro.size() - 1), QStringLiteral("guardaYAbre"));
        EXPECT_TRUE(c.pantallas.isEmpty());
        EXPECT_TRUE(impresos().isEmpty());
        // On screen the same item lists.
        const SeleccionEstadistica enPantalla = seleccion("<< Por Pantalla >>");
        prueba::ContextoGrabado p(enPantalla, &db());
        ASSERT_TRUE(ejecutaListado(QString::fromLatin1(item), enPantalla, p));
        EXPECT_EQ(p.pantallas.size(), 1);
    }
}

// Which sold lines (by code) and which combined articles (by their line's code) each listing's
// selection reads: the differences between the listings and the rules of the boxes.
TEST_P(ListadosVentas, EachListingsSelectionReadsItsLines)
{
    // Codes 2 and 3 are drinks (Tipo 1), 1 and 4 are not. Code 4 is sold only in Tira, the day's
    // open lines, while the other three go to TiraZ, so the code alone tells which table a listing
    // read.
    sql(QStringLiteral(
        "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo) VALUES "
        "(1, 1, 'Sopa', 0), (2, 2, 'Vino', 1), (1, 3, 'Agua', 1), (1, 4, 'Pan', 0);\n"
        "INSERT INTO Tira (Departamento, Categoria, Codigo, Unidades, Importe, Fecha, Hora) "
        "VALUES (1, 1, 4, 1, 1, '2026-03-15', '10:00:00');\n"));
    linea({ .dpto = 1,
        .familia = 1,
        .codigo = 1,
        .catCombinado = 5,
        .codCombinado = 505,
        .fecha = "2026-03-14",
        .hora = "09:00:00" });
    // Sold in the last second of 14:30, to show that an end of 14,30 takes in the whole minute.
    linea({ .dpto = 2,
        .familia = 2,
        .codigo = 2,
        .catCombinado = 5,
        .codCombinado = 505,
        .fecha = "2026-03-20",
        .hora = "14:30:59" });
    // The only line without a mixer, and dated in April. It appears only when a case drops or
    // moves the dates, and never among the combined articles.
    linea({ .dpto = 3, .familia = 1, .codigo = 3, .fecha = "2026-04-02", .hora = "23:59:00" });
    // Parts the two dates of code 1: its hotel date stays 14 March and its calendar date becomes
    // the 15th, so a case can tell which column a rule reads.
    sql(QStringLiteral("UPDATE TiraZ SET Fecha = '2026-03-15' WHERE Codigo = 1;\n"
                       "UPDATE TiraZ SET Tarifa = 'M' WHERE Codigo = 1;\n"
                       "UPDATE TiraZ SET Tarifa = 'T' WHERE Codigo = 2;\n"));
    using L = ListadoVentas;
    using S = SeleccionEstadistica;
    // Clears what `seleccion` fills in, so a case can start with neither department nor dates.
    const auto sinBase = [](S &s) {
        s.dptoIni.clear();
        s.dptoFin.clear();
        s.fechaIni.reset();
        s.fechaFin.reset();
    };
    const auto rangos = [](S &s, const char *fi, const char *ff, const char *ci, const char *cf) {
        s.porArticuloFamilia = true;
        s.famIni = QString::fromLatin1(fi);
        s.famFin = QString::fromLatin1(ff);
        s.codIni = QString::fromLatin1(ci);
        s.codFin = QString::fromLatin1(cf);
    };
    const auto horas = [](S &s, const char *ini, const char *fin) {
        s.porHoras = true;
        s.horaIni = QString::fromLatin1(ini);
        s.horaFin = QString::fromLatin1(fin);
    };
    const struct
    {
        const char *caso;
        L listado;
        // A `std::function`, because several cases capture the helpers above and a capturing
        // lambda does not convert to a plain function pointer.
        std::function<void(S &)> cambia;
        QList<int> ventas, combinados;
    } casos[] = {
        { "no department or date: the kind and ranges wait for one", L::PlatosFamilia,
            [&](S &s) {
                // Had they applied, the food filter and the range would each have left only code 1
                // or less than the three lines. All three are read, so without a department or
                // date neither counts.
                sinBase(s);
                s.filtro = FiltroEstadistica::Comida;
                rangos(s, "1", "1", "1", "1");
            },
            { 1, 2, 3 }, { 1, 2 } },
        { "departments 1 to 2", L::Total, [](S &s) { s.dptoFin = QStringLiteral("2"); }, { 1, 2 },
            { 1, 2 } },
        { "only from department 2", L::Total,
            [&](S &s) {
                sinBase(s);
                // The spaces are ignored. With only the first box filled the range is open
                // upwards, so department 3 comes in too.
                s.dptoIni = QStringLiteral(" 2 ");
            },
            { 2, 3 }, { 2 } },
        { "only up to a date", L::Detallado,
            [&](S &s) {
                sinBase(s);
                // Code 1 qualifies by its hotel date; its calendar date, the 15th, would leave it
                // out.
                s.fechaFin = QDate(2026, 3, 14);
            },
            { 1 }, { 1 } },
        { "a range box empty: no range", L::PlatosFamilia,
            [&](S &s) {
                s.dptoFin = QStringLiteral("3");
                rangos(s, "1", "1", "", "9");
            },
            { 1, 2 }, { 1, 2 } },
        { "family 1: the combined articles by their own family", L::PlatosFamilia,
            [&](S &s) {
                s.dptoFin = QStringLiteral("3");
                // Code 1 is sold in family 1, but its tonic is family 5, code 505, so no combined
                // article passes.
                rangos(s, "1", "1", "1", "9");
            },
            { 1 }, {} },
        { "the mixer's family and code", L::PlatosFamilia,
            [&](S &s) {
                s.dptoFin = QStringLiteral("3");
                rangos(s, "5", "5", "505", "505");
            },
            {}, { 1, 2 } },
        { "the total listing ranges its sales only", L::Total,
            [&](S &s) {
                s.dptoFin = QStringLiteral("3");
                rangos(s, "5", "5", "505", "505");
            },
            {}, { 1, 2 } },
        { "a ticked department wins over the boxes", L::PlatosFamilia,
            [](S &s) { s.departamentosMarcados = { 2 }; }, { 2 }, { 2 } },
        { "the total listing reads no ticked list", L::Total,
            [](S &s) { s.departamentosMarcados = { 2 }; }, { 1 }, { 1 } },
        { "Día Actual: the day's lines, the combined ones closed, by calendar date",
            L::PlatosFamilia,
            [](S &s) {
                s.diaActual = true;
                // The sale comes from Tira. The combined article comes from TiraZ by calendar
                // date, which is the 15th only for code 1.
                s.fechaIni = s.fechaFin = QDate(2026, 3, 15);
            },
            { 4 }, { 1 } },
        { "the total listing reads no Día Actual", L::Total,
            [](S &s) {
                s.diaActual = true;
                // With the tick ignored, the listing looks in TiraZ for hotel date 15 March, and
                // no line has it.
                s.fechaIni = s.fechaFin = QDate(2026, 3, 15);
            },
            {}, {} },
        { "Tarifa 2", L::PlatosFamilia,
            [](S &s) {
                s.dptoFin = QStringLiteral("3");
                s.filtro = FiltroEstadistica::PorTarifa;
                s.tarifa = TarifaEstadistica::Tarifa2;
            },
            { 2 }, { 2 } },
        { "Tarifa 1", L::PlatosFamilia,
            [](S &s) {
                s.dptoFin = QStringLiteral("3");
                s.filtro = FiltroEstadistica::PorTarifa;
                s.tarifa = TarifaEstadistica::Tarifa1;
            },
            { 1 }, { 1 } },
        { "< TODAS >", L::PlatosFamilia,
            [](S &s) {
                s.dptoFin = QStringLiteral("3");
                s.filtro = FiltroEstadistica::PorTarifa;
            },
            { 1, 2 }, { 1, 2 } },
        { "drinks, on the sold line's own kind", L::Detallado,
            [](S &s) {
                s.dptoFin = QStringLiteral("3");
                // The later end date lets in code 3. The tonic sold with code 1 is left out even
                // though it is a drink itself, because its line's article is not.
                s.fechaFin = QDate(2026, 4, 30);
                s.filtro = FiltroEstadistica::Bebida;
            },
            { 2, 3 }, { 2 } },
        { "hour 9: the whole hour", L::PlatosFamilia,
            [&](S &s) {
                s.dptoFin = QStringLiteral("3");
                // From 09:00:00 up to 10:00 exclusive, so code 1 is in and 14:30:59 is not. The
                // combined articles are not narrowed by hours.
                horas(s, "9", "9");
            },
            { 1 }, { 1, 2 } },
        { "9:00 to 14,30 to its last second", L::PlatosFamilia,
            [&](S &s) {
                s.dptoFin = QStringLiteral("3");
                // Both the colon and the comma are accepted between hour and minutes.
                horas(s, "9:00", "14,30");
            },
            { 1, 2 }, { 1, 2 } },
        { "hours stand on their own: 23", L::PlatosFamilia,
            [&](S &s) {
                sinBase(s);
                horas(s, "23", "23");
            },
            { 3 }, { 1, 2 } },
        { "one hour box empty: no hours", L::PlatosFamilia,
            [&](S &s) {
                s.dptoFin = QStringLiteral("3");
                // A box holding only a space counts as empty.
                horas(s, "9", " ");
            },
            { 1, 2 }, { 1, 2 } },
        { "the total listing reads no hours", L::Total,
            [&](S &s) {
                s.dptoFin = QStringLiteral("3");
                horas(s, "23", "23");
            },
            { 1, 2 }, { 1, 2 } },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        S sel = seleccion("Listados");
        c.cambia(sel);
        auto s = SeleccionVentas::de(sel, c.listado);
        // Fatal, because the next step uses the selection through `s->`.
        ASSERT_TRUE(s.ok()) << s.error().toStdString();
        QList<int> ventas, combinados;
        // Both reads are given an order, so the lists can be compared directly. In the second,
        // `b.codigo` is the code of the sold line and not the mixer's, which would be 505 each
        // time.
        const Status st = s->lee(
            db(), QStringLiteral("codigo"), QStringLiteral("ORDER BY codigo"),
            [&](const RowView &r) {
                ventas << r.value(0).toInt();
                return true;
            },
            QStringLiteral("b.codigo"), QStringLiteral("ORDER BY b.codigo"),
            [&](const RowView &r) {
                combinados << r.value(0).toInt();
                return true;
            });
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_EQ(ventas, c.ventas);
        EXPECT_EQ(combinados, c.combinados);
    }
}

// TEST_P only defines the tests; this line makes them run for the database engines.
KUZ_INSTANTIATE_DB_TEST(ListadosVentas);

} // namespace listados_ventas_tests
