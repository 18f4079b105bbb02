#pragma once

#include "data/parametros/FilasParametros.h"
#include "platform/forms/BoundGrid.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/RecordSet.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>

namespace kuz::maintenance {

class VentanaMantenimiento;

// "Parámetros Generales": this terminal's rows of Parametros_KUZ, listed, searched, added and
// changed row by row (names are free text: the window imposes no key and deletes nothing). A
// secret key's value shows hidden and is stored sealed. Closing the window loads every
// parameter of the terminal again, so what was saved takes effect at once.
class frmIni : public platform::Form
{
    Q_OBJECT
public:
    frmIni();

    platform::RecordSet *Data1;
    platform::BoundGrid *dxDBGrid2;
    QCheckBox *Check1;
    platform::Label *lBusca;
    platform::TextField *cBusca;
    platform::TouchButton *bAlfa;
    QGroupBox *fInfo;
    platform::TextField *Text1;

    QFrame *frModi;
    platform::Label *cModo;
    platform::Label *lParametro, *lValor, *lInfo;
    platform::TextField *txtParametro, *txtValor, *txtInfo;
    platform::TouchButton *Command1, *Command2, *Command4;

    platform::TouchButton *bAlta, *bModificar, *bCerrar;

    bool lAlta = false;
    bool lModificacion = false;

    void Check1_Click();
    void cBusca_Change();
    void bAlta_Click();
    void bModificar_Click();
    void Command1_Click();
    void Command2_Click();
    void done(int r) override;

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void consulta(data::FiltroParametros filtro, const QString &busca = {});
    void relee();
    void muestraFila();
    void teclado(QWidget *destino);

    data::ConsultaSql m_consulta;
    // The keyboard and the guard of a change against another terminal's.
    VentanaMantenimiento *m_ficha = nullptr;
};

} // namespace kuz::maintenance
