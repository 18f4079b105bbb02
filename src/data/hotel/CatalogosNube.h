#pragma once

#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>

#include <vector>

// The local copies of two catalogues of the cloud PMS: its service concepts (PMS_CONCEPTOS)
// and its payment types (PMS_TIPOS_PAGO).
namespace kuz::data {

enum class CatalogoNube { Conceptos, TiposPago };

struct EntradaCatalogoNube
{
    qint32 id = 0;
    QString nombre;
};

// The rows of the catalogue as its browse grid shows them: every column, by name.
QString FuenteCatalogoNube(CatalogoNube catalogo);

// The catalogue becomes exactly `entradas`, in one transaction: another terminal reads either
// the old rows or the new ones, and a row the database refuses leaves the old rows, the refusal
// coming back as the driver's text and "Error: " + its number.
platform::Status ReemplazaCatalogoNube(
    platform::Db &db, CatalogoNube catalogo, const std::vector<EntradaCatalogoNube> &entradas);

} // namespace kuz::data
