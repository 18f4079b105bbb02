#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>
#include <QVariant>

#include <array>
#include <optional>
#include <vector>

namespace kuz::data {

// One right of a staff member: its box, caption and Personal column, and whether a new member
// starts with it cleared.
struct DerechoPersonal
{
    const char *casilla;
    const char *rotulo;
    const char *columna;
    bool limpiaAlta;
};
constexpr int kDerechosPersonal = 19;
// In the order the change writes them.
const std::array<DerechoPersonal, kDerechosPersonal> &DerechosPersonal();

// A member as the staff window saves it: the boxes' texts as typed, the rights ticked, the
// departments ticked in list order.
struct FichaPersonal
{
    QString codigo;
    QString nombre;
    // What to write into Clave: nothing leaves the stored one (a change), else a hash or Null.
    std::optional<QVariant> clave;
    std::array<bool, kDerechosPersonal> derechos {};
    int departamento = 0; // IdCodDpto: the window's department
    QString coste; // cCosteHora as typed
    std::vector<int> departamentos;
};

// Which box a refusal names, for the focus.
enum class CampoPersonal { Ninguno, Codigo, Nombre, Coste };

// The cost per hour as the terminal writes numbers: a point groups thousands, a comma marks the
// decimals ("1.250" is 1250, "12,5" is 12.5); empty is 0. Anything else: "Importe no válido:
// Coste / Hora" ("Error").
platform::Result<platform::Importe> LeeCosteHora(const QString &texto);

// Saves a member (a new one with `alta`, else the row of that code) and rewrites its
// department rows, in one transaction that first holds the administrators: the save is refused
// when no administrator would remain ("Es obligatorio especificar al menos un Administrador de
// personal..."), before the code, name and cost are checked. A refusal comes back as message
// (reason) and caption (code), with its box in `campo`; a statement the database refused is
// also left in `fallo`. Nothing is written unless all of it is.
platform::Status GuardaPersonal(platform::Db &db, const FichaPersonal &ficha, bool alta,
    CampoPersonal *campo = nullptr, platform::DbError *fallo = nullptr);

// The delete's guard alone, without waiting on anyone: refused for the only administrator ("No
// se puede dar de baja al único Administrador de personal...", "Error"). The window asks it
// before its question; EliminaPersonal asks it again under the lock.
platform::Status CompruebaBajaPersonal(platform::Db &db, int codigo);
// Deletes the member's Personal row alone (its department rows and cards stay), in one
// transaction with the guard.
platform::Status EliminaPersonal(platform::Db &db, int codigo, platform::DbError *fallo = nullptr);

// The departments a member may work in, as stored.
platform::Result<std::vector<int>> DepartamentosDePersonal(platform::Db &db, int codigo);

} // namespace kuz::data
