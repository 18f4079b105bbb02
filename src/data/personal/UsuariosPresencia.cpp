/*
 * Writes the rows of Usuarios, one statement a call. Name and cost are checked before the database
 * is touched, and a refused check names its box in `campo`. A failed statement goes through
 * falloSentencia, which fills `fallo` and words the message.
 */
#include "data/personal/UsuariosPresencia.h"

#include "data/catalogo/RegistroEliminado.h"
#include "data/personal/FichaPersonal.h"

namespace kuz::data {

using platform::Db;
using platform::DbError;
using platform::DbErrorKind;
using platform::Result;
using platform::Status;

namespace {

// Takes the error from the connection, so it is called right after the failed statement, before
// another one runs on `db`.
template <typename T> Result<T> falloSentencia(const Db &db, DbError *fallo)
{
    const DbError &e = db.lastError();
    if (fallo)
        *fallo = e;
    const QString texto = e.kind == DbErrorKind::Busy ? DbError::userText(e.kind) : e.text;
    return Result<T>::failure(texto, QStringLiteral("Error: ") + e.code);
}

} // namespace

Result<int> GuardaUsuario(
    Db &db, const FichaUsuario &ficha, bool alta, CampoUsuario *campo, DbError *fallo)
{
    // Cleared first, so a database failure leaves no box named.
    if (campo)
        *campo = CampoUsuario::Ninguno;
    auto refusa = [campo](CampoUsuario c, const QString &texto, const QString &titulo) {
        if (campo)
            *campo = c;
        return Result<int>::failure(texto, titulo);
    };
    // Trimmed for the test alone: " Ana " passes and is stored with its blanks.
    if (ficha.nombre.trimmed().isEmpty())
        return refusa(CampoUsuario::Nombre, QStringLiteral("El Nombre es obligatorio..."),
            QStringLiteral("Error en el Nombre"));
    auto coste = LeeCosteHora(ficha.coste);
    if (!coste.ok())
        return refusa(CampoUsuario::Coste, coste.error(), coste.code());

    if (alta) {
        auto id = db.insertReturning(QStringLiteral("INSERT INTO Usuarios (Nombre, Password, "
                                                    "PrecioCostePersonal) VALUES (?, ?, ?) "
                                                    "RETURNING IdUsuario"),
            { ficha.nombre, ficha.password.value_or(QVariant()), coste->toVariant() });
        if (!id.ok())
            return falloSentencia<int>(db, fallo);
        return id->toInt();
    }
    // The values follow the placeholders: name, cost, the password if one was given, and the id
    // last for the WHERE.
    QString sets = QStringLiteral("Nombre = ?, PrecioCostePersonal = ?");
    QVariantList valores = { ficha.nombre, coste->toVariant() };
    if (ficha.password) {
        sets += QStringLiteral(", Password = ?");
        valores << *ficha.password;
    }
    valores << ficha.idUsuario;
    const auto r = db.exec(
        QStringLiteral("UPDATE Usuarios SET ") + sets + QStringLiteral(" WHERE IdUsuario = ?"),
        valores);
    if (!r.ok())
        return falloSentencia<int>(db, fallo);
    // No row matched: the user is gone, which is reported as a failure.
    if (*r == 0)
        return Result<int>::failureOf(registroEliminado(fallo));
    return ficha.idUsuario;
}

Status EliminaUsuario(Db &db, int idUsuario, DbError *fallo)
{
    // The rows are not counted, so deleting a user already gone succeeds.
    if (!db.exec(QStringLiteral("DELETE FROM Usuarios WHERE IdUsuario = ?"), { idUsuario }).ok()) {
        return Status::failureOf(falloSentencia<int>(db, fallo));
    }
    return Status();
}

} // namespace kuz::data
