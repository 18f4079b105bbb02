#pragma once

#include "charging/cierre/CierreMesa.h"
#include "data/cobro/RepartoImporte.h"
#include "hotel/EnlaceHotel.h"

// The close's last stage before its commit: each payment row goes to the hotel's front office
// (a charge, or an invitation), to the stock files when the terminal keeps them, or to the
// posting log as paid without posting; the closed lines are marked as posted. All on the
// close's connection inside its transaction, which it never commits nor rolls back.
namespace kuz::charging {

// The hook for GanchosCierre::apuntesFront. A refused or failed posting ends the close
// (Rehusado, with the front office's notice); a database failure is Fallo. A posting that
// reached the hotel all the same goes into `c.entregados`; one that an earlier, rolled back
// close of the table delivered is counted as made and not posted again.
data::RespuestaGancho ApuntesFront(data::CierreEnCurso &c);

// A posting the front office did not take: the close ends refused with the posting notice under
// `titulo`, and `motivo` for the log.
data::RespuestaGancho rehusaApunte(const QString &titulo, const QString &motivo);
// The same for the link's answer `r`: its own notice, when it gives one, is shown first.
data::RespuestaGancho rehusaApunte(const QString &titulo, const hotel::ResultadoApunte &r);

// Posts `cargo` (payment row `fila`, -1 a line) to the hotel by `envia`, noted first on a
// connection of its own (hotel::EnviaApunteAnotado); a failure there ends the close before
// anything is sent. What the answer tells goes into `c.entregados`: made or perhaps made at the
// hotel, for the owner to record after its roll-back. Nothing when it never left or the
// roll-back takes it back.
// `enCola`: `envia` queues it on the close's connection (hotel::CargaFrontEnCola), not noted.
platform::Result<hotel::ResultadoApunte> enviaAnotado(data::CierreEnCurso &c,
    const data::CargoFront &cargo, int fila, const std::function<hotel::ResultadoApunte()> &envia,
    bool enCola = false);

// One stock-file posting (CargaFrontBCF, CargaFrontBCF2, CargaFrontBLI) of payment row `fila`:
// true when written. Records that a rolled back close of this table already put in their file
// count as written, and those written now, which no roll-back undoes, go into `c.entregados`.
// A failure leaves the answer in `fallo` (the first one kept) and the error row it asks for in
// `c.fallosApunte`.
bool EscribeAlmacen(data::CierreEnCurso &c,
    hotel::ResultadoApunte (*escribe)(platform::Db &, const hotel::RegistroAlmacen &),
    const hotel::RegistroAlmacen &registro, int fila, hotel::ResultadoApunte &fallo);

// The front-office paths of the configuration row, kept at the start of a close: a payment
// method that diverts its charges may point them elsewhere for one payment.
struct RutasFront
{
    QString input, output, para;
    bool frontSQL = false; // the SQL link switch, which a diversion may force on
    static RutasFront actuales();
};
// Sets DesvioPMS (and DesvioServerPMS) for the payment in hand, in the routes the close holds
// (terminal::RutasHotelEnCurso); a payment that is not diverted puts `guardadas` back, as
// reloading the configuration row would.
void AplicaDesvioPMS(bool desvio, int desvioServer, const RutasFront &guardadas);

// When the staged `lineas` of table `mesa` are a split's part, the food, drink and other by which
// the part's postings are shared: the shares the split gave its line, when the table holds
// nothing else, net of VAT for postings made net (`neto`) where the split kept them; for a part
// line without them (the one line of the split article), the divided table's lines (Escote);
// none otherwise, or when the divided table's lines are no longer there.
platform::Result<std::optional<data::PartesDeApunte>> PartesDeLaMesaDividida(platform::Db &db,
    int dpto, const QString &mesa, const std::vector<data::LineaStaged> &lineas, bool neto);

} // namespace kuz::charging
