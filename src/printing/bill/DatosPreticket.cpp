/*
 * Reads a table's open lines, row by row and grouped, and gives the table its ticket or delivery
 * note number. LeeLineasPreticket only reads. NumeraPreticket reads the rows, takes a number when
 * they have none, marks those rows and groups them again, all inside one transaction or savepoint.
 * The IDs of the first read tie these steps together, so the bill shows the rows that were marked.
 * The other functions turn rows already read into lines or apply discounts to them, and database
 * failures come back in the Result.
 */
#include "printing/bill/DatosPreticket.h"

#include "data/cierre/CierreMesa.h"
#include "data/lookups/Productos.h"
#include "data/tira/LineaTira.h"
#include "data/tira/Numeracion.h"
#include "platform/db/RelaxedTransaction.h"

#include <optional>

namespace kuz::printing::bill {

using platform::Db;
using platform::Engine;
using platform::Importe;
using platform::Result;
using platform::Status;

namespace {

// The table the lines come from: one of two fixed names, never built from data.
QString tabla(const OrigenPreticket &o)
{
    return o.staging ? QStringLiteral("TiraTemp") : QStringLiteral("TiraAbierta");
}

// The order matters beyond printing, because numera takes the first row's numbers and series for
// the whole table. ID comes last so that ties always fall the same way. With `bloquea`, PostgreSQL
// holds the rows until the transaction ends, and no other terminal can change them between the
// read and the mark.
Result<std::vector<QSqlRecord>> leeFilas(Db &db, const OrigenPreticket &o, bool bloquea)
{
    const QString orden = o.filasPorOrden ? QStringLiteral("Orden, Secuencia, ")
        : o.secuenciaYOrden && !o.staging ? QStringLiteral("Secuencia, Orden, ")
                                          : QStringLiteral("Secuencia, ");
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE Departamento = ? AND Mesa = ? "
                                 "ORDER BY %2ID")
                      .arg(tabla(o), orden);
    // SQLite's write transaction already holds the whole database.
    if (bloquea && db.engine() == Engine::PostgreSQL)
        sql += QStringLiteral(" FOR UPDATE");
    auto r = db.query(sql, { o.departamento, o.mesa });
    if (!r.ok())
        return Result<std::vector<QSqlRecord>>::failureOf(r);
    return std::vector<QSqlRecord>(r->begin(), r->end());
}

// "?, ?, ..." for a list of bound values.
QString marcadores(size_t n)
{
    QStringList m;
    for (size_t i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(u", ");
}

// The grouped lines of the table, or of exactly the rows `ids` when given.
Result<std::vector<LineaAgrupada>> leeAgrupadas(
    Db &db, const OrigenPreticket &o, const std::vector<qlonglong> *ids = nullptr)
{
    // Course order counts in the staged table only when its own flag is set too. It has no effect
    // on the query by product type, and family order goes before it.
    const bool porOrden = o.ordenPlatos && (!o.staging || o.ordenPlatosStaging);
    const QString enIds
        = ids ? QStringLiteral(" AND L.ID IN (%1)").arg(marcadores(ids->size())) : QString();
    QString sql;
    // Both queries return the same first twelve columns in the same places, because the loop below
    // reads them by position. This one adds the product's type and its own no-print mark as
    // columns 12 and 13. NoImprimir, NoAplicaDto and MotivoInvitacion are not grouping keys here,
    // so lines that differ only in them become one, with the lowest value of each. The inner join
    // leaves out a line whose product is not in Productos.
    if (o.porTipo) {
        sql = QStringLiteral(
            "SELECT MIN(L.Secuencia) AS PrimeroDeSecuencia, L.Departamento, L.Mesa, L.\"Desc\", "
            "L.Categoria, L.Codigo, SUM(L.Unidades) AS SumaDeUnidades, L.Importe, L.TipoCargo, "
            "MIN(L.NoImprimir), MIN(L.NoAplicaDto), MIN(L.MotivoInvitacion), P.Tipo, "
            "MIN(P.NoImprimir) FROM %1 L "
            "INNER JOIN Productos P ON L.Categoria = P.IdCategoria AND L.Codigo = P.IdProducto "
            "WHERE L.Departamento = ? AND L.Mesa = ?%2 GROUP BY L.Departamento, L.Mesa, "
            "L.\"Desc\", L.Categoria, L.Codigo, L.Importe, L.TipoCargo, P.Tipo, P.Descripcion "
            "ORDER BY P.Tipo, MIN(L.Secuencia)")
                  .arg(tabla(o), enIds);
    } else {
        // Without the charge kind, one product at one price is one line whatever kind it was
        // booked.
        const QString cargo = o.sinTipoCargo ? QString() : QStringLiteral("TipoCargo, ");
        // Rows join only when all these match: two rows of 2 and 1 units at 1.20 give one line of
        // 3, while the same product at 1.00 stays a line of its own. NoAplicaDto is among them, so
        // a line never mixes units that take the discount with units that do not.
        const QString claves
            = QStringLiteral("Departamento, Mesa, \"Desc\", Categoria, Codigo, "
                             "Importe, %1NoImprimir, NoAplicaDto, MotivoInvitacion")
                  .arg(cargo);
        // Ties in the first column (one course, several products) keep the booking order. In
        // family order a line of a family missing from Categorias is in no group.
        const bool familia = o.ordenFamilia;
        // The first column is also the sort key, through ORDER BY 1, unless family order is asked
        // for. The family join brings in a second Orden column, so there the bare name is not used
        // and Categorias.Orden is written in full. Without the charge kind, a blank text holds its
        // place and the later columns do not shift.
        sql = QStringLiteral("SELECT %1, Departamento, Mesa, \"Desc\", Categoria, Codigo, "
                             "SUM(Unidades) AS SumaDeUnidades, Importe, %6NoImprimir, "
                             "NoAplicaDto, MotivoInvitacion FROM %2 WHERE Departamento = ? AND "
                             "Mesa = ?%4 GROUP BY %3 ORDER BY %5")
                  .arg(porOrden && !familia
                          ? QStringLiteral("MIN(Orden) AS Orden")
                          : QStringLiteral("MIN(Secuencia) AS PrimeroDeSecuencia"),
                      familia ? tabla(o)
                              + QStringLiteral(" INNER JOIN Categorias ON Categorias.IdCategoria = "
                                               "%1.Categoria")
                                    .arg(tabla(o))
                              : tabla(o),
                      familia ? claves + QStringLiteral(", Categorias.Orden") : claves,
                      ids ? QStringLiteral(" AND ID IN (%1)").arg(marcadores(ids->size()))
                          : QString(),
                      familia ? QStringLiteral("MIN(Categorias.Orden), MIN(Secuencia)")
                              : QStringLiteral("1, MIN(Secuencia)"),
                      o.sinTipoCargo ? QStringLiteral("'' AS TipoCargo, ") : cargo);
    }
    // Bound by position: the department and table marks come first in the SQL, then one per ID.
    QVariantList valores = { o.departamento, o.mesa };
    if (ids)
        for (qlonglong id : *ids)
            valores << id;
    auto r = db.query(sql, valores);
    if (!r.ok())
        return Result<std::vector<LineaAgrupada>>::failureOf(r);
    std::vector<LineaAgrupada> out;
    out.reserve(size_t(r->size()));
    for (const QSqlRecord &f : *r) {
        LineaAgrupada l;
        // The course number when sorted by course, otherwise the lowest Secuencia of the group.
        l.primero = f.value(0).toInt();
        l.departamento = f.value(1).toInt();
        l.mesa = f.value(2).toString();
        l.desc = f.value(3);
        l.categoria = f.value(4).toInt();
        l.codigo = f.value(5).toInt();
        l.sumaUnidades = f.value(6).toDouble();
        const auto importe = Importe::fromVariant(f.value(7), Importe());
        if (!importe.ok())
            return Result<std::vector<LineaAgrupada>>::failureOf(importe);
        l.importe = *importe;
        // Tells a line without a price from one priced at 0, which the amount alone does not show.
        l.sinPrecio = f.value(7).isNull();
        l.tipoCargo = f.value(8).toString();
        l.noImprimir = f.value(9).toInt();
        l.noAplicaDto = f.value(10).toInt();
        l.motivoInvitacion = f.value(11);
        // Only the query by type has these two columns; elsewhere the fields keep their defaults.
        if (o.porTipo) {
            l.tipo = f.value(12).toInt();
            l.productoNoImprimir = f.value(13).toInt() != 0;
        }
        out.push_back(std::move(l));
    }
    return out;
}

// Leaves the IDs in the order of the rows, and clears them first so that a repeated call does not
// add them twice.
void anotaIds(LineasPreticket &out)
{
    out.ids.clear();
    out.ids.reserve(out.filas.size());
    for (const QSqlRecord &f : out.filas)
        out.ids.push_back(f.value(QStringLiteral("ID")).toLongLong());
}

// The table adds up to nothing: in pre-invoice mode its close makes a delivery note whatever
// pays it.
Result<bool> valeNada(const std::vector<QSqlRecord> &filas)
{
    // The sum decides, not each line: 2 x 5.00 and -1 x 10.00 also add up to nothing. The products
    // are summed without asking for cents, so small amounts are not lost line by line.
    Importe total;
    for (const QSqlRecord &f : filas) {
        auto importe = Importe::fromVariant(f.value(QStringLiteral("Importe")), Importe());
        if (!importe.ok())
            return Result<bool>::failureOf(importe);
        total += importe->multiplica(f.value(QStringLiteral("Unidades")).toDouble());
    }
    return total.isZero();
}

// Steps of the numbering inside its transaction or savepoint. In a relaxed one (`relajada`) a
// number to take makes its commit wait for the disk; where it cannot, nothing is written and
// `deNuevo` says to number again in a plain transaction.
Result<NumeroPreticket> numera(Db &db, const OrigenPreticket &o, const Numeracion &n,
    LineasPreticket &lineas, platform::RelaxedTransaction *relajada = nullptr,
    bool *deNuevo = nullptr)
{
    // `deNuevo` is written only when a relaxed transaction is given, so the two pointers go
    // together.
    Q_ASSERT(!relajada || deNuevo);
    // Must run before a counter is touched. When it gives false, numera returns at once with a
    // result that carries no number, and the caller has to look at `deNuevo` before using it.
    const auto esperaAlDisco = [&] {
        if (!relajada || relajada->waitForDisk())
            return true;
        *deNuevo = true;
        return false;
    };
    // Read with the lock before anything is decided: on PostgreSQL a second print of the same
    // table waits here until the first one ends, instead of taking a number beside it.
    auto filas = leeFilas(db, o, true);
    if (!filas.ok())
        return Result<NumeroPreticket>::failureOf(filas);
    NumeroPreticket numero;
    // An empty table spends no number: the caller's lines are emptied and the result is a success
    // with a default number.
    if (filas->empty()) {
        lineas = {};
        return numero;
    }
    const QSqlRecord &primera = filas->front();
    bool albaran = n.albaran;
    // The table's sum replaces `n.albaran` both ways: a table worth something gets a ticket even
    // if a delivery note was asked for.
    if (n.porMesa) {
        auto nulo = valeNada(*filas);
        if (!nulo.ok())
            return Result<NumeroPreticket>::failureOf(nulo);
        albaran = *nulo;
    }
    numero.esAlbaran = albaran;
    // The series the close keeps with the number: a ticket's own, or the one a new number gets.
    QString serie;
    if (albaran) {
        numero.albaran = primera.value(QStringLiteral("Albaran")).toInt();
        // A number already on the first row is used again, so reprinting does not move the
        // counter. With `sinAlbaran` a missing number stays 0 and is marked as 0.
        if (numero.albaran == 0 && !n.sinAlbaran) {
            if (!esperaAlDisco())
                return numero;
            auto r = data::SiguienteAlbaran(db, n.contadorDpto, true);
            if (!r.ok())
                return Result<NumeroPreticket>::failureOf(r);
            numero.albaran = *r;
            // Set only when the counter gave a new number, not when the row's own is reused.
            numero.tomado = true;
        }
    } else if (n.invitacion && primera.value(QStringLiteral("TicketInvitacion")).toInt() != 0
        && primera.value(QStringLiteral("N_Tiquet")).toInt() == 0
        && primera.value(QStringLiteral("Albaran")).toInt() == 0) {
        // An invitation keeps the number it has, as long as the row carries neither ticket nor
        // delivery note. Both of those stay 0 in the result and no counter moves.
        numero.esInvitacion = true;
        numero.invitacion = primera.value(QStringLiteral("TicketInvitacion")).toInt();
        serie = primera.value(QStringLiteral("SerieTicket")).toString();
    } else {
        numero.tiquet = primera.value(QStringLiteral("N_Tiquet")).toInt();
        if (numero.tiquet == 0 && !n.sinTiquet) {
            // No table code: the counter's department may have a table of the same code,
            // which must not get this number. The mark below writes it on these rows only.
            if (!esperaAlDisco())
                return numero;
            auto r = data::SiguienteTiquet(db, n.contadorDpto, true, QString());
            if (!r.ok())
                return Result<NumeroPreticket>::failureOf(r);
            numero.tiquet = *r;
            numero.tomado = true;
            // Read in the same transaction as the number, so the two are saved or undone together.
            auto nueva = data::SerieTiquetNuevo(db, n.contadorDpto);
            if (!nueva.ok())
                return Result<NumeroPreticket>::failureOf(nueva);
            serie = *nueva;
        } else {
            // A ticket numbered before keeps the series it was given then.
            serie = primera.value(QStringLiteral("SerieTicket")).toString();
        }
    }

    // Exactly the rows read and locked: a line another terminal books meanwhile stays open
    // and is not on this bill.
    LineasPreticket marcadas;
    // The rows move out of `filas` here, so whatever is needed from the first row has to be read
    // above.
    marcadas.filas = std::move(*filas);
    anotaIds(marcadas);
    // Writes the one number column and leaves the waiter, state and series as they were.
    if (n.soloNumero) {
        const QString columna = albaran ? QStringLiteral("Albaran") : QStringLiteral("N_Tiquet");
        const int valor = albaran ? numero.albaran : numero.tiquet;
        QVariantList valores = { valor };
        for (qlonglong id : marcadas.ids)
            valores << id;
        auto marca = db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE ID IN (%3)")
                                 .arg(tabla(o), columna, marcadores(marcadas.ids.size())),
            valores);
        if (!marca.ok())
            return Result<NumeroPreticket>::failureOf(marca);
        // The bill is written from these copies and they are not read again, so they must take the
        // value just stored.
        for (QSqlRecord &f : marcadas.filas)
            f.setValue(columna, valor);
    } else {
        // Same order as the SET list, then the IDs. Both numbers are written, and the kind not in
        // use is 0: a table that had ticket 120 and now gets a delivery note ends with N_Tiquet 0.
        QVariantList valores = { n.camarero, numero.albaran, numero.tiquet, serie };
        for (qlonglong id : marcadas.ids)
            valores << id;
        auto marca = db.exec(
            QStringLiteral("UPDATE %1 SET Camarero = ?, Edo = 'Pendiente', "
                           "Albaran = ?, N_Tiquet = ?, SerieTicket = ?%3 WHERE ID IN "
                           "(%2)")
                .arg(tabla(o), marcadores(marcadas.ids.size()),
                    QString(n.comensalesCero ? QStringLiteral(", Comensales = 0") : QString())
                        + (n.invitacionCero ? QStringLiteral(", TicketInvitacion = 0")
                                            : QString())),
            valores);
        if (!marca.ok())
            return Result<NumeroPreticket>::failureOf(marca);
        // Repeats the UPDATE on the copies, so that the bill prints the new number and series and
        // not those read before.
        for (QSqlRecord &f : marcadas.filas) {
            f.setValue(QStringLiteral("Camarero"), n.camarero);
            f.setValue(QStringLiteral("Edo"), QStringLiteral("Pendiente"));
            f.setValue(QStringLiteral("Albaran"), numero.albaran);
            f.setValue(QStringLiteral("N_Tiquet"), numero.tiquet);
            f.setValue(QStringLiteral("SerieTicket"), serie);
            if (n.invitacionCero)
                f.setValue(QStringLiteral("TicketInvitacion"), 0);
        }
    }
    // Grouped by the database from the marked IDs alone, still inside the transaction: a line
    // booked since the first read has another ID and does not enter the sums.
    auto agrupadas = leeAgrupadas(db, o, &marcadas.ids);
    if (!agrupadas.ok())
        return Result<NumeroPreticket>::failureOf(agrupadas);
    marcadas.agrupadas = std::move(*agrupadas);
    // Handed over last, so a failed step above leaves the caller's lines as they were.
    lineas = std::move(marcadas);
    return numero;
}

} // namespace

// Gives one line per row, in the order received, for a bill that does not add equal products
// together. Columns are read by name, since the rows come from a SELECT * with no fixed positions.
// The product type and the product's no-print mark are not filled in.
Result<std::vector<LineaAgrupada>> LineasSinAgrupar(const std::vector<QSqlRecord> &filas)
{
    std::vector<LineaAgrupada> out;
    out.reserve(filas.size());
    for (const QSqlRecord &f : filas) {
        LineaAgrupada l;
        l.primero = f.value(QStringLiteral("Secuencia")).toInt();
        l.departamento = f.value(QStringLiteral("Departamento")).toInt();
        l.mesa = f.value(QStringLiteral("Mesa")).toString();
        l.desc = f.value(QStringLiteral("Desc"));
        l.categoria = f.value(QStringLiteral("Categoria")).toInt();
        l.codigo = f.value(QStringLiteral("Codigo")).toInt();
        l.sumaUnidades = f.value(QStringLiteral("Unidades")).toDouble();
        const auto importe = Importe::fromVariant(f.value(QStringLiteral("Importe")), Importe());
        if (!importe.ok())
            return Result<std::vector<LineaAgrupada>>::failureOf(importe);
        l.importe = *importe;
        l.sinPrecio = f.value(QStringLiteral("Importe")).isNull();
        l.tipoCargo = f.value(QStringLiteral("TipoCargo")).toString();
        l.noImprimir = f.value(QStringLiteral("NoImprimir")).toInt();
        l.noAplicaDto = f.value(QStringLiteral("NoAplicaDto")).toInt();
        l.motivoInvitacion = f.value(QStringLiteral("MotivoInvitacion"));
        out.push_back(std::move(l));
    }
    return out;
}

// Takes no lock and no number, so whatever the rows carry is what the bill shows. The rows and
// their grouped form come from two queries with the same origin, each with its own order.
Result<LineasPreticket> LeeLineasPreticket(Db &db, const OrigenPreticket &origen)
{
    auto filas = leeFilas(db, origen, false);
    if (!filas.ok())
        return Result<LineasPreticket>::failureOf(filas);
    LineasPreticket out;
    out.filas = std::move(*filas);
    anotaIds(out);
    auto agrupadas = leeAgrupadas(db, origen);
    if (!agrupadas.ok())
        return Result<LineasPreticket>::failureOf(agrupadas);
    out.agrupadas = std::move(*agrupadas);
    return out;
}

Result<NumeroPreticket> NumeraPreticket(
    Db &db, const OrigenPreticket &origen, const Numeracion &numeracion, LineasPreticket &lineas)
{
    // The bill reads every line of the staged rows as the close stamped them.
    if (origen.staging)
        if (const Status st = data::AplicaSellosStaged(db); !st.ok())
            return Result<NumeroPreticket>::failureOf(st);
    // Inside the caller's transaction a savepoint limits the undo to the numbering, and the
    // caller's earlier work stays. The number is final only when the caller commits, and the hook
    // is not run on this path.
    if (db.inTransaction()) {
        platform::Savepoint sp(db, QStringLiteral("numera_preticket"));
        if (!sp.active())
            return Result<NumeroPreticket>::failure(sp.error());
        auto r = numera(db, origen, numeracion, lineas);
        if (!r.ok()) {
            sp.rollback();
            return r;
        }
        if (const Status st = sp.release(); !st.ok())
            return Result<NumeroPreticket>::failureOf(st);
        return r;
    }
    {
        // A table already numbered only has its lines marked again, which the next print or the
        // close remakes: that commit need not wait for the disk. Taking a number must: the
        // transaction then waits after all, or where it cannot the table is numbered again in
        // one that does, before anything was written.
        platform::RelaxedTransaction rt(db);
        if (!rt.active())
            return Result<NumeroPreticket>::failure(rt.error());
        bool deNuevo = false;
        auto r = numera(db, origen, numeracion, lineas, &rt, &deNuevo);
        if (!r.ok())
            return r; // rolled back by the transaction's end
        // `deNuevo` has to be checked after the failure test: r is a success in that case too, but
        // its number means nothing.
        if (!deNuevo) {
            if (const Status st = rt.commit(); !st.ok())
                return Result<NumeroPreticket>::failureOf(st);
            // Run only after the commit has succeeded, when the number can no longer be rolled
            // back.
            if (GanchoTrasNumerar())
                GanchoTrasNumerar()();
            return r;
        }
        // Ends the relaxed transaction before another starts on the same connection, and lets go
        // of the row locks.
        rt.rollback();
    }
    platform::Transaction t(db);
    if (!t.active())
        return Result<NumeroPreticket>::failure(t.error());
    // Without a relaxed transaction the number is taken directly. The rows are read and locked
    // again, since another terminal may have numbered the table after the rollback; in that case
    // its number is reused.
    auto r = numera(db, origen, numeracion, lineas);
    if (!r.ok())
        return r; // rolled back by the transaction's end
    if (const Status st = t.commit(); !st.ok())
        return Result<NumeroPreticket>::failureOf(st);
    if (GanchoTrasNumerar())
        GanchoTrasNumerar()();
    return r;
}

// One hook for the whole program, created on first use. It is returned by reference so that a
// caller can assign it; while it is empty, NumeraPreticket skips it.
std::function<void()> &GanchoTrasNumerar()
{
    static std::function<void()> gancho;
    return gancho;
}

// The amounts and the flags run in parallel, one of each per line and in the same order. Each
// amount is rounded to the cent before the discount, as the line prints it: 0.333 x 3 enters as
// 1.00.
Result<std::vector<Importe>> LineasDescontadas(const std::vector<LineaAgrupada> &lineas, double pct)
{
    std::vector<Importe> importes;
    std::vector<bool> aplica;
    for (const LineaAgrupada &g : lineas) {
        importes.push_back(g.importe.multiplica(g.sumaUnidades, 2));
        aplica.push_back(g.noAplicaDto == 0);
    }
    auto porcentaje = Importe::fromDouble(pct);
    if (!porcentaje.ok())
        return Result<std::vector<Importe>>::failureOf(porcentaje);
    return data::LineasConDescuento(importes, aplica, *porcentaje);
}

// Unlike LineasDescontadas, it passes each amount on without rounding it to the cent. The club
// parts are worked out first, because the final account takes them off together with the
// percentage.
Result<CuentaDescontada> LineasCuentaDescontada(const std::vector<LineaAgrupada> &lineas,
    double pct, Importe club, double factor, double pctComida, double pctBebida)
{
    using R = Result<CuentaDescontada>;
    auto porcentaje = Importe::fromDouble(pct);
    if (!porcentaje.ok())
        return R::failureOf(porcentaje);
    std::vector<data::LineaDescuento> descuento;
    descuento.reserve(lineas.size());
    for (const LineaAgrupada &g : lineas) {
        data::LineaDescuento l { g.importe.multiplica(g.sumaUnidades), g.noAplicaDto == 0 };
        // The product's shares are looked up only when there is a club amount to divide, which
        // spares one lookup per line on other bills.
        if (!club.isZero()) {
            // The club's food and drink parts weigh each line by its product's shares.
            auto partes = data::PartesDeProducto(g.categoria, g.codigo);
            if (!partes.ok())
                return R::failureOf(partes);
            l.comida = partes->comida;
            l.bebida = partes->bebida;
        }
        descuento.push_back(l);
    }
    // These two fall back to 0 when they do not convert, while a main percentage that does not
    // convert stops the account above.
    const Importe pctC = Importe::fromDouble(pctComida).valueOr(Importe());
    const Importe pctB = Importe::fromDouble(pctBebida).valueOr(Importe());
    const data::PartesClub partes
        = data::PartesClubLineas(descuento, *porcentaje, club, pctC, pctB, factor);
    return data::CuentaConDescuentos(descuento, *porcentaje, partes, factor);
}

} // namespace kuz::printing::bill
