/*
 * Prints the day's tickets or delivery notes as a text listing, by totals or line by line. Both
 * listings take the same path: lee creates the work tables, opens a read transaction and runs a
 * Selecciona function, which builds an INSERT .. SELECT over TiraZ and has llenaYLee empty, fill
 * and read back its table. The print loops rely on the order of those rows to find where a
 * document or a department ends. Printing starts only after the transaction has ended, and entrega
 * hands over the finished text last. A currency without a Formato prints its rows without amounts.
 */
#include "documents/FacturasDia.h"

#include "common/Texto.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Lectura.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "platform/db/ReadTransaction.h"
#include "stats/listado/CondicionEstadistica.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ImporteLeido.h"
#include "stats/listado/ListadoTexto.h"
#include "terminal/TerminalParams.h"

namespace kuz::documents {

using platform::Db;
using platform::Importe;
using platform::Result;
using platform::Status;
using stats::ListadoTexto;
using stats::SeleccionEstadistica;

namespace {

// The alignment codes handed to ListadoTexto::fit; the hotel, title and date line use C, and the
// page number and the department totals use D.
const QString I = QStringLiteral("I"), D = QStringLiteral("D"), C = QStringLiteral("C");

QByteArray sp(int n)
{
    return QByteArray(n, ' ');
}

QByteArray fit(const QString &valor, const QString &alineacion, int ancho)
{
    return ListadoTexto::fit(valor, alineacion, ancho);
}

// The five payment slots as pairs of method and amount. leePagos reads the pairs by position, so
// this order must stay that of its loop. The INSERT column lists and the read-back lists share
// this one string, which keeps them in step.
const char *const kPagos = "Fp0, Imp0, Fp1, Imp1, Fp2, Imp2, Fp3, Imp3, Fp4, Imp4";

// The slots are named alike in TiraZ and in both work tables.
QString pagosDe(const QString &prefijo)
{
    // Each comma brings the prefix to the name after it, and the one put in front serves the first
    // name, which has no comma before it: with "t." the list "Fp0, Imp0" becomes "t.Fp0, t.Imp0".
    QString s = QString::fromLatin1(kPagos);
    return prefijo.isEmpty()
        ? s
        : prefijo + s.replace(QStringLiteral(", "), QStringLiteral(", ") + prefijo);
}

// The amount format of the department's currency: nothing for a currency the listings do not
// know, whose amounts are left out.
struct Formato
{
    std::optional<int> decimales;
    bool miles = false;

    static Formato de(const QString &moneda)
    {
        // PTA prints without decimals and with thousands marked, EUR with two decimals and no
        // thousands mark. The comparison is exact, so "eur" counts as an unknown currency.
        if (moneda == u"PTA")
            return { 0, true };
        if (moneda == u"EUR")
            return { 2, false };
        return {};
    }
    // texto and conIva read decimales without testing it, so callers must ask hay() first;
    // dereferencing an empty optional is undefined behaviour.
    bool hay() const { return decimales.has_value(); }
    QString texto(Importe i) const { return i.toString(*decimales, miles); }
    // A total with the fixed 7 % VAT, rounded as its format shows it.
    QString conIva(Importe suma) const { return texto(suma.multiplica(1.07, *decimales)); }
};

// The number of the Z box: blank is Z 1; nothing when it is no whole number.
std::optional<int> numeroZ(const QString &cZ)
{
    // Spaces count as blank, so "" and "  " both mean Z 1. " 2 " gives 2, while "2a" and "1.5"
    // fail toInt and give nullopt, for which llenaYLee returns no rows.
    const QString z = cZ.trimmed();
    if (z.isEmpty())
        return 1;
    bool ok = false;
    const int n = z.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// The run's condition over TiraZ (alias t): the day, the Z and the department.
Result<stats::CondicionSql> condicion(const SeleccionEstadistica &sel, int z)
{
    // The t. prefix is the alias that both INSERT statements give to TiraZ.
    auto c = stats::CondicionEstadistica(sel,
        stats::CampoEstadistica::RangoDepartamentos | stats::CampoEstadistica::Periodo,
        QStringLiteral("t."));
    if (!c.ok())
        return c;
    // The Z test goes last in the text and its value last in valores, because the ? marks are
    // bound by position. The AND is added only when the kit's part is not empty. The result is
    // never an empty condition, so the callers can put WHERE before it and AND after it.
    stats::CondicionSql con = *c;
    con.sql
        += (con.sql.isEmpty() ? QString() : QStringLiteral(" AND ")) + QStringLiteral("t.Z = ?");
    con.valores << z;
    return con;
}

// Removes the rows that an earlier run on this connection left, since a temporary table outlives
// the run that filled it. The Db is told of the empty table only after the DELETE has succeeded.
Status vacia(Db &db, const QString &tabla)
{
    auto r = db.exec(QStringLiteral("DELETE FROM ") + tabla);
    if (!r.ok())
        return Status::failureOf(r);
    db.sessionTableEmptied(tabla);
    return {};
}

// A booking shows only when it reads as a number above 0.
QString reserva(const QVariant &v)
{
    // The comma becomes a point only for the test; the text returned is the stored one without its
    // outer spaces. "1,5" stays "1,5", while "0", "-3", "abc" and null give a blank.
    bool ok = false;
    const double n = v.toString().trimmed().replace(u',', u'.').toDouble(&ok);
    return ok && n > 0 ? v.toString().trimmed() : QString();
}

template <typename Fila>
void leePagos(const platform::RowView &r, int primera, Fila &f, Status &fallo)
{
    // Slot k takes column primera + 2k for the method and the next one for the amount: with
    // primera 7, slot 0 is in 7 and 8 and slot 4 in 15 and 16. A null method reads as 0. The
    // caller has to check fallo afterwards, as the loop does not stop on it.
    for (int k = 0; k < 5; ++k) {
        f.fp[size_t(k)] = r.value(primera + 2 * k).toInt();
        f.imp[size_t(k)] = stats::ImporteLeido(r.value(primera + 2 * k + 1), fallo);
    }
}

// Empties the work table `tabla` (a name of this file), fills it with the statement
// `insercion` makes of the run's condition and reads `columnas` back in its order, a row at a
// time through `lee`. A Z box that is no number selects nothing.
template <typename Fila, typename Lee>
Result<std::vector<Fila>> llenaYLee(Db &db, const QString &tabla, const SeleccionEstadistica &sel,
    const FacturasDia &dia, const std::function<QString(const QString &)> &insercion,
    const QString &columnas, Lee lee)
{
    using R = Result<std::vector<Fila>>;
    // Emptied before the Z is looked at, so a run with an unreadable Z box leaves no rows of the
    // previous run in the table either.
    if (auto st = vacia(db, tabla); !st.ok())
        return R::failureOf(st);
    const auto z = numeroZ(dia.cZ);
    // An empty vector is a success: the listings answer it with avisoSinDatos and not with an
    // error.
    if (!z)
        return std::vector<Fila>();
    auto c = condicion(sel, *z);
    if (!c.ok())
        return R::failureOf(c);
    // Only the condition's text passes through insercion; its values are bound. The statement must
    // therefore use the condition once and add no ? of its own, or marks and values would no
    // longer match.
    if (auto llena = db.exec(insercion(c->sql), c->valores); !llena.ok())
        return R::failureOf(llena);
    std::vector<Fila> filas;
    Status fallo;
    // Fila was numbered by the INSERT. Without this ORDER BY the database may return the rows in
    // any order, and the print loops would open the same document or department more than once.
    const Status st = db.visit(QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM ")
            + tabla + QStringLiteral(" ORDER BY Fila"),
        {}, [&](const platform::RowView &r) {
            filas.push_back(lee(r, fallo));
            return fallo.ok();
        });
    if (!st.ok())
        return R::failureOf(st);
    // Checked apart from the visit's own status, since it tells of an amount that could not be
    // read from a row. The rows collected until then are dropped.
    if (!fallo.ok())
        return R::failureOf(fallo);
    return filas;
}

// Reads a single row of Configuracion. A null name becomes an empty string, so the page heading
// keeps its line.
Result<QString> nombreHotel(Db &db)
{
    auto v = db.scalar(QStringLiteral("SELECT NomHotel FROM Configuracion LIMIT 1"));
    if (!v.ok())
        return Result<QString>::failureOf(v);
    return v->isNull() ? QString() : v->toString();
}

Result<QString> descripcion(int fp, int departamento)
{
    return data::DescFormaPago(fp, departamento);
}

// Lines 2 to 12 of every page (the form feed before is the kit's): the rules, the page, the
// hotel, the title, the date line, today and now, the column headings.
int cabeceraFacturas(
    ListadoTexto &t, const QString &hotel, const QString &lineaFecha, const QByteArray &columnas)
{
    t.linea(t.trazo(3, 75));
    t.linea(fit(QStringLiteral("Pág. ") + ListadoTexto::cuenta(t.pagina()), D, 75));
    t.linea(fit(hotel, C, 75));
    t.linea(fit(QStringLiteral("LISTADO DE FACTURAS"), C, 75));
    t.linea(fit(lineaFecha, C, 75));
    // The clock is read once, so the date and the time printed belong to the same moment even
    // around midnight.
    const QDateTime ahora = platform::Clock::now();
    t.linea(sp(3) + fit(ListadoTexto::fecha(ahora.date()), I, 60)
        + fit(ahora.time().toString(QStringLiteral("HH:mm:ss")), D, 10));
    t.linea(t.trazo(3, 75));
    t.linea();
    t.linea(t.trazo(3, 75));
    t.linea(columnas);
    t.linea(t.trazo(3, 75));
    return 10;
}

// Each heading is fitted to its width and followed by one space, after a margin of three. Counted
// from 0, { "Dpto.", 9 } and the { "Fact.", 6 } after it start at columns 3 and 13.
QByteArray encabezados(std::initializer_list<std::pair<const char *, int>> campos)
{
    QByteArray l = sp(3);
    for (const auto &[texto, ancho] : campos)
        l += fit(QString::fromUtf8(texto), I, ancho) + ' ';
    return l;
}

const QString kTitulo = QStringLiteral("LISTADO DE FACTURAS");
const QString kNota = QStringLiteral("Importes con I.V.A. incluído");
constexpr char kFormFeed = '\x0C';

// The run's reads in one snapshot: the work table filled and read back, the hotel's name.
template <typename Fila, typename Selecciona>
Status lee(stats::ContextoListado &contexto, const FacturasDia &dia, Selecciona selecciona,
    std::vector<Fila> &filas, QString &hotel, const std::function<Status()> &ademas = {})
{
    Db &db = contexto.db();
    // The tables are made before the transaction opens, and they must exist before the selection,
    // whose first step is to delete from them.
    if (auto st = creaTablasFacturas(db); !st.ok())
        return st;
    platform::ReadTransaction lectura(db);
    auto f = selecciona(db, contexto.seleccion(), dia);
    if (!f.ok())
        return Status::failureOf(f);
    // filas and hotel may be set already when a later read fails, so a caller must look at the
    // status before it uses them.
    filas = std::move(*f);
    auto h = nombreHotel(db);
    if (!h.ok())
        return Status::failureOf(h);
    hotel = *h;
    // The listing by totals loads its payment methods here, before end(), so that they belong to
    // the same snapshot as the rows.
    if (ademas)
        if (auto st = ademas(); !st.ok())
            return st;
    // A failure to end the transaction counts as a failure of the whole read, and the listings
    // then print nothing.
    return lectura.end();
}

} // namespace

std::optional<QDate> LeeFechaFacturas(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // yyyy takes four digits, so "30/12/26" fails in this loop and goes on to the short form
    // below, which accepts only the slash as separator.
    for (const char *forma : { "d/M/yyyy", "d-M-yyyy", "d.M.yyyy" }) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(forma));
        if (d.isValid())
            return d;
    }
    // A two-digit year is of this century.
    const QDate corta = QDate::fromString(t, QStringLiteral("d/M/yy"));
    // Qt places a yy year in the 1900s: "30/12/26" is read as 1926 and gets 100 years more to
    // become 2026.
    if (corta.isValid())
        return corta.addYears(corta.year() < 2000 ? 100 : 0);
    return std::nullopt;
}

// One code and one day serve as lower and upper bound alike, which narrows the kit's range tests
// to a single department and a single day.
SeleccionEstadistica SeleccionFacturas(
    const QString &cImp, const QString &cCodDpto, const QDate &fecha)
{
    SeleccionEstadistica s;
    s.destino = stats::DestinoListado::deTexto(cImp);
    s.dptoIni = cCodDpto.trimmed();
    s.dptoFin = cCodDpto.trimmed();
    s.fechaIni = fecha;
    s.fechaFin = fecha;
    return s;
}

int DepartamentoFormas(const SeleccionEstadistica &sel, int nCodDpto)
{
    // toInt fails on a blank as on any text that is no whole number, so both fall back on
    // nCodDpto: "12" gives 12 and "" gives nCodDpto.
    bool ok = false;
    const int d = sel.dptoIni.trimmed().toInt(&ok);
    return ok ? d : nCodDpto;
}

// Called on every run; IF NOT EXISTS lets a connection that already has the tables go on. The slot
// columns must keep the names listed in kPagos, through which they are filled and read.
Status creaTablasFacturas(Db &db)
{
    const QString pagos = QStringLiteral(
        "Fp0 INTEGER, Imp0 NUMERIC(19,4), Fp1 INTEGER, Imp1 NUMERIC(19,4), Fp2 INTEGER, "
        "Imp2 NUMERIC(19,4), Fp3 INTEGER, Imp3 NUMERIC(19,4), Fp4 INTEGER, Imp4 NUMERIC(19,4)");
    if (auto st = db.sessionTable(QStringLiteral("LFacturas"),
            QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS LFacturas (Fila INTEGER, "
                           "Dpto VARCHAR(50), Departamento INTEGER, Tiquet INTEGER, "
                           "Albaran INTEGER, Habitacion VARCHAR(20), Reserva VARCHAR(50), "
                           "Nombre VARCHAR(100), Total NUMERIC(19,4), ")
                + pagos + u')');
        !st.ok())
        return st;
    return db.sessionTable(QStringLiteral("LFacturasDetalle"),
        QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS LFacturasDetalle (Fila INTEGER, "
                       "Dpto VARCHAR(50), Departamento INTEGER, Tiquet INTEGER, Albaran INTEGER, "
                       "Sec INTEGER, Uni DOUBLE PRECISION, Producto VARCHAR(100), "
                       "PU NUMERIC(19,4), SubTotal NUMERIC(19,4), ")
            + pagos + u')');
}

Result<std::vector<FacturaTotales>> SeleccionaTotales(
    Db &db, const SeleccionEstadistica &sel, const FacturasDia &dia)
{
    // A document is one row per room, booking and name its lines agree on; the amount is its
    // lines' units × price less each line's discount.
    const QString numero = dia.albaran ? QStringLiteral("t.Albaran") : QStringLiteral("t.N_Tiquet");
    // For delivery notes the ticket number is stored as NULL and not grouped, so lines of one note
    // with different tickets can still form one row. For tickets both numbers are grouped, and a
    // ticket whose lines carry two Albaran values gives two rows.
    const QString otros
        = dia.albaran ? QStringLiteral("NULL, t.Albaran") : QStringLiteral("t.N_Tiquet, t.Albaran");
    // SQL wants each column selected outside SUM to be grouped, so a column added to the SELECT
    // must be added here too. Lines that differ in a payment slot fall in separate rows.
    const QString agrupa = QStringLiteral("d.Descripcion, t.Departamento, ") + numero
        + (dia.albaran ? QString() : QStringLiteral(", t.Albaran"))
        + QStringLiteral(", t.Habitacion, t.Reserva, t.Nombre, ") + pagosDe(QStringLiteral("t."));
    const auto insercion = [&](const QString &donde) {
        // ROW_NUMBER counts the groups, by department description first, so that each description
        // forms one unbroken block. In the amount, 2 units at 10.00 with a Dto of 10 add 18.00. A
        // null Dto counts as 0; without its COALESCE the line would be NULL and SUM would leave it
        // out. The test numero > 0 also drops lines whose number is null.
        return QStringLiteral("INSERT INTO LFacturas (Fila, Dpto, Departamento, Tiquet, "
                              "Albaran, Habitacion, Reserva, Nombre, Total, ")
            + QString::fromLatin1(kPagos)
            + QStringLiteral(") SELECT ROW_NUMBER() OVER (ORDER BY d.Descripcion, ") + numero
            + QStringLiteral(", t.Departamento, t.Albaran, COALESCE(t.Habitacion, ''), "
                             "COALESCE(t.Reserva, ''), COALESCE(t.Nombre, '')), "
                             "d.Descripcion, t.Departamento, ")
            + otros
            + QStringLiteral(", t.Habitacion, t.Reserva, t.Nombre, "
                             "SUM(t.Unidades * t.Importe * (1 - COALESCE(t.Dto, 0) / 100.0)), ")
            + pagosDe(QStringLiteral("t."))
            + QStringLiteral(" FROM TiraZ t INNER JOIN Departamentos d "
                             "ON t.Departamento = d.IdDepartamento WHERE ")
            + donde + QStringLiteral(" AND ") + numero + QStringLiteral(" > 0 GROUP BY ") + agrupa;
    };
    return llenaYLee<FacturaTotales>(db, QStringLiteral("LFacturas"), sel, dia, insercion,
        QStringLiteral("Dpto, Departamento, Tiquet, Albaran, Habitacion, Reserva, Nombre, ")
            + QString::fromLatin1(kPagos),
        [&](const platform::RowView &r, Status &fallo) {
            // The indexes follow the column list passed above, so a column added there moves them.
            // The number comes from 3, Albaran, or 2, Tiquet, and the payment slots start at 7.
            FacturaTotales f;
            f.Dpto = r.value(0).toString();
            f.Departamento = r.value(1).toInt();
            f.numero = r.value(dia.albaran ? 3 : 2).toInt();
            f.Habitacion = r.value(4).toString();
            f.Reserva = reserva(r.value(5));
            f.Nombre = r.value(6).toString();
            leePagos(r, 7, f, fallo);
            return f;
        });
}

Result<std::vector<FacturaLinea>> SeleccionaDetalle(
    Db &db, const SeleccionEstadistica &sel, const FacturasDia &dia)
{
    const QString numero = dia.albaran ? QStringLiteral("t.Albaran") : QStringLiteral("t.N_Tiquet");
    // A line's amount less its Dto per cent, as the charge takes it.
    const auto insercion = [&](const QString &donde) {
        // The order is department code, number and Secuencia, with ID to settle equal sequences,
        // so a document's lines come out together. The inner join on Productos needs both category
        // and code to match; a line without its product does not reach the listing.
        return QStringLiteral("INSERT INTO LFacturasDetalle (Fila, Dpto, Departamento, "
                              "Tiquet, Albaran, Sec, Uni, Producto, PU, SubTotal, ")
            + QString::fromLatin1(kPagos)
            + QStringLiteral(") SELECT ROW_NUMBER() OVER (ORDER BY t.Departamento, ") + numero
            + QStringLiteral(", t.Secuencia, t.ID), d.Descripcion, t.Departamento, t.N_Tiquet, "
                             "t.Albaran, t.Secuencia, t.Unidades, p.Descripcion, t.Importe, "
                             "t.Unidades * t.Importe * (1 - COALESCE(t.Dto, 0) / 100.0), ")
            + pagosDe(QStringLiteral("t."))
            + QStringLiteral(" FROM TiraZ t INNER JOIN Departamentos d "
                             "ON t.Departamento = d.IdDepartamento INNER JOIN Productos p "
                             "ON t.Categoria = p.IdCategoria AND t.Codigo = p.IdProducto WHERE ")
            + donde + QStringLiteral(" AND ") + numero + QStringLiteral(" > 0");
    };
    return llenaYLee<FacturaLinea>(db, QStringLiteral("LFacturasDetalle"), sel, dia, insercion,
        QStringLiteral("Dpto, Departamento, Tiquet, Albaran, Sec, Uni, Producto, SubTotal, ")
            + QString::fromLatin1(kPagos),
        [&](const platform::RowView &r, Status &fallo) {
            // SubTotal takes index 7 here, so the payment slots start at 8, one later than in
            // SeleccionaTotales.
            FacturaLinea f;
            f.Dpto = r.value(0).toString();
            f.Departamento = r.value(1).toInt();
            f.numero = r.value(dia.albaran ? 3 : 2).toInt();
            f.Sec = r.value(4);
            f.Uni = r.value(5);
            f.Producto = r.value(6).toString();
            f.SubTotal = stats::ImporteLeido(r.value(7), fallo);
            leePagos(r, 8, f, fallo);
            return f;
        });
}

Status ListadoFacturasTotales(
    stats::ContextoListado &contexto, const FacturasDia &dia, TablasFormaPago &tablas)
{
    // Lives until the function returns, so it spans the load of the payment methods inside lee as
    // well as the descripcion call made for each printed slot.
    data::lectura::LecturasRepetidas lecturas(
        { QStringLiteral("Formas_Pago"), QStringLiteral("Departamentos") });
    std::vector<FacturaTotales> filas;
    QString hotel;
    const Status leido = lee(contexto, dia, &SeleccionaTotales, filas, hotel, [&]() -> Status {
        auto formas = TablasFormaPago::formasDepartamento(
            DepartamentoFormas(contexto.seleccion(), terminal::Param.nCodDpto));
        if (!formas.ok())
            return Status::failureOf(formas);
        // The tables must be loaded before the first SumaSubtotal, which the print loop calls for
        // each slot it prints.
        tablas.LlenaArrays(*formas);
        return {};
    });
    if (!leido.ok())
        return leido;
    if (filas.empty()) {
        contexto.avisoSinDatos();
        return {};
    }
    const Formato formato = Formato::de(dia.moneda);
    constexpr int kLimite = 60;
    ListadoTexto &t = contexto.texto(kTitulo, true);
    const int total = int(filas.size());
    // The department being printed. The heading below holds it by reference, so it may change only
    // after the old department's totals are out; otherwise a page break among them would name the
    // next department.
    QString actual = filas.front().Dpto;
    const QByteArray columnas = encabezados({ { "Dpto.", 9 }, { "Fact.", 6 }, { "Hab.", 6 },
        { "Res.", 6 }, { "Nombre", 30 }, { "Total", 15 } });
    // The first page needs no continuation lines, as the print loop writes the department itself.
    // Later pages add three lines to the count returned. The lambda refers to locals of this
    // function, so it must not be called after the return.
    t.cabeceraPropia([&](ListadoTexto &l) {
        const int n = cabeceraFacturas(l, hotel, QStringLiteral("Fecha: ") + dia.cFecha, columnas);
        if (l.pagina() == 1)
            return n;
        l.linea();
        l.linea(ListadoTexto::texto(actual + QStringLiteral(" (sigue...)")));
        l.linea();
        return n + 3;
    });
    contexto.progreso(total, 1);
    t.cabecera();
    // Slot parts: tickets (10, 10), delivery notes' first slot (8, 8), their others (12, 15 right).
    const auto parte = [&](int k, const QString &desc, Importe imp) {
        const bool albaranOtro = dia.albaran && k > 0;
        const int anchoDesc = dia.albaran ? (k == 0 ? 8 : 12) : 10;
        const int anchoImp = dia.albaran ? (k == 0 ? 8 : 15) : 10;
        QByteArray p = fit(desc, I, anchoDesc) + ' ';
        if (formato.hay())
            p += fit(formato.texto(imp), albaranOtro ? D : I, anchoImp) + ' ';
        return p;
    };
    Importe totalDpto, totalListado;
    int i = 0;
    // At the top of this loop actual is the Dpto of row i, so the inner loop takes at least one
    // row and the outer one comes to an end.
    while (i < total) {
        t.linea(sp(3) + fit(actual, I, 75));
        t.linea(t.trazo(3, 75));
        for (; i < total && filas[size_t(i)].Dpto == actual; ++i) {
            const FacturaTotales &f = filas[size_t(i)];
            Importe documento;
            t.bloque(kLimite);
            QByteArray l = sp(12) + fit(QString::number(f.numero), I, 7) + ' '
                + fit(f.Habitacion, I, 6) + ' ' + fit(f.Reserva, I, 6) + ' ' + fit(f.Nombre, I, 25)
                + ' ';
            // Slot 0 prints even at zero, the others only with an amount. l holds the line not yet
            // printed: a further slot first sends it out, then starts a new one indented by 60.
            // With 10.00, 0 and 5.00 in the first three slots and nothing in the rest, two lines
            // are printed.
            for (int k = 0; k < 5; ++k) {
                const Importe imp = f.imp[size_t(k)];
                if (k > 0 && imp.isZero())
                    continue;
                auto desc = descripcion(f.fp[size_t(k)], f.Departamento);
                if (!desc.ok())
                    return Status::failureOf(desc);
                // The 7 % is added and rounded slot by slot, and the document, the department, the
                // listing and the method's subtotal all receive this same rounded amount: 10.00
                // and 5.00 give 10.70 and 5.35, together 16.05. The slot's own line shows the
                // amount as read.
                const Importe aporte = imp.multiplica(1.07, 2);
                if (k > 0) {
                    t.linea(l);
                    l = sp(60);
                }
                l += parte(k, *desc, imp);
                documento += aporte;
                tablas.SumaSubtotal(*desc, aporte);
            }
            // The last slot's line is still waiting when the loop ends.
            t.linea(l);
            t.linea(sp(60) + fit(QStringLiteral("Total"), I, 10) + ' '
                + (formato.hay() ? fit(formato.texto(documento), I, 70) + ' ' : QByteArray()));
            t.linea(t.trazo(3, 75));
            totalDpto += documento;
            totalListado += documento;
            contexto.progreso(i + 1);
        }
        t.linea();
        t.bloque(kLimite);
        if (formato.hay())
            for (const TotalFormaPago &e : tablas.SubtotalesFormaPago()) {
                if (e.Descripcion.isEmpty())
                    continue;
                t.linea(
                    fit(e.Descripcion + u':', D, 60) + fit(formato.texto(e.importe), D, 10) + ' ');
                t.bloque(kLimite);
            }
        if (formato.hay()) {
            t.linea(sp(3)
                + ListadoTexto::texto(
                    QStringLiteral("Total (") + actual.trimmed() + QStringLiteral(")_____ "))
                + fit(formato.texto(totalDpto), D, 18) + ' ');
            t.linea();
        } else {
            // Stands for the two lines that the other branch prints, so the line count does not
            // depend on the currency.
            t.cuentaLineas(2);
        }
        // Cleared only once the department's figures are printed and before the next department
        // adds its own.
        totalDpto = {};
        tablas.BorraSubtotales();
        // After the last row there is no next department, and filas[i] would be out of range.
        if (i < total)
            actual = filas[size_t(i)].Dpto;
    }
    t.bloque(kLimite);
    t.linea();
    t.linea();
    for (const TotalFormaPago &e : tablas.TotalesFormaPago())
        if (!e.Descripcion.isEmpty())
            t.linea(fit(e.Descripcion + u':', I, 12)
                + (formato.hay() ? fit(formato.texto(e.importe), D, 18) : QByteArray()));
    if (formato.hay())
        t.linea("Total Listado_____ " + fit(formato.texto(totalListado), D, 18));
    t.linea();
    t.nota(kNota, 0);
    t.lineaSinContar(QByteArray(1, kFormFeed));
    return t.entrega();
}

Status ListadoFacturasDetalle(stats::ContextoListado &contexto, const FacturasDia &dia)
{
    data::lectura::LecturasRepetidas lecturas(
        { QStringLiteral("Formas_Pago"), QStringLiteral("Departamentos") });
    std::vector<FacturaLinea> filas;
    QString hotel;
    if (auto st = lee(contexto, dia, &SeleccionaDetalle, filas, hotel); !st.ok())
        return st;
    if (filas.empty()) {
        contexto.avisoSinDatos();
        return {};
    }
    const Formato formato = Formato::de(dia.moneda);
    constexpr int kLimite = 62;
    ListadoTexto &t = contexto.texto(kTitulo, true);
    t.limiteDetalle(kLimite);
    const int total = int(filas.size());
    QString actual = filas.front().Dpto;
    // Must equal the number of row i whenever a document starts, or the line loop below would take
    // no row and the listing would not advance.
    int documentoActual = filas.front().numero;
    bool dentro = false; // between a document's header and its total
    const QByteArray columnas = encabezados({ { "Dpto.", 9 }, { "Fact.", 6 }, { "Sec.", 6 },
        { "Uni.", 6 }, { "Producto", 20 }, { "SubTotal", 10 }, { "Total", 15 } });
    t.cabeceraPropia([&](ListadoTexto &l) {
        const int n = cabeceraFacturas(l, hotel,
            QStringLiteral("Fecha: ") + dia.cFecha + QStringLiteral(" (Detallado)"), columnas);
        if (l.pagina() == 1)
            return n;
        l.linea();
        l.linea(ListadoTexto::texto(actual.trimmed() + QStringLiteral(" (sigue...)")));
        // Only a page that breaks a document goes on with its number.
        if (dentro)
            l.linea(fit(QString::number(documentoActual) + QStringLiteral(" (sigue...)"), I, 15));
        return n + 3;
    });
    contexto.progreso(total, 1);
    t.cabecera();
    const auto importe = [&](Importe i, const QString &alineacion, int ancho) {
        return formato.hay() ? fit(formato.texto(i), alineacion, ancho) : QByteArray();
    };
    Importe totalDocumento, totalDpto, totalListado;
    int i = 0;
    while (i < total) {
        t.linea(sp(3) + fit(actual, I, 75));
        t.linea(t.trazo(3, 75));
        t.cuentaLineas(1);
        while (i < total && filas[size_t(i)].Dpto == actual) {
            // The payment slots are taken from the document's first line alone, as the rows of the
            // detail table repeat them line by line.
            const FacturaLinea &cab = filas[size_t(i)];
            QByteArray pendiente = sp(13) + fit(QString::number(documentoActual), I, 8);
            for (int k = 0; k < 4; ++k) {
                const Importe imp = cab.imp[size_t(k)];
                if (k > 0 && imp.isZero())
                    continue;
                auto desc = descripcion(cab.fp[size_t(k)], cab.Departamento);
                if (!desc.ok())
                    return Status::failureOf(desc);
                if (k > 0) {
                    t.linea(pendiente);
                    pendiente = sp(21);
                }
                pendiente += fit(*desc + u':', I, 13) + importe(imp, k == 3 ? D : I, 15);
            }
            t.linea(pendiente);
            t.linea();
            // Set once the document's heading is out and cleared before its total, so only a page
            // started among the lines repeats the document's number.
            dentro = true;
            // A document ends where its number or its department changes.
            for (; i < total && filas[size_t(i)].numero == documentoActual
                 && filas[size_t(i)].Dpto == actual;
                 ++i) {
                const FacturaLinea &f = filas[size_t(i)];
                t.detalle(sp(18) + fit(common::TextoDeValor(f.Sec), D, 5)
                    + fit(common::TextoDeValor(f.Uni), D, 5) + fit(f.Producto, D, 25)
                    + importe(f.SubTotal, D, 10));
                // The three sums run without VAT, and conIva adds it when each is printed. Three
                // lines of 0.10 in EUR make 0.30 and print as 0.32, where rounding each line first
                // would give 0.33. For the same reason the printed document totals need not add up
                // exactly to the department's.
                totalDocumento += f.SubTotal;
                totalDpto += f.SubTotal;
                totalListado += f.SubTotal;
                contexto.progreso(i + 1);
            }
            dentro = false;
            if (formato.hay())
                t.linea(fit(formato.conIva(totalDocumento), D, 73));
            else
                t.cuentaLineas(1);
            t.linea(t.trazo(3, 75));
            totalDocumento = {};
            // The row that ended the line loop opens the next document. Its number may equal the
            // old one when only the department has changed.
            if (i < total)
                documentoActual = filas[size_t(i)].numero;
        }
        t.bloque(kLimite);
        t.linea();
        if (formato.hay()) {
            t.linea(ListadoTexto::texto(
                        QStringLiteral("Total (") + actual.trimmed() + QStringLiteral(")_____ "))
                + fit(formato.conIva(totalDpto), D, 20));
            t.linea();
            t.linea();
        } else {
            // Three lines are counted for the three that the other branch prints.
            t.cuentaLineas(3);
        }
        totalDpto = {};
        if (i < total)
            actual = filas[size_t(i)].Dpto;
    }
    t.bloque(kLimite);
    t.linea();
    t.linea();
    if (formato.hay())
        t.linea("Total Listado_____ " + fit(formato.conIva(totalListado), D, 20));
    t.linea();
    t.nota(kNota, 0);
    t.lineaSinContar(QByteArray(1, kFormFeed));
    // Every earlier return leaves before this call, so a listing that fails halfway is not handed
    // over.
    return t.entrega();
}

} // namespace kuz::documents
