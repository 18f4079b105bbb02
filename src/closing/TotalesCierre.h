#pragma once

#include "closing/AmbitoCierre.h"
#include "data/cobro/RepartoDivision.h"
#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QDate>
#include <QString>

#include <array>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <vector>

// The closing totals of one department, built by plain accumulation functions over the lines
// of the selection, and the walk that cuts the selection into departments and documents.
namespace kuz::closing {

using platform::Importe;

constexpr int kTurnos = 4; // Mañana, Tarde, Noche, the day
constexpr int kFormasDpto = 18; // the department's methods that get a position
constexpr int kSlots = kFormasDpto + 1; // and the "Otras" row after them
// The position's code of the money whose method the department does not have.
constexpr int kFormaOtras = std::numeric_limits<int>::min();
constexpr int kHoras = 24;

// The shift index of a Turno text: 0 "Mañana", 1 "Tarde", 2 "Noche" (trimmed); any other text
// keeps `anterior`.
int indiceTurno(const QString &turno, int anterior);

// A payment slot of a Z that goes to the front office once the department is read: the
// account is looked up then, under the line's own department.
struct CargoFrontCierre
{
    int departamento = 0;
    int tiquet = 0;
    QString serie; // the ticket's, empty for none
    int albaran = 0;
    int slot = 0; // 0 to 4
    int formaPago = 0;
    QString turno, reserva;
    int comensales = 0;
    Importe precio; // the slot's net of VAT, without the tips it holds
    Importe comida, bebida, otros; // the slot's net shared as the document's lines, to the cent
    Importe tips; // the document's tips, on the slot that carries them
};

// A payment form of the department as the closing uses it.
struct FormaCierre
{
    int codigo = 0;
    int tipo = 0; // 0 cash, 1 card, 2 room charge, 3 invitation, 4 discount
    QString descripcion; // as stored: "Efectivo " is not the cash row of the report
};

// A payment form of one department.
struct FormaDpto
{
    int departamento = 0;
    int codigo = 0;
};

struct TotalesCierre
{
    std::array<Importe, kTurnos> comida {}, bebida {}, otros {};
    std::array<int, kTurnos> comensales {};
    std::array<int, kHoras> tiquetsHora {};
    std::array<int, kSlots> codigoFormaPago; // -1: a free slot
    std::array<std::array<Importe, kSlots>, kTurnos> totalFormaPago {};
    std::array<QDate, kTurnos> fechaDesde {}, fechaHasta {};
    std::array<int, kTurnos> tiquetDesde {}, tiquetHasta {};
    std::array<int, kTurnos> albaranDesde {}, albaranHasta {};
    // The summed listing's: the cost of the products of documents with slots, per shift, and
    // the invitation slots of the positions.
    std::array<Importe, kTurnos> costeMateriaPrima {};
    Importe totalInvitaciones;

    // The slots a Z posts (lCheckFront "1"), in reading order.
    std::vector<CargoFrontCierre> cargosFront;
    // Payment forms of the lines that the department does not have, each once, in reading
    // order: their money is counted in the "Otras" position.
    std::vector<int> formasDesconocidas;
    int documentosOtras = 0; // the documents with a slot of such a form

    // Totals summed over departments: slot s is the payment method of one description and type
    // in every department that has it (its code is s), and sums these departments' forms.
    // Empty for one department's totals.
    struct FormaSumada
    {
        FormaCierre forma;
        std::vector<FormaDpto> formas;
    };
    std::vector<FormaSumada> sumadas;

    TotalesCierre() { codigoFormaPago.fill(-1); }
    // Slots in use, in order (up to the first free one).
    int slotsUsados() const;
};

// What the totals read of a department, once per run: its VAT figure and payment forms (all of
// them, by code, so both engines list them alike; the first 18 take the slots). The "Otras"
// position (kFormaOtras) has no type and is described "Otras".
struct DatosDpto
{
    int departamento = 0;
    double factorIva = 0;
    QString moneda = QStringLiteral("EUR"); // Moneda trimmed: the listing's shares follow it
    std::vector<FormaCierre> formas;
    // The split article (Configuracion's FamiliaEscote and ArticuloEscote); 0 and 0: none.
    int familiaParte = 0, articuloParte = 0;
    bool esParte(const LineaCierre &l) const
    {
        return l.producto && (familiaParte != 0 || articuloParte != 0)
            && l.categoria == familiaParte && l.codigo == articuloParte;
    }
    // Formas_Pago.Tipo of a code, -1 when the department has no such form.
    int tipoFormaPago(int codigo) const;
    QString descripcion(int codigo) const;
};
platform::Result<DatosDpto> leeDatosDpto(platform::Db &db, int departamento);

// Clears the record and loads the department's first 18 payment forms into the slots; the
// first money of a method without a position opens the "Otras" one after them.
void IniciaTotalesCierre(TotalesCierre &t, const DatosDpto &dpto);

// Adds one department's totals to totals summed over departments: each of its slots goes to the
// summed slot of its form's description (trimmed, in any letter case) and type, a new slot when
// none has them yet; ranges, covers, hours, shares, costs and postings are added as they are.
void SumaTotalesDpto(TotalesCierre &suma, const TotalesCierre &t, const DatosDpto &dpto);

// The department's data with the payment forms that the totals' slots stand for: the summed
// slots' own for summed totals, else the department's.
DatosDpto formasDeTotales(const DatosDpto &dpto, const TotalesCierre &t);

// The amount of a line, rounded to two decimals half away from zero. `conDesglose`: the line's
// document has a payment breakdown, and the line counts what it was charged (its `cobrado`
// where stored); `inviCoste`: lInviCoste is on.
Importe importeLinea(const LineaCierre &l, const DatosDpto &dpto, bool conDesglose, bool inviCoste);

// The step run on the first line of a document in shift `t`: ranges, covers and hour. The
// delivery-note range takes delivery notes only, or with `todosAlbaranes` every document (a
// ticket without one then restarts it, as a delivery note restarts the ticket range).
void AcumulaDocumento(TotalesCierre &tot, const LineaCierre &l, int t, bool todosAlbaranes = false);

// A line without a payment breakdown: shares (unless an invitation) and its payment slot.
// Gives the shares it added.
std::array<Importe, 3> AcumulaLinea(
    TotalesCierre &tot, const LineaCierre &l, const DatosDpto &dpto, int t, Importe importe);

// The settings of the payment slots, read once per run.
struct OpcionesCobros
{
    bool invitacionSinIva = false; // lInvitacionSinIva not "0"
    bool inviCoste = false; // lInviCoste not "0"
    bool cogeIvaInc = false; // lCierreCogeIvaInc not "0"
    bool cargaFront = false; // a Z with lCheckFront "1"
    // The closing listing over history: its own VAT rules for the slots, the department's
    // currency for the shares, and the two boxes below. Off for an X or a Z.
    bool listado = false;
    bool sinIva = false; // "Sin Iva" ticked: amounts as stored
    bool sinTips = false; // "No incluir Propinas" ticked: the tips slot counts nowhere
    // The summed report or listing over every department: one totals, each department's lines
    // valued with its own payment forms and VAT figure and summed into the slots of the
    // departments' forms by description and type, the shares as each department's own walk
    // gives them, the invitation slots summed and the products' cost of documents with slots kept.
    // A document is still one department's; a walk of one department keeps its own forms.
    bool sumado = false;
};

struct RepartoDocumento;

// The working values of a document with a payment breakdown.
struct DocumentoCierre
{
    Importe comida, bebida, otros; // each line's shares, adding up to it to the cent
    Importe importe; // the sum of its lines' amounts
    // A divided table's part: the kinds net of VAT the split kept, which its Z's postings share.
    data::PartesDeApunteLineas netasParte;
    // The document is read in parts (the waiters of a ticket): how its payment is shared.
    const RepartoDocumento *reparto = nullptr;
};

// A document whose lines are read in parts, one reader at a time: each slot is shared in
// proportion to each part's lines, to the cent (the cents left to the largest remainders), so
// that the parts add up to the slot; parts worth nothing leave it to the last. The posting to the
// front office is the first part's, once, with the whole document's shares.
struct RepartoDocumento
{
    std::vector<Importe> partes; // each part's amount of the lines, in reading order
    size_t mia = 0; // the part being read
    DocumentoCierre entero; // the whole document
    Importe parte(Importe cobro) const;
    bool carga() const { return mia == 0; }
};

// A line of such a document: its food, drink and other shares, adding up to what its fractions
// take of its amount to the cent, and its amount.
void acumulaLineaPagada(DocumentoCierre &doc, const LineaCierre &l, Importe importe);

// The amount a payment slot counts, rounded to cents: `tipo` is its form's type, `imp` the slot
// net of VAT and `impIva` as typed. Its gross, but for an invitation net of VAT where
// lInvitacionSinIva (a multiplier) or lInviCoste (a rate) asks for it.
Importe importeCobro(
    int tipo, double factorIva, Importe imp, Importe impIva, const OpcionesCobros &o);

// The listing's amount of a slot: its gross, or net of VAT with "Sin Iva"; `esTips`: the slot,
// rounded, equals the document's tips.
Importe importeCobroListado(
    int tipo, double factorIva, Importe imp, Importe impIva, bool esTips, const OpcionesCobros &o);

// The slots of a document from its last line, up to the first zero slot: the form totals, at a Z
// that posts the eligible slots, and what they paid but invitations shared once over the
// document's food, drink and other, so that the shares add up to it.
void AcumulaCobros(TotalesCierre &tot, const DocumentoCierre &doc, const LineaCierre &ultima,
    const DatosDpto &dpto, int t, const OpcionesCobros &o);

// CobradoTurno: the takings per shift without invitations, over the used slots.
std::array<Importe, kTurnos> cobradoTurno(const TotalesCierre &t, const DatosDpto &dpto);

// A split as the closings read it: what its divided table's lines take of food, drink and
// other (valued as a line without slots), which its parts are shared in, and the amount of its
// offset lines, which nets them.
struct DivisionCierre
{
    std::array<Importe, 3> partes {};
    Importe neteo;
};
// By the key its lines carry (LineaCierre::division).
using DivisionesCierre = std::map<qint64, DivisionCierre>;

// The splits of `lineas`, each over all of its divided table's lines, whatever their order and
// that of its parts; `datos` gives the departments' data, as the walk's.
platform::Result<DivisionesCierre> divisionesDe(const std::vector<LineaCierre> &lineas,
    const std::function<platform::Result<DatosDpto>(int departamento)> &datos, bool inviCoste);

// The walk over a sorted selection, department by department.
// The progress of a walk as a screen is told it: the position of the line read out of `total`
// (read at each call, so it may be known only once the walk starts), at the first line, at each
// hundredth of the total and at the last. A dialog's bar repaints and takes its events at each
// call, which at every line of a day cost more than the walk. None without `progreso`.
std::function<void(int posicion)> avanceLectura(
    std::function<void(int posicion, int total)> progreso, const int &total);

struct RecorridoCierre
{
    bool prefactura = false; // PreFactura not "0"
    bool inviCoste = false; // lInviCoste not "0"
    OpcionesCobros cobros;
    // Reads a department's data when its first line comes.
    std::function<platform::Result<DatosDpto>(int departamento)> datos;
    // A department is complete: its totals and the lines it read (their keys are what a Z
    // moves). Returning a failure stops the walk.
    std::function<platform::Status(
        const DatosDpto &, const TotalesCierre &, const std::vector<const LineaCierre *> &lineas)>
        fin;
    // Each line as it is read (its position from 1), for a progress bar.
    std::function<void(int posicion)> leida;
    // How a document with slots is shared, given its last line read; unset or null: whole.
    std::function<const RepartoDocumento *(const LineaCierre &ultima)> reparto;
    // The splits the lines belong to, over the whole selection (a waiter's walk reads only some
    // of their lines); unset: recorreLineas finds them among the lines it walks, and a streamed
    // walk shares a part by the divided table it read before it.
    const DivisionesCierre *divisiones = nullptr;
};
platform::Status recorreLineas(const std::vector<LineaCierre> &lineas, const RecorridoCierre &r);
// The walk's settings of a closing as the terminal's parameters give them: PreFactura and the
// invitation and VAT switches.
RecorridoCierre recorridoCierre();

// The last line with a product, which the options booked after it in its document take the
// shares of.
class PlatoCierre
{
public:
    // `l`, or for an option `copia` with the shares of the dish before it in its document.
    const LineaCierre &aplica(const LineaCierre &l, LineaCierre &copia);

private:
    int m_departamento = -1, m_tiquet = 0, m_albaran = 0;
    QString m_serie;
    double m_comida = 0, m_bebida = 0, m_otros = 0;
};

// The same walk fed one line at a time, for selections streamed from the database: a
// department ends at the first line of another or at termina(). Lines are not kept: `fin` gets
// none unless they are given with `guarda` (the caller keeps them alive).
class PasoCierre
{
public:
    explicit PasoCierre(const RecorridoCierre &r);
    platform::Status linea(const LineaCierre &l, bool guarda = false);
    // Ends the open document and department (`fin` runs); the next line starts a department.
    platform::Status termina();

private:
    void cierraDocumento();
    platform::Status cambiaDepartamento(int departamento);
    bool mismoDocumento(const LineaCierre &l) const;
    // A numbered delivery note is a document of its own whatever PreFactura says: the days of
    // a listing of past closings hold several.
    bool esAlbaran(const LineaCierre &l) const
    {
        return l.nTiquet == 0 && (m_r.prefactura || l.albaran != 0);
    }
    // `l`, or for a part of a divided table `copia` shared as that table's lines: the split it
    // pays for, or for a line without one the divided table read before it whose code begins its
    // own.
    const LineaCierre &conPartesDeLaMesa(const LineaCierre &l, LineaCierre &copia) const;
    // A line of a divided table that carries its split: its shares, its offset lines netting
    // them all at the first of them; no payment form. False for any other line.
    bool acumulaDeLaDivision(const LineaCierre &l, Importe importe);

    const RecorridoCierre &m_r;
    TotalesCierre m_tot;
    DatosDpto m_datos; // what the lines are summed with: their own department's
    TotalesCierre m_suma; // summed: the departments read so far
    bool m_variosDptos = false; // summed: more than one department came
    std::vector<const LineaCierre *> m_leidas;
    int m_dpto = -1;
    int m_dptoDoc = -1; // the department of the last document started
    int m_turno = 0;
    int m_ultimoTiquet = -1;
    QString m_ultimaSerie;
    int m_ultimoAlbaran = -1;
    int m_posicion = 0;
    // The document with slots being read: its sums, its last line so far and its shift.
    bool m_enDocumento = false;
    DocumentoCierre m_doc;
    LineaCierre m_ultima;
    int m_turnoDoc = 0;
    // A document without a payment breakdown: the shares of its lines so far, and whether a
    // split's netting line was met.
    std::array<Importe, 3> m_partesDoc {};
    bool m_neteado = false;
    // The divided tables read, as their split found them: their lines' shares before the
    // netting, which their parts are shared in.
    struct Dividida
    {
        int departamento = 0;
        QString mesa;
        std::array<Importe, 3> partes {};
    };
    std::vector<Dividida> m_divididas;
    PlatoCierre m_plato;
    std::set<qint64> m_neteos; // the splits whose offset lines were counted
};

} // namespace kuz::closing
