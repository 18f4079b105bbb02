/*
 * Puts print jobs in files and reads them back, so that a test can compare the exact bytes sent to
 * a printer.
 */
#include "support/Impresion.h"

#include "platform/printing/RawPrinter.h"
#include "printing/EnvioImpresora.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace kuz::test {

QList<QByteArray> trabajosEnCola(const QString &carpeta)
{
    QList<QByteArray> out;
    const QDir d(carpeta);
    // Sorted by name, which is what gives the order of the jobs.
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

void cuentasEnCarpeta(const QString &carpeta)
{
    QFile pie(QDir(carpeta).filePath(QStringLiteral("pie.txt")));
    // A failure returns from here, leaving the parameter and the printers as they were.
    ASSERT_TRUE(pie.open(QIODevice::WriteOnly));
    pie.write("Gracias por su visita\r\n");
    // Closed here so that the text is written out before a bill reads it.
    pie.close();
    terminal::Param.lRutaFicheroPie = pie.fileName();
    platform::RawPrinter::shared().configure(
        { { QStringLiteral("*"), QStringLiteral("spool:") + carpeta } });
}

} // namespace kuz::test
