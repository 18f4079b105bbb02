#pragma once

#include "closing/AmbitoCierre.h"
#include "closing/InformeCierre.h"
#include "closing/PeticionCierre.h"
#include "closing/ProcesoZ.h"
#include "closing/TotalesCierre.h"
#include "closing/exportaciones/ExportacionesZ.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <vector>

// The run of an X or a Z over a request: the checks, the audit row, the selection, one report
// per department and, at a Z, the post-report sequence that moves the department's lines.
namespace kuz::closing {

struct EntornoCierre
{
    AvisosCierre avisos;
    // Progress of the reading (line position, line count).
    std::function<void(int posicion, int total)> progreso;
    // The longest wait for one answer of the cloud front office.
    int esperaFrontMs = 15000;
    // What a Z hands to the hotel and the back office after its commit.
    std::span<const ExportacionZ> exportaciones = exportacionesZ();
    // Runs before each statement of the Z (tests fail it there).
    std::function<platform::Status(PasoZ)> ganchoZ;
    // The lines one transaction of the Z moves (OpcionesZ::lineasPorTramo).
    std::optional<int> lineasPorTramoZ;
    // The day's amount of each payment method, asked before the report when the terminal
    // wants it: true when the person gave up, which ends the run. Unset asks nothing.
    std::function<bool()> totalesDia;
};

// How a run ended, for the window and the tests.
enum class FinCierre {
    Rehusado, // a check ended it before anything was written
    Detenido, // it ended after the audit row (open tables)
    Hecho, // every department was reported
};

// Writes the two cash amounts of the day into the department's TotalDia row of the business
// date (a new row, or its Imp0 and Imp1). No business date writes nothing and says so.
platform::Status GrabaTotalDia(
    platform::Db &db, int departamento, platform::Importe caixa, platform::Importe calaix);

// Whether the department has lines of open tables.
platform::Result<bool> HayMesasAbiertas(platform::Db &db, int departamento);
// Whether a department with closed lines of the filter has lines of open tables.
platform::Result<bool> HayMesasAbiertasFiltro(platform::Db &db, const FiltroCierre &filtro);

// After a Z's commit: the department's pending exports, this Z's (`z`) and those of earlier Zs
// still pending, oldest Z first and each Z's in the order of `tabla`. Each one done is marked
// so and never runs again; a failure keeps it pending with its reason, for the next closing of
// the department, and is told once. An entry whose export is not in `tabla` waits.
void EjecutaExportacionesZ(platform::Db &db, const ZCerrada &z, const AvisosCierre &avisos,
    std::span<const ExportacionZ> tabla = exportacionesZ());
// The facts of a report's heading: the hotel's and the department's names, the waiter's name
// given, and the business date of the report's form.
platform::Result<DatosInforme> cabeceraInforme(int departamento, const QString &nombreCamarero);

// What follows a Z's report once it is composed, before it is sent: with `cobrosNube` the day's
// payments to the cloud front office, the Z of `departamento` over the lines `ids` its report
// read (its filter the request's: `peticion` names the waiter of a waiter closing), the notice
// of the tickets the front office refused, the exports after the commit and the closing's
// notices (`aviso` tells the Z done). `fallida`: the Z was not done (the failure is the caller's
// to tell, and the report goes nowhere).
platform::Status CierraZInforme(platform::Db &db, const PeticionCierre &peticion, int departamento,
    const std::vector<qint64> &ids, int ref, const std::vector<int> &rehusados,
    const std::array<platform::Importe, kTurnos> &cobrado, bool cobrosNube,
    const EntornoCierre &entorno, AvisoZ &aviso, bool &fallida,
    const std::optional<platform::Importe> &costePersonal = std::nullopt);

// The title of the notice of an export's failure.
QString TituloFalloExportacion(const QString &tipo);

// The Z's records and exports as the terminal's parameters switch them (the date and takings
// are the caller's), and the notice of the tickets the front office did not take.
OpcionesZ opcionesZ(const EntornoCierre &entorno);
void avisaCargosRehusados(const AvisosCierre &avisos, const std::vector<int> &tiquets);

FinCierre ejecutaCierre(
    platform::Db &db, const PeticionCierre &peticion, const EntornoCierre &entorno);

// Completes every Z in progress of `departamento` (of every department: none) and runs the
// exports of those it completed, as after a Z's commit; a failure is told and returned.
platform::Status CompletaZEnCurso(
    platform::Db &db, std::optional<int> departamento, const EntornoCierre &entorno);

// What completes a Z outside a Z's run (the terminal's start, a reader of the history): the
// terminal's exports, each notice shown.
EntornoCierre entornoFinZ();

// Before a read of the history: CompletaZEnCurso() of every department with entornoFinZ(),
// its failure returned for the reader to tell.
platform::Status CompletaZAntesDeLeer(platform::Db &db);

} // namespace kuz::closing
