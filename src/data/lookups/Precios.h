#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"

#include <QVariant>

#include <array>

namespace kuz::platform {
class Db;
}

// Amounts of a product: base and tariff prices, the department's selling price, costs, set-menu
// supplement and the mixed-drink prices (from the product or from the department's drinks
// tariff in Tarifas_Escandallo). One product is keyed by family and code.
namespace kuz::data {

using platform::Importe;
using platform::Result;

// The pressed states of the sales screen's three tariff buttons, in the order 0, 1, 2.
using EstadoTarifas = std::array<bool, 3>;

Result<Importe> PrecioProducto(int idCategoria, int idProducto);
// Precio for tariff 0, Precio1 to Precio8 for tariffs 1 to 8, a Null as 0; any other tariff is
// a failure.
Result<Importe> PrecioProductoTarifa(int idCategoria, int idProducto, int tarifa);
// The tariff's column, or for tariff 0 the department's ProdPrecio1 column (0: Precio).
Result<Importe> PrecioProductoDpto(int idCategoria, int idProducto, int idDepartamento, int tarifa);
// The same on a given connection (a worker thread's, or inside its transaction).
Result<Importe> PrecioProductoDpto(
    platform::Db &db, int idCategoria, int idProducto, int idDepartamento, int tarifa);
// Coste_Copa when set, else PrecioCoste; 0 when lPrecioInvitacionCero is not "0".
Result<Importe> CosteCopaProducto(int idCategoria, int idProducto);
// The same rule over the product's PrecioCoste and Coste_Copa as read (`hayFila` false: the
// product has no row).
Result<Importe> CosteCopa(bool hayFila, const QVariant &precioCoste, const QVariant &costeCopa);
Result<Importe> PrecioCosteProducto(int idCategoria, int idProducto);
Result<Importe> SuplementoMenuProducto(int idCategoria, int idProducto);
Result<bool> SumaRefrescoCombinado(int idCategoria, int idProducto, int idDepartamento);
// The product's ImporteCombinado, or, where the department takes mixed-drink prices from its
// drinks tariff, the price of the first pressed tariff button (1: Precio1, 2: Precio2, none
// or 0: the tariff's Precio_Combinado).
Result<Importe> PrecioCombinado(
    int idCategoria, int idProducto, int idDepartamento, const EstadoTarifas &bTarifa);
// The serving units the department's drinks tariff prices, in the order shot, glass, bottle;
// 0 for a unit without a price or a product without a tariff row.
Result<std::array<Importe, 3>> PreciosUnidadesEscandallo(
    int idCategoria, int idProducto, int idDepartamento);
Result<Importe> PrecioCombinadoEspecial(int idCategoria, int idProducto, int idDepartamento);

} // namespace kuz::data
