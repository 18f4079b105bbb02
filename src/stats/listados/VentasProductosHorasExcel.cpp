/*
 * Builds a workbook of one department's sales, a row per hour, article text and price, with a
 * subtotal after the hour and a grand total. The entry point completes the hour boxes, hands them
 * back to the window and passes the completed copy on; the rows are then read, merged, sorted and
 * rounded in memory before the sheet is written top to bottom. The writer depends on that sort to
 * find where an hour ends, and on its caller having turned away an empty result. Once the boxes
 * are completed, a failure ends in a message box and not in the returned status.
 */
#include "stats/listados/VentasProductosHorasExcel.h"

#include "data/lookups/Departamentos.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "platform/forms/Modal.h"
#include "stats/listado/CondicionEstadistica.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listado/NetoLineas.h"
#include "stats/listado/VentasTmp.h"

#include <QCoreApplication>
#include <QtDebug>

#include <algorithm>
#include <map>
#include <tuple>

namespace kuz::stats {

using platform::Importe;
using platform::Result;
using platform::Status;

namespace productos_horas_excel_interno {

namespace {
// VentasHoras reads the columns by position, from 0 for the hour to 6 for the stored amount with
// VAT, and binds the placeholders in order: department, first day, last day, then the two hours
// when `porHoras` is set. A change to the list here has to be made there too.
QString sentencia(bool porHoras)
{
    // The hour as its first two characters: TIME reads "09:30:00" as text on both engines. The
    // lines whose amount with VAT the charge stored (MiCobradoIva) group apart from the others.
    return QStringLiteral("SELECT substr(CAST(Hora AS VARCHAR(12)), 1, 2), Descripcion, "
                          "SUM(Unidades), Importe, Dto, %1, SUM(MiCobradoIva) FROM Base_Esta "
                          "WHERE Departamento = ? "
                          "AND FechaHotel >= ? AND FechaHotel <= ? ")
               .arg(SumaCobrada())
        + (porHoras ? QStringLiteral("AND Hora >= ? AND Hora <= ? ") : QString())
        + QStringLiteral(
            "GROUP BY substr(CAST(Hora AS VARCHAR(12)), 1, 2), Descripcion, Importe, Dto, "
            "MiCobradoIva");
}
} // namespace

const QString kSentencia = sentencia(true);

Result<QString> CompletaHora(const QString &texto, const QString &porDefecto, const QString &nombre)
{
    const auto hora = LeeHoraEstadistica(texto, nombre);
    if (!hora.ok())
        return Result<QString>::failureOf(hora);
    return *hora ? (*hora)->texto : porDefecto;
}

Result<std::vector<VentaHora>> VentasHoras(
    platform::Db &db, int dpto, QDate fechaIni, QDate fechaFin, QTime desde, QTime hasta, double f)
{
    using R = Result<std::vector<VentaHora>>;
    // A row per hour, text and price: its lines at every ticket discount together, each as
    // charged (less the discount) with VAT, to the ten-thousandth.
    std::vector<VentaHora> filas;
    // Dto and MiCobradoIva are left out of this key, so statement rows that differ in those alone
    // fall into one sheet row: an article at 2.00 sold under two discounts gives two statement
    // rows and one VentaHora.
    std::map<std::tuple<QString, QString, qint64>, size_t> indice; // by the statement's keys
    // No hours given: every line of the days, those stored without an hour too.
    const bool porHoras = desde.isValid() || hasta.isValid();
    QVariantList valores { dpto, fechaIni, fechaFin };
    // One bound may come alone, but the statement then has placeholders for both, so the other end
    // of the day fills in: a start of 09:00 without an end reads 09:00:00 to 23:59:59.
    if (porHoras)
        valores << (desde.isValid() ? desde : QTime(0, 0))
                << (hasta.isValid() ? hasta : QTime(23, 59, 59));
    Status fallo;
    const Status st = db.visit(
        porHoras ? kSentencia : sentencia(false), valores, [&](const platform::RowView &r) {
            auto importe = Importe::fromVariant(r.value(3));
            if (!importe.ok() || r.isNull(2)) {
                fallo = importe.ok() ? Status::failure(QStringLiteral("Una línea sin unidades"))
                                     : Status::failureOf(importe);
                return false;
            }
            // A line without an hour goes to an hour of its own, before the others.
            const QString hora = r.isNull(0) ? QString() : r.value(0).toString();
            const QString descripcion = r.value(1).toString();
            const double unidades = r.value(2).toDouble();
            // Worked out per statement row, before merging, because the discount belongs to that
            // row and is not kept in VentaHora. Three units at 2.00 go in as 6.00, next to the
            // stored sum and the discount.
            const Importe cobrado = Cobrado(
                CobradoLeido(r.value(5)), importe->multiplica(unidades), r.value(4).toDouble());
            // The position stored for a new key is the size before the push, which is where the
            // row lands: the third distinct key gets 2. Positions stay good when the vector grows,
            // where pointers to its rows would not.
            const auto [it, nueva]
                = indice.try_emplace({ hora, descripcion, importe->units() }, filas.size());
            if (nueva)
                filas.push_back({ hora, descripcion.trimmed(), 0, {} });
            VentaHora &fila = filas[it->second];
            fila.unidades += unidades;
            fila.importe += CobradoConIva(CobradoLeido(r.value(6)), cobrado, f);
            return true;
        });
    if (!st.ok())
        return R::failureOf(st);
    if (!fallo.ok())
        return R::failureOf(fallo);
    // Two-figure hours sort rightly as text ("09" before "10") and the empty hour comes first. The
    // sort also puts an hour's rows together, which escribe needs to write one subtotal per hour.
    std::stable_sort(filas.begin(), filas.end(), [](const VentaHora &a, const VentaHora &b) {
        if (a.hora != b.hora)
            return a.hora < b.hora;
        if (const int c = VentasTmp::comparaTexto(a.descripcion, b.descripcion))
            return c < 0;
        return a.importe < b.importe;
    });
    // The amounts with VAT rounded once over them all, so the rows add up to their hours and
    // the hours to the total.
    RedondeaUnaVez(filas, &VentaHora::importe);
    return filas;
}

} // namespace productos_horas_excel_interno

namespace {

using namespace productos_horas_excel_interno;

const QString kTitulo = QStringLiteral("VENTAS X ARTICULO Y HORAS");

// The sheet of the rows: article rows, an hour line after each hour, the totals and the note.
Status escribe(const SeleccionEstadistica &sel, const std::vector<VentaHora> &filas,
    LibroListado &libro, ContextoListado &contexto)
{
    const auto textoFecha
        = [](const std::optional<QDate> &d) { return d ? ListadoTexto::fecha(*d) : QString(); };
    libro.cabecera({ platform::Clock::today(), kTitulo,
        QStringLiteral("Dpto  Del: ") + sel.txtDptoIni + QStringLiteral(" al: ") + sel.txtDptoFin,
        QStringLiteral("Fecha Del: ") + textoFecha(sel.fechaIni) + QStringLiteral(" al: ")
            + textoFecha(sel.fechaFin),
        6 });
    libro.encabezados(
        { QStringLiteral("Descripcion"), QStringLiteral("Unidades"), QStringLiteral("Importe") },
        6);
    libro.anchoColumna(1, 50);
    libro.anchoColumna(2, 10);
    libro.anchoColumna(3, 20);

    const int total = int(filas.size());
    contexto.progreso(total, 1);
    int fila = LibroListado::kFilaEncabezados + 1; // row 9 stays empty
    QString anterior = filas.front().hora;
    Importe subtotal, totales;
    // Works on the hour in `anterior`, so it has to run before that is moved on. With an hour's
    // last article in row 10, its subtotal goes to row 12 and the next article to row 14. The
    // grand total grows here, from the subtotals, not in the row loop.
    const auto cierraHora = [&] {
        fila += 2;
        libro.texto(fila, 1, anterior);
        libro.fuente(fila, 1, LibroListado::kRojo, 12, true);
        libro.importe(fila, 3, subtotal);
        libro.bordes({ fila, 1, fila, 4 });
        totales += subtotal;
        subtotal = Importe();
        ++fila;
    };
    for (int i = 0; i < total; ++i) {
        const VentaHora &v = filas[size_t(i)];
        if (v.hora != anterior)
            cierraHora();
        ++fila;
        libro.texto(fila, 1, v.descripcion);
        libro.numero(fila, 2, v.unidades);
        libro.importe(fila, 3, v.importe);
        subtotal += v.importe;
        anterior = v.hora;
        contexto.progreso(total, i + 1);
    }
    // The loop closes an hour when a row of another one arrives; the last hour has no such row,
    // and without this call it would be missing from `totales`.
    cierraHora();
    ++fila;
    libro.filaTotales(fila, 6);
    libro.importe(fila, 3, totales);
    libro.texto(fila + 1, 1, QStringLiteral("Nota: Importes con Iva Incluido"));
    const auto abierto = libro.guardaYAbre();
    return abierto.ok() ? Status() : Status::failureOf(abierto);
}

// Everything after the hours: any failure ends in the one error box. `todoElDia` when the
// window gave no hour: no hour bounds the lines.
Status monta(const SeleccionEstadistica &sel, bool todoElDia, ContextoListado &contexto)
{
    bool ok = false;
    const int dpto = sel.dptoIni.trimmed().toShort(&ok);
    if (!ok)
        return Status::failure(QStringLiteral("El departamento inicial no es un número"));
    if (!sel.fechaIni || !sel.fechaFin)
        return Status::failure(QStringLiteral("Sin fechas"));
    const auto desde = LeeHoraEstadistica(sel.horaIni, {});
    const auto hasta = LeeHoraEstadistica(sel.horaFin, {});
    if (!desde.ok() || !hasta.ok() || !*desde || !*hasta)
        return Status::failure(QStringLiteral("Sin horas"));
    const auto f = data::DevuelveIva(dpto, false);
    if (!f.ok())
        return Status::failureOf(f);
    // Invalid times make VentasHoras drop the hour condition. Passing 00:00 to 23:59 instead would
    // lose the lines stored without an hour, since a null fails both comparisons.
    const auto filas = todoElDia
        ? VentasHoras(contexto.db(), dpto, *sel.fechaIni, *sel.fechaFin, QTime(), QTime(), *f)
        : VentasHoras(contexto.db(), dpto, *sel.fechaIni, *sel.fechaFin, (**desde).desde,
            (**hasta).hasta, *f);
    if (!filas.ok())
        return Status::failureOf(filas);
    if (filas->empty()) {
        contexto.avisoSinDatos();
        return {};
    }
    LibroListado *libro = contexto.libro(kTitulo);
    if (!libro)
        return {};
    return escribe(sel, *filas, *libro, contexto);
}

} // namespace

Status VentasProductosHorasExcel(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    if (sel.fechaIni && sel.fechaFin && *sel.fechaFin < *sel.fechaIni)
        return Status::failure(QStringLiteral("La fecha final es anterior a la fecha inicial"));
    const auto ini
        = CompletaHora(sel.horaIni, QStringLiteral("00:00"), QStringLiteral("La hora inicial"));
    if (!ini.ok())
        return Status::failureOf(ini);
    const auto fin
        = CompletaHora(sel.horaFin, QStringLiteral("23:59"), QStringLiteral("La hora final"));
    if (!fin.ok())
        return Status::failureOf(fin);
    SeleccionEstadistica propia = sel;
    propia.horaIni = *ini;
    propia.horaFin = *fin;
    contexto.devuelve(propia);
    // Asked of `sel`, not of `propia`, whose boxes are filled by now and would look like a chosen
    // 00:00 to 23:59.
    const bool todoElDia = sel.horaIni.trimmed().isEmpty() && sel.horaFin.trimmed().isEmpty();
    // The failure is logged and shown here, and the caller gets a good status all the same, so it
    // has nothing more to report.
    if (const Status st = monta(propia, todoElDia, contexto); !st.ok()) {
        qWarning() << "VentasProductosHoras:" << st.error();
        platform::Modal::msgBox(QStringLiteral("Se ha producido un error montando el EXCEL"),
            QCoreApplication::applicationName(), QMessageBox::Critical);
    }
    return {};
}

} // namespace kuz::stats
