/*
 * Lets the user choose the date and time of a service and writes both onto one row of TiraAbierta,
 * the one whose ID is nIdLinea. Showing the dialog arms a flag, and the next activation fills the
 * fields from the clock. Calendar picks flow into the date text, while focus on the hour or the
 * minutes decides which of them the spin button steps. Nothing is checked as it is typed:
 * bAceptar_Click parses the three texts, stops at the first bad one with a notice, and runs the
 * update when all three hold.
 */
#include "sales/dialogs/frmCalen.h"

#include "common/Avisos.h"
#include "dialogs/Avisos.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "terminal/Globals.h"

#include <QFocusEvent>
#include <QLocale>
#include <QRegularExpression>
#include <QStyle>

namespace kuz::sales {

using namespace platform;

namespace {

// A whole number of one or two digits within [0, tope]; nothing otherwise.
std::optional<int> numeroEn(const QString &texto, int tope)
{
    // One or two digits and no sign, so the value lies between 0 and 99 and toInt can neither fail
    // nor overflow.
    static const QRegularExpression cifras(QStringLiteral("^\\d{1,2}$"));
    const QString t = texto.trimmed();
    if (!cifras.match(t).hasMatch())
        return std::nullopt;
    const int n = t.toInt();
    if (n > tope)
        return std::nullopt;
    return n;
}

// Tells the fields apart by pointer: the hour field gives 23 and any other gives 59.
int topeDe(const TextField *campo, const TextField *hora)
{
    return campo == hora ? 23 : 59;
}

} // namespace

frmCalen::frmCalen()
    : Form(QStringLiteral("frmCalen"))
{
    setWindowTitle(QStringLiteral("Hora y Fecha del Servicio"));
    setWindowFlags(
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeTwips(6000, 6900);
    Calendar1 = new QCalendarWidget(this);
    Calendar1->setObjectName(QStringLiteral("Calendar1"));
    Calendar1->setLocale(QLocale(QLocale::Spanish, QLocale::Spain));
    Calendar1->setFirstDayOfWeek(Qt::Monday);
    Calendar1->setGridVisible(true);
    Calendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    placeTwips(Calendar1, 120, 120, 5760, 3840);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    placeTwips(Frame1, 120, 4080, 5760, 1500);
    auto *lFecha = new Label(QStringLiteral("Label1"), Frame1);
    lFecha->setCaption(QStringLiteral("Fecha Servicio:"));
    placeTwips(lFecha, 120, 180, 2100, 480);
    cFechaServicio = new TextField(QStringLiteral("cFechaServicio"), Frame1);
    placeTwips(cFechaServicio, 2280, 120, 2100, 540);
    auto *lHora = new Label(QStringLiteral("Label2"), Frame1);
    lHora->setCaption(QStringLiteral("Hora Servicio:"));
    placeTwips(lHora, 120, 840, 2100, 480);
    nHora = new TextField(QStringLiteral("nHora"), Frame1);
    placeTwips(nHora, 2280, 780, 780, 540);
    auto *dosPuntos = new Label(QStringLiteral("Label3"), Frame1);
    dosPuntos->setCaption(QStringLiteral(":"));
    dosPuntos->setAlignment(Qt::AlignCenter);
    placeTwips(dosPuntos, 3060, 840, 240, 480);
    nMinutos = new TextField(QStringLiteral("nMinutos"), Frame1);
    placeTwips(nMinutos, 3300, 780, 780, 540);
    // The filter on these two fields is how eventFilter learns which one last took the focus.
    for (TextField *t : { nHora, nMinutos }) {
        t->setAlignment(Qt::AlignCenter);
        t->installEventFilter(this);
    }
    SpinButton1 = new SpinButton(QStringLiteral("SpinButton1"), Frame1);
    placeTwips(SpinButton1, 4140, 660, 600, 780);
    // Set from the start, so paso has a field to work on before either has had the focus.
    m_campo = nHora;

    bAceptar = new TouchButton(QStringLiteral("bAceptar"), QStringLiteral("Aceptar"), this);
    bAceptar->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    placeTwips(bAceptar, 2400, 5760, 1680, 900);
    bCancelar = new TouchButton(QStringLiteral("bCancelar"), QStringLiteral("Cancelar"), this);
    placeTwips(bCancelar, 4200, 5760, 1680, 900);
    // Pressing a button leaves the focus in the field being edited.
    for (TouchButton *b : { bAceptar, bCancelar })
        b->setFocusPolicy(Qt::NoFocus);

    // The link runs one way: a pick rewrites the text, but typing a date does not move the
    // calendar.
    connect(Calendar1, &QCalendarWidget::selectionChanged, this,
        [this] { cFechaServicio->setText(fechaCorta(Calendar1->selectedDate())); });
    connect(SpinButton1, &SpinButton::spinUp, this, &frmCalen::SpinButton1_SpinUp);
    connect(SpinButton1, &SpinButton::spinDown, this, &frmCalen::SpinButton1_SpinDown);
    connect(bAceptar, &TouchButton::activated, this, &frmCalen::bAceptar_Click);
    connect(bCancelar, &TouchButton::activated, this, &QDialog::reject);
}

QString frmCalen::fechaCorta(const QDate &fecha)
{
    return fecha.toString(QStringLiteral("dd/MM/yyyy"));
}

// The pattern checks the shape and QDate checks the calendar: «31/02/2026» passes the first and
// fails the second, giving nothing.
std::optional<QDate> frmCalen::leeFechaCorta(const QString &texto)
{
    static const QRegularExpression forma(
        QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})$"));
    const auto m = forma.match(texto.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    // A two-digit year counts from 2000, so «5/3/26» is 5 March 2026; four digits are taken as
    // they stand.
    int año = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        año += 2000;
    const QDate d(año, m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

// Each showing arms one refill, so a dialog shown again starts from the current moment and not
// from its earlier values.
void frmCalen::showEvent(QShowEvent *event)
{
    Form::showEvent(event);
    m_porAbrir = true;
}

void frmCalen::onActivate()
{
    // Activation comes back each time a notice closes: what was typed stays.
    if (!m_porAbrir)
        return;
    m_porAbrir = false;
    // One reading serves the date, the hour and the minutes, so they cannot fall on either side of
    // midnight.
    const QDateTime ahora = Clock::now();
    Calendar1->setSelectedDate(ahora.date());
    // Written directly because selectionChanged stays silent when today is already the selected
    // day.
    cFechaServicio->setText(fechaCorta(ahora.date()));
    nHora->setText(QString::number(ahora.time().hour()));
    nMinutos->setText(QString::number(ahora.time().minute()));
    m_campo = nHora;
    nHora->setFocus(Qt::OtherFocusReason);
    centreOnScreen();
}

// Only takes note of the focus; the event goes on to the base, so the field still handles it.
bool frmCalen::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusIn) {
        if (objeto == nHora)
            m_campo = nHora;
        else if (objeto == nMinutos)
            m_campo = nMinutos;
    }
    return Form::eventFilter(objeto, evento);
}

void frmCalen::paso(int delta)
{
    // A field that holds no number, or a step out of the hour's or the minutes' range, is
    // left as it is.
    const int tope = topeDe(m_campo, nHora);
    // Read with a limit of 99 so that a typed value above the range can still be stepped back in:
    // minutes 60 go down to 59, while 75 stays because 74 is still too high. The ends do not wrap:
    // hour 23 plus one is left at 23, and minutes never carry into the hour.
    const auto n = numeroEn(m_campo->text(), 99);
    if (!n || *n + delta < 0 || *n + delta > tope)
        return;
    m_campo->setText(QString::number(*n + delta));
}

void frmCalen::bAceptar_Click()
{
    const QString titulo = windowTitle();
    const auto fecha = leeFechaCorta(cFechaServicio->text());
    if (!fecha) {
        common::MuestraAviso(QStringLiteral("La fecha del servicio «%1» no es válida: escríbela "
                                            "como día/mes/año o elígela en el calendario")
                                 .arg(cFechaServicio->text().trimmed()),
            titulo, QStringLiteral("Falso"));
        return;
    }
    const auto hora = numeroEn(nHora->text(), 23);
    if (!hora) {
        common::MuestraAviso(
            QStringLiteral("La hora del servicio «%1» no es válida: debe ser de 0 a 23")
                .arg(nHora->text().trimmed()),
            titulo, QStringLiteral("Falso"));
        return;
    }
    const auto minutos = numeroEn(nMinutos->text(), 59);
    if (!minutos) {
        common::MuestraAviso(
            QStringLiteral("Los minutos del servicio «%1» no son válidos: deben ser de 0 a 59")
                .arg(nMinutos->text().trimmed()),
            titulo, QStringLiteral("Falso"));
        return;
    }
    // Date and time go in a single statement, so the line never holds one without the other.
    // Seconds are stored as zero.
    auto r = terminal::ConexionBD().exec(
        QStringLiteral("UPDATE TiraAbierta SET FechaServicio = ?, HoraServicio = ? WHERE ID = ?"),
        { *fecha, QTime(*hora, *minutos, 0), nIdLinea });
    if (!r.ok()) {
        // The dialog stays open: the person may try again or close it.
        common::MuestraAviso(QStringLiteral("No se ha podido guardar la fecha del servicio: ")
                + common::TextoFallo(r.error()),
            titulo, QStringLiteral("Falso"));
        return;
    }
    // The statement ran but matched no row. There is nothing to retry, so after the notice the
    // dialog closes as accepted.
    if (*r == 0)
        common::MuestraAviso(
            QStringLiteral("La línea ya no existe"), titulo, QStringLiteral("Falso"));
    accept();
}

} // namespace kuz::sales
