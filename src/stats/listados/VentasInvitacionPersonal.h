#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace kuz::stats {

class ContextoListado;
struct CondicionSql;
struct SeleccionEstadistica;

// "VENTAS INVITACIONES X PERSONAL": the invitation tickets of the selection, one line each, in
// blocks by the name of their first payment slot, with the method, the business date, the
// slot's amount, the document number and the food and drink net of VAT; each person's totals,
// the listing's totals and the note. Paged text only: "<< Excel >>" is a printer of that name.
platform::Status VentasInvitacionPersonal(
    const SeleccionEstadistica &sel, ContextoListado &contexto);

namespace invitacion_personal_interno {

// One ticket as the statement groups it.
struct TiquetInvitacion
{
    int departamento = 0;
    std::optional<QString> nom0;
    platform::Importe imp0;
    int fp0 = 0;
    QDate fechaHotel;
    qint64 nTiquet = 0;
    qint64 albaran = 0;
    qint64 ticketInvitacion = 0;
    platform::Importe comida;
    platform::Importe bebida;
};

// The statement's columns and what follows its condition (the benchmark's floor reads them).
extern const QString kSentencia;
extern const QString kGrupo;

// The tickets meeting the condition, ordered by method, name (none first, then by code point)
// and business date, the rest in a fixed order so that both engines list them alike.
platform::Result<std::vector<TiquetInvitacion>> lee(
    ContextoListado &contexto, const CondicionSql &condicion);

} // namespace invitacion_personal_interno

} // namespace kuz::stats
