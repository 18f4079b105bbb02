/*
 * Builds the parameter editor's list query and writes its rows to Parametros_KUZ, keeping secret
 * values out of sight. The list masks a secret inside the SQL itself, so its stored text does not
 * reach the editor. Both writes pass the value through one helper that decides whether it is
 * stored as typed, sealed, left alone or refused, and they stop before touching the table when it
 * refuses.
 */
#include "data/parametros/FilasParametros.h"

#include "data/catalogo/RegistroEliminado.h"
#include "platform/core/Crypto.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>
#include <QStringList>

namespace kuz::data {

using platform::Crypto;
using platform::Db;
using platform::Result;
using platform::Status;

namespace {

// Lower case, to match the LOWER(TRIM(Parametro)) of the list query. The key added at the end also
// means the list is never empty, which the query's IN (...) relies on.
QStringList clavesSecretas()
{
    QStringList claves;
    for (const terminal::ParamDef &d : terminal::terminalParamCatalogue())
        if (d.rule == terminal::ParamRule::Secret)
            claves << QString::fromUtf8(d.key).toLower();
    claves << QStringLiteral("userpassword");
    return claves;
}

// The text to store for `fila`: sealed for a secret key; nullopt keeps the stored one.
Result<std::optional<QString>> valorAGuardar(const FilaParametro &fila, bool existente)
{
    if (!terminal::isSecretParam(fila.parametro))
        return std::optional<QString>(fila.valor);
    // The mask coming back unchanged means the user did not retype the secret; sealing it would
    // replace the real value with four asterisks.
    if (existente && fila.valor == kValorOculto)
        return std::optional<QString>();
    // Trimmed only for the test: " 0 " is stored as typed, blanks included. The list query leaves
    // the same values unmasked.
    const QString t = fila.valor.trimmed();
    if (t.isEmpty() || t == u'0')
        return std::optional<QString>(fila.valor);
    // Without a key the row is refused rather than stored in plain text.
    if (!Crypto::hasKey())
        return Result<std::optional<QString>>::failure(
            QStringLiteral("No hay clave de la instalación para guardar %1")
                .arg(fila.parametro.trimmed()),
            QStringLiteral("Error"));
    return std::optional<QString>(Crypto::sealSecret(fila.valor));
}

QString avisoRepetido(const QString &parametro)
{
    return QStringLiteral("El terminal ya tiene el parámetro «%1»: modifique esa fila.")
        .arg(parametro.trimmed());
}

// Reads the connection's last error, so it has to be called before another statement runs on `db`.
Status falloBd(const Db &db, const QString &parametro)
{
    // The index of one row per terminal and key refused it: another terminal wrote it first.
    if (db.lastError().isUniqueViolation())
        return Status::failure(avisoRepetido(parametro), QStringLiteral("Parámetro repetido"));
    return Status::failure(db.lastError().text, QStringLiteral("Error: ") + db.lastError().code);
}

} // namespace

ConsultaSql ConsultaParametrosTerminal(
    const QString &terminal, FiltroParametros filtro, const QString &busca)
{
    const QStringList claves = clavesSecretas();
    ConsultaSql c;
    // One mark per secret key: three keys give "?, ?, " and then the closing "?". COALESCE makes a
    // null value count as empty, so it is not masked.
    c.sql = QStringLiteral("SELECT ID, IDKuz, Parametro, CASE WHEN LOWER(TRIM(Parametro)) IN (")
        + QStringLiteral("?, ").repeated(int(claves.size()) - 1)
        + QStringLiteral("?) AND COALESCE(TRIM(Valor), '') NOT IN ('', '0') THEN ? ELSE Valor "
                         "END AS Valor, INFORMACION FROM Parametros_KUZ WHERE IDKuz = ?");
    // Bound in the order the marks stand in the text: the keys, the mask, the terminal and, for a
    // search, the pattern.
    for (const QString &k : claves)
        c.params << k;
    c.params << kValorOculto << terminal;
    switch (filtro) {
    case FiltroParametros::Todos:
        break;
    case FiltroParametros::Activados:
        // Outside the CASE, Valor is the stored column, so the filter tests the stored text and
        // not the mask.
        c.sql += QStringLiteral(" AND RTRIM(Valor) = '1'");
        break;
    case FiltroParametros::Busqueda:
        c.sql += QStringLiteral(" AND LOWER(Parametro) LIKE LOWER(?) ESCAPE '\\'");
        c.params << QStringLiteral("%") + busca + QStringLiteral("%");
        break;
    }
    c.sql += QStringLiteral(" ORDER BY ID");
    return c;
}

Result<int> AltaParametroTerminal(Db &db, const QString &terminal, const FilaParametro &fila)
{
    auto valor = valorAGuardar(fila, false);
    if (!valor.ok())
        return Result<int>::failureOf(valor);
    // The terminal reads only the first row of a key (trimmed, whatever its letter case): a
    // second one would never take effect.
    auto claves = db.query(
        QStringLiteral("SELECT Parametro FROM Parametros_KUZ WHERE IDKuz = ?"), { terminal });
    if (!claves.ok())
        return Result<int>::failureOf(falloBd(db, fila.parametro));
    // Compared trimmed and case-folded, so " Clave" and "CLAVE" are the same key. Another terminal
    // can still insert between this read and the insert; the unique index then refuses the row and
    // falloBd gives the same notice.
    const QString clave = fila.parametro.trimmed().toCaseFolded();
    for (const QSqlRecord &r : *claves)
        if (r.value(0).toString().trimmed().toCaseFolded() == clave)
            return Result<int>::failure(
                avisoRepetido(fila.parametro), QStringLiteral("Parámetro repetido"));
    auto id = db.insertReturning(QStringLiteral("INSERT INTO Parametros_KUZ (IDKuz, Parametro, "
                                                "Valor, INFORMACION) VALUES (?, ?, ?, ?) "
                                                "RETURNING ID"),
        { terminal, fila.parametro, valor->value_or(fila.valor), fila.informacion });
    if (!id.ok())
        return Result<int>::failureOf(falloBd(db, fila.parametro));
    return id->toInt();
}

Status GrabaParametroTerminal(Db &db, int id, const QString &terminal, const FilaParametro &fila)
{
    auto valor = valorAGuardar(fila, true);
    if (!valor.ok())
        return Status::failureOf(valor);
    QString sets = QStringLiteral("IDKuz = ?, Parametro = ?, INFORMACION = ?");
    QVariantList params = { terminal, fila.parametro, fila.informacion };
    // With no value to store, the column is left out of the SET and the stored secret stays. The
    // ID is bound last in either case, for the WHERE.
    if (*valor) {
        sets += QStringLiteral(", Valor = ?");
        params << **valor;
    }
    params << id;
    const auto r = db.exec(
        QStringLiteral("UPDATE Parametros_KUZ SET ") + sets + QStringLiteral(" WHERE ID = ?"),
        params);
    if (!r.ok())
        return falloBd(db, fila.parametro);
    // No row matched: it was deleted while the editor had it open.
    if (*r == 0)
        return registroEliminado();
    return {};
}

} // namespace kuz::data
