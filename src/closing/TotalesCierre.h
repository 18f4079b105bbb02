#pragma once

#include "closing/AmbitoCierre.h"
#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QDate>
#include <QString>

#include <array>
#include <functional>
#include <vector>

// The closing totals of one department, built by plain accumulation functions over the lines
// of the selection, and the walk that cuts the selection into departments and documents.
namespace kuz::closing {

using platform::Importe;

constexpr int kTurnos = 4; // Mañana, Tarde, Noche, the day
constexpr int kSlots = 18;
constexpr int kHoras = 24;

// The shift index of a Turno text: 0 "Mañana", 1 "Tarde", 2 "Noche" (trimmed); any other text
// keeps `anterior`.
int indiceTurno(const QString &turno, int anterior);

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

    TotalesCierre() { codigoFormaPago.fill(-1); }
    // Slots in use, in order (up to the first free one).
    int slotsUsados() const;
};

// A payment form of the department as the closing uses it.
struct FormaCierre
{
    int codigo = 0;
    int tipo = 0; // 0 cash, 1 card, 2 room charge, 3 invitation, 4 discount
    QString descripcion;
};

// What the totals read of a department, once per run: its VAT figure and payment forms (all of
// them, by code, so both engines list them alike; the first 18 take the slots).
struct DatosDpto
{
    int departamento = 0;
    double factorIva = 0;
    std::vector<FormaCierre> formas;
    // Formas_Pago.Tipo of a code, -1 when the department has no such form.
    int tipoFormaPago(int codigo) const;
    QString descripcion(int codigo) const;
};
platform::Result<DatosDpto> leeDatosDpto(platform::Db &db, int departamento);

// Clears the record and loads the department's first 18 payment forms into the slots.
void iniciaTotales(TotalesCierre &t, const DatosDpto &dpto);

// The amount of a line, rounded to two decimals half away from zero. `conDesglose`: the line's
// document has a payment breakdown; `inviCoste`: lInviCoste is on.
Importe importeLinea(const LineaCierre &l, const DatosDpto &dpto, bool conDesglose, bool inviCoste);

// The step run on the first line of a document in shift `t`: ranges, covers and hour.
void acumulaDocumento(TotalesCierre &tot, const LineaCierre &l, int t);

// A line without a payment breakdown: shares (unless an invitation) and its payment slot.
void acumulaLinea(
    TotalesCierre &tot, const LineaCierre &l, const DatosDpto &dpto, int t, Importe importe);

// CobradoTurno: the takings per shift without invitations, over the used slots.
std::array<Importe, kTurnos> cobradoTurno(const TotalesCierre &t, const DatosDpto &dpto);

// The walk over a sorted selection, department by department.
struct RecorridoCierre
{
    bool prefactura = false; // PreFactura not "0"
    bool inviCoste = false; // lInviCoste not "0"
    // Reads a department's data when its first line comes.
    std::function<platform::Result<DatosDpto>(int departamento)> datos;
    // A department is complete: its totals and the lines it read (their keys are what a Z
    // moves). Returning a failure stops the walk.
    std::function<platform::Status(
        const DatosDpto &, const TotalesCierre &, const std::vector<const LineaCierre *> &lineas)>
        fin;
    // A line of a document with a payment breakdown (its slots are booked elsewhere).
    std::function<void(TotalesCierre &, const LineaCierre &, Importe importe, int turno)> pagada;
    // Each line as it is read (its position from 1), for a progress bar.
    std::function<void(int posicion)> leida;
    // The last line of such a document, once all its lines were read.
    std::function<void(TotalesCierre &, const LineaCierre &, int turno)> finPagada;
};
platform::Status recorreLineas(const std::vector<LineaCierre> &lineas, const RecorridoCierre &r);

} // namespace kuz::closing
