#pragma once

#include <QByteArray>

namespace kuz::test {

// In a child process standing for the front office: takes an ordinary POSIX write lock (the
// kind another program takes) on `longitud` bytes of `fichero` from `desde`, tells the parent
// ('b' held, 'x' refused) and holds it for up to a minute, until it is killed.
void MantieneBloqueoPosix(const QByteArray &fichero, qint64 desde, qint64 longitud);

} // namespace kuz::test
