/*
 * Keeps the table that links each statistics menu item, by name, to the function that produces its
 * listing, and runs a listing on request. registraListados fills the table and has to run before
 * these items can be found. After that ejecutaListado looks the name up, runs the function through
 * the context and turns a failure into a notice, while admiteDestino answers from the same entry
 * whether the workbook can be chosen. The functions share one hash, reached through registro().
 */
#include "stats/listado/RegistroListados.h"

#include "common/Avisos.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/SeleccionEstadistica.h"
#include "stats/listados/ListCargosInvitados.h"
#include "stats/listados/ListFamilias.h"
#include "stats/listados/ListProductosDepartamento.h"
#include "stats/listados/ListProductosFamilia.h"
#include "stats/listados/ListProductosFechaAlta.h"
#include "stats/listados/ListProductosNoVisible.h"
#include "stats/listados/ListVentasClientes.h"
#include "stats/listados/ListVentasFechas.h"
#include "stats/listados/ListVentasTotal.h"
#include "stats/listados/ListaAnulacionesCamarero.h"
#include "stats/listados/ListadoBeneficioPeriodo.h"
#include "stats/listados/ListadoComensalesImportes.h"
#include "stats/listados/ListadoControlSalas.h"
#include "stats/listados/ListadoCostePersonal.h"
#include "stats/listados/ListadoDescuentoSegmentos.h"
#include "stats/listados/ListadoDescuentos.h"
#include "stats/listados/ListadoInventarioArticulos.h"
#include "stats/listados/ListadoOrigenSegmento.h"
#include "stats/listados/ListadoProdMovAnyo.h"
#include "stats/listados/ListadoProductosPanel.h"
#include "stats/listados/ListadoPromocionesCliente.h"
#include "stats/listados/ListadoPropinasFecha.h"
#include "stats/listados/ListadosOperaciones.h"
#include "stats/listados/ListadosTarifasProductos.h"
#include "stats/listados/ProcesaVentasPlatosFamilia.h"
#include "stats/listados/ProductosVendidosHoras.h"
#include "stats/listados/VentasAllInclusive.h"
#include "stats/listados/VentasArticulosDetallado.h"
#include "stats/listados/VentasArticulosDetalladoExcel.h"
#include "stats/listados/VentasComensalesHoras.h"
#include "stats/listados/VentasFamiliaTurnoExcel.h"
#include "stats/listados/VentasFormaPago.h"
#include "stats/listados/VentasInvitacionPersonal.h"
#include "stats/listados/VentasInvitacionesFecha.h"
#include "stats/listados/VentasPlatosFamiliaExcel.h"
#include "stats/listados/VentasPlatosTarifa.h"
#include "stats/listados/VentasPlatosTurno.h"
#include "stats/listados/VentasProductoMasVendido.h"
#include "stats/listados/VentasProductosDiarioExcel.h"
#include "stats/listados/VentasProductosHorasExcel.h"
#include "stats/listados/VentasProductosVendidoFamilia.h"
#include "stats/listados/VentasTicketsInvitacion.h"
#include "stats/listados/VentasxCamarero.h"

#include <QHash>

namespace kuz::stats {

namespace {

// What the table holds for an item. A default-constructed entry has an empty fn, which is how a
// name that isn't registered shows up in buscaListado.
struct Registrado
{
    FuncionListado fn;
    bool conLibro = true;
};

// Returns a reference to the one table, so that registering and looking up work on the same data;
// a copy returned here would lose the registrations.
QHash<QString, Registrado> &registro()
{
    // Built on the first call, so a registration made during static initialisation would already
    // find it ready. Access takes no lock: registering has to be finished before another thread
    // looks anything up.
    static QHash<QString, Registrado> r;
    return r;
}

} // namespace

void registraListado(const QString &nombreItem, FuncionListado fn, bool conLibro)
{
    // Inserting under a name already present replaces the whole entry, the workbook flag included.
    // A listing registered again without the flag is back to accepting the workbook.
    registro().insert(nombreItem, { std::move(fn), conLibro });
}

FuncionListado buscaListado(const QString &nombreItem)
{
    // value() gives a default entry for an unknown name and doesn't add it to the table. The
    // caller receives its own copy of the function, which a later registration under the same name
    // doesn't change.
    return registro().value(nombreItem).fn;
}

bool admiteDestino(const QString &nombreItem, DestinoListado::Tipo destino)
{
    const auto it = registro().constFind(nombreItem);
    // The order of the tests matters: the iterator may be dereferenced only after the comparison
    // with the end has ruled out an unknown name. The flag decides for Libro alone; other
    // destinations are accepted without reading it.
    return it == registro().constEnd() || destino != DestinoListado::Tipo::Libro || it->conLibro;
}

// Running this again is harmless to these entries, since each line just replaces its own. The item
// names are all different, so the order of the lines has no effect on the result.
void registraListados()
{
    // Each listing adds its one line here: registraListado("Item", &Listado); a listing that
    // has no workbook form says so, and "<< Excel >>" is refused before it runs.
    constexpr bool kSinLibro = false;
    registraListado(QStringLiteral("ListadosDescuentos"), &ListadosDescuentos, kSinLibro);
    // With the flag left out, conLibro takes its default of true and admiteDestino accepts the
    // workbook for the item.
    registraListado(QStringLiteral("ListadoDescuentoSegmentos"), &ListadoDescuentoSegmentos);
    registraListado(QStringLiteral("ListadoOrigenSegmentoVenta"), &ListadoOrigenSegmentoVenta);
    registraListado(QStringLiteral("ListVentasTotal"), &ListVentasTotal);
    // Names are compared with their case: this key has a small p inside and the next one starts
    // with a small v. Spelling either like its function would register a different item, and a
    // lookup by the present name would find nothing.
    registraListado(QStringLiteral("VentasplatosFamilia"), &ProcesaVentasPlatosFamilia);
    registraListado(QStringLiteral("ventasPlatosTarifa"), &VentasPlatosTarifa, kSinLibro);
    registraListado(QStringLiteral("VentasPlatosFamiliaExcel"), &VentasPlatosFamiliaExcel);
    // The text and the function's name differ here. Lookups go by the text alone, so the function
    // can be renamed freely, while a change to the text must be made wherever the item is asked
    // for.
    registraListado(QStringLiteral("ListaVentasxFamiliaExcelTurno"), &VentasFamiliaTurnoExcel);
    registraListado(QStringLiteral("VentasPlatosTurno"), &VentasPlatosTurno);
    registraListado(QStringLiteral("VentasArticulosDetallado"), &VentasArticulosDetallado);
    registraListado(
        QStringLiteral("VentasArticulosDetalladoExcel"), &VentasArticulosDetalladoExcel);
    // The function's name ends in Excel but the item's doesn't, and the registration doesn't limit
    // it to the workbook: admiteDestino accepts the other destinations for it too.
    registraListado(QStringLiteral("VentasProductosDiario"), &VentasProductosDiarioExcel);
    registraListado(QStringLiteral("VentasComensalesHoras"), &VentasComensalesHoras);
    registraListado(QStringLiteral("ProductosVendidosHoras"), &ProductosVendidosHoras);
    registraListado(QStringLiteral("VentasProductosHoras"), &VentasProductosHorasExcel);
    registraListado(QStringLiteral("VentasFormaPago"), &VentasFormaPago);
    registraListado(QStringLiteral("ListVentasClientes"), &ListVentasClientes);
    registraListado(QStringLiteral("ListadoPropinasFecha"), &ListadoPropinasFecha, kSinLibro);
    registraListado(QStringLiteral("ListadoPromocionesCliente"), &ListadoPromocionesCliente);
    registraListado(QStringLiteral("ListadoComensalesImportes"), &ListadoComensalesImportes);
    registraListado(QStringLiteral("VentasProductoMasVendido"), &VentasProductoMasVendido);
    registraListado(
        QStringLiteral("VentasProductosVendidoFamilia"), &VentasProductosVendidoFamilia);
    registraListado(QStringLiteral("ListVentasFechas"), &ListVentasFechas);
    registraListado(QStringLiteral("ListadoBeneficioPeriodo"), &ListadoBeneficioPeriodo);
    registraListado(QStringLiteral("ListadoBeneficioAcumulado"), &ListadoBeneficioAcumulado);
    registraListado(QStringLiteral("ListadoCostePersonal"), &ListadoCostePersonal);
    registraListado(QStringLiteral("ListadoInventarioArticulos"), &ListadoInventarioArticulos);
    registraListado(QStringLiteral("ListadosTarifasProductos"), &ListadosTarifasProductos);
    registraListado(
        QStringLiteral("VentasInvitacionPersonal"), &VentasInvitacionPersonal, kSinLibro);
    registraListado(QStringLiteral("VentasTicketsInvitacion"), &VentasTicketsInvitacion);
    registraListado(QStringLiteral("VentasInvitacionesFecha"), &VentasInvitacionesFecha, kSinLibro);
    registraListado(QStringLiteral("ListCargosInvitados"), &ListCargosInvitados, kSinLibro);
    registraListado(QStringLiteral("VentasAllInclusive"), &VentasAllInclusive, kSinLibro);
    registraListado(QStringLiteral("ListadoControlSalas"), &ListadoControlSalas);
    registraListado(QStringLiteral("ListProductosFamilia"), &ListProductosFamilia);
    registraListado(QStringLiteral("ListProductosDepartamento"), &ListProductosDepartamento);
    registraListado(QStringLiteral("ListFamilias"), &ListFamilias);
    registraListado(QStringLiteral("ListadoProductosPanel"), &ListadoProductosPanel);
    // The key contains an ñ while the function is spelled with ny. The source has to be read by
    // the compiler in the encoding it is saved in, or the key would no longer equal the item's
    // name.
    registraListado(QStringLiteral("ListadoProdMovAño"), &ListadoProdMovAnyo);
    registraListado(QStringLiteral("VentasxCamarero"), &VentasxCamarero);
    registraListado(
        QStringLiteral("ListaAnulacionesCamarero"), &ListaAnulacionesCamarero, kSinLibro);
    registraListado(QStringLiteral("ListadoTicketsaCero"), &ListadoTicketsaCero, kSinLibro);
    registraListado(QStringLiteral("ListadoOperacionesCierre"), &ListadoOperacionesCierre);
    registraListado(QStringLiteral("ListadosOperacionesCamareros"), &ListadosOperacionesCamareros);
    registraListado(QStringLiteral("ListProductosFechaAlta"), &ListProductosFechaAlta);
    registraListado(QStringLiteral("ListProductosNoVisible"), &ListProductosNoVisible);
}

// The result tells whether a listing was found, not whether it succeeded. The destination isn't
// checked here; that question belongs to admiteDestino.
bool ejecutaListado(
    const QString &nombreItem, const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    const FuncionListado fn = buscaListado(nombreItem);
    // An empty function must be caught before the call below, because calling an empty
    // std::function throws.
    if (!fn)
        return false;
    // The lambda refers to local names and parameters, so it is valid only while this call lasts
    // and mustn't be stored for later.
    const platform::Status st = contexto.ejecuta([&] { return fn(sel, contexto); });
    if (!st.ok())
        common::MuestraAviso(common::TextoFallo(st.error()), QStringLiteral("Aviso"), QString());
    // Still true after a failure: the user has already been told of it, and false would make the
    // caller report the item as not available.
    return true;
}

} // namespace kuz::stats
