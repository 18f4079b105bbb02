#pragma once

#include "platform/core/Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>

#include <array>
#include <optional>
#include <span>
#include <vector>

// The kitchen ticket: the bytes of one ticket for one kitchen printer, made from the rows
// routed to it. A plain function: it reads nothing and writes nothing, so the send, the
// handheld server and the tests share it. The tickets carry their own ESC/POS codes.
namespace kuz::printing {

enum class TipoComanda {
    Predeterminada, // the department's default kitchen printer
    Cocina1,
    Cocina2,
    Cocina3,
    Cocina4,
    Cocina5,
    Todo1, // all-items printers
    Todo2,
    Todo3,
};

// The layouts of the kitchen key: the regular tickets, and the one-colour and grouped
// tickets of one job file per kitchen slot.
enum class VarianteComanda { Comun, UnColor, Agrupada };

// The nine tickets of a send, in the order TipoComanda names them.
constexpr int kTicketsComanda = 9;
constexpr int indiceTicket(TipoComanda t)
{
    return int(t);
}

// The department's printers of a send, device names ("" when not set).
struct ImpresorasComanda
{
    QString predeterminada; // Impresora2
    std::array<QString, 5> cocina; // Impresora2 to Impresora6: kitchen tickets 1 to 5
    std::array<QString, 3> todo; // ImpresoraTodo1 to 3
};

struct CabeceraComanda
{
    QString departamento;
    QDateTime momento;
    QString camarero; // the waiter's name
    QString mesa;
    QString comensales;
    QString cliente; // only some tickets print it, and only when asked
    QString codigoCamarero {}; // the waiter's code, as the single-printer ticket prints it
};

// One row to print, as the send read it from the table's lines.
struct FilaComanda
{
    qlonglong id = 0;
    qlonglong idOrigen = 0; // for a message, the dish it belongs to
    bool esMensaje = false;
    QString texto; // the line's own text, or the catalogue description
    double unidades = 0;
    int orden = 0;
    QString persona;
    QString atributo;
    // All-items tickets with highlighting: the row's first line printer is this ticket's.
    bool resaltada = false;
};

// One row of a ticket as the once-per-printer rule weighs it.
struct RenglonComanda
{
    qlonglong id = 0;
    bool plato = true; // a dish, not a message under one
    bool cuenta = true; // one of the ticket's counted lines
};

// A dish printed once per printer, whatever the kitchen layout or the sender (the terminal's
// nine tickets, a handheld's ten destinations): in the tickets' order (the kitchen tickets
// before the all-items ones), a ticket that goes (a printer in `impresoras`, `lineas` above 0)
// leaves out the rows an earlier ticket of this send already prints on its printer. A ticket
// that lost rows counts again the rows left that count, 0 when no dish is left, so it is not
// sent. Gives each ticket's rows left out; an all-items ticket on the kitchen's own printer thus
// adds only what the kitchen tickets do not carry. The three spans are of one length.
std::vector<QSet<qlonglong>> RepetidasPorImpresora(std::span<const QString> impresoras,
    std::span<const std::vector<RenglonComanda>> renglones, std::span<int> lineas);

struct OpcionesComanda
{
    int lineasBlanco = 0;
    bool corte = true;
    bool muestraCliente = false;
    bool atributoGrande = false;
    bool porPersona = false; // dishes are asked per diner
    bool resaltar = false; // the all-items tickets highlight their own printers' dishes
    QString textoOrden = QStringLiteral("*******  Orden:"); // in the terminal's language
    QString codigoPagina = QStringLiteral("CP850"); // of the dish texts
};

// The whole ticket: blank lines, header, the rows in the order given (a course line before a
// row whose course differs from the ticket's previous one), closing block, blank lines, cut.
QByteArray FicheroComanda(TipoComanda tipo, const CabeceraComanda &cabecera,
    const std::vector<FilaComanda> &filas, const OpcionesComanda &opciones);

// The options as the terminal's parameters, the department and the configuration have them
// now; `porPersona` is the sales screen's choice for the department. Read before the send's
// transaction: the translation of the course text may add it to the language table.
// `resaltar`: the department's highlighting as the caller read it with its other settings.
platform::Result<OpcionesComanda> OpcionesComandaActuales(
    int idDepartamento, bool porPersona, std::optional<bool> resaltar = std::nullopt);

} // namespace kuz::printing
