/*
 * Builds the bill's fixed-width fields: the text is trimmed and converted to the loaded printer's
 * code page before it is fitted, so the width counts the bytes sent.
 */
#include "printing/bill/CamposCuenta.h"

#include "common/Texto.h"

namespace kuz::printing::bill::campos {

QByteArray R(const QString &t, int w)
{
    return TrabajoTexto::fit(TrabajoTexto::textoCargado(t.trimmed()), QStringLiteral("D"), w);
}

QByteArray R(int n, int w)
{
    return R(QString::number(n), w);
}

QByteArray L(const QString &t, int w)
{
    return TrabajoTexto::fit(TrabajoTexto::textoCargado(t.trimmed()), QStringLiteral("I"), w);
}

// Only the text is trimmed, since the sequence may end in a blank of its own. A 3-byte sequence in
// a field of 10 leaves 7 columns for the amount.
QByteArray RS(const QByteArray &s, const QString &t, int w)
{
    return TrabajoTexto::fit(s + TrabajoTexto::textoCargado(t.trimmed()), QStringLiteral("D"), w);
}

// Not converted here: the caller converts the finished text.
QString r(const QString &t, int w)
{
    QString v = t;
    return common::AjustaTexto(v, QStringLiteral("D"), w, QStringLiteral(" "));
}

QString F(platform::Importe x, const char *m)
{
    return FormatoMascara(x, QString::fromLatin1(m));
}

QString F(double x, const char *m)
{
    return FormatoMascara(x, QString::fromLatin1(m));
}

} // namespace kuz::printing::bill::campos
