/*
 * Chooses between three forms of the listing and prints the net text form itself. The workbook and
 * VAT forms are handed on at once; otherwise the methods are loaded into an accumulator, the
 * tickets are read, and each ticket row is added to it. A change of shift prints the accumulated
 * figures, carries them into the grand total and empties the accumulator for the next shift.
 */
#include "stats/listados/VentasFormaPago.h"

#include "stats/listado/CobrosFormaPago.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listado/SeleccionVentas.h"
#include "stats/listados/VentasFormaPagoExcel.h"
#include "stats/listados/VentasFormaPagoIva.h"

namespace kuz::stats {

using platform::Result;
using platform::Status;

Result<CondicionSql> forma_pago_interno::condicionTiquets(const SeleccionEstadistica &sel)
{
    SeleccionEstadistica propia = sel;
    propia.diaActual = false;
    return CondicionEstadistica(propia,
        CampoEstadistica::ListaDepartamentos | CampoEstadistica::RangoDepartamentos
            | CampoEstadistica::Periodo);
}

Result<CondicionSql> forma_pago_interno::condicionFormas(const SeleccionEstadistica &sel)
{
    // The methods are filtered by department alone, under their own column name; the period has no
    // part in this condition.
    ColumnasCondicion columnas;
    columnas.departamento = QStringLiteral("IdDepartamento");
    return CondicionEstadistica(sel,
        CampoEstadistica::ListaDepartamentos | CampoEstadistica::RangoDepartamentos, {}, columnas);
}

Status VentasFormaPago(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    if (sel.destino.tipo == DestinoListado::Tipo::Libro)
        return VentasFormaPagoExcel(sel, contexto);
    if (sel.cIvaIncluido)
        return VentasFormaPagoIva(sel, contexto);
    const auto dpto = DepartamentoDelIva(sel);
    if (!dpto)
        return {};
    const auto formas = forma_pago_interno::condicionFormas(sel);
    if (!formas.ok())
        return Status::failureOf(formas);
    const auto condicion = forma_pago_interno::condicionTiquets(sel);
    if (!condicion.ok())
        return Status::failureOf(condicion);
    auto leidas = CobrosFormaPago::lee(contexto.db(), *dpto, *formas);
    if (!leidas.ok())
        return Status::failureOf(leidas);
    // A reference into `leidas`, which must stay alive as long as it is used.
    CobrosFormaPago &cobros = leidas.value();
    const auto filas = CobrosFormaPago::tiquets(contexto.db(), *condicion, false, false);
    if (!filas.ok())
        return Status::failureOf(filas);
    if (filas->empty()) {
        contexto.avisoSinDatos();
        return {};
    }

    ListadoTexto &t = contexto.texto(QStringLiteral("VENTAS POR FORMA DE PAGO"), true);
    t.columnas(CobrosFormaPago::encabezados(), 3, 71);
    t.cabecera();
    CifrasCobro total;
    // Taken from the first row, which exists after the check above, so the first pass doesn't
    // close an empty block.
    QString turno = filas->front().turno;
    const auto bloque = [&] {
        for (size_t i = 0; i < cobros.formas().size(); ++i) {
            t.detalle(CobrosFormaPago::linea(cobros.formas()[i].descripcion, cobros.cifras(i)));
            // Must come before `reinicia` below, which clears the shift's figures.
            total += cobros.cifras(i);
        }
        t.bloque(ListadoTexto::kLimiteGrupo);
        t.linea(t.trazo(3, 71));
        t.linea(CobrosFormaPago::linea(turno, cobros.subtotal()));
        t.linea(t.trazo(3, 71));
        t.linea();
        cobros.reinicia();
    };
    const int n = int(filas->size());
    contexto.progreso(n, 1);
    for (int i = 0; i < n; ++i) {
        const FilaCobro &fila = (*filas)[size_t(i)];
        // Compares neighbours only, so the rows must come grouped by shift: with A, A, B the third
        // row closes A, and a shift that came back later would get a second block.
        if (fila.turno != turno) {
            // Runs before `turno` changes, because the block prints the name of the shift it
            // closes.
            bloque();
            turno = fila.turno;
        }
        cobros.suma(fila);
        contexto.progreso(i + 1);
    }
    // No change of shift follows the last row, so the last block is closed here.
    bloque();
    t.bloque(ListadoTexto::kLimiteGrupo);
    t.linea();
    t.linea(t.trazo(3, 71));
    t.linea(CobrosFormaPago::linea(QStringLiteral("Totales:"), total));
    t.linea(t.trazo(3, 71));
    t.nota();
    return t.entrega();
}

} // namespace kuz::stats
