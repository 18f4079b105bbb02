#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QCheckBox>
#include <QString>

// The club discount offered just before a table's bill prints: one cover's share of the food,
// net of VAT, written on every line of the table with payment slot 0 preset, so that the bill
// printed next shows it.
namespace kuz::customers {

// The table the prompt works on, as its opener shows it.
struct MesaClub
{
    int departamento = 0;
    QString mesa;
    int comensales = 0;
    platform::Importe total; // VAT included, as the opener shows it
};

// A table as the sales screen would show it, from its open lines alone: the covers of its last
// line and the sum of units times price (for a handheld's table, which no screen shows).
platform::Result<MesaClub> MesaClubDeLineas(int departamento, const QString &mesa);

// The food of the table's open lines net of VAT: each line's units times price, over the VAT
// figure when it is above 1 (prices with VAT), times the product's food share.
platform::Result<platform::Importe> BaseComidaClub(int departamento, const QString &mesa);

class frmClub : public platform::Form
{
    Q_OBJECT
public:
    frmClub();

    MesaClub mesaClub; // set by the opener before showing

    platform::TouchButton *bClub; // "Aplicar Descuento Quibar"
    QCheckBox *lTavon; // "Descuento Club": ticked while the discount is applied
    platform::TouchButton *bCancelar;
    platform::TouchButton *bAceptar; // hidden; the Escape key's button
    platform::Label *cDtoClub; // hidden; the amount at full precision

    // Applies the discount, or takes it off when lTavon is ticked, writes it and closes.
    void bClub_Click();
    // Writes the current amount and closes.
    void bAceptar_Click();

    // The prompt over the table `m`, shown modally.
    static void muestra(const MesaClub &m);
    // The same over a table no screen shows (a handheld's), taken from its lines.
    static void muestraMesa(int departamento, const QString &mesa);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void escribe();

    platform::Importe m_dtoClub;
};

} // namespace kuz::customers
