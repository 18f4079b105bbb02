#include "sales/transfer/TraspasoMesa.h"

#include "data/mesas/Mesas.h"
#include "data/tira/LineaTira.h"
#include "data/tira/MueveLineas.h"
#include "data/tira/Operaciones.h"
#include "data/tira/TraspasoPendiente.h"
#include "terminal/Globals.h"

#include <optional>

namespace kuz::sales {

using platform::Db;
using platform::Result;
using platform::Status;

namespace {

const QString kPendiente = QStringLiteral("Pendiente");

// A table's state as its held lines give it: the origin's as the table dialog reads it (its
// first line's, "Abierta" when that has none), the destination's as EstadoMesa does (the highest
// state of its lines, "Abierta" when none has one); "Inexistente" for a table without lines.
QString estadoDe(const std::vector<data::LineaBloqueada> &lineas, bool primera)
{
    if (lineas.empty())
        return QStringLiteral("Inexistente");
    QString edo;
    if (primera) {
        edo = lineas.front().edo.toString().trimmed();
    } else {
        for (const data::LineaBloqueada &l : lineas)
            if (!l.edo.isNull() && l.edo.toString() > edo)
                edo = l.edo.toString();
    }
    return edo.isEmpty() ? QStringLiteral("Abierta") : edo;
}

// The destination's last line (the service-charge line left out), nullptr when it has none.
const data::LineaBloqueada *ultimaDe(const std::vector<data::LineaBloqueada> &lineas)
{
    for (auto l = lineas.rbegin(); l != lineas.rend(); ++l)
        if (l->secuencia != data::kSecuenciaServicio)
            return &*l;
    return nullptr;
}

ResultadoTraspasoMesa fallo(const QString &error, const QString &codigo = {})
{
    ResultadoTraspasoMesa r;
    r.tipo = ResultadoTraspasoMesa::Fallo;
    r.error = error;
    r.codigoError = codigo;
    return r;
}

template <typename R> ResultadoTraspasoMesa fallo(const R &r)
{
    return fallo(r.error(), r.code());
}

int entero(const data::LineaBloqueada *linea, QVariant data::LineaBloqueada::*columna)
{
    return linea ? (linea->*columna).toInt() : 0;
}

// The columns an open table's lines take on a move that rewrites them.
std::vector<data::ColumnaMovida> columnasMovidas(
    ViaTraspaso via, const MesaTraspaso &destino, const data::LineaBloqueada *ultima)
{
    std::vector<data::ColumnaMovida> c;
    if (via == ViaTraspaso::Normal) {
        const int comensales = entero(ultima, &data::LineaBloqueada::comensales);
        if (comensales != 0)
            c.push_back({ QStringLiteral("Comensales"), comensales, {} });
        const QString habitacion = ultima ? ultima->habitacion.toString().trimmed() : QString();
        if (!habitacion.isEmpty())
            c.push_back({ QStringLiteral("Habitacion"), habitacion, {} });
        c.push_back({ QStringLiteral("DptoOrigen"), {}, QStringLiteral("Departamento") });
    } else {
        // Into a billed table: its state and bill number.
        c.push_back({ QStringLiteral("Edo"), ultima ? ultima->edo.toString() : kPendiente, {} });
        c.push_back(
            { QStringLiteral("N_Tiquet"), entero(ultima, &data::LineaBloqueada::nTiquet), {} });
    }
    if (data::mesaNumerica(destino.mesa))
        c.push_back({ QStringLiteral("nMesaOrden"), data::ordenDeMesa(destino.mesa), {} });
    c.push_back({ QStringLiteral("Bloqueada"), 0, {} });
    c.push_back({ QStringLiteral("BloqueadaPor"), QVariant(), {} });
    return c;
}

} // namespace

QString TextoCambioMesa(const QString &origen, const QString &destino)
{
    return QStringLiteral("CAMBIO MESA=") + origen + QStringLiteral(" a Mesa= ") + destino;
}

EleccionTraspaso EligeViaTraspaso(const MesaTraspaso &origen, const MesaTraspaso &destino)
{
    EleccionTraspaso e;
    const auto rechazo = [&](const char *aviso, const char *titulo, bool dejaSinMesa) {
        e.via = ViaTraspaso::Ninguna;
        e.aviso = QString::fromUtf8(aviso);
        e.titulo = QString::fromUtf8(titulo);
        e.dejaSinMesa = dejaSinMesa;
        return e;
    };
    if (destino.mesa.isEmpty())
        return rechazo("Debes introducir la Mesa de Destino", "Error", true);
    const bool origenPendiente = origen.estado == kPendiente;
    const bool destinoPendiente = destino.estado == kPendiente;
    const bool mismoDpto = origen.departamento == destino.departamento;
    if (!origenPendiente && !destinoPendiente) {
        if (mismoDpto && origen.mesa == destino.mesa)
            return rechazo("Está intentando traspasar a la misma mesa...", "Error", true);
        e.via = ViaTraspaso::Normal;
        return e;
    }
    // A billed destination of another department has no way: it is refused as two billed
    // tables are.
    if (destinoPendiente && (origenPendiente || !mismoDpto))
        return rechazo("Traspaso no permitido.", "Operacion no disponible", false);
    if (destinoPendiente) {
        e.via = ViaTraspaso::APendiente;
        return e;
    }
    if (mismoDpto) {
        e.via = ViaTraspaso::PendienteMismoDpto;
        e.dejaSinMesa = false;
        return e;
    }
    e.via = ViaTraspaso::PendienteOtroDpto;
    return e;
}

ResultadoTraspasoMesa TraspasaMesa(Db &db, const PeticionTraspasoMesa &p, ViaTraspaso via)
{
    if (via == ViaTraspaso::Ninguna)
        return fallo(QStringLiteral("No hay traspaso que hacer"));
    const MesaTraspaso &o = p.origen;
    const MesaTraspaso &d = p.destino;
    platform::Transaction tx(db);
    if (!tx.active())
        return fallo(tx.error());
    auto held
        = data::bloqueaLineasMesas(db, { o.departamento, o.mesa }, { d.departamento, d.mesa });
    if (!held.ok())
        return fallo(held);

    // The way was chosen from the states the dialog read: another terminal may have billed,
    // charged or moved either table since. A change that keeps the way (a free destination
    // opened meanwhile) only moves the numbers; one that changes it, or an origin left without
    // lines, stops the move.
    const MesaTraspaso origenAhora { o.departamento, o.mesa, estadoDe(held->first, true) };
    const MesaTraspaso destinoAhora { d.departamento, d.mesa, estadoDe(held->second, false) };
    if (held->first.empty() || EligeViaTraspaso(origenAhora, destinoAhora).via != via) {
        ResultadoTraspasoMesa r;
        r.tipo = ResultadoTraspasoMesa::EstadoCambiado;
        r.estadoOrigen = origenAhora.estado;
        r.estadoDestino = destinoAhora.estado;
        return r;
    }

    const data::LineaBloqueada *ultima = ultimaDe(held->second);
    std::vector<qint64> lineas;
    for (const data::LineaBloqueada &l : held->first)
        lineas.push_back(l.id);
    bool registra = false;
    // The lines go in the held step of both tables: neither may be another terminal's.
    const auto escribe = [&]() -> Status {
        switch (via) {
        case ViaTraspaso::Normal:
        case ViaTraspaso::APendiente: {
            auto m = data::moveLines(
                db, lineas, d.departamento, d.mesa, columnasMovidas(via, d, ultima));
            if (!m.ok())
                return Status::failureOf(m);
            registra = via == ViaTraspaso::Normal;
            break;
        }
        case ViaTraspaso::PendienteMismoDpto:
        case ViaTraspaso::PendienteOtroDpto: {
            data::CopiaPendiente c;
            c.departamento = d.departamento;
            c.mesa = d.mesa;
            c.dptoOrigen = o.departamento;
            c.mismoDepartamento = via == ViaTraspaso::PendienteMismoDpto;
            c.nMesaOrden = entero(ultima, &data::LineaBloqueada::nMesaOrden);
            c.comensales = entero(ultima, &data::LineaBloqueada::comensales);
            c.camarero = entero(ultima, &data::LineaBloqueada::camarero);
            auto copia = data::copiaLineasPendientes(db, lineas, c);
            if (!copia.ok())
                return Status::failureOf(copia);
            auto anula = data::anulaLineasPendientes(
                db, lineas, { o.departamento, o.mesa }, p.hora, !c.mismoDepartamento);
            if (!anula.ok())
                return Status::failureOf(anula);
            registra = c.mismoDepartamento;
            break;
        }
        case ViaTraspaso::Ninguna:
            break;
        }
        return {};
    };
    auto retenida = data::EscribeMesasRetenidas(
        db, o.departamento, o.mesa, d.departamento, d.mesa, terminal::cIDKuz, escribe);
    if (!retenida.ok())
        return fallo(retenida);
    if (!*retenida)
        return fallo(data::kMesaBloqueadaPorOtro);
    if (registra) {
        auto log = data::RegistraOperacion(db, p.camarero, p.dptoVentas,
            TextoCambioMesa(o.mesa, d.mesa), o.mesa, 0, 0, 0, 0, QString());
        if (!log.ok())
            return fallo(log);
    }
    auto fin = tx.commit();
    if (!fin.ok())
        return fallo(fin);
    ResultadoTraspasoMesa r;
    r.tipo = ResultadoTraspasoMesa::Hecho;
    return r;
}

} // namespace kuz::sales
