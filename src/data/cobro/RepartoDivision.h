#pragma once

#include "data/cobro/RepartoImporte.h"
#include "data/tira/Totales.h"
#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

namespace kuz::data {

// One part of a table split into equal parts: what it is charged, its share of the table's base
// (net of VAT) and of its discount, its food, drink and other, which add up to its total, and
// the same net of VAT, which add up to its base.
struct ParteDivision
{
    platform::Importe total;
    platform::Importe base;
    platform::Importe descuento;
    PartesDeApunte partes {};
    PartesDeApunte netas {};
};

// The parts of a table charged `cobro` with VAT, `base` of it net (the table's own breakdown),
// `descuento` of discount within it and `lineas` of food, drink and other (weights), split in
// `partes` equal parts: the totals share `cobro` equally, in whole units when `enteros`; the
// bases, discounts and kinds are shared over those totals, and the table's kinds net of VAT (its
// base shared as its kinds) over the bases. Each figure goes to the cent by the largest
// remainder, so the parts add up, figure by figure and kind by kind, to the table.
std::vector<ParteDivision> RepartoDivision(platform::Importe cobro, platform::Importe base,
    platform::Importe descuento, const PartesDeApunte &lineas, int partes, bool enteros = false);

// What a part of a divided table kept of the split once on its own table: its share of the
// table's base and its food, drink and other with VAT, which add up to what it is charged, and
// net of VAT where the split kept them (none on a part split before they were kept).
struct ParteCobro
{
    platform::Importe base;
    PartesDeApunte partes {};
    std::optional<PartesDeApunte> netas;
    platform::Importe total() const { return partes[0] + partes[1] + partes[2]; }
};

// The base and VAT of a document whose total less its tips is `gravado`, `factor` 1 + the rate:
// a part of a divided table (`parte`) charged exactly its share keeps its share of the table's
// base, so that the parts' documents add up to the table's; any other, DesglosaIva's.
BaseCuota DesglosaIvaDocumento(
    platform::Importe gravado, double factor, const std::optional<ParteCobro> &parte);

// The columns that sum what the split kept on a document's or a table's lines (BaseParte,
// ComidaParte, BebidaParte, OtrosParte), for a reader's SELECT.
extern const QString kSumasParte;
// Adds to `suma` what the split kept on one line, or the sums of kSumasParte: `base`, `comida`,
// `bebida` and `otros` as read, Null on lines no split made (then `suma` is left as it is).
// Every reader of a closed document's part takes its figures through here.
platform::Status SumaParteGuardada(std::optional<ParteCobro> &suma, const QVariant &base,
    const QVariant &comida, const QVariant &bebida, const QVariant &otros);
// The food, drink and other a part's postings share: net of VAT (`neto`) where the split kept
// them, else as charged.
PartesDeApunte PartesDeApunteParte(const ParteCobro &parte, bool neto);

// The food, drink and other by which the postings of a table's or a document's lines are shared
// when they are a divided table's part alone, summed line by line: what the split kept on each
// (PartesDeApunteParte's), none when no line kept anything or a line besides holds an amount.
// Every path that posts a part (the charges, the modification, the Z) sums its lines here.
class PartesDeApunteLineas
{
public:
    // One line: the kinds the split kept on it (none on a line it did not make), and whether it
    // holds an amount.
    void suma(const std::optional<PartesDeApunte> &suyas, bool conImporte);
    std::optional<PartesDeApunte> partes() const { return m_otras ? std::nullopt : m_suma; }

private:
    std::optional<PartesDeApunte> m_suma;
    bool m_otras = false;
};

// What the split kept on the closed lines `desde` picks (as LeeParteGuardada's), read line by
// line once: the part the document's figures take (LeeParteGuardada's sums) and the kinds its
// postings share (PartesDeApunteLineas' sums), with VAT and net of VAT where the split kept them.
struct ParteDeLineas
{
    std::optional<ParteCobro> parte;
    std::optional<PartesDeApunte> conIva, netas;
    const std::optional<PartesDeApunte> &apunte(bool neto) const { return neto ? netas : conIva; }
};
platform::Result<ParteDeLineas> LeeParteDeLineas(
    platform::Db &db, const QString &desde, const QVariantList &valores);

// The columns of what the split kept on a part's line, which go with it wherever it is copied.
extern const QStringList kColumnasParte;
// The split a line belongs to (IdDivision, IdDivisionParte) and kColumnasParte: every list that
// copies or moves lines carries them.
extern const QStringList kColumnasDivision;

// What the split kept on the lines `desde` picks (a literal "FROM <table> WHERE ..." of the
// caller, over bound `valores`), summed; none when no line kept anything.
platform::Result<std::optional<ParteCobro>> LeeParteGuardada(
    platform::Db &db, const QString &desde, const QVariantList &valores);

} // namespace kuz::data
