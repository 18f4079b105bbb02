/*
 * Checks a typed name and password against Usuarios and returns the id and level of the first row
 * that verifies, or nothing.
 */
#include "data/lookups/Usuarios.h"

#include "platform/core/Crypto.h"
#include "terminal/Globals.h"

namespace kuz::data {

using platform::Crypto;

Result<std::optional<UsuarioValido>> ValidaUsuario(const QString &usuario, const QString &password)
{
    using Salida = Result<std::optional<UsuarioValido>>;
    if (usuario.isEmpty() || password.isEmpty())
        return std::optional<UsuarioValido>();
    // Several rows may share a name, so the password is tried on each in turn; the order makes the
    // lowest IdUsuario win when more than one verifies.
    auto filas = terminal::ConexionBD().query(
        QStringLiteral("SELECT IdUsuario, Password, Nivel FROM "
                       "Usuarios WHERE Usuario = ? ORDER BY IdUsuario"),
        { usuario });
    if (!filas.ok())
        return Salida::failure(filas.error());
    for (const QSqlRecord &fila : filas.value()) {
        const QVariant guardada = fila.value(1);
        // verifyPassword refuses anything that is not a hash, a clear text among them.
        if (guardada.isNull() || !Crypto::verifyPassword(guardada.toString(), password))
            continue;
        UsuarioValido valido;
        valido.idUsuario = fila.value(0).toInt();
        // toInt would turn Null into 0, so the level is set only when the row has one.
        const QVariant nivel = fila.value(2);
        if (!nivel.isNull())
            valido.nivel = nivel.toInt();
        return std::optional<UsuarioValido>(valido);
    }
    return std::optional<UsuarioValido>();
}

} // namespace kuz::data
