/*
 * Runs a cupsd whose configuration, spool, logs and queues all live in one temporary folder, so
 * that what a print job sends can be read back from a plain file. arranca writes the
 * configuration, saves and replaces the environment, starts the process and polls until its queues
 * are visible. A job then goes to a shell backend that appends its bytes to the file named in the
 * device URI, and esperaSalida polls that file. The destructor undoes this in reverse: first the
 * process, then the environment.
 */
#include "support/CupsPrivado.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <cups/cups.h>

#include <thread>

namespace kuz::test {

namespace {

// A file that cannot be opened reads as empty, which esperaSalida relies on until the backend
// creates its output.
QByteArray lee(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

QString CupsPrivado::programa()
{
    return QStandardPaths::findExecutable(QStringLiteral("cupsd"),
        { QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin"),
            QStringLiteral("/sbin") });
}

void CupsPrivado::enHilo(const std::function<void()> &f)
{
    // The join makes the call synchronous, so `f` may capture the caller's locals by reference; an
    // exception leaving `f` would end the program.
    std::thread t(f);
    t.join();
}

QString CupsPrivado::uri(bool segunda) const
{
    return QStringLiteral("kuzfichero:") + salida(segunda);
}

bool CupsPrivado::escribe(const QString &nombre, const QString &texto)
{
    QFile f(m_dir.path() + u'/' + nombre);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(texto.toUtf8()) >= 0;
}

bool CupsPrivado::arranca(QString *motivo)
{
    const QString cupsd = programa();
    if (cupsd.isEmpty() || !m_dir.isValid()) {
        *motivo = QStringLiteral("cupsd no está instalado o no hay carpeta temporal");
        return false;
    }
    const QString d = m_dir.path();
    for (const char *sub : { "spool", "cache", "state", "tmp", "log" })
        QDir(d).mkpath(QString::fromLatin1(sub));
    m_socket = d + QStringLiteral("/cups.sock");
    // Set before printers.conf is written, because uri() builds the device URIs from these paths.
    m_salida = d + QStringLiteral("/salida.prn");
    m_salida2 = d + QStringLiteral("/salida2.prn");
    bool escrito = escribe(QStringLiteral("cupsd.conf"),
        QStringLiteral("Listen %1\nLogLevel info\n<Location />\n  Order allow,deny\n"
                       "  Allow all\n</Location>\n")
            .arg(m_socket));
    escrito = escrito
        && escribe(QStringLiteral("cups-files.conf"),
            QStringLiteral("ServerRoot %1\nServerBin %1/bin\nRequestRoot %1/spool\n"
                           "CacheDir %1/cache\nStateDir %1/state\nTempDir %1/tmp\n"
                           "ErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                           "PageLog %1/log/page_log\nPrintcap %1/printcap\n")
                .arg(d));
    // A raw job with no filter goes straight to its backend: this one appends it to the file
    // the device names.
    QDir(d).mkpath(QStringLiteral("bin/backend"));
    // ServerBin points into the folder, so the system's helper programs are reached through this
    // link.
    QFile::link(QStringLiteral("/usr/lib/cups/daemon"), d + QStringLiteral("/bin/daemon"));
    // With no arguments the script announces its device; with six it reads the job from the file
    // in the sixth, otherwise from standard input. Stripping the scheme turns
    // kuzfichero:/tmp/x/salida.prn into /tmp/x/salida.prn.
    escrito = escrito
        && escribe(QStringLiteral("bin/backend/kuzfichero"),
            QStringLiteral(
                "#!/bin/sh\n"
                "[ $# -eq 0 ] && { echo 'direct kuzfichero \"KUZ\" \"KUZ\"'; exit 0; }\n"
                "salida=\"${DEVICE_URI#kuzfichero:}\"\n"
                "if [ $# -ge 6 ]; then cat \"$6\" >> \"$salida\"; else cat >> \"$salida\"; fi\n"));
    QFile::setPermissions(d + QStringLiteral("/bin/backend/kuzfichero"),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    escrito = escrito
        && escribe(QStringLiteral("printers.conf"),
            QStringLiteral("<DefaultPrinter kuzraw>\nInfo KUZ\nDeviceURI %1\nState Idle\n"
                           "Accepting Yes\nShared No\n</DefaultPrinter>\n"
                           "<Printer kuzraw2>\nInfo KUZ\nDeviceURI %2\nState Idle\n"
                           "Accepting Yes\nShared No\n</Printer>\n"
                           "<Printer kuzparada>\nDeviceURI kuzfichero:%3/parada.prn\nState Idle\n"
                           "Accepting No\nShared No\n</Printer>\n")
                .arg(uri(), uri(true), d));
    if (!escrito) {
        *motivo = QStringLiteral("no se pudo escribir la configuración de cupsd");
        return false;
    }
    // Saved before any change, with a flag that tells an unset variable from an empty one. The
    // returns above leave the list empty, so the destructor then restores nothing.
    for (const char *v : { "CUPS_SERVER", "CUPS_SERVERROOT", "HOME", "LPDEST", "PRINTER" })
        m_entorno.push_back({ v, qgetenv(v), qEnvironmentVariableIsSet(v) });
    qputenv("CUPS_SERVER", m_socket.toUtf8());
    qputenv("CUPS_SERVERROOT", d.toUtf8());
    qputenv("HOME", d.toUtf8());
    // Either variable would override kuzraw as the default destination.
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");

    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    // -f keeps cupsd in the foreground, so the process held here is the scheduler itself and the
    // destructor can stop it.
    m_cupsd.start(cupsd,
        { QStringLiteral("-f"), QStringLiteral("-c"), d + QStringLiteral("/cupsd.conf"),
            QStringLiteral("-s"), d + QStringLiteral("/cups-files.conf") });
    if (!m_cupsd.waitForStarted(5000)) {
        *motivo = QStringLiteral("cupsd no arrancó");
        return false;
    }
    bool listo = false;
    // Up to 100 tries with 100 ms before each, about 10 s plus the calls' own time.
    for (int i = 0; i < 100 && !listo; ++i) {
        QThread::msleep(100);
        enHilo([&] {
            cups_dest_t *dests = nullptr;
            const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
            listo = cupsGetDest("kuzraw", nullptr, n, dests) != nullptr
                && cupsGetDest("kuzraw2", nullptr, n, dests) != nullptr;
            cupsFreeDests(n, dests);
        });
    }
    if (!listo)
        *motivo = QStringLiteral("cupsd no arrancó: ") + QString::fromUtf8(m_cupsd.readAll())
            + QString::fromUtf8(registroErrores());
    return listo;
}

QByteArray CupsPrivado::esperaSalida(qsizetype tam, bool segunda) const
{
    QByteArray datos;
    // Each pass rereads the whole file, earlier jobs included. On time-out the shorter content is
    // returned, and a `tam` of 0 returns empty without reading.
    for (int i = 0; i < 150 && datos.size() < tam; ++i) {
        QThread::msleep(100);
        datos = lee(salida(segunda));
    }
    return datos;
}

QByteArray CupsPrivado::registroErrores() const
{
    return lee(m_dir.path() + QStringLiteral("/log/error_log"));
}

CupsPrivado::~CupsPrivado()
{
    if (m_cupsd.state() != QProcess::NotRunning) {
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(5000))
            m_cupsd.kill();
        m_cupsd.waitForFinished(2000);
    }
    for (const auto &e : m_entorno) {
        if (e.puesta)
            qputenv(e.nombre, e.valor);
        else
            qunsetenv(e.nombre);
    }
}

} // namespace kuz::test
