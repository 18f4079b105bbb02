#pragma once

// What the receipt tests build their expected bytes with, and the header switches as the
// terminal's load leaves them.
#include "printing/TrabajoTexto.h"
#include "terminal/TerminalParams.h"

#include <QByteArray>
#include <QString>

#include <initializer_list>

namespace kuz::test {

// The job's lines, each ended with CR LF as the job writes them.
inline QByteArray lineas(std::initializer_list<QByteArray> ls)
{
    QByteArray out;
    for (const QByteArray &l : ls)
        out += l + "\r\n";
    return out;
}

// Program text (UTF-8) in the printer's code page (CP850 here), without the NUL.
inline QByteArray texto(const char *utf8)
{
    return printing::TrabajoTexto().texto(QString::fromUtf8(utf8));
}

// Program text (UTF-8) in the printer's code page, with the NUL the conversion keeps.
inline QByteArray oem(const char *utf8)
{
    return printing::TrabajoTexto().oem(QString::fromUtf8(utf8));
}

// The switches the header block reads, all "0".
inline void apagaInterruptoresCabecera()
{
    for (QString *p : { &terminal::Param.lLaser, &terminal::Param.lImprimeSolopago,
             &terminal::Param.lLobrent, &terminal::Param.lTicketComp, &terminal::Param.lNif,
             &terminal::Param.lWostrin, &terminal::Param.lImpresionCundro,
             &terminal::Param.lImprimeLogo, &terminal::Param.lAmpliaMesa,
             &terminal::Param.lImpH5000, &terminal::Param.lImprimeNomCamareroTicket })
        *p = QStringLiteral("0");
}

} // namespace kuz::test
