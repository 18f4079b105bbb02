#pragma once

#include "ContextoGrabado.h"
#include "stats/listado/RegistroListados.h"
#include "support/Impresion.h"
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

// The menu item `item` on screen and to a spool printer (whose jobs land in `cola`), each
// against its golden file (`nombre` and "_pantalla.txt" or "_impresora.txt"); the same bytes
// but for the rules. The screen's bytes, for a test's own checks.
inline QByteArray comparaPantallaEImpresora(platform::Db &db, const QString &item,
    const SeleccionEstadistica &pantalla, const SeleccionEstadistica &impresora,
    const QString &cola, const QString &nombre)
{
    registraListados();
    ContextoGrabado c(pantalla, &db);
    EXPECT_TRUE(ejecutaListado(item, pantalla, c));
    EXPECT_EQ(c.pantallas.size(), 1);
    const QByteArray enPantalla = c.pantallas.isEmpty() ? QByteArray() : c.pantallas.front().second;
    comparaConGolden(enPantalla, nombre + QStringLiteral("_pantalla.txt"));
    ContextoGrabado p(impresora, &db);
    EXPECT_TRUE(ejecutaListado(item, impresora, p));
    const QList<QByteArray> trabajos = test::trabajosEnCola(cola);
    EXPECT_EQ(trabajos.size(), 1);
    if (!trabajos.isEmpty()) {
        comparaConGolden(trabajos.front(), nombre + QStringLiteral("_impresora.txt"));
        EXPECT_EQ(trabajos.front().size(), enPantalla.size());
    }
    return enPantalla;
}

} // namespace kuz::stats::prueba
