/*
 * Prints the discount listing as text and reckons what each discounted document was charged.
 * ListadosDescuentos reads the Base_Dtos rows into memory, asks LeeLineasDescontadas, under the
 * same condition, what the charge stored in Base_Esta, and only then starts the text, so a failed
 * read of either leaves no half-written listing. Rows are gathered into one Documento until the
 * ticket, delivery note or department changes; the finished document goes through
 * ConDescuentoDocumento and becomes a line. That gathering leans on the query's ORDER BY, so the
 * order and the change tests have to be altered together.
 */
#include "stats/listados/ListadoDescuentos.h"

#include "data/cobro/DescuentoTicket.h"
#include "data/lookups/Catalogo.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/Lectura.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"
#include "stats/listado/CondicionEstadistica.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listado/NetoLineas.h"

#include <vector>

namespace kuz::stats {

using platform::Importe;
using platform::Result;
using platform::Status;

namespace {

// The members follow the SELECT's columns, 0 to 8.
struct FilaDto
{
    int departamento = 0;
    QDate fecha;
    int tiquet = 0;
    int albaran = 0;
    int personal = 0;
    double unidades = 0;
    Importe importe;
    double dto = 0;
    Importe club;
};

// The document being gathered: its values, and whether a row is in it yet.
struct Documento
{
    bool filas = false;
    QString fecha;
    QDate dia;
    int departamento = 0;
    int tiquet = 0;
    int albaran = 0;
    double d = 0; // the document's percentage
    Importe c; // its club discount
    Importe t; // its amount
    Importe a; // its discount amount
    int personal = 0;
};

// The added blank separates the columns: a field of 11 takes 12 characters of the line.
QByteArray campo(const QString &valor, const char *alineacion, int ancho)
{
    return ListadoTexto::fit(valor, QString::fromLatin1(alineacion), ancho) + ' ';
}

QString r(Importe i)
{
    return ListadoTexto::importe(i);
}

} // namespace

Status ListadosDescuentos(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    // Only the department range and the period, on the business date.
    SeleccionEstadistica propia = sel;
    propia.diaActual = false;
    auto condicion = CondicionEstadistica(
        propia, CampoEstadistica::RangoDepartamentos | CampoEstadistica::Periodo);
    if (!condicion.ok())
        return Status::failureOf(condicion);
    std::vector<FilaDto> filas;
    Status lectura;
    // The rows of one document have to arrive together, because the gathering below compares a row
    // only with the document still pending.
    const Status leidas = contexto.db().visit(
        QStringLiteral("SELECT Departamento, FechaHotel, N_Tiquet, Albaran, DtoPersonal, "
                       "Unidades, Importe, Dto, DtoClub FROM Base_Dtos")
            + condicion->donde()
            + QStringLiteral(" ORDER BY N_Tiquet, Albaran, Departamento, DtoPersonal"),
        condicion->valores, [&](const platform::RowView &f) {
            FilaDto fila;
            fila.departamento = f.value(0).toInt();
            fila.fecha = platform::Db::toDate(f.value(1));
            fila.tiquet = f.value(2).toInt();
            fila.albaran = f.value(3).toInt();
            fila.personal = f.value(4).toInt();
            fila.unidades = f.value(5).toDouble();
            auto importe = Importe::fromVariant(f.value(6), Importe());
            auto club = Importe::fromVariant(f.value(8), Importe());
            // The callback can only answer whether to go on, so a bad amount leaves through
            // `lectura`, which is looked at after the visit's own status.
            if (!importe.ok() || !club.ok()) {
                lectura = Status::failure(importe.ok() ? club.error() : importe.error());
                return false;
            }
            fila.importe = *importe;
            fila.dto = f.value(7).toDouble();
            fila.club = *club;
            filas.push_back(fila);
            return true;
        });
    if (!leidas.ok())
        return leidas;
    if (!lectura.ok())
        return lectura;
    // No rows is not a failure: the user is told, no text is begun and the status is ok.
    if (filas.empty()) {
        contexto.avisoSinDatos();
        return {};
    }
    const auto descontadas = LeeLineasDescontadas(contexto.db(), *condicion);
    if (!descontadas.ok())
        return Status::failureOf(descontadas);
    // The staff discounts' names are asked once each, however many documents carry them.
    data::lectura::LecturasRepetidas nombres({ QStringLiteral("Descuentos") });
    ListadoTexto &t = contexto.texto(QStringLiteral("LISTADO DE DESCUENTOS"), false);
    QByteArray encabezados = QByteArray(5, ' ') + "Tiquet    ";
    for (const char *titulo : { "Fecha", "Total", "Dto.", "DtoSocio", "Total Dto." })
        encabezados += campo(QString::fromLatin1(titulo), "D", 11);
    t.columnas(encabezados, 5, 70);
    t.cabecera();

    Importe sumaT;
    Importe sumaA;
    // These name the document not yet written. `escribe` takes the printed number from them, so it
    // has to run before they move to the next row.
    int pendTiquet = filas.front().tiquet;
    int pendAlbaran = filas.front().albaran;
    int pendDpto = filas.front().departamento;
    Documento doc;
    // Writes the gathered document, adds it to the totals and empties it. With nothing gathered it
    // does nothing, so the department change and the ticket test may both call it for the same row
    // without printing a line twice.
    const auto escribe = [&] {
        if (!doc.filas)
            return;
        const bool albaran = pendTiquet == 0;
        QByteArray linea = QByteArray(5, ' ')
            + campo(QString::number(albaran ? pendAlbaran : pendTiquet), "I", 11)
            + campo(doc.fecha, "I", 11);
        const bool conD = doc.d != 0;
        const bool conClub = !doc.c.isZero();
        // Shown as paid, with the discount given beside it: the two add up to the amount
        // before the discount on every line and in the totals.
        const auto lineas
            = descontadas->find({ doc.departamento, doc.dia, doc.tiquet, doc.albaran });
        // A document absent from the map is reckoned with empty LineasDescontadas: no excluded
        // lines, no stored charge and a figure of 0.
        const DocumentoDescontado descontado = ConDescuentoDocumento(doc.t, doc.d, doc.c,
            lineas == descontadas->end() ? LineasDescontadas() : lineas->second);
        // From here `doc.t` is no longer the sum of the rows but the amount charged, and that is
        // what the line and the totals take.
        doc.t = descontado.t;
        doc.a = descontado.a;
        if (!conD && conClub)
            linea += campo(r(descontado.c), "D", 11);
        linea += campo(r(doc.t), "D", 11);
        linea += campo(ListadoTexto::porcentaje(doc.d), "D", 11);
        // The description has its place only beside a percentage. It stays blank when there is no
        // staff discount, and also when the name cannot be read, which does not stop the listing.
        if (conD) {
            QString descripcion;
            if (doc.personal != 0)
                descripcion = data::DescripcionDescuento(doc.personal).valueOr(QString());
            linea += campo(descripcion, "D", 18);
        }
        if (conD || conClub)
            linea += campo(r(doc.a), conD && !conClub ? "I" : "D", 11);
        sumaT += doc.t;
        sumaA += doc.a;
        t.detalle(linea);
        doc = Documento();
    };

    // Set at the first row with a staff discount, so the heading is printed at most once.
    bool cabeceraPersonal = false;
    const int total = int(filas.size());
    for (int i = 0; i < total; ++i) {
        const FilaDto &fila = filas[size_t(i)];
        // Above the line of the document still being gathered.
        if (fila.personal != 0 && !cabeceraPersonal) {
            t.detalle(
                ListadoTexto::fit(QStringLiteral("********* Descuentos de Personal ************"),
                    QStringLiteral("C"), ListadoTexto::kAncho));
            cabeceraPersonal = true;
        }
        // Numbers are counted per department: another department's is another document.
        if (doc.filas && fila.departamento != pendDpto) {
            // Ticket 12 of department 1 may be followed by ticket 12 of department 2. The tests
            // below compare numbers alone and would see no change there, so the pending numbers
            // are renewed here.
            escribe();
            pendTiquet = fila.tiquet;
            pendAlbaran = fila.albaran;
        }
        pendDpto = fila.departamento;
        // While the pending ticket is 0 the delivery note tells documents apart. Rows (ticket 0,
        // note 7) twice, (0, 9) and (12, 0) give three lines: note 9 writes 7, ticket 12 writes 9
        // in the other branch, and the call after the loop writes 12.
        if (fila.albaran != 0 && pendTiquet == 0) {
            if (fila.albaran != pendAlbaran)
                escribe();
        } else {
            // A row without a delivery note after documents without a ticket: what is pending is
            // written under its old number, and the ticket test that follows then finds no change.
            if (pendTiquet == 0) {
                escribe();
                pendAlbaran = fila.albaran;
                pendTiquet = fila.tiquet;
            }
            if (fila.tiquet != pendTiquet) {
                escribe();
                pendTiquet = fila.tiquet;
            }
        }
        doc.filas = true;
        // Only the amount adds up over the rows, 3 units at 2.50 giving 7.50. The percentage and
        // the club discount belong to the whole document and are overwritten: a club discount of 5
        // on three rows stays 5, not 15.
        doc.t += fila.importe.multiplica(fila.unidades, 2);
        doc.d = fila.dto;
        doc.c = fila.club;
        doc.fecha = ListadoTexto::fecha(fila.fecha);
        doc.dia = fila.fecha;
        doc.departamento = fila.departamento;
        doc.tiquet = fila.tiquet;
        doc.albaran = fila.albaran;
        doc.personal = fila.personal;
        if (fila.albaran != 0 && pendTiquet == 0) {
            pendAlbaran = fila.albaran;
            pendTiquet = fila.tiquet;
        }
        contexto.progreso(total, i + 1);
    }
    // The last document has no later row to push it out.
    escribe();

    t.regla(5, 73);
    t.totales({ ListadoTexto::fit(r(sumaT), QStringLiteral("D"), 28),
        ListadoTexto::fit(r(sumaA), QStringLiteral("D"), 35) });
    t.regla(5, 70);
    t.nota(QStringLiteral("Importes con I.V.A."));
    return t.entrega();
}

// Groups the discounted lines of Base_Esta into one entry per document. Null ticket and note
// numbers are folded into 0, as the listing's rows read them, so that the keys of both sides meet.
Result<std::map<ClaveDocumento, LineasDescontadas>> LeeLineasDescontadas(
    platform::Db &db, const CondicionSql &condicion)
{
    using R = Result<std::map<ClaveDocumento, LineasDescontadas>>;
    std::map<ClaveDocumento, LineasDescontadas> documentos;
    std::map<int, double> figuras; // asked once a department
    Status lectura;
    const Status leidas = db.visit(
        QStringLiteral("SELECT Departamento, FechaHotel, COALESCE(N_Tiquet, 0), "
                       "COALESCE(Albaran, 0), "
                       "SUM(CASE WHEN COALESCE(NoAplicaDto, 0) <> 0 THEN MiTotal ELSE 0 END), ")
            + SumaCobrada()
            // Every line of a document carries its payments' tip.
            + QStringLiteral(", MAX(COALESCE(Tips, 0))")
            + QStringLiteral(" FROM (SELECT * FROM Base_Esta WHERE COALESCE(Dto, 0) <> 0 OR "
                             "COALESCE(DtoClub, 0) <> 0 OR COALESCE(DtoPersonal, 0) <> 0) b")
            + condicion.donde()
            + QStringLiteral(" GROUP BY Departamento, FechaHotel, COALESCE(N_Tiquet, 0), "
                             "COALESCE(Albaran, 0)"),
        condicion.valores, [&](const platform::RowView &f) {
            // SumaCobrada() has to stay a single column, the fifth index, or the tip would no
            // longer be at 6.
            auto fuera = Importe::fromVariant(f.value(4), Importe());
            auto tips = Importe::fromVariant(f.value(6), Importe());
            if (!fuera.ok() || !tips.ok()) {
                lectura = Status::failureOf(fuera.ok() ? tips : fuera);
                return false;
            }
            documentos[{ f.value(0).toInt(), platform::Db::toDate(f.value(1)), f.value(2).toInt(),
                f.value(3).toInt() }]
                = { *fuera, CobradoLeido(f.value(5)), *tips };
            return true;
        });
    if (!leidas.ok())
        return R::failureOf(leidas);
    if (!lectura.ok())
        return R::failureOf(lectura);
    // Read once the rows are: no statement runs while they stream.
    for (auto &[clave, lineas] : documentos) {
        // Many documents share a department, so its figure is looked up the first time and taken
        // from `figuras` afterwards.
        const int departamento = std::get<0>(clave);
        auto figura = figuras.find(departamento);
        if (figura == figuras.end()) {
            const auto leida = data::DevuelveIva(departamento, false);
            if (!leida.ok())
                return R::failureOf(leida);
            figura = figuras.emplace(departamento, *leida).first;
        }
        lineas.f = figura->second;
    }
    return documentos;
}

// The discount is never rounded on its own: it is the amount before, with VAT, less the amount
// charged, which is why the two add up exactly.
DocumentoDescontado ConDescuentoDocumento(
    Importe antes, double d, Importe club, const LineasDescontadas &lineas)
{
    const double f = lineas.f;
    const Importe pagadoAntes = ConIvaDeLinea(antes, f, 2);
    const Importe clubPagado = ConIvaDeLinea(club, f, 2);
    // A stored charge wins over reckoning it again, but only for a document that has a percentage
    // or a club discount.
    if ((d != 0 || !club.isZero()) && lineas.cobrado) {
        const Importe cobrado = ConIvaDeLinea(*lineas.cobrado, f, 2);
        return { cobrado, pagadoAntes - cobrado, clubPagado };
    }
    const Importe total = antes.redondea(2);
    // The lines that take no percentage keep their amount; the club comes off what the
    // percentage left, as the charge takes it (charging::NetoDescontado).
    const Importe base = total - lineas.fuera.redondea(2);
    // Leaving VAT aside, 100 with 20 excluded, 10 per cent and a club discount of 5: the base is
    // 80, the percentage takes 8, 100 - 8 - 5 leaves 87 charged, and the discount given is 13.
    const Importe pct = d == 0
        ? Importe()
        : data::DescuentoTicket(base, Importe::fromDouble(d).valueOr(Importe()));
    // The charge puts the VAT on what it charged in the lines' terms, to the cent.
    const Importe cobrado = ConIvaDeLinea((total - pct - club).redondea(2), f, 2);
    return { cobrado, pagadoAntes - cobrado, clubPagado };
}

} // namespace kuz::stats
