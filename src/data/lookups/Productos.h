#pragma once

#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

// Product questions, one query on Productos (or the rows hanging from a product in Nexo and
// Combos) per call. A product is keyed by its family (IdCategoria) and its code (IdProducto);
// the readers marked "product first" take the code before the family.
namespace kuz::data {

using platform::Result;

Result<bool> ProductoNoImprimir(int idCategoria, int idProducto);
Result<bool> ProductoResaltaTicket(int idCategoria, int idProducto);
Result<bool> ObligaDescripcionProducto(int idCategoria, int idProducto);
Result<bool> EsPrecioLibre(int idCategoria, int idProducto);
Result<bool> EsProductoAgrupado(int idCategoria, int idProducto);
Result<bool> EsUnidadCompra(int idCategoria, int idProducto);
Result<bool> EsProductoGrupoArticulos(int idCategoria, int idProducto);
Result<bool> ActivoSelecTarifasProducto(int idProducto, int idCategoria); // product first
Result<bool> CargaPlatosMenuProducto(int idCategoria, int idProducto);
Result<bool> EsProductoCombinadoEspecial(int idProducto, int idCategoria); // product first
// Family and product as the caller holds them: numbers or texts holding the codes.
Result<bool> EsDescripcionLibre(const QVariant &idCategoria, const QVariant &idProducto);
Result<bool> EsProductoPlatoMenu(int idProducto, int idCategoria); // product first

// False for a missing product and after any failure of the read (the product can then be
// booked). A lost connection is reopened (never inside an open transaction); only a failed
// reopening is reported.
Result<bool> ProductoDesactivado(int idProducto, int idCategoria); // product first

Result<QString> DescripcionProducto(int idCategoria, int idProducto);
// The description in the kitchen-order language of lImprimeComandaIdiomas: "1" English,
// "2" French, "3" German; a Null translation falls back to the Spanish text.
Result<QString> DescripcionProductoIdioma(int idCategoria, int idProducto);
// "Comida", "Bebida", "Com/Beb" or "".
Result<QString> TipoProductoTexto(int idCategoria, int idProducto);
// The same text of a product's Tipo as read (Null: empty).
QString TextoTipoProducto(const QVariant &tipo);
Result<QString> ImagenProducto(int idCategoria, int idProducto);
// DptoDest when the product is grouped, else -1.
Result<int> DptoDestinoAgrupado(int idCategoria, int idProducto);
Result<QString> DptoDestinoProducto(int idCategoria, int idProducto);

// The share of a line's amount that counts as food, drink and other (0 to 1).
enum class ParteProducto { Comida, Bebida, Otros };
// The share rule of the three readers below over a product's Tipo and the stored percentage of
// that part, for callers that read the product themselves (joined with their lines). A Null
// or invalid Tipo (no product row) gives 0; a mixed product with an empty percentage fails.
Result<double> FraccionDeParte(
    ParteProducto parte, const QVariant &tipo, const QVariant &porcentaje);
// The same with the percentage read only where the rule takes it (a mixed product).
Result<double> FraccionDeParte(
    ParteProducto parte, const QVariant &tipo, const std::function<QVariant()> &porcentaje);
// What a product holds of food and of drink (FraccionDeParte), its row read once; 0 and 0 for
// a product that does not exist.
struct PartesProducto
{
    double comida = 0;
    double bebida = 0;
};
Result<PartesProducto> PartesDeProducto(int idCategoria, int idProducto);
Result<double> FraccionComida(int idCategoria, int idProducto);
Result<double> FraccionBebida(int idCategoria, int idProducto);
Result<double> FraccionOtros(int idCategoria, int idProducto);
// The stored percentages over 100 whatever the type; 0 for a value not above 0.
Result<double> PorComidaProducto(int idCategoria, int idProducto);
Result<double> PorBebidaProducto(int idCategoria, int idProducto);
Result<double> PorOtrosProducto(int idCategoria, int idProducto);

Result<bool> ExisteProducto(int idCategoria, int idProducto);
// The product exists and has components in Nexo.
Result<bool> TieneNexoProducto(int idCategoria, int idProducto);
Result<bool> ExisteNexo(int idCategoria, int idProducto);
Result<bool> EsProductoCombo(int idCategoria, int idProducto);
// The product's own EsCombo flag (false without a row).
Result<bool> ProductoEsCombo(int idCategoria, int idProducto);
// The kitchen course of a family or of a product (OrdenPlatoCocina); 0 without a row or value.
Result<int> OrdenPlatoCategoria(int idCategoria);
Result<int> OrdenPlatoProducto(int idCategoria, int idProducto);
Result<bool> EsComboAutomatico(int idCategoria, int idProducto);
// The first product (by family and code) whose CodigoBarras is the code trimmed; none when no
// product has it.
struct ProductoCodigo
{
    int idCategoria = 0;
    int idProducto = 0;
};
Result<std::optional<ProductoCodigo>> ProductoCodigoBarras(const QString &codigo);
// The product offers attributes (rows in Atributos).
Result<bool> TieneAtributos(int idCategoria, int idProducto);
// How many dishes the product's attributes may choose (Productos.LimitePlatos); 0 without one.
Result<int> LimitePlatosProducto(int idCategoria, int idProducto);

// The tables a booking reads and never writes: a press of a product key or of the search reads
// them under one data::lectura::LecturasRepetidas, so that its readers ask each fact once.
const QStringList &TablasReserva();
// Under such a scope, reads now in one statement the product's columns a press reads, whether
// it has combined options (Nexo), combo rows and attributes, and its family's course, so that
// the press's readers of them are answered with no query of their own. Nothing without a scope; a
// failed reading, or a product that does not exist, leaves the readers to their own queries.
void PrecargaProductoReserva(int idCategoria, int idProducto);
// The same with the department's columns a press reads, in the one statement: a booking's two
// readings in one round trip.
void PrecargaReserva(int idDepartamento, int idCategoria, int idProducto);
// That statement, for a caller that sends it with others, and what it keeps of its rows.
platform::Db::Read LecturaPrecargaReserva(int idDepartamento, int idCategoria, int idProducto);
void PrecargaReserva(
    int idDepartamento, int idCategoria, int idProducto, const platform::Rows &filas);
// The family's colours: its IdCategoria, CFondo and CTexto; nullopt without a family row. The
// product reading above answers it for the product's family.
Result<std::optional<QSqlRecord>> ColoresFamilia(int idCategoria);

// The largest product code of the family plus 1; a family without products is a failure.
Result<int> SiguienteIdProducto(int idCategoria);

} // namespace kuz::data
