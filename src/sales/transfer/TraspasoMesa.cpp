#include "sales/transfer/TraspasoMesa.h"

#include "data/mesas/ConsultasMesa.h"
#include "data/tira/LineaTira.h"
#include "data/tira/MueveLineas.h"
#include "data/tira/Operaciones.h"
#include "data/tira/TraspasoPendiente.h"

#include <optional>

namespace kuz::sales {

using platform::Db;
using platform::Result;
using platform::Status;

namespace {

const QString kPendiente = QStringLiteral("Pendiente");

bool todoCifras(const QString &mesa)
{
    if (mesa.isEmpty())
        return false;
    for (const QChar c : mesa)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The origin's state as the table dialog reads it: its first line's, "Abierta" when that has
// none; "Inexistente" once the table has no lines.
Result<QString> estadoOrigen(Db &db, const MesaTraspaso &m)
{
    auto r = db.first(QStringLiteral("SELECT Edo FROM TiraAbierta WHERE Departamento = ? AND "
                                     "Mesa = ? ORDER BY Secuencia LIMIT 1"),
        { m.departamento, m.mesa });
    if (!r.ok())
        return Result<QString>::failureOf(r);
    if (!r->has_value())
        return QStringLiteral("Inexistente");
    const QString edo = r->value().value(0).toString().trimmed();
    return edo.isEmpty() ? QStringLiteral("Abierta") : edo;
}

ResultadoTraspaso fallo(const QString &error, const QString &codigo = {})
{
    ResultadoTraspaso r;
    r.tipo = ResultadoTraspaso::Fallo;
    r.error = error;
    r.codigoError = codigo;
    return r;
}

template <typename R> ResultadoTraspaso fallo(const R &r)
{
    return fallo(r.error(), r.code());
}

int entero(const std::optional<QSqlRecord> &fila, const char *columna)
{
    return fila ? fila->value(QLatin1String(columna)).toInt() : 0;
}

// The columns an open table's lines take on a move that rewrites them.
std::vector<data::ColumnaMovida> columnasMovidas(
    ViaTraspaso via, const MesaTraspaso &destino, const std::optional<QSqlRecord> &ultima)
{
    std::vector<data::ColumnaMovida> c;
    if (via == ViaTraspaso::Normal) {
        const int comensales = entero(ultima, "Comensales");
        if (comensales != 0)
            c.push_back({ QStringLiteral("Comensales"), comensales, {} });
        const QString habitacion
            = ultima ? ultima->value(QStringLiteral("Habitacion")).toString().trimmed() : QString();
        if (!habitacion.isEmpty())
            c.push_back({ QStringLiteral("Habitacion"), habitacion, {} });
        c.push_back({ QStringLiteral("DptoOrigen"), {}, QStringLiteral("Departamento") });
    } else {
        // Into a billed table: its state and bill number.
        c.push_back({ QStringLiteral("Edo"),
            ultima ? ultima->value(QStringLiteral("Edo")).toString() : kPendiente, {} });
        c.push_back({ QStringLiteral("N_Tiquet"), entero(ultima, "N_Tiquet"), {} });
    }
    if (todoCifras(destino.mesa))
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

ResultadoTraspaso TraspasaMesa(Db &db, const PeticionTraspaso &p, ViaTraspaso via)
{
    if (via == ViaTraspaso::Ninguna)
        return fallo(QStringLiteral("No hay traspaso que hacer"));
    const MesaTraspaso &o = p.origen;
    const MesaTraspaso &d = p.destino;
    platform::Transaction tx(db);
    if (!tx.active())
        return fallo(tx.error());
    auto ids = data::bloqueaMesas(db, { o.departamento, o.mesa }, { d.departamento, d.mesa });
    if (!ids.ok())
        return fallo(ids);

    // The way was chosen from the states the dialog read: another terminal may have billed,
    // charged or moved either table since.
    auto edoOrigen = estadoOrigen(db, o);
    if (!edoOrigen.ok())
        return fallo(edoOrigen);
    auto edoDestino = data::EstadoMesa(db, d.mesa, d.departamento);
    if (!edoDestino.ok())
        return fallo(edoDestino);
    // A change that keeps the way (a free destination opened meanwhile) only moves the numbers;
    // one that changes it, or an origin left without lines, stops the move.
    const MesaTraspaso origenAhora { o.departamento, o.mesa, *edoOrigen };
    const MesaTraspaso destinoAhora { d.departamento, d.mesa, *edoDestino };
    if (*edoOrigen == QLatin1String("Inexistente")
        || EligeViaTraspaso(origenAhora, destinoAhora).via != via) {
        ResultadoTraspaso r;
        r.tipo = ResultadoTraspaso::EstadoCambiado;
        r.estadoOrigen = *edoOrigen;
        r.estadoDestino = *edoDestino;
        return r;
    }

    auto ultima = data::ultimaLinea(db, d.departamento, d.mesa);
    if (!ultima.ok())
        return fallo(ultima);
    const std::vector<qint64> &lineas = ids->first;
    bool registra = false;
    switch (via) {
    case ViaTraspaso::Normal:
    case ViaTraspaso::APendiente: {
        auto m
            = data::moveLines(db, lineas, d.departamento, d.mesa, columnasMovidas(via, d, *ultima));
        if (!m.ok())
            return fallo(m);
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
        c.nMesaOrden = entero(*ultima, "nMesaOrden");
        c.comensales = entero(*ultima, "Comensales");
        c.camarero = entero(*ultima, "Camarero");
        auto copia = data::copiaLineasPendientes(db, lineas, c);
        if (!copia.ok())
            return fallo(copia);
        auto anula = data::anulaLineasPendientes(
            db, lineas, { o.departamento, o.mesa }, p.hora, !c.mismoDepartamento);
        if (!anula.ok())
            return fallo(anula);
        registra = c.mismoDepartamento;
        break;
    }
    case ViaTraspaso::Ninguna:
        break;
    }
    if (registra) {
        auto log = data::RegistraOperacion(db, p.camarero, p.dptoVentas,
            TextoCambioMesa(o.mesa, d.mesa), o.mesa, 0, 0, 0, 0, QString());
        if (!log.ok())
            return fallo(log);
    }
    auto fin = tx.commit();
    if (!fin.ok())
        return fallo(fin);
    ResultadoTraspaso r;
    r.tipo = ResultadoTraspaso::Hecho;
    return r;
}

} // namespace kuz::sales
