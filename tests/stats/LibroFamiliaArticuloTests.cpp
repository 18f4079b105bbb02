// The sheet of dish sales by family: what each work row adds to its article, the article,
// family and totals rows with their formats, and the breaks between articles and families.
#include "platform/core/Importe.h"
#include "stats/listado/LibroFamiliaArticulo.h"
#include "stats/listado/ListadoExcel.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace kuz;
using kuz::platform::Importe;
using kuz::stats::AporteLibro;
using kuz::stats::LibroFamiliaArticulo;
using kuz::stats::LibroListado;
using kuz::stats::ListadoExcel;
using kuz::stats::RangoLibro;

namespace libro_familia_articulo_tests {

Importe imp(const char *texto)
{
    return *Importe::fromText(QString::fromLatin1(texto));
}

// Rows 8 on as "A|B|...|I", the grid's texts.
QStringList volcado(const ListadoExcel &l)
{
    QStringList filas;
    for (int f = LibroListado::kFilaEncabezados; f <= l.ultimaFila(); ++f) {
        QStringList celdas;
        for (int c = 1; c <= LibroFamiliaArticulo::kColumnas; ++c)
            celdas << l.textoCelda(f, c);
        filas << celdas.join(u'|');
    }
    return filas;
}

TEST(LibroFamiliaArticulo, WhatAWorkRowAddsToItsArticle)
{
    const struct
    {
        const char *caso;
        double u;
        const char *total;
        double dto, f;
        const char *coste;
        const char *importe, *costeTotal;
    } casos[] = {
        // Net 2,00 a unit: 1,82 net of 1,10 again, 5,46 less 0,55, back through 1,10.
        { "discount 10 at F 1.10", 3, "2.00", 10, 1.10, "0.333", "5.40", "1.00" },
        { "no discount at F 1.10, rounded", 1, "0.0025", 0, 1.10, "0", "0.00", "0.00" },
        { "no discount at F 1, not rounded", 1, "0.0025", 0, 1, "0", "0.0025", "0.00" },
        { "discount 10 at F 0.10 divides nothing", 3, "2.00", 10, 0.10, "1.50", "5.40", "4.50" },
        { "a negative discount counts as none", 2, "1.10", -5, 0.10, "0", "2.20", "0.00" },
        { "a return", -2, "1.10", 0, 1.10, "0.40", "-2.20", "-0.80" },
        { "half a unit", 0.5, "3.33", 0, 1.10, "1.11", "1.67", "0.56" },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const AporteLibro a
            = LibroFamiliaArticulo::aporte(c.u, imp(c.total), c.dto, imp(c.coste), c.f, 7, 3);
        EXPECT_EQ(a.importe, imp(c.importe));
        EXPECT_EQ(a.coste, imp(c.costeTotal));
        EXPECT_EQ(a.costeUnitario, imp(c.coste));
        EXPECT_EQ(a.unidades, c.u);
        EXPECT_EQ(a.codArticulo, 7);
        EXPECT_EQ(a.codFamilia, 3);
    }
}

AporteLibro fila(double u, const char *importe, const char *coste, const char *unitario,
    int codArticulo, int codFamilia)
{
    AporteLibro a;
    a.unidades = u;
    a.importe = imp(importe);
    a.coste = imp(coste);
    a.costeUnitario = imp(unitario);
    a.codArticulo = codArticulo;
    a.codFamilia = codFamilia;
    return a;
}

TEST(LibroFamiliaArticulo, ArticleFamilyAndTotalsRows)
{
    ListadoExcel libro(QStringLiteral("VentasPlatosFamiliaExcel"));
    LibroFamiliaArticulo hoja(libro);
    hoja.encabeza({ QDate(2026, 3, 31), QStringLiteral("VENTAS X PLATOS FAMILIA"),
        QStringLiteral("Dpto  Del: Restaurante al: Restaurante"),
        QStringLiteral("Fecha Del: 01/03/2026 al: 31/03/2026"), 8 });
    QList<double> articulos;
    hoja.alEscribirArticulo
        = [&](const LibroFamiliaArticulo::Sumas &s) { articulos << s.importe.toDouble(); };
    // Two rows of one text with other codes: one row with the last codes.
    hoja.agrega(
        QStringLiteral("Bebidas"), QStringLiteral("Agua"), fila(2, "2", "0.6", "0.3", 5, 2));
    hoja.agrega(
        QStringLiteral("Bebidas"), QStringLiteral("Agua"), fila(1, "1", "0.3", "0.3", 6, 2));
    // An invitation: nothing charged, a ratio of 0.00.
    hoja.agrega(
        QStringLiteral("Bebidas"), QStringLiteral("Café"), fila(1, "0", "0.2", "0.2", 1, 2));
    // The next family's first article has the last one's text: its own row, in its family.
    hoja.agrega(
        QStringLiteral("Comidas"), QStringLiteral("Café"), fila(-1, "-1", "-0.3", "0.3", 1, 4));
    hoja.agrega(QStringLiteral("Comidas"), QStringLiteral("agua"), fila(1, "3", "0", "0", 9, 4));
    hoja.termina();

    EXPECT_EQ(volcado(libro),
        QStringList({
            "Código|Categoría|Descripción|Unidades|Euros.|Media|Coste Total|Coste Uni.|Ratio",
            "6|2|Agua|3|3.00|1.00|0.90|0.30|0.30",
            "1|2|Café|1|0.00|0.00|0.20|0.20|0.00",
            "||Familia: Bebidas|4|3.00|0.75|1.10||",
            // Units below 1: the average shows the amount.
            "1|4|Café|-1|-1.00|-1.00|-0.30|0.30|0.30",
            "9|4|agua|1|3.00|3.00|0.00|0.00|0.00",
            "||Familia: Comidas|0|2.00|2.00|-0.30||",
            "Totales:|||4|5.00|1.25|0.80||",
            "Nota: Importes sin I.V.A.||||||||",
        }));
    EXPECT_EQ(articulos, QList<double>({ 3, 0, -1, 3 }));

    EXPECT_EQ(libro.textoCelda(1, 1), QStringLiteral("     31/03/2026"));
    EXPECT_EQ(libro.textoCelda(3, 1), QStringLiteral("VENTAS X PLATOS FAMILIA"));
    EXPECT_TRUE(libro.formato(8, 1).centraSeleccion);
    // The heading font stands on H1, which holds no text.
    EXPECT_EQ(libro.formato(1, 8).color, LibroListado::kRojo);
    EXPECT_EQ(libro.formato(1, 8).puntos, 14);
    EXPECT_TRUE(libro.formato(8, 9).bordes);
    EXPECT_TRUE(libro.formato(8, 9).negrita);
    EXPECT_EQ(libro.anchos().at(3), 50);
    // Family row: A:B merged, C red 12 bold, A to F bordered; G is not.
    EXPECT_EQ(libro.combinadas(), std::vector<RangoLibro>({ { 11, 1, 11, 2 }, { 14, 1, 14, 2 } }));
    EXPECT_EQ(libro.formato(11, 3).color, LibroListado::kRojo);
    EXPECT_EQ(libro.formato(11, 3).puntos, 12);
    EXPECT_TRUE(libro.formato(11, 6).bordes);
    EXPECT_FALSE(libro.formato(11, 7).bordes);
    EXPECT_FALSE(libro.formato(9, 1).bordes);
    EXPECT_EQ(libro.formato(15, 1).color, LibroListado::kRojo);
    EXPECT_TRUE(libro.formato(15, 6).bordes);
}

TEST(LibroFamiliaArticulo, AnOuterLevelClosesFamiliesAndWritesBetweenThem)
{
    ListadoExcel libro(QStringLiteral("VentasPlatosFamiliaExcel"));
    LibroFamiliaArticulo hoja(libro);
    hoja.agrega(QStringLiteral("Bebidas"), QStringLiteral("Agua"), fila(2, "2", "0", "0", 5, 2));
    hoja.cierra();
    hoja.saltaFila();
    libro.texto(hoja.fila(), 1, QStringLiteral("TURNO: 1"));
    hoja.saltaFila();
    hoja.agrega(QStringLiteral("Bebidas"), QStringLiteral("Agua"), fila(1, "1", "0", "0", 5, 2));
    hoja.cierra();
    hoja.cierra(); // nothing open: nothing written
    hoja.totales();
    EXPECT_EQ(volcado(libro).mid(1),
        QStringList({
            "5|2|Agua|2|2.00|1.00|0.00|0.00|0.00",
            "||Familia: Bebidas|2|2.00|1.00|0.00||",
            "||||||||",
            "TURNO: 1||||||||",
            "5|2|Agua|1|1.00|1.00|0.00|0.00|0.00",
            "||Familia: Bebidas|1|1.00|1.00|0.00||",
            "Totales:|||3|3.00|1.00|0.00||",
            "Nota: Importes sin I.V.A.||||||||",
        }));
}

// The shift workbook's rule: the VAT figure divides the amount, with a discount or without,
// and never puts it back.
TEST(LibroFamiliaArticulo, WhatAWorkRowAddsNetOfItsFigure)
{
    const struct
    {
        const char *caso;
        double u;
        const char *total;
        double dto, f;
        const char *importe;
    } casos[] = {
        // 9,09 a unit net, 18,18 less 1,82.
        { "discount 10 at F 1.10", 2, "10", 10, 1.10, "16.36" },
        { "no discount at F 1.10", 2, "10", 0, 1.10, "18.18" },
        { "no discount at F 0.10, not rounded", 2, "10.0025", 0, 0.10, "20.005" },
        { "discount 10 at F 0.10", 2, "10.005", 10, 0.10, "18.02" },
        { "a return", -1, "2.20", 0, 1.10, "-2.00" },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const AporteLibro a
            = LibroFamiliaArticulo::aporteNeto(c.u, imp(c.total), c.dto, imp("0.333"), c.f, 7, 3);
        EXPECT_EQ(a.importe, imp(c.importe));
        EXPECT_EQ(a.coste,
            LibroFamiliaArticulo::aporte(c.u, imp(c.total), c.dto, imp("0.333"), c.f, 7, 3).coste);
        EXPECT_EQ(a.costeUnitario, imp("0.333"));
        EXPECT_EQ(a.codArticulo, 7);
    }
}

// The shift level: a new shift closes the family and writes its blue row after an empty row;
// a new family in the shift leaves an empty row; the last shift has no average and an empty
// row before the totals. Whole units round at every row, a half to the even.
TEST(LibroFamiliaArticulo, TheShiftLevel)
{
    ListadoExcel libro(QStringLiteral("ListaVentasxFamiliaExcelTurno"));
    LibroFamiliaArticulo hoja(libro);
    hoja.unidadesEnteras = true;
    hoja.nota(QStringLiteral("Nota: Importes sin IVA."));
    const QString m = QStringLiteral("Mañana"), t = QStringLiteral("Tarde");
    hoja.agrega(m, QStringLiteral("Bebidas"), QStringLiteral("Agua"), fila(1, "1", "0", "0", 5, 2));
    // 1 + 0.5 is 2, 2 + 0.5 stays 2.
    hoja.agrega(
        m, QStringLiteral("Bebidas"), QStringLiteral("Agua"), fila(0.5, "0.5", "0", "0", 5, 2));
    hoja.agrega(
        m, QStringLiteral("Bebidas"), QStringLiteral("Agua"), fila(0.5, "0.5", "0", "0", 5, 2));
    hoja.agrega(m, QStringLiteral("Carnes"), QStringLiteral("Agua"), fila(1, "4", "1", "1", 6, 1));
    // A shift whose units come to nothing: its amount as its average.
    hoja.agrega(t, QStringLiteral("Carnes"), QStringLiteral("Pollo"), fila(1, "3", "0", "0", 7, 1));
    hoja.agrega(
        t, QStringLiteral("Carnes"), QStringLiteral("Pollo"), fila(-1, "-2", "0", "0", 7, 1));
    hoja.agrega(QStringLiteral("Turno 3"), QStringLiteral("Carnes"), QStringLiteral("Pollo"),
        fila(2, "12.5", "0", "0", 7, 1));
    hoja.termina();
    EXPECT_EQ(volcado(libro).mid(1),
        QStringList({
            "5|2|Agua|2|2.00|1.00|0.00|0.00|0.00",
            "||Familia: Bebidas|2|2.00|1.00|0.00||",
            "||||||||",
            "6|1|Agua|1|4.00|4.00|1.00|1.00|0.25",
            "||Familia: Carnes|1|4.00|4.00|1.00||",
            "||||||||",
            "TURNO: Mañana|||3|6.00|2.00|||",
            "7|1|Pollo|0|1.00|1.00|0.00|0.00|0.00",
            "||Familia: Carnes|0|1.00|1.00|0.00||",
            "||||||||",
            "TURNO: Tarde|||0|1.00|1.00|||",
            "7|1|Pollo|2|12.50|6.25|0.00|0.00|0.00",
            "||Familia: Carnes|2|12.50|6.25|0.00||",
            "||||||||",
            "TURNO: Turno 3|||2|12.50||||",
            "||||||||",
            "Totales:|||5|19.50|3.90|1.00||",
            "Nota: Importes sin IVA.||||||||",
        }));
    // Shift rows: A:B merged, A blue 12 bold, A to F bordered.
    EXPECT_EQ(libro.formato(15, 1).color, LibroListado::kAzul);
    EXPECT_EQ(libro.formato(15, 1).puntos, 12);
    EXPECT_TRUE(libro.formato(15, 1).negrita);
    EXPECT_TRUE(libro.formato(15, 6).bordes);
    EXPECT_FALSE(libro.formato(15, 7).bordes);
    EXPECT_EQ(libro.combinadas().at(2), (RangoLibro { 15, 1, 15, 2 }));
    EXPECT_EQ(libro.celdas().at({ 23, 4 }).tipo, kuz::stats::TipoCelda::Numero);
}

} // namespace libro_familia_articulo_tests
