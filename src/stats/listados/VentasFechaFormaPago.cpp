/*
 * Prints a text table with days down, payment methods across and amounts with VAT in the cells.
 * One grouped query over FactDia fills a map keyed by date and then by method description, while
 * the distinct descriptions gather in a list whose sorted order gives the columns. The VAT factor
 * is looked up once and applied cell by cell as the lines are built. The text is begun only after
 * the query, the amounts and the factor have been read without failure.
 */
#include "stats/listados/VentasFechaFormaPago.h"

#include "common/Numeros.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/Lectura.h"
#include "platform/db/Db.h"
#include "stats/listado/CondicionEstadistica.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ImporteLeido.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listado/VentasTmp.h"

#include <QDate>

#include <algorithm>
#include <map>
#include <vector>

namespace kuz::stats {

using platform::Importe;
using platform::Status;

namespace {

const QString kTitulo = QStringLiteral("VENTAS x FECHA y Forma de Pago");

QByteArray celda(const QString &valor)
{
    return ListadoTexto::fit(valor, QStringLiteral("D"), 10);
}

} // namespace

Status VentasFechaFormaPago(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    // The day flag is cleared on a copy, so the caller's selection keeps its own value.
    SeleccionEstadistica propia = sel;
    propia.diaActual = false;
    const auto condicion = CondicionEstadistica(propia,
        CampoEstadistica::RangoDepartamentos | CampoEstadistica::Periodo, QStringLiteral("f."));
    if (!condicion.ok())
        return Status::failureOf(condicion);

    // The amounts by date and by the method's description, pivoted here: what the documents
    // that stored their slot with VAT were charged, and the nets of those that did not.
    struct Importes
    {
        Importe neto;
        Importe bruto;
    };
    std::map<QDate, std::map<QString, Importes>> dias;
    std::vector<QString> formas;
    Status fallo;
    const Status st = contexto.db().visit(
        QStringLiteral("SELECT f.FechaHotel, fp.Descripcion, "
                       "SUM(CASE WHEN f.Imp0Iva IS NULL THEN f.Imp0 ELSE 0 END), "
                       "SUM(COALESCE(f.Imp0Iva, 0)) FROM FactDia f "
                       "JOIN Formas_Pago fp ON fp.IdCodFormaPago = f.Fp0 "
                       "AND fp.IdDepartamento = f.Departamento")
            + condicion->donde() + QStringLiteral(" GROUP BY f.FechaHotel, fp.Descripcion"),
        condicion->valores, [&](const platform::RowView &r) {
            // A null description counts as an empty one, and both share one column.
            const QString forma = r.isNull(1) ? QString() : r.value(1).toString();
            Importes &i = dias[r.value(0).toDate()][forma];
            i.neto += ImporteLeido(r.value(2), fallo);
            i.bruto += ImporteLeido(r.value(3), fallo);
            if (std::find(formas.begin(), formas.end(), forma) == formas.end())
                formas.push_back(forma);
            return fallo.ok();
        });
    if (!st.ok())
        return st;
    // An amount that can't be read is recorded in `fallo`, apart from the visit's own status, so
    // both are checked.
    if (!fallo.ok())
        return fallo;
    if (dias.empty()) {
        contexto.avisoSinDatos();
        return {};
    }
    // From here the index in `formas` is the column number. The headings, the cells and `totales`
    // follow it, so the order must be settled before them.
    std::sort(formas.begin(), formas.end(),
        [](const QString &a, const QString &b) { return VentasTmp::comparaTexto(a, b) < 0; });

    const int dpto = sel.dptoIni.trimmed().isEmpty() ? 1 : sel.dptoIni.trimmed().toInt();
    double factor = 0;
    {
        data::lectura::LecturasRepetidas lecturas({ QStringLiteral("Departamentos") });
        const auto iva = data::DevuelveIva(dpto, false);
        if (!iva.ok())
            return Status::failureOf(iva);
        // A figure above 1 is the factor itself, a lower one a rate: 1.10 stays 1.10 and 0.10
        // becomes 1.10.
        factor = *iva > 1 ? *iva : 1 + *iva;
    }

    const int n = int(dias.size());
    contexto.progreso(n, 1);
    ListadoTexto &t = contexto.texto(kTitulo, false);
    QByteArray encabezados = celda(QStringLiteral("Dia")) + ' ';
    for (const QString &forma : formas)
        encabezados += celda(forma) + ' ';
    t.columnas(encabezados, 5, 75);
    t.cabecera();
    std::vector<Importe> totales(formas.size());
    int i = 0;
    for (const auto &[dia, importes] : dias) {
        QByteArray linea = celda(ListadoTexto::fecha(dia)) + ' ';
        for (size_t k = 0; k < formas.size(); ++k) {
            const auto it = importes.find(formas[k]);
            // Only the net part takes the factor: at 1.10, a net of 100.00 and a gross of 50.00
            // give 110.00 + 50.00 = 160.00. A day without this method still fills its cell, which
            // keeps the later columns in place.
            const Importe importe = it == importes.end()
                ? Importe()
                : it->second.neto.multiplica(factor, 2) + it->second.bruto;
            linea += celda(ListadoTexto::importe(importe)) + ' ';
            // Adds the amounts as already rounded for the cells, so a column adds up to its
            // printed total.
            totales[k] += importe;
        }
        t.linea(linea);
        contexto.progreso(n, ++i);
    }
    t.regla(0, 75);
    QByteArray linea = QByteArray("Totales : ") + "  ";
    for (const Importe &total : totales)
        linea += celda(common::ImporteLlano(total));
    t.linea(linea);
    t.nota(QStringLiteral("Importes con I.V.A."));
    return t.entrega();
}

} // namespace kuz::stats
