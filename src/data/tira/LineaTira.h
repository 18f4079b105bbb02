#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>

#include <functional>
#include <optional>

// The ticket-line record: the lines of the open tables (TiraAbierta), the closed lines of the
// day (Tira), their column lists, the booking insert and the copy of a charged table's lines
// into the closed ones.
namespace kuz::data {

// The column lists of the booking inserts into TiraAbierta.
enum class ListaReserva {
    Base, // barcode booking, product search: 31 columns
    Boton, // product button: the base with Nombre, ID_OrigenVenta, ID_SegmentoVenta (34)
    Componente, // combo components and attribute lines: the base without Persona (30)
    PlatoMenu, // set-menu dish: the 30, then NoImprimir, EsMensaje, ID_Origen, Persona
    ArticuloGrupo, // article of a group: the 30, then NoImprimir, EsMensaje, ID_Origen
};
const QStringList &columnasReserva(ListaReserva lista);

// The column lists of the copy of staged lines into Tira (the same list on both sides); each
// ends with the split the line belongs to (IdDivision, IdDivisionParte) and what a part kept of
// it (BaseParte, ComidaParte, BebidaParte, OtrosParte, DescuentoParte and the kinds net of VAT).
enum class ListaCopia {
    Completa, // the charging dialog's close: 90 columns
    Terminal, // the handheld close: the first 79 (up to ID_SegmentoVenta)
    CobroDirecto, // the one-touch cash charge: the first 70 (up to Imp4Iva)
    Escote, // the equal-split charge: the first 63 (IDKUZ before Albaran), NumFraFiscal
};
const QStringList &columnasCopia(ListaCopia lista);

// One line as the booking inserts write it.
struct LineaTira
{
    int departamento = 0;
    QString mesa;
    int comensales = 0;
    int categoria = 0;
    int codigo = 0;
    int nTiquet = 0;
    int camarero = 0;
    int orden = 0;
    QString atributo;
    int compuesto = 0;
    QVariant desc; // the free description; invalid (Null) when none
    double unidades = 0;
    platform::Importe importe;
    QDate fecha;
    QTime hora;
    QVariant habitacion = QString(); // "" at booking; the set-menu dish writes Null for none
    QVariant nombre = QString(); // Null: no guest
    int formaDePago = 0;
    int reserva = 0;
    QString edo = QStringLiteral("Abierta");
    QString idKuz; // stored trimmed, "0" when empty
    QString moneda;
    QString tarifa = QStringLiteral("N");
    int nMesaOrden = 0;
    int codCombinado = 0;
    int catCombinado = 0;
    platform::Importe importeCombinado;
    QString descCombinado;
    QString tipoCargo = QStringLiteral("A");
    QString fkCodUnidad;
    int persona = 0;
    int idOrigenVenta = 0;
    int idSegmentoVenta = 0;
    int noImprimir = 0;
    int esMensaje = 0;
    int idOrigen = 0;
};

// The number of a table's service-charge line: it sorts after every product line.
constexpr int kSecuenciaServicio = 99;

// The table code is all digits (and not empty).
bool mesaNumerica(const QString &mesa);
// The table code as a number when it is all digits, else 0 (the open tables sort by it).
int ordenDeMesa(const QString &mesa);

// A line's stored share of its document's discounts (DtoLinea) with the sign of the line's own
// amount (`unidades` x `importe`): a cancelling line copies its original's share unchanged, so
// every reader takes it through here and a cancelled discounted ticket nets to nothing.
platform::Importe CuotaDescuentoLinea(
    platform::Importe dtoLinea, double unidades, platform::Importe importe);
// The same figure in SQL over the line table aliased `alias`, for a statement that groups or
// sums by it, so that a sale and its cancellation fall apart and net to nothing.
QString CuotaDescuentoLineaSql(const QString &alias);
// The line's amount as its ticket charged it (its DtoLinea through CuotaDescuentoLinea), where
// the charge stored it: on a line marked so (`cobrado`, the DtoLineaCobrado column), and on the
// lines charged before the mark less a percentage (`dto`) or less a club amount (`dtoClub`) of
// no discount kind (`codDescuento` Null or 0); nothing elsewhere, the stored value being the
// discount kind's own. `dtoLinea` is the column as read, Null when never written.
platform::Result<std::optional<platform::Importe>> ImporteCobradoLinea(platform::Importe dto,
    platform::Importe dtoClub, const QVariant &codDescuento, const QVariant &dtoLinea,
    const QVariant &cobrado, double unidades, platform::Importe importe);
// The three columns ImporteCobradoLinea reads beside the line's discounts (the discount kind,
// DtoLinea and the mark), in that order, for a SELECT over the line table aliased `alias`.
QString ColumnasCobradoLinea(const QString &alias);
constexpr int kColumnasCobradoLinea = 3;
// The same over row `r`, ColumnasCobradoLinea's columns from `columna` on.
platform::Result<std::optional<platform::Importe>> ImporteCobradoLinea(platform::Importe dto,
    platform::Importe dtoClub, const platform::RowView &r, int columna, double unidades,
    platform::Importe importe);

// The terminal identifier a line is written with: the IDKuz key read again from Orbanza.INI
// (it also refreshes cIDKuz), trimmed, "0" when empty.
QString idKuzLinea();

struct LineaInsertada
{
    qint64 id = 0;
    int secuencia = 0;
};

// Books `linea` on its table with the columns of `lista`, as line number `secuencia` when that
// number is free; otherwise as the next free number above it (never 99, the service-charge
// line's). The number and the insert are one step: two terminals booking on one table at once
// never share a number and neither sees an error. Gives the new row's ID and its number.
// The department's key lock the insert takes on PostgreSQL is taken here unless the caller's
// transaction took it already (Tenida).
enum class ClaveDepartamento { Toma, Tenida };
platform::Result<LineaInsertada> insertOpenLine(platform::Db &db, const LineaTira &linea,
    int secuencia, ListaReserva lista = ListaReserva::Base,
    ClaveDepartamento clave = ClaveDepartamento::Toma);

// The next line number of a table by its rows in the database: the largest plus one, 1 for a
// table with no lines.
platform::Result<int> SiguienteSecuencia(platform::Db &db, int departamento, const QString &mesa);

// The number a product button asks for a later line of a table: its rows in the database plus
// one (99 passed over), or 1 when its only row is the service-charge line (99). insertOpenLine
// settles a number another terminal took meanwhile.
platform::Result<int> secuenciaReserva(platform::Db &db, int departamento, const QString &mesa);
// The same from the table's row count and smallest number, read along with other columns.
int secuenciaReserva(int filas, int menor);

// The staging copy a close works on: the connection's temporary table TiraTemp (made empty
// from TiraAbierta the first time, and again after a reconnect) holds exactly the open lines of
// the table afterwards. Runs in the caller's transaction when one is open.
platform::Status stageTable(platform::Db &db, int departamento, const QString &mesa);
// The same, and the rows of `lectura` read over the staged rows, handed to `fila` by position,
// in one round trip inside a transaction on PostgreSQL: `lectura` is a SELECT with the
// placeholder %1 for the staged rows of the table (all of them: it filters nothing by department
// or table) and `valores` bound to its "?".
platform::Status stageTableLeyendo(platform::Db &db, int departamento, const QString &mesa,
    const QString &lectura, const QVariantList &valores,
    const std::function<bool(const platform::RowView &)> &fila);
// The same staging of exactly the table's lines whose ID is in `ids` (a close that recorded the
// lines it takes): a line booked on the table since stays out, and open.
platform::Status stageTableLeyendo(platform::Db &db, int departamento, const QString &mesa,
    const QList<qint64> &ids, const QString &lectura, const QVariantList &valores,
    const std::function<bool(const platform::RowView &)> &fila);
platform::Status stageTableIds(
    platform::Db &db, int departamento, const QString &mesa, const QList<qint64> &ids);
// Empties the staging copy once the close that filled it has printed from it.
platform::Status vaciaStaging(platform::Db &db);
// Empties it inside the close that filled it, for a print that never reads it: on PostgreSQL
// the delete goes with the commit. StagingVaciadoConfirmado once that commit is through (a
// roll-back brings the rows back).
platform::Status vaciaStagingAlConfirmar(platform::Db &db);
void StagingVaciadoConfirmado(const platform::Db &db);

// The close's copy: the staged lines of the table go into Tira with the columns of `lista`,
// and exactly those lines leave TiraAbierta (by ID) together with the TiraAbiertaMenu rows
// whose ID or ID_Origen is one of them. A line booked after the staging stays open. The
// caller owns the transaction; the first failing statement is returned and it rolls back.
// The rows copied and deleted come back, for the caller to compare with what it staged.
struct LineasCopiadas
{
    int copiadas = 0;
    int borradas = 0;
};
// Values the close writes on the table's lines (column names are literals of the program): the
// copy puts them into Tira in place of the staged values, and the staged rows take them too,
// for the print after the commit.
struct SelloStaged
{
    QStringList columnas;
    QVariantList valores;
};
// The stamps on the table's staged rows, at once.
platform::Status EstampaStaged(
    platform::Db &db, int departamento, const QString &mesa, const SelloStaged &sello);
// The same stamps left for the next reader of the staged rows: AplicaSellosStaged writes them
// first, and the next staging drops them with the rows they were for. One per connection.
void DejaSelloStaged(
    platform::Db &db, int departamento, const QString &mesa, const SelloStaged &sello);
// Every reader or writer of the staged rows after a close calls this first.
platform::Status AplicaSellosStaged(platform::Db &db);
// The copy, with the stamps in Tira and on the staged rows.
platform::Result<LineasCopiadas> CopiaLineasATira(platform::Db &db, int departamento,
    const QString &mesa, ListaCopia lista = ListaCopia::Completa,
    const SelloStaged *sello = nullptr);
// The same copy for a close that staged `esperadas` lines and commits next: on PostgreSQL it
// goes to the server with the COMMIT (Db::deferExec), and copying or deleting any other number
// of lines fails the statement there, so the commit; EsMesaCambiada() then tells that failure
// from others. Elsewhere it runs at once and fails with the counts. The stamps reach Tira only;
// the caller leaves them for the staged rows (DejaSelloStaged) once the commit has freed the
// counter.
platform::Status CopiaLineasATiraAlConfirmar(platform::Db &db, int departamento,
    const QString &mesa, ListaCopia lista, const SelloStaged *sello, int esperadas);
bool EsMesaCambiada(const platform::DbError &error);

} // namespace kuz::data
