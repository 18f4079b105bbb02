/*
 * Sorts a destination caption into screen, workbook or printer; one equal to neither constant
 * keeps the default Impresora, and impresora is filled for all three.
 */
#include "stats/listado/SeleccionEstadistica.h"

#include "printing/DestinosListado.h"

namespace kuz::stats {

DestinoListado DestinoListado::deTexto(const QString &caption)
{
    DestinoListado d;
    d.texto = caption;
    if (caption == printing::kPorPantalla)
        d.tipo = Tipo::Pantalla;
    else if (caption == printing::kExcel)
        d.tipo = Tipo::Libro;
    d.impresora = printing::ImpresoraListado(caption);
    return d;
}

} // namespace kuz::stats
