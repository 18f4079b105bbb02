#pragma once

#include "data/cobro/RepartoDivision.h"
#include "platform/core/Importe.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <array>
#include <optional>
#include <vector>

// The values of a charge in progress, held apart from any window so that a charge can run
// without one. The charging window shows these values and its handlers only edit them and call
// the functions of charging/DesgloseCobro.h; the checks, the close and the print read them by name.
namespace kuz::data {

using platform::Importe;

constexpr int kFilasCobro = 5; // there is no sixth tender

// One payment row.
struct FilaCobro
{
    QString codigo; // the method's code as text; empty for a row without a method
    QString descripcion; // the method's description
    // The amount typed, VAT included; nothing for an empty box (which reads as 0).
    std::optional<Importe> importe;
    QString habitacion; // room of a room row, the invitation entry of an invitation row
    QString nombre; // guest text of the room, or the invited person
    bool tips = false; // this row carries the tips
    bool abierta = false; // the row is in use (enabled); a closed row is grey
    // The amount is in whole units, shown with thousands grouping ("#,0") rather than "0.00".
    bool enteros = false;

    Importe valor() const { return importe.value_or(Importe()); }
    bool tieneMetodo() const { return !codigo.isEmpty(); }
};

// The request, typed in row 0, to give that row the whole total.
inline constexpr Importe kTodoElTotal = Importe::fromUnits(9999999LL * Importe::kEscala);

struct DesgloseCobro
{
    std::array<FilaCobro, kFilasCobro> filas;
    int actual = 0; // the row a payment button or the keypad acts on (nDesglose)

    Importe base; // cBase
    Importe dto; // cDto, a percentage
    Importe dtoClub; // cDtoClub, net of VAT
    Importe dtoPromo; // cDtoPromo
    Importe pctComida; // lComida, a percentage
    Importe pctBebida; // lBebida, a percentage
    Importe tips; // cTips
    Importe donativo; // cDonativo
    Importe recibido; // lblRecibido
    Importe cambio; // lblCambio
    Importe total; // lTotal

    bool datosCliente = false; // Check1
    QString tarjetaAbonado; // TarjAbonado
    // The subscriber credits (DetalleCargosAbonados.ID) the balance promotion took: the close
    // marks them spent in its own transaction, so a charge given up spends nothing.
    std::vector<qint64> cargosAbonado;
    // Their sum, booked as a negative row: it stays off the total whenever the total is
    // worked out again from the lines (the tender checks do).
    Importe saldoAbonado;
    QString codigoCheque; // txtCodCheque
    int origen = 0; // cOrigen
    int segmento = 0; // cSegmento
    bool bImpre2 = false; // the ticket goes to the department's second printer
    int TipoDtoPersonal = 0;
    QString TipoCodSegmento;
    QString txtZoom; // the description of the discount chosen for the ticket
    // The club ("Dto Socio") and board-plan ("Dto Pension") keys as the discount dialog left
    // them; nothing while it has not set them.
    std::optional<bool> bClubVisible;
    std::optional<bool> bDtoMPVisible;
    bool primeraPasada = true; // lCarga: from the opening to the end of the first activation
    // The food, drink and other parts count the lines marked NoAplicaDto too (the one-touch
    // cash charge, which applies no discount, values every line of the table).
    bool partesTodasLasLineas = false;
    // The table is a divided table's part: what the split gave it (the close reads it from its
    // line), so that its base and its postings' kinds are its shares of the divided table's.
    std::optional<ParteCobro> parte;
};

// What the charge is made over: the sales screen's current table.
struct ContextoVenta
{
    int departamento = 0;
    QString mesa;
    int camarero = 0;
    int comensales = 0;
    QString turno;
    Importe totalVenta; // the sales screen's total
    bool servicioHestrava = false; // lFormatoImpHestrava: tips shown as a service charge
    QString moneda; // cMonedaDpto: "PTA" or "EUR"
    bool produccion = false; // the production toggle (SSDptoProduc) is down
};

// One open line of the table with the columns of its product that the charge reads.
struct LineaCobro
{
    int categoria = 0;
    int codigo = 0;
    double unidades = 0;
    Importe importe; // unit price as booked
    bool noAplicaDto = false;
    Importe dto; // percentage stored on the line
    Importe dtoClub; // club discount stored on the line
    // The product's row; an invalid tipo means the product no longer exists.
    QVariant tipo;
    QVariant porComida, porBebida, porOtros;
    Importe precioCoste;
    bool precioLibre = false;
    // A closed line's amount as its ticket charged it, where the charge stored it
    // (data::ImporteCobradoLinea); an open line has none.
    std::optional<Importe> cobrado;

    Importe importeLinea() const { return importe.multiplica(unidades); }
};

// The columns GrabaCobroTemporal writes and their values, for a close that writes them together
// with its own stamps in one statement.
struct ColumnasCobro
{
    QStringList columnas;
    QVariantList valores;
};
} // namespace kuz::data
