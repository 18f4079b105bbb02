/*
 * Holds the main menu as a fixed table and a registry that opens area windows by name. Start-up
 * code registers an opener under a window name, the menu items carry such names in `ventana`, and
 * abreVentanaArea links the two by calling the opener with the caller's data. The table does not
 * depend on the registry, so an item can be listed while its window has no opener; hayVentanaArea
 * answers that question.
 */
#include "app/main/MenuAreas.h"

#include "common/RegistroPorNombre.h"

namespace kuz::app {

namespace {

// The registry is built on first use, so openers can be registered at any point of start-up
// without depending on the order in which global objects are set up.
common::RegistroPorNombre<AbridorArea> &abridores()
{
    static common::RegistroPorNombre<AbridorArea> r;
    return r;
}

} // namespace

void registraVentanaArea(const QString &ventana, AbridorArea abridor)
{
    abridores().pon(ventana, std::move(abridor));
}

// Stores an empty opener under the name. abreVentanaArea relies on the registry finding nothing
// for such an entry, because calling an empty std::function throws.
void quitaVentanaArea(const QString &ventana)
{
    abridores().pon(ventana, {});
}

bool hayVentanaArea(const QString &ventana)
{
    return abridores().tiene(ventana);
}

bool abreVentanaArea(const QString &ventana, const AperturaArea &apertura)
{
    const auto abridor = abridores().busca(ventana);
    if (!abridor)
        return false;
    (*abridor)(apertura);
    // True says only that the opener ran, not what the user did in the window.
    return true;
}

// Positions matter here: the kGrupo constants are indexes into this list, with Productos at 1,
// Listados at 3, Configurar at 4 and Almacen at 5. A group added or moved ahead of these means
// changing the constants too.
const std::vector<GrupoMenu> &menuPrincipal()
{
    using P = Puerta;
    using A = AccionMenu;
    // Each item gives caption, prompt area, gate, action, window, whether the main window is
    // passed, and `lZ`. "Categorías" thus asks for area "Productos" unless administrator mode is
    // on, then opens frmCateg with the main window as its caller. "Listado X" and "Listado Z"
    // share frmX and differ only in `lZ`, false and true; `{}` means no value, which is not the
    // same as false. The Almacen items have a gate but no area, so their prompt works with the
    // area set before.
    static const std::vector<GrupoMenu> grupos = {
        { "KUZ", true, { { "KUZ", nullptr, P::Ninguna, A::Ventas, "fKUZ", false, {} } } },
        { "Productos", true,
            {
                { "Categorías", "Productos", P::SalvoAdministrador, A::Ventana, "frmCateg", true,
                    {} },
                { "Productos", "Productos", P::SalvoAdministrador, A::Ventana, "frmProd", false,
                    {} },
                { "Paneles", "Productos", P::SalvoAdministrador, A::Paneles, "frmCfgPa", false,
                    {} },
                { "SubPaneles", "Productos", P::SalvoAdministrador, A::Ventana, "frmSubP", false,
                    {} },
            } },
        { "Cierre  Dia", true,
            {
                { "Listado X", nullptr, P::Ninguna, A::Ventana, "frmX", false, false },
                { "Listado Z", nullptr, P::Ninguna, A::Ventana, "frmX", false, true },
                { "Cuadre Caja", nullptr, P::Ninguna, A::Ventana, "frmRecuento", false, {} },
            } },
        { "Listados", true,
            {
                { "Tickets Emitidos", "Estadistica", P::SalvoAdministrador, A::Ventana,
                    "FrmAnalisis", false, {} },
                { "Facturas Detallado", "Estadistica", P::SalvoAdministrador, A::Ventana, "frmFec",
                    false, {} },
                { "Listado Cierre Pasado", "Estadistica", P::SalvoAdministrador, A::Ventana,
                    "frmCier", false, {} },
                { "Estadísticas", "Estadistica", P::SalvoAdministrador, A::Ventana, "FrmEsta",
                    false, {} },
            } },
        { "Configurar", true,
            {
                { "Departamentos", "Mantenimiento", P::SalvoAdministrador, A::Ventana, "frmManD",
                    false, {} },
                { "Formas de Pago", "Mantenimiento", P::SalvoAdministrador, A::Ventana, "frmPagos",
                    false, {} },
                { "Camareros", "Mantenimiento", P::SalvoAdministrador, A::Ventana, "frmPerso",
                    false, {} },
                { "Parámetros", "Mantenimiento", P::SalvoAdministrador, A::Ventana, "frmPara2",
                    false, {} },
                { "Planning Mesas", "Mantenimiento", P::SalvoAdministrador, A::PlanningMesas,
                    "FrmPlan", true, {} },
                { "Clientes", "Mantenimiento", P::SalvoAdministrador, A::Clientes, nullptr, true,
                    {} },
                { "Parámetros Especiales", "Mantenimiento", P::Siempre, A::Ventana, "frmPara3",
                    false, {} },
                { "Control Presencial", "Mantenimiento", P::Siempre, A::Ventana, "frmUsuario", true,
                    {} },
                { "Ofertas", "Mantenimiento", P::Siempre, A::Ventana, "frmOfertas", true, {} },
                { "Invitaciones", "Invitaciones", P::Siempre, A::Ventana, "frmInvi", true, {} },
            } },
        { "Almacen", true,
            {
                { "Familias", nullptr, P::SalvoAdministrador, A::Ventana, "frmFamilia", false, {} },
                { "Platos", nullptr, P::SalvoAdministrador, A::Ventana, "frmArti", false, {} },
                { "Entradas/Salidas", nullptr, P::SalvoAdministrador, A::Ventana, "frmEntSal",
                    false, {} },
                { "Enlace Datisa", nullptr, P::SalvoAdministrador, A::Ventana, "frmDatisa", false,
                    {} },
            } },
        { "Integraciones", true,
            {
                { "CashDro", "Mantenimiento", P::Siempre, A::Ventana, "frmCashDro", true, {} },
                { "TicketBai", "Mantenimiento", P::Siempre, A::Ventana, "frmTicketBai", true, {} },
                { "Veri*Factu", "Mantenimiento", P::Siempre, A::Ventana, "frmVerifactu", true, {} },
            } },
        { "Soporte", true,
            {
                { "Teamviewer", nullptr, P::Ninguna, A::Teamviewer, nullptr, false, {} },
                { "RG System", nullptr, P::Ninguna, A::RGSystem, nullptr, false, {} },
            } },
        { "Salir", true,
            { { "Cerrar Aplicación", nullptr, P::Ninguna, A::Salir, nullptr, false, {} } } },
    };
    // The table is built once and lives until the program ends, so references to its groups and
    // items stay valid. It is const, so `visible` gives only the starting state, and code that
    // hides a group has to keep the current state itself.
    return grupos;
}

} // namespace kuz::app
