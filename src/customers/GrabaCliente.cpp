/*
 * Stores a customer and its loyalty card as one unit. The customer row goes first, because a new
 * customer has no id for the card row until the database gives one. The commit comes last, so a
 * failure on the way returns before it.
 */
#include "customers/GrabaCliente.h"

#include "platform/core/Clock.h"

namespace kuz::customers {

using platform::Db;
using platform::Result;
using platform::Status;

namespace {

// The customer's card row: the number rewritten in its first row, or a new row.
Status CompruebaTarjetaFidelizacion(Db &db, int idCliente, int idTarjeta)
{
    if (idTarjeta == 0)
        return {};
    // The holder is looked up before any card row is written, so a number taken by another
    // customer ends here. The customer's own number passes.
    auto titular = db.scalar(
        QStringLiteral("SELECT FkCliente FROM TarjetasFidelizacion WHERE IdTarjeta = ?"),
        { idTarjeta });
    if (!titular.ok())
        return Status::failureOf(titular);
    if (titular->isValid() && titular->toInt() != idCliente)
        return Status::failure(QStringLiteral("La tarjeta ") + QString::number(idTarjeta)
            + QStringLiteral(" ya pertenece a otro cliente"));
    // With several cards, the lowest number is the one replaced.
    auto propia = db.scalar(QStringLiteral("SELECT IdTarjeta FROM TarjetasFidelizacion WHERE "
                                           "FkCliente = ? ORDER BY IdTarjeta LIMIT 1"),
        { idCliente });
    if (!propia.ok())
        return Status::failureOf(propia);
    // An invalid value means that no row was found, not that the query failed.
    if (!propia->isValid()) {
        auto alta = db.exec(QStringLiteral("INSERT INTO TarjetasFidelizacion (IdTarjeta, "
                                           "FkCliente, Fecha_Alta, Fecha_desconexion, "
                                           "fk_IdCodigoDto) VALUES (?, ?, ?, ?, 0)"),
            { idTarjeta, idCliente, platform::Clock::today(), QVariant() });
        return alta.ok() ? Status() : Status::failureOf(alta);
    }
    // The row is found by its old number and keeps its other columns: with card 100 stored and 250
    // given, row 100 becomes 250.
    auto cambio = db.exec(QStringLiteral("UPDATE TarjetasFidelizacion SET IdTarjeta = ?, "
                                         "FkCliente = ? WHERE IdTarjeta = ?"),
        { idTarjeta, idCliente, propia->toInt() });
    return cambio.ok() ? Status() : Status::failureOf(cambio);
}

} // namespace

Result<int> GrabaCliente(Db &db, int idCliente, const FichaCliente &ficha, int idTarjeta)
{
    // Inside a caller's transaction (the card's guard) as a part of it.
    platform::JoinedTransaction tx(db, QStringLiteral("graba_cliente"));
    if (!tx.active())
        return Result<int>::failure(tx.error());
    const QVariantList textos { ficha.nombre, ficha.direccion, ficha.cpostal, ficha.poblacion,
        ficha.nif, ficha.pais };
    auto existe = db.scalar(
        QStringLiteral("SELECT Idcliente FROM Clientes WHERE Idcliente = ?"), { idCliente });
    if (!existe.ok())
        return Result<int>::failureOf(existe);
    int id = idCliente;
    if (existe->isValid()) {
        // The six texts keep the order of the SET list; the id is added last for the WHERE.
        QVariantList valores = textos;
        valores << idCliente;
        auto r = db.exec(QStringLiteral("UPDATE Clientes SET Nombre = ?, Direccion = ?, "
                                        "CPostal = ?, Poblacion = ?, NIF = ?, Pais = ? "
                                        "WHERE Idcliente = ?"),
            valores);
        if (!r.ok())
            return Result<int>::failureOf(r);
    } else {
        // An id without a row is not reused: asking for 0 may store customer 58, and 58 is what
        // the card row and the caller get.
        auto nuevo = db.insertReturning(
            QStringLiteral("INSERT INTO Clientes (Nombre, Direccion, CPostal, Poblacion, NIF, "
                           "Pais) VALUES (?, ?, ?, ?, ?, ?) RETURNING Idcliente"),
            textos);
        if (!nuevo.ok())
            return Result<int>::failureOf(nuevo);
        id = nuevo->toInt();
    }
    if (const Status st = CompruebaTarjetaFidelizacion(db, id, idTarjeta); !st.ok())
        return Result<int>::failureOf(st);
    if (const Status st = tx.commit(); !st.ok())
        return Result<int>::failureOf(st);
    return id;
}

} // namespace kuz::customers
