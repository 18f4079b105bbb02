/*
 * Draws the closing ticket on a page and prints it. A FormaTiquetNuevo carries the differences
 * between layouts (title, column positions, optional parts), so the closing and the listing of
 * past tickets share one drawing routine. The body runs from the header through payment forms,
 * totals, covers and families to the credits, with an optional foot of open tables, tickets by
 * hour and tips. Printing chooses the printer first, then gathers all the data, and opens the page
 * only when nothing is left to read.
 */
#include "closing/TiquetNuevoCierre.h"

#include "closing/FechaNegocio.h"
#include "closing/FormasInforme.h"
#include "closing/HojaCierre.h"
#include "closing/LineasInforme.h"
#include "common/Fechas.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/Personal.h"
#include "data/tira/Operaciones.h"
#include "platform/core/Clock.h"
#include "platform/printing/RawPrinter.h"
#include "printing/EnvioImpresora.h"
#include "printing/ImpresorasDpto.h"
#include "printing/PerfilImpresora.h"
#include "printing/page/ImpresionPagina.h"
#include "terminal/TerminalParams.h"

using kuz::platform::Db;
using kuz::platform::Result;
using kuz::platform::Status;
using kuz::printing::DispositivoPagina;

namespace kuz::closing {

using namespace lineas;

namespace {

using Hoja = HojaCierre;

// Reads exactly four shifts, one for each amount column of the ticket.
std::array<QString, 4> importes(const std::array<Importe, kTurnos> &v)
{
    return { dinero(v[0]), dinero(v[1]), dinero(v[2]), dinero(v[3]) };
}

// Shared by every layout. The hotel date comes from `d`, while the plain date is read from the
// clock at the moment of drawing.
void cabecera(Hoja &h, const FormaTiquetNuevo &f, const DatosListado &d, const TotalesCierre &t)
{
    if (!f.titulo.isEmpty())
        h.linea(f.titulo);
    h.regla(f.regla);
    h.linea(QStringLiteral("Departamento: ") + d.nombreDpto);
    h.linea(f.conBorrado ? QStringLiteral("              (CON BORRADO)")
                         : QStringLiteral("              (SIN BORRADO)"));
    h.linea(QStringLiteral("Camarero    : ") + d.camarero);
    h.linea(QStringLiteral("Fecha Hotel : ") + fechaCorta(d.fecha));
    h.linea(QStringLiteral("Fecha       : ") + fechaCorta(platform::Clock::today()));
    h.regla(f.regla);
    h.linea(f.encabezado);
    h.regla(f.regla);
    const QStringList l = rangos(t, terminal::Param.PreFacturaTexto != u"0" && !d.sinAlbaran);
    qsizetype desde = 0;
    // The four rows drawn here stand in for the first four texts of `l`, which is why `desde`
    // becomes 4. Adding or removing a row means changing that number too, or a range is printed
    // twice or lost.
    if (f.columnasRangos) {
        const auto &xs = *f.columnasRangos;
        // Draws a label and one value for each of three ranges; the flag passed to en() is true
        // only for the third, the last cell of the row.
        auto fila = [&](const char *etiqueta, auto valor) {
            h.en(0, QString::fromUtf8(etiqueta));
            for (size_t k = 0; k < 3; ++k)
                h.en(xs[k], valor(k), k == 2);
        };
        fila("De fecha ", [&](size_t k) { return common::FormateaFecha(t.fechaDesde[k]); });
        fila("A fecha ", [&](size_t k) { return common::FormateaFecha(t.fechaHasta[k]); });
        fila("De tiquet ", [&](size_t k) { return QString::number(t.tiquetDesde[k]); });
        fila("A  tiquet ", [&](size_t k) { return QString::number(t.tiquetHasta[k]); });
        desde = 4; // the delivery-note ranges stay text lines
    }
    for (qsizetype i = desde; i < l.size(); ++i)
        h.linea(l[i]);
    h.regla(f.regla);
}

} // namespace

// An X carries a title and says "SIN BORRADO"; a Z has no title and says "CON BORRADO". Both print
// the ticket counts and the foot.
FormaTiquetNuevo formaTiquetCierre(bool z)
{
    FormaTiquetNuevo f;
    if (!z)
        f.titulo = QStringLiteral("Listado Cierre KUZ (X)");
    f.conBorrado = z;
    f.columnas = { 2.0, 3.3, 4.4, 5.4 };
    f.corte = 12;
    f.documentos = f.pie = true;
    return f;
}

// Its columns start further right than the closing's, at 3 instead of 2. The name cut, ticket
// counts and foot stay at the structure's defaults.
FormaTiquetNuevo formaListadoTiquets()
{
    FormaTiquetNuevo f;
    f.titulo = QStringLiteral("Listado Cierre KUZ");
    f.columnas = { 3, 4.5, 6, 7.5 };
    return f;
}

void dibujaCabeceraListado(HojaCierre &h, const DatosListado &d, const TotalesCierre &t)
{
    cabecera(h, formaListadoTiquets(), d, t);
}

void dibujaCabeceraListado(
    HojaCierre &h, const FormaTiquetNuevo &forma, const DatosListado &d, const TotalesCierre &t)
{
    cabecera(h, forma, d, t);
}

// Only `p.z` is used from the request, to choose the layout; the figures must already be in `d`
// and `t`.
Status dibujaTiquetNuevoCierre(DispositivoPagina &hoja, const PeticionCierre &p,
    const DatosListado &d, const TotalesCierre &t, const DatosDpto &dpto)
{
    return dibujaTiquetNuevoCierre(hoja, formaTiquetCierre(p.z), d, t, dpto);
}

// No drawing call is checked on its own: the device keeps its error and the end of the function
// turns it into the result. A failure therefore leaves a page partly drawn, for the caller to
// discard.
Status dibujaTiquetNuevoCierre(DispositivoPagina &hoja, const FormaTiquetNuevo &f,
    const DatosListado &d, const TotalesCierre &t, const DatosDpto &dpto)
{
    Hoja h(hoja);
    double xs[4];
    // `xs` has room for four positions, so the layout must not hold more.
    std::copy(f.columnas.begin(), f.columnas.end(), xs);
    cabecera(h, f, d, t);

    // Totals are indexed by shift and then by slot. The ticket counts use the same slot number, so
    // they must have been worked out from this same `t`.
    for (int s = 0; s < t.slotsUsados(); ++s) {
        const size_t k = size_t(s);
        const QString desc = dpto.descripcion(t.codigoFormaPago[k]);
        // With a cut of 12, a name of 15 characters loses its last 3; a cut of 0 prints it whole.
        h.columnas(f.corte > 0 ? desc.left(f.corte) : desc,
            { dinero(t.totalFormaPago[0][k]), dinero(t.totalFormaPago[1][k]),
                dinero(t.totalFormaPago[2][k]), dinero(t.totalFormaPago[3][k]) },
            xs, !f.documentos);
        // The count is the last cell of the row when the layout has it, so columnas() above is
        // passed false in that case and this call true.
        if (f.documentos)
            h.en(6.4, entero(d.tiquetsFormaPago[k]), true);
    }
    h.regla(kReglaCorta);
    h.columnas(QStringLiteral("Totales  "), importes(cobradoTurno(t, dpto)), xs);
    h.regla(kReglaCorta);
    h.columnas(QStringLiteral("Pax      "),
        { entero(t.comensales[0]), entero(t.comensales[1]), entero(t.comensales[2]),
            entero(t.comensales[3]) },
        xs);
    h.columnas(QStringLiteral("Comida   "), importes(t.comida), xs);
    h.columnas(QStringLiteral("Bebida   "), importes(t.bebida), xs);
    h.columnas(QStringLiteral("Otros    "), importes(t.otros), xs);
    h.regla(kReglaCorta);

    h.linea(filaAbonos(d.abonos));
    if (f.pie) {
        h.regla(kReglaCorta);
        h.regla(kRegla);
        h.en(0, QStringLiteral("Mesas Abiertas Pendientes: "));
        h.en(6.0, entero(d.mesasPendientes), true);
        h.regla(kRegla);
        // This switch works the other way round from most here: the hours are printed unless it is
        // "1".
        if (terminal::Param.lNoVerEstadisMesasCierre != u"1")
            for (int i = 0; i < 8; ++i)
                for (int c = 0; c < 3; ++c) {
                    // The 24 hours run down the page in three columns of eight. Row i = 2 shows
                    // hours 2, 10 and 18; for c = 1 the label goes at 2.0 and its count at 3.0.
                    const int hora = i + 8 * c;
                    h.en(2.0 * c, etiquetaHora(hora) + u':');
                    h.en(2.0 * c + 1, QString::number(t.tiquetsHora[size_t(hora)]), c == 2);
                }
        if (!d.tips.empty()) {
            h.linea(izq(QStringLiteral("Tips"), 9));
            h.regla(kReglaCorta);
            // Heading, rows and total share the same two fields of 15 with a space between, 31
            // characters in all, so that they line up.
            h.linea(
                izq(QStringLiteral("Forma Pago"), 15) + u' ' + der(QStringLiteral("Importe"), 15));
            h.regla(kReglaCorta);
            // Adds the amounts themselves, not their printed text.
            Importe total;
            for (const DatosListado::Tips &tip : d.tips) {
                h.linea(izq(tip.descripcion, 15) + u' ' + der(dinero(tip.suma), 15));
                total += tip.suma;
            }
            h.regla(kReglaCorta);
            h.linea(der(QStringLiteral("Total"), 15) + u' ' + der(dinero(total), 15));
        }
    }
    if (!hoja.error().isEmpty())
        return Status::failure(hoja.error());
    return {};
}

// Gives true once the ticket is finished and the follow-up step, if any, has succeeded. Failures
// before the page is opened leave no document begun.
Result<bool> ImprimeTiquetNuevoCierre(Db &db, const PeticionCierre &peticion, const DatosDpto &dpto,
    const TotalesCierre &t, EnvioInforme &envio)
{
    using R = Result<bool>;
    using namespace printing;
    QString impresora;
    // With the switch on, the system's default printer is used and the request's destination is
    // not read.
    if (terminal::Param.lImpresoraPred != u"0") {
        impresora = platform::RawPrinter::shared().defaultPrinter();
        auto carga = CargaImpresora(dpto.departamento, impresora);
        if (!carga.ok())
            return R::failureOf(carga);
    } else {
        impresora = DispositivoImpresora(peticion.destino);
        if (impresora != kPorPantalla) {
            auto laser = data::DptoTieneImpLaser(dpto.departamento);
            if (!laser.ok())
                return R::failureOf(laser);
            // Written to the terminal's shared settings, so it stays in force after this call. For
            // output to the screen it keeps its previous value.
            terminal::Param.lLaser = *laser;
        }
        // A name that is no printer (the screen among them) leaves the current one.
        if (!platform::RawPrinter::shared().setDefault(impresora))
            impresora = platform::RawPrinter::shared().defaultPrinter();
    }

    DatosListado d;
    d.departamento = dpto.departamento;
    // The waiter by name, as every other form of the report prints it.
    auto camarero = data::NombreCamarero(peticion.camarero, dpto.departamento);
    if (!camarero.ok())
        return R::failureOf(camarero);
    d.camarero = *camarero;
    auto nombre = data::LeeDepartamento(dpto.departamento);
    if (!nombre.ok())
        return R::failureOf(nombre);
    d.nombreDpto = *nombre;
    // With the switch on, the ticket's hotel date and its plain date both come from today's clock;
    // otherwise the hotel date is the department's business date.
    d.fecha = terminal::Param.lFechaHotNo != u"0"
        ? platform::Clock::today()
        : fechaNegocio(ReglaFecha::Comprimido, dpto.departamento);
    if (const Status st = leeDatosListado(db, dpto, d); !st.ok())
        return R::failureOf(st);
    // Takes `t` because the counts are stored by its payment slots, the order in which the ticket
    // prints them.
    if (const Status st = TiquetsFormasPago(db, peticion, t, dpto.departamento, d.tiquetsFormaPago);
        !st.ok())
        return R::failureOf(st);
    auto mesas = MesasPendientes(db, dpto.departamento);
    if (!mesas.ok())
        return R::failureOf(mesas);
    d.mesasPendientes = *mesas;

    auto abierta = abreHojaCierre(impresora, 1.0, 0, false);
    if (!abierta.ok())
        return R::failureOf(abierta);
    // Borrowed from `abierta`, which must outlive every use of the page.
    DispositivoPagina &hoja = **abierta;
    // A drawing that failed is abandoned with killDoc() and never reaches FinDocumento.
    if (const Status st = dibujaTiquetNuevoCierre(hoja, peticion, d, t, dpto); !st.ok()) {
        hoja.killDoc();
        return R::failureOf(st);
    }
    if (const Status st = FinDocumento(hoja); !st.ok())
        return R::failureOf(st);
    // Runs only after the document has ended well. If it fails, the call reports a failure
    // although the ticket has already been sent, so repeating it would print a second one.
    if (envio.tras)
        if (const Status st = envio.tras(); !st.ok())
            return R::failureOf(st);
    return true;
}

} // namespace kuz::closing
