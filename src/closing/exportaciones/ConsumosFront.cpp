#include "closing/exportaciones/ConsumosFront.h"

#include "closing/exportaciones/LineasZ.h"

#include "common/Avisos.h"
#include "common/Numeros.h"
#include "data/cobro/RepartoImporte.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/tira/Operaciones.h"
#include "hotel/EnlaceHotel.h"
#include "platform/db/RelaxedTransaction.h"
#include "terminal/TerminalParams.h"

#include <QDebug>
#include <QHash>
#include <QSqlRecord>

#include <map>
#include <utility>
#include <vector>

using kuz::platform::Db;
using kuz::platform::Importe;
using kuz::platform::Result;
using kuz::platform::Status;

namespace kuz::closing {

Result<bool> EsFormaPagoInvitacion(int departamento, int formaPago)
{
    auto tipo = data::TipoFormaPago(formaPago, departamento);
    if (!tipo.ok())
        return Result<bool>::failureOf(tipo);
    return *tipo == data::Invitacion;
}

namespace {

// A line the Z moved, with its product (none when the catalogue lacks it).
struct LineaConsumo
{
    int categoria = 0;
    int codigo = 0;
    double unidades = 0;
    Importe importe;
    QString turno;
    int fp0 = 0;
    bool conProducto = false;
    QVariant dptoDest;
    bool actComen = false;
    QVariant tipo;
    double porComida = 0;
    double porBebida = 0;
    double porOtros = 0;
};

struct ConsumoDestino
{
    int destino = 0;
    QString turno;
    int comensales = 0;
    Importe comida;
    Importe bebida;
    Importe otros;
    Importe total;
};

Result<std::vector<LineaConsumo>> leeLineas(Db &db, const ZCerrada &z)
{
    using R = Result<std::vector<LineaConsumo>>;
    auto lectura = LeeLineasZ(db, z);
    if (!lectura.ok())
        return data::falloLimpio<R>(lectura);
    std::vector<LineaConsumo> lineas;
    lineas.reserve((*lectura)->lineas.size());
    // Each line with its product, as a left join of the catalogue finds it.
    for (const FilaZ &f : (*lectura)->lineas) {
        LineaConsumo l;
        l.categoria = f.categoria.toInt();
        l.codigo = f.codigo.toInt();
        l.unidades = f.unidades.toDouble();
        QString error;
        l.importe = (*lectura)->importe(f.importe, error);
        if (!error.isEmpty())
            return R::failure(error);
        l.turno = f.turno;
        l.fp0 = f.fp[0];
        if (const ProductoZ *p = ProductoUnido((*lectura)->productos, f.categoria, f.codigo)) {
            l.conProducto = true;
            l.dptoDest = p->dptoDest.isNull() ? QVariant() : p->dptoDest;
            l.actComen = p->actComen.toInt() != 0;
            l.tipo = p->tipo;
            l.porComida = p->porComida.toDouble();
            l.porBebida = p->porBebida.toDouble();
            l.porOtros = p->porOtros.toDouble();
        }
        lineas.push_back(std::move(l));
    }
    return lineas;
}

// A mixed product's weight in a kind: its stored percentage of the amount, unrounded; none
// when the percentage is not above 0.
Importe parte(Importe importe, double porcentaje)
{
    return porcentaje > 0 ? importe.porcentaje(porcentaje) : Importe();
}

// A posting's food, drink and other: its total shared by the kinds' weights to the cent
// (data::RepartoApuntes), what the total holds below the cent with the heaviest kind, so that
// the parts add up to the total whatever the weights.
void repartePartes(ConsumoDestino &c)
{
    const Importe centimos = c.total.redondea(2);
    data::PartesDeApunte p = data::RepartoApuntes({ centimos }, { c.comida, c.bebida, c.otros })[0];
    size_t mayor = 0;
    for (size_t k = 1; k < 3; ++k)
        if (p[k].abs() > p[mayor].abs())
            mayor = k;
    p[mayor] += c.total - centimos;
    c.comida = p[0];
    c.bebida = p[1];
    c.otros = p[2];
}

// The sums per destination and shift, in the order the lines first name them.
Result<std::vector<ConsumoDestino>> sumaConsumos(Db &db, const ZCerrada &z)
{
    using R = Result<std::vector<ConsumoDestino>>;
    auto lineas = leeLineas(db, z);
    if (!lineas.ok())
        return R::failureOf(lineas);
    auto figura = data::DevuelveIva(z.departamento, false);
    if (!figura.ok())
        return R::failureOf(figura);
    QHash<int, bool> invitacion; // by payment method
    std::vector<ConsumoDestino> consumos;
    std::map<std::pair<int, QString>, size_t> indice;
    for (const LineaConsumo &l : *lineas) {
        if (!l.conProducto) {
            common::MuestraAviso(QStringLiteral("Revisar la Familia %1 del Producto %2")
                                     .arg(l.categoria)
                                     .arg(l.codigo),
                QStringLiteral("No se encontro"), QStringLiteral("Falso"));
            continue;
        }
        if (!l.dptoDest.isValid() || l.dptoDest.toString().trimmed().isEmpty())
            continue;
        const int destino = l.dptoDest.toInt();
        if (destino == z.departamento || destino == 0)
            continue;
        auto inv = invitacion.constFind(l.fp0);
        if (inv == invitacion.constEnd()) {
            auto es = EsFormaPagoInvitacion(z.departamento, l.fp0);
            if (!es.ok())
                return R::failureOf(es);
            inv = invitacion.insert(l.fp0, *es);
        }
        if (*inv)
            continue;
        const auto clave = std::pair { destino, l.turno };
        auto it = indice.find(clave);
        if (it == indice.end()) {
            it = indice.emplace(clave, consumos.size()).first;
            ConsumoDestino nuevo;
            nuevo.destino = destino;
            nuevo.turno = l.turno;
            consumos.push_back(std::move(nuevo));
        }
        ConsumoDestino &c = consumos[it->second];
        if (l.actComen)
            c.comensales = int(common::RedondeaPar(c.comensales + l.unidades));
        const Importe importe = *figura > 1 ? l.importe.multiplica(l.unidades).divide(*figura, 2)
                                            : l.importe.multiplica(l.unidades);
        switch (l.tipo.isValid() ? l.tipo.toInt() : -1) {
        case 0:
            c.comida += importe;
            break;
        case 1:
            c.bebida += importe;
            break;
        case 2:
            c.comida += parte(importe, l.porComida);
            c.bebida += parte(importe, l.porBebida);
            c.otros += parte(importe, l.porOtros);
            break;
        default:
            // Neither food nor drink: other.
            c.otros += importe;
            break;
        }
        c.total += importe;
    }
    for (ConsumoDestino &c : consumos)
        repartePartes(c);
    return consumos;
}

QString claveApunte(const ConsumoDestino &c, bool abono)
{
    return QStringLiteral("%1|%2|%3")
        .arg(c.destino)
        .arg(c.turno, abono ? QStringLiteral("abono") : QStringLiteral("cargo"));
}

hotel::CargoFront cargoDe(
    const ConsumoDestino &c, bool abono, int departamento, const QString &cuenta)
{
    const int signo = abono ? -1 : 1;
    hotel::CargoFront f;
    f.dpto = abono ? departamento : c.destino;
    f.turno = c.turno;
    f.habitacion = cuenta;
    f.nombre = QStringLiteral("0");
    f.comensales = c.comensales;
    f.importe = c.total * signo;
    f.comida = c.comida * signo;
    f.bebida = c.bebida * signo;
    f.otros = c.otros * signo;
    return f;
}

// A posting whose answer never came may be in the front office: its entry says so, and the next
// run asks before posting it again.
const QString kSinConfirmar = QStringLiteral("Sin confirmar: ");

// Where each posting of the Z stands, by its key: done, or asked about before it goes again.
struct EstadoApunte
{
    bool hecho = false;
    bool sinConfirmar = false;
};

// The Z's posting entries, read together (each posting writes only its own).
Result<std::map<QString, EstadoApunte>> estadosApuntes(Db &db, const ZCerrada &z)
{
    using R = Result<std::map<QString, EstadoApunte>>;
    auto filas = db.query(QStringLiteral("SELECT Clave, Estado, Error FROM ExportacionesZ WHERE "
                                         "Z = ? AND Departamento = ? AND Tipo = ?"),
        { z.z, z.departamento, QString::fromLatin1(kTipoConsumos) });
    if (!filas.ok())
        return data::falloLimpio<R>(filas);
    std::map<QString, EstadoApunte> estados;
    for (const QSqlRecord &f : *filas)
        estados[f.value(0).toString()] = { f.value(1).toString() == u"Hecha",
            f.value(2).toString().startsWith(kSinConfirmar) };
    return estados;
}

// Posts one half and logs it done in one transaction, so that what the posting leaves on this
// connection and its mark go together. False when the front office refused it. A link that
// queues its postings on this connection sends nothing before the commit and takes them back at
// a roll-back: lost with the machine, a posting goes with its mark and the next closing posts it
// again, so that commit need not wait for the disk. Any other link's postings leave as they are
// made: theirs waits.
Result<bool> apunta(Db &db, const ZCerrada &z, const QString &clave, const hotel::CargoFront &f)
{
    platform::RelaxedTransaction t(db, hotel::CargaFrontEnCola());
    if (!t.active())
        return Result<bool>::failure(t.error());
    const hotel::ResultadoApunte r = hotel::CargaFront(db, f);
    const QString tipo = QString::fromLatin1(kTipoConsumos);
    if (r.ok()) {
        Status st = MarcaExportacionZHecha(db, z, tipo, clave);
        if (st.ok())
            st = t.commit();
        if (st.ok())
            return true;
        t.rollback();
        // It reached the hotel all the same: it must not go again.
        if (hotel::EntregaDe(r) == hotel::EntregaApunte::Hecha)
            (void)MarcaExportacionZHecha(db, z, tipo, clave);
        return Result<bool>::failureOf(st);
    }
    t.rollback();
    if (!r.avisoEnlace.isEmpty())
        common::MuestraAviso(r.avisoEnlace, r.tituloEnlace, QStringLiteral("Falso"));
    if (!r.codigoError.isEmpty())
        (void)data::registraErrorOperacion(db, r.codigoError, r.motivo, 0, 0);
    qWarning().noquote() << QStringLiteral("Cierre Z %1: apunte de consumo %2 del Departamento "
                                           "%3 no efectuado: %4")
                                .arg(z.z)
                                .arg(clave)
                                .arg(z.departamento)
                                .arg(r.motivo);
    const QString motivo = r.motivo.isEmpty() ? hotel::kAvisoApunteFront : r.motivo;
    const Status marca = MarcaExportacionZFallida(
        db, z, tipo, clave, r.sinConfirmar ? kSinConfirmar + motivo : motivo);
    if (!marca.ok())
        return Result<bool>::failureOf(marca);
    return false;
}

} // namespace

Status CargaConsumosFront(Db &db, const ZCerrada &z)
{
    auto consumos = sumaConsumos(db, z);
    if (!consumos.ok())
        return Status::failureOf(consumos);
    if (consumos->empty())
        return {};
    QString cuenta = terminal::Param.lCogeConceptoRegu.trimmed();
    if (cuenta == u"0") {
        auto codigo = data::CodigoFrontFormaPago(z.departamento, 1);
        if (!codigo.ok())
            return Status::failureOf(codigo);
        cuenta = *codigo;
    }
    const QString tipo = QString::fromLatin1(kTipoConsumos);
    auto estados = estadosApuntes(db, z);
    if (!estados.ok())
        return Status::failureOf(estados);
    bool rehusado = false;
    for (const ConsumoDestino &c : *consumos) {
        for (const bool abono : { true, false }) {
            const QString clave = claveApunte(c, abono);
            const auto estado = estados->find(clave);
            if (estado != estados->end() && estado->second.hecho)
                continue;
            const hotel::CargoFront f = cargoDe(c, abono, z.departamento, cuenta);
            // Only the person who checked the front office knows whether it got there.
            if (estado != estados->end() && estado->second.sinConfirmar
                && common::PreguntaMensaje(
                       hotel::PreguntaApunteSinConfirmar(f), 36, hotel::kTituloApunteFront)
                    == -1) {
                if (const Status st = MarcaExportacionZHecha(db, z, tipo, clave); !st.ok())
                    return st;
                continue;
            }
            auto hecho = apunta(db, z, clave, f);
            if (!hecho.ok())
                return Status::failureOf(hecho);
            rehusado = rehusado || !*hecho;
        }
    }
    if (rehusado)
        return Status::failure(hotel::kAvisoApunteFront);
    return {};
}

} // namespace kuz::closing
