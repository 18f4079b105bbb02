#include "terminal/Enlaces.h"

#include "terminal/Globals.h"

#include <QDebug>

namespace kuz::terminal {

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

int preguntaTerminal(const QString &mensaje, int nIcono, const QString &titulo)
{
    if (enlacesTerminal().pregunta)
        return enlacesTerminal().pregunta(mensaje, nIcono, titulo);
    qWarning().noquote() << titulo << ":" << mensaje << "(sin respuesta: cancelado)";
    RespuestaMensaje = 0;
    return 0;
}

} // namespace kuz::terminal
