/*
 * Lists the documents that carry a tip, then totals the tips per payment method and overall. The
 * documents are read and checked first; the loop then prints a line for each, looks up its
 * department and method, and adds its tip to both totals as it goes. A failed lookup returns
 * before the text is delivered, so a partial listing is not handed over.
 */
#include "stats/listados/ListadoPropinasFecha.h"

#include "common/Numeros.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Lectura.h"
#include "platform/db/Db.h"
#include "stats/listado/CobrosFormaPago.h"
#include "stats/listado/CondicionEstadistica.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ImporteLeido.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listado/SeleccionEstadistica.h"

#include <array>
#include <map>
#include <utility>
#include <vector>

namespace kuz::stats {

using platform::Importe;
using platform::Status;

namespace {

// Serves both as the SELECT list and as the GROUP BY, so rows that agree in all these columns
// merge and a repeated document counts its tip once. The reader below takes the values by
// position, so a change of order here must be matched there.
const QString kColumnas = QStringLiteral(
    "Departamento, FechaHotel, N_Tiquet, Albaran, Tips, Fp0, Imp0Iva, Fp1, Imp1Iva, Fp2, "
    "Imp2Iva, Fp3, Imp3Iva, Fp4, Imp4Iva, FpTips");

struct DocumentoPropina
{
    int departamento = 0;
    QDate fecha;
    int numero = 0; // the delivery note's when the ticket number is 0
    Importe propina;
    std::array<int, 5> fp {};
    std::array<Importe, 5> imp {};
    int fpTips = -1;
};

// The result is used as an index into the five method codes, so it has to stay between 0 and 4.
size_t slotPropina(const DocumentoPropina &d)
{
    return SlotPropina(d.fpTips, d.imp, d.propina);
}

QByteArray der(const QString &valor)
{
    return ListadoTexto::fit(valor, QStringLiteral("D"), 11) + ' ';
}

QByteArray guiones()
{
    return QByteArray(3, ' ') + QByteArray(71, '-');
}

// Three lines: dashes, the label in 24, dashes.
void cabeceraBloque(ListadoTexto &t, const QString &etiqueta)
{
    t.linea(guiones());
    t.linea(QByteArray(3, ' ') + ListadoTexto::fit(etiqueta, QStringLiteral("I"), 24));
    t.linea(guiones());
}

} // namespace

Status ListadoPropinasFecha(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    SeleccionEstadistica propia = sel;
    propia.diaActual = false;
    const auto condicion = CondicionEstadistica(
        propia, CampoEstadistica::RangoDepartamentos | CampoEstadistica::Periodo);
    if (!condicion.ok())
        return Status::failureOf(condicion);
    std::vector<DocumentoPropina> documentos;
    Status fallo;
    // Sorted by number and not by department, so a department's heading can recur: documents of
    // departments 1, 2 and 1 in turn print three headings. Negative tips pass the filter too.
    const Status st = contexto.db().visit(QStringLiteral("SELECT ") + kColumnas
            + QStringLiteral(" FROM TiraZ WHERE Tips <> 0") + condicion->y()
            + QStringLiteral(" GROUP BY ") + kColumnas
            + QStringLiteral(" ORDER BY N_Tiquet, Albaran"),
        condicion->valores, [&](const platform::RowView &r) {
            DocumentoPropina d;
            d.departamento = r.value(0).toInt();
            d.fecha = platform::Db::toDate(r.value(1));
            const int tiquet = r.value(2).toInt();
            const int albaran = r.value(3).toInt();
            // Ticket 0 with delivery note 57 gives 57; ticket 120 gives 120 whatever its note;
            // with both at 0 the number is 0.
            d.numero = tiquet == 0 && albaran != 0 ? albaran : tiquet;
            d.propina = ImporteLeido(r.value(4), fallo);
            for (int k = 0; k < 5; ++k) {
                // Code and amount alternate from column 5 on: for k = 2 the code is in column 9
                // and its amount in 10, and the fifth pair ends at 14, just before FpTips.
                d.fp[size_t(k)] = r.value(5 + 2 * k).toInt();
                d.imp[size_t(k)] = ImporteLeido(r.value(6 + 2 * k), fallo);
            }
            // A null would read as 0 through toInt and pass for a stored 0, so it becomes -1.
            d.fpTips = r.value(15).isNull() ? -1 : r.value(15).toInt();
            documentos.push_back(d);
            return fallo.ok();
        });
    if (!st.ok())
        return st;
    if (!fallo.ok())
        return fallo;
    if (documentos.empty()) {
        contexto.avisoSinDatos();
        return {};
    }

    // Alive until the function returns, so its scope spans the department and method lookups in
    // the loop.
    data::lectura::LecturasRepetidas lecturas(
        { QStringLiteral("Formas_Pago"), QStringLiteral("Departamentos") });
    ListadoTexto &t = contexto.texto(QStringLiteral("LISTADO PROPINAS A FECHA"), false);
    t.columnas(QByteArray(5, ' ') + "Tiquet    " + der(QStringLiteral("Fecha"))
            + der(QStringLiteral("Propina")) + der(QStringLiteral("Forma Pago")),
        5, 70);
    t.cabecera();
    // Keyed by method code and name, listed in code order: one code may name another method in
    // another department, and each method's tips stay its own.
    std::map<std::pair<int, QString>, Importe> totales;
    Importe totalPropinas;
    const int total = int(documentos.size());
    contexto.progreso(total, 1);
    int anterior = -1;
    for (int i = 0; i < total; ++i) {
        const DocumentoPropina &d = documentos[size_t(i)];
        // The test on the first index gives the first document a heading whatever its department
        // code, even one equal to the starting -1.
        if (i == 0 || d.departamento != anterior) {
            const auto nombre = data::DescripcionDepartamento(d.departamento);
            if (!nombre.ok())
                return Status::failureOf(nombre);
            cabeceraBloque(t, QStringLiteral("Dpto : ") + *nombre);
        }
        QByteArray linea = QByteArray(5, ' ')
            + ListadoTexto::fit(QString::number(d.numero), QStringLiteral("I"), 11) + ' '
            + der(ListadoTexto::fecha(d.fecha)) + der(ListadoTexto::importe(d.propina));
        const int codigo = d.fp[slotPropina(d)];
        const auto forma = data::DescripcionFormaPago(codigo, d.departamento);
        if (!forma.ok())
            return Status::failureOf(forma);
        linea += der(*forma);
        // A pair seen for the first time starts from a default amount. The name is part of the
        // key, so the lookup has to come before this sum.
        totales[{ codigo, *forma }] += d.propina;
        totalPropinas += d.propina;
        t.linea(linea);
        anterior = d.departamento;
        contexto.progreso(i + 1);
    }
    cabeceraBloque(t, QStringLiteral("Total Propinas"));
    // A method whose tips cancel out, such as 5 and -5, gets no line here; the overall total below
    // is printed even when it is zero.
    for (const auto &[forma, importe] : totales)
        if (!importe.isZero())
            t.linea(ListadoTexto::fit(forma.second, QStringLiteral("D"), 15) + " : "
                + ListadoTexto::texto(common::ImporteLlano(importe) + QStringLiteral(" €")));
    t.linea(ListadoTexto::fit(QStringLiteral("Total"), QStringLiteral("D"), 15) + " : "
        + ListadoTexto::texto(common::ImporteLlano(totalPropinas) + QStringLiteral(" €")));
    t.linea(guiones());
    return t.entrega();
}

} // namespace kuz::stats
