/*
 * Groups the lines of Base_Esta into documents in an inner SELECT, then filters and orders those
 * documents in an outer one. lineas() and documentos() each store a condition's text and its
 * values in a pair of lists, which sentencia() and valores() later join separately, so the two
 * must keep the same order of marks. CondicionInvitacion() builds a condition on Fp0; used outside
 * the subquery, it needs a column of that name among the caller's columns.
 */
#include "stats/listado/VentasPorTicket.h"

#include "platform/db/Db.h"

#include <QStringList>

namespace kuz::stats {

namespace {

const QStringList kClavesTicket = { QStringLiteral("Departamento"), QStringLiteral("FechaHotel"),
    QStringLiteral("N_Tiquet"), QStringLiteral("Albaran") };

} // namespace

// In SQL one Null term makes the whole sum Null, so each slot has its own COALESCE.
const QString VentasPorTicket::kImportePagos
    = QStringLiteral("COALESCE(Imp0, 0) + COALESCE(Imp1, 0) + COALESCE(Imp2, 0) + "
                     "COALESCE(Imp3, 0) + COALESCE(Imp4, 0)");

VentasPorTicket::VentasPorTicket(QDate desde, QDate hasta, QList<ColumnaTicket> columnas)
    : m_desde(desde)
    , m_hasta(hasta)
    , m_columnas(std::move(columnas))
{ }

void VentasPorTicket::lineas(const CondicionSql &condicion)
{
    // An empty condition would leave "()" in the statement, which is not valid SQL.
    if (condicion.sql.isEmpty())
        return;
    // The parentheses keep a condition with an OR in one piece once AND joins it to the dates and
    // the others.
    m_lineas << QLatin1Char('(') + condicion.sql + QLatin1Char(')');
    m_valoresLineas += condicion.valores;
}

void VentasPorTicket::documentos(const CondicionSql &condicion)
{
    if (condicion.sql.isEmpty())
        return;
    m_documentos << QLatin1Char('(') + condicion.sql + QLatin1Char(')');
    m_valoresDocumentos += condicion.valores;
}

QString VentasPorTicket::sentencia() const
{
    QStringList interior = kClavesTicket;
    QStringList grupo = kClavesTicket;
    QStringList exterior = kClavesTicket;
    for (const ColumnaTicket &c : m_columnas) {
        interior << c.expresion + QStringLiteral(" AS ") + c.nombre;
        exterior << c.nombre;
        // An aggregate cannot stand in GROUP BY; a grouped column goes in by its expression, not
        // its alias.
        if (c.agrupa)
            grupo << c.expresion;
    }
    const QStringList dentro
        = QStringList { QStringLiteral("FechaHotel >= ?"), QStringLiteral("FechaHotel <= ?") }
        + m_lineas;
    QString s = QStringLiteral("SELECT ") + exterior.join(QStringLiteral(", "))
        + QStringLiteral(" FROM (SELECT ") + interior.join(QStringLiteral(", "))
        + QStringLiteral(" FROM Base_Esta WHERE ") + dentro.join(QStringLiteral(" AND "))
        + QStringLiteral(" GROUP BY ") + grupo.join(QStringLiteral(", ")) + QStringLiteral(") t");
    if (!m_documentos.isEmpty())
        s += QStringLiteral(" WHERE ") + m_documentos.join(QStringLiteral(" AND "));
    return s + QStringLiteral(" ORDER BY FechaHotel, Departamento, N_Tiquet, Albaran");
}

QVariantList VentasPorTicket::valores() const
{
    // Values are bound by position: the two dates, then the inner conditions, then the outer ones,
    // as their marks appear in sentencia().
    return QVariantList { m_desde, m_hasta } + m_valoresLineas + m_valoresDocumentos;
}

platform::Status VentasPorTicket::lee(
    platform::Db &db, const std::function<bool(const platform::RowView &)> &fila) const
{
    return db.visit(sentencia(), valores(), fila);
}

CondicionSql CondicionInvitacion(const data::CodigosInvita &codigos, int lugares, bool excluye)
{
    QStringList marcas;
    QVariantList valores;
    // Codes 5, -1, 7 with `lugares` 3 give "Fp0 IN (?,?)" and the values 5 and 7.
    for (int i = 0; i < lugares && i < int(codigos.size()); ++i)
        if (codigos[size_t(i)] != -1) {
            marcas << QStringLiteral("?");
            valores << codigos[size_t(i)];
        }
    if (marcas.isEmpty())
        return excluye ? CondicionSql {} : CondicionSql { QStringLiteral("1 = 0"), {} };
    const QString lista = QStringLiteral("Fp0 IN (") + marcas.join(u',') + QLatin1Char(')');
    // A document with no first method is no invitation: excluding them keeps it.
    if (excluye)
        return { QStringLiteral("(Fp0 IS NULL OR NOT ") + lista + QLatin1Char(')'), valores };
    return { lista, valores };
}

} // namespace kuz::stats
