/*
 * Edits one key of an options page through a sample button. The constructor builds and wires the
 * controls, the first activation copies the key's caption in, and the keyboard, the number pad and
 * the colour chooser then change a draft held in this window's own controls. bAceptar_Click writes
 * that draft to the opener's page and to BotonDescLibre and OpcionSuplemento. The opener has to
 * set frm and nCódigo before the first activation, because carga runs just once. The sample's
 * colours are kept twice, in m_fondo and m_texto and in the tags of bBoton and lBoton, and
 * pintaMuestra writes both.
 */
#include "sales/dialogs/frmUnAt.h"

#include "common/Avisos.h"
#include "dialogs/PaletaColores.h"
#include "dialogs/frmNum.h"
#include "dialogs/frmTeclado.h"
#include "platform/core/Importe.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/dialogs/DialogoOpciones.h"
#include "sales/panel/ArraysBotones.h"
#include "sales/panel/PanelVentana.h"

#include <QEvent>

namespace kuz::sales {

using namespace platform;

namespace {

// The number a sample's tag holds; `vacio` when it holds none.
int numeroTag(const QWidget *control, int vacio)
{
    // Only a blank tag takes the fallback: " 7 " gives 7, while text that is not a number gives 0
    // through toInt and not `vacio`.
    const QString t = dialogs::tagControl(control).trimmed();
    return t.isEmpty() ? vacio : t.toInt();
}

} // namespace

frmUnAt::frmUnAt()
    : Form(QStringLiteral("frmUnAt"))
{
    setWindowTitle(QStringLiteral("Atributo"));
    setSizeTwips(6840, 4440);

    cFicha = new QGroupBox(this);
    cFicha->setObjectName(QStringLiteral("cFicha"));
    placeTwips(cFicha, 120, 60, 6600, 4260);

    Label1 = new Label(QStringLiteral("Label1"), cFicha);
    Label1->setCaption(QStringLiteral("Descripción:"));
    placeTwips(Label1, 120, 360, 1380, 360);
    cDescripción = new TextField(QStringLiteral("cDescripción"), cFicha);
    cDescripción->setMaxLength(100); // Atributos.Descripcion
    placeTwips(cDescripción, 1560, 300, 3660, 480);
    bAlfa = new TouchButton(QStringLiteral("bAlfa"), QStringLiteral("Teclado"), cFicha);
    placeTwips(bAlfa, 5340, 240, 1140, 600);

    Label2 = new Label(QStringLiteral("Label2"), cFicha);
    Label2->setCaption(QStringLiteral("Modelo:"));
    placeTwips(Label2, 120, 1260, 1380, 360);
    bBoton = new TouchButton(QStringLiteral("bBoton"), QString(), cFicha);
    placeTwips(bBoton, 1560, 1020, 1500, 1080);
    lBoton = new Label(QStringLiteral("lBoton"), bBoton);
    lBoton->setGeometry(bBoton->rect());
    lBoton->setAlignment(Qt::AlignCenter);
    lBoton->setWordWrap(true);
    QFont letra = lBoton->font();
    letra.setBold(true);
    lBoton->setFont(letra);

    lCódigo = new Label(QStringLiteral("lCódigo"), cFicha);
    lCódigo->setCaption(QStringLiteral("Suplemento Precio :"));
    placeTwips(lCódigo, 120, 2460, 1980, 360);
    cSupPrecio = new TextField(QStringLiteral("cSupPrecio"), cFicha);
    placeTwips(cSupPrecio, 2160, 2400, 1500, 480);
    bNum = new TouchButton(QStringLiteral("bNum"), QStringLiteral("Teclado"), cFicha);
    placeTwips(bNum, 3780, 2340, 1140, 600);

    bDescLibre = new QCheckBox(QStringLiteral("Descripción Libre"), cFicha);
    bDescLibre->setObjectName(QStringLiteral("bDescLibre"));
    placeTwips(bDescLibre, 120, 3120, 2700, 420);

    bAceptar = new TouchButton(QStringLiteral("bAceptar"), QStringLiteral("Aceptar"), cFicha);
    placeTwips(bAceptar, 3420, 3420, 1440, 660);
    bCancelar = new TouchButton(QStringLiteral("bCancelar"), QStringLiteral("Cancelar"), cFicha);
    placeTwips(bCancelar, 5040, 3420, 1440, 660);

    // The filter sends a press on either box to the handler that its key and its label also call,
    // so each of these fields has three ways into its keyboard.
    for (QWidget *w : { static_cast<QWidget *>(cDescripción), static_cast<QWidget *>(cSupPrecio) })
        w->installEventFilter(this);
    connect(bAlfa, &TouchButton::activated, this, &frmUnAt::bAlfa_Click);
    connect(Label1, &Label::clicked, this, &frmUnAt::bAlfa_Click);
    connect(bNum, &TouchButton::activated, this, &frmUnAt::bNum_Click);
    connect(lCódigo, &Label::clicked, this, &frmUnAt::bNum_Click);
    connect(bBoton, &TouchButton::activated, this, &frmUnAt::bBoton_Click);
    connect(lBoton, &Label::clicked, this, &frmUnAt::bBoton_Click);
    connect(bAceptar, &TouchButton::activated, this, &frmUnAt::bAceptar_Click);
    connect(bCancelar, &TouchButton::activated, this, &QDialog::reject);

    pintaMuestra(15, 1);
}

DialogoOpciones *frmUnAt::pagina() const
{
    // The cast gives null for a null `frm` and for an opener of another class alike. With the
    // range test added, a non-null result means that nCódigo can index lBoton, which carga and
    // bAceptar_Click rely on.
    auto *d = dynamic_cast<DialogoOpciones *>(frm.data());
    return d && nCódigo >= 0 && nCódigo < d->lBoton.count() ? d : nullptr;
}

void frmUnAt::onActivate()
{
    // The opener sets the key after the window is made: it is read when the window first shows.
    if (!m_cargado) {
        // Raised before loading, so a later activation, such as the return from a keyboard or from
        // the colours, does not overwrite the edits with the key's old caption.
        m_cargado = true;
        carga();
    }
}

// Only the key's caption: its colours, supplement and free description start afresh.
void frmUnAt::carga()
{
    const DialogoOpciones *d = pagina();
    const QString caption = d ? d->lBoton(nCódigo)->text() : QString();
    cDescripción->setText(caption);
    lBoton->setCaption(caption);
    pintaMuestra(15, 1);
    cSupPrecio->setText(QString());
    bDescLibre->setChecked(false);
}

void frmUnAt::pintaMuestra(int fondo, int texto)
{
    // Members and tags change together here. muestraActual reads the tags and falls back to the
    // members, while bAceptar_Click paints from the members and tags from the tags.
    m_fondo = fondo;
    m_texto = texto;
    dialogs::pintaBoton(bBoton, lBoton, fondo, texto);
    dialogs::ponTag(bBoton, QString::number(fondo));
    dialogs::ponTag(lBoton, QString::number(texto));
}

void frmUnAt::bAlfa_Click()
{
    // The opener and the target box have to be in place before the run; the caption is copied
    // after it, once the keyboard has written to cDescripción.
    auto *teclado = Forms::get<dialogs::frmTeclado>();
    teclado->frm = this;
    teclado->oControl = cDescripción;
    Modal::run(*teclado);
    // Only the keyboard's text reaches the sample: one typed straight into the box does not.
    lBoton->setCaption(cDescripción->text());
}

void frmUnAt::bNum_Click()
{
    auto *teclado = Forms::get<dialogs::frmNum>();
    teclado->frm = this;
    teclado->oControl = cSupPrecio;
    Modal::run(*teclado);
}

void frmUnAt::bBoton_Click()
{
    // This window goes in as a LlamadorColores: muestraActual gives the present pair of colours
    // and tomaMuestra takes a new one and repaints the sample.
    maintenance::frmColores::elige(QStringLiteral("frmUnAt"), *this);
}

dialogs::ColoresMuestra frmUnAt::muestraActual() const
{
    return dialogs::ColoresMuestra { numeroTag(bBoton, m_fondo), numeroTag(lBoton, m_texto) };
}

void frmUnAt::tomaMuestra(const dialogs::ColoresMuestra &muestra)
{
    pintaMuestra(muestra.fondo, muestra.texto);
}

void frmUnAt::bAceptar_Click()
{
    // A blank box leaves the default amount, which then replaces whatever supplement the key had.
    // The text is checked before anything is written, so a rejected amount leaves the page and the
    // arrays as they were and the window open.
    Importe suplemento;
    const QString texto = cSupPrecio->text().trimmed();
    if (!texto.isEmpty()) {
        auto leido = Importe::fromText(texto);
        if (!leido.ok()) {
            common::MuestraAviso(QStringLiteral("El suplemento ha de ser un importe, como 1,50."),
                QStringLiteral("Suplemento Precio"), QStringLiteral("Falso"));
            cSupPrecio->setFocus(Qt::OtherFocusReason);
            return;
        }
        suplemento = *leido;
    }
    // Without a valid page there is nothing to write to: the window still closes as accepted and
    // the draft is dropped.
    DialogoOpciones *d = pagina();
    if (!d) {
        accept();
        return;
    }
    if (dialogs::tagControl(bBoton).trimmed().isEmpty())
        dialogs::ponTag(bBoton, QStringLiteral("14"));
    if (dialogs::tagControl(lBoton).trimmed().isEmpty())
        dialogs::ponTag(lBoton, QStringLiteral("0"));
    QWidget *tecla = d->bBoton(nCódigo);
    QLabel *rotulo = d->lBoton(nCódigo);
    rotulo->setText(lBoton->caption());
    // After a pick of background 12 and text 3, the key is painted with 12 and 3 and its tags hold
    // the same numbers for later readers.
    panel::pinta(tecla, rotulo, m_fondo, m_texto);
    panel::setTag(tecla, numeroTag(bBoton, 14));
    panel::setTag(rotulo, numeroTag(lBoton, 0));
    // pagina has refused negative keys, so the conversion to an unsigned index cannot wrap round.
    const auto n = size_t(nCódigo);
    BotonDescLibre[n] = bDescLibre->isChecked();
    OpcionSuplemento[n] = suplemento;
    accept();
}

bool frmUnAt::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true consumes the press, so the box itself does not see it. Other events go on to
    // Form, which leaves typing possible in a box that has the focus.
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == cDescripción) {
            bAlfa_Click();
            return true;
        }
        if (watched == cSupPrecio) {
            bNum_Click();
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

} // namespace kuz::sales
