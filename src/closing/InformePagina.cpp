/*
 * Draws a department's closing report on a page sheet, block by block from top to bottom, and can
 * also open the printer and send the result. imprimeInformePagina opens the sheet and hands it to
 * dibujaInforme, which wraps it in one HojaCierre and passes that to the block functions, so the
 * order of calls is the order on paper. After the header and the payment forms the path splits
 * three ways: the summed departments, a drawing callback carried in the data, or the department's
 * own blocks. The block functions return nothing; a failure is read from the device's error text
 * at the end.
 */
#include "closing/InformePagina.h"

#include "closing/BloquesInforme.h"
#include "closing/BloquesTodosDptos.h"
#include "closing/HojaCierre.h"
#include "closing/LineasInforme.h"
#include "common/Fechas.h"
#include "common/Traduce.h"
#include "platform/core/Clock.h"
#include "printing/page/ImpresionPagina.h"
#include "terminal/TerminalParams.h"

using kuz::platform::Status;
using kuz::printing::DispositivoPagina;

namespace kuz::closing {

using namespace lineas;

namespace {

using Hoja = HojaCierre;
// Horizontal positions of the morning, afternoon, night and day figures. Totals, covers and credit
// notes use them, and the payment form rows reach the same values with 3 + 1.5 * i, so a change
// here needs one there to keep the columns aligned.
constexpr double kColumnas[] = { 3, 4.5, 6, 7.5 };

void cabecera(Hoja &h, const PeticionCierre &p, const DatosInforme &d, const TotalesCierre &t)
{
    h.linea(p.z ? QStringLiteral("Listado Z") : QStringLiteral("Listado X"));
    h.regla(kRegla);
    h.linea(QStringLiteral("Departamento: ") + d.nombreDpto);
    h.linea(p.z ? QStringLiteral("              (CON BORRADO)")
                : QStringLiteral("              (SIN BORRADO)"));
    h.linea(QStringLiteral("Camarero    : ") + d.nombreCamarero);
    // Any value of lFechaHotNo other than "0" prints today as the hotel date in place of the one
    // held in d.
    const QDate fecha = terminal::Param.lFechaHotNo != u"0" ? platform::Clock::today() : d.fecha;
    h.linea(QStringLiteral("Fecha Hotel : ") + fechaCorta(fecha));
    h.linea(QStringLiteral("Fecha       : ") + fechaCorta(platform::Clock::today()));
    h.regla(kRegla);
    h.linea(QStringLiteral("Concepto         Mañana       Tarde       Noche       Total  Nº"));
    h.regla(kRegla);
    // The ranges have no day figure, so the three shifts sit at 3, 5 and 7 and not on kColumnas.
    // The flag passed with the third value marks the end of the row.
    auto rango = [&](const QString &etiqueta, auto valor) {
        h.en(0, etiqueta);
        for (int i = 0; i < 3; ++i)
            h.en(3 + 2 * i, valor(i), i == 2);
    };
    rango(
        QStringLiteral("De fecha "), [&](int i) { return common::FormateaFecha(t.fechaDesde[i]); });
    rango(
        QStringLiteral("A fecha "), [&](int i) { return common::FormateaFecha(t.fechaHasta[i]); });
    rango(QStringLiteral("De tiquet "), [&](int i) { return QString::number(t.tiquetDesde[i]); });
    rango(QStringLiteral("A  tiquet "), [&](int i) { return QString::number(t.tiquetHasta[i]); });
    if (terminal::Param.PreFacturaTexto != u"0") {
        // Composed as a single text line, unlike the ranges above: a label of 12 characters and
        // three right-aligned fields of 9, the widths that lineas::rangos uses.
        auto albaranes = [&](const char *etiqueta, const std::array<int, kTurnos> &v) {
            h.linea(QString::fromUtf8(etiqueta) + der(QString::number(v[0]), 9) + u' '
                + der(QString::number(v[1]), 9) + u' ' + der(QString::number(v[2]), 9));
        };
        albaranes("De Albaran  ", t.albaranDesde);
        albaranes("A  Albaran  ", t.albaranHasta);
    }
    h.regla(kRegla);
}

} // namespace

// Draws one row for each payment form slot in use, then the totals. With lZelt on, a row is one
// text fitted by the lineas helpers and placed at 3; otherwise the label and each figure get their
// own position.
void dibujaFormasInforme(HojaCierre &h, const DatosInforme &d, const TotalesCierre &t,
    const DatosDpto &dpto, const CamposFormas &c)
{
    const bool zelt = terminal::Param.lZelt != u"0";
    // Stays at zero when lZelt is off, so the totals below can subtract the tips in both modes.
    // With it on, a shift that collected 100.00 with 5.00 of card tips shows 95.00.
    std::array<Importe, 3> tips {};
    if (zelt)
        tips = d.tipsTarjeta;
    for (int s = 0; s < t.slotsUsados(); ++s) {
        const size_t k = size_t(s);
        const QString desc = dpto.descripcion(t.codigoFormaPago[k]);
        const std::array<Importe, 4> importe = { t.totalFormaPago[0][k], t.totalFormaPago[1][k],
            t.totalFormaPago[2][k], t.totalFormaPago[3][k] };
        // Card tips come off the row whose description is exactly "Efectivo", which is relabelled
        // "Efec-Tips Tarj" and carries no document count. The other forms keep their full amounts
        // and their count.
        if (zelt) {
            h.en(3,
                desc == u"Efectivo" ? filaEfectivoTips(desc, importe, tips)
                                    : filaForma(desc, importe, d.tiquetsFormaPago[k]),
                true);
            continue;
        }
        h.en(0, desc);
        for (int i = 0; i < 4; ++i)
            h.en(3 + 1.5 * i, dinero(importe[size_t(i)]));
        h.en(9, entero(d.tiquetsFormaPago[k]), true);
    }
    // Entries 0 to 2 are the shifts and 3 is the day. The day loses the sum of the three tips so
    // that it keeps agreeing with its shifts: tips of 5, 3 and 2 lower it by 10.
    const auto cobrado = cobradoTurno(t, dpto);
    const Importe totalTips = tips[0] + tips[1] + tips[2];
    const std::array<QString, 4> totales
        = { dinero(cobrado[0] - tips[0]), dinero(cobrado[1] - tips[1]),
              dinero(cobrado[2] - tips[2]), dinero(cobrado[3] - totalTips) };
    h.regla(kRegla);
    h.columnas(QStringLiteral("Totales  "), totales, kColumnas);
    h.regla(kRegla);
    if (c.totalesDobles)
        h.columnas(QStringLiteral("Totales  "), totales, kColumnas);
    // The summed report's covers and shares are a block of their own; a waiter's are its own.
    if (d.todosDptos || !d.campos.bloquesDpto)
        return;
    dibujaComensalesInforme(h, t, c);
}

// The currency decides how the shares under the covers are drawn: with none set, or EUR, they are
// amounts with decimals; with PTA, whole figures; with any other code the covers row stands alone.
void dibujaComensalesInforme(HojaCierre &h, const TotalesCierre &t, const CamposFormas &c)
{
    h.regla(kRegla);
    auto enteros = [](const std::array<int, kTurnos> &v) {
        return std::array<QString, 4> { entero(v[0]), entero(v[1]), entero(v[2]), entero(v[3]) };
    };
    h.columnas(QStringLiteral("Pax      "), enteros(t.comensales), kColumnas);
    const bool pesetas = c.moneda && *c.moneda == u"PTA";
    if (c.moneda && !pesetas && *c.moneda != u"EUR")
        return;
    // Paired by index with the labels in c.reparto, so the order here must match the order of
    // those labels.
    const std::array<const std::array<Importe, kTurnos> *, 3> partes
        = { &t.comida, &t.bebida, &t.otros };
    for (size_t p = 0; p < 3; ++p) {
        const auto &v = *partes[p];
        // Whole pesetas are a row of the text form, drawn as one line.
        if (pesetas)
            h.linea(filaTurnos(c.reparto[p],
                { entero(v[0].toDouble()), entero(v[1].toDouble()), entero(v[2].toDouble()),
                    entero(v[3].toDouble()) }));
        else
            h.columnas(c.reparto[p], { dinero(v[0]), dinero(v[1]), dinero(v[2]), dinero(v[3]) },
                kColumnas);
    }
}

// Turning c.abonos off drops just the credit note row; the open tables and the tips are still
// drawn.
void dibujaAbonosInforme(
    HojaCierre &h, const DatosInforme &d, const TotalesCierre &t, const CamposAbonos &c)
{
    if (c.abonos)
        dibujaLineaAbonos(h, d);
    dibujaMesasInforme(h, d, t);
    dibujaTipsInforme(h, d, c);
}

void dibujaLineaAbonos(HojaCierre &h, const DatosInforme &d)
{
    const auto &ab = d.abonos;
    h.columnas(QStringLiteral("Total Abonos"),
        { dinero(ab[0]), dinero(ab[1]), dinero(ab[2]), dinero(ab[0] + ab[1] + ab[2]) }, kColumnas);
}

void dibujaMesasInforme(HojaCierre &h, const DatosInforme &d, const TotalesCierre &t)
{
    h.regla(kRegla);
    h.en(0, QStringLiteral("Mesas Abiertas Pendientes: "));
    h.en(6, entero(d.mesasPendientes), true);
    h.regla(kRegla);
    if (terminal::Param.lNoVerEstadisMesasCierre != u"1") {
        for (int i = 0; i < 8; ++i) {
            for (int c = 0; c < 3; ++c) {
                // Eight rows of three columns cover the 24 hours: row 2 shows 02-03, 10-11 and
                // 18-19. The labels sit at 0, 4.5 and 7.5 and their counts at 2, 6 and 9.
                const int hora = i + 8 * c;
                const double x = c == 0 ? 0 : 4.5 + 3 * (c - 1);
                h.en(x, etiquetaHora(hora) + u':');
                h.en(x + (c == 0 ? 2 : 1.5), QString::number(t.tiquetsHora[size_t(hora)]), c == 2);
            }
        }
    }
    h.regla(kRegla);
}

void dibujaTipsInforme(HojaCierre &h, const DatosInforme &d, const CamposAbonos &c)
{
    // With no tips the block leaves no trace, not even a rule.
    if (d.tips.empty())
        return;
    // Summed before the layout is chosen, because both layouts close with the same total line.
    Importe totalDia;
    for (const DatosInforme::TipsForma &f : d.tips)
        totalDia += f.total;
    if (terminal::Param.lFormatoImpHestrava != u"0") {
        h.linea(izq(c.etiquetaTips, 9));
        h.regla(kReglaCorta);
        h.linea(izq(QStringLiteral("Forma Pago"), 15) + u' ' + der(QStringLiteral("Mañana"), 15));
        h.regla(kReglaCorta);
        for (const DatosInforme::TipsForma &f : d.tips)
            h.linea(izq(f.descripcion, 12) + u' '
                + der(printing::FormatoMascara(f.turnos[0], QStringLiteral("#0")), 15));
    } else {
        h.linea(izq(QStringLiteral("Tips"), 9));
        h.regla(kReglaCorta);
        h.linea(izq(QStringLiteral("Forma Pago"), 15) + u' ' + der(QStringLiteral("Importe"), 15));
        h.regla(kReglaCorta);
        for (const DatosInforme::TipsForma &f : d.tips)
            h.linea(izq(f.descripcion, 15) + u' ' + der(dinero(f.total), 15));
    }
    h.regla(kReglaCorta);
    h.linea(der(QStringLiteral("Total"), 15) + u' ' + der(dinero(totalDia), 15));
}

Status dibujaInforme(DispositivoPagina &hoja, const PeticionCierre &peticion, const DatosInforme &d,
    const TotalesCierre &t, const DatosDpto &dpto)
{
    Hoja h(hoja);
    // The page has no compressed body: it is always the full report.
    cabecera(h, peticion, d, t);
    // The labels and the doubled totals have to be set before the forms are drawn:
    // dibujaFormasInforme reads them and passes the same object on to the covers block.
    CamposFormas formas;
    traduceReparto(formas, d);
    formas.totalesDobles = bool(d.todosDptos);
    dibujaFormasInforme(h, d, t, dpto, formas);
    if (d.todosDptos) {
        SalidaBloques s { nullptr, &h, false };
        bloquesTodosDptos(s, { peticion, d, *d.todosDptos, t, dpto });
        if (!hoja.error().isEmpty())
            return Status::failure(hoja.error());
        return {};
    }
    // Here the rest of the page is left to bloquesPagina. Without that callback the report ends
    // after the totals, with no credit notes, tables, tips, cash or donations.
    if (!d.campos.bloquesDpto) {
        if (d.campos.bloquesPagina)
            d.campos.bloquesPagina(h);
        if (!hoja.error().isEmpty())
            return Status::failure(hoja.error());
        return {};
    }
    CamposAbonos abonos;
    // The same two conditions under which dibujaTipsInforme prints this label, so a translation is
    // requested only when it will be shown.
    if (terminal::Param.lFormatoImpHestrava != u"0" && !d.tips.empty())
        abonos.etiquetaTips = common::Traduce(abonos.etiquetaTips, terminal::Param.lIdiomaActual);
    dibujaAbonosInforme(h, d, t, abonos);
    if (d.caja) {
        h.linea(QStringLiteral("Caja del Dia"));
        h.linea(izq(QStringLiteral("Forma Pago"), 15) + u' ' + der(QStringLiteral("Importe"), 15));
        h.regla(kReglaCorta);
        for (const CajaDia::Forma &f : d.caja->formas)
            h.linea(izq(f.descripcion, 15) + u' ' + der(dinero(f.importe), 15));
        h.regla(kReglaCorta);
        h.linea(izq(QStringLiteral("Total:"), 15) + u' ' + der(dinero(d.caja->total), 15));
    }
    // Presence decides, not the amount: a donation total of zero that is present still prints its
    // line.
    if (d.donativos) {
        h.regla(kReglaCorta);
        h.linea(QStringLiteral("Total Donativos:") + dinero(*d.donativos));
        h.regla(kReglaCorta);
    }
    if (!hoja.error().isEmpty())
        return Status::failure(hoja.error());
    return {};
}

Status imprimeInformePagina(const QString &impresora, const PeticionCierre &peticion,
    const DatosInforme &d, const TotalesCierre &t, const DatosDpto &dpto,
    const std::function<Status()> &antes)
{
    auto hoja = abreHojaCierre(impresora, terminal::Param.nCabecera, terminal::Param.nMargenIzq,
        terminal::Param.lBandejaImpresion != u"0");
    if (!hoja.ok())
        return Status::failureOf(hoja);
    // The order matters: `antes` runs once the whole report is drawn without error and before the
    // document is ended, so a failed drawing never triggers it. A failure of FinDocumento comes
    // later and reaches the caller with `antes` already done.
    Status st = dibujaInforme(**hoja, peticion, d, t, dpto);
    if (st.ok() && antes)
        st = antes();
    if (!st.ok()) {
        (*hoja)->killDoc();
        return st;
    }
    return printing::FinDocumento(**hoja);
}

} // namespace kuz::closing
