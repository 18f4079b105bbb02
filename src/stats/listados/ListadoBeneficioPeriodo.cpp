/*
 * Adds up the stored daily figures per department and date and writes them to a workbook with
 * their shares of the production. The query runs first and its rows go into a vector, so a failed
 * read or an empty period ends before a workbook is asked for. One pass over the rows then writes
 * the days, closes a department when its number changes and gathers the grand total. That pass
 * relies on the query's order to keep a department's days together.
 */
#include "stats/listados/ListadoBeneficioPeriodo.h"

#include "data/lookups/Departamentos.h"
#include "data/lookups/Hoteles.h"
#include "data/lookups/Lectura.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "stats/listado/CondicionEstadistica.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ImporteLeido.h"

#include <array>
#include <vector>

namespace kuz::stats {

using platform::Importe;
using platform::Status;

namespace {

const QString kTitulo = QStringLiteral("LISTADO BENEFICIO A PERIODO");
constexpr int kAnchura = 10; // A to J

// Every Z appends its figures to the day's rows: a day is the sum of its rows.
const QString kSql = QStringLiteral(
    "SELECT Departamento, Fecha, SUM(Produccion), SUM(Invitaciones), SUM(CosteMateriaPrima), "
    "SUM(CostePersonal), SUM(BeneficioEuros) FROM TotalProducciones%1 GROUP BY Departamento, "
    "Fecha ORDER BY CASE WHEN Departamento IS NULL THEN 0 ELSE 1 END, Departamento, Fecha");

// The figures of a day, or their sums.
struct Cifras
{
    // The rows are filled by position, in the order the query selects the five sums, so these
    // members and the SELECT list have to change together.
    Importe produccion, invitaciones, materiaPrima, personal, beneficio;

    Cifras &operator+=(const Cifras &o)
    {
        produccion += o.produccion;
        invitaciones += o.invitaciones;
        materiaPrima += o.materiaPrima;
        personal += o.personal;
        beneficio += o.beneficio;
        return *this;
    }
    // `parte` as a percentage of the production, to the cent; 0 without production.
    Importe porcentaje(Importe parte) const
    {
        // The zero test keeps the division from running without a production. With a production of
        // 200 and a part of 50, 50 * 100 / 200 gives 25.00.
        return produccion.isZero() ? Importe() : (parte * 100).divide(produccion.toDouble(), 2);
    }
};

struct Dia
{
    int departamento = 0;
    QDate fecha;
    Cifras cifras;
};

QString fecha(const std::optional<QDate> &d)
{
    return d ? d->toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

Status cabecera(LibroListado &libro, const SeleccionEstadistica &sel)
{
    // The name is looked up before any cell is written, and a failed lookup ends the listing with
    // its status.
    const auto hotel = data::NombreHotel();
    if (!hotel.ok())
        return Status::failureOf(hotel);
    // Merges columns 1 to `hasta` of the row and puts the text in the first of them.
    const auto linea = [&libro](int fila, int hasta, const QString &texto) {
        libro.combina({ fila, 1, fila, hasta });
        libro.texto(fila, 1, texto);
    };
    linea(1, 4,
        *hotel + QStringLiteral("     ")
            + platform::Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    linea(2, 3, QStringLiteral("ESTADISTICA"));
    linea(3, 4, kTitulo);
    linea(4, 4,
        QStringLiteral("Fecha Del: ") + fecha(sel.fechaIni) + QStringLiteral("   al:   ")
            + fecha(sel.fechaFin));
    libro.centraSeleccion({ 1, 1, 6, 1 });
    libro.encabezados({ QStringLiteral("Dpto"), QStringLiteral("Fecha"),
                          QStringLiteral("Produccion"), QStringLiteral("Invitaciones"),
                          QStringLiteral("Coste Materia Prima"), QStringLiteral("% Coste MP"),
                          QStringLiteral("Coste Personal"), QStringLiteral("% Coste Personal"),
                          QStringLiteral("Beneficio €"), QStringLiteral("Beneficio %") },
        kAnchura);
    for (const auto &[columna, ancho] : { std::pair { 2, 20 }, { 5, 20 }, { 7, 15 }, { 8, 15 } })
        libro.anchoColumna(columna, ancho);
    return {};
}

// "Total Beneficio: " and the department's name, over the merged first cells of a bordered row.
Status etiqueta(LibroListado &libro, int fila, int hasta, std::optional<int> departamento)
{
    QString nombre;
    if (departamento) {
        const auto d = data::DescripcionDepartamento(*departamento);
        if (!d.ok())
            return Status::failureOf(d);
        nombre = *d;
    }
    // The border spans all ten columns but the merge stops at `hasta`, which has to stay left of
    // the first amount the caller writes: 3 for a department line with its figure in column 9, 2
    // for the totals, which start in column 3.
    libro.bordes({ fila, 1, fila, kAnchura });
    libro.combina({ fila, 1, fila, hasta });
    libro.texto(fila, 1, QStringLiteral("Total Beneficio: ") + nombre);
    return {};
}

} // namespace

QString FechaMediaBeneficio(const QDate &fecha)
{
    static const std::array<const char *, 12> meses
        = { "ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sep", "oct", "nov", "dic" };
    // An invalid date has month 0, which would index the table at -1; it gives an empty text
    // instead.
    if (!fecha.isValid())
        return QString();
    return QStringLiteral("%1-%2-%3")
        .arg(fecha.day(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(meses[size_t(fecha.month() - 1)]))
        .arg(fecha.year() % 100, 2, 10, QLatin1Char('0'));
}

Status ListadoBeneficioPeriodo(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    ColumnasCondicion columnas;
    // Both date names of the condition point at this table's one date column.
    columnas.fecha = columnas.fechaDiaActual = QStringLiteral("Fecha");
    const auto condicion = CondicionEstadistica(
        sel, CampoEstadistica::RangoDepartamentos | CampoEstadistica::Periodo, {}, columnas);
    if (!condicion.ok())
        return Status::failureOf(condicion);

    std::vector<Dia> dias;
    // Takes the failure of an amount that cannot be read. The callback then returns false, and
    // this status is checked apart from that of the query itself.
    Status fallo;
    const Status leido = contexto.db().visit(
        kSql.arg(condicion->donde()), condicion->valores, [&](const platform::RowView &r) {
            const auto importe = [&](int i) { return ImporteLeido(r.value(i), fallo); };
            dias.push_back({ r.value(0).toInt(), platform::Db::toDate(r.value(1)),
                { importe(2), importe(3), importe(4), importe(5), importe(6) } });
            return fallo.ok();
        });
    if (!leido.ok())
        return leido;
    if (!fallo.ok())
        return fallo;
    if (dias.empty()) {
        contexto.avisoSinDatos();
        return {};
    }

    LibroListado *libro = contexto.libro(kTitulo);
    if (!libro)
        return {};
    contexto.progreso(int(dias.size()), 1);
    // The department names, read once each.
    data::lectura::LecturasRepetidas lecturas({ QStringLiteral("Departamentos") });
    if (const Status st = cabecera(*libro, sel); !st.ok())
        return st;

    // Last row written; it advances before a row is filled, so the first day lands just under the
    // headings.
    int fila = LibroListado::kFilaEncabezados;
    int actual = dias.front().departamento;
    bool varios = false;
    Importe beneficioDpto;
    Cifras total;
    // Writes the line of the department in `actual`, so it has to run before `actual` moves on. It
    // clears only the department's profit; `total` keeps growing.
    const auto subtotal = [&]() {
        ++fila;
        const Status st = etiqueta(*libro, fila, 3, actual);
        libro->numero(fila, 9, beneficioDpto.toDouble());
        beneficioDpto = Importe();
        return st;
    };
    for (const Dia &d : dias) {
        if (d.departamento != actual) {
            if (const Status st = subtotal(); !st.ok())
                return st;
            actual = d.departamento;
            varios = true;
        }
        const Cifras &c = d.cifras;
        ++fila;
        libro->texto(fila, 1, QString::number(d.departamento));
        libro->texto(fila, 2, FechaMediaBeneficio(d.fecha));
        libro->importe(fila, 3, c.produccion);
        libro->importe(fila, 4, c.invitaciones);
        libro->importe(fila, 5, c.materiaPrima);
        libro->importe(fila, 6, c.porcentaje(c.materiaPrima));
        libro->importe(fila, 7, c.personal);
        libro->importe(fila, 8, c.porcentaje(c.personal));
        libro->importe(fila, 9, c.beneficio);
        libro->importe(fila, 10, c.porcentaje(c.beneficio));
        beneficioDpto += c.beneficio;
        total += c;
    }
    // Several departments: the last one's profit line too, and the totals under a bare label.
    if (varios) {
        // The loop closes a department only on meeting the next one, so the last is still open
        // here. With a single department the totals line already carries its name and this line is
        // left out.
        if (const Status st = subtotal(); !st.ok())
            return st;
    }
    ++fila;
    if (const Status st = etiqueta(*libro, fila, 2, varios ? std::nullopt : std::optional(actual));
        !st.ok())
        return st;
    libro->numero(fila, 3, total.produccion.toDouble());
    libro->numero(fila, 4, total.invitaciones.toDouble());
    libro->numero(fila, 5, total.materiaPrima.toDouble());
    // The shares come from the summed amounts, not from the days' percentages: costs of 50 on 100
    // and 10 on 300 give 60 * 100 / 400 = 15.00, while the mean of 50.00 and 3.33 would be 26.67.
    libro->importe(fila, 6, total.porcentaje(total.materiaPrima));
    libro->numero(fila, 7, total.personal.toDouble());
    libro->importe(fila, 8, total.porcentaje(total.personal));
    libro->numero(fila, 9, total.beneficio.toDouble());
    libro->importe(fila, 10, total.porcentaje(total.beneficio));
    const auto abierto = libro->guardaYAbre();
    return abierto.ok() ? Status() : Status::failureOf(abierto);
}

Status ListadoBeneficioAcumulado(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    return ListadoBeneficioPeriodo(sel, contexto);
}

} // namespace kuz::stats
