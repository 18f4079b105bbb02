/*
 * Forks and re-executes the running test program, keeping one pipe per child on which the child
 * sends single-byte signals. Settings travel to the child as environment variables, and results
 * come back as prefixed lines in its output file, which the parent reads once the child has ended.
 * A ProcesoHijo owns the process and the pipe's read end; TerminalesHijo keeps several of them and
 * matches each to its file by start order.
 */
#include "support/ProcesoHijo.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace kuz::test {

namespace {

constexpr const char *kVariableAviso = "KUZ_HIJO_AVISO";

// The pipe variable is dropped too, so a child that starts children of its own passes on only the
// descriptor of the new pipe.
bool variableDelPadreQueda(const std::string &v)
{
    // A child writing GoogleTest's XML would overwrite the parent's.
    return v.rfind("GTEST_", 0) != 0 && v.rfind("XML_OUTPUT_FILE=", 0) != 0
        && v.rfind(kVariableAviso, 0) != 0;
}

} // namespace

ProcesoHijo::ProcesoHijo(
    const QStringList &argumentos, const VariablesHijo &variables, const QString &salida)
{
    // Only the read end closes on exec. The write end must survive it for avisaPadre, and the
    // parent closes its own copy after the fork, so that the child's end shows up as end of file.
    int tubo[2];
    if (::pipe(tubo) != 0)
        return;
    ::fcntl(tubo[0], F_SETFD, FD_CLOEXEC);

    // Everything the child needs is built before the fork: between fork and exec only
    // async-signal-safe calls.
    const std::string destino = salida.isEmpty() ? std::string("/dev/null") : salida.toStdString();
    const std::string programa = QCoreApplication::applicationFilePath().toStdString();
    std::vector<std::string> args { programa };
    for (const QString &a : argumentos)
        args.push_back(a.toStdString());
    std::vector<std::string> entorno;
    for (char **e = environ; *e; ++e)
        if (variableDelPadreQueda(*e))
            entorno.emplace_back(*e);
    for (const auto &[nombre, valor] : variables)
        entorno.push_back((nombre + '=' + valor).toStdString());
    // The descriptor travels as a decimal number, which stays valid in the child because fork
    // copies the descriptor table.
    entorno.push_back(std::string(kVariableAviso) + '=' + std::to_string(tubo[1]));
    // These point into the strings of `args` and `entorno`, so both lists must be complete first:
    // a later push_back could move the strings.
    std::vector<char *> argv, envp;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string &e : entorno)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    const pid_t pid = ::fork();
    // execve returns only on failure. _exit then skips the exit handlers and the stdio buffers
    // copied from the parent, and espera() reports 127.
    if (pid == 0) {
        const int fuera = ::open(destino.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fuera >= 0) {
            ::dup2(fuera, STDOUT_FILENO);
            if (!salida.isEmpty())
                ::dup2(fuera, STDERR_FILENO);
        }
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(tubo[1]);
    if (pid < 0) {
        ::close(tubo[0]);
        return;
    }
    m_pid = pid;
    m_aviso = tubo[0];
}

ProcesoHijo::~ProcesoHijo()
{
    if (m_pid > 0)
        mata();
    if (m_aviso >= 0)
        ::close(m_aviso);
}

// A hangup also wakes poll; read then finds end of file and the result is 0. An interrupted poll
// starts over with the full `ms`.
char ProcesoHijo::esperaAviso(int ms)
{
    if (m_aviso < 0)
        return 0;
    pollfd p { m_aviso, POLLIN, 0 };
    int r;
    do
        r = ::poll(&p, 1, ms);
    while (r < 0 && errno == EINTR);
    if (r <= 0)
        return 0;
    char byte = 0;
    return ::read(m_aviso, &byte, 1) == 1 ? byte : 0;
}

void ProcesoHijo::mata()
{
    // After reaping, m_pid is -1, and kill(-1) would signal every process this user may signal.
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGKILL);
    espera();
}

// The first call reaps the child and keeps its status; later calls return the kept value. A child
// that never started gives the initial 0, so iniciado() is what tells that case apart.
int ProcesoHijo::espera()
{
    if (m_pid > 0) {
        int estado = 0;
        pid_t r;
        do
            r = ::waitpid(m_pid, &estado, 0);
        while (r < 0 && errno == EINTR);
        // An exit with code 3 gives 3; a death by SIGKILL gives -9.
        m_estado = WIFEXITED(estado) ? WEXITSTATUS(estado)
            : WIFSIGNALED(estado)    ? -WTERMSIG(estado)
                                     : -1;
        // Once reaped, the number may be given to another process, so it is forgotten.
        m_pid = -1;
    }
    return m_estado;
}

namespace {

const QString kResultado = QStringLiteral("resultado: ");

} // namespace

// The flush matters because stdout to a file is buffered, and a child killed later would lose the
// line. A line break inside `r` would leave its remainder without the prefix, and resultadosHijo
// would skip it.
void resultadoHijo(const QString &r)
{
    std::printf("%s%s\n", kResultado.toUtf8().constData(), r.toUtf8().constData());
    std::fflush(stdout);
}

QStringList resultadosHijo(const QByteArray &salida)
{
    QStringList r;
    for (const QString &l : QString::fromUtf8(salida).split(u'\n'))
        if (l.startsWith(kResultado))
            r << l.mid(kResultado.size());
    return r;
}

TerminalesHijo::TerminalesHijo(QString entrada, QString carpeta)
    : m_entrada(std::move(entrada))
    , m_carpeta(std::move(carpeta))
{ }

QString TerminalesHijo::salida(size_t n) const
{
    return m_carpeta + QStringLiteral("/hijo%1").arg(n);
}

ProcesoHijo &TerminalesHijo::arranca(const VariablesHijo &variables)
{
    // The index is the count before the push, so the first child writes "hijo0". The reference
    // returned survives further starts, since the vector holds pointers, but not resultados() or
    // termina().
    m_hijos.push_back(
        std::make_unique<ProcesoHijo>(QStringList { QStringLiteral("--gtest_filter=") + m_entrada,
                                          QStringLiteral("--gtest_brief=1") },
            variables, salida(m_hijos.size())));
    EXPECT_TRUE(m_hijos.back()->iniciado());
    return *m_hijos.back();
}

QStringList TerminalesHijo::resultados()
{
    QStringList r;
    for (size_t i = 0; i < m_hijos.size(); ++i) {
        // Waiting first makes the file complete before it is read; there is no time limit here.
        const int codigo = m_hijos[i]->espera();
        QFile f(salida(i));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray texto = f.readAll();
        EXPECT_EQ(codigo, 0) << texto.toStdString();
        r << resultadosHijo(texto);
    }
    m_hijos.clear();
    return r;
}

bool esperaFichero(const QString &fichero, int ms)
{
    QDeadlineTimer fin(ms);
    while (!QFile::exists(fichero)) {
        if (fin.hasExpired())
            return false;
        QThread::msleep(5);
    }
    return true;
}

void avisaPadre(char byte)
{
    const char *fd = std::getenv(kVariableAviso);
    if (fd)
        (void)!::write(std::atoi(fd), &byte, 1);
}

// The parent gets 'k' from esperaAviso and then calls mata(). The loop is needed because pause
// returns after any handled signal.
void paraEnPaso(int paso, int cual)
{
    if (cual != paso)
        return;
    avisaPadre('k');
    for (;;)
        ::pause();
}

VariablesHijo variablesConexion(const platform::ConnectionSettings &a)
{
    return {
        { "KUZ_HIJO_MOTOR", a.engine == platform::Engine::PostgreSQL ? "PostgreSQL" : "SQLite" },
        { "KUZ_HIJO_ORIGEN", a.dataSource.toUtf8() },
        { "KUZ_HIJO_BASE", a.database.toUtf8() },
        { "KUZ_HIJO_USUARIO", a.user.toUtf8() },
        { "KUZ_HIJO_CLAVE", a.password.toUtf8() },
        { "KUZ_HIJO_ESQUEMA", a.schema.toUtf8() },
        { "KUZ_HIJO_ESPERA", QByteArray::number(a.lockTimeoutMs) },
    };
}

platform::ConnectionSettings conexionDelPadre()
{
    platform::ConnectionSettings a;
    // Any other value, or none, selects SQLite.
    a.engine = qgetenv("KUZ_HIJO_MOTOR") == "PostgreSQL" ? platform::Engine::PostgreSQL
                                                         : platform::Engine::SQLite;
    a.dataSource = QString::fromUtf8(qgetenv("KUZ_HIJO_ORIGEN"));
    a.database = QString::fromUtf8(qgetenv("KUZ_HIJO_BASE"));
    a.user = QString::fromUtf8(qgetenv("KUZ_HIJO_USUARIO"));
    a.password = QString::fromUtf8(qgetenv("KUZ_HIJO_CLAVE"));
    a.schema = QString::fromUtf8(qgetenv("KUZ_HIJO_ESQUEMA"));
    a.lockTimeoutMs = qEnvironmentVariableIntValue("KUZ_HIJO_ESPERA");
    // An unset or non-numeric variable reads as 0, so a parent's timeout of 0 also arrives as
    // 10000.
    if (a.lockTimeoutMs <= 0)
        a.lockTimeoutMs = 10000;
    return a;
}

} // namespace kuz::test
