/*
 * Prints the standard closing listing of one department in one of two forms: bytes for the receipt
 * printer, or drawing calls on a page. ImprimeCierreEstandar first gathers what it needs from the
 * database into a DatosEstandar, then lLaser picks the form, and the builders work from that data
 * and the walk's totals. The row helpers hand over four cells, the three shifts and their total,
 * and serve both forms. The switches in terminal::Param and the loaded printer profile are shared
 * state read along the way, so they must be in place before the call.
 */
#include "closing/ListadoEstandar.h"

#include "closing/FechaNegocio.h"
#include "closing/ImpresionListadoCierre.h"
#include "closing/LineasInforme.h"
#include "closing/ListadoCierre.h"
#include "closing/TiquetNuevoCierre.h"
#include "common/Fechas.h"
#include "common/Numeros.h"
#include "common/Traduce.h"
#include "data/tira/Operaciones.h"
#include "platform/core/Clock.h"
#include "printing/CabeceraTicket.h"
#include "printing/EnvioImpresora.h"
#include "printing/PerfilImpresora.h"
#include "printing/TrabajoTexto.h"
#include "printing/page/ImpresionPagina.h"
#include "terminal/TerminalParams.h"

#include <QStringList>

#include <array>

using kuz::platform::Db;
using kuz::platform::Result;
using kuz::platform::Status;
using kuz::printing::TrabajoTexto;

namespace kuz::closing {

using namespace lineas;

namespace {

// One position per value cell, in the order the rows pass them: morning, afternoon, night, total.
constexpr double kColumnas[] = { 3, 4.5, 6, 7.5 };

// The terminal's switches are text, and anything but exactly "0" counts as on.
bool zelt()
{
    return terminal::Param.lZelt != u"0";
}

// The date for the header only. The service summary prints d.fechaHotel itself, so the two can
// differ on one listing when lFechaHotNo is on.
QDate fechaHotelImpresa(const DatosEstandar &d)
{
    return terminal::Param.lFechaHotNo != u"0" ? platform::Clock::today() : d.fechaHotel;
}

// Both sides must agree: the terminal's switch has to be on and the request must not have excluded
// them. The result goes to rangos with the totals.
bool albaranes(const DatosEstandar &d)
{
    return terminal::Param.PreFacturaTexto != u"0" && !d.listado.sinAlbaran;
}

// One mask formats the four cells, so the caller chooses the decimals for a whole row.
std::array<QString, 4> importes(const std::array<Importe, kTurnos> &v, const QString &mascara)
{
    return { printing::FormatoMascara(v[0], mascara), printing::FormatoMascara(v[1], mascara),
        printing::FormatoMascara(v[2], mascara), printing::FormatoMascara(v[3], mascara) };
}

std::array<QString, 4> enteros(const std::array<int, kTurnos> &v)
{
    return { entero(v[0]), entero(v[1]), entero(v[2]), entero(v[3]) };
}

// The totals are stored by shift first and slot second, so a row has to gather one slot across the
// shifts: slot 2 takes [0][2], [1][2], [2][2] and [3][2].
std::array<Importe, 4> formaPago(const TotalesCierre &t, int slot)
{
    const size_t k = size_t(slot);
    return { t.totalFormaPago[0][k], t.totalFormaPago[1][k], t.totalFormaPago[2][k],
        t.totalFormaPago[3][k] };
}

// The card tips deducted from the cash, by shift, with their sum in cell 3 (lZelt only).
std::array<Importe, 4> tipsTarjeta(const DatosEstandar &d)
{
    // Four zero amounts let the totals row subtract without asking about the switch again.
    if (!zelt())
        return {};
    // Tips of 5, 3 and 2 give the cells 5, 3, 2 and 10.
    const auto &tips = d.listado.tipsTarjeta;
    return { tips[0], tips[1], tips[2], tips[0] + tips[1] + tips[2] };
}

// A payment form's text row: the cash row with the card tips deducted, or the standard row
// (followed by a blank with lZelt).
QString filaFormaTexto(
    const QString &desc, const std::array<Importe, 4> &importe, const DatosEstandar &d)
{
    // The cash form is recognised by its exact description, so a department that names it
    // otherwise gets the standard row with nothing deducted.
    if (zelt() && desc == u"Efectivo")
        return filaEfectivoTips(desc, importe, d.listado.tipsTarjeta, 12);
    // The trailing blank of the lZelt layout is left to the callers, because the text form adds it
    // as a byte after the code page conversion and the page form adds it to the string.
    const QString fila = filaTurnos(
        desc, { dinero(importe[0]), dinero(importe[1]), dinero(importe[2]), dinero(importe[3]) });
    return fila;
}

// The split's three rows; in pesetas food and drink have no decimals.
struct FilaReparto
{
    QString etiqueta;
    std::array<QString, 4> valores;
};
std::array<FilaReparto, 3> reparto(const DatosEstandar &d, const TotalesCierre &t, bool pesetas)
{
    // This mask serves the first two rows; the third is written with two decimals in either
    // currency. Labels and amounts are matched by position, so the order in d.reparto must stay
    // food, drink, other.
    const QString sinDecimales = pesetas ? QStringLiteral("#,0") : QStringLiteral("0.00");
    return { FilaReparto { d.reparto[0], importes(t.comida, sinDecimales) },
        FilaReparto { d.reparto[1], importes(t.bebida, sinDecimales) },
        FilaReparto { d.reparto[2], importes(t.otros, QStringLiteral("0.00")) } };
}

// The service summary's lines (its rule aside), the day's production beside the month's; the
// day's raw material is never summed here, and the staff cost and profit of a day have no
// source: their day fields are the currency sign alone.
QStringList resumenServicio(const DatosEstandar &d, const std::array<Importe, kTurnos> &cobrado)
{
    // Needs d.resumen to hold a value; both forms test it before calling.
    const ResumenMes &m = *d.resumen;
    auto fila = [](const char *etiqueta, const QString &dia, Importe mes) {
        // The sign is joined before the padding, so it counts towards the cell's width, and an
        // empty day text leaves just the sign at the right edge.
        return izq(QString::fromUtf8(etiqueta), 22) + der(dia + QStringLiteral(" €"), 8)
            + der(common::ImporteLlano(mes) + QStringLiteral(" €"), 20);
    };
    return { QStringLiteral("Resumen Servicio ") + d.listado.nombreDpto, QString(),
        QStringLiteral("Cierre Día : ") + fechaCorta(d.fechaHotel), QString(),
        QString(15, u' ') + der(QStringLiteral("[Cierre Hoy]"), 18)
            + der(QStringLiteral("[Acumulado]"), 20),
        QString(), fila("Total Producción Día: ", common::ImporteLlano(cobrado[3]), m.produccion),
        fila("Coste Materia Prima : ", common::ImporteLlano(Importe()), m.costeMateriaPrima),
        fila("Coste Total Personal: ", QString(), m.costePersonal),
        fila("Total Beneficio Dia : ", QString(), m.beneficio) };
}

} // namespace

std::array<QString, 3> EtiquetasReparto()
{
    // A default DatosEstandar supplies the untranslated labels, which keeps the texts in one
    // place. They are looked up with their trailing blanks, so changing the padding there changes
    // the dictionary key too.
    std::array<QString, 3> etiquetas = DatosEstandar().reparto;
    for (QString &e : etiquetas)
        e = common::Traduce(e, terminal::Param.lIdiomaActual);
    return etiquetas;
}

Result<ResumenMes> leeResumenMes(Db &db, int departamento, const QDate &fechaHotel)
{
    ResumenMes m;
    if (!fechaHotel.isValid())
        return m;
    // The range runs from the first of the month up to, but not including, the first of the next:
    // 17 December gives 1 December to 1 January of the following year. Days after fechaHotel in
    // that month count as well.
    const QDate desde(fechaHotel.year(), fechaHotel.month(), 1);
    auto fila = db.first(QStringLiteral("SELECT SUM(Produccion), SUM(CosteMateriaPrima), "
                                        "SUM(CostePersonal), SUM(BeneficioEuros) FROM "
                                        "TotalProducciones WHERE Departamento = ? AND Fecha >= ? "
                                        "AND Fecha < ?"),
        { departamento, desde, desde.addMonths(1) });
    if (!fila.ok())
        return data::falloLimpio<Result<ResumenMes>>(fila);
    if (!fila->has_value())
        return m;
    // The pointers follow the column order of the SELECT; change both together or the figures land
    // under the wrong labels.
    Importe *campos[] = { &m.produccion, &m.costeMateriaPrima, &m.costePersonal, &m.beneficio };
    for (int i = 0; i < 4; ++i) {
        // A sum over no row, or over empty cells, is 0.
        auto v = Importe::fromVariant(fila->value().value(i), Importe());
        // One unreadable cell fails the whole read, so a half-filled month never reaches the
        // listing.
        if (!v.ok())
            return Result<ResumenMes>::failureOf(v);
        *campos[i] = *v;
    }
    return m;
}

Result<DatosEstandar> leeDatosEstandar(Db &db, const PeticionListadoCierre &p,
    const DatosDpto &dpto, const std::array<QString, 3> &reparto)
{
    using R = Result<DatosEstandar>;
    // Read first because the hotel date below may come from it.
    auto listado = leeDatosListadoCierre(db, p, dpto);
    if (!listado.ok())
        return R::failureOf(listado);
    DatosEstandar d;
    d.listado = std::move(*listado);
    d.reparto = reparto;
    // The service summary takes the hotel's own date also when the header prints today's.
    d.fechaHotel = terminal::Param.lFechaHotNo != u"0"
        ? fechaNegocio(ReglaFecha::Comprimido, dpto.departamento)
        : d.listado.fecha;
    // An engaged resumen is what makes both forms print the summary. With the switch on and no
    // production rows it holds zeros, so the block still prints; with the switch off it stays
    // empty and the block is left out.
    if (terminal::Param.lImprimeResumenBeneficio != u"0") {
        auto mes = leeResumenMes(db, dpto.departamento, d.fechaHotel);
        if (!mes.ok())
            return R::failureOf(mes);
        d.resumen = *mes;
    }
    return d;
}

Result<QByteArray> textoCierreEstandar(
    const DatosEstandar &d, const TotalesCierre &t, const DatosDpto &dpto)
{
    // The size sequence can fail, so it is fetched before any line is built. Its bytes are
    // appended raw to the department line and the heading, outside the text conversion.
    auto normal = TrabajoTexto::size(1);
    if (!normal.ok())
        return Result<QByteArray>::failureOf(normal);
    // A working job that only collects the body: its bytes are returned and the caller adds them
    // after the ticket header. Both jobs are built with the loaded profile's code page, so the
    // bytes can be joined as they are.
    TrabajoTexto j(printing::CodigoPaginaCargada());
    auto a = [&](const QString &s) { return j.texto(s); };
    const QByteArray simple = TrabajoTexto::rule(56, kSimple);
    const QByteArray doble = TrabajoTexto::rule(56, kDoble);

    j.linea(a(QStringLiteral("Listado Cierre KUZ")));
    j.linea(doble);
    j.linea(a(QStringLiteral("Departamento: ")) + j.oem(d.listado.nombreDpto) + *normal);
    j.linea(a(QStringLiteral("Camarero    : ") + d.listado.camarero));
    j.linea(a(QStringLiteral("Fecha Hotel : ") + fechaCorta(fechaHotelImpresa(d))));
    j.linea(a(QStringLiteral("Fecha       : ") + fechaCorta(platform::Clock::today())));
    j.linea(a(QStringLiteral("Hora        : ")
        + platform::Clock::time().toString(QStringLiteral("HH:mm:ss"))));
    j.linea(doble);
    j.linea();
    j.linea(
        a(QStringLiteral("Concepto       Mañana     Tarde     Noche          Total")) + *normal);
    j.linea(doble);
    for (const QString &l : rangos(t, albaranes(d)))
        j.linea(a(l));
    j.linea(simple);

    const std::array<Importe, 4> tips = tipsTarjeta(d);
    // Slots hold payment form codes, and the department's own table turns each code into its
    // description. Rows come out in slot order.
    for (int s = 0; s < t.slotsUsados(); ++s) {
        const QString desc = dpto.descripcion(t.codigoFormaPago[size_t(s)]);
        const QByteArray fila = j.oem(filaFormaTexto(desc, formaPago(t, s), d));
        j.linea(zelt() && desc != u"Efectivo" ? fila + ' ' : fila);
    }
    // Kept in a variable because the totals row and the service summary both use it.
    const auto cobrado = cobradoTurno(t, dpto);
    j.linea(simple);
    // With 200 collected in a shift and card tips of 5, lZelt prints 195; without it the tips are
    // zero and 200 is printed.
    j.linea(a(filaTurnos(QStringLiteral("Totales  "),
        { dinero(cobrado[0] - tips[0]), dinero(cobrado[1] - tips[1]), dinero(cobrado[2] - tips[2]),
            dinero(cobrado[3] - tips[3]) })));
    j.linea(simple);
    j.linea(a(filaTurnos(QStringLiteral("Pax      "), enteros(t.comensales))));
    j.linea();

    const bool pesetas = dpto.moneda == u"PTA";
    // Pesetas print the split without the credit notes row and euros print both; with any other
    // currency code the two are skipped.
    if (pesetas || dpto.moneda == u"EUR") {
        for (const FilaReparto &f : reparto(d, t, pesetas))
            j.linea(a(filaTurnos(f.etiqueta, f.valores)));
        if (!pesetas)
            j.linea(a(filaAbonos(d.listado.abonos)));
    }
    j.linea();
    j.linea(simple);
    for (int i = 0; i < 8; ++i)
        j.linea(a(filaHoras(t.tiquetsHora, i)));
    j.linea(doble);
    j.linea();

    // Without tips the whole block goes, its title included.
    if (!d.listado.tips.empty()) {
        const QByteArray sangria(12, ' ');
        const QByteArray r15 = TrabajoTexto::rule(15, kSimple);
        j.linea(sangria + a(izq(QStringLiteral("Tips"), 9)));
        j.linea(sangria + TrabajoTexto::rule(9, kSimple));
        j.linea();
        j.linea(sangria
            + a(izq(QStringLiteral("Forma Pago"), 15) + u' ' + der(QStringLiteral("Importe"), 15)));
        j.linea(sangria + r15 + ' ' + r15);
        // The sum is built from the same rows that are printed, so the total cannot disagree with
        // the lines above it.
        Importe total;
        for (const DatosListado::Tips &f : d.listado.tips) {
            j.linea(sangria + a(izq(f.descripcion, 15) + u' ' + der(dinero(f.suma), 15)));
            total += f.suma;
        }
        j.linea(sangria + r15 + ' ' + r15);
        j.linea(sangria + a(der(QStringLiteral("Total"), 15) + u' ' + der(dinero(total), 15)));
        // 28 is the indent of 12, the label column of 15 and the blank between, which puts this
        // rule under the amounts alone.
        j.linea(QByteArray(28, ' ') + r15);
    }
    if (d.resumen) {
        j.linea(simple);
        // Takes the collected amounts as summed, before the card tips come off in the totals row.
        for (const QString &l : resumenServicio(d, cobrado))
            j.linea(a(l));
    }
    return j.bytes();
}

void cabeceraListadoPagina(HojaCierre &h, const DatosEstandar &d, const TotalesCierre &t)
{
    // Works on a copy, since the printed date replaces the listing's own and the caller's data
    // must keep the original.
    DatosListado l = d.listado;
    l.fecha = fechaHotelImpresa(d);
    dibujaCabeceraListado(h, l, t);
}

Status dibujaCierreEstandar(printing::DispositivoPagina &hoja, const DatosEstandar &d,
    const TotalesCierre &t, const DatosDpto &dpto)
{
    HojaCierre h(hoja);
    cabeceraListadoPagina(h, d, t);
    // The rows that only exist as text (the cash less the card tips, the split in pesetas, the
    // service summary) are drawn as one line at the margin.
    for (int s = 0; s < t.slotsUsados(); ++s) {
        const QString desc = dpto.descripcion(t.codigoFormaPago[size_t(s)]);
        const std::array<Importe, 4> importe = formaPago(t, s);
        // With lZelt all payment rows are drawn as text lines, not just the cash, so that they
        // line up with each other; the column layout is for the switch off.
        if (zelt()) {
            const QString fila = filaFormaTexto(desc, importe, d);
            h.linea(desc == u"Efectivo" ? fila : fila + u' ');
            continue;
        }
        h.columnas(desc,
            { dinero(importe[0]), dinero(importe[1]), dinero(importe[2]), dinero(importe[3]) },
            kColumnas);
    }
    h.regla(kReglaCorta);
    const auto cobrado = cobradoTurno(t, dpto);
    h.columnas(QStringLiteral("Totales  "), importes(cobrado, QStringLiteral("0.00")), kColumnas);
    h.regla(kReglaCorta);
    h.columnas(QStringLiteral("Pax      "), enteros(t.comensales), kColumnas);

    const bool pesetas = dpto.moneda == u"PTA";
    // The currency decides the drawing too: peseta rows go as ready-made text, euro rows by
    // columns, followed by a rule and the credit notes.
    if (pesetas) {
        for (const FilaReparto &f : reparto(d, t, true))
            h.linea(filaTurnos(f.etiqueta, f.valores));
    } else if (dpto.moneda == u"EUR") {
        for (const FilaReparto &f : reparto(d, t, false))
            h.columnas(f.etiqueta, f.valores, kColumnas);
        h.regla(kReglaCorta);
        h.linea(filaAbonos(d.listado.abonos));
    }
    // No hours and no tips on the page.
    if (d.resumen) {
        h.regla(kReglaCorta);
        for (const QString &l : resumenServicio(d, cobrado))
            h.linea(l);
    }
    // The drawing calls above are not checked one by one; the device keeps its error text, and
    // testing it here turns a problem in any of them into a failure for the caller.
    if (!hoja.error().isEmpty())
        return Status::failure(hoja.error());
    return {};
}

Status ImprimeCierreEstandar(Db &db, const PeticionListadoCierre &p, const DatosDpto &dpto,
    const TotalesCierre &t, const AvisosCierre &avisos, const std::array<QString, 3> &reparto)
{
    // Reading comes before any output, so a failed read leaves no sheet and no print file.
    auto datos = leeDatosEstandar(db, p, dpto, reparto);
    if (!datos.ok())
        return Status::failureOf(datos);
    const QString dispositivo = printing::DispositivoImpresora(p.destino);
    const bool pantalla = dispositivo == kPorPantalla;
    // The page form ends here: it makes no print file, so the showing and sending below belong to
    // the text form.
    if (terminal::Param.lLaser != u"0")
        return imprimeHojaListado(p.destino, [&](printing::DispositivoPagina &hoja) {
            return dibujaCierreEstandar(hoja, *datos, t, dpto);
        });
    TrabajoTexto job(printing::CodigoPaginaCargada());
    // The header's detail lines are the listed department's, not the sales screen's.
    printing::PeticionCabecera cabecera;
    cabecera.departamento = dpto.departamento;
    // The ticket header must enter the job before the body, as the job prints in the order it was
    // filled.
    if (const Status st = printing::EscribeCabecera(job, cabecera); !st.ok())
        return st;
    auto cuerpo = textoCierreEstandar(*datos, t, dpto);
    if (!cuerpo.ok())
        return Status::failureOf(cuerpo);
    // lLaser is "0" on this path, so finListadoTexto supplies the cut.
    job.anade(*cuerpo + finListadoTexto());
    auto ruta = job.escribe();
    if (!ruta.ok())
        return Status::failureOf(ruta);
    // With lTest and a real printer the file is both shown and sent.
    if (terminal::Param.lTest != u"0" || pantalla)
        muestraCopiaListado(*ruta, avisos);
    // The answer is not passed on: a listing the person gave up still returns success, so the
    // caller does not take it for a failure.
    if (!pantalla)
        enviaListado(p.destino, *ruta, avisos);
    return {};
}

} // namespace kuz::closing
