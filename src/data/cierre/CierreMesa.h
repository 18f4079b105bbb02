#pragma once

#include "data/cierre/LineasStaged.h"
#include "data/cobro/AvisoCobro.h"
#include "data/cobro/DesgloseCobro.h"
#include "data/hotel/CargoFront.h"
#include "data/tira/LineaTira.h"
#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>

#include <array>

#include <functional>
#include <optional>
#include <vector>

// What a table's close takes and gives, and the hooks that plug a caller's own steps into it
// (cash machines, fiscal records, postings). The close itself is in charging/cierre/CierreMesa.h;
// the services below charging implement their hooks against these types.
namespace kuz::data {

using platform::Importe;

// What the close leaves for the print, the postings and the status line. The caller copies it
// into the process-wide values in one line (see aplica).
struct EstadoCierre
{
    int nTiquetActual = 0; // 0 for a delivery note
    int nAlbaranActual = 0; // 0 for a ticket
    int nAlbaran = 0;
    bool lEsAlbaran = false;
    QString cSerieTicket; // "" for a delivery note
    bool numeroTomado = false; // a counter moved (false: the table's own number was kept)

    void aplica() const;
};

// The note of a cash machine's operation inside a transaction (charging::PideAlCajon), settled
// once the transaction ends: after the commit it goes; after a roll-back its key is written with
// the owner's log rows. `registro`, when not empty, is the log row of the money the machine took,
// which the roll-back leaves in it.
struct NotaCajon
{
    QString clave;
    QString cajon;
    QString registro {};
};

// The working values of a close in progress, which the hooks read and change.
struct CierreEnCurso
{
    platform::Db &db;
    const ContextoVenta &ctx;
    DesgloseCobro desglose; // a copy: after a failure the caller's stays as typed
    EstadoCierre estado {};
    double factorIva = 0; // the department's VAT figure
    Importe costeMesa {}; // the invitation at cost writes it into the first slot
    // The table's cost without VAT, to 2 decimals: the VAT figure as a factor above 1 or as a
    // fraction below it.
    Importe costeMesaNeto() const
    {
        return factorIva > 1 ? costeMesa.divide(factorIva, 2) : costeMesa.divide(1 + factorIva, 2);
    }
    Importe importeComida {}, importeBebida {}, importeOtros {}; // what is left to post
    bool esSociedad = false;
    // The staged lines, read once after the staging (a hook run on its own reads them itself).
    std::optional<std::vector<LineaStaged>> lineas {};
    // Columns a hook stamps on the closed lines: the copy into Tira binds them with the close's
    // own stamps.
    SelloStaged sellosGancho {};

    // Ticket-level values, set by the ticket-values step for the line passes and the postings.
    bool enviaFrontIvaInc = false;
    Importe importeTips {};
    int comensalesCargo = 0;
    int camareroTicket = 0;
    // The document is already in the posting log (lCompruebaCargadoPMS): its payments are not
    // posted again.
    bool yaEnFront = false;
    // The last line posted on its own, and whether a line already carried the tips.
    Importe comidaLinea {}, bebidaLinea {}, otrosLinea {};
    bool tipsEnLinea = false;
    // The lines posted on their own (lAgrupaLinea): what they posted, as the payments post it,
    // with its food, drink and other, and the first row and the parts to post before any line
    // took its share of them. The payments post what the lines left.
    bool lineasApuntadas = false;
    Importe apuntadoLineas {};
    std::array<Importe, 3> partesLineas {};
    std::optional<Importe> fila0SinLineas {};
    std::array<Importe, 3> partesSinLineas {};
    // A payment was posted to the front office: the closed lines are marked as posted.
    bool cargoAFront = false;
    // The offer whose voucher prints after the commit; -1 none.
    int ofertaBono = -1;

    // A posting that reached the hotel and that no roll-back takes back: when the close does
    // not commit, it is recorded after the roll-back and named in the notice.
    struct Entregado
    {
        CargoFront cargo;
        int fila = 0; // the payment row, or -1 for a line posted on its own
        bool sinConfirmar = false; // its delivery is unknown: logged for the next close to ask
        QString clave {}; // the note written before it was sent (AnotaApunteEnVuelo), if any
    };
    std::vector<Entregado> entregados {};
    // No note of an earlier attempt at the table is pending (hotel::AnotacionApunte::revisada).
    bool notasRevisadas = false;
    // The error-log rows a posting (ResultadoApunte::codigoError) or a cash machine asked for:
    // written once the transaction has ended, so that a roll-back keeps them.
    struct FalloApunte
    {
        QString codigo;
        QString descripcion;
    };
    std::vector<FalloApunte> fallosApunte {};
    // The notes of this close's cash-machine operations, settled once the transaction ends.
    std::vector<NotaCajon> notasCajon {};
};

// A hook's answer: go on, or end the close (rolled back) refused, cancelled or failed.
struct RespuestaGancho
{
    enum Tipo { Sigue, Rehusado, Cancelado, Fallo };
    Tipo tipo = Sigue;
    AvisoCobro aviso; // the notice of a refusal or a cancel
    QString error; // the description of a failure, for the error log
    QString codigo; // its native error number

    static RespuestaGancho sigue() { return {}; }
};

// A hook's failure, with the error and the native code of what failed.
inline RespuestaGancho falloGancho(const QString &error, const QString &codigo = {})
{
    RespuestaGancho r;
    r.tipo = RespuestaGancho::Fallo;
    r.error = error;
    r.codigo = codigo;
    return r;
}
template <typename R> RespuestaGancho falloGancho(const R &r)
{
    return falloGancho(r.error(), r.code());
}

using Gancho = std::function<RespuestaGancho(CierreEnCurso &)>;

// The hook points, each named after the step that fills it; an empty one goes straight on.
struct GanchosCierre
{
    // A close that brings its own payment columns checks them here against the staged lines,
    // before the number is taken; the others run the tender check of the close itself.
    Gancho importes;
    // A charge whose amounts are the staged lines' own (the one-touch cash charge) sets the
    // breakdown from them here, right after the staging and before the tender check: the lines
    // are read once, locked, for the amounts and the close alike.
    Gancho desglose;
    Gancho cajonCashlogy; // after the payments are written
    Gancho cajonCashDro;
    Gancho verifactu;
    Gancho ticketBai;
    Gancho cajonSocket;
    Gancho valoresTiquet; // ticket values, line discounts, per-line charges
    Gancho apuntesFront; // once the company decision is made, before the closing stamps
    Gancho escote; // after the copy into Tira: the equal split's copy of the divided table goes
    Gancho detalleFiscal; // after the copy into Tira, last before the commit
};

struct EntradaCierre
{
    ContextoVenta ctx; // department, table, waiter
    DesgloseCobro desglose;
    bool esAlbaran = false; // what the tender checks decided (lEsAlbaran)
    QString idKuz; // the terminal identifier stamped on the lines
    int idCliente = 0; // the customer of the ticket; kept only with the customer box ticked
    GanchosCierre ganchos;
    // A close that brings its own payment columns (the handheld charge's): they are written
    // instead of the rows', which its own `importes` hook checks against the lines; no waiter is
    // stamped.
    std::optional<ColumnasCobro> columnasPago {};
    ListaCopia lista = ListaCopia::Completa; // the columns copied into Tira
    // The print after the commit reads the document from Tira, not the staged copy: the copy
    // is emptied with the commit instead of after the print.
    bool vaciaCopia = false;
    // Only these lines of the table are staged, copied and deleted (the equal split's recorded
    // lines); a line booked on the table meanwhile stays open. None: every line of the table.
    std::optional<QList<qint64>> ids {};
};

struct ResultadoCierre
{
    enum Tipo {
        Cerrado, // committed
        SinLineas, // the table had no lines once locked: nothing taken, nothing written
        Rehusado, // rolled back with a notice for the caller to show
        Cancelado, // rolled back at a hook's cancel, with its notice
        Fallido, // rolled back; one OperacionesErrores row written
    };
    Tipo tipo = Fallido;
    EstadoCierre estado;
    AvisoCobro aviso;
    QString error;
    QString codigo;
    // Postings that reached the hotel in a close that did not commit, recorded in the posting
    // log after the roll-back.
    std::vector<CierreEnCurso::Entregado> entregados;
    int ofertaBono = -1; // the offer whose voucher prints after the commit; -1 none
    bool esSociedad = false; // a company document: only company methods paid it
};

// The series of a ticket number taken now in `departamento`, by the bill or by the close: the
// department's invoice series in pre-invoice mode or with Verifactu, else none.
platform::Result<QString> SerieTiquetNuevo(platform::Db &db, int departamento);

} // namespace kuz::data
