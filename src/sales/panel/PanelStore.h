#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "terminal/Globals.h"

#include <QColor>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace kuz::platform {
class Db;
}

// The product panels of the sales screen as plain data: a department's main tabs, and the
// 40 slots of one page of a tab. The windows paint from it; nothing here knows a widget.
namespace kuz::sales::panel {

constexpr int kSlots = 40; // product buttons of a page
constexpr int kPaginas = 9; // a tab's own page 0 and its sub-panel pages 1 to 8
constexpr int kTarifas = 3; // the sales screen's tariffs
constexpr int kFondoVacio = 7; // light grey
constexpr int kTextoVacio = 8; // dark grey

// A main tab of the strip.
struct PanelTab
{
    int codigo = 0; // IdCodigoPestana
    int orden = 0;
    QString caption;
    int background = kFondoVacio; // palette numbers
    int text = kTextoVacio;
    int subPanels = 0; // its extra pages: its sub-panels, or as far as its last page with keys
};

// One slot of a page: blank, or the product placed on it.
struct PanelSlot
{
    bool filled = false;
    int codigoBoton = 0; // IdCodigoBoton of the button row
    int idCategoria = 0;
    int idProducto = 0;
    bool compuesto = false;
    QString caption;
    int background = kFondoVacio; // palette numbers
    int text = kTextoVacio;
    std::array<platform::Importe, kTarifas> prices {}; // tariffs 1 to 3
    bool descLibre = false;
    bool precioLibre = false;
    QString picture; // Productos.Imagen as stored when TieneImagen is set, else empty
};

struct PanelPage
{
    int numero = 0; // 0: the tab's own page; n: sub-panel n
    int primerCodigo = 0; // the first button code of the page, 40 × numero
    std::array<PanelSlot, kSlots> buttons {};
};

// The department's tabs with EsGrupo 0 in Orden order (a Null Orden first, as the site's
// server sorted it), each with its sub-panel count.
platform::Result<std::vector<PanelTab>> mainTabs(platform::Db &db, int departamento);

// The number of sub-panels (extra pages) of a tab.
platform::Result<int> CuentaSubPestanas(platform::Db &db, int departamento, int pestana);

// Page `numero` of a tab, in one query. Page 0 holds the buttons with nSubPanel 0, each at its
// IdCodigoBoton; page n (1 to 8) the buttons 40n to 40n + 39, each at its PosOriginal. A slot
// outside 0 to 39 is left off; a button whose product is gone leaves its slot blank; any other
// page number gives 40 blank slots. Tariffs 2 and 3 of pages 1 to 8 keep their stored value
// when `moneda` is "PTA"; every other price is rounded to cents.
platform::Result<PanelPage> page(platform::Db &db, int departamento, int pestana, int numero,
    const QString &moneda = terminal::cMonedaDpto);

// The slot a key of product (categoria, producto) would hold on a page of the department;
// none when there is no such product.
platform::Result<std::optional<PanelSlot>> slotProducto(platform::Db &db, int departamento,
    int categoria, int producto, const QString &moneda = terminal::cMonedaDpto);

// The screen colour of a palette number.
QColor palette(int numero);

// The best-seller tab: "TOP 40", first on the strip, white on black.
constexpr int kPestanaTop40 = 999;

// A product placed on a panel button.
struct ProductoBoton
{
    int idCategoria = 0;
    int idProducto = 0;
};

// Replaces a department's best-seller tab in one transaction of its own: the tab row, and its
// page 0 holding the first 40 products given, in their order, from button 0. A failure leaves
// the previous tab whole. `afterButtonDelete` runs inside it once the old buttons are gone
// (tests inject a failure there).
platform::Status rebuildTop40(platform::Db &db, int departamento,
    const std::vector<ProductoBoton> &productos,
    const std::function<platform::Status()> &afterButtonDelete = {});

// ---- What the panel maintenance writes. Each writer is one transaction (or part of the
// caller's open one), so a failure leaves the panel as it was stored.

// A product placed on position `posicion` (0 to 39) of the page being saved.
struct BotonPagina
{
    int posicion = 0;
    int idCategoria = 0;
    int idProducto = 0;
};

// Replaces one page of main panel `pestana` (a sub-panel's page lives under its parent's code):
// page 0 at codes 0 to 39 (code = position, nSubPanel 0, PosOriginal 0), or the page of
// sub-panel `numero` 1 to 8 at codes 40k to 40k + 39 (nSubPanel k, PosOriginal the position).
// The panel's other pages stay. Any other number is refused and nothing is written. Two
// terminals saving one page take turns, so the page ends as one of them left it.
// `despuesDelBorrado` runs inside once the old page is gone (tests inject a failure there).
inline constexpr char kSubPanelSinPagina[] = "subpanel-sin-pagina"; // the refusal's code
platform::Status GuardaPaginaPanel(platform::Db &db, int departamento, int pestana, int numero,
    const std::vector<BotonPagina> &botones,
    const std::function<platform::Status()> &despuesDelBorrado = {});

// Deletes panel `pestana`: its buttons of all nine pages, its SubPestanas rows (as a sub-panel)
// and its Pestanas row. The rows of its own sub-panels stay, without their pages.
platform::Status EliminaPanel(platform::Db &db, int departamento, int pestana,
    const std::function<platform::Status()> &despuesDelBorrado = {});

// The tab order of main panel `pestana`; a sub-panel, or a code without a panel, is refused.
platform::Status OrdenaPanel(platform::Db &db, int departamento, int pestana, int orden);

} // namespace kuz::sales::panel
