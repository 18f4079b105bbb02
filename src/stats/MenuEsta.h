#pragma once

#include <vector>

// The menu bar of the statistics window, one table: each menu with its items, by the names the
// listings register under and the captions the user reads. The window names no listing.
namespace kuz::stats {

struct ItemEsta
{
    const char *nombre; // the name a listing registers under
    const char *caption; // Spanish caption
};

struct MenuEsta
{
    const char *nombre;
    const char *caption;
    std::vector<ItemEsta> items; // none: the menu runs its own command ("Parámetros", "Salir")
};

// The menus in bar order.
const std::vector<MenuEsta> &menuEstadisticas();

// The item of that name in any menu, or nullptr.
const ItemEsta *itemEsta(const char *nombre);

} // namespace kuz::stats
