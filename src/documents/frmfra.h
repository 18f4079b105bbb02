#pragma once

#include "documents/FacturasDia.h"
#include "documents/TablasFormaPago.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QProgressBar>

namespace kuz::documents {

// "Listado de Facturas": the invoice listing of one business day, Z and department (or all),
// tickets or delivery notes, by totals or in detail, on screen or a printer. Nothing of the
// menus opens it: it is opened by name ("frmfra", dialogs::AbreDialogo).
class frmfra : public platform::Form
{
    Q_OBJECT
public:
    frmfra();

    // Installs the window under its name for AbreDialogo.
    static void registra();

    platform::Label *Label1;
    platform::TextField *cFecha;
    QCalendarWidget *Calendar1;
    platform::Label *Label2;
    platform::TextField *cZ;
    platform::Label *Label4;
    platform::Label *Label5;
    platform::Label *cCodDpto;
    platform::Label *cDpto;
    QCheckBox *cAlbaran;
    QCheckBox *cDetalle;
    platform::Label *Label6;
    platform::Label *cImp;
    QCheckBox *cImpPredeterminada;
    platform::TouchButton *Command7;
    platform::TouchButton *bImprimir;
    platform::TouchButton *Command1;
    QProgressBar *ProgressBar1;
    platform::Label *Label3;

    // The payment-method tables of a run by totals.
    void SumaSubtotal(const QString &cPago, platform::Importe nImporte);
    void BorraSubtotales();
    // The descriptions of the chosen department's methods (the terminal's when none is).
    void LlenaArrays();
    const TablasFormaPago &tablas() const { return m_tablas; }

    void ImprimeTotales();
    void ImprimeDetalle();

    void cFecha_Click();
    void Calendar1_Click(const QDate &fecha);
    void cCodDpto_Click();
    void cDpto_Click();
    void Command7_Click();
    void bImprimir_Click();
    void Command1_Click();

protected:
    void onLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The date, the run's day, or nothing after "Es obligatorio especificar la fecha...".
    std::optional<QDate> fecha();
    // Runs a listing with the window's selection; a blank destination becomes the screen.
    void ejecuta(const QDate &dia, bool detalle);

    TablasFormaPago m_tablas;
};

} // namespace kuz::documents
