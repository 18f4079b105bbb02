#include "sales/transfer/TraspasaUnidades.h"

#include "common/Numeros.h"
#include "data/tira/LineaTira.h"
#include "data/tira/MueveLineas.h"
#include "data/tira/Operaciones.h"

#include <QSqlRecord>

#include <cmath>
#include <optional>

namespace kuz::sales {

using namespace platform;

namespace {

using R = Result<ResultadoTraspaso>;

const QString kEstadoPendiente = QStringLiteral("Pendiente");

// Units compared and split in ten-thousandths, so that 0.3 less 0.1 less 0.1 leaves 0.1.
qint64 diezmilesimas(double unidades)
{
    return std::llround(unidades * 10000.0);
}

ResultadoTraspaso aviso(const QString &mensaje, const QString &titulo)
{
    return { FinTraspaso::Aviso, mensaje, titulo };
}

// What a line arriving on the receiving table takes from its last line.
struct Receptora
{
    bool tieneLineas = false;
    int siguiente = 1;
    QVariant habitacion; // Null when none
    int comensales = 0; // the party seated there; none on a free table
    QString nombre;
    int nTiquet = 0;
    int albaran = 0;
    QString edo = QStringLiteral("Abierta");
};

Receptora receptora(const std::optional<QSqlRecord> &ultima)
{
    Receptora r;
    if (!ultima)
        return r;
    r.tieneLineas = true;
    r.siguiente = ultima->value(QStringLiteral("Secuencia")).toInt() + 1;
    r.habitacion = ultima->value(QStringLiteral("Habitacion"));
    r.comensales = ultima->value(QStringLiteral("Comensales")).toInt();
    r.nombre = ultima->value(QStringLiteral("Nombre")).toString();
    r.nTiquet = ultima->value(QStringLiteral("N_Tiquet")).toInt();
    r.albaran = ultima->value(QStringLiteral("Albaran")).toInt();
    const QString edo = ultima->value(QStringLiteral("Edo")).toString().trimmed();
    if (!edo.isEmpty())
        r.edo = edo;
    return r;
}

// A line written by the move: the source line's product, price and date, with the source line's
// covers, which the caller puts right where the line arrives.
Status lineaDe(const QSqlRecord &fuente, int departamento, const QString &mesa, double unidades,
    data::LineaTira &l)
{
    l.departamento = departamento;
    l.mesa = mesa;
    l.comensales = fuente.value(QStringLiteral("Comensales")).toInt();
    l.categoria = fuente.value(QStringLiteral("Categoria")).toInt();
    l.codigo = fuente.value(QStringLiteral("Codigo")).toInt();
    l.orden = fuente.value(QStringLiteral("Orden")).toInt();
    l.camarero = fuente.value(QStringLiteral("Camarero")).toInt();
    auto importe = Importe::fromVariant(fuente.value(QStringLiteral("Importe")), Importe());
    if (!importe.ok())
        return Status::failureOf(importe);
    l.importe = *importe;
    l.fecha = Db::toDate(fuente.value(QStringLiteral("Fecha")));
    l.hora = Db::toTime(fuente.value(QStringLiteral("Hora")));
    l.unidades = unidades;
    l.moneda = QStringLiteral("EUR");
    l.tipoCargo = QStringLiteral("A");
    l.nMesaOrden = data::ordenDeMesa(mesa);
    l.idKuz = data::idKuzLinea();
    return {};
}

// Inserts `l` at `secuencia` (or the next free number) and writes the columns the booking
// insert has no place for.
Status inserta(Db &db, const data::LineaTira &l, int secuencia, int albaran, bool pagoCero)
{
    auto nueva = data::insertOpenLine(db, l, secuencia);
    if (!nueva.ok())
        return Status::failureOf(nueva);
    const QString sql = pagoCero
        ? QStringLiteral("UPDATE TiraAbierta SET Albaran = ?, Fp0 = 0, Imp0 = 0 WHERE ID = ?")
        : QStringLiteral("UPDATE TiraAbierta SET Albaran = ? WHERE ID = ?");
    return db.deferExec(sql, { albaran, nueva->id });
}

} // namespace

Result<ResultadoTraspaso> TraspasaUnidades(Db &db, const PeticionTraspaso &p)
{
    if (p.destino.isEmpty())
        return aviso(
            QStringLiteral("Debes seleccionar una mesa existente"), QStringLiteral("Error"));
    if (p.destino == p.origen || p.idLinea == 0)
        return ResultadoTraspaso {};
    const std::optional<double> tecleada = common::NumeroTecleado(p.cantidad.trimmed());
    if (!tecleada || diezmilesimas(*tecleada) <= 0)
        return aviso(QStringLiteral("La cantidad a traspasar debe ser un número mayor que cero"),
            QStringLiteral("Verificar Datos"));
    const qint64 c = diezmilesimas(*tecleada);

    const bool adelante = p.sentido == SentidoTraspaso::Adelante;
    const QString &fuenteMesa = adelante ? p.origen : p.destino;
    const QString &recibe = adelante ? p.destino : p.origen;

    Transaction t(db);
    if (!t.active())
        return R::failure(t.error());
    auto bloqueo
        = data::bloqueaMesas(db, { p.departamento, fuenteMesa }, { p.departamento, recibe });
    if (!bloqueo.ok())
        return R::failureOf(bloqueo);
    // The line as it is now: another terminal may have moved, charged or changed it.
    auto leida = db.first(QStringLiteral("SELECT * FROM TiraAbierta WHERE ID = ? AND "
                                         "Departamento = ? AND Mesa = ?"),
        { p.idLinea, p.departamento, fuenteMesa });
    if (!leida.ok())
        return R::failureOf(leida);
    if (!leida->has_value())
        return ResultadoTraspaso {};
    const QSqlRecord fuente = leida->value();
    const qint64 u = diezmilesimas(fuente.value(QStringLiteral("Unidades")).toDouble());
    if (c > u)
        return aviso(
            QStringLiteral("Cantidad más grande que la unidad"), QStringLiteral("Verificar Datos"));
    const bool entera = c == u;
    const bool pendiente
        = fuente.value(QStringLiteral("Edo")).toString().trimmed() == kEstadoPendiente;
    const double unidades = double(c) / 10000.0;

    auto ultima = data::ultimaLinea(db, p.departamento, recibe);
    if (!ultima.ok())
        return R::failureOf(ultima);
    const Receptora r = receptora(*ultima);
    const QVariant habitacionRecibe = r.tieneLineas ? r.habitacion : QVariant();
    // A party is counted once: the units join the receiving table's party, and bring none to a
    // free table, unless the move empties the table they leave, whose party then goes with them.
    auto lineasFuente = db.scalar(
        QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Departamento = ? AND Mesa = ?"),
        { p.departamento, fuenteMesa });
    if (!lineasFuente.ok())
        return R::failureOf(lineasFuente);
    const bool vaciaFuente = entera && !pendiente && lineasFuente->toInt() == 1;
    const int comensalesRecibe = r.tieneLineas || !vaciaFuente
        ? r.comensales
        : fuente.value(QStringLiteral("Comensales")).toInt();

    if (pendiente) {
        // The numbered bill stays as printed: its table gets the units back as a negative line.
        data::LineaTira anula;
        if (Status st = lineaDe(fuente, p.departamento, fuenteMesa, -unidades, anula); !st.ok())
            return R::failureOf(st);
        anula.habitacion = fuente.value(QStringLiteral("Habitacion"));
        anula.nTiquet = fuente.value(QStringLiteral("N_Tiquet")).toInt();
        anula.edo = fuente.value(QStringLiteral("Edo")).toString();
        auto numero = data::SiguienteSecuencia(db, p.departamento, fuenteMesa);
        if (!numero.ok())
            return R::failureOf(numero);
        if (Status st
            = inserta(db, anula, *numero, fuente.value(QStringLiteral("Albaran")).toInt(), false);
            !st.ok())
            return R::failureOf(st);

        data::LineaTira llega;
        if (Status st = lineaDe(fuente, p.departamento, recibe, unidades, llega); !st.ok())
            return R::failureOf(st);
        if (!adelante)
            llega.habitacion = QString();
        else if (entera)
            llega.habitacion = fuente.value(QStringLiteral("Habitacion"));
        else
            llega.habitacion = habitacionRecibe;
        llega.comensales = comensalesRecibe;
        llega.nTiquet = r.nTiquet;
        llega.edo = r.edo;
        if (Status st = inserta(db, llega, r.siguiente, r.albaran, true); !st.ok())
            return R::failureOf(st);
    } else if (entera) {
        const QString habitacion = r.habitacion.toString();
        std::vector<data::ColumnaMovida> columnas {
            { QStringLiteral("Habitacion"),
                r.tieneLineas && !r.habitacion.isNull() && !habitacion.isEmpty() ? r.habitacion
                                                                                 : QVariant(),
                {} },
            { QStringLiteral("N_Tiquet"), r.nTiquet, {} },
            { QStringLiteral("Albaran"), r.albaran, {} },
            { QStringLiteral("Edo"), r.edo, {} },
            { QStringLiteral("nMesaOrden"),
                data::mesaNumerica(fuenteMesa) && data::mesaNumerica(recibe)
                    ? data::ordenDeMesa(recibe)
                    : 0,
                {} },
            { QStringLiteral("TipoCargo"), QStringLiteral("A"), {} },
            { QStringLiteral("Comensales"), comensalesRecibe, {} },
        };
        if (adelante) {
            columnas.push_back({ QStringLiteral("Bloqueada"), 0, {} });
            columnas.push_back({ QStringLiteral("Nombre"), r.nombre, {} });
        }
        // All its units: the line goes with its options and set-menu dishes.
        auto ids = data::conDependientes(db, p.departamento, fuenteMesa, { p.idLinea });
        if (!ids.ok())
            return R::failureOf(ids);
        auto movidas = data::moveLines(db, *ids, p.departamento, recibe, columnas);
        if (!movidas.ok())
            return R::failureOf(movidas);
        if (Status st = data::renumber(db, p.departamento, fuenteMesa); !st.ok())
            return R::failureOf(st);
    } else {
        data::LineaTira nueva;
        if (Status st = lineaDe(fuente, p.departamento, recibe, unidades, nueva); !st.ok())
            return R::failureOf(st);
        nueva.habitacion = habitacionRecibe;
        nueva.comensales = comensalesRecibe;
        nueva.nTiquet = r.nTiquet;
        nueva.edo = r.edo;
        if (Status st = inserta(db, nueva, r.siguiente, r.albaran, false); !st.ok())
            return R::failureOf(st);
        if (Status st
            = db.deferExec(QStringLiteral("UPDATE TiraAbierta SET Unidades = ? WHERE ID = ?"),
                { double(u - c) / 10000.0, p.idLinea });
            !st.ok())
            return R::failureOf(st);
    }

    if (Status st = data::RegistraOperacion(db, p.camarero, p.departamento,
            QStringLiteral("CAMBIO LINEA DE MESA ") + fuenteMesa, recibe, 0, 0, 0, r.nTiquet,
            QString());
        !st.ok())
        return R::failureOf(st);
    if (Status st = t.commit(); !st.ok())
        return R::failureOf(st);
    return ResultadoTraspaso { FinTraspaso::Movido, {}, {} };
}

} // namespace kuz::sales
