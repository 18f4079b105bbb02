#pragma once

#include "maintenance/VentanaMantenimiento.h"
#include "platform/forms/BoundGrid.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/RecordSet.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>

namespace kuz::maintenance {

// "Mantenimiento de Platos": the stock articles of one stock family at a time, each with its
// code within the family, description, unit and cost price. Without a stock family it tells so
// and closes. The family's code box only shows the listed family, so the list and a save always
// name the same one; no article is ever deleted.
class frmArti : public platform::Form
{
    Q_OBJECT
public:
    frmArti();

    static void muestraModal(platform::Form *llamador = nullptr);

    QFrame *cGrid;
    QComboBox *CmbFamilias;
    platform::TextField *txtCodFamilia;
    platform::RecordSet *Data1;
    platform::BoundGrid *dxDBGrid2;
    platform::TouchButton *bArribaM;
    platform::TouchButton *bAbajoM;
    platform::TouchButton *bOrdena;
    platform::TouchButton *bOrdenNum;
    platform::TextField *cCódigo;
    platform::TextField *cDescripción;
    QComboBox *CmbUnidadM;
    platform::TextField *cCoste;
    platform::TouchButton *bNum;
    platform::TouchButton *bAlfa;
    QGroupBox *fAcciones;
    platform::TouchButton *bAlta;
    platform::TouchButton *bEliminar;
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;
    platform::TouchButton *bModificar;
    platform::TouchButton *bBuscar;
    platform::TouchButton *bCerrar;

    VentanaMantenimiento &ficha() { return *m_ficha; }

    // The family chosen in the selector by its description.
    void CmbFamilias_Click();
    void bAlta_Click();
    void bModificar_Click();
    void bAceptar_Click();
    void bCancelar_Click();

protected:
    void onLoad() override;
    void onActivate() override;

private:
    // The first family's articles; false (told) when there is no family.
    bool CargaArticulosAlmacen();
    void cargaArticulos(int familia);
    void aplicaVacio();
    void muestraFila();
    void limpia();

    VentanaMantenimiento *m_ficha = nullptr;
};

} // namespace kuz::maintenance
