/*
 * Builds the closing dialog, gathers the person's choices into a request and runs the X or the Z
 * with it. abreCierre sets lZ and runs the form modally; onLoad fills in the terminal's defaults
 * and fits the window to the display, and onActivate dresses it for X or Z. The captions and texts
 * of the controls hold the state: the pickers, the keypad and the card reader write into them, and
 * peticion reads them back. aceptar passes that request to ejecutaCierre with a set of callbacks
 * for notices, questions, printer choice, day totals and progress, and closes the dialog only when
 * the run reports Hecho.
 */
#include "closing/frmX.h"

#include "closing/CierreXZ.h"
#include "closing/ControlesCierre.h"
#include "closing/VistaListado.h"
#include "closing/exportaciones/TraspasoNavision.h"
#include "closing/frmZelt.h"
#include "data/lookups/Departamentos.h"
#include "dialogs/Avisos.h"
#include "dialogs/VisorListado.h"
#include "dialogs/frmCam2.h"
#include "dialogs/frmDptos.h"
#include "dialogs/frmIntroCam.h"
#include "dialogs/frmNum.h"
#include "dialogs/frmPrint.h"
#include "dialogs/frmPrintOption.h"
#include "platform/core/Importe.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "printing/ImpresorasDpto.h"
#include "printing/PerfilImpresora.h"
#include "terminal/ConfigFile.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QScreen>
#include <QStringDecoder>
#include <QStyle>

#include <algorithm>

namespace kuz::closing {

using namespace platform;

namespace {

// A failed lookup gives a blank name and no notice, so the department label can stay empty beside
// its code.
QString nombreDpto(int codigo)
{
    return data::DescripcionDepartamento(codigo).valueOr(QString());
}

} // namespace

// Creates and places the controls in twips, connects them, and records the geometry at the end.
// Parameters are not read here: what depends on them waits for onLoad, and what depends on lZ
// waits for onActivate, since the caller sets lZ after construction.
frmX::frmX()
    : Form(QStringLiteral("frmX"))
{
    setWindowTitle(QStringLiteral("Pantalla de Totales (Sin Borrado)"));
    setWindowFlags(
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont fuente(QStringLiteral("Tahoma"));
    fuente.setPointSizeF(8.25);
    setFont(fuente);
    setSizeTwips(3765, 4080);

    frmTraspaso = new QFrame(this);
    frmTraspaso->setObjectName(QStringLiteral("frmTraspaso"));
    placeTwips(frmTraspaso, 0, 960, 3615, 1575);
    Label4 = new QLabel(QStringLiteral("Traspasando tickets para contabilidad..."), frmTraspaso);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setWordWrap(true);
    QFont grande = fuente;
    grande.setPointSizeF(11.25);
    Label4->setFont(grande);
    placeTwips(Label4, 360, 480, 2775, 615);
    frmTraspaso->hide();

    cImpPredeterminada = new QCheckBox(QStringLiteral("Check1"), this);
    cImpPredeterminada->setObjectName(QStringLiteral("cImpPredeterminada"));
    placeTwips(cImpPredeterminada, 1440, 2160, 255, 255);
    cImpPredeterminada->hide();

    Frame2 = new QFrame(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setFrameShape(QFrame::Box);
    // Lies past the right edge of the window, which is 3765 twips wide, so it is out of sight
    // until panelLateral widens the form.
    placeTwips(Frame2, 3840, 0, 2535, 4095);
    Command2
        = botonCierre(Frame2, "Command2", QStyle::SP_FileIcon, QStringLiteral("Ficheros Navision"));
    placeTwips(Command2, 120, 3000, 2295, 615);
    cImpCalaix = new TextField(QStringLiteral("cImpCalaix"), Frame2);
    placeTwips(cImpCalaix, 120, 2120, 2325, 375);
    cImpCaixa = new TextField(QStringLiteral("cImpCaixa"), Frame2);
    placeTwips(cImpCaixa, 120, 1160, 2325, 375);
    Label7 = etiquetaCierre(Frame2, "Label7", QStringLiteral("Import Al Calaix:"), false);
    placeTwips(Label7, 120, 1800, 2325, 285);
    Label1 = etiquetaCierre(Frame2, "Label1", QStringLiteral("Traspàs Caixa Central:"), false);
    placeTwips(Label1, 120, 840, 2325, 285);
    txtTarifa0_2 = new QLabel(QStringLiteral("Información Adicional"), Frame2);
    txtTarifa0_2->setObjectName(QStringLiteral("txtTarifa0_2"));
    txtTarifa0_2->setAlignment(Qt::AlignCenter);
    QFont titulo9(QStringLiteral("Tahoma"));
    titulo9.setPointSizeF(9);
    titulo9.setBold(true);
    txtTarifa0_2->setFont(titulo9);
    txtTarifa0_2->setStyleSheet(QStringLiteral("background: black; color: #00c000;"));
    placeTwips(txtTarifa0_2, 120, 240, 2295, 375);

    Command1 = botonCierre(this, "Command1", QStyle::SP_ArrowRight, QStringLiteral(">>"));
    placeTwips(Command1, 3360, 0, 375, 4080);
    // Never shown: it is the place where the print option dialog leaves its answer, which
    // aceptar's eligeImpresora callback reads back.
    ImpSelec = new TextField(QStringLiteral("ImpSelec"), this);
    placeTwips(ImpSelec, 3240, 720, 150, 1095);
    ImpSelec->hide();
    CierrexCamarero = new QCheckBox(QStringLiteral("Por Camarero"), this);
    CierrexCamarero->setObjectName(QStringLiteral("CierrexCamarero"));
    CierrexCamarero->setToolTip(
        QStringLiteral("Marcar si se desea sacar el Cierre de lo facturado en este KUZ"));
    placeTwips(CierrexCamarero, 1920, 2160, 1455, 255);
    Command7 = botonCierre(this, "Command7", QStyle::SP_FileDialogDetailedView);
    placeTwips(Command7, 2520, 0, 825, 630);
    cCodKuz = new QCheckBox(QStringLiteral("Código Kuz"), this);
    cCodKuz->setObjectName(QStringLiteral("cCodKuz"));
    cCodKuz->setToolTip(
        QStringLiteral("Marcar si se desea sacar el Cierre de lo facturado en este KUZ"));
    placeTwips(cCodKuz, 75, 2160, 1215, 255);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    placeTwips(ProgressBar1, 120, 2520, 3060, 300);
    ProgressBar1->hide();

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::Box);
    placeTwips(Frame1, 75, 2880, 3180, 1095);
    auto *titulo = new QLabel(QStringLiteral("Acciones"), Frame1);
    titulo->setObjectName(QStringLiteral("lAcciones"));
    titulo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeTwips(titulo, 120, 0, 1500, 225);
    bAceptar = botonCierre(Frame1, "bAceptar", QStyle::SP_DialogApplyButton);
    bAceptar->setToolTip(QStringLiteral("Aceptar"));
    placeTwips(bAceptar, 285, 240, 1150, 675);
    bCancelar = botonCierre(Frame1, "bCancelar", QStyle::SP_DialogCancelButton);
    bCancelar->setToolTip(QStringLiteral("Cancelar"));
    placeTwips(bCancelar, 1725, 240, 1150, 675);

    bCamarero = botonCierre(this, "bCamarero", QStyle::SP_DirHomeIcon);
    placeTwips(bCamarero, 1920, 720, 1260, 735);
    cImp = etiquetaCierre(this, "cImp", QString(), true);
    // Up to the printer key, which would otherwise cover the field's end.
    placeTwips(cImp, 0, 300, 2475, 285);
    Label5 = etiquetaCierre(this, "Label5", QStringLiteral("Impresora:"), false);
    placeTwips(Label5, 0, 15, 2475, 285);
    Label3 = etiquetaCierre(this, "Label3", QStringLiteral("Departamento:"), false);
    placeTwips(Label3, 1095, 1545, 2145, 285);
    cDpto = etiquetaCierre(this, "cDpto", QStringLiteral("Todos"), false);
    cDpto->setStyleSheet(QStringLiteral("background: #008080; color: yellow;"));
    placeTwips(cDpto, 1095, 1845, 2145, 285);
    Label2 = etiquetaCierre(this, "Label2", QStringLiteral("Dpto:"), false);
    placeTwips(Label2, 75, 1545, 1005, 285);
    cCodDpto = etiquetaCierre(this, "cCodDpto", QString(), true);
    placeTwips(cCodDpto, 75, 1845, 1005, 285);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    placeTwips(Image1, 75, 810, 540, 540);
    cCamarero = etiquetaCierre(this, "cCamarero", QString(), true);
    placeTwips(cCamarero, 780, 1110, 1005, 285);
    Label6 = etiquetaCierre(this, "Label6", QStringLiteral("Camarero:"), false);
    placeTwips(Label6, 780, 810, 1005, 285);
    bAceptar->setFocus();

    connect(bAceptar, &TouchButton::activated, this, &frmX::aceptar);
    connect(bCancelar, &TouchButton::activated, this, &frmX::cancelar);
    // A heading and its value label share one action, so touching either of the two works. The
    // same holds for the department, waiter and printer pairs below.
    for (Label *l : { cCodDpto, Label2 })
        connect(l, &Label::clicked, this, &frmX::todosLosDptos);
    for (Label *l : { cDpto, Label3 })
        connect(l, &Label::clicked, this, &frmX::eligeDpto);
    for (Label *l : { cCamarero, Label6 })
        connect(l, &Label::clicked, this, &frmX::eligeCamarero);
    connect(bCamarero, &TouchButton::activated, this, &frmX::eligeCamarero);
    for (Label *l : { cImp, Label5 })
        connect(l, &Label::clicked, this, &frmX::eligeImpresora);
    connect(Command7, &TouchButton::activated, this, &frmX::eligeImpresora);
    connect(Command1, &TouchButton::activated, this, &frmX::panelLateral);
    connect(Label1, &Label::clicked, this, [this] { tecleaImporte(cImpCaixa); });
    connect(Label7, &Label::clicked, this, [this] { tecleaImporte(cImpCalaix); });
    // The two amount boxes are filtered for mouse presses, which open the keypad, and bCamarero
    // for key presses, which may come from the card reader while the button has the focus.
    cImpCaixa->installEventFilter(this);
    cImpCalaix->installEventFilter(this);
    bCamarero->installEventFilter(this);
    connect(Command2, &TouchButton::activated, this, [this] {
        // The department shown ("Todos" is none) and today's date.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const Status hecho
            = FicherosNavision(terminal::ConexionBD(), cCodDpto->caption().trimmed().toInt());
        // The wait cursor is taken off before the result is looked at, so that a failure notice
        // appears with the normal pointer.
        QApplication::restoreOverrideCursor();
        if (!hecho.ok())
            common::MuestraAviso(
                hecho.error(), QStringLiteral("Ficheros Navision"), QStringLiteral("Falso"));
    });
    // Has to follow the last placeTwips, so that the recorded design covers every control placed
    // above.
    recordDesignGeometry();
}

// Stretches the window and its controls from the design. Places and sizes take fx across and fy
// down, while fonts and icons take the smaller of the two: with 1.6 and 1.2, an 8.25 point font
// becomes 9.9. The factors are kept because panelLateral resizes the window again later.
void frmX::ajustaPantalla(double fx, double fy)
{
    m_fx = fx;
    m_fy = fy;
    resize(qRound(width() * fx), qRound(height() * fy));
    // Fonts and pictures grow by the smaller factor, so that what fits the design fits here.
    // Each control's own size is taken first: those with a style sheet do not follow the
    // window's font.
    const double f = std::min(fx, fy);
    // Sizes are noted before the window's font changes. A child that inherits that font would
    // otherwise report the enlarged size and be scaled twice.
    QHash<QWidget *, double> puntos;
    for (QWidget *c : findChildren<QWidget *>())
        puntos.insert(c, c->font().pointSizeF());
    QFont ventana = font();
    ventana.setPointSizeF(ventana.pointSizeF() * f);
    setFont(ventana);
    for (auto it = puntos.cbegin(); it != puntos.cend(); ++it) {
        // Starts from the control's current font and replaces only the size, so bold and family
        // survive.
        QFont fuente = it.key()->font();
        fuente.setPointSizeF(it.value() * f);
        it.key()->setFont(fuente);
    }
    scaleDesign(fx, fy, [&](QWidget *c) {
        // An icon's size belongs neither to the geometry nor to the font, so buttons that carry an
        // icon need this step of their own.
        if (auto *b = qobject_cast<QAbstractButton *>(c); b && !b->icon().isNull())
            b->setIconSize(b->iconSize() * f);
    });
}

void frmX::dptoTerminal()
{
    cCodDpto->setCaption(QString::number(terminal::Param.nCodDpto));
    cDpto->setCaption(nombreDpto(terminal::Param.nCodDpto));
}

void frmX::onLoad()
{
    dptoTerminal();
    cCodKuz->setVisible(terminal::Param.lCierrexIDKUZ == u"1");
    cImp->setCaption(
        printing::DevuelveImpresoraDpto(terminal::Param.nCodDpto, 0).valueOr(QString()));
    if (terminal::Param.lMirquesto != u"0" || terminal::Param.lCierreZAcumuladoTodosDptos == 1) {
        cCodDpto->setCaption(QString());
        cDpto->setCaption(QStringLiteral("Todos"));
    }
    // One parameter both shows the box and ticks it, so where the restriction is offered it starts
    // switched on.
    const bool porCamarero = terminal::Param.lCierrexCamarero != u"0";
    CierrexCamarero->setVisible(porCamarero);
    CierrexCamarero->setChecked(porCamarero);
    cImpCaixa->setText(QStringLiteral("0"));
    cImpCalaix->setText(QStringLiteral("0"));
    // The fallback multiplies pixels by 15 to get twips before dividing by the design: an
    // available width of 1272 pixels is 19080 twips, and 19080 / 9540 gives a factor of 2. Stored
    // ratios are used only when both exist and are above zero.
    if (terminal::Param.lAjustarPantalla != u"0") {
        // The sales screen's ratios; before it was fitted, those of this display to its design.
        if (terminal::ProporcionAncho && terminal::ProporcionAlto && *terminal::ProporcionAncho > 0
            && *terminal::ProporcionAlto > 0)
            ajustaPantalla(*terminal::ProporcionAncho, *terminal::ProporcionAlto);
        else if (const QScreen *pantalla = QGuiApplication::primaryScreen())
            ajustaPantalla(pantalla->availableGeometry().width() * 15.0 / kAnchoVentas,
                pantalla->availableGeometry().height() * 15.0 / kAltoVentas);
    }
    centreOnScreen();
}

// Chooses the picture by lZ, which is known by now, and for a Z replaces the title given in the
// constructor.
void frmX::onActivate()
{
    const QStyle::StandardPixmap dibujo
        = lZ ? QStyle::SP_TrashIcon : QStyle::SP_FileDialogContentsView;
    const QIcon icono = QApplication::style()->standardIcon(dibujo);
    // Measures the label as it is now, so a stretched window gets a larger picture. Four pixels
    // are left as margin, and the picture is never asked for at less than 16.
    const int lado = std::min(Image1->width(), Image1->height());
    Image1->setPixmap(icono.pixmap(std::max(lado - 4, 16)));
    if (lZ) {
        setWindowTitle(QStringLiteral("Pantalla de totales (Con Borrado)"));
        setWindowIcon(icono);
    }
}

// Leaves nothing behind: tecleaImporte does not unload the keypad after use, so it goes here with
// the window.
void frmX::onUnload()
{
    // Qt ignores this call when no override cursor is set, so it does no harm after a run that has
    // already restored its own.
    QApplication::restoreOverrideCursor();
    if (Forms::loaded<dialogs::frmNum>())
        Forms::unload<dialogs::frmNum>();
    if (Forms::loaded<dialogs::frmCam2>())
        Forms::unload<dialogs::frmCam2>();
}

void frmX::todosLosDptos()
{
    if (terminal::Param.lMirquesto == u"1")
        return;
    cCodDpto->setCaption(QString());
    cDpto->setCaption(QStringLiteral("Todos"));
    if (terminal::Param.lAccesoDptos == u"0")
        return;
    if (!terminal::Param.lAccesoDptos.contains(QStringLiteral("Todos"), Qt::CaseInsensitive)) {
        common::MuestraAviso(QStringLiteral("No puedes realizar esta Operación"),
            QStringLiteral("Error"), QStringLiteral("Falso"));
        dptoTerminal();
    }
}

void frmX::eligeDpto()
{
    if (terminal::Param.lMirquesto == u"1")
        return;
    Forms::llamaModal<dialogs::frmDptos>(this, cCodDpto);
}

void frmX::eligeCamarero()
{
    Forms::llamaModal<dialogs::frmIntroCam>(this, cCamarero);
}

void frmX::eligeImpresora()
{
    Forms::llamaModal<dialogs::frmPrint>(this, cImp, cImpPredeterminada);
    Forms::unload<dialogs::frmPrint>();
}

// Opens or shuts the side panel. The caption of Command1 is the only record of the state: ">>"
// means shut. The open width of 6435 twips reaches past Frame2, which ends at 3840 + 2535 = 6375,
// and both measures are multiplied by the fitted factors so the panel still lines up on a
// stretched window.
void frmX::panelLateral()
{
    const bool abre = Command1->text() == u">>";
    resize(qRound(twips(abre ? 6510 - 75 : 3765) * m_fx), qRound(twips(4080) * m_fy));
    Command1->setText(abre ? QStringLiteral("<<") : QStringLiteral(">>"));
}

// Lends the numeric keypad to one amount box. The target has to be set before the modal run,
// because the same keypad form serves both boxes.
void frmX::tecleaImporte(TextField *caja)
{
    auto *num = Forms::get<dialogs::frmNum>();
    num->frm = this;
    num->oControl = caja;
    Modal::run(*num);
}

// Collects the card track one character at a time until "_" or "?" ends it, then takes the
// waiter's code from positions 4 and 5, counted from 0. The keys "ABCD07_" give "07". Carriage
// returns are dropped, so one sent after the end mark does not shift the next card's positions.
void frmX::teclaTarjeta(QChar c)
{
    if (c == u'\r')
        return;
    m_teclas += c;
    if (c == u'_' || c == u'?') {
        const QString codigo = m_teclas.mid(4, 2).trimmed();
        cCamarero->setCaption(QString());
        cCamarero->setCaption(codigo);
        // Emptied at each end mark, because the code is found by its position from the start of
        // the buffer.
        m_teclas.clear();
    }
}

// Feeds the window's keys to the card buffer. Keys without text, such as arrows, are left out.
void frmX::keyPressEvent(QKeyEvent *event)
{
    // A key bCamarero did not take comes on to the window: it is read once.
    if (event != m_vista && !event->text().isEmpty())
        teclaTarjeta(event->text().at(0));
    // Forgotten after one comparison: events are told apart by address alone, and a later event
    // could have the same one.
    m_vista = nullptr;
    Form::keyPressEvent(event);
}

// Turns a press on an amount box into a call to the keypad, and reads the keys that arrive at
// bCamarero.
bool frmX::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == cImpCaixa || watched == cImpCalaix) {
            tecleaImporte(static_cast<TextField *>(watched));
            // The press stops here, so the text field does not handle it as well.
            return true;
        }
    }
    if (watched == bCamarero && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (!k->text().isEmpty())
            teclaTarjeta(k->text().at(0));
        // Remembers the event because the key still goes on to the button. If the button ignores
        // it, Qt passes the same event to the window, where keyPressEvent would add the character
        // a second time.
        m_vista = k;
    }
    return Form::eventFilter(watched, event);
}

// Turns the captions into a request without changing the dialog. It stops at the first bad value,
// the waiter before the amounts, and the caller shows the text of the failure.
Result<PeticionCierre> frmX::peticion() const
{
    using R = Result<PeticionCierre>;
    PeticionCierre p;
    p.z = lZ;
    bool ok = false;
    // Only the number format is checked here: "07" gives 7, while a blank or "A1" is refused.
    // Whether such a waiter exists is not looked up.
    p.camarero = cCamarero->caption().trimmed().toInt(&ok);
    if (cCamarero->caption().trimmed().isEmpty() || !ok)
        return R::failure(QStringLiteral("Debes Introducir el Código de Camarero"));
    // Each box is paired with the field it fills, so both amounts go through the same parsing and
    // the same message.
    for (auto [caja, destino] : { std::pair { cImpCaixa, &p.caixa }, { cImpCalaix, &p.calaix } }) {
        auto importe = Importe::fromText(caja->text());
        if (!importe.ok())
            return R::failure(QStringLiteral("Importe no válido: ") + caja->text());
        *destino = *importe;
    }
    const QString codigo = cCodDpto->caption().trimmed();
    p.todos = codigo.isEmpty() && cDpto->caption() == u"Todos";
    p.departamento = codigo.toInt();
    // A closing needs a department even when none is chosen. With code "3" both fields are 3; with
    // a blank code departamento is 0 and dptoCierre is the terminal's own.
    p.dptoCierre = codigo.isEmpty() ? terminal::Param.nCodDpto : p.departamento;
    if (p.todos)
        p.departamento = 0;
    // The parameter is tested along with the tick, so a box that onLoad has hidden cannot restrict
    // the closing.
    p.porTerminal = terminal::Param.lCierrexIDKUZ == u"1" && cCodKuz->isChecked();
    p.idKuz = terminal::LeeIni(QStringLiteral("IDKuz"), QString());
    p.porCamarero = CierrexCamarero->isChecked() && terminal::Param.lCierrexCamarero != u"0";
    p.destino = cImp->caption();
    return p;
}

// Checks the request, locks the dialog, runs the closing and unlocks it. The request is built
// before the lock, so a bad choice returns with the dialog still usable.
void frmX::aceptar()
{
    if (m_enCurso)
        return; // a second Accept while the run goes does nothing
    auto p = peticion();
    if (!p.ok()) {
        Modal::msgBox(p.error(), QStringLiteral("Mensaje de Error"), QMessageBox::Critical);
        return;
    }
    // Needed because the progress callback runs processEvents, which can deliver a touch in the
    // middle of the run and enter this method again.
    m_enCurso = true;
    setEnabled(false);
    EntornoCierre e;
    e.avisos.aviso = [](const QString &m, const QString &t) {
        common::MuestraAviso(m, t, QStringLiteral("Falso"));
    };
    e.avisos.pregunta
        = [](const QString &m, const QString &t) { return common::PreguntaMensaje(m, 32, t) != 0; };
    e.avisos.muestra = muestraListadoCierre;
    // The box is emptied before the dialog opens, so an earlier choice cannot be taken for a new
    // one when nothing is chosen.
    e.avisos.eligeImpresora = [this] {
        // The dialog writes its choice into the hidden box, and lLaser with it.
        ImpSelec->setText(QString());
        auto *opcion = Forms::get<dialogs::frmPrintOption>();
        opcion->frm = this;
        opcion->oControl = ImpSelec;
        Modal::run(*opcion);
        Forms::unload<dialogs::frmPrintOption>();
        return ImpSelec->text();
    };
    // True means the person gave up the day totals. The label goes over as it stands, blank for
    // all departments.
    e.totalesDia = [this] { return PideTotalesDia(cCodDpto->caption(), this); };
    // Called from inside the run: processEvents lets the bar repaint while the closing keeps this
    // thread busy.
    e.progreso = [this](int posicion, int total) {
        ProgressBar1->setVisible(true);
        ProgressBar1->setRange(0, total);
        ProgressBar1->setValue(posicion);
        QApplication::processEvents();
    };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const FinCierre fin = ejecutaCierre(terminal::ConexionBD(), *p, e);
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    m_enCurso = false;
    // Any other outcome leaves the dialog open with its choices in place, ready for another try.
    if (fin == FinCierre::Hecho)
        cancelar();
}

void frmX::cancelar()
{
    reject();
}

// lZ is set between getting the form and running it, because onActivate and peticion both read it.
// The modal result is not used.
void abreCierre(bool z)
{
    auto *x = Forms::get<frmX>();
    x->lZ = z;
    Modal::run(*x);
    Forms::unload<frmX>();
}

} // namespace kuz::closing
