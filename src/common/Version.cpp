/*
 * Puts the version texts together from the numbers given by the build, each longer text from the
 * shorter one, so a new number reaches them all.
 */
#include "common/Version.h"

#include "terminal/Globals.h"

#ifndef KUZ_VERSION_MAJOR
#error "the build gives the program's version (project VERSION in CMakeLists.txt)"
#endif

namespace kuz::common {

QString numeroVersion()
{
    return QStringLiteral("%1.%2.%3")
        .arg(KUZ_VERSION_MAJOR)
        .arg(KUZ_VERSION_MINOR)
        .arg(KUZ_VERSION_PATCH);
}

QString textoVersion()
{
    return QStringLiteral("Versión ") + numeroVersion() + QStringLiteral("/Ini BBDD");
}

QString lineaVersionTerminal()
{
    const QString texto = textoVersion();
    // Starts after the first blank: "Versión 3.0.12/Ini BBDD" leaves "3.0.12/Ini BBDD".
    return texto.mid(texto.indexOf(u' ') + 1) + QStringLiteral("/id:") + terminal::cIDKuz;
}

} // namespace kuz::common
