// The options dialog's window: its keys, its five uses and what each activation loads.
#include "sales/dialogs/frmAtrib.h"

#include "common/Avisos.h"
#include "dialogs/Avisos.h"
#include "platform/forms/Modal.h"
#include "sales/dialogs/LlamadorVentas.h"
#include "sales/panel/ArraysBotones.h"
#include "sales/panel/OpcionesPanel.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QMessageBox>
#include <QRegion>
#include <QScopedValueRollback>

namespace kuz::sales {

using namespace platform;

namespace {

// Error boxes use this title in every use of the dialog, even where the window itself is retitled
// for choosing options.
const QString kTitulo = QStringLiteral("Configuración de Atributos");

// Adds a caption that never changes, placed in twips. The form is its parent and deletes it, so
// callers may drop the returned pointer.
QLabel *rotuloFijo(Form &f, const QString &texto, int left, int top, int width, int height)
{
    auto *l = new QLabel(texto, &f);
    f.placeTwips(l, left, top, width, height);
    return l;
}

} // namespace

// A null opener gives 0, and so does a window without the property, because an invalid QVariant
// converts to 0.
qint64 idMenuLlamador(const QWidget *frm)
{
    return frm ? frm->property("nID_Menu").toLongLong() : 0;
}

// On a window that does not declare the property, Qt stores it as a dynamic one, so idMenuLlamador
// reads the same id back afterwards.
void ponIdMenuLlamador(QWidget *frm, qint64 id)
{
    if (frm)
        frm->setProperty("nID_Menu", id);
}

// Finds the keys by object name at any depth below the opener and tells them apart by their
// "index" property, which counts from 0: k = 2 asks for the key captioned 3 in this dialog. A null
// opener or an index with no key reads as not pressed.
bool ordenPulsadoLlamador(const QWidget *frm, int k)
{
    if (!frm)
        return false;
    for (const auto *b : frm->findChildren<ToggleButton *>(QStringLiteral("bOrden")))
        if (b->property("index").toInt() == k)
            return b->value();
    return false;
}

frmAtrib::frmAtrib()
    : frmAtrib(QStringLiteral("frmAtrib"))
{ }

// The base receives the caption handler as a callback before this class's own members exist, so
// the callback must not run until construction has finished.
frmAtrib::frmAtrib(const QString &nombre)
    : DialogoOpciones(nombre, [this](int i) { lBoton_Click(i); })
{
    construye();
    // Its configuration saves the product's options only.
    m_vigilada = std::make_unique<PaginaVigilada>(
        this, *this, [] { return panel::TablaPagina::Atributos; });
}

// Builds the widgets for all uses at once, some sharing the same place; primeraActivacion later
// shows or hides them according to the members the opener has set, which are still at their
// defaults here.
void frmAtrib::construye()
{
    setWindowTitle(kTitulo);
    setSizeTwips(11640, 7200);
    colocaPagina(120, 240);

    // The sample of the product's own key.
    auto *fMuestra = new QGroupBox(QStringLiteral("Producto Seleccionado"), this);
    placeTwips(fMuestra, 7440, 120, 4080, 2040);
    // Siblings created later are stacked on top, so without this the frame would cover the sample
    // key and labels the base made earlier.
    fMuestra->lower();
    placeTwips(bMuestra, 7560, 480, 1500, 1080);
    lMuestra->setGeometry(bMuestra->rect());
    rotuloFijo(*this, QStringLiteral("Código:"), 9180, 480, 900, 300);
    placeTwips(cCódigo, 10080, 480, 1320, 300);
    rotuloFijo(*this, QStringLiteral("Descripción"), 9180, 840, 2220, 300);
    placeTwips(cDesc, 9180, 1140, 2220, 900);
    cDesc->setWordWrap(true);
    cDesc->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cDesc->raise();

    // Course and units of the next dish.
    auto *fOrden = new QGroupBox(this);
    placeTwips(fOrden, 7440, 2280, 4080, 1560);
    fOrden->lower();
    rotuloFijo(*this, QStringLiteral("Orden"), 7560, 2400, 1200, 300);
    for (int i = 0; i < 5; ++i) {
        auto *b = new ToggleButton(QStringLiteral("bOrden"), QString::number(i + 1), this);
        b->setProperty("index", i);
        // Keys stand 780 twips apart: the fifth starts at 7560 + 4 * 780 = 10680 and ends at
        // 11400, inside the frame's right edge at 11520.
        placeTwips(b, 7560 + i * 780, 2700, 720, 540);
        bOrden.set(i, b);
        // Pressing one course releases the other four. Each release emits this signal again with
        // false, which the test ignores, so the handlers do not chase one another.
        connect(b, &ToggleButton::toggled, this, [this, i](bool on) {
            if (on)
                for (int j = 0; j < 5; ++j)
                    if (j != i)
                        bOrden(j)->setValue(false);
        });
    }
    rotuloFijo(*this, QStringLiteral("Unidades:"), 7560, 3360, 1200, 360);
    cUnidadPlato = new TextField(QStringLiteral("cUnidadPlato"), this);
    cUnidadPlato->setText(QStringLiteral("1"));
    cUnidadPlato->setReadOnly(true);
    placeTwips(cUnidadPlato, 8820, 3300, 900, 420);
    // Typing is shut off by the read-only state; events on the field pass through this dialog's
    // eventFilter first.
    cUnidadPlato->installEventFilter(this);

    fAcciones = new QGroupBox(QStringLiteral("Acciones"), this);
    fAcciones->setObjectName(QStringLiteral("fAcciones"));
    placeTwips(fAcciones, 7440, 3960, 4080, 2280);
    fAcciones->lower();
    auto tecla = [this](const char *nombre, const QString &texto, int left, int top, int width,
                     int height) {
        auto *b = new TouchButton(QLatin1String(nombre), texto, this);
        placeTwips(b, left, top, width, height);
        return b;
    };
    bAceptar2 = tecla("bAceptar2", QStringLiteral("Aceptar"), 7560, 4260, 1860, 720);
    bCancelar = tecla("bCancelar", QStringLiteral("Cancelar"), 9540, 4260, 1860, 720);
    bEliminar2 = tecla("bEliminar2", QStringLiteral("Eliminar"), 7560, 5100, 900, 600);
    Command1 = tecla("Command1", QStringLiteral("Vaciar"), 8520, 5100, 900, 600);
    bAbrir = tecla("bAbrir", QStringLiteral("Abrir"), 9480, 5100, 900, 600);
    bGuardar = tecla("bGuardar", QStringLiteral("Guardar"), 10440, 5100, 960, 600);
    // Takes the same rectangle as bAceptar2, so it has to stay hidden or the two would overlap.
    bAceptar = tecla("bAceptar", QString(), 7560, 4260, 1860, 720);
    bAceptar->hide();
    cEleccion2 = new Label(QStringLiteral("cEleccion2"), this);
    cElección = new Label(QStringLiteral("cElección"), this);
    // Both labels fill one rectangle. cElección is created second and has an opaque white
    // background, so once shown it covers cEleccion2.
    for (Label *l : { cEleccion2, cElección }) {
        placeTwips(l, 7560, 5040, 3840, 1080);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    cElección->setStyleSheet(QStringLiteral("background: #FFFFFF;"));
    cElección->hide();

    // The mixer chosen on a combined-drink page.
    Label4 = new Label(QStringLiteral("Label4"), this);
    Codi = new Label(QStringLiteral("Codi"), this);
    Fami = new Label(QStringLiteral("Fami"), this);
    Label3 = new Label(QStringLiteral("Label3"), this);
    placeTwips(Label4, 120, 6360, 3600, 360);
    placeTwips(Codi, 3840, 6360, 1200, 360);
    placeTwips(Fami, 5160, 6360, 1200, 360);
    placeTwips(Label3, 6480, 6360, 1200, 360);
    Label4->setCaption(QStringLiteral("0"));
    Label3->setCaption(QStringLiteral("0"));
    // They hold the mixer of a combined-drink page, shown on that page only.
    for (Label *l : { Label4, Codi, Fami, Label3 })
        l->hide();

    connect(bAceptar2, &TouchButton::activated, this, &frmAtrib::bAceptar2_Click);
    connect(bAceptar, &TouchButton::activated, this, &frmAtrib::bAceptar_Click);
    connect(bCancelar, &TouchButton::activated, this, &frmAtrib::bCancelar_Click);
    connect(cElección, &Label::clicked, this, &frmAtrib::cElección_Click);
    connect(bEliminar2, &TouchButton::activated, this, &frmAtrib::bEliminar2_Click);
    connect(Command1, &TouchButton::activated, this, &frmAtrib::Command1_Click);
    connect(bAbrir, &TouchButton::activated, this, &frmAtrib::bAbrir_Click);
    connect(bGuardar, &TouchButton::activated, this, &frmAtrib::bGuardar_Click);
}

void frmAtrib::onLoad()
{
    // Sends the next activation through primeraActivacion instead of a plain reload.
    // m_ventanaAjustada is not reset here, so loading the window again does not enlarge it a
    // second time.
    lPrimeraActivacion = true;
    panel::LimpiaBotones(controles(), true);
}

// The window follows the sales screen's proportions where the terminal fits its windows to the
// screen: an article group always, the other uses when options are booked as lines.
void frmAtrib::resizeEvent(QResizeEvent *event)
{
    Form::resizeEvent(event);
    // Sizing before the window is visible must not scale the keys, and m_escalado lets the scaling
    // happen once, since a second pass would multiply sizes already scaled. The proportions are
    // tested here because they are dereferenced below.
    if (!isVisible() || m_escalado || !terminal::ProporcionAncho || !terminal::ProporcionAlto)
        return;
    const bool ajusta
        = terminal::Param.lAjustarPantalla != u"0" && terminal::Param.lMuestraAtributosGrid != u"0";
    if (!lEsGrupoArticulos && !ajusta)
        return;
    m_escalado = true;
    // A proportion of 1.5 scales the layout by 1.3, and 1.2 leaves it at its design size.
    // primeraActivacion sizes the window with the same factors, so both must change together.
    escalaDiseno(*terminal::ProporcionAncho - 0.2, *terminal::ProporcionAlto - 0.2, [](QWidget *w) {
        if (w->objectName() == u"bBoton" && terminal::Param.lRedondearBotonesKUZ != 0) {
            const int r = 20;
            QRegion region(w->rect(), QRegion::Rectangle);
            const QRect c(0, 0, r, r);
            QRegion esquinas
                = QRegion(w->rect())
                      .subtracted(QRegion(c))
                      .subtracted(QRegion(c.translated(w->width() - r, 0)))
                      .subtracted(QRegion(c.translated(0, w->height() - r)))
                      .subtracted(QRegion(c.translated(w->width() - r, w->height() - r)));
            esquinas += QRegion(c, QRegion::Ellipse);
            esquinas += QRegion(c.translated(w->width() - r, 0), QRegion::Ellipse);
            esquinas += QRegion(c.translated(0, w->height() - r), QRegion::Ellipse);
            esquinas += QRegion(c.translated(w->width() - r, w->height() - r), QRegion::Ellipse);
            w->setMask(esquinas);
        }
    });
}

void frmAtrib::onActivate()
{
    // Closing an error box activates the window again: a read that failed would fail and show
    // its box again, without end.
    if (m_avisando)
        return;
    if (lPrimeraActivacion) {
        primeraActivacion();
        return;
    }
    // Back from a dialog it opened: the stored options over the page as it is.
    cargaOpciones();
    marcaPrimera();
}

// Runs the setup that depends on the opener's members: window size, visible keys, then the page
// for the use chosen. lCombinados is tested first and returns early, ahead of the article group;
// what is left is the product's options or its configuration.
void frmAtrib::primeraActivacion()
{
    lPrimeraActivacion = false;
    if (!m_ventanaAjustada && terminal::Param.lAjustarPantalla != u"0"
        && (terminal::Param.lMuestraAtributosGrid != u"0" || lEsGrupoArticulos)
        && terminal::ProporcionAncho && terminal::ProporcionAlto) {
        // Once per window, as its load did: the keys follow in the resize.
        m_ventanaAjustada = true;
        // A window 800 pixels wide with a proportion of 1.3 becomes 800 * 1.1 = 880. The window is
        // already active here, so the resize event can go on to scale its contents.
        resize(qRound(width() * (*terminal::ProporcionAncho - 0.2)),
            qRound(height() * (*terminal::ProporcionAlto - 0.2)));
    }
    const panel::ControlesPanel p = controles();
    // The opener has to fill in the code caption before the dialog is activated; text that is not
    // a number reads as product 0.
    const int producto = cCódigo->caption().trimmed().toInt();
    const bool configuracion = lModi;
    for (TouchButton *b : { bEliminar2, Command1, bAbrir, bGuardar })
        b->setVisible(configuracion);
    bCancelar->setVisible(configuracion);
    if (lCombinados) {
        // Every activation starts the page again: the mixer chosen is kept apart (m_mezcla).
        cElección->show();
        fAcciones->setTitle(QStringLiteral("Combinado con:"));
        for (Label *l : { Label4, Codi, Fami, Label3 })
            l->show();
        Codi->setCaption(QString());
        Fami->setCaption(QString());
        Label3->setCaption(QStringLiteral("0"));
        Label4->setCaption(QString());
        // Raising the flag again brings the next activation back here. Otherwise onActivate would
        // call cargaOpciones and load the product's options over the mixers.
        lPrimeraActivacion = true;
        fallo(panel::CargaBotonesNexo(p, cCategoría, producto));
        return;
    }
    if (!configuracion) {
        setWindowTitle(QStringLiteral("Seleccione opciones"));
        cElección->show();
        fAcciones->setTitle(QStringLiteral("Su elección"));
    }
    Suplemento = Importe();
    if (lEsGrupoArticulos) {
        fallo(panel::CargaBotonesGrupoArticulos(p, cCategoría, producto));
    } else {
        const QString llamador = callerName();
        // Carries over the course pressed in the opener. The set-menu picker has keys 0 to 6 but
        // this dialog has five, so a course pressed on 5 or 6 is not taken.
        if (llamador == u"frmAMenus" || llamador == u"fKUZ")
            for (int i = 0; i < 5; ++i)
                if (ordenPulsadoLlamador(frm, i))
                    bOrden(i)->setValue(true);
        fallo(panel::CargaBotonesAtributos(p, cCategoría, producto, EsMaestro));
        // Noted after the load, and just for configuration, the use whose page gets saved.
        if (configuracion)
            m_vigilada->leida();
    }
    marcaPrimera();
}

// The later-activation counterpart of primeraActivacion: it reloads the options without touching
// the size, the visible keys, the supplement or the course.
void frmAtrib::cargaOpciones()
{
    fallo(panel::CargaBotonesAtributos(
        controles(), cCategoría, cCódigo->caption().trimmed().toInt(), EsMaestro));
    if (lModi)
        m_vigilada->leida();
}

// Selects the first key with a caption: with keys 0 and 1 blank and 2 filled, key 2 is marked. On
// a page with no captions the earlier selection stays, which is -1 if nothing was ever marked.
void frmAtrib::marcaPrimera()
{
    for (int i = 0; i < bBoton.count(); ++i) {
        if (!lBoton(i)->text().isEmpty()) {
            marca(i);
            return;
        }
    }
}

// Keeps the stored index and the mark on screen in step; setting nBotonSeleccionado alone would
// leave the old key marked.
void frmAtrib::marca(int indice)
{
    nBotonSeleccionado = indice;
    marcaTecla(indice);
}

// Returns true so that the template overload can yield "it failed" in a single expression. The
// flag is up while the modal box is open, which makes onActivate return at once, and the rollback
// restores its former value on leaving, even by an exception.
bool frmAtrib::fallo(const QString &error)
{
    const QScopedValueRollback<bool> avisando(m_avisando, true);
    Modal::msgBox(common::TextoFallo(error), kTitulo, QMessageBox::Critical);
    return true;
}

// Ends the dialog with Qt's Rejected result. primeraActivacion hides this key outside
// configuration.
void frmAtrib::bCancelar_Click()
{
    reject();
}

} // namespace kuz::sales
