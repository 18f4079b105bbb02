#pragma once

#include "platform/core/Result.h"

#include <QDate>
#include <QString>

#include <array>

// The hotel's concept codes, currencies and VAT bands of a department, read at every call. A
// department, hotel or shift without a row gives each reader's empty answer; a database error
// is a failure. A Null code reads as "".
namespace kuz::data {

using platform::Result;

// The department's concept code of the shift: Codigo_FrontM, _T or _N by the first letter of
// the trimmed shift name; "" for a blank or another shift.
Result<QString> CodigoFrontTurno(int idDepartamento, const QString &turno);
// The segment's concept of the shift (CONCEPTO_M, _T or _N of Tipos_Segmento); 0 when none.
Result<int> ConceptoSegmentoTurno(int idDepartamento, const QString &turno, int segmento);
// "<Sin Asignar>" when the department has no row or no value.
Result<QString> ConceptoTrevenqueDpto(int idDepartamento);
Result<QString> CodigoFrontTipsDpto(int idDepartamento);
Result<QString> CodigoFrontDonativoDpto(int idDepartamento);
Result<bool> NoDesglosaCBODpto(int idDepartamento);

// The food, drink and other concepts of the department for the configured hotel, in one read;
// and per shift for `codigoHotel`.
Result<std::array<QString, 3>> ConceptosHotelDpto(int idDepartamento);
Result<std::array<QString, 3>> ConceptosHotelTurnoHotel(
    const QString &codigoHotel, const QString &turno, int idDepartamento);

// The food, drink or other concept of the department for the configured hotel: food when
// `comida` is not 0, else drink when `bebida` is not 0, else other (`otros` is not looked at).
Result<QString> ConceptoHotelDpto(int idDepartamento, double comida, double bebida, double otros);
// The same per shift, for the configured hotel or for `codigoHotel`.
Result<QString> ConceptoHotelTurno(
    const QString &turno, int idDepartamento, double comida, double bebida, double otros);
Result<QString> ConceptoHotelTurnoHotel(const QString &codigoHotel, const QString &turno,
    int idDepartamento, double comida, double bebida, double otros);
// The tips concept of the shift for `codigoHotel`.
Result<QString> ConceptoTipsTurnoHotel(
    const QString &codigoHotel, const QString &turno, int idDepartamento);
inline Result<QString> ConceptoTipsTurno(
    const QString &codigoHotel, const QString &turno, int idDepartamento)
{
    return ConceptoTipsTurnoHotel(codigoHotel, turno, idDepartamento);
}

// The currency of a posting with VAT included: MonedaDestino, else Moneda; "" when the
// department has no row or neither is set (each caller replaces it as it needs).
Result<QString> MonedaDestinoDpto(int idDepartamento);
inline Result<QString> MonedaFrontDpto(int idDepartamento)
{
    return MonedaDestinoDpto(idDepartamento);
}

// The VAT rate in percent of the department's band in force on `fecha`: the latest band that
// starts on or before it (its end takes no part); 0 when none. The hotel code is not used.
Result<double> IvaDptoFecha(const QString &codigoHotel, int idDepartamento, const QDate &fecha);

} // namespace kuz::data
