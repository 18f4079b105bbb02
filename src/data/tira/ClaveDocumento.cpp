#include "data/tira/ClaveDocumento.h"

namespace kuz::data {

QString ClaveDocumento::condicion(const QString &tabla) const
{
    const QString t = tabla.isEmpty() ? QString() : tabla + u'.';
    // The series as the close stamps it: empty on a delivery note, and on a ticket of a site
    // without series.
    QString c
        = QStringLiteral("%1Departamento = ? AND COALESCE(%1SerieTicket, '') = ? AND ").arg(t);
    if (esAlbaran())
        c += QStringLiteral("%1N_Tiquet = 0 AND %1Albaran = ?").arg(t);
    else
        c += QStringLiteral("%1N_Tiquet = ?").arg(t);
    return c;
}

QVariantList ClaveDocumento::valores() const
{
    // A null series goes in as an empty text on both engines.
    return { departamento, serie, numero() };
}

} // namespace kuz::data
