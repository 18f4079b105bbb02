#pragma once

#include "platform/core/Result.h"
#include "printing/TrabajoTexto.h"
#include "terminal/Reinicios.h"

#include <QString>

#include <array>
#include <optional>

// The block nearly every ticket begins with: the department's detail lines, the profile's
// header lines, the customer and the company's tax number and address. Text tickets get it in
// their job; with lLaser on, most of it goes to the current page printer (ObjImpresion).
namespace kuz::printing {

// The customer typed for the ticket by the customer dialogs; idCliente is the chosen
// Clientes row, 0 for none.
struct DatosCliente
{
    QString nombre;
    QString direccion;
    QString cpostal;
    QString poblacion;
    QString nif;
    QString pais;
    int idCliente = 0;
};

// The customer of the ticket or invoice being issued, as the customer and loyalty-card dialogs
// last left it; its id is nIdClienteTicket. The texts keep their values until a dialog replaces
// them.
inline DatosCliente clienteTicket;

// The detail lines of the last department loaded on the calling thread, already evaluated (they
// may carry printer codes); kept between calls. A handheld's bill on a worker loads its own, so
// the screen's bill of another department never prints or loses them halfway.
inline thread_local std::array<QString, 6> cDetalleCabecera;

// Loads the six detail lines of `idDepartamento` when it prints them (true). A department that
// does not print them empties them (false); an unknown one leaves them as they are (false).
platform::Result<bool> CargaDetalleCabecera(int idDepartamento);

// The Clientes row `idCliente`, its Null columns as empty texts; nothing when there is none.
platform::Result<std::optional<DatosCliente>> LeeClienteCabecera(int idCliente);

class DispositivoPagina;

// The detail lines loaded last: in the job between two 52-byte rules, an empty one as a blank;
// on the page from the current point, an empty one taking no room.
void EscribeDetalleCabecera(TrabajoTexto &trabajo);
void DibujaDetalleCabecera(DispositivoPagina &dispositivo);

// What the caller hands the header block.
struct PeticionCabecera
{
    // The department on the sales screen: its detail lines are printed, whatever the
    // ticket's own department.
    int departamento = 0;
    bool lImprimeNif = false; // the company block
    bool lRollo = true; // a continuous-roll profile: the roll wording of the company block
    // The caller asks for the customer block in the job. The page form also draws it for this
    // flag and clears it afterwards, drawn or not.
    bool lDatosCliente = false;
    // The charging dialog's customer-data box is ticked (page form only).
    bool casillaCliente = false;
    // The typed customer and the ticket's customer id. The page form clears the id once it has
    // looked it up; the job form trims the typed texts it writes.
    DatosCliente cliente;
};

// Writes the header block into `trabajo` (lLaser "0") or, for the page form, onto ObjImpresion
// with the few lines the page form still sends to the job. A database failure, or a page form
// with no page printer open, comes back as a failure.
platform::Status EscribeCabecera(TrabajoTexto &trabajo, PeticionCabecera &peticion);

// The header block drawn on the page printer `dispositivo` from its current point, whatever
// lLaser says, for the page layouts: detail lines (an empty one leaves a blank line), the
// profile's header lines in their own font size (lTamañoLetraLaserCabecera, bold), the customer
// block and the company block. Nothing goes to a text job. The caller has set the font face; the
// block leaves the font at lTamañoLetraLaser, not bold. The customer block is asked for as in
// EscribeCabecera's page form (the id, the charging dialog's box, lDatosCliente); the flag is
// cleared only with lLaser on. A database failure comes back as a failure.
platform::Status DibujaCabeceraLaser(DispositivoPagina &dispositivo, PeticionCabecera &peticion);

// Start-up state: the detail lines and the ticket's customer empty.
void ReiniciaCabeceraTicket();
inline const terminal::Reinicio reinicioCabeceraTicket { QStringLiteral("printing/CabeceraTicket"),
    &ReiniciaCabeceraTicket };

} // namespace kuz::printing
