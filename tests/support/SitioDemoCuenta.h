#pragma once

#include "printing/PerfilImpresora.h"
#include "support/SitioDemoImpresion.h"
#include "terminal/TerminalParams.h"

#include <QString>

namespace kuz::test {

// The demo print site for a table's bill: the terminal's parameters, the printer profile and the
// department's currency as each test left them come back after it, the bill's document globals
// start cleared and the clock stands at a year's last minute (a fixture may set its own).
class SitioDemoCuenta : public SitioDemoImpresion
{
protected:
    void SetUp() override;
    void TearDown() override;

private:
    terminal::TerminalParams m_param;
    printing::PerfilImpresora m_perfil;
    QString m_moneda;
};

// A roll bill (`Preticket` and its kin) of table `mesa` of department 1, printed from the sales
// screen by waiter 4.
template <typename P> void cuentaDeVenta(P &p, const QString &mesa)
{
    p.nDpto = 1;
    p.cCodMesa = mesa;
    p.nCodCamarero = 4;
    p.venta.codDpto = 1;
    p.llamador = decltype(p.llamador)::Ventas;
}

// The call of a page bill (`LlamadaPreticketLaser`, `LlamadaPreticketNuevo`) for table `mesa` of
// department 1, from the sales screen by waiter 4, with the header's tax-number lines.
template <typename L> L llamadaDeVenta(const QString &mesa)
{
    L ll;
    ll.IdDepartamento = 1;
    ll.Mesa = mesa;
    ll.Camarero = 4;
    ll.lNif = true;
    ll.origen = decltype(ll.origen)::Ventas;
    ll.venta.codDpto = 1;
    return ll;
}

} // namespace kuz::test
