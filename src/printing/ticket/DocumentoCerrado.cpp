/*
 * Finds one closed document by its number and returns its stored rows together with the grouped
 * lines a layout prints. Two SQL reads do this: the first fetches the matching rows sorted
 * document by document, and the department and hotel date of the leading row then pin the second
 * to that same document. Other functions take rows already read and work out what each line was
 * charged, or spread a percentage discount over them. Database and conversion failures travel back
 * as Result values, while a number that matches nothing gives an empty document.
 */
#include "printing/ticket/DocumentoCerrado.h"

#include "data/cobro/DescuentoTicket.h"
#include "data/tira/LineaTira.h"

#include <QSqlRecord>

#include <numeric>

namespace kuz::printing::ticket {

using platform::Db;
using platform::Result;

SeleccionDocumento seleccionDocumento(
    int numDocumento, int numTicket, int numAlbaran, int numInvitacion)
{
    // numTicket only decides that a ticket is meant; the number searched for is numDocumento. With
    // numDocumento 57 and numTicket 3 the selection is ticket 57. The other two kinds are searched
    // by their own number.
    if (numTicket != 0)
        return { SeleccionDocumento::Tiquet, numDocumento };
    if (numAlbaran != 0)
        return { SeleccionDocumento::Albaran, numAlbaran };
    if (numInvitacion != 0)
        return { SeleccionDocumento::Invitacion, numInvitacion };
    return {};
}

// The flags are compared as text. Course "1" with family "0" gives course order without the join;
// "1" with "1" gives family order; "1" with "2" gives course order with the family still joined,
// so its Orden still splits the groups.
Agrupacion Agrupacion::reemision(const QString &ordenCurso, const QString &ordenFamilia)
{
    Agrupacion a;
    a.porDescuentoLinea = false;
    a.conFamilia = ordenFamilia != QLatin1String("0");
    if (ordenCurso != QLatin1String("0") && ordenFamilia != QLatin1String("1"))
        a.orden = PorCurso;
    else if (a.conFamilia)
        a.orden = PorFamilia;
    return a;
}

namespace {

// Whether two rows hold the same value in column `i`, Null alike.
bool igual(const QSqlRecord &a, const QSqlRecord &b, int i)
{
    // The Null test comes first so that a stored 0 or empty text is not taken for a missing value:
    // Null matches Null and nothing else.
    const QVariant x = a.value(i), y = b.value(i);
    return x.isNull() == y.isNull() && (x.isNull() || x == y);
}

} // namespace

namespace {

// The column that picks the document.
QString columnaSeleccion(const SeleccionDocumento &seleccion)
{
    // Ninguna would fall through to TicketInvitacion, so both public entry points return before
    // building any SQL for it.
    return seleccion.clave == SeleccionDocumento::Tiquet ? QStringLiteral("N_Tiquet")
        : seleccion.clave == SeleccionDocumento::Albaran ? QStringLiteral("Albaran")
                                                         : QStringLiteral("TicketInvitacion");
}

QString tablaDe(const ConsultaDocumento &c)
{
    // Table and column are literals, never data.
    return c.tabla == TablaDocumento::TiraZ ? QStringLiteral("TiraZ") : QStringLiteral("Tira");
}

// The read of the rows the rule matches: the first document's come first, in the layout's order.
LecturaDocumento lecturaFilas(const ConsultaDocumento &c)
{
    // Only the history is filtered and sorted by FechaHotel; a query on Tira ignores c.fechas
    // altogether.
    const bool historia = c.tabla == TablaDocumento::TiraZ;
    // Conditions and values grow in step: each "?" appended to the text needs its value appended
    // at the same moment, because they are bound by position.
    QString donde = QStringLiteral("t.%1 = ?").arg(columnaSeleccion(c.seleccion));
    QVariantList valores { c.seleccion.numero };
    if (c.departamento) {
        donde += QStringLiteral(" AND t.Departamento = ?");
        valores << *c.departamento;
    }
    // A date bound also leaves out rows whose FechaHotel is Null, since an SQL comparison with
    // Null is not true. Under Cualquiera those rows can match.
    if (historia && c.fechas.regla != FechasDocumento::Cualquiera) {
        donde += QStringLiteral(" AND t.FechaHotel >= ?");
        valores << c.fechas.desde;
        if (c.fechas.regla == FechasDocumento::Rango) {
            donde += QStringLiteral(" AND t.FechaHotel <= ?");
            valores << c.fechas.hasta;
        }
    }
    // Sorting by document before the layout's order keeps each document's rows together, which
    // lets LeeDocumentoCerrado stop at the first change of department or date.
    const QString documento = historia ? QStringLiteral("t.FechaHotel, t.Departamento")
                                       : QStringLiteral("t.Departamento");
    // Family order has no effect here: this read does not join Categorias, so PorFamilia rows come
    // by Secuencia and only the grouped lines follow the family.
    const QString ordenFilas = c.agrupacion.orden == Agrupacion::PorCurso
        ? QStringLiteral("t.Orden, t.Secuencia")
        : QStringLiteral("t.Secuencia");
    return { QStringLiteral("SELECT t.* FROM %1 t WHERE %2 ORDER BY %3, %4")
                 .arg(tablaDe(c), donde, documento, ordenFilas),
        valores };
}

// The read of the grouped lines of the document of department `departamento` (and, in the
// history, hotel date `fecha`, Null for none).
LecturaDocumento lecturaLineas(
    const ConsultaDocumento &c, const QVariant &departamento, const QVariant &fecha)
{
    const Agrupacion &agrupacion = c.agrupacion;
    QString lineasDonde
        = QStringLiteral("t.%1 = ? AND t.Departamento = ?").arg(columnaSeleccion(c.seleccion));
    QVariantList lineasValores { c.seleccion.numero, departamento };
    if (c.tabla == TablaDocumento::TiraZ) {
        // "= ?" bound to Null would match no row, so a document without a hotel date needs IS NULL
        // and binds no value.
        if (fecha.isNull())
            lineasDonde += QStringLiteral(" AND t.FechaHotel IS NULL");
        else {
            lineasDonde += QStringLiteral(" AND t.FechaHotel = ?");
            lineasValores << Db::toDate(fecha);
        }
    }
    // This must remain the second column of the SELECT: the porOrden ordering below refers to it
    // by position, as "2".
    const QString primero = agrupacion.porOrden
        ? QStringLiteral("MIN(t.Orden) AS Orden")
        : QStringLiteral("MIN(t.Secuencia) AS PrimeroDeSecuencia");
    // The fragments in descuento and familia go into both the SELECT list and the GROUP BY, so a
    // column added here is read and splits the groups at once. porNoAplicaDto matters only when
    // porDescuentoLinea is off, which already brings in that column.
    QString descuento = agrupacion.porTipoCargo ? QStringLiteral(", t.TipoCargo") : QString();
    if (agrupacion.porDescuentoLinea)
        descuento += QStringLiteral(", t.DtoLinea, t.NoAplicaDto");
    else if (agrupacion.porNoAplicaDto)
        descuento += QStringLiteral(", t.NoAplicaDto");
    QString familia = agrupacion.conFamilia ? QStringLiteral(", c.Orden") : QString();
    if (agrupacion.porTipo)
        familia += QStringLiteral(", p.Tipo, p.Descripcion");
    // The first case that applies wins: porTipo beats porOrden, and both beat the orden field. In
    // family order a line without a family, or whose family has a Null Orden, counts as 0 and so
    // comes before families numbered from 1.
    QString orden;
    if (agrupacion.porTipo)
        orden = QStringLiteral("p.Tipo, MIN(t.Secuencia)");
    else if (agrupacion.porOrden)
        orden = QStringLiteral("2");
    else if (agrupacion.orden == Agrupacion::PorCurso)
        orden = QStringLiteral("MIN(t.Orden), MIN(t.Secuencia)");
    else if (agrupacion.orden == Agrupacion::PorFamilia && agrupacion.conFamilia)
        orden = QStringLiteral("MIN(COALESCE(c.Orden, 0)), MIN(t.Secuencia)");
    else
        orden = QStringLiteral("MIN(t.Secuencia)");
    // Rows that agree on every grouped column become one line: 2 and 3 units at the same price
    // print as 5. The CASE adds DtoLinea only from marked rows, so amounts 10 and 5 with just the
    // first marked give 10, and a group with no marked row gives Null with a mark of 0. The
    // placeholders are filled in a single arg call, in one pass, so the inserted fragments are not
    // scanned for placeholders again.
    return { QStringLiteral(
                 "SELECT t.Departamento, %1, t.Mesa, t.\"Desc\", t.Categoria, t.Codigo, "
                 "SUM(t.Unidades) AS SumaDeUnidades, t.Importe, t.Atributo%2%3, "
                 "SUM(CASE WHEN COALESCE(t.DtoLineaCobrado, 0) <> 0 THEN t.DtoLinea END) "
                 "AS DtoLineaCobrada, MAX(COALESCE(t.DtoLineaCobrado, 0)) AS DtoLineaCobrado "
                 "FROM %4 t%5 WHERE %6 "
                 "GROUP BY t.Departamento, t.Mesa, t.\"Desc\", t.Categoria, t.Codigo, t.Importe, "
                 "t.N_Tiquet, t.Albaran, t.TicketInvitacion, t.Atributo%2%3%7 "
                 "ORDER BY %8")
                 .arg(primero, descuento, familia, tablaDe(c),
                     QString(agrupacion.conFamilia ? QStringLiteral(
                                 " LEFT JOIN Categorias c ON c.IdCategoria = t.Categoria")
                                                   : QString())
                         + (agrupacion.porTipo
                                 ? QStringLiteral(" JOIN Productos p ON p.IdProducto = "
                                                  "t.Codigo AND p.IdCategoria = t.Categoria")
                                 : QString()),
                     lineasDonde,
                     agrupacion.porPromocion ? QStringLiteral(", t.ImporteAbononadoPromocion")
                                             : QString(),
                     orden),
        lineasValores };
}

} // namespace

// Built with the same two helpers as the real reading, so the SQL and values match it exactly.
std::vector<LecturaDocumento> LecturasDocumentoCerrado(const ConsultaDocumento &c)
{
    // The second read needs the department, and in the history the date too. When those are known
    // only from the first row, nothing can be prepared in advance.
    if (c.seleccion.clave == SeleccionDocumento::Ninguna || c.tabla != TablaDocumento::Tira
        || !c.departamento)
        return {};
    return { lecturaFilas(c), lecturaLineas(c, *c.departamento, QVariant()) };
}

// The two reads must run in this order, because the second takes its department and date from the
// first one's leading row. An unmatched number returns an empty document with ok status, so
// callers check vacio().
Result<DocumentoCerrado> LeeDocumentoCerrado(Db &db, const ConsultaDocumento &c)
{
    DocumentoCerrado d;
    if (c.seleccion.clave == SeleccionDocumento::Ninguna)
        return d;
    const bool historia = c.tabla == TablaDocumento::TiraZ;
    const LecturaDocumento deFilas = lecturaFilas(c);
    auto filas = db.query(deFilas.sql, deFilas.valores);
    if (!filas.ok())
        return Result<DocumentoCerrado>::failureOf(filas);
    if (filas->isEmpty())
        return d;
    // The first row's document: its department, and its date in the history. The rows of one
    // reading share their columns, found once by name.
    const QSqlRecord &primera = filas->at(0);
    const int dpto = primera.indexOf(QStringLiteral("Departamento"));
    // On Tira the date index is -1 and goes unused, since the loop tests historia before comparing
    // dates.
    const int fecha = historia ? primera.indexOf(QStringLiteral("FechaHotel")) : -1;
    // If number 15 was used in departments 1, 1 and 2, the first two rows are kept and the loop
    // ends at the third.
    for (const QSqlRecord &r : *filas) {
        if (!igual(primera, r, dpto) || (historia && !igual(primera, r, fecha)))
            break;
        d.filas.append(r);
    }
    // Adds up in d.parte the split amounts stored on the kept rows, and only those: rows of
    // another document under the same number were dropped above.
    for (const QSqlRecord &r : d.filas)
        if (const platform::Status st = data::SumaParteGuardada(d.parte,
                r.value(QStringLiteral("BaseParte")), r.value(QStringLiteral("ComidaParte")),
                r.value(QStringLiteral("BebidaParte")), r.value(QStringLiteral("OtrosParte")));
            !st.ok())
            return Result<DocumentoCerrado>::failureOf(st);

    // The lines are those of exactly these rows.
    const QSqlRecord &r = d.filas.at(0);
    // The department and date come from the row itself, not from the query, which may have left
    // the department open or given a range of dates.
    const LecturaDocumento deLineas = lecturaLineas(c, r.value(QStringLiteral("Departamento")),
        historia ? r.value(QStringLiteral("FechaHotel")) : QVariant());
    auto lineas = db.query(deLineas.sql, deLineas.valores);
    if (!lineas.ok())
        return Result<DocumentoCerrado>::failureOf(lineas);
    d.lineas = std::move(*lineas);

    // A Null column reads as 0 and is passed over: N_Tiquet 0 with Albaran 812 gives 812. If all
    // three are 0 the number stays 0.
    for (const char *k : { "N_Tiquet", "Albaran", "TicketInvitacion" })
        if (const int n = r.value(QString::fromLatin1(k)).toInt(); n != 0) {
            d.numero = n;
            break;
        }
    return d;
}

Result<DocumentoCerrado> LeeDocumentoCerrado(
    Db &db, int departamento, const SeleccionDocumento &seleccion, const Agrupacion &agrupacion)
{
    // The query's table keeps its default, Tira, so this form does not reach the history.
    ConsultaDocumento c;
    c.departamento = departamento;
    c.seleccion = seleccion;
    c.agrupacion = agrupacion;
    return LeeDocumentoCerrado(db, c);
}

// The presence of DtoLineaCobrada tells a grouped line from a plain row, so renaming that alias in
// lecturaLineas would make grouped lines be read by row column names they do not have.
Result<std::optional<platform::Importe>> CobradoLineaDocumento(const QSqlRecord &linea)
{
    using platform::Importe;
    auto precio = Importe::fromVariant(linea.value(QStringLiteral("Importe")), Importe());
    if (!precio.ok())
        return Result<std::optional<Importe>>::failureOf(precio);
    // A grouped line carries its rows' sum; a row its own column.
    const bool agrupada = linea.indexOf(QStringLiteral("DtoLineaCobrada")) >= 0;
    // No percentage and no club amount: only a line its charge marked counts.
    return data::ImporteCobradoLinea(Importe(), Importe(), QVariant(),
        linea.value(agrupada ? QStringLiteral("DtoLineaCobrada") : QStringLiteral("DtoLinea")),
        linea.value(QStringLiteral("DtoLineaCobrado")),
        linea.value(agrupada ? QStringLiteral("SumaDeUnidades") : QStringLiteral("Unidades"))
            .toDouble(),
        *precio);
}

Result<std::optional<std::vector<platform::Importe>>> CobradosDocumento(
    const platform::Rows &lineas, double dto, platform::Importe club)
{
    using platform::Importe;
    using R = Result<std::optional<std::vector<Importe>>>;
    // Without a percentage or club amount there is nothing to show as already taken off, so the
    // lines are not even examined.
    if (lineas.isEmpty() || (dto <= 0 && club.isZero()))
        return std::optional<std::vector<Importe>>();
    std::vector<Importe> out;
    out.reserve(lineas.size());
    for (const QSqlRecord &l : lineas) {
        auto cobrado = CobradoLineaDocumento(l);
        if (!cobrado.ok())
            return R::failureOf(cobrado);
        // One line without a stored amount discards the whole list: mixing charged amounts with
        // full prices would not add up to the charge.
        if (!cobrado->has_value())
            return std::optional<std::vector<Importe>>();
        out.push_back(**cobrado);
    }
    return std::optional(std::move(out));
}

// The two vectors stay parallel to filas, so d.lineas can be matched to the rows by position. The
// name in unidades must suit the input: Unidades for rows, SumaDeUnidades for grouped lines.
Result<DescuentoDocumento> RepartoDescuentoDocumento(
    const platform::Rows &filas, double pct, const QString &unidades)
{
    using platform::Importe;
    std::vector<Importe> importes;
    std::vector<bool> aplica;
    for (const QSqlRecord &r : filas) {
        auto precio = Importe::fromVariant(r.value(QStringLiteral("Importe")), Importe());
        if (!precio.ok())
            return Result<DescuentoDocumento>::failureOf(precio);
        importes.push_back(precio->multiplica(r.value(unidades).toDouble(), 2));
        // A column that was not read gives an invalid value, which converts to 0, so the row takes
        // the discount.
        aplica.push_back(r.value(QStringLiteral("NoAplicaDto")).toInt() == 0);
    }
    auto porcentaje = Importe::fromDouble(pct);
    if (!porcentaje.ok())
        return Result<DescuentoDocumento>::failureOf(porcentaje);
    DescuentoDocumento d;
    d.lineas = data::LineasConDescuento(importes, aplica, *porcentaje);
    d.bruto = std::accumulate(importes.begin(), importes.end(), Importe());
    d.total = std::accumulate(d.lineas.begin(), d.lineas.end(), Importe());
    // Taken as a difference rather than worked out from the percentage, so bruto less descuento
    // always equals total: 15.00 before and 13.50 after give 1.50.
    d.descuento = d.bruto - d.total;
    return d;
}

} // namespace kuz::printing::ticket
