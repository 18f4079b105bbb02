/*
 * Lists one entry per document with its payments, then totals by department and for the whole
 * listing. ImprimeTotales reads the documents and the payment methods in one transaction, fills a
 * TablasFormaPago and has dibujaTotales draw the pages. The sums and last hour of each document
 * are worked out by the database, while descriptions and tax factors come from lookups remembered
 * for the run. The drawing groups neighbouring documents by department description, so it depends
 * on the ORDER BY of sentenciaDocumentos. CamposDocumentos answers single fields by name from the
 * same kind of document list.
 */
#include "documents/ListadoTotales.h"

#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Lectura.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "platform/db/ReadTransaction.h"
#include "printing/page/ImpresionPagina.h"
#include "stats/listado/ContextoListado.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

namespace kuz::documents {

using platform::Status;

namespace {

const QString I = QStringLiteral("I"), TD = QStringLiteral("TD");

// The document's lines grouped by its key; its values from its first line (the lowest ID).
const char *const kDocumentos
    = "SELECT d.Descripcion AS Dpto, p.Departamento, p.SerieTicket, p.N_Tiquet, p.Albaran, "
      "p.Tips, p.Habitacion, p.Nombre, p.Mesa, p.Dto, "
      "p.Fp0, p.Fp1, p.Fp2, p.Fp3, p.Fp4, p.Imp0, p.Imp1, p.Imp2, p.Imp3, p.Imp4, "
      "g.Total2, g.UltimoDeHora "
      "FROM (SELECT MIN(ID) AS Primera, SUM(Unidades * Importe) AS Total2, "
      "MAX(Hora) AS UltimoDeHora FROM PP GROUP BY Departamento, COALESCE(SerieTicket, ''), "
      "N_Tiquet, CASE WHEN N_Tiquet = 0 THEN Albaran ELSE 0 END) g "
      "INNER JOIN PP p ON p.ID = g.Primera "
      "INNER JOIN Departamentos d ON d.IdDepartamento = p.Departamento "
      "INNER JOIN Formas_Pago f ON f.IdCodFormaPago = p.Fp0 "
      "AND f.IdDepartamento = d.IdDepartamento ";

// Positions of kDocumentos' columns.
enum Columna {
    // The order must follow the SELECT list of kDocumentos exactly, because rows are read by
    // position. A column added to one and not to the other shifts the values after it without any
    // error.
    cDpto,
    cDepartamento,
    cSerie,
    cTiquet,
    cAlbaran,
    cTips,
    cHabitacion,
    cNombre,
    cMesa,
    cDto,
    cFp0,
    // The five Fp columns and the five Imp columns are consecutive, so slot k is found by adding
    // k. With cFp0 at 10, cImp0 is 15, cTotal2 is 20 and kColumnas is 22; the amount of slot 3
    // sits at 18.
    cImp0 = cFp0 + 5,
    cTotal2 = cImp0 + 5,
    cUltimoDeHora,
    kColumnas
};

// The department and method lookups of one run: a year holds a few departments and methods
// for a quarter of a million documents, and each lookup read anew costs more than the document.
class Busquedas
{
public:
    Result<int> departamento(const QString &descripcion)
    {
        return memo(m_departamentos, descripcion,
            [&] { return data::IdDepartamentoDescripcion(descripcion); });
    }
    // Keyed by code and department together, since the same code may have another description in
    // another department.
    Result<QString> formaPago(int codigo, int departamento)
    {
        return memo(m_formas, qMakePair(codigo, departamento),
            [&] { return data::DescFormaPago(codigo, departamento); });
    }
    Result<double> iva(int departamento)
    {
        return memo(m_ivas, departamento, [&] { return data::DevuelveIva(departamento, false); });
    }

private:
    // Answers from the hash when the key is known and otherwise runs `lee`. Only good results are
    // stored: after a failure, a later call with the same key reads again.
    template <typename K, typename V, typename Lee>
    static Result<V> memo(QHash<K, V> &hechos, const K &clave, Lee lee)
    {
        if (const auto it = hechos.constFind(clave); it != hechos.cend())
            return *it;
        Result<V> r = lee();
        if (r.ok())
            hechos.insert(clave, *r);
        return r;
    }

    QHash<QString, int> m_departamentos;
    QHash<QPair<int, int>, QString> m_formas;
    QHash<int, double> m_ivas;
};

// Turns one row, laid out as in Columna, into a document. The first amount or lookup that fails
// ends it, so a document is never returned half filled.
Result<DocumentoTotales> documento(const QVariantList &r, Busquedas &busca)
{
    using R = Result<DocumentoTotales>;
    DocumentoTotales d;
    d.Dpto = r[cDpto].toString();
    d.clave = { r[cDepartamento].toInt(), r[cSerie].toString(), r[cTiquet].toInt(),
        r[cAlbaran].toInt() };
    d.Habitacion = r[cHabitacion];
    d.Nombre = r[cNombre];
    d.Mesa = r[cMesa];
    auto tips = Importe::fromVariant(r[cTips], Importe());
    auto suma = Importe::fromVariant(r[cTotal2], Importe());
    if (!tips.ok() || !suma.ok())
        return R::failure(
            QStringLiteral("Importe ilegible en el documento %1").arg(d.clave.numero()));
    d.Tips = *tips;
    d.UltimoDeHora = platform::Db::toTime(r[cUltimoDeHora]);
    // The id found from the description serves the payment lookups below; the tax factor is asked
    // for with the document's own department number.
    auto dpto = busca.departamento(d.Dpto);
    if (!dpto.ok())
        return R::failureOf(dpto);
    for (size_t k = 0; k < 5; ++k) {
        d.fp[k] = r[cFp0 + int(k)].toInt();
        auto imp = Importe::fromVariant(r[cImp0 + int(k)], Importe());
        if (!imp.ok())
            return R::failureOf(imp);
        d.imp[k] = *imp;
        // Slots 1 to 4 without an amount keep an empty description, and dibujaTotales skips them
        // with the same test. Slot 0 is looked up even at zero, because it is printed in any case.
        if (k > 0 && d.imp[k].isZero())
            continue;
        auto desc = busca.formaPago(d.fp[k], *dpto);
        if (!desc.ok())
            return R::failureOf(desc);
        d.descripcion[k] = *desc;
    }
    auto factor = busca.iva(d.clave.departamento);
    if (!factor.ok())
        return R::failureOf(factor);
    // Comes from the sum of the lines, the tax factor and the discount, not from the payment
    // slots, so the printed total does not depend on the payments adding up to it.
    d.Total = TotalDocumento(*suma, *factor, r[cDto].toDouble());
    return d;
}

} // namespace

QString listado_totales_interno::analisisPP()
{
    // PostgreSQL keeps no statistics of a temporary table: without them it takes the year's
    // PP for a few rows and joins each document's first line row by row (minutes). The plan
    // needs the row count and the grouping, filter and join columns only; the statistics of
    // every column took longer than the documents' read.
    return QStringLiteral(
        "ANALYZE PP (ID, Departamento, SerieTicket, N_Tiquet, Albaran, FechaHotel, Fp0)");
}

// With a department chosen no filter is added and every document in PP that passes the joins is
// listed. Without one, the hotel dates, both ends included, and N_Tiquet > 0 narrow it, which
// leaves out documents numbered only by Albaran. The values are bound in the order of the question
// marks.
std::pair<QString, QVariantList> listado_totales_interno::sentenciaDocumentos(
    const SeleccionAnalisis &sel)
{
    QString sql = QString::fromLatin1(kDocumentos);
    QVariantList valores;
    if (!sel.departamento()) {
        sql += QStringLiteral("WHERE p.FechaHotel >= ? AND p.FechaHotel <= ? AND p.N_Tiquet > 0 ");
        valores << sel.cFecha << sel.cFechaFin;
    }
    // The description goes first because dibujaTotales starts a new department whenever it
    // changes. The columns after N_Tiquet settle ties, so documents with equal numbers come out in
    // the same order each time.
    sql += QStringLiteral("ORDER BY d.Descripcion, p.N_Tiquet, p.Departamento, p.SerieTicket, "
                          "p.Albaran");
    return { sql, valores };
}

Result<std::vector<DocumentoTotales>> leeDocumentosTotales(
    platform::Db &db, const SeleccionAnalisis &sel)
{
    using R = Result<std::vector<DocumentoTotales>>;
    // Has to run before the documents' query, whose plan depends on it; if it fails, the listing
    // is not read.
    if (db.engine() == platform::Engine::PostgreSQL) {
        if (auto analiza = db.exec(listado_totales_interno::analisisPP()); !analiza.ok())
            return R::failureOf(analiza);
    }
    const auto [sql, valores] = listado_totales_interno::sentenciaDocumentos(sel);
    // Read by position first: the lookups below run statements of their own.
    std::vector<QVariantList> filas;
    const Status leido = db.visit(sql, valores, [&](const platform::RowView &f) {
        QVariantList v;
        v.reserve(kColumnas);
        for (int i = 0; i < kColumnas; ++i)
            v << f.value(i);
        filas.push_back(std::move(v));
        return true;
    });
    if (!leido.ok())
        return R::failure(leido.error());
    std::vector<DocumentoTotales> documentos;
    documentos.reserve(filas.size());
    // Lives for this call only, so a description or tax rate changed later is seen by the next
    // listing.
    Busquedas busca;
    // One document that fails makes the whole reading fail: a listing with a gap would show totals
    // that look complete.
    for (const QVariantList &r : filas) {
        auto d = documento(r, busca);
        if (!d.ok())
            return R::failureOf(d);
        documentos.push_back(std::move(*d));
    }
    return documentos;
}

// The key is the department's description with the number that `albaran` selects; the series is
// not part of it. If positions 4 and 9 are both number 15 of the same department, the loop writes
// 9 and then 4, and 4 stays.
CamposDocumentos::CamposDocumentos(const std::vector<DocumentoTotales> &documentos, bool albaran)
    : m_documentos(documentos)
{
    // From the last back, so that the first document of a key answers.
    for (int i = int(documentos.size()) - 1; i >= 0; --i)
        m_indice[{ documentos[size_t(i)].Dpto, documentos[size_t(i)].numero(albaran) }] = i;
}

// An unknown table or column is a failure, but a missing document is not: it gives 0 for a method
// code, a zero amount, or an empty text. The column is checked either way, so a misspelt name is
// reported even when the document does not exist. Upper and lower case are equal in both names.
Result<QVariant> CamposDocumentos::ValorCampo(
    const QString &cTabla, const QString &cDpto, int nTiquet, const QString &cCampo) const
{
    if (cTabla.compare(u"PP", Qt::CaseInsensitive) != 0)
        return Result<QVariant>::failure(QStringLiteral("Tabla desconocida: ") + cTabla);
    const auto it = m_indice.constFind({ cDpto, nTiquet });
    const DocumentoTotales *d = it == m_indice.cend() ? nullptr : &m_documentos[size_t(*it)];
    const QString campo = cCampo.toLower();
    for (int k = 0; k < 5; ++k) {
        if (campo == QStringLiteral("fp%1").arg(k))
            return QVariant(d ? d->fp[size_t(k)] : 0);
        if (campo == QStringLiteral("imp%1").arg(k))
            return QVariant::fromValue(d ? d->imp[size_t(k)] : Importe());
    }
    if (campo == u"tips")
        return QVariant::fromValue(d ? d->Tips : Importe());
    const std::pair<const char *, QVariant DocumentoTotales::*> textos[]
        = { { "habitacion", &DocumentoTotales::Habitacion },
              { "nombre", &DocumentoTotales::Nombre }, { "mesa", &DocumentoTotales::Mesa } };
    for (const auto &[nombre, miembro] : textos) {
        if (campo == QLatin1String(nombre)) {
            const QVariant v = d ? d->*miembro : QVariant();
            // Null values in these columns become an empty string, the same answer as for a
            // missing document.
            return v.isNull() ? QVariant(QString()) : v;
        }
    }
    return Result<QVariant>::failure(QStringLiteral("Columna desconocida: ") + cCampo);
}

// Changes `tablas` as it draws: each payment printed is added through SumaSubtotal, the subtotals
// are printed and cleared at the end of each department, and the totals are printed last. The
// caller must pass tables already filled with the payment methods and not used by an earlier
// drawing.
void dibujaTotales(PaginaFacturas &p, const std::vector<DocumentoTotales> &documentos,
    TablasFormaPago &tablas, bool albaran)
{
    if (documentos.empty())
        return;
    QString actual = documentos.front().Dpto;
    auto columnas = [&] {
        p.texto(0, I, QStringLiteral("Dpto."));
        p.texto(3, TD, albaran ? QStringLiteral("Alb. ") : QStringLiteral("Fact. "));
        p.texto(4, TD, QStringLiteral("Hab."));
        p.texto(5, TD, QStringLiteral("Res."));
        p.texto(6, I, QStringLiteral("Nombre"));
        p.texto(9, I, QStringLiteral("Pax"));
        p.texto(15, TD, QStringLiteral("Total"), true);
        p.texto(18, TD, QStringLiteral("Mesa"), true);
    };
    // On later pages it repeats the department in `actual`, so that variable may change only after
    // the department's total has been printed.
    auto cabecera = [&] {
        p.cabecera(columnas);
        if (p.paginas() > 1) {
            p.lineaVacia();
            p.negrita(true);
            p.texto(0, I, actual + QStringLiteral(" (sigue...)"), true);
            p.regla(0, 1);
            p.lineaVacia();
            p.negrita(false);
        }
    };
    // Called before a document and before each block of totals, not between the payments of one
    // document.
    auto saltaSiLlena = [&] {
        if (p.llena())
            cabecera();
    };
    auto resumen = [&](const TablasFormaPago::Tabla &tabla) {
        // Entries without a description are unused places in the table and print nothing.
        for (const TotalFormaPago &e : tabla) {
            if (e.Descripcion.isEmpty())
                continue;
            p.texto(12, I, e.Descripcion + u':');
            p.texto(18, TD, p.formato(e.importe), true);
        }
    };
    cabecera();
    Importe totalDpto, totalListado;
    size_t i = 0;
    // `actual` equals the department of document `i` at the start of each turn, so the inner loop
    // consumes at least one document and the outer one ends.
    while (i < documentos.size()) {
        p.lineaVacia();
        p.negrita(true);
        p.texto(0, I, actual, true);
        p.negrita(false);
        p.regla(0, 1);
        p.lineaVacia();
        for (; i < documentos.size() && documentos[i].Dpto == actual; ++i) {
            const DocumentoTotales &d = documentos[i];
            saltaSiLlena();
            p.texto(3, TD, QString::number(d.numero(albaran)));
            p.texto(4, TD, d.Habitacion.toString());
            p.texto(6, I, d.Nombre.isNull() ? QStringLiteral(" ") : d.Nombre.toString());
            for (size_t k = 0; k < 5; ++k) {
                if (k > 0 && d.imp[k].isZero())
                    continue;
                p.texto(12, I, d.descripcion[k]);
                p.texto(15, TD, PaginaFacturas::dosDecimales(d.imp[k]), true);
                // Added under the description, not the code, and only for slots that are printed,
                // so the summary of methods matches the lines above it.
                tablas.SumaSubtotal(d.descripcion[k], d.imp[k]);
            }
            p.texto(8, TD, d.UltimoDeHora.toString(QStringLiteral("H:m:s")));
            p.texto(18, TD, d.Mesa.toString());
            p.texto(13, I, QStringLiteral("Total"));
            p.texto(16, TD, PaginaFacturas::dosDecimales(d.Total), true);
            p.regla(2, 2);
            totalDpto += d.Total;
            totalListado += d.Total;
            // Tips are left out of the document's printed total but count in the department's and
            // the listing's. A total of 40.00 with tips of 5.00 prints 40.00 and adds 45.00 to
            // both sums. Zero or negative tips add nothing.
            if (d.Tips > Importe()) {
                totalDpto += d.Tips;
                totalListado += d.Tips;
            }
            p.avanza(int(i) + 1);
        }
        saltaSiLlena();
        p.lineaVacia();
        p.regla(2, 1);
        p.negrita(true);
        resumen(tablas.SubtotalesFormaPago());
        p.texto(18, TD,
            QStringLiteral("Total (") + actual + QStringLiteral(")_____ ") + p.formato(totalDpto),
            true);
        p.negrita(false);
        // The department's sum and its subtotals by method are cleared together, after both have
        // been printed; otherwise the next department would start with these amounts.
        totalDpto = {};
        tablas.BorraSubtotales();
        if (i < documentos.size())
            actual = documentos[i].Dpto;
    }
    saltaSiLlena();
    p.lineaVacia();
    p.lineaVacia();
    p.regla(2, 1);
    p.negrita(true);
    // These are the tables' running totals, which BorraSubtotales is expected to leave alone when
    // a department ends.
    resumen(tablas.TotalesFormaPago());
    p.texto(18, TD, QStringLiteral("Total Listado_____ ") + p.formato(totalListado), true);
    p.negrita(false);
    p.notaFinal();
}

Status ImprimeTotales(const SeleccionAnalisis &sel, stats::ContextoListado &contexto)
{
    return contexto.ejecuta([&]() -> Status {
        platform::Db &db = contexto.db();
        data::lectura::LecturasRepetidas ajustes(data::lectura::kTablasAjustesImpresion);
        std::vector<DocumentoTotales> documentos;
        QStringList formas;
        {
            // Documents and payment methods are read in the same transaction, which is closed
            // before printing starts.
            platform::ReadTransaction lectura(db);
            auto leidos = leeDocumentosTotales(db, sel);
            if (!leidos.ok())
                return Status::failureOf(leidos);
            documentos = std::move(*leidos);
            const auto d = sel.departamento();
            // With no department in the selection, the methods are those of the terminal's own
            // department.
            auto f = TablasFormaPago::formasDepartamento(d ? *d : terminal::Param.nCodDpto);
            if (!f.ok())
                return Status::failureOf(f);
            formas = *f;
            if (auto st = lectura.end(); !st.ok())
                return st;
        }
        if (documentos.empty())
            return {};
        TablasFormaPago tablas;
        // The tables are filled before the drawing, which begins adding to them with its first
        // document.
        tablas.LlenaArrays(formas);
        return imprimeFacturas(sel, QString(), int(documentos.size()), contexto,
            [&](PaginaFacturas &p) { dibujaTotales(p, documentos, tablas, sel.cAlbaran); });
    });
}

} // namespace kuz::documents
