#pragma once

#include "data/catalogo/Catalogo.h"
#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>

// The payment methods of a department as the payment-method window keeps them.
namespace kuz::data {

// One method as its card holds it, every value already read from its box.
struct FichaFormaPago
{
    int departamento = 0;
    int codigo = 0;
    QString descripcion;
    QString codigoFront;
    int tipo = 0;
    bool imagen = false;
    int copias = 0;
    bool esTicket = false;
    platform::Importe importeTicket;
    bool noActuFront = false;
    bool desvioRuta = false;
    QString rutaInput, rutaOutput, rutaPara;
    bool tipoSociedad = false;
    QString rutaImagen;
    bool piePagina = false;
    bool desvioPMSSQL = false;
    QString codigoHotel;
    bool noAbrirCajon = false;
    bool pideCheque = false;
    // The cloud PMS's payment code and name, both kept as text.
    QString codigoCloud;
    QString nombreCloud;
    bool desvioConcepto = false;
    QString idConcepto;
    bool allInclusive = false;
};

// The list of a department's methods, by code.
QString ConsultaFormasPago();

// Creates the method (Alta; credit and transfer flags 0) or rewrites the one of its department
// and code (Modificacion; the credit and transfer flags kept). A refused statement comes back as
// its message and "Error: " + its number, and is left in `fallo`.
platform::Status GuardaFormaPago(platform::Db &db, const FichaFormaPago &ficha, ModoFicha modo,
    platform::DbError *fallo = nullptr);

// Deletes the method of the department, unless the day's lines (Tira) or an open table hold it
// in their method or one of their five payment slots: then a notice and nothing written.
platform::Status EliminaFormaPago(
    platform::Db &db, int departamento, int codigo, platform::DbError *fallo = nullptr);

} // namespace kuz::data
