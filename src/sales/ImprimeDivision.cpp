#include "sales/ImprimeDivision.h"

#include "charging/CobroPreticketAntiguo.h"
#include "charging/DivisionCuenta.h"
#include "common/Avisos.h"
#include "customers/frmClub.h"
#include "data/lookups/Departamentos.h"
#include "data/tira/Totales.h"
#include "platform/printing/RawPrinter.h"
#include "printing/ComprobacionImpresora.h"
#include "printing/ImpresorasDpto.h"
#include "printing/PerfilImpresora.h"
#include "printing/bill/DivisionLaser.h"
#include "printing/bill/ImprimePreticket.h"
#include "printing/bill/PreticketAntiguo.h"
#include "printing/bill/PreticketComprimido.h"
#include "printing/bill/PreticketSoloPago.h"
#include "printing/bill/ReciboTexto.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

namespace kuz::sales {

using namespace platform;

namespace {

void avisaFallo(const QString &error)
{
    common::MuestraAviso(
        QStringLiteral("No se ha podido imprimir la división de la cuenta: ") + error,
        QStringLiteral("Error"), QStringLiteral("Falso"));
}

void argumentosBill(printing::bill::Preticket &p, const ArgumentosDivision &a)
{
    p.nDpto = a.dpto;
    p.cCodMesa = a.mesa;
    p.nCodCamarero = a.camarero;
    p.lImprimeNif = a.lNif;
    p.lRollo = a.flag;
    p.llamador = printing::bill::Llamador::Ventas;
    p.venta = a.venta;
    p.venta.codDpto = a.dpto;
    p.refrescaMesas = a.refrescaMesas;
}

// Every layout the split print chooses prints.
class Instaladas final : public MaquetasDivision
{
public:
    bool disponible(MaquetaCuenta m) const override
    {
        return m == MaquetaCuenta::PreticketAntiguo || m == MaquetaCuenta::PreTicket
            || m == MaquetaCuenta::Estandar || m == MaquetaCuenta::SoloPago
            || m == MaquetaCuenta::Division || m == MaquetaCuenta::DivisionLaser;
    }
    void frmClub(const ContextoDivision &c) override
    {
        customers::frmClub::muestra({ c.dpto, c.mesa, c.comensales, c.venta.total });
    }
    void ImprimePreticketAntiguo(const ArgumentosDivision &a) override
    {
        printing::bill::PreticketAntiguo p;
        argumentosBill(p, a);
        charging::ValoresCobroAntiguo(p);
        if (const Status st = printing::bill::ImprimePreticketAntiguo(p); !st.ok())
            avisaFallo(common::TextoFallo(st.error()));
    }
    void ImprimePreTicket(const ArgumentosDivision &a) override
    {
        printing::bill::PreticketComprimido p;
        argumentosBill(p, a);
        // The compact bill tells its own failures.
        (void)printing::bill::ImprimePreTicket(p);
    }
    void ImprimeDivision(const ArgumentosDivision &a, Importe parte) override
    {
        printing::bill::ReciboTexto p;
        argumentosBill(p, a);
        // Printed from the split dialog, not the sales screen: the slots stay as stored.
        p.llamador = printing::bill::Llamador::Otro;
        // The receipt tells its own failures.
        (void)printing::bill::ImprimeDivision(p, parte);
    }
    void ImprimeTicketSoloPago(const ArgumentosDivision &a) override
    {
        printing::bill::PreticketSoloPago p;
        argumentosBill(p, a);
        // Printed from the split's window, not the sales screen: the slots stay as stored.
        p.llamador = printing::bill::Llamador::Otro;
        // The ticket tells its own failures.
        (void)printing::bill::ImprimeTicketSoloPago(p);
    }
    void ImprimeDivisionLaser(const ArgumentosDivision &a, Importe parte) override
    {
        printing::bill::ReciboLaser p;
        argumentosBill(p, a);
        // Printed from the split dialog, not the sales screen: the slots stay as stored.
        p.llamador = printing::bill::Llamador::Otro;
        // The page receipt tells its own failures.
        (void)printing::bill::ImprimeDivisionLaser(p, parte);
    }
    void ImprimePreticketEstandar(const ArgumentosDivision &a, bool) override
    {
        printing::bill::Preticket p;
        argumentosBill(p, a);
        // The bill tells its own failures.
        (void)printing::bill::ImprimePreticketEstandar(p);
    }
};

// The printer the profile is loaded with, the first choice that applies.
Result<QString> eligeImpresora(int dpto)
{
    if (SegundaImpresoraDelCobro())
        return printing::DevuelveImpresoraDpto(dpto, 1);
    if (terminal::activo(terminal::Param.lImpDptoAll))
        return printing::DevuelveImpresoraDpto(terminal::Param.nCodDpto, 0);
    if (terminal::activo(terminal::Param.lImpresoraPred))
        return RawPrinter::shared().defaultPrinter();
    return printing::DevuelveImpresoraDpto(dpto, 0);
}

MaquetasDivision *&maquetasEnUso()
{
    static MaquetasDivision *enUso = nullptr;
    return enUso;
}

} // namespace

MaquetasDivision &MaquetasDivisionInstaladas()
{
    static Instaladas instaladas;
    MaquetasDivision *otras = maquetasEnUso();
    return otras ? *otras : instaladas;
}

void SustituyeMaquetasDivision(MaquetasDivision *maquetas)
{
    maquetasEnUso() = maquetas;
}

int TicketsDivision(const QString &cCodigo)
{
    int n = 0;
    for (const QChar c : cCodigo) {
        if (c < u'0' || c > u'9')
            break;
        n = n * 10 + (c.unicode() - u'0');
        if (n > kMaxTicketsDivision)
            return 0;
    }
    return n;
}

EleccionDivision EligeMaquetaDivision(
    const QString &cCodigo, const QString &lLaser, bool perfil, int nImpLineas)
{
    using M = MaquetaCuenta;
    if (!perfil)
        return { terminal::activo(terminal::Param.lQuensa) ? M::PreticketAntiguo : M::Estandar,
            true, 1 };
    const bool rollo = nImpLineas <= 0;
    if (terminal::activo(terminal::Param.lQuensa))
        return { M::PreticketAntiguo, rollo, 1 };
    // The complete bill is of the whole table: on a roll each part gets its split ticket, as
    // without it, so that every guest is handed their own share.
    if (terminal::activo(terminal::Param.lTicketComp))
        return rollo ? EleccionDivision { M::Division, true, TicketsDivision(cCodigo) }
                     : EleccionDivision { M::PreTicket, false, 1 };
    if (terminal::Param.lImprimeSolopago == QLatin1String("1"))
        return { M::SoloPago, rollo, TicketsDivision(cCodigo) };
    if (rollo)
        return { M::Division, true, TicketsDivision(cCodigo) };
    // As the bill key reads it: anything but "0", a failed read's empty text too.
    if (lLaser != QLatin1String("0"))
        return { M::DivisionLaser, true, 1 };
    return { M::Estandar, false, 1 };
}

void ImprimeDivisionCargada(const ContextoDivision &c, bool perfil, MaquetasDivision &maquetas)
{
    if (perfil) {
        if (terminal::lLeeDeTemporal) {
            terminal::lCopiaPreticket = c.edoLinea != QLatin1String("Abierta");
        } else {
            if (terminal::activo(terminal::Param.lTavon))
                maquetas.frmClub(c);
            terminal::lCopiaPreticket = false;
        }
    }
    const EleccionDivision e = EligeMaquetaDivision(
        c.cCodigo, terminal::Param.lLaser, perfil, printing::Perfil.nImpLineas);
    if (!maquetas.disponible(e.maqueta)) {
        common::AvisoOpcionNoDisponible(nombreMaquetaCuenta(e.maqueta));
        return;
    }
    ArgumentosDivision a;
    a.dpto = c.dpto;
    a.lNif = terminal::activo(terminal::Param.lNif);
    a.mesa = c.mesa;
    a.camarero = c.camarero;
    a.flag = e.flag;
    a.venta = c.venta;
    a.refrescaMesas = c.refrescaMesas;
    // Each split ticket is its own part of the split that the count would make: the last takes
    // the rest of the charge. A count the split refuses ("2,5") prints the
    // part shown on every ticket.
    const std::optional<int> partes = charging::PartesDivision(c.cCodigo);
    const auto parte = [&](int i) {
        return partes ? charging::ImporteDeParte(c.cobro, *partes, i, c.moneda) : c.parte;
    };
    for (int i = 0; i < e.veces; ++i) {
        switch (e.maqueta) {
        case MaquetaCuenta::PreticketAntiguo:
            maquetas.ImprimePreticketAntiguo(a);
            break;
        case MaquetaCuenta::PreTicket:
            maquetas.ImprimePreTicket(a);
            break;
        case MaquetaCuenta::SoloPago:
            maquetas.ImprimeTicketSoloPago(a);
            break;
        case MaquetaCuenta::Division:
            maquetas.ImprimeDivision(a, parte(i + 1));
            break;
        case MaquetaCuenta::DivisionLaser:
            // One document, of the part shown.
            maquetas.ImprimeDivisionLaser(a, c.parte);
            break;
        default:
            maquetas.ImprimePreticketEstandar(a, false);
            break;
        }
    }
}

FinDivision ImprimeDivisionCuenta(const ContextoDivision &c, MaquetasDivision &maquetas)
{
    if (c.cCodigo.isEmpty())
        return FinDivision::SinImprimir;
    const auto laser = data::DptoTieneImpLaser(c.dpto);
    if (!laser.ok()) {
        avisaFallo(common::TextoFallo(laser.error()));
        return FinDivision::Fallo;
    }
    // Kept for every later reader in the process.
    terminal::Param.lLaser = *laser;
    if (!c.hayLineas)
        return FinDivision::SinImprimir;
    const auto impresora = eligeImpresora(c.dpto);
    if (!impresora.ok()) {
        avisaFallo(common::TextoFallo(impresora.error()));
        return FinDivision::Fallo;
    }
    const int dptoPerfil
        = terminal::activo(terminal::Param.lImpDptoAll) ? terminal::Param.nCodDpto : c.dpto;
    // It has told what is missing.
    if (!printing::CompruebaImpresora(c.dpto))
        return FinDivision::SinImprimir;
    const auto perfil = printing::CargaImpresora(dptoPerfil, *impresora);
    if (!perfil.ok()) {
        avisaFallo(common::TextoFallo(perfil.error()));
        return FinDivision::Fallo;
    }
    ImprimeDivisionCargada(c, *perfil, maquetas);
    return FinDivision::Impresa;
}

} // namespace kuz::sales
