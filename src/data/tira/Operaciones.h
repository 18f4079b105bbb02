#pragma once

#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>

#include <vector>

// The logs: the staff operations of a terminal (Operaciones_Usuarios, which the closings count)
// and the failures the routines handle (OperacionesErrores, written and never read).
namespace kuz::data {

// A failure's description as the error log keeps it: trimmed, without any apostrophe.
QString limpiaDescripcionError(const QString &descripcion);

// A failure handed on as its owner logs it: the description cleaned, the driver's error number
// and the document number kept (or `referencia`). `R` is the Status or Result handed on.
template<typename R, typename F>
R falloLimpio(const F &fallo, qint64 referencia)
{
    return R::failure(limpiaDescripcionError(fallo.error()), fallo.code(), referencia);
}
template<typename R, typename F>
R falloLimpio(const F &fallo)
{
    return falloLimpio<R>(fallo, fallo.reference());
}

// One error row: the error number as text, the cleaned description cut to its first 150
// characters, the document numbers (0 for none) and the clock's date and time. The owner of a
// failed transaction writes it after its rollback, so that the row stays.
platform::Status registraErrorOperacion(platform::Db &db, const QString &codigo,
    const QString &descripcion, int ticket, int albaran);

// ---- Operation log area ----

// Logs one staff operation in the form its name selects; a name outside the known ones writes
// nothing. A failed insert is returned to the caller. A change of a closed document's covers
// ("MODIFICACION PAX MESA CERRADA") logs the new covers, given as `unidades`, as its Total. The
// catalogue's "ALTA ARTICULO: ", "MODIFICADO ARTICULO: " and "BORRADO ARTICULO: ", followed by
// the product, "/" and the family, log the date to the table with Total 1.
platform::Status RegistraOperacion(platform::Db &db, int camarero, int departamento,
    const QString &operacion, const QString &mesa, int articulo, int familia, double unidades,
    int ticket, const QString &descripcion);

// Logs one row per line of a table that is about to be deleted whole. Logs and goes on: a
// failure shows its description in a message box titled "Error revise la BBDD, falta un
// campo" and ends the logging; the rows already written stay (inside a transaction, under a
// savepoint of it). The failure is also returned.
platform::Status RegistraLineasMesa(
    platform::Db &db, int departamento, const QString &mesa, int camarero, const QString &operacion);
// The same over the table's lines whose ID is in `ids` alone: those a deletion holds.
platform::Status RegistraLineasMesa(platform::Db &db, int departamento, const QString &mesa,
    int camarero, const QString &operacion, const std::vector<qint64> *ids);

} // namespace kuz::data
