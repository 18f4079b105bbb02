/*
 * Shows diagnostic notices in test mode, choosing between a box and the log by the state of the
 * connection.
 */
#include "terminal/AvisoPrueba.h"

#include "platform/db/Db.h"
#include "platform/forms/Modal.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

namespace kuz::terminal {

// Compared as text after trimming: blank and "0" are off, "1" and even "00" are on.
bool ModoPrueba()
{
    const QString v = Param.lTest.trimmed();
    return !v.isEmpty() && v != QLatin1String("0");
}

void AvisoPrueba(const QString &texto, const QString &titulo)
{
    if (!ModoPrueba())
        return;
    const platform::Db &db = ConexionBD();
    if (db.isOpen() && db.inTransaction()) {
        qInfo("%s: %s", qPrintable(titulo), qPrintable(texto));
        return;
    }
    platform::Modal::msgBox(texto, titulo);
}

} // namespace kuz::terminal
