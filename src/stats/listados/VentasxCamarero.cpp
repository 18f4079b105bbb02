/*
 * Lists the sold lines waiter by waiter, as text or as a workbook. The entry function checks the
 * selection, turns the answer about invitations into an extra SQL condition, and passes the same
 * table and condition to the text listing or to the reader that feeds the workbook. The workbook
 * is written in one pass that closes a block when the waiter's code changes, so the rows must
 * arrive grouped by waiter.
 */
#include "stats/listados/VentasxCamarero.h"

#include "common/Avisos.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Lectura.h"
#include "data/lookups/Personal.h"
#include "platform/core/Clock.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/LibroListado.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listado/SeleccionEstadistica.h"

namespace kuz::stats {

using platform::Importe;
using platform::Result;
using platform::Status;

const TablaCamarero &ventas_camarero_interno::Tabla()
{
    using C = CampoEstadistica;
    static const TablaCamarero t {
        TablaCamarero::Forma::Ventas, QStringLiteral("VENTAS POR CAMARERO"),
        C::ListaDepartamentos | C::RangoDepartamentos | C::Periodo | C::Camareros | C::FamiliaCodigo
    };
    return t;
}

namespace {

// A waiter's row (and the totals row): red 12 pt bold label, borders and bold over A to F.
void filaCamarero(
    LibroListado &l, int fila, const QString &etiqueta, double unidades, Importe importe)
{
    l.fuente(fila, 1, LibroListado::kRojo, 12, true);
    l.bordes({ fila, 1, fila, 6 });
    l.texto(fila, 1, etiqueta);
    l.numero(fila, 2, unidades);
    l.importe(fila, 3, importe);
}

Status libro(const std::vector<FilaCamarero> &filas, ContextoListado &contexto)
{
    // Without a workbook the listing ends with an OK status, so the caller sees no error.
    LibroListado *l = contexto.libro(QStringLiteral("LISTADO VENTAS x CAMARERO"));
    if (!l)
        return {};
    l->texto(1, 1,
        QStringLiteral("LISTADO VENTAS x CAMARERO   ")
            + ListadoTexto::fecha(platform::Clock::now().date()));
    l->centraSeleccion({ 1, 1, 1, 6 });
    l->fuente(1, 1, LibroListado::kRojo, 14, true);
    l->encabezados({ QStringLiteral("Plato"), QStringLiteral("Unidades"), QStringLiteral("Euros"),
                       QStringLiteral("Mesa"), QStringLiteral("Hora"), QStringLiteral("Fecha") },
        6, 3);
    l->anchoColumna(1, 35);

    // The last row used; each line advances it before writing. Two dishes of one waiter and one of
    // the next take rows 5 and 6, subtotal 7, blank 8, dish 9, subtotal 10, totals 12 and the VAT
    // note 16.
    int fila = 4;
    QString codigo;
    QString nombre;
    SumaCamarero suma, general;
    ConsultasCamarero consultas;
    const int total = int(filas.size());
    // Worked out for all the rows before the loop, which takes each net by the same index as its
    // line.
    const auto netos = NetosCamarero(filas, consultas);
    if (!netos.ok())
        return Status::failureOf(netos);
    if (total > 0) {
        contexto.progreso(total, 1);
        // Starting from the first line's code keeps that line from closing an empty block; a
        // missing waiter counts as 0.
        codigo = QString::number(filas.front().camarero.value_or(0));
    }
    for (int i = 0; i < total; ++i) {
        const FilaCamarero &f = filas[size_t(i)];
        // A line without a waiter opens no block: between waiters 3 and 4 it is summed under 3.
        if (f.camarero && QString::number(*f.camarero) != codigo) {
            // Must come before the name lookup below, while `nombre` still belongs to the waiter
            // being closed.
            filaCamarero(*l, ++fila, QStringLiteral("Camarero:") + codigo + u' ' + nombre,
                double(suma.unidades), suma.importe);
            ++fila; // an empty row after it
            general.anade(suma);
            codigo = QString::number(*f.camarero);
            suma = {};
        }
        const auto n = consultas.nombre(codigo.toInt(), f.departamento);
        if (!n.ok())
            return Status::failureOf(n);
        nombre = *n;
        const Importe neto = (*netos)[size_t(i)];
        suma.anade(f, neto);
        ++fila;
        l->texto(fila, 1, f.descripcion);
        l->numero(fila, 2, f.unidades);
        l->importe(fila, 3, neto);
        l->texto(fila, 4, f.mesa);
        l->texto(fila, 5, f.hora.isValid() ? f.hora.toString(QStringLiteral("hh:mm")) : QString());
        l->fecha(fila, 6, f.fecha);
        contexto.progreso(i + 1);
    }
    // No change of code follows the last block, so it is added and written here; without this its
    // sales would be missing from the totals too.
    general.anade(suma);
    filaCamarero(*l, ++fila, QStringLiteral("Camarero: ") + codigo + u' ' + nombre,
        double(suma.unidades), suma.importe);
    fila += 2;
    filaCamarero(*l, fila, QStringLiteral("Totales:"), double(general.unidades), general.importe);
    l->notaSinIva(fila + 4);
    const auto abierto = l->guardaYAbre();
    return abierto.ok() ? Status() : Status::failureOf(abierto);
}

// The answer yes: the tickets paid first with the first department's first invitation
// method stay out; nothing after the notice when no department is typed.
Result<std::optional<CondicionSql>> sinInvitaciones(const SeleccionEstadistica &sel)
{
    using R = Result<std::optional<CondicionSql>>;
    // Callers must tell three results apart: a failure, an empty optional (stop, the user has been
    // told) and a condition, which is itself empty when nothing is to be left out.
    const QString caja = sel.dptoIni.trimmed();
    if (caja.isEmpty()) {
        common::MuestraAviso(QStringLiteral("Debes introducir el Dpto"),
            QStringLiteral("Error introducción de Datos"), QStringLiteral("Falso"));
        return std::optional<CondicionSql>();
    }
    bool numero = false;
    // The whole text must be a number: "3" passes, "3a" or "1,3" is a failure.
    const int dpto = caja.toInt(&numero);
    if (!numero)
        return R::failure(QStringLiteral("El departamento inicial «%1» no es un número").arg(caja));
    const auto codigos = data::DevuelveCodInvita(dpto);
    if (!codigos.ok())
        return R::failureOf(codigos);
    // Only the first code counts, whatever the department's other invitation methods.
    const int primero = (*codigos)[0];
    // A department without invitation methods leaves nothing out; a ticket without payment
    // slot was no invitation.
    if (primero == -1)
        return std::optional<CondicionSql>(CondicionSql {});
    // In SQL a null Fp0 compared with <> is not true, so without the IS NULL test those tickets
    // would drop out. With code 7, tickets with 3 or null stay and those with 7 go.
    return std::optional<CondicionSql>(
        CondicionSql { QStringLiteral("(Fp0 IS NULL OR Fp0 <> ?)"), { primero } });
}

} // namespace

Status VentasxCamarero(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    const TablaCamarero &tabla = ventas_camarero_interno::Tabla();
    // A box that is no number is refused before the question.
    if (const auto s = por_camarero_interno::Sentencia(tabla, sel); !s.ok())
        return Status::failureOf(s);
    // Stays empty unless the answer is yes, and then filters nothing.
    CondicionSql extra;
    if (common::PreguntaMensaje(QStringLiteral("¿Desea excluir los tickets de invitación?"), 0,
            QStringLiteral("Código de Invitacion"))
        == -1) {
        const auto invitacion = sinInvitaciones(sel);
        if (!invitacion.ok())
            return Status::failureOf(invitacion);
        if (!invitacion->has_value())
            return {};
        // The first star opens the Result and the second the optional, both checked just above.
        extra = **invitacion;
    }
    if (sel.destino.tipo != DestinoListado::Tipo::Libro)
        return ListadoPorCamarero(tabla, sel, contexto, extra);
    const auto filas = LeePorCamarero(tabla, sel, contexto, extra);
    if (!filas.ok())
        return Status::failureOf(filas);
    // Has to be a named object: it lives until libro returns, while a temporary would end before
    // the first row is written.
    data::lectura::LecturasRepetidas lecturas({ QStringLiteral("Personal"),
        QStringLiteral("Formas_Pago"), QStringLiteral("Departamentos") });
    return libro(*filas, contexto);
}

} // namespace kuz::stats
