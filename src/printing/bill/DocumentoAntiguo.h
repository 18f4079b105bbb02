#pragma once

// The older forms' document lines: the number with the moment of printing, and the waiter,
// shift, covers and table. The bill and the legacy paid ticket print them alike.
#include "platform/core/Clock.h"
#include "printing/bill/PiezasAntiguo.h"

#include <QByteArray>
#include <QString>

namespace kuz::printing::bill::antiguo {

// The moment of printing, not the document's.
inline QByteArray fechaImpresion()
{
    return TrabajoTexto::textoCargado(
        platform::Clock::now().date().toString(QStringLiteral("dd-MM-yyyy")));
}

inline QByteArray horaImpresion()
{
    return TrabajoTexto::textoCargado(
        platform::Clock::now().time().toString(QStringLiteral("hh:mm")));
}

// `etiqueta` and the number in `ancho` columns behind the margin, then the date and time of
// printing.
inline QByteArray lineaDocumento(const QString &etiqueta, int numero, int ancho)
{
    return QByteArray(10, ' ') + izquierda(etiqueta + QString::number(numero), ancho) + "   "
        + fechaImpresion() + "  " + horaImpresion();
}

inline QByteArray lineaCamarero(
    const QString &camarero, const QString &turno, const QString &comensales, const QString &mesa)
{
    return QByteArray(10, ' ') + izquierda(QStringLiteral("Camarero: ") + camarero, 14) + "   "
        + derecha(turno, 6) + derecha(QStringLiteral("Paxs: ") + comensales, 10)
        + derecha(QStringLiteral("Mesa: ") + mesa, 11);
}

} // namespace kuz::printing::bill::antiguo
