#include "data/tira/LineaTira.h"

#include "data/cobro/RepartoDivision.h"
#include "data/tira/Operaciones.h"
#include "platform/db/Db.h"
#include "terminal/ConfigFile.h"
#include "terminal/Globals.h"

#include <QHash>
#include <QMutex>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlRecord>
#include <QThread>

#include <algorithm>
#include <array>
#include <optional>

namespace kuz::data {

using platform::Db;
using platform::Engine;
using platform::Result;
using platform::Rows;
using platform::Status;

namespace {

// Made from TiraAbierta so that it has its columns; a reconnect gives a new session, which
// makes it again.
Status creaStaging(Db &db)
{
    return db.sessionTable(QStringLiteral("TiraTemp"),
        QStringLiteral(
            "CREATE TEMP TABLE IF NOT EXISTS TiraTemp AS SELECT * FROM TiraAbierta WHERE 1 = 0"));
}

// A delete left the copy's rows dead. The next close fills it again with about as many, so its
// vacuum keeps the pages for them.
void copiaVaciada(Db &db)
{
    db.sessionTableEmptied(QStringLiteral("TiraTemp"), Db::SessionPages::Keep);
}

// The stamps a close left for its staged rows, by connection: written when the staged rows are
// next read, so that a close whose print does not read them never waits for them.
struct SelloPendiente
{
    int departamento = 0;
    QString mesa;
    SelloStaged sello;
};

QMutex &mutexPendientes()
{
    static QMutex m;
    return m;
}

QHash<const Db *, SelloPendiente> &pendientes()
{
    static QHash<const Db *, SelloPendiente> p;
    return p;
}

void olvidaSello(const Db &db)
{
    QMutexLocker bloqueo(&mutexPendientes());
    pendientes().remove(&db);
}

// The connections whose staging copy was emptied, outside any transaction, since they last
// filled it: their next staging has no rows to delete, and leaves no dead rows behind.
QSet<const Db *> &vacias()
{
    static QSet<const Db *> v;
    return v;
}

void marcaVacia(const Db &db, bool vacia)
{
    QMutexLocker bloqueo(&mutexPendientes());
    if (vacia)
        vacias().insert(&db);
    else
        vacias().remove(&db);
}

bool estabaVacia(const Db &db)
{
    QMutexLocker bloqueo(&mutexPendientes());
    return vacias().remove(&db);
}

} // namespace

void DejaSelloStaged(Db &db, int departamento, const QString &mesa, const SelloStaged &sello)
{
    QMutexLocker bloqueo(&mutexPendientes());
    pendientes().insert(&db, SelloPendiente { departamento, mesa, sello });
}

Status AplicaSellosStaged(Db &db)
{
    std::optional<SelloPendiente> p;
    {
        QMutexLocker bloqueo(&mutexPendientes());
        if (auto it = pendientes().find(&db); it != pendientes().end()) {
            p = std::move(it.value());
            pendientes().erase(it);
        }
    }
    if (!p)
        return {};
    return EstampaStaged(db, p->departamento, p->mesa, p->sello);
}

namespace {

// " AND ID IN (?, ...)" for `ids`, bound after the department and the table; none for a whole
// table.
QString filtroIds(const QList<qint64> *ids, QVariantList &valores)
{
    if (!ids)
        return {};
    QStringList marcas;
    for (qint64 id : *ids) {
        marcas << QStringLiteral("?");
        valores << id;
    }
    // An empty set stages nothing.
    if (marcas.isEmpty())
        return QStringLiteral(" AND 1 = 0");
    return QStringLiteral(" AND ID IN (%1)").arg(marcas.join(QStringLiteral(", ")));
}

Status stage(Db &db, int departamento, const QString &mesa, const QList<qint64> *ids,
    const QString &lectura, const QVariantList &valores,
    const std::function<bool(const platform::RowView &)> &fila)
{
    // The rows the stamps were for go now.
    olvidaSello(db);
    const bool vacia = estabaVacia(db);
    if (const Status st = creaStaging(db); !st.ok())
        return st;
    QVariantList clave { departamento, mesa };
    const QString filtro = filtroIds(ids, clave);
    // Inside a close on PostgreSQL the lines are locked as they are copied: no other terminal
    // changes them until it ends.
    if (db.engine() == Engine::PostgreSQL) {
        // The old rows go in the same statement: its delete does not see the rows the insert
        // adds.
        const QString stage
            = QStringLiteral("%1INSERT INTO TiraTemp SELECT * FROM TiraAbierta WHERE "
                             "Departamento = ? AND Mesa = ?%2%3")
                  .arg(vacia ? QString() : QStringLiteral("WITH vacia AS (DELETE FROM TiraTemp) "),
                      filtro, db.inTransaction() ? QStringLiteral(" FOR UPDATE") : QString());
        // Inside a transaction the copy waits for the reading and goes with it, in one round
        // trip. The reading scans the copied rows where they are: taking them from the copy's
        // RETURNING made the server hold each of their columns in a store of its own first.
        Status st;
        if (lectura.isEmpty()) {
            if (auto r = db.exec(stage, clave); !r.ok())
                st = Status::failureOf(r);
        } else if (st = db.deferExec(stage, clave); st.ok()) {
            st = db.visit(lectura.arg(QStringLiteral("TiraTemp")), valores, fila);
        }
        if (st.ok() && !vacia)
            copiaVaciada(db);
        return st;
    }
    if (!vacia)
        if (auto borradas = db.exec(QStringLiteral("DELETE FROM TiraTemp")); !borradas.ok())
            return Status::failureOf(borradas);
    auto copia = db.exec(QStringLiteral("INSERT INTO TiraTemp SELECT * FROM TiraAbierta WHERE "
                                        "Departamento = ? AND Mesa = ?")
            + filtro,
        clave);
    if (!copia.ok())
        return Status::failureOf(copia);
    if (lectura.isEmpty())
        return {};
    return db.visit(lectura.arg(QStringLiteral("TiraTemp")), valores, fila);
}

bool cualquiera(const platform::RowView &)
{
    return true;
}

} // namespace

Status stageTableLeyendo(Db &db, int departamento, const QString &mesa, const QString &lectura,
    const QVariantList &valores, const std::function<bool(const platform::RowView &)> &fila)
{
    return stage(db, departamento, mesa, nullptr, lectura, valores, fila);
}

Status stageTableLeyendo(Db &db, int departamento, const QString &mesa, const QList<qint64> &ids,
    const QString &lectura, const QVariantList &valores,
    const std::function<bool(const platform::RowView &)> &fila)
{
    return stage(db, departamento, mesa, &ids, lectura, valores, fila);
}

Status stageTable(Db &db, int departamento, const QString &mesa)
{
    return stage(db, departamento, mesa, nullptr, {}, {}, cualquiera);
}

Status stageTableIds(Db &db, int departamento, const QString &mesa, const QList<qint64> &ids)
{
    return stage(db, departamento, mesa, &ids, {}, {}, cualquiera);
}

Status vaciaStaging(Db &db)
{
    olvidaSello(db);
    if (const Status st = creaStaging(db); !st.ok())
        return st;
    auto vacia = db.exec(QStringLiteral("DELETE FROM TiraTemp"));
    if (!vacia.ok())
        return Status::failureOf(vacia);
    // A roll-back could bring the rows back.
    marcaVacia(db, !db.inTransaction());
    // Only a delete that left dead rows counts towards the vacuum.
    if (*vacia > 0)
        copiaVaciada(db);
    return {};
}

Status vaciaStagingAlConfirmar(Db &db)
{
    Q_ASSERT(db.inTransaction());
    olvidaSello(db);
    if (const Status st = creaStaging(db); !st.ok())
        return st;
    if (const Status st = db.deferExec(QStringLiteral("DELETE FROM TiraTemp")); !st.ok())
        return st;
    // The close staged rows there: the delete leaves them dead.
    copiaVaciada(db);
    return {};
}

void StagingVaciadoConfirmado(const Db &db)
{
    marcaVacia(db, true);
}

// ---- Line store area (column lists, booking insert, copy) ----

namespace {

QStringList primeras(const QStringList &lista, int n)
{
    return lista.mid(0, n);
}

// The first 30 columns every booking names.
const QStringList &columnasComunes()
{
    static const QStringList lista = {
        QStringLiteral("Departamento"),
        QStringLiteral("Secuencia"),
        QStringLiteral("Mesa"),
        QStringLiteral("Comensales"),
        QStringLiteral("Categoria"),
        QStringLiteral("Codigo"),
        QStringLiteral("N_Tiquet"),
        QStringLiteral("Camarero"),
        QStringLiteral("Orden"),
        QStringLiteral("Atributo"),
        QStringLiteral("compuesto"),
        QStringLiteral("\"Desc\""),
        QStringLiteral("Unidades"),
        QStringLiteral("Importe"),
        QStringLiteral("Fecha"),
        QStringLiteral("Hora"),
        QStringLiteral("Habitacion"),
        QStringLiteral("FormadePago"),
        QStringLiteral("Reserva"),
        QStringLiteral("Edo"),
        QStringLiteral("IDKuz"),
        QStringLiteral("Moneda"),
        QStringLiteral("Tarifa"),
        QStringLiteral("nMesaOrden"),
        QStringLiteral("CodCombinado"),
        QStringLiteral("CatCombinado"),
        QStringLiteral("ImporteCombinado"),
        QStringLiteral("DescCombinado"),
        QStringLiteral("TipoCargo"),
        QStringLiteral("FK_CODUNIDAD"),
    };
    return lista;
}

QString idKuzEscrito(const QString &idKuz)
{
    const QString limpio = idKuz.trimmed();
    return limpio.isEmpty() ? QStringLiteral("0") : limpio;
}

// The value a booking writes in one column of its list.
QVariant valorDe(const LineaTira &linea, const QString &columna)
{
    using Lector = QVariant (*)(const LineaTira &);
    static const QHash<QString, Lector> lectores = {
        { QStringLiteral("Departamento"),
            [](const LineaTira &l) { return QVariant(l.departamento); } },
        { QStringLiteral("Mesa"), [](const LineaTira &l) { return QVariant(l.mesa); } },
        { QStringLiteral("Comensales"), [](const LineaTira &l) { return QVariant(l.comensales); } },
        { QStringLiteral("Categoria"), [](const LineaTira &l) { return QVariant(l.categoria); } },
        { QStringLiteral("Codigo"), [](const LineaTira &l) { return QVariant(l.codigo); } },
        { QStringLiteral("N_Tiquet"), [](const LineaTira &l) { return QVariant(l.nTiquet); } },
        { QStringLiteral("Camarero"), [](const LineaTira &l) { return QVariant(l.camarero); } },
        { QStringLiteral("Orden"), [](const LineaTira &l) { return QVariant(l.orden); } },
        { QStringLiteral("Atributo"), [](const LineaTira &l) { return QVariant(l.atributo); } },
        { QStringLiteral("compuesto"), [](const LineaTira &l) { return QVariant(l.compuesto); } },
        { QStringLiteral("\"Desc\""), [](const LineaTira &l) { return l.desc; } },
        { QStringLiteral("Unidades"), [](const LineaTira &l) { return QVariant(l.unidades); } },
        { QStringLiteral("Importe"), [](const LineaTira &l) { return l.importe.toVariant(); } },
        { QStringLiteral("Fecha"), [](const LineaTira &l) { return QVariant(l.fecha); } },
        { QStringLiteral("Hora"), [](const LineaTira &l) { return QVariant(l.hora); } },
        { QStringLiteral("Habitacion"), [](const LineaTira &l) { return l.habitacion; } },
        { QStringLiteral("Nombre"), [](const LineaTira &l) { return l.nombre; } },
        { QStringLiteral("FormadePago"),
            [](const LineaTira &l) { return QVariant(l.formaDePago); } },
        // The column is a text (the close writes the guest's reservation code in it).
        { QStringLiteral("Reserva"),
            [](const LineaTira &l) { return QVariant(QString::number(l.reserva)); } },
        { QStringLiteral("Edo"), [](const LineaTira &l) { return QVariant(l.edo); } },
        { QStringLiteral("IDKuz"),
            [](const LineaTira &l) { return QVariant(idKuzEscrito(l.idKuz)); } },
        { QStringLiteral("Moneda"), [](const LineaTira &l) { return QVariant(l.moneda); } },
        { QStringLiteral("Tarifa"), [](const LineaTira &l) { return QVariant(l.tarifa); } },
        { QStringLiteral("nMesaOrden"), [](const LineaTira &l) { return QVariant(l.nMesaOrden); } },
        { QStringLiteral("CodCombinado"),
            [](const LineaTira &l) { return QVariant(l.codCombinado); } },
        { QStringLiteral("CatCombinado"),
            [](const LineaTira &l) { return QVariant(l.catCombinado); } },
        { QStringLiteral("ImporteCombinado"),
            [](const LineaTira &l) { return l.importeCombinado.toVariant(); } },
        { QStringLiteral("DescCombinado"),
            [](const LineaTira &l) { return QVariant(l.descCombinado); } },
        { QStringLiteral("TipoCargo"), [](const LineaTira &l) { return QVariant(l.tipoCargo); } },
        { QStringLiteral("FK_CODUNIDAD"),
            [](const LineaTira &l) { return QVariant(l.fkCodUnidad); } },
        { QStringLiteral("Persona"), [](const LineaTira &l) { return QVariant(l.persona); } },
        { QStringLiteral("ID_OrigenVenta"),
            [](const LineaTira &l) { return QVariant(l.idOrigenVenta); } },
        { QStringLiteral("ID_SegmentoVenta"),
            [](const LineaTira &l) { return QVariant(l.idSegmentoVenta); } },
        { QStringLiteral("NoImprimir"), [](const LineaTira &l) { return QVariant(l.noImprimir); } },
        { QStringLiteral("EsMensaje"), [](const LineaTira &l) { return QVariant(l.esMensaje); } },
        { QStringLiteral("ID_Origen"), [](const LineaTira &l) { return QVariant(l.idOrigen); } },
    };
    const auto lector = lectores.constFind(columna);
    Q_ASSERT(lector != lectores.constEnd());
    return lector == lectores.constEnd() ? QVariant() : (*lector)(linea);
}

QString insercionDe(ListaReserva lista)
{
    const QStringList &columnas = columnasReserva(lista);
    QStringList marcas;
    marcas.fill(QStringLiteral("?"), columnas.size());
    return QStringLiteral("INSERT INTO TiraAbierta (%1) VALUES (%2) "
                          "ON CONFLICT (Departamento, Mesa, Secuencia) DO NOTHING RETURNING ID")
        .arg(columnas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
}

// A table never has this many lines booked at one moment; past it something is wrong.
constexpr int kIntentosNumero = 50;

// The first number above `encima` that no line of the table holds, passing over the service
// line's.
Result<int> numeroLibreSobre(Db &db, int departamento, const QString &mesa, int encima)
{
    auto r = db.query(QStringLiteral("SELECT Secuencia FROM TiraAbierta WHERE Departamento = ? "
                                     "AND Mesa = ? AND Secuencia > ? ORDER BY Secuencia"),
        { departamento, mesa, encima });
    if (!r.ok())
        return falloLimpio<Result<int>>(r);
    QSet<int> ocupados;
    for (const QSqlRecord &f : r.value())
        ocupados.insert(f.value(0).toInt());
    int numero = encima + 1;
    while (numero == kSecuenciaServicio || ocupados.contains(numero))
        ++numero;
    return numero;
}

} // namespace

const QStringList &columnasReserva(ListaReserva lista)
{
    static const QStringList base = columnasComunes() + QStringList { QStringLiteral("Persona") };
    static const QStringList boton = [] {
        QStringList l = base;
        l.insert(l.indexOf(QStringLiteral("Habitacion")) + 1, QStringLiteral("Nombre"));
        l << QStringLiteral("ID_OrigenVenta") << QStringLiteral("ID_SegmentoVenta");
        return l;
    }();
    static const QStringList platoMenu = columnasComunes()
        + QStringList { QStringLiteral("NoImprimir"), QStringLiteral("EsMensaje"),
              QStringLiteral("ID_Origen"), QStringLiteral("Persona") };
    static const QStringList articuloGrupo = columnasComunes()
        + QStringList { QStringLiteral("NoImprimir"), QStringLiteral("EsMensaje"),
              QStringLiteral("ID_Origen") };
    switch (lista) {
    case ListaReserva::Base:
        return base;
    case ListaReserva::Boton:
        return boton;
    case ListaReserva::Componente:
        return columnasComunes();
    case ListaReserva::PlatoMenu:
        return platoMenu;
    case ListaReserva::ArticuloGrupo:
        return articuloGrupo;
    }
    return base;
}

const QStringList &columnasCopia(ListaCopia lista)
{
    static const QStringList completa = {
        QStringLiteral("Secuencia"),
        QStringLiteral("Comensales"),
        QStringLiteral("Categoria"),
        QStringLiteral("Codigo"),
        QStringLiteral("Compuesto"),
        QStringLiteral("Atributo"),
        QStringLiteral("Orden"),
        QStringLiteral("Unidades"),
        QStringLiteral("Importe"),
        QStringLiteral("Fecha"),
        QStringLiteral("Hora"),
        QStringLiteral("Habitacion"),
        QStringLiteral("FormadePago"),
        QStringLiteral("Reserva"),
        QStringLiteral("Edo"),
        QStringLiteral("N_Tiquet"),
        QStringLiteral("Camarero"),
        QStringLiteral("Nombre"),
        QStringLiteral("Turno"),
        QStringLiteral("\"Desc\""),
        QStringLiteral("lImpreso"),
        QStringLiteral("Dto"),
        QStringLiteral("Tips"),
        QStringLiteral("Fp0"),
        QStringLiteral("Imp0"),
        QStringLiteral("Hab0"),
        QStringLiteral("Nom0"),
        QStringLiteral("Fp1"),
        QStringLiteral("Imp1"),
        QStringLiteral("Hab1"),
        QStringLiteral("Nom1"),
        QStringLiteral("Fp2"),
        QStringLiteral("Imp2"),
        QStringLiteral("Hab2"),
        QStringLiteral("Nom2"),
        QStringLiteral("Fp3"),
        QStringLiteral("Imp3"),
        QStringLiteral("Hab3"),
        QStringLiteral("Nom3"),
        QStringLiteral("Fp4"),
        QStringLiteral("Imp4"),
        QStringLiteral("Hab4"),
        QStringLiteral("Nom4"),
        QStringLiteral("FpTips"),
        QStringLiteral("Departamento"),
        QStringLiteral("Mesa"),
        QStringLiteral("DtoClub"),
        QStringLiteral("Moneda"),
        QStringLiteral("AllInc"),
        QStringLiteral("Albaran"),
        QStringLiteral("IDKUZ"),
        QStringLiteral("Tarifa"),
        QStringLiteral("ImporteReal"),
        QStringLiteral("nMesaOrden"),
        QStringLiteral("Persona"),
        QStringLiteral("CodCombinado"),
        QStringLiteral("CatCombinado"),
        QStringLiteral("ImporteCombinado"),
        QStringLiteral("DescCombinado"),
        QStringLiteral("TipoCargo"),
        QStringLiteral("DtoPersonal"),
        QStringLiteral("Donativo"),
        QStringLiteral("DptoOrigen"),
        QStringLiteral("FK_CODUNIDAD"),
        QStringLiteral("Fk_IdCliente"),
        QStringLiteral("Imp0Iva"),
        QStringLiteral("Imp1Iva"),
        QStringLiteral("Imp2Iva"),
        QStringLiteral("Imp3Iva"),
        QStringLiteral("Imp4Iva"),
        QStringLiteral("TieneSociedad"),
        QStringLiteral("DtoLinea"),
        QStringLiteral("DtoLineaCobrado"),
        QStringLiteral("SegmentoDto"),
        QStringLiteral("fk_CodDescuento"),
        QStringLiteral("NoAplicaDto"),
        QStringLiteral("HoraCierreTicket"),
        QStringLiteral("ID_OrigenVenta"),
        QStringLiteral("ID_SegmentoVenta"),
        QStringLiteral("MotivoInvitacion"),
        QStringLiteral("MotivoAnulacion"),
        QStringLiteral("ImporteAbononadoPromocion"),
        QStringLiteral("DtoPromoAplicado"),
        QStringLiteral("ChequeRegalo"),
        QStringLiteral("Huella_TBAI"),
        QStringLiteral("Signature_TBAI"),
        QStringLiteral("URL_QR_TBAI"),
        QStringLiteral("XML_FIRMADO_TBAI"),
        QStringLiteral("RESPUESTA_TBAI"),
        QStringLiteral("SerieTicket"),
        // Marked on the staged rows by the postings of the close, which run before the copy.
        QStringLiteral("CargoAFront"),
    };
    // The split a line belongs to goes with it whatever list copies it.
    static const QStringList &division = kColumnasDivision;
    // The postings' mark goes with every list that charges: a ticket the charge posted is not
    // posted again by the Z.
    static const QStringList terminal
        = primeras(completa, completa.indexOf(QStringLiteral("ID_SegmentoVenta")) + 1)
        << QStringLiteral("CargoAFront");
    // Every close stamps its time: the shorter lists carry it as well, or a ticket closed by
    // them would print and report no closing time.
    static const QStringList cobroDirecto
        = primeras(completa, completa.indexOf(QStringLiteral("Imp4Iva")) + 1)
        << QStringLiteral("HoraCierreTicket") << QStringLiteral("CargoAFront");
    static const QStringList escote = [] {
        QStringList l = primeras(completa, completa.indexOf(QStringLiteral("DptoOrigen")) + 1);
        l.swapItemsAt(l.indexOf(QStringLiteral("Albaran")), l.indexOf(QStringLiteral("IDKUZ")));
        l << QStringLiteral("NumFraFiscal") << QStringLiteral("HoraCierreTicket");
        return l;
    }();
    static const QStringList completaDiv = completa + division;
    static const QStringList terminalDiv = terminal + division;
    static const QStringList cobroDirectoDiv = cobroDirecto + division;
    static const QStringList escoteDiv = escote + division;
    switch (lista) {
    case ListaCopia::Completa:
        return completaDiv;
    case ListaCopia::Terminal:
        return terminalDiv;
    case ListaCopia::CobroDirecto:
        return cobroDirectoDiv;
    case ListaCopia::Escote:
        return escoteDiv;
    }
    return completaDiv;
}

bool mesaNumerica(const QString &mesa)
{
    if (mesa.isEmpty())
        return false;
    for (const QChar c : mesa)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

int ordenDeMesa(const QString &mesa)
{
    if (!mesaNumerica(mesa))
        return 0;
    bool ok = false;
    const int numero = mesa.toInt(&ok);
    return ok ? numero : 0;
}

QString idKuzLinea()
{
    // Read before each booking: the terminal may be renamed while the program runs. A file
    // or key gone missing keeps the identifier read at start-up.
    terminal::cIDKuz = terminal::LeeIni(QStringLiteral("IDKuz"), terminal::cIDKuz);
    return idKuzEscrito(terminal::cIDKuz);
}

namespace {

Result<LineaInsertada> insertaLinea(
    Db &db, const LineaTira &linea, int secuencia, ListaReserva lista);

} // namespace

Result<LineaInsertada> insertOpenLine(
    Db &db, const LineaTira &linea, int secuencia, ListaReserva lista, ClaveDepartamento clave)
{
    // A department's delete counts its open lines under a lock of its row. The line holds that
    // row's key until it is committed, so a delete begun meanwhile waits for it and then counts
    // it; the key lock, as a foreign key's, lets the counters on that row move meanwhile (a close
    // on another terminal). SQLite's writers queue on the whole database: the same order.
    if (db.engine() != Engine::PostgreSQL || clave == ClaveDepartamento::Tenida)
        return insertaLinea(db, linea, secuencia, lista);
    std::optional<platform::Transaction> propia;
    if (!db.inTransaction()) {
        propia.emplace(db);
        if (!propia->active())
            return Result<LineaInsertada>::failure(propia->error(), db.lastError().code);
    }
    auto bloqueo = db.query(QStringLiteral("SELECT IdDepartamento FROM Departamentos WHERE "
                                           "IdDepartamento = ? FOR KEY SHARE"),
        { linea.departamento });
    if (!bloqueo.ok())
        return falloLimpio<Result<LineaInsertada>>(bloqueo);
    auto insertada = insertaLinea(db, linea, secuencia, lista);
    if (!insertada.ok() || !propia)
        return insertada;
    if (const Status st = propia->commit(); !st.ok())
        return Result<LineaInsertada>::failureOf(st);
    return insertada;
}

namespace {

Result<LineaInsertada> insertaLinea(
    Db &db, const LineaTira &linea, int secuencia, ListaReserva lista)
{
    const QStringList &columnas = columnasReserva(lista);
    QVariantList valores;
    valores.reserve(columnas.size());
    int posicionSecuencia = -1;
    for (const QString &columna : columnas) {
        if (columna == u"Secuencia") {
            // Settled by the insert below.
            posicionSecuencia = int(valores.size());
            valores << QVariant();
            continue;
        }
        valores << valorDe(linea, columna);
    }
    Q_ASSERT(posicionSecuencia >= 0);
    const QString sql = insercionDe(lista);

    // The unique key decides: a number another terminal took in the meantime gives no row
    // back, and the line goes to the next free number instead.
    int numero = secuencia;
    for (int intento = 0; intento < kIntentosNumero; ++intento) {
        valores[posicionSecuencia] = numero;
        auto id = db.insertReturning(sql, valores);
        if (!id.ok())
            return falloLimpio<Result<LineaInsertada>>(id);
        if (!id.value().isNull())
            return LineaInsertada { id.value().toLongLong(), numero };
        // Two terminals booking a run of lines can keep meeting on the same next number, the
        // same one losing each time: a short random pause after a few losses breaks the step.
        if (intento >= 2)
            QThread::usleep(
                200 + QRandomGenerator::global()->bounded(200u * unsigned(std::min(intento, 10))));
        auto libre = numeroLibreSobre(db, linea.departamento, linea.mesa, numero);
        if (!libre.ok())
            return Result<LineaInsertada>::failureOf(libre);
        numero = libre.value();
    }
    return Result<LineaInsertada>::failure(
        QStringLiteral("No se ha podido dar número a la línea de la mesa %1: otros terminales "
                       "ocupan los números una y otra vez. Vuelva a intentarlo.")
            .arg(linea.mesa));
}

} // namespace

Result<int> SiguienteSecuencia(Db &db, int departamento, const QString &mesa)
{
    auto r = db.scalar(QStringLiteral("SELECT MAX(Secuencia) FROM TiraAbierta "
                                      "WHERE Departamento = ? AND Mesa = ?"),
        { departamento, mesa });
    if (!r.ok())
        return falloLimpio<Result<int>>(r);
    return r.value().isNull() ? 1 : r.value().toInt() + 1;
}

Result<int> secuenciaReserva(Db &db, int departamento, const QString &mesa)
{
    auto r = db.first(QStringLiteral("SELECT COUNT(*), MIN(Secuencia) FROM TiraAbierta "
                                     "WHERE Departamento = ? AND Mesa = ?"),
        { departamento, mesa });
    if (!r.ok())
        return falloLimpio<Result<int>>(r);
    if (!r->has_value())
        return 1;
    return secuenciaReserva(r.value()->value(0).toInt(), r.value()->value(1).toInt());
}

int secuenciaReserva(int filas, int menor)
{
    if (filas == 1 && menor == kSecuenciaServicio)
        return 1;
    // The service-charge line's number stays free for it.
    return filas + 1 == kSecuenciaServicio ? kSecuenciaServicio + 1 : filas + 1;
}

namespace {

QString sinComillas(const QString &columna)
{
    return columna.startsWith(u'"') ? columna.mid(1, columna.size() - 2) : columna;
}

// What the copy needs of a list, worked out once: its columns joined, and each column's bare name
// in lower case, in the same order.
struct ListaPreparada
{
    QString unidas;
    QStringList nombres;
};

const ListaPreparada &preparada(ListaCopia lista)
{
    static const auto prepara = [](ListaCopia l) {
        ListaPreparada p;
        const QStringList &columnas = columnasCopia(l);
        p.unidas = columnas.join(QStringLiteral(", "));
        for (const QString &c : columnas)
            p.nombres << sinComillas(c).toLower();
        return p;
    };
    // In the order of ListaCopia.
    static const std::array<ListaPreparada, 4> listas
        = { prepara(ListaCopia::Completa), prepara(ListaCopia::Terminal),
              prepara(ListaCopia::CobroDirecto), prepara(ListaCopia::Escote) };
    return listas[size_t(lista)];
}

// The copy's select list: each column of `lista` as the staged rows hold it, or the stamp's
// value bound in its place. A stamp column that the staged rows lack is refused, whether or not
// this list copies it.
Result<QString> listaSellada(ListaCopia lista, const SelloStaged *sello, QVariantList &valores)
{
    const ListaPreparada &p = preparada(lista);
    if (!sello || sello->columnas.isEmpty())
        return p.unidas;
    Q_ASSERT(sello->columnas.size() == sello->valores.size());
    static const QSet<QString> todas = [] {
        const QStringList &n = preparada(ListaCopia::Completa).nombres;
        return QSet<QString>(n.begin(), n.end());
    }();
    // A column stamped twice takes the later value, as a second update of it would.
    QHash<QString, qsizetype> sellos;
    sellos.reserve(sello->columnas.size());
    for (qsizetype k = 0; k < sello->columnas.size(); ++k) {
        const QString c = sello->columnas[k].toLower();
        if (!todas.contains(c))
            return Result<QString>::failure(
                QStringLiteral("Las líneas preparadas no tienen la columna %1")
                    .arg(sello->columnas[k]));
        sellos.insert(c, k);
    }
    const QStringList &columnas = columnasCopia(lista);
    QString salida;
    salida.reserve(p.unidas.size());
    for (qsizetype i = 0; i < columnas.size(); ++i) {
        if (i > 0)
            salida += QLatin1String(", ");
        const auto k = sellos.constFind(p.nombres[i]);
        if (k == sellos.constEnd()) {
            salida += columnas[i];
        } else {
            // Typed by Tira's column on both engines, as the stamp's update typed it.
            salida += u'?';
            valores << sello->valores[*k];
        }
    }
    return salida;
}

// `esperadas`: the caller needs no counts back, only that the copy and the delete take exactly
// that many lines. On PostgreSQL the statement then waits for the commit (Db::deferExec), fails
// itself, dividing by zero, on any other number, and no counts come back (nullopt). The stamps
// go into Tira as bound values in the copy itself; the staged rows are left as they are.
using Copiadas = Result<std::optional<LineasCopiadas>>;
Copiadas copiaATira(Db &db, int departamento, const QString &mesa, ListaCopia lista,
    const SelloStaged *sello, std::optional<int> esperadas)
{
    const QString &columnas = preparada(lista).unidas;
    QVariantList valoresSello;
    auto seleccion = listaSellada(lista, sello, valoresSello);
    if (!seleccion.ok())
        return Copiadas::failureOf(seleccion);
    valoresSello << departamento << mesa;
    const QString copia = QStringLiteral("INSERT INTO Tira (%1) SELECT %2 FROM TiraTemp "
                                         "WHERE Departamento = ? AND Mesa = ?")
                              .arg(columnas, *seleccion);
    // Only what was staged leaves: a line (or a dish) booked on the table after the staging
    // stays open.
    const QString platos = QStringLiteral(
        "DELETE FROM TiraAbiertaMenu "
        "WHERE ID IN (SELECT ID FROM TiraTemp WHERE Departamento = ? AND Mesa = ?) "
        "OR ID_Origen IN (SELECT ID FROM TiraTemp WHERE Departamento = ? AND Mesa = ?)");
    const QString delMesa = QStringLiteral(
        "DELETE FROM TiraAbierta "
        "WHERE ID IN (SELECT ID FROM TiraTemp WHERE Departamento = ? AND Mesa = ?)");
    if (db.engine() == Engine::PostgreSQL) {
        // One statement: the parts see the same rows, and the counts come back together.
        QVariantList valores { departamento, mesa, departamento, mesa, departamento, mesa };
        valores << valoresSello;
        QString sql = QStringLiteral("WITH platos AS (%1), lineas AS (%2 RETURNING 1), copia AS "
                                     "(%3 RETURNING 1) ")
                          .arg(platos, delMesa, copia);
        if (esperadas) {
            sql += QStringLiteral("SELECT 1 / CASE WHEN (SELECT COUNT(*) FROM copia) = ? AND "
                                  "(SELECT COUNT(*) FROM lineas) = ? THEN 1 ELSE 0 END");
            valores << *esperadas << *esperadas;
            const Status st = db.deferExec(sql, valores);
            if (!st.ok())
                return falloLimpio<Copiadas>(st);
            return std::optional<LineasCopiadas>();
        }
        sql += QStringLiteral("SELECT (SELECT COUNT(*) FROM copia), (SELECT COUNT(*) FROM lineas)");
        auto r = db.first(sql, valores);
        if (!r.ok())
            return falloLimpio<Copiadas>(r);
        if (!r.value())
            return std::optional(LineasCopiadas {});
        return std::optional(
            LineasCopiadas { r.value()->value(0).toInt(), r.value()->value(1).toInt() });
    }
    auto copiadas = db.exec(copia, valoresSello);
    if (!copiadas.ok())
        return falloLimpio<Copiadas>(copiadas);
    auto borrados = db.exec(platos, { departamento, mesa, departamento, mesa });
    if (!borrados.ok())
        return falloLimpio<Copiadas>(borrados);
    auto lineas = db.exec(delMesa, { departamento, mesa });
    if (!lineas.ok())
        return falloLimpio<Copiadas>(lineas);
    return std::optional(LineasCopiadas { *copiadas, *lineas });
}

} // namespace

Status EstampaStaged(Db &db, int departamento, const QString &mesa, const SelloStaged &sello)
{
    if (sello.columnas.isEmpty())
        return {};
    Q_ASSERT(sello.columnas.size() == sello.valores.size());
    QVariantList valores = sello.valores;
    valores << departamento << mesa;
    auto r
        = db.exec(QStringLiteral("UPDATE TiraTemp SET %1 = ? WHERE Departamento = ? AND Mesa = ?")
                      .arg(sello.columnas.join(QStringLiteral(" = ?, "))),
            valores);
    return r.ok() ? Status() : Status::failureOf(r);
}

Result<LineasCopiadas> CopiaLineasATira(
    Db &db, int departamento, const QString &mesa, ListaCopia lista, const SelloStaged *sello)
{
    auto r = copiaATira(db, departamento, mesa, lista, sello, std::nullopt);
    if (!r.ok())
        return Result<LineasCopiadas>::failureOf(r);
    if (sello)
        if (const Status st = EstampaStaged(db, departamento, mesa, *sello); !st.ok())
            return falloLimpio<Result<LineasCopiadas>>(st);
    return r->value_or(LineasCopiadas {});
}

Status CopiaLineasATiraAlConfirmar(Db &db, int departamento, const QString &mesa, ListaCopia lista,
    const SelloStaged *sello, int esperadas)
{
    auto r = copiaATira(db, departamento, mesa, lista, sello, esperadas);
    if (!r.ok())
        return Status::failureOf(r);
    const std::optional<LineasCopiadas> &c = *r;
    if (c && (c->copiadas != esperadas || c->borradas != esperadas))
        return Status::failure(QStringLiteral("La mesa %1 ha cambiado durante el cobro: %2 líneas "
                                              "preparadas, %3 copiadas y %4 borradas")
                                   .arg(mesa)
                                   .arg(esperadas)
                                   .arg(c->copiadas)
                                   .arg(c->borradas));
    return {};
}

bool EsMesaCambiada(const platform::DbError &error)
{
    // The deferred copy's own refusal: a division by zero in the statement that fills Tira.
    return error.code == QLatin1String("22012")
        && error.sql.contains(QLatin1String("INSERT INTO Tira ("));
}

platform::Importe CuotaDescuentoLinea(
    platform::Importe dtoLinea, double unidades, platform::Importe importe)
{
    const bool negativa = (unidades < 0) != (importe < platform::Importe());
    const bool nula = unidades == 0 || importe.isZero();
    return !nula && negativa ? -dtoLinea.abs() : dtoLinea.abs();
}

QString CuotaDescuentoLineaSql(const QString &alias)
{
    return QStringLiteral("CASE WHEN %1.Unidades * %1.Importe < 0 THEN -ABS(%1.DtoLinea) ELSE "
                          "ABS(%1.DtoLinea) END")
        .arg(alias);
}

namespace {

// The rule of ImporteCobradoLinea over its three columns, each read only where the rule takes it:
// `marcada` and `sinCodigo` tell the mark and the discount kind, `cuota` reads DtoLinea (nullopt
// for Null).
template <typename Marcada, typename SinCodigo, typename Cuota>
platform::Result<std::optional<platform::Importe>> cobradoLinea(platform::Importe dto,
    platform::Importe dtoClub, Marcada marcada, SinCodigo sinCodigo, Cuota cuota, double unidades,
    platform::Importe importe)
{
    using R = platform::Result<std::optional<platform::Importe>>;
    const bool clubSolo = !dtoClub.isZero() && sinCodigo();
    if (dto.isZero() && !clubSolo && !marcada())
        return std::optional<platform::Importe>();
    const std::optional<platform::Result<platform::Importe>> importeCobrado = cuota();
    if (!importeCobrado)
        return std::optional<platform::Importe>();
    if (!importeCobrado->ok())
        return R::failureOf(*importeCobrado);
    return std::optional(CuotaDescuentoLinea(**importeCobrado, unidades, importe));
}

} // namespace

platform::Result<std::optional<platform::Importe>> ImporteCobradoLinea(platform::Importe dto,
    platform::Importe dtoClub, const QVariant &codDescuento, const QVariant &dtoLinea,
    const QVariant &cobrado, double unidades, platform::Importe importe)
{
    return cobradoLinea(
        dto, dtoClub, [&] { return !cobrado.isNull() && cobrado.toInt() != 0; },
        [&] { return codDescuento.isNull() || codDescuento.toInt() == 0; },
        [&]() -> std::optional<platform::Result<platform::Importe>> {
            if (dtoLinea.isNull())
                return std::nullopt;
            return platform::Importe::fromVariant(dtoLinea, platform::Importe());
        },
        unidades, importe);
}

QString ColumnasCobradoLinea(const QString &alias)
{
    return QStringLiteral("%1.Fk_CodDescuento, %1.DtoLinea, %1.DtoLineaCobrado").arg(alias);
}

platform::Result<std::optional<platform::Importe>> ImporteCobradoLinea(platform::Importe dto,
    platform::Importe dtoClub, const platform::RowView &r, int columna, double unidades,
    platform::Importe importe)
{
    return cobradoLinea(
        dto, dtoClub, [&] { return r.toInt(columna + 2) != 0; },
        [&] { return r.toInt(columna) == 0; },
        [&]() -> std::optional<platform::Result<platform::Importe>> {
            if (r.isNull(columna + 1))
                return std::nullopt;
            return r.importe(columna + 1, platform::Importe());
        },
        unidades, importe);
}

} // namespace kuz::data
