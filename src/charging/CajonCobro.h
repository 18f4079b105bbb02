#pragma once

#include "charging/ComprobacionesCobro.h"
#include "data/cobro/DesgloseCobro.h"
#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QMessageBox>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The cash machines that collect the cash part of a charge inside the close: one interface
// (the cash amount in; paid, refused or cancelled out; a status text and a progress for the
// charging window's panel) over the machines the terminal may drive. Each is a state machine
// on timer, file or socket events; the close waits on the event loop with a bound.
namespace kuz::charging {

using platform::Importe;

class PanelCajon;

// The notice of a refund that did not end paid.
inline const QString kErrorReembolso = QStringLiteral("Se ha producido un error en el Cobro");

// What the machine is asked to collect, or to pay back when a closed document is cancelled.
struct PeticionCajon
{
    enum Tipo { Venta, Reembolso };
    Tipo tipo = Venta;
    Importe efectivo; // the cash rows' sum, VAT included
    // nTiquetActual (0 for a delivery note); a refund's cancelling ticket
    int ticket = 0;
    int albaran = 0; // nAlbaranActual; a refund's cancelling delivery note
    int anulado = 0; // a refund's cancelled document, its N_Tiquet (0 for a delivery note)
    int departamento = 0;
    int camarero = 0;
    QString mesa;
    // The till the machine is told (CodigoCaja) when it is not the document's department, as
    // for a document of another department changed from this till; 0: `departamento`.
    int caja = 0;
    int codigoCaja() const { return caja != 0 ? caja : departamento; }
    // The whole key of the document a cancellation refunds or a modification charges anew (the
    // key of its hotel postings' notes), and a modification's document, its own number: the
    // next cancellation or modification of that document settles a note a stopped terminal
    // left. Empty and 0 for a table's charge.
    QString documento;
    int modificado = 0;
};

// How a machine's sale ended.
struct FinCajon
{
    enum Tipo { Pagado, Rehusado, Cancelado };
    Tipo tipo = Rehusado;
    AvisoCobro aviso; // the notice the owner shows after its roll-back; may be empty
    // The machine reported money taken or paid out: a refused sale is then reconciled by hand
    // from an error log row.
    // For a refund: money paid out, `pagado` of it.
    bool dineroMovido = false;
    Importe pagado;
    Importe cambio;
    // The machine may have moved money and did not say how much (no answer, an answer that
    // does not read, the wait given up).
    bool dudoso = false;
};

class CajonCobro : public QObject
{
    Q_OBJECT
public:
    ~CajonCobro() override = default;

    // "Cashlogy", "CashDro": names the machine in the error log.
    virtual QString nombre() const = 0;
    // Starts the sale; the machine ends it, by its events, through termina().
    virtual void inicia(const PeticionCajon &p) = 0;
    // The operator's cancel button.
    virtual void cancela() = 0;
    // The wait reached its bound: the machine is told where it can, and the sale is refused
    // as unconfirmed (`dudoso`): the amount may be in the machine.
    virtual void agotado(int segundos);
    // Whether the machine pays back a cancelled document's cash.
    virtual bool haceReembolsos() const { return false; }
    // The kind of the request under way; EsperaCajon sets it.
    PeticionCajon::Tipo tipoPeticion = PeticionCajon::Venta;

    const std::optional<FinCajon> &fin() const { return m_fin; }
    // The panel: state text, progress and its maximum, and whether it shows.
    QString estado;
    int progreso = 0;
    int maximo = 100;
    bool visible = false;
    std::function<void()> alCambiar;
    // A message box of the machine's steps; none in tests that do not ask.
    std::function<int(const QString &texto, const QString &titulo, QMessageBox::Icon icono,
        QMessageBox::StandardButtons botones)>
        mensaje;

signals:
    void terminado();

protected:
    // The first end wins; later ones (a late answer) are ignored.
    void termina(FinCajon f);
    void panel(const QString &texto);
    void avanza(int paso = 1);
    void oculta();
    int muestraMensaje(const QString &texto, const QString &titulo,
        QMessageBox::Icon icono = QMessageBox::NoIcon,
        QMessageBox::StandardButtons botones = QMessageBox::Ok);

private:
    std::optional<FinCajon> m_fin;
};

// Runs the sale or refund of `cajon` on the event loop until the machine ends it or
// `limiteSegundos` pass; the caller's transaction stays open meanwhile.
FinCajon EsperaCajon(CajonCobro &cajon, const PeticionCajon &p, int limiteSegundos);

// The bound of every cash-machine wait: EsperaCajonSegundos of Orbanza.INI, 120 by default.
int LimiteEsperaCajon();

// EsperaCajon up to LimiteEsperaCajon(), shown on `panel` when given: the panel follows the
// machine, its cancel key cancels the sale, and every other key of its window is off meanwhile.
FinCajon EsperaCajonEnPanel(CajonCobro &cajon, const PeticionCajon &p, PanelCajon *panel);

// The cents of `importe` as the machines write them: a whole number, with a "0" put before a
// text of one or two characters (7 cents "07", 0,45 "045", 12,30 "1230").
QString CentimosCajon(Importe importe);
// The amount of a whole number of cents as the machines answer it.
Importe ImporteDeCentimos(qint64 centimos);

// The sum of the rows of `desglose` whose method is cash in `departamento`; nothing when no
// row is.
platform::Result<std::optional<Importe>> EfectivoDesglose(
    const data::DesgloseCobro &desglose, int departamento);

// The cash refund of a cancellation, its last step inside the caller's open transaction: the
// cash rows of `desglose` (paid back without their sign) are asked of `cajon` and waited on up
// to LimiteEsperaCajon(), shown on `panel` when given (its cancel key fails the refund). `p`
// gives the numbers and gets the kind and the amount. No cash row: Pagado, nothing asked.
// Anything but Pagado is a failure whose aviso the caller shows after rolling back.
// With `pide`, the machine is asked through it (PideAlCajon, which notes the refund first).
FinCajon ReembolsaCajon(CajonCobro &cajon, const data::DesgloseCobro &desglose, PeticionCajon &p,
    PanelCajon *panel = nullptr,
    const std::function<FinCajon(const std::function<FinCajon()> &espera)> &pide = {});

// After rolling back a cancellation whose refund ran (failed or not): money the machine paid
// out, or may have, gets one OperacionesErrores row (machine, cancelling number, requested,
// paid) for the reconciliation; nothing moved, nothing written. Outside any transaction.
platform::Status RegistraReembolsoDeshecho(
    platform::Db &db, const CajonCobro &cajon, const PeticionCajon &p, const FinCajon &fin);

} // namespace kuz::charging
