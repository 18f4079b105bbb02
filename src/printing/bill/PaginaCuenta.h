#pragma once

#include "platform/core/Result.h"
#include "printing/TrabajoTexto.h"
#include "printing/bill/PreticketNuevo.h"
#include "printing/bill/PreticketNuevoPiezas.h"
#include "printing/page/DispositivoPagina.h"

#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

// What every page bill of an open table draws with: rows of positioned texts, the counted
// lines and their page breaks, the logo and footer picture, the thanks, the printer choice,
// the document's set-up and the one way a failed bill ends. Each layout keeps only its own
// position tables and blocks.
namespace kuz::printing::bill {

// One item of a row: its text, x, alignment ("I", "TD", "C" ...) and whether it ends the row.
struct ItemPagina
{
    QString texto;
    double x = 0;
    const char *alineacion = "I";
    bool avanza = false;
};

void FilaPagina(DispositivoPagina &d, std::initializer_list<ItemPagina> items);

// A terminal parameter as a number of centimetres or points, with the decimal comma or point.
double NumeroParametroPagina(const QString &valor, double porDefecto = 0);

// The device name of a printer string: before the first ";", or the whole string without one.
QString DispositivoDeImpresora(const QString &impresora);

// A page text never draws a control sequence: what sits below a blank is left out.
QString SinControlPagina(QString t);

// The lines a receipt piece wrote into a CP1252 job, as page texts.
QStringList FilasDeTrabajo(const TrabajoTexto &j);

// The logo (lImprimeEMF) and the footer picture (lRutaImagenPieTicket), through the picture
// loader: a missing or unreadable file is skipped with a log line.
void LogoCuentaPagina(DispositivoPagina &d);
void ImagenPieCuentaPagina(DispositivoPagina &d);

// Below this y a line goes to the next sheet (A4 less the printer's unprintable edge).
inline constexpr double kFondoImprimibleCuenta = 28.2;

// The sheet a page bill draws on and its line counter.
struct HojaCuenta
{
    DispositivoPagina *d = nullptr;
    int contador = 0; // lines below the header on this sheet
    int limite = 0; // lines of the first sheet before a break; 0 none
};

// The next sheet: the logo again, the point at the top margin, the counter at 1.
platform::Status SaltaPaginaCuenta(HojaCuenta &h);
// Before a counted line: the counter's break, or the overflow past the printable bottom.
platform::Status AntesDeLineaCuenta(HojaCuenta &h);

// What the page breaks count: lines below the header on the first page before a break, with
// the profile's page length `nImpLineas` and top lines `nCabecera` (none without a length).
int LineasPrimeraPaginaLaser(int nImpLineas, int nCabecera);

struct TextoPie
{
    QString texto;
    double x = 0;
    const char *alineacion = "I";
};

// The thanks of a page bill: the first rule that holds, at most one (three lines for lGracias 3).
std::vector<TextoPie> GraciasLaser(const QString &idiomaHuesped);

// The printer string of a page bill: the first rule that holds. Beside the other bills' table,
// the charging dialog's second-printer toggle names the department's printer of selector
// `selectorSegunda` (the bill's second printer, or the pre-invoice's selector 1).
platform::Result<QString> ImpresoraCuentaLaser(
    int dpto, bool segundaCobro, int selectorSegunda = 13);

// Opens the bill's page document: the test's recording page, or the printer's.
platform::Result<std::unique_ptr<DispositivoPagina>> AbrePaginaCuenta(
    const AbrePaginaPreticket &abrePagina, const QString &impresora);

// The page set-up every page bill starts with: the font (lTipoLetraLaser, lTamañoLetraLaser),
// the margins from the terminal, the point at the top margin, the paper bin, the logo and the
// footer picture. Returns the first sheet's line limit for the loaded profile.
int PreparaPaginaCuenta(DispositivoPagina &d);

// Where a page bill reads the table from: the staging copy in a close, the rows and grouped
// lines in the orders lOrdenarArticulosTicketxOrden and lOrdenaArticulosxFamiliaOrden choose.
OrigenPreticket OrigenCuentaLaser(int dpto, const QString &mesa);

// The pending slot after the numbering's commit, on the rows read: `importe`, their net total
// less the club discount, as GuardaPagoPendientePagina stores it for the first slot's kind
// `tipoFp0` (read under lInviCoste only).
platform::Status PendienteCuentaLaser(const LineasPreticket &lineas, platform::Importe importe,
    int tipoFp0, Llamador origen, int codDpto, const std::function<void()> &refrescaMesas);

// AbreDocumentoCuenta, then the page's set-up: `h` gets the sheet and its first line limit.
platform::Status AbreHojaCuenta(
    HojaCuenta &h, const AbrePaginaPreticket &abrePagina, const QString &impresora);

// Numbers the table of a page bill and marks the rows it reads pending, in one transaction
// (NumeraPreticket on the terminal's connection): the counters of the screen's department
// `codDpto`, the waiter `camarero`, a delivery note in pre-invoice mode under lEsAlbaran. The
// number goes into nAlbaran and, for a ticket, nTiquetActual. An empty table numbers nothing.
platform::Result<NumeroPreticket> NumeraCuentaPagina(
    const OrigenPreticket &origen, int codDpto, int camarero, LineasPreticket &lineas);

// The bill printer's profile (a missing one was told by its loader, and the bill goes on with
// the one loaded before); a department without a printer for the bill fails. Gives the VAT
// figure of the screen's department `codDpto`.
platform::Result<double> PerfilCuentaPagina(int dptoPerfil, int codDpto, const QString &impresora);

// A new page document for the bill, the page printer from now on (one left open is dropped).
platform::Result<DispositivoPagina *> AbreDocumentoCuenta(
    const AbrePaginaPreticket &abrePagina, const QString &impresora);

// Draws the bill's blocks in order; after each, the first drawing the page could not make fails
// the bill, naming the block.
template <typename Estado>
platform::Status DibujaBloquesCuenta(DispositivoPagina &d, Estado &e,
    std::initializer_list<std::pair<platform::Status (*)(Estado &), const char *>> bloques)
{
    for (const auto &[bloque, nombre] : bloques) {
        if (platform::Status st = bloque(e); !st.ok())
            return st;
        if (platform::Status st = nuevo::EstadoPagina(d); !st.ok())
            return platform::Status::failure(
                QStringLiteral("%1: %2").arg(QString::fromUtf8(nombre), st.error()));
    }
    return {};
}

// A drawn bill ends and goes to its printer; under the no-print toggle it is dropped (the table
// stays numbered and pending).
platform::Status TerminaDocumentoCuenta(DispositivoPagina &d, bool noImpresion);

// The guest of the table's room: the first slot's name under the hotel's SQL link, else the
// name and language the hotel knows for the first line's room.
struct HuespedCuenta
{
    QString nombre;
    QString idioma;
};
HuespedCuenta HuespedCuentaLaser(const QSqlRecord &primera, int dpto);

// How a page bill that failed ends: the job dropped (nothing half drawn reaches the printer),
// one error row, the notice. A number already committed stays for a reprint.
void TerminaCuentaFallida(const QString &mesa, const platform::Status &fallo);

} // namespace kuz::printing::bill
