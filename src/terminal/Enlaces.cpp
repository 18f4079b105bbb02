#include "terminal/Enlaces.h"

#include "terminal/Globals.h"

#include <QCoreApplication>
#include <QDebug>
#include <QThread>

#include <mutex>

namespace kuz::terminal {

EnlacesTerminal &enlacesTerminal()
{
    static EnlacesTerminal enlaces;
    return enlaces;
}

namespace {

// A box belongs to the window thread; a worker's notice (a handheld's command) is logged.
bool hiloDeVentanas()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

} // namespace

void avisoTerminal(const QString &mensaje, const QString &titulo, const QString &icono)
{
    if (enlacesTerminal().aviso && hiloDeVentanas())
        enlacesTerminal().aviso(mensaje, titulo, icono);
    else
        qWarning().noquote() << titulo << ":" << mensaje;
}

int preguntaTerminal(const QString &mensaje, int nIcono, const QString &titulo)
{
    if (enlacesTerminal().pregunta && hiloDeVentanas())
        return enlacesTerminal().pregunta(mensaje, nIcono, titulo);
    qWarning().noquote() << titulo << ":" << mensaje << "(sin respuesta: cancelado)";
    RespuestaMensaje = 0;
    return 0;
}

namespace {

struct TurnoPublicado
{
    std::mutex m;
    QString turno;
};

TurnoPublicado &turnoPublicado()
{
    static TurnoPublicado *t = new TurnoPublicado;
    return *t;
}

} // namespace

void PublicaTurnoVentas(const QString &turno)
{
    std::lock_guard l(turnoPublicado().m);
    turnoPublicado().turno = turno;
}

QString TurnoVentasPublicado()
{
    std::lock_guard l(turnoPublicado().m);
    return turnoPublicado().turno;
}

} // namespace kuz::terminal
