// The sales screen's kitchen key: the table in use to the kitchen, then the screen leaves it.
#include "sales/fKUZ.h"

#include "printing/ColaComandas.h"
#include "printing/cocina/EnvioCocina.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QLabel>

namespace kuz::sales {

using namespace platform;

// The form is read afresh from the captions on each call, so it describes the table as the screen
// shows it at the press. It has to be taken before dejaMesa runs.
printing::ContextoComanda fKUZ::contextoComanda() const
{
    printing::ContextoComanda c;
    c.dpto = cCodDpto->caption().trimmed().toInt();
    c.departamento = cDpto->caption();
    c.mesa = cMesa->caption();
    c.camarero = cCamarero->caption();
    c.comensales = cComensales->caption();
    // Without a current grid row there is no customer name to read, and cliente keeps its default.
    if (Data1->currentRow() >= 0)
        c.cliente = Data1->value(QStringLiteral("Nombre")).toString();
    c.porPersona = terminal::lPreguntaPosicionPlato;
    return c;
}

void fKUZ::bCocina_Click()
{
    const printing::ResultadoComanda r = printing::EnviaComandaCocina(contextoComanda());
    // Either flag makes the screen leave the table. With neither set, the table, waiter and order
    // buttons stay as they were.
    if (r.enviada || r.dejaMesa) {
        dejaMesa();
        if (r.liberaCamarero) {
            cCamarero->setCaption(QString());
            cCamareroNombre->setCaption(QString());
        }
        RefrescaLineas();
        // ubound is the last index, so the loop includes it: the first order button goes on and
        // the others go off.
        for (int i = 0; i <= bOrden.ubound(); ++i)
            bOrden(i)->setValue(i == 0);
        if (terminal::Param.NoDejarActivadoBtnTarifas != 0) {
            bTarifa(1)->setValue(false);
            bTarifa(2)->setValue(false);
        }
    }
    muestraComandasPendientes();
}

void fKUZ::muestraComandasPendientes()
{
    const auto n = printing::ComandasPendientes();
    // A count that cannot be read leaves the panel with its previous text.
    if (!n.ok()) {
        qWarning("Cola de comandas: %s", qPrintable(n.error()));
        return;
    }
    // Wide enough for its sentence while it shows one, in red: the kitchen is missing orders.
    QLabel *panel = StatusBar1->panel(kPanelComandas);
    const bool hay = *n > 0;
    panel->setStyleSheet(hay ? QStringLiteral("color: #c00000; font-weight: bold;") : QString());
    StatusBar1->setTexto(kPanelComandas,
        hay ? QStringLiteral("Comandas pendientes: ") + QString::number(*n) : QString());
}

} // namespace kuz::sales
