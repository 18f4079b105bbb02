#pragma once

#include "data/cierre/CierreMesa.h"
#include "data/cobro/RepartoDivision.h"
#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The split of a table's bill into equal parts: each part a table of its own with one line of
// the split article, the divided table balanced by one negative line and closed as a zero
// document once its parts are charged. The steps that write run each in one transaction, and the
// close takes exactly the lines the split recorded.
namespace kuz::charging {

using data::AvisoCobro;
using platform::Importe;

// The article of the parts (Configuracion's FamiliaEscote, ArticuloEscote).
struct ArticuloEscote
{
    int familia = 0;
    int articulo = 0;
};
// The configured article when it names an existing product; none otherwise.
platform::Result<std::optional<ArticuloEscote>> LeeArticuloEscote(platform::Db &db);

// The notice of a split without its article.
AvisoCobro avisoSinArticulo();
// The notice of a count of parts that is not a whole number of at least 1.
AvisoCobro avisoPartes();

// The number of parts typed: a whole number of at least 1, else none ("2,5", "0", "").
std::optional<int> PartesDivision(const QString &texto);

// One part's amount as the dialog shows it: the total over `partes`, to whole units in "PTA"
// and to two decimals in any other currency, halves away from zero.
Importe ImporteParte(Importe total, int partes, const QString &moneda);
// The parts of a table charged `cobro` (its discount `descuento` within it, its lines' food,
// drink and other `lineas`) in a department of VAT figure `figuraIva` (DevuelveIva with the flag
// off), split in `partes`: data::RepartoDivision over the table's base (DesglosaIva of the
// charge), in whole units in "PTA". Every path that makes, prints or charges parts takes their
// figures from here.
std::vector<data::ParteDivision> RepartoDeMesa(Importe cobro, Importe descuento,
    const data::PartesDeApunte &lineas, int partes, const QString &moneda, double figuraIva);
// Part `i` (from 1) of `partes` of `total` (RepartoDeMesa): the parts add up to the total to the
// cent, the first ones a cent more (10,00 in 3: 3,34, 3,33, 3,33).
Importe ImporteDeParte(Importe total, int partes, int i, const QString &moneda);
// The price of the line of a part charged `total`, `base` of it net of VAT, in a department of VAT
// figure `figuraIva`: that total where prices include VAT; where they exclude it, a price to four
// decimals that reads as `base` to the cent and that the department's VAT on top charges exactly
// `total` (33,00 in 2: a line of 15,00 charged 16,50; 11,00 in 3: 3,3364 charged 3,67), the
// nearest to the total net of VAT; that net itself when no such price exists.
Importe PrecioLineaParte(Importe total, Importe base, double figuraIva);
// Part `i`'s share of `descuento`, the discount within the charge `cobro` that `partes` parts
// share (RepartoDeMesa): the shares add up to the discount (3,00 of 26,99 in 3: 1,00, 1,00, 1,00).
Importe DescuentoDeLaParte(
    Importe cobro, Importe descuento, int partes, int i, const QString &moneda);
// The amount of one part as the dialog shows it while the count is typed ("2,5" divides by
// 2.5): "0" when the count is not a positive number.
QString TextoParte(Importe total, const QString &textoPartes, const QString &moneda);

// The code of part `i` of table `mesa` in `departamento`: the first free of the usual code
// (12 gives 121; 5B gives 5; A gives A01; 7 gives 701), the second code of a numeric table (1211),
// then the usual code followed by 1, 2, 3 ... A code is free when the department has no open
// table with it and it is none of `tomadas` (the split's earlier parts). A code longer than the
// table column is refused, in Spanish.
platform::Result<QString> CodigoParte(platform::Db &db, int departamento, const QString &mesa,
    int i, const QStringList &tomadas = {});

// A split in progress: what its first step recorded.
struct Division
{
    int departamento = 0;
    QString mesa;
    Importe total; // the lines as booked, which the offset line takes off
    // What the table is charged, its discounts and service included: the parts share it.
    Importe cobro;
    Importe descuento; // the discount within that charge
    int partes = 1;
    double figuraIva = 1; // the department's (DevuelveIva, flag off): its parts' line prices
    std::vector<data::ParteDivision> repartos; // each part's figures (RepartoDeMesa), part 1 first
    int camarero = 0;
    QString moneda;
    ArticuloEscote articulo;
    QList<qint64> ids; // the divided table's lines as copied, and its offset line
    QStringList codigos; // the parts' tables, part 1 first
};

struct EntradaDivision
{
    int departamento = 0;
    QString mesa;
    int partes = 1;
    int camarero = 0;
    QString comensales; // the sales screen's covers caption; "1" when empty
    QString moneda;
    bool servicioHestrava = false; // lFormatoImpHestrava: the service is charged as tips
    ArticuloEscote articulo;
};

// The table as its split shares it: the lines' total as booked, and the total the charging
// window forms over them (the discount stored on them, the club discount, the service) with the
// discount within it.
struct CobroDivision
{
    Importe total;
    Importe cobro;
    Importe descuento;
    // The lines as booked by the discounts they carry, each netted by an offset line of its own
    // discounts, so that the divided table is 0 with or without its discounts taken off, in
    // every report that reads the lines of a discount (the club's included).
    struct Neteo
    {
        Importe dto;
        bool noAplicaDto = false;
        Importe dtoClub;
        Importe total;
    };
    std::vector<Neteo> neteos;
};
platform::Result<CobroDivision> CobroDeMesa(platform::Db &db, const EntradaDivision &e);

// The food, drink and other of table `mesa`'s lines copied into Escote: their amounts as booked,
// by their products' fractions (weights).
platform::Result<data::PartesDeApunte> PartesDeEscote(
    platform::Db &db, int departamento, const QString &mesa);

// Copies the table's lines into Escote, books the offset line (minus the lines' total with
// their discount, one line per discount the lines carry; "Pendiente" with the bill's number when
// the table was billed) and each part on its own table (CodigoParte, with no covers of its own:
// the party's stay on the divided table), in one transaction, so that the open tables owe the
// whole bill whenever the split stops; the IDs of the lines copied and of the offset line come
// back for the close, with the parts' codes and the charge the parts share (CobroDeMesa over
// those lines). A charge too small for its parts (the last part would get nothing or less) and
// a part code the table column cannot hold are refused, nothing written.
platform::Result<Division> IniciaDivision(platform::Db &db, const EntradaDivision &e);

// Inside the caller's transaction: the department's part bookings wait for it to end, since a
// free part code stays free only until the other's part line is committed (on SQLite the
// transaction's write lock does it).
platform::Status TurnoPartes(platform::Db &db, int departamento);

// Closes the divided table: exactly its recorded lines, stamped 'Cobrado' with the shift,
// payment method 1 and amount 0, numbered (the table's own number, else a new one), copied into
// Tira and deleted, with the table's Escote rows, in one transaction (CierraMesa). A ticket is
// signed and chained (TicketBAI, on the sales screen's signer) and registered (Verifactu) as a
// document of total 0 like any charge's, and sent after the commit.
// `esAlbaran`: the close goes out as a delivery note. `antesDeCerrar`, when given, runs inside
// the close after the copy.
data::ResultadoCierre CierraDivision(platform::Db &db, const Division &d, const QString &turno,
    bool esAlbaran, const QString &idKuz, const data::Gancho &antesDeCerrar = {});

} // namespace kuz::charging
