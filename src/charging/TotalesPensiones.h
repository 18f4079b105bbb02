#pragma once

#include "platform/db/Db.h"

#include <QDate>
#include <QString>

#include <array>

// The totals of a shift in the board-service register: what the hotel's planning contracted for
// the day and what the shift's rows served against it.
namespace kuz::charging {

// The day's contracted services of the hotel's planning, by shift.
struct ContratadosDia
{
    int desayunos = 0; // "Mañana"
    int almuerzos = 0; // "Tarde"
    int cenas = 0; // "Noche"
};

// The planning of `dia` from the table Planning of the dBase folder `carpeta` (a path as the
// configuration writes it): its first row of that date, SERV1 (SERV4 with `serv4`), SERV2 and
// SERV3, rounded half to even; a blank figure counts 0. No row for the day gives 0 for every
// shift. A missing folder or file, or a missing column, fails saying which.
platform::Result<ContratadosDia> LeePlanning(const QString &carpeta, const QDate &dia, bool serv4);

// Today's planning from the hotel's dBase folder, as lCogeServ4Planning says. A planning that
// cannot be read is told to the user and counts 0 for every shift, as does a site that names
// no front-office folder (without a word).
ContratadosDia ContratadosHoy();

// The three display concepts (DetalleConcepto1 to 3) of the first ConceptosDesayunos row;
// empty texts when the table has no row or a column is empty.
platform::Result<std::array<QString, 3>> DetallesConceptos(platform::Db &db);

// The shift's figures of the "Total Turno" and "Detalle Contratados" frames.
struct TotalesTurno
{
    std::array<int, 3> porConcepto {}; // served per display concept
    int servidos = 0; // served within the boards
    int pendientes = 0; // contracted and not yet served
    int noContratados = 0; // the shift's extras
};

// The totals of the rows of `fecha`, department `departamento` (a code as the window shows it)
// and `turno` against `contratados`: each row's served count goes to the first display concept
// its Concepto equals; every row counts in the served and extras sums.
platform::Result<TotalesTurno> ActualizaTotalesTurno(platform::Db &db, const QDate &fecha,
    const QString &departamento, const QString &turno, int contratados);

} // namespace kuz::charging
