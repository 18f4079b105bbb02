/*
 * Takes a date, a Z, a department and a destination for an invoice listing and runs it as totals
 * or in detail. The window has two sizes: a small one for the fields and a large one filled by a
 * calendar, which hides again when a day is picked. The date travels as dd/MM/yyyy text in its
 * field and is parsed only when a listing is asked for. Both kinds of listing end in ejecuta(),
 * which completes a pending Z before it reads the controls into a selection.
 */
#include "documents/frmfra.h"

#include "closing/CierreXZ.h"
#include "common/Avisos.h"
#include "dialogs/DialogosNombre.h"
#include "dialogs/frmDptos.h"
#include "dialogs/frmPrint.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "stats/listado/ContextoListado.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>

namespace kuz::documents {

using namespace platform;

namespace {

constexpr int kAncho = 4830, kAlto = 2850;
constexpr int kAnchoCalendario = 8025, kAltoCalendario = 6750;

Label *rotulo(const char *nombre, const QString &texto, QWidget *padre)
{
    auto *l = new Label(QString::fromLatin1(nombre), padre);
    l->setCaption(texto);
    return l;
}

Label *caja(const char *nombre, QWidget *padre)
{
    auto *l = new Label(QString::fromLatin1(nombre), padre);
    l->setStyleSheet(QStringLiteral("background: white; border: 1px solid #808080;"));
    return l;
}

QCheckBox *casilla(const char *nombre, const QString &texto, QWidget *padre)
{
    auto *c = new QCheckBox(texto, padre);
    c->setObjectName(QString::fromLatin1(nombre));
    return c;
}

} // namespace

frmfra::frmfra()
    : Form(QStringLiteral("frmfra"))
{
    setWindowTitle(QStringLiteral("Listado de Facturas"));
    Label1 = rotulo("Label1", QStringLiteral("Fecha:"), this);
    placeTwips(Label1, 120, 150, 780, 360);
    cFecha = new TextField(QStringLiteral("cFecha"), this);
    placeTwips(cFecha, 900, 120, 1620, 405);
    // eventFilter() turns a mouse press on this field into cFecha_Click().
    cFecha->installEventFilter(this);
    Label2 = rotulo("Label2", QStringLiteral("Z:"), this);
    placeTwips(Label2, 2760, 150, 360, 360);
    cZ = new TextField(QStringLiteral("cZ"), this);
    placeTwips(cZ, 3120, 120, 900, 405);

    Label4 = rotulo("Label4", QStringLiteral("Departamento:"), this);
    placeTwips(Label4, 120, 630, 2400, 300);
    Label5 = rotulo("Label5", QStringLiteral("Dpto:"), this);
    placeTwips(Label5, 120, 960, 780, 360);
    cCodDpto = caja("cCodDpto", this);
    cCodDpto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTwips(cCodDpto, 900, 945, 720, 390);
    cDpto = caja("cDpto", this);
    cDpto->setCaption(QStringLiteral("Todos"));
    placeTwips(cDpto, 1740, 945, 2940, 390);

    cAlbaran = casilla("cAlbaran", QStringLiteral("Albaran"), this);
    placeTwips(cAlbaran, 120, 1440, 1800, 330);
    cDetalle = casilla("cDetalle", QStringLiteral("Detalle"), this);
    placeTwips(cDetalle, 2040, 1440, 1800, 330);

    Label6 = rotulo("Label6", QStringLiteral("Impresora:"), this);
    placeTwips(Label6, 120, 1905, 1140, 360);
    cImp = caja("cImp", this);
    cImp->setCaption(QStringLiteral("<< Por Pantalla >>"));
    placeTwips(cImp, 1260, 1890, 2820, 390);
    cImpPredeterminada = casilla("cImpPredeterminada", QStringLiteral("Check1"), this);
    // Not shown; Command7_Click hands it to the printer dialog together with cImp.
    cImpPredeterminada->hide();
    Command7 = new TouchButton(QStringLiteral("Command7"), QStringLiteral("..."), this);
    Command7->setToolTip(QStringLiteral("Impresora"));
    placeTwips(Command7, 4140, 1860, 540, 450);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setValue(0);
    placeTwips(ProgressBar1, 120, 2460, 2280, 240);
    bImprimir = new TouchButton(QStringLiteral("bImprimir"), QStringLiteral("Imprimir"), this);
    placeTwips(bImprimir, 2520, 2370, 1020, 420);
    Command1 = new TouchButton(QStringLiteral("Command1"), QStringLiteral("Salir"), this);
    placeTwips(Command1, 3660, 2370, 1020, 420);
    Label3 = new Label(QStringLiteral("Label3"), this);
    Label3->hide();

    Calendar1 = new QCalendarWidget(this);
    Calendar1->setObjectName(QStringLiteral("Calendar1"));
    Calendar1->setLocale(QLocale(QLocale::Spanish, QLocale::Spain));
    Calendar1->setFirstDayOfWeek(Qt::Monday);
    // Fills the large window with a margin of 120 twips on each side: 8025 - 240 leaves a width of
    // 7785.
    placeTwips(Calendar1, 120, 120, kAnchoCalendario - 240, kAltoCalendario - 240);
    // Lies over the fields once shown, so it stays hidden until cFecha_Click.
    Calendar1->hide();

    connect(cCodDpto, &Label::clicked, this, &frmfra::cCodDpto_Click);
    connect(cDpto, &Label::clicked, this, &frmfra::cDpto_Click);
    connect(Command7, &TouchButton::activated, this, &frmfra::Command7_Click);
    connect(bImprimir, &TouchButton::activated, this, &frmfra::bImprimir_Click);
    connect(Command1, &TouchButton::activated, this, &frmfra::Command1_Click);
    connect(Calendar1, &QCalendarWidget::clicked, this, &frmfra::Calendar1_Click);
    // A double click raises `activated` as well as `clicked`; Calendar1_Click ignores a second
    // call because the calendar is hidden by then.
    connect(Calendar1, &QCalendarWidget::activated, this, &frmfra::Calendar1_Click);
}

void frmfra::registra()
{
    // Registers a function, not a window: each call of it creates a new form, owned by whoever
    // called it.
    dialogs::RegistraDialogo(QStringLiteral("frmfra"), [] { return std::make_unique<frmfra>(); });
}

void frmfra::onLoad()
{
    cFecha->setText(Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    // The size comes first, as the centring has to work with the final measures.
    setSizeTwips(kAncho, kAlto);
    centreOnScreen();
}

bool frmfra::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cFecha && event->type() == QEvent::MouseButtonPress) {
        cFecha_Click();
        // True stops the press here, so the field does not get it; other events, keys included, go
        // on to the base class.
        return true;
    }
    return Form::eventFilter(watched, event);
}

void frmfra::cFecha_Click()
{
    // Centred by the calendar's size, not the window's.
    const QScreen *pantalla = screen() ? screen() : QGuiApplication::primaryScreen();
    if (pantalla) {
        const QRect r = pantalla->geometry();
        // r.x() and r.y() keep the window on its own monitor: on a 1920 x 1080 screen that begins
        // at x 1920, a calendar of 520 x 430 puts the corner at 1920 + 700 = 2620 and 325.
        move(r.x() + (r.width() - Calendar1->width()) / 2,
            r.y() + (r.height() - Calendar1->height()) / 2);
    }
    // Starts at today each time, whatever date the field holds.
    Calendar1->setSelectedDate(Clock::today());
    Calendar1->show();
    setSizeTwips(kAnchoCalendario, kAltoCalendario);
    Calendar1->raise();
}

void frmfra::Calendar1_Click(const QDate &fecha)
{
    if (!Calendar1->isVisible())
        return;
    cFecha->setText(fecha.toString(QStringLiteral("dd/MM/yyyy")));
    Calendar1->hide();
    setSizeTwips(kAncho, kAlto);
    // Lets the hiding and resizing be drawn at once, while clicks and keys wait for the normal
    // event loop.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmfra::cCodDpto_Click()
{
    Forms::llamaModal<dialogs::frmDptos>(this, cCodDpto);
}

void frmfra::cDpto_Click()
{
    // Unlike in frmFec, no signal here ties the name to the code, so both labels are set by hand.
    cCodDpto->setCaption(QString());
    cDpto->setCaption(QStringLiteral("Todos"));
}

void frmfra::Command7_Click()
{
    Forms::llamaModal<dialogs::frmPrint>(this, cImp, cImpPredeterminada);
    Forms::unload<dialogs::frmPrint>();
}

void frmfra::bImprimir_Click()
{
    if (cDetalle->isChecked())
        ImprimeDetalle();
    else
        ImprimeTotales();
}

void frmfra::Command1_Click()
{
    close();
}

void frmfra::SumaSubtotal(const QString &cPago, Importe nImporte)
{
    // Adds to the same tables that ejecuta() passes to the totals listing.
    m_tablas.SumaSubtotal(cPago, nImporte);
}

void frmfra::BorraSubtotales()
{
    m_tablas.BorraSubtotales();
}

void frmfra::LlenaArrays()
{
    // The date can stay null, as this selection serves only to find the department whose payment
    // descriptions are loaded.
    const auto sel = SeleccionFacturas(cImp->caption(), cCodDpto->caption(), QDate());
    auto formas
        = TablasFormaPago::formasDepartamento(DepartamentoFormas(sel, terminal::Param.nCodDpto));
    if (!formas.ok()) {
        // After the message the tables keep what they held before.
        common::MuestraAviso(formas.error(), QStringLiteral("Error"), QStringLiteral("Falso"));
        return;
    }
    m_tablas.LlenaArrays(*formas);
}

std::optional<QDate> frmfra::fecha()
{
    // The message is given here, so the callers simply do nothing on an empty result.
    const auto d = LeeFechaFacturas(cFecha->text());
    if (!d)
        Modal::msgBox(QStringLiteral("Es obligatorio especificar la fecha..."),
            QStringLiteral("Error"), QMessageBox::Critical);
    return d;
}

void frmfra::ImprimeTotales()
{
    if (const auto d = fecha())
        ejecuta(*d, false);
}

void frmfra::ImprimeDetalle()
{
    if (const auto d = fecha())
        ejecuta(*d, true);
}

void frmfra::ejecuta(const QDate &dia, bool detalle)
{
    // Must come before SeleccionFacturas, which is given this text as the destination; a caption
    // of spaces counts as blank.
    if (cImp->caption().trimmed().isEmpty())
        cImp->setCaption(QStringLiteral("<< Por Pantalla >>"));
    // A Z still moving its lines would list a part of its invoices.
    if (!closing::CompletaZEnCurso(terminal::ConexionBD(), std::nullopt, closing::entornoFinZ())
             .ok())
        return;
    const auto sel = SeleccionFacturas(cImp->caption(), cCodDpto->caption(), dia);
    FacturasDia facturas;
    facturas.cFecha = cFecha->text();
    facturas.cZ = cZ->text();
    facturas.albaran = cAlbaran->isChecked();
    // The currency without outer spaces, or EUR if nothing is left: " USD " gives "USD", and "  "
    // gives "EUR".
    facturas.moneda = terminal::cMonedaDpto.trimmed().isEmpty() ? QStringLiteral("EUR")
                                                                : terminal::cMonedaDpto.trimmed();
    stats::ContextoListado contexto(terminal::ConexionBD(), sel);
    contexto.enlazaVentana(ProgressBar1);
    const Status st = contexto.ejecuta([&] {
        // Only the totals listing works with m_tablas; the detail is run without them.
        return detalle ? ListadoFacturasDetalle(contexto, facturas)
                       : ListadoFacturasTotales(contexto, facturas, m_tablas);
    });
    if (!st.ok())
        common::MuestraAviso(st.error(), QStringLiteral("Aviso"), QString());
}

} // namespace kuz::documents
