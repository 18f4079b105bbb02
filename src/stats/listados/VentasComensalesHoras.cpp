/*
 * Writes the tables, covers and amounts of each hour as a text, from the same reading and grouping
 * as the workbook form. The documents are read first, porHoras then groups them and calls back
 * once per hour with a line to write, and the totals it returns feed the summary that closes the
 * text. A workbook destination is handed over before anything is read.
 */
#include "stats/listados/VentasComensalesHoras.h"

#include "stats/listado/ContextoListado.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listado/ResumenComensales.h"
#include "stats/listado/SeleccionEstadistica.h"
#include "stats/listados/VentasComensalesHorasExcel.h"

namespace kuz::stats {

using platform::Status;

namespace {

using namespace comensales_horas_interno;

const QString kTitulo = QStringLiteral("VENTAS POR COMENSALES Y HORAS");

QByteArray lineaHora(int hora, const CifrasComensales &c)
{
    return QByteArray("     ") + ListadoTexto::texto(etiquetaHora(hora)) + ":  "
        + ListadoTexto::fila(0, ResumenComensales::campos(c));
}

} // namespace

Status VentasComensalesHoras(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    if (sel.destino.tipo == DestinoListado::Tipo::Libro)
        return VentasComensalesHorasExcel(sel, contexto);
    using C = CampoEstadistica;
    const auto leidos
        = documentos(sel, C::ListaDepartamentos | C::RangoDepartamentos | C::Periodo, contexto);
    if (!leidos.ok())
        return Status::failureOf(leidos);
    // `documentos` has already given the no-data notice, so the run just ends.
    if (leidos->empty())
        return {};
    ListadoTexto &texto = contexto.texto(kTitulo, false);
    const auto fit = [](const char *t) {
        return ListadoTexto::fit(QString::fromLatin1(t), QStringLiteral("D"), 11);
    };
    texto.columnas(ListadoTexto::fila(0,
                       { QByteArray("      Hora   ") + fit("Mesas"), fit("PAX's"), fit("Euros."),
                           fit("Comida"), fit("Bebida") }),
        5, 70);
    // The headings must be out before porHoras runs, since its callback writes the hour lines
    // straight into the text.
    texto.cabecera();
    const auto totales = porHoras(*leidos, contexto,
        [&](int hora, const CifrasComensales &c) { texto.linea(lineaHora(hora, c)); });
    if (!totales.ok())
        return Status::failureOf(totales);
    ResumenComensales(*totales, sel.fechaIni.value_or(QDate()), sel.fechaFin.value_or(QDate()))
        .escribe(texto);
    return texto.entrega();
}

} // namespace kuz::stats
