/*
 * Finds a workbook in the configured report folder and opens a dated copy of it for the user.
 * LibroInformes() checks the parameter and the file and gives the path that AbreCopiaInformes()
 * takes as its original. The copy lives as a temporary file until it is complete and prepared, so
 * any failure before the rename removes it on return.
 */
#include "stats/listado/LibroInformes.h"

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
#include <QTemporaryFile>

namespace kuz::stats {

using platform::Result;
using platform::Status;

namespace {

QString noAbiertoInformes(const QString &ruta)
{
    return QStringLiteral("No se ha podido abrir el fichero ") + ruta;
}

} // namespace

QString FicheroInformes(const QString &nombre)
{
    return platform::Paths::map(terminal::Param.lRutaInformesExcel + nombre);
}

Result<QString> LibroInformes(const QString &nombre)
{
    // "0" (the key made by the read) or empty names no folder: no file "0Excel_...".
    if (common::ParametroSinIndicar(terminal::Param.lRutaInformesExcel))
        return Result<QString>::failure(QStringLiteral("No se ha indicado la carpeta de los "
                                                       "informes Excel: indíquela en el "
                                                       "parámetro lRutaInformesExcel de este "
                                                       "terminal."));
    const QString ruta = FicheroInformes(nombre);
    // A folder of that name fails here too, not just a missing file.
    if (!QFileInfo(ruta).isFile())
        return Result<QString>::failure(noAbiertoInformes(ruta));
    return ruta;
}

Status AbreCopiaInformes(
    const QString &original, const std::function<Status(const QString &copia)> &prepara)
{
    const QFileInfo info(original);
    const QString carpeta = ListadoExcel::carpetaListados();
    if (!QDir().mkpath(carpeta))
        return Status::failure(noAbiertoInformes(original));
    // The copy is made and prepared under a passing name, so that a run cut short leaves no
    // half-made workbook under a listing's name.
    QTemporaryFile temporal(
        QDir(carpeta).filePath(info.completeBaseName() + QStringLiteral("_XXXXXX.parcial")));
    QFile fuente(original);
    if (!temporal.open() || !fuente.open(QIODevice::ReadOnly))
        return Status::failure(noAbiertoInformes(original));
    while (!fuente.atEnd()) {
        // Read in pieces of 1 MiB to keep memory bounded. An empty piece before the end of the
        // file means a read error, and a short write would leave a truncated copy.
        const QByteArray trozo = fuente.read(1024 * 1024);
        if (trozo.isEmpty() || temporal.write(trozo) != trozo.size())
            return Status::failure(noAbiertoInformes(original));
    }
    // Writes are buffered, so a full disk may show only here.
    if (!temporal.flush())
        return Status::failure(noAbiertoInformes(original));
    // Closed so that prepara can open the file by its name; closing does not delete it.
    temporal.close();
    if (prepara) {
        const Status preparado = prepara(temporal.fileName());
        if (!preparado.ok())
            return preparado;
    }
    const QString base = QDir(carpeta).filePath(info.completeBaseName() + QLatin1Char('_')
        + platform::Clock::now().toString(QStringLiteral("yyyyMMdd_HHmmss")));
    // A copy the user may be working on is never overwritten: rename refuses an existing name.
    QString copia = base + QLatin1Char('.') + info.suffix();
    // A second copy within the same second ends in _2, the next in _3.
    for (int n = 2; QFileInfo::exists(copia); ++n)
        copia = base + QStringLiteral("_%1.").arg(n) + info.suffix();
    if (!temporal.rename(copia))
        return Status::failure(noAbiertoInformes(original));
    // Only after the rename: QTemporaryFile follows the new name and would otherwise delete the
    // finished copy when it goes out of scope.
    temporal.setAutoRemove(false);
    QFile(copia).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const QString programa = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    // From here on the copy stays on disk even if nothing opens it, so the message names the copy
    // and not the original.
    if (programa.isEmpty() || !platform::LanzaDesacoplado(programa, { copia }))
        return Status::failure(noAbiertoInformes(copia));
    return {};
}

} // namespace kuz::stats
