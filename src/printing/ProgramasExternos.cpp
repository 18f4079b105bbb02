/*
 * Starts outside programs detached, so a print never waits for them; both entry points read the
 * program's name from the INI on each call and end in lanza, whose argument list goes to Qt apart
 * from the name.
 */
#include "printing/ProgramasExternos.h"

#include "terminal/ConfigFile.h"

#include <QProcess>

namespace kuz::printing {

namespace {

const QString kSeccion = QStringLiteral("Programas");

bool lanza(const QString &programa, const QStringList &argumentos)
{
    if (QProcess::startDetached(programa, argumentos))
        return true;
    qWarning("No se pudo arrancar el programa %s", qPrintable(programa));
    return false;
}

} // namespace

bool LanzaPrograma(const QString &clave, const QStringList &argumentos)
{
    const QString programa = terminal::leeIniSeccion(kSeccion, clave).trimmed();
    if (programa.isEmpty()) {
        qInfo("Sin programa para [Programas] %s", qPrintable(clave));
        return false;
    }
    return lanza(programa, argumentos);
}

bool AbreEnEditor(const QString &ruta)
{
    // The trim makes a blank value count as unset, so xdg-open takes its place.
    const QString editor = terminal::leeIniSeccion(kSeccion, QStringLiteral("Editor")).trimmed();
    return lanza(editor.isEmpty() ? QStringLiteral("xdg-open") : editor, { ruta });
}

} // namespace kuz::printing
