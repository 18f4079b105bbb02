#pragma once

#include "data/lookups/Lectura.h"
#include "platform/core/Result.h"
#include "printing/bill/Preticket.h"

#include <functional>

namespace kuz::printing::bill {

// While it lives, a bill's lookups of its lines' products (description, "no imprimir",
// highlight, cost) are answered from one read of the table's products: a scope of readings over
// `tablas`, which name Productos; nothing writes them under a bill. Opened inside another scope
// it reads nothing: the outer one (a close's, a handheld's) holds the readings. A product off the
// table's own lines (a split table's rows, a line booked after the read) is read on its own.
class ProductosCuenta
{
public:
    ProductosCuenta(int dpto, const QString &mesa,
        QStringList tablas = QStringList { QStringLiteral("Productos") });
    data::lectura::LecturasRepetidas &lecturas() { return m_lecturas; }

private:
    data::lectura::LecturasRepetidas m_lecturas;
};

// Prints the standard bill of an open table: chooses its printer and profile, numbers the table
// and marks it pending (once, whoever else bills it), writes every section and sends it. The
// arguments and the screen's values come in `p`. A failure is logged and the bill starts again
// once; a second one, or one before the bill starts, ends it with a notice and is returned.
// Inside a close (the staging copy) the numbering is a savepoint of the close's transaction,
// which stays its owner's.
platform::Status ImprimePreticketEstandar(Preticket &p);

// A bill's run with its one restart: the all-inclusive offer and the printer `impresora` chooses
// (their failures end the run at once, unlogged), then `intento`. A failed attempt has ended its
// own transaction: a number it took before failing was rolled back, one it committed is found
// again by the rerun. Its error row is written on its own after it; a row that cannot be written
// is logged and starts no third run. Returns the second failure.
platform::Status ImprimeConReintento(Preticket &p,
    const std::function<platform::Result<QString>(const Preticket &)> &impresora,
    const std::function<platform::Status()> &intento);

// The notice of a bill that stopped: "No se ha podido imprimir la cuenta de la mesa …".
void AvisaCuentaNoImpresa(const Preticket &p, const platform::Status &st);
void AvisaCuentaNoImpresa(const QString &mesa, const platform::Status &st);

// With lTIncluido, the all-inclusive tariff offered for the room typed in the charge's first
// payment row: on yes the table is re-priced and the charge's totals recomputed.
platform::Status OfertaTodoIncluido(Preticket &p);
platform::Status OfertaTodoIncluido(int dpto, const QString &mesa, const QString &habitacion,
    const std::function<void()> &recalculaTotalesCobro);

// Numbers the table of `p` by `numeracion` (its staging copy inside a close) and keeps its rows
// and its number in `p` (albaran, nNumeroTiquet, nAlbaran); an empty table numbers nothing.
platform::Result<NumeroPreticket> NumeraCuenta(
    Preticket &p, const Numeracion &numeracion, bool porTipo = false);

// The first row's discounts, covers and split: dtoClub, comensales, dto, escote, mesaEscote.
platform::Status LeePrimeraFila(Preticket &p);

// The printer string of the bill by the terminal's switches (first rule that applies).
platform::Result<QString> ImpresoraPreticket(const Preticket &p);
// The same for the department `dpto` and the two second-printer toggles (the charge's and
// the sales screen's).
platform::Result<QString> ImpresoraPreticket(int dpto, bool segundaCobro, bool segundaVentas);

} // namespace kuz::printing::bill
