#include "data/tira/ClaveDocumento.h"

#include <QSqlRecord>

namespace kuz::data {

ClaveDocumento ClaveDocumento::de(const QSqlRecord &fila)
{
    return { fila.value(QStringLiteral("Departamento")).toInt(),
        fila.value(QStringLiteral("SerieTicket")).toString(),
        fila.value(QStringLiteral("N_Tiquet")).toInt(),
        fila.value(QStringLiteral("Albaran")).toInt() };
}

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
