#include "stats/listado/SeleccionEstadistica.h"

#include "printing/EnvioImpresora.h"

namespace kuz::stats {

DestinoListado DestinoListado::deTexto(const QString &caption)
{
    DestinoListado d;
    d.texto = caption;
    if (caption == printing::kPorPantalla)
        d.tipo = Tipo::Pantalla;
    else if (caption == printing::kExcel)
        d.tipo = Tipo::Libro;
    // A caption that begins with ";" has no device name before it: it is the name itself.
    d.impresora = caption.indexOf(u';') > 0 ? printing::DispositivoImpresora(caption) : caption;
    return d;
}

} // namespace kuz::stats
