#pragma once

#include <QString>

// What the transfer dialogs show of the destination while it is being chosen.
namespace kuz::sales {

// The department's name, "" when the code names none (the lookup also sets the current
// currency and all-inclusive flag from it).
QString NombreDepartamentoDestino(const QString &codigo);

// The table's state in the department, "" while either is empty or when it cannot be read
// (the move reads it again under its hold and stops).
QString EstadoDestino(const QString &dpto, const QString &mesa);

} // namespace kuz::sales
