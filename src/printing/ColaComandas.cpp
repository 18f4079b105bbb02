#include "printing/ColaComandas.h"

#include "platform/core/Clock.h"
#include "platform/db/RelaxedTransaction.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "printing/EnvioImpresora.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QFile>
#include <QMessageBox>
#include <QSet>
#include <QSqlRecord>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>

namespace kuz::printing {

using platform::Db;
using platform::Modal;
using platform::RawPrinter;
using platform::Result;
using platform::Status;

namespace {

using Fila = ComandaEnCola;

// Held by whatever sends from the queue; the same thread may come back in from a notice box.
std::recursive_mutex g_envios;
// Raised by each retry that read rows, before it lets the next sender in.
std::atomic<quint64> g_rondas { 0 };

// The notices that open a box, shown once the queue is free: a box left on screen must not hold
// another thread's send (a handheld's order).
class EnvioExclusivo
{
public:
    EnvioExclusivo()
        : m_lock(g_envios)
    { }
    ~EnvioExclusivo()
    {
        m_lock.unlock();
        for (const auto &caja : m_cajas)
            caja();
    }
    void caja(std::function<void()> c) { m_cajas.push_back(std::move(c)); }

private:
    std::unique_lock<std::recursive_mutex> m_lock;
    std::vector<std::function<void()>> m_cajas;
};

const QString kColumnas = QStringLiteral(
    "ID, Fichero, Impresora, NombreDoc, Copias, CopiasHechas, Datos FROM ColaComandas");

Result<std::vector<Fila>> filas(const QString &donde, const QVariantList &valores)
{
    auto r = terminal::ConexionBD().query(QStringLiteral("SELECT ") + kColumnas
            + QStringLiteral(" WHERE ") + donde + QStringLiteral(" ORDER BY ID"),
        valores);
    if (!r.ok())
        return Result<std::vector<Fila>>::failure(r.error());
    std::vector<Fila> out;
    for (const QSqlRecord &rec : *r) {
        Fila f;
        f.id = rec.value(0).toLongLong();
        f.fichero = rec.value(1).toString();
        f.impresora = rec.value(2).toString();
        f.nombreDoc = rec.value(3).toString();
        f.copias = rec.value(4).toInt();
        f.hechas = rec.value(5).toInt();
        f.datos = rec.value(6).toByteArray();
        out.push_back(std::move(f));
    }
    return out;
}

// A write that keeps the queue's account. When it fails the paper already went; the row then
// prints again at the next retry, which is better than losing an order: log it and go on. For
// the same reason its commit does not wait for the disk: a crash of the server or the machine
// right after it costs a reprint, never an order, and each ticket of a send is spared a flush.
void anota(const QString &sql, const QVariantList &valores)
{
    Db &db = terminal::ConexionBD();
    const platform::Status st = platform::writeUnsynced(db, { { sql, valores } });
    if (!st.ok())
        qWarning("Cola de comandas: %s", qPrintable(st.error()));
}

void anotaFallo(const Fila &f, int hechas, const QString &motivo)
{
    anota(QStringLiteral("UPDATE ColaComandas SET CopiasHechas = ?, Intentos = Intentos + 1, "
                         "UltimoError = ? WHERE ID = ?"),
        { hechas, motivo.left(255), f.id });
}

// A notice of a send: to the caller's `aviso` when it gave one, else in its message box.
void avisa(const AvisoComandas &aviso, const QString &texto)
{
    if (aviso)
        aviso(texto);
    else
        Modal::msgBox(texto, QStringLiteral("Error"), QMessageBox::Critical);
}

// Sends what is pending of one row; its notices go through `avisos` (none when null). Printers
// found down in this round are remembered, so a TCP printer that is off costs its wait once, not
// once per job.
bool enviaFila(
    const Fila &f, const AvisoComandas *avisos, QSet<QString> &caidas, EnvioExclusivo &envio)
{
    RawPrinter &printer = RawPrinter::shared();
    const QString clave = f.impresora.toCaseFolded();
    if (caidas.contains(clave) || !printer.available(f.impresora)) {
        if (avisos && !caidas.contains(clave)) {
            if (*avisos)
                (*avisos)(QStringLiteral("Impresora no disponible: ") + f.impresora);
            else
                envio.caja([impresora = f.impresora] { ImpresoraDisponible(impresora); });
        }
        caidas.insert(clave);
        anotaFallo(f, f.hechas, QStringLiteral("Impresora no disponible"));
        return false;
    }
    for (int n = f.hechas; n < f.copias; ++n) {
        const auto r = printer.send(f.impresora, f.nombreDoc, f.datos);
        if (!r.ok()) {
            if (avisos && *avisos)
                (*avisos)(QStringLiteral("La impresora %1 no ha aceptado el trabajo: %2")
                              .arg(f.impresora, r.error()));
            else if (avisos)
                envio.caja([impresora = f.impresora, motivo = r.error()] {
                    AvisoTrabajoRechazado(impresora, motivo);
                });
            anotaFallo(f, n, r.error());
            return false;
        }
        // The last copy's count is the row's delete.
        if (n + 1 < f.copias)
            anota(QStringLiteral("UPDATE ColaComandas SET CopiasHechas = ? WHERE ID = ?"),
                { n + 1, f.id });
    }
    anota(QStringLiteral("DELETE FROM ColaComandas WHERE ID = ?"), { f.id });
    return true;
}

// The print file goes once no row of this terminal still needs it.
void borraSiServido(const QString &fichero)
{
    const auto quedan = terminal::ConexionBD().scalar(
        QStringLiteral("SELECT COUNT(*) FROM ColaComandas WHERE IDKuz = ? AND Fichero = ?"),
        { terminal::cIDKuz, fichero });
    if (!quedan.ok()) {
        qWarning("Cola de comandas: %s", qPrintable(quedan.error()));
        return;
    }
    if (quedan->toInt() == 0)
        QFile::remove(fichero);
}

// The rows of one statement; within the limits of bound values of both engines.
constexpr int kFilasPorInsert = 64;

// One destination's row, as written.
struct Escrita
{
    size_t trabajo = 0;
    Fila fila;
};

Status insertaFilas(Db &db, std::vector<Escrita>::iterator desde,
    std::vector<Escrita>::iterator hasta, const QDateTime &ahora)
{
    QString sql = QStringLiteral("INSERT INTO ColaComandas (IDKuz, Fichero, Impresora, NombreDoc, "
                                 "Copias, CopiasHechas, Datos, Creado, Intentos) VALUES ");
    QVariantList valores;
    for (auto e = desde; e != hasta; ++e) {
        if (e != desde)
            sql += u',';
        sql += QStringLiteral("(?, ?, ?, ?, ?, 0, ?, ?, 0)");
        const Fila &f = e->fila;
        valores << terminal::cIDKuz << f.fichero << f.impresora << f.nombreDoc << f.copias
                << f.datos << ahora;
    }
    // The order of the returned rows is the engine's: each ID goes to a row of its values (rows
    // equal in them are alike in every column).
    sql += QStringLiteral(" RETURNING ID, Fichero, Impresora, Copias");
    const auto r = db.query(sql, valores);
    if (!r.ok())
        return Status::failure(r.error());
    std::vector<bool> asignada(size_t(hasta - desde), false);
    for (const QSqlRecord &rec : *r) {
        const QString fichero = rec.value(1).toString();
        const QString impresora = rec.value(2).toString();
        const int copias = rec.value(3).toInt();
        for (auto e = desde; e != hasta; ++e) {
            const size_t n = size_t(e - desde);
            if (asignada[n] || e->fila.fichero != fichero || e->fila.impresora != impresora
                || e->fila.copias != copias)
                continue;
            e->fila.id = rec.value(0).toLongLong();
            asignada[n] = true;
            break;
        }
    }
    if (std::find(asignada.begin(), asignada.end(), false) != asignada.end())
        return Status::failure(QStringLiteral("La cola de comandas no devolvió sus filas"));
    return {};
}

Result<std::vector<std::vector<Fila>>> escribeFilas(
    Db &db, const std::vector<TrabajoComanda> &trabajos)
{
    using Salida = Result<std::vector<std::vector<Fila>>>;
    std::vector<Escrita> escritas;
    for (size_t i = 0; i < trabajos.size(); ++i) {
        const TrabajoComanda &t = trabajos[i];
        for (const DestinoComanda &d : DestinosComanda(t.impresora, t.copias)) {
            if (d.copias <= 0)
                continue;
            escritas.push_back({ i,
                { 0, t.ruta, d.impresora, t.nombreDoc, d.copias, 0, t.datos, g_rondas.load() } });
        }
    }
    const QDateTime ahora = platform::Clock::now();
    for (size_t desde = 0; desde < escritas.size(); desde += kFilasPorInsert) {
        const size_t hasta = std::min(escritas.size(), desde + kFilasPorInsert);
        if (const Status st = insertaFilas(db, escritas.begin() + qsizetype(desde),
                escritas.begin() + qsizetype(hasta), ahora);
            !st.ok())
            return Salida::failure(st.error());
    }
    std::vector<std::vector<Fila>> out(trabajos.size());
    for (Escrita &e : escritas)
        out[e.trabajo].push_back(std::move(e.fila));
    return out;
}

} // namespace

std::vector<DestinoComanda> DestinosComanda(const QString &impresora, int copias)
{
    std::vector<DestinoComanda> out;
    if (terminal::activo(terminal::Param.lPiraxe)) {
        out.push_back({ kCuartoFrio, 1 });
        out.push_back({ kImpresoraCocina, copias });
    }
    // A job for no printer goes only to the fixed ones: a row for an empty name would wait for
    // ever.
    if (terminal::activo(terminal::Param.lMulbre) && !impresora.isEmpty())
        out.push_back({ impresora, copias });
    return out;
}

namespace {

std::optional<QByteArray> leeFichero(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

Result<std::vector<std::vector<Fila>>> encola(Db &db, const std::vector<TrabajoComanda> &trabajos)
{
    if (db.inTransaction())
        return escribeFilas(db, trabajos);
    platform::Transaction t(db);
    if (!t.active())
        return Result<std::vector<std::vector<Fila>>>::failure(t.error());
    auto r = escribeFilas(db, trabajos);
    if (!r.ok())
        return r;
    if (const auto c = t.commit(); !c.ok())
        return Result<std::vector<std::vector<Fila>>>::failure(c.error());
    return r;
}

Result<int> encola(Db &db, const QString &impresora, const QString &nombreDoc, const QString &ruta,
    int copias, const QByteArray &datos)
{
    const auto r = encola(db, { { impresora, nombreDoc, ruta, copias, datos } });
    if (!r.ok())
        return Result<int>::failureOf(r);
    return int(r->front().size());
}

} // namespace

Result<int> EncolaComanda(
    const QString &impresora, const QString &nombreDoc, const QString &ruta, int copias)
{
    const auto datos = leeFichero(ruta);
    if (!datos)
        return Result<int>::failure(
            QStringLiteral("No se puede leer el fichero de impresión ") + ruta);
    return encola(terminal::ConexionBD(), impresora, nombreDoc, ruta, copias, *datos);
}

Result<int> EncolaComanda(Db &db, const QString &impresora, const QString &nombreDoc,
    const QString &ruta, int copias, const QByteArray &datos)
{
    return encola(db, impresora, nombreDoc, ruta, copias, datos);
}

Result<std::vector<std::vector<ComandaEnCola>>> EncolaComandas(
    Db &db, const std::vector<TrabajoComanda> &trabajos)
{
    return encola(db, trabajos);
}

Result<int> ComandasPendientes()
{
    const auto n = terminal::ConexionBD().scalar(
        QStringLiteral("SELECT COUNT(DISTINCT Fichero) FROM ColaComandas WHERE IDKuz = ?"),
        { terminal::cIDKuz });
    if (!n.ok())
        return Result<int>::failureOf(n);
    return n->toInt();
}

namespace {

bool enviaFilas(const std::vector<Fila> &filas, const QString &ruta, const AvisoComandas &aviso,
    EnvioExclusivo &envio)
{
    bool todo = true;
    QSet<QString> caidas;
    for (const Fila &f : filas)
        todo = enviaFila(f, &aviso, caidas, envio) && todo;
    // Every row of the file was served (a terminal's files are its own): it goes; else a row
    // still needs it.
    if (todo)
        QFile::remove(ruta);
    return todo;
}

// A notice of a send made while the queue is held: to `aviso`, else in its box once it is free.
void avisaLuego(const AvisoComandas &aviso, EnvioExclusivo &envio, const QString &texto)
{
    if (aviso)
        aviso(texto);
    else
        envio.caja([texto] { avisa({}, texto); });
}

} // namespace

bool EnviaComandaImpresora(
    const QString &impresora, const QString &nombreDoc, const QString &ruta, int copias)
{
    return EnviaComandaImpresora(impresora, nombreDoc, ruta, copias, {});
}

bool EnviaComandaImpresora(const QString &impresora, const QString &nombreDoc, const QString &ruta,
    int copias, const std::vector<ComandaEnCola> &encoladas, const AvisoComandas &aviso)
{
    if (DestinosComanda(impresora, copias).empty())
        return false;
    EnvioExclusivo envio;
    // Rows no retry has read since they were written are sent as they are.
    const quint64 ronda = g_rondas.load();
    if (!encoladas.empty()
        && std::all_of(encoladas.begin(), encoladas.end(),
            [ronda](const Fila &f) { return f.ronda == ronda; }))
        return enviaFilas(encoladas, ruta, aviso, envio);

    const QString donde = QStringLiteral("IDKuz = ? AND Fichero = ?");
    auto pendientes = filas(donde, { terminal::cIDKuz, ruta });
    // Queued by the caller: what a retry left of them is all that is pending.
    if (pendientes.ok() && pendientes->empty() && !encoladas.empty()) {
        QFile::remove(ruta);
        return true;
    }
    if (pendientes.ok() && pendientes->empty()) {
        const auto datos = leeFichero(ruta);
        if (!datos) {
            if (aviso)
                aviso(QStringLiteral("No se puede leer el fichero de impresión ") + ruta);
            else
                envio.caja([ruta] { AvisoLecturaFichero(ruta); });
            return false;
        }
        const auto encolada
            = encola(terminal::ConexionBD(), impresora, nombreDoc, ruta, copias, *datos);
        if (!encolada.ok()) {
            avisaLuego(
                aviso, envio, QStringLiteral("No se pudo guardar la comanda: ") + encolada.error());
            return false;
        }
        pendientes = filas(donde, { terminal::cIDKuz, ruta });
    }
    if (!pendientes.ok()) {
        avisaLuego(aviso, envio,
            QStringLiteral("No se pudo leer la cola de comandas: ") + pendientes.error());
        return false;
    }
    return enviaFilas(*pendientes, ruta, aviso, envio);
}

bool ReintentaComandas(const AvisoComandas &aviso)
{
    EnvioExclusivo envio;
    const auto pendientes = filas(QStringLiteral("IDKuz = ?"), { terminal::cIDKuz });
    if (!pendientes.ok()) {
        qWarning("Cola de comandas: %s", qPrintable(pendientes.error()));
        return false;
    }
    if (pendientes->empty())
        return true;

    QStringList rechazan;
    QSet<QString> caidas, ficheros;
    for (const Fila &f : *pendientes) {
        ficheros.insert(f.fichero);
        if (!enviaFila(f, nullptr, caidas, envio)
            && !rechazan.contains(f.impresora, Qt::CaseInsensitive))
            rechazan << f.impresora;
    }
    // Rows another sender of this process queued may be among these: it reads them again.
    ++g_rondas;
    for (const QString &fichero : std::as_const(ficheros))
        borraSiServido(fichero);
    if (rechazan.isEmpty())
        return true;
    const QString texto
        = QStringLiteral("Comandas pendientes de imprimir en: ") + rechazan.join(u", ");
    if (aviso)
        aviso(texto);
    else
        envio.caja([texto] {
            Modal::msgBox(texto, QStringLiteral("Error de impresión"), QMessageBox::Warning);
        });
    return false;
}

} // namespace kuz::printing
