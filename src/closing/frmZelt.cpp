/*
 * Asks for the day's amount of each payment method and stores the amounts under the business date.
 * PideTotalesDia opens the window, onLoad sets the boxes to zero, and the first onActivate loads
 * the department's methods into the keys. A key and its amount box share one index, which is also
 * the position in the array handed to GuardaTotalesDia, and touching either opens the keypad on
 * that box. Accept checks all the amounts before saving and leaves the window open if something
 * fails.
 */
#include "closing/frmZelt.h"

#include "closing/FechaNegocio.h"
#include "common/Avisos.h"
#include "data/catalogo/Catalogo.h"
#include "dialogs/frmNum.h"
#include "platform/core/Paths.h"
#include "platform/core/Shell.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "terminal/ConfigFile.h"
#include "terminal/Globals.h"

#include <QEvent>
#include <QIcon>
#include <QPixmap>

namespace kuz::closing {

using namespace platform;

namespace {

const QString kFalso = QStringLiteral("Falso");
constexpr int kFilas = 6;
constexpr int kAnchoPago = 2460;
constexpr int kAnchoCobro = 1500;
constexpr int kAltoFila = 720;

} // namespace

// Lays out the key and box pairs and the three actions. The keys start without a caption, which
// marks a slot as unused until CargaFormasPagoDia fills it.
frmZelt::frmZelt()
    : Form(QStringLiteral("frmZelt"))
{
    setWindowTitle(QStringLiteral("Totales del Día"));
    setSizeTwips(9000, 6600);

    Frame1 = new QGroupBox(QStringLiteral("Forma de Pago"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    placeTwips(Frame1, 120, 120, 8760, 4800);
    for (int k = 0; k < kSlotsTotalDia; ++k) {
        // Slots fill downwards, six to a column. Index 7 would give column 1, row 1: left 120 +
        // 4200 = 4320 and top 330 + 750 = 1080, with its box starting at 6840.
        const int columna = k / kFilas, fila = k % kFilas;
        const int izquierda = 120 + columna * (kAnchoPago + kAnchoCobro + 240);
        const int arriba = 330 + fila * (kAltoFila + 30);
        auto *b = new TouchButton(QStringLiteral("bPago"), QString(), Frame1);
        b->setProperty("Index", k);
        b->setIconSize(QSize(32, 32));
        placeTwips(b, izquierda, arriba, kAnchoPago, kAltoFila);
        connect(b, &TouchButton::activated, this, [this, k] { bPago_Click(k); });
        bPago.set(k, b);
        auto *t = new TextField(QStringLiteral("tCobro"), Frame1);
        t->setProperty("Index", k);
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont letra = t->font();
        letra.setPointSize(12);
        t->setFont(letra);
        placeTwips(t, izquierda + kAnchoPago + 60, arriba + 120, kAnchoCobro, kAltoFila - 240);
        t->installEventFilter(this);
        tCobro.set(k, t);
    }

    Frame2 = new QGroupBox(QStringLiteral("Acciones"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    placeTwips(Frame2, 120, 5040, 8760, 1440);
    const auto accion = [this](const char *nombre, const QString &texto, int izquierda) {
        auto *b = new TouchButton(QLatin1String(nombre), texto, Frame2);
        placeTwips(b, izquierda, 330, 2700, 900);
        return b;
    };
    Command1 = accion("Command1", QStringLiteral("Calculadora"), 120);
    bAceptar = accion("bAceptar", QStringLiteral("Aceptar"), 3030);
    bCancelar = accion("bCancelar", QStringLiteral("Cancelar"), 5940);
    connect(Command1, &TouchButton::activated, this, [this] { Command1_Click(); });
    connect(bAceptar, &TouchButton::activated, this, [this] { bAceptar_Click(); });
    connect(bCancelar, &TouchButton::activated, this, [this] { bCancelar_Click(); });
    centreOnScreen();
}

// A blank department only brings the notice here; the window is closed afterwards by onActivate,
// which makes the same test.
void frmZelt::onLoad()
{
    if (cCodDpto.trimmed().isEmpty()) {
        common::MuestraAviso(QStringLiteral("No se puede realizar la opcion de Todos los Dptos"),
            QStringLiteral("Error Dptos"), kFalso);
        return;
    }
    for (int k = 0; k < kSlotsTotalDia; ++k)
        tCobro(k)->setText(QStringLiteral("0"));
}

void frmZelt::onActivate()
{
    // Coming back from the keypad keeps what was typed.
    if (!m_primeraVez)
        return;
    // Cleared before loading, because a message box shown by the load can activate this window
    // again on closing and would start a second load.
    m_primeraVez = false;
    if (cCodDpto.trimmed().isEmpty() || !CargaFormasPagoDia())
        reject();
}

// Fills the keys in the order the methods arrive. Methods beyond the number of slots are not
// shown, and slots beyond the number of methods keep their blank caption.
bool frmZelt::CargaFormasPagoDia()
{
    auto formas = FormasPagoDia(terminal::ConexionBD(), departamento());
    if (!formas.ok()) {
        common::MuestraAviso(formas.error(), QStringLiteral("Error"), kFalso);
        return false;
    }
    if (formas->empty()) {
        common::PreguntaMensaje(QStringLiteral("Debe crear primero las formas de Pago..."), 16,
            QStringLiteral("Error"));
        return false;
    }
    for (int k = 0; k < kSlotsTotalDia && k < int(formas->size()); ++k) {
        const FormaPagoDia &f = (*formas)[size_t(k)];
        // The code at the front is more than display: bAceptar_Click gets it back from this text
        // with CodigoDeRotulo, so a change of format must be made in both places.
        bPago(k)->setText(QString::number(f.codigo) + QStringLiteral(" - ") + f.descripcion);
        QPixmap dibujo;
        // The picture is optional: with no path, or a file that does not load, the key keeps its
        // caption alone.
        if (!f.imagen.isEmpty() && dibujo.load(Paths::map(f.imagen)))
            bPago(k)->setIcon(QIcon(dibujo));
    }
    return true;
}

// A press on an amount box acts like its key and goes no further, so amounts are entered through
// the keypad.
bool frmZelt::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        for (int k = 0; k < kSlotsTotalDia; ++k) {
            if (watched == tCobro(k)) {
                bPago_Click(k);
                return true;
            }
        }
    }
    return Form::eventFilter(watched, event);
}

void frmZelt::bPago_Click(int indice)
{
    auto *num = Forms::get<dialogs::frmNum>();
    num->frm = this;
    num->oControl = tCobro(indice);
    num->setWindowTitle(QStringLiteral("Total Día"));
    Modal::run(*num);
    Forms::unload<dialogs::frmNum>();
}

// A blank setting and a program that does not start end in the same notice; the blank is tested
// first, so nothing is launched for it.
void frmZelt::Command1_Click()
{
    const QString programa = terminal::LeeIni(QStringLiteral("Calculadora"), QString()).trimmed();
    if (programa.isEmpty() || !LanzaDesacoplado(programa, {}))
        common::MuestraAviso(
            QStringLiteral("No se ha podido abrir la calculadora: revise el valor Calculadora "
                           "de Orbanza.INI"),
            QStringLiteral("Calculadora"), kFalso);
}

// Confirms, reads, dates and saves, in that order. Answering no counts as giving up and closes the
// window, whereas a bad amount, a missing business date or a failed save returns with the window
// open and the typed amounts kept.
void frmZelt::bAceptar_Click()
{
    Cancelado = false;
    if (common::PreguntaMensaje(
            QStringLiteral("¿Desea Continuar?"), 32, QStringLiteral("Grabar Datos"))
        == 0) {
        Cancelado = true;
        reject();
        return;
    }
    // Every used box is read before anything is written: a bad one is told and kept.
    std::array<std::optional<SlotTotalDia>, kSlotsTotalDia> huecos;
    for (int k = 0; k < kSlotsTotalDia; ++k) {
        const QString rotulo = bPago(k)->text();
        // Slots without a method, or whose caption yields no code, stay empty in huecos; the
        // others keep their own index, so gaps are not closed up.
        if (rotulo.isEmpty())
            continue;
        const auto codigo = CodigoDeRotulo(rotulo);
        if (!codigo)
            continue;
        auto importe = data::LeeImporteCasilla(tCobro(k)->text(), rotulo);
        if (!importe.ok()) {
            common::MuestraAviso(importe.error(), importe.code(), kFalso);
            // Puts the focus on the box at fault, the first one in slot order.
            tCobro(k)->setFocus();
            return;
        }
        huecos[size_t(k)] = SlotTotalDia { *codigo, *importe };
    }
    const QDate fecha = fechaNegocio(ReglaFecha::Comprimido, departamento());
    if (!fecha.isValid()) {
        common::MuestraAviso(kSinFechaHotel, QStringLiteral("Error"), kFalso);
        return;
    }
    const Status guardado = GuardaTotalesDia(terminal::ConexionBD(), departamento(), fecha, huecos);
    if (!guardado.ok()) {
        common::MuestraAviso(guardado.error(), QStringLiteral("Error: ") + guardado.code(), kFalso);
        return;
    }
    accept();
}

void frmZelt::bCancelar_Click()
{
    // Set before the window closes, since PideTotalesDia returns this flag and not the dialog's
    // result.
    Cancelado = true;
    reject();
}

bool PideTotalesDia(const QString &codigoDpto, QWidget *llamador)
{
    // A fresh window each time: a closing never inherits an earlier opening's answer.
    frmZelt ventana;
    // The department must be in place before the run, because onLoad and onActivate test it and
    // departamento() turns it into the number used for loading and saving.
    ventana.frm = llamador;
    ventana.cCodDpto = codigoDpto;
    Modal::run(ventana);
    return ventana.Cancelado;
}

} // namespace kuz::closing
