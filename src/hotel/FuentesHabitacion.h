#pragma once

#include "hotel/DesvioPMS.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>
#include <QStringList>
#include <QVariantHash>

#include <memory>
#include <optional>

// Where the room readers find a room: the hotel database's folio list, the front office's room
// file LobHabit, or the room cache PMS_LOBHABIT. Each source answers the first record of the room
// (in HABITACION order, or the first folio by type), with every field by its upper-case name.
namespace kuz::hotel {

// A failure's code: a field the reader needs is missing, or the room file is out of reach.
inline const QString kFalloCampo = QStringLiteral("campo");
inline const QString kFalloRed = QStringLiteral("E_FAIL");
inline const QString kFalloSinRuta = QStringLiteral("sin ruta"); // no room file is configured
inline const QString kFaltaCampo = QStringLiteral("Falta campo en la base de datos");

// A record's fields by upper-case name; a field the source lacks is absent, an empty one Null.
using FichaHabitacion = QVariantHash;

// How the room file compares the typed room with its HABITACION field.
enum class ComparaHabitacion {
    ComoTecleada, // trailing blanks do not count, leading ones do
    Recortada, // blanks around both do not count
    Ajustada, // the room trimmed and fitted to the field's 4 characters (20501 is 2050)
};

class FuenteHabitaciones
{
public:
    virtual ~FuenteHabitaciones() = default;
    // The room's first record (of the occupied ones when `soloOcupadas`), nullopt when none. A
    // field of `campos` that the source lacks fails with kFalloCampo.
    virtual platform::Result<std::optional<FichaHabitacion>> primera(
        const QString &habitacion, const QStringList &campos, bool soloOcupadas = false)
        = 0;
};

// The hotel database's dbo.fn_tabla_lista_folio (or its _externo twin) for `codigoHotel`: the
// first folio that is not 'I' by FK_TIPO_FOLIO. Only on PostgreSQL; elsewhere it fails with
// kSQLNecesitaPostgreSQL.
std::unique_ptr<FuenteHabitaciones> FuenteHotelSQL(
    platform::Db &db, const QString &codigoHotel, bool externo);
// The hotel database as the diversion of the payment in hand asks.
std::unique_ptr<FuenteHabitaciones> FuenteHotelSQL(platform::Db &db, const Desvio &desvio);
// The room cache, the room compared trimmed or as typed.
std::unique_ptr<FuenteHabitaciones> FuenteCache(platform::Db &db, bool recortada);
// The room file named by `ruta` (Windows-style, cFrontInput), deleted records left out.
std::unique_ptr<FuenteHabitaciones> FuenteFichero(const QString &ruta, ComparaHabitacion compara);

// Helpers over a record.
bool Ocupada(const FichaHabitacion &ficha);
QString Texto(const FichaHabitacion &ficha, const char *campo);
// A number field; 0 when empty.
double Numero(const FichaHabitacion &ficha, const char *campo);
bool EsNulo(const FichaHabitacion &ficha, const char *campo);
// A number as the answers write it: no decimals when whole.
QString TextoNumero(double valor);

} // namespace kuz::hotel
