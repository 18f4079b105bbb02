#include "closing/CierreTodosDptos.h"

#include "closing/AmbitoCierre.h"
#include "closing/BloquesTodosDptos.h"
#include "closing/CargosCierre.h"
#include "closing/FechaNegocio.h"
#include "closing/FormasInforme.h"
#include "closing/ProcesoZ.h"
#include "closing/RecorridoListado.h"
#include "closing/TotalesCierre.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/Hoteles.h"
#include "data/lookups/Personal.h"
#include "data/tira/Operaciones.h"
#include "hotel/CobrosDia.h"
#include "platform/db/ReadTransaction.h"
#include "printing/EnvioImpresora.h"
#include "terminal/TerminalParams.h"

#include <QDebug>
#include <QStringList>

#include <map>

using kuz::platform::Db;
using kuz::platform::Result;
using kuz::platform::Status;

namespace kuz::closing {

namespace {

const QString kTituloError = QStringLiteral("Error");

// What the report and its Z take from the one snapshot of the site.
struct LecturaTodosDptos
{
    std::vector<LineaCierre> lineas;
    TotalesCierre t; // every line summed, each department's forms by description and type
    // The last line's department (printer, copies, look-ups) with the summed slots' forms.
    DatosDpto ultimo;
    // Each department's own data and totals, in department order.
    std::vector<std::pair<DatosDpto, TotalesCierre>> totales;
    std::vector<ZDepartamento> zs; // each department's keys and takings
    std::vector<CargoFrontCierre> cargos; // the slots a Z posts, in reading order
    DatosInforme d;
    DatosBloquesTodosDptos bloques;
    int copias = 1;
};

// The selection, the two readings of the walk and every block's read, in one snapshot; false
// for an empty day. No write happens here (PostgreSQL's snapshot refuses them).
Result<bool> lee(Db &db, const PeticionCierre &p, const FiltroCierre &filtro,
    const EntornoCierre &e, LecturaTodosDptos &l)
{
    using R = Result<bool>;
    platform::ReadTransaction lectura(db);
    if (!lectura.active())
        return R::failure(lectura.error());
    auto lineas = seleccionaLineas(db, filtro, false, true);
    if (!lineas.ok())
        return R::failureOf(lineas);
    l.lineas = std::move(*lineas);
    if (l.lineas.empty())
        return false;

    std::map<int, DatosDpto> leidos;
    RecorridoCierre r = recorridoSumado();
    r.cobros.sumado = false;
    r.datos = [&](int d) -> Result<DatosDpto> {
        if (auto it = leidos.find(d); it != leidos.end())
            return it->second;
        auto datos = leeDatosDpto(db, d);
        if (datos.ok())
            leidos[d] = *datos;
        return datos;
    };
    // The report's totals: one walk over every line with no department break.
    RecorridoCierre sumado = r;
    sumado.cobros.sumado = true;
    const int total = int(l.lineas.size());
    sumado.leida = avanceLectura(e.progreso, total);
    sumado.fin = [&](const DatosDpto &d, const TotalesCierre &t,
                     const std::vector<const LineaCierre *> &) {
        l.ultimo = d;
        l.t = t;
        return Status();
    };
    if (const Status st = recorreLineas(l.lineas, sumado); !st.ok())
        return R::failureOf(st);
    // Each department's own share: the keys its Z moves, its takings for its day record and,
    // at a Z that posts, its documents' slots under its own payment types.
    RecorridoCierre porDpto = r;
    porDpto.cobros.cargaFront = p.z && terminal::Param.lCheckFront == u"1";
    porDpto.fin = [&](const DatosDpto &d, const TotalesCierre &t,
                      const std::vector<const LineaCierre *> &leidas) {
        for (int forma : t.formasDesconocidas)
            qWarning().noquote() << QStringLiteral("Cierre de todos los departamentos: la forma "
                                                   "de pago %1 no existe en el Departamento %2; "
                                                   "se cuenta como otras")
                                        .arg(forma)
                                        .arg(d.departamento);
        l.totales.emplace_back(d, t);
        ZDepartamento z;
        z.departamento = d.departamento;
        z.lineas.reserve(leidas.size());
        for (const LineaCierre *x : leidas)
            z.lineas.push_back(x->id);
        z.cobrado = cobradoTurno(t, d);
        z.fecha = fechaNegocio(ReglaFecha::Z, d.departamento);
        l.zs.push_back(std::move(z));
        l.cargos.insert(l.cargos.end(), t.cargosFront.begin(), t.cargosFront.end());
        return Status();
    };
    if (const Status st = recorreLineas(l.lineas, porDpto); !st.ok())
        return R::failureOf(st);

    const int dpto = l.lineas.back().departamento;
    DatosInforme &d = l.d;
    d.todosDptos = &l.bloques;
    d.departamento = dpto;
    auto hotel = data::NombreHotel();
    auto nombre = data::LeeDepartamento(dpto);
    auto camarero = data::NombreCamarero(p.camarero, dpto);
    if (!hotel.ok() || !nombre.ok() || !camarero.ok())
        return R::failure(
            !hotel.ok() ? hotel.error() : (!nombre.ok() ? nombre.error() : camarero.error()));
    d.nombreHotel = *hotel;
    d.nombreDpto = *nombre;
    d.nombreCamarero = *camarero;
    d.fecha = fechaNegocio(
        terminal::Param.lCierreComprimido != u"0" ? ReglaFecha::Comprimido : ReglaFecha::Informe,
        dpto);
    if (const Status st = TiquetsFormasPago(db, p, l.t, dpto, d.tiquetsFormaPago); !st.ok())
        return R::failureOf(st);
    d.tipsTarjeta.fill(Importe());
    if (terminal::Param.lZelt != u"0") {
        // The cash row sums every department's cash: every department's card tips come off.
        for (const auto &[datos, t] : l.totales) {
            auto tips = TipsTarjetaTurno(db, datos);
            if (!tips.ok())
                return R::failureOf(tips);
            for (size_t k = 0; k < 3; ++k)
                d.tipsTarjeta[k] += (*tips)[k];
        }
    }
    if (const Status st = leeBloquesTodosDptos(db, p, l.t, l.ultimo, l.bloques); !st.ok())
        return R::failureOf(st);
    // The open tables still pending are those of every department the report sums.
    auto mesas = MesasPendientesSitio(db, filtro.sinDepartamento);
    if (!mesas.ok())
        return R::failureOf(mesas);
    l.bloques.dpto.mesasPendientes = *mesas;
    if (const Status st = leeCostesCierre(db, p, l.ultimo, l.d, l.bloques.costes); !st.ok())
        return R::failureOf(st);
    if (p.z) {
        auto copias = data::CopiasZDpto(dpto);
        if (!copias.ok())
            return R::failureOf(copias);
        l.copias = *copias;
    }
    // The staff cost goes to the production row of the department the report costed.
    for (ZDepartamento &z : l.zs)
        z.costePersonal
            = z.departamento == dpto ? costePersonalZ(l.bloques.costes) : std::optional<Importe>();
    const Status fin = lectura.end();
    registraFalloDesayunos(db, l.bloques.costes);
    if (!fin.ok())
        return R::failureOf(fin);
    return true;
}

class ZTodosDptos
{
public:
    ZTodosDptos(Db &db, const PeticionCierre &p, const EntornoCierre &e, LecturaTodosDptos &l,
        const SalidaInforme &salida)
        : m_db(db)
        , m_p(p)
        , m_e(e)
        , m_l(l)
        , m_salida(salida)
        , m_aviso(db, salida, e.avisos, true)
    { }

    // The postings the walk decided, then the Z of every department read; its failure keeps
    // the report from any printer.
    Status operator()()
    {
        std::vector<int> rehusados;
        if (!m_l.cargos.empty()) {
            auto r = CargaCobrosCierre(m_db, m_l.cargos);
            if (!r.ok())
                return falla(r.error(), kTituloError);
            rehusados = std::move(*r);
        }
        if (const Status st = publicaCobrosDia(); !st.ok())
            return st;
        const ResultadoZDepartamentos z = procesoZ(m_db, m_p, m_l.zs, opcionesZ(m_e));
        // Those this run completed export, also when a later department stayed in progress.
        for (const ZCerrada &c : z.ultimoTramo)
            EjecutaExportacionesZ(m_db, c, m_e.avisos, m_e.exportaciones);
        if (!z.hecha)
            return falla(z.error, kTituloErrorCierre);
        avisaCargosRehusados(m_e.avisos, rehusados);
        m_aviso.hecha();
        return {};
    }

    bool avisada() const { return m_avisada; }

    void trasEnvio(bool enviado) { m_aviso.trasEnvio(enviado); }

private:
    // With lMandarCobroPMSCloud, each department it closes leaves its day payments and sends
    // them to the cloud front office before the Z opens its transaction: a refusal leaves the
    // Z not done, and the rows accepted stay marked.
    Status publicaCobrosDia()
    {
        if (terminal::Param.lMandarCobroPMSCloud == 0)
            return {};
        const bool comprimido = terminal::Param.lCierreComprimido != u"0" && !m_salida.pagina;
        for (const auto &[datos, t] : m_l.totales) {
            const int dpto = datos.departamento;
            const QDate fecha = fechaNegocio(ReglaFecha::Z, dpto);
            if (!fecha.isValid())
                continue;
            if (!comprimido)
                if (const Status st = GrabaCobrosInforme(m_db, datos, t, m_salida.pagina); !st.ok())
                    return falla(st.error(), kTituloError);
            auto moneda = data::MonedaDpto(dpto);
            if (!moneda.ok())
                return falla(moneda.error(), kTituloError);
            hotel::FalloCobroDia fallo;
            auto r = hotel::PublicaCobrosDia(m_db, dpto, fecha, *moneda, m_e.esperaFrontMs, fallo);
            if (!r.ok() || !*r) {
                const QString aviso = r.ok() ? fallo.aviso : r.error();
                (void)data::registraErrorOperacion(
                    m_db, r.ok() ? fallo.codigo : r.code(), aviso, 0, 0);
                return falla(aviso, kTituloErrorCierre);
            }
        }
        return {};
    }

    Status falla(const QString &error, const QString &titulo)
    {
        m_e.avisos.aviso(error, titulo);
        m_avisada = true;
        return Status::failure(error);
    }

    Db &m_db;
    const PeticionCierre &m_p;
    const EntornoCierre &m_e;
    LecturaTodosDptos &m_l;
    const SalidaInforme &m_salida;
    AvisoZ m_aviso;
    bool m_avisada = false;
};

FinCierre listadoTodosDptos(Db &db, const PeticionCierre &peticion, const EntornoCierre &e)
{
    const PeticionCierre p = peticionTodosDptos(peticion);
    auto filtro = filtroTodosDptos(p);
    if (!filtro.ok()) {
        e.avisos.aviso(filtro.error(), kTituloSinIdKuz);
        return FinCierre::Rehusado;
    }
    LecturaTodosDptos l;
    auto hay = lee(db, p, *filtro, e, l);
    if (!hay.ok()) {
        e.avisos.aviso(hay.error(), kTituloError);
        return FinCierre::Detenido;
    }
    // An empty day prints and says nothing; an X that the new closing ticket replaces neither.
    if (!*hay || (!p.z && terminal::Param.ListarTiquetNuevoCierre != 0))
        return FinCierre::Hecho;
    const int dpto = l.d.departamento;
    auto salida = eligeSalidaInforme(p, dpto, e.avisos);
    if (!salida.ok()) {
        e.avisos.aviso(salida.error(), kTituloError);
        return FinCierre::Detenido;
    }
    // Nowhere to go (no printer, a workbook): nothing is written, posted or moved.
    const QString dispositivo = printing::DispositivoImpresora(salida->impresora);
    if (salida->impresora.trimmed().isEmpty() || dispositivo == kExcel
        || (p.z && !DestinoZImprimible(salida->impresora))) {
        e.avisos.aviso(TextoSinImpresora(dpto), QStringLiteral("Error de impresión"));
        return FinCierre::Hecho;
    }
    // A receipt printer that does not take jobs now would leave the Z's report nowhere: the Z
    // is refused before anything is written.
    if (!ImpresoraZDisponible(p, *salida, e.avisos))
        return FinCierre::Hecho;
    EnvioInforme envio;
    envio.verAntes = true;
    ZTodosDptos z(db, p, e, l, *salida);
    if (p.z) {
        envio.copias = l.copias;
        envio.tras = [&] { return z(); };
    }
    auto r = emiteInforme(db, p, l.d, l.t, l.ultimo, *salida, envio, e.avisos);
    if (!r.ok() && !z.avisada())
        e.avisos.aviso(r.error(), kTituloError);
    z.trasEnvio(envio.enviado);
    return FinCierre::Hecho;
}

} // namespace

FinCierre ListadoXTodosDptos(Db &db, const PeticionCierre &peticion, const EntornoCierre &entorno)
{
    PeticionCierre p = peticion;
    p.z = false;
    return listadoTodosDptos(db, p, entorno);
}

FinCierre ListadoZTodosDptos(Db &db, const PeticionCierre &peticion, const EntornoCierre &entorno)
{
    PeticionCierre p = peticion;
    p.z = true;
    return listadoTodosDptos(db, p, entorno);
}

} // namespace kuz::closing
