#include "customers/ValidaCIF.h"

#include <QRegularExpression>

namespace kuz::customers {

namespace {

const QString kLetrasNif = QStringLiteral("TRWAGMYFPDXBNJZSQVHLCKE");

bool digitos(const QString &texto)
{
    for (const QChar c : texto)
        if (c < u'0' || c > u'9')
            return false;
    return !texto.isEmpty();
}

// The letter of eight digits: their number's remainder by 23 in the table of letters.
QChar letraNif(const QString &ocho)
{
    return kLetrasNif.at(int(ocho.toLongLong() % 23));
}

// The control of a company code's seven digits: the doubled digits at odd places count the
// sum of their digits, the others themselves; the control is what brings the sum to a ten.
int controlCif(const QString &siete)
{
    int suma = 0;
    for (int i = 0; i < 7; ++i) {
        const int d = siete.at(i).unicode() - u'0';
        suma += i % 2 == 0 ? (2 * d) % 10 + (2 * d) / 10 : d;
    }
    return (10 - suma % 10) % 10;
}

bool validaCif(const QString &codigo)
{
    const QChar tipo = codigo.at(0);
    const QString siete = codigo.mid(1, 7);
    if (!digitos(siete))
        return false;
    const int control = controlCif(siete);
    const QChar digito = QChar(u'0' + control);
    const QChar letra = QStringLiteral("JABCDEFGHI").at(control);
    const QChar dado = codigo.at(8);
    // Public bodies, non-resident and foreign entities, religious orders and the personal
    // codes K, L, M take a letter; companies of shares, limited companies, joint ownerships and
    // estates a digit; the rest either.
    if (QStringLiteral("KLMNPQRSW").contains(tipo))
        return dado == letra;
    if (QStringLiteral("ABEH").contains(tipo))
        return dado == digito;
    if (QStringLiteral("CDFGJUV").contains(tipo))
        return dado == digito || dado == letra;
    return false;
}

} // namespace

bool ValidaCIF(const QString &cif)
{
    // Written with blanks, dots or a hyphen before the letter, as people write them.
    QString codigo = cif.toUpper();
    codigo.remove(QRegularExpression(QStringLiteral("[\\s.\\-]")));
    if (codigo.size() != 9)
        return false;
    const QChar primero = codigo.at(0);
    if (primero.isDigit()) {
        const QString ocho = codigo.left(8);
        return digitos(ocho) && codigo.at(8) == letraNif(ocho);
    }
    const int nie = QStringLiteral("XYZ").indexOf(primero);
    if (nie >= 0) {
        const QString ocho = QString::number(nie) + codigo.mid(1, 7);
        return digitos(ocho) && codigo.at(8) == letraNif(ocho);
    }
    return validaCif(codigo);
}

} // namespace kuz::customers
