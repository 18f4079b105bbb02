#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "stats/listado/CondicionEstadistica.h"
#include "stats/listado/ListadoFamiliaArticulo.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// "Listado Cargos Invitados": the closed lines charged as invitations (`TipoCargo` "I") by
// family and dish, with units, amount net of VAT by each line's department, average and cost;
// a block per family, the totals and the note. Only the department range, the period and the
// family and code ranges count. "<< Excel >>" does nothing.
platform::Status ListCargosInvitados(const SeleccionEstadistica &sel, ContextoListado &contexto);

namespace cargos_invitados_interno {

// Closed lines of equal values, as the family and dish listings over the lines read them.
struct LineaCargo
{
    QString familia;
    QString descripcion;
    std::optional<QString> desc; // the line's own text
    int departamento = 0;
    double unidades = 0;
    platform::Importe miTotal;
    QString moneda;
    std::optional<platform::Importe> precioCoste;
    std::optional<int> tipo; // the product's kind
    qint64 lineas = 1;
};

// What a line adds to its dish's amount: in euros, net of the VAT figure `f` above 1 to the
// cent, else as stored; "PTA" at the peseta rate to the whole euro, no VAT off; another
// currency nothing.
platform::Importe ImporteLinea(const LineaCargo &linea, double f);

// The lines of `Base_Esta` that `condicion` keeps, equal ones counted together, by family and
// description in code point order (a null family or description is empty text), equal keys in
// a fixed order of the rest so both engines add them alike.
platform::Result<std::vector<LineaCargo>> LeeLineas(
    ContextoListado &contexto, const CondicionSql &condicion);

// The listing `titulo` of the lines `condicion` keeps, by family and dish in `formato`, each
// line adding `cifras` at its department's VAT figure, but for the amount (figure 1) of a euro
// line: the lines' amounts are taken net once over them all (NetoLineas); the notice when none.
platform::Status ListaLineas(ContextoListado &contexto, const CondicionSql &condicion,
    const QString &titulo, const FormatoFamiliaArticulo &formato,
    const std::function<ListadoFamiliaArticulo::Cifras(const LineaCargo &, double f)> &cifras);

// The columns of the statement and what follows its condition (the benchmark's floor reads
// them bare).
extern const QString kColumnas;
extern const QString kGrupo;

} // namespace cargos_invitados_interno

} // namespace kuz::stats
