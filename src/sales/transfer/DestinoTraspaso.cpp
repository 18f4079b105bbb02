/*
 * Looks up the name and table state shown for a transfer's destination; a failed read is logged as
 * a warning and gives an empty string, so callers cannot tell it from a blank answer.
 */
#include "sales/transfer/DestinoTraspaso.h"

#include "data/lookups/Departamentos.h"
#include "data/mesas/ConsultasMesa.h"
#include "terminal/Globals.h"

namespace kuz::sales {

QString NombreDepartamentoDestino(const QString &codigo)
{
    const auto nombre = data::LeeDepartamento(codigo.trimmed());
    if (!nombre.ok())
        qWarning("No se pudo leer el departamento %s: %s", qPrintable(codigo),
            qPrintable(nombre.error()));
    return nombre.ok() ? *nombre : QString();
}

QString EstadoDestino(const QString &dpto, const QString &mesa)
{
    const QString codigo = dpto.trimmed();
    if (codigo.isEmpty() || mesa.isEmpty())
        return {};
    // A code that is not a number is looked up as department 0.
    const auto estado = data::EstadoMesa(terminal::ConexionBD(), mesa, codigo.toInt());
    if (!estado.ok())
        qWarning("No se pudo leer el estado de la mesa %s: %s", qPrintable(mesa),
            qPrintable(estado.error()));
    return estado.ok() ? *estado : QString();
}

} // namespace kuz::sales
