/*
 * Rebuilds the grid's rows as LineaDetalle and draws them as nested groups: department, document,
 * line. ImprimeDetalle does its reading inside one transaction and closes it before drawing, so a
 * slow printer holds no transaction open. lineasDetalle reads the payments of PP once and matches
 * them to each row in memory through claveTexto. dibujaDetalle never sorts: it opens a new group
 * where the department or key changes from one row to the next, so the order of the grid decides
 * the groups.
 */
#include "documents/ListadoDetalle.h"

#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Lectura.h"
#include "documents/ListadoTotales.h"
#include "platform/core/Clock.h"
#include "platform/db/ReadTransaction.h"
#include "printing/page/ImpresionPagina.h"
#include "stats/listado/ContextoListado.h"
#include "terminal/Globals.h"

#include <QHash>

namespace kuz::documents {

using platform::Result;
using platform::Status;

namespace {

// What the document's first line holds, the line with the lowest ID. Four slots are kept, the
// number that LineaDetalle and the document's heading have room for.
struct Pagos
{
    std::array<int, 4> fp {};
    std::array<Importe, 4> imp {};
    QTime hora;
};

// Builds the hash key that pagosPP stores under and lineasDetalle looks up, so both sides must go
// through here. Albaran counts only when esAlbaran() holds and is 0 otherwise: department 3,
// series A, ticket 120 gives "3|A|120|0" whatever Albaran its lines carry.
QString claveTexto(const data::ClaveDocumento &c)
{
    return QStringLiteral("%1|%2|%3|%4")
        .arg(c.departamento)
        .arg(c.serie)
        .arg(c.nTiquet)
        .arg(c.esAlbaran() ? c.albaran : 0);
}

// The first line's slots and time of every document of PP, in one read.
Result<QHash<QString, Pagos>> pagosPP(platform::Db &db)
{
    using R = Result<QHash<QString, Pagos>>;
    // MIN(ID) picks one line per document. COALESCE puts a null series and an empty one in the
    // same group, and claveTexto agrees, as a null series converts to an empty string. Albaran
    // separates only the lines whose N_Tiquet is 0.
    auto filas = db.query(QStringLiteral(
        "SELECT Departamento, SerieTicket, N_Tiquet, Albaran, Hora, Fp0, Fp1, Fp2, Fp3, Imp0, "
        "Imp1, Imp2, Imp3 FROM PP WHERE ID IN (SELECT MIN(ID) FROM PP GROUP BY Departamento, "
        "COALESCE(SerieTicket, ''), N_Tiquet, CASE WHEN N_Tiquet = 0 THEN Albaran ELSE 0 END)"));
    if (!filas.ok())
        return R::failureOf(filas);
    QHash<QString, Pagos> pagos;
    for (const QSqlRecord &r : *filas) {
        Pagos p;
        p.hora = r.value(QStringLiteral("Hora")).toTime();
        for (size_t k = 0; k < 4; ++k) {
            p.fp[k] = r.value(QStringLiteral("Fp%1").arg(k)).toInt();
            auto imp = Importe::fromVariant(r.value(QStringLiteral("Imp%1").arg(k)), Importe());
            if (!imp.ok())
                return R::failureOf(imp);
            p.imp[k] = *imp;
        }
        pagos.insert(claveTexto(data::ClaveDocumento::de(r)), p);
    }
    return pagos;
}

const QString I = QStringLiteral("I"), TD = QStringLiteral("TD");
} // namespace

// The three nested loops share the index `i`, and only the innermost moves it. That ends because
// `dpto` equals lineas[i].Dpto whenever the outer loop starts a turn, so at least one document and
// one line are consumed. Rows of one document that are not adjacent come out as separate blocks,
// each with its own total.
void dibujaDetalle(PaginaFacturas &p, const std::vector<LineaDetalle> &lineas, bool albaran)
{
    if (lineas.empty())
        return;
    size_t i = 0;
    QString dpto = lineas.front().Dpto;
    int numero = lineas.front().numero(albaran);
    auto mismoDocumento = [&](size_t a, size_t b) {
        return lineas[a].Dpto == lineas[b].Dpto && lineas[a].clave == lineas[b].clave;
    };
    auto columnas = [&] {
        p.texto(0, I, QStringLiteral("Dpto."));
        p.texto(3, TD, QStringLiteral("Fact. "));
        p.texto(4, TD, QStringLiteral("Sec"));
        p.texto(5, TD, QStringLiteral("Uni"));
        p.texto(6, I, QStringLiteral("Producto"));
        p.texto(10, I, QStringLiteral("Hora"));
        p.texto(15, TD, QStringLiteral("SubTotal"));
        p.texto(17, TD, QStringLiteral("Total"), true);
    };
    // `dentro`: the page breaks inside a document, which goes on with a line of its own.
    auto cabecera = [&](bool dentro) {
        p.cabecera(columnas, [&] { p.nota(); });
        // The first page has nothing to continue; the loop below writes its department heading.
        if (p.paginas() == 1)
            return;
        p.lineaVacia();
        p.negrita(true);
        p.texto(0, I, dpto + QStringLiteral(" (sigue...)"), true);
        p.negrita(false);
        p.regla(0, 1);
        p.lineaVacia();
        if (dentro) {
            p.negrita(true);
            p.texto(3, TD, QString::number(numero) + QStringLiteral(" (sigue...)"), true);
            p.negrita(false);
            p.regla(2, 4);
        }
    };
    cabecera(false);
    // Each line is added to all three sums, which differ only in when they go back to zero: after
    // a document, after a department, or not at all.
    Importe totalDocumento, totalDpto, totalListado;
    while (i < lineas.size()) {
        p.lineaVacia();
        p.negrita(true);
        p.texto(0, I, dpto, true);
        p.negrita(false);
        p.regla(0, 1);
        p.lineaVacia();
        while (i < lineas.size() && lineas[i].Dpto == dpto) {
            const LineaDetalle &d = lineas[i];
            // Set before any line is drawn, because `cabecera` captures `numero` by reference and
            // prints it when the page breaks inside this document.
            numero = d.numero(albaran);
            p.negrita(true);
            p.texto(3, TD, QString::number(numero));
            // Slot 0 is printed even when its amount is zero, so a document has at least one
            // payment in its heading; the other slots appear only with an amount.
            p.texto(4, I, d.descripcion[0] + u':');
            p.texto(7, TD, p.formato(d.imp[0]));
            if (!d.imp[1].isZero()) {
                p.texto(7.5, I, d.descripcion[1] + u':');
                p.texto(10.5, TD, PaginaFacturas::comoGuardado(d.imp[1].toDouble()));
            }
            // Start of the text and position of the amount for slots 2 and 3, hence the index k -
            // 2: slot 3 writes its description at 14.5 and its amount at 17.5.
            const std::pair<double, double> otros[] = { { 11, 14 }, { 14.5, 17.5 } };
            for (size_t k = 2; k < 4; ++k) {
                if (d.imp[k].isZero())
                    continue;
                p.texto(otros[k - 2].first, I, d.descripcion[k] + u':');
                p.texto(otros[k - 2].second, TD, p.formato(d.imp[k]));
            }
            p.texto(15, TD, d.Hora.toString(QStringLiteral("HH:mm:ss")));
            p.texto(1, I, QString(), true);
            p.negrita(false);
            p.regla(2, 4);
            const size_t primera = i;
            // The comparison is with the document's first line, so the first pass is true by
            // itself and `i` moves on. The page is checked before each line, which lets a long
            // document carry on under a repeated heading.
            for (; i < lineas.size() && mismoDocumento(i, primera); ++i) {
                if (p.llena())
                    cabecera(true);
                const LineaDetalle &l = lineas[i];
                p.texto(4, TD, PaginaFacturas::comoGuardado(l.Sec));
                p.texto(5, TD, PaginaFacturas::comoGuardado(l.Uni));
                p.texto(6, I, l.Producto);
                p.texto(15, TD, p.formato(l.SubTotal), true);
                totalDocumento += l.SubTotal;
                totalDpto += l.SubTotal;
                totalListado += l.SubTotal;
                // Counted from one, so the last line reports lineas.size(), the total that
                // ImprimeDetalle hands to imprimeFacturas.
                p.avanza(int(i) + 1);
            }
            p.regla(2, 2);
            p.negrita(true);
            p.texto(17, TD, p.formato(totalDocumento), true);
            p.negrita(false);
            totalDocumento = {};
        }
        // The document is closed, so only the department is repeated on a new page. `dpto` still
        // names the department being totalled, as it changes only after its total is printed.
        if (p.llena())
            cabecera(false);
        p.lineaVacia();
        p.regla(2, 1);
        p.negrita(true);
        p.texto(18, TD,
            QStringLiteral("Total (") + dpto + QStringLiteral(")_____ ") + p.formato(totalDpto),
            true);
        p.negrita(false);
        totalDpto = {};
        if (i < lineas.size())
            dpto = lineas[i].Dpto;
    }
    if (p.llena())
        cabecera(false);
    p.lineaVacia();
    p.lineaVacia();
    p.regla(2, 1);
    p.negrita(true);
    p.texto(18, TD, QStringLiteral("Total Listado_____ ") + p.formato(totalListado), true);
    p.negrita(false);
    p.notaFinal();
}

Result<std::vector<LineaDetalle>> lineasDetalle(
    platform::Db &db, const platform::GroupedRows &filas)
{
    using R = Result<std::vector<LineaDetalle>>;
    // Read once for the whole grid; a query for each row would repeat the same document for each
    // of its lines.
    auto pagos = pagosPP(db);
    if (!pagos.ok())
        return R::failureOf(pagos);
    const int dpto = filas.field(QStringLiteral("Departamento"));
    const int serie = filas.field(QStringLiteral("SerieTicket"));
    const int tiquet = filas.field(QStringLiteral("N_Tiquet"));
    const int albaran = filas.field(QStringLiteral("Albaran"));
    const int nombre = filas.field(QStringLiteral("Dpto"));
    const int sec = filas.field(QStringLiteral("Secuencia"));
    const int uni = filas.field(QStringLiteral("Unidades"));
    const int producto = filas.field(QStringLiteral("Producto"));
    const int importe = filas.field(QStringLiteral("Importe"));
    std::vector<LineaDetalle> lineas;
    lineas.reserve(size_t(filas.rows()));
    for (int f = 0; f < filas.rows(); ++f) {
        LineaDetalle l;
        l.Dpto = filas.value(f, nombre).toString();
        l.clave = { filas.value(f, dpto).toInt(), filas.value(f, serie).toString(),
            filas.value(f, tiquet).toInt(), filas.value(f, albaran).toInt() };
        l.Sec = filas.value(f, sec);
        l.Uni = filas.value(f, uni);
        l.Producto = filas.value(f, producto).toString();
        auto precio = Importe::fromVariant(filas.value(f, importe), Importe());
        if (!precio.ok())
            return R::failureOf(precio);
        // 2 units at 1.50 give 3.00. A null Unidades converts to 0 and multiplies the price by 0.
        l.SubTotal = precio->multiplica(l.Uni.toDouble());
        // A document without an entry is not an error: its line keeps a null time, which prints as
        // empty text, zero amounts and empty descriptions.
        const auto p = pagos->constFind(claveTexto(l.clave));
        if (p != pagos->cend()) {
            auto id = data::IdDepartamentoDescripcion(l.Dpto);
            if (!id.ok())
                return R::failureOf(id);
            l.Hora = p->hora;
            l.imp = p->imp;
            for (size_t k = 0; k < 4; ++k) {
                // The same test as in the heading of dibujaDetalle: a slot that will not be
                // printed costs no lookup, and slot 0 needs its description even at zero.
                if (k > 0 && l.imp[k].isZero())
                    continue;
                auto desc = data::DescFormaPago(p->fp[k], *id);
                if (!desc.ok())
                    return R::failureOf(desc);
                l.descripcion[k] = *desc;
            }
        }
        lineas.push_back(std::move(l));
    }
    return lineas;
}

Status ImprimeDetalle(const SeleccionAnalisis &sel, const platform::GroupedRows &filas,
    stats::ContextoListado &contexto)
{
    return contexto.ejecuta([&]() -> Status {
        platform::Db &db = contexto.db();
        // Declared outside the inner block so that it lives until the printing is over, not just
        // through the reading.
        data::lectura::LecturasRepetidas ajustes(data::lectura::kTablasAjustesImpresion);
        std::vector<LineaDetalle> lineas;
        {
            platform::ReadTransaction lectura(db);
            auto leidas = lineasDetalle(db, filas);
            if (!leidas.ok())
                return Status::failureOf(leidas);
            lineas = std::move(*leidas);
            // Checked before anything is printed: if the transaction does not end well, the lines
            // read are dropped and the failure comes back.
            if (auto st = lectura.end(); !st.ok())
                return st;
        }
        if (lineas.empty())
            return {};
        return imprimeFacturas(sel, QStringLiteral(" (Detallado)"), int(lineas.size()), contexto,
            [&](PaginaFacturas &p) { dibujaDetalle(p, lineas, sel.cAlbaran); });
    });
}

} // namespace kuz::documents
