#pragma once

#include "platform/core/Result.h"

#include <QString>

#include <optional>
#include <vector>

namespace kuz::platform {
class Db;
}

// The writers of a combo's dishes (Combos) and of a set menu's groups (Config_Menus), as the
// combo maintenance and its group dialog save them. The readers are CargaBotonesCombo and
// CargaGruposMenu (OpcionesPanel.h). Each writer is one transaction that locks the combo's
// product row first, so two terminals editing one combo take turns; a missing product writes
// nothing.
namespace kuz::sales::panel {

// Groups 0 to 7 have a tab; no group is made past them.
constexpr int kGruposMenu = 8;

// Failure codes the windows tell apart.
inline const QString kSinProductoCombo = QStringLiteral("SIN_PRODUCTO_COMBO");
inline const QString kSinPestanaGrupo = QStringLiteral("SIN_PESTANA_GRUPO");

// One occupied dish button of a group as the save writes it.
struct PlatoCombo
{
    int boton = 0; // 0..55, the row's Orden
    int categoria = 0; // the dish
    int codigo = 0;
    double unidades = 0;
    QString descripcion;
    int fondo = -1; // palette numbers; -1 for none (stored as 1 and 10)
    int texto = -1;
};

struct GrupoCombo
{
    int idCategoria = 0; // the combo product
    int idProducto = 0;
    int grupo = 0; // FK_GRUPO
    std::vector<PlatoCombo> platos; // any order; written in button order
    bool automatico = false;
    bool cogerUnidadAuto = false;
    int cargaMaxPlatos = 0;
    int ordenPlato = 0;
};

// Replaces the group's rows with its dishes; a failure leaves the group as it was.
platform::Status GuardaGrupoCombo(platform::Db &db, const GrupoCombo &g);
// The group's dishes and its Config_Menus row.
platform::Status BorraGrupoCombo(platform::Db &db, int idCategoria, int idProducto, int grupo);
// The units of every row of the dish in the combo, whatever its button or group.
platform::Status CambiaUnidadesCombo(
    platform::Db &db, int idCategoria, int idProducto, int categoria, int codigo, double unidades);

// The number the next group of the product gets: 0 for the first, else the highest plus one.
platform::Result<int> SiguienteGrupoMenu(platform::Db &db, int idCategoria, int idProducto);
// A new group under that number, which it returns; one past the tabs fails with
// kSinPestanaGrupo and writes nothing.
platform::Result<int> CreaGrupoMenu(
    platform::Db &db, int idCategoria, int idProducto, const QString &nombre, int ordenComanda);
// The group's name; its kitchen order stays.
platform::Status RenombraGrupoMenu(
    platform::Db &db, int idCategoria, int idProducto, int grupo, const QString &nombre);

// Units and prices as the windows take them: a comma or a point, empty as 0; nothing for a text
// that is no number.
std::optional<double> NumeroCombo(const QString &texto);
// A whole number such as the kitchen order, empty as 0; nothing for any other text.
std::optional<int> EnteroCombo(const QString &texto);

} // namespace kuz::sales::panel
