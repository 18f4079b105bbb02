#include "stats/listado/CondicionEstadistica.h"

#include <QStringList>
#include <QTime>

#include <optional>

namespace kuz::stats {

using platform::Result;

namespace {

// A whole number typed into a box; nothing for blank; a failure naming the box otherwise.
Result<std::optional<int>> entero(const QString &texto, const QString &nombre)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::optional<int> {};
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok)
        return Result<std::optional<int>>::failure(
            QStringLiteral("%1 «%2» no es un número entero").arg(nombre, t));
    return std::optional<int> { n };
}

class Constructor
{
public:
    explicit Constructor(QString prefijo)
        : m_prefijo(std::move(prefijo))
    { }

    void anade(const QString &columna, const QString &comparacion, const QVariant &valor)
    {
        m_partes << m_prefijo + columna + comparacion;
        m_valores << valor;
    }
    void anadeLista(const QString &columna, const QList<int> &valores)
    {
        QStringList marcas;
        for (int v : valores) {
            marcas << QStringLiteral("?");
            m_valores << v;
        }
        m_partes << m_prefijo + columna + QStringLiteral(" IN (") + marcas.join(u',')
                + QLatin1Char(')');
    }
    void anadePrefijo(const QString &columna, const QString &texto)
    {
        m_partes << QStringLiteral("substr(%1%2, 1, length(?)) = ?").arg(m_prefijo, columna);
        m_valores << texto << texto;
    }
    // Both bounds of a range of boxes, each when not blank.
    platform::Status anadeRango(const QString &columna, const QString &ini, const QString &fin,
        const QString &nombreIni, const QString &nombreFin)
    {
        const auto a = entero(ini, nombreIni);
        if (!a.ok())
            return platform::Status::failureOf(a);
        const auto b = entero(fin, nombreFin);
        if (!b.ok())
            return platform::Status::failureOf(b);
        if (*a)
            anade(columna, QStringLiteral(" >= ?"), **a);
        if (*b)
            anade(columna, QStringLiteral(" <= ?"), **b);
        return {};
    }

    CondicionSql resultado() const { return { m_partes.join(QStringLiteral(" AND ")), m_valores }; }

private:
    QString m_prefijo;
    QStringList m_partes;
    QVariantList m_valores;
};

bool llenas(std::initializer_list<const QString *> cajas)
{
    for (const QString *c : cajas)
        if (c->trimmed().isEmpty())
            return false;
    return true;
}

} // namespace

QString CondicionSql::donde() const
{
    return sql.isEmpty() ? QString() : QStringLiteral(" WHERE ") + sql;
}

QString CondicionSql::y() const
{
    return sql.isEmpty() ? QString() : QStringLiteral(" AND ") + sql;
}

Result<CondicionSql> CondicionEstadistica(
    const SeleccionEstadistica &sel, CamposEstadistica campos, const QString &prefijo)
{
    using C = CampoEstadistica;
    using R = Result<CondicionSql>;
    Constructor c(prefijo);

    if (campos.testFlag(C::ListaDepartamentos) && !sel.departamentosMarcados.isEmpty()) {
        c.anadeLista(QStringLiteral("Departamento"), sel.departamentosMarcados);
    } else if (campos.testFlag(C::RangoDepartamentos)) {
        if (const auto st = c.anadeRango(QStringLiteral("Departamento"), sel.dptoIni, sel.dptoFin,
                QStringLiteral("El departamento inicial"), QStringLiteral("El departamento final"));
            !st.ok())
            return R::failureOf(st);
    }

    if (campos.testFlag(C::Periodo)) {
        if (sel.fechaIni && sel.fechaFin && *sel.fechaFin < *sel.fechaIni)
            return R::failure(QStringLiteral("La fecha final es anterior a la fecha inicial"));
        const QString columna
            = sel.diaActual ? QStringLiteral("Fecha") : QStringLiteral("FechaHotel");
        if (sel.fechaIni)
            c.anade(columna, QStringLiteral(" >= ?"), *sel.fechaIni);
        if (sel.fechaFin)
            c.anade(columna, QStringLiteral(" <= ?"), *sel.fechaFin);
    }

    if (campos.testFlag(C::Tipo)) {
        switch (sel.filtro) {
        case FiltroEstadistica::Comida:
            c.anade(QStringLiteral("Tipo"), QStringLiteral(" = ?"), 0);
            break;
        case FiltroEstadistica::Bebida:
            c.anade(QStringLiteral("Tipo"), QStringLiteral(" = ?"), 1);
            break;
        case FiltroEstadistica::Otros:
            c.anade(QStringLiteral("Tipo"), QStringLiteral(" = ?"), 2);
            break;
        default:
            break;
        }
    }

    if (campos.testFlag(C::Tarifa) && sel.filtro == FiltroEstadistica::PorTarifa
        && sel.tarifa != TarifaEstadistica::Todas)
        c.anade(QStringLiteral("Tarifa"), QStringLiteral(" = ?"),
            sel.tarifa == TarifaEstadistica::Tarifa1 ? QStringLiteral("M") : QStringLiteral("T"));

    if (campos.testFlag(C::Camareros) && sel.filtro == FiltroEstadistica::PorCamarero
        && !sel.camarerosMarcados.isEmpty())
        c.anadeLista(QStringLiteral("Camarero"), sel.camarerosMarcados);

    if (campos.testFlag(C::FamiliaCodigo) && sel.porArticuloFamilia
        && llenas({ &sel.famIni, &sel.famFin, &sel.codIni, &sel.codFin })) {
        if (const auto st = c.anadeRango(QStringLiteral("Categoria"), sel.famIni, sel.famFin,
                QStringLiteral("La familia inicial"), QStringLiteral("La familia final"));
            !st.ok())
            return R::failureOf(st);
        if (const auto st = c.anadeRango(QStringLiteral("Codigo"), sel.codIni, sel.codFin,
                QStringLiteral("El código inicial"), QStringLiteral("El código final"));
            !st.ok())
            return R::failureOf(st);
    }

    if (campos.testFlag(C::Horas) && sel.porHoras && llenas({ &sel.horaIni, &sel.horaFin })) {
        const auto a = entero(sel.horaIni, QStringLiteral("La hora inicial"));
        if (!a.ok())
            return R::failureOf(a);
        const auto b = entero(sel.horaFin, QStringLiteral("La hora final"));
        if (!b.ok())
            return R::failureOf(b);
        if (**a < 0 || **a > 23 || **b < 0 || **b > 23)
            return R::failure(QStringLiteral("Las horas van de 0 a 23"));
        // Whole hours: the last one counts to its last second.
        c.anade(QStringLiteral("Hora"), QStringLiteral(" >= ?"), QTime(**a, 0, 0));
        c.anade(QStringLiteral("Hora"), QStringLiteral(" <= ?"), QTime(**b, 59, 59));
    }

    if (campos.testFlag(C::Habitacion) && sel.filtroHabitacion)
        c.anadePrefijo(QStringLiteral("Habitacion"), sel.habitacion);

    if (campos.testFlag(C::Mesa) && sel.filtroMesa)
        c.anade(QStringLiteral("Mesa"), QStringLiteral(" = ?"), sel.mesa);

    return c.resultado();
}

} // namespace kuz::stats
