#pragma once

#include "charging/PreFactura.h"
#include "dialogs/BotonesPaginados.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "printing/bill/MaquetaCuenta.h"

#include <QGroupBox>
#include <QIcon>
#include <QString>

#include <functional>

namespace kuz::charging {

// What the pre-invoice needs of the sales screen: its department and table, the line
// current in its lines grid, and the screen's own steps of a bill.
struct VentaPreFac
{
    int dpto = 0; // the department on screen
    QString mesa; // the table on screen; empty for none
    bool hayLineas = false; // the table has open lines
    // The current line of the lines grid: its table, department, numbers and state. Without
    // one, nothing is numbered, released or counted.
    bool hayLinea = false;
    QString mesaLinea;
    int dptoLinea = 0;
    NumerosMesa numeros;
    QString edoLinea;
    bool lNif = false; // the bill header's tax-number flag; set, never cleared here
    std::function<void()> activaTimerTarifas;
    std::function<void()> ofreceClub; // the club discount prompt
    // Prints the table in a layout; the layout may set the tax-number flag.
    std::function<void(const printing::bill::EleccionCuenta &, bool &lNif)> imprime;
};

// "Selección forma de Pago": turns the table on the sales screen into a pre-invoice numbered by
// the chosen payment method's kind and prints its bill, or hands the table's numbers back
// ("Anular Factura"). Built for each opening over `venta`, which it updates (lNif).
class FrmPreFac : public platform::Form
{
    Q_OBJECT
public:
    static constexpr int kBotones = 12;

    explicit FrmPreFac(VentaPreFac &venta);

    // Opens the dialog modally over `venta`; without payment methods it has told so and does
    // not open.
    static void abre(VentaPreFac &venta);

    QGroupBox *Frame1; // "SELECCION"
    QGroupBox *Frame2; // "Forma de Pago"
    QGroupBox *Frame3; // "Acciones"
    platform::Label *lTipo;
    platform::ControlArray<platform::TouchButton> bPago;
    platform::TouchButton *bEliminar;
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;

    // 0 every method of the department, 1 cash and card, 2 room charge, 3 invitation.
    int TipoPagos = 0;
    int codFormaPago() const { return m_codFormaPago; }

    // The load: the methods offered, by the current line's numbers. False when there are none
    // (told in a box).
    bool carga();
    bool CargaFormasPago(int tipoPagos);

    void bPago_Click(int i);
    void bAceptar_Click();
    void bEliminar_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The accept's print, once the table is numbered: false when it stopped with the dialog
    // left open.
    bool imprime();
    void ajustaVentana();
    void ajustaControles();

    VentaPreFac &m_venta;
    dialogs::BotonesPaginados m_paginas { kBotones };
    QIcon m_imagen; // the picture holder the keys take their pictures through
    int m_codFormaPago = 0;
    bool m_disenoGuardado = false;
};

} // namespace kuz::charging
