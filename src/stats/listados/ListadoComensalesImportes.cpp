/*
 * Sums the documents of a period into one row per date and department and loads the rows into a
 * copy of a report workbook. The reading function opens a row when the date or department changes,
 * counts tickets and covers at once, and leaves the amounts to a collector that shares them out
 * after the last document. The entry function finds the workbook before it reads anything, then
 * adds the department names and hands the rows over with the copy.
 */
#include "stats/listados/ListadoComensalesImportes.h"

#include "data/lookups/Departamentos.h"
#include "data/lookups/Lectura.h"
#include "platform/db/Db.h"
#include "stats/listado/CondicionEstadistica.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ImporteLeido.h"
#include "stats/listado/LibroInformes.h"
#include "stats/listado/LibroListado.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listado/NetoLineas.h"
#include "stats/listado/ResumenComensales.h"
#include "stats/listado/SeleccionEstadistica.h"
#include "stats/listado/TablaDinamica.h"

namespace kuz::stats {

using platform::Importe;
using platform::Result;
using platform::Status;

namespace comensales_importes_interno {

Result<std::vector<DiaDepartamento>> lee(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    using R = Result<std::vector<DiaDepartamento>>;
    // Works on a copy of the selection, since the caller's is const, and turns `diaActual` off so
    // that the condition follows the period.
    SeleccionEstadistica propia = sel;
    propia.diaActual = false;
    const auto condicion = CondicionEstadistica(propia, CampoEstadistica::Periodo);
    if (!condicion.ok())
        return R::failureOf(condicion);
    struct Documento
    {
        QDate fecha;
        int departamento = 0;
        Importe total, comida, bebida;
        double dto = 0;
        qint64 comensales = 0;
    };
    std::vector<Documento> documentos;
    Status fallo;
    // One row per document, its amounts as charged.
    const Status st = contexto.db().visit(
        QStringLiteral("SELECT FechaHotel, Departamento, SumaDeMiTotal, SumaDeMiComida, "
                       "SumaDeMiBebida, Dto, Comensales, SumaDeMiCobrado, "
                       "SumaDeMiComidaCobrada, SumaDeMiBebidaCobrada FROM Hora")
            + condicion->donde()
            + QStringLiteral(" ORDER BY FechaHotel, Departamento, N_Tiquet, Albaran"),
        condicion->valores, [&](const platform::RowView &r) {
            // Columns 2 to 4 hold the first three amounts, 5 the discount and 7 to 9 the second
            // three, so a column added to the SELECT shifts these positions.
            const ImportesDocumento i = ImportesCobrados(r, 2, 5, 7, fallo);
            documentos.push_back({ platform::Db::toDate(r.value(0)), r.value(1).toInt(), i.total,
                i.comida, i.bebida, i.dto, r.value(6).toLongLong() });
            return fallo.ok();
        });
    if (!st.ok())
        return R::failureOf(st);
    if (!fallo.ok())
        return R::failureOf(fallo);
    data::lectura::LecturasRepetidas departamentos({ QStringLiteral("Departamentos") });
    // Each row's food, drink and other, less their discount, net of them all.
    std::vector<DiaDepartamento> filas;
    NetosComensales netos;
    for (const Documento &d : documentos) {
        // Comparing with the last row is enough because the query orders by date and department.
        // Two documents of department 1 and one of department 2 on the same date give two rows,
        // with 2 and 1 tickets.
        if (filas.empty() || filas.back().fecha != d.fecha
            || filas.back().departamento != d.departamento)
            filas.push_back({ d.fecha, d.departamento, {} });
        const auto iva = data::DevuelveIva(d.departamento, false);
        if (!iva.ok())
            return R::failureOf(iva);
        // Taken after the push_back above and used only in this turn: a later push_back can move
        // the rows and leave the reference dangling. The amounts are filed under the row's index,
        // which stays valid.
        CifrasComensales &c = filas.back().cifras;
        ++c.mesas;
        c.comensales += d.comensales;
        netos.anade(filas.size() - 1, d.total, d.comida, d.bebida, d.dto, *iva);
    }
    // Has to run after the last document; until then the rows have tickets and covers but no
    // amounts. The callback spells out its reference return type because a deduced one would give
    // a copy instead of the row itself.
    netos.reparte(filas.size(), [&](size_t i) -> CifrasComensales & { return filas[i].cifras; });
    return filas;
}

} // namespace comensales_importes_interno

namespace {

using namespace comensales_importes_interno;

const QString kLibroComensales = QStringLiteral("Excel_ComensalesImportes.xlsm");

} // namespace

Status ListadoComensalesImportes(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    const auto original = LibroInformes(kLibroComensales);
    if (!original.ok())
        return Status::failureOf(original);
    // Stays alive past the read, so it covers the name lookups in the loop below too.
    data::lectura::LecturasRepetidas departamentos({ QStringLiteral("Departamentos") });
    const auto filas = lee(sel, contexto);
    if (!filas.ok())
        return Status::failureOf(filas);
    if (filas->empty()) {
        contexto.avisoSinDatos();
        return {};
    }
    // Headings and cells match by position: the seven names here and the seven values pushed below
    // keep the same order.
    DatosTablaDinamica datos { QStringLiteral("Hoja2"), QStringLiteral("Tabla_Comensales_Importes"),
        { QStringLiteral("Fecha"), QStringLiteral("Departamento"), QStringLiteral("Tickets"),
            QStringLiteral("Comensales"), QStringLiteral("Importe"), QStringLiteral("Comida"),
            QStringLiteral("Bebida") },
        {} };
    const int total = int(filas->size());
    contexto.progreso(total, 1);
    for (int i = 0; i < total; ++i) {
        const DiaDepartamento &d = (*filas)[size_t(i)];
        const auto nombre = data::DescripcionDepartamento(d.departamento);
        if (!nombre.ok())
            return Status::failureOf(nombre);
        // Number and name share one cell: department 3 named Bar reads "3 Bar".
        datos.filas.push_back({ DatoHoja::fecha(d.fecha),
            DatoHoja::texto(QString::number(d.departamento) + u' ' + *nombre),
            DatoHoja::numero(d.cifras.mesas), DatoHoja::numero(d.cifras.comensales),
            DatoHoja::importe(d.cifras.total), DatoHoja::importe(d.cifras.comida),
            DatoHoja::importe(d.cifras.bebida) });
        contexto.progreso(i + 1);
    }
    // The workbook's own macro is not run and no connection goes into it: the rows are written
    // into the copy, and its pivot table reads them when it opens.
    return AbreCopiaInformes(*original,
        [&](const QString &copia) { return CargaTablaDinamica(copia, *original, datos); });
}

} // namespace kuz::stats
