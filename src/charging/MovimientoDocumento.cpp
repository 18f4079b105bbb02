/*
 * Moves the closed lines of one document, from Tira or TiraZ, into open tables in TiraAbierta,
 * inside a single transaction. mueve drives it from a Movimiento: it reads the lines, lets the
 * caller's destino split them into copies with their column changes, writes each copy under its
 * table's hold, and deletes the closed lines where asked. The small builders supply what the
 * callers put into those copies. Row counts are compared after each write, and a refusal or
 * failure returns before the commit.
 */
#include "charging/MovimientoDocumento.h"

#include "charging/cierre/CierreMesa.h"
#include "data/mesas/Mesas.h"
#include "data/tira/ZEnCurso.h"
#include "terminal/Globals.h"

#include <QSqlRecord>

namespace kuz::charging {

using platform::Db;
using platform::DbError;
using platform::DbErrorKind;
using platform::Engine;

namespace {

using Resultado = ResultadoRecuperacion;

QLatin1String tabla(OrigenLineas origen)
{
    return origen == OrigenLineas::Tira ? QLatin1String("Tira") : QLatin1String("TiraZ");
}

// ids, mesas and secuencias run in parallel, one entry per line in Secuencia order. The document's
// own table and room are those of the first line, and stay empty when nothing matches. The
// condition goes into the SQL as written, so its placeholders must match m.valores in number and
// order.
platform::Result<Documento> leeDocumento(Db &db, const Movimiento &m)
{
    QString sql = QStringLiteral("SELECT ID, Mesa, Secuencia, Habitacion FROM %1 WHERE ")
                      .arg(tabla(m.origen))
        + m.condicion + QStringLiteral(" ORDER BY Secuencia, ID");
    // The day's lines another terminal could close or move meanwhile; the history's lines
    // nobody moves.
    if (db.engine() == Engine::PostgreSQL && m.origen == OrigenLineas::Tira)
        sql += QStringLiteral(" FOR UPDATE");
    auto filas = db.query(sql, m.valores);
    if (!filas.ok())
        return platform::Result<Documento>::failureOf(filas);
    Documento d;
    for (const QSqlRecord &f : *filas) {
        d.ids.push_back(f.value(0).toLongLong());
        d.mesas.push_back(f.value(1).toString().trimmed());
        d.secuencias.push_back(f.value(2).toInt());
    }
    if (!filas->isEmpty()) {
        d.mesa = d.mesas.front();
        d.habitacion = filas->at(0).value(3).toString().trimmed();
    }
    return d;
}

// Gives the bare name to look up in Cambios: "Desc" with its quotes becomes Desc, while Mesa comes
// back unchanged.
QString sinComillas(const QString &columna)
{
    return columna.startsWith(u'"') ? columna.mid(1, columna.size() - 2) : columna;
}

// Copies the lines `ids` of the source into TiraAbierta in one statement, `cambios` in place of
// the same-named columns; `columnas` the open-line columns written. How many went in.
platform::Result<int> copiaAbiertas(Db &db, OrigenLineas origen, const QStringList &columnas,
    const Cambios &cambios, const std::vector<qint64> &ids)
{
    QStringList lista;
    QVariantList valores;
    // Values are gathered in column order, with the key list last, because that is the order of
    // the placeholders in the statement. With columns Mesa, N_Tiquet, Camarero and changes for the
    // first two, the select list is "?, 0, Camarero" and the values are the table, then the keys.
    for (const QString &c : columnas) {
        const auto it = cambios.find(sinComillas(c).toLower());
        if (it == cambios.end()) {
            lista << c;
            continue;
        }
        lista << it->second.sql;
        // A literal has no placeholder; adding a value for it would shift all the later ones.
        if (it->second.ligado)
            valores << it->second.valor;
    }
    valores << db.keysValue(ids);
    const QString sql = QStringLiteral("INSERT INTO TiraAbierta (%1) SELECT %2 FROM %3 "
                                       "WHERE ID IN (%4)")
                            .arg(columnas.join(QStringLiteral(", ")),
                                lista.join(QStringLiteral(", ")), tabla(origen), db.keysSelect());
    return db.exec(sql, valores);
}

platform::Result<int> borraCerradas(Db &db, const std::vector<qint64> &ids)
{
    return db.exec(QStringLiteral("DELETE FROM Tira WHERE ID IN (%1)").arg(db.keysSelect()),
        { db.keysValue(ids) });
}

} // namespace

// ID is not in the list, so a copied line does not carry its closed line's ID. Desc keeps its
// quotes because it is an SQL keyword.
const QStringList &columnasCopiaAbierta()
{
    static const QStringList columnas = [] {
        QStringList l { QStringLiteral("Mesa"), QStringLiteral("N_Tiquet"), QStringLiteral("Edo"),
            QStringLiteral("Habitacion"), QStringLiteral("Tips") };
        for (int i = 0; i < 5; ++i)
            l << QStringLiteral("Fp%1").arg(i) << QStringLiteral("Imp%1").arg(i)
              << QStringLiteral("Hab%1").arg(i) << QStringLiteral("Nom%1").arg(i);
        l << QStringLiteral("Departamento") << QStringLiteral("Secuencia")
          << QStringLiteral("Comensales") << QStringLiteral("Categoria") << QStringLiteral("Codigo")
          << QStringLiteral("Camarero") << QStringLiteral("Orden") << QStringLiteral("Atributo")
          << QStringLiteral("compuesto") << QStringLiteral("\"Desc\"") << QStringLiteral("Unidades")
          << QStringLiteral("Importe") << QStringLiteral("Fecha") << QStringLiteral("Hora")
          << QStringLiteral("FpTips") << QStringLiteral("DtoClub") << QStringLiteral("Albaran")
          << QStringLiteral("TicketInvitacion") << QStringLiteral("AllInc")
          << QStringLiteral("FormadePago") << QStringLiteral("Reserva") << QStringLiteral("Nombre")
          << QStringLiteral("Turno") << QStringLiteral("Dto") << QStringLiteral("IDKuz")
          << QStringLiteral("Moneda") << QStringLiteral("Tarifa") << QStringLiteral("nMesaOrden")
          << QStringLiteral("CodCombinado") << QStringLiteral("CatCombinado")
          << QStringLiteral("ImporteCombinado") << QStringLiteral("DescCombinado")
          << QStringLiteral("TipoCargo") << QStringLiteral("FK_CODUNIDAD")
          << QStringLiteral("Donativo");
        for (int i = 0; i < 5; ++i)
            l << QStringLiteral("Imp%1Iva").arg(i);
        return l;
    }();
    return columnas;
}

// The text enters the statement as it stands, so it is meant for constants and column expressions;
// outside data goes through ligado.
Valor literal(const QString &sql)
{
    return { sql, {}, false };
}

Valor ligado(const QVariant &v)
{
    return { QStringLiteral("?"), v, true };
}

// The expression must hold exactly one placeholder, since a single value is bound for it.
Valor ligado(const QString &sql, const QVariant &v)
{
    return { sql, v, true };
}

Resultado rehusado(const QString &aviso, const QString &titulo)
{
    Resultado r;
    r.tipo = Resultado::Rehusado;
    r.aviso = aviso;
    r.titulo = titulo;
    return r;
}

// Reads the connection's last error, so call it before running anything else on db. A busy
// database counts as a refusal the user can retry, the rest as a failure. With no database error
// recorded, as a row count mismatch may leave it, the user sees the text for Other while causa
// stays None.
Resultado falloDb(const Db &db, const QString &error)
{
    const DbError &e = db.lastError();
    Resultado r;
    r.error = error;
    r.causa = e.kind;
    if (e.kind == DbErrorKind::Busy) {
        const auto ocupado = charging::avisoOcupado();
        r.tipo = Resultado::Rehusado;
        r.aviso = ocupado.mensaje;
        r.titulo = ocupado.titulo;
        return r;
    }
    r.tipo = Resultado::Fallido;
    r.aviso = DbError::userText(e.kind == DbErrorKind::None ? DbErrorKind::Other : e.kind);
    r.titulo = kTituloRecuperarFactura;
    return r;
}

// Keys are lower case and unquoted, as copiaAbiertas looks them up. Columns without a key keep the
// closed line's value: "imp0" replaces Imp0 but leaves Imp0Iva as it was.
Cambios abiertaSinCobro(const QString &mesa)
{
    const Valor cero = literal(QStringLiteral("0"));
    const Valor vacio = literal(QStringLiteral("''"));
    Cambios c { { QStringLiteral("mesa"), ligado(mesa) }, { QStringLiteral("n_tiquet"), cero },
        { QStringLiteral("edo"), literal(QStringLiteral("'Abierta'")) },
        { QStringLiteral("habitacion"), vacio }, { QStringLiteral("tips"), cero } };
    for (int i = 0; i < 5; ++i) {
        c[QStringLiteral("fp%1").arg(i)] = cero;
        c[QStringLiteral("imp%1").arg(i)] = cero;
        c[QStringLiteral("hab%1").arg(i)] = vacio;
        c[QStringLiteral("nom%1").arg(i)] = vacio;
    }
    return c;
}

std::vector<CopiaAbierta> unaCopia(const QString &mesa, Cambios cambios, const Documento &doc)
{
    return { CopiaAbierta { mesa, std::move(cambios), doc.ids } };
}

Resultado mueve(Db &db, const Movimiento &m)
{
    platform::Transaction t(db);
    if (!t.active())
        return falloDb(db, t.error());
    // Runs inside the transaction but before the lines are read, so what it changes is seen by
    // that reading.
    if (m.alEmpezar)
        if (auto no = m.alEmpezar(db))
            return *no;
    auto doc = leeDocumento(db, m);
    if (!doc.ok())
        return falloDb(db, doc);
    if (doc->ids.empty())
        return rehusado(m.sinLineas);
    // A Z in progress still has to move these lines.
    if (m.borraCerradas && m.origen == OrigenLineas::Tira)
        if (const auto st = data::sinZEnCurso(db, m.departamento); !st.ok())
            return st.code() == data::kCodigoZEnCurso
                ? rehusado(st.error(), kTituloRecuperarFactura)
                : falloDb(db, st.error());
    // destino may spread the lines over several tables; each entry is written under its own
    // table's hold.
    std::vector<CopiaAbierta> copias;
    if (auto no = m.destino(db, *doc, copias))
        return *no;
    for (const CopiaAbierta &c : copias) {
        const int n = int(c.ids.size());
        // The destination's hold decides: another terminal's table is refused.
        platform::Result<int> copiadas = 0;
        // The inner count leaves the lambda through copiadas. An empty m.idKuz means the hold is
        // taken as this terminal.
        auto retenida = data::EscribeMesaRetenida(
            db, m.departamento, c.mesa, m.idKuz.isEmpty() ? terminal::cIDKuz : m.idKuz,
            [&] {
                copiadas = copiaAbiertas(db, m.origen, m.columnas, c.cambios, c.ids);
                return copiadas.ok() ? platform::Status() : platform::Status::failureOf(copiadas);
            },
            data::RetencionMesa::Sigue);
        if (!retenida.ok())
            return falloDb(db, retenida);
        if (!*retenida)
            return rehusado(data::kMesaBloqueadaPorOtro);
        // With 5 ids and 4 rows copied the move stops here, before the deletion could lose the
        // fifth line.
        if (*copiadas != n)
            return falloDb(db, QStringLiteral("Se copiaron %1 de %2 líneas").arg(*copiadas).arg(n));
    }
    // Lines from TiraZ stay in place even when borraCerradas is set. The deletion takes the ids
    // read, not those copied, so a line that destino left out of copias is deleted too.
    if (m.borraCerradas && m.origen == OrigenLineas::Tira) {
        const int n = int(doc->ids.size());
        auto borradas = borraCerradas(db, doc->ids);
        if (!borradas.ok())
            return falloDb(db, borradas);
        if (*borradas != n)
            return falloDb(db, QStringLiteral("Se borraron %1 de %2 líneas").arg(*borradas).arg(n));
    }
    // Last point where the caller can stop the move; it sees the copies and the deletion already
    // made.
    if (m.antesDeConfirmar)
        if (auto no = m.antesDeConfirmar(db, *doc))
            return *no;
    const auto st = t.commit();
    if (!st.ok())
        return falloDb(db, st.error());
    // A document of 6 lines split 4 and 2 reports 6 lines and the table of the first copy.
    Resultado r;
    r.tipo = Resultado::Recuperado;
    r.mesa = copias.empty() ? QString() : copias.front().mesa;
    r.departamento = m.departamento;
    r.lineas = int(doc->ids.size());
    return r;
}

} // namespace kuz::charging
