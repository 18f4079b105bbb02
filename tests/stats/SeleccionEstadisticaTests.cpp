// The destination of a listing from the window's caption.
#include "stats/listado/SeleccionEstadistica.h"

#include <gtest/gtest.h>

namespace seleccion_estadistica_tests {

using namespace kuz::stats;
using Tipo = DestinoListado::Tipo;

// Checks how a caption becomes a kind, a printer name and the kept text. Two captions count only
// when they match exactly, case and spaces included; the others are printers, named by what
// precedes the first ";", or by the whole caption when nothing does.
TEST(SeleccionEstadistica, DestinationKindAndPrinterName)
{
    struct Caso
    {
        const char *caption;
        Tipo tipo;
        const char *impresora;
    };
    const Caso casos[] = {
        { "<< Por Pantalla >>", Tipo::Pantalla, "<< Por Pantalla >>" },
        { "<< Excel >>", Tipo::Libro, "<< Excel >>" },
        { "Caja;LPT1:", Tipo::Impresora, "Caja" },
        { "Caja;LPT1:;x", Tipo::Impresora, "Caja" },
        { "Caja", Tipo::Impresora, "Caja" },
        { ";LPT1:", Tipo::Impresora, ";LPT1:" }, // a ";" first names nothing before it
        { "<< por pantalla >>", Tipo::Impresora, "<< por pantalla >>" }, // exact text only
        { "<< Excel >> ", Tipo::Impresora, "<< Excel >> " },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caption);
        const DestinoListado d = DestinoListado::deTexto(QString::fromLatin1(c.caption));
        EXPECT_EQ(d.tipo, c.tipo);
        EXPECT_EQ(d.impresora, QString::fromLatin1(c.impresora));
        EXPECT_EQ(d.texto, QString::fromLatin1(c.caption));
    }
}

} // namespace seleccion_estadistica_tests
