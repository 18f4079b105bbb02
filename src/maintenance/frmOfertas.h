/*
 * Declares the offers window, whose public controls and click methods work on one record set,
 * Data1, and one edit state, m_ficha. The click methods open, save or cancel an edit, while the
 * private consulta and muestraFila bring the rows from the database to the card.
 */
#pragma once

#include "platform/forms/BoundGrid.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/RecordSet.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QSqlRecord>

namespace kuz::maintenance {

// A forward declaration is enough, since the class only holds a pointer and hands out a reference.
class VentanaMantenimiento;

// "Mantenimiento de Ofertas": the offers (TiposOfertas) a department can put in force, each a
// discount percentage with a description, a free text and two kind flags.
class frmOfertas : public platform::Form
{
    Q_OBJECT
public:
    frmOfertas();

    static void muestraModal(QWidget *llamador = nullptr);

    platform::RecordSet *Data1;
    QFrame *cGrid;
    platform::BoundGrid *dxDBGrid1;
    platform::TouchButton *bArribaM;
    platform::TouchButton *bAbajoM;
    QGroupBox *Frame1; // "Acciones"
    platform::TouchButton *bAlta;
    platform::TouchButton *bModificar;
    platform::TouchButton *bEliminar;
    platform::TouchButton *bCerrar;
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;
    QFrame *cFicha;
    platform::Label *cModo;
    // Shows the code only; it stays disabled in new offers as well as in changes.
    platform::TextField *cCódigo;
    platform::TouchButton *bNum;
    platform::TextField *cDescripción;
    platform::TouchButton *bAlfa;
    QPlainTextEdit *ListOferta;
    platform::TextField *txtValorDto;
    platform::TouchButton *btnValorOferta;
    QCheckBox *EsDescuento;
    QCheckBox *EsSuplemento;

    VentanaMantenimiento &ficha() { return *m_ficha; }

    void bAlta_Click();
    void bModificar_Click();
    void bAceptar_Click();
    void bCancelar_Click();
    void bEliminar_Click();

protected:
    void onLoad() override;

private:
    void consulta();
    void muestraFila();

    // Set in the constructor, once the controls it manages exist; ficha() must not be used before
    // that.
    VentanaMantenimiento *m_ficha;
};

} // namespace kuz::maintenance
