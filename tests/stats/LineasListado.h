#pragma once

#include "stats/listado/ListadoTexto.h"
#include "support/Impresion.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The lines the family/article listings write, built as a reader expects them.
namespace kuz::stats::prueba {

// `v` right-aligned in `ancho`, and its blank.
inline QByteArray derecha(const char *v, int ancho)
{
    return ListadoTexto::fit(QString::fromUtf8(v), QStringLiteral("D"), ancho) + ' ';
}

// Five blanks, the label (24) and the four figures (11, 11, 6, 11), each and a blank.
inline QByteArray fila(const char *etiqueta, const char *unidades, const char *euros,
    const char *media, const char *coste)
{
    return test::sp(5) + ListadoTexto::fit(QString::fromUtf8(etiqueta), QStringLiteral("I"), 24)
        + ' ' + derecha(unidades, 11) + derecha(euros, 11) + derecha(media, 6) + derecha(coste, 11);
}

// The lines as one text, for a failure's message.
inline QString volcado(const QList<QByteArray> &l)
{
    return QString::fromLatin1(l.join('\n'));
}

} // namespace kuz::stats::prueba
