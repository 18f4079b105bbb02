#pragma once

#include "charging/DesgloseCobro.h"
#include "charging/cierre/CierreMesa.h"
#include "data/cobro/RepartoDivision.h"
#include "platform/core/Importe.h"
#include "platform/core/Result.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

// The close of a table charged from a handheld terminal: the handheld's payment fields become
// the ticket's payment data, the table closes through the one transaction of every close (with
// the handheld's 78 columns into Tira), each payment is posted to the hotel's front office, the
// ticket is signed (TicketBAI) and registered (Verifactu) inside it as the window's close does,
// and after the commit the fiscal sends, the status text, the paid ticket and the offer voucher
// follow.
namespace kuz::charging {

using platform::Importe;

// The payment slots of a handheld charge: slot 0 to 4 by field (form code, amount, room, name),
// each as the handheld sent it.
using PagosHandheld = std::array<std::array<QString, 4>, 5>;
enum CampoPagoHandheld { kFormaPago = 0, kImporte = 1, kHabitacion = 2, kNombre = 3 };

// One slot as the close writes it on the lines.
struct PagoHandheld
{
    Importe importe; // the amount as read, before rounding
    int forma = 0; // Fp
    int tipo = -1; // the form's kind in the department; -1 unknown
    Importe neto; // Imp: net of VAT, to the cent
    Importe conIva; // ImpIva: to the cent
    QString habitacion; // Hab
    QString nombre; // Nom
};

// The payment data of a whole handheld charge, or why its fields were refused.
struct DatosPagoHandheld
{
    std::array<PagoHandheld, 5> pagos;
    int reserva = 0;
    QString nombre;
    QString habitacion;
    bool habitacionEnPagos = false; // a room charge in slots 0 to 3: the document's flag
    int pagados = 0; // slots whose amount is not 0

    // Refused input: the field and the slot (1 to 5) that do not read.
    struct Rechazo
    {
        QString campo;
        int pago = 0;
    };
    std::optional<Rechazo> rechazo;
};

// Reads the slots of department `departamento` (VAT figure `factorIva`): amounts and forms read
// as numbers (a decimal point or comma; empty reads 0), the rooms, guest and reservation of room
// charges, the invitation texts. An amount or form that does not read, a form the department
// lacks while its amount is not 0, a room charge without a room or a reservation that does not
// read is refused, before anything is written. A failed lookup is a failure. The slots' bases
// share the ticket's; a divided table's part (`parte`) keeps the base the split gave it.
platform::Result<DatosPagoHandheld> LeePagosHandheld(int departamento, const PagosHandheld &pagos,
    double factorIva, const std::optional<data::ParteCobro> &parte = std::nullopt);

// The columns every line of the ticket gets from the payment data.
charging::ColumnasCobro ColumnasPagoHandheld(
    const DatosPagoHandheld &datos, const QString &turno, int comensales);

// Where a handheld close's notices go (text and title): unset, each in the terminal's notice box;
// the handheld server gives one that writes them to its log and status bar, so that no box holds
// the handhelds waiting on it.
using AvisoHandheld = std::function<void(const QString &mensaje, const QString &titulo)>;

// The shift a handheld charge closes in: the sales screen's, and with no screen or no shift
// chosen on it, the shift of the hour by the shift-change windows (none while they are unset).
platform::Result<QString> TurnoHandheld();

// The sales screen's last-charge text: "ÚLTIMA FACTURA COBRADA : 1532: 24,5 € a las 14:03:27".
QString TextoUltimoCobro(int ticket, Importe total);

// The handheld charge of table `mesa` of department `idDepartamento` on ConexionBD. True once
// committed; false, with nothing written, for refused input, a table without lines, a refused
// posting (its notice shown) or a failure (rolled back and logged). `dto` comes back 0,
// `comensales` the covers the postings carried and `total` the charge with VAT. The print and
// the voucher follow the commit; their failures are logged and told, and the result stays True.
// `importes` checks the slots against the staged lines inside the transaction (the handheld
// server's check); a refusal it gives without a notice is told by its caller, not here. Every
// notice goes to `aviso` when given.
bool CierraMesaCobro(int idDepartamento, int camarero, const QString &mesa, int &comensales,
    Importe &total, Importe &dto, const PagosHandheld &pagos, const data::Gancho &importes = {},
    const AvisoHandheld &aviso = {});
// Its two halves: the close up to the commit and the status text (the result), and the paper
// of the document just closed (nTiquetActual / nAlbaranActual): the paid ticket, then the
// offer voucher while the department's offer is on.
bool CierraMesaHandheld(int idDepartamento, int camarero, const QString &mesa, int &comensales,
    Importe &total, Importe &dto, const PagosHandheld &pagos, const data::Gancho &importes = {},
    const AvisoHandheld &aviso = {});
void ImprimeCobroHandheld(
    int idDepartamento, int camarero, const QString &mesa, const AvisoHandheld &aviso = {});

} // namespace kuz::charging
