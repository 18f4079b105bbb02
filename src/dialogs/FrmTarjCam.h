#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

namespace kuz::dialogs {

// The waiter card prompt: a keyboard-wedge reader types start character, card number and end
// character; the card's holder goes into the caller's waiter label.
class FrmTarjCam : public platform::Form
{
    Q_OBJECT
public:
    FrmTarjCam();

    platform::TextField *txtLectura; // the reader's keys, shown as "*"
    platform::TouchButton *bSalir; // "Finalizar"

    QString Tarjeta; // characters since the last complete card
    int AsciiIni = 0;
    int AsciiFin = 0;
    int LongHab = 0;

    // One character of the reader, as the key handler receives it.
    void tecla(QChar c);
    void salir();

protected:
    void onLoad() override;
    void onActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cargaConfiguracion();
    void tarjetaCompleta();
    void descarga();

    bool m_cargaPendiente = false;
};

} // namespace kuz::dialogs
