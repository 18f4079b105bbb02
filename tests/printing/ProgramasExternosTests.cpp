// The outside programs of [Programas]: started with the caller's arguments, never through a
// shell, and skipped when unset.
#include "printing/ProgramasExternos.h"

#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::printing;

namespace {

// A program that writes its arguments, one per line, into `salida`.
QString programa(const QTemporaryDir &dir, const QString &nombre, const QString &salida)
{
    const QString ruta = dir.filePath(nombre);
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.tmp' && mv '%1.tmp' '%1'\n")
                .arg(salida)
                .toUtf8());
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return ruta;
}

// What the detached program wrote, once it has run.
QString escrito(const QString &salida)
{
    for (int i = 0; i < 100 && !QFile::exists(salida); ++i)
        QThread::msleep(20);
    QFile f(salida);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<no ha corrido>");
    return QString::fromUtf8(f.readAll());
}

TEST(ProgramasExternos, StartedWithTheirArgumentsOrSkipped)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString corte = programa(dir, QStringLiteral("corte"), dir.filePath("corte.out"));
    const QString editor = programa(dir, QStringLiteral("editor"), dir.filePath("editor.out"));
    test::writeIni(QStringLiteral("[Programas]\r\nCorte=%1\r\nEditor= %2 \r\nLogo=\r\n")
                       .arg(corte, editor)
                       .toUtf8());

    EXPECT_TRUE(LanzaPrograma(QStringLiteral("Corte")));
    EXPECT_EQ(escrito(dir.filePath("corte.out")), QStringLiteral("\n"));

    // A file name is one argument, whatever it holds.
    const QString raro = dir.filePath(QStringLiteral("tique; rm -rf x $(id).tmp"));
    EXPECT_TRUE(AbreEnEditor(raro));
    EXPECT_EQ(escrito(dir.filePath("editor.out")), raro + u'\n');

    EXPECT_FALSE(LanzaPrograma(QStringLiteral("Logo"), { raro }));
    EXPECT_FALSE(LanzaPrograma(QStringLiteral("NoEsta")));

    // A program that is not there is skipped, not a crash.
    test::writeIni("[Programas]\r\nCorte=/no/existe/corte\r\n");
    EXPECT_FALSE(LanzaPrograma(QStringLiteral("Corte")));
}

// Without an Editor the desktop's opener shows the file.
TEST(ProgramasExternos, AnUnsetEditorOpensTheFileWithTheDesktopOpener)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    programa(dir, QStringLiteral("xdg-open"), dir.filePath("abre.out"));
    test::writeIni("[Programas]\r\nCorte=corte\r\n");
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", dir.path().toUtf8() + ':' + path);
    const bool lanzado = AbreEnEditor(QStringLiteral("/tmp/KUZ0000000C.tmp"));
    qputenv("PATH", path);
    EXPECT_TRUE(lanzado);
    EXPECT_EQ(escrito(dir.filePath("abre.out")), QStringLiteral("/tmp/KUZ0000000C.tmp\n"));
}

} // namespace
