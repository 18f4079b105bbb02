#pragma once

#include "closing/TotalesDia.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QGroupBox>
#include <QString>

namespace kuz::closing {

// "Totales del Día": the day's amount of each payment method of the closing's department,
// asked by the X/Z closing before its report and kept in TotalDia for the business date.
// `Cancelado` tells the closing whether the person gave up.
class frmZelt : public platform::Form
{
    Q_OBJECT
public:
    frmZelt();

    bool Cancelado = false;
    // The X/Z window's department label as the closing shows it: empty for all departments.
    QString cCodDpto;

    QGroupBox *Frame1; // "Forma de Pago"
    QGroupBox *Frame2; // "Acciones"
    platform::ControlArray<platform::TouchButton> bPago;
    platform::ControlArray<platform::TextField> tCobro;
    platform::TouchButton *Command1; // "Calculadora"
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;

    // Captions the keys of the department's payment methods; false (told) when it has none.
    bool CargaFormasPagoDia();
    void bPago_Click(int indice);
    void Command1_Click();
    void bAceptar_Click();
    void bCancelar_Click();

protected:
    void onLoad() override;
    void onActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int departamento() const { return cCodDpto.trimmed().toInt(); }
    bool m_primeraVez = true;
};

// A fresh window for the X/Z window's department label `codigoDpto`, shown over `llamador`:
// true when the person gave up (the closing stops there).
bool PideTotalesDia(const QString &codigoDpto, QWidget *llamador = nullptr);

} // namespace kuz::closing
