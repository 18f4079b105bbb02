/*
 * Holds the statistics menus as one constant table and finds an item in it by name. The table is
 * built on the first call and then shared by every caller, and itemEsta walks that same table, so
 * the pointers it returns lead into it. Nothing changes the table afterwards, which is what keeps
 * those references and pointers valid.
 */
#include "stats/MenuEsta.h"

#include <cstring>

namespace kuz::stats {

const std::vector<MenuEsta> &menuEstadisticas()
{
    // A function-local static is built once, on first use, and C++ makes that initialisation
    // thread-safe. The order of the entries is the order of the bar and of each menu. Names are
    // identifiers and must match byte for byte wherever they are used, including their uneven
    // capitals ("ventasPlatosTarifa", "VentasplatosFamilia") and the "ñ" in "ListadoProdMovAño";
    // captions can be reworded without affecting a lookup.
    static const std::vector<MenuEsta> menus = {
        { "ListadosVentas", "Listados Ventas",
            {
                { "VentasComensalesHoras", "Ventas por Comensales y Horas" },
                { "VentasplatosFamilia", "Ventas por Platos(Familias)" },
                { "ventasPlatosTarifa", "Ventas por platos(Tarifas)" },
                { "VentasProductoMasVendido", "Ventas Productos más Vendido" },
                { "VentasProductosVendidoFamilia", "Ventas Productos más Vendido/ Familia" },
                { "VentasProductosHoras", "Ventas Productos por Horas" },
                { "ListVentasTotal", "Listado Ventas Total" },
                { "VentasPlatosTurno", "Ventas por Platos (Turnos)" },
                { "VentasArticulosDetallado", "Ventas x Articulos Detallado" },
                { "ListaVentasxFamiliaExcelTurno", "Ventas por Platos(Familias y Turnos)" },
                { "VentasProductosDiario", "Ventas Productos Diario" },
            } },
        { "ListFacturacion", "Listados Facturación",
            {
                { "VentasFormaPago", "Ventas Por Forma de Pago" },
                { "VentasTicketsInvitacion", "Ventas Tickets Invitacion" },
                { "VentasInvitacionPersonal", "Ventas Invitaciones por Personal" },
                { "VentasInvitacionesFecha", "Ventas Invitaciones por Fecha" },
                { "ListCargosInvitados", "Listado Cargos Invitados" },
                { "VentasxCamarero", "Ventas por Camarero" },
                { "ListVentasFechas", "Listado Ventas por Fechas" },
                { "ProductosVendidosHoras", "Productos Vendidos por Horas" },
                { "VentasAllInclusive", "Ventas All Inclusive" },
                { "ListadosDescuentos", "Listado de Descuentos" },
                { "ListadoDescuentoSegmentos", "Listado Descuentos x Segmento" },
                { "ListaAnulacionesCamarero", "Listado Anulaciones x Camarero" },
                { "ListVentasClientes", "Listado Ventas x Cliente" },
                { "ListadoCostePersonal", "Listado Coste Personal" },
                { "ListadoTicketsaCero", "Listado Tickets a 0 x Camarero" },
                { "ListadoBeneficioPeriodo", "Listado Beneficio a periodo" },
                { "ListadoBeneficioAcumulado", "Listado Beneficio y Acumulados" },
                { "ListadoComensalesImportes", "Listado Ventas Comensales/Importes" },
                { "ListadoOrigenSegmentoVenta", "Listado Origen/Segmento Venta" },
                { "ListadoPropinasFecha", "Listado Propinas a Fecha" },
            } },
        { "graficas", "Gráficas de Ventas",
            {
                { "GraficoVentasDiario", "Gráfico Ventas Diario" },
                { "GraficoVentasAnual", "Gráfico Ventas Anual" },
                { "GraficoCompartivoVentas", "Gráfico Comparativo de Ventas" },
            } },
        { "Informes", "Informes",
            {
                { "ListFamilias", "Listado de Familias" },
                { "ListProductosFamilia", "Listado de Productos por Familias" },
                { "ListProductosDepartamento", "Listado Productos por Departamento" },
                { "ListadoProductosPanel", "Listado Productos por Panel" },
                { "ListProductosFechaAlta", "Listado Productos x Fecha Alta" },
                { "ListadoControlSalas", "Listado Control de Sala" },
                { "ListadoProdMovAño", "Listado Productos Sin Movimiento Año" },
                { "ListadoInventarioArticulos", "Listado Inventario Articulos" },
                { "ListadosTarifasProductos", "Listado Tarifas Productos" },
                { "ListadoOperacionesCierre", "Listado Operaciones Cierre" },
                { "ListadosOperacionesCamareros", "Listado Operaciones Camareros" },
                { "ListadoPromocionesCliente", "Listado Promociones x Cliente" },
                { "ListProductosNoVisible", "Listado Productos desactivados(NO VISIBLE)" },
            } },
        { "Parametros", "Parámetros", {} },
        { "Salir", "Salir", {} },
    };
    return menus;
}

// Searches the items of each menu in table order and returns the first match, so a name repeated
// in a second menu would never be reached. `nombre` must not be null, because strcmp reads it at
// once.
const ItemEsta *itemEsta(const char *nombre)
{
    // Both loops bind by reference: a copy of the menu would leave the returned pointer dangling.
    // Menus with no items are simply passed over.
    for (const MenuEsta &m : menuEstadisticas())
        for (const ItemEsta &i : m.items)
            if (std::strcmp(i.nombre, nombre) == 0)
                return &i;
    // Also the result for a menu's own name, such as "Salir" or "graficas", since only items are
    // compared.
    return nullptr;
}

} // namespace kuz::stats
