/*
 * Edits the table plans of a department and stores them in PlanningMesa. Choosing a department
 * fills cmbAuto, choosing a plan there makes CargaPlanoMesas put its rows on Picture1, the mouse
 * handlers move, add, remove and renumber elements, and GrabaINI_Click writes the result. Surface
 * elements go by an index, and m_mesaDe links it to the Mesa of the stored row. m_guarda watches
 * the whole plan and m_guardaNumero a single number against other terminals' changes, so m_guarda
 * has to be restarted whenever the surface and the stored rows are brought together.
 * terminal::cModoPlano decides how a dropped element is set up.
 */
#include "plans/FrmPlan.h"

#include "common/Avisos.h"
#include "common/EstadoVentas.h"
#include "dialogs/DialogosNombre.h"
#include "dialogs/frmDptos.h"
#include "dialogs/frmNum.h"
#include "dialogs/frmNumNew.h"
#include "maintenance/VentanaMantenimiento.h"
#include "plans/ImagenesPlano.h"
#include "plans/LecturaPlano.h"
#include "platform/core/Paths.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QIcon>
#include <QMessageBox>
#include <QPainter>
#include <QRegularExpression>
#include <QSqlField>

#include <array>

namespace kuz::plans {

using namespace platform;
using common::DptoVentas;
using common::PausaFocoVentas;

namespace {

const QString kTitulo = QStringLiteral("Diseñador Planning de Mesas");
const QString kRestaurar = QStringLiteral("Restaurar");
// Where a new element's number label and kitchen marker wait before a drop places them.
const QPointF kPlantillaNumero(8280, 6360);
const QPointF kPlantillaCocina(0, 0);
// A table dropped outside "Restaurar" shows its shape 7 marker here, from its corner; in
// "Restaurar" every new label goes here, as does every decoration's.
const QPointF kCocinaForma7(590, 100);
const QPointF kNumeroRestaurar(200, 350);
constexpr int kFormas = 7;
constexpr int kDecoraciones = 5;
// The longest table code a plan row holds.
constexpr int kLargoCodigo = 20;

// One table shape of the palette. The tag is what elementos() hands over as the shape to store,
// and which of the two is used depends on the mode: button 6 shows picture 16 and is tagged 16 in
// "Restaurar" and 6 otherwise.
struct Forma
{
    int dibujo; // of the table pictures
    int tagRestaurar;
    int tag;
    QPointF numero; // the label from the picture's corner, outside "Restaurar"
};

// Palette buttons 1 to 7.
constexpr std::array<Forma, kFormas> kFormasMesa = { {
    { 1, 1, 1, { 10, 490 } },
    { 2, 2, 2, { 180, 450 } },
    { 3, 3, 3, { 300, 450 } },
    { 4, 4, 4, { 180, 450 } },
    { 5, 5, 5, { 50, 490 } },
    { 16, 16, 6, { 110, 470 } },
    { 19, 19, 7, { 110, 470 } },
} };

// Only the exact text "0" turns an option off; empty text leaves it on.
bool activo(const QString &parametro)
{
    return parametro != QLatin1String("0");
}

QIcon icono(const QString &clave)
{
    return QIcon(ImagenPlano(clave));
}

// The delete tool's picture: a red cross.
QIcon iconoBorrar()
{
    QPixmap dibujo(40, 40);
    dibujo.fill(Qt::transparent);
    QPainter p(&dibujo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xC6, 0x28, 0x28), 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(8, 8, 32, 32);
    p.drawLine(32, 8, 8, 32);
    return QIcon(dibujo);
}

QFrame *marco(const char *nombre, QWidget *parent)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QLatin1String(nombre));
    f->setFrameShape(QFrame::StyledPanel);
    return f;
}

} // namespace

// Builds and connects the controls without reading any data. The palette pages cover the same
// rectangle as the tool column, so the click handlers have to hide one when they show another.
FrmPlan::FrmPlan()
    : Form(QStringLiteral("FrmPlan"))
{
    setWindowTitle(kTitulo);
    setSizeTwips(11880, 7650);

    PlanoActual = new Label(QStringLiteral("PlanoActual"), this);
    PlanoActual->setStyleSheet(
        QStringLiteral("color: #00FF00; background: #000000; padding-left: 6px;"));
    QFont titulo = PlanoActual->font();
    titulo.setPointSize(13);
    titulo.setBold(true);
    PlanoActual->setFont(titulo);
    placeTwips(PlanoActual, 120, 90, 8175, 420);

    Picture1 = new SuperficiePlano(QStringLiteral("Picture1"), this);
    placeTwips(Picture1, 120, 570, 8175, 5775);
    Picture1->setFrameShape(QFrame::Box);
    Picture1->setEdicion(true);
    // Disabled until a plan is chosen or loaded, so that nothing is dropped on a surface that
    // stands for no plan.
    Picture1->setEnabled(false);
    connect(Picture1, &SuperficiePlano::mueve, this, &FrmPlan::Picture1_MouseMove);
    connect(Picture1, &SuperficiePlano::sueltaSuperficie, this, &FrmPlan::Picture1_MouseUp);
    connect(Picture1, &SuperficiePlano::pulsaElemento, this, &FrmPlan::Image1_MouseDown);
    connect(Picture1, &SuperficiePlano::sueltaElemento, this, &FrmPlan::Image1_MouseUp);
    connect(Picture1, &SuperficiePlano::clicElemento, this, &FrmPlan::Image1_Click);

    // The tool column, and the palette pages in its place.
    const int xHerramientas = 8460, yHerramientas = 570, anchoHerramientas = 3300,
              altoHerramientas = 6930;
    Herramientas = marco("Herramientas", this);
    placeTwips(Herramientas, xHerramientas, yHerramientas, anchoHerramientas, altoHerramientas);
    // Each tool starts disabled; CargaPlanoMesas enables the four together.
    auto herramienta = [this](const char *nombre, const QString &texto, const QString &ayuda,
                           const QIcon &imagen, int left, int top) {
        auto *b = new ToggleButton(QLatin1String(nombre), texto, Herramientas);
        b->setToolTip(ayuda);
        b->setIcon(imagen);
        b->setIconSize(QSize(36, 30));
        placeTwips(b, left, top, 1470, 1200);
        b->setEnabled(false);
        return b;
    };
    DMesas = herramienta("DMesas", QStringLiteral("Mesas"), QStringLiteral("Insertar Mesa"),
        icono(QStringLiteral("Mesa4pax")), 120, 120);
    DArbol = herramienta("DArbol", QStringLiteral("Imágenes"), QStringLiteral("Insertar Imagen"),
        icono(QStringLiteral("Planta1")), 1710, 120);
    DLineas = herramienta("DLineas", QStringLiteral("Borrar"), QStringLiteral("Borrar Mesa"),
        iconoBorrar(), 120, 1440);
    AMesaC = herramienta("AMesaC", QStringLiteral("Nº Mesa"), QStringLiteral("Asigna Nº A la Mesa"),
        icono(QStringLiteral("MesaSimple")), 1710, 1440);
    // Only these two tools act when pressed, by opening their page. DLineas and AMesaC have no
    // handler of their own: Image1_Click reads their state when an element is clicked.
    connect(DMesas, &QPushButton::toggled, this, &FrmPlan::DMesas_Click);
    connect(DArbol, &QPushButton::toggled, this, &FrmPlan::DArbol_Click);

    Command10 = new TouchButton(
        QStringLiteral("Command10"), QStringLiteral("Configurar Planos"), Herramientas);
    placeTwips(Command10, 120, 4560, 3060, 900);
    connect(Command10, &TouchButton::activated, this, &FrmPlan::Command10_Click);
    Command4 = new TouchButton(QStringLiteral("Command4"), QStringLiteral("Salir"), Herramientas);
    placeTwips(Command4, 120, 5700, 3060, 900);
    connect(Command4, &TouchButton::activated, this, &FrmPlan::Command4_Click);

    TMesa = new TextField(QStringLiteral("TMesa"), Herramientas);
    TMesa->hide();
    cCodDpto = new TextField(QStringLiteral("cCodDpto"), Herramientas);
    cCodDpto->hide();
    DesDpto = new Label(QStringLiteral("DesDpto"), Herramientas);
    DesDpto->hide();

    auto pagina = [&](const char *nombre) {
        QFrame *f = marco(nombre, this);
        placeTwips(f, xHerramientas, yHerramientas, anchoHerramientas, altoHerramientas);
        f->hide();
        return f;
    };
    fTipoMesas = pagina("fTipoMesas");
    fTipoMesas2 = pagina("fTipoMesas2");
    fTiposVarios = pagina("fTiposVarios");
    auto pieza = [this](QFrame *pagina, const char *nombre, const QString &clave, int n) {
        auto *b = new ToggleButton(QLatin1String(nombre), QString(), pagina);
        b->setProperty("indice", n);
        b->setIcon(icono(clave));
        b->setIconSize(QSize(84, 60));
        b->setAutoFillBackground(true);
        // Two columns and three rows to a page. Piece 4 falls in the second column of the second
        // row, at 1710, 1500; piece 7 starts again at the top left of its own page.
        const int fila = ((n - 1) % 6) / 2;
        placeTwips(b, 120 + ((n - 1) % 2) * 1590, 120 + fila * 1380, 1470, 1260);
        return b;
    };
    for (int n = 1; n <= kFormas; ++n) {
        // The first page holds six shapes and Command9 leads to the second, which holds the
        // seventh.
        ToggleButton *b = pieza(n <= 6 ? fTipoMesas : fTipoMesas2, "TipoMesa",
            ClaveImagenMesa(kFormasMesa[size_t(n - 1)].dibujo), n);
        connect(b, &QPushButton::toggled, this, [this, n](bool on) { TipoMesa_Click(n, on); });
        TipoMesa.set(n, b);
    }
    for (int n = 1; n <= kDecoraciones; ++n)
        TipoVarios.set(n, pieza(fTiposVarios, "TipoVarios", ClaveDecoracion(n), n));
    Command9 = new TouchButton(QStringLiteral("Command9"), QStringLiteral("más..."), fTipoMesas);
    placeTwips(Command9, 120, 4560, 3060, 900);
    connect(Command9, &TouchButton::activated, this, &FrmPlan::Command9_Click);
    bVolver = new TouchButton(QStringLiteral("bVolver"), QStringLiteral("Volver"), fTipoMesas);
    placeTwips(bVolver, 120, 5700, 3060, 900);
    connect(bVolver, &TouchButton::activated, this, &FrmPlan::bVolver_Click);
    Command11 = new TouchButton(QStringLiteral("Command11"), QStringLiteral("Volver"), fTipoMesas2);
    placeTwips(Command11, 120, 5700, 3060, 900);
    connect(Command11, &TouchButton::activated, this, &FrmPlan::Command11_Click);
    Command3 = new TouchButton(QStringLiteral("Command3"), QStringLiteral("Volver"), fTiposVarios);
    placeTwips(Command3, 120, 5700, 3060, 900);
    connect(Command3, &TouchButton::activated, this, &FrmPlan::Command3_Click);

    // The plan list, floating over the surface.
    ListaSalones = marco("ListaSalones", this);
    ListaSalones->setAutoFillBackground(true);
    placeTwips(ListaSalones, 1800, 2100, 4800, 1560);
    auto *rotulo = new QLabel(QStringLiteral("Cambio de Sala"), ListaSalones);
    QFont negrita = rotulo->font();
    negrita.setBold(true);
    rotulo->setFont(negrita);
    placeTwips(rotulo, 120, 60, 4500, 330);
    cmbAuto = new QComboBox(ListaSalones);
    cmbAuto->setObjectName(QStringLiteral("cmbAuto"));
    placeTwips(cmbAuto, 120, 480, 3600, 540);
    cmbAuto->installEventFilter(this);
    // Qt sends activated() only for a choice by the user, so filling the list and setting its
    // index in code loads no plan. It is also sent when the current item is chosen again, which
    // reloads that plan.
    connect(cmbAuto, &QComboBox::activated, this, [this] { cmbAuto_Click(); });
    bAceptar = new TouchButton(QStringLiteral("bAceptar"), QString(), ListaSalones);
    bAceptar->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    bAceptar->setIconSize(QSize(32, 32));
    bAceptar->setToolTip(QStringLiteral("Dibujar de nuevo"));
    placeTwips(bAceptar, 3840, 420, 840, 840);
    connect(bAceptar, &TouchButton::activated, this, &FrmPlan::bAceptar_Click);
    ListaSalones->hide();

    Botones = marco("Botones", this);
    placeTwips(Botones, 120, 6450, 8175, 1050);
    // One row per button, with the member that keeps it, its texts and its handler; a null handler
    // leaves the button unconnected.
    const struct
    {
        TouchButton **boton;
        const char *nombre;
        const char *texto;
        void (FrmPlan::*accion)();
    } botones[] = {
        { &NewPlan, "NewPlan", "Nuevo", &FrmPlan::NewPlan_Click },
        { &Command2, "Command2", "Elegir Plano", &FrmPlan::Command2_Click },
        { &Command1, "Command1", "Restaurar", &FrmPlan::Command1_Click },
        { &Command6, "Command6", "Configuración", nullptr },
        { &GrabaINI, "GrabaINI", "Grabar ", &FrmPlan::GrabaINI_Click },
        { &Command5, "Command5", "Borrar Plano", &FrmPlan::Command5_Click },
    };
    int x = 90;
    for (const auto &b : botones) {
        *b.boton = new TouchButton(QLatin1String(b.nombre), QString::fromUtf8(b.texto), Botones);
        placeTwips(*b.boton, x, 105, 1290, 840);
        if (b.accion)
            connect(*b.boton, &TouchButton::activated, this, b.accion);
        // A width of 1290 plus a gap of 45. The sixth button starts at 6765 and ends at 8055,
        // inside the frame's 8175.
        x += 1335;
    }
}

// Returns only when the designer has closed. The form is then unloaded, so a later call does not
// carry on with this plan.
void FrmPlan::muestraModal(QWidget *frm)
{
    auto *plan = Forms::get<FrmPlan>();
    plan->frm = frm;
    Modal::run(*plan);
    Forms::unload<FrmPlan>();
}

// Empty or non-numeric text gives 0, the same department Command1_Click writes when none is
// chosen.
int FrmPlan::departamento() const
{
    return cCodDpto->text().trimmed().toInt();
}

// Reads the room's character on each call, for the plan named in PlanoActual. A failed read is
// shown and gives an empty text, so the caller cannot tell it from a room without a character.
QString FrmPlan::prefijo()
{
    const auto p = PrefijoPlano(terminal::ConexionBD(), departamento(), PlanoActual->caption());
    if (!p.ok()) {
        common::MuestraAviso(QStringLiteral("No se ha podido leer el carácter de la sala: ")
                + common::TextoFallo(p.error()),
            kTitulo, QStringLiteral("Falso"));
        return {};
    }
    return *p;
}

void FrmPlan::onLoad()
{
    lCerrarAlActivar = false;
    // Remembered before maximise(), since resizeEvent scales the controls from the sizes taken
    // here.
    if (activo(terminal::Param.lAjustarPantalla))
        m_tamano.recuerda(*this);
    terminal::nPlanoActual = 1;
    // Nothing can be placed or saved yet: CargaPlanoMesas enables these once a plan is chosen,
    // except Command6, which it leaves alone.
    for (QWidget *w : std::initializer_list<QWidget *> {
             DMesas, DArbol, DLineas, AMesaC, Command2, Command6, GrabaINI })
        w->setEnabled(false);
    Command1->setEnabled(true);
    Herramientas->setEnabled(true);
    Botones->setEnabled(true);
    if (activo(terminal::Param.lAjustarPantalla))
        maximise();

    bool ok = false;
    const int d = DptoVentas().trimmed().toInt(&ok);
    // The load goes on after the notice with department 0, the value toInt() gives on failure.
    if (!ok) {
        common::MuestraAviso(QStringLiteral("El departamento de la pantalla de ventas («%1») no es "
                                            "un código válido.")
                                 .arg(DptoVentas()),
            kTitulo, QStringLiteral("Falso"));
    }
    const auto planes = SalasDepartamento(terminal::ConexionBD(), d);
    cmbAuto->clear();
    // A failed read leaves the form open with an empty list. Only a department that really has no
    // plans leads to the closing below.
    if (!planes.ok()) {
        common::MuestraAviso(QStringLiteral("No se han podido leer los planos: ")
                + common::TextoFallo(planes.error()),
            kTitulo, QStringLiteral("Falso"));
        return;
    }
    cmbAuto->addItems(*planes);
    if (!planes->isEmpty()) {
        cmbAuto->setCurrentIndex(0);
        return;
    }
    Modal::msgBox(QStringLiteral("No existen Planos creados..."), QStringLiteral("Error"),
        QMessageBox::Critical);
    // The form is still loading, so the flag leaves the closing to onActivate, whatever the answer
    // to the question.
    lCerrarAlActivar = true;
    const int respuesta
        = Modal::msgBox(QStringLiteral("Desea crear ahora los planos del Departamento?(Si/No)"),
            QStringLiteral("Creación de zonas"), QMessageBox::Question,
            QMessageBox::Yes | QMessageBox::No);
    // Not modal: the plans window stays open once the designer has closed.
    if (respuesta == QMessageBox::Yes)
        dialogs::MuestraDialogo(QStringLiteral("frmPlanos"), this);
}

void FrmPlan::onActivate()
{
    if (lCerrarAlActivar) {
        reject();
        return;
    }
    PausaFocoVentas();
}

void FrmPlan::resizeEvent(QResizeEvent *event)
{
    Form::resizeEvent(event);
    if (activo(terminal::Param.lAjustarPantalla))
        m_tamano.aplica(*this);
}

bool FrmPlan::eventFilter(QObject *watched, QEvent *event)
{
    // The plan list opens as soon as it gets the focus.
    if (watched == cmbAuto && event->type() == QEvent::FocusIn && cmbAuto->count() > 0)
        cmbAuto->showPopup();
    // The event is passed on, so the combo still handles the focus itself.
    return Form::eventFilter(watched, event);
}

// The list is emptied before the read, so a failure cannot leave another department's plans to
// choose from. Choosing index 0 here only selects the first plan; loading it takes a choice by the
// user.
bool FrmPlan::leePlanes(int d)
{
    cmbAuto->clear();
    const auto planes = SalasDepartamento(terminal::ConexionBD(), d);
    if (!planes.ok()) {
        Modal::msgBox(QStringLiteral("No se han podido leer los planos: ")
                + common::TextoFallo(planes.error()),
            QStringLiteral("Error"), QMessageBox::Critical);
        return false;
    }
    if (planes->isEmpty()) {
        Modal::msgBox(QStringLiteral("No existen Planos creados..."), QStringLiteral("Error"),
            QMessageBox::Critical);
        return false;
    }
    cmbAuto->addItems(*planes);
    cmbAuto->setCurrentIndex(0);
    return true;
}

// Leaves the form with no plan, without touching the stored one. Both ways of choosing a
// department, the choice of a plan and a successful delete go through here.
void FrmPlan::dejaSinPlano()
{
    Picture1->limpia();
    m_fondoPlano.clear();
    terminal::nPlanoActual = 1;
    // No stored plan under the surface: nothing to guard until one is loaded.
    m_mesaDe.clear();
    // Emptied before the guard restarts: its `valores` function reads this name and gives no rows
    // to watch when it is empty. renumera() checks it too, and writes no number to the database
    // without a loaded plan.
    m_planoCargado.clear();
    if (m_guarda)
        m_guarda->empiezaCambio();
}

// Starts over in "Restaurar" mode. The surface is cleared before the picker opens, so it stays
// empty even if no department is chosen.
void FrmPlan::Command1_Click()
{
    terminal::cModoPlano = kRestaurar;
    dejaSinPlano();
    // The picker is fetched first only to be placed; llamaModal then runs it and the chosen
    // department arrives in cCodDpto.
    auto *picker = Forms::get<dialogs::frmDptos>();
    picker->moveTwips(3000, 3000);
    Forms::llamaModal<dialogs::frmDptos>(this, cCodDpto);
    if (cCodDpto->text().isEmpty())
        cCodDpto->setText(QStringLiteral("0"));
    leePlanes(departamento());
    ListaSalones->show();
    ListaSalones->raise();
}

void FrmPlan::NewPlan_Click()
{
    // Set before the picker runs, because the picker behaves differently in this mode.
    terminal::cModoPlano = QStringLiteral("Nuevo");
    auto *picker = Forms::get<dialogs::frmDptos>();
    picker->moveTwips(3000, 3000);
    // In this mode the picker also enables the surface and the tools for a department without
    // a drawn plan.
    Forms::llamaModal<dialogs::frmDptos>(this, cCodDpto);
    dejaSinPlano();
    bool ok = false;
    const int d = cCodDpto->text().trimmed().toInt(&ok);
    // Unlike Command1_Click, which takes an empty department as 0, this stops without showing the
    // plan list.
    if (!ok) {
        Modal::msgBox(QStringLiteral("Elija antes el departamento de los planos."),
            QStringLiteral("Nuevo"), QMessageBox::Critical);
        return;
    }
    leePlanes(d);
    ListaSalones->show();
    ListaSalones->raise();
}

void FrmPlan::cmbAuto_Click()
{
    Picture1->quitaFondo();
    Picture1->setEnabled(true);
    ListaSalones->hide();
    // Cleared before the load: if the read fails, the surface is empty instead of showing the
    // previous plan under the new name.
    dejaSinPlano();
    // The caption is the current plan's name for the rest of the form: the save, the delete,
    // prefijo() and numeraNuevas() all read it.
    PlanoActual->setCaption(cmbAuto->currentText());
    CargaPlanoMesas(departamento(), PlanoActual->caption());
}

// Loads the plan named in PlanoActual again, which need not be the item now selected in the list.
void FrmPlan::bAceptar_Click()
{
    CargaPlanoMesas(departamento(), PlanoActual->caption().trimmed());
}

// Reads a plan onto the surface and makes it the one the guard watches. A plan with no rows is a
// valid result: the surface stays empty and can be drawn on and saved. The caller clears the
// surface beforehand where that is needed.
void FrmPlan::CargaPlanoMesas(int d, const QString &plano)
{
    for (QWidget *w : std::initializer_list<QWidget *> { DMesas, DArbol, DLineas, AMesaC })
        w->setEnabled(true);
    const auto filas = LeeFilasPlano(terminal::ConexionBD(), d, plano);
    if (!filas.ok()) {
        // Nothing to save over: a save now would empty the stored plan.
        common::MuestraAviso(QStringLiteral("No se ha podido leer el plano \"%1\": %2")
                                 .arg(plano, common::TextoFallo(filas.error())),
            kTitulo, QStringLiteral("Falso"));
        return;
    }
    QStringList avisos;
    if (!filas->empty()) {
        const QString fondo = filas->front().fondo;
        if (!fondo.isEmpty()) {
            // Kept even when the picture cannot be found, so that a save writes back the same
            // background name instead of losing it.
            m_fondoPlano = fondo;
            if (!Picture1->ponFondo(Paths::map(fondo)))
                avisos << QStringLiteral("No se encuentra el fondo del plano: ") + fondo;
        }
    }
    QString caracter;
    if (!filas->empty()) {
        const auto p = PrefijoPlano(terminal::ConexionBD(), d, plano);
        if (p.ok())
            caracter = *p;
        else
            avisos << QStringLiteral("No se ha podido leer el carácter de la sala: ")
                    + common::TextoFallo(p.error());
    }
    // Indices follow the order of the rows, without gaps, while Mesa keeps its stored value: rows
    // with Mesa 2, 5 and 9 become elements 1, 2 and 3, and m_mesaDe maps 1 to 2, 2 to 5 and 3 to
    // 9.
    int i = 1;
    m_mesaDe.clear();
    m_numeroCargado.clear();
    m_dptoCargado = d;
    m_planoCargado = plano;
    for (const FilaPlano &f : *filas) {
        m_mesaDe[i] = f.mesa;
        // Keyed by Mesa and not by index, so the number can still be found for a message after its
        // element has been taken off the surface.
        m_numeroCargado[f.mesa] = NumeroMesaPlano(caracter, f.numMesa);
        if (!Picture1->dibujaDiseno(i, f, NumeroMesaPlano(caracter, f.numMesa)))
            avisos << QStringLiteral("El elemento %1 tiene la forma %2, que no existe.")
                          .arg(i)
                          .arg(f.forma);
        ++i;
    }
    Command2->setEnabled(true);
    Picture1->setEnabled(true);
    GrabaINI->setEnabled(true);
    // One guard serves the whole life of the form. Its functions read the members when they are
    // called, so a different plan needs only the restart below.
    if (!m_guarda)
        vigilaPlano();
    // Comes after the maps and the surface are filled, because the guard's functions read both.
    m_guarda->empiezaCambio();
    // Shown last, when the plan is complete and the guard has started.
    for (const QString &a : std::as_const(avisos))
        common::MuestraAviso(a, kTitulo, QStringLiteral("Falso"));
}

// Chooses the background picture. The file's name goes into the plan, not the picture itself, and
// it is stored only when the plan is saved.
void FrmPlan::Command2_Click()
{
    QFileDialog CD1(this);
    CD1.setObjectName(QStringLiteral("CD1"));
    CD1.setOption(QFileDialog::DontUseNativeDialog);
    CD1.setFileMode(QFileDialog::ExistingFile);
    CD1.setAcceptMode(QFileDialog::AcceptOpen);
    CD1.setDefaultSuffix(QStringLiteral("bmp"));
    const QStringList filtros = { QStringLiteral("Archivos de Imagen (*.bmp)"),
        QStringLiteral("Archivos de Imagen (*.jpg)") };
    CD1.setNameFilters(filtros);
    CD1.selectNameFilter(filtros.front());
    if (!m_nombreCD1.isEmpty())
        CD1.selectFile(m_nombreCD1);
    // A cancelled dialog leaves the last name chosen, and the code below applies that file again.
    if (Modal::run(CD1) == QDialog::Accepted && !CD1.selectedFiles().isEmpty())
        m_nombreCD1 = CD1.selectedFiles().constFirst();
    // Still empty only while no file has been accepted in this form; the plan is then left without
    // a background.
    if (m_nombreCD1.isEmpty()) {
        terminal::cFicheroPlano.clear();
        m_fondoPlano.clear();
        Picture1->quitaFondo();
        return;
    }
    // Loaded into a separate pixmap first, so a bad file leaves the present background on the
    // surface and in m_fondoPlano.
    QPixmap prueba;
    if (!prueba.load(Paths::map(m_nombreCD1))) {
        // Kept out of the plan: the save would store a background nobody can draw.
        common::MuestraAviso(
            QStringLiteral("El fichero %1 no es una imagen que se pueda cargar.").arg(m_nombreCD1),
            QStringLiteral("Elegir Plano"), QStringLiteral("Falso"));
        return;
    }
    terminal::cFicheroPlano = m_nombreCD1;
    m_fondoPlano = terminal::cFicheroPlano;
    Picture1->ponFondo(Paths::map(terminal::cFicheroPlano));
}

void FrmPlan::Command5_Click()
{
    const int respuesta
        = Modal::msgBox(QStringLiteral("¿Desea Borrar el diseño de este Departamento?"),
            QStringLiteral("Borrar Diseño de Mesas"), QMessageBox::Question,
            QMessageBox::Yes | QMessageBox::No);
    if (respuesta == QMessageBox::Yes) {
        // Removes all the stored rows of the plan at once, without going through the guard, so
        // rows saved by another terminal go too.
        const auto r = terminal::ConexionBD().exec(
            QStringLiteral("DELETE FROM PlanningMesa WHERE Departamento = ? AND FK_Plano = ?"),
            { departamento(), PlanoActual->caption().trimmed() });
        if (!r.ok()) {
            common::MuestraAviso(
                QStringLiteral("No se ha podido borrar el plano: ") + common::TextoFallo(r.error()),
                QStringLiteral("Borrar Diseño de Mesas"), QStringLiteral("Falso"));
        } else {
            // Only after a successful delete; on failure the surface keeps the plan that is still
            // stored.
            dejaSinPlano();
        }
    }
    GrabaINI->setEnabled(false);
}

int FrmPlan::mesaDe(int indice) const
{
    const auto it = m_mesaDe.find(indice);
    return it != m_mesaDe.end() ? it->second : indice;
}

// Gives each new element a Mesa above all those known. With loaded rows 2 and 5 and a stored
// maximum of 7 from another terminal, the next new elements get 8 and 9. Elements taken off the
// surface remain in m_mesaDe and still count, so their Mesa is not handed to a new one.
void FrmPlan::numeraNuevas()
{
    int ultima = 0;
    for (const auto &[indice, mesa] : m_mesaDe)
        ultima = std::max(ultima, mesa);
    // After another terminal's rows too, so that a table it added is never taken for this one's.
    const auto guardada = terminal::ConexionBD().scalar(
        QStringLiteral(
            "SELECT MAX(Mesa) FROM PlanningMesa WHERE Departamento = ? AND FK_Plano = ?"),
        { departamento(), PlanoActual->caption() });
    // MAX gives NULL for a plan without rows. Then, or when the read fails, only the elements
    // known here decide.
    if (guardada.ok() && !guardada->isNull())
        ultima = std::max(ultima, guardada->toInt());
    for (const int i : Picture1->indices())
        if (!m_mesaDe.count(i))
            m_mesaDe[i] = ++ultima;
}

// Tells the guard which rows make up the plan, how to read the surface in the same terms and how
// to name an element in a message. It runs once, after the first plan has been read.
void FrmPlan::vigilaPlano()
{
    m_guarda = new maintenance::VentanaMantenimiento(this, nullptr);
    maintenance::FilasFicha filas;
    filas.tabla = QStringLiteral("PlanningMesa");
    filas.donde = QStringLiteral("Departamento = ? AND FK_Plano = ?");
    // In the order of the question marks in `donde`. The department and plan are those of the last
    // load, since cCodDpto may have been changed by the picker since then.
    filas.valores = [this]() -> QVariantList {
        if (m_planoCargado.isEmpty())
            return {};
        return { m_dptoCargado, m_planoCargado };
    };
    filas.clave = QStringLiteral("Mesa");
    // `estado` below lists its values in this same order; a column added or moved here has to be
    // changed there too.
    filas.columnas = { QStringLiteral("NumMesa"), QStringLiteral("Imagen"), QStringLiteral("PosX"),
        QStringLiteral("PosY"), QStringLiteral("NMesaPosX"), QStringLiteral("NMesaPosY"),
        QStringLiteral("CocinaPosX"), QStringLiteral("CocinaPosY") };
    filas.copia = { QStringLiteral("Configuracion"), QStringLiteral("Mesa"), QStringLiteral("PosY"),
        QStringLiteral("PosX"), QStringLiteral("Imagen"), QStringLiteral("Departamento"),
        QStringLiteral("Descripcion"), QStringLiteral("NumMesa"), QStringLiteral("NMesaPosX"),
        QStringLiteral("NMesaPosY"), QStringLiteral("CocinaPosX"), QStringLiteral("CocinaPosY"),
        QStringLiteral("Fondo"), QStringLiteral("FK_Plano"), QStringLiteral("Predeterminado"),
        QStringLiteral("NumMesaDpto"), QStringLiteral("DptoOrigen") };
    // An element is what the save writes of its row.
    filas.estado = [this] {
        std::map<int, QVariantList> mesas;
        for (const ElementoGrabado &e : elementos()) {
            // An element without a kitchen marker counts as having it at 0, 0.
            const QPointF cocina = e.cocina.value_or(QPointF());
            // `indice` already holds the row's Mesa, because elementos() translates it, so the
            // keys match the `clave` column.
            mesas[e.indice] = { e.numero, e.forma, e.imagen.x(), e.imagen.y(), e.etiqueta.x(),
                e.etiqueta.y(), cocina.x(), cocina.y() };
        }
        return mesas;
    };
    filas.rotulo = [this](int mesa) {
        // Looks first for the number now on the surface, then for the one loaded, which covers a
        // table already removed, and last falls back on Mesa. A table labelled 12 gives "Mesa 12";
        // a decoration without a number whose Mesa is 9 gives "Elemento 9".
        for (const auto &[indice, m] : m_mesaDe)
            if (m == mesa && Picture1->tiene(indice) && !Picture1->esDecoracion(indice))
                return QStringLiteral("Mesa %1").arg(Picture1->nMesa(indice)->caption());
        const auto cargado = m_numeroCargado.find(mesa);
        if (cargado != m_numeroCargado.end() && !cargado->second.isEmpty())
            return QStringLiteral("Mesa %1").arg(cargado->second);
        return QStringLiteral("Elemento %1").arg(mesa);
    };
    m_guarda->vigilaFilas(std::move(filas));
}

// Takes a snapshot of the surface in the form the save writes and the guard compares. Decorations
// carry an empty number, and `cocina` may be unset.
std::vector<ElementoGrabado> FrmPlan::elementos() const
{
    std::vector<ElementoGrabado> v;
    for (const int i : Picture1->indices()) {
        ElementoGrabado e;
        e.indice = mesaDe(i);
        e.forma = Picture1->tag(i).toInt();
        e.decoracion = Picture1->esDecoracion(i);
        e.numero = e.decoracion ? QString() : Picture1->nMesa(i)->caption();
        e.imagen = Picture1->posicionImagen(i);
        e.etiqueta = Picture1->posicionNumero(i);
        e.cocina = Picture1->posicionCocina(i);
        v.push_back(std::move(e));
    }
    return v;
}

void FrmPlan::GrabaINI_Click()
{
    if (PlanoActual->caption().trimmed().isEmpty()) {
        common::MuestraAviso(QStringLiteral("Elija antes el plano en \"Cambio de Sala\"."),
            QStringLiteral("Grabar Plano"), QStringLiteral("Falso"));
        return;
    }
    // Any answer but Yes, closing the box included, saves the plan as not the default one.
    const bool predeterminado
        = Modal::msgBox(QStringLiteral("¿Desea que este Plano sea el predeterminado?(Si/No)"),
              QStringLiteral("Plano Predeterminado"), QMessageBox::Question,
              QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
    PeticionGrabaPlano p;
    p.departamento = departamento();
    p.plano = PlanoActual->caption();
    p.modo = terminal::cModoPlano;
    p.fondo = m_fondoPlano;
    p.predeterminado = predeterminado;
    // Must run before elementos(): without a row of its own, a new element would use its index as
    // Mesa. With stored rows 3 and 5 loaded as 1 and 2, a new element 3 would be taken for stored
    // row 3.
    numeraNuevas();
    p.elementos = elementos();
    // Under the guard: what another terminal saved of the plan meanwhile and this surface left
    // alone stays; a table both changed refuses the save, named.
    std::optional<Status> guardado;
    // The guard exists once any plan has been read in this form; the other branch writes without
    // comparing.
    if (m_guarda) {
        guardado = m_guarda->guardaCambio([&] {
            const auto g = EscribePlanoMesas(terminal::ConexionBD(), p);
            return g.ok() ? Status() : Status::failureOf(g);
        });
    } else {
        const auto g = GrabaPlanoMesas(terminal::ConexionBD(), p);
        guardado = g.ok() ? Status() : Status::failureOf(g);
    }
    terminal::nPlanoActual = 1;
    // An empty result is a save the guard refused; a Status that is not ok is a write that failed.
    // Both leave the surface and its pending changes in place.
    if (!guardado)
        return;
    const Status &r = *guardado;
    if (!r.ok()) {
        // Nothing was stored and the surface is as it was: it can be saved again.
        Modal::msgBox(
            common::TextoFallo(r.error()), QStringLiteral("Grabar Plano"), QMessageBox::Critical);
        return;
    }
    // The surface shows the plan as stored now, another terminal's tables the save kept
    // included, and the next save starts from it.
    Picture1->limpia();
    CargaPlanoMesas(p.departamento, p.plano);
    // Has to follow the load, which enables the button.
    GrabaINI->setEnabled(false);
}

void FrmPlan::Command10_Click()
{
    dialogs::AbreDialogo(QStringLiteral("frmPlanos"), this, nullptr);
}

void FrmPlan::Command4_Click()
{
    reject();
}

// Swaps the tool column for the shapes page and back. The button stays pressed while its page is
// open, and that state is what makes Picture1_MouseUp place a table.
void FrmPlan::DMesas_Click(bool pulsado)
{
    fTipoMesas->setVisible(pulsado);
    if (pulsado)
        fTiposVarios->hide();
    Herramientas->setVisible(!pulsado);
}

void FrmPlan::DArbol_Click(bool pulsado)
{
    fTiposVarios->setVisible(pulsado);
    if (pulsado)
        fTipoMesas->hide();
    Herramientas->setVisible(!pulsado);
}

void FrmPlan::bVolver_Click()
{
    fTipoMesas->hide();
    Herramientas->show();
    // With DMesas released, a click on the surface no longer adds tables.
    DMesas->setValue(false);
}

// DMesas stays pressed, so the shape on the second page can be dropped in the same way.
void FrmPlan::Command9_Click()
{
    fTipoMesas->hide();
    fTipoMesas2->show();
}

void FrmPlan::Command11_Click()
{
    fTipoMesas->hide();
    fTipoMesas2->hide();
    Herramientas->show();
}

void FrmPlan::Command3_Click()
{
    fTiposVarios->hide();
    Herramientas->show();
    DMesas->setValue(false);
}

// Only colours the button. The pressed state itself is the selection, which colocaMesa reads, and
// pressing one shape does not release another here.
void FrmPlan::TipoMesa_Click(int indice, bool pulsado)
{
    ToggleButton *b = TipoMesa(indice);
    if (!b)
        return;
    QPalette p = b->palette();
    p.setColor(QPalette::Button,
        pulsado ? QColor(128, 128, 128) : QApplication::palette().color(QPalette::Button));
    b->setPalette(p);
}

void FrmPlan::Picture1_MouseMove(const QPointF &p)
{
    // The title shows the pointer's place on the surface, rounded to whole units.
    setWindowTitle(QStringLiteral("%1,%2").arg(qRound(p.x())).arg(qRound(p.y())));
    // Below 1 means that nothing is being dragged. The element is looked up again because the
    // index is a global that can outlive it.
    if (terminal::nMesaArrastrada >= 1 && Picture1->tiene(terminal::nMesaArrastrada))
        Picture1->arrastra(terminal::nMesaArrastrada, p);
}

void FrmPlan::Image1_MouseDown(int indice)
{
    terminal::nMesaArrastrada = indice;
}

void FrmPlan::Image1_MouseUp(int)
{
    terminal::nMesaArrastrada = -1;
}

void FrmPlan::Picture1_MouseUp(const QPointF &p)
{
    // The drag ends before anything is placed, since colocaMesa can open the keypad and moves made
    // meanwhile must not drag an element.
    terminal::nMesaArrastrada = -1;
    if (DMesas->value())
        colocaMesa(p);
    if (DArbol->value())
        colocaDecoracion(p);
}

// Adds one table where the surface was clicked. It exists only on the surface, with no entry in
// m_mesaDe, until numeraNuevas() gives it a Mesa at the save.
void FrmPlan::colocaMesa(const QPointF &p)
{
    std::vector<int> formas;
    for (int n = 1; n <= kFormas; ++n) {
        if (TipoMesa(n)->value())
            formas.push_back(n);
    }
    // Checked before crea(), so that no element without a picture is left behind.
    if (formas.empty()) {
        common::MuestraAviso(QStringLiteral("Elija antes la forma de la mesa."),
            QStringLiteral("Insertar Mesa"), QStringLiteral("Falso"));
        return;
    }
    const bool restaurar = terminal::cModoPlano == kRestaurar;
    const int i = Picture1->siguienteIndice();
    Picture1->crea(i);
    Picture1->colocaImagen(i, p);
    Picture1->Image1(i)->show();
    Label *numero = Picture1->nMesa(i);
    Picture1->colocaCocina(i, kPlantillaCocina);
    // In "Restaurar" this place is final: a drop at 1000, 1000 puts the label at 1200, 1350. In
    // the other modes it is provisional, and the loop moves the label by the shape's own offset,
    // to 1010, 1490 for shape 1.
    Picture1->colocaNumero(i, restaurar ? p + kNumeroRestaurar : kPlantillaNumero);
    // All the pressed shapes are applied to the same element in turn, so the last one wins: with 2
    // and 5 pressed, the result is one table of shape 5.
    for (const int n : formas) {
        const Forma &f = kFormasMesa[size_t(n - 1)];
        if (!restaurar) {
            Picture1->colocaNumero(i, p + f.numero);
            // Its marker's place is stored; a new table is free, so the marker stays hidden.
            if (n == 7)
                Picture1->colocaCocina(i, p + kCocinaForma7);
        }
        Picture1->ponDibujo(i, ClaveImagenMesa(f.dibujo));
        Picture1->ponTag(i, QString::number(restaurar ? f.tagRestaurar : f.tag));
    }
    QPalette colores = numero->palette();
    colores.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
    numero->setPalette(colores);
    if (restaurar) {
        // Its number is its index until it is renumbered.
        Picture1->ponNumero(i, QString::number(i));
        numero->show();
    } else {
        Picture1->ponNumero(i, QString());
        numero->show();
        auto *teclado = Forms::get<dialogs::frmNumNew>();
        teclado->frm = this;
        // The keypad writes straight into the table's label, so what was typed is read back from
        // its caption afterwards.
        teclado->oControl = numero;
        teclado->setWindowTitle(QStringLiteral("INTRODUCE Nº MESA"));
        Modal::run(*teclado);
        const QString escrito = numero->caption();
        // A refused number is wiped from the label, but the table stays and can be numbered later
        // with AMesaC.
        Picture1->ponNumero(i, numeroValido(escrito) ? escrito : QString());
    }
    ++terminal::nPlanoActual;
}

// Adds one decoration, following the same steps as colocaMesa but without asking for a number.
void FrmPlan::colocaDecoracion(const QPointF &p)
{
    const bool restaurar = terminal::cModoPlano == kRestaurar;
    std::vector<int> piezas;
    if (restaurar) {
        // This mode does not look at the palette: the piece is 1 whatever is pressed.
        piezas.push_back(1);
    } else {
        for (int n = 1; n <= kDecoraciones; ++n) {
            if (TipoVarios(n)->value())
                piezas.push_back(n);
        }
    }
    if (piezas.empty()) {
        common::MuestraAviso(QStringLiteral("Elija antes la imagen que quiere poner."),
            QStringLiteral("Insertar Imagen"), QStringLiteral("Falso"));
        return;
    }
    const int i = Picture1->siguienteIndice();
    Picture1->crea(i);
    // The mark makes elementos() leave the number empty and Image1_Click refuse to renumber the
    // element.
    Picture1->marcaDecoracion(i, true);
    Picture1->colocaImagen(i, p);
    Picture1->Image1(i)->show();
    // A decoration shows no number, but elementos() reads a label position from every element, so
    // it is given one.
    Picture1->colocaNumero(i, p + kNumeroRestaurar);
    for (const int n : piezas) {
        Picture1->ponDibujo(i, ClaveDecoracion(n));
        Picture1->ponTag(i, QString::number(n));
    }
    ++terminal::nPlanoActual;
}

// Accepts digits only, and also an empty text. The limit applies to the code built with the room's
// character, so a number of exactly 20 digits is too long when a character is added. Tells the
// user itself when it refuses.
bool FrmPlan::numeroValido(const QString &numero)
{
    static const QRegularExpression digitos(QStringLiteral("^[0-9]*$"));
    const QString codigo = CodigoMesaPlano(prefijo(), numero);
    if (digitos.match(numero).hasMatch() && codigo.size() <= kLargoCodigo)
        return true;
    common::MuestraAviso(
        QStringLiteral("El número de mesa ha de ser numérico, y con el carácter de "
                       "la sala de %1 caracteres como máximo.")
            .arg(kLargoCodigo),
        QStringLiteral("Número de mesa"), QStringLiteral("Falso"));
    return false;
}

void FrmPlan::Image1_Click(int indice)
{
    // Both tools can be pressed at once; the tiene() test below keeps a table just removed here
    // from being renumbered. The removal touches only the surface, and the stored row stays until
    // the plan is saved.
    if (DLineas->value()) {
        const int respuesta = Modal::msgBox(QStringLiteral("Desea Borrar esta Mesa (s/n)"),
            QStringLiteral("Borrar Mesa"), QMessageBox::Question,
            QMessageBox::Yes | QMessageBox::No);
        if (respuesta == QMessageBox::Yes)
            Picture1->quita(indice);
    }
    // Only a table has a number.
    if (AMesaC->value() && Picture1->tiene(indice) && !Picture1->esDecoracion(indice))
        renumera(indice);
}

// Changes a table's number. For a stored row it is written to the database at once, without
// waiting for the plan's save; for a table not yet saved only the label changes. The label is set
// last, so a refused or failed write never shows a number that was not stored.
void FrmPlan::renumera(int indice)
{
    auto *teclado = Forms::get<dialogs::frmNum>();
    teclado->frm = this;
    teclado->oControl = TMesa;
    teclado->moveTwips(3000, 3000);
    Modal::run(*teclado);
    const QString numero = TMesa->text();
    // An empty number skips the check and goes on, which leaves the table without one.
    if (!numero.isEmpty() && !numeroValido(numero))
        return;
    if (Picture1->numeroEnUso(numero)) {
        Modal::msgBox(QStringLiteral("Esta Mesa ya se encuentra Asignada"), QStringLiteral("KUZ"),
            QMessageBox::Critical);
        return;
    }
    // Read once, so that the old and the new code are built with the same character.
    const QString caracter = prefijo();
    const QString antes = CodigoMesaPlano(caracter, Picture1->nMesa(indice)->caption());
    const int mesa = mesaDe(indice);
    // Only a stored row has a number to change; an empty code is a decoration's row.
    const bool guardada = !antes.isEmpty() && m_mesaDe.count(indice) && m_numeroCargado.count(mesa)
        && !m_planoCargado.isEmpty();
    if (guardada) {
        // Under the guard, as the plan's save: another terminal's new number for this table
        // refuses this one, named, with nothing written.
        if (!m_guardaNumero) {
            // Created once and reused. Its functions read m_filaNumero and m_numeroNuevo when
            // called, so both must be filled for this table before empiezaCambio().
            m_guardaNumero = new maintenance::VentanaMantenimiento(this, nullptr);
            m_guardaNumero->vigilaCambios(QStringLiteral("PlanningMesa"),
                { QStringLiteral("Departamento"), QStringLiteral("FK_Plano"),
                    QStringLiteral("Mesa") },
                [this] { return m_filaNumero; },
                { { QStringLiteral("NumMesa"), QString(), [this] { return m_numeroNuevo; }, {},
                    [this] {
                        return QStringLiteral("Mesa %1").arg(
                            m_filaNumero.value(QStringLiteral("Rotulo")).toString());
                    } } });
        }
        // Started afresh each time: append() adds fields, and those of the previous table would
        // otherwise come first and be found by name.
        m_filaNumero = QSqlRecord();
        // The first three identify the row and NumMesa is the value it is expected to hold. Rotulo
        // is not one of the row's columns: it only carries the label for the guard's message.
        const std::pair<const char *, QVariant> campos[]
            = { { "Departamento", m_dptoCargado }, { "FK_Plano", m_planoCargado }, { "Mesa", mesa },
                  { "NumMesa", antes }, { "Rotulo", Picture1->nMesa(indice)->caption() } };
        for (const auto &[nombre, valor] : campos) {
            QSqlField f(QString::fromLatin1(nombre), valor.metaType());
            f.setValue(valor);
            m_filaNumero.append(f);
        }
        // The order matters: the change has to begin with the old code and only then take the new
        // one, so that the guard sees the number as what was edited here.
        m_numeroNuevo = antes;
        m_guardaNumero->empiezaCambio();
        m_numeroNuevo = CodigoMesaPlano(caracter, numero);
        const auto guardado = m_guardaNumero->guardaCambio([&] {
            const auto r = terminal::ConexionBD().exec(
                QStringLiteral("UPDATE PlanningMesa SET NumMesa = ? WHERE Departamento = ? AND "
                               "FK_Plano = ? AND Mesa = ?"),
                { m_numeroNuevo, m_dptoCargado, m_planoCargado, mesa });
            if (!r.ok())
                return Status::failureOf(r);
            // No row updated means the table is no longer stored, which is reported as a failure
            // and not taken as a change.
            return *r == 0 ? Status::failure(QStringLiteral("Otro terminal ha borrado la mesa."))
                           : Status();
        });
        if (!guardado) {
            // Refused: the table shows the number as stored now, so that the next one is saved.
            const auto ahora = terminal::ConexionBD().scalar(
                QStringLiteral("SELECT NumMesa FROM PlanningMesa WHERE Departamento = ? AND "
                               "FK_Plano = ? AND Mesa = ?"),
                { m_dptoCargado, m_planoCargado, mesa });
            // If the row has gone or cannot be read, the label keeps the old number.
            if (ahora.ok() && ahora->isValid() && !ahora->isNull()) {
                const QString mostrado = NumeroMesaPlano(caracter, ahora->toString());
                Picture1->ponNumero(indice, mostrado);
                m_numeroCargado[mesa] = mostrado;
                // The plan's guard restarts as well, so the number just taken from the other
                // terminal is not seen as a conflict at the next save.
                if (m_guarda)
                    m_guarda->empiezaCambio();
            }
            return;
        }
        if (!guardado->ok()) {
            common::MuestraAviso(QStringLiteral("No se ha podido cambiar el número de la mesa: ")
                    + common::TextoFallo(guardado->error()),
                QStringLiteral("Asigna Nº A la Mesa"), QStringLiteral("Falso"));
            return;
        }
        // Kept in step with the row, since the plan guard's labels for removed tables come from
        // here.
        m_numeroCargado[mesa] = numero;
    }
    Picture1->ponNumero(indice, numero);
    // The number is stored at once: the plan's change goes on from the row as it now stands.
    if (m_guarda && guardada)
        m_guarda->empiezaCambio();
}

} // namespace kuz::plans
