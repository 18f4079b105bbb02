#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QCalendarWidget>
#include <QTimeEdit>

namespace kuz::sales {

// The date and time a spa or hotel service is given, for the line just booked (nIdLinea).
// Accepting writes them onto that line; closing writes nothing.
class frmCalen : public platform::Form
{
    Q_OBJECT
public:
    frmCalen();

    QCalendarWidget *Calendario;
    QTimeEdit *txtHora;
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;
    qint64 nIdLinea = 0;

    void bAceptar_Click();

protected:
    void onActivate() override;
};

} // namespace kuz::sales
