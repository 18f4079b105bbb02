/*
 * Lets the user pick a payment method for a table's bill and then numbers and prints it, or undoes
 * that numbering. abre loads the payment keys first and shows the dialog only when that worked. A
 * key press just remembers the method; the accept button checks its type, numbers the bill where
 * the type calls for it, and prints. The dialog closes as accepted only when printing, or the
 * cancelling of the bill, reports success; a failure shows a message and leaves it open. Choices
 * the printing code needs, such as the laser and copy flags, travel through the terminal globals,
 * so they are set before the print callback runs.
 */
#include "charging/FrmPreFac.h"

#include "charging/BotonesPago.h"
#include "charging/ImpresoraCuenta.h"
#include "common/Avisos.h"
#include "common/EstadoVentas.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/tira/CopiasPreticket.h"
#include "platform/core/Paths.h"
#include "platform/forms/FitLabel.h"
#include "platform/forms/Modal.h"
#include "printing/ComprobacionImpresora.h"
#include "printing/PerfilImpresora.h"
#include "terminal/Conexion.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QSqlRecord>
#include <QStyle>

namespace kuz::charging {

using namespace platform;
using printing::bill::EleccionCuenta;
using printing::bill::MaquetaCuenta;

namespace {

constexpr int kMargen = 120;
constexpr int kTitulo = 300; // room for a frame's caption
constexpr int kColumnas = 4;
constexpr int kAnchoPago = 2520;
constexpr int kAltoPago = 1140;
// Four keys with a margin on either side of each, plus the margins outside the frame: 10080 + 600
// + 240 = 10920 twips.
constexpr int kAncho = kColumnas * kAnchoPago + (kColumnas + 1) * kMargen + 2 * kMargen;

// What the screen fit scales by while the sales screen has not measured the display.
constexpr double kAnchoSinProporcion = 1.803115;
constexpr double kAltoSinProporcion = 1.486193;

const QString kTituloError = QStringLiteral("Error");

// The error text is appended to `que` as it is, so callers end `que` with a colon and a space.
void avisaFallo(const QString &que, const QString &error)
{
    common::MuestraAviso(que + error, kTituloError, QStringLiteral("Falso"));
}

// The ratios may be dereferenced only after this has returned false; the width is tested for a
// value before it is compared with 0.
bool sinProporciones()
{
    return !terminal::ProporcionAncho || *terminal::ProporcionAncho == 0
        || !terminal::ProporcionAlto;
}

} // namespace

// Builds and places the controls only. The payment keys have no text until carga fills them, which
// abre does before the dialog is shown.
FrmPreFac::FrmPreFac(VentaPreFac &venta)
    : Form(QStringLiteral("FrmPreFac"))
    , m_venta(venta)
{
    setWindowTitle(QStringLiteral("Selección forma de Pago"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const int anchoMarco = kAncho - 2 * kMargen;
    const int altoSeleccion = 1080;
    // Room for three rows of keys under the caption: 300 + 3 * 1260 + 120 = 4200 twips.
    const int altoPagos = kTitulo + 3 * (kAltoPago + kMargen) + kMargen;
    const int altoAbajo = 1500;
    // The four margins lie above, between and below the three bands: 1080 + 4200 + 1500 + 480 =
    // 7260 twips.
    setSizeTwips(kAncho, altoSeleccion + altoPagos + altoAbajo + 4 * kMargen);

    QFont letra = font();
    letra.setPointSize(11);
    letra.setBold(true);

    Frame1 = new QGroupBox(QStringLiteral("SELECCION"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    placeTwips(Frame1, kMargen, kMargen, anchoMarco, altoSeleccion);
    lTipo = new Label(QStringLiteral("lTipo"), Frame1);
    lTipo->setAlignment(Qt::AlignCenter);
    lTipo->setFrameShape(QFrame::Panel);
    lTipo->setFrameShadow(QFrame::Sunken);
    QFont grande = letra;
    grande.setPointSize(16);
    lTipo->setFont(grande);
    placeTwips(
        lTipo, kMargen, kTitulo, anchoMarco - 2 * kMargen, altoSeleccion - kTitulo - kMargen);

    const int arribaPagos = 2 * kMargen + altoSeleccion;
    Frame2 = new QGroupBox(QStringLiteral("Forma de Pago"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    placeTwips(Frame2, kMargen, arribaPagos, anchoMarco, altoPagos);
    // Keys fill the frame row by row: key 5 falls in column 1, row 1, at 120 + 2640 = 2760 across
    // and 300 + 1260 = 1560 down.
    for (int i = 0; i < kBotones; ++i) {
        auto *b = new FitButton(QStringLiteral("bPago"), QString(), Frame2);
        b->setProperty("index", i);
        b->setAutoDefault(false);
        b->setFont(letra);
        b->setIconSize(QSize(40, 40));
        placeTwips(b, kMargen + (i % kColumnas) * (kAnchoPago + kMargen),
            kTitulo + (i / kColumnas) * (kAltoPago + kMargen), kAnchoPago, kAltoPago);
        bPago.set(i, b);
        connect(b, &TouchButton::activated, this, [this, i] { bPago_Click(i); });
    }

    const int arribaAbajo = arribaPagos + altoPagos + kMargen;
    const int anchoAcciones = 3600;
    Frame3 = new QGroupBox(QStringLiteral("Acciones"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    placeTwips(Frame3, kMargen, arribaAbajo, anchoAcciones, altoAbajo);
    bEliminar
        = new TouchButton(QStringLiteral("bEliminar"), QStringLiteral("Anular Factura"), Frame3);
    bEliminar->setFont(letra);
    bEliminar->setIcon(QApplication::style()->standardIcon(QStyle::SP_TrashIcon));
    bEliminar->setIconSize(QSize(32, 32));
    placeTwips(
        bEliminar, kMargen, kTitulo, anchoAcciones - 2 * kMargen, altoAbajo - kTitulo - kMargen);

    const int anchoBoton = 2040;
    const int derecha = kMargen + anchoMarco;
    bAceptar = new TouchButton(QStringLiteral("bAceptar"), QStringLiteral("Aceptar"), this);
    bAceptar->setIcon(QApplication::style()->standardIcon(QStyle::SP_DialogOkButton));
    placeTwips(bAceptar, derecha - 2 * anchoBoton - kMargen, arribaAbajo + kTitulo, anchoBoton,
        altoAbajo - kTitulo);
    bCancelar = new TouchButton(QStringLiteral("bCancelar"), QStringLiteral("Cancelar"), this);
    bCancelar->setIcon(QApplication::style()->standardIcon(QStyle::SP_DialogCancelButton));
    placeTwips(
        bCancelar, derecha - anchoBoton, arribaAbajo + kTitulo, anchoBoton, altoAbajo - kTitulo);
    // Qt lets Enter press an auto-default button of a dialog; with this off, a stray Enter does
    // not accept or annul a bill.
    for (TouchButton *b : { bEliminar, bAceptar, bCancelar })
        b->setAutoDefault(false);
    for (TouchButton *b : { bAceptar, bCancelar }) {
        b->setFont(letra);
        b->setIconSize(QSize(32, 32));
    }
    connect(bAceptar, &TouchButton::activated, this, &FrmPreFac::bAceptar_Click);
    connect(bEliminar, &TouchButton::activated, this, &FrmPreFac::bEliminar_Click);
    connect(bCancelar, &TouchButton::activated, this, [this] { done(QDialog::Rejected); });
    centreOnScreen();
}

// The dialog lives on the stack for the length of the modal run. When carga fails it has already
// told the user why, so no window appears.
void FrmPreFac::abre(VentaPreFac &venta)
{
    FrmPreFac dialogo(venta);
    if (dialogo.carga())
        Modal::run(dialogo);
}

bool FrmPreFac::carga()
{
    ajustaVentana();
    if (m_venta.hayLinea) {
        const NumerosMesa &n = m_venta.numeros;
        // A bill already numbered offers only the methods of its own kind. The first number that
        // is not 0 decides, in the order ticket, delivery note, invitation; 0 means no number yet
        // and offers every method of the department.
        TipoPagos = n.nTiquet != 0 ? 1 : n.albaran != 0 ? 2 : n.invitacion != 0 ? 3 : 0;
    }
    return CargaFormasPago(TipoPagos);
}

// Fills the keys with the department's methods in code order. Returns false, after a message, when
// the query fails or finds no rows, which keeps the dialog from opening.
bool FrmPreFac::CargaFormasPago(int tipoPagos)
{
    // One fixed text per choice: nothing of the filter comes from data.
    QString sql;
    // Choice 1 takes two stored types, 0 and 1; choices 2 and 3 each take the type of the same
    // number.
    switch (tipoPagos) {
    case 1:
        sql = QStringLiteral(
            "SELECT * FROM Formas_Pago WHERE IdDepartamento = ? AND Tipo IN (0, 1) "
            "ORDER BY IdCodFormaPago");
        break;
    case 2:
        sql = QStringLiteral("SELECT * FROM Formas_Pago WHERE IdDepartamento = ? AND Tipo = 2 "
                             "ORDER BY IdCodFormaPago");
        break;
    case 3:
        sql = QStringLiteral("SELECT * FROM Formas_Pago WHERE IdDepartamento = ? AND Tipo = 3 "
                             "ORDER BY IdCodFormaPago");
        break;
    default:
        sql = QStringLiteral("SELECT * FROM Formas_Pago WHERE IdDepartamento = ? "
                             "ORDER BY IdCodFormaPago");
        break;
    }
    const auto filas = terminal::ConexionBD().query(sql, { m_venta.dpto });
    if (!filas.ok()) {
        avisaFallo(QStringLiteral("No se han podido leer las formas de pago: "),
            common::TextoFallo(filas.error()));
        return false;
    }
    if (filas->isEmpty()) {
        (void)common::PreguntaMensaje(
            QStringLiteral("Debe crear primero las formas de Pago..."), 16, kTituloError);
        return false;
    }
    // The pager gets the row count before it is asked for indexes. A negative index marks a key
    // without a row, which is blanked.
    m_paginas.setTotal(filas->size());
    for (int i = 0; i < kBotones; ++i) {
        const int fila = m_paginas.indice(i);
        TouchButton *b = bPago(i);
        if (fila < 0) {
            b->setText(QString());
            b->setIcon(QIcon());
            continue;
        }
        const QSqlRecord &r = (*filas)[fila];
        // A picture that does not load leaves the holder as it was: the key shows the picture
        // of the key before it.
        const QVariant ruta = r.value(QStringLiteral("RutaImagen"));
        // A null path clears the holder, so that this key has no picture instead of the previous
        // one's.
        if (ruta.isNull()) {
            m_imagen = QIcon();
        } else {
            const QPixmap imagen(Paths::map(ruta.toString()));
            if (!imagen.isNull())
                m_imagen = QIcon(imagen);
        }
        b->setIcon(m_imagen);
        // The label is also the key's data: bPago_Click reads the code and description back from
        // this text, so RotuloBotonPago and FormaPagoDeBoton must agree on its format.
        b->setText(RotuloBotonPago(r.value(QStringLiteral("IdCodFormaPago")).toInt(),
            r.value(QStringLiteral("Descripcion")).toString()));
    }
    return true;
}

// Records the choice without writing anything to the database. A key whose text does not read as a
// method leaves the previous choice in place.
void FrmPreFac::bPago_Click(int i)
{
    const auto forma = FormaPagoDeBoton(bPago(i) ? bPago(i)->text() : QString());
    if (!forma)
        return;
    m_codFormaPago = forma->codigo;
    lTipo->setCaption(forma->descripcion);
}

void FrmPreFac::bAceptar_Click()
{
    // The caption stands for the choice: a key press sets it together with m_codFormaPago, so the
    // code is not used before one has been picked.
    if (lTipo->caption().trimmed().isEmpty()) {
        common::MuestraAviso(QStringLiteral("DEBES ELIGIR UNA FORMA DE PAGO"),
            QStringLiteral("FALTA DE DATOS"), QStringLiteral("Falso"));
        return;
    }
    const int dpto = m_venta.dpto;
    const auto tipo = data::TipoFormaPago(m_codFormaPago, dpto);
    if (!tipo.ok()) {
        avisaFallo(QStringLiteral("No se ha podido leer la forma de pago: "),
            common::TextoFallo(tipo.error()));
        return;
    }
    // The type is checked before the numbering call, so a method outside the known range neither
    // takes a number nor prints.
    if (*tipo < 0 || *tipo > data::Descuentos) {
        common::MuestraAviso(QStringLiteral("La forma de pago %1 no tiene un tipo conocido (%2): "
                                            "no se ha numerado ni impreso la prefactura.")
                                 .arg(m_codFormaPago)
                                 .arg(*tipo),
            QStringLiteral("Forma de Pago"), QStringLiteral("Falso"));
        return;
    }
    // Types that NumeraTipo turns down, and sales without a line, go straight to printing.
    if (NumeraTipo(*tipo) && m_venta.hayLinea) {
        // Among the numbered types only Habitacion raises the delivery-note flag; the others clear
        // it.
        terminal::lEsAlbaran = *tipo == data::Habitacion;
        const auto numeros = NumeraPreFactura(
            terminal::ConexionBD(), dpto, m_venta.mesaLinea, *tipo, m_codFormaPago);
        if (!numeros.ok()) {
            avisaFallo(QStringLiteral("No se ha podido numerar la prefactura: "),
                common::TextoFallo(numeros.error()));
            return;
        }
    }
    // Numbering has already run when printing fails. The dialog stays open, and pressing Aceptar
    // again goes through the numbering call once more before printing.
    if (imprime())
        done(QDialog::Accepted);
}

// Returns true when the dialog may close, which includes having nothing to print; false means the
// bill was stopped and the user told.
bool FrmPreFac::imprime()
{
    const int dpto = m_venta.dpto;
    if (terminal::Param.lActivaTarifasTurno && m_venta.activaTimerTarifas)
        m_venta.activaTimerTarifas();
    // Both settings are read before either is checked, so one message serves both; if both fail,
    // the laser error is the one shown.
    const auto laser = data::DptoTieneImpLaser(dpto);
    const auto desglosado = data::DptoImprimeTicketDesglosado(dpto);
    if (!laser.ok() || !desglosado.ok()) {
        avisaFallo(QStringLiteral("No se ha podido imprimir la prefactura: "),
            common::TextoFallo(laser.ok() ? desglosado.error() : laser.error()));
        return false;
    }
    // The layout choice at the end reads this global, so it must hold this department's value by
    // then.
    terminal::Param.lLaser = *laser;
    // The parameter can only switch the tax number on; a sale that already asks for it keeps it
    // when the parameter is off.
    if (terminal::activo(terminal::Param.lNif))
        m_venta.lNif = true;
    if (m_venta.mesa.isEmpty() || !m_venta.hayLineas)
        return true;

    const auto impresora = ImpresoraCuenta(dpto, true, SegundaImpresoraDelCobro());
    if (!impresora.ok()) {
        avisaFallo(QStringLiteral("No se ha podido imprimir la prefactura: "),
            common::TextoFallo(impresora.error()));
        return false;
    }
    // With lImpDptoAll on, the profile is loaded for the terminal's own department, while the
    // printer is still chosen and checked by the sale's.
    const int dptoPerfil
        = terminal::activo(terminal::Param.lImpDptoAll) ? terminal::Param.nCodDpto : dpto;
    // It tells the user itself why not.
    if (!terminal::activo(terminal::Param.lImpresoraPred) && !printing::CompruebaImpresora(dpto))
        return false;
    // There are two ways to miss a profile: an error stops the bill, while a successful call that
    // returns false still prints it with a fallback layout.
    const auto perfil = printing::CargaImpresora(dptoPerfil, *impresora);
    if (!perfil.ok()) {
        avisaFallo(QStringLiteral("No se ha podido imprimir la prefactura: "),
            common::TextoFallo(perfil.error()));
        return false;
    }
    // Both print paths go through here, so the missing-callback test and the tax number flag are
    // the same for each.
    auto imprimeEn = [this](const EleccionCuenta &e) {
        if (m_venta.imprime)
            m_venta.imprime(e, m_venta.lNif);
    };
    if (!*perfil) {
        // The loader has told why; the bill goes out all the same, as on a roll.
        imprimeEn({ terminal::activo(terminal::Param.lQuensa) ? MaquetaCuenta::PreticketAntiguo
                                                              : MaquetaCuenta::Estandar,
            true });
        return true;
    }
    if (terminal::lLeeDeTemporal) {
        // Lines read from the temporary table count as a copy once their state is anything but
        // "Abierta"; no copy is reserved for them.
        terminal::lCopiaPreticket = m_venta.edoLinea != QLatin1String("Abierta");
    } else {
        if (terminal::activo(terminal::Param.lTavon) && m_venta.ofreceClub)
            m_venta.ofreceClub();
        terminal::lCopiaPreticket = false;
        if (terminal::activo(terminal::Param.lCopiasPretickets) && m_venta.hayLinea) {
            // The copy is asked for only after the printer and profile checks have passed, so a
            // bill stopped by those does not reach the reservation. A negative answer is a
            // refusal, told apart from a failed call.
            const auto c = data::ReservaCopiaPreticket(
                terminal::ConexionBD(), m_venta.mesaLinea, m_venta.dptoLinea);
            if (!c.ok()) {
                avisaFallo(QStringLiteral("No se ha podido imprimir la prefactura: "),
                    common::TextoFallo(c.error()));
                return false;
            }
            if (*c < 0) {
                Modal::msgBox(QStringLiteral("No se puede volver a reimprimir este Ticket"),
                    QStringLiteral("Bloqueo Pretickets"), QMessageBox::Information);
                return false;
            }
        }
    }
    imprimeEn(EligeMaquetaPreFactura(
        terminal::Param.lLaser, *desglosado, printing::Perfil.nImpLineas >= 1));
    return true;
}

// Annuls the bill's numbering once the user confirms; -1 is the one answer that goes ahead.
void FrmPreFac::bEliminar_Click()
{
    if (common::PreguntaMensaje(QStringLiteral("DESEA ELIMINAR LA FACTURA.¿ESTAS SEGURO?"), 32,
            QStringLiteral("Anulación de Prefactura"))
        != -1)
        return;
    // Only a sale with a line reaches the database. On failure the dialog stays open, so the user
    // can try again.
    if (m_venta.hayLinea) {
        const Status st = AnulaPreFactura(terminal::ConexionBD(), m_venta.dpto, m_venta.mesaLinea);
        if (!st.ok()) {
            avisaFallo(QStringLiteral("No se ha podido anular la prefactura: "),
                common::TextoFallo(st.error()));
            return;
        }
    }
    common::MuestraAviso(QStringLiteral("Anulacion Realizada"), QStringLiteral("Proceso Terminado"),
        QStringLiteral("Falso"));
    done(QDialog::Accepted);
}

// Scales the window before it is shown; its controls follow in ajustaControles.
void FrmPreFac::ajustaVentana()
{
    if (!terminal::activo(terminal::Param.lAjustarPantalla))
        return;
    // The design geometry has to be recorded before the first resize, because the controls are
    // later scaled from it. The flag keeps a second call from recording sizes already scaled.
    if (!m_disenoGuardado) {
        recordDesignGeometry();
        m_disenoGuardado = true;
    }
    const bool sin = sinProporciones();
    // Measured ratios are lowered by 0.2 to leave the window smaller than the full fit: a ratio of
    // 1.5 scales by 1.3, so 1000 pixels become 1300. The fallback constants are already the final
    // factors.
    const double fx = sin ? kAnchoSinProporcion : *terminal::ProporcionAncho - 0.2;
    const double fy = sin ? kAltoSinProporcion : *terminal::ProporcionAlto - 0.2;
    resize(qRound(width() * fx), qRound(height() * fy));
}

// Runs on show and on each resize, and does nothing until the window is visible and its design
// geometry has been recorded.
void FrmPreFac::ajustaControles()
{
    if (!terminal::activo(terminal::Param.lAjustarPantalla) || !m_disenoGuardado || !isVisible())
        return;
    // The ratios the window was scaled by at load, so that the controls follow it.
    if (sinProporciones()) {
        // The 0.2 added here is taken off again below, so the controls get exactly the fallback
        // factor: 2.003115 - 0.2 = 1.803115. The ratios are global, so they stay set after this
        // dialog.
        terminal::ProporcionAncho = kAnchoSinProporcion + 0.2;
        terminal::ProporcionAlto = kAltoSinProporcion + 0.2;
    }
    bool ok = false;
    // Text that is not a positive whole number leaves each control at its own point size; bold is
    // applied either way.
    const int tamano = terminal::Param.lTamañoNumeros.trimmed().toInt(&ok);
    scaleDesign(*terminal::ProporcionAncho - 0.2, *terminal::ProporcionAlto - 0.2, [&](QWidget *w) {
        QFont f = w->font();
        if (ok && tamano > 0)
            f.setPointSize(tamano);
        f.setBold(true);
        w->setFont(f);
    });
}

// Qt already reports the widget as visible during its show event, so ajustaControles passes its
// visibility test here.
void FrmPreFac::showEvent(QShowEvent *event)
{
    Form::showEvent(event);
    common::PausaFocoVentas();
    ajustaControles();
}

// The controls are scaled by the global ratios, not by the size the window has just taken.
void FrmPreFac::resizeEvent(QResizeEvent *event)
{
    Form::resizeEvent(event);
    ajustaControles();
}

} // namespace kuz::charging
