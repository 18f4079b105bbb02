// The board-service window's room card reader on the serial port.
#include "charging/frmDesa.h"

#include "charging/LectorSerieSalas.h"
#include "common/Avisos.h"
#include "dialogs/ErrorPuertoSerie.h"
#include "platform/serial/EventoPuerto.h"
#include "platform/serial/LectorTramas.h"
#include "terminal/AvisoPrueba.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

namespace kuz::charging {

using platform::LectorTramas;
using platform::Status;

void frmDesa::creaLectorSerie()
{
    txtZoom = new platform::TextField(QStringLiteral("txtZoom"), this);
    txtZoom->hide();
    MSComm1 = new LectorTramas(this);
    MSComm1->setObjectName(QStringLiteral("MSComm1"));
    // The frame is read once the reader has been quiet for a moment, without holding the window.
    MSComm1->alRecibir = [this](const QByteArray &trama) {
        MSComm1_OnComm(platform::EventoPuerto::Recepcion, trama);
    };
    // Linux tells a port's errors by no event number of the table: each is an unknown one.
    MSComm1->alError
        = [this](const QString &) { MSComm1_OnComm(platform::EventoPuerto::Desconocido); };
    // The port is the window's while it is open.
    connect(this, &QDialog::finished, MSComm1, &LectorTramas::close);
}

void frmDesa::abreLectorSerie()
{
    if (!terminal::encendido(terminal::Param.lLectorTarjetaSerie))
        return;
    m_tarjetas.longHab = m_lector.ajustes().longHab;
    const QString dado = terminal::Param.lPuertoSalto.trimmed();
    const Status st = hotel::AbreLectorSalto(*MSComm1);
    if (!st.ok()) {
        // The window works without the reader: rooms are typed or looked up.
        qWarning("Lector de tarjetas de habitación: %s", qUtf8Printable(st.error()));
        common::MuestraAviso(
            QStringLiteral("No se puede abrir el puerto del lector de tarjetas ") + dado,
            QStringLiteral("Lector de Tarjetas"), QStringLiteral("Falso"));
        return;
    }
    terminal::AvisoPrueba(QStringLiteral("abierto"));
}

void frmDesa::MSComm1_OnComm(int evento, const QByteArray &trama)
{
    if (evento == platform::EventoPuerto::Recepcion)
        txtZoom->setText(QString::fromLatin1(trama));
    const LecturaSerieSala l = AtiendeTramaSala(evento, trama, m_tarjetas);
    txtZoom->clear();
    if (m_tarjetas.longHab != m_lector.ajustes().longHab) {
        // One room length for both readers, as the last card's settings give it.
        hotel::AjustesTeclado a = m_lector.ajustes();
        a.longHab = m_tarjetas.longHab;
        m_lector = hotel::LectorTecladoHabitacion(m_lector.lectura(), a);
    }
    if (!l.aviso.isEmpty())
        common::MuestraAviso(
            l.aviso, QStringLiteral("Lector de Tarjetas"), QStringLiteral("Falso"));
    if (l.habitacion)
        cHabitación->setText(*l.habitacion);
    if (!l.error.isEmpty() && dialogs::PreguntaErrorPuerto(l.error))
        MSComm1->close();
}

} // namespace kuz::charging
