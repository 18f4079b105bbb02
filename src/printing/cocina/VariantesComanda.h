#pragma once

#include "platform/core/Importe.h"
#include "printing/cocina/PiezasComanda.h"
#include "printing/cocina/TicketCocina.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>
#include <vector>

// The kitchen tickets of the grouped and the one-colour layouts: one job file for each kitchen
// slot of the department, numbered as TipoComanda (the default printer's file, the files of
// Impresora2 to Impresora6, the three all-items files). Each row of the table passes the
// all-items files first and then the kitchen files; what each file writes for a kind of line
// comes from the kitchen layouts' table (DisenoComanda). Plain functions: nothing is read or
// written.
namespace kuz::printing {

// One row of the table as these layouts read it.
struct FilaVariante
{
    qlonglong id = 0;
    bool imprimeCocina = false; // Null counts as false
    bool enviaPredCocina = false; // Null counts as false
    bool impreso = true; // Null counts as sent; so does a row another terminal claimed first
    std::optional<QString> desc; // the line's own text; nullopt: the catalogue's
    QString descCatalogo; // the catalogue's description
    QString descCocina; // the same in the kitchen's language (lImprimeComandaIdiomas)
    int orden = 0;
    double unidades = 0;
    std::optional<QString> persona;
    QString atributo;
    std::array<QString, 6> impresoras; // device names, "" for Null or empty
    bool sinImpresora1 = false; // Impresora1 is Null
    platform::Importe importe; // units times price, for the single-printer ticket's prices
};

struct OpcionesVariante
{
    int lineasBlanco = 0;
    bool resaltar = false; // ResaltarPlatosCocina
    bool porPersona = false; // the department asks each dish's diner
    // The one-colour course labels in the terminal's language.
    QString ordenTodo = QStringLiteral("*******  Orden:");
    QString ordenPred = QStringLiteral("      Orden:");
};

// The nine files' bytes, and their line counts (the all-items files share theirs).
struct FicherosVariante
{
    std::array<QByteArray, kTicketsComanda> bytes;
    std::array<int, kTicketsComanda> lineas {};
    bool algunaLinea() const;
};

// Writes the rows, in the order given, into the nine files of the department's printers
// (already cut to their devices; the all-items files are compared with ImpresoraTodo1 to 3).
// With `envio` (the printer each file goes to, "" for none) a dish prints once per printer, by
// the rule of the regular tickets (RepetidasPorImpresora).
FicherosVariante ComponeComandaVariante(VarianteComanda variante, const CabeceraComanda &cabecera,
    const ImpresorasComanda &impresoras, const std::vector<FilaVariante> &filas,
    const OpcionesVariante &opciones, const std::array<QString, kTicketsComanda> *envio = nullptr);

// The single-printer ticket (lPiraxe): every unsent row with a first printer on one ticket,
// course by course from the first row's course, between two header blocks; its printer is the
// first row's first printer (device, "" for none). `precios`: each dish line carries its amount.
struct ComandaUnica
{
    QByteArray bytes;
    int lineas = 0;
    QString impresora;
};
ComandaUnica ComponeComandaUnica(
    const CabeceraComanda &cabecera, const std::vector<FilaVariante> &filas, bool precios);

} // namespace kuz::printing
