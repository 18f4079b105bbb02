#pragma once

#include <QByteArray>
#include <QString>

// The hotel's key-card encoder, asked over HTTP on the site's network to read the key card
// placed on it.
namespace kuz::hotel {

// What the encoder answered to one read request.
struct LecturaCodificador
{
    enum class Resultado {
        SinComunicacion, // no answer, a status other than 200, or a reply that cannot be read
        Error, // the encoder reports a failure: `mensaje`
        Leida, // result code "13": the card's `habitacion`
        Otra, // any other result code: `informacion` and `habitacion`
    };
    Resultado resultado = Resultado::SinComunicacion;
    QString mensaje;
    QString rc;
    QString habitacion;
    QString informacion;
};

// The encoder interface's address for the setting `host` or `host:port` (8002 when no port is
// given); empty when the setting names no host ("", "0") or is not one.
QString DireccionCodificador(const QString &host);

// The read request's body, written literally: the encoder reads the XML as it stands, not
// percent-encoded.
QByteArray PeticionLecturaTarjeta();

// The reply to a read request that came with status 200.
LecturaCodificador InterpretaLecturaTarjeta(const QByteArray &cuerpo);

// One read request to the encoder of the terminal's settings, awaited at most its time-out.
// From the window thread the request runs on a thread of its own while the window goes on
// painting; what the user types meanwhile is not taken.
LecturaCodificador InterfazVingCard();

} // namespace kuz::hotel
