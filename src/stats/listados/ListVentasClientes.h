#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "stats/listado/CondicionEstadistica.h"

#include <QDate>
#include <QString>

#include <vector>

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// "Listado Ventas x Cliente": the closed tickets of the department range and the period whose
// customer is in Clientes and whose first slot's method exists in the ticket's department,
// one line each with its amount with VAT, grouped by customer with a subtotal each and the
// totals. "<< Excel >>" gives the workbook instead.
platform::Status ListVentasClientes(const SeleccionEstadistica &sel, ContextoListado &contexto);

namespace ventas_clientes_interno {

// One ticket of a customer: the five slots as charged, with VAT as stored; the slots stored
// without it (older records) net of VAT, times the department's VAT multiplier, rounded to
// cents.
struct TiquetCliente
{
    int cliente = 0;
    QString nombre;
    int departamento = 0;
    QDate fecha;
    platform::Importe importe; // read: the slots stored without VAT, net
    QString pago; // the first slot's method
    platform::Importe bruto; // read: the slots stored with VAT
};

// The statement over `condicion` (on TiraZ's department and business date).
QString sentencia(const CondicionSql &condicion);
// The multiplier of a VAT figure: the figure itself above 1 (a factor), else 1 plus it.
double multiplicador(double iva);
// The tickets of the selection, by customer, business date and ticket; a box that is no
// number or an end date before the start is refused with a Spanish reason.
platform::Result<std::vector<TiquetCliente>> lee(
    const SeleccionEstadistica &sel, ContextoListado &contexto);

} // namespace ventas_clientes_interno

} // namespace kuz::stats
