#include "sales/dialogs/frmCalen.h"

#include "dialogs/Avisos.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "terminal/Globals.h"

#include <QLocale>

namespace kuz::sales {

using namespace platform;

frmCalen::frmCalen()
    : Form(QStringLiteral("frmCalen"))
{
    setWindowTitle(QStringLiteral("Fecha y Hora del Servicio"));
    setWindowFlags(
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeTwips(6000, 6000);
    Calendario = new QCalendarWidget(this);
    Calendario->setObjectName(QStringLiteral("Calendario"));
    Calendario->setLocale(QLocale(QLocale::Spanish, QLocale::Spain));
    Calendario->setFirstDayOfWeek(Qt::Monday);
    Calendario->setGridVisible(true);
    Calendario->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    placeTwips(Calendario, 120, 120, 5760, 3840);
    auto *hora = new Label(QStringLiteral("lHora"), this);
    hora->setCaption(QStringLiteral("Hora:"));
    placeTwips(hora, 120, 4200, 1200, 480);
    txtHora = new QTimeEdit(this);
    txtHora->setObjectName(QStringLiteral("txtHora"));
    txtHora->setDisplayFormat(QStringLiteral("HH:mm"));
    placeTwips(txtHora, 1380, 4140, 1800, 600);
    bAceptar = new TouchButton(QStringLiteral("bAceptar"), QStringLiteral("Aceptar"), this);
    placeTwips(bAceptar, 2400, 4920, 1680, 900);
    bCancelar = new TouchButton(QStringLiteral("bCancelar"), QStringLiteral("Cancelar"), this);
    placeTwips(bCancelar, 4200, 4920, 1680, 900);
    connect(bAceptar, &TouchButton::activated, this, &frmCalen::bAceptar_Click);
    connect(bCancelar, &TouchButton::activated, this, &QDialog::reject);
}

void frmCalen::onActivate()
{
    const QDateTime ahora = Clock::now();
    Calendario->setSelectedDate(ahora.date());
    txtHora->setTime(QTime(ahora.time().hour(), ahora.time().minute()));
    centreOnScreen();
}

void frmCalen::bAceptar_Click()
{
    auto r = ConexionBD().exec(
        QStringLiteral("UPDATE TiraAbierta SET FechaServicio = ?, HoraServicio = ? WHERE ID = ?"),
        { Calendario->selectedDate(), txtHora->time(), nIdLinea });
    if (!r.ok()) {
        // The dialog stays open: the person may try again or close it.
        app::MuestraAviso(
            QStringLiteral("No se ha podido guardar la fecha del servicio: ") + r.error(),
            windowTitle(), QStringLiteral("Falso"));
        return;
    }
    if (*r == 0)
        app::MuestraAviso(
            QStringLiteral("La línea ya no existe"), windowTitle(), QStringLiteral("Falso"));
    accept();
}

} // namespace kuz::sales
