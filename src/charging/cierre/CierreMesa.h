#pragma once

#include "charging/ComprobacionesCobro.h"
#include "charging/DesgloseCobro.h"
#include "data/cierre/CierreMesa.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"

// The transaction of a charged table's close: the staged copy, locked and read back, the total
// again over it, the number with its duplicate guard, the hooks, the number, payments and
// closing stamps in one write, the copy into Tira and the delete of exactly the lines copied,
// in one transaction the routine owns. The charging dialog, the
// handheld charge and the one-touch charge all close through it; their own steps (cash
// machines, fiscal records, postings) plug in as hooks between the stages.
namespace kuz::charging {

// The hooks of a charge closed at a terminal: the ticket values, line discounts and per-line
// postings, and the postings of the payments. The cash machines and the fiscal steps join them
// when they are built.
data::GanchosCierre ganchosCobro();

// The notice of a lock another terminal held past the wait.
charging::AvisoCobro avisoOcupado();

// Closes the table of `entrada.ctx` in one transaction of its own on `db`, which must have
// none open. Nothing stays written unless the result is Cerrado; the staged rows stay in
// TiraTemp for the print after the commit.
data::ResultadoCierre CierraMesa(platform::Db &db, const data::EntradaCierre &entrada);

// The notice of a close of table `mesa` that failed and wrote nothing: why in Spanish, after the
// words of the step that failed; the error log keeps the statement.
QString AvisoCierreFallido(const QString &mesa, const QString &error);

// ---- Closing stamps ----

// How a company document is stamped: the counts of company and other payment rows decide
// TieneSociedad and whether the front office is skipped. The number the document was given is
// never cleared; only the other kind's column is, when other rows paid.
struct SelloSociedad
{
    bool tieneSociedad = false;
    bool esSociedad = false;
    bool ceroTiquet = false; // N_Tiquet = 0 (a delivery note's stale ticket number)
    bool ceroAlbaran = false; // Albaran = 0 (a ticket's stale delivery-note number)
};
SelloSociedad selloSociedad(int filasSociedad, int filasOtras, bool esAlbaran);

// A line posted to the front office on its own comes off the first payment row and off the
// amounts left to post, with the one-cent rules of the close.
struct ImportesFront
{
    Importe primeraFila; // the first payment row, VAT included
    Importe comida, bebida, otros;
};
struct LineaFront
{
    Importe precio;
    double unidades = 0;
    Importe importe; // net amount of the line; recomputed from the price with the SQL channel
    Importe comida, bebida, otros; // per unit
};
struct OpcionesFront
{
    double factorIva = 0;
    bool conexionSql = false; // lActivaConexionFrontSQL
    bool ivaIncluido = false; // EnviaFrontIvaInc
    int filasPagadas = 0;
};
void descuentaLineaFront(ImportesFront &importes, LineaFront linea, const OpcionesFront &op);

// The unit price a line posted on its own carries, for a line booked at `importe` without a
// discount: with VAT where the department posts so (`ivaIncluido`), else net, whether its prices
// include VAT (`factorIva` above 1) or are net of it (a rate).
Importe PrecioLineaFront(Importe importe, double factorIva, bool ivaIncluido);

} // namespace kuz::charging
