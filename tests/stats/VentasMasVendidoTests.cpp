// The best-selling products, overall and per family: a row's amount, which lines count and how
// they rank, both text forms against their golden files, the pages, and both workbooks.
#include "platform/core/Clock.h"
#include "platform/core/Importe.h"
#include "platform/printing/RawPrinter.h"
#include "stats/ContextoGrabado.h"
#include "stats/CorridaLibro.h"
#include "stats/Golden.h"
#include "stats/listado/ListadoExcel.h"
#include "stats/listado/RegistroListados.h"
#include "stats/listados/VentasProductoMasVendido.h"
#include "stats/listados/VentasProductosVendidoFamilia.h"
#include "support/DbFixture.h"
#include "support/Impresion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QTemporaryDir>

#include <list>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::stats;
using kuz::platform::Importe;
using kuz::platform::Status;
using namespace kuz::stats::mas_vendido_interno;

namespace ventas_mas_vendido_tests {

const QString kNoDatos = QStringLiteral("Aviso: No existen datos que cumplan esa condición...");
const QString kMasVendido = QStringLiteral("VentasProductoMasVendido");
const QString kPorFamilia = QStringLiteral("VentasProductosVendidoFamilia");

Importe imp(const char *texto)
{
    return *Importe::fromText(QString::fromLatin1(texto));
}

TEST(VentasMasVendidoCifras, TheRowAmount)
{
    const struct
    {
        const char *caso;
        const char *total;
        std::optional<double> dto;
        double f;
        const char *esperado;
    } casos[] = {
        { "net of 1.10, then the discount", "55", 10, 1.10, "45.00" },
        { "net 100.00 less 10.00", "110", 10, 1.10, "90.00" },
        { "no discount", "55", 0, 1.10, "50.00" },
        { "no discount read", "55", std::nullopt, 1.10, "50.00" },
        { "less the discount, then net, rounded once", "10.01", 15, 1.10, "7.74" },
        { "a rate: less the discount, not divided", "55", 10, 0.10, "49.50" },
        { "no VAT: less the discount, rounded once", "55.555", 10, 0, "50.00" },
        { "a factor of exactly 1 divides nothing", "0.30", 50, 1, "0.15" },
        { "a return", "-55", 10, 1.10, "-45.00" },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        FilaMasVendido f;
        f.total = imp(c.total);
        f.dto = c.dto;
        EXPECT_EQ(ImporteMasVendido(f, c.f), imp(c.esperado));
    }
    EXPECT_EQ(unidadesLlanas(3), QStringLiteral("3"));
    EXPECT_EQ(unidadesLlanas(2.5), QStringLiteral("2,5"));
    EXPECT_EQ(unidadesLlanas(0.1 + 0.2), QStringLiteral("0,3"));
}

class VentasMasVendidoTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(carpeta.isValid());
        // The listings as written, CP1252: a printer of that page takes them unchanged.
        platform::RawPrinter::shared().configure(
            { { QStringLiteral("Listados"),
                  QStringLiteral("spool:") + carpeta.filePath("l") + QStringLiteral(" CP1252") },
                { QStringLiteral("Familia"),
                    QStringLiteral("spool:") + carpeta.filePath("f")
                        + QStringLiteral(" CP1252") } });
        terminal::Param.lCorteManual = QStringLiteral("0");
        platform::Clock::set(QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
        // Department 1's prices include 10 % VAT (1.10), department 2's exclude it (0.10);
        // department 3 has no row.
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, IdCodIVA, IVA) VALUES "
            "(1, 'Restaurante', 1, 10), (2, 'Bar', 2, 10);\n"
            "INSERT INTO Categorias (IdCategoria, Descripcion) VALUES (1, 'Carnes'), "
            "(2, 'Bebidas'), (3, 'Postres');\n"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo) VALUES "
            "(1, 1, 'Solomillo', 0), (2, 1, 'Agua', 1), (3, 1, 'Flan', 2);\n"));
        registraListados();
    }
    void TearDown() override
    {
        platform::Clock::set({});
        platform::RawPrinter::shared().configure({});
        DbTest::TearDown();
    }

    // A closed line: (department, day of March, family, code, description, units, unit
    // price, discount).
    struct Linea
    {
        int dpto;
        int dia;
        int familia;
        int codigo;
        QString descripcion;
        const char *unidades;
        const char *importe;
        const char *dto = "0";
    };
    void lineas(const std::vector<Linea> &ls)
    {
        QStringList valores;
        for (const Linea &l : ls)
            valores << QStringLiteral("(%1, '2026-03-%2', '2026-03-%2', %3, %4, '%5', %6, %7, %8)")
                           .arg(l.dpto)
                           .arg(l.dia, 2, 10, QLatin1Char('0'))
                           .arg(l.familia)
                           .arg(l.codigo)
                           .arg(l.descripcion, QString::fromLatin1(l.unidades),
                               QString::fromLatin1(l.importe), QString::fromLatin1(l.dto));
        sql(QStringLiteral("INSERT INTO TiraZ (Departamento, FechaHotel, Fecha, Categoria, "
                           "Codigo, Descripcion, Unidades, Importe, Dto) VALUES ")
            + valores.join(QStringLiteral(", ")) + QStringLiteral(";"));
    }

    SeleccionEstadistica seleccion(const char *destino)
    {
        SeleccionEstadistica sel;
        sel.destino = DestinoListado::deTexto(QString::fromUtf8(destino));
        sel.dptoIni = QStringLiteral("1");
        sel.dptoFin = QStringLiteral("3");
        sel.fechaIni = QDate(2026, 3, 1);
        sel.fechaFin = QDate(2026, 3, 31);
        return sel;
    }

    // The ranking as the screen shows it: the product lines' descriptions and amounts, the
    // blocks' labels.
    QStringList enPantalla(const QString &item, const SeleccionEstadistica &sel)
    {
        prueba::ContextoGrabado c(sel, &db());
        EXPECT_TRUE(ejecutaListado(item, sel, c));
        EXPECT_TRUE(c.dialogos.isEmpty()) << c.dialogos.join(u'\n').toStdString();
        QStringList filas;
        for (const QByteArray &l : c.lineasPantalla()) {
            if (l.startsWith("     ") && l.size() == 53)
                filas << QString::fromLatin1(l.mid(5, 24)).trimmed() + u'|'
                        + QString::fromLatin1(l.mid(30, 11)).trimmed() + u'|'
                        + QString::fromLatin1(l.mid(42, 10)).trimmed();
            else if (l.contains("Dpto : ") || l.contains("Familia : "))
                filas << QString::fromLatin1(l).trimmed();
        }
        return filas;
    }

    // A month of both departments for the golden files: 49 dishes of the restaurant, the
    // bar's one between them, a dish at two discounts, a return, fractional units.
    void mes()
    {
        std::vector<Linea> ls;
        std::list<QByteArray> unidades;
        for (int i = 1; i <= 49; ++i)
            ls.push_back({ 1, 1 + i % 28, 1, 100 + i,
                QStringLiteral("Plato %1").arg(i, 2, 10, QLatin1Char('0')),
                unidades.emplace_back(QByteArray::number(100 - i)).constData(), "1.10" });
        ls.push_back({ 2, 5, 2, 1, QStringLiteral("Agua"), "45", "1.50" });
        ls.push_back({ 1, 6, 1, 1, QStringLiteral("Solomillo"), "40", "22.00" });
        ls.push_back({ 1, 7, 1, 1, QStringLiteral("Solomillo"), "30", "22.00", "10" });
        ls.push_back({ 1, 7, 1, 1, QStringLiteral("Solomillo"), "-1", "22.00", "10" });
        ls.push_back(
            { 1, 8, 3, 1, QStringLiteral("Flan con nata y caramelo extra"), "2.5", "4.40" });
        lineas(ls);
    }

    QList<QByteArray> impresos() const { return test::trabajosEnCola(carpeta.filePath("l")); }

    QTemporaryDir carpeta;
};

// Rows ranked by units, ties by family, code, department; a product at two discounts is two
// rows; a department block at every change between rows; the kind, or instead the family and
// code ranges; the department range and the period; without any condition the whole view.
TEST_P(VentasMasVendidoTest, WhichRowsAndInWhichOrder)
{
    lineas({ { 1, 3, 1, 1, QStringLiteral("Solomillo"), "2", "11.00" },
        { 1, 3, 1, 1, QStringLiteral("Solomillo"), "3", "11.00", "10" },
        { 2, 4, 2, 1, QStringLiteral("Agua"), "3", "2.00" },
        { 1, 4, 2, 1, QStringLiteral("Agua"), "3", "2.20" },
        { 1, 4, 1, 2, QStringLiteral("Chuleta"), "3", "11.00" },
        { 1, 5, 3, 1, QStringLiteral("Flan"), "1", "4.40" },
        { 3, 30, 1, 3, QStringLiteral("Cordero"), "1", "7.00" },
        { 1, 28, 3, 1, QStringLiteral("Flan"), "1", "4.40" } });
    // Naming the departments leaves the terminal's own currency alone.
    sql(QStringLiteral("UPDATE Departamentos SET Moneda = 'USD', AllInc = 1;"));
    terminal::cMonedaDpto = QStringLiteral("EUR");
    terminal::lAllIncDpto = false;
    SeleccionEstadistica sel = seleccion("<< Por Pantalla >>");
    EXPECT_EQ(enPantalla(kMasVendido, sel),
        QStringList({ "Dpto : Restaurante", "Solomillo|3|27,00", "Chuleta|3|30,00", "Agua|3|6,00",
            "Dpto : Bar", "Agua|3|6,00", "Dpto : Restaurante", "Solomillo|2|20,00", "Flan|2|8,00",
            "Dpto :", "Cordero|1|7,00" }));
    // The same dish at two discounts is one dish per family, each discount off its own lines
    // (20,00 + 27,00); families in code order.
    EXPECT_EQ(enPantalla(kPorFamilia, sel),
        QStringList({ "Dpto : Restaurante", "Familia : Carnes", "Solomillo|5|47,00",
            "Chuleta|3|30,00", "Dpto :", "Cordero|1|7,00", "Dpto : Restaurante",
            "Familia : Bebidas", "Agua|3|6,00", "Dpto : Bar", "Agua|3|6,00", "Dpto : Restaurante",
            "Familia : Postres", "Flan|2|8,00" }));

    EXPECT_EQ(terminal::cMonedaDpto, QStringLiteral("EUR"));
    EXPECT_FALSE(terminal::lAllIncDpto);

    sel.filtro = FiltroEstadistica::Bebida;
    sel.dptoIni = QStringLiteral("2");
    sel.fechaFin = QDate(2026, 3, 27);
    EXPECT_EQ(enPantalla(kMasVendido, sel), QStringList({ "Dpto : Bar", "Agua|3|6,00" }));
    // The ranges put the kind aside: every kind of the families and codes.
    sel.dptoIni = QStringLiteral("1");
    sel.porArticuloFamilia = true;
    sel.famIni = QStringLiteral("1");
    sel.famFin = QStringLiteral("2");
    sel.codIni = sel.codFin = QStringLiteral("1");
    EXPECT_EQ(enPantalla(kMasVendido, sel),
        QStringList({ "Dpto : Restaurante", "Solomillo|3|27,00", "Agua|3|6,00", "Dpto : Bar",
            "Agua|3|6,00", "Dpto : Restaurante", "Solomillo|2|20,00" }));
    EXPECT_EQ(enPantalla(kPorFamilia, sel),
        QStringList({ "Dpto : Restaurante", "Familia : Carnes", "Solomillo|5|47,00",
            "Familia : Bebidas", "Agua|3|6,00", "Dpto : Bar", "Agua|3|6,00" }));
    // No condition at all: every line of the view, the kind still chosen.
    sel.porArticuloFamilia = false;
    sel.filtro = FiltroEstadistica::Otros;
    sel.dptoIni.clear();
    sel.dptoFin.clear();
    sel.fechaIni.reset();
    sel.fechaFin.reset();
    EXPECT_EQ(enPantalla(kMasVendido, sel), QStringList({ "Dpto : Restaurante", "Flan|2|8,00" }));
}

TEST_P(VentasMasVendidoTest, OnAPrinterAndOnScreenAsTheGoldenFiles)
{
    mes();
    const QString cola = carpeta.filePath("l");
    const QByteArray pantalla
        = prueba::comparaPantallaEImpresora(db(), kMasVendido, seleccion("<< Por Pantalla >>"),
            seleccion("Listados;LPT1"), cola, QStringLiteral("ventas_mas_vendido"));
    // 50 rows a page: the 51st opens page 2, its department's block left at the foot of page 1.
    const qsizetype pagina2 = pantalla.indexOf("\x0C\r\n");
    ASSERT_GT(pagina2, 0);
    const QByteArray primera = pantalla.left(pagina2);
    EXPECT_EQ(primera.count("     Plato ") + primera.count("     Agua "), 50);
    EXPECT_TRUE(primera.endsWith("Dpto : Restaurante      \r\n   " + QByteArray(71, '-') + "\r\n"));
    EXPECT_TRUE(pantalla.mid(pagina2).contains("P\xE1g. 2"));
    EXPECT_TRUE(pantalla.mid(pagina2).contains("     Solomillo "));

    prueba::comparaPantallaEImpresora(db(), kPorFamilia, seleccion("<< Por Pantalla >>"),
        seleccion("Familia;LPT1"), carpeta.filePath("f"),
        QStringLiteral("ventas_mas_vendido_familia"));
}

// The workbooks: the title row with today's date, the headings in row 3, the department cell
// before its rows, the totals and (overall only) the note; the file saved holds the grid.
TEST_P(VentasMasVendidoTest, TheWorkbooks)
{
    lineas({ { 1, 3, 1, 1, QStringLiteral("Solomillo"), "5", "11.00", "10" },
        { 2, 4, 2, 1, QStringLiteral("Agua"), "2.5", "2.00" },
        { 1, 4, 2, 1, QStringLiteral("Agua"), "1", "2.20" } });
    const auto rejilla = [](const ListadoExcel &l) {
        QStringList filas;
        for (int f = 1; f <= l.ultimaFila(); ++f)
            filas << l.textoCelda(f, 1) + u'|' + l.textoCelda(f, 2) + u'|' + l.textoCelda(f, 3);
        return filas;
    };
    {
        prueba::CorridaLibro c(kMasVendido, seleccion("<< Excel >>"), &db());
        ASSERT_TRUE(c.ejecutado);
        EXPECT_TRUE(c.contexto.dialogos.isEmpty()) << c.contexto.dialogos.join(u'|').toStdString();
        ASSERT_TRUE(c.libro);
        EXPECT_EQ(c.contexto.titulosLibro, QStringList { "VENTAS PRODUCTOS MAS VENDIDOS" });
        EXPECT_EQ(rejilla(*c.libro),
            QStringList({ "VENTAS PRODUCTOS MAS VENDIDOS   01/04/2026||", "||",
                "Plato|Unidades|Precio", "Dpto : Restaurante||", "Solomillo|5|45.00", "||", "||",
                "||", "Dpto : Bar||", "Agua|2.5|5.00", "||", "||", "||", "Dpto : Restaurante||",
                "Agua|1|2.00", "Totales:||52.00", "Nota: Importes sin I.V.A.||" }));
        EXPECT_TRUE(c.libro->formato(1, 1).centraSeleccion);
        EXPECT_TRUE(c.libro->formato(1, 5).centraSeleccion);
        EXPECT_EQ(c.libro->formato(1, 1), (FormatoCelda { true, 255, 14, true, false, true }));
        for (int k = 1; k <= 6; ++k)
            EXPECT_TRUE(c.libro->formato(3, k).bordes) << k;
        EXPECT_TRUE(c.libro->formato(4, 1).negrita);
        EXPECT_TRUE(c.libro->formato(16, 4).bordes);
        EXPECT_EQ(c.libro->formato(16, 1).color, 255u);
        c.guardadoIgual();
    }
    prueba::CorridaLibro c(kPorFamilia, seleccion("<< Excel >>"), &db());
    ASSERT_TRUE(c.ejecutado);
    ASSERT_TRUE(c.libro);
    EXPECT_EQ(c.contexto.titulosLibro, QStringList { "LISTADO DE PRODUCTOS X FAMILIAS" });
    EXPECT_EQ(rejilla(*c.libro),
        QStringList(
            { "LISTADO DE PRODUCTOS X FAMILIAS   01/04/2026||", "||", "Descripción|Unidades|Precio",
                "Dpto : Restaurante||", "||", "Familia : Carnes||", "          Solomillo|5|45.00",
                "Dpto : Bar||", "||", "Familia : Bebidas||", "          Agua|2.5|5.00",
                "Dpto : Restaurante||", "          Agua|1|2.00", "Totales:||52.00" }));
    EXPECT_TRUE(c.libro->formato(6, 1).negrita);
    EXPECT_TRUE(c.libro->formato(14, 4).bordes);
    EXPECT_EQ(c.libro->formato(14, 1).color, 255u);
    c.guardadoIgual();
}

// Three products of 1,05 in a department whose prices include 10 %: what was sold is
// 3,15 / 1,10 = 2,86, the total says 2,86 on screen and in the workbook, and the rows add up to
// it (0,96 for the first of the equal remainders, 0,95 the others). A bar line at 0,10 as stored, a
// discounted row too. The split's article (parts and offset) and the department's service charge
// sell no product: no row, no total.
TEST_P(VentasMasVendidoTest, TheTotalIsWhatWasSoldAndOnlyProductsRank)
{
    sql(QStringLiteral("INSERT INTO Configuracion (FamiliaEscote, ArticuloEscote) VALUES (9, 990);"
                       "UPDATE Departamentos SET FamiliaServicio = 10, ArticuloServicio = 1001;"));
    lineas({ { 1, 3, 1, 1, QStringLiteral("Solomillo"), "1", "1.05" },
        { 1, 3, 2, 1, QStringLiteral("Agua"), "1", "1.05" },
        { 1, 3, 3, 1, QStringLiteral("Flan"), "1", "1.05" },
        { 1, 3, 9, 990, QStringLiteral("Parte de cuenta"), "1", "9.96" },
        { 1, 3, 9, 990, QStringLiteral("Parte de cuenta"), "1", "9.96" },
        { 1, 3, 9, 990, QStringLiteral("Parte de cuenta"), "1", "-19.92" },
        { 1, 3, 10, 1001, QStringLiteral("Servicio"), "4", "1.80" },
        { 2, 3, 10, 1001, QStringLiteral("Servicio"), "3", "1.80" } });
    const auto totales = [&](const QString &item) {
        const SeleccionEstadistica sel = seleccion("<< Por Pantalla >>");
        prueba::ContextoGrabado c(sel, &db());
        EXPECT_TRUE(ejecutaListado(item, sel, c));
        QStringList out;
        for (const QByteArray &l : c.lineasPantalla())
            if (l.contains("Totales:"))
                out << QString::fromLatin1(l).simplified();
        return out;
    };
    const auto libro = [&](const QString &item) {
        prueba::CorridaLibro c(item, seleccion("<< Excel >>"), &db());
        EXPECT_TRUE(c.ejecutado);
        return c.libro ? c.libro->textoCelda(c.libro->ultimaFila() - (item == kMasVendido), 3)
                       : QString();
    };
    EXPECT_EQ(enPantalla(kMasVendido, seleccion("<< Por Pantalla >>")),
        QStringList({ "Dpto : Restaurante", "Solomillo|1|0,96", "Agua|1|0,95", "Flan|1|0,95" }));
    for (const QString &item : { kMasVendido, kPorFamilia }) {
        SCOPED_TRACE(item.toStdString());
        EXPECT_EQ(totales(item), QStringList { "Totales: 2,86" });
        EXPECT_EQ(libro(item), QStringLiteral("2.86"));
    }

    // A service article the bar does not charge is a product there (5,40 as stored); discounted
    // rows are what was sold less the discount: 3 x 1,05 / 1,10 less 10 % is 2,58 net where its
    // rows are 0,85 each. 2,86 + 2,58 + 5,40 = 10,84; the rows add to 10,80.
    sql(QStringLiteral(
        "UPDATE Departamentos SET ArticuloServicio = 1002 WHERE IdDepartamento = 2"));
    lineas({ { 1, 4, 1, 2, QStringLiteral("Entrecot"), "1", "1.05", "10" },
        { 1, 4, 2, 2, QStringLiteral("Vino"), "1", "1.05", "10" },
        { 1, 4, 3, 2, QStringLiteral("Tarta"), "1", "1.05", "10" } });
    for (const QString &item : { kMasVendido, kPorFamilia })
        EXPECT_EQ(totales(item), QStringList { "Totales: 10,84" }) << item.toStdString();

    // The bar's prices exclude VAT: its discounted lines are charged less the discount too,
    // 0,10 + 0,20 less 50 % is 0,15. 10,84 + 0,15 = 10,99.
    lineas({ { 2, 4, 2, 3, QStringLiteral("Cerveza"), "1", "0.10", "50" },
        { 2, 4, 2, 3, QStringLiteral("Cerveza"), "1", "0.20", "50" } });
    for (const QString &item : { kMasVendido, kPorFamilia })
        EXPECT_EQ(totales(item), QStringList { "Totales: 10,99" }) << item.toStdString();
}

// Nothing chosen: the notice, no job, no screen, no workbook. A box that is no number: its
// notice before any read.
TEST_P(VentasMasVendidoTest, NoRowsAndBadBoxes)
{
    lineas({ { 1, 3, 1, 1, QStringLiteral("Solomillo"), "1", "11.00" } });
    const struct
    {
        const char *caso;
        std::function<void(SeleccionEstadistica &)> cambia;
        QString aviso;
    } casos[] = {
        { "another month",
            [](SeleccionEstadistica &s) {
                s.fechaIni = QDate(2026, 4, 1);
                s.fechaFin = QDate(2026, 4, 30);
            },
            kNoDatos },
        { "a department that is no number", [](SeleccionEstadistica &s) { s.dptoFin = "3a"; },
            QStringLiteral("Aviso: El departamento final «3a» no es un número entero") },
        { "a family that is no number",
            [](SeleccionEstadistica &s) {
                s.porArticuloFamilia = true;
                s.famIni = QStringLiteral("x");
                s.famFin = s.codIni = s.codFin = QStringLiteral("1");
            },
            QStringLiteral("Aviso: La familia inicial «x» no es un número entero") },
        { "an end before the start",
            [](SeleccionEstadistica &s) { s.fechaFin = QDate(2026, 2, 1); },
            QStringLiteral("Aviso: La fecha final es anterior a la fecha inicial") },
    };
    for (const auto &c : casos)
        for (const QString &item : { kMasVendido, kPorFamilia })
            for (const char *destino : { "Listados", "<< Por Pantalla >>", "<< Excel >>" }) {
                SCOPED_TRACE(std::string(c.caso) + " " + item.toStdString() + " " + destino);
                SeleccionEstadistica sel = seleccion(destino);
                c.cambia(sel);
                prueba::ContextoGrabado ctx(sel, &db());
                ASSERT_TRUE(ejecutaListado(item, sel, ctx));
                EXPECT_EQ(ctx.dialogos, QStringList({ c.aviso }));
                EXPECT_TRUE(ctx.pantallas.isEmpty());
                EXPECT_TRUE(ctx.titulosLibro.isEmpty());
                EXPECT_EQ(ctx.progresos.last(), QStringLiteral("0/0"));
            }
    EXPECT_TRUE(impresos().isEmpty());
}

KUZ_INSTANTIATE_DB_TEST(VentasMasVendidoTest);

} // namespace ventas_mas_vendido_tests
