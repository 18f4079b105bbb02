#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"

#include <QString>

#include <optional>
#include <vector>

// The serving units of a drink sold by the unit (Unidad_compra) and the prices that decide
// which of them a product offers in a department and what each one costs.
namespace kuz::data {

using platform::Importe;
using platform::Result;

struct UnidadCompra
{
    QString codigo; // CODUNIDAD
    QString descripcion;
    std::optional<int> orden;
    std::optional<int> cTexto;
    std::optional<int> cFondo;
    bool esCombinado = false;
    bool esChupito = false;
    bool esCopa = false;
    bool esBotella = false;
    bool esCombinadoEspecial = false;
};

// The kind that prices a unit: the first of its flags set, in this order.
enum class TipoUnidad { Ninguno, Combinado, Chupito, Copa, Botella, CombinadoEspecial };
TipoUnidad tipoUnidad(const UnidadCompra &unidad);

// The five prices of a product's drinks-tariff row; an empty price is 0.
struct PreciosEscandallo
{
    Importe chupito;
    Importe combinado;
    Importe combinadoEspecial;
    Importe copa;
    Importe botella;
};

// The number of unit buttons; a unit shows on the button of its Orden.
inline constexpr int kBotonesUnidad = 5;

// Whether a unit of that Orden is offered at those prices: 0 by the shot, 1 by either mixed
// drink, 2 by the glass, 3 by the bottle, 4 always; an empty or any other Orden never.
bool unidadOfrecida(std::optional<int> orden, const PreciosEscandallo &precios);

// Every unit, by Orden (a tie by code, so that the last of a button is always the same).
Result<std::vector<UnidadCompra>> UnidadesCompra();
// The unit of that code, or nothing when there is none.
Result<std::optional<UnidadCompra>> UnidadCompraCodigo(const QString &codigo);
// The product's drinks-tariff row in the department, or nothing when it has none.
Result<std::optional<PreciosEscandallo>> PreciosEscandalloProducto(
    int idCategoria, int idProducto, int idDepartamento);
// The price of a unit of that kind: from the department's drinks tariff when the department
// takes its drink prices from it, else the product's own column (ImporteCombinadoFijo for the
// special mixed drink); 0 without a row, for an empty value and for the other kinds.
Result<Importe> PrecioUnidadCompra(
    int idCategoria, int idProducto, int idDepartamento, TipoUnidad tipo);

} // namespace kuz::data
