#include "charging/frmDesa.h"

#include "charging/TotalesPensiones.h"
#include "charging/frmConsulta.h"
#include "common/Avisos.h"
#include "data/lookups/Catalogo.h"
#include "data/lookups/Departamentos.h"
#include "dialogs/frmDptos.h"
#include "dialogs/frmNum.h"
#include "dialogs/frmTeclado.h"
#include "dialogs/frmTurno.h"
#include "hotel/ConsultaPensionHabitacion.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>

namespace kuz::charging {

using platform::Clock;
using platform::Label;
using platform::Modal;
using platform::TextField;
using platform::TouchButton;

namespace {

ConsultaPensionSala &consultaPension()
{
    static ConsultaPensionSala consulta;
    return consulta;
}

int numero(const QLabel *l)
{
    return l->text().trimmed().toInt();
}

const QString kAmarillo = QStringLiteral("background: rgb(255, 255, 192);");
const QString kBlanco = QStringLiteral("background: rgb(255, 255, 255);");

} // namespace

void PonConsultaPensionHabitacion(ConsultaPensionSala consulta)
{
    consultaPension() = std::move(consulta);
}

frmDesa::frmDesa()
    : Form(QStringLiteral("frmDesa"))
{
    setWindowTitle(QStringLiteral("Control de Salas"));
    setSizeTwips(15360, 11520);
    // Places in pixels of the 1024 x 768 design.
    auto pon = [this](QWidget *w, int x, int y, int an, int al) {
        placeTwips(w, x * 15, y * 15, an * 15, al * 15);
    };
    auto etiqueta = [&](const QString &nombre, const QString &texto, QWidget *padre, int x, int y,
                        int an, int al, bool valor) {
        auto *l = new Label(nombre, padre);
        l->setCaption(texto);
        if (valor) {
            l->setFrameShape(QFrame::Panel);
            l->setFrameShadow(QFrame::Sunken);
            l->setStyleSheet(QStringLiteral("background: #FFFFFF;"));
            l->setAlignment(Qt::AlignCenter);
        } else {
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        pon(l, x, y, an, al);
        return l;
    };
    QFont grande = font();
    grande.setPointSize(12);
    setFont(grande);

    cModo = etiqueta(
        QStringLiteral("cModo"), QStringLiteral("Departamento"), this, 10, 10, 130, 40, false);
    bDpto = new TouchButton(QStringLiteral("bDpto"), QStringLiteral("..."), this);
    pon(bDpto, 150, 10, 50, 40);
    cDpto = etiqueta(QStringLiteral("cDpto"), QString(), this, 210, 10, 280, 40, true);
    cCodDpto = etiqueta(QStringLiteral("cCodDpto"), QString(), this, 500, 10, 60, 40, true);
    Label12 = etiqueta(
        QStringLiteral("Label12"), QStringLiteral("Turno:"), this, 580, 10, 110, 40, false);
    txtTurno = etiqueta(QStringLiteral("txtTurno"), QString(), this, 700, 10, 310, 40, true);
    Label13 = etiqueta(
        QStringLiteral("Label13"), QStringLiteral("Concepto:"), this, 580, 56, 110, 36, false);
    txtConcepto = etiqueta(QStringLiteral("txtConcepto"), QString(), this, 700, 56, 310, 36, true);

    frHabitacion = new QGroupBox(QStringLiteral("Datos Habitación "), this);
    pon(frHabitacion, 10, 100, 560, 290);
    Label4 = etiqueta(QStringLiteral("Label4"), QStringLiteral("Habitación:"), frHabitacion, 10, 30,
        170, 44, false);
    cHabitación = new TextField(QStringLiteral("cHabitación"), frHabitacion);
    QFont habFont = grande;
    habFont.setPointSize(18);
    cHabitación->setFont(habFont);
    pon(cHabitación, 190, 30, 170, 44);
    bConHab = new TouchButton(QStringLiteral("bConHab"), QStringLiteral("Consulta"), frHabitacion);
    pon(bConHab, 370, 30, 90, 44);
    bNum2 = new TouchButton(QStringLiteral("bNum2"), QStringLiteral("ABC"), frHabitacion);
    pon(bNum2, 470, 30, 80, 44);
    const char *titulos[]
        = { "Nombre / Ocupante:", "Reserva:", "Servicios Incluidos:", "Tipo Hab:" };
    Label **valores[] = { &cNombre, &cReserva, &cServicios, &cTipoHab };
    const char *nombres[] = { "cNombre", "cReserva", "cServicios", "cTipoHab" };
    for (int i = 0; i < 4; ++i) {
        etiqueta(QStringLiteral("lHab%1").arg(i), QString::fromUtf8(titulos[i]), frHabitacion, 10,
            90 + i * 48, 170, 40, false);
        *valores[i] = etiqueta(QString::fromLatin1(nombres[i]), QString(), frHabitacion, 190,
            90 + i * 48, 360, 40, true);
    }

    frDesayunos = new QGroupBox(QStringLiteral("Desayunos"), this);
    pon(frDesayunos, 580, 100, 434, 290);
    const char *titulosD[]
        = { "Contratados:", "Servidos Turno:", "Pendientes:", "Total Servidos:", "Max Pension:" };
    Label **valoresD[]
        = { &cPAX, &txtServidos, &txtPendientes, &TotalServidosHab, &TotalServiciosPension };
    const char *nombresD[]
        = { "cPAX", "txtServidos", "txtPendientes", "TotalServidosHab", "TotalServiciosPension" };
    for (int i = 0; i < 5; ++i) {
        etiqueta(QStringLiteral("lDes%1").arg(i), QString::fromUtf8(titulosD[i]), frDesayunos, 10,
            30 + i * 50, 200, 42, false);
        *valoresD[i] = etiqueta(QString::fromLatin1(nombresD[i]), QStringLiteral("0"), frDesayunos,
            220, 30 + i * 50, 120, 42, true);
    }

    frAcciones = new QGroupBox(QStringLiteral("Acciones"), this);
    pon(frAcciones, 10, 400, 560, 320);
    etiqueta(
        QStringLiteral("lCargar"), QStringLiteral("Cargar:"), frAcciones, 10, 40, 120, 60, false);
    cDesayunos = new TextField(QStringLiteral("cDesayunos"), frAcciones);
    cDesayunos->setFont(habFont);
    cDesayunos->setAlignment(Qt::AlignCenter);
    cDesayunos->setText(QStringLiteral("1"));
    pon(cDesayunos, 140, 40, 120, 60);
    btnCargar = new TouchButton(QStringLiteral("btnCargar"), QStringLiteral("123"), frAcciones);
    pon(btnCargar, 270, 40, 90, 60);
    bSigno = new TouchButton(QStringLiteral("bSigno"), QStringLiteral("+/-"), frAcciones);
    pon(bSigno, 370, 40, 90, 60);
    etiqueta(
        QStringLiteral("lExtras"), QStringLiteral("Extras:"), frAcciones, 10, 120, 120, 44, false);
    txtExtras = etiqueta(
        QStringLiteral("txtExtras"), QStringLiteral("0"), frAcciones, 140, 120, 120, 44, true);
    bAceptar = new TouchButton(QStringLiteral("bAceptar"), QStringLiteral("Aceptar"), frAcciones);
    pon(bAceptar, 40, 200, 220, 90);
    bCancelar
        = new TouchButton(QStringLiteral("bCancelar"), QStringLiteral("Cancelar"), frAcciones);
    pon(bCancelar, 300, 200, 220, 90);

    frTotalTurno = new QGroupBox(QStringLiteral("  Total Turno"), this);
    pon(frTotalTurno, 580, 400, 434, 190);
    const char *titulosT[] = { "Contratados:", "Servidos Contratados:", "Pendientes Contratado:",
        "Servicios No Contratado:" };
    Label **valoresT[]
        = { &txtTotalServicios, &txtTotalServidos, &txtTotalPendientes, &txtNoContratados };
    const char *nombresT[]
        = { "txtTotalServicios", "txtTotalServidos", "txtTotalPendientes", "txtNoContratados" };
    for (int i = 0; i < 4; ++i) {
        etiqueta(QStringLiteral("lTot%1").arg(i), QString::fromUtf8(titulosT[i]), frTotalTurno, 10,
            30 + i * 38, 250, 34, false);
        *valoresT[i] = etiqueta(QString::fromLatin1(nombresT[i]), QStringLiteral("0"), frTotalTurno,
            270, 30 + i * 38, 120, 34, true);
    }

    frDetalle = new QGroupBox(QStringLiteral("Detalle Contratados "), this);
    pon(frDetalle, 580, 596, 434, 124);
    for (int i = 1; i <= 3; ++i) {
        lContratado.set(i,
            etiqueta(QStringLiteral("lContratado%1").arg(i),
                QStringLiteral("Contratado %1:").arg(i), frDetalle, 10, 26 + (i - 1) * 32, 250, 30,
                false));
        TotalContratado.set(i,
            etiqueta(QStringLiteral("TotalContratado%1").arg(i), QStringLiteral("0"), frDetalle,
                270, 26 + (i - 1) * 32, 120, 30, true));
    }

    StatusBar1 = new platform::StatusBar(QStringLiteral("StatusBar1"), 2, this);
    StatusBar1->setAncho(1, 3);
    pon(StatusBar1, 0, 736, 1024, 32);

    creaLectorSerie();

    connect(cCodDpto, &Label::changed, this, [this] { cambiaDepartamento(); });
    connect(txtTurno, &Label::changed, this, [this] { cambiaTurno(); });
    connect(txtTurno, &Label::clicked, this, [this] { abreTeclado("frmTurno", txtTurno); });
    connect(cHabitación, &QLineEdit::textChanged, this, [this] { cambiaHabitacion(); });
    connect(txtServidos, &Label::changed, this, [this] {
        txtPendientes->setCaption(QString::number(std::max(0, numero(cPAX) - numero(txtServidos))));
    });
    connect(txtTotalServicios, &Label::changed, this, [this] { actualizaTotalesTurno(); });
    connect(txtTotalServicios, &Label::clicked, this,
        [this] { abreTeclado("frmNum", txtTotalServicios); });
    connect(bDpto, &TouchButton::activated, this, [this] { abreTeclado("frmDptos", cCodDpto); });
    connect(
        bNum2, &TouchButton::activated, this, [this] { abreTeclado("frmTeclado", cHabitación); });
    connect(bConHab, &TouchButton::activated, this,
        [this] { abreTeclado("frmConsulta", cHabitación); });
    connect(
        btnCargar, &TouchButton::activated, this, [this] { abreTeclado("frmNum", cDesayunos); });
    connect(bSigno, &TouchButton::activated, this, [this] { bSigno_Click(); });
    connect(bAceptar, &TouchButton::activated, this, [this] { bAceptar_Click(); });
    connect(bCancelar, &TouchButton::activated, this, [this] { reject(); });
    cHabitación->installEventFilter(this);
    cDesayunos->installEventFilter(this);
}

void frmDesa::onLoad()
{
    // The frame of a card reader typing into the room field; settings not given keep none.
    auto ajustes
        = hotel::CargaAjustesTeclado(terminal::Param.lLectorHabDravikxDpto != QLatin1String("0"),
            codDptoInicial.trimmed().toInt());
    hotel::AjustesTeclado a
        = ajustes.ok() && ajustes.value() ? *ajustes.value() : hotel::AjustesTeclado {};
    a.posicion = terminal::Param.lPosicionInicioHab;
    m_lector = hotel::LectorTecladoHabitacion(hotel::LecturaTeclado::Codificada, a);
    // The captions of the contracted detail, where the catalogue names them.
    if (const auto detalles = DetallesConceptos(terminal::ConexionBD()); detalles.ok()) {
        for (int i = 1; i <= 3; ++i)
            if (const QString &d = detalles.value()[size_t(i - 1)]; !d.isEmpty())
                lContratado(i)->setCaption(d);
    }
    abreLectorSerie();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_abriendo = true;
    cDpto->setCaption(dptoInicial);
    cCodDpto->setCaption(codDptoInicial);
    conceptosTurno();
    m_abriendo = false;
    txtTurno->setCaption(turnoInicial);
    GrabaTotalesPensiones();
    conceptoDelTurno(true);
    actualizaTotalesTurno();
    QApplication::restoreOverrideCursor();
    StatusBar1->panel(1)->setText(QStringLiteral("Módulos de Desayunos"));
    StatusBar1->panel(2)->setText(
        QLocale(QLocale::Spanish, QLocale::Spain)
            .toString(Clock::now().date(), QStringLiteral("dddd, d MMM yyyy")));
    cHabitación->setFocus(Qt::OtherFocusReason);
}

void frmDesa::onActivate()
{
    cHabitación->setStyleSheet(kAmarillo);
}

bool frmDesa::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cHabitación && event->type() == QEvent::FocusIn)
        cHabitación->setStyleSheet(kAmarillo);
    if (watched == cDesayunos && event->type() == QEvent::FocusIn)
        cHabitación->setStyleSheet(kBlanco);
    if (watched == cHabitación && event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        if (terminal::Param.lLectorHabDravik != QLatin1String("0") && !k->text().isEmpty()) {
            // The end key is swallowed and the room cut from the frame replaces the field.
            if (const auto hab = m_lector.tecla(k->text().at(0))) {
                cHabitación->setText(*hab);
                return true;
            }
        }
        const int tecla = k->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            cDesayunos->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

void frmDesa::conceptosTurno()
{
    auto r = data::CargaConceptosDesayunoTurno(
        cCodDpto->caption().toInt(), txtTurno->caption(), aConceptosTurno, aServiciosTurno);
    txtConcepto->setCaption(r.ok() ? r.value() : QString());
}

void frmDesa::conceptoDelTurno(bool conContratados)
{
    const QString turno = txtTurno->caption();
    auto pon = [&](const char *concepto, int contratados) {
        txtConcepto->setCaption(QString::fromUtf8(concepto));
        if (conContratados)
            txtTotalServicios->setCaption(QString::number(contratados));
    };
    if (turno == dialogs::kManana)
        pon("Desayunos", m_contratadosDesayunos);
    else if (turno == dialogs::kTarde)
        pon("Almuerzos", m_contratadosAlmuerzos);
    else if (turno == dialogs::kNoche)
        pon("Cenas", m_contratadosCenas);
}

void frmDesa::cambiaDepartamento()
{
    if (txtTurno->caption().isEmpty() && !turnoInicial.isEmpty()) {
        const QSignalBlocker quieto(txtTurno);
        txtTurno->setCaption(turnoInicial);
    }
    auto nombre = data::DescripcionDepartamento(cCodDpto->caption().toInt());
    if (nombre.ok())
        cDpto->setCaption(nombre.value());
    conceptosTurno();
    conceptoDelTurno(false);
    actualizaTotalesTurno();
    cHabitación->clear();
}

void frmDesa::cambiaTurno()
{
    if (m_abriendo)
        return;
    conceptosTurno();
    conceptoDelTurno(true);
    actualizaTotalesTurno();
    EstadoSala s = estado();
    if (ServidosTurnoHabitacion(terminal::ConexionBD(), s).ok())
        muestra(s);
    cHabitación->clear();
}

void frmDesa::cambiaHabitacion()
{
    const QString hab = cHabitación->text();
    cNombre->clear();
    cReserva->clear();
    cServicios->clear();
    cPAX->setCaption(QStringLiteral("0"));
    txtServidos->setCaption(QStringLiteral("0"));
    txtPendientes->setCaption(QStringLiteral("0"));
    txtExtras->setCaption(QStringLiteral("0"));
    hotel::PensionConsultada pension;
    if (const ConsultaPensionSala &sustituta = consultaPension()) {
        const auto p = sustituta(hab, aConceptosTurno);
        pension.tipoHabitacion = QString();
        if (p) {
            pension.nombre = p->nombre;
            pension.reserva = p->reserva;
            pension.servicios = p->servicios;
            pension.pax = p->pax;
            pension.tipoHabitacion = p->tipoHabitacion;
        }
    } else {
        // The cloud lookup empties the room field for a room it does not know, which runs this
        // entry again with no room before it goes on.
        pension = hotel::ConsultaPensionHabitacion(
            hab, aConceptosTurno, [this] { LimpiaDatosHabitacion(); });
    }
    cNombre->setCaption(pension.nombre);
    cReserva->setCaption(pension.reserva);
    cServicios->setCaption(pension.servicios);
    cPAX->setCaption(QString::number(pension.pax));
    if (pension.tipoHabitacion)
        cTipoHab->setCaption(*pension.tipoHabitacion);
    if (cHabitación->text().isEmpty())
        return;
    EstadoSala s = estado();
    if (ServidosTurnoHabitacion(terminal::ConexionBD(), s).ok())
        muestra(s);
    auto total = TotalServidosHabitacion(terminal::ConexionBD(), Clock::now().date(), hab);
    TotalServidosHab->setCaption(QString::number(total.ok() ? total.value() : 0));
    auto porPersona = CargaConceptosDesayunoSala(
        terminal::ConexionBD(), txtTurno->caption(), cServicios->caption().trimmed());
    TotalServiciosPension->setCaption(
        QString::number(pension.pax * (porPersona.ok() ? porPersona.value() : 0)));
}

void frmDesa::LimpiaDatosHabitacion()
{
    cHabitación->clear();
    cReserva->clear();
    cNombre->clear();
    cServicios->clear();
    cTipoHab->clear();
    cPAX->setCaption(QStringLiteral("0"));
    txtServidos->setCaption(QStringLiteral("0"));
    txtPendientes->setCaption(QStringLiteral("0"));
    cHabitación->setFocus(Qt::OtherFocusReason);
}

void frmDesa::bSigno_Click()
{
    const QString texto = cDesayunos->text();
    if (texto.isEmpty())
        return;
    cDesayunos->setText(
        texto.startsWith(QLatin1Char('-')) ? texto.mid(1) : QStringLiteral("-") + texto);
}

EstadoSala frmDesa::estado() const
{
    EstadoSala s;
    s.departamento = cCodDpto->caption();
    s.turno = txtTurno->caption();
    s.concepto = txtConcepto->caption();
    s.habitacion = cHabitación->text();
    s.reserva = cReserva->caption();
    s.servicios = cServicios->caption();
    s.pax = numero(cPAX);
    s.servidos = numero(txtServidos);
    s.pendientes = numero(txtPendientes);
    s.extras = numero(txtExtras);
    s.totalServidosHab = numero(TotalServidosHab);
    s.totalServiciosPension = numero(TotalServiciosPension);
    s.totalServicios = numero(txtTotalServicios);
    s.totalPendientes = numero(txtTotalPendientes);
    s.noContratados = numero(txtNoContratados);
    s.cargar = cDesayunos->text();
    return s;
}

void frmDesa::muestra(const EstadoSala &s)
{
    txtServidos->setCaption(QString::number(s.servidos));
    txtPendientes->setCaption(QString::number(s.pendientes));
    txtExtras->setCaption(QString::number(s.extras));
    txtNoContratados->setCaption(QString::number(s.noContratados));
    cDesayunos->setText(s.cargar);
}

void frmDesa::bAceptar_Click()
{
    EstadoSala s = estado();
    const QString texto = CargaServicioSala(terminal::ConexionBD(), s);
    txtServidos->setCaption(QString::number(s.servidos));
    txtExtras->setCaption(QString::number(s.extras));
    txtNoContratados->setCaption(QString::number(s.noContratados));
    actualizaTotalesTurno();
    StatusBar1->panel(1)->setText(texto);
    cHabitación->clear();
    cHabitación->setFocus(Qt::OtherFocusReason);
}

void frmDesa::abreTeclado(const char *nombre, QWidget *destino)
{
    const QLatin1String n(nombre);
    auto abre = [&](platform::Form &d) {
        d.frm = this;
        d.oControl = destino;
        Modal::run(d);
    };
    if (n == QLatin1String("frmNum")) {
        dialogs::frmNum num;
        num.lSel = true;
        abre(num);
    } else if (n == QLatin1String("frmTeclado")) {
        dialogs::frmTeclado teclado;
        abre(teclado);
    } else if (n == QLatin1String("frmTurno")) {
        abre(*platform::Forms::get<dialogs::frmTurno>());
    } else if (n == QLatin1String("frmConsulta")) {
        // The occupied rooms listed by room, as a waiter looks for the one at the door.
        frmConsulta consulta;
        consulta.SSRibbon2->setValue(true);
        abre(consulta);
    } else {
        auto *picker = platform::Forms::get<dialogs::frmDptos>();
        // Just under the department caption.
        picker->move(x() + cModo->x(), y() + cModo->y() + cModo->height());
        abre(*picker);
    }
}

} // namespace kuz::charging
