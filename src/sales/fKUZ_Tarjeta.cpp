// The sales screen's serial waiter card reader.
#include "sales/fKUZ.h"

#include "dialogs/ErrorPuertoSerie.h"
#include "platform/serial/LectorTramas.h"
#include "sales/TarjetaCamarero.h"
#include "terminal/ConfigFile.h"
#include "terminal/TerminalParams.h"

namespace kuz::sales {

using namespace platform;

void fKUZ::conectaTarjeta()
{
    MSComm2 = new LectorTramas(this);
    MSComm2->setObjectName(QStringLiteral("MSComm2"));
    MSComm2->alRecibir = [this](const QByteArray &trama) {
        RecibeTarjetaCamarero(EventoPuerto::Recepcion, trama);
    };
    // Linux tells a port's errors by no event number of the table: each is an unknown one, and
    // what the reader had gathered still comes as its own frame.
    MSComm2->alError
        = [this](const QString &) { RecibeTarjetaCamarero(EventoPuerto::Desconocido); };
}

void fKUZ::abreLectorCamarero()
{
    MSComm2->close();
    bool ok = false;
    const int puerto = terminal::Param.lPuertoLector.trimmed().toInt(&ok);
    // A port that does not open leaves the reader deaf; the keypad and the prompt still work.
    if (const Status st = MSComm2->open(
            terminal::rutaOrbanzaIni(), ok ? puerto : 0, terminal::Param.lConfigPuertoLector);
        !st.ok())
        qWarning("Lector de tarjetas de camarero: %s", qPrintable(st.error()));
}

void fKUZ::RecibeTarjetaCamarero(int evento, const QByteArray &trama)
{
    const LecturaTarjetaCamarero lectura = AtiendeTarjetaCamarero(evento, trama);
    // The waiter check of cCamarero alone signs a card on: no password is asked.
    if (lectura.camarero)
        cCamarero->setCaption(*lectura.camarero);
    if (!lectura.error.isEmpty() && dialogs::PreguntaErrorPuerto(lectura.error))
        MSComm2->close();
}

} // namespace kuz::sales
