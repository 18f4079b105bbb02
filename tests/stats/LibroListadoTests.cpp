// The shared layout steps of a workbook listing, over the calls a workbook receives.
#include "stats/listado/LibroListado.h"

#include "stats/ContextoGrabado.h"

#include <gtest/gtest.h>

namespace libro_listado_tests {

using namespace kuz;
using namespace kuz::stats;

// The recorder appends one line per call to llamadas, so the one comparison at the end fixes the
// order of the calls as well as their arguments: reordering two steps inside a layout method fails
// the test even if the sheet would look the same.
TEST(LibroListadoLayout, HeaderHeadingsGroupAndTotalsRows)
{
    QStringList llamadas;
    prueba::LibroGrabado libro(llamadas);
    // Rows 4 and 7 get no text. The date goes in as text behind five spaces, and the open-ended
    // period keeps its trailing "al: ".
    libro.cabecera({ QDate(2026, 12, 1), QStringLiteral("LISTADO DE DESCUENTOS x SEGMENTO"),
        QStringLiteral("Dpto  Del: Bar al: Bar"), QStringLiteral("Fecha Del: 01/03/2026 al: "),
        8 });
    libro.encabezados({ QStringLiteral("Tiquet"), QStringLiteral("Fecha"), QStringLiteral("Total"),
                          QStringLiteral("Tipo Dto"), QStringLiteral("Total Dto") },
        5);
    // The 6 is the last bordered column, while the merge stays on the first two. No text is
    // written here, unlike the totals row, which brings its own label.
    libro.filaGrupo(9, 6, LibroListado::kAzul);
    libro.filaTotales(10, 6);
    libro.notaSinIva(11);
    // Colours are recorded as plain numbers with red in the low byte: 255 is red, 16711680 (255 *
    // 65536) is blue.
    EXPECT_EQ(llamadas,
        (QStringList {
            QStringLiteral("texto 1,1      01/12/2026"),
            QStringLiteral("texto 2,1 ESTADISTICA"),
            QStringLiteral("texto 3,1 LISTADO DE DESCUENTOS x SEGMENTO"),
            QStringLiteral("texto 5,1 Dpto  Del: Bar al: Bar"),
            QStringLiteral("texto 6,1 Fecha Del: 01/03/2026 al: "),
            QStringLiteral("centra 1,1:8,1"),
            QStringLiteral("fuente 1,8 255 14 negrita"),
            QStringLiteral("bordes 8,1:8,5"),
            QStringLiteral("texto 8,1 Tiquet"),
            QStringLiteral("texto 8,2 Fecha"),
            QStringLiteral("texto 8,3 Total"),
            QStringLiteral("texto 8,4 Tipo Dto"),
            QStringLiteral("texto 8,5 Total Dto"),
            QStringLiteral("combina 9,1:9,2"),
            QStringLiteral("fuente 9,1 16711680 12 negrita"),
            QStringLiteral("bordes 9,1:9,6"),
            QStringLiteral("fuente 10,1 255 12 negrita"),
            QStringLiteral("bordes 10,1:10,6"),
            QStringLiteral("texto 10,1 Totales:"),
            QStringLiteral("texto 11,1 Nota: Importes sin I.V.A."),
        }));
}

TEST(LibroListadoLayout, AmountsAreTextWithAPoint)
{
    using platform::Importe;
    // Halves round away from zero on both sides: 0,005 gives 0.01 and -0,005 gives -0.01.
    // Thousands get no separator.
    const struct
    {
        const char *importe;
        const char *texto;
    } casos[] = {
        { "987,5", "987.50" },
        { "0", "0.00" },
        { "0,005", "0.01" },
        { "-0,005", "-0.01" },
        { "1234567,891", "1234567.89" },
    };
    for (const auto &c : casos)
        EXPECT_EQ(LibroListado::textoImporte(*Importe::fromText(QString::fromLatin1(c.importe))),
            QString::fromLatin1(c.texto));
    const Importe suma
        = *Importe::fromText(QStringLiteral("0.10")) + *Importe::fromText(QStringLiteral("0.20"));
    EXPECT_EQ(LibroListado::textoImporte(suma), QStringLiteral("0.30"));
}

} // namespace libro_listado_tests
