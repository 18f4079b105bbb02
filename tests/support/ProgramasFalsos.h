#pragma once

#include <QByteArray>
#include <QFile>
#include <QFileDevice>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <initializer_list>

namespace kuz::test {

// Fake programs first on PATH (xdg-open, loginctl ...): each writes its arguments, one a line,
// and ends with `salida` (0 unless told). PATH and XDG_SESSION_ID come back as they were when
// it goes.
class ProgramasFalsos
{
public:
    explicit ProgramasFalsos(
        std::initializer_list<const char *> programas = { "xdg-open" }, int salida = 0)
        : m_path(qgetenv("PATH"))
        , m_sesion(qgetenv("XDG_SESSION_ID"))
    {
        for (const char *programa : programas) {
            const QString ruta = m_dir.path() + QLatin1Char('/') + QLatin1String(programa);
            QFile f(ruta);
            f.open(QIODevice::WriteOnly);
            f.write(QStringLiteral(
                "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"%1.tmp\"\n"
                "mv \"%1.tmp\" \"%1\"\nexit %2\n")
                        .arg(registro(QLatin1String(programa)))
                        .arg(salida)
                        .toUtf8());
            f.close();
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        }
        qputenv("PATH", m_dir.path().toUtf8() + ':' + m_path);
    }
    ~ProgramasFalsos()
    {
        qputenv("PATH", m_path);
        if (m_sesion.isNull())
            qunsetenv("XDG_SESSION_ID");
        else
            qputenv("XDG_SESSION_ID", m_sesion);
    }
    QString registro(const QString &programa) const
    {
        return m_dir.path() + QLatin1Char('/') + programa + QStringLiteral(".args");
    }
    // The arguments the program got, waiting a while for a detached one.
    QStringList argumentos(const QString &programa, int esperaMs = 5000) const
    {
        QFile f(registro(programa));
        for (int t = 0; t < esperaMs && !f.exists(); t += 50)
            QTest::qWait(50);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_path;
    QByteArray m_sesion;
};

} // namespace kuz::test
