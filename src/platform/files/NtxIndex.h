#pragma once

#include "platform/core/Result.h"
#include "platform/files/BloqueoFichero.h"
#include "platform/files/CampoDbf.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <memory>
#include <vector>

namespace kuz::platform {

// A Clipper NTX index (1 024-byte pages: a B-tree whose every key, with its record number, lies
// once in some page) kept beside a dBase table: each new record's key, from the header's key
// expression, is inserted, splitting pages as they fill.
class NtxIndex
{
public:
    static constexpr int kPagina = 1024;

    ~NtxIndex();
    NtxIndex(NtxIndex &&) noexcept;
    NtxIndex &operator=(NtxIndex &&) noexcept;

    // Opens the index of a table with fields `campos`: the header, its expression (the same as
    // `expresionEsperada` when one is given, spaces and letter case aside) evaluated to the
    // header's key size, and the root page checked. The reason when it will not do.
    static Result<NtxIndex> open(
        const QString &ruta, const CamposDbf &campos, const QString &expresionEsperada = QString());

    const QString &ruta() const;
    QString expresion() const;
    int tamanoClave() const;

    // The key of `registro` (a whole record, deletion mark first).
    QByteArray clave(const QByteArray &registro) const;

    // The index's lock while its keys change (Clipper's semaphore byte).
    Result<BloqueoFichero> bloquea(std::chrono::milliseconds espera) const;

    // Inserting a key is done in two steps: find its place, reading and checking every page on
    // the way (nothing written: a bad page fails here), then write it.
    struct Lugar;
    // `releeCabecera` false: the header as this index last read or wrote it, for keys inserted
    // one after another under one lock.
    Result<std::shared_ptr<Lugar>> busca(const QByteArray &clave, bool releeCabecera = true) const;
    Status inserta(const Lugar &lugar, const QByteArray &clave, quint32 registro);

private:
    struct Estado;
    explicit NtxIndex(std::unique_ptr<Estado> estado);
    std::unique_ptr<Estado> m_estado;
};

} // namespace kuz::platform
