#include "closing/CierreCamarero.h"

#include "closing/BloquesInforme.h"
#include "closing/CargosCierre.h"
#include "closing/FormasInforme.h"
#include "closing/HojaCierre.h"
#include "closing/InformeCierre.h"
#include "closing/ProcesoZ.h"
#include "closing/RecorridoListado.h"
#include "closing/TotalesCierre.h"
#include "data/lookups/Departamentos.h"
#include "data/tira/Operaciones.h"
#include "platform/db/ReadTransaction.h"
#include "printing/TrabajoTexto.h"
#include "terminal/TerminalParams.h"

#include <map>
#include <set>
#include <tuple>

using kuz::platform::Db;
using kuz::platform::Importe;
using kuz::platform::Result;
using kuz::platform::Status;

namespace kuz::closing {

Result<std::vector<CamareroCierre>> camarerosCierre(Db &db, const FiltroCierre &filtro)
{
    using R = Result<std::vector<CamareroCierre>>;
    FiltroCierre sinCamarero = filtro;
    sinCamarero.camarero.reset();
    sinCamarero.camareroNulo = false;
    QVariantList valores;
    const QString donde = condicion(sinCamarero, QString(), valores);
    auto filas = db.query(
        QStringLiteral(
            "SELECT c.Departamento, c.Camarero, p.Nombre FROM (SELECT DISTINCT Departamento, "
            "Camarero FROM Tira")
            + donde
            + QStringLiteral(") c LEFT JOIN Personal p ON p.IdCodPersonal = c.Camarero ORDER BY "
                             "c.Departamento, CASE WHEN c.Camarero IS NULL THEN 2 WHEN "
                             "p.IdCodPersonal IS NULL THEN 1 ELSE 0 END, c.Camarero"),
        valores);
    if (!filas.ok())
        return data::falloLimpio<R>(filas);
    std::vector<CamareroCierre> camareros;
    camareros.reserve(size_t(filas->size()));
    for (const QSqlRecord &r : *filas) {
        const bool nulo = r.value(1).isNull();
        camareros.push_back({ r.value(0).toInt(), r.value(1).toInt(),
            nulo ? kSinCamarero : r.value(2).toString(), nulo });
    }
    return camareros;
}

namespace {

// Covers, food and drink, credit notes, open tables, cancellations and the tips table of the
// waiter's report: the waiter's own covers, shares and hours, the department's credit notes,
// tables, counts and tips. The compressed body has none of them.
bool comprimido()
{
    return terminal::Param.lCierreComprimido != u"0";
}
// Credit notes follow the euro shares only.
CamposAbonos camposTips(const DatosInforme &d, const QString &moneda)
{
    return camposAbonos(d, moneda == u"EUR");
}
CamposFormas camposComensales(const QString &moneda)
{
    CamposFormas c;
    c.moneda = moneda;
    return c;
}
void bloquesComensales(
    printing::TrabajoTexto &j, const DatosInforme &d, const TotalesCierre &t, const QString &moneda)
{
    if (comprimido())
        return;
    textoComensalesInforme(j, t, camposComensales(moneda));
    textoAbonosInforme(j, d, t, camposTips(d, moneda));
}
void bloquesComensales(
    HojaCierre &h, const DatosInforme &d, const TotalesCierre &t, const QString &moneda)
{
    dibujaComensalesInforme(h, t, camposComensales(moneda));
    dibujaAbonosInforme(h, d, t, camposTips(d, moneda));
}
// The cash of the day and the donations (not in the compressed body).
void bloquesCajaDia(printing::TrabajoTexto &j, const DatosInforme &d, const TotalesCierre &)
{
    if (!comprimido())
        textoCajaDonativos(j, d);
}
void bloquesCajaDia(HojaCierre &h, const DatosInforme &d, const TotalesCierre &)
{
    dibujaCajaDonativos(h, d);
}

// The breakfasts, the staff cost and the production summary.
// The department's figures over the waiter's takings and costs.
void bloquesCostes(printing::TrabajoTexto *j, HojaCierre *h, const TotalesCierre &t,
    const DatosCostesCierre *costes)
{
    if (!costes || !costes->leidos)
        return;
    const CostesListadoSumado c = costesCierre(*costes, t);
    const CamposCostes campos = camposCostesCamarero();
    imprimeDesayunosYPersonal(j, h, *costes->leidos, c, campos);
    imprimeServicioYMes(j, h, *costes->leidos, c, campos);
}
void bloquesCostes(printing::TrabajoTexto &j, const DatosInforme &, const TotalesCierre &t,
    const DatosCostesCierre *costes)
{
    bloquesCostes(&j, nullptr, t, costes);
}
void bloquesCostes(
    HojaCierre &h, const DatosInforme &, const TotalesCierre &t, const DatosCostesCierre *costes)
{
    bloquesCostes(nullptr, &h, t, costes);
}

} // namespace

void camposCamarero(
    DatosInforme &d, const TotalesCierre &t, const DatosDpto &dpto, const DatosCostesCierre *costes)
{
    d.campos.refCierre = false;
    d.campos.tamanoFormas = false;
    d.campos.bloquesDpto = false;
    d.campos.bloques = [&d, &t, moneda = dpto.moneda, costes](printing::TrabajoTexto &j) {
        bloquesComensales(j, d, t, moneda);
        bloquesCajaDia(j, d, t);
        bloquesCostes(j, d, t, costes);
    };
    d.campos.bloquesPagina = [&d, &t, moneda = dpto.moneda, costes](HojaCierre &h) {
        bloquesComensales(h, d, t, moneda);
        bloquesCajaDia(h, d, t);
        bloquesCostes(h, d, t, costes);
    };
}

namespace {

// A document as the closing's walk cuts it: its department, ticket and series and, for a
// delivery note (numbered, or any under PreFactura), its number.
using ClaveDocumento = std::tuple<int, int, QString, int>;
ClaveDocumento claveDocumento(const LineaCierre &l, bool prefactura)
{
    return { l.departamento, l.nTiquet, l.nTiquet == 0 ? QString() : l.serie,
        l.nTiquet == 0 && (prefactura || l.albaran != 0) ? l.albaran : 0 };
}

// The run's lines, read once: each waiter's, in the order of the reports, and how the
// documents that several waiters served are shared.
struct PlanCamareros
{
    std::vector<CamareroCierre> camareros;
    std::vector<std::vector<LineaCierre>> lineas; // by camareros' position
    // The documents of more than one waiter, one share per waiter (its position) of each.
    std::map<std::pair<ClaveDocumento, size_t>, RepartoDocumento> repartos;
    // With lMandarCobroPMSCloud, each department's whole payment table: its day payments.
    std::map<int, std::pair<DatosDpto, TotalesCierre>> dptos;
    // The splits over every waiter's lines: a waiter's part is shared as the whole divided
    // table's lines, whoever served them.
    DivisionesCierre divisiones;
};

Status planCamareros(Db &db, const FiltroCierre &filtro, PlanCamareros &plan)
{
    const bool prefactura = terminal::Param.PreFactura != u"0";
    // The waiters and their lines in one snapshot, so that every line read has its report.
    platform::ReadTransaction lectura(db);
    if (!lectura.active())
        return Status::failure(lectura.error());
    auto camareros = camarerosCierre(db, filtro);
    if (!camareros.ok())
        return Status::failureOf(camareros);
    auto lineas = seleccionaLineas(db, filtro, false, true);
    if (!lineas.ok())
        return Status::failureOf(lineas);
    if (Status st = lectura.end(); !st.ok())
        return st;
    auto divisiones = divisionesDe(
        *lineas, [&](int d) { return leeDatosDpto(db, d); }, terminal::Param.lInviCoste != u"0");
    if (!divisiones.ok())
        return Status::failureOf(divisiones);
    plan.divisiones = std::move(*divisiones);
    if (terminal::Param.lMandarCobroPMSCloud != 0) {
        // The department's walk: the same payment table as the sum of its waiters' shares.
        RecorridoCierre r = recorridoCierre();
        r.datos = [&](int d) { return leeDatosDpto(db, d); };
        r.fin = [&](const DatosDpto &d, const TotalesCierre &t,
                    const std::vector<const LineaCierre *> &) {
            plan.dptos[d.departamento] = { d, t };
            return Status();
        };
        if (Status st = recorreLineas(*lineas, r); !st.ok())
            return st;
    }
    plan.camareros = std::move(*camareros);
    plan.lineas.assign(plan.camareros.size(), {});
    std::map<std::tuple<int, bool, int>, size_t> posicion;
    for (size_t i = 0; i < plan.camareros.size(); ++i) {
        const CamareroCierre &c = plan.camareros[i];
        posicion[{ c.departamento, c.sinCamarero, c.codigo }] = i;
    }
    // Each waiter's part of each document, valued as the walk values the lines of a document
    // with slots; the whole document's shares for its posting.
    struct Documento
    {
        std::map<size_t, Importe> partes;
        DocumentoCierre entero;
    };
    std::map<ClaveDocumento, Documento> documentos;
    std::map<int, DatosDpto> datos;
    const bool inviCoste = terminal::Param.lInviCoste != u"0";
    for (LineaCierre &l : lineas.value()) {
        const auto p = posicion.find({ l.departamento, l.camareroNulo, l.camarero });
        if (p == posicion.end())
            continue;
        auto d = datos.find(l.departamento);
        if (d == datos.end()) {
            auto leido = leeDatosDpto(db, l.departamento);
            if (!leido.ok())
                return Status::failureOf(leido);
            d = datos.emplace(l.departamento, std::move(*leido)).first;
        }
        const Importe importe = importeLinea(l, d->second, true, inviCoste);
        Documento &doc = documentos[claveDocumento(l, prefactura)];
        doc.partes[p->second] += importe;
        acumulaLineaPagada(doc.entero, l, importe);
        plan.lineas[p->second].push_back(std::move(l));
    }
    for (auto &[clave, doc] : documentos) {
        if (doc.partes.size() < 2)
            continue;
        RepartoDocumento r;
        r.entero = doc.entero;
        for (const auto &[camarero, importe] : doc.partes)
            r.partes.push_back(importe);
        size_t mia = 0;
        for (const auto &[camarero, importe] : doc.partes) {
            r.mia = mia++;
            plan.repartos[{ clave, camarero }] = r;
        }
    }
    return {};
}

// The "Nº" column: the waiter's own documents of each payment form, a document counted once
// for each form among its slot codes (as Facturas_X groups them). A document of 0,00 whose slots
// hold nothing (a divided table's, netted by its parts) counts for none.
std::array<int, kSlots> tiquetsCamarero(
    const std::vector<LineaCierre> &lineas, const TotalesCierre &t)
{
    std::map<ClaveDocumento, Importe> conDinero;
    std::set<ClaveDocumento> cobrados;
    for (const LineaCierre &l : lineas) {
        const ClaveDocumento clave = claveDocumento(l, true);
        conDinero[clave] += l.importe.multiplica(l.unidades);
        for (const Importe &imp : l.imp)
            if (!imp.isZero())
                cobrados.insert(clave);
    }
    std::array<int, kSlots> tiquets {};
    std::set<ClaveDocumento> vistos;
    for (const LineaCierre &l : lineas) {
        const ClaveDocumento clave = claveDocumento(l, true);
        if (!vistos.insert(clave).second
            || (!cobrados.contains(clave) && conDinero[clave].redondea(2).isZero()))
            continue;
        for (int s = 0; s < t.slotsUsados(); ++s)
            for (const QVariant &fp : l.fp)
                if (fp.isValid() && fp.toInt() == t.codigoFormaPago[size_t(s)]) {
                    ++tiquets[size_t(s)];
                    break;
                }
    }
    return tiquets;
}

// What one waiter's walk leaves: the department's data, its totals and the keys it read.
struct LecturaCamarero
{
    DatosDpto dpto;
    TotalesCierre totales;
    std::vector<qint64> ids;
    DatosInforme datos;
    DatosCostesCierre costes;
};

class CierreCamarero
{
public:
    CierreCamarero(
        Db &db, const PeticionCierre &p, const EntornoCierre &e, const PlanCamareros &plan)
        : m_db(db)
        , m_p(p)
        , m_e(e)
        , m_plan(plan)
    { }

    // The report of the plan's waiter `i` and, at a Z, its Z. A waiter without lines gets
    // nothing.
    Status informa(size_t i)
    {
        const CamareroCierre &c = m_plan.camareros[i];
        m_zFallida = false;
        // The request of this waiter's lines: its filter and its Z's.
        PeticionCierre p = m_p;
        p.todos = false;
        p.departamento = c.departamento;
        p.porCamarero = true;
        p.camarero = c.codigo;
        p.sinCamarero = c.sinCamarero;
        std::optional<LecturaCamarero> leido;
        if (Status st = lee(p, i, leido); !st.ok() || !leido)
            return st;
        LecturaCamarero &l = *leido;

        // No printer: the notice is the whole report, with no posting and no Z; a Z whose
        // report could not be printed ends the run before it moves anything.
        auto salida = eligeSalidaInforme(p, c.departamento, m_e.avisos);
        if (!salida.ok())
            return Status::failureOf(salida);
        if (salida->impresora.trimmed().isEmpty()
            || (p.z && !DestinoZImprimible(salida->impresora))) {
            m_e.avisos.aviso(
                TextoSinImpresora(c.departamento), QStringLiteral("Error de impresión"));
            m_rehusada = p.z;
            return {};
        }
        if (!ImpresoraZDisponible(p, *salida, m_e.avisos)) {
            m_rehusada = true;
            return {};
        }
        // The department's first report leaves its day payments, and its Z sends them to the
        // cloud front office and claims them: once for the department.
        const auto dpto = m_plan.dptos.find(c.departamento);
        const bool publica
            = dpto != m_plan.dptos.end() && m_publicados.insert(c.departamento).second;
        if (publica && (terminal::Param.lCierreComprimido == u"0" || salida->pagina)) {
            // As the department's report leaves them.
            const auto &[datos, totales] = dpto->second;
            if (Status st = GrabaCobrosInforme(m_db, datos, totales, salida->pagina); !st.ok())
                return st;
        }
        std::vector<int> rehusados;
        if (p.z && !l.totales.cargosFront.empty()) {
            auto r = CargaCobrosCierre(m_db, l.totales.cargosFront);
            if (!r.ok())
                return Status::failureOf(r);
            rehusados = std::move(*r);
        }
        EnvioInforme envio;
        AvisoZ aviso(m_db, *salida, m_e.avisos, true);
        if (p.z)
            envio.tras = [&] {
                auto copias = data::CopiasZDpto(c.departamento);
                if (!copias.ok())
                    return Status::failureOf(copias);
                envio.copias = *copias;
                return CierraZInforme(m_db, p, c.departamento, l.ids, kSinRefImpresa, rehusados,
                    cobradoTurno(l.totales, l.dpto), publica, m_e, aviso, m_zFallida,
                    costePersonalZ(l.costes));
            };
        auto r = emiteInforme(m_db, p, l.datos, l.totales, l.dpto, *salida, envio, m_e.avisos);
        if (!r.ok())
            return Status::failureOf(r);
        aviso.trasEnvio(envio.enviado);
        m_sinListado = m_sinListado || aviso.sinListado();
        return {};
    }

    bool zFallida() const { return m_zFallida; }
    // A Z refused for its report's destination: the run stops, nothing more is moved.
    bool rehusada() const { return m_rehusada; }
    // A waiter's Z was done but its report not printed (told then).
    bool sinListado() const { return m_sinListado; }

private:
    // The walk over the waiter's lines and the reads of its blocks, in one snapshot.
    Status lee(const PeticionCierre &p, size_t i, std::optional<LecturaCamarero> &leido)
    {
        const CamareroCierre &c = m_plan.camareros[i];
        const std::vector<LineaCierre> &lineas = m_plan.lineas[i];
        if (lineas.empty())
            return {};
        platform::ReadTransaction lectura(m_db);
        if (!lectura.active())
            return Status::failure(lectura.error());
        LecturaCamarero l;
        // The summed valuation over the waiter's one department: a document under its first
        // line's shift, its shares rounded as each slot adds, its invitations and its products'
        // cost by units; a document of several waiters counts this waiter's share.
        RecorridoCierre r = recorridoSumado();
        r.cobros.cargaFront = p.z && terminal::Param.lCheckFront == u"1";
        r.datos = [&](int d) { return leeDatosDpto(m_db, d); };
        const int total = int(lineas.size());
        r.leida = avanceLectura(m_e.progreso, total);
        r.divisiones = &m_plan.divisiones;
        const bool prefactura = r.prefactura;
        r.reparto = [&](const LineaCierre &u) -> const RepartoDocumento * {
            const auto x = m_plan.repartos.find({ claveDocumento(u, prefactura), i });
            return x == m_plan.repartos.end() ? nullptr : &x->second;
        };
        r.fin = [&](const DatosDpto &d, const TotalesCierre &t,
                    const std::vector<const LineaCierre *> &leidas) {
            l.dpto = d;
            l.totales = t;
            l.ids.reserve(leidas.size());
            for (const LineaCierre *x : leidas)
                l.ids.push_back(x->id);
            return Status();
        };
        if (Status st = recorreLineas(lineas, r); !st.ok())
            return st;
        auto cabecera = cabeceraInforme(l.dpto.departamento, c.nombre);
        if (!cabecera.ok())
            return Status::failureOf(cabecera);
        l.datos = *cabecera;
        DatosInforme &d = l.datos;
        // The counts are the waiter's own documents; the card tips are the department's.
        d.tiquetsFormaPago = tiquetsCamarero(lineas, l.totales);
        if (terminal::Param.lZelt != u"0") {
            auto tips = TipsTarjetaTurno(m_db, l.dpto);
            if (!tips.ok())
                return Status::failureOf(tips);
            d.tipsTarjeta = *tips;
        }
        // The department's credit notes, tables, counts and tips; the cash of the day and the
        // donations of the closing's department.
        if (Status st = leeAbonosInforme(m_db, d.departamento, d); !st.ok())
            return st;
        if (Status st = leeCajaDonativos(m_db, dptoBloques(m_p, d.departamento), d); !st.ok())
            return st;
        auto moneda = data::MonedaDpto(d.departamento);
        if (!moneda.ok())
            return Status::failureOf(moneda);
        l.dpto.moneda = *moneda;
        l.costes.camarero = p.camarero;
        if (Status st = leeCostesCierre(m_db, p, l.dpto, d, l.costes); !st.ok())
            return st;
        if (l.costes.leidos)
            l.costes.leidos->personalZ = costePersonalZ(l.costes);
        leido = std::move(l);
        camposCamarero(leido->datos, leido->totales, leido->dpto, &leido->costes);
        const Status fin = lectura.end();
        registraFalloDesayunos(m_db, leido->costes);
        return fin;
    }

    Db &m_db;
    const PeticionCierre &m_p;
    const EntornoCierre &m_e;
    const PlanCamareros &m_plan;
    bool m_zFallida = false;
    bool m_rehusada = false;
    bool m_sinListado = false;
    std::set<int> m_publicados; // the departments whose day payments are left
};

} // namespace

FinCierre ListadoCierreCamarero(Db &db, const PeticionCierre &p, const EntornoCierre &e)
{
    PeticionCierre todos = p;
    todos.porCamarero = false;
    auto filtro = filtroDe(todos);
    PlanCamareros plan;
    const Status leido = filtro.ok() ? planCamareros(db, *filtro, plan) : Status::failureOf(filtro);
    if (!leido.ok()) {
        e.avisos.aviso(leido.error(), QStringLiteral("Error"));
        return FinCierre::Detenido;
    }
    CierreCamarero cierre(db, p, e, plan);
    for (size_t i = 0; i < plan.camareros.size(); ++i) {
        const Status st = cierre.informa(i);
        if (cierre.rehusada())
            return FinCierre::Hecho;
        if (st.ok())
            continue;
        const CamareroCierre &c = plan.camareros[i];
        const QString quien = c.sinCamarero
            ? QStringLiteral("sin camarero")
            : QStringLiteral("del Camarero %1 %2").arg(c.codigo).arg(c.nombre).trimmed();
        e.avisos.aviso(QStringLiteral("Cierre %1 (Departamento %2) no realizado: %3")
                           .arg(quien)
                           .arg(c.departamento)
                           .arg(st.error()),
            cierre.zFallida() ? kTituloErrorCierre : QStringLiteral("Error"));
        return FinCierre::Detenido;
    }
    if (p.z && !cierre.sinListado())
        e.avisos.aviso(QStringLiteral("Ya se ha efectuado el proceso Z..."),
            QStringLiteral("No hay nada que listar"));
    return FinCierre::Hecho;
}

} // namespace kuz::closing
