/*
 * Log lines are encoded, joined and appended to a file named after the clock's date, which is
 * opened and closed within each call, so a new day needs no switch.
 */
#include "handheld/LogPDA.h"

#include "handheld/FrameReader.h"
#include "platform/core/Clock.h"
#include "platform/core/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kuz::handheld {

QString RutaLogPDA()
{
    return platform::Paths::map(QStringLiteral("C:\\")
        + platform::Clock::now().date().toString(QStringLiteral("yyyyMMdd"))
        + QStringLiteral(".txt"));
}

bool EscribeLogPDA(const QString &linea)
{
    return EscribeLogPDA(QStringList { linea });
}

bool EscribeLogPDA(const QStringList &lineas)
{
    if (lineas.isEmpty())
        return true;
    // Worked out once, so a batch written across midnight stays in one file.
    const QString ruta = RutaLogPDA();
    QFile f(ruta);
    if (!f.open(QIODevice::Append)) {
        // Append creates a missing file but not its folder, hence the second attempt after making
        // the path.
        QDir().mkpath(QFileInfo(ruta).absolutePath());
        if (!f.open(QIODevice::Append)) {
            qWarning("No se puede escribir el registro de terminales: %s", qPrintable(ruta));
            return false;
        }
    }
    QByteArray bytes;
    for (const QString &linea : lineas)
        bytes += codificaCp1252(linea) + "\r\n";
    if (f.write(bytes) != bytes.size()) {
        qWarning("No se puede escribir el registro de terminales: %s", qPrintable(ruta));
        return false;
    }
    return true;
}

QString RecortaLogPDA(const QString &texto)
{
    // Counts UTF-16 units, each written as one byte by the encoder.
    return texto.left(1024);
}

QString HoraLogPDA()
{
    return platform::Clock::now().time().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace kuz::handheld
