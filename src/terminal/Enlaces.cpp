#include "terminal/Enlaces.h"

#include <QDebug>

namespace kuz {

EnlacesTerminal &enlacesTerminal()
{
    static EnlacesTerminal enlaces;
    return enlaces;
}

void avisoTerminal(const QString &mensaje, const QString &titulo, const QString &icono)
{
    if (enlacesTerminal().aviso)
        enlacesTerminal().aviso(mensaje, titulo, icono);
    else
        qWarning().noquote() << titulo << ":" << mensaje;
}

} // namespace kuz
