/*
 * Reads the figures of the summed closing listing, derives its costs and prints them as text lines
 * or on a page. BloquesListadoSumado runs the three steps in order: the reader fills one data
 * struct, the cost step turns it and the totals into production, costs and profit, and the
 * printing blocks only format both. A small output wrapper hides whether a line goes to the text
 * job or to the sheet, so the cost blocks are written once. The terminal parameters are consulted
 * again at reading, costing and printing, so they must not change between the steps.
 */
#include "closing/BloquesListadoSumado.h"

#include "closing/BloquesInforme.h"
#include "closing/FormasInforme.h"
#include "closing/HojaCierre.h"
#include "closing/LineasInforme.h"
#include "closing/RecorridoListado.h"
#include "closing/exportaciones/Producciones.h"
#include "common/CosteAsistencia.h"
#include "common/Numeros.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/Hoteles.h"
#include "data/tira/Operaciones.h"
#include "hotel/PensionHabitacion.h"
#include "platform/core/Clock.h"
#include "printing/PerfilImpresora.h"
#include "terminal/TerminalParams.h"

#include <QMap>

#include <algorithm>

using kuz::platform::Db;
using kuz::platform::Importe;
using kuz::platform::Result;
using kuz::platform::Status;
using kuz::printing::TrabajoTexto;

namespace kuz::closing {

using namespace lineas;

namespace {

// Only the exact text "0" switches a parameter off; any other value counts as on.
bool activo(const QString &parametro)
{
    return parametro != u"0";
}

// The listing's lines in either form: text lines in the loaded printer's code page, or texts
// at the margin of the page; rules as the text's characters or the page's bars.
class Salida
{
public:
    // With a page given, the sheet is built inside this object and m_hoja points into it. Pass a
    // Salida by reference: a copy's pointer would still lead to the first object's sheet.
    explicit Salida(const SalidaListadoSumado &s)
        : m_j(s.texto)
    {
        if (s.pagina)
            m_hoja = &m_propia.emplace(*s.pagina);
    }
    // Borrows a sheet the caller already draws on, so its position carries on from the caller's
    // last line; the caller must keep it alive. If both pointers are set, the page wins.
    Salida(TrabajoTexto *texto, HojaCierre *hoja)
        : m_j(texto)
        , m_hoja(hoja)
    { }
    bool pagina() const { return m_hoja != nullptr; }
    // Valid only when pagina() is false, as hoja() is only when it is true; neither checks its
    // pointer.
    TrabajoTexto &texto() { return *m_j; }
    HojaCierre &hoja() { return *m_hoja; }
    void linea(const QString &t)
    {
        if (m_hoja)
            m_hoja->linea(t);
        else
            m_j->linea(TrabajoTexto::textoCargado(t));
    }
    // An empty line: a blank on the page, so that it still takes its height.
    void vacia()
    {
        if (m_hoja)
            m_hoja->linea(QStringLiteral(" "));
        else
            m_j->linea();
    }
    // Each form uses one argument: the text repeats `caracter` across the full width, the page
    // draws a bar as far as `xHasta`.
    void regla(char caracter, double xHasta)
    {
        if (m_hoja)
            m_hoja->regla(xHasta);
        else
            m_j->linea(TrabajoTexto::rule(ancho(), caracter));
    }
    // A rule of the text alone (the page has none there).
    void reglaTexto(char caracter)
    {
        if (!m_hoja)
            m_j->linea(TrabajoTexto::rule(ancho(), caracter));
    }
    // A rule of a block that is only text: on the page it is drawn as its characters.
    void reglaDeTexto(char caracter)
    {
        // The page gets box-drawing characters, double for kDoble and single for anything else, as
        // many as the text rule has columns.
        if (m_hoja)
            m_hoja->linea(QString(ancho(), QChar(caracter == kDoble ? 0x2550 : 0x2500)));
        else
            m_j->linea(TrabajoTexto::rule(ancho(), caracter));
    }
    // Columns of a text line: 32 in the compressed layout, 56 in the full one.
    static int ancho() { return activo(terminal::Param.lCierreComprimido) ? 32 : 56; }

private:
    TrabajoTexto *m_j = nullptr;
    std::optional<HojaCierre> m_propia;
    HojaCierre *m_hoja = nullptr;
};

// Trims first, so that blanks around a label do not push it off centre. The default field is 40
// columns whatever the paper's width.
QString centrado(const QString &t, int ancho = 40)
{
    return common::AjustaCampo(t.trimmed(), QStringLiteral("C"), ancho, u' ');
}

// P x 100 / Q rounded to cents; 0 without a production (a negative one has its share).
Importe porCiento(Importe parte, Importe total)
{
    // The divisor must not be 0. For example, 25 over 200 gives 2500 / 200 = 12.50, and 30 over
    // -120 gives -25.00.
    if (total.isZero())
        return Importe();
    return (parte * 100).divide(total.toDouble(), 2);
}

// Falls back to a zero amount. Where Null must stay distinct from 0, as with the hourly cost and
// the month's invitations, the caller tests isNull() before calling.
Result<Importe> importeLeido(const QVariant &v)
{
    return Importe::fromVariant(v, Importe());
}

} // namespace

// ---- What is read -------------------------------------------------------------------------

namespace {

// Empty, and so no block printed, both when the department does not have the control switched on
// and when today has no breakfast rows.
Result<std::optional<DesayunosSala>> leeDesayunos(Db &db, int departamento)
{
    using R = Result<std::optional<DesayunosSala>>;
    auto dpto = db.first(QStringLiteral("SELECT ImprimeControlSala FROM Departamentos WHERE "
                                        "IdDepartamento = ?"),
        { departamento });
    if (!dpto.ok())
        return data::falloLimpio<R>(dpto);
    if (!dpto->has_value() || dpto->value().value(0).toInt() == 0)
        return std::optional<DesayunosSala>();
    // An aggregate without GROUP BY returns a row even for an empty day, so COUNT(*) is what tells
    // "no rows" from sums that are Null. The date is the clock's today, not the hotel date the
    // other costs use.
    auto suma = db.first(QStringLiteral("SELECT COUNT(*), SUM(CargosServidos), SUM(Extras) FROM "
                                        "Desayunos WHERE Fecha = ?"),
        { platform::Clock::today() });
    if (!suma.ok())
        return data::falloLimpio<R>(suma);
    if (!suma->has_value() || suma->value().value(0).toInt() == 0)
        return std::optional<DesayunosSala>();
    return std::optional<DesayunosSala>(
        DesayunosSala { suma->value().value(1).toInt(), suma->value().value(2).toInt() });
}

// Every staff member, then the stays of the department on the date joined to them.
Status leePersonal(Db &db, int departamento, const QDate &fecha, DatosListadoSumado &d)
{
    auto personal = db.query(QStringLiteral("SELECT IdCodPersonal, Nombre FROM Personal ORDER BY "
                                            "IdCodPersonal"));
    if (!personal.ok())
        return data::falloLimpio<Status>(personal);
    // Maps each staff code to its index in d.personal. Indexes stay good while the vector grows;
    // pointers to its elements would not.
    QMap<int, size_t> posicion;
    for (const QSqlRecord &r : *personal) {
        posicion.insert(r.value(0).toInt(), d.personal.size());
        d.personal.push_back({ r.value(1).toString(), {}, r.value(0).toInt() });
    }
    // The join matches code and department, so a stay counts only in the person's own department.
    // People without stays keep their entry from the first query, with an empty list.
    auto estancias = db.query(
        QStringLiteral("SELECT p.IdCodPersonal, p.CostePersonal, c.HoraEntrada, c.HoraSalida "
                       "FROM ControlPresencia c INNER JOIN Personal p ON c.FK_Camarero = "
                       "p.IdCodPersonal AND c.FK_Departamento = p.IdCodDpto WHERE c.Fecha = ? "
                       "AND c.FK_Departamento = ? ORDER BY p.IdCodPersonal, c.Fecha, "
                       "c.HoraEntrada, c.PK_Presencia"),
        { fecha, departamento });
    if (!estancias.ok())
        return data::falloLimpio<Status>(estancias);
    for (const QSqlRecord &r : *estancias) {
        EstanciaPersonal e;
        e.entrada = r.value(2).toTime();
        e.salida = r.value(3).toTime();
        // An unreadable time is only logged: the stay is still added and printed, and the report
        // goes on.
        if (!e.entrada.isValid() || !e.salida.isValid())
            qWarning("Control de presencia ilegible (%s > %s): cuenta 0 horas",
                qPrintable(r.value(2).toString()), qPrintable(r.value(3).toString()));
        if (!r.value(1).isNull()) {
            auto coste = importeLeido(r.value(1));
            if (!coste.ok())
                return Status::failureOf(coste);
            e.costeHora = *coste;
        }
        // value() answers 0, the first person, for an unknown code. The join with Personal
        // prevents that as long as both queries see the same staff, which is why they belong in
        // one read transaction.
        d.personal[posicion.value(r.value(0).toInt())].estancias.push_back(e);
    }
    return {};
}

Result<std::optional<MesProduccion>> leeMes(Db &db, int departamento, const QDate &fecha)
{
    using R = Result<std::optional<MesProduccion>>;
    // Without a valid date there is no month to bound, so the result is empty rather than an
    // error.
    if (!fecha.isValid())
        return std::optional<MesProduccion>();
    // The range is half open, from the first of the month up to but not including the first of the
    // next. The 15th of December gives 1 December to before 1 January; addMonths carries the year.
    const QDate desde(fecha.year(), fecha.month(), 1);
    auto fila = db.first(QStringLiteral("SELECT COUNT(*), SUM(Produccion), SUM(CosteMateriaPrima), "
                                        "SUM(CostePersonal), SUM(BeneficioEuros), "
                                        "SUM(Invitaciones) FROM TotalProducciones WHERE "
                                        "Departamento = ? AND Fecha >= ? AND Fecha < ?"),
        { departamento, desde, desde.addMonths(1) });
    if (!fila.ok())
        return data::falloLimpio<R>(fila);
    if (!fila->has_value() || fila->value().value(0).toInt() == 0)
        return std::optional<MesProduccion>();
    MesProduccion m;
    // The pointers follow the order of the SELECT's columns 1 to 4, column 0 being the count.
    // Adding or moving a sum means changing both.
    Importe *campos[] = { &m.produccion, &m.costeMateriaPrima, &m.costePersonal, &m.beneficio };
    for (int i = 0; i < 4; ++i) {
        auto v = importeLeido(fila->value().value(i + 1));
        if (!v.ok())
            return R::failureOf(v);
        *campos[i] = *v;
    }
    // Null invitations stay empty instead of 0, because the month block prints an empty amount for
    // them.
    if (!fila->value().value(5).isNull()) {
        auto v = importeLeido(fila->value().value(5));
        if (!v.ok())
            return R::failureOf(v);
        m.invitaciones = *v;
    }
    return std::optional<MesProduccion>(m);
}

} // namespace

Result<DatosListadoSumado> leeDatosListadoSumado(Db &db, const EntradaListadoSumado &e)
{
    using R = Result<DatosListadoSumado>;
    const auto &p = terminal::Param;
    DatosListadoSumado d;
    auto dpto = leeDatosDptoListado(db, e.departamento);
    if (!dpto.ok())
        return R::failureOf(dpto);
    // Holds the department's forms as stored while the card tips are read from them; only the last
    // step before returning replaces them with the forms of the totals' slots. Doing that earlier
    // would feed the replaced forms to the tips.
    d.dpto = std::move(*dpto);
    DatosInforme &i = d.informe;
    i.departamento = e.departamento;
    i.fecha = e.fechaHotel;
    auto nombre = data::DescripcionDepartamento(e.departamento);
    if (!nombre.ok())
        return R::failureOf(nombre);
    i.nombreDpto = *nombre;

    const TotalesCierre &t = *e.totales;
    // The compressed summary prints none of these blocks, so their reads are skipped. The costs
    // further down are read in both layouts.
    if (!activo(p.lCierreComprimido)) {
        if (const Status st
            = TiquetsFormasPago(db, e.lineas, t, e.departamento, i.tiquetsFormaPago);
            !st.ok())
            return R::failureOf(st);
        // Collects each department behind the summed slots once, in order of first appearance; a
        // repeated one would have its tips added twice.
        if (activo(p.lZelt)) {
            // Summed slots: the cash row is every department's, and so are the card tips.
            std::vector<int> dptos;
            for (const TotalesCierre::FormaSumada &f : t.sumadas)
                for (const FormaDpto &fd : f.formas)
                    if (std::find(dptos.begin(), dptos.end(), fd.departamento) == dptos.end())
                        dptos.push_back(fd.departamento);
            // Without summed slots only the listing's own department counts.
            if (dptos.empty())
                dptos.push_back(e.departamento);
            for (int dpto : dptos) {
                auto datos
                    = dpto == e.departamento ? Result<DatosDpto>(d.dpto) : leeDatosDpto(db, dpto);
                if (!datos.ok())
                    return R::failureOf(datos);
                auto tips = TipsTarjetaTurno(db, *datos);
                if (!tips.ok())
                    return R::failureOf(tips);
                // Adds shift by shift: departments with 10, 0, 5 and 2, 3, 0 leave 12, 3, 5.
                for (size_t k = 0; k < 3; ++k)
                    i.tipsTarjeta[k] += (*tips)[k];
            }
        }
        if (const Status st = leeAbonosInforme(db, e.departamento, i); !st.ok())
            return R::failureOf(st);
        // The open tables of every department: the listing sums them all.
        auto mesas = MesasPendientesSitio(db, std::nullopt);
        if (!mesas.ok())
            return R::failureOf(mesas);
        // Must come after leeAbonosInforme, which leaves the department's own open tables in the
        // same field.
        i.mesasPendientes = *mesas;
        if (activo(p.lZelt) || activo(p.lPideTotalesCierre) || activo(p.lDonativo)) {
            auto caja = LeeCajaDia(db, e.departamento);
            if (!caja.ok())
                return R::failureOf(caja);
            i.caja = *caja;
            // The donations have their own switch, while the cash of the day is read for any of
            // the three. With lDonativo off the optional stays empty and its lines are not
            // printed.
            if (activo(p.lDonativo)) {
                auto donativos = TotalDonativos(db, e.departamento);
                if (!donativos.ok())
                    return R::failureOf(donativos);
                i.donativos = *donativos;
            }
        }
    }
    if (e.entreBloques)
        e.entreBloques();
    // The same department serves for costs and breakfast room. As desayunosFallan keeps its
    // default, hotel breakfasts that cannot be read make the whole read fail.
    if (const Status st = leeCostesListadoSumado(db, e.departamento, e.departamento, d); !st.ok())
        return R::failureOf(st);
    // The payment rows print the forms the slots stand for.
    d.dpto = formasDeTotales(d.dpto, t);
    return d;
}

// Needs d.informe.fecha set beforehand. The staff are appended to d.personal, so calling it twice
// on the same data would list everybody twice.
Status leeCostesListadoSumado(
    Db &db, int departamento, int departamentoSala, DatosListadoSumado &d, bool desayunosFallan)
{
    const auto &p = terminal::Param;
    const QDate fecha = d.informe.fecha;
    if (activo(p.lDesayunos)) {
        auto desayunos = leeDesayunos(db, departamentoSala);
        if (!desayunos.ok())
            return Status::failureOf(desayunos);
        d.desayunos = *desayunos;
    }
    if (activo(p.lControlPresencia))
        if (const Status st = leePersonal(db, departamento, fecha, d); !st.ok())
            return st;
    auto calculo = data::ActivaCalculoMPCierreDpto(departamento);
    if (!calculo.ok())
        return Status::failureOf(calculo);
    // Left empty when the department does not ask for this calculation, which makes the cost step
    // fall back to the pass's raw material.
    if (*calculo) {
        auto coste = data::CosteEntradasSalidasDia(departamento, fecha);
        if (!coste.ok())
            return Status::failureOf(coste);
        d.costeEntradasSalidas = *coste;
    }
    if (activo(p.lImprimeResumenBeneficio)) {
        auto mes = leeMes(db, departamento, fecha);
        if (!mes.ok())
            return Status::failureOf(mes);
        // The hotel's breakfasts are read whether or not the month had rows, since they add to
        // today's figure and not to the month's.
        d.mes = *mes;
        // A site without a front office folder has no breakfasts charged in the hotel.
        if (!hotel::CarpetaDBaseHotel().isEmpty()) {
            auto desayunos = ImporteDesayunosHotel(departamento);
            // On a tolerated failure desayunosHotel keeps its zero and the error text is kept
            // beside it, so the caller can tell a failed read from a true 0.
            if (desayunos.ok())
                d.desayunosHotel = *desayunos;
            else if (desayunosFallan)
                d.falloDesayunosHotel = desayunos.error();
            else
                return Status::failureOf(desayunos);
        }
    }
    return {};
}

// ---- The costs and their summaries ---------------------------------------------------------

CostesListadoSumado costesListadoSumado(const DatosListadoSumado &d, const TotalesCierre &t)
{
    CostesListadoSumado c;
    // Index 3 is the whole day; 0 to 2 are the morning, afternoon and night shifts. The raw
    // material below uses the same index.
    c.produccion = cobradoTurno(t, d.dpto)[3];
    c.invitaciones = t.totalInvitaciones;
    c.materiaPrimaPase = t.costeMateriaPrima[3];
    // Both costs are kept: the staff block and the sum added for a Z use the pass's, the service
    // block and the day's column use this one.
    c.materiaPrima = d.costeEntradasSalidas ? *d.costeEntradasSalidas : c.materiaPrimaPase;
    if (activo(terminal::Param.lControlPresencia)) {
        for (const PersonalListado &p : d.personal)
            for (const EstanciaPersonal &e : p.estancias)
                c.personal += common::costeAsistencia(e.entrada, e.salida, e.costeHora).coste;
        // With production 1000, raw material 300 and staff 200 the profit is 500.00 and its share
        // 50.00. Without presence control both stay 0, even when there were takings.
        c.beneficio = (c.produccion - c.materiaPrima - c.personal).redondea(2);
        c.porcentajeBeneficio = porCiento(c.beneficio, c.produccion);
    }
    return c;
}

namespace {

void bloqueDesayunos(Salida &s, const DatosListadoSumado &d)
{
    if (!d.desayunos)
        return;
    s.reglaDeTexto(kDoble);
    // `servidos` includes the extras, so 40 served with 5 extras print as 35 and 5.
    s.linea(QStringLiteral("* Serv. Servidos: ")
        + QString::number(d.desayunos->servidos - d.desayunos->extras)
        + QStringLiteral("  * Serv. NO Contratados: ") + QString::number(d.desayunos->extras));
    s.reglaDeTexto(kDoble);
}

// Needs both switches. With presence control on and the detail off, the staff cost still enters
// the profit and the month block, but this block and the service one are not printed.
void bloquePersonal(Salida &s, const DatosListadoSumado &d, const CostesListadoSumado &c,
    const CamposCostes &campos)
{
    if (!activo(terminal::Param.lControlPresencia)
        || !activo(terminal::Param.lDetallaInfoCostesCierre))
        return;
    s.reglaDeTexto(kDoble);
    s.linea(campos.encabezado);
    const QString euro = QStringLiteral(" €");
    for (const PersonalListado &p : d.personal) {
        s.linea(campos.antesNombre + p.nombre + campos.trasNombre);
        // Somebody without a stay on the date gets the name line alone, with no total or row of
        // asterisks.
        if (p.estancias.empty())
            continue;
        Importe total;
        for (const EstanciaPersonal &e : p.estancias) {
            // The same calculation costesListadoSumado adds up, so the personal totals here sum to
            // c.personal. Change both together.
            const Importe coste = common::costeAsistencia(e.entrada, e.salida, e.costeHora).coste;
            total += coste;
            s.linea(QStringLiteral("------ ") + e.entrada.toString(QStringLiteral("HH:mm:ss"))
                + QStringLiteral(" > ") + e.salida.toString(QStringLiteral("HH:mm:ss"))
                + QStringLiteral(" : Total: ") + dinero(coste) + euro);
        }
        s.linea(QStringLiteral("Total: ") + dinero(total) + euro);
        s.linea(QString(31, u'*'));
    }
    // The profit here is over the pass's raw material, before the stock movements replace it.
    const Importe beneficio = c.produccion - c.materiaPrimaPase - c.personal;
    s.regla(kDoble, kReglaCorta);
    s.linea(campos.totalPersonal + dinero(c.personal) + euro);
    s.regla(kDoble, kReglaCorta);
    // The ratio is cost over production, not profit: staff 200 plus raw material 300 over 1000
    // prints 50.
    s.linea(campos.totalBeneficio + dinero(beneficio) + QStringLiteral(" €    Ratio % : ")
        + dinero(porCiento(c.personal + c.materiaPrimaPase, c.produccion)));
}

void bloqueServicio(Salida &s, const DatosListadoSumado &d, const CostesListadoSumado &c,
    const CamposCostes &campos)
{
    if (!activo(terminal::Param.lControlPresencia)
        || !activo(terminal::Param.lDetallaInfoCostesCierre))
        return;
    const QString euros = QStringLiteral(" euros");
    s.reglaTexto(kSimple);
    s.linea(campos.servicio + d.informe.nombreDpto);
    s.vacia();
    s.linea(campos.cierreDia + fechaCorta(d.informe.fecha));
    // The labels are held as pointers into `campos`, which outlives the loop; the amounts are
    // built here and held by value.
    const std::pair<const QString *, QString> partidas[] = {
        { &campos.produccion, common::ImporteLlano(c.produccion) + euros },
        { &campos.invitaciones, common::ImporteLlano(c.invitaciones) + euros },
        { &campos.materiaPrima, common::ImporteLlano(c.materiaPrima) + euros },
        { &campos.personal, common::ImporteLlano(c.personal) + euros },
    };
    for (const auto &[etiqueta, valor] : partidas) {
        s.vacia();
        s.linea(centrado(*etiqueta));
        s.linea(centrado(valor));
    }
    s.vacia();
    s.linea(centrado(campos.beneficio));
    s.linea(centrado(common::ImporteLlano(c.beneficio) + euros));
    s.linea(centrado(common::ImporteLlano(c.porcentajeBeneficio) + QStringLiteral("%")));
    s.regla(kSimple, kRegla);
}

void bloqueMes(Salida &s, const DatosListadoSumado &d, const CostesListadoSumado &c,
    const CamposCostes &campos)
{
    // Depends on this switch alone, so without presence control the block still prints, with the
    // day's staff cost and profit at 0.
    if (!activo(terminal::Param.lImprimeResumenBeneficio))
        return;
    // Without rows of the month the listing's own figures stand for it. A Z's own row is
    // written with its move, after the report, so it is added here as that step stores it:
    // the raw material of the moved lines, whatever the stock movements say.
    const MesProduccion dia { c.produccion, c.materiaPrima, c.personal, c.beneficio,
        c.invitaciones };
    // Three cases: stored rows are used when there are any; without them a Z starts from zero,
    // since its own figures are added next; any other listing shows the day as the month. Starting
    // a Z from `dia` would count the day twice.
    MesProduccion m = d.mes ? *d.mes : (d.z ? MesProduccion() : dia);
    if (d.z) {
        // A month stored at 9000 plus a Z of 1000 shows 10000. The staff cost is personalZ when
        // the caller gives one, otherwise the day's; the profit is worked out again from that same
        // figure so the column agrees with itself.
        const Importe personal = d.personalZ.value_or(c.personal);
        m.produccion += c.produccion;
        m.costeMateriaPrima += c.materiaPrimaPase;
        m.costePersonal += personal;
        m.beneficio += (c.produccion - c.materiaPrimaPase - personal).redondea(2);
        m.invitaciones = m.invitaciones.value_or(Importe()) + c.invitaciones;
    }
    const QString euro = QStringLiteral(" €");
    const QString pct = QStringLiteral(" %");
    // The day's shares need a production above 0; the month's only one that is not 0.
    auto porcentaje = [](Importe parte, Importe total) {
        return total.isZero() ? QStringLiteral("0") : dinero(porCiento(parte, total));
    };
    const bool produjo = c.produccion > Importe();
    auto fila = [&](const QString &etiqueta, const QString &dia, const QString &pctDia,
                    const QString &mes, const QString &pctMes) {
        // The fields add up to the full text width: 22 + 8 + 8 + 10 + 8 = 56. The currency and
        // percent signs count inside each field.
        return izq(etiqueta, 22) + der(dia + euro, 8) + der(pctDia + pct, 8) + der(mes + euro, 10)
            + der(pctMes + pct, 8);
    };
    s.reglaDeTexto(kSimple);
    s.linea(campos.servicio + d.informe.nombreDpto);
    s.vacia();
    s.linea(campos.cierreDia + fechaCorta(d.informe.fecha));
    s.vacia();
    s.linea(QString(15, u' ') + der(QStringLiteral("[Cierre Hoy]"), 18)
        + der(QStringLiteral("[Acumulado]"), 18));
    s.vacia();
    // The hotel's breakfasts are added only to this printed amount: takings of 1000 and breakfasts
    // of 80 show 1080, yet raw material of 300 is still 30 % of 1000. The 18 columns span the
    // share and month fields of the rows below, so both month amounts end in column 48.
    s.linea(izq(campos.mesProduccion, 22)
        + der(common::ImporteLlano(c.produccion + d.desayunosHotel) + euro, 8)
        + der(common::ImporteLlano(m.produccion) + euro, 18));
    s.linea(fila(campos.mesMateriaPrima, dinero(c.materiaPrima),
        produjo ? porcentaje(c.materiaPrima, c.produccion) : QStringLiteral("0"),
        dinero(m.costeMateriaPrima), porcentaje(m.costeMateriaPrima, m.produccion)));
    s.linea(fila(campos.mesPersonal, dinero(c.personal),
        common::ImporteLlano(produjo ? porCiento(c.personal, c.produccion) : Importe()),
        dinero(m.costePersonal), porcentaje(m.costePersonal, m.produccion)));
    s.linea(fila(campos.mesBeneficio, common::ImporteLlano(c.beneficio),
        common::ImporteLlano(c.porcentajeBeneficio), common::ImporteLlano(m.beneficio),
        porcentaje(m.beneficio, m.produccion)));
    // If the month's invitations are unknown only the euro sign is printed, not a 0.
    s.linea(izq(campos.mesInvitaciones, 22) + der(common::ImporteLlano(c.invitaciones) + euro, 8)
        + der((m.invitaciones ? common::ImporteLlano(*m.invitaciones) : QString()) + euro, 18));
}

// Each block checks its own switches or data and prints nothing when they are off, so the order
// here is all that is decided.
void imprimeCostes(Salida &s, const DatosListadoSumado &d, const CostesListadoSumado &c,
    const CamposCostes &campos)
{
    bloqueDesayunos(s, d);
    bloquePersonal(s, d, c, campos);
    bloqueServicio(s, d, c, campos);
    bloqueMes(s, d, c, campos);
}

// The compressed summary on the page: its text lines at the margin, without size codes.
void dibujaComprimido(HojaCierre &h, const DatosListadoSumado &d, const TotalesCierre &t)
{
    // As wide as the compressed text line, 32 characters.
    const QString doble(32, QChar(0x2550));
    h.linea(doble);
    h.linea(QStringLiteral("Listado X  ") + fechaCorta(d.informe.fecha));
    h.linea(doble);
    h.linea(QStringLiteral("Departamento: ") + d.informe.nombreDpto);
    h.linea(doble);
    static const char *const turnos[] = { "Mañana ", "Tarde  ", "Noche  " };
    // One group per used slot: a line for each shift, then the day from row 3 of the same table.
    // The first index is the shift, the second the slot.
    for (int s = 0; s < t.slotsUsados(); ++s) {
        const size_t k = size_t(s);
        const QString desc = izq(d.dpto.descripcion(t.codigoFormaPago[k]), 10);
        for (size_t i = 0; i < 3; ++i)
            h.linea(QString::fromUtf8(turnos[i]) + desc + QStringLiteral(" Total: ")
                + izq(dinero(t.totalFormaPago[i][k]), 8));
        h.linea(QStringLiteral("Totales ") + desc + QStringLiteral(": ")
            + izq(dinero(t.totalFormaPago[3][k]), 10));
    }
    h.linea(QStringLiteral(" "));
    h.linea(doble);
    const auto cobrado = cobradoTurno(t, d.dpto);
    static const char *const etiquetas[]
        = { "Totales Mañana: ", "Totales Tarde : ", "Totales Noche : ", "Totales Dia   : " };
    // The labels must stay as many as kTurnos, the three shifts and then the day, in the order
    // cobradoTurno returns them.
    for (size_t k = 0; k < size_t(kTurnos); ++k)
        h.linea(izq(QString::fromUtf8(etiquetas[k]), 16) + QString(7, u' ')
            + der(dinero(cobrado[k]), 10));
    h.linea(doble);
}

} // namespace

// The day's cash and the donations on the page: the cash as its text lines at the margin.
void dibujaCajaDonativos(HojaCierre &h, const DatosInforme &d)
{
    // Cash and donations are independent optionals; either can print without the other. The
    // columns are padded with blanks and so line up only in a fixed-width font.
    if (d.caja) {
        const QString margen(12, u' ');
        const QString regla
            = margen + QString(15, QChar(0x2500)) + u' ' + QString(15, QChar(0x2500));
        h.linea(QStringLiteral("Caja del Dia"));
        h.linea(margen + izq(QStringLiteral("Forma Pago"), 15) + u' '
            + der(QStringLiteral("Importe"), 15));
        h.linea(regla);
        for (const CajaDia::Forma &f : d.caja->formas)
            h.linea(margen + izq(f.descripcion, 15) + u' ' + der(dinero(f.importe), 15));
        h.linea(regla);
        h.linea(margen + izq(QStringLiteral("Total:"), 15) + u' ' + der(dinero(d.caja->total), 15));
    }
    if (d.donativos) {
        h.regla(kReglaCorta);
        h.linea(QStringLiteral("Total Donativos:") + dinero(*d.donativos));
        h.regla(kReglaCorta);
    }
}

Status imprimeBloquesListadoSumado(const SalidaListadoSumado &salida, const DatosListadoSumado &d,
    const TotalesCierre &t, const CostesListadoSumado &c, const CamposCostes &campos,
    const QString &etiquetaTips)
{
    Salida s(salida);
    const DatosInforme &i = d.informe;
    if (activo(terminal::Param.lCierreComprimido)) {
        if (s.pagina()) {
            dibujaComprimido(s.hoja(), d, t);
        } else if (const Status st
                   = textoResumenComprimido(s.texto(), QStringLiteral("Listado X  "), i, t, d.dpto);
                   !st.ok()) {
            return st;
        }
    } else {
        CamposFormas formas;
        formas.moneda = d.dpto.moneda;
        formas.totalesDobles = true;
        CamposAbonos abonos;
        // Credit notes are printed only when the department's currency is "EUR"; the tables,
        // cancellations, hours and tips do not depend on this flag.
        abonos.abonos = d.dpto.moneda == u"EUR";
        abonos.etiquetaTips = etiquetaTips;
        if (s.pagina()) {
            dibujaFormasInforme(s.hoja(), i, t, d.dpto, formas);
            dibujaAbonosInforme(s.hoja(), i, t, abonos);
            dibujaCajaDonativos(s.hoja(), i);
        } else {
            textoFormasInforme(s.texto(), i, t, d.dpto, formas);
            textoAbonosInforme(s.texto(), i, t, abonos);
            textoCajaDonativos(s.texto(), i);
        }
    }
    // The cost blocks follow either layout, compressed or full, on the same output.
    imprimeCostes(s, d, c, campos);
    // The drawing calls return nothing, so a failure of the page device is picked up once, here at
    // the end. The text form has no such check: only the compressed summary can fail there.
    if (s.pagina() && !salida.pagina->error().isEmpty())
        return Status::failure(salida.pagina->error());
    return {};
}

// For a report that places its own blocks between these and the service and month ones. It returns
// nothing, so with a page the caller has to look at the device's error itself.
void imprimeDesayunosYPersonal(TrabajoTexto *texto, HojaCierre *hoja, const DatosListadoSumado &d,
    const CostesListadoSumado &c, const CamposCostes &campos)
{
    Salida s(texto, hoja);
    bloqueDesayunos(s, d);
    bloquePersonal(s, d, c, campos);
}

// Continues on the given job or sheet; called after imprimeDesayunosYPersonal it completes the
// same sequence as imprimeCostes.
void imprimeServicioYMes(TrabajoTexto *texto, HojaCierre *hoja, const DatosListadoSumado &d,
    const CostesListadoSumado &c, const CamposCostes &campos)
{
    Salida s(texto, hoja);
    bloqueServicio(s, d, c, campos);
    bloqueMes(s, d, c, campos);
}

Status BloquesListadoSumado(Db &db, const EntradaListadoSumado &e, const SalidaListadoSumado &s)
{
    // A precondition for the reader and the cost step, which both dereference the totals; Q_ASSERT
    // checks it only in builds that keep assertions.
    Q_ASSERT(e.totales);
    auto d = leeDatosListadoSumado(db, e);
    // Everything is read before the first line is printed, so a failed read adds no blocks to the
    // output.
    if (!d.ok())
        return Status::failureOf(d);
    const CostesListadoSumado c = costesListadoSumado(*d, *e.totales);
    return imprimeBloquesListadoSumado(s, *d, *e.totales, c, CamposCostes(), e.etiquetaTips);
}

} // namespace kuz::closing
