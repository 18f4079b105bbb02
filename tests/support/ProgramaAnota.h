#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

namespace kuz::test {

// A program that writes down the file it was given and, on the next line, what it read, into
// `salida` (an outside program of [Programas] for a test). Each run writes a file of its own and
// renames it into place: two runs at once leave one whole note, never a mix.
inline QString programaQueAnota(const QString &salida)
{
    const QString programa = salida + QStringLiteral(".sh");
    QFile f(programa);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("#!/bin/sh\n{ printf '%s\\n' \"$1\"; cat \"$1\"; } > '%1.'$$'.tmp' && "
                           "mv '%1.'$$'.tmp' '%1'\n")
                .arg(salida)
                .toUtf8());
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return programa;
}

// A program that adds its arguments to `salida`, one a line, at every start: the files an
// outside program of [Programas] was given, in order.
inline QString programaQueAnotaArgumentos(const QString &salida)
{
    const QString programa = salida + QStringLiteral(".args.sh");
    QFile f(programa);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '%1'\n").arg(salida).toUtf8());
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return programa;
}

// What such a program wrote down, one entry a line; empty if it never ran (after waiting up to
// `ms` for it).
inline QStringList anotado(const QString &salida, int ms = 2000)
{
    for (int i = 0; i < ms / 20 && !QFile::exists(salida); ++i)
        QThread::msleep(20);
    QFile out(salida);
    if (!out.open(QIODevice::ReadOnly))
        return {};
    QStringList lineas = QString::fromUtf8(out.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (QString &l : lineas)
        l = l.trimmed();
    return lineas;
}

} // namespace kuz::test
