/*
 * Brings a closed document's lines from Tira back to an open table. Each recovery describes its
 * work as a Movimiento: the columns to write, the values that replace the closed ones, a `destino`
 * step that picks the table, and sometimes a last step before the commit; mueve then runs it in
 * one transaction. CompruebaCargoRecuperable only reads, to tell beforehand whether the hotel
 * charge allows a recovery. The steps capture local variables by reference, which holds because
 * mueve is called before the function returns.
 */
#include "charging/RecuperaDocumento.h"

#include "charging/cierre/CierreMesa.h"
#include "common/Avisos.h"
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

// The document's lines of the day: read again and locked inside the move's transaction.
Movimiento movimiento(const ClaveDocumento &clave)
{
    // borraCerradas keeps its default, true: the closed lines are deleted once copied, unless the
    // caller turns it off.
    Movimiento m;
    m.origen = OrigenLineas::Tira;
    m.departamento = clave.departamento;
    m.condicion = clave.condicion();
    m.valores = clave.valores();
    return m;
}

// Reads outside any move and without a lock, for the check alone. Only the ids and the first
// line's room are filled; the table fields stay empty. A document without lines is a good result
// with no ids.
platform::Result<Documento> leeDocumento(Db &db, const ClaveDocumento &clave)
{
    auto filas = db.query(QStringLiteral("SELECT ID, Habitacion FROM Tira WHERE ")
            + clave.condicion() + QStringLiteral(" ORDER BY Secuencia, ID"),
        clave.valores());
    if (!filas.ok())
        return platform::Result<Documento>::failureOf(filas);
    Documento d;
    for (const QSqlRecord &f : *filas)
        d.ids.push_back(f.value(0).toLongLong());
    if (!filas->isEmpty())
        d.habitacion = filas->at(0).value(1).toString().trimmed();
    return d;
}

// A single line is enough for the table to count as open. The `destino` steps call it with the
// move's own connection, so the answer belongs to the same transaction as the copy.
platform::Result<bool> mesaAbierta(Db &db, int departamento, const QString &mesa)
{
    auto n = db.scalar(
        QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Departamento = ? AND Mesa = ?"),
        { departamento, mesa });
    if (!n.ok())
        return platform::Result<bool>::failureOf(n);
    return n->toInt() > 0;
}

// Every column the close copies from the open lines into Tira, back the other way.
const QStringList &columnasRecuperadas()
{
    static const QStringList l = data::columnasCopia(data::ListaCopia::Completa)
        + QStringList { QStringLiteral("TicketInvitacion") };
    return l;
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

} // namespace

// Recuperado here means only that the document can be recovered: nothing has been moved, `mesa`
// stays empty and `lineas` counts the closed lines found.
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
        // A link that fails is a refusal here, since nothing was attempted; RecuFac reports the
        // same kind of failure as Fallido. The raw error is kept for the log beside the user's
        // notice.
        Resultado r = rehusado(avisoEnlace(common::TextoFallo(hay.error())));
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

// Puts the document on the table the user typed, with its numbers and payments as they were
// closed, and removes its hotel charge. It refuses a table that already has lines.
ResultadoRecuperacion RecuFac(Db &db, const ClaveDocumento &clave, const QString &mesa)
{
    Movimiento m = movimiento(clave);
    m.columnas = columnasRecuperadas();
    // A column of `columnas` that is not named here keeps the closed line's value, which is how
    // the numbers and payments come along.
    const auto cambios = [](const QString &destino) {
        return Cambios { { QStringLiteral("mesa"), ligado(destino) },
            { QStringLiteral("edo"), literal(QStringLiteral("'Pendiente'")) },
            { QStringLiteral("turno"), literal(QStringLiteral("''")) } };
    };
    // Trimmed once, so the check and the copy use the same code: " 12 " is table "12", and a text
    // of blanks counts as no table.
    const QString destino = mesa.trimmed();
    m.destino = [&](Db &d, const Documento &doc,
                    std::vector<CopiaAbierta> &copias) -> std::optional<Resultado> {
        auto abierta = mesaAbierta(d, clave.departamento, destino);
        if (!abierta.ok())
            return falloDb(d, abierta);
        if (*abierta)
            return rehusado(kMesaYaAbierta);
        copias = unaCopia(destino, cambios(destino), doc);
        return std::nullopt;
    };
    // The charge goes last: a file write cannot be rolled back, the database can.
    m.antesDeConfirmar = [&](Db &d, const Documento &doc) -> std::optional<Resultado> {
        auto borrados = hotel::BorraCargoDBF(
            d, doc.habitacion, texto(clave.departamento), texto(clave.numero()));
        if (!borrados.ok()) {
            // rehusado only fills in the notice and its title; the type is then changed because
            // the link itself failed.
            Resultado r = rehusado(avisoEnlace(common::TextoFallo(borrados.error())));
            r.tipo = Resultado::Fallido;
            r.error = borrados.error();
            return r;
        }
        // No charge deleted means there was none to take back, so the answer ends the move before
        // the commit and the lines stay closed.
        if (*borrados == 0)
            return rehusado(kTicketNoRecuperable);
        return std::nullopt;
    };
    if (destino.isEmpty())
        return rehusado(QString()); // no table typed: nothing to tell
    return mueve(db, m);
}

// Reopens the document on its own table as an unpaid account: payments, tips, waiter, shift, room
// and name are emptied and the time becomes that of the recovery.
ResultadoRecuperacion RecuperaCuenta(Db &db, const ClaveDocumento &clave)
{
    Movimiento m = movimiento(clave);
    m.columnas = columnasRecuperadas();
    // Both conditions are needed to drop the delivery note and ticket numbers; otherwise the open
    // lines keep those of the closed document.
    const bool sinNumeros
        = terminal::Param.PreFactura.trimmed() != QLatin1String("0") && terminal::lEsAlbaran;
    const auto cambios = [&](const QString &destino) {
        const Valor cero = literal(QStringLiteral("0"));
        const Valor vacio = literal(QStringLiteral("''"));
        Cambios c { { QStringLiteral("mesa"), ligado(destino) },
            { QStringLiteral("edo"), literal(QStringLiteral("'Pendiente'")) },
            { QStringLiteral("camarero"), cero }, { QStringLiteral("turno"), vacio },
            { QStringLiteral("hora"), ligado(Clock::time()) },
            { QStringLiteral("habitacion"), vacio }, { QStringLiteral("nombre"), vacio },
            { QStringLiteral("tips"), cero }, { QStringLiteral("fptips"), cero } };
        // Five payment slots, fp0 to fp4 and imp0 to imp4. The keys are in lower case because
        // Cambios is looked up that way.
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
    m.destino = [&](Db &d, const Documento &doc,
                    std::vector<CopiaAbierta> &copias) -> std::optional<Resultado> {
        auto abierta = mesaAbierta(d, clave.departamento, doc.mesa);
        if (!abierta.ok())
            return falloDb(d, abierta);
        // If table "12" has been opened again since, the lines go to "R12" instead of mixing with
        // the new account.
        const QString elegida = *abierta ? QStringLiteral("R") + doc.mesa : doc.mesa;
        copias = unaCopia(elegida, cambios(elegida), doc);
        return std::nullopt;
    };
    Resultado r = mueve(db, m);
    if (r.ok()) {
        r.aviso = kMesaRecuperada;
        // On success the notice and its title are set here; on failure only the default title is
        // replaced, so a step that chose its own title keeps it.
        r.titulo = kTituloAvisoRecuperacion;
    } else if (r.titulo == kTituloRecuperarFactura) {
        r.titulo = kTituloErrorRecuperacion;
    }
    return r;
}

// Cancels the document through `anula` and then leaves a positive copy of its lines on
// kMesaPositivo. The copy starts only when the cancellation answers Hecha; every other answer
// returns before any line is copied.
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
    Movimiento m = movimiento(clave);
    m.columnas = columnas;
    // The closed lines stay in Tira; the open lines are an extra copy.
    m.borraCerradas = false;
    const QTime ahora = Clock::time();
    const auto cambios = [ahora](const QString &destino) {
        // Imp0 is read from the closed line, so the test still works although the copy's own Imp0
        // is emptied. With Imp0 null or 0, Unidades -2 becomes 2; with Imp0 12.50, Unidades 2
        // stays 2.
        const auto signo = [](const char *columna) {
            return literal(QStringLiteral("CASE WHEN COALESCE(Imp0, 0) = 0 THEN -%1 ELSE %1 END")
                               .arg(QLatin1String(columna)));
        };
        Cambios c = abiertaSinCobro(destino);
        c[QStringLiteral("albaran")] = literal(QStringLiteral("0"));
        for (const char *col : { "Unidades", "DtoClub", "Comensales", "Donativo" })
            c[QString::fromLatin1(col).toLower()] = signo(col);
        // The bound time was taken once before the move, so all the lines that receive it share
        // the same one.
        c[QStringLiteral("hora")]
            = ligado(QStringLiteral("CASE WHEN COALESCE(Imp0, 0) = 0 THEN Hora ELSE ? END"), ahora);
        return c;
    };
    m.destino = [&](Db &, const Documento &doc,
                    std::vector<CopiaAbierta> &copias) -> std::optional<Resultado> {
        copias = unaCopia(kMesaPositivo, cambios(kMesaPositivo), doc);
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
    return mueve(db, m);
}

// Copies a document to "R" plus its table's code, so "12" goes to "R12", without numbers or
// payments and with the quantities' signs unchanged. The closed lines are kept.
ResultadoRecuperacion ReabreMesaAnulada(Db &db, const ClaveDocumento &clave)
{
    if (clave.departamento == 0)
        return rehusado(kDptoTicketNecesario);
    Movimiento m = movimiento(clave);
    m.columnas = columnasCopiaAbierta();
    m.borraCerradas = false;
    const auto cambios = [](const QString &destino) { return abiertaSinCobro(destino); };
    m.destino = [&](Db &d, const Documento &doc,
                    std::vector<CopiaAbierta> &copias) -> std::optional<Resultado> {
        const QString mesa = QStringLiteral("R") + doc.mesa;
        auto abierta = mesaAbierta(d, clave.departamento, mesa);
        if (!abierta.ok())
            return falloDb(d, abierta);
        // An "R" table already in use is refused rather than added to. The error title is given
        // here because, unlike RecuperaCuenta, this function returns mueve's result as it comes.
        if (*abierta)
            return rehusado(kMesaYaAbierta, kTituloErrorRecuperacion);
        copias = unaCopia(mesa, cambios(mesa), doc);
        return std::nullopt;
    };
    return mueve(db, m);
}

} // namespace kuz::charging
