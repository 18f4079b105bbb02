/*
 * Turns ticket lines into counts of documents per payment form, sums tips by shift, counts open
 * tables and rewrites the day payments. The document counts share one subquery that yields a row
 * per document, which is then matched against its five form columns. adelanta() may start such a
 * count on another connection; the later count takes it when department and lines match, and
 * otherwise runs the same SQL itself. Values are bound by position, so the helpers that add to the
 * list must run in the order of the placeholders.
 */
#include "closing/FormasInforme.h"

#include "data/tira/Operaciones.h"
#include "platform/core/Clock.h"
#include "platform/db/ReadApart.h"

#include <QSet>

#include <algorithm>

using kuz::platform::Db;
using kuz::platform::Engine;
using kuz::platform::Importe;
using kuz::platform::Result;
using kuz::platform::Status;

namespace kuz::closing {

namespace {

// The documents of `lineas` of a department, one row each with its five forms (as Facturas_X
// groups them), but those of 0,00 whose slots hold nothing.
QString documentosContados(const LineasContadas &lineas)
{
    // Each piece ends in AND, so the text stands before the test on the sum. MAX over ABS keeps a
    // slot of -5,00 from passing as empty, which a plain MAX beside a 0 would allow.
    QString vacios;
    for (int n = 0; n < 5; ++n)
        vacios += QStringLiteral("MAX(ABS(COALESCE(t.Imp%1, 0))) = 0 AND ").arg(n);
    // Lines group by ticket number, and by Albaran where that number is 0: two lines of ticket 15
    // are one document, while Albaran 7 and 8 without a ticket are two. A document goes out when
    // all five slots are 0 and its sum is under 0,005 either way, so one of 0,00 paid with 10 and
    // -10 still counts. The three texts enter in one arg() call, so a percent sign in a condition
    // is not taken for a place marker.
    return QStringLiteral("(SELECT MIN(t.IDKuz) AS IDKuz, MIN(t.Fp0) AS Fp0, MIN(t.Fp1) AS Fp1, "
                          "MIN(t.Fp2) AS Fp2, MIN(t.Fp3) AS Fp3, MIN(t.Fp4) AS Fp4 FROM %1 t "
                          "WHERE t.Departamento = ?%2 GROUP BY t.N_Tiquet, CASE WHEN t.N_Tiquet "
                          "= 0 THEN t.Albaran ELSE 0 END HAVING NOT (%3ABS(COALESCE(SUM("
                          "t.Unidades * t.Importe), 0)) < 0.005)) x")
        .arg(lineas.tabla, lineas.donde, vacios);
}

// The subquery's values, then the terminal's condition on its documents and its value.
QVariantList valoresContados(const LineasContadas &lineas, int departamento)
{
    // The department goes first because its placeholder comes before `donde` in the subquery.
    return QVariantList { departamento } + lineas.valores;
}

// Returns the condition and appends its value in the same call. It is the last placeholder of the
// statements that use it, so the other values must already be in the list.
QString terminalContado(const LineasContadas &lineas, QVariantList &valores)
{
    if (!lineas.terminal)
        return {};
    valores << *lineas.terminal;
    return QStringLiteral(" AND x.IDKuz = ?");
}

Result<LineasContadas> lineasDeLaPeticion(const PeticionCierre &peticion)
{
    if (!peticion.porTerminal)
        return LineasContadas::delDia(std::nullopt);
    auto filtro = filtroDe(peticion);
    if (!filtro.ok())
        return Result<LineasContadas>::failureOf(filtro);
    return LineasContadas::delDia(filtro->idKuz);
}

// The documents of the department holding each of its forms, read on `db`: (code, count).
Result<TiquetsFormasAdelantados::Cuentas> leeTiquetsDpto(
    Db &db, const LineasContadas &lineas, int departamento)
{
    using R = Result<TiquetsFormasAdelantados::Cuentas>;
    // Every form of the department in one reading of the documents.
    QVariantList valores = valoresContados(lineas, departamento);
    // The department is bound a second time, now for the join with Formas_Pago that follows the
    // subquery.
    valores << departamento;
    // A document paid with forms 1 and 3 counts once for each; one with form 1 in two slots
    // matches that form's row once. A form without documents returns no row, so the caller's 0 has
    // to stand for it.
    const QString sql = QStringLiteral("SELECT f.IdCodFormaPago, COUNT(*) FROM %1 JOIN Formas_Pago "
                                       "f ON f.IdDepartamento = ? AND f.IdCodFormaPago IN (x.Fp0, "
                                       "x.Fp1, x.Fp2, x.Fp3, x.Fp4) WHERE 1 = 1%2 GROUP BY "
                                       "f.IdCodFormaPago")
                            .arg(documentosContados(lineas), terminalContado(lineas, valores));
    auto filas = db.query(sql, valores);
    if (!filas.ok())
        return data::falloLimpio<R>(filas);
    TiquetsFormasAdelantados::Cuentas n;
    for (const QSqlRecord &r : *filas)
        n.emplace_back(r.value(0).toInt(), r.value(1).toInt());
    return n;
}

// The same, counted apart where that was started.
Result<TiquetsFormasAdelantados::Cuentas> tiquetsDpto(
    Db &db, const LineasContadas &lineas, int departamento)
{
    if (auto cuentas = TiquetsFormasAdelantados::toma(departamento, lineas))
        return std::move(*cuentas);
    return leeTiquetsDpto(db, lineas, departamento);
}

} // namespace

void TiquetsFormasAdelantados::adelanta(Db &db, const PeticionCierre &peticion, int departamento)
{
    TiquetsFormasAdelantados *adelantados = activa();
    if (!adelantados)
        return;
    auto lineas = lineasDeLaPeticion(peticion);
    if (!lineas.ok())
        return; // the report fails on it itself
    Adelantado a;
    a.departamento = departamento;
    a.lineas = *lineas;
    // The lambda holds its own copies of the lines and the department, since this function's
    // locals may be gone while the reading still runs.
    a.cuentas = platform::readApart<Cuentas>(db,
        [lineas = *lineas, departamento](
            Db &propia) { return leeTiquetsDpto(propia, lineas, departamento); });
    // With no valid future nothing is stored, so toma() finds nothing and the report counts for
    // itself.
    if (a.cuentas.valid())
        adelantados->m_adelantados.push_back(std::move(a));
}

std::optional<TiquetsFormasAdelantados::Cuentas> TiquetsFormasAdelantados::toma(
    int departamento, const LineasContadas &lineas)
{
    TiquetsFormasAdelantados *adelantados = activa();
    if (!adelantados)
        return std::nullopt;
    auto &todos = adelantados->m_adelantados;
    // The lines must be equal too: a count made for one terminal must not serve a report of the
    // whole day.
    const auto a = std::find_if(todos.begin(), todos.end(), [&](const Adelantado &x) {
        return x.departamento == departamento && x.lineas == lineas;
    });
    if (a == todos.end())
        return std::nullopt;
    auto cuentas = platform::takeApart(a->cuentas,
        QStringLiteral("Cierre: los documentos por forma de pago del Departamento %1")
            .arg(departamento));
    // The entry goes whether or not the count succeeded, because its future can be waited for just
    // once. A second request for the same department counts again.
    todos.erase(a);
    return cuentas;
}

Status TiquetsFormasPago(Db &db, const PeticionCierre &peticion, const TotalesCierre &t,
    int departamento, std::array<int, kSlots> &tiquets)
{
    // Zeroed before the request is resolved, so an error there does not leave the counts of an
    // earlier report.
    tiquets.fill(0);
    auto lineas = lineasDeLaPeticion(peticion);
    if (!lineas.ok())
        return Status::failureOf(lineas);
    return TiquetsFormasPago(db, *lineas, t, departamento, tiquets);
}

Status TiquetsFormasPago(Db &db, const LineasContadas &lineas, const TotalesCierre &t,
    int departamento, std::array<int, kSlots> &tiquets)
{
    tiquets.fill(0);
    // The "Otras" row's documents are those the totals found paid with a method gone.
    for (int s = 0; s < t.slotsUsados(); ++s)
        if (t.codigoFormaPago[size_t(s)] == kFormaOtras)
            tiquets[size_t(s)] = t.documentosOtras;
    // Without summed forms each slot holds one code of this department, and a code that returned
    // no row keeps its 0.
    if (t.sumadas.empty()) {
        auto n = tiquetsDpto(db, lineas, departamento);
        if (!n.ok())
            return Status::failureOf(n);
        for (const auto &[codigo, cuenta] : *n)
            for (int s = 0; s < t.slotsUsados(); ++s)
                if (t.codigoFormaPago[size_t(s)] == codigo)
                    tiquets[size_t(s)] = cuenta;
        return {};
    }
    // Summed totals: each slot counts the documents of every department's form it sums.
    QSet<int> leidos;
    for (const TotalesCierre::FormaSumada &f : t.sumadas)
        for (const FormaDpto &fd : f.formas) {
            // Several slots may sum forms of the same department. Its counts are read the first
            // time it appears and spread over all the slots at once; reading it again would add
            // them twice. If a slot sums a form with 4 documents in department 1 and one with 6 in
            // department 2, it ends at 10.
            if (leidos.contains(fd.departamento))
                continue;
            leidos.insert(fd.departamento);
            auto n = tiquetsDpto(db, lineas, fd.departamento);
            if (!n.ok())
                return Status::failureOf(n);
            for (const auto &[codigo, cuenta] : *n)
                for (size_t s = 0; s < t.sumadas.size(); ++s)
                    for (const FormaDpto &x : t.sumadas[s].formas)
                        if (x.departamento == fd.departamento && x.codigo == codigo)
                            tiquets[s] += cuenta;
        }
    // Every department's methods gone share one "Otras" row.
    for (size_t s = 0; s < t.sumadas.size(); ++s)
        for (const FormaDpto &x : t.sumadas[s].formas)
            if (x.codigo == kFormaOtras)
                tiquets[s] = t.documentosOtras;
    return {};
}

Result<int> MesasPendientesSitio(Db &db, std::optional<int> sinDepartamento)
{
    // Three lines of table 5 in one state count as one table, and table 5 in two departments as
    // two. Rows with a null Departamento fail the <> test, so they count just when no department
    // is left out.
    auto mesas = sinDepartamento
        ? db.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT Mesa, Edo, "
                                   "Departamento FROM TiraAbierta WHERE Departamento <> ?) m"),
            { *sinDepartamento })
        : db.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT Mesa, Edo, "
                                   "Departamento FROM TiraAbierta) m"));
    if (!mesas.ok())
        return data::falloLimpio<Result<int>>(mesas);
    return mesas->toInt();
}

Result<int> MesasPendientes(Db &db, int departamento)
{
    auto mesas = db.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT Mesa, Edo, "
                                          "Departamento FROM TiraAbierta WHERE Departamento = "
                                          "?) m"),
        { departamento });
    if (!mesas.ok())
        return data::falloLimpio<Result<int>>(mesas);
    return mesas->toInt();
}

LineasContadas LineasContadas::delDia(const std::optional<QString> &terminal)
{
    LineasContadas l;
    l.terminal = terminal;
    return l;
}

Result<int> NumeroTiquetsFormaPago(
    Db &db, int codigoFormaPago, int departamento, const LineasContadas &lineas)
{
    QVariantList valores = valoresContados(lineas, departamento);
    // The order is department, values of the condition, form code, terminal. For department 2 and
    // form 5 with neither condition nor terminal the list is 2, 5.
    valores << codigoFormaPago;
    const QString sql
        = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ? IN (x.Fp0, x.Fp1, x.Fp2, x.Fp3, x.Fp4)%2")
              .arg(documentosContados(lineas), terminalContado(lineas, valores));
    auto n = db.scalar(sql, valores);
    if (!n.ok())
        return data::falloLimpio<Result<int>>(n);
    return n->toInt();
}

namespace {

// Rows of (payment form, shift, tips): the card and room-charge ones summed by shift.
Result<std::array<Importe, 3>> tipsTarjeta(
    Db &db, const DatosDpto &dpto, const QString &sql, const QVariantList &valores)
{
    using R = Result<std::array<Importe, 3>>;
    auto filas = db.query(sql, valores);
    if (!filas.ok())
        return data::falloLimpio<R>(filas);
    static const QString turnos[]
        = { QStringLiteral("Mañana"), QStringLiteral("Tarde"), QStringLiteral("Noche") };
    std::array<Importe, 3> tips {};
    for (const QSqlRecord &r : *filas) {
        // A tip without a form becomes type -1 and is skipped with the types other than 1 and 2.
        const int tipo = r.value(0).isNull() ? -1 : dpto.tipoFormaPago(r.value(0).toInt());
        if (tipo != 1 && tipo != 2)
            continue;
        auto suma = Importe::fromVariant(r.value(2), Importe());
        if (!suma.ok())
            return R::failureOf(suma);
        // Amounts are added, not assigned, because the queries also group by Descripcion and can
        // return several rows for one form and shift. A Turno text that differs in case or spacing
        // adds to no shift.
        for (size_t t = 0; t < 3; ++t)
            if (r.value(1).toString() == turnos[t])
                tips[t] += *suma;
    }
    return tips;
}

} // namespace

Result<std::array<Importe, 3>> TipsTarjetaTurno(Db &db, const DatosDpto &dpto)
{
    return tipsTarjeta(db, dpto,
        QStringLiteral("SELECT FPago_Tips, Turno, SUM(Tips) FROM Tips_FPago WHERE Departamento = "
                       "? GROUP BY Departamento, Descripcion, FPago_Tips, Turno"),
        { dpto.departamento });
}

Result<std::array<Importe, 3>> TipsTarjetaTurnoZ(
    Db &db, const DatosDpto &dpto, const QDate &desde, const QDate &hasta)
{
    // Both dates are included, so the same date given twice reads one day.
    return tipsTarjeta(db, dpto,
        QStringLiteral("SELECT FPago_Tips, Turno, SUM(Tips) FROM Tips_FPagoZ WHERE Departamento "
                       "= ? AND Fechahotel >= ? AND Fechahotel <= ? GROUP BY Departamento, "
                       "Descripcion, FPago_Tips, Turno"),
        { dpto.departamento, desde, hasta });
}

// also GrabaCobroPMS
Status GrabaCobrosDia(
    Db &db, int departamento, const QDate &fecha, const std::vector<CobroDia> &cobros)
{
    platform::Transaction tx(db);
    if (!tx.active())
        return Status::failure(tx.error());
    // The row lock lasts until the transaction ends: a second report waits here, then deletes the
    // rows of the first and writes its own. Without it both could delete first and then insert
    // both sets.
    if (db.engine() == Engine::PostgreSQL) {
        auto b = db.scalar(QStringLiteral("SELECT IdDepartamento FROM Departamentos WHERE "
                                          "IdDepartamento = ? FOR UPDATE"),
            { departamento });
        if (!b.ok())
            return data::falloLimpio<Status>(b);
    }
    // If forms 1, 2 and 3 have rows and 2 is already processed, the rows of 1 and 3 go. Form 2 is
    // then found by the next query and skipped below, even when its total has changed since.
    auto borradas = db.exec(QStringLiteral("DELETE FROM PMS_COBROS_DIA WHERE DEPARTAMENTO = ? "
                                           "AND FECHA = ? AND Z IS NULL AND PROCESADO = 0"),
        { departamento, fecha });
    if (!borradas.ok())
        return data::falloLimpio<Status>(borradas);
    // A row the front office already took (a Z that failed later) stays, and is not sent again.
    auto enviadas = db.query(QStringLiteral("SELECT CODPAGO FROM PMS_COBROS_DIA WHERE "
                                            "DEPARTAMENTO = ? AND FECHA = ? AND Z IS NULL"),
        { departamento, fecha });
    if (!enviadas.ok())
        return data::falloLimpio<Status>(enviadas);
    QSet<int> yaEnviadas;
    for (const QSqlRecord &r : *enviadas)
        yaEnviadas.insert(r.value(0).toInt());
    // Read once, so the rows of one report carry the same HORA.
    const QTime hora = platform::Clock::time();
    for (const CobroDia &c : cobros) {
        if (yaEnviadas.contains(c.codPago))
            continue;
        // Z and PROCESADO are not given and take the table's defaults. With an empty `cobros` the
        // call just clears the unprocessed rows.
        auto r = db.exec(QStringLiteral("INSERT INTO PMS_COBROS_DIA (DEPARTAMENTO, FECHA, HORA, "
                                        "CODPAGO, DESCRIPCION, TOTAL_COBRO) VALUES (?, ?, ?, ?, "
                                        "?, ?)"),
            { departamento, fecha, hora, c.codPago, c.descripcion, c.total.toVariant() });
        if (!r.ok())
            return data::falloLimpio<Status>(r);
    }
    return tx.commit();
}

} // namespace kuz::closing
