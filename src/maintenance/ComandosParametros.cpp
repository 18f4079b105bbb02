#include "maintenance/ComandosParametros.h"

#include "common/Avisos.h"

namespace kuz::maintenance {

bool IncrementaPrecios(const QString &, const QString &)
{
    common::AvisoOpcionNoDisponible(QStringLiteral("Incrementar precios"));
    return false;
}

std::optional<QString> NombreDepartamento(const QString &)
{
    return std::nullopt;
}

bool CopiaTarifas(const QString &, const QString &)
{
    common::AvisoOpcionNoDisponible(QStringLiteral("Copiar Tarifas"));
    return false;
}

bool ActualizaProductosExcel(const QString &, const std::function<void(int, int)> &)
{
    common::AvisoOpcionNoDisponible(QStringLiteral("Actualizar productos desde EXCEL"));
    return false;
}

QStringList CargaListaTerminales()
{
    return {};
}

bool BorraParametrosTerminal(const QString &)
{
    common::AvisoOpcionNoDisponible(QStringLiteral("Borrar IDKUZ"));
    return false;
}

bool CopiaParametrosTerminal(const QString &, const QString &)
{
    common::AvisoOpcionNoDisponible(QStringLiteral("Copiar IDKUZ"));
    return false;
}

bool TraspasoDispositivos()
{
    common::AvisoOpcionNoDisponible(QStringLiteral("Traspaso devices"));
    return false;
}

} // namespace kuz::maintenance
