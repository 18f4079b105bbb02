#pragma once

#include "platform/core/Result.h"

#include <QString>
#include <QtGlobal>

#include <chrono>
#include <cstddef>

namespace kuz::platform {

// The byte ranges the front office's programs lock in its dBase tables and NTX indexes (Clipper's
// scheme): far beyond any real data, so that a lock never stops anybody reading.
namespace rangosClipper {
constexpr qint64 kBase = 1000000000;
// The table's append lock: the count in the header may move only under it.
constexpr qint64 kAnade = kBase;
// Record n (from 1): one byte each.
constexpr qint64 registro(qint64 n)
{
    return kBase + n;
}
// The whole table (FLOCK()): covers the append and every record lock.
constexpr qint64 kTablaLongitud = kBase;
// An index's lock while its keys change; indexes flagged with the newer offset use the last
// byte a 32-bit offset reaches.
constexpr qint64 kIndice = kBase;
constexpr qint64 kIndiceNuevo = 0xFFFFFFFFLL;
} // namespace rangosClipper

// A write lock on `longitud` bytes from `desde` of the open file `fd`, as an open-file-description
// lock (shared over CIFS as an SMB byte-range lock); held until released or the file is closed.
// Tried again until `espera` runs out: then a failure naming `fichero`.
class BloqueoFichero
{
public:
    BloqueoFichero() = default;
    ~BloqueoFichero() { suelta(); }
    BloqueoFichero(BloqueoFichero &&otro) noexcept;
    BloqueoFichero &operator=(BloqueoFichero &&otro) noexcept;
    BloqueoFichero(const BloqueoFichero &) = delete;
    BloqueoFichero &operator=(const BloqueoFichero &) = delete;

    static Result<BloqueoFichero> toma(int fd, qint64 desde, qint64 longitud,
        std::chrono::milliseconds espera, const QString &fichero);

    void suelta();
    // Releases two locks of one file with one call: the span from the first to the last byte of
    // both (nothing else of ours lies between).
    static void sueltaJuntos(BloqueoFichero &a, BloqueoFichero &b);

private:
    int m_fd = -1;
    qint64 m_desde = 0;
    qint64 m_longitud = 0;
};

// Opens `ruta` (encoded) to read and write; -1 with errno set on failure.
int abreParaEscribir(const QByteArray &ruta);

// Exactly `n` bytes at `desde`, whatever the system call does in parts; false with errno set (EIO
// for a file that ends before).
bool leeEn(int fd, void *destino, size_t n, qint64 desde);
bool escribeEn(int fd, const void *origen, size_t n, qint64 desde);

// The reason of the last failed system call on `fichero`, in Spanish.
QString motivoSistema(int error, const QString &fichero);

} // namespace kuz::platform
