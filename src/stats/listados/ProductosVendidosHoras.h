#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "stats/listado/CondicionEstadistica.h"
#include "stats/listado/NetoLineas.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <QtGlobal>

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// "Productos Vendidos por Horas": every closed line of the departments, days and hours chosen,
// by hour and ticket, with its stored values (VAT included where they include it), and the
// totals net of VAT by each line's department. For "<< Excel >>" the workbook instead. Both
// empty the two hour boxes once the selection is read.
platform::Status ProductosVendidosHoras(const SeleccionEstadistica &sel, ContextoListado &contexto);
// The workbook "VENTAS x ARTICULO x HORAS": the same lines by calendar date, hour and ticket,
// with the business date; the totals and the note.
platform::Status ProductosVendidosHorasExcel(
    const SeleccionEstadistica &sel, ContextoListado &contexto);

namespace productos_horas_interno {

// One line as both forms read it.
struct LineaHora
{
    int departamento = 0;
    QDate fechaHotel;
    QTime hora;
    QString tiquet;
    QString mesa;
    QString descripcion;
    double unidades = 0;
    platform::Importe importe; // one unit
    platform::Importe miComida;
    platform::Importe miBebida;
    double dto = 0; // the ticket's discount, per cent
    // The line and its parts as charged, where the charge stored its share (CobradoLeido).
    std::optional<platform::Importe> cobrado, comidaCobrada, bebidaCobrada;
};

// The running totals: units whole (a half to the even one, on the running sum), amounts as
// charged (less the ticket's discount) net of VAT over the lines so far, rounded once
// (NetoLineas), food and drink part of the amount.
struct TotalesHora
{
    qint64 unidades = 0;
    platform::Importe importe;
    platform::Importe comida;
    platform::Importe bebida;

    // A line at its department's VAT figure `f`: less its discount, divided by `f` when above 1.
    void anade(const LineaHora &l, double f);

private:
    NetoLineas m_netos; // food, drink and the rest
};

// The columns the listings read.
extern const QString kColumnas;
// The bound statement of the selection, by hour and ticket or (porFecha) by calendar date
// first; the benchmark's floor reads it bare. A box that is no number or hour is refused.
platform::Result<CondicionSql> Sentencia(const SeleccionEstadistica &sel, bool porFecha);

} // namespace productos_horas_interno

} // namespace kuz::stats
