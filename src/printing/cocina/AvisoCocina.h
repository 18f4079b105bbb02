#pragma once

#include "platform/core/Result.h"
#include "platform/db/Db.h"
#include "printing/cocina/EnvioCocina.h"

#include <QString>
#include <QStringList>

// The kitchen notice of one line the kitchen already has (a cancelled dish): one notice for each
// kitchen destination of the department, kitchen printers 1 to 4 and the three all-items
// printers, with the line on those its product's printers name. Kitchen printer 1 always gets
// its notice, the line's units negated there.
namespace kuz::printing {

// The titles the callers print: the line deletion's and the handheld's.
inline const QString kAvisoAnulacion = QStringLiteral(" **** ANULACION ****");
inline const QString kAvisoAnular = QStringLiteral(" **** ANULAR ****");
// The origin that adds the handheld line (exactly so, letter case counts).
inline const QString kOrigenPDA = QStringLiteral("PDA");

// The line announced, as its caller holds it: a deleted line is announced after its delete's
// commit, when it is no longer there to read.
struct LineaAviso
{
    double unidades = 0;
    int familia = 0; // Productos.IdCategoria
    int producto = 0; // Productos.IdProducto
    QString descripcion; // the caller's text, printed on the handheld line only
};

// What the caller asks of the notice.
struct PeticionAviso
{
    QString texto; // the title line
    QString mesaHab; // the closing "Mesa/Hab" line: the table or the room
    bool caja = true; // "Aviso a Cocina" once every notice went or was given up
    QString origen; // kOrigenPDA: kitchen printer 1 also prints the handheld line
};

struct ResultadoAviso
{
    bool producto = false; // false: the product is not in the catalogue and nothing was done
    QStringList enviados; // the printers that took their notice, in the order they went
    QStringList pendientes; // those that did not: their notice stays queued in ColaComandas
};

// Announces the line to the kitchens of the header's department (`dpto`, `departamento`,
// `camarero` code, `mesa`, `comensales`; the rest is not read). The product and the department's
// printers are read on `db`, and every notice is queued there in one transaction before the
// first is printed: this terminal's pending kitchen tickets go first, then the all-items
// notices, kitchen printer 1 and kitchen printers 2 to 4, each with the retry question.
// A product missing from the catalogue ends at once, silently. Units that are not a number, a
// department that does not exist or a failed read or queue give a failure and print nothing.
platform::Result<ResultadoAviso> AvisoCocina(platform::Db &db, const ContextoComanda &cabecera,
    const LineaAviso &linea, const PeticionAviso &peticion);

} // namespace kuz::printing
