#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace kuz::platform {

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
