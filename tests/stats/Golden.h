#pragma once

#include "support/TestEnvironment.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace kuz::stats::prueba {

// A listing's bytes against a golden CP1252 file of tests/stats/golden; a mismatch leaves what
// came out in /tmp for a look. With KUZ_GRABA_ESPERADOS set the file is written anew.
inline void comparaConGolden(const QByteArray &salida, const QString &nombre)
{
    QFile f(test::sourceDir() + QStringLiteral("/tests/stats/golden/") + nombre);
    if (qEnvironmentVariableIsSet("KUZ_GRABA_ESPERADOS")) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(salida);
        return;
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nombre.toStdString();
    if (salida != f.readAll()) {
        QFile fuera(QStringLiteral("/tmp/") + nombre);
        if (fuera.open(QIODevice::WriteOnly))
            fuera.write(salida);
        ADD_FAILURE() << nombre.toStdString() << " differs; written to "
                      << fuera.fileName().toStdString();
    }
}

} // namespace kuz::stats::prueba
