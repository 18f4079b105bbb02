/*
 * Runs a test under a chosen set of fonts by starting the test program again, for that test alone,
 * with FONTCONFIG_FILE naming the set. A second variable tells the new process which set it was
 * started for, and otroJuego() reads it.
 */
#include "support/JuegosFuentes.h"

#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace kuz::test {

namespace {

// Names, in the process enJuego starts, the set it was started for.
const char *const kVariableJuego = "KUZ_JUEGO_FUENTES";

} // namespace

Salida ejecuta(const QString &programa, const QStringList &argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    Salida s;
    // Also false when the program could not start; the code then stays -1 and the texts empty.
    if (!p.waitForFinished(30000))
        return s;
    s.codigo = p.exitCode();
    s.texto = QString::fromUtf8(p.readAllStandardOutput());
    s.errores = QString::fromUtf8(p.readAllStandardError());
    return s;
}

void PrintTo(const JuegoFuentes &j, std::ostream *os)
{
    *os << j.nombre;
}

QString rutaJuego(const JuegoFuentes &j)
{
    return QDir(sourceDir()).filePath(QStringLiteral("tests/") + QLatin1String(j.archivo));
}

bool instalado(const JuegoFuentes &j)
{
    return !j.carpeta
        || !QDir(QString::fromLatin1(j.carpeta))
                .entryList({ QString::fromLatin1(j.cara) + QStringLiteral(".*") }, QDir::Files)
                .isEmpty();
}

bool enJuego(const JuegoFuentes &j)
{
    const QString ruta = rutaJuego(j);
    // This holds in the second process, which keeps it from starting a third.
    if (QFileInfo(qEnvironmentVariable("FONTCONFIG_FILE")) == QFileInfo(ruta))
        return true;
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString nombre
        = QString::fromLatin1(info->test_suite_name()) + u'.' + QString::fromLatin1(info->name());
    QProcess p;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("FONTCONFIG_FILE"), ruta);
    entorno.insert(QString::fromLatin1(kVariableJuego), QString::fromLatin1(j.nombre));
    p.setProcessEnvironment(entorno);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(
        QCoreApplication::applicationFilePath(), { QStringLiteral("--gtest_filter=") + nombre });
    const bool acabado = p.waitForFinished(120000);
    const QString salida = QString::fromUtf8(p.readAll());
    // The exit code alone would also accept a skipped test, so the output must count one passed.
    EXPECT_TRUE(
        acabado && p.exitCode() == 0 && salida.contains(QStringLiteral("[  PASSED  ] 1 test")))
        << "con " << j.archivo << ":\n"
        << salida.toStdString();
    // False even after a pass: the caller must return without running its body here.
    return false;
}

// In a process started for UrwCff this is true for DejaVu and false for UrwCff; without the
// variable it is false.
bool otroJuego(const JuegoFuentes &j)
{
    const QString propio = qEnvironmentVariable(kVariableJuego);
    return !propio.isEmpty() && propio != QLatin1String(j.nombre);
}

} // namespace kuz::test
