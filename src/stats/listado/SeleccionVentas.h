#pragma once

#include "platform/core/Result.h"
#include "stats/listado/CondicionEstadistica.h"
#include "stats/listado/SeleccionEstadistica.h"

#include <QString>

#include <functional>
#include <optional>

namespace kuz::platform {
class Db;
class RowView;
} // namespace kuz::platform

namespace kuz::stats {

// The sales listings, each with its own way of reading the selection.
enum class ListadoVentas {
    Total, // department range, period; family/code ranges on the sales only
    Detallado, // and the kind; "Día Actual" compares the calendar date
    PlatosFamilia, // and the ticked departments, the tariff, the hours; the day's view
    Diario, // department range, period, kind, ranges
    DetalladoLibro, // as Diario
    Tarifas, // department range, period, ranges; no combined articles
    FamiliaTurno, // ticked departments, department range, period, kind, ranges, table
    Turnos, // department range, period, kind, ranges; no combined articles
};

// A sales listing's two statements over one selection: the sold lines (on `Base_Esta`, or
// `Base_Esta_Dia` under "Día Actual" where the listing honours it) and the combined articles
// those lines carry, joined to their product and its family:
//   Base_Esta b JOIN Productos p ON (p.IdCategoria, p.IdProducto) = (b.CatCombinado,
//   b.CodCombinado) JOIN Categorias c ON c.IdCategoria = p.IdCategoria.
// The listing names the columns it reads (c.Descripcion AS DescFamilia, p.PrecioCoste, b.*).
class SeleccionVentas
{
public:
    using Fila = std::function<bool(const platform::RowView &)>;

    // A box that is no number or time, or an end date before the start, is refused with a
    // Spanish reason.
    static platform::Result<SeleccionVentas> de(
        const SeleccionEstadistica &sel, ListadoVentas listado);

    // "SELECT columnas FROM <view> [WHERE ..] resto" and the values to bind.
    QString sentenciaVentas(const QString &columnas, const QString &resto = {}) const;
    const QVariantList &valoresVentas() const { return m_ventas.valores; }
    QString sentenciaCombinados(const QString &columnas, const QString &resto = {}) const;
    const QVariantList &valoresCombinados() const { return m_combinados.valores; }
    bool conCombinados() const { return m_conCombinados; }
    const QString &vistaVentas() const { return m_vista; }

    // Both reads in one snapshot, the sales first: a Z closed meanwhile on another terminal
    // cannot leave a line in one read and its combined article out of the other.
    platform::Status lee(platform::Db &db, const QString &columnasVentas,
        const QString &restoVentas, const Fila &venta, const QString &columnasCombinados,
        const QString &restoCombinados, const Fila &combinado) const;

private:
    QString m_vista;
    CondicionSql m_ventas;
    CondicionSql m_combinados;
    bool m_conCombinados = true;
};

// The first department box as the number whose VAT figure a listing takes; nothing, after the
// notice "Debes introducir el Dpto", when it is blank or no number.
std::optional<int> DepartamentoDelIva(const SeleccionEstadistica &sel);

namespace seleccion_ventas_interno {
// Called between the sales read and the combined read (tests let another terminal write there).
extern std::function<void()> entreLecturas;
} // namespace seleccion_ventas_interno

} // namespace kuz::stats
