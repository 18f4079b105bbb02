#include "fiscal/LetraNIF.h"

namespace kuz::fiscal {

namespace {

constexpr char16_t kLetras[] = u"TRWAGMYFPDXBNJZSQVHLCKE";

// Only blanks are outer padding: a tab or a line break is part of the text.
QString sinBlancos(const QString &texto)
{
    qsizetype inicio = 0;
    qsizetype fin = texto.size();
    while (inicio < fin && texto.at(inicio) == u' ')
        ++inicio;
    while (fin > inicio && texto.at(fin - 1) == u' ')
        --fin;
    return texto.mid(inicio, fin - inicio);
}

} // namespace

QString LetraNIF(QString &texto)
{
    const QString recortado = sinBlancos(texto);
    if (recortado.isEmpty())
        return {};
    // The remainder digit by digit, exact for a number of any length.
    int resto = 0;
    for (const QChar c : texto) {
        if (c >= u'0' && c <= u'9')
            resto = (resto * 10 + (c.unicode() - u'0')) % 23;
    }
    texto = recortado + u'-' + QChar(kLetras[resto]);
    return {};
}

} // namespace kuz::fiscal
