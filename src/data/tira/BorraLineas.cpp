/*
 * Removes one line, or a table's whole account, by deleting rows or by adding negative ones. Both
 * entry points open or join a transaction, lock the table's lines, and only then read the state
 * that decides between the two ways. quitaLinea goes by the line's own state and its sent flag,
 * quitaCuenta by the state of the first locked line. The writes and their log rows follow, and the
 * commit comes last; a call that finds nothing to change returns before it.
 */
#include "data/tira/BorraLineas.h"

#include "data/tira/LineaTira.h"
#include "data/tira/MueveLineas.h"
#include "data/tira/Operaciones.h"
#include "data/tira/TraspasoPendiente.h"
#include "platform/core/Clock.h"
#include "platform/core/Importe.h"

#include <QSqlRecord>

namespace kuz::data {

using platform::Clock;
using platform::Db;
using platform::Importe;
using platform::Result;
using platform::Status;
using platform::Transaction;

namespace {

const QString kPendiente = QStringLiteral("Pendiente");
const QString kCargoAnulado = QStringLiteral("B");

// Blanks around the stored state are ignored, and a Null reads as empty text, so it counts as not
// billed.
bool esPendiente(const QVariant &edo)
{
    return edo.toString().trimmed() == kPendiente;
}

// The negative line of `l`: its product, price and table; the family as its category; a combined
// drink described by its product and the drink's text.
Result<LineaTira> negativaDe(Db &db, const QSqlRecord &l, ViaLinea via)
{
    using R = Result<LineaTira>;
    LineaTira n;
    n.departamento = l.value(QStringLiteral("Departamento")).toInt();
    n.mesa = l.value(QStringLiteral("Mesa")).toString();
    n.camarero = l.value(QStringLiteral("Camarero")).toInt();
    n.comensales = l.value(QStringLiteral("Comensales")).toInt();
    n.categoria = l.value(QStringLiteral("IdCategoria")).toInt();
    n.codigo = l.value(QStringLiteral("Codigo")).toInt();
    n.orden = l.value(QStringLiteral("Orden")).toInt();
    n.atributo = l.value(QStringLiteral("Atributo")).toString();
    n.compuesto = l.value(QStringLiteral("Compuesto")).toInt();
    auto importe = Importe::fromVariant(l.value(QStringLiteral("Importe")), Importe());
    if (!importe.ok())
        return R::failureOf(importe);
    n.importe = *importe;
    n.habitacion = l.value(QStringLiteral("Habitacion"));
    n.formaDePago = l.value(QStringLiteral("FormadePago")).toInt();
    n.reserva = l.value(QStringLiteral("Reserva")).toInt();
    n.edo = l.value(QStringLiteral("Edo")).toString();
    n.moneda = l.value(QStringLiteral("Moneda")).toString();
    n.tarifa = l.value(QStringLiteral("Tarifa")).toString();
    // Only the units change sign, the price stays: 2 at 3.50 gets a line of -2 at 3.50, and the
    // two add up to zero.
    n.unidades = -l.value(QStringLiteral("Unidades")).toDouble();
    // A kitchen cancellation starts with no description of its own; the combined drink below fills
    // it in either way.
    n.desc = via == ViaLinea::Anulacion ? l.value(QStringLiteral("Desc")) : QVariant();
    const QString combinado = l.value(QStringLiteral("DescCombinado")).toString();
    if (!combinado.isEmpty()) {
        auto p = db.first(QStringLiteral("SELECT Descripcion FROM Productos WHERE IdCategoria = ? "
                                         "AND IdProducto = ?"),
            { n.categoria, n.codigo });
        if (!p.ok())
            return R::failureOf(p);
        // A product no longer in the catalogue gives an empty name and is no failure: "Ron" with
        // "Cola" reads "Ron-Cola", without the product "-Cola".
        const QString producto = p->has_value() ? p->value().value(0).toString() : QString();
        n.desc = producto + QStringLiteral("-") + combinado;
    }
    // One reading of the clock for both fields, so date and time cannot fall on different sides of
    // midnight.
    const QDateTime ahora = Clock::now();
    n.fecha = ahora.date();
    n.hora = ahora.time();
    n.nMesaOrden = ordenDeMesa(n.mesa);
    // The negative line is born with the mark, so a later press on it is turned away by
    // quitaLinea.
    n.tipoCargo = kCargoAnulado;
    n.nTiquet = 0;
    return n;
}

bool marcadaAnulada(const QVariant &tipoCargo)
{
    return tipoCargo.toString().trimmed() == kCargoAnulado;
}

// Claims the line for its cancellation: false when it carries the mark already (another press,
// here or on another terminal, got there first).
Result<bool> marcaAnulada(Db &db, qint64 id)
{
    // Without the COALESCE a Null TipoCargo would compare as unknown, and a line never marked
    // could not be claimed.
    auto r = db.exec(QStringLiteral("UPDATE TiraAbierta SET TipoCargo = ? WHERE ID = ? AND "
                                    "COALESCE(TipoCargo, '') <> ?"),
        { kCargoAnulado, id, kCargoAnulado });
    if (!r.ok())
        return Result<bool>::failureOf(r);
    return *r == 1;
}

} // namespace

ViaLinea viaDeLinea(bool cocina, bool impreso, const QString &edo)
{
    // Tested before the bill: with `cocina` on, a sent line of a billed table is a kitchen
    // cancellation too. With it off, the same line gives Anulacion.
    if (cocina && impreso)
        return ViaLinea::AnulacionCocina;
    return edo.trimmed() == kPendiente ? ViaLinea::Anulacion : ViaLinea::Borrado;
}

Result<LineaQuitada> quitaLinea(Db &db, const PeticionLinea &p)
{
    using R = Result<LineaQuitada>;
    // Inside the caller's step (the table's hold) when one is open.
    platform::JoinedTransaction t(db, QStringLiteral("quita_linea"));
    if (!t.active())
        return R::failure(t.error());
    const MesaDeLineas mesa { p.departamento, p.mesa };
    // Locked before the read below, so the way is chosen from the state the table has under the
    // hold. The same table goes in as both arguments.
    if (auto h = bloqueaMesas(db, mesa, mesa); !h.ok())
        return R::failureOf(h);
    // The line as it is now, by its ID on this table: another terminal may have deleted it or
    // numbered the table again since the screen read it.
    auto leida = db.first(QStringLiteral("SELECT * FROM cTiraAbierta WHERE ID = ? AND "
                                         "Departamento = ? AND Mesa = ?"),
        { p.id, p.departamento, p.mesa });
    if (!leida.ok())
        return R::failureOf(leida);
    LineaQuitada q;
    if (!leida->has_value())
        return q;
    const QSqlRecord l = leida->value();
    q.encontrada = true;
    // Decided from the row just read, not from what the caller's screen showed.
    q.via = viaDeLinea(p.cocina, l.value(QStringLiteral("lImpreso")).toInt() != 0,
        l.value(QStringLiteral("Edo")).toString());
    q.unidades = l.value(QStringLiteral("Unidades")).toDouble();
    q.familia = l.value(QStringLiteral("IdCategoria")).toInt();
    q.producto = l.value(QStringLiteral("Codigo")).toInt();
    q.descripcion = l.value(QStringLiteral("Desc2")).toString();
    q.comensales = l.value(QStringLiteral("Comensales")).toInt();
    const int ticket = l.value(QStringLiteral("N_Tiquet")).toInt();
    // The sign tells the two marked lines apart: -2 units is a cancellation's negative line, 2
    // units the line that was cancelled.
    const auto yaAnulada = [&q, &l] {
        q.yaAnulada = true;
        q.negativa = l.value(QStringLiteral("Unidades")).toDouble() < 0;
        return q;
    };
    // A cancelled line and its negative line stay as they are, deleted or cancelled no more.
    if (marcadaAnulada(l.value(QStringLiteral("TipoCargo"))))
        return yaAnulada();
    // Reads product, family and units from `q` when called, so those fields must be filled before
    // the first log row.
    const auto registra = [&](const QString &operacion, int tiquet, const QString &desc) {
        return RegistraOperacion(db, p.camarero, p.departamento, operacion, p.mesa, q.producto,
            q.familia, q.unidades, tiquet, desc);
    };

    if (q.via == ViaLinea::Borrado) {
        if (Status s = registra(QStringLiteral("RECTIFICACION LINEA"), 0, QString()); !s.ok())
            return R::failureOf(s);
        // The lines that hang from this one through ID_Origen go in the same statement; department
        // and table keep it from reaching another table's rows.
        auto borradas = db.exec(QStringLiteral("DELETE FROM TiraAbierta WHERE Departamento = ? "
                                               "AND Mesa = ? AND (ID = ? OR ID_Origen = ?)"),
            { p.departamento, p.mesa, p.id, p.id });
        if (!borradas.ok())
            return R::failureOf(borradas);
    } else {
        // The mark first: its update counts the rows, so a press that lost the race to another
        // one writes nothing even where the table's hold did not serialise them.
        auto marcada = marcaAnulada(db, p.id);
        if (!marcada.ok())
            return R::failureOf(marcada);
        // Lost the claim: leaves before the log row and the negative line, so neither is written
        // twice.
        if (!*marcada)
            return yaAnulada();
        // With the notice switched off, a kitchen cancellation writes no log row either, since
        // ANULACION LINEA below is for the other way.
        q.aviso = q.via == ViaLinea::AnulacionCocina && p.avisoCocina;
        if (q.aviso) {
            if (Status s = registra(QStringLiteral("ANULA COCINA"), ticket, q.descripcion); !s.ok())
                return R::failureOf(s);
        }
        // Built from the record read before the mark was set; the copy gets its own mark there.
        auto negativa = negativaDe(db, l, q.via);
        if (!negativa.ok())
            return R::failureOf(negativa);
        // Asked for under the table's hold, just before the insert that uses it.
        auto numero = SiguienteSecuencia(db, p.departamento, p.mesa);
        if (!numero.ok())
            return R::failureOf(numero);
        auto nueva = insertOpenLine(db, *negativa, *numero);
        if (!nueva.ok())
            return R::failureOf(nueva);
        q.secuenciaNegativa = nueva->secuencia;
        if (q.via == ViaLinea::AnulacionCocina) {
            // The negative line counts as sent to the kitchen, like the line it offsets. It needs
            // the ID the insert returned, and may travel with the next statement or the commit.
            if (Status s
                = db.deferExec(QStringLiteral("UPDATE TiraAbierta SET lImpreso = 1 WHERE ID = ?"),
                    { nueva->id });
                !s.ok())
                return R::failureOf(s);
        } else if (Status s = registra(QStringLiteral("ANULACION LINEA"), ticket, QString());
                   !s.ok()) {
            return R::failureOf(s);
        }
    }
    // A billed table keeps its numbers; any other is numbered 1, 2 .. again.
    if (!esPendiente(l.value(QStringLiteral("Edo")))) {
        // Reached after every deletion, and also after a kitchen cancellation on a table not
        // billed yet.
        if (Status s = renumber(db, p.departamento, p.mesa); !s.ok())
            return R::failureOf(s);
    }
    if (Status s = t.commit(); !s.ok())
        return R::failureOf(s);
    return q;
}

Result<CuentaQuitada> quitaCuenta(Db &db, int departamento, const QString &mesa, int camarero)
{
    using R = Result<CuentaQuitada>;
    // Inside the caller's step (the table's hold) when one is open.
    platform::JoinedTransaction t(db, QStringLiteral("quita_cuenta"));
    if (!t.active())
        return R::failure(t.error());
    const MesaDeLineas m { departamento, mesa };
    // Gives back the locked lines themselves; with one table passed twice, the first list is the
    // one used.
    auto h = bloqueaLineasMesas(db, m, m);
    if (!h.ok())
        return R::failureOf(h);
    const std::vector<LineaBloqueada> &lineas = h->first;
    CuentaQuitada c;
    // An empty table keeps the default result, SinLineas.
    if (lineas.empty())
        return c;
    // Fixes the scope of the whole call: the total, copies, marks, log and deletions below work on
    // these IDs, so a line booked later is not touched unlogged.
    std::vector<qint64> ids;
    ids.reserve(lineas.size());
    for (const LineaBloqueada &l : lineas)
        ids.push_back(l.id);

    // The first line answers for the account; the states of the others are not looked at.
    if (esPendiente(lineas.front().edo)) {
        // The held lines' total, exact: a bill already at zero is closed, not cancelled again.
        auto filas
            = db.query(QStringLiteral("SELECT Unidades, Importe FROM TiraAbierta WHERE ID IN (%1)")
                           .arg(db.keysSelect()),
                { db.keysValue(ids) });
        if (!filas.ok())
            return R::failureOf(filas);
        Importe total;
        for (const QSqlRecord &f : *filas) {
            auto i = Importe::fromVariant(f.value(1), Importe());
            if (!i.ok())
                return R::failureOf(i);
            // Units times price, line by line: 2 at 3.50 and -2 at 3.50 leave zero, and the
            // account ends as TotalCero.
            total += i->multiplica(f.value(0).toDouble());
        }
        if (total.isZero()) {
            c.fin = FinCuenta::TotalCero;
            return c;
        }
        // Copies are made of the locked lines only, and take the mark from the last argument.
        auto copias = anulaLineasPendientes(db, ids, m, Clock::now().time(), false, kCargoAnulado);
        if (!copias.ok())
            return R::failureOf(copias);
        // The lines the copies cancel carry the same mark.
        if (Status s
            = db.deferExec(QStringLiteral("UPDATE TiraAbierta SET TipoCargo = ? WHERE ID IN (%1)")
                               .arg(db.keysSelect()),
                { kCargoAnulado, db.keysValue(ids) });
            !s.ok())
            return R::failureOf(s);
        // One row for the whole account: product, family and units are 0, and the ticket is the
        // first line's.
        if (Status s
            = RegistraOperacion(db, camarero, departamento, QStringLiteral("ANULACION MESA"), mesa,
                0, 0, 0, lineas.front().nTiquet.toInt(), QString());
            !s.ok())
            return R::failureOf(s);
        c.fin = FinCuenta::Anulada;
        c.lineas = copias->movidas;
        c.primera = copias->primera;
    } else {
        // Given the IDs and not the lines' contents, so it runs before the deletion, while the
        // rows are still there.
        if (Status s = RegistraLineasMesa(
                db, departamento, mesa, camarero, QStringLiteral("BORRADO DE MESA"), &ids);
            !s.ok())
            return R::failureOf(s);
        auto borradas = db.exec(QStringLiteral("DELETE FROM TiraAbierta WHERE Departamento = ? AND "
                                               "Mesa = ? AND ID IN (%1)")
                                    .arg(db.keysSelect()),
            { departamento, mesa, db.keysValue(ids) });
        if (!borradas.ok())
            return R::failureOf(borradas);
        // The dishes are found by the ID of their line. Here they go with it, unlike in
        // quitaLinea.
        auto platos = db.exec(QStringLiteral("DELETE FROM TiraAbiertaMenu WHERE Departamento = ? "
                                             "AND Mesa = ? AND ID IN (%1)")
                                  .arg(db.keysSelect()),
            { departamento, mesa, db.keysValue(ids) });
        if (!platos.ok())
            return R::failureOf(platos);
        c.fin = FinCuenta::Borrada;
        // Counts the lines alone: 5 lines with 8 dishes give 5.
        c.lineas = *borradas;
    }
    // The outcome in `c` is handed back only once the commit has succeeded.
    if (Status s = t.commit(); !s.ok())
        return R::failureOf(s);
    return c;
}

} // namespace kuz::data
