/*
 * Reads one row of BloquesCliente into a BloqueCliente, pairing columns and fields by their
 * position in the SELECT.
 */
#include "data/lookups/BloquesCliente.h"

#include "data/lookups/Lectura.h"

#include <QSqlRecord>

namespace kuz::data {

platform::Result<BloqueCliente> LeeBloqueCliente(int bloque)
{
    auto fila = lectura::fila(
        QStringLiteral("SELECT NombreIzq, NombreDer, CalleIzq, CalleDer, PoblacionIzq, "
                       "PoblacionDer, Telefono FROM BloquesCliente WHERE Bloque = ?"),
        { bloque });
    if (!fila.ok())
        return platform::Result<BloqueCliente>::failureOf(fila);
    BloqueCliente b;
    // A missing row is a success with blank texts, so the caller cannot tell it from a row whose
    // texts are blank.
    if (!fila->has_value())
        return b;
    // The double dereference passes through the Result and then the optional, so both checks above
    // must come first.
    const QSqlRecord &r = **fila;
    b.nombreIzq = r.value(0).toString();
    b.nombreDer = r.value(1).toString();
    b.calleIzq = r.value(2).toString();
    b.calleDer = r.value(3).toString();
    b.poblacionIzq = r.value(4).toString();
    b.poblacionDer = r.value(5).toString();
    b.telefono = r.value(6).toString();
    return b;
}

} // namespace kuz::data
