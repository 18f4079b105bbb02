#pragma once

#include <QString>
#include <QStringList>

namespace kuz::platform {

// Splits an SQL script into its statements at each ";" that stands outside a '...' literal
// ('' inside it is a quote), a "..." identifier, a PostgreSQL $tag$ quote, an SQLite trigger's
// BEGIN ... END body, a -- line comment and a /* */ comment.
// Comments are dropped (literals keep what looks like one); empty statements are skipped.
QStringList splitSqlScript(const QString &script);

} // namespace kuz::platform
