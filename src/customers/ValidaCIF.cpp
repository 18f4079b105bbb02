#include "customers/ValidaCIF.h"

#include "fiscal/LetraNIF.h"

namespace kuz::customers {

bool ValidaCIF(const QString &cif)
{
    const QString codigo = cif.toUpper();
    if (codigo.size() < 8)
        return false;
    const QString digitos = codigo.mid(1, 7);
    int suma = 0;
    for (int i = 0; i < 7; ++i) {
        const QChar c = digitos.at(i);
        if (c < u'0' || c > u'9')
            return false;
        const int d = c.unicode() - u'0';
        // Odd places count the digits of the double, even places the digit itself.
        suma += i % 2 == 0 ? (2 * d) % 10 + (2 * d) / 10 : d;
    }
    const int control = (10 - suma % 10) % 10;

    QString esperado;
    const QChar primero = codigo.at(0);
    if (primero == u'K' || primero == u'P' || primero == u'Q' || primero == u'S') {
        esperado = QChar(u"JABCDEFGHI"[control]);
    } else if (primero == u'X') {
        // The personal check letter of the seven digits, as the tax-number routine writes it.
        QString numero = digitos;
        fiscal::LetraNIF(numero);
        esperado = numero.right(1);
    } else {
        esperado = QString::number(control);
    }
    return codigo.mid(8) == esperado;
}

} // namespace kuz::customers
