#pragma once

#include "platform/core/Result.h"

#include <QString>

#include <optional>

// The room key-card frame, as every reader of room cards in the program cuts it: serial readers
// (the charging window, the board control) and readers that type like a keyboard.
namespace kuz::hotel {

// What the first configuration row (or a department's row) says of the frame.
struct ConfigLectorTarjetas
{
    int longHab = 0; // LongHab: characters of the room
    QString chrInicioCadena; // ChrInicioCadena: the start character's code, decimal text
    QString chrFinCadena; // ChrFinCadena
    int chrInicioTarjCamarero = 0; // ChrInicioTarjCamarero: where a DRAVIK room starts, from 1
};

// Reads the values of reader kind `tipo` from the first Configuracion row into `c`: "SALTO"
// LongHab and the start and end characters, "DRAVIK" LongHab and ChrInicioTarjCamarero, other
// kinds nothing. A null column leaves the value `c` held.
platform::Status CargaConfigLectorTarjetas(const QString &tipo, ConfigLectorTarjetas &c);

// The room of a serial frame of reader kind `tipo`: "SALTO" the LongHab characters from the
// second one, "DRAVIK" the LongHab characters from position ChrInicioTarjCamarero; any other
// kind none (the empty text). A frame shorter than asked gives what there is.
QString HabitacionDeTramaSerie(
    const QString &trama, const QString &tipo, const ConfigLectorTarjetas &c);

// A reader that types like a keyboard: characters are collected until the end character (for
// the default kind also Enter) and then the room is cut. Used only when both character codes
// and LongHab are set.
class LectorTecladoHabitacion
{
public:
    // `dravik`: the room starts `posicionInicio` characters after the first start character;
    // otherwise at the second character collected.
    LectorTecladoHabitacion(ConfigLectorTarjetas c, bool dravik, int posicionInicio);

    bool activo() const;
    // One typed character; the room once the frame is complete.
    std::optional<QString> tecla(QChar c);

private:
    ConfigLectorTarjetas m_c;
    bool m_dravik = false;
    int m_posicion = 1;
    QString m_recogido;
    std::optional<QChar> m_inicio, m_fin;
};

} // namespace kuz::hotel
