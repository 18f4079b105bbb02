#pragma once

#include "platform/core/Result.h"

#include <QString>

#include <optional>

namespace kuz::data {

using platform::Result;

// A back-office user whose name and password were right.
struct UsuarioValido
{
    int idUsuario = 0;
    std::optional<int> nivel; // nullopt: Null in the row
    // Above 50; a Null level is not an administrator.
    bool administrador() const { return nivel && *nivel > 50; }
};

// The start-up login. The rows of Usuarios with exactly that name (letter case counts) are
// read in the order they were made, and the first whose Password is a hash that the typed
// password verifies counts; a Password stored in the clear never verifies. nullopt when no
// row does, and for an empty name or password. A database failure goes back to the caller.
Result<std::optional<UsuarioValido>> ValidaUsuario(const QString &usuario, const QString &password);

} // namespace kuz::data
