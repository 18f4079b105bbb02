/*
 * Reads the stored lines of past closings from TiraZ and streams them through the closing walk,
 * which hands its totals to the caller's callbacks. One condition builder supplies the department
 * count, the split lines and the main read, so all three select the same rows. The pass first
 * completes any Z in progress, then works inside one read transaction: departments and their data,
 * split lines, product costs if summed, and the lines themselves. Whatever the walk may ask for is
 * loaded before its stream starts, so it needs no query while rows are being visited.
 */
#include "closing/RecorridoListado.h"

#include "closing/AmbitoCierre.h"
#include "closing/CierreXZ.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/Precios.h"
#include "data/tira/Operaciones.h"
#include "platform/db/ReadTransaction.h"
#include "terminal/TerminalParams.h"

#include <QStringList>

#include <map>
#include <unordered_map>

using kuz::platform::Db;
using kuz::platform::Result;
using kuz::platform::Status;

namespace kuz::closing {

// Each placeholder's value is appended to `valores` as its text is added, so a caller that extends
// the clause must add its own values after these. On failure `valores` already holds the dates,
// and the department if there is one, and should be dropped.
Result<QString> condicionListado(const PeticionListadoCierre &p, QVariantList &valores)
{
    QStringList partes;
    // In terminal mode the charge-date box and the delivery-note box are not read.
    const bool porCargo = p.porFechaCargo && !p.modoTerminal;
    // Both ends of the range are included, so desde = hasta selects one day. A request by charge
    // date made in terminal mode still filters on FechaHotel.
    const QString columna = porCargo ? QStringLiteral("t.Fecha") : QStringLiteral("t.FechaHotel");
    partes << columna + QStringLiteral(" >= ? AND ") + columna + QStringLiteral(" <= ?");
    valores << p.desde << p.hasta;
    if (p.departamento) {
        partes << QStringLiteral("t.Departamento = ?");
        valores << *p.departamento;
    }
    // Each of the two flags is needed: porTerminal alone filters nothing. The identifier is looked
    // up only here, so a terminal without one can still run the other listings.
    if (p.modoTerminal && p.porTerminal) {
        auto id = identificadorTerminal(p.idKuz);
        if (!id.ok())
            return Result<QString>::failureOf(id);
        partes << QStringLiteral("t.IDKuz = ?");
        valores << QString::number(*id);
    }
    // Ignored by charge date as well as in terminal mode: there, lines with ticket 0 or a company
    // stay in the selection.
    if (p.sinAlbaran && !porCargo && !p.modoTerminal)
        partes << QStringLiteral("t.N_Tiquet <> 0 AND t.TieneSociedad = 0");
    return QStringLiteral(" WHERE ") + partes.join(QStringLiteral(" AND "));
}

Result<LineasContadas> lineasListado(const PeticionListadoCierre &p)
{
    LineasContadas l;
    l.tabla = QStringLiteral("TiraZ");
    auto donde = condicionListado(p, l.valores);
    if (!donde.ok())
        return Result<LineasContadas>::failureOf(donde);
    // " WHERE a AND b" goes after the department's own condition.
    l.donde = QStringLiteral(" AND ") + donde->mid(QStringLiteral(" WHERE ").size());
    return l;
}

// Copies the two dates and leaves every other field at its default, so a condition added to the
// request later stays out of the summed listing unless it is copied here.
PeticionListadoCierre rangoSumado(const PeticionListadoCierre &p)
{
    PeticionListadoCierre rango;
    rango.desde = p.desde;
    rango.hasta = p.hasta;
    return rango;
}

// The switches count as on for any value other than "0". The two boxes come from the request, so
// they can differ between two listings on one terminal.
RecorridoCierre recorridoListado(const PeticionListadoCierre &p)
{
    RecorridoCierre r;
    r.prefactura = terminal::Param.PreFactura != u"0";
    r.inviCoste = terminal::Param.lInviCoste != u"0";
    r.cobros.listado = true;
    r.cobros.cogeIvaInc = terminal::Param.lCierreCogeIvaInc != u"0";
    r.cobros.sinIva = p.sinIva;
    r.cobros.sinTips = p.sinTips;
    return r;
}

// Starts from the settings of a closing, not from recorridoListado(), so the request's boxes play
// no part and `cobros.listado` is not set here.
RecorridoCierre recorridoSumado()
{
    RecorridoCierre r = recorridoCierre();
    r.cobros.sumado = true;
    return r;
}

// Grouping gives a row only to departments that have lines, so each count is at least 1. The
// ascending order is also the order in which recorreListado reads them.
Result<std::vector<DptoListado>> departamentosListado(Db &db, const PeticionListadoCierre &p)
{
    using R = Result<std::vector<DptoListado>>;
    QVariantList valores;
    auto donde = condicionListado(p, valores);
    if (!donde.ok())
        return R::failureOf(donde);
    auto filas = db.query(QStringLiteral("SELECT t.Departamento, COUNT(*) FROM TiraZ t") + *donde
            + QStringLiteral(" GROUP BY t.Departamento ORDER BY t.Departamento"),
        valores);
    if (!filas.ok())
        return data::falloLimpio<R>(filas);
    std::vector<DptoListado> d;
    for (const QSqlRecord &r : *filas)
        d.push_back({ r.value(0).toInt(), r.value(1).toInt() });
    return d;
}

// The currency is looked up apart and written over whatever leeDatosDpto left in that field.
Result<DatosDpto> leeDatosDptoListado(Db &db, int departamento)
{
    auto leidos = leeDatosDpto(db, departamento);
    if (!leidos.ok())
        return leidos;
    auto moneda = data::MonedaDpto(departamento);
    if (!moneda.ok())
        return Result<DatosDpto>::failureOf(moneda);
    DatosDpto d = *leidos;
    d.moneda = *moneda;
    return d;
}

// A failure can arrive after some departments have already reached `fin`, so the caller must not
// take earlier callbacks as proof that the pass succeeded.
Result<int> recorreListado(Db &db, const PeticionListadoCierre &peticion, const PasoListado &paso)
{
    using R = Result<int>;
    const PeticionListadoCierre rango = rangoSumado(peticion);
    const PeticionListadoCierre &p = paso.sumado ? rango : peticion;
    // A Z still moving its lines would show in the history with a part of them.
    if (const Status st = CompletaZAntesDeLeer(db); !st.ok())
        return R::failureOf(st);
    // The departments, their data, their lines and every block printed from them see one state,
    // while other terminals go on closing days.
    platform::ReadTransaction lectura(db);
    if (!lectura.active())
        return R::failure(lectura.error());
    auto dptos = departamentosListado(db, p);
    if (!dptos.ok())
        return R::failureOf(dptos);
    int total = 0;
    // Filled for every department before any line is read, so that the walk's requests for data
    // are answered from memory.
    std::map<int, DatosDpto> datos;
    for (const DptoListado &d : *dptos) {
        total += d.lineas;
        auto dd = leeDatosDptoListado(db, d.departamento);
        if (!dd.ok())
            return R::failureOf(dd);
        datos.emplace(d.departamento, std::move(*dd));
    }
    // Past this point there is at least one department, which the front() of the summed read
    // relies on.
    if (total == 0)
        return 0;
    if (paso.departamentos)
        paso.departamentos(*dptos);
    if (paso.inicio)
        paso.inicio(total);

    RecorridoCierre r = paso.sumado ? recorridoSumado() : recorridoListado(p);
    r.datos = [&](int departamento) -> Result<DatosDpto> {
        const auto it = datos.find(departamento);
        if (it == datos.end()) // a department the count did not see: no query inside the read
            return Result<DatosDpto>::failure(
                QStringLiteral("Departamento %1 sin datos").arg(departamento));
        return it->second;
    };
    // `paso.fin` must be set: unlike the other callbacks called here it is not tested first, and
    // calling an empty std::function throws.
    r.fin = [&](const DatosDpto &d, const TotalesCierre &t,
                const std::vector<const LineaCierre *> &) { return paso.fin(d, t); };
    r.leida = paso.leida;

    // These values serve the split read and the summed read as they are; the read by department
    // appends one more to a copy.
    QVariantList base;
    auto donde = condicionListado(p, base);
    if (!donde.ok())
        return R::failureOf(donde);
    // The splits' own lines first, few: a part is then shared as its divided table's lines
    // whether that table's document is read before or after it.
    std::vector<LineaCierre> deDivisiones;
    {
        QString fallo;
        // A line that cannot be read stops the visit by returning false. The reason waits in
        // `fallo`, checked after the visit's own status.
        const Status st
            = db.visit(columnasLinea() + QStringLiteral(" FROM TiraZ t") + productosLinea() + *donde
                    + QStringLiteral(" AND t.IdDivision IS NOT NULL ORDER BY t.Departamento, "
                                     "t.N_Tiquet, t.Albaran, ")
                    + kOrdenSerie + QStringLiteral(", t.Secuencia, t.ID"),
                base, [&](const platform::RowView &fila) {
                    LineaCierre l;
                    fallo = leeLinea(fila, l);
                    deDivisiones.push_back(std::move(l));
                    return fallo.isEmpty();
                });
        if (!st.ok())
            return data::falloLimpio<R>(st);
        if (!fallo.isEmpty())
            return R::failure(fallo);
    }
    auto divisiones = divisionesDe(deDivisiones, r.datos, r.inviCoste);
    if (!divisiones.ok())
        return R::failureOf(divisiones);
    // The walk reaches the splits through this pointer, so `divisiones` must stay in place until
    // the last line is done.
    r.divisiones = &*divisiones;
    PasoCierre walk(r);
    // The summed listing prices the products of documents with slots, each product once; it
    // has no use for the tips.
    std::unordered_map<qint64, platform::Importe> costes;
    // The category fills the high 32 bits and the product the low ones: category 3, product 7
    // gives 3 * 4294967296 + 7 = 12884901895. The cast to quint32 keeps a negative product code
    // from overwriting the category's half.
    auto clave
        = [](int categoria, int codigo) { return (qint64(categoria) << 32) | quint32(codigo); };
    if (paso.sumado) {
        QString fallo;
        const Status st = db.visit(QStringLiteral("SELECT IdCategoria, IdProducto, PrecioCoste, "
                                                  "Coste_Copa FROM Productos"),
            {}, [&](const platform::RowView &fila) {
                auto coste = data::CosteCopa(true, fila.value(2), fila.value(3));
                // One product whose cost cannot be worked out fails the whole listing, even if no
                // selected line uses it.
                if (!coste.ok()) {
                    fallo = coste.error();
                    return false;
                }
                costes.emplace(clave(fila.value(0).toInt(), fila.value(1).toInt()), *coste);
                return true;
            });
        if (!st.ok())
            return data::falloLimpio<R>(st);
        if (!fallo.isEmpty())
            return R::failure(fallo);
    }
    // t.Tips goes last, so its zero-based position is kColumnasLinea. The read by department has
    // one more placeholder than `base`, at the end; the summed one has none and sorts by
    // department instead.
    const QString sql = columnasLinea() + (paso.sumado ? QString() : QStringLiteral(", t.Tips"))
        + QStringLiteral(" FROM TiraZ t") + productosLinea() + *donde
        + (paso.sumado ? QStringLiteral(" ORDER BY t.Departamento, ")
                       : QStringLiteral(" AND t.Departamento = ? ORDER BY "))
        + QStringLiteral("t.N_Tiquet, t.Albaran, ") + kOrdenSerie
        + QStringLiteral(", t.Secuencia, t.ID");
    int leidas = 0;
    // Runs one stream and closes it. It can stop for three reasons, checked in turn: the database,
    // an unreadable value, or the walk itself. termina() waits until the visit has returned, so
    // that a `fin` that queries does not do so in the middle of a read.
    auto lee = [&](const QVariantList &valores) -> Status {
        QString fallo;
        Status enPaso;
        // By position, with no record for each line.
        const Status st = db.visit(sql, valores, [&](const platform::RowView &fila) {
            LineaCierre l;
            fallo = leeLinea(fila, l);
            if (!fallo.isEmpty())
                return false;
            if (paso.sumado) {
                // A product without a row costs nothing.
                const auto c = costes.find(clave(l.categoria, l.codigo));
                if (c != costes.end())
                    l.coste = c->second;
            } else {
                auto tips = platform::Importe::fromVariant(fila.value(kColumnasLinea), {});
                if (!tips.ok()) {
                    fallo = tips.error();
                    return false;
                }
                l.tips = *tips;
            }
            ++leidas;
            enPaso = walk.linea(l);
            return enPaso.ok();
        });
        if (!st.ok())
            return data::falloLimpio<Status>(st);
        if (!fallo.isEmpty())
            return Status::failure(fallo);
        if (!enPaso.ok())
            return enPaso;
        // The listing, now that its read is over.
        return walk.termina();
    };
    // The stream is sorted by department, so the first one in the list is also the one whose lines
    // come first.
    if (paso.sumado) {
        if (paso.empieza)
            paso.empieza(dptos->front().departamento);
        const Status st = lee(base);
        if (!st.ok())
            return R::failureOf(st);
    } else {
        for (const DptoListado &d : *dptos) {
            if (paso.empieza)
                paso.empieza(d.departamento);
            // A fresh copy each time: appending to `base` itself would leave the previous
            // department's value in front of the new one.
            QVariantList valores = base;
            valores << d.departamento;
            const Status st = lee(valores);
            if (!st.ok())
                return R::failureOf(st);
        }
    }
    // A failure to end the read fails the pass, although every callback has run by then.
    const Status fin = lectura.end();
    if (!fin.ok())
        return R::failureOf(fin);
    return leidas;
}

} // namespace kuz::closing
