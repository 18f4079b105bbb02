#pragma once

#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>

#include <optional>

// Document numbers: the counters of tickets, credit-note tickets, negative tickets, delivery
// notes (albaranes), invitation tickets, Z closings and bar tabs, the invoice series, the
// released numbers, and the guards that keep two closed documents from sharing a number.
//
// Every take is one atomic statement on the counter row, so no two terminals ever get the same
// number. Inside a transaction the caller owns, a take runs in it; a failure is returned (with
// the driver's error number in code() and, where the log wants one, the document number in
// reference()), and the owner rolls back and then writes the error row
// (registraErrorOperacion), so that the row survives. With no transaction open a take runs in
// a short one of its own, and handles its failure itself where the routine logs one.
namespace kuz::data {

// Where the five document counters live: the one Configuracion row when lContFraAlb is "1" and
// lActivadoSociedad is "0", else the department's Departamentos row.
bool modoContadorUnico();

// Ticket counters. A take (always in department mode, whatever `tomar` says) gives the stored
// number and leaves it plus one; in department mode it also stamps N_Tiquet on the open lines
// of `mesa` when that is not empty. A preview (`tomar` false, single-counter mode) gives the
// stored number plus one and writes nothing. A take without a counter row is a failure.
platform::Result<int> SiguienteTiquet(
    platform::Db &db, int departamento, bool tomar, const QString &mesa);
platform::Result<int> SiguienteTiquetAbono(
    platform::Db &db, int departamento, bool tomar, const QString &mesa);
platform::Result<int> SiguienteTicketNegativo(
    platform::Db &db, int departamento, bool tomar, const QString &mesa);
// Delivery-note and invitation-ticket counters: the same, without a stamp.
platform::Result<int> SiguienteAlbaran(platform::Db &db, int departamento, bool tomar);
platform::Result<int> SiguienteInvitacion(platform::Db &db, int departamento, bool tomar);
// The Z number the closing works with: ContadorZ + 1; writes nothing. No row is a failure.
platform::Result<int> SiguienteContadorZ(platform::Db &db, int departamento);
// The table code of a new bar tab: 100 to 1000, then 100 again, skipping codes that are still
// open in the department (one round at most, then a failure). No row is a failure.
platform::Result<QString> SiguienteMesaBarra(platform::Db &db, int departamento);
// The series of tickets and of credit notes; "FS"/"FR" and the department number without a row,
// "" for a Null series.
platform::Result<QString> DevuelveSerieFS(platform::Db &db, int departamento);
platform::Result<QString> DevuelveSerieFR(platform::Db &db, int departamento);
// The lowest released number of a kind (0 or 1 ticket, 2 albaran, 3 invitation); 0 for none
// and for any other kind.
platform::Result<int> PrimerNumeroPendiente(platform::Db &db, int tipo, int departamento);
// Takes the lowest released number of a kind for the department: every released row of that
// number goes, in one statement, so that two terminals never both take it; when another
// terminal took it meanwhile, the next lowest is looked for. 0 when none is left, and for any
// other kind. Runs in the caller's transaction when one is open.
platform::Result<int> ReclamaNumeroPendiente(platform::Db &db, int tipo, int departamento);
// Hands a table's three numbers back as one released row, whatever their values (a row of
// zeros is never taken again).
platform::Status LiberaNumeros(
    platform::Db &db, int departamento, int ticket, int albaran, int invitacion);

// A close's take of a ticket or delivery-note number, as SiguienteTiquet or SiguienteAlbaran take
// it for no table, together with whether Tira already holds it for the department, read in the
// same statement: only then has the duplicate guard anything to do.
struct NumeroCierre
{
    int numero = 0;
    bool enTira = false;
};
platform::Result<NumeroCierre> TomaNumeroCierre(platform::Db &db, int departamento, bool albaran);

// The duplicate guards of a close, after the staging rows (TiraTemp) are numbered: when Tira
// already holds the number for the department, a replacement that Tira does not hold is taken,
// written on the staged lines of `mesa` with Edo 'Pendiente', and given back; otherwise the
// number comes back unchanged. A replacement is checked against Tira like the first number;
// after 100 held ones in a row the guard fails. The replacements advance the counter and, in
// department mode, stamp the open lines of `mesa` (see RenumeraTiquet).
platform::Result<int> CompruebaTiquetDuplicado(
    platform::Db &db, int departamento, int nTiquet, const QString &mesa);
platform::Result<int> CompruebaAlbaranDuplicado(
    platform::Db &db, int departamento, int albaran, const QString &mesa);
// The highest ticket (or delivery-note) number already issued in Tira and TiraZ: the
// department's, or every department's when none is given (the one configuration counter numbers
// them all); 0 when none was.
platform::Result<qint64> UltimoNumeroEmitido(
    platform::Db &db, std::optional<int> departamento, bool albaran);
// A counter set by hand (the department card, the parameters dialog) must lie above every number
// its series already issued, or a later take would issue one again: the refusal names that number.
platform::Status CompruebaContadorManual(
    platform::Db &db, std::optional<int> departamento, bool albaran, qint64 valor);

// The guards' replacements: single-counter mode when lContFraAlb is "1" alone; in department
// mode the open lines of `mesa` are stamped with it.
platform::Result<int> RenumeraTiquet(platform::Db &db, int departamento, const QString &mesa);
platform::Result<int> RenumeraAlbaran(platform::Db &db, int departamento, const QString &mesa);

} // namespace kuz::data
