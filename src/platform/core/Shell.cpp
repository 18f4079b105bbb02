#include "platform/core/Shell.h"

#include <QElapsedTimer>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>

namespace kuz::platform {

namespace {

constexpr int kExito = 42; // any value above 32 means success to the callers
constexpr int kEsperaAbrir = 5000;

bool esDireccionWeb(const QString &url)
{
    return url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

} // namespace

int AbreDireccion(const QString &url)
{
    return AbreDireccion(url, kEsperaAbrir);
}

int AbreDireccion(const QString &url, int esperaMs)
{
    // Only web addresses: anything else could name a local program or file to run.
    if (!esDireccionWeb(url))
        return 0;
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty())
        return 0;
    // On the heap: a QProcess destroyed while its program runs would kill the browser that
    // xdg-open may still be starting.
    auto *p = new QProcess;
    p->setProcessChannelMode(QProcess::ForwardedChannels);
    p->setStandardInputFile(QProcess::nullDevice());
    QElapsedTimer reloj;
    reloj.start();
    p->start(xdgOpen, { url });
    if (!p->waitForStarted(esperaMs)) {
        delete p;
        return 0;
    }
    if (!p->waitForFinished(int(qMax<qint64>(0, esperaMs - reloj.elapsed())))) {
        if (p->state() == QProcess::NotRunning) {
            delete p;
            return 0;
        }
        QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
        return kExito;
    }
    const int codigo = p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1;
    delete p;
    if (codigo < 0)
        return 0;
    return codigo == 0 ? kExito : codigo;
}

bool LanzaDesacoplado(const QString &programa, const QStringList &argumentos)
{
    if (programa.isEmpty())
        return false;
    return QProcess::startDetached(programa, argumentos);
}

bool CierraSesionEscritorio()
{
    const QString sesion = qEnvironmentVariable("XDG_SESSION_ID");
    if (sesion.isEmpty())
        return false;
    const QString loginctl = QStandardPaths::findExecutable(QStringLiteral("loginctl"));
    if (loginctl.isEmpty())
        return false;
    return LanzaDesacoplado(loginctl, { QStringLiteral("terminate-session"), sesion });
}

} // namespace kuz::platform
