#pragma once

// The fields and masks the service bill's lines are written with, over the older bill's pieces.
#include "printing/bill/PiezasAntiguo.h"

namespace kuz::printing::bill::servicio {

using platform::Importe;

// A value right- or left-aligned in `ancho` columns, as AjustaTexto fits it.
inline QByteArray R(const QString &valor, int ancho)
{
    return antiguo::derecha(valor, ancho);
}

inline QByteArray R(qint64 valor, int ancho)
{
    return antiguo::derecha(QString::number(valor), ancho);
}

inline QByteArray L(const QString &valor, int ancho)
{
    return antiguo::izquierda(valor, ancho);
}

// The same fit for a piece of a text converted as a whole.
inline QString r(const QString &valor, int ancho)
{
    return antiguo::ajustado(valor, ancho);
}

inline QString F(Importe x, const char *m)
{
    return antiguo::mascara(x, m);
}

inline QString F(double x, const char *m)
{
    return FormatoMascara(x, QString::fromLatin1(m));
}

} // namespace kuz::printing::bill::servicio
