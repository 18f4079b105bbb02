#pragma once

#include "platform/core/Result.h"

#include <QString>

// The countries of the customers: PAISES holds their names and two-letter codes, Clientes.Pais
// the name chosen for a customer.
namespace kuz::customers {

// The CODISO2 of the country named `nombre`; "ES" for a name PAISES does not know (also
// "< Sin Asignar >" and the empty text).
platform::Result<QString> DevuelveCodigoPais(const QString &nombre);
// The stored country of customer `idCliente`; "ESPAÑA" when the customer has no row or no
// country.
platform::Result<QString> DevuelvePaisCliente(int idCliente);

} // namespace kuz::customers
