/*
 * Finds the device behind a port number, checks the written line settings and sends bytes through
 * a port opened just for that. escribe() parses the settings, looks up the device, opens it,
 * applies the settings, writes and waits, and it stops at the first step that fails. The object
 * keeps just the path of the configuration file, so calls share no port and no settings.
 * leeAjustes() is the gate for values that aplica() takes without checking them again.
 */
#include "platform/serial/SerialPorts.h"

#include "platform/core/IniFile.h"

#include <QSerialPort>
#include <QStringList>

#include <utility>

namespace kuz::platform {

namespace {

const QString kSeccion = QStringLiteral("PuertosSerie");

// Expects an open port and settings that passed leeAjustes(): an unknown parity would become none
// and an unknown stop-bit text one stop bit. The chain ends at the first setting refused, leaving
// those before it in place.
bool aplica(QSerialPort &puerto, const SerialPorts::Ajustes &a)
{
    QSerialPort::Parity paridad = QSerialPort::NoParity;
    switch (a.paridad) {
    case 'e': paridad = QSerialPort::EvenParity; break;
    case 'o': paridad = QSerialPort::OddParity; break;
    case 'm': paridad = QSerialPort::MarkParity; break;
    case 's': paridad = QSerialPort::SpaceParity; break;
    default: break;
    }
    const auto parada = a.bitsParada == u"2" ? QSerialPort::TwoStop
        : a.bitsParada == u"1.5"               ? QSerialPort::OneAndHalfStop
                                               : QSerialPort::OneStop;
    return puerto.setBaudRate(a.baudios) && puerto.setParity(paridad)
        && puerto.setDataBits(QSerialPort::DataBits(a.bitsDatos)) && puerto.setStopBits(parada)
        && puerto.setFlowControl(QSerialPort::NoFlowControl);
}

} // namespace

bool SerialPorts::aplicaAjustes(QSerialPort &puerto, const Ajustes &a)
{
    return aplica(puerto, a);
}

SerialPorts::SerialPorts(QString iniPath)
    : m_iniPath(std::move(iniPath))
{
}

Result<QString> SerialPorts::dispositivo(int puerto) const
{
    const QString numero = QString::number(puerto);
    if (puerto < 1)
        return Result<QString>::failure(QStringLiteral("%1 no es un número de puerto").arg(numero));
    const auto ini = IniFile::load(m_iniPath);
    if (!ini)
        return Result<QString>::failure(
            QStringLiteral("No se puede leer el fichero de configuración %1").arg(m_iniPath));
    // A value of blanks alone is empty once trimmed and counts as unmapped.
    const QString device = ini->value(kSeccion, numero).trimmed();
    if (device.isEmpty())
        return Result<QString>::failure(
            QStringLiteral("El puerto %1 no figura en la sección [PuertosSerie]").arg(numero));
    return device;
}

Status SerialPorts::escribe(
    int puerto, const QByteArray &bytes, const QString &ajustes, int esperaMs) const
{
    const auto a = leeAjustes(ajustes);
    if (!a)
        return Status::failure(QStringLiteral("Ajustes de puerto no válidos: «%1»").arg(ajustes));
    const auto device = dispositivo(puerto);
    if (!device.ok())
        return Status::failureOf(device);

    QSerialPort sp;
    sp.setPortName(*device);
    if (!sp.open(QIODevice::WriteOnly))
        return Status::failure(
            QStringLiteral("No se puede abrir %1: %2").arg(*device, sp.errorString()));
    if (!aplica(sp, *a)) {
        // The reason is copied first because close() resets the port's error text.
        const QString motivo = sp.errorString();
        sp.close();
        return Status::failure(
            QStringLiteral("%1 no admite los ajustes %2: %3").arg(*device, ajustes, motivo));
    }
    if (sp.write(bytes) != bytes.size()) {
        const QString motivo = sp.errorString();
        sp.close();
        return Status::failure(QStringLiteral("No se puede escribir en %1: %2").arg(*device, motivo));
    }
    // The bytes leave through the event loop; wait for them, bounded, before closing.
    while (sp.bytesToWrite() > 0) {
        // esperaMs bounds one wait for progress and starts anew on each turn of the loop. With
        // empty input nothing is pending and the loop is not entered.
        if (!sp.waitForBytesWritten(esperaMs)) {
            const QString motivo = sp.errorString();
            sp.close();
            return Status::failure(
                QStringLiteral("No se ha terminado de escribir en %1: %2").arg(*device, motivo));
        }
    }
    sp.close();
    return {};
}

std::optional<SerialPorts::Ajustes> SerialPorts::leeAjustes(const QString &texto)
{
    // Case and blanks around the parts do not matter: "115200, E, 7, 2" gives speed 115200, parity
    // e, 7 data bits and 2 stop bits.
    const QStringList partes = texto.trimmed().toLower().split(u',');
    if (partes.size() != 4)
        return std::nullopt;
    Ajustes a;
    bool ok = false;
    a.baudios = partes[0].trimmed().toInt(&ok);
    if (!ok || a.baudios <= 0)
        return std::nullopt;
    const QString p = partes[1].trimmed();
    // The length is checked first because contains() would also accept an empty text or a run such
    // as "eo".
    if (p.size() != 1 || !QStringLiteral("neoms").contains(p))
        return std::nullopt;
    a.paridad = p[0].toLatin1();
    a.bitsDatos = partes[2].trimmed().toInt(&ok);
    if (!ok || a.bitsDatos < 5 || a.bitsDatos > 8)
        return std::nullopt;
    a.bitsParada = partes[3].trimmed();
    if (a.bitsParada != u"1" && a.bitsParada != u"1.5" && a.bitsParada != u"2")
        return std::nullopt;
    return a;
}

} // namespace kuz::platform
