#pragma once

// The base, tax and total a text job prints, read back from its lines: the last "Base Imp."
// line, the tax line under it and the first total ("Inc:" or "Total") after them.
#include "data/tira/Totales.h"
#include "platform/core/Importe.h"

#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

#include <optional>

namespace kuz::test {

struct DesgloseImpreso
{
    platform::Importe base, cuota, total;
};

// The last "1.234,56" of a line, as an amount; the size codes (ESC ! n) are no part of it.
inline std::optional<platform::Importe> ultimoImporte(const QByteArray &linea)
{
    static const QRegularExpression codigo(
        QStringLiteral("\\x1b!.?"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression numero(QStringLiteral("(-?\\d+(?:\\.\\d{3})*,\\d{2})"));
    std::optional<platform::Importe> ultimo;
    auto it = numero.globalMatch(QString::fromLatin1(linea).replace(codigo, QStringLiteral(" ")));
    while (it.hasNext()) {
        QString t = it.next().captured(1);
        t.remove(u'.');
        t.replace(u',', u'.');
        if (auto v = platform::Importe::fromText(t); v.ok())
            ultimo = *v;
    }
    return ultimo;
}

// `etiqueta` names the base's line: "Subtotal" where prices exclude VAT.
inline std::optional<DesgloseImpreso> LeeDesgloseImpreso(
    const QByteArray &trabajo, const char *etiqueta = "Base Imp")
{
    const QList<QByteArray> lineas = trabajo.split('\n');
    qsizetype b = -1;
    for (qsizetype i = 0; i < lineas.size(); ++i)
        if (lineas[i].contains(etiqueta))
            b = i;
    if (b < 0 || b + 1 >= lineas.size())
        return std::nullopt;
    const auto base = ultimoImporte(lineas[b]);
    const auto cuota = ultimoImporte(lineas[b + 1]);
    if (!base || !cuota)
        return std::nullopt;
    for (qsizetype i = b + 2; i < lineas.size(); ++i) {
        if (!lineas[i].contains("Inc:") && !lineas[i].contains("Total"))
            continue;
        if (const auto total = ultimoImporte(lineas[i]))
            return DesgloseImpreso { *base, *cuota, *total };
    }
    return std::nullopt;
}

// The job prints `total` as the fiscal records split it: base to the cent and the tax the rest.
inline void EsperaDesgloseFiscal(const QByteArray &trabajo, const char *total, double factor)
{
    const auto leido = LeeDesgloseImpreso(trabajo);
    ASSERT_TRUE(leido.has_value()) << "no base, tax and total in:\n" << trabajo.toStdString();
    const platform::Importe esperado = *platform::Importe::fromText(QString::fromLatin1(total));
    const data::BaseCuota fiscal = data::DesglosaIva(esperado, factor);
    EXPECT_EQ(leido->total, esperado) << trabajo.toStdString();
    EXPECT_EQ(leido->base + leido->cuota, leido->total) << trabajo.toStdString();
    EXPECT_EQ(leido->base, fiscal.base) << trabajo.toStdString();
    EXPECT_EQ(leido->cuota, fiscal.cuota) << trabajo.toStdString();
}

// The totals and rates every text layout is tried with: amounts whose base over 1.21 or 1.07,
// rounded first to 4 places, lands a cent off the base rounded once; and three lines of 3,47,
// whose net amounts rounded one by one (2,87 at 21 %) sum a cent off the total's base (8,61 for
// 8,60), so a layout that prints the lines' own base is caught.
struct CasoDesglose
{
    int tasa; // per cent
    double factor;
    const char *total;
    int lineas = 1; // lines of the same price, total / lineas each
};
inline const CasoDesglose kCasosDesglose[] = {
    { 10, 1.10, "10.40" },
    { 10, 1.10, "0.72" },
    { 10, 1.10, "10.93" },
    { 21, 1.21, "10.40" },
    { 21, 1.21, "0.72" },
    { 21, 1.21, "10.93" },
    { 7, 1.07, "10.40" },
    { 7, 1.07, "0.72" },
    { 7, 1.07, "10.93" },
    { 10, 1.10, "10.41", 3 },
    { 21, 1.21, "10.41", 3 },
    { 7, 1.07, "10.41", 3 },
};

inline platform::Importe TotalDe(const CasoDesglose &c)
{
    return *platform::Importe::fromText(QString::fromLatin1(c.total));
}

// The price of each of the case's lines.
inline platform::Importe PrecioLinea(const CasoDesglose &c)
{
    return TotalDe(c).divide(double(c.lineas), 2);
}

// The lines' net amounts, each rounded to `decimales` places and summed, as a line reading
// leaves them.
inline platform::Importe BaseLineas(const CasoDesglose &c, int decimales = 2)
{
    platform::Importe base;
    for (int i = 0; i < c.lineas; ++i)
        base += PrecioLinea(c).divide(c.factor, decimales);
    return base;
}

} // namespace kuz::test
