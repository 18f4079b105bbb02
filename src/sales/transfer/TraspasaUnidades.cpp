#include "sales/transfer/TraspasaUnidades.h"

#include "common/Numeros.h"
#include "data/mesas/Mesas.h"
#include "data/tira/LineaTira.h"
#include "data/tira/MueveLineas.h"
#include "data/tira/Operaciones.h"
#include "terminal/Globals.h"

#include <QHash>
#include <QSqlRecord>

#include <algorithm>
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

// A line written by the move: the source line's product, price, date and text, with the source
// line's covers, which the caller puts right where the line arrives. An option keeps what makes
// it one (its text, its message and no-print flags); the caller gives it the line it hangs from.
struct LineaEscrita
{
    data::LineaTira linea;
    QVariant esMensaje; // as the source line has them: Null stays Null
    QVariant noImprimir;
    qint64 origen = 0; // the line it hangs from on its table; 0 for none
};

Status lineaDe(const QSqlRecord &fuente, int departamento, const QString &mesa, double unidades,
    LineaEscrita &e)
{
    data::LineaTira &l = e.linea;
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
    const QVariant desc = fuente.value(QStringLiteral("Desc"));
    l.desc = desc.isNull() ? QVariant() : desc;
    e.esMensaje = fuente.value(QStringLiteral("EsMensaje"));
    e.noImprimir = fuente.value(QStringLiteral("NoImprimir"));
    return {};
}

// Inserts `e` at `secuencia` (or the next free number) and writes the columns the booking
// insert has no place for.
Result<data::LineaInsertada> inserta(
    Db &db, const LineaEscrita &e, int secuencia, int albaran, bool pagoCero)
{
    using RI = Result<data::LineaInsertada>;
    auto nueva = data::insertOpenLine(db, e.linea, secuencia);
    if (!nueva.ok())
        return nueva;
    const QString sql = pagoCero
        ? QStringLiteral("UPDATE TiraAbierta SET Albaran = ?, EsMensaje = ?, NoImprimir = ?, "
                         "ID_Origen = ?, Fp0 = 0, Imp0 = 0 WHERE ID = ?")
        : QStringLiteral("UPDATE TiraAbierta SET Albaran = ?, EsMensaje = ?, NoImprimir = ?, "
                         "ID_Origen = ? WHERE ID = ?");
    const QVariant origen = e.origen == 0 ? QVariant() : QVariant(e.origen);
    if (Status st = db.deferExec(sql, { albaran, e.esMensaje, e.noImprimir, origen, nueva->id });
        !st.ok())
        return RI::failureOf(st);
    return nueva;
}

// A line of the moved set (the chosen line and every line hanging from it) and its share of the
// move, in ten-thousandths of a unit.
struct Parte
{
    QSqlRecord fila;
    qint64 id = 0;
    qint64 origen = 0; // the line of the set it hangs from; 0 for the chosen line
    qint64 unidades = 0;
    qint64 movidas = 0; // the units that change table
    bool copia = false; // stays whole where it is and goes whole with the moved units as well
};

// What each line hanging from the chosen one takes of a move of `c` units of that line. An option
// counted per unit of its dish (its units a multiple of the dish's) goes in the same proportion,
// so each side keeps one per dish; a free text written once for the line ("*Muy hecho*") is
// copied to the moved part; anything else that cannot be told apart by units (one priced extra
// for two dishes) stays whole with the units left, so that nothing is charged twice or lost.
// Gives the lines' order with each line after the one it hangs from.
std::vector<size_t> reparte(std::vector<Parte> &partes, qint64 c)
{
    std::vector<size_t> orden;
    const auto deId = [&](qint64 id) -> Parte * {
        for (Parte &p : partes)
            if (p.id == id)
                return &p;
        return nullptr;
    };
    // The set is in table order and an option follows its dish: repeat until every share is set.
    std::vector<bool> hecha(partes.size(), false);
    for (bool otra = true; otra;) {
        otra = false;
        for (size_t i = 0; i < partes.size(); ++i) {
            if (hecha[i])
                continue;
            Parte &p = partes[i];
            if (p.origen == 0) {
                p.movidas = c;
                hecha[i] = true;
                orden.push_back(i);
                otra = true;
                continue;
            }
            const Parte *padre = deId(p.origen);
            if (!padre)
                continue;
            const size_t j = size_t(padre - partes.data());
            if (!hecha[j])
                continue;
            hecha[i] = true;
            orden.push_back(i);
            otra = true;
            const bool textoLibre = p.fila.value(QStringLiteral("Codigo")).toInt() == 0
                && Importe::fromVariant(p.fila.value(QStringLiteral("Importe")), Importe())
                        .valueOr(Importe())
                    == Importe();
            if (padre->copia) {
                p.copia = textoLibre;
                p.movidas = textoLibre ? p.unidades : 0;
            } else if (padre->movidas == 0) {
                p.movidas = 0;
            } else if (padre->movidas == padre->unidades) {
                p.movidas = p.unidades;
            } else if (padre->unidades != 0 && p.unidades % padre->unidades == 0) {
                p.movidas = p.unidades / padre->unidades * padre->movidas;
            } else if (textoLibre) {
                p.copia = true;
                p.movidas = p.unidades;
            } else {
                p.movidas = 0;
            }
        }
    }
    return orden;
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

    auto ultima = data::ultimaLinea(db, p.departamento, recibe);
    if (!ultima.ok())
        return R::failureOf(ultima);
    const Receptora r = receptora(*ultima);
    const QVariant habitacionRecibe = r.tieneLineas ? r.habitacion : QVariant();
    // The line goes with what hangs from it (options, mixers, set-menu dishes), each with its
    // share of the units.
    auto ids = data::conDependientes(db, p.departamento, fuenteMesa, { p.idLinea });
    if (!ids.ok())
        return R::failureOf(ids);
    std::vector<Parte> partes;
    if (ids->size() > 1) {
        auto filas = db.query(
            QStringLiteral("SELECT * FROM TiraAbierta WHERE ID IN (%1)").arg(db.keysSelect()),
            { db.keysValue(*ids) });
        if (!filas.ok())
            return R::failureOf(filas);
        for (const QSqlRecord &f : *filas) {
            Parte parte;
            parte.fila = f;
            parte.id = f.value(QStringLiteral("ID")).toLongLong();
            parte.origen
                = parte.id == p.idLinea ? 0 : f.value(QStringLiteral("ID_Origen")).toLongLong();
            parte.unidades = diezmilesimas(f.value(QStringLiteral("Unidades")).toDouble());
            partes.push_back(std::move(parte));
        }
        // In the table's order.
        std::sort(partes.begin(), partes.end(), [&](const Parte &x, const Parte &y) {
            return std::find(ids->begin(), ids->end(), x.id)
                < std::find(ids->begin(), ids->end(), y.id);
        });
    } else {
        partes.push_back({ fuente, p.idLinea, 0, u, 0, false });
    }
    const std::vector<size_t> orden = reparte(partes, c);

    // A party is counted once: the units join the receiving table's party, and bring none to a
    // free table, unless the move empties the table they leave, whose party then goes with them.
    auto lineasFuente = db.scalar(
        QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Departamento = ? AND Mesa = ?"),
        { p.departamento, fuenteMesa });
    if (!lineasFuente.ok())
        return R::failureOf(lineasFuente);
    const bool vaciaFuente = entera && !pendiente && lineasFuente->toInt() == int(ids->size());
    const int comensalesRecibe = r.tieneLineas || !vaciaFuente
        ? r.comensales
        : fuente.value(QStringLiteral("Comensales")).toInt();

    // Each written line's new ID by the ID of the line it was written for, on each side, so
    // that an option hangs from its own dish's line there.
    QHash<qint64, qint64> anulaDe, llegaDe;
    int siguienteRecibe = r.siguiente;
    const auto llegada = [&](const Parte &parte, LineaEscrita &e, bool enteraParte) -> Status {
        if (Status st
            = lineaDe(parte.fila, p.departamento, recibe, double(parte.movidas) / 10000.0, e);
            !st.ok())
            return st;
        e.linea.habitacion = habitacionRecibe;
        if (pendiente) {
            if (!adelante)
                e.linea.habitacion = QString();
            else if (enteraParte)
                e.linea.habitacion = parte.fila.value(QStringLiteral("Habitacion"));
        }
        e.linea.comensales = comensalesRecibe;
        e.linea.nTiquet = r.nTiquet;
        e.linea.edo = r.edo;
        e.origen = llegaDe.value(parte.origen);
        return {};
    };

    // The lines are written in the held step of both tables: neither may be another terminal's;
    // each table's lines follow its own hold.
    const auto escribe = [&]() -> Status {
        if (pendiente) {
            // The numbered bill stays as printed: its table gets the units back as negative lines.
            for (size_t i : orden) {
                const Parte &parte = partes[i];
                if (parte.movidas == 0 || parte.copia)
                    continue;
                LineaEscrita anula;
                if (Status st = lineaDe(parte.fila, p.departamento, fuenteMesa,
                        -double(parte.movidas) / 10000.0, anula);
                    !st.ok())
                    return st;
                anula.linea.habitacion = parte.fila.value(QStringLiteral("Habitacion"));
                anula.linea.nTiquet = parte.fila.value(QStringLiteral("N_Tiquet")).toInt();
                anula.linea.edo = parte.fila.value(QStringLiteral("Edo")).toString();
                anula.origen = anulaDe.value(parte.origen);
                auto numero = data::SiguienteSecuencia(db, p.departamento, fuenteMesa);
                if (!numero.ok())
                    return Status::failureOf(numero);
                auto escrita = inserta(
                    db, anula, *numero, parte.fila.value(QStringLiteral("Albaran")).toInt(), false);
                if (!escrita.ok())
                    return Status::failureOf(escrita);
                anulaDe.insert(parte.id, escrita->id);
            }
            for (size_t i : orden) {
                const Parte &parte = partes[i];
                if (parte.movidas == 0)
                    continue;
                LineaEscrita llega;
                if (Status st = llegada(parte, llega, parte.movidas == parte.unidades); !st.ok())
                    return st;
                auto escrita = inserta(db, llega, siguienteRecibe, r.albaran, true);
                if (!escrita.ok())
                    return Status::failureOf(escrita);
                llegaDe.insert(parte.id, escrita->id);
                siguienteRecibe = escrita->secuencia + 1;
            }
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
            // The hold of the table they leave does not follow them.
            columnas.push_back({ QStringLiteral("Bloqueada"), 0, {} });
            columnas.push_back({ QStringLiteral("BloqueadaPor"), QVariant(), {} });
            if (adelante) {
                columnas.push_back({ QStringLiteral("Nombre"), r.nombre, {} });
            }
            // All its units: the line goes with its options and set-menu dishes.
            auto movidas = data::moveLines(db, *ids, p.departamento, recibe, columnas);
            if (!movidas.ok())
                return Status::failureOf(movidas);
            if (Status st = data::renumber(db, p.departamento, fuenteMesa); !st.ok())
                return st;
        } else {
            // Part of the line: its share of each option goes with it, linked to the new line.
            for (size_t i : orden) {
                const Parte &parte = partes[i];
                if (parte.movidas == 0)
                    continue;
                LineaEscrita nueva;
                if (Status st = llegada(parte, nueva, false); !st.ok())
                    return st;
                auto escrita = inserta(db, nueva, siguienteRecibe, r.albaran, false);
                if (!escrita.ok())
                    return Status::failureOf(escrita);
                llegaDe.insert(parte.id, escrita->id);
                siguienteRecibe = escrita->secuencia + 1;
                if (parte.copia)
                    continue;
                if (Status st = db.deferExec(
                        QStringLiteral("UPDATE TiraAbierta SET Unidades = ? WHERE ID = ?"),
                        { double(parte.unidades - parte.movidas) / 10000.0, parte.id });
                    !st.ok())
                    return st;
            }
        }
        return {};
    };
    auto retenida = data::EscribeMesasRetenidas(
        db, p.departamento, fuenteMesa, p.departamento, recibe, terminal::cIDKuz, escribe);
    if (!retenida.ok())
        return R::failureOf(retenida);
    if (!*retenida)
        return aviso(data::kMesaBloqueadaPorOtro, QStringLiteral("KUZ"));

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
