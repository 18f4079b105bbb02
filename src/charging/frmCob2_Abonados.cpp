// The subscriber card and the gift cheque of the charging window.
#include "charging/frmCob2.h"

#include "charging/Abonados.h"
#include "common/Numeros.h"
#include "dialogs/Avisos.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <utility>

namespace kuz::charging {

void frmCob2::TarjAbonado_Click()
{
    if (teclado(TarjAbonado, QStringLiteral("Introduce Tarj. Abonado")))
        desglose.tarjetaAbonado = TarjAbonado->text().trimmed();
}

void frmCob2::bAbonados_Click()
{
    if (abreDialogo(QStringLiteral("frmAbonados"), TarjAbonado))
        desglose.tarjetaAbonado = TarjAbonado->text().trimmed();
    // The balance the dialog redeemed is in the charge state: a row, the promotion, the total.
    muestra();
}

void frmCob2::txtCodCheque_Click()
{
    if (tecladoTexto(txtCodCheque))
        desglose.codigoCheque = txtCodCheque->text().trimmed();
}

void frmCob2::Command1_Click()
{
    desglose.codigoCheque = txtCodCheque->text().trimmed();
    frCheque->hide();
}

void frmCob2::ponGanchosCobro(data::GanchosCierre &g)
{
    m_menuGratis = false;
    ponGanchosCajon(g);
    // The credits the promotion took are marked whatever the card box says now.
    g.valoresTiquet = MarcaCargosAbonadoUsados(g.valoresTiquet);
    if (!terminal::activo(terminal::Param.lTarjetaAbonado))
        return;
    bool ok = false;
    const int id = desglose.tarjetaAbonado.trimmed().toInt(&ok);
    if (!ok || id == 0)
        return;
    // The notice waits for the commit: the department's numbering waits on this close.
    g.valoresTiquet = GanchoAbonado(
        id, desglose.dtoPromo, [this] { m_menuGratis = true; }, g.valoresTiquet);
}

void frmCob2::muestraAvisosTrasCierre()
{
    if (std::exchange(m_menuGratis, false))
        common::MuestraAviso(
            QStringLiteral("¡Tiene un Menú gratis!"), QStringLiteral("Descuento Abonados"), {});
}

} // namespace kuz::charging
