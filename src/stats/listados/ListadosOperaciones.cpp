/*
 * Builds two workbooks from the user operations log: the report operations of the closings, and
 * the remaining operations of the waiters. Both entry points run the same routine with a flag that
 * selects the statement, the title and the extra columns. The statement builder is separate from
 * the routine and touches no database. Rows are read in full before the workbook is requested, and
 * the names of departments and waiters are looked up while writing.
 */
#include "stats/listados/ListadosOperaciones.h"

#include "common/Avisos.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/Lectura.h"
#include "data/lookups/Personal.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/LibroListado.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listado/SeleccionEstadistica.h"

#include <optional>
#include <vector>

namespace kuz::stats {

using platform::Result;
using platform::Status;

namespace {

// The order fixes the positions used when writing: 0 to 4 go to both listings, 5 to 10 just to the
// waiters' one. Each value lands one column further on in the sheet, so Mesa, at 5, goes to column
// 6.
const QString kColumnas = QStringLiteral(
    "Departamento, Camarero, Operacion, Fecha, Hora, Mesa, Articulo, Familia, Unidades, Ticket, "
    "Descripcion");

// Kept as variants so that a null can be told from a zero or an empty text until the row is
// written.
struct Operacion
{
    QVariant valores[11];
};

Status lista(const SeleccionEstadistica &sel, ContextoListado &contexto, bool camareros)
{
    const auto sentencia = operaciones_interno::Sentencia(sel, camareros);
    if (!sentencia.ok())
        return Status::failureOf(sentencia);
    std::vector<Operacion> filas;
    const Status leido
        = contexto.db().visit(sentencia->sql, sentencia->valores, [&](const platform::RowView &r) {
              Operacion o;
              // A null field may arrive as a variant that has a type and so counts as valid.
              // Replacing it with an empty variant lets the isValid tests below leave its cell
              // blank.
              for (int i = 0; i < 11; ++i)
                  o.valores[i] = r.isNull(i) ? QVariant() : r.value(i);
              filas.push_back(std::move(o));
              return true;
          });
    if (!leido.ok())
        return leido;

    const QString titulo = camareros ? QStringLiteral("LISTADO OPERACIONES CAMAREROS")
                                     : QStringLiteral("LISTADO OPERACIONES CIERRE");
    LibroListado *l = contexto.libro(titulo);
    if (!l)
        return {};
    l->texto(
        1, 1, titulo + QStringLiteral("   ") + ListadoTexto::fecha(platform::Clock::now().date()));
    l->centraSeleccion({ 1, 1, 1, 5 });
    l->fuente(1, 1, LibroListado::kRojo, 14, true);
    // Borders and bold over A to F in both; the waiter listing's other headings plain.
    QStringList encabezados { QStringLiteral("Departamento"), QStringLiteral("Camarero"),
        QStringLiteral("Operacion"), QStringLiteral("Fecha"), QStringLiteral("Hora") };
    if (camareros)
        encabezados << QStringLiteral("Mesa");
    l->encabezados(encabezados, 6, 3);
    if (camareros) {
        const QStringList resto { QStringLiteral("Cod.Articulo"), QStringLiteral("Cod.Familia"),
            QStringLiteral("Unidades"), QStringLiteral("Ticket"), QStringLiteral("Descripcion") };
        for (int c = 0; c < resto.size(); ++c)
            l->texto(3, 7 + c, resto.at(c));
    }
    l->anchoColumna(1, 18);
    l->anchoColumna(2, 18);
    l->anchoColumna(3, 35);

    // With no rows the notice is shown and the flow still goes on to the save, so a workbook with
    // just its title and headings is opened.
    if (filas.empty()) {
        contexto.avisoSinDatos();
    } else {
        // Its scope covers the whole loop, where the same departments and waiters are looked up
        // row after row.
        data::lectura::LecturasRepetidas lecturas(
            { QStringLiteral("Personal"), QStringLiteral("Departamentos") });
        int fila = 4;
        for (const Operacion &o : filas) {
            const int dpto = o.valores[0].toInt();
            const auto departamento = data::DescripcionDepartamento(dpto);
            if (!departamento.ok())
                return Status::failureOf(departamento);
            const auto camarero = data::NombreCamarero(o.valores[1], dpto);
            if (!camarero.ok())
                return Status::failureOf(camarero);
            l->texto(fila, 1, *departamento);
            l->texto(fila, 2, *camarero);
            l->texto(fila, 3, o.valores[2].toString());
            if (o.valores[3].isValid())
                l->fecha(fila, 4, o.valores[3].toDate());
            if (o.valores[4].isValid())
                l->texto(fila, 5, o.valores[4].toTime().toString(QStringLiteral("hh:mm")));
            if (camareros) {
                l->texto(fila, 6, o.valores[5].toString());
                // Positions 6 to 9 are the numeric ones, article, family, units and ticket, and go
                // to columns 7 to 10; the description follows as text in 11.
                for (int c = 6; c < 10; ++c)
                    if (o.valores[c].isValid())
                        l->numero(fila, c + 1, o.valores[c].toDouble());
                l->texto(fila, 11, o.valores[10].toString());
            }
            ++fila;
        }
        common::MuestraAviso(QStringLiteral("Listado Terminado"), QStringLiteral("KUZ"), QString());
    }
    const auto abierto = l->guardaYAbre();
    return abierto.ok() ? Status() : Status::failureOf(abierto);
}

} // namespace

Result<CondicionSql> operaciones_interno::Sentencia(const SeleccionEstadistica &sel, bool camareros)
{
    using C = CampoEstadistica;
    // A copy, since the day flag is cleared for the condition and the caller's selection must not
    // change.
    SeleccionEstadistica propia = sel;
    propia.diaActual = false;
    ColumnasCondicion columnas;
    columnas.fecha = QStringLiteral("Fecha");
    // Ticked waiters leave the department boxes unread.
    const bool conCamareros = camareros && !sel.camarerosMarcados.isEmpty();
    // The closings listing keeps to the department range even when waiters are ticked, because the
    // flag is tested first. The waiters' listing does the same when none is ticked.
    const CamposEstadistica campos
        = C::Periodo | (conCamareros ? C::Camareros : C::RangoDepartamentos);
    const auto condicion = CondicionEstadistica(propia, campos, {}, columnas);
    if (!condicion.ok())
        return condicion;
    // The operation condition holds even with no bound at all.
    QVariantList valores { QStringLiteral("REPORT X"), QStringLiteral("REPORT Z") };
    // Matches the third placeholder of the waiters' statement. Drawer openings therefore show in
    // neither listing: they are excluded here, and the closings statement accepts just the two
    // reports.
    if (camareros)
        valores << QStringLiteral("APERTURA CAJON");
    // Appended last because the placeholders are positional and those of the operation list stand
    // before the condition's in the text.
    valores += condicion->valores;
    // DISTINCT merges waiter operations that agree in all the listed columns, so two equal entries
    // give one row. The closings statement keeps such repeats and uses ID to order those of the
    // same date and time.
    const QString sql = camareros
        ? QStringLiteral("SELECT DISTINCT %1 FROM Operaciones_Usuarios WHERE Operacion NOT IN "
                         "(?, ?, ?)%2 ORDER BY Departamento, Camarero, Fecha, Hora")
        : QStringLiteral("SELECT %1 FROM Operaciones_Usuarios WHERE Operacion IN (?, ?)%2 "
                         "ORDER BY Fecha, Hora, ID");
    // Both texts are passed in one call, so a percent sign with a digit inside the condition would
    // not be taken for a placeholder.
    return CondicionSql { sql.arg(kColumnas, condicion->y()), valores };
}

Status ListadoOperacionesCierre(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    return lista(sel, contexto, false);
}

Status ListadosOperacionesCamareros(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    return lista(sel, contexto, true);
}

} // namespace kuz::stats
