/*
 * Puts a service charge on an open table, or updates the one it has. AnadeLineaServicio reads the
 * department's settings, makes sure a transaction is open and hands over to anadeOActualiza, which
 * looks for the line by its article and then either rewrites or inserts it. A zero total in the
 * request selects the per-cover charge and any other total the percentage, and this choice runs
 * through every step. Competing terminals are handled by the unique line number on insert and by
 * comparing the values read on update.
 */
#include "data/tira/Servicio.h"

#include "data/lookups/Precios.h"
#include "data/tira/LineaTira.h"
#include "platform/core/Clock.h"

#include <QHash>
#include <QSqlRecord>
#include <QVariantList>

#include <optional>

namespace kuz::data {

using platform::Clock;
using platform::Db;
using platform::Importe;
using platform::Result;
using platform::Transaction;

const QString kConflictoServicio = QStringLiteral("conflicto-servicio");

namespace {

constexpr int kOrdenServicio = 99;

// Null and 0 both mean that the setting or mark is off.
bool marcado(const QVariant &v)
{
    return !v.isNull() && v.toInt() != 0;
}

// The department's service settings, read on the caller's connection.
struct AjustesServicio
{
    bool anade = false;
    bool noAnadePax = false;
    int familia = 0;
    int articulo = 0;
    double porcentaje = 0; // 0 unless the department charges a percentage
};

Result<AjustesServicio> leeAjustes(Db &db, int departamento)
{
    auto r = db.first(QStringLiteral("SELECT AñadeServicio, NoAñadeServicioPax, FamiliaServicio, "
                                     "ArticuloServicio, CargaServicioPorcentaje, "
                                     "ValorPorcentajeServicio FROM Departamentos "
                                     "WHERE IdDepartamento = ? LIMIT 1"),
        { departamento });
    if (!r.ok())
        return Result<AjustesServicio>::failureOf(r);
    AjustesServicio a;
    // A department without a row charges no service.
    if (!r->has_value())
        return a;
    const QSqlRecord &d = **r;
    a.anade = marcado(d.value(0));
    // Returning before the article is checked lets a department that adds no service leave its
    // service article empty.
    if (!a.anade)
        return a;
    a.noAnadePax = marcado(d.value(1));
    if (d.value(2).isNull() || d.value(3).isNull())
        return Result<AjustesServicio>::failure(
            QStringLiteral("El departamento %1 añade servicio pero no tiene artículo de "
                           "servicio (FamiliaServicio, ArticuloServicio). Indíquelo en la "
                           "ficha del departamento.")
                .arg(departamento));
    a.familia = d.value(2).toInt();
    a.articulo = d.value(3).toInt();
    // The percentage counts only when its own switch is on; a value left in the column with the
    // switch off stays at 0.
    if (marcado(d.value(4)) && !d.value(5).isNull())
        a.porcentaje = d.value(5).toDouble();
    return a;
}

// The table's service line as read: the first line of the service article by number.
struct LineaLeida
{
    qint64 id = 0;
    QVariant importe;
    QVariant unidades;
    QVariant edo;
};

Result<std::optional<LineaLeida>> buscaLinea(
    Db &db, const PeticionServicio &p, const AjustesServicio &a)
{
    // Lookup is by article, not by number 99, so a service line under another number is found too.
    // With several, the lowest number wins, and ID breaks ties so that repeated reads pick the
    // same one.
    auto r = db.first(QStringLiteral("SELECT ID, Importe, Unidades, Edo FROM cTiraAbierta "
                                     "WHERE Departamento = ? AND Mesa = ? AND IdCategoria = ? "
                                     "AND Codigo = ? ORDER BY Secuencia, ID LIMIT 1"),
        { p.departamento, p.mesa, a.familia, a.articulo });
    if (!r.ok())
        return Result<std::optional<LineaLeida>>::failureOf(r);
    if (!r->has_value())
        return std::optional<LineaLeida>();
    const QSqlRecord &f = **r;
    return std::optional<LineaLeida>(
        LineaLeida { f.value(0).toLongLong(), f.value(1), f.value(2), f.value(3) });
}

// Writes `asignacion` on the line only when it still holds what was read; no row changed is
// the conflict.
Result<CambioServicio> escribe(Db &db, const PeticionServicio &p, const LineaLeida &l,
    const QString &asignacion, const QVariant &valor, bool soloAbierta)
{
    // The column name goes into the SQL text, so `asignacion` must be a fixed name from the code,
    // as both callers pass; the values are bound as parameters.
    QString sql = QStringLiteral("UPDATE TiraAbierta SET %1 = ? WHERE ID = ?").arg(asignacion);
    QVariantList params { valor, l.id };
    // Null needs its own test here and below, because in SQL a comparison with = NULL is never
    // true and the update would always look like a conflict.
    if (l.importe.isNull()) {
        sql += QStringLiteral(" AND Importe IS NULL");
    } else {
        auto leido = Importe::fromVariant(l.importe);
        if (!leido.ok())
            return Result<CambioServicio>::failureOf(leido);
        // Importe works in ten-thousandths, so the column is rounded to four decimals before it is
        // compared; extra decimals stored there would otherwise look like a change by another
        // terminal.
        sql += QStringLiteral(" AND ROUND(Importe, 4) = ?");
        params << leido->toVariant();
    }
    if (l.unidades.isNull()) {
        sql += QStringLiteral(" AND Unidades IS NULL");
    } else {
        sql += QStringLiteral(" AND Unidades = ?");
        params << l.unidades.toDouble();
    }
    // The covers may only be written on a line still open, so the state is fixed to 'Abierta'
    // instead of compared with the one read.
    if (soloAbierta) {
        sql += QStringLiteral(" AND Edo = 'Abierta'");
    } else if (l.edo.isNull()) {
        sql += QStringLiteral(" AND Edo IS NULL");
    } else {
        sql += QStringLiteral(" AND Edo = ?");
        params << l.edo.toString();
    }
    auto r = db.exec(sql, params);
    if (!r.ok())
        return Result<CambioServicio>::failureOf(r);
    // The ID matched a line a moment ago, so no row changed means that its amount, units or state
    // differ now or that it was deleted. The code lets a caller tell this from a database error.
    if (*r == 0)
        return Result<CambioServicio>::failure(
            QStringLiteral("Otro terminal ha cambiado la línea de servicio de la mesa %1 a la "
                           "vez. No se ha guardado el cambio: vuelva a intentarlo.")
                .arg(p.mesa),
            kConflictoServicio);
    return CambioServicio::Actualizada;
}

// The existing line: the percentage recomputed in any state, or the covers followed while open.
// `vistaAntes`: the line was there at the first read, so a caller that does not say what its
// total holds is taken to have seen it; a line another terminal added meanwhile is not in it.
Result<CambioServicio> actualiza(Db &db, const PeticionServicio &p, const AjustesServicio &a,
    const LineaLeida &l, bool vistaAntes = true)
{
    if (!p.total.isZero()) {
        auto actual = Importe::fromVariant(l.importe, Importe());
        if (!actual.ok())
            return Result<CambioServicio>::failureOf(actual);
        // The share is of the total without the service line it holds.
        const Importe enTotal = p.servicioEnTotal ? *p.servicioEnTotal
            : vistaAntes                          ? *actual
                                                  : Importe();
        // A total of 110.00 holding 10.00 of service at 10 % gives 10.00 again. Without the
        // subtraction it would give 11.00 and the charge would grow at each update.
        const Importe cuota = cuotaServicio(p.total - enTotal, a.porcentaje);
        return escribe(db, p, l, QStringLiteral("Importe"), cuota.toVariant(), false);
    }
    // With noAnadePax the units do not follow the covers, and a line that is no longer open keeps
    // the units it was charged with.
    if (a.noAnadePax || l.edo.toString() != u"Abierta")
        return CambioServicio::Ninguno;
    return escribe(db, p, l, QStringLiteral("Unidades"), double(p.comensales), true);
}

// The new line at number 99, or nothing when that number is taken (a null ID).
Result<QVariant> inserta(
    Db &db, const PeticionServicio &p, const AjustesServicio &a, const Importe &precio)
{
    const bool porcentaje = !p.total.isZero();
    const QString idKuz = p.idKuz.trimmed();
    const QDateTime ahora = Clock::now();
    QHash<QString, QVariant> valores {
        { QStringLiteral("Departamento"), p.departamento },
        { QStringLiteral("Secuencia"), kSecuenciaServicio },
        { QStringLiteral("Mesa"), p.mesa },
        { QStringLiteral("Comensales"), p.comensales },
        { QStringLiteral("Categoria"), a.familia },
        { QStringLiteral("Codigo"), a.articulo },
        { QStringLiteral("N_Tiquet"), 0 },
        { QStringLiteral("Camarero"), p.camarero },
        { QStringLiteral("Orden"), kOrdenServicio },
        { QStringLiteral("Atributo"), QString() },
        { QStringLiteral("compuesto"), 0 },
        { QStringLiteral("\"Desc\""), QVariant() },
        { QStringLiteral("Unidades"), double(porcentaje || a.noAnadePax ? 1 : p.comensales) },
        { QStringLiteral("Importe"),
            (porcentaje ? cuotaServicio(p.total, a.porcentaje) : precio).toVariant() },
        { QStringLiteral("Fecha"), ahora.date() },
        { QStringLiteral("Hora"), ahora.time() },
        { QStringLiteral("Habitacion"), QVariant() },
        { QStringLiteral("FormadePago"), 0 },
        { QStringLiteral("Reserva"), QStringLiteral("0") },
        { QStringLiteral("Edo"), QStringLiteral("Abierta") },
        { QStringLiteral("IDKuz"), idKuz.isEmpty() ? QStringLiteral("0") : idKuz },
        { QStringLiteral("Moneda"), p.moneda },
        { QStringLiteral("Tarifa"), QStringLiteral("N") },
        { QStringLiteral("CodCombinado"), 0 },
        { QStringLiteral("CatCombinado"), 0 },
        { QStringLiteral("ImporteCombinado"), Importe().toVariant() },
        { QStringLiteral("DescCombinado"), QString() },
        { QStringLiteral("TipoCargo"), QStringLiteral("A") },
    };
    // A table code that is no number leaves nMesaOrden to its default.
    if (mesaNumerica(p.mesa))
        valores.insert(QStringLiteral("nMesaOrden"), p.mesa.toInt());

    QStringList columnas;
    QVariantList params;
    // The column list decides which values are written and in what order. A key in `valores` that
    // the list lacks is dropped without notice, and a listed column without a value is left to its
    // database default.
    for (const QString &columna : columnasReserva(ListaReserva::Componente)) {
        const auto v = valores.constFind(columna);
        if (v == valores.constEnd())
            continue;
        columnas << columna;
        params << *v;
    }
    QStringList marcas;
    // One marker per column kept, so columns, markers and parameters stay the same length.
    marcas.fill(QStringLiteral("?"), columnas.size());
    // The unique number decides between two terminals: the second one adds nothing.
    return db.insertReturning(
        QStringLiteral("INSERT INTO TiraAbierta (%1) VALUES (%2) "
                       "ON CONFLICT (Departamento, Mesa, Secuencia) DO NOTHING RETURNING ID")
            .arg(columnas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
        params);
}

Result<CambioServicio> anadeOActualiza(Db &db, const PeticionServicio &p, const AjustesServicio &a)
{
    auto linea = buscaLinea(db, p, a);
    if (!linea.ok())
        return Result<CambioServicio>::failureOf(linea);
    // An existing line is updated even if the table carries the charged mark; the mark only holds
    // back new lines.
    if (linea->has_value())
        return actualiza(db, p, a, **linea);

    // Charged once already (the line may have been deleted since): the mark on the line the
    // screen stands on keeps it from coming back.
    if (p.idLineaActual != 0) {
        // Department and table are part of the search, so an ID left over from another table finds
        // nothing and does not block the charge.
        auto marca = db.first(QStringLiteral("SELECT ServicioYaCargado FROM TiraAbierta "
                                             "WHERE ID = ? AND Departamento = ? AND Mesa = ?"),
            { p.idLineaActual, p.departamento, p.mesa });
        if (!marca.ok())
            return Result<CambioServicio>::failureOf(marca);
        if (marca->has_value() && marcado(marca.value()->value(0)))
            return CambioServicio::Ninguno;
    }

    Importe precio;
    // Only the per-cover line needs the article's price; a percentage line works out its amount
    // from the total in `inserta`.
    if (p.total.isZero()) {
        auto r = PrecioProductoDpto(db, a.familia, a.articulo, p.departamento, 0);
        if (!r.ok())
            return Result<CambioServicio>::failureOf(r);
        precio = *r;
    }
    auto id = inserta(db, p, a, precio);
    if (!id.ok())
        return Result<CambioServicio>::failureOf(id);
    if (id->isNull()) {
        // Number 99 was taken meanwhile: another terminal's service line is this table's.
        auto otra = buscaLinea(db, p, a);
        if (!otra.ok())
            return Result<CambioServicio>::failureOf(otra);
        // The line came after the first lookup, so `false` tells the update that the screen's
        // total does not hold it: a total of 100.00 at 10 % gives 10.00, not a share of 90.00.
        if (otra->has_value())
            return actualiza(db, p, a, **otra, false);
        // Number 99 is taken by a line of some other article, so there is no service line to
        // update and no number for a new one.
        return Result<CambioServicio>::failure(
            QStringLiteral("No se puede añadir la línea de servicio a la mesa %1: otra línea "
                           "ocupa el número %2.")
                .arg(p.mesa)
                .arg(kSecuenciaServicio));
    }

    // The mark goes on every line of the table, the new one included, because the next request may
    // come from any of them. It outlives the service line, which is how a deleted charge stays
    // deleted.
    auto marca = db.exec(QStringLiteral("UPDATE TiraAbierta SET ServicioYaCargado = 1 "
                                        "WHERE Departamento = ? AND Mesa = ?"),
        { p.departamento, p.mesa });
    if (!marca.ok())
        return Result<CambioServicio>::failureOf(marca);
    return CambioServicio::Anadida;
}

} // namespace

// Works in integers throughout, since a double could land just under half a cent and round the
// wrong way.
Importe cuotaServicio(Importe importe, double pct)
{
    auto porcentaje = Importe::fromDouble(pct);
    // A percentage that is zero, or cannot be turned into an Importe, gives a charge of zero.
    if (!porcentaje.ok() || porcentaje->isZero())
        return Importe();
    // Ten-thousandths times ten-thousandths of a per cent: cents are 10^8 of that product.
    const __int128 producto = __int128(importe.units()) * porcentaje->units();
    constexpr __int128 kCentimo = 100000000;
    const __int128 mitad = kCentimo / 2;
    // Division drops the remainder, so half a cent is added first; negatives are turned positive
    // and back to round alike. For 12.35 at 10 %, 123500 x 100000 plus 50000000, divided by
    // 100000000, gives 124 cents, and -12.35 gives -124.
    const __int128 centimos
        = producto >= 0 ? (producto + mitad) / kCentimo : -((-producto + mitad) / kCentimo);
    // One cent is 100 ten-thousandths, so 124 cents become 12400 units, or 1.24.
    return Importe::fromUnits(qint64(centimos * 100));
}

Result<CambioServicio> AnadeLineaServicio(Db &db, const PeticionServicio &p)
{
    if (p.mesa.isEmpty())
        return CambioServicio::Ninguno;
    auto ajustes = leeAjustes(db, p.departamento);
    if (!ajustes.ok())
        return Result<CambioServicio>::failureOf(ajustes);
    if (!ajustes->anade)
        return CambioServicio::Ninguno;

    // Empty when the caller already has a transaction open; the commit is then left to the caller,
    // so the charge stands or falls with the caller's other changes.
    std::optional<Transaction> propia;
    if (!db.inTransaction()) {
        propia.emplace(db);
        if (!propia->active())
            return Result<CambioServicio>::failure(propia->error());
    }
    auto r = anadeOActualiza(db, p, *ajustes);
    // On failure an own transaction is left without a commit, so a line inserted before the
    // marking failed does not stay.
    if (!r.ok() || !propia)
        return r;
    auto fin = propia->commit();
    if (!fin.ok())
        return Result<CambioServicio>::failure(fin.error(), fin.code(), fin.reference());
    return r;
}

} // namespace kuz::data
