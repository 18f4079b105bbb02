#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"

#include <QDate>
#include <QString>

namespace kuz::data {

using platform::Importe;
using platform::Result;

// Installation-wide readers: the super-user code and the establishment's name of the
// configuration row, the chain's hotels, the cloud-PMS concepts and two day totals of the
// closing.

// The typed code is the super-user code. Configuracion.PwdSuperUSer holds a salted hash of the
// code's decimal text (no leading zeros, so 0123 is 123); an empty column, a missing row and
// any failure answer false.
bool EsClaveSuperUsuario(int codigo);
// The code as typed on a keypad: anything but a whole number from 0 to 2^31 - 1 is wrong.
bool EsClaveSuperUsuario(const QString &tecleado);
// The value to store in Configuracion.PwdSuperUSer for a super-user code.
QString ClaveSuperUsuarioParaGuardar(int codigo);

Result<QString> NombreHotel();
Result<QString> NombreHotelPorCodigo(const QString &codigoHotel);
Result<QString> CodigoHotelPorNombre(const QString &nombreHotel);
Result<QString> IdConceptoPMS(const QString &nombreConcepto);

// Operations of a kind logged in a department on a day (fails above 32767).
Result<int> CuentaOperacionesDia(int departamento, const QString &operacion, const QDate &fecha);
// The day's stock-movement cost of a department; 0 without movements.
Result<Importe> CosteEntradasSalidasDia(int departamento, const QDate &fecha);

} // namespace kuz::data
