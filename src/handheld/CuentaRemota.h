#pragma once

#include "handheld/PdaServer.h"

#include <QString>

#include <functional>

// A handheld's bill ("T"): the frame's table printed at this terminal in the layout its switches
// choose, answered only once the layout printed it.
namespace kuz::handheld {

// The layouts of a handheld's bill, first match wins.
enum class MaquetaRemota { Antiguo, PreTicket, LaserPDA, PDA, Nuevo, Estandar };
struct EleccionRemota
{
    MaquetaRemota maqueta = MaquetaRemota::Estandar;
    bool continuo = true;
};
// By lQuensa, lTicketComp, the loaded profile's page length, lLaser and ListarTiquetNuevo.
EleccionRemota EligeMaquetaRemota(int nImpLineas);
QString NombreMaquetaRemota(MaquetaRemota m);

// The customer-club dialog on the table the bill is for; by default its placeholder notice.
using ClubRemoto = std::function<void(int departamento, const QString &mesa)>;
void EstableceClubRemoto(ClubRemoto club);

// The "T" command. `lNifPantalla` is the sales screen's tax-number flag: switched on by lNif,
// never off, and handed to the layout; `noImpresion` its no-printing toggle, for the text
// bill of a paged receipt printer. The currency, numbers, copy flag and printer profile it sets
// are the calling thread's own (a worker's, away from the screen's), and so is the page-printer
// switch while a LaserDelHilo lives; the club's window is shown at the windows.
RespuestaPDA CuentaRemota(const CabeceraPDA &c, bool &lNifPantalla, bool noImpresion = false);

} // namespace kuz::handheld
