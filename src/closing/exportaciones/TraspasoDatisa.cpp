/*
 * Turns the ticket lines of one Z into delimited records and appends them to a text file named
 * after the current day. GeneraTraspasoDatisa fills a Contexto with the values the records share,
 * then lets one of two builders, per line or per group, add records to a FicheroExportacion in
 * memory. Both builders ask CasoComponenteLinea whether a row is written and how its combined
 * component appears. The file is touched last, so an error while reading or converting leaves it
 * as it was. ExportaDatisa hands the generator to ExportaConArticulosCCS, which runs it as part of
 * the wider export.
 */
#include "closing/exportaciones/TraspasoDatisa.h"

#include "closing/exportaciones/FicheroExportacion.h"
#include "closing/exportaciones/TraspasoCCS.h"
#include "common/Numeros.h"
#include "common/Texto.h"
#include "data/lookups/Departamentos.h"
#include "data/tira/LineaTira.h"
#include "data/tira/Operaciones.h"
#include "platform/core/Clock.h"
#include "platform/core/Fraccion.h"
#include "terminal/TerminalParams.h"

#include <QDate>
#include <QHash>
#include <QStringList>

#include <utility>

using kuz::platform::Clock;
using kuz::platform::Db;
using kuz::platform::Fraccion;
using kuz::platform::Importe;
using kuz::platform::Result;
using kuz::platform::RowView;
using kuz::platform::Status;

namespace kuz::closing {

// Three outcomes stay apart: a query error is a failure, while a missing row and a Null code both
// give an empty string, so callers can write a blank field without treating it as an error.
Result<QString> CodigoDatisaDescuento(Db &db, int segmento, int descuento)
{
    auto r = db.first(QStringLiteral("SELECT Codigo_Datisa FROM Descuentos WHERE Fk_CodSegmento "
                                     "= ? AND IdCodigoDto = ? LIMIT 1"),
        { segmento, descuento });
    if (!r.ok())
        return data::falloLimpio<Result<QString>>(r);
    if (!r->has_value() || (*r)->value(0).isNull())
        return QString();
    return (*r)->value(0).toString();
}

namespace {

// What every record of a run shares.
struct Contexto
{
    bool activo = false; // the department's transfer switch
    double f = 0; // its VAT factor
    QString fecha; // today, day/month/year
    QString destinoRegu; // with the switch on
};

// The destination of a line booked to its product: the product's department when it has one.
QString DestinoProducto(const QVariant &dptoDest, int departamento)
{
    // Null and 0 both mean no department of its own. With department 3, a DptoDest of 7 gives "7",
    // and a DptoDest of 0 or Null gives "3".
    if (!dptoDest.isNull() && dptoDest.toLongLong() != 0)
        return QString::number(dptoDest.toLongLong());
    return QString::number(departamento);
}

// A failed conversion puts its text in error and returns a default amount, so the caller must test
// error before its records are used. A later success does not clear error, which lets one check
// cover several calls.
Importe ImporteONulo(const QVariant &v, QString &error)
{
    auto r = Importe::fromVariant(v, Importe());
    if (!r.ok()) {
        error = r.error();
        return {};
    }
    return *r;
}

// A segment or discount code of a line: Null and "" are 0.
Result<int> CodigoLinea(const QVariant &v)
{
    // Trimming comes first, so a code of blanks counts as 0 and " 12 " gives 12, while "A1" is a
    // failure that stops the export.
    const QString texto = v.isNull() ? QString() : v.toString().trimmed();
    if (texto.isEmpty())
        return 0;
    bool ok = false;
    const int n = texto.toInt(&ok);
    if (!ok)
        return Result<int>::failure(
            QStringLiteral("El código de descuento «%1» de una línea no es un número").arg(texto));
    return n;
}

// One record per line, in ticket, delivery-note and sequence order.
Status RegistrosDetallados(
    Db &db, const ZCerrada &z, const Contexto &cx, FicheroExportacion &fichero)
{
    // Most columns stay as QVariant because Null and 0 lead to different results further on, for
    // instance in the ticket number.
    struct Linea
    {
        QVariant categoria, codigo, unidades, dptoDest, unidad, catComb, codComb, importeComb;
        QVariant tiquet, albaran, segmento, descuento;
        int departamento = 0;
        Importe importe, dtoLinea;
    };
    std::vector<Linea> lineas;
    QString error;
    // The callback reads columns by position, 0 to 14, so a change in the SELECT list must be
    // repeated there. The inner join drops lines whose product is not in Productos. COALESCE sorts
    // Null tickets and delivery notes together with 0, and t.ID settles the remaining ties.
    auto st = db.visit(QStringLiteral("SELECT t.Categoria, t.Codigo, t.Unidades, t.Importe, "
                                      "t.Departamento, p.DptoDest, t.FK_CODUNIDAD, "
                                      "t.CatCombinado, t.CodCombinado, t.ImporteCombinado, "
                                      "t.N_Tiquet, t.Albaran, t.DtoLinea, t.SegmentoDto, "
                                      "t.Fk_CodDescuento FROM TiraZ t INNER JOIN Productos p ON "
                                      "p.IdCategoria = t.Categoria AND p.IdProducto = t.Codigo "
                                      "WHERE t.Z = ? AND t.Departamento = ? AND "
                                      "p.NoEnviaConsumo = 0 ORDER BY COALESCE(t.N_Tiquet, 0), "
                                      "COALESCE(t.Albaran, 0), t.Secuencia, t.ID"),
        { z.z, z.departamento }, [&](const RowView &f) {
            Linea l;
            l.categoria = f.value(0);
            l.codigo = f.value(1);
            l.unidades = f.value(2);
            l.importe = ImporteONulo(f.value(3), error);
            l.departamento = f.value(4).toInt();
            l.dptoDest = f.value(5);
            l.unidad = f.value(6);
            l.catComb = f.value(7);
            l.codComb = f.value(8);
            l.importeComb = f.value(9);
            l.tiquet = f.value(10);
            l.albaran = f.value(11);
            l.dtoLinea = ImporteONulo(f.value(12), error);
            l.segmento = f.value(13);
            l.descuento = f.value(14);
            lineas.push_back(std::move(l));
            // Returns false once an amount could not be read; the error is then reported after the
            // visit, before any record is built.
            return error.isEmpty();
        });
    if (!st.ok())
        return data::falloLimpio<Status>(st);
    if (!error.isEmpty())
        return Status::failure(error);

    // Discount codes already looked up in this run, by segment and discount. An empty result is
    // stored as well, so a discount without a code is also queried once.
    QHash<std::pair<int, int>, QString> codigos;
    for (const Linea &l : lineas) {
        const CasoComponente caso
            = CasoComponenteLinea(cx.activo, l.unidad, l.importeComb, l.codComb, l.catComb);
        if (!caso.escribe)
            continue;
        // Null units count as 0 in the calculation, while the units field further down is written
        // from the original value.
        const double unidades = l.unidades.isNull() ? 0 : l.unidades.toDouble();
        const Importe n = NetoIva(Fraccion(l.importe) * Fraccion::deReal(unidades), cx.f, true);
        const Importe c = NetoIva(Fraccion(ImporteONulo(l.importeComb, error)), cx.f, false);
        if (!error.isEmpty())
            return Status::failure(error);
        // The segment and discount codes are read just for lines with a discount, so text that is
        // not a number in them does not stop a line without one.
        const bool conDto = !l.dtoLinea.isZero();
        QString codigoDatisa;
        if (conDto) {
            auto segmento = CodigoLinea(l.segmento);
            if (!segmento.ok())
                return Status::failureOf(segmento);
            auto descuento = CodigoLinea(l.descuento);
            if (!descuento.ok())
                return Status::failureOf(descuento);
            const std::pair<int, int> clave { *segmento, *descuento };
            auto hallado = codigos.constFind(clave);
            if (hallado == codigos.cend()) {
                auto r = CodigoDatisaDescuento(db, *segmento, *descuento);
                if (!r.ok())
                    return Status::failureOf(r);
                // The iterator is taken again from insert, since the one from constFind points at
                // the end and cannot be read.
                hallado = codigos.insert(clave, *r);
            }
            codigoDatisa = *hallado;
        }
        const QString unidadesTexto = common::TextoDeValor(l.unidades);
        const QString tiquet = common::TextoDeValor(l.tiquet);
        QStringList campos { cx.fecha };
        if (cx.activo)
            campos << cx.destinoRegu;
        else
            campos << (caso.combinado ? QString::number(l.departamento)
                                      : DestinoProducto(l.dptoDest, l.departamento));
        campos << common::TextoDeValor(l.codigo) << common::TextoDeValor(l.categoria)
               << unidadesTexto;
        // With the switch off, a discounted line takes its amount from CuotaDescuentoLinea instead
        // of from n. With the switch on the amount stays n, and the discount shows through its
        // code.
        const Importe neto = !cx.activo && conDto
            ? NetoIva(
                Fraccion(data::CuotaDescuentoLinea(l.dtoLinea, unidades, l.importe)), cx.f, false)
            : n;
        // The component's part is taken out here and written in its own field, so the two add up
        // to neto: 10.00 with a component of 2.50 gives 7.50 and 2.50.
        campos << common::ImporteLlano(neto - c) << QString() << caso.unidad
               << common::TextoDeValor(l.codComb) << common::TextoDeValor(l.catComb)
               << (caso.unidadesComponente ? unidadesTexto : QStringLiteral("0"))
               << common::ImporteLlano(c);
        // With the switch on there is one more empty field before the ticket, so the discount code
        // is field 15 instead of 14. With it off, a ticket stored as 0 gives way to the delivery
        // note: ticket 0 with note 52 writes 52. A Null ticket does not.
        if (cx.activo)
            campos << QString() << tiquet;
        else
            campos << (!l.tiquet.isNull() && l.tiquet.toLongLong() == 0
                    ? common::TextoDeValor(l.albaran)
                    : tiquet);
        campos << codigoDatisa;
        fichero.lineaCampos(campos);
    }
    return {};
}

// One record per product group, as the CCS consumption sums it.
Status RegistrosResumidos(
    Db &db, const ZCerrada &z, const Contexto &cx, FicheroExportacion &fichero)
{
    auto filas = ConsumosAgrupadosZ(db, z, true);
    if (!filas.ok())
        return Status::failureOf(filas);
    QString error;
    for (const ConsumoAgrupado &g : *filas) {
        const CasoComponente caso = CasoComponenteLinea(
            cx.activo, g.unidad, g.importeCombinado, g.codCombinado, g.catCombinado);
        if (!caso.escribe)
            continue;
        const Importe n = NetoIva(Fraccion(g.total), cx.f, true);
        // A failed conversion does not stop the loop. The records built after it do no harm,
        // because the check at the end returns a failure and the caller then drops the buffer.
        const Importe c = NetoIva(Fraccion(ImporteONulo(g.importeCombinado, error)), cx.f, false);
        const QString unidades = common::TextoDeValor(g.sumaUnidades);
        // These records stop at the component's amount, after 12 fields: a group can join several
        // tickets, so it has no ticket or discount code to give.
        fichero.lineaCampos({
            cx.fecha,
            cx.activo            ? cx.destinoRegu
                : caso.combinado ? QString::number(g.departamento)
                                 : DestinoProducto(g.dptoDest, g.departamento),
            QString::number(g.codigo),
            QString::number(g.categoria),
            unidades,
            common::ImporteLlano(n - c),
            QString(),
            caso.unidad,
            common::TextoDeValor(g.codCombinado),
            common::TextoDeValor(g.catCombinado),
            caso.unidadesComponente ? unidades : QStringLiteral("0"),
            common::ImporteLlano(c),
        });
    }
    if (!error.isEmpty())
        return Status::failure(error);
    return {};
}

} // namespace

Status GeneraTraspasoDatisa(Db &db, const ZCerrada &z)
{
    Contexto cx;
    auto activo = data::ActivaTraspasoDpto(z.departamento);
    if (!activo.ok())
        return Status::failureOf(activo);
    cx.activo = *activo;
    auto f = data::DevuelveIva(z.departamento, false);
    if (!f.ok())
        return Status::failureOf(f);
    cx.f = *f;
    // The file and its records carry the day the export runs, not the business date.
    const QDate hoy = Clock::today();
    // The same hoy names the file below, so the records and the file name agree even if the run
    // passes midnight.
    cx.fecha = hoy.toString(QStringLiteral("dd/MM/yyyy"));
    // The destination is looked up just when the switch is on; the builders do not read
    // destinoRegu otherwise.
    if (cx.activo) {
        auto regu = data::DptoDestinoRegularizacion(z.departamento);
        if (!regu.ok())
            return Status::failureOf(regu);
        cx.destinoRegu = QString::number(*regu);
    }

    FicheroExportacion fichero;
    const Status st = TraspasoDatisaAgrupado() ? RegistrosResumidos(db, z, cx, fichero)
                                               : RegistrosDetallados(db, z, cx, fichero);
    if (!st.ok())
        return st;
    // Tested before the folder is resolved, so a Z without records succeeds even where no folder
    // can be obtained.
    if (fichero.vacio())
        return {};
    auto carpeta = CarpetaTraspasoCCS();
    if (!carpeta.ok())
        return Status::failureOf(carpeta);
    // The folder and the name are joined as they are, so the folder text must already end in its
    // separator.
    return AnadeFicheroZ(db, z, QStringLiteral("Datisa"), fichero,
        *carpeta + hoy.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".txt"));
}

bool TraspasoDatisaActivo()
{
    return terminal::Param.lTraspasoDatisa != 0;
}

bool TraspasoDatisaAgrupado()
{
    // Compared as text: just "0" selects the grouped records, and other values give one per line.
    return terminal::Param.lTraspasoCCSDetallado == u"0";
}

Status ExportaDatisa(Db &db, const ZCerrada &z)
{
    return ExportaConArticulosCCS(db, z, GeneraTraspasoDatisa, QStringLiteral("Datisa"));
}

} // namespace kuz::closing
