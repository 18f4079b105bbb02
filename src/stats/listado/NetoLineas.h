#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"

#include <QString>
#include <QVariant>

#include <map>
#include <optional>
#include <vector>

namespace kuz::stats {

// A sold amount less `dto` per cent, kept to the ten-thousandth: it is rounded once, later,
// as part of what it adds to.
platform::Importe ConDescuento(platform::Importe bruto, double dto);

// What a line, or a set of lines, came to as charged: `cobrado` read from the statistics
// views' MiCobrado (on a ticket charged less a percentage or a club amount, each line's share of
// the discount as the charge stored it, whole where the line takes none), or where there is none
// (a ticket without a discount, lines charged before the charge stored its shares, a club amount
// of a discount kind) `bruto` less `dto` per cent (ConDescuento).
platform::Importe Cobrado(
    const std::optional<platform::Importe> &cobrado, platform::Importe bruto, double dto);
// MiCobrado as read: none for NULL.
std::optional<platform::Importe> CobradoLeido(const QVariant &valor);
// MiCobrado as read for a line that carries a combined article (the mixer) of `combinado` a
// unit, listed as its own row at that amount less `dto` per cent: the rest, the line's own.
std::optional<platform::Importe> CobradoSinCombinado(
    const QVariant &valor, platform::Importe combinado, double unidades, double dto);
// MiCobrado (or a part of it: `columna`) summed over a group of lines, a line without one and
// without a percentage (Dto) at its whole amount (MiTotal, or its part) beside lines that have
// one; NULL when none has one or one less a percentage has none, so that Cobrado takes the
// group's percentage instead.
QString SumaCobrada(const QString &columna = QStringLiteral("MiCobrado"));

// A line's amount as the lines store it (or as it was charged), with VAT, under its
// department's figure `f`: itself above 1 (its price holds the VAT), else with the rate's VAT on
// top (none at 0); rounded once to `decimales` places (kept to the ten-thousandth unless asked).
platform::Importe ConIvaDeLinea(
    platform::Importe linea, double f, int decimales = platform::Importe::kDecimales);
// What a line, or a set of lines, was charged with VAT: `guardado` where the charge stored it so
// (MiCobradoIva: a divided table's part is listed at what it was charged, not at its net price with
// the rate on top), else `cobrado` (Cobrado) with its VAT under `f` (ConIvaDeLinea).
platform::Importe CobradoConIva(
    const std::optional<platform::Importe> &guardado, platform::Importe cobrado, double f);

// A sold amount net of VAT by its department's figure `f` (DevuelveIva without percentage):
// divided by `f` above 1, itself otherwise; rounded once to the cent.
platform::Importe NetoDeBruto(platform::Importe bruto, double f);

// The departments' VAT figures of one run (DevuelveIva without percentage), each read once.
class FigurasIva
{
public:
    platform::Result<double> de(int departamento);

private:
    std::map<int, double> m_figuras;
};

// The nets of a listing's rows over its stored lines, each figure rounded once. Each line's
// amount as charged goes to its row under its department's VAT figure; the amount of each
// figure is taken net (NetoDeBruto) once, and that net goes to the rows as their own nets cut
// to the cent, the cents left over one each to the rows with the largest remainders (the first
// of equals). So the rows add up to their subtotals and to the total, the same lines give the
// same total in every listing whatever its rows, and a sale and its return still show theirs.
class NetoLineas
{
public:
    // What row `fila` (from 0) takes: `bruto` under VAT figure `f`.
    void anade(size_t fila, platform::Importe bruto, double f);
    // One net per row up to the highest one given; a row given nothing is 0.
    std::vector<platform::Importe> netos() const;
    // What the rows add up to.
    platform::Importe total() const;

private:
    struct Grupo
    {
        double f = 1;
        std::vector<platform::Importe> brutos;
    };
    std::vector<Grupo> m_grupos;
    size_t m_filas = 0;
};

// The amounts `importe` of `filas`, listed as they are (with their VAT), rounded once over them
// all: each cut to the cent, the cents left over to the largest remainders, so that the rows
// add up to their sum rounded.
template <typename Fila>
void RedondeaUnaVez(std::vector<Fila> &filas, platform::Importe Fila::*importe)
{
    NetoLineas importes;
    for (size_t i = 0; i < filas.size(); ++i)
        importes.anade(i, filas[i].*importe, 1);
    const std::vector<platform::Importe> redondeados = importes.netos();
    for (size_t i = 0; i < filas.size() && i < redondeados.size(); ++i)
        filas[i].*importe = redondeados[i];
}

} // namespace kuz::stats
