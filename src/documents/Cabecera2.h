#pragma once

#include "platform/core/Result.h"
#include "printing/TrabajoTexto.h"

#include <QString>

// The header block every re-issue of a past document prints once, after its printer and profile
// are loaded and before its own body: the department's detail lines, on screen previews the
// window's department, the profile's header lines, the document's customer and the company's
// tax number.
namespace kuz::documents {

struct PeticionCabecera2
{
    int departamento = 0; // the document's own department: its detail lines
    bool lNif = true; // the company's tax-number line
    bool lDir = false; // with lNif, the company's address too (the layouts: a continuous profile)
    int nCliente = 0; // Clientes.Idcliente of the document; a key without a row prints no block
    QString cTmp; // the destination; "<< Por Pantalla >>" heads the copy with cDpto
    QString cDpto = QStringLiteral("Todos"); // the history window's department name
    // The text form whatever lLaser says (the narrow copy has no page form).
    bool soloFichero = false;
};

// Writes the block into the print file `fichero`, or with lLaser on (and not soloFichero)
// draws it on ObjImpresion from the top margin (nCabecera, nMargenIzq), only the screen heading
// going to the file. A database failure, or the page form with no page printer open, comes back
// as a failure; what was written stays.
platform::Status Cabecera2(printing::TrabajoTexto &fichero, const PeticionCabecera2 &peticion);

} // namespace kuz::documents
