/*
 * Lists, adds, renumbers and deletes the card numbers that tie a waiter to a department. The list
 * is handed out as SQL text with a matching parameter list for the caller to run, while the writes
 * run on the Db passed in. Their outcome goes through hecho, which keeps a success silent and
 * turns a failure into a Status by way of falloEscritura.
 */
#include "data/lookups/TarjetasCamarero.h"

#include "data/catalogo/RegistroEliminado.h"
#include "data/lookups/FalloEscritura.h"

#include <QRegularExpression>

namespace kuz::data {

using platform::Db;
using platform::Status;

namespace {

Status hecho(const platform::Result<int> &r, Db &db)
{
    if (!r.ok())
        return falloEscritura<Status>(db, r);
    return {};
}

} // namespace

QString SqlTarjetasCamarero()
{
    return QStringLiteral("SELECT T.IdTarjeta FROM TarjetasCamarero T JOIN Personal P "
                          "ON P.IdCodDpto = T.IdDepartamento AND P.IdCodPersonal = T.IdCamarero "
                          "WHERE P.IdCodPersonal = ? AND P.IdCodDpto = ? ORDER BY T.IdTarjeta");
}

QVariantList ParametrosTarjetasCamarero(int camarero, int departamento)
{
    // Waiter before department, as the two placeholders of SqlTarjetasCamarero expect; the write
    // functions take them the other way round.
    return { camarero, departamento };
}

std::optional<int> LeeNumeroTarjeta(const QString &texto)
{
    static const QRegularExpression numero(QStringLiteral("^\\s*\\d+\\s*$"));
    if (!numero.match(texto).hasMatch())
        return std::nullopt;
    // The pattern sets no limit on the digits, so 99999999999 passes it and is turned down here
    // because it does not fit an int.
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

Status AltaTarjetaCamarero(Db &db, int departamento, int camarero, int tarjeta)
{
    return hecho(db.exec(QStringLiteral("INSERT INTO TarjetasCamarero (IdDepartamento, "
                                        "IdCamarero, IdTarjeta) VALUES (?, ?, ?)"),
                     { departamento, camarero, tarjeta }),
        db);
}

Status CambiaTarjetaCamarero(Db &db, int departamento, int camarero, int anterior, int tarjeta)
{
    const auto r = db.exec(QStringLiteral("UPDATE TarjetasCamarero SET IdDepartamento = ?, "
                                          "IdCamarero = ?, IdTarjeta = ? WHERE IdDepartamento = ? "
                                          "AND IdCamarero = ? AND IdTarjeta = ?"),
        { departamento, camarero, tarjeta, departamento, camarero, anterior });
    // An update that ran but touched no row means the old card is no longer there, which is
    // reported instead of passing as a success.
    if (r.ok() && *r == 0)
        return registroEliminado();
    return hecho(r, db);
}

Status EliminaTarjetaCamarero(Db &db, int tarjeta)
{
    return hecho(
        db.exec(QStringLiteral("DELETE FROM TarjetasCamarero WHERE IdTarjeta = ?"), { tarjeta }),
        db);
}

} // namespace kuz::data
