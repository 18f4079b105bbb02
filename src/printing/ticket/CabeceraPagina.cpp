/*
 * Prints a row of bold labels with plain values at the x positions of a layout, then an optional
 * second row for table and date.
 */
#include "printing/ticket/CabeceraPagina.h"

#include "printing/page/ImpresionPagina.h"
#include "printing/ticket/TextoTicketFinal.h"

namespace kuz::printing::ticket {

void DibujaLineasCabecera(
    DispositivoPagina &d, const PosicionesCabeceraPagina &pos, const ValoresCabeceraPagina &v)
{
    // The label never advances, so its value lands on the same line; only the last pair of a row
    // passes true. The device is left with a non-bold font, whatever it had before.
    const auto par
        = [&](const char *etiqueta, double xEtiqueta, double x, const QString &valor, bool avanza) {
              FuentePagina f = d.fuente();
              f.negrita = true;
              d.setFuente(f);
              ImprimeTexto(d, texto::TQ(QString::fromUtf8(etiqueta)), QString(), xEtiqueta, false);
              f.negrita = false;
              d.setFuente(f);
              ImprimeTexto(d, valor, QString(), x, avanza);
          };
    par(pos.tiquet, 0, pos.xNumero, v.numero, false);
    par(pos.camarero, pos.xEtiquetaCamarero, pos.xCamarero, v.camarero, false);
    par(pos.comensales, pos.xEtiquetaComensales, pos.xComensales, v.comensales, true);
    if (!v.lineaMesa)
        return;
    par("Mesa:", 0, 1.5, v.mesa, false);
    par("Fecha:", pos.xEtiquetaFecha, pos.xFecha, v.fecha, true);
}

} // namespace kuz::printing::ticket
