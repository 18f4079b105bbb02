#include "stats/listados/ListadosTarifasProductos.h"

#include "common/Rutas.h"
#include "platform/core/Clock.h"
#include "platform/core/Paths.h"
#include "platform/core/Shell.h"
#include "stats/listado/ListadoExcel.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace kuz::stats {

using platform::Status;

namespace {

Status noAbierto(const QString &ruta)
{
    return Status::failure(QStringLiteral("No se ha podido abrir el fichero ") + ruta);
}

} // namespace

QString FicheroTarifasProductos()
{
    return platform::Paths::map(
        terminal::Param.lRutaInformesExcel + QStringLiteral("Excel_TarifasEscandalloFamilia.xlsm"));
}

Status ListadosTarifasProductos(const SeleccionEstadistica &, ContextoListado &)
{
    // "0" (the key made by the read) or empty names no folder: no file "0Excel_...".
    if (common::ParametroSinIndicar(terminal::Param.lRutaInformesExcel))
        return Status::failure(QStringLiteral("No se ha indicado la carpeta de los informes "
                                              "Excel: indíquela en el parámetro "
                                              "lRutaInformesExcel de este terminal."));
    const QString original = FicheroTarifasProductos();
    const QFileInfo info(original);
    if (!info.isFile())
        return noAbierto(original);
    // The user works on a copy of their own, each time a new one: the original is read-only.
    const QString carpeta = ListadoExcel::carpetaListados();
    if (!QDir().mkpath(carpeta))
        return noAbierto(original);
    const QString base = QDir(carpeta).filePath(info.completeBaseName() + QLatin1Char('_')
        + platform::Clock::now().toString(QStringLiteral("yyyyMMdd_HHmmss")));
    // A copy the user may be working on is never overwritten.
    QString copia = base + QLatin1Char('.') + info.suffix();
    for (int n = 2; QFileInfo::exists(copia); ++n)
        copia = base + QStringLiteral("_%1.").arg(n) + info.suffix();
    if (!QFile::copy(original, copia))
        return noAbierto(original);
    QFile(copia).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const QString programa = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (programa.isEmpty() || !platform::LanzaDesacoplado(programa, { copia }))
        return noAbierto(copia);
    return {};
}

} // namespace kuz::stats
