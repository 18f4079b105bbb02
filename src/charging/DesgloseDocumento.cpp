/*
 * Brings a closed document back from Tira into the charge state, and changes its covers. The same
 * document key serves two readings: one takes every line joined with its product, as a source for
 * totals, and the other takes the first line alone, whose columns hold the numbered payment slots,
 * tips and discounts. The load clears the panel, reads the amounts, fixes the total, fills the
 * rows and marks the tips row last, since each step leans on the ones before it. The change of
 * covers stands apart, with a transaction of its own that also writes the log row.
 */
#include "charging/DesgloseDocumento.h"

#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/tira/LineaTira.h"
#include "data/tira/Operaciones.h"
#include "platform/core/Fraccion.h"
#include "platform/db/Db.h"

#include <QHash>
#include <QSqlRecord>

#include <optional>

namespace kuz::charging {

using Q = platform::Fraccion;

namespace {

// Where a line's charged amount is read: after the table and kColumnasLineaCobro's 14 columns.
constexpr int kColumnaCobrado = 15;

} // namespace

// Only a reference to the database is held, so `db` must outlive this object; the key is its own.
LineasDocumento::LineasDocumento(platform::Db &db, ClaveDocumento clave)
    : m_db(db)
    , m_clave(std::move(clave))
{ }

Result<std::vector<LineaCobro>> LineasDocumento::lineas()
{
    using R = Result<std::vector<LineaCobro>>;
    // After the line's columns, what its ticket charged for it: a closed document's parts are
    // what its charge stored.
    const QString lectura = QStringLiteral("SELECT t.Mesa, ") + kColumnasLineaCobro
        + QStringLiteral(", ") + data::ColumnasCobradoLinea(QStringLiteral("t"))
        + QStringLiteral(" FROM Tira t LEFT JOIN Productos p ON p.IdCategoria = t.Categoria AND "
                         "p.IdProducto = t.Codigo WHERE ")
        + m_clave.condicion(QStringLiteral("t")) + QStringLiteral(" ORDER BY t.Secuencia, t.ID");
    std::vector<LineaCobro> lineas;
    // The visitor can only answer true or false, so a row's failure is carried out through here
    // and returned once the query's own status has been checked. Lines gathered before it are
    // dropped: the caller gets the whole document or an error.
    std::optional<R> malo;
    const Status st = m_db.visit(lectura, m_clave.valores(), [&](const platform::RowView &r) {
        // Column 0 is the table code, so the line's 14 columns run from 1 to 14 and the charged
        // amount starts at 15. A column added to the SELECT before them moves both numbers.
        auto l = LineaCobroDe(r, 1, r.value(0).toString());
        if (!l.ok()) {
            malo = R::failureOf(l);
            return false;
        }
        LineaCobro linea = *l;
        auto cobrado = data::ImporteCobradoLinea(
            linea.dto, linea.dtoClub, r, kColumnaCobrado, linea.unidades, linea.importe);
        if (!cobrado.ok()) {
            malo = R::failure(QStringLiteral("Importe no válido en una línea de la mesa %1")
                                  .arg(r.value(0).toString()));
            return false;
        }
        linea.cobrado = *cobrado;
        lineas.push_back(std::move(linea));
        return true;
    });
    if (!st.ok())
        return R::failureOf(st);
    if (malo)
        return *malo;
    return lineas;
}

// `d.actual` is not touched either; CargaDocumento sets it once a document has loaded.
void LimpiaDesglose(DesgloseCobro &d)
{
    for (int i = 0; i < kFilasCobro; ++i) {
        FilaCobro &f = d.filas[size_t(i)];
        f.codigo.clear();
        f.descripcion.clear();
        f.importe.reset();
        f.habitacion.clear();
        f.nombre.clear();
        f.tips = false;
        f.enteros = false;
        f.abierta = i == 0;
    }
    d.total = Importe();
}

namespace {

// An Importe of 1 is kEscala units, so a hundredth of them is one cent.
const Importe kCentimo = Importe::fromUnits(Importe::kEscala / 100);

// The first line's columns the panel reads, and where each row's slot starts.
enum Columna {
    // These are positions in the SELECT list of columnasPrimeraLinea(), so both must keep the same
    // order. The eleven fixed columns take 0 to 10 and the slots start at cPrimeraFila, 11.
    cDepartamento,
    cMesa,
    cFormadePago,
    cTips,
    cFpTips,
    cDto,
    cDtoClub,
    cComensales,
    cAlbaran,
    cChequeRegalo,
    cCliente,
    cPrimeraFila
};
// Offsets inside a slot, five columns each: slot 2 starts at 11 + 2 * 5 = 21, and its amount with
// VAT is column 23.
enum ColumnaFila { cFp, cImp, cImpIva, cHab, cNom, cPorFila };

const QString &columnasPrimeraLinea()
{
    static const QString lista = [] {
        QString c = QStringLiteral("Departamento, Mesa, FormadePago, Tips, FpTips, Dto, DtoClub, "
                                   "Comensales, Albaran, ChequeRegalo, Fk_IdCliente");
        // `arg` replaces every %1 of the piece at once: slot 2 adds Fp2, Imp2, Imp2Iva, Hab2 and
        // Nom2, in the order of ColumnaFila.
        for (int i = 0; i < kFilasCobro; ++i)
            c += QStringLiteral(", Fp%1, Imp%1, Imp%1Iva, Hab%1, Nom%1").arg(i);
        return c;
    }();
    return lista;
}

// An amount column; nothing for a Null one.
Result<std::optional<Importe>> importe(const QVariant &v)
{
    using R = Result<std::optional<Importe>>;
    // Null stays apart from 0 because the load treats them differently: a zero slot ends the rows,
    // a Null one sends the row to FormadePago.
    if (v.isNull())
        return std::optional<Importe>();
    auto i = Importe::fromVariant(v);
    if (!i.ok())
        return R::failure(QStringLiteral("Importe no válido en el documento: %1").arg(i.error()));
    return std::optional<Importe>(*i);
}

// The department's payment methods by code, with their descriptions.
Result<QHash<int, QString>> metodos(platform::Db &db, int departamento)
{
    using R = Result<QHash<int, QString>>;
    QHash<int, QString> m;
    const Status st
        = db.visit(QStringLiteral("SELECT IdCodFormaPago, Descripcion FROM Formas_Pago WHERE "
                                  "IdDepartamento = ?"),
            { departamento }, [&](const platform::RowView &r) {
                m.insert(r.value(0).toInt(), r.value(1).toString());
                return true;
            });
    if (!st.ok())
        return R::failureOf(st);
    return m;
}

// The row's method when the code names one of the department's.
void poneMetodo(FilaCobro &f, const QVariant &codigo, const QHash<int, QString> &metodos)
{
    // A Null or unknown code leaves the row as it was, so a code set by the caller beforehand
    // survives.
    if (codigo.isNull())
        return;
    const auto it = metodos.constFind(codigo.toInt());
    if (it == metodos.constEnd())
        return;
    f.codigo = QString::number(it.key());
    f.descripcion = it.value();
}

} // namespace

Result<QStringList> MarcaFilaTips(DesgloseCobro &d, int fila, int departamento)
{
    Q_ASSERT(fila >= 0 && fila < kFilasCobro);
    // Every mark is dropped first, even when there are no tips, so at most one row carries them
    // afterwards.
    for (FilaCobro &f : d.filas)
        f.tips = false;
    FilaCobro &f = d.filas[size_t(fila)];
    if (d.tips.isZero())
        return QStringList();
    f.tips = true;
    QStringList avisos;
    // With tips of 5.00, a row of 3.00 is refused, while one of 5.00 or one still at 0 is
    // accepted. The invitation check runs regardless, so a row can return both notices.
    if (f.valor() > Importe() && f.valor() < d.tips) {
        avisos << QStringLiteral("No puede carga los Tips porque el importe de los mismos es mayor "
                                 "a esta forma de pago...");
        f.tips = false;
    }
    const QString codigo = f.codigo.trimmed();
    if (!codigo.isEmpty()) {
        bool ok = false;
        const int n = codigo.toInt(&ok);
        // A code that is not a number skips the lookup and takes -1 as its type instead of
        // failing.
        auto tipo = ok ? data::TipoFormaPago(n, departamento) : Result<int>(-1);
        if (!tipo.ok())
            return Result<QStringList>::failureOf(tipo);
        if (*tipo == data::Invitacion) {
            avisos << QStringLiteral("No puede carga los Tips a una Invitación...");
            f.tips = false;
        }
    }
    return avisos;
}

Result<DocumentoCargado> CargaDocumento(
    platform::Db &db, const ClaveDocumento &clave, Importe totalFila, DesgloseCobro &d)
{
    using R = Result<DocumentoCargado>;
    LimpiaDesglose(d);
    DocumentoCargado doc;
    auto primera = db.first(QStringLiteral("SELECT ") + columnasPrimeraLinea()
            + QStringLiteral(" FROM Tira WHERE ") + clave.condicion()
            + QStringLiteral(" ORDER BY Secuencia, ID LIMIT 1"),
        clave.valores());
    if (!primera.ok())
        return R::failureOf(primera);
    // A document without lines is a success: the panel stays cleared and hayLineas false.
    if (!primera->has_value())
        return doc;
    const QSqlRecord &l = **primera;
    doc.hayLineas = true;
    const int dpto = l.value(cDepartamento).toInt();
    auto f = data::DevuelveIva(dpto, false);
    if (!f.ok())
        return R::failureOf(f);
    // A figure above 1 means prices include VAT and is already the factor, such as 1.21; otherwise
    // it is the rate, and 0.21 becomes 1.21.
    const bool incluido = *f > 1;
    const Q uno(qint64(1));
    const Q m = incluido ? Q::deReal(*f) : uno + Q::deReal(*f);
    auto formas = metodos(db, dpto);
    if (!formas.ok())
        return R::failureOf(formas);

    // Every slot amount first: a value that cannot be read loads nothing.
    std::array<std::optional<Importe>, kFilasCobro> imp, impIva;
    for (int i = 0; i < kFilasCobro; ++i) {
        const int c = cPrimeraFila + i * cPorFila;
        auto a = importe(l.value(c + cImp));
        auto b = importe(l.value(c + cImpIva));
        if (!a.ok() || !b.ok())
            return R::failure(a.ok() ? b.error() : a.error());
        imp[size_t(i)] = *a;
        impIva[size_t(i)] = *b;
    }
    // Read before anything is written to `d`, for the same reason as the slots.
    auto tips = importe(l.value(cTips));
    auto dto = importe(l.value(cDto));
    auto club = importe(l.value(cDtoClub));
    if (!tips.ok() || !dto.ok() || !club.ok())
        return R::failure(!tips.ok() ? tips.error() : (!dto.ok() ? dto.error() : club.error()));

    // The total: the slots with VAT as stored, or the net slots grossed up; a document whose
    // slots add up to 0 shows the list's total, which already holds its VAT.
    Importe totalG, totalIva;
    for (int i = 0; i < kFilasCobro; ++i) {
        totalG += imp[size_t(i)].value_or(Importe());
        totalIva += impIva[size_t(i)].value_or(Importe());
    }
    // The choice rests on the sum of the Imp columns, Null counting as 0. At a rate of 0.10, slots
    // of 10.00 and 20.00 give 30.00 * 1.10 = 33.00; the sum is grossed up once, not slot by slot.
    if (totalG.isZero())
        d.total = totalFila.redondea();
    else
        d.total = incluido ? totalIva.redondea() : (Q(totalG) * m).redondea(2);

    // Slots are taken in order up to the first that is zero or Null; later ones are not shown.
    // `d.total` must be set by now, as the cent check compares against it.
    for (int i = 0; i < kFilasCobro; ++i) {
        const size_t s = size_t(i);
        const int c = cPrimeraFila + i * cPorFila;
        FilaCobro &fila = d.filas[s];
        const QVariant fp = l.value(c + cFp);
        if (imp[s] && imp[s]->isZero()) {
            // Only row 0 shows a zero slot, with the stored code even when it names no method.
            if (i == 0) {
                // The bare code goes in first; poneMetodo then adds the description if the
                // department has that method.
                fila.codigo = fp.isNull() ? QString() : QString::number(fp.toInt());
                poneMetodo(fila, fp, *formas);
                fila.importe = Importe();
            }
            break;
        }
        if (!imp[s]) {
            // Lines that keep their payment in FormadePago alone.
            poneMetodo(fila, l.value(cFormadePago), *formas);
            fila.importe = totalFila.redondea();
            break;
        }
        poneMetodo(fila, fp, *formas);
        if (impIva[s]) {
            if (incluido) {
                // With a total of 30.00, a stored 29.99 is shown as 30.00. A row paying just part
                // of the total, such as 15.00, keeps its own amount.
                fila.importe = impIva[s]->redondea();
                // A cent of rounding against the total disappears into it.
                if ((*impIva[s] - d.total).redondea().abs() == kCentimo)
                    fila.importe = d.total;
            } else {
                fila.importe = (Q(*imp[s]) * m).redondea(2);
            }
        }
        fila.abierta = true;
        const QString hab = l.value(c + cHab).toString();
        if (!hab.isEmpty()) {
            const QVariant nomV = l.value(c + cNom);
            const QString nom = nomV.toString();
            // An invitation row's name carries the authorisation's mark before a "~".
            if (!nomV.isNull() && nom.size() >= 2 && nom.at(1) == u'~') {
                // Room "12" with name "X~abc" shows as room "12X" and name "abc".
                fila.habitacion = hab + nom.at(0);
                fila.nombre = nom.mid(2);
            } else {
                fila.habitacion = hab;
                fila.nombre = nom;
            }
        }
    }

    // The tips must be in place before MarcaFilaTips runs: it marks nothing while they are 0.
    d.tips = tips->value_or(Importe()).redondea();
    d.dto = dto->value_or(Importe()).redondea();
    // Left unrounded, unlike the other two, so a discount below a cent still sets descuentoClub.
    d.dtoClub = club->value_or(Importe());
    doc.mesa = l.value(cMesa).toString();
    doc.comensales = l.value(cComensales).toInt();
    doc.albaran = l.value(cAlbaran).toInt();
    doc.chequeRegalo = l.value(cChequeRegalo).toString();
    doc.cliente = l.value(cCliente).toInt();
    doc.descuentoClub = !d.dtoClub.isZero();
    const QVariant fpTips = l.value(cFpTips);
    if (!fpTips.isNull()) {
        const int t = fpTips.toInt();
        // A stored row number outside the panel is ignored, which also keeps MarcaFilaTips within
        // its precondition.
        if (t >= 0 && t < kFilasCobro) {
            auto avisos = MarcaFilaTips(d, t, dpto);
            if (!avisos.ok())
                return R::failureOf(avisos);
            doc.avisos = *avisos;
        }
    }
    d.actual = 0;
    return doc;
}

Status ModificaComensales(platform::Db &db, const std::optional<ClaveDocumento> &clave,
    int comensales, int departamento, int camarero)
{
    // The commit is reached only after both the covers and the log row have been written; any
    // failure returns before it.
    platform::Transaction t(db);
    if (!t.active())
        return Status::failure(t.error());
    QString mesa;
    int numero = 0;
    if (clave) {
        // The order is the reverse of the load's, so this is the last line's table. If no line
        // matches, the table stays empty and the log row is still written.
        auto ultima = db.first(QStringLiteral("SELECT Mesa FROM Tira WHERE ") + clave->condicion()
                + QStringLiteral(" ORDER BY Secuencia DESC, ID DESC LIMIT 1"),
            clave->valores());
        if (!ultima.ok())
            return Status::failureOf(ultima);
        if (ultima->has_value())
            mesa = (*ultima)->value(0).toString();
        numero = clave->numero();
        // The covers go first because the placeholder in SET comes before those of the key's
        // condition.
        QVariantList valores { comensales };
        valores << clave->valores();
        auto escrito = db.exec(
            QStringLiteral("UPDATE Tira SET Comensales = ? WHERE ") + clave->condicion(), valores);
        if (!escrito.ok())
            return Status::failureOf(escrito);
    }
    const Status log = data::RegistraOperacion(db, camarero, departamento,
        QStringLiteral("MODIFICACION PAX MESA CERRADA"), mesa, 0, 0, comensales, numero, QString());
    if (!log.ok())
        return log;
    return t.commit();
}

} // namespace kuz::charging
