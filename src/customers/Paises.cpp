/*
 * Answers country questions about customers over the terminal's connection; the code lookup is the
 * one the TicketBAI module uses.
 */
#include "customers/Paises.h"

#include "fiscal/ticketbai/AlmacenTicketBAI.h"
#include "terminal/Globals.h"

namespace kuz::customers {

using platform::Result;

Result<QString> DevuelveCodigoPais(const QString &nombre)
{
    return fiscal::ticketbai::CodigoPais(terminal::ConexionBD(), nombre);
}

Result<QString> DevuelvePaisCliente(int idCliente)
{
    auto r = terminal::ConexionBD().scalar(
        QStringLiteral("SELECT Pais FROM Clientes WHERE Idcliente = ? LIMIT 1"), { idCliente });
    if (!r.ok())
        return Result<QString>::failureOf(r);
    const QString pais = r->toString();
    // A missing row, a Null and a text of blanks all arrive here as blank; another name goes back
    // untrimmed.
    return pais.trimmed().isEmpty() ? QStringLiteral("ESPAÑA") : pais;
}

} // namespace kuz::customers
