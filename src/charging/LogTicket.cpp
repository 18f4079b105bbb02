#include "charging/LogTicket.h"

#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QFile>

#include <memory>

namespace kuz::charging {

namespace {

std::unique_ptr<QFile> &fichero()
{
    static std::unique_ptr<QFile> f;
    return f;
}

bool encendido()
{
    return terminal::Param.lCreaFicheroLog == 1;
}

} // namespace

QString RutaLogTicket(int nTiquet)
{
    return terminal::cRutaPrograma + QString::number(nTiquet) + QStringLiteral(".log");
}

platform::Status AbreLogTicket(int nTiquet)
{
    if (!encendido())
        return {};
    CierraLogTicket();
    auto f = std::make_unique<QFile>(RutaLogTicket(nTiquet));
    if (!f->open(QIODevice::WriteOnly | QIODevice::Append))
        return platform::Status::failure(QStringLiteral("No se puede abrir el fichero ")
            + f->fileName() + u' ' + f->errorString());
    fichero() = std::move(f);
    EscribeLogTicket(QStringLiteral("Entrando modificación..."));
    return {};
}

void EscribeLogTicket(const QString &linea)
{
    if (!encendido() || !fichero())
        return;
    // The terminal's code page, each line ended by CR LF, at once on disk: the trace is read
    // after a modification that went wrong.
    fichero()->write(linea.toLatin1() + "\r\n");
    fichero()->flush();
}

void CierraLogTicket()
{
    fichero().reset();
}

bool LogTicketAbierto()
{
    return fichero() != nullptr;
}

} // namespace kuz::charging
