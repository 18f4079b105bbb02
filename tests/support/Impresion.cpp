#include "support/Impresion.h"

#include "printing/EnvioImpresora.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace kuz::test {

QList<QByteArray> trabajosEnCola(const QString &carpeta)
{
    QList<QByteArray> out;
    const QDir d(carpeta);
    for (const QString &n : d.entryList({ QStringLiteral("*.prn") }, QDir::Files, QDir::Name)) {
        QFile f(d.filePath(n));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << n.toStdString();
        out << f.readAll();
    }
    return out;
}

QString ficheroImpresion(const QByteArray &bytes)
{
    const QString ruta = printing::DevuelveFicheroTemporal();
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << ruta.toStdString();
    f.write(bytes);
    return ruta;
}

} // namespace kuz::test
