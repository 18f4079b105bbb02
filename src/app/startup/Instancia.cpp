#include "app/startup/Instancia.h"

#include "app/main/MenuPrin.h"
#include "app/startup/Main.h"
#include "data/mesas/Mesas.h"
#include "platform/core/Sistema.h"
#include "platform/forms/Forms.h"
#include "terminal/Globals.h"
#include "terminal/SesionTerminal.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kuz::app {

using namespace platform;

namespace {

// The lock this process holds, and its path.
int g_cerrojo = -1;
QString g_rutaCerrojo;

// The self-pipe that carries SIGTERM from its handler to the event loop.
int g_tuberia[2] = { -1, -1 };

void sueltaCerrojo()
{
    if (g_cerrojo >= 0)
        ::close(g_cerrojo); // closing releases the record lock
    g_cerrojo = -1;
    g_rutaCerrojo.clear();
}

// A POSIX record lock: the kernel drops it when its process ends however it ends, it is not
// inherited by child processes, and F_GETLK names the process that holds it.
enum class Intento { Tomado, Ocupado, Fallo };

Intento intentaCerrojo(int fd, qint64 *titular)
{
    struct flock fl = {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    if (::fcntl(fd, F_SETLK, &fl) == 0)
        return Intento::Tomado;
    if (errno != EACCES && errno != EAGAIN)
        return Intento::Fallo;
    struct flock quien = {};
    quien.l_type = F_WRLCK;
    quien.l_whence = SEEK_SET;
    if (::fcntl(fd, F_GETLK, &quien) != 0)
        return Intento::Fallo;
    // Released in between: the caller tries again.
    *titular = quien.l_type == F_UNLCK ? 0 : qint64(quien.l_pid);
    return Intento::Ocupado;
}

// The holder's pid in the file, for whoever looks at the folder; a start that asks the holder to
// end adds its own on a second line, so that the holder can tell that request from any other
// SIGTERM (a service stop).
void anotaPids(int fd, qint64 titular, qint64 solicitante = 0)
{
    QByteArray pids = QByteArray::number(titular) + '\n';
    if (solicitante != 0)
        pids += QByteArray::number(solicitante) + '\n';
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pids.constData(), size_t(pids.size()), 0) < 0)
        qWarning("No se pudo anotar el proceso en el fichero de bloqueo");
}

// The start that asked this terminal to end, from the lock file's second line; 0 when none did.
qint64 solicitanteAnotado()
{
    QFile f(g_rutaCerrojo);
    if (g_rutaCerrojo.isEmpty() || !f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> lineas = f.readAll().split('\n');
    return lineas.size() > 1 ? lineas[1].trimmed().toLongLong() : 0;
}

void listaProcesos()
{
    auto *lista = platform::Forms::get<app::MenuPrin>()->List1;
    lista->clearItems();
    for (const platform::Proceso &p : platform::instantaneaProcesos())
        lista->addItemWithData(p.nombre, p.pid);
}

void alSenalTerminar(int, siginfo_t *info, void *)
{
    // Only async-signal-safe calls here: the sender's pid goes to the event loop, which does the
    // rest.
    const int guardado = errno;
    const pid_t remitente = info ? info->si_pid : 0;
    [[maybe_unused]] const ssize_t n = ::write(g_tuberia[1], &remitente, sizeof remitente);
    errno = guardado;
}

void finOrdenado()
{
    QByteArray llegado;
    char buffer[64];
    for (ssize_t n; (n = ::read(g_tuberia[0], buffer, sizeof buffer)) > 0;)
        llegado.append(buffer, n);
    pid_t remitente = 0;
    if (llegado.size() >= qsizetype(sizeof remitente))
        std::memcpy(&remitente, llegado.constData(), sizeof remitente);
    if (remitente != 0 && remitente == solicitanteAnotado())
        qInfo("Otro arranque en esta carpeta pide el cierre del terminal (proceso %lld): se "
              "termina",
            qint64(remitente));
    else if (remitente != 0)
        qInfo("El sistema pide el cierre del terminal (SIGTERM del proceso %lld): se termina",
            qint64(remitente));
    else
        qInfo("El sistema pide el cierre del terminal (SIGTERM): se termina");
    platform::Db &db = terminal::ConexionBD();
    if (db.isOpen() && db.inTransaction()) {
        // No Transaction object will end it: the process does not go back to its owner.
        if (!db.exec(QStringLiteral("ROLLBACK")).ok())
            qWarning("No se pudo deshacer la transacción abierta: %s",
                qPrintable(db.lastError().describe()));
    }
    // The tables this terminal holds are the others' from now on.
    if (db.isOpen() && !terminal::cIDKuz.isEmpty()) {
        if (const Status st = data::LiberaBloqueosTerminal(terminal::cIDKuz); !st.ok())
            qWarning("%s", qPrintable(st.error()));
    }
    db.close();
    terminal::SesionProceso().suelta();
    common::terminaProceso(kSalidaOtraInstancia);
}

} // namespace

qint64 UnaSolaInstancia(const QString &carpeta, std::chrono::milliseconds espera)
{
    const QString ruta = QDir(carpeta).absoluteFilePath(QStringLiteral("kuz.lock"));
    if (g_cerrojo >= 0 && g_rutaCerrojo == ruta)
        return 0; // already ours
    sueltaCerrojo();
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        qWarning("No se puede abrir el fichero de bloqueo %s: se sigue sin comprobar otro "
                 "terminal",
            qPrintable(ruta));
        return 0;
    }
    const qint64 propio = QCoreApplication::applicationPid();
    qint64 avisado = 0;
    QDeadlineTimer plazo(espera);
    for (;;) {
        qint64 titular = 0;
        const Intento r = intentaCerrojo(fd, &titular);
        if (r == Intento::Tomado) {
            g_cerrojo = fd;
            g_rutaCerrojo = ruta;
            anotaPids(fd, propio);
            return avisado;
        }
        if (r == Intento::Fallo || titular < 0 || titular == propio) {
            qWarning("No se puede tomar el fichero de bloqueo %s: se sigue", qPrintable(ruta));
            ::close(fd);
            return avisado;
        }
        if (titular > 0 && avisado == 0) {
            listaProcesos();
            anotaPids(fd, titular, propio);
            if (::kill(pid_t(titular), SIGTERM) != 0) {
                qWarning("No se pudo pedir el cierre al terminal %lld", titular);
                ::close(fd);
                return 0;
            }
            avisado = titular;
            plazo = QDeadlineTimer(espera);
        } else if (titular > 0 && titular != avisado) {
            // Another start took the lock meanwhile: that one is the terminal now.
            qWarning("Otro terminal (%lld) ha arrancado en esta carpeta", titular);
            ::close(fd);
            return avisado;
        }
        if (plazo.hasExpired()) {
            qWarning("El terminal %lld no ha terminado a tiempo: se sigue sin el bloqueo", avisado);
            ::close(fd);
            return avisado;
        }
        QThread::msleep(20);
    }
}

void instalaFinOrdenado()
{
    if (g_tuberia[0] >= 0)
        return;
    if (::pipe2(g_tuberia, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("No se puede preparar el cierre ordenado del terminal");
        g_tuberia[0] = g_tuberia[1] = -1;
        return;
    }
    auto *notificador
        = new QSocketNotifier(g_tuberia[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notificador, &QSocketNotifier::activated, notificador, [] { finOrdenado(); });
    struct sigaction sa = {};
    sa.sa_sigaction = alSenalTerminar;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART | SA_SIGINFO;
    ::sigaction(SIGTERM, &sa, nullptr);
}

} // namespace kuz::app
