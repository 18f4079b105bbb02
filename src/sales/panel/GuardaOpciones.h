#pragma once

#include "dialogs/PaletaColores.h"
#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "sales/panel/ArraysBotones.h"
#include "sales/panel/PanelVentana.h"

#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace kuz::platform {
class Db;
}

// The writers of the option page: a product's Atributos, Nexo and Grupos_Articulos rows as an
// editor saves them, and the saved templates. The readers are in OpcionesPanel.h.
namespace kuz::sales::panel {

enum class TablaPagina { Atributos, Nexo, GruposArticulos };

// One non-empty button of an editor's page as a save writes it.
struct BotonGuardado
{
    int posicion = 0; // 0..55: IdCodAtributo / Orden
    int categoria = 0; // the product behind the button (Categoria)
    int producto = 0; // (Codigo)
    QString descripcion; // caption as shown
    int fondo = -1; // palette tag; -1 = empty tag (the writer applies the default)
    int texto = -1;
    platform::Importe precio; // Atributos only
    bool descLibre = false; // Atributos only
};

struct PaginaGuardada
{
    TablaPagina tabla = TablaPagina::Atributos;
    int idCategoria = 0; // the product being configured
    int idProducto = 0;
    std::vector<BotonGuardado> botones; // only non-empty buttons, any order; the writer orders them
    int fondoVacio = 9; // default for an empty background tag: 9 frmAtrib, 1 frmMenu
    int textoVacio = 10; // default for an empty text tag
    std::optional<int> corteDescripcion; // 50 in frmMenu (cut), none in frmAtrib
    bool ordenAtributos = false; // frmMenu also writes the position into Atributos.Orden
};

enum class CopiaFamilia {
    No,
    // frmAtrib: every product of the family gets exactly the same rows (Precio, DescLibre too)
    Identica,
    // frmMenu: rows without Precio/DescLibre (table defaults); in Nexo the whole caption;
    // every product of the family marked Compuesto = 1
    Menu,
};

// The last button a Nexo or Grupos_Articulos page keeps; 40 to 55 are shown but not saved.
constexpr int kUltimoBotonComposicion = 39;

// One Transaction: delete the product's rows of the table, insert its rows; with a family
// copy delete every row of the family and insert the rows for each product of the family
// (Productos rows of IdCategoria, hidden included). Failure rolls back everything; the error
// text is the database's description. Inside a transaction already open on `db` the save is
// part of it (so are the template writers below).
platform::Status GuardaPaginaOpciones(
    platform::Db &db, const PaginaGuardada &p, CopiaFamilia copia);

// Templates (Plantillas/PlantillaAtributos, PlantillaCombinados/ProductosPlantillaCombinados).
enum class TipoPlantilla { Atributos /* "Atributos" and "Grupos" */, Combinados };
TipoPlantilla tipoPlantillaActual(); // from cTipoPlantilla

struct PlantillaGuardada
{
    TipoPlantilla tipo = TipoPlantilla::Atributos;
    QString nombre;
    bool maestra = false; // CheckMaestra (attribute kind)
    // The editor's sample colours as full colour values 0xRRGGBB (attribute kind; the combined
    // kind always stores 15/1).
    int cFondo = 15, cTexto = 1;
    int idCategoria = 0, idProducto = 0; // combined kind: the page's product (cCate, cCódigoC)
    std::vector<BotonGuardado> botones; // empty tags -> defaults 9/10 (frmAtrib) or 1/10 (frmMenu)
    int fondoVacio = 9, textoVacio = 10;
};

// One row of a template list: `clave` is what CargaBotonesPlantilla takes (the number of an
// attribute template, the name of a combined one).
struct FilaPlantilla
{
    QVariant clave;
    QString descripcion;
    bool maestra = false;
};

// Failure code of GuardaPlantilla when the name is taken (another terminal saved it meanwhile).
inline const QString kPlantillaExistente = QStringLiteral("PLANTILLA_EXISTENTE");

// The templates of a kind by their key.
platform::Result<std::vector<FilaPlantilla>> ListaPlantillas(platform::Db &db, TipoPlantilla tipo);
platform::Result<bool> ExistePlantilla(platform::Db &db, TipoPlantilla tipo, const QString &nombre);
// One Transaction: with `sustituye` the template of that name (header and buttons) is deleted
// first; a new header through Db::insertReturning; one row per button. A unique-name clash
// (another terminal saved the same name meanwhile) returns a failure with code
// kPlantillaExistente (the dialog then asks to replace).
platform::Status GuardaPlantilla(platform::Db &db, const PlantillaGuardada &p, bool sustituye);
// The template of that name and its buttons, in one Transaction.
platform::Status BorraPlantilla(platform::Db &db, TipoPlantilla tipo, const QString &nombre);

// The page a template dialog reads or lays a template onto: the window that opened the dialog,
// which is the only editor page that exists while the dialog is modal.
class EditorPagina
{
public:
    virtual ~EditorPagina() = default;
    // bBoton/lBoton 0..55, for LimpiaBotones and CargaBotonesPlantilla.
    virtual ControlesPanel controlesPagina() const = 0;
    // The non-empty buttons with the identity arrays of the editor's mode (OpcionSel* for
    // options and groups, Opcion* for combined drinks), tags as they stand (-1 when empty).
    virtual std::vector<BotonGuardado> botonesPagina() const = 0;
    // Defaults for empty tags: 9/10 frmAtrib, 1/10 frmMenu.
    virtual int fondoVacio() const = 0;
    virtual int textoVacio() const = 0;
    // The colours of bMuestra/lMuestra.
    virtual dialogs::ColoresMuestra muestraPagina() const = 0;
    // The product whose page this is (cCate, cCódigoC in frmMenu).
    virtual int idCategoriaPagina() const = 0;
    virtual int idProductoPagina() const = 0;
    // What the save dialog's name box starts with (frmMenu: the family's name).
    virtual QString nombrePlantillaPropuesto() const { return {}; }
};

// The buttons of a page as a save writes them: every slot with a caption, in slot order, the
// identity from `categorias`/`productos` (the arrays of the editor's mode), price and free
// description from OpcionSuplemento/BotonDescLibre. For editors built on ControlesPanel.
std::vector<BotonGuardado> botonesConTexto(
    const ControlesPanel &p, const PorBoton<int> &categorias, const PorBoton<int> &productos);

} // namespace kuz::sales::panel
