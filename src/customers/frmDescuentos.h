#pragma once

#include "customers/DescuentosTicket.h"
#include "platform/core/Importe.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QComboBox>
#include <QGroupBox>

#include <vector>

namespace kuz::charging {
class frmCob2;
}

// "Descuentos en Ticket": a ticket discount chosen from the catalogue by sales segment, for the
// charging dialog's discount box or the table dialog's.
namespace kuz::customers {

// The members the table dialog ("frmMesa") offers this dialog; that dialog derives from it
// beside its form.
class MiembrosDescuentoMesa
{
public:
    virtual ~MiembrosDescuentoMesa() = default;
    int TipoDtoPersonal = 0;
    QString TipoCodSegmento;
    platform::Label *lComida = nullptr; // food and drink percentages of a club discount
    platform::Label *lBebida = nullptr;
    QWidget *bClub = nullptr; // "Dto Socio"
    QWidget *bDtoMP = nullptr; // "Dto Pension"
};

// The caller sets frm (the charging dialog or the table dialog), oControl1 (its discount box),
// the dialog's cDto (its current discount text) and the caption, then shows it modally. Each
// opening is a new instance.
class frmDescuentos : public platform::Form
{
    Q_OBJECT
public:
    frmDescuentos();

    QGroupBox *Frame1; // "Segmento Venta"
    QComboBox *CmbSegmentos;
    platform::Label *SegmentoActivo;
    QGroupBox *Frame2; // "Tipo Descuento"
    QComboBox *cmbAuto;
    platform::Label *DescuentoActivo;
    platform::TextField *cDtoManual;
    platform::Label *lbDto; // "%"
    platform::TouchButton *bNum;
    platform::TextField *cDto;
    platform::TextField *txtCodSegmentoVenta; // hidden: the current segment code
    platform::TextField *txtCodDto; // hidden: the current discount code
    platform::TouchButton *Command1;
    QGroupBox *Frame3; // "Acciones"
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;

    // The current percentage.
    platform::Importe porcentaje() const { return m_porcentaje; }

    // A pick in the segment list.
    void CmbSegmentos_Click(const QString &texto);
    // A pick in the discount list (`pick`) or a change of its text.
    void cmbAuto_Change(const QString &texto, bool pick);
    void bNum_Click();
    void Command1_Click();
    void bAceptar_Click();

protected:
    void onLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cargaDescuentos(int segmento);
    void muestraManual(bool visible);
    int segmento() const;
    int codigo() const;
    QString textoPorcentaje() const;
    // The current segment's discounts read afresh, and the one of the current code among them.
    bool leeDescuentos(std::vector<DescuentoTicket> &filas);
    const DescuentoTicket *actual(const std::vector<DescuentoTicket> &filas) const;
    void aceptaCobro(charging::frmCob2 &cobro);
    void aceptaMesa(MiembrosDescuentoMesa &mesa);

    std::vector<SegmentoVenta> m_segmentos;
    std::vector<DescuentoTicket> m_descuentos; // the current segment's
    platform::Importe m_porcentaje;
};

// Installs the dialog behind the name "frmDescuentos" that its callers open.
void registraDescuentos();

} // namespace kuz::customers
