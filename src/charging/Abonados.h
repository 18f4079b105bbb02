#pragma once

#include "charging/cierre/CierreMesa.h"
#include "data/tira/ClaveDocumento.h"
#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>

#include <functional>
#include <vector>

// The subscriber card at the close: the menu scheme counts the subscriber menus bought and gives
// one free at ten; the price scheme credits a percentage of the ticket, expiring three months
// later. Every edit of a subscriber is one atomic statement, so that terminals closing at the
// same time for one subscriber add up.
namespace kuz::charging {

using platform::Db;
using platform::Importe;
using platform::Result;
using platform::Status;

constexpr int kMenusGratis = 10;

// True when the subscriber existed; otherwise it is registered with its number only.
Result<bool> CompruebaAbonado(Db &db, int idAbonado);
Result<int> MenusAbonado(Db &db, int idAbonado);
// Oferta_Porcentaje of the subscriber's first offer; 0 when none.
Result<double> PorcentajeOfertaAbonado(Db &db, int idAbonado);
Result<bool> EsMenuAbonado(Db &db, int idCategoria, int idProducto);
// MenusTotal and TotalAcumulado + menus, and one movement with those points and ticket 0.
Status AcumulaMenusAbonado(Db &db, int idAbonado, int menus);
Status CanjeaMenusAbonado(Db &db, int idAbonado, int menus);
// The first open line of that product on the table has one unit less.
Status DescuentaMenuGratis(
    Db &db, int departamento, const QString &mesa, int categoria, int codigo);
// TotalAcumulado + importe, and one movement of the document (its ticket number and series, or
// its delivery-note number) expiring three months after today's clock.
Status AcumulaImporteAbonado(Db &db, int idAbonado, Importe importe, int ticket, int albaran,
    int departamento, const QString &serie = {});

// Inside the cancelling transaction of `documento` (its cancelling document `anulacion`): the
// credits the document gave its subscriber are taken back. An unspent one is marked spent and
// leaves the balance; one already spent stays spent and a negative movement, expiring three
// months from today, takes it off the subscriber's next credits. Either way TotalAcumulado goes
// down and a negative movement of the cancelling document records it. Gives the notice for the
// credits already spent (empty when there are none), for after the commit.
Result<QString> DevuelveAbonoDocumento(
    Db &db, const data::ClaveDocumento &documento, const data::ClaveDocumento &anulacion);
extern const QString kTituloAbonoAnulado;

// What the close hands over.
struct CierreAbonado
{
    struct Linea
    {
        int categoria = 0;
        int codigo = 0;
        double unidades = 0;
    };
    std::vector<Linea> lineas; // the table's lines in booking order
    int departamento = 0;
    QString mesa;
    Importe total; // lTotal
    int ticket = 0; // nTiquetActual
    int albaran = 0; // nAlbaranActual
    QString serie; // cSerieTicket
    bool esquemaMenus = false; // lTarjetaAbonadoxMenu
    bool esquemaPrecio = false; // lTarjetaAbonadoxPrecio
    std::function<void()> avisoMenuGratis; // "¡Tiene un Menú gratis!"
};

// Applies the scheme for subscriber `idAbonado` inside the close: in the price scheme the amount
// this ticket credits (or the balance when the total is not positive), else 0. Sets
// lDtoAbonadoAplicado when a free menu is granted.
Result<Importe> AplicaDtoAbonado(Db &db, int idAbonado, const CierreAbonado &c);

// Charges the promotional article of the configuration row (FamiliaPromo, ArticuloPromo) to the
// table of the open line `idLineaSeleccionada` at `importe`, minus one unit, marked as sent to
// the kitchen, and sets the subscriber's running total to 0. False, after the notice "Debes
// configurar antes el Articulo para la promoción", when that article does not exist.
Result<bool> InsertaArticuloPromo(Db &db, Importe importe, int idAbonado,
    qint64 idLineaSeleccionada, const std::function<void(const QString &)> &aviso);

// The close's step for the card `tarjeta` (with subscriber cards on): the scheme applied to the
// staged lines and the final number; a credited amount goes onto the staged rows with the
// promotion discount `dtoPromo`. Then `siguiente`, the step it stands before.
data::Gancho GanchoAbonado(
    int idAbonado, Importe dtoPromo, std::function<void()> avisoMenuGratis, data::Gancho siguiente);

// One unspent credit of a subscriber.
struct CargoAbonado
{
    qint64 id = 0;
    Importe importe;
};
// The credits that make up the balance (data::SaldoAbonado's selection: unspent, expiring today
// or later), oldest first.
Result<std::vector<CargoAbonado>> CargosAbonadoSinUsar(Db &db, int idAbonado);

// The balance promotion of the charge `d` for subscriber `idAbonado` (price scheme only): the
// credits not yet taken by this charge are offered ("Promociones", Yes/No) and, on Yes, booked
// as a negative row on the method of the row above it, in dtoPromo and off the total; their IDs
// go into d.cargosAbonado for the close to mark. The row taken is the first one without an
// amount among rows 1 to 4; with row 0 empty or no row free the promotion is refused with a
// notice before anything changes. Clears lDtoAbonadoAplicado.
Status AplicaSaldoAbonado(data::DesgloseCobro &d, int idAbonado);
extern const QString kSaldoSinPagoPrevio; // row 0 holds no payment yet
extern const QString kSaldoSinFilaLibre; // all five rows hold amounts

// The close's step that marks the credits the charge's promotion took (CierreEnCurso's
// desglose.cargosAbonado), in the close's transaction. When another terminal marked one of them
// first, the close is refused with kSaldoYaUtilizado and rolls back. Then `siguiente`.
data::Gancho MarcaCargosAbonadoUsados(data::Gancho siguiente);
extern const QString kSaldoYaUtilizado;

} // namespace kuz::charging
