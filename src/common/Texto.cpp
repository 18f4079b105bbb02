/*
 * Turns values into printable text and escapes or strips characters in it. Both `AjustaTexto`
 * forms trim first and then share the fitting rule of `AjustaCampo`; the rest work on copies and
 * leave the caller's text alone.
 */
#include "common/Texto.h"

#include <cmath>

namespace kuz::common {

namespace {

QString ajusta(const QString &texto, const QString &codigo, int ancho, const QString &relleno)
{
    // An empty fill means a blank, which also avoids reading the first character of an empty
    // string.
    return AjustaCampo(texto, codigo, ancho, relleno.isEmpty() ? QChar(u' ') : relleno.at(0));
}

} // namespace

QString TextoDeValor(const QVariant &valor)
{
    if (valor.isNull())
        return QString();
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = valor.toDouble();
        // Whole values below 1e15 fit a qint64 exactly and are written without an exponent: 3.0
        // gives «3». Others keep 15 significant digits, so 2.5 gives «2,5».
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        QString s = QString::number(d, 'g', 15);
        s.replace(u'.', u',');
        return s;
    }
    default:
        return valor.toString();
    }
}

QString AjustaTexto(QString &valor, const QString &codigo, int ancho, const QString &relleno)
{
    valor = valor.trimmed();
    return ajusta(valor, codigo, ancho, relleno);
}

QString AjustaTexto(const QVariant &valor, const QString &codigo, int ancho, const QString &relleno)
{
    return ajusta(TextoDeValor(valor).trimmed(), codigo, ancho, relleno);
}

QString PrimeraLineaTexto(const QString &texto)
{
    const qsizetype fin = texto.indexOf(QStringLiteral("\r\n"));
    return fin < 0 ? texto : texto.left(fin);
}

QString QuitaComillas(const QString &texto)
{
    QString s = texto.trimmed();
    if (s.isEmpty())
        return s;
    // Each turn removes the first one left: «'a'b'» gives «ab'».
    for (int i = 0; i < 2; ++i) {
        const qsizetype at = s.indexOf(u'\'');
        if (at < 0)
            break;
        s.remove(at, 1);
    }
    return s;
}

QString QuitaApostrofes(const QString &texto)
{
    QString s = texto;
    return s.replace(u'\'', u'/');
}

QString DobleComilla(const QString &texto)
{
    QString s = texto;
    return s.replace(QStringLiteral("'"), QStringLiteral("''"));
}

QString TextoLiteralLike(const QString &texto)
{
    QString s = texto;
    // The backslash goes first; later it would double those added for "%" and "_", turning «50%»
    // into «50\\%».
    s.replace(u'\\', QStringLiteral("\\\\"));
    s.replace(u'%', QStringLiteral("\\%"));
    s.replace(u'_', QStringLiteral("\\_"));
    return s;
}

} // namespace kuz::common
