/*
 * Reads a department's kitchen printing settings, the blank line count of the general
 * configuration, and the slot that a table number falls in. The single-setting functions go
 * through columna, one query per call, while LeeCocinaDpto takes the whole row in one query and
 * treats null columns the same way. A failed query comes back as a failed Result; a missing row or
 * a null is no error and gives a default.
 */
#include "printing/cocina/AjustesCocina.h"

#include "data/lookups/Lectura.h"
#include "terminal/Globals.h"

#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

#include <cmath>

namespace kuz::printing {

namespace {

// Column names come from these lists only, never from the caller.
const QStringList kCopias = { QStringLiteral("CopiasImpCocina"), QStringLiteral("nCopiasCocina1"),
    QStringLiteral("nCopiasCocina2"), QStringLiteral("nCopiasCocina3"),
    QStringLiteral("nCopiasCocina4"), QStringLiteral("nCopiasCocina5") };
// The order of both lists matters: they are indexed by printer number and also joined into the
// SELECT of LeeCocinaDpto, which reads by position. The copies list starts at number 0, this one
// at number 1.
const QStringList kPitidos
    = { QStringLiteral("PitidoImpresora1"), QStringLiteral("PitidoImpresora2"),
          QStringLiteral("PitidoImpresora3"), QStringLiteral("PitidoImpresora4"),
          QStringLiteral("PitidoImpresora5"), QStringLiteral("PitidoImpresora6") };

// One column of the department's row: nullopt for a missing department. Straight from the
// connection, so no scope of repeated readings answers it from an older read.
Result<std::optional<QVariant>> columna(int idDepartamento, const QString &nombre)
{
    // A column name cannot be a bound parameter, so it is joined into the text; the id is bound.
    const auto r = terminal::ConexionBD().first(QStringLiteral("SELECT ") + nombre
            + QStringLiteral(" FROM Departamentos WHERE IdDepartamento = ?"),
        { idDepartamento });
    if (!r.ok())
        return Result<std::optional<QVariant>>::failure(r.error());
    if (!r->has_value())
        return std::optional<QVariant>();
    // A null column still counts as a value here, so callers check first for the row and then for
    // the null.
    return std::optional<QVariant>((*r)->value(0));
}

// False for a missing department, a null or a zero; any other number, negative ones included, is
// true.
Result<bool> flag(int idDepartamento, const QString &nombre)
{
    const auto c = columna(idDepartamento, nombre);
    if (!c.ok())
        return Result<bool>::failure(c.error());
    return c->has_value() && !(*c)->isNull() && (*c)->toInt() != 0;
}

} // namespace

Result<int> DevuelveCopiasCocina(int idDepartamento, int n)
{
    // Zero and negative numbers share the first column, and 3 reads nCopiasCocina3. Anything above
    // 5 must stop here, as it would index past the end of kCopias.
    if (n > 5)
        return Result<int>::failure(
            QStringLiteral("Impresora de cocina fuera de rango: ") + QString::number(n));
    const auto c = columna(idDepartamento, kCopias.at(n <= 0 ? 0 : n));
    if (!c.ok())
        return Result<int>::failure(c.error());
    // One copy is the default for a missing department or a null. A stored 0 is not replaced and
    // is returned as 0.
    if (!c->has_value() || (*c)->isNull())
        return 1;
    return (*c)->toInt();
}

Result<bool> DptoPitidoImpresora(int idDepartamento, int n)
{
    // Printers count from 1 here, so 0 is refused, unlike in DevuelveCopiasCocina, and the list
    // index is n - 1.
    if (n < 1 || n > 6)
        return Result<bool>::failure(
            QStringLiteral("Impresora de cocina fuera de rango: ") + QString::number(n));
    return flag(idDepartamento, kPitidos.at(n - 1));
}

Result<bool> DptoResaltaPlatosCocina(int idDepartamento)
{
    return flag(idDepartamento, QStringLiteral("ResaltarPlatosCocina"));
}

Result<bool> DptoComanda1Color(int idDepartamento)
{
    return flag(idDepartamento, QStringLiteral("ImpComanda1Color"));
}

Result<CocinaDpto> LeeCocinaDpto(int idDepartamento)
{
    // The loops below depend on this column order: printers at 0 to 4, the ImpresoraTodo columns
    // at 5 to 7, copies at 8 to 13, beeps at 14 to 19, then the two flags at 20 and 21. A column
    // added in the middle shifts everything after it.
    const auto r = data::lectura::fila(
        QStringLiteral("SELECT Impresora2, Impresora3, Impresora4, Impresora5, Impresora6, "
                       "ImpresoraTodo1, ImpresoraTodo2, ImpresoraTodo3, ")
            + kCopias.join(QStringLiteral(", ")) + QStringLiteral(", ")
            + kPitidos.join(QStringLiteral(", "))
            + QStringLiteral(", ResaltarPlatosCocina, ImpComanda1Color FROM Departamentos "
                             "WHERE IdDepartamento = ? LIMIT 1"),
        { idDepartamento });
    if (!r.ok())
        return Result<CocinaDpto>::failure(r.error());
    CocinaDpto d;
    if (!r->has_value())
        return d;
    const QSqlRecord &f = **r;
    auto activa = [&](int i) { return !f.value(i).isNull() && f.value(i).toInt() != 0; };
    for (int i = 0; i < 5; ++i)
        d.impresoras[size_t(i)] = f.value(i).toString();
    for (int i = 0; i < 3; ++i)
        d.todo[size_t(i)] = f.value(5 + i).toString();
    for (int i = 0; i < 6; ++i) {
        d.copias[size_t(i)] = f.value(8 + i).isNull() ? 1 : f.value(8 + i).toInt();
        d.pitidos[size_t(i)] = activa(14 + i);
    }
    d.resaltar = activa(20);
    d.unColor = activa(21);
    return d;
}

Result<int> LineasBlancoComanda()
{
    const auto r = data::lectura::fila(
        QStringLiteral("SELECT nLineasBlancoImpComandas FROM Configuracion ORDER BY ID LIMIT 1"),
        {});
    if (!r.ok())
        return Result<int>::failure(r.error());
    if (!r->has_value())
        return 0;
    // A null reads as 0 and a negative count is raised to 0.
    return std::max(0, (*r)->value(0).toInt());
}

int SlotTodoPorMesa(const QString &mesa)
{
    bool ok = false;
    const double v = mesa.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return -1;
    // So 12.5 becomes 12 and gives slot 1, 23.5 becomes 24 and gives slot 0, and 0.5 becomes 0,
    // which has no slot.
    const double n = std::nearbyint(v); // halves to the even neighbour
    if (n >= 24 && n <= 28)
        return 0;
    if (n >= 1 && n <= 12)
        return 1;
    if (n >= 13 && n <= 23)
        return 2;
    return -1;
}

} // namespace kuz::printing
