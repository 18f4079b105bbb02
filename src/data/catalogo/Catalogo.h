#pragma once

#include "data/catalogo/FichaProducto.h"

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>

#include <array>

// The data side of the families and products windows. Every refusal and failure is a Status or
// Result whose error() is the notice to show and whose code() is the notice's caption ("Error
// de código", "Error: " and the driver's number...). Nothing is written by a refused call.
namespace kuz::data {

// ---- The boxes of the catalogue windows, read before anything is saved ----

// A family or product code: a whole number, else "El código ha de ser numérico y es
// obligatorio..." ("Error de código").
platform::Result<int> LeeCodigoCatalogo(const QString &texto);

// The description without its line breaks; blank or only line breaks is refused with "La
// Descripción es obligatoria..." ("Error en la Descripción").
platform::Result<QString> LeeDescripcionCatalogo(const QString &texto);

// An amount box: one "," or "." as decimal mark, no grouping, blanks around; empty is 0. Any
// other text is refused with "Importe no válido: " + the box's caption ("Error").
platform::Result<platform::Importe> LeeImporteCasilla(const QString &texto, const QString &rotulo);

// The "Porcentaje" split of a product, each box an amount rounded to hundredths; empty is 0.
struct PorcentajesTipo
{
    platform::Importe comida, bebida, otros;
};
enum class CasillaPorcentaje { Ninguna, Comida, Bebida, Otros };
// A box outside 0..100 (or not a number) is refused with "Error en el porcentaje de Comida..."
// (Bebida, Otros; "Error") and names that box in `foco`; boxes whose exact sum is not 100 with
// "Error en el porcentaje, revise los porcentajes ..." and `foco` Ninguna.
platform::Result<PorcentajesTipo> LeePorcentajes(const QString &comida, const QString &bebida,
    const QString &otros, CasillaPorcentaje *foco = nullptr);

// ---- Products ----

enum class ModoFicha { Alta, Modificacion };

// One drink tariff row of a product in a department.
struct TarifaEscandallo
{
    platform::Importe chupito {}, combinado {}, copa {}, botella {}, combinadoEspecial {};
    bool sumaRefresco = false;
    friend bool operator==(const TarifaEscandallo &, const TarifaEscandallo &) = default;
};

// Saves the product in one transaction: its row (Fecha_Alta set by the insert and kept by a
// change, Fecha_Modificado today), its tariff row for `departamentoTarifa`, the log row "ALTA
// ARTICULO: " / "MODIFICADO ARTICULO: " + code + "/" + family for `camarero`, and the
// 'PRODUCTOS' stamp. A new product needs its family ("La familia N ya no existe...") and a
// free code ("El código N ya existe..."); a change needs its row ("El artículo N ya no
// existe..."), all "Error de código". A failure writes nothing.
platform::Status GuardaProducto(platform::Db &db, const FichaProducto &ficha, ModoFicha modo,
    int camarero, const TarifaEscandallo &tarifa, int departamentoTarifa);

// The change stamp of `tabla` ("PRODUCTOS", "CATEGORIAS") in Actu_Tablas, by which the other
// terminals know to read the table again.
platform::Result<int> SellaTabla(platform::Db &db, const QString &tabla);

// Deletes product `producto` of `familia` with its panel buttons, in one transaction with the
// log row "BORRADO ARTICULO: " + code + "/" + family for `camarero` and the 'PRODUCTOS' stamp: a
// failure leaves neither the log row nor a half deletion. Its history lines stay.
platform::Status BorraProducto(platform::Db &db, int familia, int producto, int camarero);

// The kitchen settings of the product card, for the whole family.
struct CocinaFamilia
{
    bool imprimeCocina = false;
    bool enviaPredCocina = false;
    std::array<QString, 9> impresoras {}; // Impresora1 .. Impresora9; empty for none
};
// Copies them onto every product of `familia`, in one transaction: Impresora1 and Impresora2
// empty are Null, the others the empty text.
platform::Status AplicaCocinaFamilia(platform::Db &db, int familia, const CocinaFamilia &cocina);

// The product's information text, written at once whatever the window's mode; a product that
// has no row any more is refused ("El artículo N ya no existe...").
platform::Status GrabaInfoPlato(platform::Db &db, int familia, int producto, const QString &texto);

// Moves product `producto` of `familia` into the family `destino` (its text as typed), with its
// panel buttons and its history lines (TiraZ), in one transaction; open lines and the day's
// Tira keep the old family. False, nothing written, for an empty destination, a family that
// does not exist (read locked in the move's transaction) or one that already has the code.
platform::Result<bool> TraspasaProducto(
    platform::Db &db, int familia, int producto, const QString &destino);

// The code proposed for a new product of the family: when the window's list of the family is
// not empty, the highest code of its products plus one, hidden ones included; else (or when the
// family has no product left) the family code followed by "01".
platform::Result<int> PropuestaCodigoProducto(int idCategoria, bool listaVacia);

// ---- Drink tariffs ----

// The tariff row of the product for the department; zeros and no mixer when there is none.
platform::Result<TarifaEscandallo> CargaTarifasEscandallo(
    platform::Db &db, int idCategoria, int idProducto, int departamento);

// Writes the row of that key, inserting or replacing it: one row per key on any race.
platform::Status GrabaTarifasEscandallo(platform::Db &db, int idCategoria, int idProducto,
    int departamento, const TarifaEscandallo &tarifa);

// The tariff written for every product of the family (hidden and withdrawn ones too) and for
// `idProducto` itself, saved or not, in one transaction.
platform::Status AplicaTarifaFamilia(platform::Db &db, int idCategoria, int idProducto,
    int departamento, const TarifaEscandallo &tarifa);

// Every product of the family gets the tariff with its own sale price of the department's
// first tariff (`Precio` + `ProdPrecio1`, `Precio` for 0 or no department; Null writes 0) as
// the mixed-drink price, in one transaction.
platform::Status CopiaTarifaVentaACombinado(
    platform::Db &db, int idCategoria, int departamento, const TarifaEscandallo &tarifa);

// ---- Families ----

// The family sheet as the families window saves it.
struct FichaCategoria
{
    int idCategoria = 0;
    QString descripcion;
    int cTexto = 0;
    // The sample's stored background: a palette number, or "r,g,b" for a custom colour.
    QString fondo = QStringLiteral("15");
    std::array<QString, 4> impresoras;
    int ordenPlatoCocina = 0;
    int dptoProduccion = 0;
};

// The settings a save may push onto every product of the family.
struct CambiosFamilia
{
    bool unidadCompra = false; // Unidad_Compra := preguntaUnidad
    bool preguntaUnidad = false;
    bool aplicaATodos = false; // printers named, DptoDest, ActivoSelecTarifas, OrdenPlatoCocina
    bool selecTarifas = false;
    bool cambiaTipo = false; // by `tipo`: "Comida", "Bebida" or "Otros" (with the percentages)
    QString tipo;
    PorcentajesTipo porcentajes;
    bool noEnviaConsumos = false;
};

// Saves the family, the chosen product updates (one statement each) and the 'CATEGORIAS' stamp
// in one transaction. A new family's code taken meanwhile is "El código N ya existe..." and a
// changed family gone is "La familia N ya no existe..." (both "Error de código"); a colour text
// other than a palette number or three numbers 0-255 is refused ("Error").
platform::Status GuardaCategoria(
    platform::Db &db, const FichaCategoria &ficha, ModoFicha modo, const CambiosFamilia &cambios);

// Deletes the family unless it has products: "No puede eliminar esta categoría ya que tiene
// productos asociados..." ("Error de Integridad"). The family row is locked first, so that no
// product can be added to it meanwhile.
platform::Status EliminaCategoria(platform::Db &db, int idCategoria);

} // namespace kuz::data
