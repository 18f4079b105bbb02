/*
 * Splits a table's charge, base, discount and kinds among equal parts, and reads such shares back
 * from the lines that store them. The split runs in one direction: totals first, then bases,
 * discounts and kinds weighted by the totals, then the net kinds weighted by the bases. On the way
 * back both readers pass their figures through SumaParteGuardada, where a Null base means a line
 * without a share. LeeParteGuardada lets the database do the sums, while LeeParteDeLineas goes row
 * by row, because PartesDeApunteLineas has to know whether a line outside the split holds an
 * amount.
 */
#include "data/cobro/RepartoDivision.h"

#include <QSqlRecord>

#include <algorithm>

namespace kuz::data {

using platform::Importe;

namespace {

// `total` shared as RepartoImporte shares it, to whole units instead of cents.
std::vector<Importe> repartoEntero(Importe total, const std::vector<Importe> &pesos)
{
    // Dividing the rounded units by 100 turns whole units into as many cents, the smallest piece
    // RepartoImporte hands out; the loop then scales the shares back. 47.00 in three is shared as
    // 0.47, giving 0.16, 0.16 and 0.15, and so 16, 16 and 15.
    std::vector<Importe> r
        = RepartoImporte(Importe::fromUnits(total.redondea(0).units() / 100), pesos);
    for (Importe &p : r)
        p = p * 100;
    return r;
}

} // namespace

std::vector<ParteDivision> RepartoDivision(Importe cobro, Importe base, Importe descuento,
    const PartesDeApunte &lineas, int partes, bool enteros)
{
    // A negative count would wrap to a huge size_t, so it is raised to 0 and ends in an empty
    // result.
    std::vector<ParteDivision> out(size_t(std::max(partes, 0)));
    if (out.empty())
        return out;
    // With equal weights the odd cents go to the first parts: 10.00 in three gives 3.34, 3.33 and
    // 3.33.
    const std::vector<Importe> iguales(out.size(), Importe::fromUnits(Importe::kEscala));
    const std::vector<Importe> totales
        = enteros ? repartoEntero(cobro, iguales) : RepartoImporte(cobro, iguales);
    // The weights are the totals already rounded, so a part that pays a cent more also weighs more
    // here. A base of 9.09 over 3.34, 3.33 and 3.33 comes to 3.03 for each part. When the totals
    // add up to 0, so does every base and discount.
    const std::vector<Importe> bases = RepartoImporte(base, totales);
    const std::vector<Importe> descuentos = RepartoImporte(descuento, totales);
    const std::vector<PartesDeApunte> clases = RepartoApuntes(totales, lineas);
    // The table's kinds net of VAT as its own net posting shares its base, then over the parts'
    // bases: the parts' net postings add up to the table's, kind by kind.
    PartesDeApunte mesa {};
    for (const PartesDeApunte &c : clases)
        for (size_t k = 0; k < 3; ++k)
            mesa[k] += c[k];
    // The inner call gets one posting, the whole base, and so returns the single entry that
    // front() takes as weights for the outer one.
    const std::vector<PartesDeApunte> netas
        = RepartoApuntes(bases, RepartoApuntes({ base }, mesa).front());
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = { totales[i], bases[i], descuentos[i], clases[i], netas[i] };
    return out;
}

BaseCuota DesglosaIvaDocumento(
    Importe gravado, double factor, const std::optional<ParteCobro> &parte)
{
    // The stored base wins only on an exact match to the cent. With a factor of 1.10, 3.34 and
    // twice 3.33 taken alone round to bases of 3.04, 3.03 and 3.03, or 9.10, while the table's
    // 10.00 gives 9.09; the stored shares avoid that extra cent.
    if (parte && factor > 0 && gravado.redondea(2) == parte->total())
        return { parte->base, parte->total() - parte->base };
    return DesglosaIva(gravado, factor);
}

// LeeParteGuardada reads these by position, so their order must stay that of SumaParteGuardada's
// arguments.
const QString kSumasParte
    = QStringLiteral("SUM(BaseParte), SUM(ComidaParte), SUM(BebidaParte), SUM(OtrosParte)");

platform::Status SumaParteGuardada(std::optional<ParteCobro> &suma, const QVariant &base,
    const QVariant &comida, const QVariant &bebida, const QVariant &otros)
{
    // In SQL a SUM over no rows, or over Nulls alone, is Null as well, so this one test serves
    // both a single line and an aggregate.
    if (base.isNull())
        return {};
    // The figures are added to a copy, so a value that fails to convert leaves `suma` as it was.
    ParteCobro p = suma.value_or(ParteCobro());
    auto b = Importe::fromVariant(base, Importe());
    if (!b.ok())
        return platform::Status::failureOf(b);
    p.base += *b;
    const QVariant *clases[] = { &comida, &bebida, &otros };
    for (size_t k = 0; k < 3; ++k) {
        auto v = Importe::fromVariant(*clases[k], Importe());
        if (!v.ok())
            return platform::Status::failureOf(v);
        p.partes[k] += *v;
    }
    suma = p;
    return {};
}

PartesDeApunte PartesDeApunteParte(const ParteCobro &parte, bool neto)
{
    return neto && parte.netas ? *parte.netas : parte.partes;
}

void PartesDeApunteLineas::suma(const std::optional<PartesDeApunte> &suyas, bool conImporte)
{
    // The flag is never cleared: one line with an amount and no share makes partes() return none,
    // whatever lines come before or after. A line with neither is ignored.
    if (!suyas) {
        m_otras = m_otras || conImporte;
        return;
    }
    PartesDeApunte p = m_suma.value_or(PartesDeApunte {});
    for (size_t k = 0; k < 3; ++k)
        p[k] += (*suyas)[k];
    m_suma = p;
}

const QStringList kColumnasParte { QStringLiteral("BaseParte"), QStringLiteral("ComidaParte"),
    QStringLiteral("BebidaParte"), QStringLiteral("OtrosParte"), QStringLiteral("DescuentoParte"),
    QStringLiteral("ComidaNetoParte"), QStringLiteral("BebidaNetoParte"),
    QStringLiteral("OtrosNetoParte") };

// Built from kColumnasParte during static initialisation, so it must stay below it in this same
// source file.
const QStringList kColumnasDivision
    = QStringList { QStringLiteral("IdDivision"), QStringLiteral("IdDivisionParte") }
    + kColumnasParte;

platform::Result<ParteDeLineas> LeeParteDeLineas(
    platform::Db &db, const QString &desde, const QVariantList &valores)
{
    using R = platform::Result<ParteDeLineas>;
    // The loop reads by position: 0 to 3 are the share with VAT, 4 to 6 its kinds net of VAT, 7
    // and 8 the units and the amount.
    auto filas = db.query(QStringLiteral("SELECT BaseParte, ComidaParte, BebidaParte, OtrosParte, "
                                         "ComidaNetoParte, BebidaNetoParte, OtrosNetoParte, "
                                         "Unidades, Importe ")
            + desde,
        valores);
    if (!filas.ok())
        return R::failureOf(filas);
    ParteDeLineas leida;
    PartesDeApunteLineas conIva, netas;
    for (const QSqlRecord &f : *filas) {
        std::optional<ParteCobro> parte;
        if (const platform::Status st
            = SumaParteGuardada(parte, f.value(0), f.value(1), f.value(2), f.value(3));
            !st.ok())
            return R::failureOf(st);
        // The document's part as the sums of LeeParteGuardada give it.
        if (const platform::Status st
            = SumaParteGuardada(leida.parte, f.value(0), f.value(1), f.value(2), f.value(3));
            !st.ok())
            return R::failureOf(st);
        // The first net column alone decides whether the line has net kinds. Without them,
        // PartesDeApunteParte falls back to the kinds with VAT, so the net sum still counts the
        // line.
        if (parte && !f.value(4).isNull()) {
            PartesDeApunte n {};
            for (int k = 0; k < 3; ++k) {
                auto v = Importe::fromVariant(f.value(4 + k), Importe());
                if (!v.ok())
                    return R::failureOf(v);
                n[size_t(k)] = *v;
            }
            parte->netas = n;
        }
        auto importe = Importe::fromVariant(f.value(8), Importe());
        if (!importe.ok())
            return R::failureOf(importe);
        // A line with 0 units or a price of 0 holds no amount and does not rule out the sums.
        const bool conImporte = !importe->multiplica(f.value(7).toDouble()).isZero();
        conIva.suma(
            parte ? std::optional(PartesDeApunteParte(*parte, false)) : std::nullopt, conImporte);
        netas.suma(
            parte ? std::optional(PartesDeApunteParte(*parte, true)) : std::nullopt, conImporte);
    }
    leida.conIva = conIva.partes();
    leida.netas = netas.partes();
    return leida;
}

platform::Result<std::optional<ParteCobro>> LeeParteGuardada(
    platform::Db &db, const QString &desde, const QVariantList &valores)
{
    using R = platform::Result<std::optional<ParteCobro>>;
    // An aggregate without GROUP BY returns a row even when no line matches; its Nulls then leave
    // `parte` empty.
    auto fila = db.first(QStringLiteral("SELECT ") + kSumasParte + u' ' + desde, valores);
    if (!fila.ok())
        return R::failureOf(fila);
    std::optional<ParteCobro> parte;
    if (*fila)
        if (const platform::Status st = SumaParteGuardada(
                parte, (*fila)->value(0), (*fila)->value(1), (*fila)->value(2), (*fila)->value(3));
            !st.ok())
            return R::failureOf(st);
    return parte;
}

} // namespace kuz::data
