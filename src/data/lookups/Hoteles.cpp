/*
 * Answers small lookups with one query each on the terminal's connection, and checks and prepares
 * the super-user code. The hotel and concept readers share textOf, which keeps three outcomes
 * apart: a row with text, no row, and a Null column. Database errors travel back inside the
 * Result, except in the super-user check, which answers a plain bool. Nothing is cached here, so a
 * repeated call reads the database again.
 */
#include "data/lookups/Hoteles.h"

#include "platform/core/Crypto.h"
#include "terminal/Globals.h"

#include <QSqlRecord>

#include <limits>

namespace kuz::data {

using platform::Crypto;

namespace {

// A text column of the first matching row: `missing` without one, an error when it is Null.
Result<QString> textOf(const QString &sql, const QString &key, const QString &missing,
    const char *column, const char *table)
{
    auto row = terminal::ConexionBD().first(sql, { key });
    if (!row.ok())
        return Result<QString>::failure(row.error());
    if (!row.value())
        return missing;
    const QVariant v = row.value()->value(0);
    if (v.isNull())
        return Result<QString>::failure(QStringLiteral("El campo %1 de %2 está vacío.")
                                            .arg(QLatin1String(column), QLatin1String(table)));
    return v.toString();
}

} // namespace

bool EsClaveSuperUsuario(int codigo)
{
    auto v = terminal::ConexionBD().scalar(
        QStringLiteral("SELECT PwdSuperUSer FROM Configuracion LIMIT 1"));
    // A failed read ends here as a wrong code: the bool leaves the caller no way to tell the two
    // apart.
    if (!v.ok() || v->isNull())
        return false;
    const QString stored = v->toString();
    if (stored.trimmed().isEmpty())
        return false;
    // The text hashed here must be built exactly as in ClaveSuperUsuarioParaGuardar; changing the
    // format in one of them alone makes the stored codes stop matching.
    return Crypto::verifyPassword(stored, QString::number(codigo));
}

bool EsClaveSuperUsuario(const QString &tecleado)
{
    // Only a whole number from 0 up that fits the code: "12,5", "-3" or a number too long
    // for it are wrong codes, not errors.
    bool ok = false;
    // Parsed wider than int so that 4294967297 is seen as too large below instead of wrapping to
    // 1.
    const qlonglong n = tecleado.toLongLong(&ok);
    // The sign is tested on the text because "-0" and "+5" parse to 0 and 5, which the range test
    // alone would let through.
    if (!ok || tecleado.startsWith(u'-') || tecleado.startsWith(u'+') || n < 0
        || n > std::numeric_limits<int>::max())
        return false;
    return EsClaveSuperUsuario(int(n));
}

QString ClaveSuperUsuarioParaGuardar(int codigo)
{
    return Crypto::hashPassword(QString::number(codigo));
}

Result<QString> NombreHotel()
{
    auto v = terminal::ConexionBD().scalar(
        QStringLiteral("SELECT NomHotel FROM Configuracion LIMIT 1"));
    if (!v.ok())
        return Result<QString>::failure(v.error());
    // A Null name is an empty one here, not the error textOf makes of it.
    return v->isNull() ? QString() : v->toString();
}

Result<QString> NombreHotelPorCodigo(const QString &codigoHotel)
{
    return textOf(QStringLiteral("SELECT NOMHOTEL FROM Hoteles WHERE CODIGOHOT = ? LIMIT 1"),
        codigoHotel, QStringLiteral("< Sin Asignar >"), "NOMHOTEL", "Hoteles");
}

Result<QString> CodigoHotelPorNombre(const QString &nombreHotel)
{
    return textOf(QStringLiteral("SELECT CODIGOHOT FROM Hoteles WHERE NOMHOTEL = ? LIMIT 1"),
        nombreHotel, QStringLiteral("0"), "CODIGOHOT", "Hoteles");
}

Result<QString> IdConceptoPMS(const QString &nombreConcepto)
{
    return textOf(QStringLiteral("SELECT ID FROM PMS_CONCEPTOS WHERE NOMBRE = ? LIMIT 1"),
        nombreConcepto, QStringLiteral("0"), "ID", "PMS_CONCEPTOS");
}

Result<int> CuentaOperacionesDia(int departamento, const QString &operacion, const QDate &fecha)
{
    auto n = terminal::ConexionBD().scalar(
        QStringLiteral("SELECT COUNT(Operacion) FROM Operaciones_Usuarios "
                       "WHERE Departamento = ? AND Operacion = ? AND Fecha = ?"),
        { departamento, operacion, fecha });
    if (!n.ok())
        return Result<int>::failure(n.error());
    // Kept in 64 bits until the limit is checked: 32767 is returned, 32768 fails.
    const qlonglong count = n->toLongLong();
    if (count > std::numeric_limits<qint16>::max())
        return Result<int>::failure(
            QStringLiteral("Demasiadas operaciones %1 en el día: %2.").arg(operacion).arg(count));
    return int(count);
}

Result<Importe> CosteEntradasSalidasDia(int departamento, const QDate &fecha)
{
    // SUM over no rows is Null in SQL; COALESCE turns it into 0.
    auto v = terminal::ConexionBD().scalar(
        QStringLiteral("SELECT COALESCE(SUM(Coste), 0) FROM ALM_EntSal "
                       "WHERE Id_Departamento = ? AND Fecha = ?"),
        { departamento, fecha });
    if (!v.ok())
        return Result<Importe>::failure(v.error());
    return Importe::fromVariant(*v, Importe());
}

} // namespace kuz::data
