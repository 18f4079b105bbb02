#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"

#include <QString>
#include <QStringList>

#include <array>

// The payment-method totals of the invoice listings: one table for the department being listed
// and one for the whole listing, both with the same descriptions in the same entries.
namespace kuz::documents {

using platform::Importe;
using platform::Result;

struct TotalFormaPago
{
    QString Descripcion; // empty for a free entry
    Importe importe;
};

class TablasFormaPago
{
public:
    // More methods than this get no entry: their amounts are never summed.
    static constexpr int kEntradas = 11;
    using Tabla = std::array<TotalFormaPago, kEntradas>;

    // The descriptions of the department's payment methods, lowest code first.
    static Result<QStringList> formasDepartamento(int idDepartamento);

    // Both tables: the first eleven descriptions given, in order, with amounts 0.
    void LlenaArrays(const QStringList &descripciones);
    void BorraSubtotales();
    // Adds to the first entry of that description (exact) in both tables; none, nothing.
    void SumaSubtotal(const QString &cPago, Importe nImporte);

    const Tabla &SubtotalesFormaPago() const { return m_subtotales; }
    const Tabla &TotalesFormaPago() const { return m_totales; }

private:
    Tabla m_subtotales;
    Tabla m_totales;
};

// A document's total from the sum S of its lines' units × price, the VAT figure f of its own
// department (DevuelveIva without percentage) and its discount per cent: the net S / f less the
// discount, rounded to cents, back through f and rounded again. A figure of 0 (no department, or
// no VAT) applies the discount to S itself.
Importe TotalDocumento(Importe suma, double factor, double dto);

} // namespace kuz::documents
