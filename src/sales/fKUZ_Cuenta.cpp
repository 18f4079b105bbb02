// The sales screen's bill key: the bill of the table in use, before it is charged.
#include "sales/fKUZ.h"

#include "charging/FrmPreFac.h"
#include "customers/frmClub.h"
#include "data/tira/Totales.h"
#include "platform/forms/Modal.h"
#include "printing/ImpresorasDpto.h"
#include "sales/BotonCuenta.h"
#include "sales/dialogs/frmDiv.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <algorithm>
#include <cmath>

namespace kuz::sales {

using namespace platform;

namespace {

// What the bill key needs of the screen.
ContextoCuenta contextoCuenta(fKUZ &v)
{
    ContextoCuenta c;
    c.dpto = v.cCodDpto->caption().trimmed().toInt();
    c.mesa = v.cMesa->caption();
    c.camarero = v.cCamarero->caption().trimmed().toInt();
    c.turno = v.cTurno->caption();
    c.comensales
        = v.cComensales->caption().isEmpty() ? 1 : v.cComensales->caption().trimmed().toInt();
    c.total = data::totalDeTexto(v.lTotal->text());
    c.hayLineas = !v.Data3->isEmpty();
    // The copy count is kept on the table of the grid's current line; with none, on the table
    // in use.
    if (v.Data1->currentRow() >= 0) {
        c.mesaLinea = v.Data1->value(QStringLiteral("Mesa")).toString();
        c.dptoLinea = v.Data1->value(QStringLiteral("Departamento")).toInt();
        c.edoLinea = v.Data1->value(QStringLiteral("Edo")).toString().trimmed();
    } else {
        c.mesaLinea = c.mesa;
        c.dptoLinea = c.dpto;
    }
    if (v.Data3->currentRow() >= 0)
        c.idLinea = v.Data3->value(QStringLiteral("ID")).toLongLong();
    c.lNif = v.lNif;
    c.cDatosCliente = v.cDatosCliente;
    c.venta.segundaImpresora = v.SSImp2->value();
    c.venta.noImpresion = v.btnNoImpresion->value();
    c.venta.total = c.total;
    c.venta.bTarifa = { v.bTarifa(0)->value(), v.bTarifa(1)->value(), v.bTarifa(2)->value() };
    c.venta.idClienteTicket = terminal::nIdClienteTicket;
    c.activaTimerTarifas = [&v] { v.TimerTarifas->setEnabled(true); };
    c.refrescaMesas = [&v] { v.LeeMesas(); };
    c.refrescaLineas = [&v] { v.RefrescaLineas(); };
    c.enviaCocina = [&v] { v.bCocina_Click(); };
    return c;
}

} // namespace

void fKUZ::bImprimir_Click()
{
    // With no table nothing prints; the press still ends as a bill does.
    avisaSinMesa();
    ContextoCuenta c = contextoCuenta(*this);
    const FinCuenta fin = ImprimeCuentaMesa(c);
    if (fin == FinCuenta::Bloqueada)
        return;
    lNif = c.lNif;
    cDatosCliente = c.cDatosCliente;
}

void fKUZ::bPreFactura_Click()
{
    ContextoCuenta c = contextoCuenta(*this);
    charging::VentaPreFac venta;
    venta.dpto = c.dpto;
    venta.mesa = c.mesa;
    venta.hayLineas = c.hayLineas;
    venta.hayLinea = Data1->currentRow() >= 0;
    if (venta.hayLinea) {
        venta.mesaLinea = c.mesaLinea;
        venta.dptoLinea = c.dptoLinea;
        venta.edoLinea = c.edoLinea;
        venta.numeros = { Data1->value(QStringLiteral("N_Tiquet")).toInt(),
            Data1->value(QStringLiteral("Albaran")).toInt(),
            Data1->value(QStringLiteral("TicketInvitacion")).toInt() };
    }
    venta.lNif = lNif;
    venta.activaTimerTarifas = c.activaTimerTarifas;
    venta.ofreceClub = [&c] {
        customers::frmClub::muestra({ c.dpto, c.mesa, c.comensales, c.total });
    };
    venta.imprime = [&c](const EleccionCuenta &e, bool &nif) {
        c.lNif = nif;
        (void)ImprimeMaquetaCuenta(c, e);
        nif = c.lNif;
    };
    charging::FrmPreFac::abre(venta);
    lNif = venta.lNif;
    // The table's state and numbers as the dialog left them.
    LeeMesas();
}

void fKUZ::ActualizaPreFactura()
{
    const bool visible = terminal::activo(terminal::Param.PreFactura);
    bPreFactura->setVisible(visible);
    bPreFactura->setEnabled(!cMesa->caption().isEmpty() && !Data3->isEmpty());
    if (!visible)
        return;
    // The new-table key gives up the second half of its wide place: the key sits in the
    // column of the kitchen key, on the new-table key's row, at the screen's present scale.
    bNuevaMesa->resize(bCocina->width(), bNuevaMesa->height());
    bPreFactura->setGeometry(bNuevaMesa->x() + bCocina->x() - bImprimir->x(), bNuevaMesa->y(),
        bCocina->width(), bNuevaMesa->height());
}

void fKUZ::colocaConmutadores()
{
    const QWidget *conmutadores[] = { SSDptoProduc, SSDesactivaPersona, btnNoImpresion };
    bool alguno = false;
    for (const QWidget *c : conmutadores)
        alguno = alguno || !c->isHidden();
    // The row above the small keys, at the present scale; the lines end above it.
    const int paso = bArriba->y() - bCajon->y();
    const int fila = alguno ? bCajon->y() - paso : bCajon->y();
    for (QWidget *c : { static_cast<QWidget *>(SSDptoProduc),
             static_cast<QWidget *>(SSDesactivaPersona), static_cast<QWidget *>(btnNoImpresion) })
        c->setGeometry(c->x(), alguno ? fila : bArriba->y(), c->width(),
            alguno ? bCajon->height() : bArriba->height());
    const int pie = frMesa->y() + fila - int(std::lround(twips(15) * hActual));
    dxDBGrid1->resize(dxDBGrid1->width(), std::max(0, pie - dxDBGrid1->y()));
}

void fKUZ::bDivide_Click()
{
    if (!avisaSinMesa())
        return;
    frmDiv division;
    division.frm = this;
    Modal::run(division);
}

void fKUZ::bFactura_Click()
{
    ContextoCuenta c = contextoCuenta(*this);
    FacturaMesa([&](int slot) { ImprimeFacturaMesa(c, slot); });
    lNif = c.lNif;
}

void fKUZ::bCajon_Click()
{
    AbreCajonVentas(cCodDpto->caption().trimmed().toInt(), cCamarero->caption().trimmed().toInt());
}

void fKUZ::bImpDpto_Click()
{
    const int dpto = cCodDpto->caption().trimmed().toInt();
    const auto impresora = [dpto](int selector) {
        auto r = printing::DevuelveImpresoraDpto(dpto, selector);
        return r.ok() ? *r : QString();
    };
    txtImpresora1->setText(impresora(1));
    txtImpresora2->setText(impresora(13));
    fImpresora2Dpto->show();
    fImpresora2Dpto->raise();
}

} // namespace kuz::sales
