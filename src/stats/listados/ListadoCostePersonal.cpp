/*
 * Lists the attendance stays of a period in name order with their hours and cost, and adds a total
 * line when the name changes. The stays are read in full before the workbook is asked for, so a
 * failed query opens none, while an empty period still gets a blank one. One pass writes the rows
 * and carries two running sums, cleared after a total line when another name follows.
 */
#include "stats/listados/ListadoCostePersonal.h"

#include "common/CosteAsistencia.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "stats/listado/CondicionEstadistica.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ImporteLeido.h"

#include <vector>

namespace kuz::stats {

using platform::Importe;
using platform::Status;

namespace {

const QString kTitulo = QStringLiteral("LISTADO COSTES PERSONAL");
constexpr int kAnchura = 6; // A to F carry the borders; F stays empty

// The stays of the period with their user; a user's name may be Null, and sorts first on both
// engines.
const QString kSql = QStringLiteral(
    "SELECT u.Nombre, c.HoraEntrada, c.HoraSalida, u.PrecioCostePersonal FROM ControlPresencia c "
    "INNER JOIN Usuarios u ON u.IdUsuario = c.FK_Camarero%1 ORDER BY CASE WHEN u.Nombre IS NULL "
    "THEN 0 ELSE 1 END, u.Nombre, c.Fecha, c.HoraEntrada, c.PK_Presencia");

// A stay as read. A NULL name becomes an empty text, and a NULL hourly cost stays an empty
// optional, distinct from a cost of 0.
struct Estancia
{
    QString nombre;
    QTime entrada;
    QTime salida;
    std::optional<Importe> costeHora;
};

QString fecha(const std::optional<QDate> &d)
{
    return d ? d->toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

void cabecera(LibroListado &libro, const SeleccionEstadistica &sel)
{
    libro.texto(1, 1,
        QStringLiteral("     ") + platform::Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    libro.texto(2, 1, QStringLiteral("ESTADISTICA"));
    libro.texto(3, 1, kTitulo);
    libro.texto(6, 1,
        QStringLiteral("Fecha Del: ") + fecha(sel.fechaIni) + QStringLiteral(" al: ")
            + fecha(sel.fechaFin));
    libro.centraSeleccion({ 1, 1, 6, 1 });
    libro.encabezados(
        { QStringLiteral("Nombre"), QStringLiteral("Entrada"), QStringLiteral("Salida"),
            QStringLiteral("Horas Trabajas"), QStringLiteral("Total Coste") },
        kAnchura);
}

// The person's total line; totals as plain numbers, which the spreadsheet writes in the
// regional form.
void total(LibroListado &libro, int fila, const QString &nombre, Importe horas, Importe coste)
{
    libro.bordes({ fila, 1, fila, kAnchura });
    libro.texto(fila, 1, QStringLiteral("TOTAL"));
    // The label takes column 1, so the name moves to column 2, under the heading of the entry
    // time.
    libro.texto(fila, 2, nombre);
    libro.numero(fila, 4, horas.toDouble());
    libro.numero(fila, 5, coste.toDouble());
}

} // namespace

Status ListadoCostePersonal(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    ColumnasCondicion columnas;
    // Qualified with the alias because the query joins two tables; both date names lead to the
    // attendance date.
    columnas.fecha = columnas.fechaDiaActual = QStringLiteral("c.Fecha");
    const auto condicion = CondicionEstadistica(sel, CampoEstadistica::Periodo, {}, columnas);
    if (!condicion.ok())
        return Status::failureOf(condicion);

    std::vector<Estancia> estancias;
    Status fallo;
    const Status leido = contexto.db().visit(
        kSql.arg(condicion->donde()), condicion->valores, [&](const platform::RowView &r) {
            Estancia e;
            e.nombre = r.value(0).toString();
            e.entrada = r.value(1).toTime();
            e.salida = r.value(2).toTime();
            // Only a value that is present is converted. A failure noted in `fallo` makes the
            // callback return false and ends the listing below, before a workbook is asked for.
            if (!r.isNull(3))
                e.costeHora = ImporteLeido(r.value(3), fallo);
            estancias.push_back(std::move(e));
            return fallo.ok();
        });
    if (!leido.ok())
        return leido;
    if (!fallo.ok())
        return fallo;

    LibroListado *libro = contexto.libro(kTitulo);
    if (!libro)
        return {};
    // Comes after the workbook is obtained so that an empty period can save and open it; no
    // heading has been written yet.
    if (estancias.empty()) {
        contexto.avisoSinDatos();
        const auto abierto = libro->guardaYAbre();
        return abierto.ok() ? Status() : Status::failureOf(abierto);
    }

    const int n = int(estancias.size());
    contexto.progreso(n, 1);
    cabecera(*libro, sel);
    int fila = LibroListado::kFilaEncabezados;
    QString anterior = estancias.front().nombre;
    Importe horas, coste;
    for (int i = 0; i < n; ++i) {
        const Estancia &e = estancias[size_t(i)];
        // The group is the name, not the user: two users with the same name share one total line.
        // Stays of 4 and 3 hours under one name and 8 under the next give two rows, a total of 7,
        // one row and a total of 8.
        if (e.nombre != anterior) {
            total(*libro, ++fila, anterior, horas, coste);
            horas = coste = Importe();
        }
        const auto c = common::costeAsistencia(e.entrada, e.salida, e.costeHora);
        ++fila;
        libro->texto(fila, 1, e.nombre);
        libro->texto(fila, 2, e.entrada.toString(QStringLiteral("HH:mm:ss")));
        libro->texto(fila, 3, e.salida.toString(QStringLiteral("HH:mm:ss")));
        libro->importe(fila, 4, c.horas);
        libro->importe(fila, 5, c.coste);
        // The sums add the same figures that the row has just been given.
        horas += c.horas;
        coste += c.coste;
        contexto.progreso(n, i + 1);
        anterior = e.nombre;
    }
    // Closes the last name, which has no following row to do it.
    total(*libro, ++fila, anterior, horas, coste);
    const auto abierto = libro->guardaYAbre();
    return abierto.ok() ? Status() : Status::failureOf(abierto);
}

} // namespace kuz::stats
