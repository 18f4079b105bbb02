#pragma once

#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace kuz::data {

// An attendance user as its window saves it: the boxes' texts as typed.
struct FichaUsuario
{
    int idUsuario = 0; // the row changed; unused for a new one
    QString nombre; // stored as typed, blanks included
    // What to write into Password: nothing leaves the stored one (a change), else a hash or Null.
    std::optional<QVariant> password;
    QString coste; // cCosteHora as typed; empty is 0
};

// Which box a refusal names, for the focus.
enum class CampoUsuario { Ninguno, Nombre, Coste };

// Saves a user of Usuarios: a new row (the database gives its IdUsuario, returned) with
// `alta`, else the row `idUsuario`. A name of blanks is refused ("El Nombre es obligatorio...",
// "Error en el Nombre") and so is a cost that is no number, writing nothing; a statement the
// database refused is also left in `fallo`.
platform::Result<int> GuardaUsuario(platform::Db &db, const FichaUsuario &ficha, bool alta,
    CampoUsuario *campo = nullptr, platform::DbError *fallo = nullptr);

// Deletes the user's row; the attendance recorded under the code stays.
platform::Status EliminaUsuario(
    platform::Db &db, int idUsuario, platform::DbError *fallo = nullptr);

} // namespace kuz::data
