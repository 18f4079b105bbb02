#pragma once

#include "platform/core/Result.h"
#include "platform/db/Db.h"
#include "printing/ColaComandas.h"
#include "printing/cocina/AjustesCocina.h"
#include "printing/cocina/TicketCocina.h"
#include "printing/cocina/VariantesComanda.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

// The kitchen key's send of a table: its unsent lines, routed to the department's default,
// kitchen and all-items printers, as up to nine kitchen tickets. One transaction claims the
// lines (a line another terminal claimed first is not this send's) and queues every ticket in
// ColaComandas; paper goes after the commit. A ticket a printer does not take stays queued and
// goes before the terminal's next send, so a dish is printed once and never lost.
// Plain functions over the table's sale context: the sales screen's key, the handheld server
// and the tests share them.
namespace kuz::printing {

// One line of the table as the send reads it (the lines view carries the product's routing).
struct LineaComanda
{
    qlonglong id = 0;
    int secuencia = 0;
    bool imprimeCocina = false;
    bool enviaPredCocina = false;
    bool impreso = false;
    bool esMensaje = false;
    qlonglong idOrigen = 0;
    int categoria = 0;
    int codigo = 0;
    QString desc; // the line's own text; empty: the catalogue's
    QString texto; // what the all-items tickets print
    QString textoCocina; // what the default and kitchen tickets print (kitchen language)
    QString atributo;
    double unidades = 0;
    int orden = 0;
    QString persona;
    std::array<QString, 6> impresoras; // the product's six printers, device names
};

// The rows of each ticket and its line count; the three all-items tickets share one count.
struct RepartoComanda
{
    std::array<std::vector<FilaComanda>, kTicketsComanda> filas;
    std::array<int, kTicketsComanda> lineas {};
    bool algunaLinea() const;
};

// Routes printable lines (kitchen products not yet sent, in print order) to the tickets: the
// default ticket takes the lines that go to the default printer, kitchen ticket k those whose
// printers name its printer, the all-items tickets every line or, with `resaltar`, the lines of
// their own printers, highlighted on the ticket of the line's first printer.
RepartoComanda ReparteComanda(
    const std::vector<LineaComanda> &lineas, const ImpresorasComanda &impresoras, bool resaltar);

// An option booked under its dish with no product of its own (`sinProducto[i]` for the lines
// read with no product row) has no printers of its own: it goes wherever its dish goes. For the
// terminal's and the handheld's lines alike.
template <class Linea>
void RutaDelPlato(std::vector<Linea> &lineas, const std::vector<bool> &sinProducto)
{
    QHash<qlonglong, size_t> porId;
    for (size_t i = 0; i < lineas.size(); ++i)
        porId.insert(lineas[i].id, i);
    for (size_t i = 0; i < lineas.size() && i < sinProducto.size(); ++i) {
        Linea &l = lineas[i];
        const auto plato = porId.constFind(l.idOrigen);
        if (!sinProducto[i] || !(l.esMensaje == true) || plato == porId.constEnd() || *plato == i)
            continue;
        const Linea &p = lineas[*plato];
        l.imprimeCocina = p.imprimeCocina;
        l.enviaPredCocina = p.enviaPredCocina;
        l.impresoras = p.impresoras;
    }
}

// A dish printed once per printer: in the order pred, kitchen 1 to 5, all-items 1 to 3, a
// ticket leaves out the rows an earlier ticket of this send already prints on its printer
// (`impresoras`: each ticket's printer, "" for none), and a ticket left with no dish is not
// sent. An all-items ticket on the kitchen's own printer thus adds only what the kitchen
// tickets do not carry.
void UnaVezPorImpresora(
    RepartoComanda &r, const std::array<QString, kTicketsComanda> &impresoras, bool resaltar);

// The lines grouped as the kitchen reads them (lAgrupaComandaCocina): lines equal in every
// printed column make one, with the units summed and the smallest sequence and ID. A message
// follows the group of its dish, tied to it, also when its dish was a later line of the group.
std::vector<LineaComanda> AgrupaLineasComanda(const std::vector<LineaComanda> &lineas);

// The table a send works on, as the sales screen (or a handheld) has it.
struct ContextoComanda
{
    int dpto = 0;
    QString departamento; // the department's name
    QString mesa; // empty: no table
    QString camarero; // the waiter's code
    QString comensales;
    QString cliente; // the customer of the lines' current row
    bool porPersona = false; // the department asks each dish's diner
};

// A ticket claimed and queued, waiting to be sent.
struct TicketComanda
{
    TipoComanda tipo = TipoComanda::Predeterminada; // for the slot layouts, its job file
    QString impresora;
    QString ruta; // the print file, the ticket's key in the queue
    std::vector<ComandaEnCola> cola; // its rows as the claim queued them
};

// What the claim left to print.
struct ComandaPreparada
{
    std::vector<TicketComanda> tickets; // in the order they go out
    std::vector<qlonglong> lineas; // the IDs of the lines this send claimed
    bool algunaLinea = false; // some line reached some ticket
    std::vector<LineaComanda> leidas; // every line of the table, as read before the claim
    VarianteComanda variante = VarianteComanda::Comun;
    bool unica = false; // the single-printer ticket (lPiraxe)
    bool conFilas = false; // the table had lines at all
};

// What a send reads before its transaction: the department's printers and copies, the
// tickets' options and header.
struct DatosComanda
{
    VarianteComanda variante = VarianteComanda::Comun;
    bool unica = false; // a slot layout's single-printer ticket (lPiraxe)
    CocinaDpto dpto;
    ImpresorasComanda impresoras;
    OpcionesComanda opciones;
    CabeceraComanda cabecera;
    std::array<int, kTicketsComanda> copias {}; // per ticket, 0 read as 1
    // The printer a ticket goes to when not the one it is routed by ("": no ticket).
    std::array<std::optional<QString>, kTicketsComanda> envio;
    OpcionesVariante opcionesVariante; // the slot layouts'
};
platform::Result<DatosComanda> LeeDatosComanda(
    const ContextoComanda &c, VarianteComanda variante = VarianteComanda::Comun);

// Claims the table's unsent lines and queues their tickets, in one transaction of its own on
// `db` (the terminal's connection unless given). The lines are read inside it, from the lines
// view (grouped with lAgrupaComandaCocina), each claimed by its ID, a grouped row as the lines
// of its group: a line another terminal claimed first is written nowhere. The slot layouts make
// their nine print files before anything is claimed. Nothing is printed. A failure marks and
// queues nothing.
platform::Result<ComandaPreparada> PreparaComanda(
    platform::Db &db, const ContextoComanda &c, const DatosComanda &d);
platform::Result<ComandaPreparada> PreparaComanda(const ContextoComanda &c);

// The queued tickets to their printers in turn, each with the retry question; the printers
// that did not take theirs (those tickets stay queued).
QStringList EnviaTicketsComanda(int dpto, const DatosComanda &d, const ComandaPreparada &p);

// How a send ended.
struct ResultadoComanda
{
    bool enviada = false; // some line reached some ticket: the table is done with
    QStringList pendientes; // printers that did not take their ticket (it stays queued)
    bool dejaMesa = false; // a slot layout ran over the table: the screen leaves it
    bool liberaCamarero = false; // and the waiter too (lLiberaCamarero, grouped tickets)
};

// The kitchen key: the pending tickets first, the table's hold, the grouped ticket (with
// lMuestraAtributosGrid "0") or the one-colour ticket (a one-colour department), the claim, the
// tickets out with the retry question, and the confirmation "Comanda Enviada" or "Comanda no
// enviada a: ... Queda pendiente." ("Envio de comanda...").
ResultadoComanda EnviaComandaCocina(const ContextoComanda &c);

} // namespace kuz::printing
