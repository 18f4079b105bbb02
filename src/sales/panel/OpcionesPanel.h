#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "sales/panel/PanelVentana.h"

#include <QString>

#include <functional>
#include <vector>

namespace kuz::platform {
class Db;
}

// The option buttons of the booking dialogs: a product's attributes (or every master template),
// the articles of its article group and the products it combines with, read as rows of a
// 56-slot page and painted onto a dialog's panel without blanking it first.
namespace kuz::sales::panel {

enum class FuenteOpciones {
    Atributos, // Atributos of the product
    AtributosMaestros, // PlantillaAtributos of every master template
    GrupoArticulos, // Grupos_Articulos of the product
    Nexo, // Nexo of the product
    PlantillaAtributos, // PlantillaAtributos of one template, by its number
    PlantillaCombinados, // ProductosPlantillaCombinados of one template, by its text key
    Combo, // Combos of the product, every dish group
    ComboGrupo, // Combos of the product in one dish group
};

// The kind of template the template picker was opened for: "Combinados" picks a combination
// template; any other kind ("Atributos", "Grupos") an attribute template.
inline QString cTipoPlantilla;

struct FilaOpcion
{
    int boton = 0; // slot 0 to 55
    int categoria = 0; // the article the option stands for
    int producto = 0;
    QString descripcion; // empty for a Null one
    int texto = 0; // palette numbers
    int fondo = 0;
    platform::Importe precio; // the attribute's supplement
    bool descLibre = false;
    double unidades = 1; // a combo dish's units
    bool automatico = false; // the combo's flags, on a combo dish
    bool cogerUnidadAuto = false;
};

// The source's rows in reading order; a later row at the same slot comes after the earlier one.
// Rows with a Null slot or one outside 0 to 55 are left off and logged.
platform::Result<std::vector<FilaOpcion>> filasOpciones(
    platform::Db &db, FuenteOpciones fuente, int idCategoria, int idProducto);
// The same with the source's own key values: a template's key, a product and a dish group.
platform::Result<std::vector<FilaOpcion>> filasOpciones(
    platform::Db &db, FuenteOpciones fuente, const QVariantList &clave);

// Paints the rows and fills the option arrays of their slots; the other slots keep what they
// hold. A read failure leaves the panel as it was.
platform::Status CargaBotonesAtributos(
    const ControlesPanel &p, int idCategoria, int idProducto, bool maestro);
platform::Status CargaBotonesGrupoArticulos(
    const ControlesPanel &p, int idCategoria, int idProducto, bool maestro = false);
platform::Status CargaBotonesNexo(const ControlesPanel &p, int idCategoria, int idProducto);
// The rows of one saved template of the kind cTipoPlantilla names; a combination template's key
// is compared as text, whole.
platform::Status CargaBotonesPlantilla(const ControlesPanel &p, const QString &clave);
// The dishes of a combo or set menu; with lMenusAvanzado on (or `soloGrupo`, as the combo
// maintenance edits one group at a time), only those of dish group `grupo`. On the combo
// maintenance (check boxes given) the last row ticks its two flags.
platform::Status CargaBotonesCombo(const ControlesPanel &p, int idCategoria, int idProducto,
    int grupo, bool soloGrupo = false);

// What the set-menu picker's tab counters show: the dishes chosen for a tab's course, over the
// covers typed on the sales screen (empty counts as 1).
struct ContadorGrupos
{
    std::function<platform::Result<int>(int tab)> elegidos; // none: 0
    QString comensales;
};
// The group tabs of a set menu: each Config_Menus row captions the tab its Orden names, shows
// its counter box (with `contador`, the counter's text) and gives the tab the sample's colours.
// Tabs without a row keep their state; rows with a Null tab or one outside 0 to 7 are left off
// and logged.
platform::Status CargaGruposMenu(const ControlesPanel &p, int idCategoria, int idProducto,
    const ContadorGrupos *contador = nullptr);

} // namespace kuz::sales::panel
