#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace kuz::app {

// What an area window is handed before it is shown.
struct AperturaArea
{
    QWidget *frm = nullptr;   // the main window, for the windows that take their caller
    std::optional<bool> lZ;   // the closing window: Z (true) or X (false)
    QString camarero;         // the staff code of who passed the item's gate; empty when none
};

// The area windows of the main menu, by window name. The start-up registers an opener for
// each window that exists, so the menu names no area's class; a name without an opener is
// an area not available on this installation.
using AbridorArea = std::function<void(const AperturaArea &)>;
void registraVentanaArea(const QString &ventana, AbridorArea abridor);
void quitaVentanaArea(const QString &ventana);
bool hayVentanaArea(const QString &ventana);
// Opens the window (the opener shows it modally); false when it has no opener.
bool abreVentanaArea(const QString &ventana, const AperturaArea &apertura);

// When the permission prompt is asked before an item opens.
enum class Puerta {
    Ninguna,            // never
    SalvoAdministrador, // only while administrator mode is off
    Siempre,            // also in administrator mode
};

enum class AccionMenu {
    Ventana,       // opens its area window
    Ventas,        // the sales screen
    Paneles,       // the panel configuration, under the busy pointer
    PlanningMesas, // the floor-plan designer, under the busy pointer
    Clientes,      // customers or subscribers, by lBrakumel
    Teamviewer,
    RGSystem,
    Salir,
};

struct ItemMenu
{
    const char *caption;  // Spanish caption
    const char *area;     // area name for the prompt; nullptr leaves it as it was
    Puerta puerta;
    AccionMenu accion;
    const char *ventana;  // window opened (Ventana, Paneles, PlanningMesas)
    bool conFrm;          // the window is handed the main window as its caller
    std::optional<bool> lZ;
};

struct GrupoMenu
{
    const char *caption;
    bool visible;
    std::vector<ItemMenu> items;
};

// The side bar's groups in position order, with their items.
const std::vector<GrupoMenu> &menuPrincipal();

// The maintenance groups that the super-user switch hides and shows.
inline constexpr int kGrupoProductos = 1;
inline constexpr int kGrupoListados = 3;
inline constexpr int kGrupoConfigurar = 4;
inline constexpr int kGrupoAlmacen = 5;

} // namespace kuz::app
