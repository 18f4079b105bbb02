#include "data/cierre/CierreMesa.h"

#include "data/tira/Numeracion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

// The parts of the close's types that every caller shares: the values a close leaves and the
// series its number takes.
namespace kuz::data {

using platform::Db;
using platform::Result;

void EstadoCierre::aplica() const
{
    kuz::terminal::nTiquetActual = nTiquetActual;
    kuz::terminal::nAlbaranActual = nAlbaranActual;
    kuz::terminal::nAlbaran = nAlbaran;
    kuz::terminal::lEsAlbaran = lEsAlbaran;
    kuz::terminal::cSerieTicket = cSerieTicket;
}

Result<QString> SerieTiquetNuevo(Db &db, int departamento)
{
    // A registered invoice is known by its series and number.
    if (terminal::Param.PreFactura != QLatin1String("0")
        || terminal::Param.lActivadoConexionVeriFactu != 0)
        return DevuelveSerieFS(db, departamento);
    return QString();
}

} // namespace kuz::data
