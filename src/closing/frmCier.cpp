/*
 * Builds the dialog that lists closings again, gathers its choices and runs the listing. The
 * widgets themselves hold the state: the choosers write into captions, and peticion() reads
 * captions and check boxes into one PeticionListadoCierre. aceptar() pairs that request with an
 * EntornoListado of callbacks for notices, questions, printer choice and progress, then hands both
 * to ejecutaListadoCierre. Those callbacks write back into the form while the run goes, so the
 * request is taken before the run starts. A waiter can come from muestraModal, from the chooser or
 * from a card read as key presses.
 */
#include "closing/frmCier.h"

#include "closing/ControlesCierre.h"
#include "closing/VistaListado.h"
#include "dialogs/Avisos.h"
#include "dialogs/VisorListado.h"
#include "dialogs/frmCam2.h"
#include "dialogs/frmDptos.h"
#include "dialogs/frmPrint.h"
#include "dialogs/frmPrintOption.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "terminal/ConfigFile.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QApplication>
#include <QStyle>

namespace kuz::closing {

using namespace platform;

namespace {

// The object name matches the member's name, which lets Qt find the widget by name.
QCheckBox *casilla(QWidget *padre, const char *nombre, const QString &texto)
{
    auto *c = new QCheckBox(texto, padre);
    c->setObjectName(QString::fromLatin1(nombre));
    return c;
}

QDateEdit *fecha(QWidget *padre, const char *nombre)
{
    auto *f = new QDateEdit(padre);
    f->setObjectName(QString::fromLatin1(nombre));
    f->setCalendarPopup(true);
    f->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return f;
}

} // namespace

frmCier::frmCier()
    : Form(QStringLiteral("frmCier"))
{
    setWindowTitle(QStringLiteral("Listado Cierre KUZ"));
    setWindowFlags(
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont fuente(QStringLiteral("Tahoma"));
    fuente.setPointSizeF(8.25);
    setFont(fuente);
    setSizeTwips(5160, 5880);

    Label1 = etiquetaCierre(this, "Label1", QStringLiteral("Desde  Fecha"), false);
    placeTwips(Label1, 120, 120, 2340, 285);
    cFecha = fecha(this, "cFecha");
    placeTwips(cFecha, 120, 405, 2340, 375);
    Label4 = etiquetaCierre(this, "Label4", QStringLiteral("Hasta  Fecha"), false);
    placeTwips(Label4, 2640, 120, 2340, 285);
    cFechaHasta = fecha(this, "cFechaHasta");
    placeTwips(cFechaHasta, 2640, 405, 2340, 375);

    Label2 = etiquetaCierre(this, "Label2", QStringLiteral("Dpto:"), false);
    placeTwips(Label2, 120, 900, 1005, 285);
    cCodDpto = etiquetaCierre(this, "cCodDpto", QString(), true);
    placeTwips(cCodDpto, 120, 1185, 1005, 285);
    Label3 = etiquetaCierre(this, "Label3", QStringLiteral("Departamento:"), false);
    placeTwips(Label3, 1245, 900, 3735, 285);
    cDpto = etiquetaCierre(this, "cDpto", QStringLiteral("Todos"), false);
    cDpto->setStyleSheet(QStringLiteral("background: #008080; color: yellow;"));
    placeTwips(cDpto, 1245, 1185, 3735, 285);

    Label6 = etiquetaCierre(this, "Label6", QStringLiteral("Camarero:"), false);
    placeTwips(Label6, 120, 1620, 1005, 285);
    cCamarero = etiquetaCierre(this, "cCamarero", QString(), true);
    placeTwips(cCamarero, 120, 1905, 1005, 285);
    bCamarero = botonCierre(this, "bCamarero", QStyle::SP_DirHomeIcon);
    placeTwips(bCamarero, 1245, 1560, 1260, 735);

    Label5 = etiquetaCierre(this, "Label5", QStringLiteral("Impresora:"), false);
    placeTwips(Label5, 120, 2430, 3855, 285);
    cImp = etiquetaCierre(this, "cImp", QString(), true);
    placeTwips(cImp, 120, 2715, 3855, 285);
    Command7 = botonCierre(this, "Command7", QStyle::SP_FileDialogDetailedView);
    placeTwips(Command7, 4140, 2400, 825, 630);
    // Never shown to the user: it carries a flag from the printer dialog (eligeImpresora) to
    // peticion().
    EsPredeterminada = casilla(this, "EsPredeterminada", QStringLiteral("Check1"));
    placeTwips(EsPredeterminada, 4140, 3060, 255, 255);
    EsPredeterminada->hide();

    SinAlbaran = casilla(this, "SinAlbaran", QStringLiteral("No incluir Albaran"));
    placeTwips(SinAlbaran, 120, 3240, 2340, 255);
    cFechaCargo = casilla(this, "cFechaCargo", QStringLiteral("Cierre x Fecha de Cargo"));
    placeTwips(cFechaCargo, 2640, 3240, 2340, 255);
    CheckIva = casilla(this, "CheckIva", QStringLiteral("Sin Iva"));
    placeTwips(CheckIva, 120, 3540, 2340, 255);
    CheckTips = casilla(this, "CheckTips", QStringLiteral("No incluir Propinas"));
    placeTwips(CheckTips, 2640, 3540, 2340, 255);
    cCodKuz = casilla(this, "cCodKuz", QStringLiteral("Código Kuz"));
    placeTwips(cCodKuz, 120, 3840, 2340, 255);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    placeTwips(ProgressBar1, 120, 4200, 4860, 300);
    // Stays hidden until the first progress callback of a run shows it.
    ProgressBar1->hide();

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::Box);
    placeTwips(Frame1, 120, 4620, 4860, 1095);
    auto *titulo = new QLabel(QStringLiteral("Acciones"), Frame1);
    titulo->setObjectName(QStringLiteral("lAcciones"));
    placeTwips(titulo, 120, 0, 1500, 225);
    bAceptar = botonCierre(Frame1, "bAceptar", QStyle::SP_DialogApplyButton);
    bAceptar->setToolTip(QStringLiteral("Aceptar"));
    placeTwips(bAceptar, 600, 240, 1500, 675);
    bCancelar = botonCierre(Frame1, "bCancelar", QStyle::SP_DialogCancelButton);
    bCancelar->setToolTip(QStringLiteral("Cancelar"));
    placeTwips(bCancelar, 2760, 240, 1500, 675);

    // Set here and copied into the environment when Accept is pressed, so routines replaced on the
    // open form are the ones the next run uses.
    rutinas = rutinasListadoCierre();

    connect(bAceptar, &TouchButton::activated, this, &frmCier::aceptar);
    connect(bCancelar, &TouchButton::activated, this, &QDialog::reject);
    // The two department labels act differently: the code and its heading go back to all
    // departments, the name and its heading open the chooser.
    for (Label *l : { cCodDpto, Label2 })
        connect(l, &Label::clicked, this, &frmCier::todosLosDptos);
    for (Label *l : { cDpto, Label3 })
        connect(l, &Label::clicked, this, &frmCier::eligeDpto);
    for (Label *l : { cCamarero, Label6 })
        connect(l, &Label::clicked, this, &frmCier::eligeCamarero);
    connect(bCamarero, &TouchButton::activated, this, &frmCier::eligeCamarero);
    connect(Command7, &TouchButton::activated, this, &frmCier::eligeImpresora);
    // Key presses on this button are read as card input, which is why the form has to see them
    // before the button does.
    bCamarero->installEventFilter(this);
    recordDesignGeometry();
}

// The form is the shared instance kept by Forms. onLoad leaves cCamarero alone, so a waiter set
// here is still there once the form is loaded.
void frmCier::muestraModal(const QString &camarero)
{
    auto *f = Forms::get<frmCier>();
    // The gate asked the waiter and the password already: the listing does not ask again.
    if (!camarero.isEmpty())
        f->cCamarero->setCaption(camarero);
    Modal::run(*f);
    Forms::unload<frmCier>();
}

void frmCier::onLoad()
{
    cImp->setCaption(kPorPantalla);
    const QDate hoy = Clock::today();
    cFecha->setDate(hoy);
    cFechaHasta->setDate(hoy);
    // Whatever differs from "0" counts as switched on, an empty value too. peticion() makes the
    // same test, so the two must change together; otherwise the request could depend on a box the
    // user cannot see.
    if (terminal::Param.lCierrexIDKUZ != u"0")
        placeTwips(cFechaCargo, 1320, 3840, 2340, 255);
    else
        cCodKuz->hide();
    centreOnScreen();
}

void frmCier::onUnload()
{
    // Qt ignores this call when no override cursor is set, so it does no harm after a run that has
    // already restored its own.
    QApplication::restoreOverrideCursor();
    if (Forms::loaded<dialogs::frmCam2>())
        Forms::unload<dialogs::frmCam2>();
}

void frmCier::todosLosDptos()
{
    cCodDpto->setCaption(QString());
    // peticion() compares with this exact word to recognise a request for all departments. Change
    // the text here, in the constructor and there together.
    cDpto->setCaption(QStringLiteral("Todos"));
}

void frmCier::eligeDpto()
{
    Forms::llamaModal<dialogs::frmDptos>(this, cCodDpto);
}

void frmCier::eligeCamarero()
{
    Forms::llamaModal<dialogs::frmCam2>(this, cCamarero);
    Forms::unload<dialogs::frmCam2>();
}

void frmCier::eligeImpresora()
{
    Forms::llamaModal<dialogs::frmPrint>(this, cImp, EsPredeterminada);
    Forms::unload<dialogs::frmPrint>();
}

void frmCier::teclaTarjeta(QChar c)
{
    // The carriage return is dropped, so it never becomes part of the track.
    if (c == u'\r')
        return;
    m_tarjeta += c;
    if (c == u'_') {
        // The waiter is the fourth and fifth characters of the track: "ABC12XY_" gives "12". The
        // padding of a one-digit code, as in "ABC 7XY_", is trimmed to "7". Clearing the buffer
        // afterwards lets the next card start from position zero.
        cCamarero->setCaption(m_tarjeta.mid(3, 2).trimmed());
        m_tarjeta.clear();
    }
}

bool frmCier::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true keeps these key presses from the button itself, so a space inside a track
    // cannot press it. Keys without text, such as Shift, are swallowed too, and the test for empty
    // text guards at(0).
    if (watched == bCamarero && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (!k->text().isEmpty())
            teclaTarjeta(k->text().at(0));
        return true;
    }
    return Form::eventFilter(watched, event);
}

PeticionListadoCierre frmCier::peticion() const
{
    PeticionListadoCierre p;
    p.desde = cFecha->date();
    p.hasta = cFechaHasta->date();
    p.porFechaCargo = cFechaCargo->isChecked();
    if (cDpto->caption() != u"Todos") {
        bool ok = false;
        const int codigo = cCodDpto->caption().trimmed().toInt(&ok);
        // A code that does not parse leaves departamento at its default; " 12 " is trimmed and
        // gives 12.
        if (ok)
            p.departamento = codigo;
    }
    p.terminalDpto = terminal::Param.nCodDpto;
    p.modoTerminal = terminal::Param.lCierrexIDKUZ != u"0";
    // Needs both the terminal's setting and the tick. The identifier is read from the
    // configuration only in that case, with an empty string when the key is absent.
    p.porTerminal = p.modoTerminal && cCodKuz->isChecked();
    if (p.porTerminal)
        p.idKuz = terminal::LeeIni(QStringLiteral("IDKuz"), QString());
    p.sinAlbaran = SinAlbaran->isChecked();
    p.sinIva = CheckIva->isChecked();
    p.sinTips = CheckTips->isChecked();
    p.destino = cImp->caption();
    p.esPredeterminada = EsPredeterminada->isChecked();
    p.camarero = cCamarero->caption().trimmed();
    return p;
}

void frmCier::aceptar()
{
    if (m_enCurso)
        return; // a second Accept while the run goes does nothing
    // Needed because the progress callback processes pending events, so a click on Accept can
    // arrive in the middle of the run. It is cleared once the listing returns.
    m_enCurso = true;
    EntornoListado e;
    e.avisos.aviso = [](const QString &m, const QString &t) {
        common::MuestraAviso(m, t, QStringLiteral("Falso"));
    };
    // Here any answer but zero counts as yes.
    e.avisos.pregunta
        = [](const QString &m, const QString &t) { return common::PreguntaMensaje(m, 32, t) != 0; };
    e.avisos.muestra = muestraListadoCierre;
    e.avisos.eligeImpresora = [] {
        // The dialog writes its choice into a box of the call, and lLaser with it.
        TextField eleccion(QStringLiteral("ImpSelec"));
        auto *opcion = Forms::get<dialogs::frmPrintOption>();
        opcion->oControl = &eleccion;
        Modal::run(*opcion);
        Forms::unload<dialogs::frmPrintOption>();
        return eleccion.text();
    };
    e.leyendo = [this](int d) { cCodDpto->setCaption(QString::number(d)); };
    e.progreso = [this](int posicion, int total) {
        // The range is reset only when the total changes. Processing events here lets the bar
        // repaint while the listing occupies this thread.
        if (ProgressBar1->maximum() != total)
            ProgressBar1->setRange(0, total);
        ProgressBar1->setVisible(true);
        ProgressBar1->setValue(posicion);
        QApplication::processEvents();
    };
    e.rutinas = rutinas;
    const PeticionListadoCierre p = peticion();
    // The wait cursor appears only when a waiter is already given. The same test on the unchanging
    // request guards the restore below, so each set has its restore.
    if (!p.camarero.isEmpty())
        QApplication::setOverrideCursor(Qt::WaitCursor);
    const FinListado fin = ejecutaListadoCierre(terminal::ConexionBD(), p, e);
    if (!p.camarero.isEmpty())
        QApplication::restoreOverrideCursor();
    ProgressBar1->setValue(0);
    m_enCurso = false;
    // An empty result closes the form; after the other outcomes it stays open with its choices for
    // another listing.
    if (fin == FinListado::Vacio)
        reject();
}

} // namespace kuz::closing
