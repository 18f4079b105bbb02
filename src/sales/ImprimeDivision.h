#pragma once

#include "platform/core/Importe.h"
#include "sales/BotonCuenta.h"

#include <QString>

#include <functional>

// The print key of the equal split: the bill of the table for a number of parts, before the
// split is made, by the layout the terminal's switches and the printer's page length choose.
namespace kuz::sales {

// The most split tickets one print gives: the count is held in one byte.
constexpr int kMaxTicketsDivision = 255;

// What every layout of the split print is handed.
struct ArgumentosDivision
{
    int dpto = 0;
    bool lNif = false; // the tax-number flag
    QString mesa;
    int camarero = 0;
    bool flag = false; // the printer has no page length, or no profile loaded, as each layout asks
    printing::bill::ContextoVenta venta; // the sales screen's values the bill layouts read
    std::function<void()> refrescaMesas;
};

struct ContextoDivision;

// The layouts the split print runs. The installed set prints every layout the split print
// chooses; tests record the calls.
class MaquetasDivision
{
public:
    virtual ~MaquetasDivision() = default;
    // A layout a set does not have is told once, and nothing prints (a test's set may lack one).
    virtual bool disponible(MaquetaCuenta) const { return true; }
    // The club-discount prompt over the table, before the layout.
    virtual void frmClub(const ContextoDivision &c) = 0;
    virtual void ImprimePreticketAntiguo(const ArgumentosDivision &a) = 0;
    virtual void ImprimePreTicket(const ArgumentosDivision &a) = 0;
    virtual void ImprimeTicketSoloPago(const ArgumentosDivision &a) = 0;
    virtual void ImprimeDivision(const ArgumentosDivision &a, platform::Importe parte) = 0;
    virtual void ImprimeDivisionLaser(const ArgumentosDivision &a, platform::Importe parte) = 0;
    virtual void ImprimePreticketEstandar(const ArgumentosDivision &a, bool flag2) = 0;
};

// The layouts of this installation, or the set put in their place.
MaquetasDivision &MaquetasDivisionInstaladas();
// Puts `maquetas` in place of this installation's layouts (a recording set, in tests); nullptr
// gives them back.
void SustituyeMaquetasDivision(MaquetasDivision *maquetas);

// The split tickets a count typed in the parts box asks for: its leading whole number ("3",
// "3,5" and "3 partes" give 3; "", "x3" and "-3" give 0), and 0 past kMaxTicketsDivision.
int TicketsDivision(const QString &cCodigo);

// The layout of a split print, how often and with which flag, once the printer is chosen:
// `perfil` whether its profile loaded, `nImpLineas` that profile's page length (0 or less: a
// continuous roll) and `lLaser` the department's page-printer flag.
struct EleccionDivision
{
    MaquetaCuenta maqueta = MaquetaCuenta::Estandar;
    bool flag = false;
    int veces = 1;
};
EleccionDivision EligeMaquetaDivision(
    const QString &cCodigo, const QString &lLaser, bool perfil, int nImpLineas);

// What the split print works on.
struct ContextoDivision
{
    int dpto = 0;
    QString mesa;
    int camarero = 0;
    int comensales = 0; // the covers shown
    QString cCodigo; // the parts box, as typed
    platform::Importe parte; // the amount of one part, as shown
    // What the table is charged, which the parts share as the split would (each its part, the
    // last the rest), and the department's currency.
    platform::Importe cobro;
    QString moneda;
    bool hayLineas = false; // the table has open rows
    QString edoLinea; // the state of the lines grid's current line
    printing::bill::ContextoVenta venta;
    std::function<void()> refrescaMesas; // the list of open tables
};

enum class FinDivision {
    Impresa, // a layout ran (and told its own failures)
    SinImprimir, // no count, no lines, or no printer ready
    Fallo, // a database failure, told in a notice
};

// The print key: sets the process's page-printer flag lLaser from the department (kept after
// the print), chooses the printer and its profile, offers the club prompt and runs the layout.
FinDivision ImprimeDivisionCuenta(const ContextoDivision &c, MaquetasDivision &maquetas);

// The part of the print after the printer's profile was loaded (`perfil` false: it did not
// load): the copy flag, the club prompt and the chosen layout, as many times as it asks; each
// split ticket with its own part of the charge and of its discount.
void ImprimeDivisionCargada(const ContextoDivision &c, bool perfil, MaquetasDivision &maquetas);

} // namespace kuz::sales
