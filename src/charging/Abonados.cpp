/*
 * Keeps the subscribers' promotions: counting menus towards a free one, or crediting a percentage
 * of each charge to be spent later. At a close, GanchoAbonado runs AplicaDtoAbonado, which under
 * the price scheme records an expiring credit as a movement. A later charge gathers the unspent
 * movements with CargosAbonadoSinUsar, AplicaSaldoAbonado turns them into a negative payment row,
 * and MarcaCargosAbonadoUsados marks them spent when that charge closes. DevuelveAbonoDocumento
 * takes the credits of a cancelled document back. Abonados holds running totals, while
 * DetalleCargosAbonados holds the movements, whose UTILIZADA flag decides what can still be spent.
 */
#include "charging/Abonados.h"

#include "common/Avisos.h"
#include "common/Numeros.h"
#include "data/lookups/Catalogo.h"
#include "data/lookups/Productos.h"
#include "data/mesas/Mesas.h"
#include "data/tira/LineaTira.h"
#include "platform/core/Clock.h"
#include "platform/forms/Modal.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDate>
#include <QHash>
#include <QMessageBox>
#include <QSqlRecord>

#include <algorithm>
#include <optional>

namespace kuz::charging {

using platform::Clock;

namespace {

// Drops the row count of a statement where only success or failure matters. Callers that depend on
// the count read the Result themselves.
Status estado(const Result<int> &r)
{
    return r.ok() ? Status() : Status::failureOf(r);
}

// A movement of document `doc` (TICKET: its ticket number, else its delivery-note number).
Status movimiento(Db &db, int idAbonado, int puntos, const data::ClaveDocumento &doc,
    Importe importe, const QVariant &caducidad, bool utilizada = false)
{
    // Read once for both columns, so that a movement written around midnight cannot get the date
    // of one day with the time of the next.
    const QDateTime ahora = Clock::now();
    return estado(db.exec(
        QStringLiteral("INSERT INTO DetalleCargosAbonados (FK_IDABONADO, PUNTOS, FECHA, HORA, "
                       "TICKET, IMPORTE_OPERACION, FK_DEPARTAMENTO, FECHA_CADUCIDAD, UTILIZADA, "
                       "FECHA_UTILIZADA, SERIE, ALBARAN) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?)"),
        { idAbonado, puntos, ahora.date(), ahora.time(), doc.numero(), importe.toVariant(),
            doc.departamento, caducidad, utilizada ? 1 : 0,
            utilizada ? QVariant(ahora.date()) : QVariant(), doc.serie, doc.albaran }));
}

} // namespace

// Makes sure that the subscriber has a row, and answers whether it was there before. An insert
// that meets an existing row changes 0 rows, which gives true; a new registration changes 1, which
// gives false.
Result<bool> CompruebaAbonado(Db &db, int idAbonado)
{
    // The row count says whether the subscriber was there: no read that another terminal's
    // registration could slip past.
    auto r = db.exec(QStringLiteral("INSERT INTO Abonados (IdAbonado) VALUES (?) "
                                    "ON CONFLICT (IdAbonado) DO NOTHING"),
        { idAbonado });
    if (!r.ok())
        return Result<bool>::failureOf(r);
    return *r == 0;
}

// The menus counted since the last free one. A null value counts as 0.
Result<int> MenusAbonado(Db &db, int idAbonado)
{
    auto v = db.scalar(
        QStringLiteral("SELECT MenusTotal FROM Abonados WHERE IdAbonado = ?"), { idAbonado });
    if (!v.ok())
        return Result<int>::failureOf(v);
    return v->isNull() ? 0 : v->toInt();
}

// A subscriber can be linked to several offers; the one with the lowest IDOFERTA decides. Without
// an offer the percentage is 0, which later gives a credit of zero and not an error.
Result<double> PorcentajeOfertaAbonado(Db &db, int idAbonado)
{
    auto v = db.scalar(QStringLiteral("SELECT o.Oferta_Porcentaje FROM TiposOfertas o "
                                      "JOIN TiposOferta_Abonados a ON a.FK_IDOFERTA = o.IDOFERTA "
                                      "WHERE a.FK_IDABONADO = ? ORDER BY o.IDOFERTA LIMIT 1"),
        { idAbonado });
    if (!v.ok())
        return Result<double>::failureOf(v);
    return v->isNull() ? 0.0 : v->toDouble();
}

// A null flag counts as no.
Result<bool> EsMenuAbonado(Db &db, int idCategoria, int idProducto)
{
    auto v = db.scalar(QStringLiteral("SELECT MenuAbonado FROM Productos WHERE IdCategoria = ? "
                                      "AND IdProducto = ?"),
        { idCategoria, idProducto });
    if (!v.ok())
        return Result<bool>::failureOf(v);
    return !v->isNull() && v->toInt() != 0;
}

// Adds to the current count in the statement itself, so two terminals adding at once do not
// overwrite each other. COALESCE is needed because null plus a number stays null. The movement has
// no expiry date, and as a null date fails the comparison in CargosAbonadoSinUsar, counted menus
// never appear there as money to spend.
Status AcumulaMenusAbonado(Db &db, int idAbonado, int menus)
{
    if (const Status st = estado(db.exec(
            QStringLiteral("UPDATE Abonados SET MenusTotal = COALESCE(MenusTotal, 0) + ?, "
                           "TotalAcumulado = COALESCE(TotalAcumulado, 0) + ? WHERE IdAbonado = ?"),
            { menus, menus, idAbonado }));
        !st.ok())
        return st;
    return movimiento(db, idAbonado, menus, {}, Importe(), QVariant());
}

// The count goes back to 0 and does not keep the menus beyond the threshold; the lifetime total
// still grows by this ticket's menus.
Status CanjeaMenusAbonado(Db &db, int idAbonado, int menus)
{
    return estado(db.exec(QStringLiteral("UPDATE Abonados SET MenusTotal = 0, TotalAcumulado = "
                                         "COALESCE(TotalAcumulado, 0) + ? WHERE IdAbonado = ?"),
        { menus, idAbonado }));
}

// Takes one unit off a single row, the first by Secuencia, even when the product stands in several
// rows of the table: rows of 2 and 3 units become 1 and 3. When no row matches, nothing changes
// and the result is still a success.
Status DescuentaMenuGratis(Db &db, int departamento, const QString &mesa, int categoria, int codigo)
{
    return estado(db.exec(
        QStringLiteral("UPDATE TiraAbierta SET Unidades = Unidades - 1 WHERE ID = (SELECT ID FROM "
                       "TiraAbierta WHERE Departamento = ? AND Mesa = ? AND Categoria = ? AND "
                       "Codigo = ? ORDER BY Secuencia LIMIT 1)"),
        { departamento, mesa, categoria, codigo }));
}

// Records the credit under the document that earned it, with three months to spend it. 31 January
// gives 30 April, because addMonths falls back to the month's last day.
Status AcumulaImporteAbonado(Db &db, int idAbonado, Importe importe, int ticket, int albaran,
    int departamento, const QString &serie)
{
    if (const Status st = estado(db.exec(
            QStringLiteral("UPDATE Abonados SET TotalAcumulado = COALESCE(TotalAcumulado, 0) + ? "
                           "WHERE IdAbonado = ?"),
            { importe.toVariant(), idAbonado }));
        !st.ok())
        return st;
    // A ticket's key keeps its series and a delivery note of 0; without a ticket the series is
    // empty and the note's number is kept. DevuelveAbonoDocumento searches by these same values,
    // so the two must change together.
    const data::ClaveDocumento doc { departamento, ticket != 0 ? serie : QString(), ticket,
        ticket != 0 ? 0 : albaran };
    return movimiento(db, idAbonado, 0, doc, importe, Clock::today().addMonths(3));
}

const QString kTituloAbonoAnulado = QStringLiteral("Promociones");

// Takes back the credits that `documento` gave and books the reversals under `anulacion`. It needs
// an open transaction, since each credit takes several writes that must stand or fall together.
// The text returned holds one line for each credit that had already been spent, and is empty when
// there was none.
Result<QString> DevuelveAbonoDocumento(
    Db &db, const data::ClaveDocumento &documento, const data::ClaveDocumento &anulacion)
{
    using R = Result<QString>;
    Q_ASSERT(db.inTransaction());
    // Follows the key written by AcumulaImporteAbonado. Ticket 120 is looked up as TICKET 120,
    // ALBARAN 0 and its series; delivery note 45 as TICKET 45, ALBARAN 45 and an empty series. The
    // conditions on amount and points leave out reversals and counted menus.
    const bool albaran = documento.nTiquet == 0;
    QString sql = QStringLiteral(
        "SELECT ID, FK_IDABONADO, IMPORTE_OPERACION FROM DetalleCargosAbonados WHERE "
        "FK_DEPARTAMENTO = ? AND TICKET = ? AND ALBARAN = ? AND SERIE = ? AND IMPORTE_OPERACION > "
        "0 "
        "AND COALESCE(PUNTOS, 0) = 0 ORDER BY ID");
    // Locks the credits found until the transaction ends, so another terminal cannot spend them
    // between this read and the updates below.
    if (db.engine() == platform::Engine::PostgreSQL)
        sql += QStringLiteral(" FOR UPDATE");
    auto creditos = db.query(sql,
        { documento.departamento, documento.numero(), albaran ? documento.albaran : 0,
            albaran ? QString() : documento.serie });
    if (!creditos.ok())
        return R::failureOf(creditos);
    QStringList gastados;
    for (const QSqlRecord &f : *creditos) {
        const qint64 id = f.value(0).toLongLong();
        const int abonado = f.value(1).toInt();
        auto importe = Importe::fromVariant(f.value(2), Importe());
        if (!importe.ok())
            return R::failureOf(importe);
        // Taken back while unspent: the credit leaves the balance, the movement only records it.
        // Spent already (here or by another terminal's charge that got there first): the
        // negative movement counts against the subscriber's next credits.
        auto tomado = db.exec(QStringLiteral("UPDATE DetalleCargosAbonados SET UTILIZADA = 1, "
                                             "FECHA_UTILIZADA = ? WHERE ID = ? AND UTILIZADA = 0"),
            { Clock::today(), id });
        if (!tomado.ok())
            return R::failureOf(tomado);
        // The update matches only an unspent row, so its count tells the two cases apart. For an
        // unspent credit of 2.50, the row is closed and a closed movement of -2.50 records it. For
        // a spent one, the -2.50 stays open for three months and lowers the sum that
        // CargosAbonadoSinUsar offers.
        const bool sinGastar = *tomado == 1;
        if (const Status st = movimiento(db, abonado, 0, anulacion, -*importe,
                sinGastar ? QVariant() : QVariant(Clock::today().addMonths(3)), sinGastar);
            !st.ok())
            return R::failureOf(st);
        // The running total drops in both cases, because the cancelled document no longer earns
        // the credit, whether or not it was spent.
        if (const Status st = estado(db.exec(
                QStringLiteral("UPDATE Abonados SET TotalAcumulado = COALESCE(TotalAcumulado, 0) "
                               "- ? WHERE IdAbonado = ?"),
                { importe->toVariant(), abonado }));
            !st.ok())
            return R::failureOf(st);
        if (!sinGastar)
            gastados << QStringLiteral("El abono de %1 € que dio %2 %3 al abonado %4 ya se había "
                                       "utilizado: se descuenta de su saldo.")
                            .arg(importe->toString(2),
                                albaran ? QStringLiteral("el albarán")
                                        : QStringLiteral("el tiquet"))
                            .arg(documento.numero())
                            .arg(abonado);
    }
    return gastados.join(u'\n');
}

// Settles the promotion of a document being closed. The result is the amount to note on the
// ticket: the new credit, or the existing balance when the total is zero or less; under the menu
// scheme it is zero. If both schemes are on, the menu scheme wins.
Result<Importe> AplicaDtoAbonado(Db &db, int idAbonado, const CierreAbonado &c)
{
    using R = Result<Importe>;
    terminal::lDtoAbonadoAplicado = false;
    if (idAbonado == 0)
        return Importe();
    // Comes first because the later updates of Abonados change nothing, without an error, when the
    // row is missing. A subscriber registered just now keeps the zero defaults below, so this
    // first document earns no percentage.
    auto existia = CompruebaAbonado(db, idAbonado);
    if (!existia.ok())
        return R::failureOf(existia);
    int antes = 0;
    double pct = 0;
    Importe saldo;
    if (*existia) {
        if (c.esquemaMenus) {
            auto m = MenusAbonado(db, idAbonado);
            if (!m.ok())
                return R::failureOf(m);
            antes = *m;
        } else if (c.esquemaPrecio) {
            auto p = PorcentajeOfertaAbonado(db, idAbonado);
            if (!p.ok())
                return R::failureOf(p);
            pct = *p;
            // The balance is the result only of a ticket that credits nothing.
            if (c.total <= Importe()) {
                auto s = data::SaldoAbonado(idAbonado);
                if (!s.ok())
                    return R::failureOf(s);
                saldo = *s;
            }
        }
    }
    if (c.esquemaMenus) {
        double menus = 0;
        const CierreAbonado::Linea *ultima = nullptr;
        // Remembers the answer for each product, so a product repeated over many lines is looked
        // up once.
        QHash<QPair<int, int>, bool> esMenu;
        for (const CierreAbonado::Linea &l : c.lineas) {
            const auto clave = qMakePair(l.categoria, l.codigo);
            if (!esMenu.contains(clave)) {
                auto m = EsMenuAbonado(db, l.categoria, l.codigo);
                if (!m.ok())
                    return R::failureOf(m);
                esMenu.insert(clave, *m);
            }
            if (esMenu.value(clave)) {
                menus += l.unidades;
                ultima = &l;
            }
        }
        // Units may be fractional, so they are summed first and rounded once at the end: three
        // lines of 0.5 make 1.5 and count as 2, where rounding each line would give 3.
        const int n = int(std::lround(menus));
        // This ticket's menus count towards the threshold: with 4 from before and 2 now, 6 is
        // compared with kMenusGratis. Below it the menus are added up; on reaching it the free
        // menu is given and the count starts again.
        if (antes + n < kMenusGratis) {
            if (const Status st = AcumulaMenusAbonado(db, idAbonado, n); !st.ok())
                return R::failureOf(st);
        } else {
            if (c.avisoMenuGratis)
                c.avisoMenuGratis();
            // `ultima` is null when the ticket has no menu line; then no unit is taken off, though
            // the count is still redeemed. It points into c.lineas, which does not change during
            // the call.
            if (ultima)
                if (const Status st = DescuentaMenuGratis(
                        db, c.departamento, c.mesa, ultima->categoria, ultima->codigo);
                    !st.ok())
                    return R::failureOf(st);
            if (const Status st = CanjeaMenusAbonado(db, idAbonado, n); !st.ok())
                return R::failureOf(st);
            terminal::lDtoAbonadoAplicado = true;
        }
        return Importe();
    }
    if (c.esquemaPrecio) {
        if (c.total <= Importe())
            return saldo;
        // Rounded to two decimals, as money: a total of 40.00 at 5 per cent gives a credit of
        // 2.00.
        const Importe credito = c.total.porcentaje(pct, 2);
        if (const Status st = AcumulaImporteAbonado(
                db, idAbonado, credito, c.ticket, c.albaran, c.departamento, c.serie);
            !st.ok())
            return R::failureOf(st);
        return credito;
    }
    return Importe();
}

// Adds the promotion article to the table of the selected line and sets the subscriber's
// TotalAcumulado to 0. False means that the article is not configured, and nothing has been
// written then; other obstacles come back as failures.
Result<bool> InsertaArticuloPromo(Db &db, Importe importe, int idAbonado,
    qint64 idLineaSeleccionada, const std::function<void(const QString &)> &aviso)
{
    using R = Result<bool>;
    auto conf = db.first(QStringLiteral(
        "SELECT FamiliaPromo, ArticuloPromo FROM Configuracion ORDER BY ID LIMIT 1"));
    if (!conf.ok())
        return R::failureOf(conf);
    // Without a configuration row both numbers are 0, and the check that follows decides whether
    // such a product exists.
    const int familia = conf->has_value() ? (*conf)->value(0).toInt() : 0;
    const int articulo = conf->has_value() ? (*conf)->value(1).toInt() : 0;
    auto existe = data::ExisteProducto(familia, articulo);
    if (!existe.ok())
        return R::failureOf(existe);
    if (!*existe) {
        if (aviso)
            aviso(QStringLiteral("Debes configurar antes el Articulo para la promoción"));
        return false;
    }
    // The selected line is read again by its ID, since it may have left the table meanwhile. The
    // new line copies its table, waiter, tariff and similar data, so that it belongs to the same
    // charge.
    auto sel = db.first(QStringLiteral("SELECT Departamento, Mesa, Camarero, Comensales, Orden, "
                                       "Atributo, Compuesto, Habitacion, Formadepago, Reserva, "
                                       "Edo, Moneda, Tarifa, DescCombinado, Categoria, Codigo "
                                       "FROM TiraAbierta WHERE ID = ?"),
        { idLineaSeleccionada });
    if (!sel.ok())
        return R::failureOf(sel);
    if (!sel->has_value())
        return R::failure(QStringLiteral("La línea seleccionada ya no está en la mesa"));
    const QSqlRecord &r = **sel;
    data::LineaTira l;
    l.departamento = r.value(0).toInt();
    l.mesa = r.value(1).toString();
    l.camarero = r.value(2).toInt();
    l.comensales = r.value(3).toInt();
    l.orden = r.value(4).toInt();
    l.atributo = r.value(5).toString();
    l.compuesto = r.value(6).toInt();
    l.habitacion = r.value(7);
    l.formaDePago = r.value(8).toInt();
    l.reserva = r.value(9).toInt();
    l.edo = r.value(10).toString();
    l.moneda = r.value(11).toString();
    l.tarifa = r.value(12).toString();
    // From here on the line stops copying the selected one: it takes the promotion's own product,
    // a quantity of -1 and the amount given by the caller.
    l.categoria = familia;
    l.codigo = articulo;
    l.unidades = -1;
    l.importe = importe;
    l.fecha = Clock::today();
    l.hora = Clock::time();
    l.tipoCargo = QStringLiteral("B");
    l.idKuz = data::idKuzLinea();
    l.nMesaOrden = data::ordenDeMesa(l.mesa);
    // The text is built from the selected line's product (columns 14 and 15), not from the
    // promotion article: a product "Ron" with the mixer "Cola" gives "Ron-Cola". Without a mixer,
    // desc keeps its default.
    if (const QString combinado = r.value(13).toString(); !combinado.isEmpty()) {
        auto d = data::DescripcionProducto(r.value(14).toInt(), r.value(15).toInt());
        if (!d.ok())
            return R::failureOf(d);
        l.desc = *d + u'-' + combinado;
    }
    // The next sequence number within this table; a table without lines gives 1.
    auto numero = db.scalar(QStringLiteral("SELECT COALESCE(MAX(Secuencia), 0) + 1 FROM "
                                           "TiraAbierta WHERE Departamento = ? AND Mesa = ?"),
        { l.departamento, l.mesa });
    if (!numero.ok())
        return R::failureOf(numero);
    // The table being charged: its hold, as it stands, covers the line.
    auto puesta = data::EscribeMesaRetenida(
        db, l.departamento, l.mesa, terminal::cIDKuz,
        [&] {
            auto nueva = data::insertOpenLine(db, l, numero->toInt());
            if (!nueva.ok())
                return Status::failureOf(nueva);
            // Marked in the same guarded write as the insert, by the ID the insert returned, so no
            // other line of the table is touched.
            auto m = db.exec(
                QStringLiteral("UPDATE TiraAbierta SET lImpreso = 1 WHERE ID = ?"), { nueva->id });
            return m.ok() ? Status() : Status::failureOf(m);
        },
        data::RetencionMesa::Sigue);
    if (!puesta.ok())
        return R::failureOf(puesta);
    // The write ran into no database error but was not done, because another terminal holds the
    // table. This is a failure, and the subscriber's total below stays untouched.
    if (!*puesta)
        return R::failure(data::kMesaBloqueadaPorOtro);
    if (auto z
        = db.exec(QStringLiteral("UPDATE Abonados SET TotalAcumulado = 0 WHERE IdAbonado = ?"),
            { idAbonado });
        !z.ok())
        return R::failureOf(z);
    return true;
}

// Wraps AplicaDtoAbonado as a step of the close. The lambda copies what it captures because it
// runs later, when the caller's variables may be gone. `siguiente` runs only if this step
// succeeds, and may be empty.
data::Gancho GanchoAbonado(
    int idAbonado, Importe dtoPromo, std::function<void()> avisoMenuGratis, data::Gancho siguiente)
{
    return [=](data::CierreEnCurso &c) -> data::RespuestaGancho {
        CierreAbonado a;
        // Without staged lines the list stays empty, so no menus are counted.
        if (c.lineas)
            for (const data::LineaStaged &l : *c.lineas)
                a.lineas.push_back({ l.cobro.categoria, l.cobro.codigo, l.cobro.unidades });
        a.departamento = c.ctx.departamento;
        a.mesa = c.ctx.mesa;
        a.total = c.desglose.total;
        a.ticket = c.estado.nTiquetActual;
        a.albaran = c.estado.nAlbaranActual;
        a.esquemaMenus = terminal::Param.lTarjetaAbonadoxMenu != 0;
        a.esquemaPrecio = terminal::Param.lTarjetaAbonadoxPrecio != 0;
        a.avisoMenuGratis = avisoMenuGratis;
        a.serie = c.estado.cSerieTicket;
        auto r = AplicaDtoAbonado(c.db, idAbonado, a);
        if (!r.ok())
            return data::falloGancho(r);
        // A zero result leaves the ticket's rows as they are. Otherwise the amount goes into all
        // of the table's rows in TiraTemp, not just one.
        if (!r->isZero()) {
            auto w = c.db.exec(QStringLiteral("UPDATE TiraTemp SET ImporteAbononadoPromocion = ?, "
                                              "DtoPromoAplicado = ? WHERE Departamento = ? AND "
                                              "Mesa = ?"),
                { r->toVariant(), dtoPromo.toVariant(), c.ctx.departamento, c.ctx.mesa });
            if (!w.ok())
                return data::falloGancho(w);
        }
        return siguiente ? siguiente(c) : data::RespuestaGancho::sigue();
    };
}

const QString kSaldoSinPagoPrevio = QStringLiteral(
    "Para aplicar el saldo del abonado, introduzca antes el pago en la primera fila");
const QString kSaldoSinFilaLibre
    = QStringLiteral("No queda ninguna fila de pago libre para aplicar el saldo del abonado");
const QString kSaldoYaUtilizado
    = QStringLiteral("El saldo del abonado ya se ha utilizado en otro terminal");

namespace {

const QString kPromociones = QStringLiteral("Promociones");

} // namespace

// Lists the movements that can still be spent, oldest first by ID. The expiry day itself still
// counts. Negative movements left by DevuelveAbonoDocumento are included, so they lower the sum:
// 5.00, 3.00 and -2.00 leave 6.00.
Result<std::vector<CargoAbonado>> CargosAbonadoSinUsar(Db &db, int idAbonado)
{
    using R = Result<std::vector<CargoAbonado>>;
    std::vector<CargoAbonado> cargos;
    std::optional<R> malo;
    const Status st = db.visit(
        QStringLiteral("SELECT ID, IMPORTE_OPERACION FROM DetalleCargosAbonados WHERE "
                       "FK_IDABONADO = ? AND UTILIZADA = 0 AND FECHA_CADUCIDAD >= ? ORDER BY ID"),
        { idAbonado, Clock::today() }, [&](const platform::RowView &r) {
            auto importe = Importe::fromVariant(r.value(1), Importe());
            if (!importe.ok()) {
                // The visitor can only say whether to go on, so a bad amount is kept aside here,
                // the reading stops, and the error is returned after the visit.
                malo = R::failureOf(importe);
                return false;
            }
            cargos.push_back({ r.value(0).toLongLong(), *importe });
            return true;
        });
    if (!st.ok())
        return R::failureOf(st);
    if (malo)
        return *malo;
    return cargos;
}

// Offers the subscriber's balance as a payment in the charge being prepared. It changes `d` alone:
// the movements stay unspent in the database until MarcaCargosAbonadoUsados runs at the close, so
// a charge given up costs the subscriber nothing.
Status AplicaSaldoAbonado(data::DesgloseCobro &d, int idAbonado)
{
    terminal::lDtoAbonadoAplicado = false;
    if (idAbonado == 0)
        return {};
    // There is a money balance only under the price scheme, and the menu scheme takes precedence
    // here as it does in AplicaDtoAbonado.
    if (terminal::Param.lTarjetaAbonadoxMenu != 0 || terminal::Param.lTarjetaAbonadoxPrecio == 0)
        return {};
    auto cargos = CargosAbonadoSinUsar(terminal::ConexionBD(), idAbonado);
    if (!cargos.ok())
        return Status::failureOf(cargos);
    // What this charge already took stays out: choosing the subscriber again offers the rest.
    std::vector<qint64> nuevos;
    Importe saldo;
    for (const CargoAbonado &c : *cargos) {
        if (std::find(d.cargosAbonado.begin(), d.cargosAbonado.end(), c.id)
            != d.cargosAbonado.end())
            continue;
        nuevos.push_back(c.id);
        saldo += c.importe;
    }
    if (saldo.isZero())
        return {};
    // Finds the first row with a zero amount. With payments in rows 0 and 1 it is 2; with none
    // entered it is 0; with every row in use it stays -1. The last two cases get different
    // notices.
    int fila = -1;
    for (int i = 0; i < data::kFilasCobro && fila < 0; ++i)
        if (d.filas[size_t(i)].valor().isZero())
            fila = i;
    // The negative row is booked on the method of the row above it: row 0 has none above, and
    // there is no sixth row.
    if (fila <= 0) {
        common::MuestraAviso(fila == 0 ? kSaldoSinPagoPrevio : kSaldoSinFilaLibre, kPromociones,
            QStringLiteral("Falso"));
        return {};
    }
    const QString pregunta = QStringLiteral("Tiene acumulado: ") + common::ImporteLlano(saldo)
        + QStringLiteral(" €. ¿Deseas aplicar la promoción?");
    if (platform::Modal::msgBox(
            pregunta, kPromociones, QMessageBox::NoIcon, QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return {};
    data::FilaCobro &f = d.filas[size_t(fila)];
    // Refers to a different element from `f`, as fila is at least 1 here, so clearing `f` on the
    // next line leaves the method to copy intact.
    const data::FilaCobro &encima = d.filas[size_t(fila - 1)];
    f = data::FilaCobro();
    f.abierta = true;
    f.importe = -saldo;
    f.codigo = encima.codigo;
    f.descripcion = encima.descripcion;
    d.dtoPromo = -saldo;
    // With a total of 40.00 and a balance of 6.00, the new row holds -6.00 and the total becomes
    // 34.00.
    d.total -= saldo;
    d.saldoAbonado += saldo;
    // The IDs travel with the charge: they keep the same credits from being offered twice, and
    // they tell the close which rows to mark.
    d.cargosAbonado.insert(d.cargosAbonado.end(), nuevos.begin(), nuevos.end());
    return {};
}

// Returns the step that spends the credits chosen in AplicaSaldoAbonado. A charge without credits
// goes straight on to `siguiente`, which may be empty.
data::Gancho MarcaCargosAbonadoUsados(data::Gancho siguiente)
{
    return [siguiente](data::CierreEnCurso &c) -> data::RespuestaGancho {
        const std::vector<qint64> &ids = c.desglose.cargosAbonado;
        if (!ids.empty()) {
            // Only rows still unspent count: a credit another terminal spent first leaves the
            // count short, and this close must not take the same balance again.
            auto r = c.db.exec(
                QStringLiteral("UPDATE DetalleCargosAbonados SET UTILIZADA = 1, FECHA_UTILIZADA "
                               "= ? WHERE ID IN (")
                    + c.db.keysSelect() + QStringLiteral(") AND UTILIZADA = 0"),
                { Clock::today(), c.db.keysValue(ids) });
            if (!r.ok())
                return data::falloGancho(r);
            // With three IDs and only two rows changed, one credit was already spent, so the close
            // is refused with a notice and `siguiente` does not run. The comparison needs IDs
            // without repeats, which AplicaSaldoAbonado ensures by skipping those already in the
            // list.
            if (size_t(*r) < ids.size()) {
                data::RespuestaGancho g;
                g.tipo = data::RespuestaGancho::Rehusado;
                g.aviso = { kSaldoYaUtilizado, kPromociones };
                return g;
            }
        }
        return siguiente ? siguiente(c) : data::RespuestaGancho::sigue();
    };
}

} // namespace kuz::charging
