#include "maintenance/frmInvi.h"

#include "charging/frmCob2.h"
#include "charging/frmInvi2.h"
#include "common/Avisos.h"
#include "dialogs/frmTeclado.h"
#include "hotel/AutorizadosInvitacion.h"
#include "hotel/TramaTarjetaHabitacion.h"
#include "platform/forms/Modal.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/RutasHotel.h"
#include "terminal/TerminalParams.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QFont>
#include <QKeyEvent>
#include <QMessageBox>
#include <QSqlRecord>
#include <QStyle>
#include <QWindow>

#include <algorithm>
#include <memory>

namespace kuz::maintenance {

using namespace platform;

namespace {

constexpr int kMargen = 90;
constexpr int kTitulo = 330; // room for a frame's caption
constexpr int kAncho = 9420;
constexpr int kLargoTarjeta = 5; // the card's code: the characters after its start character

const QString kInvitacion = QStringLiteral("Invitación");

// Off the SQL link this window takes the front office's file for any setting but "1".
hotel::AlmacenAutorizados almacenDeVentana()
{
    if (!terminal::RutasHotelEnCurso().conexionFrontSQL
        && terminal::Param.lActivaconexionLobhabitBBDD != 1)
        return hotel::AlmacenAutorizados::Fichero;
    return hotel::AlmacenAutorizadosActual();
}

// Blanks off both ends, and nothing else: an Enter the card sent stays in its code.
QString sinBlancos(const QString &s)
{
    qsizetype desde = 0;
    qsizetype hasta = s.size();
    while (desde < hasta && s.at(desde) == u' ')
        ++desde;
    while (hasta > desde && s.at(hasta - 1) == u' ')
        --hasta;
    return s.mid(desde, hasta - desde);
}

bool esIntro(int tecla)
{
    return tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
}

} // namespace

frmInvi::frmInvi()
    : Form(QStringLiteral("frmInvi"))
{
    setWindowTitle(kInvitacion);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::MSWindowsFixedSizeDialogHint);
    setSizeTwips(kAncho + 2 * kMargen, 6360);
    setFixedSize(size());

    QFont letra = font();
    letra.setPointSize(12);
    letra.setBold(true);
    const int dentro = kAncho - 2 * kMargen;

    Frame1 = new QGroupBox(QStringLiteral("Autoriza"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    placeTwips(Frame1, kMargen, kMargen, kAncho, 1260);
    cmbAuto = new QComboBox(Frame1);
    cmbAuto->setObjectName(QStringLiteral("cmbAuto"));
    cmbAuto->setEditable(true);
    // Enter keys of a card must not add the typed text to the list.
    cmbAuto->setInsertPolicy(QComboBox::NoInsert);
    QFont lista = letra;
    lista.setPointSize(14);
    cmbAuto->setFont(lista);
    cmbAuto->view()->setFont(lista);
    placeTwips(cmbAuto, kMargen, kTitulo, dentro, 720);

    Frame2 = new QGroupBox(QStringLiteral("Tipo"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    placeTwips(Frame2, kMargen, 2 * kMargen + 1260, kAncho, 2430);
    const int anchoTipo = (dentro - 2 * kMargen) / 3;
    const auto tipo = [&](const char *nombre, const QString &texto, int columna) {
        auto *b = new TouchButton(QLatin1String(nombre), texto, Frame2);
        placeTwips(b, kMargen + columna * (anchoTipo + kMargen), kTitulo, anchoTipo, 1080);
        b->setAutoDefault(false);
        b->setFont(letra);
        connect(b, &TouchButton::activated, this, [this, b] { cSel->setCaption(b->text()); });
        return b;
    };
    bPrueba = tipo("bPrueba", QStringLiteral("Prueba menú"), 0);
    bBono = tipo("bBono", QStringLiteral("Bono personal"), 1);
    bInvi = tipo("bInvi", kInvitacion, 2);
    cSel = charging::creaRotuloTipo(Frame2, letra);
    placeTwips(cSel, kMargen, kTitulo + 1080 + kMargen, dentro, 840);

    Frame3 = new QGroupBox(QStringLiteral("Acciones"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    const int arribaAcciones = 3 * kMargen + 1260 + 2430;
    placeTwips(Frame3, kMargen, arribaAcciones, kAncho, 1980);
    const int altoAccion = 1980 - kTitulo - 2 * kMargen;
    ctextoInvi
        = new ToggleButton(QStringLiteral("ctextoInvi"), QStringLiteral("Texto Libre"), Frame3);
    ctextoInvi->setAutoDefault(false);
    ctextoInvi->setFont(letra);
    placeTwips(ctextoInvi, kMargen, kTitulo, 2 * anchoTipo + kMargen, altoAccion);
    connect(ctextoInvi, &ToggleButton::toggled, this, &frmInvi::ctextoInvi_Click);
    const auto accion = [&](const char *nombre, QStyle::StandardPixmap dibujo, int columna) {
        auto *b = new TouchButton(QLatin1String(nombre), QString(), Frame3);
        b->setIcon(QApplication::style()->standardIcon(dibujo));
        b->setIconSize(QSize(48, 48));
        b->setAutoDefault(false);
        const int ancho = (anchoTipo - kMargen) / 2;
        placeTwips(b, kMargen + 2 * (anchoTipo + kMargen) + columna * (ancho + kMargen), kTitulo,
            ancho, altoAccion);
        return b;
    };
    bAceptar = accion("bAceptar", QStyle::SP_DialogOkButton, 0);
    bCancelar = accion("bCancelar", QStyle::SP_DialogCancelButton, 1);
    // Neither writes anything: only a card does.
    connect(bAceptar, &TouchButton::activated, this, [this] { done(QDialog::Accepted); });
    connect(bCancelar, &TouchButton::activated, this, [this] { done(QDialog::Rejected); });

    Text1 = new TextField(QStringLiteral("Text1"), this);
    placeTwips(Text1, kMargen, arribaAcciones + 1980 + 60, 900, 300);

    cmbAuto->installEventFilter(this);
    centreOnScreen();
}

void frmInvi::muestraModal(Form *frm)
{
    frmInvi ventana;
    ventana.frm = frm;
    if (!ventana.carga())
        return;
    Modal::run(ventana);
}

bool frmInvi::carga()
{
    const hotel::AlmacenAutorizados almacen = almacenDeVentana();
    std::vector<hotel::AutorizadoInvitacion> personas;
    if (charging::LeeAutorizadosConAviso(almacen, personas) != charging::LecturaAutorizados::Leidos)
        return false;
    cmbAuto->clear();
    // The person of the charge in progress, if one is; else the first. No charge, no choice.
    const charging::frmCob2 *cobro = charging::CobroAbierto();
    const QString habitacion = cobro ? cobro->desglose.filas[0].habitacion : QString();
    int elegida = -1;
    for (size_t i = 0; i < personas.size(); ++i) {
        cmbAuto->addItem(hotel::EntradaAutorizado(personas[i]));
        if (cobro && elegida < 0 && personas[i].codigo == habitacion)
            elegida = int(i);
    }
    cmbAuto->setCurrentIndex(cobro ? std::max(elegida, 0) : -1);
    const bool fichero = almacen == hotel::AlmacenAutorizados::Fichero;
    cmbAuto->setEnabled(!fichero || !terminal::activo(terminal::Param.lTarjetaInvi));
    ctextoInvi->setEnabled(!fichero || terminal::activo(terminal::Param.lTextoInvita));
    return true;
}

int frmInvi::NumBotonPago(int codigo) const
{
    const charging::frmCob2 *cobro = charging::CobroAbierto();
    return cobro ? cobro->NumBotonPago(codigo) : -1;
}

void frmInvi::onActivate()
{
    // A card types into whichever control has the focus; the window sees its keys first.
    if (windowHandle())
        windowHandle()->installEventFilter(this);
    Text1->clear();
    Text1->setFocus(Qt::OtherFocusReason);
}

bool frmInvi::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && watched == cmbAuto) {
        const auto motivo = static_cast<QFocusEvent *>(event)->reason();
        if (motivo == Qt::MouseFocusReason || motivo == Qt::TabFocusReason
            || motivo == Qt::BacktabFocusReason)
            cmbAuto->showPopup();
    }
    // The window gets each key once, before it goes to the focused control or the open list.
    if (event->type() == QEvent::KeyPress && watched == windowHandle()) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (esIntro(k->key()))
            tecla(u'\r');
        else
            for (QChar c : k->text())
                tecla(c);
    }
    return Form::eventFilter(watched, event);
}

void frmInvi::tecla(QChar c)
{
    if (terminal::Param.lTarjetaInvi != QLatin1String("1"))
        return;
    // The card ends at its third Enter, which is not part of it.
    if (c == u'\r' && ++m_intros == 3) {
        m_intros = 0;
        procesaTarjeta(std::exchange(m_tarjeta, QString()));
        return;
    }
    m_tarjeta += c;
}

void frmInvi::procesaTarjeta(const QString &teclas)
{
    auto fila = terminal::ConexionBD().first(
        QStringLiteral("SELECT CaracInvi FROM Configuracion ORDER BY ID LIMIT 1"));
    if (!fila.ok()) {
        Modal::msgBox(
            common::TextoFallo(fila.error()), QStringLiteral("Error"), QMessageBox::Critical);
        return;
    }
    if (!fila->has_value() || (**fila).value(0).isNull())
        return;
    const int inicio = (**fila).value(0).toInt();
    if (inicio <= 0 || inicio > 0xFFFF || !teclas.contains(QChar(char16_t(inicio))))
        return;
    // The room-card cut: the characters after the first start character; the card's end is Enter.
    hotel::AjustesTeclado a;
    a.inicio = QString::number(inicio);
    a.fin = QStringLiteral("13");
    a.longHab = kLargoTarjeta;
    a.posicion = 1;
    const QString codigo
        = sinBlancos(hotel::HabitacionDeTeclas(hotel::LecturaTeclado::Codificada, a, teclas)
                         .value_or(QString()));

    // The card is always looked up in the front office's file, whatever the list was read from.
    auto personas = hotel::LeeAutorizadosInvitacion(
        terminal::ConexionBD(), hotel::AlmacenAutorizados::Fichero);
    if (!personas.ok()) {
        Modal::msgBox(QStringLiteral("No se ha logrado consultar la tabla de Autorizados..."),
            QStringLiteral("Error"), QMessageBox::Critical);
    } else if (personas->empty()) {
        Modal::msgBox(QStringLiteral("No existen registro en la tabla de Autorizados..."),
            QStringLiteral("Error"), QMessageBox::Critical);
    } else if (charging::frmCob2 *cobro = charging::CobroAbierto()) {
        const auto p = std::find_if(personas->begin(), personas->end(),
            [&](const hotel::AutorizadoInvitacion &x) { return x.codigo == codigo; });
        // No kind letter: the card's person goes in as the file holds it. The room first: the
        // charging window may rewrite the name when its room changes.
        if (p != personas->end()) {
            charging::FilaCobro &fila = cobro->desglose.filas[0];
            fila.habitacion = p->codigo;
            cobro->txtHab(0)->setText(p->codigo);
            cobro->txtHab_Change(0);
            fila.nombre = p->nombre;
            cobro->txtNom(0)->setText(p->nombre);
            cobro->txtNom_Change(0);
        }
    }
    done(QDialog::Accepted);
}

void frmInvi::ctextoInvi_Click(bool abajo)
{
    if (!abajo)
        return;
    dialogs::frmTeclado teclado;
    teclado.frm = this;
    // The list's own text box: the keyboard starts from its text and writes back into it.
    teclado.oControl = cmbAuto->lineEdit();
    Modal::run(teclado);
    // Up again, so that the next press opens the keyboard once more.
    const QSignalBlocker quieto(ctextoInvi);
    ctextoInvi->setValue(false);
}

} // namespace kuz::maintenance
