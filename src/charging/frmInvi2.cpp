/*
 * Builds the invitation dialog, pages the authorised persons through its touch keys and writes the
 * choice into the caller's current payment row. Activation loads the first page once; the arrow
 * keys move m_paginas and load again through cargaPagina, which rereads the list and refills the
 * key labels. A person key or the free text ends in escribe and closes the dialog as accepted. The
 * labels double as the data: a click takes the code and name back from the key's text, and the
 * kind from the caption of cSel.
 */
#include "charging/frmInvi2.h"

#include "charging/frmCob2.h"
#include "charging/frmFacts.h"
#include "common/Avisos.h"
#include "dialogs/DialogosNombre.h"
#include "dialogs/frmTeclado.h"
#include "hotel/AutorizadosInvitacion.h"
#include "platform/forms/FitLabel.h"
#include "platform/forms/Modal.h"
#include "terminal/Globals.h"

#include <QApplication>
#include <QFont>
#include <QStyle>

#include <memory>

namespace kuz::charging {

using namespace platform;

namespace {

// Sizes here are in twips, as placeTwips and setSizeTwips take them.
constexpr int kColumnas = 5;
constexpr int kAncho = 2220;
constexpr int kAlto = 1500;
constexpr int kMargen = 90;
constexpr int kTitulo = 300; // room for a frame's caption

// Shared by the bInvi key and the first caption of cSel, so leaving the kind alone gives the same
// result as pressing that key.
const QString kInvitacion = QStringLiteral("Invitación");

} // namespace

void registraInvitacion()
{
    // The factory makes a new dialog at each call. The page, the kind chosen and m_abierto live in
    // the instance, so a new one starts on the first page with "Invitación".
    dialogs::RegistraDialogo(
        QStringLiteral("frmInvi2"), [] { return std::make_unique<frmInvi2>(); });
}

frmInvi2::frmInvi2()
    : Form(QStringLiteral("frmInvi2"))
{
    setWindowTitle(QStringLiteral("Autorización de pago Invitación"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::MSWindowsFixedSizeDialogHint);
    // Whole division: 20 keys in 5 columns give 4 rows. A kTeclas that is no multiple of kColumnas
    // would leave its last row outside the height computed here.
    const int filas = kTeclas / kColumnas;
    // With the present sizes, 90 + 5 * 2310 + 180 = 11820 wide and 300 + 4 * 1590 + 90 = 6750
    // high.
    const int anchoMarco = kMargen + kColumnas * (kAncho + kMargen) + 2 * kMargen;
    const int altoMarco = kTitulo + filas * (kAlto + kMargen) + kMargen;
    const int altoAbajo = 2700;
    setSizeTwips(anchoMarco + 2 * kMargen, altoMarco + altoAbajo + 4 * kMargen);
    setFixedSize(size());

    QFont letra = font();
    letra.setPointSize(12);
    letra.setBold(true);

    Frame1 = new QGroupBox(QStringLiteral("Autoriza"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    placeTwips(Frame1, kMargen, kMargen, anchoMarco, altoMarco);
    for (int i = 0; i < kTeclas; ++i) {
        auto *b = new TouchButton(QStringLiteral("bCamarero"), QString(), Frame1);
        placeTwips(b, 2 * kMargen + (i % kColumnas) * (kAncho + kMargen),
            kTitulo + (i / kColumnas) * (kAlto + kMargen), kAncho, kAlto);
        b->setProperty("index", i);
        // Keeps Enter from pressing one of these keys, as a dialog's push buttons are otherwise
        // automatic defaults.
        b->setAutoDefault(false);
        bCamarero.set(i, b);
        connect(b, &TouchButton::activated, this, [this, i] { bCamarero_Click(i); });
        if (i == 0 || i == kTeclas - 1) {
            b->setIcon(QApplication::style()->standardIcon(
                i == 0 ? QStyle::SP_ArrowLeft : QStyle::SP_ArrowRight));
            b->setIconSize(QSize(56, 56));
            // The arrows stay off until cargaPagina has read a list and knows whether there is a
            // page on either side.
            b->setEnabled(false);
            // The empty entry keeps m_rotulos in step with the key numbers, so label i belongs to
            // key i. Code that walks the vector must skip 0 and 19.
            m_rotulos.push_back(nullptr);
            continue;
        }
        // A long name is drawn smaller and on more lines, never cut.
        auto *l = new FitLabel(b);
        l->setObjectName(QStringLiteral("lCamarero"));
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        l->setFont(letra);
        // The label covers nearly the whole key; without this it would take the presses meant for
        // the button below.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        placeTwips(l, 60, 60, kAncho - 120, kAlto - 120);
        m_rotulos.push_back(l);
    }
    cTextoLibre = new TextField(QStringLiteral("cTextoLibre"), this);
    cTextoLibre->hide();

    const int arriba = kMargen + altoMarco + kMargen;
    const int anchoTipo = 4 * (1980 + kMargen) + 2 * kMargen;
    Frame2 = new QGroupBox(QStringLiteral("Tipo"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    placeTwips(Frame2, kMargen, arriba, anchoTipo, altoAbajo);
    QFont tipoLetra = letra;
    tipoLetra.setPointSize(11);
    const auto tecla = [&](const char *nombre, const QString &texto, int columna) {
        auto *b = new TouchButton(QLatin1String(nombre), texto, Frame2);
        placeTwips(b, 2 * kMargen + columna * (1980 + kMargen), kTitulo, 1980, 1260);
        b->setAutoDefault(false);
        b->setFont(tipoLetra);
        return b;
    };
    bTexto = tecla("bTexto", QStringLiteral("Texto Libre"), 0);
    bInvi = tecla("bInvi", kInvitacion, 1);
    bBono = tecla("bBono", QStringLiteral("Bono personal"), 2);
    bPrueba = tecla("bPrueba", QStringLiteral("Prueba menú"), 3);
    cSel = creaRotuloTipo(Frame2, letra);
    // Starts under the second key and ends level with the fourth: x 2250, width 6120, so both
    // right edges fall at 8370.
    placeTwips(cSel, 2 * kMargen + 1980 + kMargen, kTitulo + 1260 + 2 * kMargen,
        3 * (1980 + kMargen) - kMargen, 900);
    connect(bTexto, &TouchButton::activated, this, &frmInvi2::bTexto_Click);
    for (TouchButton *b : { bInvi, bBono, bPrueba })
        connect(b, &TouchButton::activated, this, [this, b] { bTipo_Click(b); });

    Frame3 = new QGroupBox(QStringLiteral("Acciones"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    const int izquierdaAcciones = kMargen + anchoTipo + kMargen;
    placeTwips(Frame3, izquierdaAcciones, arriba, anchoMarco - anchoTipo - kMargen, altoAbajo);
    // The frame is 3270 wide here; less five margins, the two keys get 1410 each.
    const int anchoAccion = (anchoMarco - anchoTipo - kMargen - 5 * kMargen) / 2;
    bAceptar = new TouchButton(QStringLiteral("bAceptar"), QString(), Frame3);
    bAceptar->setIcon(QApplication::style()->standardIcon(QStyle::SP_DialogOkButton));
    bAceptar->setIconSize(QSize(48, 48));
    placeTwips(bAceptar, 2 * kMargen, kTitulo, anchoAccion, altoAbajo - kTitulo - 2 * kMargen);
    bCancelar = new TouchButton(QStringLiteral("bCancelar"), QString(), Frame3);
    bCancelar->setIcon(QApplication::style()->standardIcon(QStyle::SP_DialogCancelButton));
    bCancelar->setIconSize(QSize(48, 48));
    placeTwips(bCancelar, 3 * kMargen + anchoAccion, kTitulo, anchoAccion,
        altoAbajo - kTitulo - 2 * kMargen);
    for (TouchButton *b : { bAceptar, bCancelar })
        b->setAutoDefault(false);
    // Neither writes anything: only a person or a free text does.
    connect(bAceptar, &TouchButton::activated, this, [this] { done(QDialog::Accepted); });
    connect(bCancelar, &TouchButton::activated, this, [this] { done(QDialog::Rejected); });
    centreOnScreen();
}

QString frmInvi2::caption(int i) const
{
    // The arrow keys are ruled out first because their entry in m_rotulos is null.
    return i > 0 && i < kTeclas - 1 ? m_rotulos[size_t(i)]->text() : QString();
}

void frmInvi2::onActivate()
{
    // Back from the keyboard or a notice: the page stays as it was.
    if (m_abierto)
        return;
    // Set before the read, since a notice shown by cargaPagina can activate this window again when
    // it closes and would start a second load.
    m_abierto = true;
    cargaPagina(true);
}

Label *creaRotuloTipo(QWidget *padre, const QFont &letra)
{
    auto *l = new Label(QStringLiteral("cSel"), padre);
    l->setCaption(kInvitacion);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    QFont grande = letra;
    grande.setPointSize(16);
    l->setFont(grande);
    return l;
}

LecturaAutorizados LeeAutorizadosConAviso(
    hotel::AlmacenAutorizados almacen, std::vector<hotel::AutorizadoInvitacion> &personas)
{
    // `personas` is changed only when the result is Leidos; on the other two it keeps what the
    // caller passed.
    auto leidas = hotel::LeeAutorizadosInvitacion(terminal::ConexionBD(), almacen);
    if (!leidas.ok()) {
        Modal::msgBox(common::TextoFallo(leidas.error()),
            QStringLiteral("Unidad de Red desconectada"), QMessageBox::Critical);
        return LecturaAutorizados::Fallida;
    }
    if (leidas->empty()) {
        Modal::msgBox(QStringLiteral("No existen registro en la tabla de Autorizados..."),
            QStringLiteral("Error"), QMessageBox::Critical);
        return LecturaAutorizados::Vacia;
    }
    personas = std::move(*leidas);
    return LecturaAutorizados::Leidos;
}

bool frmInvi2::cargaPagina(bool apertura)
{
    std::vector<hotel::AutorizadoInvitacion> personas;
    switch (LeeAutorizadosConAviso(hotel::AlmacenAutorizadosActual(), personas)) {
    case LecturaAutorizados::Leidos:
        break;
    case LecturaAutorizados::Vacia:
        done(QDialog::Rejected);
        return false;
    case LecturaAutorizados::Fallida:
        return false;
    }
    // On opening, the paging starts from the total. On a turn, bCamarero_Click has already moved
    // it, so only the count is renewed, as the list may have changed since the last read.
    if (apertura)
        m_paginas.setTotal(int(personas.size()));
    else
        m_paginas.recuenta(int(personas.size()));
    for (int t = 0; t < kPorPagina; ++t) {
        // A negative index means no person for that place. The key gets an empty text, which
        // bCamarero_Click ignores.
        const int i = m_paginas.indice(t);
        const QString entrada = i < 0 ? QString() : hotel::EntradaAutorizado(personas[size_t(i)]);
        // Place t goes on key t + 1, because key 0 is the back arrow: places 0 to 17 fill keys 1
        // to 18.
        m_rotulos[size_t(t + 1)]->setText(entrada);
    }
    bCamarero(0)->setEnabled(m_paginas.anterior());
    bCamarero(kTeclas - 1)->setEnabled(m_paginas.siguiente());
    return true;
}

void frmInvi2::bCamarero_Click(int i)
{
    if (i < 0 || i >= kTeclas)
        return;
    if (i == 0 || i == kTeclas - 1) {
        // A page that cannot be read leaves the one shown, and the keys that move from it.
        const dialogs::BotonesPaginados antes = m_paginas;
        // Moved before the read because cargaPagina fills the keys from the position m_paginas
        // holds.
        i == 0 ? m_paginas.retrocede() : m_paginas.avanza();
        if (!cargaPagina(false))
            m_paginas = antes;
        return;
    }
    const QString entrada = caption(i);
    if (entrada.isEmpty())
        return;
    // Cut at the first "-": a name may hold dashes, a code that holds one comes back cut.
    const qsizetype guion = entrada.indexOf(QLatin1Char('-'));
    // With "12-DIRECCION" and the kind "Bono personal", the room gets "12" and the name
    // "B:DIRECCION". An entry with no dash gives -1, and then both parts are the whole entry.
    escribe(
        entrada.left(guion), cSel->caption().left(1) + QLatin1Char(':') + entrada.mid(guion + 1));
    done(QDialog::Accepted);
}

void frmInvi2::bTexto_Click()
{
    dialogs::frmTeclado teclado;
    teclado.frm = this;
    teclado.oControl = cTextoLibre;
    // Returns once the keyboard is closed, so cTextoLibre is read only after the typing is over.
    Modal::run(teclado);
    // The free text is always an invitation, whatever kind was chosen.
    escribe(QStringLiteral("INVT"), QStringLiteral("I:") + cTextoLibre->text());
    done(QDialog::Accepted);
}

void frmInvi2::bTipo_Click(TouchButton *tipo)
{
    // The caption is the only record of the kind, and its first letter is what gets written: I, B
    // or P. Renaming a kind key changes that letter too.
    cSel->setCaption(tipo->text());
}

void frmInvi2::escribe(const QString &habitacion, const QString &nombre)
{
    // The caller's current row at this moment; the room first: the charging window may rewrite
    // the name when its room changes, and the name written second stays.
    QWidget *hab = nullptr;
    QWidget *nom = nullptr;
    const QString llamador = callerName();
    // Both the class and the caller's name must match. For any other caller the two pointers stay
    // null and nothing is written.
    if (auto *c = qobject_cast<frmCob2 *>(frm.data()); c && llamador == QLatin1String("frmCob2")) {
        hab = c->txtHab(c->desglose.actual);
        nom = c->txtNom(c->desglose.actual);
    } else if (auto *f = qobject_cast<frmFacts *>(frm.data()); f
               && llamador == QLatin1String("frmFacts") && f->nDesglose >= 0
               && f->nDesglose < kFilasCobro) {
        hab = f->txtHab[size_t(f->nDesglose)];
        nom = f->txtNom[size_t(f->nDesglose)];
    }
    if (hab)
        setControlValue(hab, habitacion);
    if (nom)
        setControlValue(nom, nombre);
}

} // namespace kuz::charging
