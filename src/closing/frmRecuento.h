#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QGroupBox>
#include <QString>

#include <array>
#include <optional>

namespace kuz::closing {

// "Recuento Monedas / Billetes": the count of each coin and note in the till at the end of the
// day, typed on the window's keypad and moved into the box of its denomination, saved as the
// department's CUADRE_DIA row of the business date and printed as the day's cash-count ticket.
class frmRecuento : public platform::Form
{
    Q_OBJECT
public:
    frmRecuento();

    static constexpr int kPiezas = 15;
    static constexpr int kTeclas = 14;

    static void muestraModal(QWidget *llamador = nullptr);

    platform::Label *Label1; // "Recuento Monedas y Billetes"
    platform::Label *cCodDpto;
    platform::Label *cDpto;
    QGroupBox *Frame1; // "Monedas"
    QGroupBox *Frame2; // "Billetes"
    platform::ControlArray<platform::TextField> lMoneda;
    platform::ControlArray<platform::Label> Image;
    platform::Label *lTotal;
    platform::TextField *cPanta;
    platform::Label *lIndicacion; // says where a typed count goes
    // Keys 0-9 digits, 10 "C", 11 "-", 12 ",", 13 "B".
    platform::ControlArray<platform::TouchButton> bNum;
    platform::TouchButton *bGrabaCuadre;
    platform::TouchButton *Command1; // "Salir"

    void cDpto_Click();
    void bNum_Click(int indice);
    // The display moved into box `indice`: a number typed, rounded to a whole count.
    void lMoneda_Click(int indice);
    void lMoneda_GotFocus(int indice);
    void lMoneda_LostFocus(int indice);
    void SumaRecuento();
    void bGrabaCuadre_Click();

    // A box's count: its text as a whole number (halves to even), nothing when it is no number.
    static std::optional<double> leeCantidad(const QString &texto);

protected:
    void onLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cCodDpto_Change();
    void lMoneda_Change(int indice);
    // Lights box `indice` alone (none for -1).
    void marcaCaja(int indice);

    int m_marcada = -1;
};

} // namespace kuz::closing
