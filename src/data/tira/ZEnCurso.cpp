/*
 * Looks up whether a department has a Z noted in ZEnCurso and, if so, refuses with a message for
 * the user.
 */
#include "data/tira/ZEnCurso.h"

#include <QSqlRecord>

namespace kuz::data {

QString textoZEnCurso(int z, int departamento)
{
    return QStringLiteral("La Z %1 del Departamento %2 no ha terminado de pasar sus líneas al "
                          "histórico; se completará en el próximo cierre o al arrancar el "
                          "terminal")
        .arg(z)
        .arg(departamento);
}

platform::Status sinZEnCurso(platform::Db &db, int departamento)
{
    auto r = db.first(
        QStringLiteral("SELECT Z FROM ZEnCurso WHERE Departamento = ?"), { departamento });
    // A failed read refuses too, but keeps its own error and code.
    if (!r.ok())
        return platform::Status::failure(r.error(), r.code());
    // The row's existence alone refuses; Z is read just for the message.
    if (*r)
        return platform::Status::failure(
            textoZEnCurso(r.value()->value(0).toInt(), departamento), kCodigoZEnCurso);
    return {};
}

} // namespace kuz::data
