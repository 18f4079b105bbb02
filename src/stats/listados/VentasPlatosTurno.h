#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "stats/listado/ListadoFamiliaArticulo.h"

#include <QString>

#include <optional>

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// "Ventas por Platos (Turnos)": the dishes sold in the selection by shift and family, with
// units, amount as charged (less the ticket's discount) net of VAT (by the first line's
// department), average, cost, unit cost and ratio; a block per family, a total per shift, the
// totals and the note. For "<< Excel >>" the workbook of dish sales by family instead.
// "x Articulo y Familia" with both code boxes empty fills them with "0" and "9999999" in the
// window.
platform::Status VentasPlatosTurno(const SeleccionEstadistica &sel, ContextoListado &contexto);

namespace platos_turno_interno {

// Sold lines of equal values, as the listing reads them.
struct LineaTurno
{
    QString turno;
    std::optional<int> orden; // the family's display order
    QString familia;
    QString descripcion;
    std::optional<QString> desc; // the line's own text
    int departamento = 0;
    double unidades = 0;
    platform::Importe miTotal;
    std::optional<platform::Importe> precioCoste;
    QString moneda;
    qint64 lineas = 1;
    double dto = 0; // the ticket's discount, per cent
    std::optional<platform::Importe> cobrado; // one line as charged, where stored
};

// What one of those lines adds to its dish at VAT factor `f`: units, amount, cost and, when
// it has one, its unit cost. A line without cost price adds no cost and keeps the dish's.
struct CifrasTurno
{
    platform::Importe unidades;
    platform::Importe importe;
    platform::Importe coste;
    std::optional<platform::Importe> costeUnidad;
};
CifrasTurno cifras(const LineaTurno &linea, double f);

// The listing's body: its fields, the shift and family levels.
FormatoFamiliaArticulo formato();

// The columns of the listing's statement and what follows its condition (the benchmark's
// floor reads them bare).
extern const QString kColumnas;
extern const QString kGrupo;

} // namespace platos_turno_interno

} // namespace kuz::stats
