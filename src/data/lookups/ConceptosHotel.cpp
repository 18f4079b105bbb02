/*
 * Answers questions about a department's hotel codes, currency and VAT, with at most one SELECT a
 * call. The text readers pass through small helpers that turn a missing row or a NULL into empty
 * text and trim the rest, so a caller has only a database failure to handle apart. The per-part
 * readers fetch the food, drink and other codes together and then pick one by the amounts. Nothing
 * is written and no state is kept here; the configured hotel is taken from a terminal global at
 * the moment of the call.
 */
#include "data/lookups/ConceptosHotel.h"

#include "data/lookups/Lectura.h"
#include "platform/db/Db.h"
#include "terminal/Globals.h"

#include <QSqlRecord>

#include <optional>

namespace kuz::data {

using namespace lectura;

namespace {

// The shift's column suffix: the first letter of the trimmed name, of a fixed list only.
std::optional<QChar> letraTurno(const QString &turno)
{
    // Trimming comes first so that leading blanks do not hide the letter, and the empty test must
    // stay before at(0), which needs at least one character.
    const QString t = turno.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Only the first letter counts, in either case: " mañana" gives M and "Noche" gives N, while
    // "Brunch" gives nullopt and its callers return their empty answer without a query.
    const QChar c = t.at(0).toUpper();
    if (c == u'M' || c == u'T' || c == u'N')
        return c;
    return std::nullopt;
}

// NULL becomes empty text here, so after the callers' trimmed() a NULL and a column of blanks give
// the same answer.
QString textoONada(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// One text column of the department's row; "" when it has no row. The column is a literal.
Result<QString> textoDpto(int idDepartamento, const QString &columna)
{
    // A column name cannot be a bound parameter, so it is spliced into the text; the department
    // number is still bound.
    auto r = fila(QStringLiteral("SELECT %1 FROM Departamentos WHERE IdDepartamento = ? LIMIT 1")
                      .arg(columna),
        { idDepartamento });
    if (!r.ok())
        return fallo<QString>(r.error());
    if (!r->has_value())
        return QString();
    return textoONada((*r)->value(0)).trimmed();
}

// The food, drink or other column by the amounts that choose it.
int columnaParte(double comida, double bebida)
{
    return comida != 0 ? 0 : (bebida != 0 ? 1 : 2);
}

// The statement must select exactly the food, drink and other columns in that order, because the
// positions 0, 1 and 2 become the array positions that columnaParte chooses from.
Result<std::array<QString, 3>> conceptosDe(const QString &sql, const QVariantList &params)
{
    auto r = terminal::ConexionBD().first(sql, params);
    if (!r.ok())
        return Result<std::array<QString, 3>>::failureOf(r);
    // The three texts start empty and stay so when there is no row, which makes a missing row an
    // ok result and not a failure.
    std::array<QString, 3> out;
    if (r->has_value())
        for (int i = 0; i < 3; ++i)
            out[size_t(i)] = textoONada((*r)->value(i)).trimmed();
    return out;
}

// Reads a single text from the first row, where `columna` is the position in the SELECT list, not
// a column of the table.
Result<QString> conceptoDe(const QString &sql, const QVariantList &params, int columna)
{
    auto r = terminal::ConexionBD().first(sql, params);
    if (!r.ok())
        return Result<QString>::failureOf(r);
    if (!r->has_value())
        return QString();
    return textoONada((*r)->value(columna)).trimmed();
}

} // namespace

// An unknown shift ends before the database is asked, so it gives "" even when the connection is
// down.
Result<QString> CodigoFrontTurno(int idDepartamento, const QString &turno)
{
    const auto letra = letraTurno(turno);
    if (!letra)
        return QString();
    static const QString columnas[] = { QStringLiteral("Codigo_FrontM"),
        QStringLiteral("Codigo_FrontT"), QStringLiteral("Codigo_FrontN") };
    // The index must follow the order of `columnas`: M is 0, T is 1 and N, the only letter left,
    // is 2.
    const int i = *letra == u'M' ? 0 : (*letra == u'T' ? 1 : 2);
    return textoDpto(idDepartamento, columnas[i]);
}

// Uses the same shift letter as CodigoFrontTurno, but answers a number, so an unknown shift, a
// missing segment and a NULL concept all come back as 0.
Result<int> ConceptoSegmentoTurno(int idDepartamento, const QString &turno, int segmento)
{
    const auto letra = letraTurno(turno);
    if (!letra)
        return 0;
    // One whole statement per shift, in the order M, T, N that the index below relies on; the
    // segment is looked up within its department.
    static const QString sql[] = {
        QStringLiteral("SELECT CONCEPTO_M FROM Tipos_Segmento WHERE DEPARTAMENTO = ? AND ID = ? "
                       "ORDER BY ID LIMIT 1"),
        QStringLiteral("SELECT CONCEPTO_T FROM Tipos_Segmento WHERE DEPARTAMENTO = ? AND ID = ? "
                       "ORDER BY ID LIMIT 1"),
        QStringLiteral("SELECT CONCEPTO_N FROM Tipos_Segmento WHERE DEPARTAMENTO = ? AND ID = ? "
                       "ORDER BY ID LIMIT 1"),
    };
    const int i = *letra == u'M' ? 0 : (*letra == u'T' ? 1 : 2);
    auto r = terminal::ConexionBD().first(sql[i], { idDepartamento, segmento });
    if (!r.ok())
        return Result<int>::failureOf(r);
    if (!r->has_value() || (*r)->value(0).isNull())
        return 0;
    // A stored text that is not a number also reads as 0, as QVariant's toInt does.
    return (*r)->value(0).toInt();
}

Result<QString> ConceptoTrevenqueDpto(int idDepartamento)
{
    // textoDpto has already trimmed the value, so a column of blanks gets the placeholder too. A
    // failed read is passed on as it is and never turned into the placeholder.
    auto t = textoDpto(idDepartamento, QStringLiteral("Concepto_Trevenque"));
    if (t.ok() && t->isEmpty())
        return QStringLiteral("<Sin Asignar>");
    return t;
}

Result<QString> CodigoFrontTipsDpto(int idDepartamento)
{
    return textoDpto(idDepartamento, QStringLiteral("Codigo_FrontTips"));
}

Result<QString> CodigoFrontDonativoDpto(int idDepartamento)
{
    return textoDpto(idDepartamento, QStringLiteral("Codigo_FrontDonativo"));
}

Result<bool> NoDesglosaCBODpto(int idDepartamento)
{
    auto r = fila(
        QStringLiteral("SELECT NoDesglosaCBO FROM Departamentos WHERE IdDepartamento = ? LIMIT 1"),
        { idDepartamento });
    if (!r.ok())
        return fallo<bool>(r.error());
    // The has_value test guards the dereference: a department without a row answers false before
    // the record is touched.
    return r->has_value() && flag((*r)->value(0));
}

Result<std::array<QString, 3>> ConceptosHotelDpto(int idDepartamento)
{
    // lCodigoHotel is read at each call, so a change of the configured hotel takes effect with the
    // next one.
    return conceptosDe(QStringLiteral("SELECT Concepto_Comida, Concepto_Bebida, Concepto_Otros "
                                      "FROM Conceptos_Hotel_Dpto WHERE CODIGOHOT = ? "
                                      "AND IdDepartamento = ? ORDER BY IdDepartamento LIMIT 1"),
        { terminal::lCodigoHotel, idDepartamento });
}

// `turno` is compared with the stored text as it was passed, not cut to its first letter as in
// CodigoFrontTurno, so "M" does not find a row stored as "MAÑANA".
Result<std::array<QString, 3>> ConceptosHotelTurnoHotel(
    const QString &codigoHotel, const QString &turno, int idDepartamento)
{
    return conceptosDe(
        QStringLiteral("SELECT Concepto_Comida, Concepto_Bebida, Concepto_Otros "
                       "FROM Conceptos_Hotel_Turno WHERE CODIGOHOT = ? AND Turno = ? "
                       "AND IdDepartamento = ? ORDER BY IdDepartamento LIMIT 1"),
        { codigoHotel, turno, idDepartamento });
}

Result<QString> ConceptoHotelDpto(int idDepartamento, double comida, double bebida, double)
{
    auto c = ConceptosHotelDpto(idDepartamento);
    if (!c.ok())
        return Result<QString>::failureOf(c);
    // The test is against exactly 0, so negative amounts choose too: comida -5 takes the food
    // code, comida 0 with bebida 12.5 the drink code, and 0 with 0 the other code.
    return (*c)[size_t(columnaParte(comida, bebida))];
}

Result<QString> ConceptoHotelTurno(
    const QString &turno, int idDepartamento, double comida, double bebida, double otros)
{
    // Only supplies the configured hotel; the choice by amounts is made once, in
    // ConceptoHotelTurnoHotel.
    return ConceptoHotelTurnoHotel(
        terminal::lCodigoHotel, turno, idDepartamento, comida, bebida, otros);
}

Result<QString> ConceptoHotelTurnoHotel(const QString &codigoHotel, const QString &turno,
    int idDepartamento, double comida, double bebida, double)
{
    auto c = ConceptosHotelTurnoHotel(codigoHotel, turno, idDepartamento);
    if (!c.ok())
        return Result<QString>::failureOf(c);
    // All three codes came in one read, so an empty one is returned empty: there is no fall back
    // to another part or to the department's codes.
    return (*c)[size_t(columnaParte(comida, bebida))];
}

Result<QString> ConceptoTipsTurnoHotel(
    const QString &codigoHotel, const QString &turno, int idDepartamento)
{
    return conceptoDe(QStringLiteral("SELECT Concepto_Tips FROM Conceptos_Hotel_Turno "
                                     "WHERE CODIGOHOT = ? AND Turno = ? AND IdDepartamento = ? "
                                     "ORDER BY IdDepartamento LIMIT 1"),
        { codigoHotel, turno, idDepartamento }, 0);
}

// Both currencies are read from the same row, so the fall back needs no second query. The trim
// comes before the emptiness test, which makes a blank MonedaDestino give way to Moneda.
Result<QString> MonedaDestinoDpto(int idDepartamento)
{
    auto r = fila(QStringLiteral("SELECT MonedaDestino, Moneda FROM Departamentos "
                                 "WHERE IdDepartamento = ? LIMIT 1"),
        { idDepartamento });
    if (!r.ok())
        return fallo<QString>(r.error());
    if (!r->has_value())
        return QString();
    const QString destino = textoONada((*r)->value(0)).trimmed();
    return destino.isEmpty() ? textoONada((*r)->value(1)).trimmed() : destino;
}

Result<double> IvaDptoFecha(const QString &, int idDepartamento, const QDate &fecha)
{
    // In order of start, so that the last band begun by the date is the one in force.
    auto filas
        = terminal::ConexionBD().query(QStringLiteral("SELECT DESDE, IVA0 FROM TiposIva "
                                                      "WHERE DEPARTAMENTO = ? ORDER BY DESDE"),
            { idDepartamento });
    if (!filas.ok())
        return Result<double>::failureOf(filas);
    // The rate stays 0 until a band applies. An invalid date stops here, after the query, so a
    // database failure is still reported in that case.
    double iva = 0;
    if (!fecha.isValid())
        return iva;
    for (const QSqlRecord &f : *filas) {
        // A band without a start cannot be placed in time and is passed over.
        if (f.value(0).isNull())
            continue;
        const QDate desde = platform::Db::toDate(f.value(0));
        // With bands from 1 January at 8 and from 1 July at 10, 30 June gives 8, and 1 July
        // already gives 10 because only a later start is skipped.
        if (!desde.isValid() || desde > fecha)
            continue;
        // The rate is converted only for bands already begun, so a bad IVA0 in a future band does
        // not disturb the answer, but one in an older band fails the call even if a later band
        // would replace it.
        auto v = real(f.value(1), QStringLiteral("IVA0"));
        if (!v.ok())
            return v;
        iva = *v;
    }
    return iva;
}

} // namespace kuz::data
