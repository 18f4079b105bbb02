/*
 * Counts the cash in the till by denomination, totals it, and saves and prints the result. Digits
 * from the keypad gather in cPanta; touching a coin, a note or its box moves that number into the
 * box and empties the display to zero. A change in a box recomputes the total through the
 * textChanged signal. One index, 0 to kPiezas - 1, ties together picture, box, value in
 * kValoresCuadre and saved count, so their order must agree. Saving checks the boxes again, since
 * the running total is more lenient than the saved record.
 */
#include "closing/frmRecuento.h"

#include "closing/FechaNegocio.h"
#include "closing/TotalesDia.h"
#include "common/Avisos.h"
#include "common/Numeros.h"
#include "data/lookups/Departamentos.h"
#include "dialogs/frmDptos.h"
#include "dialogs/frmTeclado.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "printing/TicketsDia.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QEvent>
#include <QFont>

#include <cmath>
#include <limits>

namespace kuz::closing {

using namespace platform;

namespace {

const QString kFalso = QStringLiteral("Falso");

// The denomination of each box as its picture names it.
QString rotuloPieza(int i)
{
    // Values are in cents: 50 reads "50 cts" and 200 reads "2 €". The division drops any
    // remainder, so values from 100 up are taken as whole euros.
    const int centimos = kValoresCuadre[size_t(i)];
    return centimos < 100 ? QStringLiteral("%1 cts").arg(centimos)
                          : QStringLiteral("%1 €").arg(centimos / 100);
}

} // namespace

frmRecuento::frmRecuento()
    : Form(QStringLiteral("frmRecuento"))
{
    setWindowTitle(QStringLiteral("Recuento Monedas / Billetes"));
    setSizeTwips(12000, 8400);
    QFont grande = font();
    grande.setPointSize(14);
    grande.setBold(true);

    Label1 = new Label(QStringLiteral("Label1"), this);
    Label1->setCaption(QStringLiteral("Recuento Monedas y Billetes"));
    Label1->setFont(grande);
    Label1->setAlignment(Qt::AlignCenter);
    placeTwips(Label1, 120, 60, 11760, 480);

    auto *lDpto = new Label(QStringLiteral("Label2"), this);
    lDpto->setCaption(QStringLiteral("Dpto:"));
    placeTwips(lDpto, 120, 660, 720, 375);
    cCodDpto = new Label(QStringLiteral("cCodDpto"), this);
    cCodDpto->setFrameShape(QFrame::Box);
    placeTwips(cCodDpto, 840, 600, 720, 420);
    auto *lNombre = new Label(QStringLiteral("Label3"), this);
    lNombre->setCaption(QStringLiteral("Departamento:"));
    placeTwips(lNombre, 1800, 660, 1500, 375);
    cDpto = new Label(QStringLiteral("cDpto"), this);
    cDpto->setCaption(QStringLiteral("Todos"));
    cDpto->setFrameShape(QFrame::Box);
    placeTwips(cDpto, 3300, 600, 3900, 420);
    connect(cDpto, &Label::clicked, this, [this] { cDpto_Click(); });
    // The handler writes to all the boxes without checking that they exist. The code therefore
    // gets its first caption in onLoad, after the constructor has built them.
    connect(cCodDpto, &Label::changed, this, [this] { cCodDpto_Change(); });

    Frame1 = new QGroupBox(QStringLiteral("Monedas"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    placeTwips(Frame1, 120, 1140, 3480, 6060);
    Frame2 = new QGroupBox(QStringLiteral("Billetes"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    placeTwips(Frame2, 3720, 1140, 3480, 6060);
    for (int i = 0; i < kPiezas; ++i) {
        QGroupBox *marco = i < 8 ? Frame1 : Frame2;
        // Indexes 0 to 7 are coins and 8 to 14 are notes, each frame counting its rows from zero.
        // Index 9 is row 1 of the notes, at 330 + 690 = 1020 twips from the top of its frame.
        const int fila = i < 8 ? i : i - 8;
        const int arriba = 330 + fila * 690;
        auto *imagen = new Label(QStringLiteral("Image"), marco);
        imagen->setProperty("Index", i);
        imagen->setCaption(rotuloPieza(i));
        imagen->setAlignment(Qt::AlignCenter);
        imagen->setFrameShape(QFrame::Panel);
        imagen->setStyleSheet(i < 8 ? QStringLiteral("background:#d9c27a;border-radius:6px")
                                    : QStringLiteral("background:#9fc5a8"));
        placeTwips(imagen, 120, arriba, 1500, 600);
        connect(imagen, &Label::clicked, this, [this, i] { lMoneda_Click(i); });
        Image.set(i, imagen);
        auto *caja = new TextField(QStringLiteral("lMoneda"), marco);
        caja->setProperty("Index", i);
        caja->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Set before textChanged is connected, so filling the boxes during construction does not
        // start a sum.
        caja->setText(QStringLiteral("0"));
        QFont letra = caja->font();
        letra.setPointSize(12);
        caja->setFont(letra);
        placeTwips(caja, 1740, arriba + 60, 1560, 480);
        // The form learns of touches and focus changes in a box through eventFilter.
        caja->installEventFilter(this);
        connect(caja, &QLineEdit::textChanged, this, [this, i] { lMoneda_Change(i); });
        lMoneda.set(i, caja);
    }

    auto *lRotuloTotal = new Label(QStringLiteral("Label4"), this);
    lRotuloTotal->setCaption(QStringLiteral("TOTAL"));
    lRotuloTotal->setFont(grande);
    placeTwips(lRotuloTotal, 120, 7320, 1200, 480);
    lTotal = new Label(QStringLiteral("lTotal"), this);
    lTotal->setCaption(QStringLiteral("0,00"));
    lTotal->setFont(grande);
    lTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lTotal->setFrameShape(QFrame::Box);
    placeTwips(lTotal, 1320, 7320, 3000, 480);

    // The touch keypad, three keys a row, on the right, under the words that say what to do
    // with what it types.
    lIndicacion = new Label(QStringLiteral("lIndicacion"), this);
    lIndicacion->setCaption(QStringLiteral("Teclee la cantidad y toque la moneda o el billete"));
    QFont indicacion = font();
    indicacion.setPointSize(10);
    indicacion.setBold(true);
    lIndicacion->setFont(indicacion);
    lIndicacion->setWordWrap(true);
    lIndicacion->setAlignment(Qt::AlignCenter);
    placeTwips(lIndicacion, 7440, 600, 4440, 570);
    cPanta = new TextField(QStringLiteral("cPanta"), this);
    cPanta->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cPanta->setFont(grande);
    placeTwips(cPanta, 7440, 1200, 4440, 600);
    // The position in this table is the key number that bNum_Click tests, and kSitio follows the
    // same order with row and column. Key 12, the comma, sits at row 3, column 1, so it lands at
    // 7440 + 1500 = 8940 and 1920 + 2700 = 4620.
    static const char *const kRotulos[kTeclas]
        = { "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "C", "-", ",", "B" };
    // Rows from the top: 7 8 9 / 4 5 6 / 1 2 3 / 0 , - / C B.
    static const int kSitio[kTeclas][2] = { { 3, 0 }, { 2, 0 }, { 2, 1 }, { 2, 2 }, { 1, 0 },
        { 1, 1 }, { 1, 2 }, { 0, 0 }, { 0, 1 }, { 0, 2 }, { 4, 0 }, { 3, 2 }, { 3, 1 }, { 4, 1 } };
    for (int k = 0; k < kTeclas; ++k) {
        auto *b = new TouchButton(QStringLiteral("bNum"), QLatin1String(kRotulos[k]), this);
        b->setProperty("Index", k);
        b->setFont(grande);
        // Without this a touch on a key would take the focus from the box or display that has it,
        // and a lit box would go dark.
        b->setFocusPolicy(Qt::NoFocus);
        placeTwips(b, 7440 + kSitio[k][1] * 1500, 1920 + kSitio[k][0] * 900, 1440, 840);
        connect(b, &TouchButton::activated, this, [this, k] { bNum_Click(k); });
        bNum.set(k, b);
    }
    bGrabaCuadre = new TouchButton(
        QStringLiteral("bGrabaCuadre"), QStringLiteral("Grabar Cuadre Caja"), this);
    placeTwips(bGrabaCuadre, 7440, 6480, 2940, 780);
    Command1 = new TouchButton(QStringLiteral("Command1"), QStringLiteral("Salir"), this);
    placeTwips(Command1, 10440, 6480, 1440, 780);
    connect(bGrabaCuadre, &TouchButton::activated, this, [this] { bGrabaCuadre_Click(); });
    connect(Command1, &TouchButton::activated, this, &QDialog::reject);
    centreOnScreen();
}

void frmRecuento::muestraModal(QWidget *llamador)
{
    // The window lives on the stack for one modal run, so each opening starts with fresh counts.
    frmRecuento ventana;
    ventana.frm = llamador;
    Modal::run(ventana);
}

void frmRecuento::onLoad()
{
    // The caption change also leads to cCodDpto_Change. The boxes already hold "0" at this point,
    // and a QLineEdit given the same text emits no change.
    cCodDpto->setCaption(QString::number(terminal::Param.nCodDpto));
    cDpto->setCaption(data::DescripcionDepartamento(terminal::Param.nCodDpto).valueOr(QString()));
    // Until the first count changes the total shows as designed.
    lTotal->setCaption(QStringLiteral("0,00"));
    // The window opens on the keypad's display: no box lit before a count goes into one.
    cPanta->setFocus(Qt::OtherFocusReason);
}

void frmRecuento::cDpto_Click()
{
    // The chooser receives the code label as its target; the name and the boxes follow from the
    // label's changed signal.
    Forms::llamaModal<dialogs::frmDptos>(this, cCodDpto);
    Forms::unload<dialogs::frmDptos>();
}

void frmRecuento::cCodDpto_Change()
{
    // An unknown code leaves the name empty. The counts belong to one department, so they return
    // to zero with the code, and each box that really changes updates the total.
    cDpto->setCaption(data::LeeDepartamento(cCodDpto->caption()).valueOr(QString()));
    for (int i = 0; i < kPiezas; ++i)
        lMoneda(i)->setText(QStringLiteral("0"));
}

void frmRecuento::bNum_Click(int indice)
{
    QString t = cPanta->text();
    // Keys are appended without checking what they form; leeCantidad judges the text later.
    if (indice <= 9) {
        t += QString::number(indice);
    } else if (indice == 10) {
        t.clear();
    } else if (indice == 11) {
        t += u'-';
    } else if (indice == 12) {
        // A comma on an empty display gets a leading zero, so ",5" is typed as "0,5".
        t = t.isEmpty() ? QStringLiteral("0,") : t + u',';
    } else if (terminal::activo(terminal::Param.lPlanningMesas)) {
        // The on-screen keyboard writes straight into cPanta. The early return matters: t still
        // holds the text from before the keyboard opened and would overwrite what was typed there.
        auto *teclado = Forms::get<dialogs::frmTeclado>();
        teclado->frm = this;
        teclado->oControl = cPanta;
        Modal::run(*teclado);
        Forms::unload<dialogs::frmTeclado>();
        return;
    } else {
        t += u'B';
    }
    cPanta->setText(t);
}

std::optional<double> frmRecuento::leeCantidad(const QString &texto)
{
    // Comma and point both serve as the decimal mark, and one left at the end is dropped, so "12,"
    // reads 12. "2,5" gives 2 and "3,5" gives 4. Empty text, "12B" and "1.234,5" (two points after
    // the replacement) give nothing.
    QString t = texto.trimmed();
    t.replace(u',', u'.');
    if (t.endsWith(u'.'))
        t.chop(1);
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return std::nearbyint(v); // halves to even, as the total counts them
}

void frmRecuento::lMoneda_Click(int indice)
{
    const QString pantalla = cPanta->text().isEmpty() ? QStringLiteral("0") : cPanta->text();
    // A display that is not a number, such as "12B", goes in as zero, and so does an empty one.
    const double cantidad = leeCantidad(pantalla).value_or(0);
    // The limits are those of a 16-bit signed integer. 40000 is refused, with both the box and the
    // display left as they were so the number can be corrected.
    if (cantidad < std::numeric_limits<qint16>::min()
        || cantidad > std::numeric_limits<qint16>::max()) {
        common::MuestraAviso(
            QStringLiteral("La cantidad %1 no es válida: el recuento va de -32768 a 32767")
                .arg(pantalla),
            QStringLiteral("Error de cantidad"), kFalso);
        return;
    }
    // Changing the text triggers lMoneda_Change, which brings the total up to date.
    lMoneda(indice)->setText(QString::number(qint64(cantidad)));
    // The next digits are appended to this zero: 1 and 2 make "012", which still reads as 12.
    cPanta->setText(QStringLiteral("0"));
    // The box that took the count is the lit one, touched on its picture too, and whether or
    // not the window has the keyboard.
    lMoneda(indice)->setFocus(Qt::MouseFocusReason);
    marcaCaja(indice);
}

void frmRecuento::lMoneda_GotFocus(int indice)
{
    marcaCaja(indice);
}

void frmRecuento::lMoneda_LostFocus(int indice)
{
    // If another box has already been lit, this late loss of focus must not put it out.
    if (m_marcada == indice)
        marcaCaja(-1);
}

void frmRecuento::marcaCaja(int indice)
{
    // lMoneda_Click and the focus event can both ask for the same box; the second request ends
    // here. Otherwise the old box is cleared before the new one is lit, so at most one is
    // highlighted.
    if (m_marcada == indice)
        return;
    if (m_marcada >= 0)
        lMoneda(m_marcada)->setStyleSheet(QString());
    m_marcada = indice;
    if (indice >= 0)
        lMoneda(indice)->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 192)"));
}

void frmRecuento::lMoneda_Change(int indice)
{
    TextField *caja = lMoneda(indice);
    if (!caja)
        return;
    // An emptied box goes back to "0". The nested call made by setText does the sum, hence the
    // return without summing.
    if (caja->text().isEmpty()) {
        caja->setText(QStringLiteral("0")); // runs this again
        return;
    }
    SumaRecuento();
}

void frmRecuento::SumaRecuento()
{
    Importe total;
    for (int i = 0; i < kPiezas; ++i) {
        if (!lMoneda(i))
            return; // still being built
        // Text that is not a number adds zero here, so the total stays usable while someone is
        // typing. bGrabaCuadre_Click is stricter and refuses such text.
        const double n = leeCantidad(lMoneda(i)->text()).value_or(0);
        // Larger numbers add nothing, which keeps them away from the conversion to a 64-bit
        // integer. Values are in cents and a cent is 100 units: three pieces of 200 cents make 3 *
        // 200 * 100 = 60000 units, or 6,00.
        if (std::abs(n) <= 1e9)
            total += Importe::fromUnits(qint64(n) * kValoresCuadre[size_t(i)] * 100);
    }
    lTotal->setCaption(common::ImporteLlano(total));
}

void frmRecuento::bGrabaCuadre_Click()
{
    if (common::PreguntaMensaje(QStringLiteral("¿Desea grabar los datos del cuadre de cierre?"), 32,
            QStringLiteral("Grabar datos"))
        == 0)
        return;
    // Every count is checked before anything is written.
    std::array<int, kPiezas> piezas {};
    for (int i = 0; i < kPiezas; ++i) {
        // A box is an ordinary text field, so its content need not have passed the check in
        // lMoneda_Click. The first bad one is named and gets the focus, and nothing is saved.
        const auto n = leeCantidad(lMoneda(i)->text());
        if (!n || *n < std::numeric_limits<qint16>::min()
            || *n > std::numeric_limits<qint16>::max()) {
            common::MuestraAviso(QStringLiteral("La cantidad de %1 no es válida: %2")
                                     .arg(rotuloPieza(i), lMoneda(i)->text()),
                QStringLiteral("Error de cantidad"), kFalso);
            lMoneda(i)->setFocus();
            return;
        }
        piezas[size_t(i)] = int(*n);
    }
    const int dpto = cCodDpto->caption().trimmed().toInt();
    // The record is filed under the business date of the chosen department, not the clock's date.
    // Without a valid one the save stops here.
    const QDate fecha = fechaNegocio(ReglaFecha::Comprimido, dpto);
    if (!fecha.isValid()) {
        common::MuestraAviso(kSinFechaHotel, QStringLiteral("Error"), kFalso);
        return;
    }
    // The total is computed from the checked counts rather than read back from the lTotal caption,
    // which may have skipped or zeroed a box.
    const Status guardado
        = GuardaCuadreDia(terminal::ConexionBD(), dpto, fecha, piezas, TotalCuadre(piezas));
    if (!guardado.ok()) {
        common::MuestraAviso(guardado.error(), QStringLiteral("Error: ") + guardado.code(), kFalso);
        return;
    }
    // The count is already saved by now, so declining the receipt undoes nothing.
    if (common::PreguntaMensaje(QStringLiteral("¿Desea Imprimir un comprobante?"), 32,
            QStringLiteral("Imprimir Ticket Cierre"))
        == 0)
        return;
    printing::DestinoTicket d;
    d.dptoVentas = dpto;
    (void)printing::ImprimeCuadreDia(fecha, dpto, d); // a failure is told by the ticket itself
}

bool frmRecuento::eventFilter(QObject *watched, QEvent *event)
{
    const auto t = event->type();
    // Just these three events concern the form. None is swallowed: the box still gets its press or
    // focus change through the base class after the form has acted on it.
    if (t == QEvent::MouseButtonPress || t == QEvent::FocusIn || t == QEvent::FocusOut) {
        for (int i = 0; i < kPiezas; ++i) {
            if (watched != lMoneda(i))
                continue;
            if (t == QEvent::MouseButtonPress)
                lMoneda_Click(i);
            else if (t == QEvent::FocusIn)
                lMoneda_GotFocus(i);
            else
                lMoneda_LostFocus(i);
            break;
        }
    }
    return Form::eventFilter(watched, event);
}

} // namespace kuz::closing
