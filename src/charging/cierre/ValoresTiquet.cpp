#include "charging/cierre/ValoresTiquet.h"

#include "charging/DesgloseCobro.h"
#include "charging/cierre/ApuntesFront.h"
#include "charging/cierre/LineasStaged.h"

#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Ofertas.h"
#include "data/lookups/Productos.h"
#include "hotel/EnlaceHotel.h"
#include "platform/core/Fraccion.h"
#include "terminal/Globals.h"
#include "terminal/RutasHotel.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>

#include <algorithm>
#include <optional>
#include <vector>

namespace kuz::charging {

using charging::FuenteLineas;
using platform::Db;
using platform::Importe;
using platform::Result;
using platform::Status;

namespace {

using Q = platform::Fraccion;

Q q(Importe i)
{
    return Q(i);
}
Q q(double v)
{
    return Q::deReal(v);
}
const Q kCien(qint64(100));
const Q kUno(qint64(1));

Importe r2(Q a)
{
    return a.redondea(2);
}
Importe r4(Q a)
{
    return a.redondea(4);
}

Importe costeLineas(const std::vector<data::LineaCobro> &lineas)
{
    Q suma;
    for (const data::LineaCobro &l : lineas)
        suma = suma
            + (l.precioLibre ? q(r2(q(l.importe) * q(l.unidades)))
                             : q(l.precioCoste) * q(l.unidades));
    return r4(suma);
}

// The VAT figure as the gross factor: prices with VAT divide by it, net prices multiply.
Q factorBruto(double f)
{
    return f > 1 ? q(f) : kUno + q(f);
}

// S less p per cent and then the club amount `club` (net), worked on the net amount to cents
// and back once.
Importe descuenta(Importe s, Importe p, Q g, Importe club = {})
{
    const Importe n = r2(q(s) / g);
    return r2(q(charging::NetoDescontado(n, p, club)) * g);
}

bool esEntera(double fr)
{
    return fr == 1.0;
}

// The discount kind kept on the table overrides the dialog's: before anything is worked out
// under its percentages, the lines' charged amounts first.
void tipoDeLaMesa(data::DesgloseCobro &d, const data::LineaStaged &primera)
{
    if (primera.codDescuento == 0)
        return;
    d.TipoDtoPersonal = primera.codDescuento;
    d.TipoCodSegmento = primera.segmentoDto;
    if (!primera.dtoComida.isZero())
        d.pctComida = primera.dtoComida;
    if (!primera.dtoBebida.isZero())
        d.pctBebida = primera.dtoBebida;
}

// ---- Ticket-level values ----

std::optional<data::RespuestaGancho> valoresTiquet(
    data::CierreEnCurso &c, const std::vector<data::LineaStaged> &lineas, int tipoFila0)
{
    const int dpto = c.ctx.departamento;
    data::DesgloseCobro &d = c.desglose;

    auto ivaInc = data::EnviaFrontIvaIncDpto(dpto);
    if (!ivaInc.ok())
        return data::falloGancho(ivaInc);
    c.enviaFrontIvaInc = *ivaInc;

    // Printed by the caller after the commit, with the number the ticket kept.
    auto oferta = data::OfertaActivaDpto(dpto);
    if (!oferta.ok())
        return data::falloGancho(oferta);
    c.ofertaBono = *oferta;

    const data::LineaStaged &primera = lineas.front();
    c.comensalesCargo = primera.comensales;
    c.importeTips = d.tips;
    c.camareroTicket = primera.camarero;

    LineasLeidas fuente(lineas);
    using charging::Parte;
    using charging::Valoracion;
    auto partes = [&](Valoracion v) -> std::optional<data::RespuestaGancho> {
        Importe *destino[] = { &c.importeComida, &c.importeBebida, &c.importeOtros };
        const Parte parte[] = { Parte::Comida, Parte::Bebida, Parte::Otros };
        for (int i = 0; i < 3; ++i) {
            auto r = charging::ParteMesa(d, c.ctx, fuente, parte[i], v);
            if (!r.ok())
                return data::falloGancho(r);
            *destino[i] = *r;
        }
        return std::nullopt;
    };

    // The club amount charged comes off the food and the drink it was taken from, after the
    // percentage, as the total took it.
    auto club = charging::PartesDtoClub(d, c.ctx, fuente);
    if (!club.ok())
        return data::falloGancho(club);
    const Q g = factorBruto(c.factorIva);
    if (c.enviaFrontIvaInc) {
        if (auto f = partes(Valoracion::Total))
            return f;
        if (d.dto > Importe() || !club->comida.isZero())
            c.importeComida = descuenta(c.importeComida, d.dto, g, club->comida);
        if (d.dto > Importe() || !club->bebida.isZero())
            c.importeBebida = descuenta(c.importeBebida, d.dto, g, club->bebida);
        if (d.dto > Importe())
            c.importeOtros = descuenta(c.importeOtros, d.dto, g);
    } else {
        if (auto f = partes(Valoracion::Base))
            return f;
        c.importeComida -= club->comida;
        c.importeBebida -= club->bebida;
    }

    if (tipoFila0 == data::Invitacion && terminal::Param.lInviCoste != QLatin1String("0")) {
        if (auto f = partes(Valoracion::Coste))
            return f;
        std::vector<data::LineaCobro> cobro;
        cobro.reserve(lineas.size());
        for (const data::LineaStaged &l : lineas)
            cobro.push_back(l.cobro);
        c.costeMesa = costeLineas(cobro);
    }
    return std::nullopt;
}

// ---- Line discounts ----

// The discounted value of a line under a discount kind alone: the whole line's amount after its
// food or drink percentage.
platform::Result<Importe> valorDescuento(
    const data::LineaCobro &l, const data::DesgloseCobro &d, double f)
{
    const bool conIva = f > 1;
    auto comida = data::FraccionDeParte(data::ParteProducto::Comida, l.tipo, l.porComida);
    if (!comida.ok())
        return platform::Result<Importe>::failureOf(comida);
    Importe p;
    if (esEntera(*comida)) {
        p = d.pctComida;
    } else {
        auto bebida = data::FraccionDeParte(data::ParteProducto::Bebida, l.tipo, l.porBebida);
        if (!bebida.ok())
            return platform::Result<Importe>::failureOf(bebida);
        if (!esEntera(*bebida))
            return Importe();
        p = d.pctBebida;
    }
    if (p.isZero())
        return Importe();
    const Q linea = q(l.importe) * q(l.unidades);
    Importe v = r4(conIva ? linea / q(f) : linea);
    v = r4((kCien - q(p)) * q(v) / kCien);
    return conIva ? r2(q(v) * q(f)) : v.redondea(2);
}

// A percentage or a club amount: each line's amount after its share of the ticket's discounts,
// so that the lines add up to what was charged and each kind to what the postings took off it.
// Nothing for any other ticket.
platform::Result<std::optional<std::vector<Importe>>> lineasCobradas(
    const data::CierreEnCurso &c, const std::vector<data::LineaStaged> &lineas)
{
    using R = platform::Result<std::optional<std::vector<Importe>>>;
    const data::DesgloseCobro &d = c.desglose;
    if (!(d.dto > Importe()) && d.dtoClub.isZero())
        return std::optional<std::vector<Importe>>();
    std::vector<data::LineaCobro> cobro;
    for (const data::LineaStaged &l : lineas)
        cobro.push_back(l.cobro);
    // The club amount off the kinds the postings take it off.
    LineasLeidas fuente(lineas);
    auto partes = charging::PartesDtoClub(d, c.ctx, fuente);
    if (!partes.ok())
        return R::failureOf(partes);
    auto v = charging::LineasDescontadas(cobro, d.dto, *partes, c.ctx.departamento);
    if (!v.ok())
        return R::failureOf(v);
    return std::optional(std::move(*v));
}

std::optional<data::RespuestaGancho> descuentosLinea(
    data::CierreEnCurso &c, const std::vector<data::LineaStaged> &lineas)
{
    const data::DesgloseCobro &d = c.desglose;
    if (!(d.dto > Importe()) && d.dtoClub.isZero() && d.TipoDtoPersonal == 0)
        return std::nullopt;
    // One statement for the whole table: the kind is the ticket's, the value each line's.
    QString casos;
    QString ids;
    QVariantList valores { d.TipoCodSegmento, d.TipoDtoPersonal };
    QVariantList claves;
    // What LineasCobradas put on the lines, which the fiscal steps declared.
    const bool cobradas = lineas.front().cobro.cobrado.has_value();
    for (const data::LineaStaged &l : lineas) {
        auto v = l.cobro.cobrado ? platform::Result<Importe>(*l.cobro.cobrado)
                                 : valorDescuento(l.cobro, d, c.factorIva);
        if (!v.ok())
            return data::falloGancho(v);
        casos += QStringLiteral(" WHEN ? THEN CAST(? AS NUMERIC(19,4))");
        ids += ids.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
        valores << l.id << v->toVariant();
        claves << l.id;
    }
    valores << claves;
    // The mark tells the charged amounts from a discount kind's own value a line, which the
    // lines charged before it hold.
    valores.insert(2, cobradas ? QVariant(1) : QVariant(QMetaType::fromType<int>()));
    auto r = c.db.exec(QStringLiteral("UPDATE TiraTemp SET SegmentoDto = ?, fk_CodDescuento = ?, "
                                      "DtoLineaCobrado = ?, DtoLinea = CASE ID%1 END WHERE ID IN "
                                      "(%2)")
                           .arg(casos, ids),
        valores);
    if (!r.ok())
        return data::falloGancho(r);
    return std::nullopt;
}

// ---- Lines posted on their own ----

// A posting of a line that reached the hotel in a close that was rolled back: the log row,
// by which a later close of the table counts an identical posting as made.
struct YaEntregado
{
    QVariant id;
    int dpto = 0;
    int formaPago = 0;
    QString habitacion;
    Importe importe;
    int entregado = 1; // 2: its delivery is unknown
    bool usado = false;
};

platform::Result<std::vector<YaEntregado>> leeEntregados(Db &db, const QString &mesa)
{
    using R = platform::Result<std::vector<YaEntregado>>;
    auto filas = db.query(QStringLiteral("SELECT ID, Dpto, ID_FORMAPAGO, Hab, Precio, Entregado "
                                         "FROM OperacionesCargosFront WHERE Entregado > 0 AND "
                                         "Mesa = ? AND FilaPago = -1 ORDER BY Entregado, ID"),
        { mesa });
    if (!filas.ok())
        return R::failureOf(filas);
    std::vector<YaEntregado> out;
    for (const QSqlRecord &r : *filas) {
        auto importe = Importe::fromVariant(r.value(4), Importe());
        if (!importe.ok())
            return R::failureOf(importe);
        out.push_back({ r.value(0), r.value(1).toInt(), r.value(2).toInt(), r.value(3).toString(),
            *importe, r.value(5).toInt() });
    }
    return out;
}

std::optional<data::RespuestaGancho> cargosLinea(
    data::CierreEnCurso &c, const std::vector<data::LineaStaged> &lineas, int tipoFila0)
{
    data::DesgloseCobro &d = c.desglose;
    if (d.total.isZero() || terminal::Param.lAgrupaLinea == QLatin1String("0"))
        return std::nullopt;
    bool hayAgrupadas = false;
    for (const data::LineaStaged &l : lineas)
        hayAgrupadas = hayAgrupadas
            || (l.agrupado && !l.tipoCargo.isEmpty() && l.tipoCargo != QLatin1String("B"));
    if (!hayAgrupadas)
        return std::nullopt;

    const int dpto = c.ctx.departamento;
    const data::FilaCobro &fila0 = d.filas[0];
    bool esCodigo = false;
    const int metodo = fila0.codigo.toInt(&esCodigo);
    auto noActu = data::NoActuFrontFormaPago(esCodigo ? metodo : 0, dpto);
    if (!noActu.ok())
        return data::falloGancho(noActu);
    const bool esInvitacion = tipoFila0 == data::Invitacion;
    QString habitacion, nombre, invitado;
    if (tipoFila0 == data::Habitacion || esInvitacion) {
        habitacion = fila0.habitacion;
        // The invitation entry carries its kind as its fifth character; the row's name is the
        // invited person.
        nombre = fila0.nombre;
        if (esInvitacion) {
            nombre = QString(habitacion.size() > 4 ? habitacion.at(4) : QChar(u' '));
            invitado = fila0.nombre;
        }
    } else if (!*noActu) {
        auto codigo = data::CodigoFrontFormaPago(dpto, metodo);
        if (!codigo.ok())
            return data::falloGancho(codigo);
        habitacion = *codigo;
    }
    std::vector<YaEntregado> entregados;
    if (!*noActu) {
        auto e = leeEntregados(c.db, c.ctx.mesa);
        if (!e.ok())
            return data::falloGancho(e);
        entregados = std::move(*e);
    }

    const double f = c.factorIva;
    const Importe pct = d.dto;
    int filasPagadas = 0;
    bool filaConTips = false;
    for (const data::FilaCobro &fila : d.filas)
        if (!fila.valor().isZero()) {
            ++filasPagadas;
            filaConTips = filaConTips || fila.tips;
        }
    const bool unidadesPax = terminal::Param.lCargaUnidadesPax != 0;
    const int documento
        = c.estado.nAlbaranActual != 0 ? c.estado.nAlbaranActual : c.estado.nTiquetActual;

    bool visto = false;
    for (const data::LineaStaged &ls : lineas) {
        const data::LineaCobro &l = ls.cobro;
        if (ls.tipoCargo.isEmpty() || ls.tipoCargo == QLatin1String("B"))
            continue;
        if (!ls.agrupado) {
            visto = true;
            continue;
        }
        // Price, units, amount and covers.
        hotel::CargoLineaFront cargo;
        Importe importeLinea;
        cargo.unidades = l.unidades;
        cargo.precio = PrecioLineaFront(l.importe, f, c.enviaFrontIvaInc);
        if (f > 1) {
            if (c.enviaFrontIvaInc) {
                if (pct > Importe()) {
                    Importe p = r2(q(l.importe) / q(f));
                    p = r2((kCien - q(pct)) * q(p) / kCien);
                    cargo.precio = r2(q(p) * q(f));
                }
                importeLinea = r4(q(cargo.precio) * q(l.unidades));
            } else {
                importeLinea = r4(q(l.importe) * q(l.unidades));
            }
            cargo.comensales = unidadesPax ? int(l.unidades) : (visto ? 0 : ls.comensales);
        } else {
            cargo.comensales = 0;
            importeLinea = r4(q(cargo.precio) * q(l.unidades));
        }
        // Food, drink and other: for one unit, or for the whole line when posted with VAT
        // outside the SQL channel.
        const bool porLinea = c.enviaFrontIvaInc && !terminal::RutasHotelEnCurso().conexionFrontSQL;
        const Q base = porLinea ? q(cargo.precio) * q(l.unidades) : q(cargo.precio);
        const data::ParteProducto partes[] = { data::ParteProducto::Comida,
            data::ParteProducto::Bebida, data::ParteProducto::Otros };
        const QVariant *por[] = { &l.porComida, &l.porBebida, &l.porOtros };
        Importe *destino[] = { &cargo.comida, &cargo.bebida, &cargo.otros };
        for (int i = 0; i < 3; ++i) {
            auto fr = data::FraccionDeParte(partes[i], l.tipo, *por[i]);
            if (!fr.ok())
                return data::falloGancho(fr);
            *destino[i] = r2(base * q(*fr));
        }
        // The tips go with the first posted line, when a paid row carries them.
        if (!c.tipsEnLinea && filaConTips) {
            cargo.tips = c.importeTips;
            c.tipsEnLinea = true;
        }
        cargo.dptoCargo = dpto;
        if (terminal::Param.lTraspasoFra != QLatin1String("0") && ls.dptoDestino != 0)
            cargo.dptoCargo = ls.dptoDestino;
        cargo.turno = c.ctx.turno;
        cargo.documento = documento;
        cargo.habitacion = habitacion;
        cargo.nombre = nombre;
        cargo.dpto = dpto;
        cargo.formaPago = metodo;
        cargo.dptoVista = c.ctx.departamento;
        cargo.camareroVista = c.ctx.camarero;
        cargo.mesa = c.ctx.mesa;
        cargo.produccion = c.ctx.produccion;
        if (esInvitacion)
            cargo.invitado = invitado;
        else
            cargo.ivaIncluido = c.enviaFrontIvaInc;

        if (!*noActu) {
            const hotel::CargoFront comoCargo = hotel::CargoDeLinea(
                cargo, cargo.invitado.isEmpty() ? cargo.nombre : cargo.invitado);
            // Already delivered by a close that was then rolled back: counted as made.
            auto hecho
                = std::find_if(entregados.begin(), entregados.end(), [&](const YaEntregado &e) {
                      return !e.usado && e.dpto == comoCargo.dpto
                          && e.formaPago == comoCargo.formaPago
                          && e.habitacion == comoCargo.habitacion && e.importe == comoCargo.importe;
                  });
            bool yaHecho = false;
            if (hecho != entregados.end()) {
                hecho->usado = true;
                // This close owns it from now on, under its own number; one nobody confirmed
                // only when the front office holds it.
                hotel::CargoFront propio = comoCargo;
                propio.documento = documento;
                auto r = hotel::AsumeApunteEntregadoFila(c.db, propio, hecho->id, hecho->entregado);
                if (!r.ok())
                    return data::falloGancho(r);
                yaHecho = *r;
            }
            if (!yaHecho) {
                const auto enviado = enviaAnotado(c, comoCargo, -1, [&] {
                    return esInvitacion ? hotel::CargaInvitacionFront2(c.db, cargo)
                                        : hotel::CargaFrontMesa(c.db, cargo);
                });
                if (!enviado.ok())
                    return data::falloGancho(enviado);
                const hotel::ResultadoApunte &r = *enviado;
                if (!r.ok()) {
                    data::RespuestaGancho g;
                    g.tipo = data::RespuestaGancho::Rehusado;
                    g.aviso = { r.aviso.isEmpty() ? hotel::kAvisoApunteFront : r.aviso,
                        r.titulo.isEmpty() ? hotel::kTituloApunteFront : r.titulo };
                    g.error = r.motivo;
                    g.aviso.previoMensaje = r.avisoEnlace;
                    g.aviso.previoTitulo = r.tituloEnlace;
                    if (!r.motivo.isEmpty())
                        qWarning("Apunte de línea rehusado por el Front Office: %s",
                            qPrintable(r.motivo));
                    return g;
                }
            }
        }

        // What the line posted, kept whole for the payments' postings to leave out.
        if (!*noActu) {
            if (!c.lineasApuntadas) {
                c.lineasApuntadas = true;
                c.fila0SinLineas = d.filas[0].importe;
                c.partesSinLineas = { c.importeComida, c.importeBebida, c.importeOtros };
            }
            const double veces = porLinea ? 1 : l.unidades;
            c.apuntadoLineas += cargo.precio.multiplica(l.unidades, 2);
            c.partesLineas[0] += cargo.comida.multiplica(veces, 2);
            c.partesLineas[1] += cargo.bebida.multiplica(veces, 2);
            c.partesLineas[2] += cargo.otros.multiplica(veces, 2);
        }
        // What is left for the payment postings.
        ImportesFront im { fila0.valor(), c.importeComida, c.importeBebida, c.importeOtros };
        descuentaLineaFront(im,
            { cargo.precio, cargo.unidades, importeLinea, cargo.comida, cargo.bebida, cargo.otros },
            { f, terminal::RutasHotelEnCurso().conexionFrontSQL, c.enviaFrontIvaInc,
                filasPagadas });
        d.filas[0].importe = im.primeraFila;
        c.importeComida = im.comida;
        c.importeBebida = im.bebida;
        c.importeOtros = im.otros;
        c.comidaLinea = cargo.comida;
        c.bebidaLinea = cargo.bebida;
        c.otrosLinea = cargo.otros;
        visto = true;
    }
    return std::nullopt;
}

} // namespace

platform::Result<Importe> CosteMesaAbierta(Db &db, int dpto, const QString &mesa)
{
    charging::LineasMesa fuente(db, dpto, mesa);
    auto lineas = fuente.lineas();
    if (!lineas.ok())
        return platform::Result<Importe>::failureOf(lineas);
    return costeLineas(*lineas);
}

data::RespuestaGancho LineasCobradas(data::CierreEnCurso &c)
{
    if (!c.lineas || c.lineas->empty())
        return data::RespuestaGancho::sigue();
    tipoDeLaMesa(c.desglose, c.lineas->front());
    auto cobradas = lineasCobradas(c, *c.lineas);
    if (!cobradas.ok())
        return data::falloGancho(cobradas);
    for (size_t i = 0; i < c.lineas->size(); ++i)
        (*c.lineas)[i].cobro.cobrado
            = *cobradas ? std::optional((**cobradas)[i]) : std::optional<Importe>();
    return data::RespuestaGancho::sigue();
}

data::RespuestaGancho ValoresTiquet(data::CierreEnCurso &c)
{
    // The close read them after the staging and put on them what each is charged; a caller of
    // its own has both done here.
    if (!c.lineas) {
        auto leidas = LeeLineasStaged(c.db, c.ctx.departamento, c.ctx.mesa);
        if (!leidas.ok())
            return data::falloGancho(leidas);
        c.lineas = std::move(*leidas);
        if (const data::RespuestaGancho r = LineasCobradas(c);
            r.tipo != data::RespuestaGancho::Sigue)
            return r;
    }
    const std::vector<data::LineaStaged> *lineas = &*c.lineas;
    if (lineas->empty())
        return data::RespuestaGancho::sigue();

    int tipoFila0 = -1;
    if (const data::FilaCobro &fila0 = c.desglose.filas[0]; fila0.tieneMetodo()) {
        bool esCodigo = false;
        const int metodo = fila0.codigo.toInt(&esCodigo);
        if (esCodigo) {
            auto tipo = data::TipoFormaPago(metodo, c.ctx.departamento);
            if (!tipo.ok())
                return data::falloGancho(tipo);
            tipoFila0 = *tipo;
        }
    }

    if (auto r = valoresTiquet(c, *lineas, tipoFila0))
        return *r;
    if (auto r = descuentosLinea(c, *lineas))
        return *r;
    if (auto r = cargosLinea(c, *lineas, tipoFila0))
        return *r;
    return data::RespuestaGancho::sigue();
}

} // namespace kuz::charging
