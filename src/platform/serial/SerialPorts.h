#pragma once

#include "platform/core/Result.h"

#include <QByteArray>
#include <QString>

#include <optional>

class QSerialPort;

namespace kuz::platform {

// The terminal's serial ports by number, as the [PuertosSerie] section of its configuration
// file maps them to devices:
//   [PuertosSerie]
//   3=/dev/ttyUSB0
// A port with no line of its own does not open. The section is read at every call, so that a
// changed file is seen without a restart; nothing stays open between calls.
class SerialPorts
{
public:
    // The line settings of a port, written "9600,n,8,1": speed, parity (n none, e even, o odd,
    // m mark, s space), data bits (5 to 8), stop bits (1, 1.5 or 2).
    struct Ajustes
    {
        qint32 baudios = 9600;
        char paridad = 'n';
        int bitsDatos = 8;
        QString bitsParada = QStringLiteral("1");
    };

    // `iniPath`: the configuration file holding [PuertosSerie].
    explicit SerialPorts(QString iniPath);

    // The device of port `puerto`; a failure naming the port when it is no port number
    // (1 or more), the file cannot be read or the port is not mapped.
    Result<QString> dispositivo(int puerto) const;

    // Opens the port with `ajustes`, writes `bytes`, waits until they left (at most
    // `esperaMs`) and closes it. A failure says why: not mapped, bad settings, the device
    // does not open, the write did not end in time.
    Status escribe(int puerto, const QByteArray &bytes,
        const QString &ajustes = QStringLiteral("9600,n,8,1"), int esperaMs = 3000) const;

    // The settings as written, or nothing when any part is not understood.
    static std::optional<Ajustes> leeAjustes(const QString &texto);
    // Puts `a` on an open port; false when the port refuses one of them.
    static bool aplicaAjustes(QSerialPort &puerto, const Ajustes &a);

private:
    QString m_iniPath;
};

} // namespace kuz::platform
