#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/SpinButton.h"

#include <QCalendarWidget>
#include <QFrame>

#include <optional>

namespace kuz::sales {

// The date and time a service is given, for the line just booked (nIdLinea). Accepting
// writes them onto that line; closing writes nothing. The date is typed or picked on the
// calendar; the spin button steps the hour or the minutes, whichever last had the focus.
class frmCalen : public platform::Form
{
    Q_OBJECT
public:
    frmCalen();

    QCalendarWidget *Calendar1;
    QFrame *Frame1;
    platform::TextField *cFechaServicio;
    platform::TextField *nHora;
    platform::TextField *nMinutos;
    platform::SpinButton *SpinButton1;
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;
    qint64 nIdLinea = 0;

    // The field the spin button steps.
    platform::TextField *campoSpin() const { return m_campo; }

    void bAceptar_Click();
    void SpinButton1_SpinUp() { paso(+1); }
    void SpinButton1_SpinDown() { paso(-1); }

    // The date as the terminal writes it short («05/03/2026»), and read back: day/month/year
    // with a two- or four-digit year; nothing when it is no date.
    static QString fechaCorta(const QDate &fecha);
    static std::optional<QDate> leeFechaCorta(const QString &texto);

protected:
    void showEvent(QShowEvent *event) override;
    void onActivate() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void paso(int delta);

    platform::TextField *m_campo = nullptr;
    bool m_porAbrir = false;
};

} // namespace kuz::sales
