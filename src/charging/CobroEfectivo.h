#pragma once

#include "charging/CajonCobro.h"
#include "charging/ImprimeTicket.h"
#include "charging/cierre/CierreMesa.h"
#include "data/cobro/DesgloseCobro.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// The one-touch cash charge of the sales screen's current table: the whole bill paid in the
// department's cash method, closed as a numbered ticket through the one close of every charge
// (number inside the transaction, the cash machine last before the commit), and the ticket
// printed after the commit. It runs without the window: the screen captures its values once at
// the press and plugs its own steps in as hooks.
namespace kuz::charging {

// What the sales screen holds at the press, captured once: a change of table or department
// while the cash machine waits charges nothing else.
struct PeticionEfectivo
{
    data::ContextoVenta ctx; // department, table, waiter, covers, shift
    QString idKuz; // the terminal identifier stamped on the lines (data::idKuzLinea())
    bool sinImpresion = false; // the screen's no-printing toggle (btnNoImpresion)
    bool segundaImpresoraVentas = false; // the screen's second-printer toggle (SSImp2)
    int dptoVentas = 0; // the department on screen; 0: the charged one
};

struct ResultadoEfectivo;

// The caller's steps; every one may stay empty.
struct GanchosEfectivo
{
    // The close's hooks other than the cash machine's (the fiscal signatures, postings);
    // data::ganchosCobro() by default. Cash-machine hooks set here are not used: the one-touch
    // runs its own machine last.
    data::GanchosCierre cierre = charging::ganchosCobro();
    // The cash machine; none given: the Cashlogy files machine of the configuration when
    // lActivaCajonCashlogy is on, else none.
    std::function<std::unique_ptr<CajonCobro>()> cajon;
    // Hears of the machine whose sale runs (the status panel), and nullptr once it ended.
    std::function<void(CajonCobro *)> enCurso;
    // The kitchen send of the table's unsent lines, before the staging, with
    // lEnviaCocinaAlCobrar on.
    std::function<void()> enviaCocina;
    // Right after the commit, before the paper (the fiscal sends that follow a close).
    std::function<void(const ResultadoEfectivo &)> trasCierre;
    // The paper; ImprimeTicket when empty. The failures, for the notice.
    std::function<QStringList(const ContextoImpresion &)> imprime;
    // With `imprime`: whether it prints from the close's staged copy of the table, as
    // ImpresionLeeCopia tells of ImprimeTicket; none (or empty) when not known before the print.
    std::function<std::optional<bool>(const ContextoImpresion &)> leeCopia;
    // With `imprime`: the reads of the closed document (its number in the context) it makes
    // first, as LecturasImpresion tells of ImprimeTicket; none when empty.
    std::function<std::vector<std::pair<QString, QVariantList>>(const ContextoImpresion &)>
        lecturas;
};

struct ResultadoEfectivo
{
    enum Tipo {
        Cobrado, // committed and printed
        SinLineas, // no table or no line: nothing done, nothing told
        SinEfectivo, // the department has no cash method: told, nothing written
        SinImpresora, // the ticket printer is not usable (it told): nothing written
        Rehusado, // rolled back with a notice (machine refused, posting refused, busy)
        Cancelado, // the machine's cancel: rolled back, told
        Duplicado, // another terminal took the same key: rolled back, logged and told
        Fallido, // rolled back, logged and told
    };
    Tipo tipo = Fallido;
    int ticket = 0; // the ticket number of a committed charge
    Importe total; // T: the sum of the table's lines as the close staged them
    Importe cobrado; // the cash slot with VAT (Imp0Iva), what the machine is asked
    // The status line of a committed charge ("ÚLTIMA FACTURA COBRADA : 640: 20 € a las
    // 14:03:27"), for the first panel when lVerUltCobro is on.
    QString ultimoCobro;
    AvisoCobro aviso; // what was told, when anything was
};

// The cash slot of a ticket total `total` at the department's VAT figure `factorIva`: with VAT
// included (figure above 1) the total itself, else the total with its VAT to cents.
Importe ImporteEfectivoConIva(Importe total, double factorIva);

// The one-touch charge of `p` on `db` (which has no transaction open). Shows its notices
// through the notice door. After a commit the close's process-wide values (nTiquetActual ...)
// are the ticket's, and lEsAlbaran is set when PreFactura is on; the screen then reloads its
// tables, frees the waiter and reads nTotalCobroEfectivo itself.
ResultadoEfectivo CobraEfectivo(
    platform::Db &db, const PeticionEfectivo &p, const GanchosEfectivo &ganchos = {});

} // namespace kuz::charging
