#pragma once

#include "platform/forms/BoundGrid.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/RecordSet.h"
#include "sales/transfer/TraspasaUnidades.h"

namespace kuz::sales {

class fKUZ;

// Dishes moved between two open tables of the sales screen's department: the sales screen's
// table on the left, the destination typed or picked on the right, units moved either way,
// and the destination's bill or charge from here.
class frmTrp : public platform::Form
{
    Q_OBJECT
public:
    frmTrp();

    platform::RecordSet *Data1; // origin lines
    platform::BoundGrid *dxDBGrid1;
    platform::RecordSet *Data2; // destination lines
    platform::BoundGrid *dxDBGrid2;
    platform::Label *Label1; // "Mesa:"
    platform::TextField *nMesa;
    platform::Label *Label2; // "Cant.:"
    platform::TextField *nCant;
    platform::Label *lDpto;
    platform::Label *cCodDpto;
    platform::Label *cDepartamento;
    platform::Label *lDpto2;
    platform::Label *cCodDpto2;
    platform::Label *cDepartamento2;
    platform::Label *Label3; // "Total:" of each side
    platform::Label *Label4;
    platform::TextField *lTotalO;
    platform::TextField *lTotalD;
    platform::TouchButton *bArriba;
    platform::TouchButton *bAbajo;
    platform::TouchButton *Command4;
    platform::TouchButton *Command3;
    platform::TouchButton *bNum;
    platform::TouchButton *bNum2;
    platform::TouchButton *Command2; // forward
    platform::TouchButton *Command1; // back
    platform::TouchButton *bImprimir;
    platform::TouchButton *bCobro;
    platform::TouchButton *bSalir;

    // Both lists read again from the database.
    void ActualizaMesas();
    // The table of the origin list's current line numbered 1, 2, 3 .. again, by the lines the
    // database holds (a line another terminal booked counts, none takes a number twice).
    platform::Status ActualizaSecuencias();
    // Every line of table `mesa` of the sales screen's department billed as ticket `nTiquet`.
    platform::Status TraspasoNumTicket(const QString &mesa, int nTiquet);
    void nMesa_Click();
    void nCant_Click();
    void bNum_Click();
    void bNum2_Click();
    void Command2_Click();
    void Command1_Click();
    void TraspasaUnidades(SentidoTraspaso sentido);
    // The destination's bill.
    void bImprimir_Click();
    // The destination becomes the sales screen's table and is charged there.
    void bCobro_Click();

protected:
    void onLoad() override;
    void onActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    fKUZ *ventas() const;
    int departamento() const;
    QString origen() const;
    void ActualizaTotales();
    void teclado(platform::TextField *destino, const QString &pregunta);
    void departamentos(platform::Label *destino);
    void ajusta();

    QString m_origen; // the sales screen's table when the window opened
};

} // namespace kuz::sales
