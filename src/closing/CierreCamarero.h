#pragma once

#include "closing/AmbitoCierre.h"
#include "closing/BloquesTodosDptos.h"
#include "closing/CierreXZ.h"
#include "closing/InformeCierre.h"
#include "closing/PeticionCierre.h"
#include "closing/TotalesCierre.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <vector>

// The X or Z by waiter: one full closing report for every waiter with closed lines, each
// followed at a Z by that waiter's own Z over exactly the lines its report read.
namespace kuz::closing {

// A waiter to report in a department.
struct CamareroCierre
{
    int departamento = 0;
    int codigo = 0;
    QString nombre; // empty without a staff row or with a Null name
    bool sinCamarero = false; // the lines whose Camarero is Null (codigo 0)
};

// The heading's name of the lines without a waiter.
inline const QString kSinCamarero = QStringLiteral("Sin camarero");

// The waiters with lines of `filtro` (its waiter not read), department by department in
// ascending order: first those with a staff row, whatever the row's own department, by
// IdCodPersonal; then the codes of the lines that have none (a deleted waiter, code 0),
// ascending; last the lines without a waiter (Null), named kSinCamarero, so that every line is
// reported and moved.
platform::Result<std::vector<CamareroCierre>> camarerosCierre(
    platform::Db &db, const FiltroCierre &filtro);

// The waiter's report over the department's blocks (`d` and `t` are what its own blocks
// print, `dpto` its currency, `costes` its breakfasts, staff cost and production; they stay
// where they are while the report is composed).
void camposCamarero(DatosInforme &d, const TotalesCierre &t, const DatosDpto &dpto,
    const DatosCostesCierre *costes = nullptr);

// The run of a waiter closing after the checks of ejecutaCierre. The request's waiter is the
// closer; each report's waiter is its own. The run's lines are read once: a ticket served by
// several waiters shares its payment among them in proportion to their lines, so that the
// waiters' reports and Zs add up to the department's; it is posted to the front office once.
// A failure of a waiter's report ends the run with a notice naming the waiter: those closed
// before stay closed, the next are not attempted. With lMandarCobroPMSCloud a department's first
// report leaves the department's day payments and its Z sends them, once. A Z whose report
// has nowhere to print (no printer, one that takes no jobs) ends the run before that waiter's
// Z. A Z that gets to its end tells "Ya se ha efectuado el proceso Z..." once every report was
// sent; a report not sent says so instead; an X moved nothing and says nothing of the kind.
FinCierre ListadoCierreCamarero(
    platform::Db &db, const PeticionCierre &peticion, const EntornoCierre &entorno);

} // namespace kuz::closing
