/*
 * Collects the bytes of a serial port into frames by time alone. Received bytes gather in a
 * buffer, the first of them starts a timer, and when it runs out the buffer goes to alRecibir;
 * port errors go to alError as text. open() finds the device by its number and passes it to
 * openDevice(), which starts from close().
 */
#include "platform/serial/LectorTramas.h"

#include "platform/serial/SerialPorts.h"

#include <QSerialPort>
#include <QTimer>

namespace kuz::platform {

struct LectorTramas::Impl
{
    QSerialPort puerto;
    QTimer espera;
    QByteArray recibido;
};

LectorTramas::LectorTramas(QObject *parent)
    : QObject(parent)
    , m(std::make_unique<Impl>())
{
    m->espera.setSingleShot(true);
    connect(&m->puerto, &QSerialPort::readyRead, this, [this] {
        m->recibido += m->puerto.readAll();
        // A running timer is not restarted, so the wait counts from the first byte: with 1000 ms,
        // bytes at 0, 300 and 900 ms make one frame and one at 1100 ms begins the next.
        if (!m->espera.isActive())
            m->espera.start(esperaMs);
    });
    connect(&m->espera, &QTimer::timeout, this, [this] {
        m->recibido += m->puerto.readAll();
        // The buffer is emptied before the callback runs, so bytes already handed over cannot come
        // again in the next frame.
        const QByteArray trama = std::exchange(m->recibido, QByteArray());
        if (!trama.isEmpty() && alRecibir)
            alRecibir(trama);
    });
    connect(&m->puerto, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
        if (e == QSerialPort::NoError || e == QSerialPort::TimeoutError)
            return;
        const QString texto = e == QSerialPort::ResourceError
            ? QStringLiteral("Error o suceso desconocido")
            : e == QSerialPort::ReadError  ? QStringLiteral("Buffer de recepción lleno")
            : e == QSerialPort::WriteError ? QStringLiteral("Buffer de transmisión lleno")
                                           : QStringLiteral("Error o suceso desconocido");
        if (alError)
            alError(texto);
    });
}

LectorTramas::~LectorTramas() = default;

Status LectorTramas::open(const QString &iniPath, int puerto, const QString &ajustes)
{
    const auto device = SerialPorts(iniPath).dispositivo(puerto);
    if (!device.ok())
        return Status::failureOf(device);
    return openDevice(*device, ajustes);
}

Status LectorTramas::openDevice(const QString &device, const QString &ajustes)
{
    // Closing first drops the bytes of an earlier port; a call that fails afterwards leaves the
    // reader closed.
    close();
    const auto a = SerialPorts::leeAjustes(ajustes);
    if (!a)
        return Status::failure(QStringLiteral("Ajustes de puerto no válidos: %1").arg(ajustes));
    m->puerto.setPortName(device);
    if (!m->puerto.open(QIODevice::ReadOnly))
        return Status::failure(
            QStringLiteral("No se puede abrir %1: %2").arg(device, m->puerto.errorString()));
    if (!SerialPorts::aplicaAjustes(m->puerto, *a)) {
        m->puerto.close();
        return Status::failure(QStringLiteral("El puerto %1 no admite %2").arg(device, ajustes));
    }
    return {};
}

void LectorTramas::close()
{
    // Without the stop, a wait begun on this port could run out after a reopening and cut a new
    // frame short.
    m->espera.stop();
    m->recibido.clear();
    if (m->puerto.isOpen())
        m->puerto.close();
}

bool LectorTramas::isOpen() const
{
    return m->puerto.isOpen();
}

} // namespace kuz::platform
