#pragma once

#include "app/common/Texto.h"
#include "platform/core/Importe.h"
#include "printing/TrabajoTexto.h"

#include <QString>

#include <array>

// The pieces of the closing report's lines that its text and page forms share, composed as
// text: the caller converts them for the receipt printer or places them on the page.
namespace kuz::closing::lineas {

inline QString izq(const QString &v, int n)
{
    return app::AjustaCampo(v.trimmed(), QStringLiteral("I"), n, u' ');
}
inline QString der(const QString &v, int n)
{
    return app::AjustaCampo(v.trimmed(), QStringLiteral("D"), n, u' ');
}
inline QString dinero(platform::Importe i)
{
    return printing::FormatoMascara(i, QStringLiteral("0.00"));
}
inline QString entero(double n)
{
    return printing::FormatoMascara(n, QStringLiteral("#,0"));
}

// A payment form's row: description, the three shifts, the day and its documents (56).
inline QString filaForma(
    const QString &desc, const std::array<platform::Importe, 4> &importe, int documentos)
{
    return izq(desc, 9) + QStringLiteral("   ") + der(dinero(importe[0]), 9) + u' '
        + der(dinero(importe[1]), 9) + u' ' + der(dinero(importe[2]), 9) + QStringLiteral("   ")
        + der(dinero(importe[3]), 9) + u' ' + izq(entero(documentos), 2);
}

// The cash row with the card tips of each shift deducted (55).
inline QString filaEfectivoTips(const QString &desc,
    const std::array<platform::Importe, 4> &importe, const std::array<platform::Importe, 3> &tips)
{
    const platform::Importe total = tips[0] + tips[1] + tips[2];
    return desc.left(4) + QStringLiteral("-Tips Tarj") + QStringLiteral("  ")
        + der(dinero(importe[0] - tips[0]), 7) + u' ' + der(dinero(importe[1] - tips[1]), 9) + u' '
        + der(dinero(importe[2] - tips[2]), 9) + QStringLiteral("  ")
        + der(dinero(importe[3] - total), 10);
}

// "hh-hh" of the hour lines.
inline QString etiquetaHora(int h)
{
    return QStringLiteral("%1-%2")
        .arg(h, 2, 10, QLatin1Char('0'))
        .arg(h + 1, 2, 10, QLatin1Char('0'));
}

} // namespace kuz::closing::lineas
