#pragma once

#include "data/catalogo/Catalogo.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kuz::data {

// The columns a change of a department writes, in order, and the fewer a creation writes (the
// others keep the table's defaults until the first change).
const QStringList &ColumnasCambioDepartamento();
const QStringList &ColumnasAltaDepartamento();

// The document counters as the department was loaded: a change writes a counter only when the
// user edited it, and only while it still holds the value loaded, so a save never rewinds the
// numbers terminals took meanwhile.
struct ContadoresDepartamento
{
    QVariant tiquet, tiquetAbono, albaran, mesaBarra;
};

// Writes one department: `valores` holds every column of the mode's list, by name, already
// converted. A refusal comes back as its message (reason) and caption (code); a statement the
// database refused is also left in `fallo` (kind None otherwise), for the window's notices.
platform::Status GuardaDepartamento(platform::Db &db, const QHash<QString, QVariant> &valores,
    ModoFicha modo, const ContadoresDepartamento &cargados, platform::DbError *fallo = nullptr);

// Deletes the department's row alone, refused while open tables hold lines of it.
platform::Status EliminaDepartamento(
    platform::Db &db, int idDepartamento, platform::DbError *fallo = nullptr);

} // namespace kuz::data
