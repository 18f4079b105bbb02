/*
 * Builds the header card of a panel, fills it for a change and saves it through
 * panel::guardaCabeceraPanel. muestraModal makes a card for each call and sets its mode and
 * selection before running it; the first onActivate then either leaves the card blank for a new
 * panel or reads the stored row into m_fila and the boxes. m_guarda watches those boxes against
 * that row, and bAceptar_Click saves through it, tells the opener through panelGuardado and
 * closes. A refused or failed save leaves the card open with what was entered.
 */
#include "sales/panel/frmPanel.h"

#include "common/Avisos.h"
#include "dialogs/PaletaColores.h"
#include "dialogs/frmNum.h"
#include "dialogs/frmTeclado.h"
#include "maintenance/VentanaMantenimiento.h"
#include "platform/db/Db.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/panel/PanelStoreSub.h"
#include "terminal/Globals.h"

#include <QEvent>

namespace kuz::sales {

using namespace platform;

namespace {

// The title the program's own message boxes carry when they name none.
const QString kTituloPrograma = QStringLiteral("KUZ");

Label *rotulo(const char *nombre, const QString &texto, QWidget *padre)
{
    auto *l = new Label(QString::fromLatin1(nombre), padre);
    l->setText(texto);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace

frmPanel::frmPanel()
    : Form(QStringLiteral("frmPanel"))
{
    setWindowTitle(QStringLiteral("Panel"));
    setSizeTwips(7800, 5520);

    cFicha = new QGroupBox(this);
    cFicha->setObjectName(QStringLiteral("cFicha"));
    placeTwips(cFicha, 120, 120, 7560, 5280);

    cModo = new Label(QStringLiteral("cModo"), cFicha);
    cModo->setAlignment(Qt::AlignCenter);
    cModo->setAutoFillBackground(true);
    QPalette modo = cModo->palette();
    modo.setColor(QPalette::Window, Qt::black);
    modo.setColor(QPalette::WindowText, Qt::green);
    cModo->setPalette(modo);
    QFont negrita = cModo->font();
    negrita.setBold(true);
    negrita.setPointSize(12);
    cModo->setFont(negrita);
    // The caption is also the mode that modificando() reads; muestraModal replaces this default
    // before the card is run.
    cModo->setCaption(QString::fromUtf8(kNuevo));
    placeTwips(cModo, 120, 240, 7320, 420);

    Label1 = rotulo("Label1", QStringLiteral("Código:"), cFicha);
    placeTwips(Label1, 120, 900, 1500, 420);
    cCódigo = new TextField(QStringLiteral("cCódigo"), cFicha);
    cCódigo->setAlignment(Qt::AlignRight);
    placeTwips(cCódigo, 1740, 900, 1500, 420);
    bNum = new TouchButton(QStringLiteral("bNum"), QStringLiteral("123"), cFicha);
    placeTwips(bNum, 3360, 840, 720, 540);

    Label2 = rotulo("Label2", QStringLiteral("Descripción:"), cFicha);
    placeTwips(Label2, 120, 1560, 1500, 420);
    cDescripción = new TextField(QStringLiteral("cDescripción"), cFicha);
    cDescripción->setMaxLength(50);
    placeTwips(cDescripción, 1740, 1560, 4800, 420);
    bAlfa = new TouchButton(QStringLiteral("bAlfa"), QStringLiteral("ABC"), cFicha);
    placeTwips(bAlfa, 6660, 1500, 720, 540);

    Label4 = rotulo("Label4", QStringLiteral("Orden:"), cFicha);
    placeTwips(Label4, 120, 2220, 1500, 420);
    nOrdenPanel = new TextField(QStringLiteral("nOrdenPanel"), cFicha);
    nOrdenPanel->setAlignment(Qt::AlignRight);
    placeTwips(nOrdenPanel, 1740, 2220, 1500, 420);
    bNum2 = new TouchButton(QStringLiteral("bNum2"), QStringLiteral("123"), cFicha);
    placeTwips(bNum2, 3360, 2160, 720, 540);

    EsGrupo = new QCheckBox(QStringLiteral("Es SubPanel:"), cFicha);
    EsGrupo->setObjectName(QStringLiteral("EsGrupo"));
    EsGrupo->setLayoutDirection(Qt::RightToLeft);
    placeTwips(EsGrupo, 120, 2880, 2100, 420);
    Label5 = rotulo("Label5", QStringLiteral("Del Panel :"), cFicha);
    placeTwips(Label5, 2400, 2880, 1500, 420);
    nPanelPadre = new TextField(QStringLiteral("nPanelPadre"), cFicha);
    nPanelPadre->setAlignment(Qt::AlignRight);
    // "0" is the parent of a main panel, and it stays in the box unless a sub-panel's parent is
    // entered or loaded.
    nPanelPadre->setText(QStringLiteral("0"));
    placeTwips(nPanelPadre, 4020, 2880, 1200, 420);

    Label3 = rotulo("Label3", QStringLiteral("Modelo:"), cFicha);
    placeTwips(Label3, 120, 3660, 1500, 420);
    bBoton = new TouchButton(QStringLiteral("bBoton"), QString(), cFicha);
    placeTwips(bBoton, 1740, 3480, 2400, 1080);
    lBoton = new Label(QStringLiteral("lBoton"), bBoton);
    lBoton->setCaption(QStringLiteral("ESTO ES UNA PRUEBA"));
    lBoton->setAlignment(Qt::AlignCenter);
    lBoton->setWordWrap(true);
    // Leaves 4 pixels free on each side, hence the 8 taken off both measures. It reads the
    // button's size, so the button must be placed first.
    lBoton->setGeometry(4, 4, bBoton->width() - 8, bBoton->height() - 8);

    bAceptar = new TouchButton(QStringLiteral("bAceptar"), QStringLiteral("Aceptar"), cFicha);
    placeTwips(bAceptar, 4560, 4620, 1380, 540);
    bCancelar = new TouchButton(QStringLiteral("bCancelar"), QStringLiteral("Cancelar"), cFicha);
    placeTwips(bCancelar, 6060, 4620, 1380, 540);

    // Background first, caption colour second, the same order onActivate uses. A new panel is
    // saved with 15 and 0 unless other colours are picked.
    dialogs::pintaMuestra(bBoton, lBoton, dialogs::ColoresMuestra { 15, 0 });
    Label5->setVisible(false);
    nPanelPadre->setVisible(false);

    // The keypads are opened over this card with the box they write to, and unloaded as soon as
    // they close.
    auto numerico = [this](QWidget *destino) {
        Forms::llamaModal<dialogs::frmNum>(this, destino);
        Forms::unload<dialogs::frmNum>();
    };
    auto teclado = [this] {
        Forms::llamaModal<dialogs::frmTeclado>(this, cDescripción);
        Forms::unload<dialogs::frmTeclado>();
    };
    connect(bNum, &TouchButton::activated, this, [this] { codigo_Click(); });
    connect(Label1, &Label::clicked, this, [this] { codigo_Click(); });
    // Captures the lambda by copy, because the local one is gone when the constructor ends.
    connect(bNum2, &TouchButton::activated, this, [=, this] { numerico(nOrdenPanel); });
    connect(bAlfa, &TouchButton::activated, this, teclado);
    connect(Label2, &Label::clicked, this, teclado);
    connect(bBoton, &TouchButton::activated, this,
        [this] { maintenance::frmColores::elige(objectName(), *this); });
    // The label covers nearly the whole sample button and receives the taps itself, so it needs
    // the same connection as the button.
    connect(lBoton, &Label::clicked, this,
        [this] { maintenance::frmColores::elige(objectName(), *this); });
    // Only the visibility changes here: unticking the box leaves the parent's number in
    // nPanelPadre, and bAceptar_Click passes on both the tick and that text.
    connect(EsGrupo, &QCheckBox::toggled, this, [this](bool marcado) {
        Label5->setVisible(marcado);
        nPanelPadre->setVisible(marcado);
    });
    connect(bAceptar, &TouchButton::activated, this, [this] { bAceptar_Click(); });
    connect(bCancelar, &TouchButton::activated, this, &frmPanel::reject);

    // A tap on a box opens its keypad, as its button does.
    for (QWidget *caja : { static_cast<QWidget *>(cCódigo), static_cast<QWidget *>(cDescripción),
             static_cast<QWidget *>(nPanelPadre) })
        caja->installEventFilter(this);
    // Kept for eventFilter and codigo_Click, which run after the constructor's locals are gone.
    // nOrdenPanel is not in the list above, so a tap on it reaches the field as usual and its
    // keypad opens from bNum2.
    m_numerico = numerico;
    m_teclado = teclado;

    // A change keeps what another terminal saved meanwhile in every field left alone here, and
    // refuses one both changed; the label the sales screen shows follows the description.
    using maintenance::VentanaMantenimiento;
    m_guarda = new VentanaMantenimiento(this, nullptr);
    // The two columns are the key that finds the row. The row is handed over as a function because
    // m_fila is still empty here and is filled in onActivate.
    m_guarda->vigilaCambios(QStringLiteral("Pestanas"),
        { QStringLiteral("IdDepartamento"), QStringLiteral("IdCodigoPestana") },
        [this] { return m_fila; },
        { VentanaMantenimiento::campo(cDescripción, QStringLiteral("Descripcion"), Label2),
            { QStringLiteral("Etiqueta"), QStringLiteral("Descripción"),
                [this] {
                    // The label has no box of its own, so it is worked out from the description,
                    // cleaned the same way bAceptar_Click does before saving.
                    return panel::etiquetaPanel(panel::descripcionPanel(cDescripción->text()));
                } },
            VentanaMantenimiento::campo(nOrdenPanel, QStringLiteral("Orden"), Label4),
            { QStringLiteral("cFondo"), QStringLiteral("Modelo"),
                [this] { return dialogs::leeMuestra(bBoton, lBoton).fondo; } },
            { QStringLiteral("cTexto"), QStringLiteral("Modelo"),
                [this] { return dialogs::leeMuestra(bBoton, lBoton).texto; } },
            VentanaMantenimiento::campo(
                EsGrupo, QStringLiteral("EsGrupo"), QStringLiteral("Es SubPanel")),
            VentanaMantenimiento::campo(nPanelPadre, QStringLiteral("Grupo"), Label5) });

    centreOnScreen();
}

bool frmPanel::muestraModal(Form *llamador, const QString &modo, const PanelSeleccionado &seleccion,
    const std::function<void(int)> &panelGuardado)
{
    // The card lives on the stack for this one call, so nothing typed in it carries over to the
    // next opening. Mode, selection and callback must be set before Modal::run, since onActivate
    // reads the first two when the window appears.
    frmPanel editor;
    editor.frm = llamador;
    editor.cModo->setCaption(modo);
    editor.seleccion = seleccion;
    editor.panelGuardado = panelGuardado;
    editor.load();
    return Modal::run(editor) == QDialog::Accepted;
}

bool frmPanel::modificando() const
{
    // The mode is held in the caption alone: text other than kModificar counts as a new panel, so
    // the opener must pass that exact constant for a change.
    return cModo->caption() == QLatin1String(kModificar);
}

void frmPanel::onActivate()
{
    // The window can be activated again, for example when a keypad or the palette closes over it;
    // filling the boxes then would wipe out what had been entered.
    if (!m_primeraVez)
        return;
    m_primeraVez = false;
    if (!modificando()) {
        cCódigo->setEnabled(true);
        bNum->setVisible(true);
        return;
    }
    cCódigo->setText(seleccion.codigo);
    // The code is part of the key the row is found by, so a change can't alter it.
    cCódigo->setEnabled(false);
    bNum->setVisible(false);
    // The card starts from the panel as it is stored now, not as the list showed it: another
    // terminal's save meanwhile shows, and is what the guard compares with.
    const auto fila = terminal::ConexionBD().first(
        QStringLiteral("SELECT * FROM Pestanas WHERE IdDepartamento = ? AND IdCodigoPestana = ?"),
        { seleccion.departamento.trimmed().toInt(), seleccion.codigo.trimmed().toInt() });
    // An empty record stands for both a failed read and a row that is gone. The card then shows
    // the values the opener passed in seleccion.
    m_fila = fila.ok() && fila->has_value() ? **fila : QSqlRecord();
    if (!m_fila.isEmpty()) {
        const auto texto = [this](const char *columna) {
            const QVariant v = m_fila.value(QString::fromLatin1(columna));
            return v.isNull() ? QString() : v.toString();
        };
        // The stored values replace the opener's in seleccion as well, because bAceptar_Click
        // later takes the previous description from there.
        seleccion.descripcion = texto("Descripcion");
        seleccion.orden = texto("Orden");
        seleccion.fondo = m_fila.value(QStringLiteral("cFondo")).toInt();
        seleccion.texto = m_fila.value(QStringLiteral("cTexto")).toInt();
        // Any number but 0 marks a sub-panel, so 1 and -1 read alike; NULL converts to 0 and gives
        // a main panel.
        seleccion.subPanel = m_fila.value(QStringLiteral("EsGrupo")).toInt() != 0;
        seleccion.padre = texto("Grupo");
    }
    cDescripción->setText(seleccion.descripcion);
    nOrdenPanel->setText(seleccion.orden);
    dialogs::pintaMuestra(
        bBoton, lBoton, dialogs::ColoresMuestra { seleccion.fondo, seleccion.texto });
    if (seleccion.subPanel) {
        // Ticking the box fires toggled, which brings the parent's label and box into view. A main
        // panel skips this and keeps the hidden "0".
        EsGrupo->setChecked(true);
        nPanelPadre->setText(seleccion.padre);
    }
    // Comes last, when m_fila and the boxes both hold the starting values. A new panel returned
    // earlier and never gets here.
    m_guarda->empiezaCambio();
}

bool frmPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == cCódigo) {
            // Returning true swallows the press, so the field itself doesn't handle it and the
            // keypad takes its place.
            codigo_Click();
            return true;
        }
        if (watched == nPanelPadre) {
            m_numerico(nPanelPadre);
            return true;
        }
        if (watched == cDescripción) {
            m_teclado();
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

void frmPanel::codigo_Click()
{
    // The code box is disabled during a change, so its keypad stays shut then. For a new panel the
    // keypad has closed by the next statement: entering 7 as the code leaves 7 as the order too.
    if (cCódigo->isEnabled())
        m_numerico(cCódigo);
    // A new panel's order follows its code until it is given its own.
    nOrdenPanel->setText(cCódigo->text());
}

void frmPanel::bAceptar_Click()
{
    if (cCódigo->text().isEmpty()) {
        common::PreguntaMensaje(
            QStringLiteral("El código es obligatorio..."), 16, QStringLiteral("Error"));
        cCódigo->setFocus();
        return;
    }
    if (cDescripción->text().isEmpty()) {
        common::PreguntaMensaje(
            QStringLiteral("La Descripción es obligatoria..."), 16, QStringLiteral("Error"));
        cDescripción->setFocus();
        return;
    }
    // The cleaned text goes back into the box before saving, so the guard, which reads the box,
    // and the header built below work with the same description.
    cDescripción->setText(panel::descripcionPanel(cDescripción->text()));

    panel::CabeceraPanel c;
    c.nuevo = !modificando();
    c.departamento = seleccion.departamento;
    c.codigo = cCódigo->text();
    c.orden = nOrdenPanel->text();
    c.descripcion = cDescripción->text();
    const dialogs::ColoresMuestra muestra = dialogs::leeMuestra(bBoton, lBoton);
    c.fondo = muestra.fondo;
    c.texto = muestra.texto;
    c.esGrupo = EsGrupo->isChecked();
    c.padre = nPanelPadre->text();
    // The description as loaded, before this edit, goes along with the new one.
    c.descripcionAnterior = seleccion.descripcion;

    // A change goes through the guard; a new panel has no other terminal's edit to keep.
    const auto guardado = m_guarda->guardaCambio(
        [&] { return panel::guardaCabeceraPanel(terminal::ConexionBD(), c); });
    // No result means the guard did not let the save go through; the card stays open so the entry
    // can be corrected or cancelled.
    if (!guardado)
        return;
    const Status &s = *guardado;
    if (!s) {
        // This status carries its own explanation, so it is shown as it is. It must be tested
        // before the error is read as a database one below.
        if (s.code() == QLatin1String(panel::kSinSubPanelLibre)) {
            common::MuestraFallo(QString(), s.error(), QStringLiteral("Error"));
            return;
        }
        // A code already taken is told as every card tells it; any other failure in Spanish.
        if (const auto fallo = platform::DbError::fromDescription(s.error());
            fallo && fallo->isUniqueViolation()) {
            maintenance::VentanaMantenimiento::avisaFalloSentencia(*fallo, c.codigo.trimmed());
            return;
        }
        // What is left are failures with no message of their own: a general sentence goes with the
        // error text, and the card stays open.
        common::MuestraFallo(QStringLiteral("Compruebe los datos, se ha producido un error"),
            s.error(), kTituloPrograma);
        return;
    }
    // Runs before accept(), so the opener hears of the saved code, such as 12, while muestraModal
    // has not yet returned. The test matters because calling an empty std::function throws.
    if (panelGuardado)
        panelGuardado(c.codigo.trimmed().toInt());
    accept();
}

dialogs::ColoresMuestra frmPanel::muestraActual() const
{
    // The sample's controls hold the colours, with no second copy in the card: the palette, the
    // guard and bAceptar_Click see the same pair.
    return dialogs::leeMuestra(bBoton, lBoton);
}

void frmPanel::tomaMuestra(const dialogs::ColoresMuestra &muestra)
{
    // Repainting the sample is all it takes to change the colours; they reach the table only when
    // the card is accepted.
    dialogs::pintaMuestra(bBoton, lBoton, muestra);
}

} // namespace kuz::sales
