#pragma once

#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace kuz::data {

// What a secret key's value shows in the parameter editor instead of its stored text.
inline const QString kValorOculto = QStringLiteral("****");

// The editor's list of one terminal's rows of Parametros_KUZ, in ID order, with the value of
// a secret key (any text but "" and "0") shown as kValorOculto: all rows, only those whose value
// is "1" once the trailing blanks are dropped (a leading blank fails), or those whose name
// contains `busca` whatever its letter case (`busca` already escaped for LIKE with '\').
struct ConsultaSql
{
    QString sql;
    QVariantList params;
};
enum class FiltroParametros { Todos, Activados, Busqueda };
ConsultaSql ConsultaParametrosTerminal(
    const QString &terminal, FiltroParametros filtro, const QString &busca = {});

// One row as the editor's panel holds it.
struct FilaParametro
{
    QString parametro;
    QString valor;
    QString informacion;
};

// A new row of `terminal` (its ID, given by the database), or the row `id` rewritten with the
// terminal, name, value and information. The value of a secret key is sealed with the
// installation key ("0" and "" stay plain); kValorOculto for a row shown hidden leaves the stored
// value. Without the installation key a secret is refused and nothing is written; so is a key
// the terminal already has (trimmed, whatever its letter case: it reads only the first).
platform::Result<int> AltaParametroTerminal(
    platform::Db &db, const QString &terminal, const FilaParametro &fila);
platform::Status GrabaParametroTerminal(
    platform::Db &db, int id, const QString &terminal, const FilaParametro &fila);

} // namespace kuz::data
