/*
 * Lists documents with what was paid and the discount given, as text or as a workbook. One
 * function reads the segment rows and, under the same condition, the discounted lines; another
 * folds consecutive rows into documents, works out the two amounts and hands a finished line to a
 * callback. The two forms share both steps and differ in that callback and in what surrounds it,
 * so a change to the figures belongs in the shared part. A workbook destination is passed on from
 * the text form to the other.
 */
#include "stats/listados/ListadoDescuentoSegmentos.h"

#include "data/lookups/Catalogo.h"
#include "data/lookups/Lectura.h"
#include "platform/core/Clock.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"
#include "stats/listado/CondicionEstadistica.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listados/ListadoDescuentos.h"

#include <functional>
#include <map>
#include <vector>

namespace kuz::stats {

using platform::Importe;
using platform::Result;
using platform::Status;

namespace {

// One row of the query. A document can span several rows: the payments repeat on them, while
// `antes` holds just the row's own part.
struct FilaSegmento
{
    int departamento = 0;
    QDate fecha;
    int tiquet = 0;
    // 0 when the row is numbered by its ticket; any other value makes the delivery note the
    // document's number.
    int albaran = 0;
    int personal = 0;
    Importe pagado; // the five payments with tax, to hundredths
    Importe antes; // the row's lines before any discount
    double dto = 0;
    Importe club;
    QString descripcion;
};

// A document line as both forms write it.
struct LineaSegmento
{
    int numero = 0;
    QDate fecha;
    Importe t;
    double d = 0;
    // Tells the forms which closing fields to write: none, the amount with a description for Club
    // and Descuento, or the amount alone for DescuentoYClub.
    enum class Cierre { Ninguno, Club, Descuento, DescuentoYClub } cierre = Cierre::Ninguno;
    Importe importeCierre; // the closing amount field
    QString descripcionCierre; // the closing description field, when the line has one
};

struct Documento
{
    // False until a row is folded in; closing such a document does nothing.
    bool filas = false;
    QDate fecha;
    double d = 0;
    Importe c, t, a;
    Importe antes; // its lines before any discount, every segment's
    int departamento = 0;
    int tiquet = 0;
    int albaran = 0;
    int personal = 0;
    QString descripcion;
};

struct Lectura
{
    std::vector<FilaSegmento> filas;
    // Looked up by department, date, ticket and delivery note when a document closes.
    std::map<ClaveDocumento, LineasDescontadas> descontadas;
};

Result<Lectura> lee(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    // Only the department range and the period, on the business date.
    SeleccionEstadistica propia = sel;
    propia.diaActual = false;
    auto condicion = CondicionEstadistica(
        propia, CampoEstadistica::RangoDepartamentos | CampoEstadistica::Periodo);
    if (!condicion.ok())
        return Result<Lectura>::failureOf(condicion);
    Lectura l;
    Status fallo;
    const Status st = contexto.db().visit(
        QStringLiteral("SELECT Departamento, FechaHotel, N_Tiquet, Albaran, DtoPersonal, "
                       "Imp0Iva, Imp1Iva, Imp2Iva, Imp3Iva, Imp4Iva, Dto, DtoClub, Descripcion, "
                       "MiTotal "
                       "FROM Base_Dtos_Seg")
            + condicion->donde()
            + QStringLiteral(" ORDER BY N_Tiquet, Albaran, Departamento, Descripcion"),
        condicion->valores, [&](const platform::RowView &r) {
            FilaSegmento f;
            f.departamento = r.value(0).toInt();
            f.fecha = platform::Db::toDate(r.value(1));
            f.tiquet = r.value(2).toInt();
            f.albaran = r.value(3).toInt();
            f.personal = r.value(4).toInt();
            // A payment left empty counts as nothing paid.
            for (int i = 5; i < 10; ++i) {
                // A value that cannot be converted is kept in `fallo` and the callback returns
                // false; after the query that status is returned instead of a partial list.
                auto pago = Importe::fromVariant(r.value(i), Importe());
                if (!pago.ok()) {
                    fallo = Status::failureOf(pago);
                    return false;
                }
                f.pagado += *pago;
            }
            // Rounded once, on the sum: 1.004 + 1.004 gives 2.01, while rounding the two first
            // would give 2.00.
            f.pagado = f.pagado.redondea(2);
            f.dto = r.value(10).toDouble();
            auto club = Importe::fromVariant(r.value(11), Importe());
            if (!club.ok()) {
                fallo = Status::failureOf(club);
                return false;
            }
            f.club = *club;
            f.descripcion = r.value(12).toString();
            auto antes = Importe::fromVariant(r.value(13), Importe());
            if (!antes.ok()) {
                fallo = Status::failureOf(antes);
                return false;
            }
            f.antes = *antes;
            l.filas.push_back(f);
            return true;
        });
    if (!st.ok())
        return Result<Lectura>::failureOf(st);
    if (!fallo.ok())
        return Result<Lectura>::failureOf(fallo);
    // Uses the condition of the query above, so both reads cover the same departments and period.
    auto descontadas = LeeLineasDescontadas(contexto.db(), *condicion);
    if (!descontadas.ok())
        return Result<Lectura>::failureOf(descontadas);
    l.descontadas = std::move(*descontadas);
    return l;
}

// Groups the rows into documents and hands each document's line to `escribe`, the progress
// bar following the rows; the totals of T and A in `sumaT` and `sumaA`.
void recorre(const Lectura &l, ContextoListado &contexto,
    const std::function<void(const LineaSegmento &)> &escribe, Importe &sumaT, Importe &sumaA)
{
    // The staff discounts' names are asked once each, however many documents carry them.
    data::lectura::LecturasRepetidas nombres({ QStringLiteral("Descuentos") });
    // The pending numbers start at the first row's, so that row closes nothing. The list must not
    // be empty: both callers deal with that case before they come here.
    int pendTiquet = l.filas.front().tiquet;
    int pendAlbaran = l.filas.front().albaran;
    int pendDpto = l.filas.front().departamento;
    bool esAlbaran = false;
    Documento doc;
    // Finishes the gathered document and clears it. The number comes from `pendTiquet`,
    // `pendAlbaran` and `esAlbaran`, so the loop has to call this before they take the new row's
    // values.
    const auto cierra = [&] {
        if (!doc.filas)
            return;
        LineaSegmento linea;
        linea.numero = esAlbaran ? pendAlbaran : pendTiquet;
        linea.fecha = doc.fecha;
        linea.d = doc.d;
        const auto encontradas
            = l.descontadas.find({ doc.departamento, doc.fecha, doc.tiquet, doc.albaran });
        const LineasDescontadas lineas
            = encontradas == l.descontadas.end() ? LineasDescontadas() : encontradas->second;
        // What the document's slots were paid is already less its discount: it is never taken
        // off a second time. Their tip is no sale.
        doc.t = (doc.t - lineas.tips).redondea(2);
        linea.t = doc.t;
        // The discount given, the club's too, with VAT as what was paid holds it.
        if (doc.d == 0 && !doc.c.isZero()) {
            linea.cierre = LineaSegmento::Cierre::Club;
            doc.a = ConDescuentoDocumento(doc.antes, 0, doc.c, lineas).a;
            linea.importeCierre = doc.a;
            linea.descripcionCierre = doc.descripcion;
        } else if (doc.d != 0 && doc.c.isZero()) {
            linea.cierre = LineaSegmento::Cierre::Descuento;
            // If the discount comes out as zero, a percentage of 10 puts 10.00 in the closing
            // field. `doc.a` stays zero, so that figure does not reach the total.
            doc.a = ConDescuentoDocumento(doc.antes, doc.d, {}, lineas).a;
            // Nothing to take off: the field shows the percentage as an amount.
            linea.importeCierre = doc.a.isZero()
                ? Importe::fromDouble(doc.d).valueOr(Importe()).redondea(2)
                : doc.a;
            // A staff number selects the discount's own name, blank if the lookup fails; otherwise
            // the text stored on the row is used.
            linea.descripcionCierre = doc.personal != 0
                ? data::DescripcionDescuento(doc.personal).valueOr(QString())
                : doc.descripcion;
        } else if (doc.d != 0) {
            linea.cierre = LineaSegmento::Cierre::DescuentoYClub;
            doc.a = ConDescuentoDocumento(doc.antes, doc.d, doc.c, lineas).a;
            linea.importeCierre = doc.a;
        }
        sumaT += doc.t;
        sumaA += doc.a;
        escribe(linea);
        // Without this the next document would go on adding to this one's `antes`.
        doc = Documento();
    };
    const int total = int(l.filas.size());
    for (int i = 0; i < total; ++i) {
        const FilaSegmento &f = l.filas[size_t(i)];
        // Numbers are counted per department: another department's is another document.
        if (doc.filas && f.departamento != pendDpto) {
            cierra();
            pendTiquet = f.tiquet;
            pendAlbaran = f.albaran;
        }
        pendDpto = f.departamento;
        // Rows with a delivery note are told apart by its number and their ticket is not compared;
        // the others go by ticket.
        if (f.albaran != 0) {
            if (f.albaran != pendAlbaran) {
                cierra();
                pendAlbaran = f.albaran;
                pendTiquet = f.tiquet;
            }
        } else if (f.tiquet != pendTiquet) {
            cierra();
            pendTiquet = f.tiquet;
        }
        // Every row of a document carries its payments: they replace, they do not add up.
        doc.filas = true;
        doc.t = f.pagado;
        // The one figure that adds up: two rows paid 20.00, with 12.00 and 10.00 before discount,
        // make a document paid 20.00 with 22.00 before discount. The other fields keep the last
        // row's value.
        doc.antes += f.antes;
        doc.d = f.dto;
        doc.c = f.club;
        doc.descripcion = f.descripcion;
        doc.personal = f.personal;
        doc.fecha = f.fecha;
        doc.departamento = f.departamento;
        doc.tiquet = f.tiquet;
        doc.albaran = f.albaran;
        esAlbaran = f.albaran != 0;
        if (f.albaran != 0)
            pendAlbaran = f.albaran;
        else
            pendTiquet = f.tiquet;
        contexto.progreso(total, i + 1);
    }
    // The last document has no following row to close it.
    cierra();
}

// The trailing space comes on top of the fitted width and keeps neighbouring fields apart.
QByteArray campo(const QString &valor, const char *alineacion, int ancho)
{
    return ListadoTexto::fit(valor, QString::fromLatin1(alineacion), ancho) + ' ';
}

const QString kTitulo = QStringLiteral("LISTADO DE DESCUENTOS x SEGMENTO");

} // namespace

Status ListadoDescuentoSegmentos(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    if (sel.destino.tipo == DestinoListado::Tipo::Libro)
        return DescuentoSegmentosExcel(sel, contexto);
    auto l = lee(sel, contexto);
    if (!l.ok())
        return Status::failureOf(l);
    if (l->filas.empty()) {
        contexto.avisoSinDatos();
        return {};
    }
    ListadoTexto &t = contexto.texto(kTitulo, false);
    QByteArray encabezados = QByteArray(5, ' ') + "Tiquet    ";
    for (const char *titulo : { "Fecha", "Total", "Tipo Dto", "Total Dto", "Info Dto." })
        encabezados += campo(QString::fromLatin1(titulo), "D", 11);
    t.columnas(encabezados, 5, 70);
    t.cabecera();
    Importe sumaT, sumaA;
    recorre(
        *l, contexto,
        [&](const LineaSegmento &s) {
            QByteArray linea = QByteArray(5, ' ') + campo(QString::number(s.numero), "D", 11)
                + campo(ListadoTexto::fecha(s.fecha), "D", 11)
                + campo(ListadoTexto::importe(s.t), "D", 8)
                + campo(ListadoTexto::porcentaje(s.d), "D", 14);
            // The closing fields are optional: a document with no discount ends after the
            // percentage, and one with both kinds shows the amount but no description.
            if (s.cierre != LineaSegmento::Cierre::Ninguno)
                linea += campo(ListadoTexto::importe(s.importeCierre), "D", 11);
            if (s.cierre == LineaSegmento::Cierre::Club
                || s.cierre == LineaSegmento::Cierre::Descuento)
                linea += campo(s.descripcionCierre, "D", 18);
            t.detalle(linea);
        },
        sumaT, sumaA);
    t.regla(5, 70);
    t.totales({ ListadoTexto::fit(ListadoTexto::importe(sumaT), QStringLiteral("D"), 28),
        ListadoTexto::fit(ListadoTexto::importe(sumaA), QStringLiteral("D"), 22) });
    t.regla(5, 70);
    t.regla(5, 70);
    t.nota(QStringLiteral("Importes con I.V.A."));
    return t.entrega();
}

Status DescuentoSegmentosExcel(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    // Here the workbook and its headings come before the read, so an empty result still opens a
    // workbook with headings, while a failed read returns without saving it.
    LibroListado *libro = contexto.libro(kTitulo);
    if (!libro)
        return {};
    const auto textoFecha = [](const std::optional<QDate> &d) {
        return d ? d->toString(QStringLiteral("dd/MM/yyyy")) : QString();
    };
    libro->cabecera({ platform::Clock::today(), kTitulo,
        QStringLiteral("Dpto  Del: ") + sel.txtDptoIni + QStringLiteral(" al: ") + sel.txtDptoFin,
        QStringLiteral("Fecha Del: ") + textoFecha(sel.fechaIni) + QStringLiteral(" al: ")
            + textoFecha(sel.fechaFin),
        8 });
    libro->encabezados(
        { QStringLiteral("Tiquet"), QStringLiteral("Fecha"), QStringLiteral("Total"),
            QStringLiteral("Tipo Dto"), QStringLiteral("Total Dto"), QStringLiteral("Info Dto.") },
        6);
    auto l = lee(sel, contexto);
    if (!l.ok())
        return Status::failureOf(l);
    // Next free row. The callback advances it after writing, so when recorre returns it is the row
    // of the totals: three documents put them three rows below the first.
    int fila = LibroListado::kFilaEncabezados + 1;
    if (l->filas.empty()) {
        contexto.avisoSinDatos();
    } else {
        Importe sumaT, sumaA;
        recorre(
            *l, contexto,
            [&](const LineaSegmento &s) {
                libro->numero(fila, 1, s.numero);
                libro->fecha(fila, 2, s.fecha);
                libro->importe(fila, 3, s.t);
                libro->numero(fila, 4, s.d);
                if (s.cierre != LineaSegmento::Cierre::Ninguno)
                    libro->importe(fila, 5, s.importeCierre);
                if (s.cierre == LineaSegmento::Cierre::Club
                    || s.cierre == LineaSegmento::Cierre::Descuento)
                    libro->texto(fila, 6, s.descripcionCierre);
                ++fila;
            },
            sumaT, sumaA);
        libro->filaTotales(fila, 6);
        libro->importe(fila, 3, sumaT);
        libro->importe(fila, 5, sumaA);
        libro->notaConIva(fila + 1);
    }
    auto abierto = libro->guardaYAbre();
    if (!abierto.ok())
        return Status::failureOf(abierto);
    return {};
}

} // namespace kuz::stats
