/*
 * Turns a listing's selection into SQL text with "?" placeholders and the list of values bound to
 * them. CondicionEstadistica walks the fields named by its flags in a fixed order and hands each
 * one to Constructor, which grows the text parts and the values together, so placeholder and value
 * stay in step. Boxes are parsed on the way, and the first one refused ends the run with its
 * reason and no condition. Typed values are only ever bound, never written into the SQL.
 */
#include "stats/listado/CondicionEstadistica.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTime>

#include <optional>

namespace kuz::stats {

using platform::Result;

namespace {

// A whole number typed into a box; nothing for blank; a failure naming the box otherwise.
Result<std::optional<int>> entero(const QString &texto, const QString &nombre)
{
    // Blank is tested before toInt, which would reject it; a number too large for int, such as
    // 3000000000, fails like text.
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
    // Needs at least one value, since none would leave "IN ()"; both callers check first. Values 3
    // and 7 on Departamento give "Departamento IN (?,?)".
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
        // The text is bound twice, once for its length and once to compare, so "12" finds "12" and
        // "125". Unlike LIKE, "%" and "_" in the text stand for themselves.
        m_partes << QStringLiteral("substr(%1%2, 1, length(?)) = ?").arg(m_prefijo, columna);
        m_valores << texto << texto;
    }
    // Both bounds of a range of boxes, each when not blank.
    platform::Status anadeRango(const QString &columna, const QString &ini, const QString &fin,
        const QString &nombreIni, const QString &nombreFin)
    {
        // Both boxes are parsed before either bound is added, so a refused end box leaves no half
        // range behind.
        const auto a = entero(ini, nombreIni);
        if (!a.ok())
            return platform::Status::failureOf(a);
        const auto b = entero(fin, nombreFin);
        if (!b.ok())
            return platform::Status::failureOf(b);
        // This tests whether a number was typed, not its value: a typed 0 still gives a ">= 0"
        // bound.
        if (*a)
            anade(columna, QStringLiteral(" >= ?"), **a);
        if (*b)
            anade(columna, QStringLiteral(" <= ?"), **b);
        return {};
    }

    bool vacio() const { return m_partes.isEmpty(); }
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

Result<std::optional<HoraEstadistica>> LeeHoraEstadistica(
    const QString &texto, const QString &nombre)
{
    using R = Result<std::optional<HoraEstadistica>>;
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::optional<HoraEstadistica> {};
    // One or two digits, then optionally ":" or "," and exactly two more: "9:5" and "930" do not
    // match and are refused.
    static const QRegularExpression forma(QStringLiteral("^(\\d{1,2})(?:[:,](\\d{2}))?$"));
    const auto m = forma.match(t);
    const QString motivo = QStringLiteral("%1 «%2» no es una hora").arg(nombre, t);
    if (!m.hasMatch())
        return R::failure(motivo);
    const int h = m.captured(1).toInt();
    if (h > 23)
        return R::failure(motivo + QStringLiteral(": las horas van de 0 a 23"));
    // With no minutes typed the box spans the whole hour.
    if (!m.hasCaptured(2))
        return std::optional<HoraEstadistica> { HoraEstadistica {
            QTime(h, 0, 0), QTime(h, 59, 59), QStringLiteral("%1:00").arg(h) } };
    const int min = m.captured(2).toInt();
    if (min > 59)
        return R::failure(motivo + QStringLiteral(": los minutos van de 0 a 59"));
    // The minutes are padded to two digits and the hour loses its leading zero, so "09,05" is
    // shown as "9:05" and spans 9:05:00 to 9:05:59.
    return std::optional<HoraEstadistica> { HoraEstadistica { QTime(h, min, 0), QTime(h, min, 59),
        QStringLiteral("%1:%2").arg(h).arg(min, 2, 10, QLatin1Char('0')) } };
}

QString CondicionSql::donde() const
{
    return sql.isEmpty() ? QString() : QStringLiteral(" WHERE ") + sql;
}

QString CondicionSql::y() const
{
    return sql.isEmpty() ? QString() : QStringLiteral(" AND ") + sql;
}

Result<CondicionSql> CondicionEstadistica(const SeleccionEstadistica &sel, CamposEstadistica campos,
    const QString &prefijo, const ColumnasCondicion &col)
{
    using C = CampoEstadistica;
    using R = Result<CondicionSql>;
    Constructor c(prefijo);

    // With the list honoured but nothing ticked, control falls to the range, provided the listing
    // honours that too.
    if (campos.testFlag(C::ListaDepartamentos) && !sel.departamentosMarcados.isEmpty()) {
        c.anadeLista(col.departamento, sel.departamentosMarcados);
    } else if (campos.testFlag(C::RangoDepartamentos)) {
        if (const auto st = c.anadeRango(col.departamento, sel.dptoIni, sel.dptoFin,
                QStringLiteral("El departamento inicial"), QStringLiteral("El departamento final"));
            !st.ok())
            return R::failureOf(st);
    }

    if (campos.testFlag(C::Periodo)) {
        // Equal dates pass and select a single day; with one date missing the period is open on
        // that side.
        if (sel.fechaIni && sel.fechaFin && *sel.fechaFin < *sel.fechaIni)
            return R::failure(QStringLiteral("La fecha final es anterior a la fecha inicial"));
        const QString &columna = sel.diaActual ? col.fechaDiaActual : col.fecha;
        if (sel.fechaIni)
            c.anade(columna, QStringLiteral(" >= ?"), *sel.fechaIni);
        if (sel.fechaFin)
            c.anade(columna, QStringLiteral(" <= ?"), *sel.fechaFin);
    }

    // Department and date are the base the narrowing fields need where the listing says so.
    const bool conBase = !campos.testFlag(C::SoloConBase) || !c.vacio();

    // conBase was settled above, before any narrowing field was added, so the kind cannot serve as
    // base for the tariff or the ranges.
    if (conBase && campos.testFlag(C::Tipo)) {
        switch (sel.filtro) {
        case FiltroEstadistica::Comida:
            c.anade(col.tipo, QStringLiteral(" = ?"), 0);
            break;
        case FiltroEstadistica::Bebida:
            c.anade(col.tipo, QStringLiteral(" = ?"), 1);
            break;
        case FiltroEstadistica::Otros:
            c.anade(col.tipo, QStringLiteral(" = ?"), 2);
            break;
        default:
            break;
        }
    }

    // Any tariff choice other than Todas and Tarifa1 is bound as "T".
    if (conBase && campos.testFlag(C::Tarifa) && sel.filtro == FiltroEstadistica::PorTarifa
        && sel.tarifa != TarifaEstadistica::Todas)
        c.anade(col.tarifa, QStringLiteral(" = ?"),
            sel.tarifa == TarifaEstadistica::Tarifa1 ? QStringLiteral("M") : QStringLiteral("T"));

    // The ticks hold whatever filter option is chosen: the option only opens the list.
    if (campos.testFlag(C::Camareros) && !sel.camarerosMarcados.isEmpty())
        c.anadeLista(col.camarero, sel.camarerosMarcados);

    // One blank box among the four drops both ranges, so a lone family range has no effect.
    if (conBase && campos.testFlag(C::FamiliaCodigo) && sel.porArticuloFamilia
        && llenas({ &sel.famIni, &sel.famFin, &sel.codIni, &sel.codFin })) {
        if (const auto st = c.anadeRango(col.familia, sel.famIni, sel.famFin,
                QStringLiteral("La familia inicial"), QStringLiteral("La familia final"));
            !st.ok())
            return R::failureOf(st);
        if (const auto st = c.anadeRango(col.codigo, sel.codIni, sel.codFin,
                QStringLiteral("El código inicial"), QStringLiteral("El código final"));
            !st.ok())
            return R::failureOf(st);
    }

    // With either box blank the hours are skipped, and a wrong hour in the other box is then not
    // reported.
    if (campos.testFlag(C::Horas) && sel.porHoras && llenas({ &sel.horaIni, &sel.horaFin })) {
        const auto a = LeeHoraEstadistica(sel.horaIni, QStringLiteral("La hora inicial"));
        if (!a.ok())
            return R::failureOf(a);
        const auto b = LeeHoraEstadistica(sel.horaFin, QStringLiteral("La hora final"));
        if (!b.ok())
            return R::failureOf(b);
        // The start box gives its first second and the end box its last: "9" to "14:30" selects
        // 9:00:00 to 14:30:59. Both optionals hold a value here because llenas() has ruled out
        // blank boxes.
        c.anade(col.hora, QStringLiteral(" >= ?"), (*a)->desde);
        c.anade(col.hora, QStringLiteral(" <= ?"), (*b)->hasta);
    }

    if (campos.testFlag(C::Habitacion) && sel.filtroHabitacion)
        c.anadePrefijo(col.habitacion, sel.habitacion);

    if (campos.testFlag(C::Mesa) && sel.filtroMesa)
        c.anade(col.mesa, QStringLiteral(" = ?"), sel.mesa);

    // When no field applied the SQL is empty, so donde() and y() add nothing and the statement
    // runs unfiltered.
    return c.resultado();
}

} // namespace kuz::stats
