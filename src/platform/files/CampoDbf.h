#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace kuz::platform {

// The files keep their numbers little-endian, whatever the machine.
inline quint16 leeU16(const void *origen)
{
    const auto *p = static_cast<const uchar *>(origen);
    return quint16(p[0] | p[1] << 8);
}

inline quint32 leeU32(const void *origen)
{
    const auto *p = static_cast<const uchar *>(origen);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

inline void escribeU16(char *p, quint32 v)
{
    p[0] = char(v & 0xFF);
    p[1] = char((v >> 8) & 0xFF);
}

inline void escribeU32(char *p, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = char((v >> (8 * i)) & 0xFF);
}

inline qint64 potencia10(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// A field of a dBase table as its header describes it; `desplazamiento` counts from the start of
// the record (the deletion mark is byte 0).
struct CampoDbf
{
    QString nombre;
    char tipo = 'C';
    int desplazamiento = 0;
    int ancho = 0;
    int decimales = 0;
};

using CamposDbf = std::vector<CampoDbf>;

// The field named `nombre` (letter case ignored), or null.
inline const CampoDbf *buscaCampo(const CamposDbf &campos, const QString &nombre)
{
    for (const CampoDbf &c : campos)
        if (c.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

} // namespace kuz::platform
