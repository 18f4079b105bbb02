#pragma once

#include "platform/core/Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The note a manager signs when a line is invited: who, where and what, and a signature box,
// on the department's ticket printer.
namespace kuz::printing::ticket {

struct DatosNotaInvitacion
{
    QString dpto; // the department's name
    QString camarero; // the waiter's name
    QString mesa;
    QString comensales;
    double unidades = 0;
    QString producto; // the product's description
    QDateTime momento;
};

// The note's 24 lines, CR LF each, in the code page of the profile loaded last; the signature
// lines take that profile's size-1 sequence.
platform::Result<QByteArray> NotaInvitacion(const DatosNotaInvitacion &d);

// Sends the note to the department's ticket printer, the kitchen copies of its printer 0 (at
// least 1) read again at every try, asking to retry while the printer refuses it. In test mode
// the editor gets a copy first. `copias` takes the copies of the last try. Giving up at the
// question is the person's answer, not a failure.
platform::Status ImprimeNotaInvitacion(int dpto, const QByteArray &nota, int &copias);

} // namespace kuz::printing::ticket
