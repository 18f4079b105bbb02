#pragma once

#include "platform/serial/LectorTramas.h"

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

// Opens `lector` on the room card reader's port: lPuertoSalto through [PuertosSerie], at
// lConfigPuertoSalto, or "9600,n,8,1" while the terminal gives none ("0" or empty).
platform::Status AbreLectorSalto(platform::LectorTramas &lector);

// The longest room a charge can keep (TiraAbierta.Habitacion).
inline constexpr int kLargoMaximoHabitacion = 20;

// How a reader that types like a keyboard marks the room in the keys it sends.
enum class LecturaTeclado {
    // Ended by the first character of the end setting or by Enter; the room is cut from the
    // second key collected, the first being the card's start character.
    Delimitada,
    // Start and end given as decimal character codes; Enter is collected like any other key;
    // the room begins `posicion` characters after the first start character.
    Codificada,
    // No end key: every key but Enter is kept, and the room is the keys 9 to 18.
    Velmora,
};

// The frame settings of a keyboard reader: ChrInicioCadena, ChrFinCadena and LongHab of the
// department's or the configuration's row, and lPosicionInicioHab.
struct AjustesTeclado
{
    QString inicio;
    QString fin;
    int longHab = 0;
    int posicion = 1;
};

// The settings row of the keyboard readers: the Departamentos row of `dpto` when
// `porDepartamento`, else the first Configuracion row. None when the row is missing or any of
// the three columns is null or empty. `posicion` is left at 1 for the caller to set.
platform::Result<std::optional<AjustesTeclado>> CargaAjustesTeclado(bool porDepartamento, int dpto);

// Whether `a` lets `lectura` cut a room: a length above 0, and the end (and, for the coded
// reading, the start) as the reading takes them. The Velmora reading needs none.
bool LecturaConfigurada(LecturaTeclado lectura, const AjustesTeclado &a);
// Whether key `c` ends the frame; never when the settings are not enough.
bool EsFinDeTrama(LecturaTeclado lectura, const AjustesTeclado &a, QChar c);
// The room in the keys collected before the end key (for the Velmora reading, every key kept);
// none when the settings are not enough.
std::optional<QString> HabitacionDeTeclas(
    LecturaTeclado lectura, const AjustesTeclado &a, const QString &teclas);

// The keys of one reader as they arrive: collected until the end key, then cut.
class LectorTecladoHabitacion
{
public:
    LectorTecladoHabitacion(LecturaTeclado lectura, AjustesTeclado a);

    bool activo() const { return LecturaConfigurada(m_lectura, m_a); }
    LecturaTeclado lectura() const { return m_lectura; }
    const AjustesTeclado &ajustes() const { return m_a; }
    // One key. The room once the key ends a frame (the keys collected are then emptied); keys
    // are not collected while the reader is not active.
    std::optional<QString> tecla(QChar c);
    // The keys collected since the last completed frame.
    const QString &recogido() const { return m_recogido; }
    void vacia() { m_recogido.clear(); }

private:
    LecturaTeclado m_lectura;
    AjustesTeclado m_a;
    QString m_recogido;
};

} // namespace kuz::hotel
