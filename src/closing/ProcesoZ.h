#pragma once

#include "closing/PeticionCierre.h"
#include "closing/exportaciones/CargosBCFCierre.h"
#include "closing/exportaciones/ExportacionesZ.h"
#include "data/tira/ZEnCurso.h"
#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QDate>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <vector>

// The Z move: the lines a department's report read leave Tira for TiraZ under the department's
// next Z number, the business date and the closing time, in one transaction, or nothing moves.
namespace kuz::closing {

// The statements of the move, in order, for tests that stop or fail it at each one.
enum class PasoZ {
    Contador,
    Claves,
    Bloqueo,
    Copia,
    Historia,
    Borrado,
    Dia,
    Cobros,
    CargosBCF,
    Producciones,
    Exportaciones,
    Limpieza
};
inline constexpr PasoZ kPasosZ[] = { PasoZ::Contador, PasoZ::Claves, PasoZ::Bloqueo, PasoZ::Copia,
    PasoZ::Historia, PasoZ::Borrado, PasoZ::Dia, PasoZ::Cobros, PasoZ::CargosBCF,
    PasoZ::Producciones, PasoZ::Exportaciones, PasoZ::Limpieza };
const char *nombrePaso(PasoZ paso);

struct OpcionesZ
{
    QDate fecha; // the business date of the Z (checked before: never invalid here)
    // The day records that go with the move: the takings by shift (none when the day's is 0)
    // and, with `inventario`, the units of exactly the moved lines in each article's stock row.
    std::array<platform::Importe, 4> cobrado {};
    bool inventario = false;
    // The front office's summary of each cash or card ticket the Z moves: the day's record
    // (lTraspasoCalbrisk with lActivaconexionLobcargoBBDD) and the history's record
    // (lGeneraFicheroBCFCierre); both on give two per ticket.
    bool cargosBCFDia = false;
    bool cargosBCFCierre = false;
    // The department's production row of the Z, with the staff cost of its report (none: 0).
    bool produccion = false;
    std::optional<platform::Importe> costePersonal;
    // The exports of the Z: each one whose switch is on is noted pending in the export log, to
    // run after the commit.
    std::span<const ExportacionZ> exportaciones;
    // The move by hand of the history window: Z kZAMano with no counter read or advanced, each
    // line's own Fecha as its business date (`fecha` unused), every column of columnasZ()
    // carried, and none of the day records, summaries, production row or exports (the options
    // above are not read). `refImpresa` and the terminal identifier are not checked.
    bool aMano = false;
    // Runs before each statement; a failure it returns fails the Z there.
    std::function<platform::Status(PasoZ)> gancho;
    // Told of the Z of one department once this run has committed its last batch, before
    // anything else reads (not when another terminal wrote it, nor by the Z of several).
    std::function<void(const ZCerrada &)> comprometida;
    // The lines one transaction of the Z moves (whole tickets: a batch ends at the first ticket
    // that reaches it), so that other terminals' writes get the database between batches. Unset:
    // kLineasPorTramoSQLite on SQLite, whose one writer is the whole file's; every line in one
    // transaction on PostgreSQL. 0: every line in one transaction.
    std::optional<int> lineasPorTramo;
    // The summary records' switch, currency and time when they are not this terminal's now (a
    // Z completed after its first transaction).
    std::optional<SelloBCF> selloBCF;
};

inline constexpr int kLineasPorTramoSQLite = 4000;

inline constexpr int kZAMano = 1;

struct ResultadoZ
{
    bool hecha = false;
    int z = 0; // the number taken (hecha) or the printed one
    int movidas = 0;
    QString error; // why it failed, as logged
    // Lines of the Z's filter still in Tira after the commit (closed meanwhile by others).
    int quedan = 0;
    // The number taken and a part of the lines moved when it failed: the Z stays in progress
    // and the next terminaZEnCurso() moves the rest and writes its day records.
    bool enCurso = false;
    // This run wrote the Z's last batch (another runner may have): the exports are its to run.
    bool ultimoTramo = false;
};

inline const QString kErrorCierre
    = QStringLiteral("Se ha detectado un error en el Cierre, Vuelva a realizarlo");
inline const QString kTituloErrorCierre = QStringLiteral("Error de Cierre");

// A report that printed no "Ref. Cierre : " line: its Z checks no number.
inline constexpr int kSinRefImpresa = 0;

// The Z of `departamento` over exactly the lines `lineas` (Tira.ID) of its report, which
// printed "Ref. Cierre : " `refImpresa` (or kSinRefImpresa). Takes ContadorZ + 1 itself inside its
// transaction; every key still in Tira, rows copied = rows deleted and the number = `refImpresa`,
// or it rolls back. A failure is rolled back and then logged (one OperacionesErrores row); the
// caller shows it afterwards.
ResultadoZ procesoZ(platform::Db &db, const PeticionCierre &peticion, int departamento,
    const std::vector<qint64> &lineas, int refImpresa, const OpcionesZ &opciones);

// One department's share of a Z over several: the keys its lines were read under, its business
// date and its takings by shift.
struct ZDepartamento
{
    int departamento = 0;
    std::vector<qint64> lineas;
    QDate fecha;
    std::array<platform::Importe, 4> cobrado {};
    std::optional<platform::Importe> costePersonal; // of its production row (none: 0)
};

struct ResultadoZDepartamentos
{
    bool hecha = false;
    std::vector<ZCerrada> cerradas; // each department's Z, in department order (hecha)
    int movidas = 0;
    QString error; // why it failed, as logged
    int quedan = 0; // lines of the departments' filter still in Tira after the commit
    bool enCurso = false; // as ResultadoZ::enCurso, for any of the departments
    // The Zs of `cerradas` whose last batch this run wrote, also when a later department stayed
    // in progress: their exports are this run's to run.
    std::vector<ZCerrada> ultimoTramo;
};

// The Z of several departments in one transaction: every department's ContadorZ + 1 first, in
// department order, then each one's move and day records over its own keys as the Z of one
// department does (`opciones` less its date and takings, which are each department's). Every
// department moves all its keys or nothing moves; a failure is rolled back and then logged
// (one OperacionesErrores row). No printed number is checked.
ResultadoZDepartamentos procesoZ(platform::Db &db, const PeticionCierre &peticion,
    std::vector<ZDepartamento> departamentos, const OpcionesZ &opciones);

using data::textoZEnCurso;
// A Z in progress whose next batch finds `faltan` of its lines gone from Tira (changed outside
// the program): no finish step can complete it.
QString textoZSinLineas(int z, int departamento, int faltan);
inline const QString kCodigoZSinLineas = QStringLiteral("ZSinLineas");

using data::kCodigoZEnCurso;
using data::sinZEnCurso;

// Moves the rest of every Z in progress (of `departamento`, or of every department) and writes
// its day records, one batch a transaction: the Zs it completed, in department order. Any
// process may run it beside the Z's own runner: each batch is taken under the write lock at the
// count the row holds. A failure rolls its batch back, is logged (one OperacionesErrores row)
// and leaves the Z in progress.
platform::Result<std::vector<ZCerrada>> terminaZEnCurso(platform::Db &db,
    std::optional<int> departamento = std::nullopt,
    const std::function<platform::Status(PasoZ)> &gancho = {});

// Every column of Tira the history keeps, in the record's order (ID is each table's own).
const QStringList &columnasZ();

} // namespace kuz::closing
