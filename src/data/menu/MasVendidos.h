#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"

#include <QDate>
#include <QString>

#include <vector>

// The best sellers of the main window: the grid of a past day (TiraZ) and the top five of
// the current business day (Tira), both per department.
namespace kuz::data {

struct VentaProducto
{
    int Departamento = 0;
    int Codigo = 0;
    int Categoria = 0;
    QString Descripcion;
    double SumaDeUnidades = 0;
    platform::Importe Total; // units times price, summed
};

// Every product sold in `departamento` on the business day `fecha`, most units first.
platform::Result<std::vector<VentaProducto>> VentasDelDia(int departamento, const QDate &fecha);
// The five products with most units in the current business day's lines of `departamento`.
platform::Result<std::vector<VentaProducto>> MasVendidosHoy(int departamento);
// One entry of the best-sellers line: "Descripcion-<units> Uni.  ", the units as the terminal
// writes numbers ("3", "2,5").
QString EntradaMasVendido(const VentaProducto &v);

// What one activation of the main window shows: yesterday's grid and today's top five.
struct RefrescoMasVendidos
{
    std::vector<VentaProducto> grid;
    std::vector<VentaProducto> top;
};
platform::Result<RefrescoMasVendidos> LeeMasVendidos(int departamento, const QDate &ayer);

// The SQL condition that keeps the lines of table or view `t` that sell a product: neither the
// split's article (its parts and the divided table's offsets) nor the department's service
// charge. It reads `t`'s Departamento, Categoria and Codigo.
QString CondicionProductoVendido(const QString &t);

// The SQL of the two reads (the benchmark times them bare, as its floor).
const QString &SqlVentasDelDia();
const QString &SqlMasVendidosHoy();

} // namespace kuz::data
