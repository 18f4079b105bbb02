/*
 * Lays out and emits the X or Z closing report, as printer text or as a page. imprimeInforme
 * chooses the printer, imprimeInformeEn completes a copy of the data from the database, and
 * emiteInforme builds the output, runs the step in envio.tras and sends the result. The text
 * functions append to the job they are given, in printing order. Encoding, widths and blocks
 * depend on terminal::Param and on the loaded printer profile, so the printer has to be chosen
 * before a body is built.
 */
#include "closing/InformeCierre.h"

#include "closing/BloquesInforme.h"
#include "closing/BloquesTodosDptos.h"
#include "closing/FechaNegocio.h"
#include "closing/FormasInforme.h"
#include "closing/InformePagina.h"
#include "closing/LineasInforme.h"
#include "closing/ProcesoZ.h"
#include "common/Fechas.h"
#include "common/Texto.h"
#include "common/Traduce.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Hoteles.h"
#include "data/tira/Operaciones.h"
#include "platform/core/Clock.h"
#include "platform/printing/RawPrinter.h"
#include "printing/Codificacion.h"
#include "printing/EnvioImpresora.h"
#include "printing/ImpresorasDpto.h"
#include "printing/PerfilImpresora.h"
#include "printing/TrabajoTexto.h"
#include "terminal/TerminalParams.h"

#include <QDebug>
#include <QFile>

using kuz::platform::Db;
using kuz::platform::Result;
using kuz::platform::Status;
using kuz::printing::FormatoMascara;
using kuz::printing::TrabajoTexto;

namespace kuz::closing {

namespace {

using lineas::kDoble;
using lineas::kSimple;

// Every text of the report in the code page its job is written in (the loaded printer's).
QByteArray a(const QString &s)
{
    return printing::CodificaTexto(s, printing::CodigoPaginaCargada());
}
QByteArray izq(const QString &v, int n)
{
    // The text is encoded before it is fitted, so `n` counts bytes in the printer's code page, not
    // QString characters.
    return TrabajoTexto::fit(a(v.trimmed()), QStringLiteral("I"), n);
}
QByteArray der(const QString &v, int n)
{
    return TrabajoTexto::fit(a(v.trimmed()), QStringLiteral("D"), n);
}
QString dinero(Importe i)
{
    return FormatoMascara(i, QStringLiteral("0.00"));
}
bool comprimido()
{
    // Just the text "0" turns it off; an empty option counts as on. The other options compared
    // with "0" in this way behave alike.
    return terminal::Param.lCierreComprimido != u"0";
}
int ancho()
{
    // The rules of both bodies take their length from here: 32 characters for the compressed one,
    // 56 for the full one.
    return comprimido() ? 32 : 56;
}

// The size sequences of the loaded profile, read once for the job.
struct Tamanos
{
    QByteArray normal, grande, cuerpo;
};
Result<Tamanos> tamanos()
{
    // All three sizes are read before a line is written, so a missing sequence fails the report
    // instead of leaving it half formatted.
    auto n = TrabajoTexto::size(1);
    auto g = TrabajoTexto::size(33);
    auto c = TrabajoTexto::size(terminal::Param.lTamañoLetraCierre);
    for (const auto *r : { &n, &g, &c })
        if (!r->ok())
            return Result<Tamanos>::failureOf(*r);
    return Tamanos { *n, *g, *c };
}

bool zelt()
{
    return terminal::Param.lZelt != u"0";
}

// A label and the values of the three shifts and the day (valor(0) to valor(3)).
template <typename F> void filaTurnos(TrabajoTexto &j, const QString &etiqueta, const F &valor)
{
    // The widths are 9 + 3 + 9 + 1 + 9 + 1 + 9 + 3 + 9 = 53, within the 56 of the full report's
    // rules. A wider column here also has to move the heading in cuerpoCompleto.
    j.linea(izq(etiqueta, 9) + "   " + der(valor(0), 9) + ' ' + der(valor(1), 9) + ' '
        + der(valor(2), 9) + "   " + der(valor(3), 9));
}

} // namespace

// The payment forms by shift with their documents, then the takings, covers and shares.
void textoFormasInforme(TrabajoTexto &j, const DatosInforme &d, const TotalesCierre &t,
    const DatosDpto &dpto, const CamposFormas &c)
{
    // The tips stay at zero without lZelt, so the subtraction in the totals row below then changes
    // nothing.
    std::array<Importe, 3> tips {};
    if (zelt())
        tips = d.tipsTarjeta;
    const Importe totalTips = tips[0] + tips[1] + tips[2];
    for (int s = 0; s < t.slotsUsados(); ++s) {
        const size_t k = size_t(s);
        const QString desc = dpto.descripcion(t.codigoFormaPago[k]);
        const std::array<Importe, 4> importe = { t.totalFormaPago[0][k], t.totalFormaPago[1][k],
            t.totalFormaPago[2][k], t.totalFormaPago[3][k] };
        // The match is on the exact description "Efectivo". That row receives the card tips and is
        // written without its count of documents.
        if (zelt() && desc == u"Efectivo") {
            j.linea(a(lineas::filaEfectivoTips(desc, importe, tips)));
            continue;
        }
        const QByteArray oem = j.oem(lineas::filaForma(desc, importe, d.tiquetsFormaPago[k]));
        j.linea(zelt() ? oem : c.prefijoFila + oem);
    }
    const auto cobrado = cobradoTurno(t, dpto);
    auto fila = [&](const QString &etiqueta, const auto &valor) { filaTurnos(j, etiqueta, valor); };
    const QByteArray simple = TrabajoTexto::rule(ancho(), kSimple);
    j.linea(simple);
    // Card tips are taken off the takings: with 100 taken in the morning and 10 in tips the column
    // shows 90. Index 3 is the day and takes off the sum of the three shifts, since `tips` has no
    // fourth entry.
    fila(QStringLiteral("Totales  "),
        [&](int k) { return dinero(cobrado[size_t(k)] - (k == 3 ? totalTips : tips[size_t(k)])); });
    j.linea(simple);
    // The summed report's covers and shares are a block of their own; a waiter's are its own.
    if (d.todosDptos || !d.campos.bloquesDpto)
        return;
    textoComensalesInforme(j, t, c);
}

void textoComensalesInforme(TrabajoTexto &j, const TotalesCierre &t, const CamposFormas &c)
{
    auto fila = [&](const QString &etiqueta, const auto &valor) { filaTurnos(j, etiqueta, valor); };
    fila(QStringLiteral("Pax      "), [&](int k) {
        return FormatoMascara(double(t.comensales[size_t(k)]), QStringLiteral("#,0"));
    });
    // Without a currency or with EUR the shares print with two decimals, and with PTA in whole
    // units. With another currency the row of covers is printed and the shares are left out.
    const bool pesetas = c.moneda && *c.moneda == u"PTA";
    if (c.moneda && !pesetas && *c.moneda != u"EUR")
        return;
    // The order must match the labels in c.reparto, as one index picks both the label and the
    // amounts.
    const std::array<const std::array<Importe, kTurnos> *, 3> partes
        = { &t.comida, &t.bebida, &t.otros };
    for (size_t p = 0; p < 3; ++p)
        fila(c.reparto[p], [&](int k) {
            const Importe v = (*partes[p])[size_t(k)];
            return pesetas ? FormatoMascara(v, QStringLiteral("#,0")) : dinero(v);
        });
}

namespace {

// Each pair holds the printed label and the operation name that is counted. leeAbonosInforme fills
// d.operaciones by position in this table and textoMesasInforme prints by the same position, so
// reordering the table keeps both in step, while a fifth entry needs both loops and the array
// changed.
const std::pair<const char *, const char *> kOperaciones[] = {
    { "Lineas  Anuladas:   ", "ANULACION LINEA" },
    { "Mesas   Anuladas:   ", "ANULACION MESA" },
    { "Tickets Anulados:   ", "ANULACION TICKET" },
    { "Tickets Modificados:   ", "MODIFICACION TICKET" },
};

QString entero(double n)
{
    return FormatoMascara(n, QStringLiteral("#,0"));
}

} // namespace

CamposAbonos camposAbonos(const DatosInforme &d, bool abonos)
{
    CamposAbonos c;
    c.abonos = abonos;
    // The heading is translated just when textoTipsInforme will print it: in that layout and with
    // tips present. Translating can write to the database, so it is not done for a heading that
    // stays unused.
    if (terminal::Param.lFormatoImpHestrava != u"0" && !d.tips.empty())
        c.etiquetaTips = common::Traduce(c.etiquetaTips, terminal::Param.lIdiomaActual);
    return c;
}

// Credit notes, open tables, cancellations, documents per hour and the tips per form.
void textoAbonosInforme(
    TrabajoTexto &j, const DatosInforme &d, const TotalesCierre &t, const CamposAbonos &c)
{
    // The compressed body arrives with this flag off and starts directly at the open tables.
    if (c.abonos)
        textoLineaAbonos(j, d);
    textoMesasInforme(j, d, t);
    textoTipsInforme(j, d, c);
}

void textoLineaAbonos(TrabajoTexto &j, const DatosInforme &d)
{
    j.linea(a(lineas::filaAbonos(d.abonos)));
}

void textoMesasInforme(TrabajoTexto &j, const DatosInforme &d, const TotalesCierre &t)
{
    const QByteArray simple = TrabajoTexto::rule(ancho(), kSimple);
    const QByteArray doble = TrabajoTexto::rule(ancho(), kDoble);
    j.linea(simple);
    j.linea(izq(QStringLiteral("Mesas Abiertas Pendientes:   "), 30) + "   "
        + der(entero(d.mesasPendientes), 2));
    j.linea(simple);
    for (size_t k = 0; k < 4; ++k)
        j.linea(izq(QString::fromUtf8(kOperaciones[k].first), 30) + "   "
            + der(entero(d.operaciones[k]), 2));
    j.linea(simple);
    // The option drops the eight rows of documents per hour, but the double rule that closes the
    // block is printed either way.
    if (terminal::Param.lNoVerEstadisMesasCierre != u"1")
        for (int i = 0; i < 8; ++i)
            j.linea(a(lineas::filaHoras(t.tiquetsHora, i)));
    j.linea(doble);
}

void textoTipsInforme(TrabajoTexto &j, const DatosInforme &d, const CamposAbonos &c)
{
    const QByteArray doble = TrabajoTexto::rule(ancho(), kDoble);
    // Without tips not even the heading is printed.
    if (d.tips.empty())
        return;
    Importe totalDia;
    if (terminal::Param.lFormatoImpHestrava != u"0") {
        j.linea(izq(c.etiquetaTips, 9));
        j.linea(TrabajoTexto::rule(9, kSimple));
        j.linea(a(QStringLiteral("Forma Pago       Mañana     Tarde     Noche      Total")));
        j.linea(doble);
        // The rows show whole units, while the day's total adds the exact amounts and prints with
        // two decimals. It can therefore differ from the sum of the figures shown.
        auto propina = [](Importe i) { return der(entero(i.toDouble()), 9); };
        for (const DatosInforme::TipsForma &f : d.tips) {
            j.linea(izq(f.descripcion, 12) + ' ' + propina(f.turnos[0]) + ' ' + propina(f.turnos[1])
                + ' ' + propina(f.turnos[2]) + "   " + propina(f.total));
            totalDia += f.total;
        }
        j.linea(doble);
        j.linea(der(QStringLiteral("Total Propinas Dia"), 15) + ' ' + der(dinero(totalDia), 15));
        return;
    }
    // The columns of this layout are 15 + 1 + 15 = 31 wide, which also fits the compressed width
    // of 32.
    const QByteArray regla
        = TrabajoTexto::rule(15, kSimple) + ' ' + TrabajoTexto::rule(15, kSimple);
    j.linea(izq(QStringLiteral("Tips"), 9));
    j.linea(TrabajoTexto::rule(9, kSimple));
    j.linea(izq(QStringLiteral("Forma Pago"), 15) + ' ' + der(QStringLiteral("Importe"), 15));
    j.linea(regla);
    for (const DatosInforme::TipsForma &f : d.tips) {
        j.linea(izq(f.descripcion, 15) + ' ' + der(dinero(f.total), 15));
        totalDia += f.total;
    }
    j.linea(regla);
    j.linea(der(QStringLiteral("Total"), 15) + ' ' + der(dinero(totalDia), 15));
}

void traduceReparto(CamposFormas &c, const DatosInforme &d)
{
    // A report whose shares are a block of its own translates nothing here: a text noted in
    // Idiomas is a write, and another terminal's Z may be waiting on this connection.
    if (d.todosDptos || !d.campos.bloquesDpto)
        return;
    // Taken by reference, so each label in `c` is replaced by its translation.
    for (QString &e : c.reparto)
        e = common::Traduce(e, terminal::Param.lIdiomaActual);
}

namespace {

// The field tables of the X/Z: the rows in the normal size, the split's labels in the
// terminal's language, the tips' heading too, and no credit notes in the compressed body.
CamposFormas camposFormasXZ(const QByteArray &prefijo, const DatosInforme &d)
{
    CamposFormas c;
    c.prefijoFila = prefijo;
    traduceReparto(c, d);
    return c;
}
CamposAbonos camposAbonosXZ(const DatosInforme &d)
{
    return camposAbonos(d, !comprimido());
}

// What follows the payment forms: the department's blocks, or the report's own.
void bloquesTras(TrabajoTexto &j, const DatosInforme &d, const TotalesCierre &t)
{
    // The department's blocks win when both are set; with neither, nothing follows the payment
    // forms.
    if (d.campos.bloquesDpto)
        textoAbonosInforme(j, d, t, camposAbonosXZ(d));
    else if (d.campos.bloques)
        d.campos.bloques(j);
}

void cuerpoCompleto(TrabajoTexto &j, const PeticionCierre &p, const DatosInforme &d,
    const TotalesCierre &t, const DatosDpto &dpto, const Tamanos &tam)
{
    const QByteArray doble = TrabajoTexto::rule(ancho(), kDoble);
    j.linea(doble);
    j.linea(d.todosDptos ? a(QStringLiteral("Departamento: TODOS "))
                         : j.oem(QStringLiteral("Departamento: ") + d.nombreDpto));
    j.linea(a(p.z ? QStringLiteral("              (CON BORRADO)")
                  : QStringLiteral("              (SIN BORRADO)")));
    j.linea(a(QStringLiteral("Camarero    : ") + d.nombreCamarero));
    // The summed Z checks no printed number: each department takes its own.
    if (p.z && !d.todosDptos && d.campos.refCierre) {
        QString ref = QStringLiteral("Ref. Cierre : ");
        j.linea(a(common::Traduce(ref, terminal::Param.lIdiomaActual) + QString::number(d.refZ)));
    }
    // The header follows the option at printing time, so with lFechaHotNo it shows today even if
    // d.fecha holds another date.
    const QDate fecha = terminal::Param.lFechaHotNo != u"0" ? platform::Clock::today() : d.fecha;
    j.linea(a(QStringLiteral("Fecha Hotel : ") + lineas::fechaCorta(fecha)));
    j.linea();
    j.linea(a(QStringLiteral("Hora        : ")
        + platform::Clock::time().toString(QStringLiteral("HH:mm:ss"))));
    j.linea(doble);
    j.linea(a(QStringLiteral("Concepto       Mañana     Tarde     Noche      Total  Nº")));
    j.linea(doble);
    for (const QString &l : lineas::rangos(t, terminal::Param.PreFacturaTexto != u"0"))
        j.linea(a(l));
    j.linea(TrabajoTexto::rule(ancho(), kSimple));
    // A waiter's payment rows carry no size sequence.
    textoFormasInforme(
        j, d, t, dpto, camposFormasXZ(d.campos.tamanoFormas ? tam.normal : QByteArray(), d));
    // The summed report ends with its own blocks, so campos.bloques is not consulted for it.
    if (d.todosDptos) {
        SalidaBloques s { &j, nullptr, false };
        bloquesTodosDptos(s, { p, d, *d.todosDptos, t, dpto });
        return;
    }
    bloquesTras(j, d, t);
}

} // namespace

Status textoResumenComprimido(TrabajoTexto &j, const QString &titulo, const DatosInforme &d,
    const TotalesCierre &t, const DatosDpto &dpto)
{
    // The sizes are read here again because this summary is also callable on its own, without a
    // `Tamanos` from the caller.
    auto tamano = tamanos();
    if (!tamano.ok())
        return Status::failureOf(tamano);
    const Tamanos &tam = *tamano;
    const QByteArray doble = TrabajoTexto::rule(ancho(), kDoble);
    j.linea(tam.normal);
    j.linea(doble);
    j.linea(a(titulo + lineas::fechaCorta(d.fecha)));
    j.linea(doble);
    j.linea(j.oem(QStringLiteral("Departamento: ") + d.nombreDpto));
    j.linea(doble);
    static const char *const turnos[] = { "Mañana ", "Tarde  ", "Noche  " };
    for (int s = 0; s < t.slotsUsados(); ++s) {
        // The description is trimmed and brought to 10 characters before it is encoded, so the
        // amounts of different forms line up.
        QString descripcion = dpto.descripcion(t.codigoFormaPago[size_t(s)]);
        const QByteArray desc = j.oem(
            common::AjustaCampo(descripcion.trimmed(), QStringLiteral("I"), 10, QChar(u' ')));
        for (int k = 0; k < 3; ++k)
            j.linea(tam.normal + a(QString::fromUtf8(turnos[k])) + desc
                + a(QStringLiteral(" Total: "))
                + izq(dinero(t.totalFormaPago[size_t(k)][size_t(s)]), 8));
        // Index 3 of totalFormaPago is the day; the three rows above it are the shifts 0 to 2.
        j.linea(tam.normal + a(QStringLiteral("Totales ")) + desc + a(QStringLiteral(": "))
            + TrabajoTexto::fit(tam.grande + a(dinero(t.totalFormaPago[3][size_t(s)])) + tam.normal,
                QStringLiteral("I"), 10));
    }
    j.linea();
    j.linea(tam.normal + doble);
    const auto cobrado = cobradoTurno(t, dpto);
    static const char *const etiquetas[]
        = { "Totales Mañana: ", "Totales Tarde : ", "Totales Noche : ", "Totales Dia   : " };
    // `etiquetas` needs one text for each of the kTurnos columns, with the day last.
    for (int k = 0; k < kTurnos; ++k)
        j.linea(TrabajoTexto::fit(
                    tam.normal + a(QString::fromUtf8(etiquetas[k])), QStringLiteral("I"), 16)
            + QByteArray(7, ' ')
            + TrabajoTexto::fit(
                tam.grande + a(dinero(cobrado[size_t(k)])), QStringLiteral("D"), 10));
    j.linea(tam.normal + doble);
    // The length is given because the last byte is zero: built from the plain text, the QByteArray
    // would stop before it and send three bytes.
    j.linea(QByteArray("\x1D\x56\x42\x00", 4));
    // This form feed does not depend on the profile, unlike the one in finInforme. The blocks that
    // cuerpoComprimido adds come after it.
    j.linea(QByteArray(1, '\x0C'));
    return {};
}

namespace {

Status cuerpoComprimido(TrabajoTexto &j, const PeticionCierre &p, const DatosInforme &d,
    const TotalesCierre &t, const DatosDpto &dpto)
{
    // The summary writes its own title with the date, which is why cuerpoInforme adds "Listado X"
    // or "Listado Z" to the full body alone.
    const Status st = textoResumenComprimido(
        j, p.z ? QStringLiteral("Listado Z  ") : QStringLiteral("Listado X  "), d, t, dpto);
    if (!st.ok())
        return st;
    if (d.todosDptos) {
        SalidaBloques s { &j, nullptr, true };
        bloquesTodosDptos(s, { p, d, *d.todosDptos, t, dpto });
        return {};
    }
    bloquesTras(j, d, t);
    return {};
}

} // namespace

std::vector<CobroDia> cobrosDia(const TotalesCierre &t, const DatosDpto &dpto)
{
    std::vector<CobroDia> cobros;
    for (int s = 0; s < t.slotsUsados(); ++s) {
        const int codigo = t.codigoFormaPago[size_t(s)];
        const int tipo = dpto.tipoFormaPago(codigo);
        // Types 0 and 1 are the cash and card forms. A form whose day total is 0 is included as
        // well, so a later report can bring a payment down to 0.
        if (tipo == 0 || tipo == 1)
            cobros.push_back(
                { codigo, dpto.descripcion(codigo).trimmed(), t.totalFormaPago[3][size_t(s)] });
    }
    return cobros;
}

// Open tables and cancellations are those of the department being listed.
Status leeAbonosInforme(Db &db, int departamento, DatosInforme &d)
{
    using data::falloLimpio;
    // `d` may be a copy that already holds values, and the tips below are appended, so both are
    // emptied first.
    d.abonos.fill(Importe());
    d.tips.clear();
    auto abonos = db.query(QStringLiteral("SELECT Turno, SUM(Total) FROM cAbonos WHERE "
                                          "Departamento = ? GROUP BY Turno"),
        { departamento });
    if (!abonos.ok())
        return falloLimpio<Status>(abonos);
    for (const QSqlRecord &r : *abonos) {
        // A Turno that is not one of the three shifts gives a negative index, and its credit notes
        // are not added to the row.
        const int t = lineas::turnoExacto(r.value(0));
        auto suma = Importe::fromVariant(r.value(1), Importe());
        if (!suma.ok())
            return Status::failureOf(suma);
        if (t >= 0)
            d.abonos[size_t(t)] = suma->redondea(2);
    }
    auto mesas = MesasPendientes(db, departamento);
    if (!mesas.ok())
        return Status::failureOf(mesas);
    d.mesasPendientes = *mesas;
    for (size_t k = 0; k < 4; ++k) {
        // The operations are counted on d.fecha, so the caller must set the date before this call.
        // The credit notes, open tables and tips are read without a date.
        auto n = data::CuentaOperacionesDia(
            departamento, QString::fromUtf8(kOperaciones[k].second), d.fecha);
        if (!n.ok())
            return Status::failureOf(n);
        d.operaciones[k] = *n;
    }
    auto tips = db.query(QStringLiteral("SELECT Descripcion, Turno, SUM(Tips) FROM Tips_FPago "
                                        "WHERE Departamento = ? GROUP BY Departamento, "
                                        "Descripcion, Turno ORDER BY Descripcion, Turno"),
        { departamento });
    if (!tips.ok())
        return falloLimpio<Status>(tips);
    for (const QSqlRecord &r : *tips) {
        const QString desc = r.value(0).toString();
        // The comparison with the last entry works because the query orders by Descripcion. Rows
        // of 5 for Mañana and 3 for Tarde under one description become a single entry with shifts
        // 5, 3, 0 and a total of 8.
        if (d.tips.empty() || d.tips.back().descripcion != desc)
            d.tips.push_back({ desc, {}, {} });
        auto suma = Importe::fromVariant(r.value(2), Importe());
        if (!suma.ok())
            return Status::failureOf(suma);
        const int t = lineas::turnoExacto(r.value(1));
        // A tip with an unknown shift still enters the form's total, so that total can be higher
        // than the sum of its three shifts.
        if (t >= 0)
            d.tips.back().turnos[size_t(t)] += *suma;
        d.tips.back().total += *suma;
    }
    return {};
}

Status leeFormasInforme(Db &db, const PeticionCierre &peticion, const TotalesCierre &t,
    const DatosDpto &dpto, DatosInforme &d)
{
    // The card tips are reset first; without lZelt they stay at zero and are not read.
    d.tipsTarjeta.fill(Importe());
    if (const Status st = TiquetsFormasPago(db, peticion, t, dpto.departamento, d.tiquetsFormaPago);
        !st.ok())
        return st;
    if (zelt()) {
        auto tips = TipsTarjetaTurno(db, dpto);
        if (!tips.ok())
            return Status::failureOf(tips);
        d.tipsTarjeta = *tips;
    }
    return leeAbonosInforme(db, dpto.departamento, d);
}

Status aperturaInforme(TrabajoTexto &j, const QString &hotel, const QString &dpto)
{
    auto tam = tamanos();
    if (!tam.ok())
        return Status::failureOf(tam);
    const QByteArray doble = TrabajoTexto::rule(ancho(), kDoble);
    j.linea(tam->normal + doble);
    j.linea(tam->grande + a(hotel) + tam->normal);
    j.linea(tam->grande + a(QStringLiteral("Dpto: ") + dpto) + tam->normal);
    // Leaves the printer in the body size, which holds for the lines that follow until one sets
    // another size.
    j.linea(tam->cuerpo);
    j.linea(doble);
    return {};
}

Result<QByteArray> cuerpoInforme(const PeticionCierre &peticion, const DatosInforme &d,
    const TotalesCierre &t, const DatosDpto &dpto)
{
    // The sizes are checked before the job is created; the full body needs them for its payment
    // rows.
    auto tam = tamanos();
    if (!tam.ok())
        return Result<QByteArray>::failureOf(tam);
    TrabajoTexto j(printing::CodigoPaginaCargada());
    if (const Status st
        = aperturaInforme(j, d.nombreHotel, d.todosDptos ? QStringLiteral("TODOS") : d.nombreDpto);
        !st.ok())
        return Result<QByteArray>::failureOf(st);
    if (comprimido()) {
        if (const Status st = cuerpoComprimido(j, peticion, d, t, dpto); !st.ok())
            return Result<QByteArray>::failureOf(st);
    } else {
        j.linea(a(peticion.z ? QStringLiteral("Listado Z") : QStringLiteral("Listado X")));
        cuerpoCompleto(j, peticion, d, t, dpto, *tam);
    }
    return j.bytes();
}

Result<Importe> TotalDonativos(Db &db, int departamento)
{
    // The donation is taken once per ticket through MIN: a ticket of three lines that each carry
    // 2,00 adds 2,00 and not 6,00.
    auto filas = db.query(QStringLiteral("SELECT MIN(Donativo) FROM Tira WHERE Departamento = ? "
                                         "GROUP BY N_Tiquet"),
        { departamento });
    if (!filas.ok())
        return data::falloLimpio<Result<Importe>>(filas);
    Importe total;
    for (const QSqlRecord &r : *filas) {
        auto imp = Importe::fromVariant(r.value(0), Importe());
        if (!imp.ok())
            return Result<Importe>::failureOf(imp);
        total += *imp;
    }
    return total;
}

Result<SalidaInforme> eligeSalidaInforme(
    const PeticionCierre &peticion, int departamento, const AvisosCierre &avisos)
{
    using R = Result<SalidaInforme>;
    // Stores the answer in the global lLaser, which decides between page and text at the end of
    // this function and is read elsewhere too. On a failure the old value stays.
    auto laserDe = [](int dpto) {
        auto laser = data::DptoTieneImpLaser(dpto);
        if (laser.ok())
            terminal::Param.lLaser = *laser;
        return laser;
    };
    SalidaInforme s;
    if (terminal::Param.lPideopcionImpresoraCierre != u"0" && avisos.eligeImpresora) {
        if (auto l = laserDe(terminal::Param.nCodDpto); !l.ok())
            return R::failureOf(l);
        s.impresora = avisos.eligeImpresora();
        if (!s.impresora.isEmpty()) {
            // It stays the program's current printer, as a choice in the dialog does.
            platform::RawPrinter::shared().setDefault(s.impresora);
        } else {
            // When the person picks no printer, the first one of the closing's department is used,
            // and the program's current printer is left as it was.
            auto primera = printing::DevuelveImpresoraDpto(peticion.dptoCierre, 0);
            if (!primera.ok())
                return R::failureOf(primera);
            s.impresora = *primera;
        }
        auto carga = printing::CargaImpresora(terminal::Param.nCodDpto, s.impresora);
        if (!carga.ok())
            return R::failureOf(carga);
    } else {
        s.impresora = peticion.destino;
        // For the screen neither lLaser nor the printer profile is touched, so the text is encoded
        // with whatever profile was loaded before.
        if (peticion.destino != kPorPantalla) {
            // With another value of lImpDptoAll, lLaser keeps what it held before this call.
            if (terminal::Param.lImpDptoAll == u"0")
                if (auto l = laserDe(departamento); !l.ok())
                    return R::failureOf(l);
            if (terminal::Param.lImpresoraPred == u"0") {
                // Just the profile comes from the department's first printer here; the report
                // still goes to peticion.destino.
                auto primera = printing::DevuelveImpresoraDpto(departamento, 0);
                if (!primera.ok())
                    return R::failureOf(primera);
                auto carga = printing::CargaImpresora(departamento, *primera);
                if (!carga.ok())
                    return R::failureOf(carga);
            } else {
                // The program's current printer takes the place of the requested destination, and
                // its profile is loaded for the department.
                s.impresora = platform::RawPrinter::shared().defaultPrinter();
                auto carga = printing::CargaImpresora(departamento, s.impresora);
                if (!carga.ok())
                    return R::failureOf(carga);
            }
        }
    }
    // A listing for the screen is always the text form.
    const QString dispositivo = printing::DispositivoImpresora(s.impresora);
    // Decided last, because lLaser may have been changed above and the device depends on the
    // printer finally chosen.
    s.pagina
        = terminal::Param.lLaser != u"0" && dispositivo != kPorPantalla && dispositivo != kExcel;
    return s;
}

Result<std::optional<CajaDia>> LeeCajaDia(Db &db, int departamento)
{
    using R = Result<std::optional<CajaDia>>;
    const QDate fecha = fechaNegocio(ReglaFecha::Caja, departamento);
    // No date means no cash to show, which is a good result holding nothing and not a failure. A
    // missing TotalDia row gives the same.
    if (!fecha.isValid())
        return std::optional<CajaDia>();
    QStringList columnas;
    for (int i = 0; i < 12; ++i)
        columnas << QStringLiteral("Fp%1, Imp%1").arg(i);
    // The columns come in pairs, so slot i has its form at 2 * i and its amount at 2 * i + 1: slot
    // 3 is read from fields 6 and 7.
    auto fila = db.first(QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", "))
            + QStringLiteral(" FROM TotalDia WHERE Departamento = ? AND Fecha = ?"),
        { departamento, fecha });
    if (!fila.ok())
        return data::falloLimpio<R>(fila);
    if (!fila.value())
        return std::optional<CajaDia>();
    CajaDia caja;
    for (int i = 0; i < 12; ++i) {
        auto imp = Importe::fromVariant(fila.value()->value(2 * i + 1), Importe());
        if (!imp.ok())
            return R::failureOf(imp);
        // Zero and negative amounts are left out of both the list and the total.
        if (*imp <= Importe())
            continue;
        // A slot written without its payment method has no description.
        const QVariant fp = fila.value()->value(2 * i);
        QString desc;
        if (!fp.isNull()) {
            auto r = data::DescripcionFormaPago(fp.toInt(), departamento);
            if (!r.ok())
                return R::failureOf(r);
            desc = *r;
        }
        caja.formas.push_back({ desc, *imp });
        caja.total += *imp;
    }
    // A row whose slots are all empty still returns a CajaDia, with no forms and a total of 0, so
    // its block is printed; that differs from having no row.
    return std::optional<CajaDia>(caja);
}

Status leeCajaDonativos(Db &db, int departamento, DatosInforme &d)
{
    // Both are cleared first, so values from an earlier reading are not printed when the options
    // are off.
    d.caja.reset();
    d.donativos.reset();
    if (terminal::Param.lZelt == u"0" && terminal::Param.lPideTotalesCierre == u"0"
        && terminal::Param.lDonativo == u"0")
        return {};
    auto caja = LeeCajaDia(db, departamento);
    if (!caja.ok())
        return Status::failureOf(caja);
    d.caja = *caja;
    if (terminal::Param.lDonativo != u"0") {
        auto donativos = TotalDonativos(db, departamento);
        if (!donativos.ok())
            return Status::failureOf(donativos);
        d.donativos = *donativos;
    }
    return {};
}

void textoCajaDonativos(TrabajoTexto &j, const DatosInforme &d)
{
    // Cash and donations are separate optionals, and each block is printed when its own value is
    // present, even if that value is 0.
    if (d.caja) {
        const QByteArray margen(12, ' ');
        const QByteArray regla
            = margen + TrabajoTexto::rule(15, kSimple) + ' ' + TrabajoTexto::rule(15, kSimple);
        j.linea(a(QStringLiteral("Caja del Dia")));
        j.linea(margen + izq(QStringLiteral("Forma Pago"), 15) + ' '
            + der(QStringLiteral("Importe"), 15));
        j.linea(regla);
        for (const CajaDia::Forma &f : d.caja->formas)
            j.linea(margen + izq(f.descripcion, 15) + ' ' + der(dinero(f.importe), 15));
        j.linea(regla);
        j.linea(margen + izq(QStringLiteral("Total:"), 15) + ' ' + der(dinero(d.caja->total), 15));
    }
    if (d.donativos) {
        const QByteArray doble = TrabajoTexto::rule(ancho(), kDoble);
        j.linea(doble);
        j.linea(a(QStringLiteral("Total Donativos:") + dinero(*d.donativos)));
        j.linea(doble);
    }
}

Result<QByteArray> finInforme(Db &db, const DatosInforme &d)
{
    using R = Result<QByteArray>;
    TrabajoTexto j(printing::CodigoPaginaCargada());
    // The summed report's cash of the day and donations are a block of their own.
    if (!d.todosDptos && d.campos.bloquesDpto
        && (terminal::Param.lZelt != u"0" || terminal::Param.lPideTotalesCierre != u"0"
            || terminal::Param.lDonativo != u"0")) {
        // The cash entered for this department and date.
        auto caja = LeeCajaDia(db, d.departamento);
        if (!caja.ok())
            return R::failureOf(caja);
        // `d` is constant, so the cash goes into a copy. The copy also carries the donations read
        // earlier, and textoCajaDonativos prints both.
        DatosInforme conCaja = d;
        conCaja.caja = *caja;
        textoCajaDonativos(j, conCaja);
    }
    j.linea();
    j.linea(QByteArray("\x1D\x56\x42\x00", 4));
    // The form feed depends on the loaded profile, so the printer must have been chosen before
    // this is built.
    if (printing::Perfil.nImpLineas != 0)
        j.linea(QByteArray(1, '\x0C'));
    return j.bytes();
}

QString TextoSinImpresora(int departamento)
{
    return QStringLiteral("La Impresora de tiquets para el Departamento %1 aún no está definida...")
        .arg(departamento);
}

bool DestinoZImprimible(const QString &impresora)
{
    if (terminal::Param.lCierreCiego == u"1")
        return true; // a blind closing prints nothing anywhere
    const QString dispositivo = printing::DispositivoImpresora(impresora);
    // Refuses a blank printer, the Excel destination and a printer string that yields no device.
    // The screen has no test of its own here.
    return !impresora.trimmed().isEmpty() && dispositivo != kExcel
        && !dispositivo.trimmed().isEmpty();
}

bool ImpresoraZDisponible(
    const PeticionCierre &peticion, const SalidaInforme &salida, const AvisosCierre &avisos)
{
    const QString dispositivo = printing::DispositivoImpresora(salida.impresora);
    // The printer is asked last, and so just for a Z in text form that is neither blind nor for
    // the screen. In the other cases the answer is true without a message.
    if (!peticion.z || salida.pagina || terminal::Param.lCierreCiego == u"1"
        || dispositivo == kPorPantalla || platform::RawPrinter::shared().available(dispositivo))
        return true;
    avisos.aviso(
        QStringLiteral("Impresora no disponible..."), QStringLiteral("Error de impresión"));
    return false;
}

// Decides at the start whether the end of the Z is announced at once or after the listing is sent.
// It waits when the caller sends one, the closing is not blind and the device is not the screen.
AvisoZ::AvisoZ(Db &db, const SalidaInforme &salida, const AvisosCierre &avisos, bool envia)
    : m_db(db)
    , m_salida(salida)
    , m_avisos(avisos)
    , m_esperaEnvio(envia && terminal::Param.lCierreCiego != u"1"
          && printing::DispositivoImpresora(salida.impresora) != kPorPantalla)
{ }

void AvisoZ::hecha()
{
    // Noted even when the message waits, because trasEnvio stays silent for a Z that was never
    // done.
    m_hecha = true;
    if (!m_esperaEnvio)
        avisaHecha();
}

void AvisoZ::trasEnvio(bool enviado)
{
    // Does nothing if the Z did not finish, or if hecha() has already announced it.
    if (!m_hecha || !m_esperaEnvio)
        return;
    if (enviado) {
        avisaHecha();
        return;
    }
    // The Z is already done at this point, so the lost listing is reported and not returned as an
    // error. The result of recording it is ignored, so a failed write does not keep the person
    // from being told.
    m_sinListado = true;
    const QString texto = QStringLiteral("Proceso Z concluído, pero el listado de la Z no se ha "
                                         "podido imprimir en %1.")
                              .arg(m_salida.impresora);
    qWarning().noquote() << texto;
    (void)data::registraErrorOperacion(m_db, QStringLiteral("ListadoZ"), texto, 0, 0);
    m_avisos.aviso(texto, QStringLiteral("Error de impresión"));
}

void AvisoZ::avisaHecha()
{
    // A text in m_enCurso replaces the message of a finished Z.
    if (!m_enCurso.isEmpty()) {
        m_avisos.aviso(m_enCurso, kTituloErrorCierre);
        return;
    }
    // The waiter run tells its own end once every waiter is closed.
    if (terminal::Param.lCierrexCamarero.toInt() == 0) {
        const QString texto = QStringLiteral("Proceso Z concluído...");
        m_avisos.aviso(
            m_departamento.isEmpty() ? texto : m_departamento + QStringLiteral(": ") + texto,
            QStringLiteral("Aviso"));
    }
}

void muestraInformeTerminado(const QString &ruta, bool pantalla, const AvisosCierre &avisos)
{
    if (terminal::Param.lTest == u"0" && !pantalla)
        return;
    // A blind closing opens no viewer but still gives the final notice.
    if (terminal::Param.lCierreCiego != u"1") {
        // The viewer reads its own copy, so a send after it never races it.
        const QString copia = printing::DevuelveFicheroTemporal();
        // The temporary file is removed first because QFile::copy does not overwrite an existing
        // one. If a step of this chain fails the viewer is skipped, and the notice still follows.
        if (avisos.muestra && !copia.isEmpty() && QFile::remove(copia) && QFile::copy(ruta, copia))
            avisos.muestra(copia);
    }
    avisos.aviso(kListadoFinalizado, kTituloListadoFinalizado);
}

Status GrabaCobrosInforme(Db &db, const DatosDpto &dpto, const TotalesCierre &t, bool pagina)
{
    if (terminal::Param.lMandarCobroPMSCloud == 0)
        return {};
    // Under the date the Z claims them; with lZelt or on the page the rows are only cleared.
    const QDate fecha = fechaNegocio(ReglaFecha::Z, dpto.departamento);
    // Without a valid date the stored payments are left as they are, not even cleared.
    if (!fecha.isValid())
        return {};
    return GrabaCobrosDia(db, dpto.departamento, fecha,
        zelt() || pagina ? std::vector<CobroDia>() : cobrosDia(t, dpto));
}

// Three outcomes have to be told apart. A failure carries an error for the caller to show, false
// means the person has already been told and the report stopped, and true means it was completed.
// True does not say that the printer took it: that is in envio.enviado.
Result<bool> imprimeInforme(Db &db, const PeticionCierre &peticion, const DatosInforme &d,
    const TotalesCierre &t, const DatosDpto &dpto, EnvioInforme &envio, const AvisosCierre &avisos)
{
    using R = Result<bool>;
    const QString sinImpresora = TextoSinImpresora(d.departamento);
    const QString tituloImpresion = QStringLiteral("Error de impresión");
    auto salida = eligeSalidaInforme(peticion, d.departamento, avisos);
    if (!salida.ok())
        return R::failureOf(salida);
    // A Z is refused before anything is written when its report could go nowhere.
    if (salida->impresora.trimmed().isEmpty()
        || (peticion.z && !DestinoZImprimible(salida->impresora))) {
        avisos.aviso(sinImpresora, tituloImpresion);
        return false;
    }
    return imprimeInformeEn(db, peticion, d, t, dpto, *salida, envio, avisos);
}

Result<bool> imprimeInformeEn(Db &db, const PeticionCierre &peticion, const DatosInforme &d,
    const TotalesCierre &t, const DatosDpto &dpto, const SalidaInforme &salida, EnvioInforme &envio,
    const AvisosCierre &avisos)
{
    using R = Result<bool>;
    // The rest is read into a copy, so the caller's data keeps its values.
    DatosInforme datos = d;
    // The compressed text prints neither the documents per form nor the card tips, so it skips
    // those queries. The page needs them even with the compressed option on.
    const bool cuerpoComprimido = comprimido() && !salida.pagina;
    const Status leido = cuerpoComprimido ? leeAbonosInforme(db, d.departamento, datos)
                                          : leeFormasInforme(db, peticion, t, dpto, datos);
    if (!leido.ok())
        return R::failureOf(leido);
    if (terminal::Param.lDonativo != u"0") {
        auto donativos = TotalDonativos(db, d.departamento);
        if (!donativos.ok())
            return R::failureOf(donativos);
        datos.donativos = *donativos;
    }
    // The compressed text leaves the day payments untouched. For the others they are stored before
    // envio.tras runs, so that a Z finds them already written.
    if (!cuerpoComprimido) {
        const Status st = GrabaCobrosInforme(db, dpto, t, salida.pagina);
        if (!st.ok())
            return R::failureOf(st);
    }
    // The page takes its cash of the day from here; the text form reads it later, in finInforme.
    if (salida.pagina
        && (terminal::Param.lZelt != u"0" || terminal::Param.lPideTotalesCierre != u"0"
            || terminal::Param.lDonativo != u"0")) {
        auto caja = LeeCajaDia(db, d.departamento);
        if (!caja.ok())
            return R::failureOf(caja);
        datos.caja = *caja;
    }
    return emiteInforme(db, peticion, datos, t, dpto, salida, envio, avisos);
}

Result<bool> emiteInforme(Db &db, const PeticionCierre &peticion, const DatosInforme &datos,
    const TotalesCierre &t, const DatosDpto &dpto, const SalidaInforme &salida, EnvioInforme &envio,
    const AvisosCierre &avisos)
{
    using R = Result<bool>;
    const QString sinImpresora = TextoSinImpresora(datos.departamento);
    const QString tituloImpresion = QStringLiteral("Error de impresión");
    // Taken from the request, not from the chosen printer, so a printer picked in the dialog does
    // not change whether the report is shown.
    const bool pantalla = peticion.destino == kPorPantalla;
    if (salida.pagina) {
        // The page document is drawn, the Z runs, and only a Z done sends it.
        const Status st
            = imprimeInformePagina(salida.impresora, peticion, datos, t, dpto, envio.tras);
        if (!st.ok())
            return R::failureOf(st);
        envio.enviado = true;
        if (terminal::Param.lTest != u"0")
            avisos.aviso(kListadoFinalizado, kTituloListadoFinalizado);
        return true;
    }
    auto cuerpo = cuerpoInforme(peticion, datos, t, dpto);
    if (!cuerpo.ok())
        return R::failureOf(cuerpo);
    // The ending is built before envio.tras runs, so a failed reading of the cash stops the report
    // while the Z has not yet started.
    auto fin = finInforme(db, datos);
    if (!fin.ok())
        return R::failureOf(fin);
    TrabajoTexto job(printing::CodigoPaginaCargada());
    job.anade(*cuerpo + *fin);
    auto ruta = job.escribe();
    if (!ruta.ok()) {
        // No report file: the summed report goes nowhere, as with no printer.
        if (datos.todosDptos) {
            avisos.aviso(sinImpresora, tituloImpresion);
            return false;
        }
        return R::failureOf(ruta);
    }

    // Shown before the Z step when verAntes is set, and otherwise below, after that step has
    // succeeded. It is shown once in either case.
    if (envio.verAntes)
        muestraInformeTerminado(*ruta, pantalla, avisos);
    // A Z sends its report only once it is done (and, but for the summed one, shows it so too).
    if (envio.tras) {
        const Status st = envio.tras();
        if (!st.ok()) {
            // If the step fails its report is deleted, so no file remains for a Z that was not
            // done.
            QFile::remove(*ruta);
            return R::failureOf(st);
        }
    }
    if (!envio.verAntes)
        muestraInformeTerminado(*ruta, pantalla, avisos);

    // Nothing is sent in a blind closing. The file is removed and the report marked as sent, so
    // the caller does not take it for a failed printing.
    if (terminal::Param.lCierreCiego == u"1") {
        QFile::remove(*ruta);
        envio.enviado = true;
        return true;
    }
    const QString dispositivo = printing::DispositivoImpresora(salida.impresora);
    // There is no printer to send to, so the file is removed and enviado keeps the value it came
    // with. The Z step has already run, hence the true result.
    if (dispositivo == kPorPantalla || dispositivo == kExcel) {
        avisos.aviso(sinImpresora, tituloImpresion);
        QFile::remove(*ruta);
        return true;
    }
    // Zero or a negative number of copies prints one.
    const int copias = envio.copias <= 0 ? 1 : envio.copias;
    // Each attempt stores its result in enviado. The loop ends when the file is sent or the person
    // declines to retry; then enviado stays false and the function still returns true, because the
    // report and the Z step are complete.
    while (!(envio.enviado
        = printing::EnviaFicheroImpresora(dispositivo, QStringLiteral("Orbanza"), *ruta, copias)))
        if (!avisos.pregunta(
                QStringLiteral("Impresora no preparada desea reintentar..."), tituloImpresion))
            break;
    return true;
}

} // namespace kuz::closing
