/*
 * Looks up the one URL stored for a document in a department, keeping a failed query apart from a
 * document that simply has none.
 */
#include "fiscal/EnviosVerifactu.h"

#include "terminal/Globals.h"

#include <QSqlRecord>

namespace kuz::fiscal {

platform::Result<QString> GetUrlValidate(const QString &factura, int departamento)
{
    auto fila
        = terminal::ConexionBD().first(QStringLiteral("SELECT UrlValidate FROM VERIFACTU_ENVIOS "
                                                      "WHERE Factura = ? AND departamento = ?"),
            { factura, departamento });
    if (!fila.ok())
        return platform::Result<QString>::failureOf(fila);
    // No row is a success with an empty text.
    if (!fila.value())
        return QString();
    return fila.value()->value(0).toString();
}

} // namespace kuz::fiscal
