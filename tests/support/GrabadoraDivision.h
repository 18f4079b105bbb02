/*
 * Stands in for the layouts of the split print: a call leaves one line of text in a list, in call
 * order, and prints nothing. Most overrides hand their arguments to one private formatter, and a
 * set decides which layouts count as available. The installed variant registers itself on
 * construction and withdraws on destruction. The switches are global state, so a test sets them
 * before it prints.
 */
#pragma once

#include "platform/core/Importe.h"
#include "sales/ImprimeDivision.h"
#include "terminal/TerminalParams.h"

#include <QStringList>

#include <set>

namespace kuz::test {

// The split print's layouts, recording every call as
// "layout|department|tax flag|table|waiter|flag[|part amount]" instead of printing.
class GrabadoraDivision : public sales::MaquetasDivision
{
public:
    QStringList llamadas;
    // Empty by default, so every layout is available; a test inserts the ones the split print must
    // do without.
    std::set<sales::MaquetaCuenta> ausentes;

    bool disponible(sales::MaquetaCuenta m) const override { return !ausentes.contains(m); }
    void frmClub(const sales::ContextoDivision &) override
    {
        llamadas << QStringLiteral("frmClub");
    }
    void ImprimePreticketAntiguo(const sales::ArgumentosDivision &a) override
    {
        graba("ImprimePreticketAntiguo", a);
    }
    void ImprimePreTicket(const sales::ArgumentosDivision &a) override
    {
        graba("ImprimePreTicket", a);
    }
    void ImprimeTicketSoloPago(const sales::ArgumentosDivision &a) override
    {
        graba("ImprimeTicketSoloPago", a);
    }
    void ImprimeDivision(const sales::ArgumentosDivision &a, platform::Importe parte) override
    {
        graba("ImprimeDivision", a, parte.toString(2));
    }
    void ImprimeDivisionLaser(const sales::ArgumentosDivision &a, platform::Importe parte) override
    {
        graba("ImprimeDivisionLaser", a, parte.toString(2));
    }
    void ImprimePreticketEstandar(const sales::ArgumentosDivision &a, bool flag2) override
    {
        // The second flag takes the seventh field, where the division layouts put the part amount.
        graba("ImprimePreticketEstandar", a, flag2 ? QStringLiteral("1") : QStringLiteral("0"));
    }

private:
    void graba(const char *maqueta, const sales::ArgumentosDivision &a, const QString &mas = {})
    {
        QString l = QStringLiteral("%1|%2|%3|%4|%5|%6")
                        .arg(QLatin1String(maqueta))
                        .arg(a.dpto)
                        .arg(a.lNif ? 1 : 0)
                        .arg(a.mesa)
                        .arg(a.camarero)
                        .arg(a.flag ? 1 : 0);
        // Without an extra the line ends at its sixth field, with no trailing bar.
        if (!mas.isEmpty())
            l += u'|' + mas;
        llamadas << l;
    }
};

// The switches the split print reads, all off.
inline void sinInterruptoresDivision()
{
    terminal::Param.lQuensa = terminal::Param.lTicketComp = terminal::Param.lImprimeSolopago
        = QStringLiteral("0");
    terminal::Param.lTavon = terminal::Param.lNif = terminal::Param.lImpDptoAll
        = terminal::Param.lImpresoraPred = QStringLiteral("0");
}

// A recorder in place of the installed layouts while it lives, for windows that print through
// them.
class GrabadoraDivisionInstalada : public GrabadoraDivision
{
public:
    GrabadoraDivisionInstalada() { sales::SustituyeMaquetasDivision(this); }
    ~GrabadoraDivisionInstalada() override { sales::SustituyeMaquetasDivision(nullptr); }
    // A copy's destructor would end the substitution while the first recorder still lives.
    GrabadoraDivisionInstalada(const GrabadoraDivisionInstalada &) = delete;
    GrabadoraDivisionInstalada &operator=(const GrabadoraDivisionInstalada &) = delete;
};

} // namespace kuz::test
