/*
 * Lists the services recorded per date, shift, room and extras, with subtotals by shift and a
 * final total. The database groups the rows and the code sorts them, so the order of the texts
 * does not depend on the engine. A single pass then writes the rows, closes a run of one shift
 * into a subtotal and carries that into the total. The workbook is asked for after the read, so a
 * failed query opens none.
 */
#include "stats/listados/ListadoControlSalas.h"

#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "stats/listado/CondicionEstadistica.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/LibroListado.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listado/VentasTmp.h"

#include <algorithm>
#include <tuple>

namespace kuz::stats {

using platform::Result;
using platform::Status;

namespace control_salas_interno {

// Read by position in lee, 0 to 6; the aliases are not used there. A plain column added here also
// has to go into the GROUP BY list.
const QString kColumnas
    = QStringLiteral("Fecha, Departamento, Turno, SUM(CargosServidos) AS SumaDeCargosServidos, "
                     "MAX(Hora) AS MaxDeHora, Hab, Extras");
const QString kGrupo = QStringLiteral("GROUP BY Fecha, Departamento, Turno, Hab, Extras");

} // namespace control_salas_interno

namespace {

using namespace control_salas_interno;

const QString kTitulo = QStringLiteral("LISTADO CONTROL SALA");
constexpr int kAnchura = 6;

// The groups in the listing's order: date, shift, latest time, room, by code point alike on
// both engines; the department and extras keep equal keys in one order.
Result<std::vector<FilaControlSala>> lee(ContextoListado &contexto, const CondicionSql &condicion)
{
    using R = Result<std::vector<FilaControlSala>>;
    std::vector<FilaControlSala> filas;
    // A NULL becomes an empty text. A NULL shift and an empty one are two groups to the database
    // but equal texts here, so they can share a subtotal.
    const auto texto = [](const QVariant &v) { return v.isNull() ? QString() : v.toString(); };
    const Status st = contexto.db().visit(QStringLiteral("SELECT ") + kColumnas
            + QStringLiteral(" FROM Desayunos") + condicion.donde() + QLatin1Char(' ') + kGrupo,
        condicion.valores, [&](const platform::RowView &r) {
            FilaControlSala f;
            f.fecha = platform::Db::toDate(r.value(0));
            f.departamento = r.value(1).toInt();
            f.turno = texto(r.value(2));
            f.servicios = r.value(3).toLongLong();
            f.hora = platform::Db::toTime(r.value(4));
            f.hab = texto(r.value(5));
            f.extras = r.value(6).toLongLong();
            filas.push_back(std::move(f));
            return true;
        });
    if (!st.ok())
        return R::failureOf(st);
    // The keys are tried in turn, and a comparison that gives zero passes on to the next one. On
    // one date, shift A at 21:00 comes before shift B at 13:00, because the shift weighs more than
    // the time.
    std::stable_sort(
        filas.begin(), filas.end(), [](const FilaControlSala &a, const FilaControlSala &b) {
            if (a.fecha != b.fecha)
                return a.fecha < b.fecha;
            if (const int c = VentasTmp::comparaTexto(a.turno, b.turno))
                return c < 0;
            if (a.hora != b.hora)
                return a.hora < b.hora;
            if (const int c = VentasTmp::comparaTexto(a.hab, b.hab))
                return c < 0;
            return std::tie(a.departamento, a.extras) < std::tie(b.departamento, b.extras);
        });
    return filas;
}

QString fechaCorta(const std::optional<QDate> &d)
{
    return d ? ListadoTexto::fecha(*d) : QString();
}

// A subtotal or the total: the label over A:B in blue, the services in C, the extras in F.
void filaSuma(
    LibroListado &libro, int fila, const QString &etiqueta, qint64 servicios, qint64 extras)
{
    libro.filaGrupo(fila, kAnchura, LibroListado::kAzul);
    libro.texto(fila, 1, etiqueta);
    // A double holds whole numbers exactly up to 2^53, far above a count of services.
    libro.numero(fila, 3, double(servicios));
    libro.numero(fila, 6, double(extras));
}

Status abre(LibroListado &libro)
{
    const auto abierto = libro.guardaYAbre();
    return abierto.ok() ? Status() : Status::failureOf(abierto);
}

} // namespace

Status ListadoControlSalas(const SeleccionEstadistica &seleccion, ContextoListado &contexto)
{
    SeleccionEstadistica sel = seleccion;
    sel.diaActual = false; // "Día Actual" plays no part
    using C = CampoEstadistica;
    ColumnasCondicion columnas;
    columnas.fecha = QStringLiteral("Fecha");
    const auto condicion = CondicionEstadistica(
        sel, C::ListaDepartamentos | C::RangoDepartamentos | C::Periodo, {}, columnas);
    if (!condicion.ok())
        return Status::failureOf(condicion);
    const auto filas = lee(contexto, *condicion);
    if (!filas.ok())
        return Status::failureOf(filas);

    // A null workbook ends the listing with an OK status and no notice.
    LibroListado *libro = contexto.libro(kTitulo);
    if (!libro)
        return {};
    // The workbook whatever the destination: the listing has no text form.
    libro->muestraEnPantalla({});
    // An empty result still opens the workbook, without title or headings, as these are written
    // further down.
    if (filas->empty()) {
        contexto.avisoSinDatos();
        return abre(*libro);
    }
    const int total = int(filas->size());
    contexto.progreso(total, 1);
    libro->cabecera({ platform::Clock::today(), kTitulo,
        QStringLiteral("Dpto  Del: ") + sel.txtDptoIni + QStringLiteral(" al: ") + sel.txtDptoFin,
        QStringLiteral("Fecha Del: ") + fechaCorta(sel.fechaIni) + QStringLiteral(" al: ")
            + fechaCorta(sel.fechaFin),
        8 });
    libro->encabezados(
        { QStringLiteral("Fecha"), QStringLiteral("Turno"), QStringLiteral("Cargos Servidos"),
            QStringLiteral("Hora"), QStringLiteral("Hab."), QStringLiteral("Extras") },
        kAnchura);

    // A group is a run of rows of one shift, across dates too.
    int fila = LibroListado::kFilaEncabezados;
    QString turno = filas->front().turno;
    qint64 servicios = 0, extras = 0, totalServicios = 0, totalExtras = 0;
    // Leaves a blank row above the subtotal: with three rows under the headings it lands on the
    // fifth, and the next shift starts on the sixth. The label uses `turno`, so this has to run
    // before `turno` takes the new row's value. The totals grow only here.
    const auto cierraTurno = [&] {
        fila += 2;
        filaSuma(*libro, fila, QStringLiteral("TURNO: ") + turno, servicios, extras);
        totalServicios += servicios;
        totalExtras += extras;
        servicios = extras = 0;
    };
    for (const FilaControlSala &f : *filas) {
        // A new date alone closes nothing. Shifts A and B on one day and B and C on the next give
        // three subtotals, A, B and C, with B covering both days.
        if (f.turno != turno)
            cierraTurno();
        ++fila;
        libro->fecha(fila, 1, f.fecha);
        libro->texto(fila, 2, f.turno);
        libro->numero(fila, 3, double(f.servicios));
        libro->texto(fila, 4, f.hora.toString(QStringLiteral("hh:mm")));
        libro->texto(fila, 5, f.hab);
        libro->numero(fila, 6, double(f.extras));
        servicios += f.servicios;
        extras += f.extras;
        turno = f.turno;
    }
    // The last run has no following row to close it; without this call it would be missing from
    // the total too.
    cierraTurno();
    fila += 2;
    filaSuma(*libro, fila, QStringLiteral("TOTAL SERVICIOS: "), totalServicios, totalExtras);
    return abre(*libro);
}

} // namespace kuz::stats
