#pragma once

#include "data/hotel/CargoFront.h"
#include "data/tira/ClaveDocumento.h"
#include "platform/core/Result.h"

#include <array>
#include <optional>
#include <vector>

namespace kuz::platform {
class Db;
} // namespace kuz::platform

// What a charge posted to the front office, slot by slot, kept with its document so that a
// cancellation posts back exactly that, and nothing where the charge posted nothing. Written and
// read on the caller's connection, inside its transaction.
namespace kuz::data {

// One slot as its charge posted it (the posting's own amount, tips, shares and guest fields).
struct ApunteCobro
{
    bool apuntado = false; // false: the slot posted nothing
    bool invitacion = false;
    bool ivaIncluido = false; // its amounts went with VAT
    QString habitacion, nombre, invitado;
    int comensales = 0;
    Importe importe, tips, comida, bebida, otros;
};

// The slots of a document; a slot the charge did not reach stays empty.
using ApuntesCobro = std::array<std::optional<ApunteCobro>, 5>;

// The ticket summary a slot sent the stock files: its method, its base and, where the charge
// gave it, its amount with VAT.
struct ResumenCobro
{
    int formaPago = 0;
    Importe importe;
    std::optional<Importe> importeIva;
};

using ResumenesCobro = std::array<std::optional<ResumenCobro>, 5>;

// The key the close's document will have in Tira: a ticket by its series and number, else the
// delivery note.
ClaveDocumento ClaveDocumentoCobro(int dpto, const QString &serie, int nTiquet, int albaran);

// Forgets what an earlier document of the same key recorded (a number given again), its
// summaries too.
platform::Status OlvidaApuntesCobro(platform::Db &db, const ClaveDocumento &clave);

// Slot `fila` of the document posted `cargo` (an invitation when `invitacion`), or nothing.
platform::Status RegistraApunteCobro(platform::Db &db, const ClaveDocumento &clave, int fila,
    const CargoFront *cargo, bool invitacion);

// A slot of a document that posted afterwards what its charge recorded as nothing.
struct ApunteTardio
{
    ClaveDocumento clave;
    int fila = 0;
    CargoFront cargo;
};

// Each slot of `apuntes`, which its charge recorded as posting nothing, posted its `cargo`
// afterwards (the Z's posting of its cash and card slots): its cancellation takes that back.
// Nothing for a document whose charge kept no record, nor for a slot already posted. Inside a
// transaction it goes to the server with the next statement or the commit; on PostgreSQL as one
// statement however many slots.
platform::Status RegistraApuntesTardios(platform::Db &db, const std::vector<ApunteTardio> &apuntes);

// What the charge of the document recorded; nothing at all for a document charged before the
// charges kept their postings.
platform::Result<std::optional<ApuntesCobro>> LeeApuntesCobro(
    platform::Db &db, const ClaveDocumento &clave);

// Slot `fila` of the document sent the summary `resumen`.
platform::Status RegistraResumenCobro(
    platform::Db &db, const ClaveDocumento &clave, int fila, const ResumenCobro &resumen);

// The summaries the charge of the document recorded, by slot.
platform::Result<ResumenesCobro> LeeResumenesCobro(platform::Db &db, const ClaveDocumento &clave);

} // namespace kuz::data
