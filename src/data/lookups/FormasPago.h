#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"

#include <QString>

#include <array>

namespace kuz::data {

using platform::Importe;
using platform::Result;

// Payment methods of a department (Formas_Pago), one property per call. A method is the pair
// (department, code); most readers take the code first, the two front-office code readers
// take the department first.

enum TipoPago { Efectivo = 0, Tarjeta = 1, Habitacion = 2, Invitacion = 3, Descuentos = 4 };

Result<int> TipoFormaPago(int idCodFormaPago, int idDepartamento);
Result<QString> DescripcionFormaPago(int idCodFormaPago, int idDepartamento);
Result<QString> DescFormaPago(int idCodFormaPago, int idDepartamento);
Result<QString> CodigoFrontFormaPago(int idDepartamento, int idCodFormaPago);
Result<QString> CodigoPMSCloudFormaPago(int idDepartamento, int idCodFormaPago);
Result<int> IdFolioPMSCloudFormaPago(int idCodFormaPago, int idDepartamento);
Result<Importe> ImporteTicketFormaPago(int idCodFormaPago, int idDepartamento);
Result<bool> EsFormaPagoCredito(int idCodFormaPago, int idDepartamento);
Result<int> CopiasFormaPago(int idCodFormaPago, int idDepartamento);
// The same, a Null count read as a method without a row (-1).
Result<int> CopiasFormaPagoONula(int idCodFormaPago, int idDepartamento);
// True for a method that does not exist: nothing unknown is posted to the front office.
Result<bool> NoActuFrontFormaPago(int idCodFormaPago, int idDepartamento);
Result<bool> FormaPagoImprimePie(int idCodFormaPago, int idDepartamento);
Result<bool> EsFormaPagoSociedad(int idCodFormaPago, int idDepartamento);
Result<bool> NoAbrirCajonFormaPago(int idCodFormaPago, int idDepartamento);
Result<bool> PideCodigoChequeFormaPago(int idCodFormaPago, int idDepartamento);
Result<bool> PideClienteCobroFormaPago(int idCodFormaPago, int idDepartamento);

// The department's first cash method, 0 when it has none.
Result<int> FormaPagoEfectivo(int idDepartamento);

struct FormaPagoDefecto
{
    int idCodFormaPago = 0;
    QString descripcion;
    // The method is a room charge (the department has no cash method): the caller readies
    // its first payment row for a room.
    bool habitacion = false;
};
// The first cash method, else the first room-charge method, else (0, "").
Result<FormaPagoDefecto> FormaPagoPorDefecto(int idDepartamento);

// The department's method with that description; 1 when none has it.
Result<int> IdFormaPagoDescripcionDpto(const QString &descripcion, int idDepartamento);
// The first method of any department with that description; 0 when none has it.
Result<int> IdFormaPagoDescripcion(const QString &descripcion);

// A department's invitation methods as the listings hold them: five places, -1 where none.
using CodigosInvita = std::array<int, 5>;
// The codes of the department's invitation methods (Tipo Invitacion), lowest first, in places
// 0 to 2; a fourth and further method is left out, places 3 and 4 always hold -1.
Result<CodigosInvita> DevuelveCodInvita(int idDepartamento);
// The method's name as stored, blanks kept (a Null one reads empty); the code's digits ("12",
// "-1") when the department has no such method.
Result<QString> DevuelveTipoInvitacion(int idDepartamento, int idCodFormaPago);

} // namespace kuz::data
