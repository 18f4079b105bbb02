#include "closing/CierreXZ.h"

#include "closing/AmbitoCierre.h"
#include "closing/CargosCierre.h"
#include "closing/CierreCamarero.h"
#include "closing/CierreTodosDptos.h"
#include "closing/FechaNegocio.h"
#include "closing/FormasInforme.h"
#include "closing/ListadoUTF8.h"
#include "closing/ProcesoZ.h"
#include "closing/TiquetNuevoCierre.h"
#include "closing/TotalesCierre.h"
#include "closing/exportaciones/LineasZ.h"
#include "closing/exportaciones/TraspasoCCS.h"
#include "common/Avisos.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/Hoteles.h"
#include "data/lookups/Lectura.h"
#include "data/lookups/Personal.h"
#include "data/tira/Numeracion.h"
#include "data/tira/Operaciones.h"
#include "hotel/CobrosDia.h"
#include "platform/db/RelaxedTransaction.h"
#include "terminal/TerminalParams.h"

#include <QDebug>

#include <algorithm>

using kuz::platform::Db;
using kuz::platform::Importe;
using kuz::platform::Result;
using kuz::platform::Status;

namespace kuz::closing {

Status GrabaTotalDia(Db &db, int departamento, Importe caixa, Importe calaix)
{
    const QDate fecha = fechaNegocio(ReglaFecha::Caja, departamento);
    if (!fecha.isValid())
        return Status::failure(kSinFechaHotel);
    auto r = db.exec(QStringLiteral("INSERT INTO TotalDia (Departamento, Fecha, Imp0, Imp1) "
                                    "VALUES (?, ?, ?, ?) ON CONFLICT (Departamento, Fecha) DO "
                                    "UPDATE SET Imp0 = excluded.Imp0, Imp1 = excluded.Imp1"),
        { departamento, fecha, caixa.toVariant(), calaix.toVariant() });
    if (!r.ok())
        return data::falloLimpio<Status>(r);
    return {};
}

Result<bool> HayMesasAbiertas(Db &db, int departamento)
{
    auto r = db.first(QStringLiteral("SELECT 1 FROM TiraAbierta WHERE Departamento = ? LIMIT 1"),
        { departamento });
    if (!r.ok())
        return data::falloLimpio<Result<bool>>(r);
    return r->has_value();
}

Result<bool> HayMesasAbiertasFiltro(Db &db, const FiltroCierre &filtro)
{
    QVariantList valores;
    const QString donde = condicion(filtro, QStringLiteral("t"), valores);
    auto r = db.first(QStringLiteral("SELECT 1 FROM TiraAbierta a WHERE a.Departamento IN "
                                     "(SELECT t.Departamento FROM Tira t ")
            + donde + QStringLiteral(") LIMIT 1"),
        valores);
    if (!r.ok())
        return data::falloLimpio<Result<bool>>(r);
    return r->has_value();
}

Result<DatosInforme> cabeceraInforme(int departamento, const QString &nombreCamarero)
{
    using R = Result<DatosInforme>;
    DatosInforme d;
    d.departamento = departamento;
    auto hotel = data::NombreHotel();
    if (!hotel.ok())
        return R::failureOf(hotel);
    auto nombre = data::LeeDepartamento(departamento);
    if (!nombre.ok())
        return R::failureOf(nombre);
    d.nombreHotel = *hotel;
    d.nombreDpto = *nombre;
    d.nombreCamarero = nombreCamarero;
    d.fecha = fechaNegocio(
        terminal::Param.lCierreComprimido != u"0" ? ReglaFecha::Comprimido : ReglaFecha::Informe,
        departamento);
    return d;
}

namespace {

const QString kTituloAviso = QStringLiteral("Aviso");

class Ejecucion
{
public:
    Ejecucion(Db &db, const PeticionCierre &p, const EntornoCierre &e)
        : m_db(db)
        , m_p(p)
        , m_e(e)
    { }

    // Reports one department and, at a Z, moves the lines it read. False ends the run.
    bool informa(const DatosDpto &dpto, const TotalesCierre &t, const std::vector<qint64> &ids)
    {
        for (int forma : t.formasDesconocidas)
            qWarning().noquote() << QStringLiteral("Cierre: la forma de pago %1 no existe en el "
                                                   "Departamento %2; se cuenta como otras")
                                        .arg(forma)
                                        .arg(dpto.departamento);
        // The last department may go out as the UTF-8 listing instead.
        const bool listado = dpto.departamento == ultimo && terminal::Param.lImprimeCierreUTF8 != 0
            && terminal::Param.ListarTiquetNuevoCierre == 0;
        const bool informe = terminal::Param.ListarTiquetNuevoCierre == 0 && !listado;
        // The report's destination is chosen and checked before the Z posts or moves anything.
        SalidaInforme salida;
        if (informe) {
            auto elegida = eligeSalidaInforme(m_p, dpto.departamento, m_e.avisos);
            if (!elegida.ok())
                return falla(elegida.error());
            salida = *elegida;
            if (salida.impresora.trimmed().isEmpty()
                || (m_p.z && !DestinoZImprimible(salida.impresora))) {
                m_e.avisos.aviso(
                    TextoSinImpresora(dpto.departamento), QStringLiteral("Error de impresión"));
                rehusada = m_p.z;
                return true;
            }
            if (!ImpresoraZDisponible(m_p, salida, m_e.avisos)) {
                rehusada = true;
                return true;
            }
        }
        AvisoZ aviso(m_db, salida, m_e.avisos, informe);
        // The department's eligible payments go to the front office before its report.
        std::vector<int> rehusados;
        if (m_p.z && !t.cargosFront.empty()) {
            auto r = CargaCobrosCierre(m_db, t.cargosFront);
            if (!r.ok())
                return falla(r.error());
            rehusados = std::move(*r);
        }
        auto camarero = data::NombreCamarero(m_p.camarero, dpto.departamento);
        if (!camarero.ok())
            return falla(camarero.error());
        auto cabecera = cabeceraInforme(dpto.departamento, *camarero);
        if (!cabecera.ok())
            return falla(cabecera.error());
        DatosInforme d = *cabecera;
        if (m_p.todos)
            aviso.nombra(d.nombreDpto.trimmed());
        if (m_p.z) {
            auto ref = data::SiguienteContadorZ(m_db, dpto.departamento);
            if (!ref.ok())
                return falla(ref.error());
            d.refZ = *ref;
        }
        EnvioInforme envio;
        if (m_p.z)
            envio.tras = [&] {
                // The report goes out in the department's Z copies.
                auto copias = data::CopiasZDpto(dpto.departamento);
                if (!copias.ok())
                    return Status::failureOf(copias);
                envio.copias = *copias;
                return postInforme(
                    dpto.departamento, ids, d.refZ, rehusados, cobradoTurno(t, dpto), aviso);
            };
        m_zAvisada = false;
        auto r = terminal::Param.ListarTiquetNuevoCierre != 0
            ? ImprimeTiquetNuevoCierre(m_db, m_p, dpto, t, envio)
            : (listado ? ListadoCierrePantalla(m_db, m_p, dpto, t, envio, m_e.avisos)
                       : imprimeInformeEn(m_db, m_p, d, t, dpto, salida, envio, m_e.avisos));
        // A Z that failed has told why, and its report went nowhere.
        if (!r.ok())
            return m_zAvisada ? false : falla(r.error());
        aviso.trasEnvio(envio.enviado);
        return true;
    }

private:
    bool falla(const QString &error)
    {
        m_e.avisos.aviso(error, QStringLiteral("Error"));
        return false;
    }

    // The post-report sequence of a Z: the exports, then the Z process and its notices.
    Status postInforme(int departamento, const std::vector<qint64> &ids, int ref,
        const std::vector<int> &rehusados, const std::array<Importe, kTurnos> &cobrado,
        AvisoZ &aviso)
    {
        bool fallida = false;
        Status st = CierraZInforme(
            m_db, m_p, departamento, ids, ref, rehusados, cobrado, !m_p.todos, m_e, aviso, fallida);
        if (fallida)
            return zFallida(st.error());
        return st;
    }

    // A Z not done is told once; its failure keeps the report from being sent.
    Status zFallida(const QString &error)
    {
        m_e.avisos.aviso(error, kTituloErrorCierre);
        m_zAvisada = true;
        return Status::failure(error);
    }

public:
    int ultimo = -1; // the last department of the selection
    bool rehusada = false; // a Z refused for its report's destination

private:
    bool m_zAvisada = false;
    Db &m_db;
    const PeticionCierre &m_p;
    const EntornoCierre &m_e;
};

} // namespace

OpcionesZ opcionesZ(const EntornoCierre &e)
{
    OpcionesZ o;
    o.inventario = terminal::Param.lActualizaInventarioCierre != u"0";
    o.cargosBCFDia = terminal::Param.lTraspasoCalbrisk != 0;
    o.cargosBCFCierre = terminal::Param.lGeneraFicheroBCFCierre != 0;
    o.produccion = true;
    o.exportaciones = e.exportaciones;
    o.gancho = e.ganchoZ;
    o.lineasPorTramo = e.lineasPorTramoZ;
    return o;
}

void avisaCargosRehusados(const AvisosCierre &avisos, const std::vector<int> &tiquets)
{
    if (tiquets.empty())
        return;
    QStringList numeros;
    for (int n : tiquets)
        numeros << QString::number(n);
    avisos.aviso(
        QStringLiteral("Cargos no enviados al Front Office: ") + numeros.join(QStringLiteral(", ")),
        kTituloAviso);
}

Status CierraZInforme(Db &db, const PeticionCierre &p, int departamento,
    const std::vector<qint64> &ids, int ref, const std::vector<int> &rehusados,
    const std::array<Importe, kTurnos> &cobrado, bool cobrosNube, const EntornoCierre &e,
    AvisoZ &aviso, bool &fallida, const std::optional<Importe> &costePersonal)
{
    auto fallaZ = [&](const QString &error) {
        fallida = true;
        return Status::failure(error);
    };
    OpcionesZ o = opcionesZ(e);
    o.fecha = fechaNegocio(ReglaFecha::Z, departamento);
    o.cobrado = cobrado;
    o.costePersonal = costePersonal;
    // The day's payments go to the cloud front office before the Z opens its transaction:
    // a refusal leaves the Z not done, and the rows it accepted stay marked.
    if (cobrosNube && terminal::Param.lMandarCobroPMSCloud != 0 && o.fecha.isValid()) {
        auto moneda = data::MonedaDpto(departamento);
        if (!moneda.ok())
            return Status::failureOf(moneda);
        hotel::FalloCobroDia fallo;
        auto r
            = hotel::PublicaCobrosDia(db, departamento, o.fecha, *moneda, e.esperaFrontMs, fallo);
        if (!r.ok() || !*r) {
            const QString aviso = r.ok() ? fallo.aviso : r.error();
            (void)data::registraErrorOperacion(db, r.ok() ? fallo.codigo : r.code(), aviso, 0, 0);
            return fallaZ(aviso);
        }
    }
    // The summary records read the Z's lines inside its transaction; the exports after the
    // commit take that same reading. Their grouped lines are read on a connection of their own,
    // opened while the Z runs.
    LineasZLeidas lineas;
    ConsumosZLeidos consumos;
    if (std::any_of(o.exportaciones.begin(), o.exportaciones.end(),
            [](const ExportacionZ &x) { return x.activa && x.activa() && x.leeAgrupadas(); })) {
        ConsumosZLeidos::abreAparte(db);
        o.comprometida = [&db](const ZCerrada &c) { ConsumosZLeidos::adelanta(db, c); };
    }
    const ResultadoZ z = procesoZ(db, p, departamento, ids, ref, o);
    // A Z left in progress has its number and its lines: its report goes out as the completed
    // Z's would, and the finish step moves the rest.
    if (!z.hecha && !z.enCurso)
        return fallaZ(z.error);
    if (z.enCurso)
        aviso.enCurso(z.error);
    avisaCargosRehusados(e.avisos, rehusados);
    // Another terminal that wrote the Z's last batch runs its exports.
    if (z.ultimoTramo)
        EjecutaExportacionesZ(db, { z.z, departamento, o.fecha }, e.avisos, e.exportaciones);
    aviso.hecha();
    if (z.quedan > 0)
        e.avisos.aviso(kErrorCierre, kTituloErrorCierre);
    return {};
}

QString TituloFalloExportacion(const QString &tipo)
{
    if (tipo == u"Consumos")
        return QStringLiteral("Error de apunte en FRONT");
    if (tipo == u"Traspaso")
        return QStringLiteral("Error en el Fichero de Traspaso");
    return QStringLiteral("Error en el Traspaso ") + tipo;
}

void EjecutaExportacionesZ(
    Db &db, const ZCerrada &z, const AvisosCierre &avisos, std::span<const ExportacionZ> tabla)
{
    auto pendientes = ExportacionesZPendientes(db, z.departamento, z);
    if (!pendientes.ok()) {
        avisos.aviso(pendientes.error(), QStringLiteral("Error"));
        return;
    }
    // One run per Z and export: a part that goes out on its own (a posting) is the export's
    // to skip when done.
    struct Corrida
    {
        ZCerrada z;
        size_t indice;
    };
    std::vector<Corrida> corridas;
    for (const ExportacionPendiente &p : *pendientes) {
        const auto e = std::find_if(tabla.begin(), tabla.end(),
            [&](const ExportacionZ &x) { return p.tipo == QLatin1String(x.tipo); });
        if (e == tabla.end()) {
            qWarning().noquote() << QStringLiteral("Cierre Z: la exportación %1 de la Z %2 no "
                                                   "está en esta instalación; sigue pendiente")
                                        .arg(p.tipo)
                                        .arg(p.z.z);
            continue;
        }
        const size_t indice = size_t(e - tabla.begin());
        const bool vista = std::any_of(corridas.begin(), corridas.end(),
            [&](const Corrida &c) { return c.z.z == p.z.z && c.indice == indice; });
        if (vista)
            continue;
        Corrida c { p.z, indice };
        // A Z without lines has no business date in the history: this one's is known.
        if (!c.z.fecha.isValid() && c.z.z == z.z)
            c.z.fecha = z.fecha;
        corridas.push_back(c);
    }
    std::stable_sort(corridas.begin(), corridas.end(), [](const Corrida &a, const Corrida &b) {
        return a.z.z != b.z.z ? a.z.z < b.z.z : a.indice < b.indice;
    });
    // The exports ask the department's settings (its front-office codes, its tax) for every
    // posting and record, and write none of them: each is read once for the run.
    data::lectura::LecturasRepetidas lecturas(data::lectura::kTablasAjustes);
    ConsumosZLeidos consumos;
    LineasZLeidas lineas;
    ParametrosExportacionLeidos parametros;
    FicherosReemplazados reemplazados;
    AvisosExportacionDados dados;
    if (!corridas.empty())
        lecturas.precargaDepartamento(z.departamento);
    // The grouped lines of the first Z that reads them are read apart meanwhile (unless its
    // commit started that already), while the exports before them keep this connection; a
    // backlog of Zs is no reason for a connection each.
    const auto agrupada = std::find_if(corridas.begin(), corridas.end(),
        [&](const Corrida &c) { return tabla[c.indice].leeAgrupadas(); });
    if (agrupada != corridas.end())
        ConsumosZLeidos::adelanta(db, agrupada->z);
    for (const Corrida &c : corridas) {
        const ExportacionZ &e = tabla[c.indice];
        const QString tipo = QString::fromLatin1(e.tipo);
        const Status hecho = e.ejecuta(db, c.z);
        // The mark of an export done need not wait for the disk: lost with the machine, the
        // export runs again at the next closing and finds its files and postings out, as after a
        // kill before the mark.
        const Status marca = hecho.ok()
            ? platform::writeUnsynced(db, [&] { return MarcaExportacionZHecha(db, c.z, tipo); })
            : MarcaExportacionZFallida(db, c.z, tipo, QString(), hecho.error());
        if (!hecho.ok()) {
            qWarning().noquote() << QStringLiteral("Cierre Z: %1 de la Z %2 pendiente: %3")
                                        .arg(tipo)
                                        .arg(c.z.z)
                                        .arg(hecho.error());
            if (AvisosExportacionDados::activa()->nuevo(tipo, hecho.error()))
                avisos.aviso(hecho.error(), TituloFalloExportacion(tipo));
        }
        if (!marca.ok())
            avisos.aviso(marca.error(), QStringLiteral("Error"));
    }
}

namespace {

Status completa(Db &db, std::optional<int> departamento, const EntornoCierre &e, bool avisaFallo)
{
    auto terminadas = terminaZEnCurso(db, departamento);
    if (!terminadas.ok()) {
        if (avisaFallo)
            e.avisos.aviso(terminadas.error(), kTituloErrorCierre);
        return Status::failureOf(terminadas);
    }
    // Its exports run as after its own commit.
    for (const ZCerrada &c : *terminadas)
        EjecutaExportacionesZ(db, c, e.avisos, e.exportaciones);
    return {};
}

} // namespace

Status CompletaZEnCurso(Db &db, std::optional<int> departamento, const EntornoCierre &e)
{
    return completa(db, departamento, e, true);
}

EntornoCierre entornoFinZ()
{
    EntornoCierre entorno;
    entorno.avisos.aviso = [](const QString &mensaje, const QString &titulo) {
        common::MuestraAviso(mensaje, titulo, QStringLiteral("Falso"));
    };
    return entorno;
}

Status CompletaZAntesDeLeer(Db &db)
{
    return completa(db, std::nullopt, entornoFinZ(), false);
}

FinCierre ejecutaCierre(Db &db, const PeticionCierre &p, const EntornoCierre &e)
{
    // However many Zs the run closes, an export's refusal is told once.
    AvisosExportacionDados avisosExportacion;
    auto aviso = [&](const QString &m, const QString &t) {
        e.avisos.aviso(m, t);
        return FinCierre::Rehusado;
    };
    const int dpto = p.dptoCierre;
    auto existe = data::LeeDepartamento(dpto);
    if (!existe.ok())
        return aviso(existe.error(), QStringLiteral("Error"));
    if (existe->isEmpty())
        return aviso(QStringLiteral("Departamento %1 inexistente").arg(dpto),
            QStringLiteral("Mensaje de Error"));

    auto permisoX = data::TienePermisoX(dpto, p.camarero);
    if (!permisoX.ok())
        return aviso(permisoX.error(), QStringLiteral("Error"));
    bool permisoZ = false;
    if (p.z) {
        auto leido = data::TienePermisoZ(dpto, p.camarero);
        if (!leido.ok())
            return aviso(leido.error(), QStringLiteral("Error"));
        permisoZ = *leido;
    }
    // The day totals come first; giving up there ends the run before anything is written.
    const bool zelt = terminal::Param.lZelt != u"0";
    const bool pideTotales = zelt || terminal::Param.lPideTotalesCierre != u"0";
    if (((pideTotales && *permisoX) || (p.z && permisoZ && zelt && !*permisoX)) && e.totalesDia
        && e.totalesDia())
        return FinCierre::Rehusado;
    if (p.z) {
        if (!permisoZ)
            return aviso(QStringLiteral("No está autorizado a efectuar la Z..."), kTituloAviso);
    } else if (!*permisoX) {
        return aviso(QStringLiteral("No está autorizado a efectuar la X..."), kTituloAviso);
    }
    // The waiter closing takes the place of every other report, the summed one included.
    const bool porCamarero = p.porCamarero && terminal::Param.lCierrexCamarero != u"0";
    // The report summed over the site takes the request after the checks and the audit row.
    const bool sumado = !porCamarero
        && ((!p.z && terminal::Param.lCierreXAcumuladoTodosDptos == 1)
            || (p.z && terminal::Param.lCierreZAcumuladoTodosDptos == 1));
    if (p.z && p.todos
        && !e.avisos.pregunta(
            QStringLiteral("¿Está seguro de querer efectuar la Z de TODOS los Departamentos?"),
            QStringLiteral("TODOS")))
        return FinCierre::Rehusado;
    PeticionCierre sinCamarero = p;
    sinCamarero.porCamarero = false;
    auto filtro = sumado ? filtroTodosDptos(p) : filtroDe(sinCamarero);
    if (!filtro.ok())
        return aviso(filtro.error(), kTituloSinIdKuz);

    // A Z whose report could go nowhere ("<< Excel >>", no printer) is refused before anything
    // is written; a printer asked for later is checked once chosen.
    const bool eligeLuego
        = terminal::Param.lPideopcionImpresoraCierre != u"0" && e.avisos.eligeImpresora;
    const bool destinoPedido = p.destino == kPorPantalla || terminal::Param.lImpresoraPred == u"0";
    // The summed report's printer is its last department's, known once the lines are read.
    if (p.z && !sumado && !eligeLuego && destinoPedido && !DestinoZImprimible(p.destino))
        return aviso(TextoSinImpresora(dpto), QStringLiteral("Error de impresión"));
    // A Z left half-moved is completed before its day is read as a whole one.
    if (!CompletaZEnCurso(
            db, p.todos || sumado ? std::nullopt : std::optional<int>(p.departamento), e)
             .ok())
        return FinCierre::Detenido;
    if (p.z && terminal::Param.lGrabaInfoCierre != 0) {
        const Status st = GrabaTotalDia(db, dpto, p.caixa, p.calaix);
        if (!st.ok())
            e.avisos.aviso(st.error(), QStringLiteral("Error"));
    }
    {
        const Status st = data::RegistraOperacion(db, p.camarero, p.todos ? dpto : p.departamento,
            p.z ? QStringLiteral("REPORT Z") : QStringLiteral("REPORT X"), QStringLiteral("0"), 0,
            0, 0, 0, QString());
        if (!st.ok())
            e.avisos.aviso(st.error(), QStringLiteral("Error"));
    }
    if (p.z && terminal::Param.lCierreNoMesasAbiertas != u"0") {
        // The summed Z checks every department it closes.
        auto abiertas = sumado ? HayMesasAbiertasFiltro(db, *filtro) : HayMesasAbiertas(db, dpto);
        if (!abiertas.ok() || *abiertas) {
            e.avisos.aviso(abiertas.ok()
                    ? QStringLiteral("No se ha realizado el Cierre porque quedan mesas abiertas.")
                    : abiertas.error(),
                QStringLiteral("Revise los Mesas Abiertas"));
            return FinCierre::Detenido;
        }
    }
    if (porCamarero)
        return ListadoCierreCamarero(db, p, e);

    if (sumado)
        return p.z ? ListadoZTodosDptos(db, p, e) : ListadoXTodosDptos(db, p, e);

    const bool sinAlbaranes = terminal::Param.lNoSumarAlbaranCierre != u"0" && !p.todos
        && terminal::Param.lCierrexIDKUZ == u"0";
    // The department's documents per form are counted apart while its lines are read.
    TiquetsFormasAdelantados formas;
    if (!p.todos)
        TiquetsFormasAdelantados::adelanta(db, p, p.departamento);
    auto lineas = seleccionaLineas(db, *filtro, sinAlbaranes);
    if (!lineas.ok()) {
        e.avisos.aviso(lineas.error(), QStringLiteral("Error"));
        return FinCierre::Detenido;
    }
    Ejecucion ejecucion(db, p, e);
    if (lineas->empty()) {
        // The closing department is still reported, with zero totals.
        auto datos = leeDatosDpto(db, p.todos ? dpto : p.departamento);
        if (!datos.ok()) {
            e.avisos.aviso(datos.error(), QStringLiteral("Error"));
            return FinCierre::Detenido;
        }
        TotalesCierre t;
        IniciaTotalesCierre(t, *datos);
        ejecucion.ultimo = datos->departamento;
        ejecucion.informa(*datos, t, {});
        if (!ejecucion.rehusada)
            e.avisos.aviso(QStringLiteral("Ya se ha efectuado el proceso Z..."),
                QStringLiteral("No hay nada que listar"));
        return FinCierre::Hecho;
    }
    ejecucion.ultimo = lineas->back().departamento;
    RecorridoCierre r = recorridoCierre();
    r.cobros.cargaFront = p.z && terminal::Param.lCheckFront == u"1";
    r.datos = [&](int d) { return leeDatosDpto(db, d); };
    const int total = int(lineas->size());
    r.leida = avanceLectura(e.progreso, total);
    r.fin = [&](const DatosDpto &d, const TotalesCierre &t,
                const std::vector<const LineaCierre *> &leidas) {
        std::vector<qint64> ids;
        ids.reserve(leidas.size());
        for (const LineaCierre *l : leidas)
            ids.push_back(l->id);
        // A department that fails is told; the next one is still closed.
        ejecucion.informa(d, t, ids);
        return Status();
    };
    const Status st = recorreLineas(*lineas, r);
    if (!st.ok())
        e.avisos.aviso(st.error(), QStringLiteral("Error"));
    return FinCierre::Hecho;
}

} // namespace kuz::closing
