/*
 * Turns the window's selection into the SQL conditions of a sales listing and runs its reads. The
 * reglas table says which fields the listing honours, de() builds the conditions from it, and the
 * sentencia methods wrap them round the columns the listing asks for. lee() then passes the rows
 * to the caller's functions, sales before combined articles, inside one read transaction. An
 * object from de() holds text and values only, so it can be built without a database.
 */
#include "stats/listado/SeleccionVentas.h"

#include "common/Avisos.h"
#include "platform/db/Db.h"
#include "platform/db/ReadTransaction.h"

namespace kuz::stats {

using platform::Result;
using platform::Status;

namespace seleccion_ventas_interno {
std::function<void()> entreLecturas;
} // namespace seleccion_ventas_interno

namespace {

using C = CampoEstadistica;

// One row of the table of differences: the fields each statement honours.
struct Reglas
{
    CamposEstadistica ventas;
    CamposEstadistica combinados;
    bool diaActual; // "Día Actual": the calendar date (and the day's view for PlatosFamilia)
    bool vistaDia;
    bool conCombinados;
};

Reglas reglas(ListadoVentas listado)
{
    const CamposEstadistica base = C::RangoDepartamentos | C::Periodo;
    switch (listado) {
    case ListadoVentas::Total:
        return { base | C::FamiliaCodigo, base, false, false, true };
    case ListadoVentas::Detallado:
        return { base | C::Tipo | C::FamiliaCodigo, base | C::Tipo | C::FamiliaCodigo, true, false,
            true };
    case ListadoVentas::PlatosFamilia: {
        const CamposEstadistica ambos
            = base | C::ListaDepartamentos | C::Tipo | C::Tarifa | C::FamiliaCodigo;
        // The hours narrow the sales alone: the combined statement gets every other field of this
        // listing but not Horas.
        return { ambos | C::Horas, ambos, true, true, true };
    }
    case ListadoVentas::Diario:
    case ListadoVentas::DetalladoLibro:
        return { base | C::Tipo | C::FamiliaCodigo, base | C::Tipo | C::FamiliaCodigo, false, false,
            true };
    case ListadoVentas::Tarifas:
        // The empty field set goes with conCombinados false, so de() builds no second condition
        // and lee() stops after the sales.
        return { base | C::FamiliaCodigo, {}, false, false, false };
    case ListadoVentas::FamiliaTurno: {
        const CamposEstadistica ambos
            = base | C::ListaDepartamentos | C::Tipo | C::FamiliaCodigo | C::Mesa;
        return { ambos, ambos, false, false, true };
    }
    case ListadoVentas::Turnos:
        return { base | C::Tipo | C::FamiliaCodigo, {}, false, false, false };
    }
    // Reached only by a value outside the enum; it gives no fields, no day view and no combined
    // articles.
    return {};
}

const QString kJoinCombinados = QStringLiteral(
    " FROM Base_Esta b JOIN Productos p ON p.IdCategoria = b.CatCombinado AND p.IdProducto = "
    "b.CodCombinado JOIN Categorias c ON c.IdCategoria = p.IdCategoria");

} // namespace

Result<SeleccionVentas> SeleccionVentas::de(
    const SeleccionEstadistica &seleccion, ListadoVentas listado)
{
    using R = Result<SeleccionVentas>;
    const Reglas r = reglas(listado);
    SeleccionEstadistica sel = seleccion;
    // Cleared in the copy, so that neither the condition nor the choice of view below sees a tick
    // this listing ignores.
    if (!r.diaActual)
        sel.diaActual = false;
    SeleccionVentas s;
    s.m_vista = r.vistaDia && sel.diaActual ? QStringLiteral("Base_Esta_Dia")
                                            : QStringLiteral("Base_Esta");
    s.m_conCombinados = r.conCombinados;
    auto ventas = CondicionEstadistica(sel, r.ventas | C::SoloConBase);
    if (!ventas.ok())
        return R::failureOf(ventas);
    s.m_ventas = *ventas;
    if (r.conCombinados) {
        // The family and code ranges must test the combined article, not the line that carries it,
        // so their columns are renamed; the prefix "b." keeps the names apart from those of the
        // joined tables.
        ColumnasCondicion columnas;
        columnas.familia = QStringLiteral("CatCombinado");
        columnas.codigo = QStringLiteral("CodCombinado");
        auto combinados = CondicionEstadistica(
            sel, r.combinados | C::SoloConBase, QStringLiteral("b."), columnas);
        if (!combinados.ok())
            return R::failureOf(combinados);
        s.m_combinados = *combinados;
    }
    return s;
}

QString SeleccionVentas::sentenciaVentas(const QString &columnas, const QString &resto) const
{
    return QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM ") + m_vista
        + m_ventas.donde() + (resto.isEmpty() ? QString() : QLatin1Char(' ') + resto);
}

QString SeleccionVentas::sentenciaCombinados(const QString &columnas, const QString &resto) const
{
    return QStringLiteral("SELECT ") + columnas + kJoinCombinados + m_combinados.donde()
        + (resto.isEmpty() ? QString() : QLatin1Char(' ') + resto);
}

Status SeleccionVentas::lee(platform::Db &db, const QString &columnasVentas,
    const QString &restoVentas, const Fila &venta, const QString &columnasCombinados,
    const QString &restoCombinados, const Fila &combinado) const
{
    // Opened before the first read and ended after the last. A failure of the second read or of
    // end() comes after venta has had its rows, so the caller must drop what it gathered when the
    // status is not ok.
    platform::ReadTransaction lectura(db);
    if (!lectura.active())
        return Status::failure(lectura.error());
    Status st = db.visit(sentenciaVentas(columnasVentas, restoVentas), m_ventas.valores, venta);
    if (!st.ok())
        return st;
    if (!m_conCombinados)
        return lectura.end();
    if (seleccion_ventas_interno::entreLecturas)
        seleccion_ventas_interno::entreLecturas();
    st = db.visit(
        sentenciaCombinados(columnasCombinados, restoCombinados), m_combinados.valores, combinado);
    if (!st.ok())
        return st;
    return lectura.end();
}

std::optional<int> DepartamentoDelIva(const SeleccionEstadistica &sel)
{
    bool numero = false;
    // Blanks round the number are allowed: " 12 " gives 12, while "" and "1a" lead to the notice.
    const int dpto = sel.dptoIni.trimmed().toInt(&numero);
    if (numero)
        return dpto;
    common::MuestraAviso(QStringLiteral("Debes introducir el Dpto"),
        QStringLiteral("Error introducción de Datos"), QStringLiteral("Falso"));
    return std::nullopt;
}

} // namespace kuz::stats
