/*
 * Prints the ticket register as a fixed-width text listing and sends the workbook destination to
 * its own routine. The documents come from ListFac in one query; their amounts are then worked out
 * from their department's VAT figure and added both to the listing's totals and to a summary by
 * rate. The hotel name and the documents are read in one read transaction that ends before any
 * line is laid out, while VAT figures are looked up as the departments turn up. A VAT figure has
 * two forms on which the calculations branch: a fraction such as 0.08, for prices without VAT, or
 * a factor such as 1.21, for prices that include it.
 */
#include "documents/RelacionTickets.h"

#include "common/Avisos.h"
#include "common/Texto.h"
#include "common/Traduce.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Lectura.h"
#include "data/tira/Totales.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "platform/db/ReadTransaction.h"
#include "stats/listado/CondicionEstadistica.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ListadoTexto.h"
#include "terminal/Globals.h"

#include <QHash>

#include <cmath>
#include <map>

namespace kuz::documents {

using platform::Importe;
using platform::Result;
using platform::Status;
using stats::ListadoTexto;

namespace {

const QString kTitulo = QStringLiteral("REGISTRO TICKETS KUZ");
const QString I = QStringLiteral("I"), D = QStringLiteral("D"), C = QStringLiteral("C");

QByteArray fit(const QString &v, const QString &a, int ancho)
{
    return ListadoTexto::fit(v, a, ancho);
}

QString traduce(const char *texto)
{
    QString t = QString::fromUtf8(texto);
    return common::Traduce(t, terminal::lIdiomaActual);
}

// An amount that cannot be converted counts as 0 rather than failing the whole read.
Importe importe(const QVariant &v)
{
    return Importe::fromVariant(v, Importe()).valueOr(Importe());
}

// The hotel name of the headers; a missing one is told once and left blank.
Result<QString> nombreHotel(platform::Db &db)
{
    auto v = db.scalar(QStringLiteral("SELECT NomHotel FROM Configuracion LIMIT 1"));
    if (!v.ok())
        return Result<QString>::failure(v.error());
    if (v->isNull()) {
        common::MuestraAviso(
            QStringLiteral("No esta configurado el Nombre del Hotel en los Parametros"),
            QStringLiteral("Configuración"), QStringLiteral("Falso"));
        return QString();
    }
    return v->toString();
}

// A VAT figure's rate in per cent, two decimals: 0.08 is 8, 1.21 is 21.
double tasaDe(double f)
{
    // Below 1 the figure is a fraction, otherwise a factor whose part above 1 is the rate.
    // Rounding also clears the binary noise of the subtraction: 1.21 - 1 is slightly under 0.21,
    // yet the result is exactly 21, which the summary's keys rely on.
    return std::round((f < 1 ? f * 100 : (f - 1) * 100) * 100) / 100;
}

// VAT added to the prices: the amount (less its discount) is the base.
CifrasRegistro cifrasSinIva(const DocumentoRegistro &d, double f)
{
    CifrasRegistro c;
    c.tasa = tasaDe(f);
    // With a discount, totalFra holds the amount already reduced; without one the lines' base is
    // used.
    const Importe neto = d.Dto > 0 ? d.totalFra : d.baseImp;
    c.base = neto.redondea(2);
    // The VAT is the rounded gross less the rounded base, not a product rounded by itself, so base
    // and VAT always add up to that gross. With 10.05 at 0.08 the gross is 10.85 and the VAT 0.80.
    c.iva = neto.multiplica(1 + f, 2) - c.base;
    c.total = c.base + c.iva;
    return c;
}

// What was charged: the base to the cent at the rate, the VAT the rest of it; the discount is
// what the lines' gross lost on the way (a club discount, a percentage).
CifrasRegistro cifrasCobradas(const DocumentoRegistro &d, double f)
{
    CifrasRegistro c;
    c.tasa = tasaDe(f);
    // Brings both forms to a factor: 0.08 becomes 1.08, 1.21 stays as it is.
    const double factor = f > 1 ? f : 1 + f;
    const data::BaseCuota b = data::DesglosaIva(d.cobrado, factor);
    c.base = b.base;
    c.iva = b.cuota;
    c.total = d.cobrado;
    // For a factor the lines already include VAT; for a fraction it has to be added before
    // comparing with what was charged. Example: lines of 110.00 at 1.10, charged 99.00, give base
    // 90.00, VAT 9.00 and discount 11.00. Nothing limits the difference, so it is negative when
    // more was charged than the lines add up to.
    const Importe lineas = f > 1 ? d.baseImp.redondea(2) : d.baseImp.multiplica(factor, 2);
    c.descuento = lineas - c.total;
    return c;
}

} // namespace

// Looks in the cache by presence, not by value, so a figure of 0 is remembered too. A failed
// lookup is not stored: the error goes to the caller and the next call asks again. lecturas()
// therefore counts only the figures obtained.
Result<double> FigurasIva::de(int departamento)
{
    if (const auto it = m_figuras.constFind(departamento); it != m_figuras.constEnd())
        return *it;
    auto f = data::DevuelveIva(departamento, false);
    if (f.ok())
        m_figuras.insert(departamento, *f);
    return f;
}

// For adding up only. The detail line looks at the raw Tips field instead, to leave a Null blank
// where a stored 0 is printed.
Importe DocumentoRegistro::tips() const
{
    return importe(Tips);
}

CifrasRegistro CifrasTexto(const DocumentoRegistro &d, double f)
{
    // The order of the cases matters: a charged amount wins over the stored lines, whatever the
    // figure or the discount. Exactly 0 is the mark for "no slots", so there is no separate flag
    // to test.
    if (!d.cobrado.isZero())
        return cifrasCobradas(d, f);
    if (f <= 1)
        return cifrasSinIva(d, f);
    CifrasRegistro c;
    c.tasa = tasaDe(f);
    // With a discount both stored columns are used as they are, and f only supplies the rate
    // shown. Without one the VAT is taken out of the lines: 121.00 at 1.21 gives base 100.00 and
    // VAT 21.00.
    if (d.Dto > 0) {
        c.base = d.totalFra.redondea(2);
        c.iva = (d.totalFraIva - c.base).redondea(2);
    } else {
        c.base = d.baseImp.divide(f, 2);
        c.iva = (d.baseImp - c.base).redondea(2);
    }
    c.total = c.base + c.iva;
    return c;
}

// Differs from CifrasTexto in one case only: a discounted document with no charged amount in a
// department whose prices include VAT.
CifrasRegistro CifrasLibro(const DocumentoRegistro &d, double f)
{
    if (!d.cobrado.isZero())
        return cifrasCobradas(d, f);
    if (f <= 1)
        return cifrasSinIva(d, f);
    CifrasRegistro c;
    c.tasa = tasaDe(f);
    Importe bruto = d.baseImp;
    // The five payment amounts replace the lines' sum, which does not have the discount taken off.
    // Payments of 60.50 and 48.40 at 1.21 make 108.90, split into base 90.00 and VAT 18.90.
    if (d.Dto > 0) {
        bruto = Importe();
        for (const Importe &i : d.impIva)
            bruto += i;
    }
    c.base = bruto.divide(f, 2);
    c.iva = (bruto - c.base).redondea(2);
    c.total = c.base + c.iva;
    return c;
}

// Collects the conditions and their values side by side and joins them with AND. With `op` null,
// as the text listing calls it, only departments and dates restrict the documents.
Result<std::vector<DocumentoRegistro>> LeeDocumentosRegistro(
    stats::ContextoListado &contexto, const OpcionesRegistro *op)
{
    using R = Result<std::vector<DocumentoRegistro>>;
    const stats::SeleccionEstadistica &sel = contexto.seleccion();
    // The department boxes are refused when no number; the dates only bound (reversed ones
    // select nothing).
    auto cond = stats::CondicionEstadistica(sel, stats::CampoEstadistica::RangoDepartamentos);
    if (!cond.ok())
        return R::failure(cond.error());
    // The placeholders are positional, so a condition and its values must be appended together and
    // in the same order.
    QStringList donde;
    QVariantList valores;
    if (!cond->sql.isEmpty()) {
        donde << cond->sql;
        valores << cond->valores;
    }
    if (sel.fechaIni) {
        donde << QStringLiteral("FechaHotel >= ?");
        valores << *sel.fechaIni;
    }
    if (sel.fechaFin) {
        donde << QStringLiteral("FechaHotel <= ?");
        valores << *sel.fechaFin;
    }
    if (op && op->pago != QLatin1String("<< Todos >>")) {
        auto id = data::IdFormaPagoDescripcion(op->pago);
        if (!id.ok())
            return R::failure(id.error());
        // A document can be paid by up to five methods and is selected when any one of them
        // matches, hence the same id bound five times.
        donde << QStringLiteral("(Fp0 = ? OR Fp1 = ? OR Fp2 = ? OR Fp3 = ? OR Fp4 = ?)");
        for (int i = 0; i < 5; ++i)
            valores << *id;
    }
    if (op && op->soloEfecTarj)
        donde << QStringLiteral("Albaran = 0");
    // The reader below takes the columns by position: adding or moving one here means renumbering
    // the r.value() indexes.
    const QString sql = QStringLiteral(
        "SELECT Departamento, FechaHotel, N_Tiquet, Albaran, Habitacion, Comensales, Dto, Tips, "
        "Fk_IdCliente, Fp0, Fp1, Fp2, Fp3, Fp4, Imp0Iva, Imp1Iva, Imp2Iva, Imp3Iva, Imp4Iva, "
        "\"Base Imp\", \"Total Fra\", TotalFraIva, Descripcion, Cobrado FROM ListFac%1 "
        "ORDER BY FechaHotel, Departamento, N_Tiquet, Albaran")
                            .arg(donde.isEmpty() ? QString()
                                                 : QStringLiteral(" WHERE ")
                                        + donde.join(QStringLiteral(" AND ")));
    std::vector<DocumentoRegistro> docs;
    const Status leido = contexto.db().visit(sql, valores, [&](const platform::RowView &r) {
        DocumentoRegistro d;
        d.Departamento = r.value(0).toInt();
        d.FechaHotel = platform::Db::toDate(r.value(1));
        d.N_Tiquet = r.value(2).toInt();
        d.Albaran = r.value(3).toInt();
        d.Habitacion = r.value(4).toString();
        d.Comensales = r.value(5).toLongLong();
        d.Dto = r.value(6).toDouble();
        d.Tips = r.value(7);
        d.cliente = r.value(8).toLongLong();
        // Columns 9 to 13 are the payment methods and 14 to 18 their amounts, paired by slot.
        for (int i = 0; i < 5; ++i) {
            d.fp[i] = r.value(9 + i).toInt();
            d.impIva[i] = importe(r.value(14 + i));
        }
        d.baseImp = importe(r.value(19));
        d.totalFra = importe(r.value(20));
        d.totalFraIva = importe(r.value(21));
        d.Descripcion = r.value(22).toString();
        d.cobrado = importe(r.value(23));
        docs.push_back(std::move(d));
        return true;
    });
    if (!leido.ok())
        return R::failure(leido.error());
    return docs;
}

namespace {

// The summary's rows by rate in hundredths: 0, 10 and 21 always, any other rate after them.
struct FilaResumen
{
    Importe base, iva, total;
};

// The key is an integer so that equal rates meet in the same map entry without comparing doubles:
// 21 is 2100, 4 is 400. Only the fraction 0.08 moves to the 10 % row; a factor of 1.08 has the
// same rate but gets its own row, 800.
int claveResumen(double f, double tasa)
{
    // 0.08 is summed under 10 % as it always was.
    return std::abs(f - 0.08) < 1e-9 ? 1000 : int(std::lround(tasa * 100));
}

QString etiqueta(int clave)
{
    return ListadoTexto::importe(clave / 100.0) + QStringLiteral("% ");
}

QString tasaTexto(double tasa)
{
    return common::TextoDeValor(QVariant(tasa)) + QStringLiteral(" %");
}

QByteArray filaResumen(const FilaResumen &f, const QString &etiqueta)
{
    return ListadoTexto::fila(6,
        { fit(ListadoTexto::importe(f.base), I, 10), fit(etiqueta, I, 10),
            fit(ListadoTexto::importe(f.iva), I, 10), fit(ListadoTexto::importe(f.total), I, 8) });
}

} // namespace

Status ImprimeRegistro(stats::ContextoListado &contexto)
{
    return ImprimeRegistro(contexto, nullptr);
}

// `lecturasIva` may be null. It is left untouched when there are no documents to list.
Status ImprimeRegistro(stats::ContextoListado &contexto, int *lecturasIva)
{
    return contexto.ejecuta([&]() -> Status {
        // Lives until the listing ends, so it also spans the VAT lookups made in the loop.
        data::lectura::LecturasRepetidas ajustes(data::lectura::kTablasAjustesImpresion);
        std::vector<DocumentoRegistro> docs;
        QString hotel;
        {
            // `hotel` and `docs` are declared outside this block because they are used after the
            // transaction has ended. A failure in here, the closing included, returns before
            // anything is printed.
            platform::ReadTransaction lectura(contexto.db());
            auto h = nombreHotel(contexto.db());
            if (!h.ok())
                return Status::failureOf(h);
            hotel = *h;
            auto leidos = LeeDocumentosRegistro(contexto, nullptr);
            if (!leidos.ok())
                return Status::failureOf(leidos);
            docs = std::move(*leidos);
            if (auto st = lectura.end(); !st.ok())
                return st;
        }
        // An empty selection is not an error: the user is told and the result is a success.
        if (docs.empty()) {
            contexto.avisoSinDatos();
            return {};
        }
        // Read once, so that the headers of all pages carry the same date and time.
        const QDateTime ahora = platform::Clock::now();
        ListadoTexto &t = contexto.texto(kTitulo, true);
        const QByteArray encabezados = [&] {
            return fit(QStringLiteral("Fecha"), I, 10) + ' ' + fit(QStringLiteral("Tiquet"), I, 10)
                + ' ' + fit(QStringLiteral("Pax"), I, 3) + ' '
                + fit(QStringLiteral("Base Imp."), D, 12) + ' ' + fit(traduce("% IVA"), D, 6) + ' '
                + fit(traduce("Cuota IVA"), D, 10) + ' ' + fit(QStringLiteral("Base Ex."), D, 8)
                + ' ' + fit(QStringLiteral("Total"), I, 8) + ' ' + fit(QStringLiteral("Dpto"), C, 4)
                + ' ';
        }();
        // The header captures `hotel`, `ahora` and `encabezados` by reference, so the pages have
        // to be produced while this function's locals exist.
        t.cabeceraPropia([&](ListadoTexto &l) {
            l.linea(fit(QStringLiteral("Pág. ") + ListadoTexto::cuenta(l.pagina()), D, 80));
            l.linea(fit(hotel, C, 65));
            l.linea(fit(kTitulo, C, 65) + fit(ListadoTexto::fecha(ahora.date()), D, 15));
            l.linea(fit(ahora.time().toString(QStringLiteral("HH:mm:ss")), D, 80));
            l.linea();
            l.linea(encabezados);
            l.regla(0, 75);
            return 9;
        });
        contexto.progreso(int(docs.size()), 1);
        t.cabecera();

        FigurasIva figuras;
        qint64 pax = 0;
        Importe base, iva, tips, total;
        // The three fixed rates are entered beforehand so that their rows are there with zeros
        // even when no document uses them.
        std::map<int, FilaResumen> resumen { { 0, {} }, { 1000, {} }, { 2100, {} } };
        int posicion = 0;
        for (const DocumentoRegistro &d : docs) {
            const auto figura = figuras.de(d.Departamento);
            if (!figura.ok())
                return Status::failureOf(figura);
            // Updated after every successful lookup, so the caller has the count even if a later
            // department fails and stops the listing.
            if (lecturasIva)
                *lecturasIva = figuras.lecturas();
            const double f = *figura;
            const CifrasRegistro c = CifrasTexto(d, f);
            // A rate not seen before gets its zeroed row here.
            FilaResumen &fila = resumen[claveResumen(f, c.tasa)];
            fila.base += c.base;
            fila.iva += c.iva;
            fila.total += c.total;
            base += c.base;
            iva += c.iva;
            total += c.total;
            // Tips have a total of their own and never enter `total`.
            tips += d.tips();
            pax += d.Comensales;
            // The discount line below depends on these widths: its 51 is the six columns before
            // the total (8+5+8+10+8+7 = 46) plus the five gaps between them. Change one and the
            // other must follow.
            t.detalle(fit(d.FechaHotel.toString(QStringLiteral("dd/MM/yy")), I, 12)
                + ListadoTexto::fila(0,
                    { fit(QString::number(d.numero()), I, 8),
                        fit(ListadoTexto::cuenta(d.Comensales), C, 5),
                        fit(ListadoTexto::importe(c.base), D, 8), fit(tasaTexto(c.tasa), D, 10),
                        fit(ListadoTexto::importe(c.iva), D, 8),
                        fit(d.Tips.isNull() ? QString() : common::TextoDeValor(d.Tips), D, 7),
                        fit(ListadoTexto::importe(c.total), D, 8), fit(d.Descripcion, I, 15) }));
            // Its discount under its total, so the lines' gross can be read back.
            if (!c.descuento.isZero())
                t.detalle(fit(QString(), I, 12)
                    + ListadoTexto::fila(0,
                        { fit(QStringLiteral("Descuento"), I, 51),
                            fit(ListadoTexto::importe(-c.descuento), D, 8) }));
            contexto.progreso(++posicion);
        }

        t.bloque(ListadoTexto::kLimiteGrupo);
        t.regla(0, 73);
        t.cuentaLineas(3);
        t.bloque(ListadoTexto::kLimiteGrupo);
        t.linea();
        t.linea(t.trazo(0, 73));
        t.linea(ListadoTexto::fila(0,
            { fit(QStringLiteral("Totales:"), I, 17), fit(ListadoTexto::cuenta(pax), D, 6),
                fit(ListadoTexto::importe(base), D, 10), fit(ListadoTexto::importe(iva), D, 19),
                fit(ListadoTexto::importe(tips), D, 7),
                fit(ListadoTexto::importe(total), D, 15) }));
        t.linea(t.trazo(0, 73));
        t.linea();
        t.linea(ListadoTexto::fila(5, { fit(QStringLiteral("* * * RESUMEN * * *"), I, 20) }));
        t.linea();
        t.linea(ListadoTexto::fila(5,
            { fit(QStringLiteral("Base Imp."), I, 11), fit(traduce("% IVA"), I, 7),
                fit(traduce("Total IVA"), I, 11), fit(QStringLiteral("Total Factura"), I, 13) }));
        t.linea(t.trazo(5, 47));
        t.linea();
        FilaResumen suma;
        // The three rows always, in their order; then any other rate, ascending.
        std::vector<int> claves { 0, 1000, 2100 };
        // The map runs in ascending key order, which would put 4 % (400) before 10 %; the fixed
        // keys are skipped here because they are already at the front.
        for (const auto &[clave, fila] : resumen)
            if (clave != 0 && clave != 1000 && clave != 2100)
                claves.push_back(clave);
        for (const int clave : claves) {
            const FilaResumen &fila = resumen[clave];
            t.linea(filaResumen(fila, clave == 2100 ? QStringLiteral("21,00%") : etiqueta(clave)));
            // Every document went into exactly one row, so this sum matches the totals printed
            // above the summary.
            suma.base += fila.base;
            suma.iva += fila.iva;
            suma.total += fila.total;
        }
        t.linea();
        t.linea(t.trazo(5, 47));
        t.linea(filaResumen(suma, QString()));
        return t.entrega();
    });
}

// The options reach the workbook only; the text listing is printed without them.
Status ListadoRegistro(stats::ContextoListado &contexto, const OpcionesRegistro &op)
{
    if (contexto.seleccion().destino.tipo == stats::DestinoListado::Tipo::Libro)
        return ExportaRegistroExcel(contexto, op);
    return ImprimeRegistro(contexto);
}

} // namespace kuz::documents
