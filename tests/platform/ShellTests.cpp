/*
 * Calls AbreDireccion, LanzaDesacoplado and CierraSesionEscritorio with small shell scripts in
 * place of the desktop programs they start. A test writes a script with programa(), makes the
 * call, and reads with argumentos() what the script was given, so both the answer and the received
 * arguments are checked. The environment belongs to the whole process, so the fixture saves the
 * variables before a test changes them.
 */
#include "platform/core/Shell.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <optional>

using namespace kuz::platform;

namespace {

// Fake desktop programs in a folder of their own, first on PATH. Each records the arguments
// it was given, one per line, into <name>.args. PATH and XDG_SESSION_ID come back after each
// test.
class ShellTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Saved before PATH is changed below; the other way round, TearDown would put the test's
        // own PATH back.
        guarda("PATH");
        guarda("XDG_SESSION_ID");
        qputenv("PATH", (m_dir.path() + u':' + qEnvironmentVariable("PATH")).toLocal8Bit());
    }
    void TearDown() override
    {
        for (const auto &[nombre, valor] : m_entorno) {
            if (valor)
                qputenv(nombre, *valor);
            else
                qunsetenv(nombre);
        }
    }

    // A program `nombre` that records its arguments, then runs `resto` (shell text).
    void programa(const QString &nombre, const QString &resto)
    {
        QFile f(m_dir.filePath(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The record is written under another name and then renamed, so a reader polling for it
        // finds either nothing or the whole list. `resto` comes after that: a script that kills
        // itself has already recorded its arguments.
        f.write(QStringLiteral("#!/bin/sh\n"
                               "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1.tmp'\n"
                               "mv '%1.tmp' '%1'\n")
                    .arg(registro(nombre))
                    .toUtf8()
            + resto.toUtf8() + '\n');
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString registro(const QString &nombre) const
    {
        return m_dir.filePath(nombre + QStringLiteral(".args"));
    }
    // The arguments the program received; nullopt when it did not run (waits for a detached
    // start up to `esperaMs`).
    std::optional<QStringList> argumentos(const QString &nombre, int esperaMs = 0) const
    {
        // With 0 ms the deadline has already passed, so the file is looked for just once.
        QDeadlineTimer plazo(esperaMs);
        QFile f(registro(nombre));
        while (!f.exists() && !plazo.hasExpired())
            QThread::msleep(10);
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        QStringList out = QString::fromUtf8(f.readAll()).split(u'\n');
        // Two arguments split into three parts, the last one empty. A program run with no
        // arguments leaves an empty file, which gives an empty list and not nullopt.
        out.removeLast(); // after the last line break
        return out;
    }
    void limpia(const QString &nombre) { QFile::remove(registro(nombre)); }

    QTemporaryDir m_dir;

private:
    void guarda(const char *nombre)
    {
        m_entorno.emplace_back(nombre,
            qEnvironmentVariableIsSet(nombre) ? std::optional(qgetenv(nombre)) : std::nullopt);
    }
    std::vector<std::pair<const char *, std::optional<QByteArray>>> m_entorno;
};

TEST_F(ShellTest, OpeningAnAddressAnswersLikeTheShell)
{
    const QString xdg = QStringLiteral("xdg-open");
    const struct
    {
        const char *url;
        const char *resto; // what the fake xdg-open does after recording; nullptr: no program
        // Exit code 0 is answered with 42, and exit code 3 with 3. A program that was killed and
        // one that never started both give 0, which is why `arranca` is checked separately.
        int esperado;
        bool arranca;
    } casos[] = {
        { "https://www.ejemplo.es/carta", "exit 0", 42, true },
        { "HTTP://EJEMPLO.ES", "exit 0", 42, true },
        { "http://ejemplo.es", "exit 3", 3, true },
        { "https://ejemplo.es/a b;c&d $(rm -rf x) 'q'", "exit 0", 42, true },
        { "ftp://x", "exit 0", 0, false },
        { "0", "exit 0", 0, false },
        { "", "exit 0", 0, false },
        { " https://ejemplo.es", "exit 0", 0, false },
        { "https://ejemplo.es", "kill -9 $$", 0, true },
        { "https://ejemplo.es", nullptr, 0, false },
    };
    for (const auto &c : casos) {
        const QString url = QString::fromUtf8(c.url);
        SCOPED_TRACE(c.url);
        QFile::remove(m_dir.filePath(xdg));
        limpia(xdg);
        // The case without a program has to stay last: PATH is not widened again in the loop, and
        // the scripts need the system's mv.
        if (c.resto)
            programa(xdg, QString::fromUtf8(c.resto));
        else // nothing of the machine's own either
            qputenv("PATH", m_dir.path().toLocal8Bit());
        EXPECT_EQ(AbreDireccion(url), c.esperado);
        const auto args = argumentos(xdg);
        ASSERT_EQ(args.has_value(), c.arranca);
        if (args) {
            EXPECT_EQ(*args, QStringList { url }); // one argument, as given
        }
    }
}

TEST_F(ShellTest, AnOpenerStillRunningCountsAsOpenedAndIsLeftRunning)
{
    const QString xdg = QStringLiteral("xdg-open");
    const QString fin = m_dir.filePath(QStringLiteral("fin"));
    programa(xdg, QStringLiteral("sleep 1; : > '%1'").arg(fin));
    // The script sleeps for 1 s and the call is given 200 ms, so the answer comes while it is
    // still running; `fin` must not exist yet.
    EXPECT_EQ(AbreDireccion(QStringLiteral("https://ejemplo.es"), 200), 42);
    EXPECT_EQ(argumentos(xdg), QStringList { QStringLiteral("https://ejemplo.es") });
    EXPECT_FALSE(QFile::exists(fin));
    // It finishes on its own: nobody killed it.
    QDeadlineTimer plazo(5000);
    while (!QFile::exists(fin) && !plazo.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    EXPECT_TRUE(QFile::exists(fin));
}

TEST_F(ShellTest, DetachedProgramsAndLoggingOff)
{
    // The exit code 7 plays no part in the answer: true means that the program was started.
    programa(QStringLiteral("lanzado"), QStringLiteral("exit 7"));
    EXPECT_TRUE(LanzaDesacoplado(m_dir.filePath(QStringLiteral("lanzado")),
        { QStringLiteral("uno dos"), QStringLiteral("tres;cuatro") }));
    EXPECT_EQ(
        argumentos(QStringLiteral("lanzado"), 5000), QStringList({ "uno dos", "tres;cuatro" }));
    EXPECT_FALSE(LanzaDesacoplado(m_dir.filePath(QStringLiteral("no-existe")), {}));
    EXPECT_FALSE(LanzaDesacoplado(QString(), {}));

    const QString loginctl = QStringLiteral("loginctl");
    programa(loginctl, QStringLiteral("exit 0"));
    qunsetenv("XDG_SESSION_ID");
    EXPECT_FALSE(CierraSesionEscritorio());
    qputenv("XDG_SESSION_ID", "");
    EXPECT_FALSE(CierraSesionEscritorio());
    // Time for a loginctl started by mistake to leave its record; without it the check could pass
    // too early.
    QThread::msleep(100);
    EXPECT_FALSE(argumentos(loginctl).has_value());

    qputenv("XDG_SESSION_ID", "c7");
    EXPECT_TRUE(CierraSesionEscritorio());
    EXPECT_EQ(argumentos(loginctl, 5000), QStringList({ "terminate-session", "c7" }));

    // The old record, the fake program and the rest of PATH all go, so that not even the system's
    // own loginctl can be found.
    limpia(loginctl);
    QFile::remove(m_dir.filePath(loginctl));
    qputenv("PATH", m_dir.path().toLocal8Bit());
    EXPECT_FALSE(CierraSesionEscritorio());
}

} // namespace
