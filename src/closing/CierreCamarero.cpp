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

using kuz::platform::Db;
using kuz::platform::Result;
using kuz::platform::Status;

namespace kuz::closing {

Result<std::vector<CamareroCierre>> camarerosCierre(Db &db, const FiltroCierre &filtro)
{
    using R = Result<std::vector<CamareroCierre>>;
    FiltroCierre sinCamarero = filtro;
    sinCamarero.camarero.reset();
    QVariantList valores;
    QString donde = condicion(sinCamarero, QString(), valores);
    donde += (donde.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND "))
        + QStringLiteral("Camarero IS NOT NULL");
    auto filas = db.query(
        QStringLiteral(
            "SELECT c.Departamento, c.Camarero, p.Nombre FROM (SELECT DISTINCT Departamento, "
            "Camarero FROM Tira")
            + donde
            + QStringLiteral(") c LEFT JOIN Personal p ON p.IdCodPersonal = c.Camarero ORDER BY "
                             "c.Departamento, CASE WHEN p.IdCodPersonal IS NULL THEN 1 ELSE 0 "
                             "END, c.Camarero"),
        valores);
    if (!filas.ok())
        return data::falloLimpio<R>(filas);
    std::vector<CamareroCierre> camareros;
    camareros.reserve(size_t(filas->size()));
    for (const QSqlRecord &r : *filas)
        camareros.push_back({ r.value(0).toInt(), r.value(1).toInt(), r.value(2).toString() });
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
    CierreCamarero(Db &db, const PeticionCierre &p, const EntornoCierre &e)
        : m_db(db)
        , m_p(p)
        , m_e(e)
    { }

    // The report of one waiter and, at a Z, its Z. A waiter without lines gets nothing.
    Status informa(const CamareroCierre &c)
    {
        m_zFallida = false;
        // The request of this waiter's lines: its filter and its Z's.
        PeticionCierre p = m_p;
        p.todos = false;
        p.departamento = c.departamento;
        p.porCamarero = true;
        p.camarero = c.codigo;
        std::optional<LecturaCamarero> leido;
        if (Status st = lee(p, c.nombre, leido); !st.ok() || !leido)
            return st;
        LecturaCamarero &l = *leido;

        // No printer: the notice is the whole report, with no posting and no Z.
        auto salida = eligeSalidaInforme(p, c.departamento, m_e.avisos);
        if (!salida.ok())
            return Status::failureOf(salida);
        if (salida->impresora.trimmed().isEmpty()
            || (p.z && !DestinoZImprimible(salida->impresora))) {
            m_e.avisos.aviso(
                TextoSinImpresora(c.departamento), QStringLiteral("Error de impresión"));
            return {};
        }
        std::vector<int> rehusados;
        if (p.z && !l.totales.cargosFront.empty()) {
            auto r = CargaCobrosCierre(m_db, l.totales.cargosFront);
            if (!r.ok())
                return Status::failureOf(r);
            rehusados = std::move(*r);
        }
        EnvioInforme envio;
        if (p.z)
            envio.tras = [&] {
                auto copias = data::CopiasZDpto(c.departamento);
                if (!copias.ok())
                    return Status::failureOf(copias);
                envio.copias = *copias;
                return CierraZInforme(m_db, p, c.departamento, l.ids, kSinRefImpresa, rehusados,
                    cobradoTurno(l.totales, l.dpto), false, m_e, m_zFallida,
                    costePersonalZ(l.costes));
            };
        auto r = emiteInforme(m_db, p, l.datos, l.totales, l.dpto, *salida, envio, m_e.avisos);
        if (!r.ok())
            return Status::failureOf(r);
        return {};
    }

    bool zFallida() const { return m_zFallida; }

private:
    // The waiter's lines, the walk and the reads of its blocks, in one snapshot.
    Status lee(
        const PeticionCierre &p, const QString &nombre, std::optional<LecturaCamarero> &leido)
    {
        auto filtro = filtroDe(p);
        if (!filtro.ok())
            return Status::failureOf(filtro);
        platform::ReadTransaction lectura(m_db);
        if (!lectura.active())
            return Status::failure(lectura.error());
        auto lineas
            = seleccionaLineas(m_db, *filtro, terminal::Param.PreFactura != u"0", false, true);
        if (!lineas.ok())
            return Status::failureOf(lineas);
        if (lineas->empty())
            return lectura.end();
        LecturaCamarero l;
        // The summed valuation over the waiter's one department: a document under its first
        // line's shift, its shares rounded as each slot adds, its invitations and its products'
        // cost by units.
        RecorridoCierre r = recorridoSumado();
        r.cobros.cargaFront = p.z && terminal::Param.lCheckFront == u"1";
        r.datos = [&](int d) { return leeDatosDpto(m_db, d); };
        const int total = int(lineas->size());
        r.leida = [&](int posicion) {
            if (m_e.progreso)
                m_e.progreso(posicion, total);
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
        if (Status st = recorreLineas(*lineas, r); !st.ok())
            return st;
        auto cabecera = cabeceraInforme(l.dpto.departamento, nombre);
        if (!cabecera.ok())
            return Status::failureOf(cabecera);
        l.datos = *cabecera;
        DatosInforme &d = l.datos;
        // The counts are the department's documents, not the waiter's; so are the card tips.
        if (Status st = TiquetsFormasPago(m_db, p, l.totales, d.departamento, d.tiquetsFormaPago);
            !st.ok())
            return st;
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
    bool m_zFallida = false;
};

} // namespace

FinCierre ListadoCierreCamarero(Db &db, const PeticionCierre &p, const EntornoCierre &e)
{
    PeticionCierre todos = p;
    todos.porCamarero = false;
    auto filtro = filtroDe(todos);
    auto camareros = filtro.ok() ? camarerosCierre(db, *filtro)
                                 : Result<std::vector<CamareroCierre>>::failureOf(filtro);
    if (!camareros.ok()) {
        e.avisos.aviso(camareros.error(), QStringLiteral("Error"));
        return FinCierre::Detenido;
    }
    CierreCamarero cierre(db, p, e);
    for (const CamareroCierre &c : *camareros) {
        const Status st = cierre.informa(c);
        if (st.ok())
            continue;
        const QString quien = QStringLiteral("Camarero %1 %2").arg(c.codigo).arg(c.nombre);
        e.avisos.aviso(QStringLiteral("Cierre del %1 (Departamento %2) no realizado: %3")
                           .arg(quien.trimmed())
                           .arg(c.departamento)
                           .arg(st.error()),
            cierre.zFallida() ? kTituloErrorCierre : QStringLiteral("Error"));
        return FinCierre::Detenido;
    }
    e.avisos.aviso(QStringLiteral("Ya se ha efectuado el proceso Z..."),
        QStringLiteral("No hay nada que listar"));
    return FinCierre::Hecho;
}

} // namespace kuz::closing
