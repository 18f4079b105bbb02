#include "handheld/ComandaRemota.h"

#include "common/Traduce.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/Lectura.h"
#include "data/lookups/Personal.h"
#include "data/lookups/Productos.h"
#include "data/mesas/Mesas.h"
#include "data/tira/ReclamaLineas.h"
#include "handheld/LogPDA.h"
#include "platform/core/Clock.h"
#include "platform/db/RelaxedTransaction.h"
#include "printing/ColaComandas.h"
#include "printing/EnvioImpresora.h"
#include "printing/ImpresorasDpto.h"
#include "printing/ProgramasExternos.h"
#include "printing/cocina/AjustesCocina.h"
#include "printing/cocina/EnvioCocina.h"
#include "printing/cocina/ImprimeCocina.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>
#include <QSqlRecord>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace kuz::handheld {

using platform::Result;
using namespace printing;

namespace {

const QString kDocumento = QStringLiteral("Orbanza");

QString dispositivo(const QString &cadena)
{
    return cadena.isEmpty() ? QString() : DispositivoImpresora(cadena);
}

} // namespace

namespace {

// What an order reads before its transaction.
struct DatosRemota
{
    CabeceraRemota cabecera;
    CocinaDpto dpto;
    QString todoPorMesa; // destination 8's printer when the table range names another
    bool porMesa = false;
};

Result<DatosRemota> leeDatos(const CabeceraPDA &c)
{
    DatosRemota d;
    CabeceraRemota &cab = d.cabecera;
    const auto nombre = data::DescripcionDepartamento(c.departamento);
    if (!nombre.ok())
        return Result<DatosRemota>::failureOf(nombre);
    const auto porPersona = data::PreguntaPosicionPlatoDpto(c.departamento);
    if (!porPersona.ok())
        return Result<DatosRemota>::failureOf(porPersona);
    const auto dpto = LeeCocinaDpto(c.departamento);
    if (!dpto.ok())
        return Result<DatosRemota>::failureOf(dpto);
    const auto septima = DevuelveImpresoraDpto(c.departamento, 7);
    if (!septima.ok())
        return Result<DatosRemota>::failureOf(septima);
    const auto blancos = LineasBlancoComanda();
    if (!blancos.ok())
        return Result<DatosRemota>::failureOf(blancos);
    d.dpto = *dpto;
    cab.departamento = *nombre;
    cab.porPersona = *porPersona;
    cab.resaltar = dpto->resaltar;
    cab.lineasBlanco = *blancos;
    cab.muestraCliente = terminal::Param.lVisualizaClienteComanda != 0;
    cab.atributoGrande = terminal::Param.lTamañoAtributoGrande != 0;
    QString orden = cab.textoOrden;
    cab.textoOrdenTraducido = common::Traduce(orden, terminal::lIdiomaActual);
    // Destinations 1 and 2 both print on Impresora2.
    cab.dispositivos[0] = dispositivo(dpto->impresoras[0]);
    for (int k = 0; k < 5; ++k)
        cab.dispositivos[size_t(1 + k)] = dispositivo(dpto->impresoras[size_t(k)]);
    cab.dispositivos[6] = dispositivo(*septima);
    for (int k = 0; k < 3; ++k)
        cab.dispositivos[size_t(7 + k)] = dispositivo(dpto->todo[size_t(k)]);

    d.porMesa = terminal::activo(terminal::Param.lRestPelmok);
    d.todoPorMesa = cab.dispositivos[7];
    if (d.porMesa) {
        if (const int slot = SlotTodoPorMesa(c.mesa); slot >= 0) {
            const auto cadena = DevuelveImpresoraDpto(c.departamento, 10 + slot);
            if (!cadena.ok())
                return Result<DatosRemota>::failureOf(cadena);
            d.todoPorMesa = dispositivo(*cadena);
        }
    }

    // A waiter's name that cannot be read leaves the head's line empty, not the kitchen
    // without its order.
    const auto camarero = data::NombreCamarero(QString::number(c.camarero), c.departamento);
    if (!camarero.ok())
        qWarning("Comanda de cocina: %s", qPrintable(camarero.error()));
    cab.camarero = camarero.valueOr(QString());
    cab.mesa = c.mesa;
    cab.comensales = c.comensales;
    cab.momento = platform::Clock::now();
    return d;
}

const QString kColumnas = QStringLiteral(
    "SELECT ID, Secuencia, ImprimeCocina, EnviaPredCocina, lImpreso, EsMensaje, IdCategoria, "
    "Codigo, \"Desc\", Desc2, Atributo, Nombre, Persona, Unidades, Orden, Impresora1, "
    "Impresora2, Impresora3, Impresora4, Impresora5, Impresora6, Impresora7, ID_Origen FROM ");

std::optional<bool> logico(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toInt() != 0;
}

Result<std::vector<LineaRemota>> leeLineas(platform::Db &db, const CabeceraPDA &c, bool agrupa)
{
    const QString sql = kColumnas
        + (agrupa ? QStringLiteral("cTiraAbiertaAgrupado WHERE Departamento = ? AND Mesa = ? "
                                   "ORDER BY Orden, Secuencia")
                  : QStringLiteral("cTiraAbierta WHERE Departamento = ? AND Mesa = ? "
                                   "ORDER BY Orden, Secuencia"));
    const auto filas = db.query(sql, { c.departamento, c.mesa });
    if (!filas.ok())
        return Result<std::vector<LineaRemota>>::failureOf(filas);
    std::vector<LineaRemota> out;
    std::vector<bool> sinProducto;
    out.reserve(size_t(filas->size()));
    for (const QSqlRecord &r : *filas) {
        LineaRemota l;
        l.id = r.value(0).toLongLong();
        l.secuencia = r.value(1).toInt();
        l.imprimeCocina = r.value(2).toInt() != 0;
        l.enviaPredCocina = r.value(3).toInt() != 0;
        l.impreso = logico(r.value(4));
        l.esMensaje = logico(r.value(5));
        const int categoria = r.value(6).toInt();
        const int codigo = r.value(7).toInt();
        if (!r.value(8).isNull())
            l.desc = r.value(8).toString();
        l.texto = r.value(9).toString();
        l.textoCocina = l.texto;
        l.atributo = r.value(10).toString();
        l.nombre = r.value(11).toString();
        l.persona = r.value(12).toString();
        l.unidades = r.value(13).toDouble();
        l.orden = r.value(14).toInt();
        for (int i = 0; i < 7; ++i)
            l.impresoras[size_t(i)] = dispositivo(r.value(15 + i).toString());
        l.idOrigen = r.value(22).toLongLong();
        sinProducto.push_back(r.value(2).isNull() && categoria == 0 && codigo == 0);
        if (l.imprimeCocina && l.sinEnviar()) {
            if (terminal::activo(terminal::Param.lImprimeComandaIdiomas)
                && (!l.desc || l.desc->isEmpty())) {
                const auto t = data::DescripcionProductoIdioma(categoria, codigo);
                if (!t.ok())
                    return Result<std::vector<LineaRemota>>::failureOf(t);
                l.textoCocina = *t;
            }
            if (l.esMensaje.value_or(false)) {
                const auto menu = data::EsProductoPlatoMenu(codigo, categoria);
                if (!menu.ok())
                    return Result<std::vector<LineaRemota>>::failureOf(menu);
                l.platoMenu = *menu;
            }
        }
        out.push_back(std::move(l));
    }
    RutaDelPlato(out, sinProducto);
    return out;
}

// Every unsent line read is claimed by this order, a grouped row as its group (its units those
// of the rows it won): what another terminal's send claimed first is left to that send.
platform::Status reclama(
    platform::Db &db, const CabeceraPDA &c, bool agrupa, std::vector<LineaRemota> &lineas)
{
    if (!agrupa) {
        return data::ReclamaFilas(
            db, lineas, [](const LineaRemota &l) { return l.sinEnviar(); },
            [](LineaRemota &l, bool ganada) { l.propia = ganada; });
    }
    for (LineaRemota &l : lineas) {
        if (!l.sinEnviar())
            continue;
        const auto grupo = data::ReclamaGrupo(db, c.departamento, c.mesa, l.id);
        if (!grupo.ok())
            return platform::Status::failureOf(grupo);
        l.propia = grupo->ganado();
        if (l.propia)
            l.unidades = grupo->unidades;
    }
    return {};
}

struct Envio
{
    int destino = 0;
    QString impresora;
    int copias = 1;
    QString ruta;
};

struct ComandaPreparadaRemota
{
    ComandaCompuesta comanda;
    // Each destination's counted lines once the once-per-printer rule took its share: a
    // destination goes when its count is above 0.
    std::array<int, kDestinosComanda> lineas {};
    std::vector<Envio> envios; // in the order they go out
};

// Destination 8, then 9 and 10, then the default printer and the department's printers.
constexpr int kOrdenEnvio[kDestinosComanda] = { 8, 9, 10, 1, 2, 3, 4, 5, 6, 7 };

// The printer destination `n` (1 to 10) prints on, "" when it prints nowhere.
QString impresoraDestino(const DatosRemota &d, int n)
{
    // The second and third all-items tickets repeat the first on a ranged site, and without
    // highlighting they only carry the messages: they print with highlighting alone.
    if ((n == 9 || n == 10) && (!d.cabecera.resaltar || d.porMesa))
        return {};
    return n == 8 ? d.todoPorMesa : d.cabecera.dispositivos[size_t(n - 1)];
}

std::vector<Envio> envios(const DatosRemota &d, const ComandaPreparadaRemota &p)
{
    std::vector<Envio> out;
    for (int n : kOrdenEnvio) {
        if (p.lineas[size_t(n - 1)] <= 0)
            continue;
        const QString impresora = impresoraDestino(d, n);
        if (impresora.isEmpty())
            continue;
        // Destination 7 and the all-items tickets take the department's general count.
        const int copias = n >= 2 && n <= 6 ? d.dpto.copias[size_t(n - 1)] : d.dpto.copias[0];
        out.push_back({ n, impresora, std::max(1, copias),
            QDir::temp().filePath(QStringLiteral("KUZ-comanda-")
                + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".tmp")) });
    }
    return out;
}

// A dish goes once to each printer, by the kitchen's rule (RepetidasPorImpresora) over the ten
// destinations in their order: a destination that lost rows is composed again without them.
void unaVezPorImpresora(
    const DatosRemota &d, const std::vector<LineaRemota> &lineas, ComandaPreparadaRemota &p)
{
    ComandaCompuesta &comanda = p.comanda;
    std::array<QString, kDestinosComanda> impresoras;
    for (int n = 1; n <= kDestinosComanda; ++n) {
        impresoras[size_t(n - 1)] = impresoraDestino(d, n);
        p.lineas[size_t(n - 1)] = comanda.contador(n);
    }
    const auto fuera = RepetidasPorImpresora(impresoras, comanda.renglones, p.lineas);
    for (size_t k = 0; k < fuera.size(); ++k) {
        if (fuera[k].isEmpty() || p.lineas[k] <= 0)
            continue;
        std::vector<LineaRemota> resto = lineas;
        for (LineaRemota &l : resto)
            if (fuera[k].contains(l.id))
                l.propia = false;
        const ComandaCompuesta sin = ComponeComandaRemota(d.cabecera, resto);
        comanda.tickets[k] = sin.tickets[k];
        p.lineas[k] = sin.contador(int(k) + 1);
    }
}

Result<ComandaPreparadaRemota> prepara(platform::Db &db, const CabeceraPDA &c, const DatosRemota &d)
{
    const bool agrupa = terminal::activo(terminal::Param.lAgrupaComandaCocina);
    // The claim and the queued tickets by the kitchen's rule: lost with the machine, the lines
    // print again at the next send.
    platform::RelaxedTransaction t(db);
    if (!t.active())
        return Result<ComandaPreparadaRemota>::failure(t.error());
    auto lineas = leeLineas(db, c, agrupa);
    if (!lineas.ok())
        return Result<ComandaPreparadaRemota>::failureOf(lineas);
    if (const auto st = reclama(db, c, agrupa, lineas.value()); !st.ok())
        return Result<ComandaPreparadaRemota>::failure(st.error());
    ComandaPreparadaRemota p;
    p.comanda = ComponeComandaRemota(d.cabecera, lineas.value());
    unaVezPorImpresora(d, *lineas, p);
    p.envios = envios(d, p);
    // The queue row holds the ticket's bytes: the print file is only its key.
    for (const Envio &e : p.envios) {
        const auto r = EncolaComanda(db, e.impresora, kDocumento, e.ruta, e.copias,
            p.comanda.tickets[size_t(e.destino - 1)]);
        if (!r.ok())
            return Result<ComandaPreparadaRemota>::failureOf(r);
    }
    if (const auto st = t.commit(); !st.ok())
        return Result<ComandaPreparadaRemota>::failure(st.error());
    return p;
}

void liberaMesa(const CabeceraPDA &c)
{
    if (terminal::Param.lBloqueoMesasAbiertas == 0)
        return;
    // Only this terminal's own hold: another terminal may be serving the table right now.
    if (const auto st = data::LiberaMesaPropia(c.departamento, c.mesa, terminal::cIDKuz); !st.ok())
        qWarning("No se pudo liberar la mesa %s: %s", qPrintable(c.mesa), qPrintable(st.error()));
}

// Test mode: a kept copy of the tickets of destinations 2 to 6, 8, 9 and 1 with lines, shown in
// the editor (the second all-items ticket only when it prints); the sent tickets go with their
// print.
void muestraPrueba(const ComandaPreparadaRemota &p)
{
    const ComandaCompuesta &comanda = p.comanda;
    for (int n : { 2, 3, 4, 5, 6, 8, 9, 1 }) {
        if (p.lineas[size_t(n - 1)] <= 0)
            continue;
        if (n == 9 && std::none_of(p.envios.begin(), p.envios.end(), [](const Envio &e) {
                return e.destino == 9;
            }))
            continue;
        const QString copia = QDir::temp().filePath(QStringLiteral("KUZ-pda-")
            + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".txt"));
        QFile f(copia);
        const QByteArray &bytes = comanda.tickets[size_t(n - 1)];
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly) && f.write(bytes) == bytes.size()
            && f.flush()) {
            f.close();
            AbreEnEditor(copia);
        }
    }
}

bool pitido(int n, const CocinaDpto &dpto)
{
    if (!terminal::activo(terminal::Param.lPitidoComandas) || n >= 8)
        return false;
    if (n == 1 || n == 7)
        return true;
    // Destination 6 sounds by the sixth flag, not the fifth.
    return dpto.pitidos[size_t(n == 6 ? 5 : n - 2)];
}

} // namespace

RespuestaPDA ComandaRemota(const CabeceraPDA &c)
{
    // The department's settings, its printers' and the site's are read once for the command.
    data::lectura::LecturasRepetidas lecturas(data::lectura::kTablasAjustesImpresion);
    lecturas.precargaDepartamento(c.departamento);
    EscribeLogPDA(QStringLiteral("%1|%2|%3|%4|    HORA: ")
                      .arg(c.camarero)
                      .arg(c.departamento)
                      .arg(c.mesa)
                      .arg(c.comensales)
        + HoraLogPDA());
    RespuestaPDA out;
    // No box here: it would hold this and every other handheld until someone at the terminal
    // closed it. What a printer refuses goes to the status bar and the log, and stays queued.
    QStringList avisos;
    const AvisoComandas anota = [&avisos](const QString &texto) {
        if (!avisos.contains(texto))
            avisos << texto;
    };
    const auto responde = [&](bool ok, const QString &registro) {
        liberaMesa(c);
        out.ok = ok;
        out.registro = avisos.isEmpty()
            ? registro
            : registro + QStringLiteral(" - ") + avisos.join(QStringLiteral("; "));
        if (!avisos.isEmpty())
            out.estado = avisos.join(QStringLiteral("; "));
        return out;
    };
    // Tickets a printer refused before go first, as before every kitchen send.
    ReintentaComandas(anota);

    if (!terminal::activo(terminal::Param.lMulbre))
        return responde(true, QStringLiteral("ENVIADO: OK"));

    const auto datos = leeDatos(c);
    const auto p = datos.ok() ? prepara(terminal::ConexionBD(), c, *datos)
                              : Result<ComandaPreparadaRemota>::failureOf(datos);
    if (!p.ok())
        return responde(false, QStringLiteral("NO ENVIADO: ") + p.error());
    EscribeLogPDA(p->comanda.contadores);
    if (terminal::Param.lTest == QLatin1String("1"))
        muestraPrueba(*p);

    // Every ticket was queued with the lines it claims (prepara): one a printer does not take
    // waits in the queue for the next send, and the order is answered as taken.
    for (const Envio &e : p->envios) {
        QString impresora = e.impresora;
        if (pitido(e.destino, datos->dpto))
            EnviaPitidoImpresora(impresora);
        EnviaComandaImpresora(e.impresora, kDocumento, e.ruta, e.copias, {}, anota);
    }
    return responde(true, QStringLiteral("ENVIADO: OK"));
}

} // namespace kuz::handheld
