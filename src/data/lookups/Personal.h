#pragma once

#include "platform/core/Result.h"

#include <QString>
#include <QVariant>

#include <vector>

namespace kuz::data {

using platform::Result;

// Staff identity, password and rights, read from Personal and TarjetasCamarero at every call.
// The department taken by many of these is the caller's and is not consulted: staff records
// hold for every department. Database failures and empty values that cannot be read go back
// to the caller as failures.

// Identity. The readers that take the code as any value end at once with "" when it does not
// read as a number.
Result<QString> DevuelveCamareroTarjeta(int departamento, int tarjeta);
Result<QString> ValidaCamarero(const QVariant &codigo, int departamento);
Result<QString> NombreCamarero(const QVariant &codigo, int departamento);
Result<QString> ControlPresenciaCamarero(const QVariant &codigo, int departamento);
Result<QString> TarjetasDeCamarero(int departamento, int codigo);
Result<QString> CobroBloqueaCamarero(int departamento, int codigo);
// Whether the terminal's payment lock (lVornisk) bars waiter `camarero` from payment method
// `formaPago`: a waiter with the lock and that code in his list. A failed read bars nothing, as
// the payment keys always did.
bool FormaPagoBloqueada(int departamento, int camarero, int formaPago);

// Passwords are kept as salted hashes and only ever checked.
// True when the person has a password set. A failed read answers true, so that the caller
// asks for the password and the check then refuses: a broken read never lets anyone in.
bool TieneClave(int codigo);
inline bool TieneClave(int codigo, int /*departamento*/)
{
    return TieneClave(codigo);
}
// True only when the person has a password and `clave` is exactly it (case and blanks count).
// Any failure answers false.
bool CompruebaClave(int codigo, const QString &clave);
// The value to store in Personal.Clave for a typed password: Null for an empty or blank one
// (no password), else its salted hash.
QVariant ClaveParaGuardar(const QString &clave);

// The staff whom an area of the main menu admits, by IdCodPersonal: "Productos" those with
// ManteProductos, "Estadistica" those with Mantenimiento or PermiteListados, any other area
// those with Mantenimiento.
struct PersonaArea
{
    int IdCodPersonal = 0;
    QString Nombre;
};
Result<std::vector<PersonaArea>> PersonalDelArea(const QString &area);
// Every row of Personal, by IdCodPersonal.
Result<std::vector<PersonaArea>> TodoElPersonal();

// Rights: one flag column of the person's row each.
Result<bool> EsAdministrador(int codigo, int departamento);
Result<bool> TieneBloqueoTraspasoLineas(int codigo);
// True when the person may not move a table to another department; an empty column bars nothing.
// The department is the caller's and is not consulted.
Result<bool> TienePermisoCambioDpto(int departamento, int codigo);
Result<bool> TieneBloqueoPropinas(int codigo);
Result<bool> TienePermisoVerTodosTickets(int codigo, int departamento);
Result<bool> TieneBloqueoModificarArticulos(int codigo, int departamento);
Result<bool> TienePermisoInvitar(int codigo, int departamento);
Result<bool> TieneBloqueoAnularLineas(int departamento, int codigo);
Result<bool> TieneBloqueoPrefactura(int departamento, int codigo);
Result<bool> TieneBloqueoCopiaTicket(int departamento, int codigo);
// True means the person may NOT cancel by hand (the column is a bar despite the name).
Result<bool> TienePermisoAnular(int codigo, int departamento);
Result<bool> TienePermisoCambioTarifa(int departamento, int codigo);
Result<bool> EsSoloLectura(int codigo, int departamento);
Result<bool> TieneBloqueoCierreTicketCero(int codigo, int departamento);
// Negations of the closing bars; a person without a row gets no closing.
Result<bool> TienePermisoX(int departamento, int codigo);
Result<bool> TienePermisoZ(int departamento, int codigo);
Result<bool> TieneBloqueoCobro(int departamento, int codigo);
Result<bool> TieneBloqueoCajonManual(int departamento, int codigo);

// The staff who serve a department (Personal_Departamentos), by IdCodPersonal.
Result<std::vector<PersonaArea>> PersonalDelDepartamento(int departamento);

} // namespace kuz::data
