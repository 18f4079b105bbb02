#pragma once

#include "platform/forms/BoundGrid.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/RecordSet.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>

namespace kuz::maintenance {

class VentanaMantenimiento;

// "Entrada / Salida Inventario": a department's stock movements of one day, one row per
// article with the day's quantity in and out and their cost at the article's cost price. The
// family and article are chosen by description, by code or through the search panel.
class frmEntSal : public platform::Form
{
    Q_OBJECT
public:
    frmEntSal();

    static void muestraModal(platform::Form *llamador = nullptr);

    platform::Label *cCodDpto;
    platform::Label *cDpto;
    platform::TouchButton *bDpto;
    QDateEdit *cFecha;
    QComboBox *CmbFamilias;
    platform::TextField *txtCodFamilia;
    QComboBox *CmbPlatos;
    platform::TextField *txtCodPlato;
    QComboBox *CmbUnidadM;
    platform::TextField *txtCantEntrada;
    platform::TouchButton *bNum;
    platform::TouchButton *btnEntrada;
    platform::RecordSet *Data2;
    platform::BoundGrid *dxDBGrid2;
    platform::TextField *txtCantSalida;
    platform::TouchButton *btnNum2;
    platform::TouchButton *BtnSalida;
    platform::TouchButton *bBaja;
    platform::TouchButton *bBuscar;
    platform::TouchButton *bCerrar;
    QFrame *frBusca;
    platform::TextField *cBusca;
    platform::RecordSet *Data1;
    platform::BoundGrid *dxDBGrid1;
    platform::TouchButton *bAceptar2;
    platform::TouchButton *bCancelar2;

    void btnEntrada_Click();
    void BtnSalida_Click();
    void bBaja_Click();
    void bDpto_Click();
    void bAceptar2_Click();

protected:
    void onLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cargaMovimientos();
    void CargaPlatosFamilia(int familia);
    void familiaPorDescripcion();
    void familiaPorCodigo();
    void platoPorDescripcion();
    void platoPorCodigo();
    void buscaArticulos();
    void faltanDatos();
    int departamento() const;

    VentanaMantenimiento *m_teclados;
    platform::Rows m_familias;
    platform::Rows m_platos; // the chosen family's articles
};

} // namespace kuz::maintenance
