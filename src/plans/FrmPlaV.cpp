/*
 * Shows the live table plan as a modal picker: EligeMesaEnPlano opens the form, runs it, copies
 * the pick out and unloads it. onLoad lists the rooms and may start the refresh timer, onActivate
 * draws the default plan, and the room buttons, the room label and the timer clear the surface and
 * redraw through MuestraPlano, which ends in dibujaFilas. A touch goes to eligeMesa, which stores
 * m_eleccion before it accepts the dialog. cCodDpto, cSala and cSalaActual hold the department and
 * room these paths share. Faults found while drawing are queued by anotaAviso and shown by
 * avisaPendientes once the drawing is over.
 */
#include "plans/FrmPlaV.h"

#include "common/Avisos.h"
#include "common/EstadoVentas.h"
#include "data/lookups/Catalogo.h"
#include "data/lookups/Departamentos.h"
#include "dialogs/frmDptos.h"
#include "dialogs/frmIntroCam.h"
#include "plans/ImagenesPlano.h"
#include "platform/core/Paths.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QMessageBox>
#include <QPainter>
#include <QScopedValueRollback>

namespace kuz::plans {

using namespace platform;
using common::DptoVentas;
using common::MesaVentas;
using common::PausaFocoVentas;
using common::PausaPlanoVentas;
using common::VaciaComensalesVentas;
using common::VaciaTecladoVentas;

namespace {

const QString kTitulo = QStringLiteral("Plano de mesas");
constexpr int kBotonSalaPorDefecto = 1000;

// An option is off only for the exact text "0"; an empty parameter counts as on.
bool activo(const QString &parametro)
{
    return parametro != QLatin1String("0");
}

QString nombreLlamador(LlamadorPlano llamador)
{
    switch (llamador) {
    case LlamadorPlano::Ventas:
        return QStringLiteral("fKUZ");
    case LlamadorPlano::Traspaso:
        return QStringLiteral("frmTrasp");
    case LlamadorPlano::TraspasoPlatos:
        return QStringLiteral("frmTrp");
    }
    return {};
}

// A room button's caption in the largest size up to 10 points that fits its width.
void ajustaTexto(QPushButton *boton)
{
    QFont f = boton->font();
    f.setBold(true);
    // Tries 10, 9, 8 and 7 points and stops at the first that leaves 6 pixels free; a caption too
    // wide even at 7 stays at 7. The button needs its final width before this runs, so it is
    // placed first.
    for (int puntos = 10; puntos >= 7; --puntos) {
        f.setPointSize(puntos);
        if (QFontMetrics(f).horizontalAdvance(boton->text()) <= boton->width() - 6)
            break;
    }
    boton->setFont(f);
}

// The close key's picture: a white cross on red, readable at arm's length.
QIcon iconoCerrar()
{
    QPixmap dibujo(48, 48);
    // A new QPixmap holds undefined pixels; without this fill they would show around the circle.
    dibujo.fill(Qt::transparent);
    QPainter p(&dibujo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC6, 0x28, 0x28));
    p.drawEllipse(2, 2, 44, 44);
    p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(15, 15, 33, 33);
    p.drawLine(33, 15, 15, 33);
    return QIcon(dibujo);
}

} // namespace

FrmPlaV::FrmPlaV()
    : Form(QStringLiteral("FrmPlaV"))
{
    setWindowTitle(kTitulo);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setSizeTwips(15360, 11520);

    Picture1 = new SuperficiePlano(QStringLiteral("Picture1"), this);
    placeTwips(Picture1, 0, 0, SuperficiePlano::kAnchoPlano, SuperficiePlano::kAltoPlano);
    connect(Picture1, &SuperficiePlano::elementoTocado, this, &FrmPlaV::Image1_Click);

    // The view's department as text. It is empty until a plan is drawn or a department is picked,
    // and dptoVista() then falls back on the sales screen's.
    cCodDpto = new TextField(QStringLiteral("cCodDpto"), Picture1);
    placeTwips(cCodDpto, 0, 0, 600, 300);
    cCodDpto->hide();

    frmOpciones = new QFrame(this);
    frmOpciones->setObjectName(QStringLiteral("frmOpciones"));
    frmOpciones->setAutoFillBackground(true);
    frmOpciones->setStyleSheet(QStringLiteral("QFrame#frmOpciones { background: #101010; }"));
    placeTwips(frmOpciones, 0, 9870, 15360, 1650);

    cSala = new Label(QStringLiteral("cSala"), frmOpciones);
    cSala->setStyleSheet(QStringLiteral("color: #00FF00; background: #000000; padding-left: 6px;"));
    QFont grande = cSala->font();
    grande.setPointSize(14);
    grande.setBold(true);
    cSala->setFont(grande);
    placeTwips(cSala, 100, 90, 12600, 480);
    connect(cSala, &Label::clicked, this, &FrmPlaV::cSala_Click);

    cSalaActual = new Label(QStringLiteral("cSalaActual"), frmOpciones);
    cSalaActual->hide();

    Command7
        = new TouchButton(QStringLiteral("Command7"), QStringLiteral("Cambio Sala"), frmOpciones);
    placeTwips(Command7, 100, 690, 1500, 810);
    connect(Command7, &TouchButton::activated, this, &FrmPlaV::Command7_Click);

    // Index 0 is a placeholder that CargaSalasDpto keeps and hides; the real room buttons start at
    // 1.
    auto *plantilla
        = new TouchButton(QStringLiteral("BtnSala"), QStringLiteral("BtnSalas"), frmOpciones);
    placeTwips(plantilla, 1700, 690, 1000, 810);
    BtnSala.set(0, plantilla);

    Command8 = new TouchButton(QStringLiteral("Command8"), QString(), frmOpciones);
    Command8->setIcon(iconoCerrar());
    Command8->setIconSize(QSize(48, 48));
    Command8->setToolTip(QStringLiteral("Cerrar"));
    placeTwips(Command8, 13860, 150, 1350, 1350);
    connect(Command8, &TouchButton::activated, this, &FrmPlaV::Command8_Click);

    // Stays hidden: the other handlers call Command1_Click directly to clear the surface.
    Command1 = new TouchButton(QStringLiteral("Command1"), QStringLiteral("Command1"), frmOpciones);
    Command1->hide();
    connect(Command1, &TouchButton::activated, this, &FrmPlaV::Command1_Click);

    ListaSalones = new QFrame(this);
    ListaSalones->setObjectName(QStringLiteral("ListaSalones"));
    ListaSalones->setToolTip(QStringLiteral("Cambio de Sala"));
    placeTwips(ListaSalones, 4800, 3000, 4500, 1200);
    cmbAuto = new QComboBox(ListaSalones);
    cmbAuto->setObjectName(QStringLiteral("cmbAuto"));
    cmbAuto->setEditable(true);
    placeTwips(cmbAuto, 120, 360, 4200, 480);
    ListaSalones->hide();

    cCamarero = new Label(QStringLiteral("cCamarero"), this);
    cCamarero->hide();

    TimerRefrescoMesas = new FormTimer(QStringLiteral("TimerRefrescoMesas"), this);
    connect(TimerRefrescoMesas, &FormTimer::timeout, this, &FrmPlaV::TimerRefrescoMesas_Timer);
}

// Turns pixels back into the twips placeTwips takes, undoing the form's scale. With 15 twips to
// the pixel and a scale of 2, 100 pixels give 750 twips.
int FrmPlaV::aTwips(int pixeles) const
{
    return qRound(pixeles * kTwipsPerPixel / scale());
}

// Text that is not a number gives 0, with no notice.
int FrmPlaV::dptoVentas() const
{
    return DptoVentas().trimmed().toInt();
}

// Any number in cCodDpto wins, 0 included; empty or other text gives the sales department. With
// sales in 1, "3" gives 3 and "" gives 1.
int FrmPlaV::dptoVista() const
{
    bool ok = false;
    const int d = cCodDpto->text().trimmed().toInt(&ok);
    return ok ? d : dptoVentas();
}

// The sizes have to be remembered before maximise() changes them. The room buttons do not exist
// yet at that point, so CargaSalasDpto adds each one to m_tamano itself.
void FrmPlaV::onLoad()
{
    if (activo(terminal::Param.lAjustarPantalla))
        m_tamano.recuerda(*this);
    VaciaTecladoVentas();
    lPrimeraVez = true;
    CargaSalasDpto(dptoVentas());
    if (activo(terminal::Param.lAjustarPantalla))
        maximise();
    if (activo(terminal::Param.lPlanningMesas)) {
        bool ok = false;
        // Text that is not a number, zero and negatives all fall back on 4000: "2500" is used as
        // it is, "abc" and "-1" are not.
        const int intervalo = terminal::Param.lTiempoRefrescoMesa.trimmed().toInt(&ok);
        TimerRefrescoMesas->setInterval(ok && intervalo > 0 ? intervalo : 4000);
        TimerRefrescoMesas->setEnabled(true);
    }
}

// Only cSala_Click clears lPrimeraVez, so until the department is changed there, a later
// activation draws the default plan again.
void FrmPlaV::onActivate()
{
    // A notice shown while drawing activates the view again when it closes.
    if (!lPrimeraVez || m_activando || m_avisando)
        return;
    m_activando = true;
    PausaFocoVentas();
    PausaPlanoVentas();
    terminal::cModoPlano = QStringLiteral("Restaurar");
    // The surface must be empty here: dibujaFilas is called with repetidoDetiene, and an element
    // left from an earlier activation would count as a repeat and stop the drawing.
    Command1_Click();
    terminal::nPlanoActual = 1;

    const int d = dptoVentas();
    const auto descripcion = data::LeeDepartamento(QString::number(d));
    // A failed description is passed on as failed rows, so the single check below covers both
    // reads.
    auto filas = descripcion.ok() ? LeeFilasPredeterminado(terminal::ConexionBD(), d, *descripcion)
                                  : Result<std::vector<FilaPlano>>::failureOf(descripcion);
    if (!filas.ok()) {
        anotaAviso(QStringLiteral("No se ha podido leer el plano de mesas: ")
            + common::TextoFallo(filas.error()));
    } else if (filas->empty()) {
        cSala->setCaption(data::DescripcionDepartamento(d).valueOr(QString()));
        cCodDpto->setText(QString::number(d));
    } else {
        const FilaPlano &primera = filas->front();
        cSala->setCaption(*descripcion + QStringLiteral(" - ") + primera.plano);
        cSalaActual->setCaption(primera.plano);
        cCodDpto->setText(QString::number(d));
        dibujaFilas(*filas, d, true);
    }
    // A pick for the sales screen brings a table of its own; a transfer's pick leaves the
    // screen's table, covers and all, as it is.
    if (llamador == LlamadorPlano::Ventas)
        VaciaComensalesVentas();
    m_activando = false;
    avisaPendientes();
}

void FrmPlaV::resizeEvent(QResizeEvent *event)
{
    Form::resizeEvent(event);
    if (activo(terminal::Param.lAjustarPantalla))
        m_tamano.aplica(*this);
}

// Returns true when there was nothing to draw or the rows were gone through to the end, and false
// when the states could not be read or a repeat stopped it; what was drawn before a repeat stays
// on the surface.
bool FrmPlaV::dibujaFilas(
    const std::vector<FilaPlano> &filas, int dptoEstados, bool repetidoDetiene)
{
    if (filas.empty())
        return true;
    // An extended-plan department that cannot be read counts as 0, and the drawing goes on.
    const int ampliado = data::DevuelveDptoPlanoAmpliado(dptoVentas()).valueOr(0);
    // The background comes from the first row alone. If it cannot be loaded, a notice is queued
    // and the tables are still drawn.
    const QString fondo = filas.front().fondo;
    if (!fondo.isEmpty() && !Picture1->ponFondo(Paths::map(fondo))) {
        anotaAviso(QStringLiteral("No se encuentra el fondo del plano: ") + fondo);
    }
    const auto elementos = EstadosPlano(terminal::ConexionBD(), filas, dptoEstados, ampliado);
    if (!elementos.ok()) {
        anotaAviso(QStringLiteral("No se han podido leer las mesas del plano: ")
            + common::TextoFallo(elementos.error()));
        return false;
    }
    for (const ElementoPlano &e : *elementos) {
        if (e.fila.mesa <= 0)
            continue;
        // Rows for elements 1, 2, 2, 3 draw 1 and 2 and stop at the second 2. Without
        // repetidoDetiene the second 2 replaces the first and 3 is drawn as well.
        if (repetidoDetiene && Picture1->tiene(e.fila.mesa)) {
            Modal::msgBox(QStringLiteral("El elemento %1 ya está en el plano.").arg(e.fila.mesa),
                QStringLiteral("Error"), QMessageBox::Critical);
            return false;
        }
        // Decorations and tables look their picture up by different key functions; an empty key
        // means the shape has none. The row is noted but still handed to dibuja.
        const bool conImagen = e.decoracion ? !ClaveDecoracion(e.imagen).isEmpty()
                                            : !ClaveImagenMesa(e.imagen).isEmpty();
        if (!conImagen) {
            anotaAviso(e.decoracion
                    ? QStringLiteral("El plano \"%1\" tiene una decoración de forma %2, que no "
                                     "existe.")
                          .arg(e.fila.plano)
                          .arg(e.fila.forma)
                    : QStringLiteral("La mesa %1 del plano \"%2\" tiene la forma %3, que no "
                                     "existe.")
                          .arg(e.fila.numMesa, e.fila.plano)
                          .arg(e.fila.forma));
        }
        Picture1->dibuja(e);
    }
    return true;
}

// The whole text is the key, so two tables with the same missing shape give two notices. m_avisos
// empties as the notices are shown, while m_avisados keeps the texts for the life of the form.
void FrmPlaV::anotaAviso(const QString &aviso)
{
    // Once a view: the redraw every few seconds finds the same faults again.
    if (m_avisados.contains(aviso))
        return;
    m_avisados.insert(aviso);
    m_avisos << aviso;
}

void FrmPlaV::avisaPendientes()
{
    if (m_avisando)
        return;
    // Each notice activates the view again when it closes: that activation draws nothing.
    const QScopedValueRollback<bool> avisando(m_avisando, true);
    // Each text leaves the queue before it is shown, and the queue is checked again afterwards, so
    // a notice added by a timer redraw in the meantime is shown too.
    while (!m_avisos.isEmpty())
        common::MuestraAviso(m_avisos.takeFirst(), kTitulo, QStringLiteral("Falso"));
}

// Rebuilds the room buttons and fills cmbAuto in the same order, so button n matches item n - 1.
// The plan on the surface is not touched. On a failed or empty read the old buttons are gone and
// no new ones are made.
void FrmPlaV::CargaSalasDpto(int departamento)
{
    const auto salas = SalasDepartamento(terminal::ConexionBD(), departamento);
    // The frame's left on the window, taken as a place inside the frame.
    int x = aTwips(frmOpciones->x()) + 100;
    for (int i = BtnSala.ubound(); i >= 1; --i) {
        if (TouchButton *b = BtnSala(i))
            b->deleteLater();
    }
    // deleteLater() keeps the old buttons alive until the event loop runs, so the array is
    // replaced now to make them unreachable by index.
    TouchButton *plantilla = BtnSala(0);
    BtnSala = {};
    BtnSala.set(0, plantilla);
    cmbAuto->clear();
    // Set together with the emptied array, since BtnSala_Click takes the department of whichever
    // button is touched from here.
    m_dptoListado = departamento;
    if (!salas.ok()) {
        common::MuestraAviso(QStringLiteral("No se han podido leer los planos: ")
                + common::TextoFallo(salas.error()),
            kTitulo, QStringLiteral("Falso"));
        return;
    }
    if (salas->isEmpty()) {
        Modal::msgBox(QStringLiteral("No existen Planos creados..."), QStringLiteral("Error"),
            QMessageBox::Critical);
        return;
    }
    const int ancho = terminal::Param.lTamañoBotonSala > 0 ? terminal::Param.lTamañoBotonSala
                                                           : kBotonSalaPorDefecto;
    // The step is independent of the width: a width of 1000 and a step of 1100 leave gaps of 100
    // twips, and a step below the width makes the buttons overlap.
    const int paso = terminal::Param.lPosicionBotonSala > 0 ? terminal::Param.lPosicionBotonSala
                                                            : kBotonSalaPorDefecto;
    const int top = aTwips(Command7->y());
    const int alto = aTwips(Command7->height());
    for (const QString &sala : *salas) {
        cmbAuto->addItem(sala);
        // The count after adding is the button's index, starting at 1.
        const int n = cmbAuto->count();
        // The rooms take the place of the placeholder and of Command7, whose top and height were
        // read above.
        plantilla->hide();
        Command7->hide();
        auto *b = new TouchButton(QStringLiteral("BtnSala"), sala, frmOpciones);
        placeTwips(b, x, top, ancho, alto);
        b->setProperty("indice", n);
        ajustaTexto(b);
        connect(b, &TouchButton::activated, this, [this, n] { BtnSala_Click(n); });
        BtnSala.set(n, b);
        // The button was placed at the form's present size, while m_tamano works from the size at
        // load, so the present proportions are divided out. In a form enlarged 1.25 times, x 125
        // is recorded as 100.
        if (m_tamano.activo()) {
            const double fx = m_tamano.proporcionAncho(*this);
            const double fy = m_tamano.proporcionAlto(*this);
            m_tamano.anade(b,
                QRect(qRound(b->x() / fx), qRound(b->y() / fy), qRound(b->width() / fx),
                    qRound(b->height() / fy)));
        }
        // A child created after its parent is on screen stays hidden until it is shown explicitly.
        b->show();
        x += paso;
    }
    cmbAuto->setEditText(salas->front());
}

void FrmPlaV::Command7_Click()
{
    CargaSalasDpto(dptoVentas());
}

// The room is looked up in the department the buttons were listed for. Index 0, the placeholder,
// is refused.
void FrmPlaV::BtnSala_Click(int indice)
{
    TouchButton *boton = BtnSala(indice);
    if (!boton || indice < 1)
        return;
    const QString plano = boton->text();
    Command1_Click();
    MuestraPlano(m_dptoListado, plano);
    cSala->setCaption(data::DescripcionDepartamento(m_dptoListado).valueOr(QString())
        + QStringLiteral(" - ") + plano);
    cSalaActual->setCaption(plano);
    avisaPendientes();
}

void FrmPlaV::cSala_Click()
{
    // Cleared before the picker opens: its closing activates the view, and onActivate would draw
    // the default plan over the new choice.
    lPrimeraVez = false;
    Forms::llamaModal<dialogs::frmDptos>(this, cCodDpto);
    Command1_Click();
    const int d = dptoVista();
    CargaSalasDpto(d);
    // With no rooms the surface stays empty and the label keeps its text; CargaSalasDpto has
    // already told the user.
    if (TouchButton *primera = BtnSala(1)) {
        const QString plano = primera->text();
        cSala->setCaption(
            data::DescripcionDepartamento(d).valueOr(QString()) + QStringLiteral(" - ") + plano);
        MuestraPlano(d, plano);
        cSalaActual->setCaption(plano);
    }
    avisaPendientes();
}

void FrmPlaV::Command1_Click()
{
    Picture1->limpia();
}

void FrmPlaV::Command8_Click()
{
    // m_eleccion is still empty here, so the opener gets nullopt.
    reject();
}

// Does not clear the surface: each caller runs Command1_Click first. A failed read therefore
// leaves it empty, with a notice queued.
void FrmPlaV::MuestraPlano(int departamento, const QString &plano)
{
    const auto filas = LeeFilasPlano(terminal::ConexionBD(), departamento, plano);
    if (!filas.ok()) {
        anotaAviso(QStringLiteral("No se ha podido leer el plano de mesas: ")
            + common::TextoFallo(filas.error()));
        return;
    }
    // The states are always those the sales screen's department sees.
    dibujaFilas(*filas, dptoVentas(), false);
}

void FrmPlaV::TimerRefrescoMesas_Timer()
{
    if (terminal::Param.lTimerActualizaMesas == QLatin1String("0"))
        return;
    Command1_Click();
    if (cCodDpto->text().isEmpty())
        cCodDpto->setText(DptoVentas());
    // The room label reads "department - plan".
    const QString sala = cSala->caption();
    // Skips the first dash and the space after it: in "Bar - Terraza" the dash is at 4, so the
    // plan starts at 6 and is "Terraza".
    const QString plano = sala.mid(sala.indexOf(u'-') + 2).trimmed();
    MuestraPlano(dptoVista(), plano);
    // The notices wait for a touch, not for a tick: the next drawing would repeat them.
    if (Modal::depth() == 0 || Modal::current() == this)
        avisaPendientes();
}

void FrmPlaV::Image1_Click(int indice)
{
    eligeMesa(indice);
}

void FrmPlaV::nMesa_Click(int indice)
{
    eligeMesa(indice);
}

// The first pick stands and later touches are ignored. When the lookup fails nothing is stored and
// the view stays open for another touch.
void FrmPlaV::eligeMesa(int indice)
{
    if (m_eleccion)
        return;
    auto eleccion
        = llamador == LlamadorPlano::Ventas ? eleccionVentas(indice) : eleccionTraspaso(indice);
    if (!eleccion)
        return;
    m_eleccion = std::move(eleccion);
    accept();
}

std::optional<MesaElegida> FrmPlaV::eleccionVentas(int indice)
{
    const int ventas = dptoVentas();
    // After the department picker the plan drawn is the view's department's.
    const int d = dptoVista();
    const QString plano = cSalaActual->caption();
    const auto origen = data::DptoOrigenMesaPlano(d, indice, plano);
    const auto mesa = data::NumMesaPlano(d, indice, plano);
    if (!origen.ok() || !mesa.ok()) {
        common::MuestraAviso(QStringLiteral("No se ha podido leer la mesa del plano: ")
                + (common::TextoFallo(origen.ok() ? mesa.error() : origen.error())),
            kTitulo, QStringLiteral("Falso"));
        return std::nullopt;
    }
    MesaElegida e;
    e.mesa = *mesa;
    e.departamento = d;
    // An origin of 0 means the table belongs to the department drawn. With sales and view in 1,
    // origin 3 asks for a switch to 3 and origin 0 leaves 0, no switch; `departamento` stays 1 in
    // both cases.
    const int propio = *origen != 0 ? *origen : d;
    e.cambiaDepartamento = propio != ventas ? propio : 0;
    if (terminal::Param.lPideCamareroIntroMesa != 0) {
        // Emptied first so an earlier choice cannot be taken for this one. If the picker closes
        // without a waiter, the table is still picked and `camarero` stays unset.
        cCamarero->setCaption(QString());
        auto *picker = Forms::get<dialogs::frmIntroCam>();
        picker->frm = this;
        picker->oControl = cCamarero;
        Modal::run(*picker);
        if (!cCamarero->caption().isEmpty())
            e.camarero = cCamarero->caption();
    }
    return e;
}

std::optional<MesaElegida> FrmPlaV::eleccionTraspaso(int indice)
{
    const int d = dptoVista();
    const auto mesa = data::NumMesaPlano(d, indice, cSalaActual->caption());
    auto falla = [](const QString &error) {
        common::MuestraAviso(QStringLiteral("No se ha podido leer la mesa del plano: ") + error,
            kTitulo, QStringLiteral("Falso"));
        return std::nullopt;
    };
    if (!mesa.ok())
        return falla(common::TextoFallo(mesa.error()));
    MesaElegida e;
    e.departamento = d;
    e.mesa = *mesa;
    // The very table being moved: the first free sub-table of it.
    if (!mesa->isEmpty() && *mesa == MesaVentas()) {
        // For table "12" with "121" open and "122" not, the pick becomes "122". The search ends at
        // the first code that is not open, or at a failed read, which cancels the pick.
        for (int n = 1;; ++n) {
            const QString codigo = *mesa + QString::number(n);
            const auto abierta = data::ExisteMesaAbierta(d, codigo);
            if (!abierta.ok())
                return falla(common::TextoFallo(abierta.error()));
            if (!*abierta) {
                e.mesa = codigo;
                break;
            }
        }
    }
    return e;
}

std::optional<MesaElegida> EligeMesaEnPlano(QWidget *parent, LlamadorPlano llamador)
{
    // One view at a time: a second opener while it shows gets nothing.
    if (Forms::loaded<FrmPlaV>())
        return std::nullopt;
    auto *vista = Forms::get<FrmPlaV>();
    // The caller has to be set before the form runs, since onActivate and eligeMesa both decide by
    // it.
    vista->frm = parent;
    vista->llamador = llamador;
    vista->setProperty("llamador", nombreLlamador(llamador));
    Modal::run(*vista);
    // Copied by value: eleccion() returns a reference into the form, which is unloaded next.
    const std::optional<MesaElegida> eleccion = vista->eleccion();
    Forms::unload<FrmPlaV>();
    return eleccion;
}

} // namespace kuz::plans
