/*
 * Builds the SQL for a view of the history grid, runs it and returns the rows with the fields to
 * group them by. The views share one column list and rows are read by position, so the SELECT, the
 * field names and the fixed indexes must keep the same order. The Principal view does more: it
 * gets the PP table ready, completes a pending Z, then fills PP and reads the grid inside one
 * transaction. If the fill, the read or the end of the transaction fails, PP is emptied. The other
 * views run their query alone.
 */
#include "documents/VistasAnalisis.h"

#include "closing/CierreXZ.h"
#include "documents/TablaPP.h"
#include "platform/db/Db.h"
#include "platform/db/ReadTransaction.h"

namespace kuz::documents {

namespace vistas_analisis_interno {
std::function<void()> entreLlenadoYRejilla;
} // namespace vistas_analisis_interno

using platform::Db;
using platform::GroupedRows;
using platform::Result;
using platform::Status;

namespace {

const QStringList &campos()
{
    static const QStringList c { QStringLiteral("Departamento"), QStringLiteral("SerieTicket"),
        QStringLiteral("N_Tiquet"), QStringLiteral("Albaran"), QStringLiteral("Secuencia"),
        QStringLiteral("Dpto"), QStringLiteral("Producto"), QStringLiteral("Habitacion"),
        QStringLiteral("Unidades"), QStringLiteral("Importe"), QStringLiteral("Imp0Iva"),
        QStringLiteral("FormaPago"), QStringLiteral("Imp1Iva"), QStringLiteral("pago1"),
        QStringLiteral("HoraActual"), QStringLiteral("Comensales"), QStringLiteral("Mesa"),
        QStringLiteral("FECHAHOTEL"), QStringLiteral("Iva") };
    return c;
}
// Position of HoraActual in campos(), counted from 0; a field inserted before it would move it.
constexpr int kHora = 14;

QString fallo(const QString &texto)
{
    return QStringLiteral("No se han podido leer los tickets: ") + texto;
}

// `valores` follow the order of the question marks in `sql`; `grupos` are names out of campos().
struct Consulta
{
    QString sql;
    QVariantList valores;
    QStringList grupos;
};

Consulta consulta(VistaAnalisis vista, const SeleccionAnalisis &sel)
{
    const bool historia = vista != VistaAnalisis::DiaAbierto;
    const bool principal = vista == VistaAnalisis::Principal;
    // A line's own text follows the product in brackets: "Menu" with "sin sal" gives "Menu(sin
    // sal)". The CASE is needed because joining a NULL makes the whole name NULL in standard SQL.
    // "Desc" is quoted as it is also a keyword.
    const QString producto = principal
        ? QStringLiteral("CASE WHEN t.\"Desc\" IS NULL THEN p.Descripcion ELSE p.Descripcion || "
                         "'(' || t.\"Desc\" || ')' END")
        : QStringLiteral("p.Descripcion");
    Consulta c;
    // The inner joins drop a line whose department, first payment method or product has no match.
    // Views without a second payment or a hotel date select NULL there, which keeps the later
    // columns in their places.
    c.sql
        = QStringLiteral(
            "SELECT t.Departamento, t.SerieTicket, t.N_Tiquet, t.Albaran, t.Secuencia, "
            "d.Descripcion AS Dpto, %1 AS Producto, t.Habitacion, t.Unidades, t.Importe, "
            "t.Imp0Iva, f.Descripcion AS FormaPago, t.Imp1Iva, %2 AS pago1, t.Hora, t.Comensales, "
            "t.Mesa, %3 AS FECHAHOTEL, d.IVA AS Iva FROM %4 t "
            "JOIN Departamentos d ON d.IdDepartamento = t.Departamento "
            "JOIN Formas_Pago f ON f.IdCodFormaPago = t.Fp0 AND f.IdDepartamento = t.Departamento "
            "JOIN Productos p ON p.IdCategoria = t.Categoria AND p.IdProducto = t.Codigo ")
              .arg(producto, principal ? QStringLiteral("f1.Descripcion") : QStringLiteral("NULL"),
                  historia ? QStringLiteral("t.FechaHotel") : QStringLiteral("NULL"),
                  historia ? QStringLiteral("TiraZ") : QStringLiteral("Tira"));
    // An outer join, since a line without a second payment must stay, with pago1 NULL. The alias
    // f1 is joined only for the view whose SELECT names it.
    if (principal)
        c.sql += QStringLiteral("LEFT JOIN Formas_Pago f1 ON f1.IdDepartamento = t.Departamento "
                                "AND f1.IdCodFormaPago = t.Fp1 ");
    c.sql += historia ? QStringLiteral("WHERE t.FechaHotel >= ? AND t.FechaHotel <= ?")
                      : QStringLiteral("WHERE t.Fecha >= ? AND t.Fecha <= ?");
    // Both end days are included. These two values come first because their question marks do; the
    // department's is added after them.
    c.valores << sel.cFecha << sel.cFechaFin;
    const auto dpto = sel.departamento();
    if (dpto && vista != VistaAnalisis::TiposPago) {
        c.sql += QStringLiteral(" AND t.Departamento = ?");
        c.valores << *dpto;
    }
    // ORDER BY has to close the statement, so the cases below add their conditions before this
    // text.
    const QString porTiquet = QStringLiteral(" ORDER BY t.Departamento, t.N_Tiquet, t.Secuencia");
    switch (vista) {
    case VistaAnalisis::Principal:
        if (sel.esTickets()) {
            c.sql += QStringLiteral(" AND t.N_Tiquet <> 0 AND t.Albaran = 0") + porTiquet;
            c.grupos = { QStringLiteral("Dpto"), QStringLiteral("N_Tiquet") };
        } else if (sel.esAlbaranes()) {
            c.sql += QStringLiteral(" AND t.N_Tiquet = 0 AND t.Albaran <> 0 ORDER BY "
                                    "t.Departamento, t.Albaran, t.Secuencia");
            c.grupos = { QStringLiteral("Dpto"), QStringLiteral("Albaran") };
        } else {
            c.grupos = { QStringLiteral("Dpto") };
        }
        break;
    case VistaAnalisis::TiposPago:
        c.sql += porTiquet;
        c.grupos
            = { QStringLiteral("Dpto"), QStringLiteral("FormaPago"), QStringLiteral("N_Tiquet") };
        break;
    case VistaAnalisis::DiaAbierto:
        c.sql += porTiquet;
        c.grupos = { QStringLiteral("Dpto"), QStringLiteral("N_Tiquet") };
        break;
    case VistaAnalisis::Albaranes:
        // Delivery notes only, with one department or every one.
        c.sql += QStringLiteral(" AND t.N_Tiquet = 0") + porTiquet;
        c.grupos = { QStringLiteral("Dpto"), QStringLiteral("N_Tiquet") };
        break;
    }
    return c;
}

// "HH:mm" as QTime::toString writes it (empty for an invalid time), without parsing the format
// at each of a year's million lines.
QString horaMinutos(const QTime &t)
{
    if (!t.isValid())
        return QString();
    // Hours and minutes stay below 60, so two digits are enough: 9 and 5 give "09:05".
    const auto cifra = [](int n) { return QChar(u'0' + n); };
    const QChar c[5] = { cifra(t.hour() / 10), cifra(t.hour() % 10), u':', cifra(t.minute() / 10),
        cifra(t.minute() % 10) };
    return QString(c, 5);
}

Result<FilasAnalisis> lee(Db &db, const Consulta &c)
{
    FilasAnalisis r { GroupedRows(campos()), c.grupos };
    const int n = int(campos().size());
    const auto st = db.visit(c.sql, c.valores, [&](const platform::RowView &fila) {
        QVariantList v;
        v.reserve(n);
        for (int i = 0; i < n; ++i)
            v << fila.value(i);
        const QVariant hora = v[kHora];
        // A NULL time stays NULL, whereas an invalid one becomes empty text.
        v[kHora] = hora.isNull() ? QVariant() : QVariant(horaMinutos(Db::toTime(hora)));
        r.filas.append(std::move(v));
        return true;
    });
    // Rows gathered before the error are dropped with `r`; the caller gets the failure alone.
    if (!st.ok())
        return Result<FilasAnalisis>::failure(fallo(st.error()));
    return r;
}

} // namespace

std::pair<QString, QVariantList> vistas_analisis_interno::sentencia(
    VistaAnalisis vista, const SeleccionAnalisis &sel)
{
    Consulta c = consulta(vista, sel);
    return { std::move(c.sql), std::move(c.valores) };
}

Result<FilasAnalisis> VerDatos(Db &db, const SeleccionAnalisis &sel)
{
    if (auto st = creaPP(db); !st.ok())
        return Result<FilasAnalisis>::failure(fallo(st.error()));
    // A Z still moving its lines would show in the history with a part of them.
    if (const auto st = closing::CompletaZAntesDeLeer(db); !st.ok())
        return Result<FilasAnalisis>::failure(fallo(st.error()));
    // Only a starting value: both paths inside the block replace it.
    Result<FilasAnalisis> r = Result<FilasAnalisis>::failure(QString());
    {
        platform::ReadTransaction lectura(db);
        if (auto st = llenaPP(db, sel); !st.ok()) {
            r = Result<FilasAnalisis>::failure(fallo(st.error()));
        } else {
            if (vistas_analisis_interno::entreLlenadoYRejilla)
                vistas_analisis_interno::entreLlenadoYRejilla();
            r = lee(db, consulta(VistaAnalisis::Principal, sel));
        }
        // end() runs whatever happened before, but its error only replaces a good result: an
        // earlier failure keeps its own text.
        if (const auto fin = lectura.end(); r.ok() && !fin.ok())
            r = Result<FilasAnalisis>::failure(fallo(fin.error()));
    }
    // Done once the transaction's block is closed. Its own status is ignored, since `r` already
    // holds the error to show.
    if (!r.ok())
        (void)vaciaPP(db);
    return r;
}

Result<FilasAnalisis> cargaVista(Db &db, VistaAnalisis vista, const SeleccionAnalisis &sel)
{
    if (vista == VistaAnalisis::Principal)
        return VerDatos(db, sel);
    return lee(db, consulta(vista, sel));
}

data::ClaveDocumento claveFila(const GroupedRows &filas, int fila)
{
    data::ClaveDocumento k;
    // Positions 0 to 3 of campos(). A NULL number comes out as 0.
    k.departamento = filas.value(fila, 0).toInt();
    k.serie = filas.value(fila, 1).toString();
    k.nTiquet = filas.value(fila, 2).toInt();
    k.albaran = filas.value(fila, 3).toInt();
    return k;
}

} // namespace kuz::documents
