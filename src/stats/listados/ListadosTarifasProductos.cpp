/*
 * Opens a copy of one fixed workbook from the report folder; the selection and the context have no
 * effect, and both functions start from the same file name constant.
 */
#include "stats/listados/ListadosTarifasProductos.h"

#include "stats/listado/LibroInformes.h"

namespace kuz::stats {

using platform::Status;

namespace {

const QString kFicheroTarifas = QStringLiteral("Excel_TarifasEscandalloFamilia.xlsm");

} // namespace

QString FicheroTarifasProductos()
{
    return FicheroInformes(kFicheroTarifas);
}

Status ListadosTarifasProductos(const SeleccionEstadistica &, ContextoListado &)
{
    const auto original = LibroInformes(kFicheroTarifas);
    if (!original.ok())
        return Status::failureOf(original);
    return AbreCopiaInformes(*original);
}

} // namespace kuz::stats
