#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "stats/listado/VentasPorTicket.h"

#include <QDate>
#include <QList>

#include <functional>
#include <optional>
#include <vector>

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// "VENTAS POR FECHA": per business day, the tickets, covers and amounts net of VAT (the whole
// payment, less the tips) with their food, drink and other parts net of the ticket discount,
// then the totals, the averages per ticket and per cover and the covers per day, as one
// unpaged text; for "<< Excel >>" the days as a workbook without totals. The ticked
// departments win over the range; every run asks whether to leave the invitation tickets out
// (those whose first method is one of the first department's invitation methods). With
// "x Articulo y Familia" only the lines of the ranges count, and the amount is their food and
// drink.
platform::Status ListVentasFechas(const SeleccionEstadistica &sel, ContextoListado &contexto);

namespace ventas_fechas_interno {

// One document as the listing reads it.
struct TicketFecha
{
    int departamento = 0;
    QDate fecha;
    qint64 comensales = 0;
    platform::Importe comida;
    platform::Importe bebida;
    platform::Importe otros;
    platform::Importe total;
    double dto = 0;
    platform::Importe tips;
    // The parts as charged, where the charge stored every line's share (CobradoLeido).
    std::optional<platform::Importe> comidaCobrada, bebidaCobrada, otrosCobrado;
    std::optional<platform::Importe> pagado; // the slots as paid, with VAT, where stored
};

// The columns read after the document's keys (the benchmark's floor reads them bare).
QList<ColumnaTicket> columnas(bool porArticuloFamilia);

// The documents of `sel`, the invitations left out when asked: the selection's conditions
// (refused with a Spanish reason), the department's invitation codes, the question.
platform::Result<VentasPorTicket> consulta(const SeleccionEstadistica &sel);

// Called after the question, before the documents are read (a test runs another terminal's
// listing there).
extern std::function<void()> antesDeLeer;

} // namespace ventas_fechas_interno

} // namespace kuz::stats
