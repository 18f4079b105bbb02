/*
 * Writes the subscribers' loyalty operations to a workbook, with a total of the amounts under each
 * subscriber. The rows are read into memory first, so a read error or an empty result ends the
 * listing before a workbook is requested. A single pass then writes them and closes a group when
 * the subscriber code changes, which works because the query sorts by that code first. The
 * finished notice comes after the workbook has been saved and opened.
 */
#include "stats/listados/ListadoPromocionesCliente.h"

#include "common/Avisos.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "stats/listado/CondicionEstadistica.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ImporteLeido.h"
#include "stats/listado/LibroListado.h"
#include "stats/listado/SeleccionEstadistica.h"

#include <optional>
#include <vector>

namespace kuz::stats {

using platform::Importe;
using platform::Status;

namespace {

const QString kTitulo = QStringLiteral("LISTADO OPERACIONES PROMOCIONES");
constexpr int kFilaTitulos = 3;

struct Operacion
{
    int abonado = 0;
    QDate fecha;
    QTime hora;
    std::optional<int> tiquet; // nothing when empty
    std::optional<Importe> importe; // nothing on a points row without amount
    QString nombre;
    QDate caducidad;
};

} // namespace

Status ListadoPromocionesCliente(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    // The day flag is cleared on a copy before the condition is built, so the caller's selection
    // stays as it was.
    SeleccionEstadistica propia = sel;
    propia.diaActual = false;
    ColumnasCondicion columnas;
    columnas.departamento = QStringLiteral("d.FK_DEPARTAMENTO");
    columnas.fecha = QStringLiteral("d.FECHA");
    const auto condicion = CondicionEstadistica(
        propia, CampoEstadistica::RangoDepartamentos | CampoEstadistica::Periodo, {}, columnas);
    if (!condicion.ok())
        return Status::failureOf(condicion);
    std::vector<Operacion> operaciones;
    Status fallo;
    // The subscriber must stay first in the ORDER BY, or one subscriber would be split into
    // several totals; ID settles operations of the same date and time. The inner join drops
    // operations whose subscriber is not in Abonados.
    const Status st = contexto.db().visit(
        QStringLiteral("SELECT d.FK_IDABONADO, d.FECHA, d.HORA, d.TICKET, d.IMPORTE_OPERACION, "
                       "a.Nombre, d.FECHA_CADUCIDAD FROM DetalleCargosAbonados d "
                       "JOIN Abonados a ON d.FK_IDABONADO = a.IdAbonado")
            + condicion->donde()
            + QStringLiteral(" ORDER BY d.FK_IDABONADO, d.FECHA, d.HORA, d.ID"),
        condicion->valores, [&](const platform::RowView &r) {
            Operacion o;
            o.abonado = r.value(0).toInt();
            o.fecha = platform::Db::toDate(r.value(1));
            o.hora = platform::Db::toTime(r.value(2));
            if (!r.isNull(3))
                o.tiquet = r.value(3).toInt();
            if (!r.isNull(4))
                o.importe = ImporteLeido(r.value(4), fallo);
            o.nombre = r.value(5).toString();
            o.caducidad = platform::Db::toDate(r.value(6));
            operaciones.push_back(o);
            return fallo.ok();
        });
    if (!st.ok())
        return st;
    // An amount that cannot be read is recorded in fallo, apart from the status of the read
    // itself, so both must pass before the rows are used.
    if (!fallo.ok())
        return fallo;
    // Must come before the call to front() below, which needs at least one operation.
    if (operaciones.empty()) {
        contexto.avisoSinDatos();
        return {};
    }

    LibroListado *libro = contexto.libro(kTitulo);
    if (!libro)
        return {};
    libro->texto(1, 1,
        kTitulo + QStringLiteral("   ")
            + platform::Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    libro->centraSeleccion({ 1, 1, 1, 5 });
    libro->fuente(1, 1, LibroListado::kRojo, 14, true);
    libro->encabezados(
        { QStringLiteral("Cod.Abonado"), QStringLiteral("Fecha"), QStringLiteral("Hora"),
            QStringLiteral("Ticket"), QStringLiteral("Importe_Operacion"), QStringLiteral("Nombre"),
            QStringLiteral("Fecha Caducidad") },
        7, kFilaTitulos);
    libro->anchoColumna(5, 18);
    libro->anchoColumna(6, 20);
    libro->anchoColumna(7, 15);

    const int total = int(operaciones.size());
    contexto.progreso(total, 1);
    int fila = kFilaTitulos + 1;
    int actual = operaciones.front().abonado;
    Importe suma;
    // Writes at the current row without advancing it; the caller moves on when another group
    // follows.
    const auto totalAbonado = [&] {
        libro->texto(fila, 1, QStringLiteral("TOTAL OPERACIONES:"));
        libro->importe(fila, 5, suma);
    };
    for (int i = 0; i < total; ++i) {
        const Operacion &o = operaciones[size_t(i)];
        // The total takes the row after the group and one blank row follows: with operations on
        // rows 4 and 5, the total goes to 6 and the next subscriber starts on 8. The sum restarts
        // here so that no amount carries over.
        if (o.abonado != actual) {
            totalAbonado();
            fila += 2;
            suma = {};
            actual = o.abonado;
        }
        libro->numero(fila, 1, o.abonado);
        if (o.fecha.isValid())
            libro->fecha(fila, 2, o.fecha);
        if (o.hora.isValid())
            libro->texto(fila, 3, o.hora.toString(QStringLiteral("hh:mm")));
        if (o.tiquet)
            libro->numero(fila, 4, *o.tiquet);
        // A row without amount leaves its cell blank and adds nothing, which keeps it distinct
        // from an operation of zero.
        if (o.importe) {
            libro->importe(fila, 5, *o.importe);
            suma += *o.importe;
        }
        if (!o.nombre.isEmpty())
            libro->texto(fila, 6, o.nombre);
        if (o.caducidad.isValid())
            libro->fecha(fila, 7, o.caducidad);
        ++fila;
        contexto.progreso(i + 1);
    }
    // The last subscriber has no change of code after it, so its total is written here.
    totalAbonado();
    const auto abierto = libro->guardaYAbre();
    if (!abierto.ok())
        return Status::failureOf(abierto);
    common::MuestraAviso(QStringLiteral("Listado Terminado"), QStringLiteral("KUZ"), QString());
    return {};
}

} // namespace kuz::stats
