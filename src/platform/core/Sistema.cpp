/*
 * Finds running programs by walking the numbered folders of /proc, and tells whether a paint
 * device has enough colour depth. Nothing is kept between calls: ProcesoActivo() takes a new
 * snapshot each time.
 */
#include "platform/core/Sistema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPaintDevice>

namespace kuz::platform {

namespace {

QString nombreDeProceso(const QString &dir)
{
    QString exe = QFileInfo(dir + QStringLiteral("/exe")).symLinkTarget();
    if (!exe.isEmpty()) {
        // Linux adds this mark once the running executable's file is removed or replaced; left on,
        // the name would not match.
        exe.remove(QStringLiteral(" (deleted)"));
        return QFileInfo(exe).fileName();
    }
    QFile cmdline(dir + QStringLiteral("/cmdline"));
    if (cmdline.open(QIODevice::ReadOnly)) {
        // The arguments are separated by zero bytes. Kernel threads have none, so they go on to
        // comm.
        const QByteArray argv0 = cmdline.readAll().split('\0').value(0);
        if (!argv0.isEmpty())
            return QFileInfo(QString::fromLocal8Bit(argv0)).fileName();
    }
    QFile comm(dir + QStringLiteral("/comm"));
    if (comm.open(QIODevice::ReadOnly))
        return QString::fromLocal8Bit(comm.readAll()).trimmed();
    return {};
}

} // namespace

std::vector<Proceso> instantaneaProcesos()
{
    std::vector<Proceso> out;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString &entrada : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort)) {
        bool numero = false;
        const qint64 pid = entrada.toLongLong(&numero);
        if (!numero)
            continue;
        out.push_back({ nombreDeProceso(proc.filePath(entrada)), pid });
    }
    return out;
}

bool ProcesoActivo(const QString &ejecutable)
{
    // An empty name would match a process whose name could not be read.
    if (ejecutable.isEmpty())
        return false;
    for (const Proceso &p : instantaneaProcesos()) {
        // A process that ended while the list was read has no name: it is skipped.
        if (p.nombre.compare(ejecutable, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool TieneColorAlto(const QPaintDevice &dispositivo)
{
    return dispositivo.depth() >= 16;
}

} // namespace kuz::platform
