#pragma once

#include "platform/core/Result.h"
#include "platform/db/Db.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QGroupBox>
#include <QString>

namespace kuz::sales {

// One line of a table moved onto another table, as the waiter saw both when accepting.
struct TraspasoLinea
{
    int dptoOrigen = 0;
    QString mesaOrigen;
    qint64 idLinea = 0; // the line chosen, by its ID: numbers change under other terminals
    int dptoDestino = 0;
    QString mesaDestino;
    QString estadoDestino; // the destination's state as the dialog showed it
};

enum class FinTraspasoLinea {
    Movida, // the line is now the destination's line `secuencia`
    EstadoCambiado, // the destination is no longer in the state shown; it is in `estado`
    LineaAusente, // the line is no longer on the origin table
};

struct ResultadoTraspasoLinea
{
    FinTraspasoLinea fin = FinTraspasoLinea::Movida;
    QString estado;
    int secuencia = 0;
};

// Moves the line in one transaction of its own: both tables held, the destination's state read
// again, the line rewritten onto the destination after its last line (taking its covers, room
// and, when it is billed, its bill), the origin numbered again from 1. A line that opens a table
// brings no covers, unless it was its table's last: a party is counted once. Anything but Movida,
// and a failure, leave both tables as they were.
platform::Result<ResultadoTraspasoLinea> TraspasaLinea(platform::Db &db, const TraspasoLinea &t);

// The line transfer dialog over the sales screen: the sales screen's current line goes to the
// destination table chosen here. The opener sets cCodDpto2 and cDepartamento2 and unloads it
// once it has closed, so that every opening starts with an empty destination.
class frmTrLin : public platform::Form
{
    Q_OBJECT
public:
    frmTrLin();

    QGroupBox *Frame1; // "Mesa de Destino"
    QGroupBox *Frame2; // "Acciones"
    platform::Label *lCódigo;
    platform::TextField *cMesa2;
    platform::Label *lDpto;
    platform::Label *cCodDpto2;
    platform::Label *cDepartamento2;
    platform::Label *lEstado;
    platform::Label *cEdo2;
    platform::TouchButton *bNum;
    platform::TouchButton *bNum2;
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;

    void bNum_Click();
    void bNum2_Click();
    void cCodDpto2_Change();
    void cMesa2_Change();
    void bAceptar_Click();

protected:
    void onActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refrescaEstado();
};

} // namespace kuz::sales
