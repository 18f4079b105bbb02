/*
 * Keeps payment totals by description for a department and for the whole listing, and computes a
 * document's discounted total. LlenaArrays sets the entries, SumaSubtotal adds to both tables, and
 * BorraSubtotales clears only the department's.
 */
#include "documents/TablasFormaPago.h"

#include "platform/db/Db.h"
#include "terminal/Globals.h"

namespace kuz::documents {

Result<QStringList> TablasFormaPago::formasDepartamento(int idDepartamento)
{
    auto filas = terminal::ConexionBD().query(
        QStringLiteral("SELECT Descripcion FROM Formas_Pago WHERE IdDepartamento = ? "
                       "ORDER BY IdCodFormaPago"),
        { idDepartamento });
    if (!filas.ok())
        return Result<QStringList>::failureOf(filas);
    QStringList descripciones;
    for (const auto &fila : *filas)
        descripciones << fila.value(0).toString();
    return descripciones;
}

void TablasFormaPago::LlenaArrays(const QStringList &descripciones)
{
    // Entries beyond the list are blanked, so no earlier description remains.
    for (int k = 0; k < kEntradas; ++k) {
        const QString d = k < descripciones.size() ? descripciones[k] : QString();
        m_subtotales[size_t(k)] = { d, {} };
        m_totales[size_t(k)] = { d, {} };
    }
}

void TablasFormaPago::BorraSubtotales()
{
    for (TotalFormaPago &e : m_subtotales)
        e.importe = {};
}

void TablasFormaPago::SumaSubtotal(const QString &cPago, Importe nImporte)
{
    for (size_t k = 0; k < kEntradas; ++k) {
        if (m_subtotales[k].Descripcion == cPago) {
            m_subtotales[k].importe += nImporte;
            m_totales[k].importe += nImporte;
            // Stops at the first match; a repeated description would otherwise count the amount
            // twice.
            return;
        }
    }
}

Importe TotalDocumento(Importe suma, double factor, double dto)
{
    // Example: 121.00 with factor 1.21 and 10 % is net 100.00, discounted 90.00, total 108.90. The
    // zero test also avoids dividing by 0.
    const Importe neto = factor == 0 ? suma : suma.divide(factor);
    const Importe conDto = (neto - neto.porcentaje(dto)).redondea(2);
    return factor == 0 ? conDto : conDto.multiplica(factor, 2);
}

} // namespace kuz::documents
