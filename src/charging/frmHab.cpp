/*
 * Reads a hotel room from a card and gives it back to the window that opened the dialog. Keys pass
 * through eventFilter to m_lector, and when it completes a room, trasLectura has it checked and
 * empties the reading. The Velmora reading instead gathers its keys in RESULTADO until
 * bAceptar_Click, and the encoder's button bypasses the keys altogether. aaa carries text in from
 * the caller's control and holds the room to hand back. onLoad has to run before any key counts,
 * since it replaces the reader built in the constructor with one that has the terminal's settings.
 */
#include "charging/frmHab.h"

#include "charging/frmCob2.h"
#include "common/Avisos.h"
#include "common/EstadoVentas.h"
#include "dialogs/DialogosNombre.h"
#include "hotel/CodificadorTarjetas.h"
#include "hotel/EnlaceHotel.h"
#include "hotel/PensionHabitacion.h"
#include "platform/forms/Modal.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyle>

namespace kuz::charging {

using namespace platform;
using hotel::LecturaTeclado;

namespace {

const QString kTitulo = QStringLiteral("Introduce Tarjeta Habitación");
const QString kFalso = QStringLiteral("Falso");

QGroupBox *marco(const QString &nombre, const QString &titulo, QWidget *padre)
{
    auto *g = new QGroupBox(titulo, padre);
    g->setObjectName(nombre);
    return g;
}

TouchButton *botonImagen(const char *nombre, QStyle::StandardPixmap imagen, QWidget *padre)
{
    auto *b = new TouchButton(QLatin1String(nombre), QString(), padre);
    b->setIcon(QApplication::style()->standardIcon(imagen));
    b->setIconSize(QSize(48, 48));
    return b;
}

// The order decides when both switches are on: Velmora wins over the coded reading, and the
// delimited one is what remains when neither is set.
LecturaTeclado lecturaDelTerminal()
{
    if (terminal::activo(terminal::Param.lLectorTarjetaVelmora))
        return LecturaTeclado::Velmora;
    if (terminal::activo(terminal::Param.lLectorHabDravik))
        return LecturaTeclado::Codificada;
    return LecturaTeclado::Delimitada;
}

} // namespace

// The charging window gets a factory under this name rather than an instance, so each call to it
// builds a new dialog.
void registraHab()
{
    frmCob2::registraDialogo(QStringLiteral("frmHab"), [] { return std::make_unique<frmHab>(); });
}

frmHab::frmHab()
    : Form(QStringLiteral("frmHab"))
    , m_lector(LecturaTeclado::Delimitada, {})
{
    setWindowTitle(kTitulo);
    // The layout keeps a margin of 120 twips: 120 + 7560 + 120 gives the width of 7800, and the
    // actions frame ends at 4680 + 1920 = 6600, 120 short of the height.
    setSizeTwips(7800, 6720);

    txtHabCli = new TextField(QStringLiteral("txtHabCli"), this);
    placeTwips(txtHabCli, 120, 120, 7560, 480);
    // The filter sees each key before the field does, which is what lets a key be read and, if
    // need be, withheld from it.
    txtHabCli->installEventFilter(this);

    fCliente = marco(QStringLiteral("fCliente"), QStringLiteral("Datos Cliente"), this);
    placeTwips(fCliente, 120, 720, 7560, 1320);
    auto fila = [this](const char *texto, const char *nombre, int y) {
        auto *l = new QLabel(QString::fromUtf8(texto), fCliente);
        l->setGeometry(twips(120), twips(y), twips(1080), twips(360));
        auto *v = new Label(QString::fromLatin1(nombre), fCliente);
        v->setGeometry(twips(1260), twips(y), twips(6180), twips(360));
        return v;
    };
    nHab = fila("Hab:", "nHab", 330);
    txtNom = fila("Nombre:", "txtNom", 810);

    // Under the guest frame, out of sight.
    RESULTADO = new Label(QStringLiteral("RESULTADO"), this);
    placeTwips(RESULTADO, 240, 1200, 3000, 360);
    RESULTADO->lower();
    RESULTADO->hide();
    ResuCodigo = new Label(QStringLiteral("ResuCodigo"), this);
    placeTwips(ResuCodigo, 3360, 1200, 3000, 360);
    ResuCodigo->lower();
    ResuCodigo->hide();

    txtZoom = new QPlainTextEdit(this);
    txtZoom->setObjectName(QStringLiteral("txtZoom"));
    txtZoom->setReadOnly(true);
    txtZoom->setFocusPolicy(Qt::NoFocus);
    txtZoom->setStyleSheet(QStringLiteral("background-color: #C0C0C0;"));
    placeTwips(txtZoom, 120, 2160, 7560, 2400);

    fAcciones = marco(QStringLiteral("fAcciones"), QStringLiteral("Acciones"), this);
    placeTwips(fAcciones, 120, 4680, 7560, 1920);
    bAceptar = botonImagen("bAceptar", QStyle::SP_DialogApplyButton, fAcciones);
    bAceptar->setGeometry(twips(120), twips(300), twips(3600), twips(1500));
    bCancelar = botonImagen("bCancelar", QStyle::SP_DialogCancelButton, fAcciones);
    bCancelar->setGeometry(twips(3840), twips(300), twips(3600), twips(1500));

    // Over the room field and the guest frame; shown only for the key-card encoder.
    fVingcard = marco(QStringLiteral("fVingcard"), QString(), this);
    // Spans 60 to 2040, just down to the lower edge of the guest frame (720 + 1320). Being created
    // after its siblings, it is stacked above them.
    placeTwips(fVingcard, 120, 60, 7560, 1980);
    btnLeeTarjeta = new TouchButton(QStringLiteral("btnLeeTarjeta"),
        QStringLiteral("Pulse para leer tarjeta cliente"), fVingcard);
    btnLeeTarjeta->setGeometry(twips(120), twips(240), twips(7320), twips(1620));
    // Opaque, so the room field and the guest frame do not show through.
    fVingcard->setAutoFillBackground(true);
    fVingcard->hide();

    connect(txtHabCli, &QLineEdit::textChanged, this, &frmHab::txtHabCli_Change);
    connect(bAceptar, &TouchButton::activated, this, &frmHab::bAceptar_Click);
    connect(bCancelar, &TouchButton::activated, this, &frmHab::bCancelar_Click);
    connect(btnLeeTarjeta, &TouchButton::activated, this, &frmHab::btnLeeTarjeta_Click);
}

// Unloads while frmHab's own members still exist; by the time the base destructor runs they are
// gone.
frmHab::~frmHab()
{
    unload();
}

void frmHab::onLoad()
{
    centreOnScreen();
    // The charging window hands the room box of the row it edits.
    if (const auto *caja = qobject_cast<QLineEdit *>(oControl.data()))
        aaa = caja->text();
    // Builds a new m_lector, so the reading is emptied after this and not before.
    cargaAjustes();
    RESULTADO->setCaption(QString());
    m_lector.vacia();
}

void frmHab::onActivate()
{
    if (callerName() == QLatin1String("fKUZ"))
        common::PausaFocoVentas();
    txtHabCli->setFocus();
}

int frmHab::departamento() const
{
    return common::DptoVentas().trimmed().toInt();
}

// Chooses where the card's frame settings come from. The department's switch is tested first, so
// the encoder's frame appears only when that switch is off. With the encoder, or after a failed
// read, ajustes stays empty and default settings are used.
void frmHab::cargaAjustes()
{
    std::optional<hotel::AjustesTeclado> ajustes;
    const auto lee = [&](bool porDepartamento) {
        auto fila = hotel::CargaAjustesTeclado(porDepartamento, departamento());
        if (!common::AvisaLecturaFallida(fila, "los ajustes del lector de tarjetas", kTitulo))
            ajustes = *fila;
    };
    if (terminal::activo(terminal::Param.lLectorHabDravikxDpto))
        lee(true);
    else if (terminal::Param.lLectorVingCardChip != 0)
        fVingcard->show(); // the encoder reads the card; no frame settings
    else
        lee(false);
    // The position comes from the terminal's parameter whatever the read returned: 3 stays 3,
    // while 0 or a negative value becomes 1.
    hotel::AjustesTeclado a = ajustes.value_or(hotel::AjustesTeclado {});
    // A terminal that never set the position starts the room right after the start character.
    a.posicion = terminal::Param.lPosicionInicioHab > 0 ? terminal::Param.lPosicionInicioHab : 1;
    m_lector = hotel::LectorTecladoHabitacion(lecturaDelTerminal(), a);
}

// Only a field holding that single character is emptied. The clear fires this handler once more
// with an empty text, which does not match, so it ends there.
void frmHab::txtHabCli_Change()
{
    // The end character of a card lands in the field just after the read emptied it.
    if (txtHabCli->text() == QLatin1String("?"))
        txtHabCli->clear();
}

bool frmHab::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtHabCli && event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        const bool intro = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // Keys that produce no text, such as Shift or the arrows, go on to the field unread;
        // taking their first character would be out of range.
        if (!intro && k->text().isEmpty())
            return false;
        // Return and the keypad's Enter are both passed as a carriage return, so the reader has
        // one end key to deal with.
        const bool tragada = txtHabCli_KeyPress(intro ? QChar(u'\r') : k->text().at(0));
        // Enter never reaches the window's keys: it would press its default button.
        return tragada || intro;
    }
    return Form::eventFilter(watched, event);
}

// Returns true when the key must not reach the field. Velmora keys are only gathered here; for the
// other readings the key that completes the room also triggers its check.
bool frmHab::txtHabCli_KeyPress(QChar c)
{
    if (m_lector.lectura() == LecturaTeclado::Velmora) {
        // Enter is left out of RESULTADO, as bAceptar_Click cuts the room from that text later.
        if (c != u'\r') {
            m_lector.tecla(c);
            RESULTADO->setCaption(RESULTADO->caption() + c);
        }
        return false;
    }
    if (!m_lector.activo()) {
        // Without a start, an end and a length there is nothing to cut a room from.
        if (c == u'\r') {
            common::MuestraAviso(QStringLiteral("El lector de tarjetas de habitación no está "
                                                "configurado: no se puede leer la habitación."),
                kTitulo, kFalso);
            txtHabCli->clear();
        }
        return false;
    }
    // Yields a room only on the key that completes it; until then the keys simply show in the
    // field.
    const auto habitacion = m_lector.tecla(c);
    if (!habitacion)
        return false;
    const bool codificada = m_lector.lectura() == LecturaTeclado::Codificada;
    if (codificada) {
        Modal::msgBox(QStringLiteral("OK"), QStringLiteral("KUZ"));
        const hotel::AjustesTeclado &a = m_lector.ajustes();
        // The settings hold character codes as text: 37 and 63 would show "%  -  ?".
        // ValidaHabitacion writes over this once it has looked the room up.
        txtNom->setCaption(QChar(char16_t(a.inicio.trimmed().toInt())) + QStringLiteral("  -  ")
            + QChar(char16_t(a.fin.trimmed().toInt())));
    }
    nHab->setCaption(*habitacion);
    trasLectura();
    // trasLectura has just emptied the field, so the last key of a coded card is swallowed or it
    // would be left there alone. For a delimited card it does land, and txtHabCli_Change deals
    // with "?".
    return codificada;
}

void frmHab::trasLectura()
{
    ValidaHabitacion(nHab->caption());
    vaciaLectura();
}

// The reader and the field each keep their own copy of the keys, so both are emptied together; a
// remainder in m_lector would run into the next card.
void frmHab::vaciaLectura()
{
    m_lector.vacia();
    txtHabCli->clear();
}

// Looks the room up and shows the answer, in the charging window too when that is the caller. With
// lAdvantage off it does nothing, and the room stays in nHab unchecked.
void frmHab::ValidaHabitacion(const QString &habitacion)
{
    if (!terminal::activo(terminal::Param.lAdvantage))
        return;
    if (habitacion.size() > hotel::kLargoMaximoHabitacion) {
        common::MuestraAviso(QStringLiteral("La habitación no puede tener más de %1 caracteres.")
                                 .arg(hotel::kLargoMaximoHabitacion),
            kTitulo, kFalso);
        nHab->setCaption(QString());
        return;
    }
    const int dpto = departamento();
    const auto consulta = hotel::ConsultaHabitacion(habitacion, dpto);
    // A failed query is turned into an answer text, so it is shown in the guest's place like any
    // other.
    const QString respuesta = consulta.ok() ? *consulta : hotel::kSinConexionFrontOffice;
    if (auto *cobro = qobject_cast<frmCob2 *>(frm.data())) {
        // Always the first row, whichever row is being edited: the room first, which runs the
        // charging window's own room handling, then the answer over its guest.
        FilaCobro &fila = cobro->desglose.filas[0];
        fila.habitacion = habitacion;
        cobro->txtHab_Change(0);
        fila.nombre = respuesta;
        cobro->txtNom(0)->setText(respuesta);
        // Read back from the charging window's box, so both windows show the same text.
        txtNom->setCaption(cobro->txtNom(0)->text());
    } else {
        txtNom->setCaption(respuesta);
    }
    const QString nombre = txtNom->caption();
    // These two answers reject the room: everything read is dropped, aaa included, so the old room
    // cannot go back to the caller, and no board is looked up.
    if (nombre == hotel::kHabitacionInexistente || nombre == hotel::kHabitacionLibre) {
        m_lector.vacia();
        aaa.clear();
        nHab->setCaption(QString());
        txtHabCli->clear();
        txtZoom->clear();
        return;
    }
    if (terminal::Param.lActivaconexionLobhabitBBDD != 1)
        MuestraPension(habitacion, dpto, 0);
}

// The lookup decides what happens to the text area: it is emptied, left with its previous text, or
// filled.
void frmHab::MuestraPension(const QString &habitacion, int, int)
{
    const hotel::PensionHabitacion p = hotel::LeePensionHabitacion(habitacion);
    switch (p.accion) {
    case hotel::PensionHabitacion::Accion::Vacia:
        txtZoom->clear();
        break;
    case hotel::PensionHabitacion::Accion::Deja:
        break;
    case hotel::PensionHabitacion::Accion::Muestra:
        txtZoom->setPlainText(p.texto);
        break;
    }
}

// Closes the dialog, except when a card is half read. A Velmora card is only now cut and checked,
// from the keys gathered in RESULTADO.
void frmHab::bAceptar_Click()
{
    if (m_lector.lectura() == LecturaTeclado::Velmora) {
        ResuCodigo->setCaption(
            hotel::HabitacionDeTeclas(LecturaTeclado::Velmora, {}, RESULTADO->caption())
                .value_or(QString()));
        ValidaHabitacion(ResuCodigo->caption());
    } else if (!m_lector.recogido().isEmpty()) {
        // Keys of a card that never sent its end: nothing is read, the card goes again.
        common::MuestraAviso(QStringLiteral("La tarjeta no ha enviado su carácter final: pase la "
                                            "tarjeta de nuevo."),
            kTitulo, kFalso);
        vaciaLectura();
        return;
    } else if (terminal::activo(terminal::Param.lLectorHabDravikxDpto)) {
        // nHab is empty here if the check rejected the room, so the caller then gets an empty
        // text.
        aaa = nHab->caption();
    } else {
        nHab->setCaption(QString());
    }
    accept();
}

void frmHab::btnLeeTarjeta_Click()
{
    using Resultado = hotel::LecturaCodificador::Resultado;
    // Emptied first, so a read that fails leaves no earlier room to hand back. Only Leida fills it
    // and closes; the other results write to txtZoom and keep the dialog open for another try.
    aaa.clear();
    const hotel::LecturaCodificador r = hotel::InterfazVingCard();
    switch (r.resultado) {
    case Resultado::Error:
        txtZoom->setPlainText(r.mensaje);
        break;
    case Resultado::Leida:
        // The card's room goes back in aaa alone: it is neither checked nor written anywhere.
        aaa = r.habitacion;
        accept();
        break;
    case Resultado::Otra:
        txtZoom->setPlainText(r.informacion + QStringLiteral("   Hab: ") + r.habitacion);
        break;
    case Resultado::SinComunicacion:
        Modal::msgBox(QStringLiteral("Error en la comunicación"), QStringLiteral("KUZ"),
            QMessageBox::Critical);
        txtZoom->setPlainText(QStringLiteral("Error en la comunicación, vuelva a pasar tarjeta"));
        break;
    }
}

void frmHab::bCancelar_Click()
{
    reject();
}

} // namespace kuz::charging
