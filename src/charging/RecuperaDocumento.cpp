#include "charging/RecuperaDocumento.h"

#include "charging/cierre/CierreMesa.h"
#include "data/tira/LineaTira.h"
#include "hotel/EnlaceHotel.h"
#include "hotel/FicheroCargos.h"
#include "platform/core/Clock.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>

#include <map>
#include <optional>
#include <vector>

namespace kuz::charging {

using data::ClaveDocumento;
using platform::Clock;
using platform::Db;
using platform::DbError;
using platform::DbErrorKind;
using platform::Engine;

namespace {

using Resultado = ResultadoRecuperacion;

Resultado rehusado(const QString &aviso, const QString &titulo = kTituloRecuperarFactura)
{
    Resultado r;
    r.tipo = Resultado::Rehusado;
    r.aviso = aviso;
    r.titulo = titulo;
    return r;
}

// A failed statement: another terminal holding the document past the lock wait is a refusal
// with the busy notice; anything else fails, the statement named for the log.
Resultado falloDb(const Db &db, const QString &error)
{
    const DbError &e = db.lastError();
    Resultado r;
    r.error = error;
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

template <typename R> Resultado falloDb(const Db &db, const R &r)
{
    return falloDb(db, r.error());
}

// The document's lines as the move finds them, locked on PostgreSQL until the commit; on
// SQLite the transaction's BEGIN IMMEDIATE already keeps other writers out.
struct Documento
{
    std::vector<qint64> ids;
    QString mesa; // the first line's
    QString habitacion;
};

platform::Result<Documento> leeDocumento(Db &db, const ClaveDocumento &clave)
{
    QString sql = QStringLiteral("SELECT ID, Mesa, Habitacion FROM Tira WHERE ") + clave.condicion()
        + QStringLiteral(" ORDER BY Secuencia, ID");
    if (db.engine() == Engine::PostgreSQL)
        sql += QStringLiteral(" FOR UPDATE");
    auto filas = db.query(sql, clave.valores());
    if (!filas.ok())
        return platform::Result<Documento>::failureOf(filas);
    Documento d;
    for (const QSqlRecord &f : *filas)
        d.ids.push_back(f.value(0).toLongLong());
    if (!filas->isEmpty()) {
        d.mesa = filas->at(0).value(1).toString().trimmed();
        d.habitacion = filas->at(0).value(2).toString().trimmed();
    }
    return d;
}

platform::Result<bool> mesaAbierta(Db &db, int departamento, const QString &mesa)
{
    auto n = db.scalar(
        QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Departamento = ? AND Mesa = ?"),
        { departamento, mesa });
    if (!n.ok())
        return platform::Result<bool>::failureOf(n);
    return n->toInt() > 0;
}

// What an open line takes in place of the closed line's column: an SQL expression of the
// program (a literal or a column) or "?" with its bound value.
struct Valor
{
    QString sql;
    QVariant valor;
    bool ligado = false;
};
using Cambios = std::map<QString, Valor, std::less<>>;

Valor literal(const QString &sql)
{
    return { sql, {}, false };
}

Valor ligado(const QVariant &v)
{
    return { QStringLiteral("?"), v, true };
}

QString sinComillas(const QString &columna)
{
    return columna.startsWith(u'"') ? columna.mid(1, columna.size() - 2) : columna;
}

// Every column the close copies from the open lines into Tira, back the other way.
const QStringList &columnasRecuperadas()
{
    static const QStringList l = data::columnasCopia(data::ListaCopia::Completa)
        + QStringList { QStringLiteral("TicketInvitacion") };
    return l;
}

// Copies the lines `ids` of Tira into TiraAbierta in one statement, `cambios` in place of the
// same-named columns; `columnas` the open-line columns written. How many went in.
platform::Result<int> copiaAbiertas(
    Db &db, const QStringList &columnas, const Cambios &cambios, const std::vector<qint64> &ids)
{
    QStringList lista;
    QVariantList valores;
    for (const QString &c : columnas) {
        const auto it = cambios.find(sinComillas(c).toLower());
        if (it == cambios.end()) {
            lista << c;
            continue;
        }
        lista << it->second.sql;
        if (it->second.ligado)
            valores << it->second.valor;
    }
    valores << db.keysValue(ids);
    const QString sql = QStringLiteral("INSERT INTO TiraAbierta (%1) SELECT %2 FROM Tira "
                                       "WHERE ID IN (%3)")
                            .arg(columnas.join(QStringLiteral(", ")),
                                lista.join(QStringLiteral(", ")), db.keysSelect());
    return db.exec(sql, valores);
}

platform::Result<int> borraCerradas(Db &db, const std::vector<qint64> &ids)
{
    return db.exec(QStringLiteral("DELETE FROM Tira WHERE ID IN (%1)").arg(db.keysSelect()),
        { db.keysValue(ids) });
}

// The move's steps inside its transaction; `destino` picks the open table from the lines read,
// or refuses; `antesDeConfirmar` runs last before the commit.
struct Movimiento
{
    QStringList columnas;
    std::function<Cambios(const QString &mesa)> cambios;
    std::function<std::optional<Resultado>(Db &, const Documento &, QString &mesa)> destino;
    bool borraCerradas = true;
    std::function<std::optional<Resultado>(Db &, const Documento &)> antesDeConfirmar;
};

Resultado mueve(Db &db, const ClaveDocumento &clave, const Movimiento &m)
{
    platform::Transaction t(db);
    if (!t.active())
        return falloDb(db, t.error());
    auto doc = leeDocumento(db, clave);
    if (!doc.ok())
        return falloDb(db, doc);
    if (doc->ids.empty())
        return rehusado(kDocumentoNoRecuperado);
    QString mesa;
    if (auto no = m.destino(db, *doc, mesa))
        return *no;
    const int n = int(doc->ids.size());
    auto copiadas = copiaAbiertas(db, m.columnas, m.cambios(mesa), doc->ids);
    if (!copiadas.ok())
        return falloDb(db, copiadas);
    if (*copiadas != n)
        return falloDb(db, QStringLiteral("Se copiaron %1 de %2 líneas").arg(*copiadas).arg(n));
    if (m.borraCerradas) {
        auto borradas = borraCerradas(db, doc->ids);
        if (!borradas.ok())
            return falloDb(db, borradas);
        if (*borradas != n)
            return falloDb(db, QStringLiteral("Se borraron %1 de %2 líneas").arg(*borradas).arg(n));
    }
    if (m.antesDeConfirmar)
        if (auto no = m.antesDeConfirmar(db, *doc))
            return *no;
    const auto st = t.commit();
    if (!st.ok())
        return falloDb(db, st.error());
    Resultado r;
    r.tipo = Resultado::Recuperado;
    r.mesa = mesa;
    r.departamento = clave.departamento;
    r.lineas = n;
    return r;
}

// The charges file that does not open is the front office out of reach; any other failure
// of the link tells its own cause.
QString avisoEnlace(const QString &error)
{
    return error == hotel::kErrorConectarFront ? hotel::kSinConexionFrontOffice : error;
}

QString texto(int n)
{
    return QString::number(n);
}

// The columns an open copy of a document's lines writes, its payments among them.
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

} // namespace

ResultadoRecuperacion CompruebaCargoRecuperable(Db &db, const ClaveDocumento &clave)
{
    auto doc = leeDocumento(db, clave);
    if (!doc.ok())
        return falloDb(db, doc);
    if (doc->ids.empty())
        return rehusado(kDocumentoNoRecuperado);
    auto hay = hotel::CompruebaCargoDBF(
        db, doc->habitacion, texto(clave.departamento), texto(clave.numero()));
    if (!hay.ok()) {
        Resultado r = rehusado(avisoEnlace(hay.error()));
        r.error = hay.error();
        return r;
    }
    if (!*hay)
        return rehusado(kTicketNoRecuperable);
    Resultado r;
    r.tipo = Resultado::Recuperado;
    r.departamento = clave.departamento;
    r.lineas = int(doc->ids.size());
    return r;
}

ResultadoRecuperacion RecuFac(Db &db, const ClaveDocumento &clave, const QString &mesa)
{
    Movimiento m;
    m.columnas = columnasRecuperadas();
    m.cambios = [](const QString &destino) {
        return Cambios { { QStringLiteral("mesa"), ligado(destino) },
            { QStringLiteral("edo"), literal(QStringLiteral("'Pendiente'")) },
            { QStringLiteral("turno"), literal(QStringLiteral("''")) } };
    };
    const QString destino = mesa.trimmed();
    m.destino = [&](Db &d, const Documento &, QString &elegida) -> std::optional<Resultado> {
        auto abierta = mesaAbierta(d, clave.departamento, destino);
        if (!abierta.ok())
            return falloDb(d, abierta);
        if (*abierta)
            return rehusado(kMesaYaAbierta);
        elegida = destino;
        return std::nullopt;
    };
    // The charge goes last: a file write cannot be rolled back, the database can.
    m.antesDeConfirmar = [&](Db &d, const Documento &doc) -> std::optional<Resultado> {
        auto borrados = hotel::BorraCargoDBF(
            d, doc.habitacion, texto(clave.departamento), texto(clave.numero()));
        if (!borrados.ok()) {
            Resultado r = rehusado(avisoEnlace(borrados.error()));
            r.tipo = Resultado::Fallido;
            r.error = borrados.error();
            return r;
        }
        if (*borrados == 0)
            return rehusado(kTicketNoRecuperable);
        return std::nullopt;
    };
    if (destino.isEmpty())
        return rehusado(QString()); // no table typed: nothing to tell
    return mueve(db, clave, m);
}

ResultadoRecuperacion RecuperaCuenta(Db &db, const ClaveDocumento &clave)
{
    Movimiento m;
    m.columnas = columnasRecuperadas();
    const bool sinNumeros
        = terminal::Param.PreFactura.trimmed() != QLatin1String("0") && terminal::lEsAlbaran;
    m.cambios = [&](const QString &destino) {
        const Valor cero = literal(QStringLiteral("0"));
        const Valor vacio = literal(QStringLiteral("''"));
        Cambios c { { QStringLiteral("mesa"), ligado(destino) },
            { QStringLiteral("edo"), literal(QStringLiteral("'Pendiente'")) },
            { QStringLiteral("camarero"), cero }, { QStringLiteral("turno"), vacio },
            { QStringLiteral("hora"), ligado(Clock::time()) },
            { QStringLiteral("habitacion"), vacio }, { QStringLiteral("nombre"), vacio },
            { QStringLiteral("tips"), cero }, { QStringLiteral("fptips"), cero } };
        for (int i = 0; i < 5; ++i) {
            c[QStringLiteral("fp%1").arg(i)] = cero;
            c[QStringLiteral("imp%1").arg(i)] = cero;
        }
        if (sinNumeros) {
            c[QStringLiteral("albaran")] = cero;
            c[QStringLiteral("n_tiquet")] = cero;
        }
        return c;
    };
    m.destino = [&](Db &d, const Documento &doc, QString &elegida) -> std::optional<Resultado> {
        auto abierta = mesaAbierta(d, clave.departamento, doc.mesa);
        if (!abierta.ok())
            return falloDb(d, abierta);
        elegida = *abierta ? QStringLiteral("R") + doc.mesa : doc.mesa;
        return std::nullopt;
    };
    Resultado r = mueve(db, clave, m);
    if (r.ok()) {
        r.aviso = kMesaRecuperada;
        r.titulo = kTituloAvisoRecuperacion;
    } else if (r.titulo == kTituloRecuperarFactura) {
        r.titulo = kTituloErrorRecuperacion;
    }
    return r;
}

ResultadoRecuperacion Recupera(Db &db, const ClaveDocumento &clave, const Anulacion &anula)
{
    if (!anula)
        return rehusado(hotel::kOpcionNoDisponible);
    if (clave.departamento == 0)
        return rehusado(kDptoTicketNecesario);
    switch (anula(db, clave)) {
    case EstadoAnulacion::Hecha:
        break;
    case EstadoAnulacion::NoDisponible:
        return rehusado(hotel::kOpcionNoDisponible);
    case EstadoAnulacion::Rehusada:
        return rehusado(QString());
    case EstadoAnulacion::Fallida: {
        Resultado r = rehusado(QString());
        r.tipo = Resultado::Fallido;
        return r;
    }
    }

    // The positive copy: no numbers and no payments; a line without a first payment has its
    // quantities turned round, any other takes the time of the copy and loses its tips.
    const QStringList &columnas = columnasCopiaAbierta();
    Movimiento m;
    m.columnas = columnas;
    m.borraCerradas = false;
    const QTime ahora = Clock::time();
    m.cambios = [ahora](const QString &destino) {
        const Valor cero = literal(QStringLiteral("0"));
        const Valor vacio = literal(QStringLiteral("''"));
        const auto signo = [](const char *columna) {
            return literal(QStringLiteral("CASE WHEN COALESCE(Imp0, 0) = 0 THEN -%1 ELSE %1 END")
                               .arg(QLatin1String(columna)));
        };
        Cambios c { { QStringLiteral("mesa"), ligado(destino) },
            { QStringLiteral("n_tiquet"), cero }, { QStringLiteral("albaran"), cero },
            { QStringLiteral("edo"), literal(QStringLiteral("'Abierta'")) },
            { QStringLiteral("habitacion"), vacio }, { QStringLiteral("tips"), cero },
            { QStringLiteral("unidades"), signo("Unidades") },
            { QStringLiteral("dtoclub"), signo("DtoClub") },
            { QStringLiteral("comensales"), signo("Comensales") },
            { QStringLiteral("donativo"), signo("Donativo") },
            { QStringLiteral("hora"),
                { QStringLiteral("CASE WHEN COALESCE(Imp0, 0) = 0 THEN Hora ELSE ? END"), ahora,
                    true } } };
        for (int i = 0; i < 5; ++i) {
            c[QStringLiteral("fp%1").arg(i)] = cero;
            c[QStringLiteral("imp%1").arg(i)] = cero;
            c[QStringLiteral("hab%1").arg(i)] = vacio;
            c[QStringLiteral("nom%1").arg(i)] = vacio;
        }
        return c;
    };
    m.destino = [](Db &, const Documento &, QString &elegida) -> std::optional<Resultado> {
        elegida = kMesaPositivo;
        return std::nullopt;
    };
    // The document's own department's "ABON" lines go with the copy: a cancellation that does
    // not go through, or a copy that fails, leaves them, and no other department loses its own.
    m.antesDeConfirmar = [&clave](Db &d, const Documento &) -> std::optional<Resultado> {
        auto abon = d.exec(QStringLiteral("DELETE FROM TiraAbierta WHERE Departamento = ? AND "
                                          "Mesa = ?"),
            { clave.departamento, kMesaAbono });
        if (!abon.ok())
            return falloDb(d, abon);
        return std::nullopt;
    };
    return mueve(db, clave, m);
}

ResultadoRecuperacion ReabreMesaAnulada(Db &db, const ClaveDocumento &clave)
{
    if (clave.departamento == 0)
        return rehusado(kDptoTicketNecesario);
    Movimiento m;
    m.columnas = columnasCopiaAbierta();
    m.borraCerradas = false;
    m.cambios = [](const QString &destino) {
        const Valor cero = literal(QStringLiteral("0"));
        const Valor vacio = literal(QStringLiteral("''"));
        Cambios c { { QStringLiteral("mesa"), ligado(destino) },
            { QStringLiteral("n_tiquet"), cero },
            { QStringLiteral("edo"), literal(QStringLiteral("'Abierta'")) },
            { QStringLiteral("habitacion"), vacio }, { QStringLiteral("tips"), cero } };
        for (int i = 0; i < 5; ++i) {
            c[QStringLiteral("fp%1").arg(i)] = cero;
            c[QStringLiteral("imp%1").arg(i)] = cero;
            c[QStringLiteral("hab%1").arg(i)] = vacio;
            c[QStringLiteral("nom%1").arg(i)] = vacio;
        }
        return c;
    };
    m.destino = [&](Db &d, const Documento &doc, QString &elegida) -> std::optional<Resultado> {
        const QString mesa = QStringLiteral("R") + doc.mesa;
        auto abierta = mesaAbierta(d, clave.departamento, mesa);
        if (!abierta.ok())
            return falloDb(d, abierta);
        if (*abierta)
            return rehusado(kMesaYaAbierta, kTituloErrorRecuperacion);
        elegida = mesa;
        return std::nullopt;
    };
    return mueve(db, clave, m);
}

} // namespace kuz::charging
