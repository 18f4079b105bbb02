/*
 * Splits a table's bill into equal parts, or one line of it into shares, with the sales screen as
 * source and target of the data. One of two panels is chosen first and stays for the life of the
 * dialog. For the whole bill, the number in cCódigo drives the part shown, the printed tickets and
 * the split itself, which books the parts, charges each on its own table and then closes the
 * divided one. The single-line path only writes the shares and closes the dialog. The caller must
 * set frm, because the actions work on that screen.
 */
#include "sales/dialogs/frmDiv.h"

#include "charging/DivisionCuenta.h"
#include "common/Avisos.h"
#include "data/mesas/Mesas.h"
#include "data/tira/DivisionLinea.h"
#include "data/tira/Operaciones.h"
#include "data/tira/Totales.h"
#include "dialogs/frmNum.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/ImprimeDivision.h"
#include "sales/dialogs/LlamadorVentas.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QEvent>

namespace kuz::sales {

using namespace platform;

namespace {

const QString kTitulo = QStringLiteral("División de Cuenta");

void aviso(const QString &mensaje)
{
    common::MuestraAviso(mensaje, kTitulo, QStringLiteral("Falso"));
}

} // namespace

frmDiv::frmDiv()
    : Form(QStringLiteral("frmDiv"))
{
    setWindowTitle(QStringLiteral("División de Cuenta a Partes iguales"));
    setSizeTwips(7800, 5400);

    bCuenta = new TouchButton(QStringLiteral("bCuenta"), QStringLiteral("Cuenta"), this);
    placeTwips(bCuenta, 240, 240, 2280, 1200);
    bLínea = new TouchButton(QStringLiteral("bLínea"), QStringLiteral("Apunte"), this);
    placeTwips(bLínea, 2760, 240, 2280, 1200);
    bSalir = new TouchButton(QStringLiteral("bSalir"), QStringLiteral("Salir"), this);
    placeTwips(bSalir, 5280, 240, 2280, 1200);

    fCuenta = new QFrame(this);
    fCuenta->setObjectName(QStringLiteral("fCuenta"));
    fCuenta->setFrameShape(QFrame::StyledPanel);
    placeTwips(fCuenta, 240, 1560, 7320, 3600);
    const auto etiqueta = [](const char *nombre, const QString &texto, QWidget *padre) {
        auto *l = new Label(QString::fromUtf8(nombre), padre);
        l->setCaption(texto);
        return l;
    };
    Label5 = etiqueta("Label5", QStringLiteral("Total Tiquet"), fCuenta);
    placeTwips(Label5, 120, 180, 2400, 480);
    lTotal = etiqueta("lTotal", QString(), fCuenta);
    lTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTwips(lTotal, 2640, 180, 2160, 480);
    Label3 = etiqueta("Label3", QStringLiteral("Nº Cuentas:"), fCuenta);
    placeTwips(Label3, 120, 840, 2400, 480);
    cCódigo = new TextField(QStringLiteral("cCódigo"), fCuenta);
    cCódigo->setAlignment(Qt::AlignRight);
    placeTwips(cCódigo, 2640, 840, 2160, 480);
    // A press on this box opens the number pad through eventFilter; txtPartes has no such filter
    // and gets the pad from bTeclado.
    cCódigo->installEventFilter(this);
    bNum = new TouchButton(QStringLiteral("bNum"), QStringLiteral("Teclado"), fCuenta);
    placeTwips(bNum, 5040, 720, 2040, 720);
    Label1 = etiqueta("Label1", QStringLiteral("Total "), fCuenta);
    placeTwips(Label1, 120, 1500, 2400, 480);
    lTotal2 = etiqueta("lTotal2", QStringLiteral("0"), fCuenta);
    lTotal2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTwips(lTotal2, 2640, 1500, 2160, 480);
    bAceptar = new TouchButton(QStringLiteral("bAceptar"), QStringLiteral("Aceptar"), fCuenta);
    placeTwips(bAceptar, 120, 2400, 2280, 1020);
    bImprimir = new TouchButton(QStringLiteral("bImprimir"), QStringLiteral("Imprimir"), fCuenta);
    placeTwips(bImprimir, 2520, 2400, 2280, 1020);
    bCancelar = new TouchButton(QStringLiteral("bCancelar"), QStringLiteral("Cancelar"), fCuenta);
    placeTwips(bCancelar, 4920, 2400, 2280, 1020);

    fDividirCargo = new QFrame(this);
    fDividirCargo->setObjectName(QStringLiteral("fDividirCargo"));
    fDividirCargo->setFrameShape(QFrame::StyledPanel);
    // Both panels take the same rectangle, so only one of them may be visible at a time.
    placeTwips(fDividirCargo, 240, 1560, 7320, 3600);
    Label4 = etiqueta("Label4", QStringLiteral("Dividir Cargo en :"), fDividirCargo);
    placeTwips(Label4, 120, 300, 2400, 480);
    txtPartes = new TextField(QStringLiteral("txtPartes"), fDividirCargo);
    txtPartes->setText(QStringLiteral("0"));
    txtPartes->setAlignment(Qt::AlignRight);
    placeTwips(txtPartes, 2640, 300, 2160, 480);
    bTeclado
        = new TouchButton(QStringLiteral("bTeclado"), QStringLiteral("Teclado"), fDividirCargo);
    placeTwips(bTeclado, 5040, 180, 2040, 720);
    Command2
        = new TouchButton(QStringLiteral("Command2"), QStringLiteral("Aceptar"), fDividirCargo);
    placeTwips(Command2, 120, 2400, 2280, 1020);
    Command1
        = new TouchButton(QStringLiteral("Command1"), QStringLiteral("Cancelar"), fDividirCargo);
    placeTwips(Command1, 4920, 2400, 2280, 1020);

    // No mode is chosen yet.
    fCuenta->hide();
    fDividirCargo->hide();

    connect(bCuenta, &TouchButton::activated, this, &frmDiv::bCuenta_Click);
    connect(bLínea, &TouchButton::activated, this, &frmDiv::bLínea_Click);
    connect(bSalir, &TouchButton::activated, this, &frmDiv::reject);
    connect(bNum, &TouchButton::activated, this, [this] { teclado(cCódigo); });
    // Typing and the number pad both end in a text change, so the part follows the count without
    // either of them calling actualizaParte.
    connect(cCódigo, &QLineEdit::textChanged, this, &frmDiv::actualizaParte);
    connect(bAceptar, &TouchButton::activated, this, &frmDiv::bAceptar_Click);
    connect(bImprimir, &TouchButton::activated, this, &frmDiv::bImprimir_Click);
    connect(bCancelar, &TouchButton::activated, this, &frmDiv::reject);
    connect(bTeclado, &TouchButton::activated, this, [this] { teclado(txtPartes); });
    connect(Command2, &TouchButton::activated, this, &frmDiv::Command2_Click);
    connect(Command1, &TouchButton::activated, this, &frmDiv::reject);

    centreOnScreen();
}

fKUZ *frmDiv::ventas() const
{
    return pantallaVentas(frm);
}

// This runs again on later activations, such as the return from the number pad. The test for an
// empty caption keeps it from overwriting the charge total that bCuenta_Click may have put there
// since.
void frmDiv::onActivate()
{
    if (fKUZ *v = ventas()) {
        // Set by the caller after the dialog is made: the total is read on the first showing.
        if (lTotal->caption().isEmpty())
            lTotal->setCaption(v->lTotal->text());
        v->Timer2->setEnabled(false);
        v->TimerTurno->setEnabled(false);
    }
}

bool frmDiv::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cCódigo && event->type() == QEvent::MouseButtonPress) {
        teclado(cCódigo);
        return true;
    }
    return Form::eventFilter(watched, event);
}

void frmDiv::teclado(TextField *destino)
{
    dialogs::PreguntaNumero(this, destino, QStringLiteral("Número de partes"));
}

void frmDiv::bCuenta_Click()
{
    muestraModo(fCuenta, fDividirCargo);
    // The parts share what the table is charged: the service the charge key would add goes on
    // first, and the total shown is the charge's, its discounts included.
    fKUZ *v = ventas();
    // The order of the tests matters: servicioAlCobrar can add a line to the table, so it runs
    // only once there is a sales screen with a table on it. On any of these exits the panel stays
    // open with the total read on first showing.
    if (!v || v->cMesa->caption().trimmed().isEmpty() || !v->servicioAlCobrar())
        return;
    auto cobro = charging::CobroDeMesa(terminal::ConexionBD(), entrada(*v));
    if (!cobro.ok()) {
        aviso(QStringLiteral("No se ha podido leer el total de la mesa: ")
            + common::TextoFallo(cobro.error()));
        return;
    }
    lTotal->setCaption(data::textoTotal(cobro->cobro));
    // Only the count box triggers this by itself, so a new total needs the call to bring the part
    // up to date.
    actualizaParte();
}

// The total shown, the tickets and the split all build their request here, so they ask about the
// same table under the same conditions. The number of parts and the article are left unset;
// bAceptar_Click adds them for the split.
charging::EntradaDivision frmDiv::entrada(const fKUZ &v) const
{
    charging::EntradaDivision e;
    e.departamento = v.cCodDpto->caption().trimmed().toInt();
    e.mesa = v.cMesa->caption();
    e.camarero = v.cCamarero->caption().trimmed().toInt();
    e.comensales = v.cComensales->caption();
    e.moneda = terminal::cMonedaDpto;
    e.servicioHestrava = terminal::activo(terminal::Param.lFormatoImpHestrava);
    return e;
}

void frmDiv::bLínea_Click()
{
    muestraModo(fDividirCargo, fCuenta);
}

void frmDiv::muestraModo(QFrame *panel, QFrame *otro)
{
    // The choice cannot be changed: its keys go and the panel takes their place, the window
    // shrinking around it about the same centre.
    for (QWidget *b : { bLínea, bCuenta, bSalir })
        b->hide();
    otro->hide();
    const QPoint centro = geometry().center();
    // Measured before the panels move, since afterwards the difference would be zero. The panel
    // stands at 1560 twips and the keys at 240, so the window loses 1320 twips and goes from 5400
    // to 4080.
    const int alto = panel->y() - bCuenta->y();
    for (QFrame *f : { fCuenta, fDividirCargo })
        f->move(f->x(), bCuenta->y());
    panel->show();
    resize(width(), height() - alto);
    // rect() already has the new size here, so the move must follow the resize; the centre was
    // taken before it.
    move(centro - rect().center());
}

// Works from the caption of lTotal rather than a stored amount, so whatever total is on screen is
// the one divided. bImprimir_Click in turn reads the part back from lTotal2.
void frmDiv::actualizaParte()
{
    lTotal2->setCaption(charging::TextoParte(
        data::totalDeTexto(lTotal->caption()), cCódigo->text(), terminal::cMonedaDpto));
}

// The article, the number of parts and the table are checked before anything is booked, and each
// of those exits leaves the dialog open and the table unchanged. From IniciaDivision on, the parts
// exist and the method runs to its end.
void frmDiv::bAceptar_Click()
{
    fKUZ *v = ventas();
    if (!v)
        return;
    Db &db = terminal::ConexionBD();
    auto articulo = charging::LeeArticuloEscote(db);
    if (!articulo.ok()) {
        aviso(common::TextoFallo(articulo.error()));
        return;
    }
    // Two different failures: above, the read itself failed; here it worked but found no article
    // to book the parts under.
    if (!*articulo) {
        common::MuestraAviso(charging::avisoSinArticulo());
        return;
    }
    const std::optional<int> partes = charging::PartesDivision(cCódigo->text());
    if (!partes) {
        common::MuestraAviso(charging::avisoPartes());
        return;
    }

    charging::EntradaDivision e = entrada(*v);
    e.partes = *partes;
    e.articulo = **articulo;
    if (e.mesa.trimmed().isEmpty())
        return;
    // Kept because opening and charging tables below can change the waiter shown.
    const QString camarero = v->cCamarero->caption();
    auto division = charging::IniciaDivision(db, e);
    if (!division.ok()) {
        (void)data::registraErrorOperacion(db, division.code(), division.error(), 0, 0);
        aviso(QStringLiteral("No se ha podido dividir la mesa %1: %2")
                  .arg(e.mesa, common::TextoFallo(division.error())));
        return;
    }
    terminal::lLeeDeTemporal = false;

    // Puts the first waiter back when the card setting is other than "0", or when the box was left
    // empty; with "0" and a waiter shown, that waiter stays.
    const auto vuelveCamarero = [&] {
        if (terminal::Param.lTarjetaCamareroVornisk != QLatin1String("0")
            || v->cCamarero->caption().isEmpty())
            v->cCamarero->setCaption(camarero);
    };
    // Opens a table the way the user would, by its code in cPanta and the table key, then sees to
    // the waiter.
    const auto aMesa = [&](const QString &mesa) {
        v->cPanta->setText(mesa);
        v->cMesa_Click();
        vuelveCamarero();
    };
    // The parts were booked with the offset line; each is charged in turn, and one left
    // unpaid stays open on its own table.
    v->LeeMesas();
    // For a table M with parts A and B the screen goes A, M, B, M, so the divided table is the one
    // on screen when the closing below starts.
    for (const QString &codigo : division->codigos) {
        aMesa(codigo);
        // Set again on each pass, after the part's table is open and just before its charge, so it
        // does not depend on what the previous charge left in it.
        terminal::lCuentaDividida = true;
        vuelveCamarero();
        v->cobraMesa();
        // The split holds its tables itself: a part left open and the divided table are let go
        // by this terminal before it comes back, so its own hold never refuses it.
        for (const QString &mesa : { codigo, e.mesa })
            if (const Status st = data::LiberaMesaPropia(e.departamento, mesa, terminal::cIDKuz);
                !st.ok())
                qWarning("%s", qPrintable(st.error()));
        aMesa(e.mesa);
    }

    const data::ResultadoCierre r = charging::CierraDivision(
        db, *division, v->cTurno->caption(), terminal::lEsAlbaran, terminal::cIDKuz);
    if (r.tipo == data::ResultadoCierre::Cerrado) {
        // The state that came with the result is applied only after a successful close, and before
        // the screen is emptied and its lines refreshed.
        r.estado.aplica();
        // The divided table is closed, whether its parts were charged or left open: no table is
        // on screen, so its boxes are empty and the total reads nothing.
        v->dejaMesa();
        v->RefrescaLineas();
    } else {
        // The close logged its own failure; the table stays open as it was.
        aviso(r.aviso.mensaje.isEmpty() ? QStringLiteral("No se ha podido cerrar la mesa %1: %2")
                                              .arg(e.mesa, common::TextoFallo(r.error))
                                        : r.aviso.mensaje);
    }
    v->LeeMesas();
    // The dialog closes even if the table could not be closed: the parts are already booked, and a
    // second Aceptar would start another division.
    accept();
}

void frmDiv::bImprimir_Click()
{
    fKUZ *v = ventas();
    if (!v)
        return;
    ContextoDivision c;
    c.dpto = v->cCodDpto->caption().trimmed().toInt();
    c.mesa = v->cMesa->caption();
    c.camarero = v->cCamarero->caption().trimmed().toInt();
    c.comensales = v->cComensales->caption().trimmed().toInt();
    c.cCodigo = cCódigo->text();
    c.parte = data::totalDeTexto(lTotal2->caption());
    c.hayLineas = !v->Data3->isEmpty();
    c.moneda = terminal::cMonedaDpto;
    // The charge is read only when there are lines, a count and a table; otherwise its default
    // goes on to the printing with the fields as they are. A failed read prints nothing and leaves
    // the dialog open.
    if (c.hayLineas && !c.cCodigo.isEmpty() && !c.mesa.trimmed().isEmpty()) {
        // The tickets print the parts the split would charge.
        auto cobro = charging::CobroDeMesa(terminal::ConexionBD(), entrada(*v));
        if (!cobro.ok()) {
            aviso(QStringLiteral("No se ha podido leer el total de la mesa: ")
                + common::TextoFallo(cobro.error()));
            return;
        }
        c.cobro = cobro->cobro;
    }
    // Without a current row there is no value to read, and edoLinea stays empty.
    if (v->Data1->currentRow() >= 0)
        c.edoLinea = v->Data1->value(QStringLiteral("Edo")).toString().trimmed();
    c.venta.segundaImpresora = v->SSImp2->value();
    c.venta.noImpresion = v->btnNoImpresion->value();
    c.venta.total = data::totalDeTexto(v->lTotal->text());
    c.venta.bTarifa = { v->bTarifa(0)->value(), v->bTarifa(1)->value(), v->bTarifa(2)->value() };
    c.venta.idClienteTicket = terminal::nIdClienteTicket;
    // Captures the sales screen's pointer by value, so the callback does not refer to this
    // method's locals.
    c.refrescaMesas = [v] { v->LeeMesas(); };
    ImprimeDivisionCuenta(c, MaquetasDivisionInstaladas());
}

void frmDiv::Command2_Click()
{
    fKUZ *v = ventas();
    // An empty result means the text gives no usable number of shares; no line is then divided,
    // and the dialog still closes.
    const std::optional<int> partes = data::PartesApunte(txtPartes->text());
    if (v && partes && v->Data1->currentRow() >= 0) {
        // The shares are new lines of the table: in the table's held step.
        const qint64 id = v->Data1->value(QStringLiteral("ID")).toLongLong();
        Result<data::ApunteDividido> r = data::ApunteDividido();
        // The table comes from the line itself, not from the caption on screen, so the hold is
        // taken on the table that owns the line being divided.
        const auto retenida = v->escribeRetenida(v->cCodDpto->caption().trimmed().toInt(),
            v->Data1->value(QStringLiteral("Mesa")).toString(), [&] {
                r = data::DivideApunte(terminal::ConexionBD(), id, *partes);
                // The outcome of the split is handed on as a plain status, so that the single
                // notice below can serve for the hold and the split alike.
                return r.ok() ? Status() : Status::failureOf(r);
            });
        if (!retenida.ok())
            aviso(common::TextoFallo(retenida.error()));
    }
    accept();
}

} // namespace kuz::sales
