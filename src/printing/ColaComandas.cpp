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

#include <optional>

namespace kuz::printing {

using platform::Db;
using platform::Modal;
using platform::RawPrinter;
using platform::Result;

namespace {

struct Fila
{
    qlonglong id = 0;
    QString fichero;
    QString impresora;
    QString nombreDoc;
    int copias = 0;
    int hechas = 0;
    QByteArray datos;
};

const QString kColumnas = QStringLiteral(
    "ID, Fichero, Impresora, NombreDoc, Copias, CopiasHechas, Datos FROM ColaComandas");

Result<std::vector<Fila>> filas(const QString &donde, const QVariantList &valores)
{
    auto r = ConexionBD().query(QStringLiteral("SELECT ") + kColumnas + QStringLiteral(" WHERE ")
            + donde + QStringLiteral(" ORDER BY ID"),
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
    Db &db = ConexionBD();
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

// Sends what is pending of one row. Printers found down in this round are remembered, so a TCP
// printer that is off costs its wait once, not once per job.
bool enviaFila(const Fila &f, bool avisos, QSet<QString> &caidas)
{
    RawPrinter &printer = RawPrinter::shared();
    const QString clave = f.impresora.toCaseFolded();
    if (caidas.contains(clave) || !printer.available(f.impresora)) {
        if (avisos && !caidas.contains(clave))
            ImpresoraDisponible(f.impresora); // its notice
        caidas.insert(clave);
        anotaFallo(f, f.hechas, QStringLiteral("Impresora no disponible"));
        return false;
    }
    for (int n = f.hechas; n < f.copias; ++n) {
        const auto r = printer.send(f.impresora, f.nombreDoc, f.datos);
        if (!r.ok()) {
            if (avisos)
                AvisoTrabajoRechazado(f.impresora, r.error());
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
    const auto quedan = ConexionBD().scalar(
        QStringLiteral("SELECT COUNT(*) FROM ColaComandas WHERE IDKuz = ? AND Fichero = ?"),
        { cIDKuz, fichero });
    if (!quedan.ok()) {
        qWarning("Cola de comandas: %s", qPrintable(quedan.error()));
        return;
    }
    if (quedan->toInt() == 0)
        QFile::remove(fichero);
}

Result<int> escribeFilas(Db &db, const std::vector<DestinoComanda> &destinos,
    const QString &nombreDoc, const QString &ruta, const QByteArray &datos)
{
    const QDateTime ahora = platform::Clock::now();
    int escritas = 0;
    for (const DestinoComanda &d : destinos) {
        if (d.copias <= 0)
            continue;
        const auto r = db.exec(
            QStringLiteral("INSERT INTO ColaComandas (IDKuz, Fichero, Impresora, NombreDoc, "
                           "Copias, CopiasHechas, Datos, Creado, Intentos) "
                           "VALUES (?, ?, ?, ?, ?, 0, ?, ?, 0)"),
            { cIDKuz, ruta, d.impresora, nombreDoc, d.copias, datos, ahora });
        if (!r.ok())
            return Result<int>::failure(r.error());
        ++escritas;
    }
    return escritas;
}

} // namespace

std::vector<DestinoComanda> DestinosComanda(const QString &impresora, int copias)
{
    std::vector<DestinoComanda> out;
    if (activo(Param.lPiraxe)) {
        out.push_back({ kCuartoFrio, 1 });
        out.push_back({ kImpresoraCocina, copias });
    }
    // A job for no printer goes only to the fixed ones: a row for an empty name would wait for
    // ever.
    if (activo(Param.lMulbre) && !impresora.isEmpty())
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

Result<int> encola(Db &db, const QString &impresora, const QString &nombreDoc, const QString &ruta,
    int copias, const QByteArray &datos)
{
    const auto destinos = DestinosComanda(impresora, copias);
    if (db.inTransaction())
        return escribeFilas(db, destinos, nombreDoc, ruta, datos);
    platform::Transaction t(db);
    if (!t.active())
        return Result<int>::failure(t.error());
    const auto r = escribeFilas(db, destinos, nombreDoc, ruta, datos);
    if (!r.ok())
        return r;
    if (const auto c = t.commit(); !c.ok())
        return Result<int>::failure(c.error());
    return r;
}

} // namespace

Result<int> EncolaComanda(
    const QString &impresora, const QString &nombreDoc, const QString &ruta, int copias)
{
    const auto datos = leeFichero(ruta);
    if (!datos)
        return Result<int>::failure(
            QStringLiteral("No se puede leer el fichero de impresión ") + ruta);
    return encola(ConexionBD(), impresora, nombreDoc, ruta, copias, *datos);
}

Result<int> EncolaComanda(Db &db, const QString &impresora, const QString &nombreDoc,
    const QString &ruta, int copias, const QByteArray &datos)
{
    return encola(db, impresora, nombreDoc, ruta, copias, datos);
}

Result<int> ComandasPendientes()
{
    const auto n = ConexionBD().scalar(
        QStringLiteral("SELECT COUNT(DISTINCT Fichero) FROM ColaComandas WHERE IDKuz = ?"),
        { cIDKuz });
    if (!n.ok())
        return Result<int>::failureOf(n);
    return n->toInt();
}

bool EnviaComandaImpresora(
    const QString &impresora, const QString &nombreDoc, const QString &ruta, int copias)
{
    if (DestinosComanda(impresora, copias).empty())
        return false;

    const QString donde = QStringLiteral("IDKuz = ? AND Fichero = ?");
    auto pendientes = filas(donde, { cIDKuz, ruta });
    if (pendientes.ok() && pendientes->empty()) {
        const auto datos = leeFichero(ruta);
        if (!datos) {
            AvisoLecturaFichero(ruta);
            return false;
        }
        const auto encolada = encola(ConexionBD(), impresora, nombreDoc, ruta, copias, *datos);
        if (!encolada.ok()) {
            Modal::msgBox(QStringLiteral("No se pudo guardar la comanda: ") + encolada.error(),
                QStringLiteral("Error"), QMessageBox::Critical);
            return false;
        }
        pendientes = filas(donde, { cIDKuz, ruta });
    }
    if (!pendientes.ok()) {
        Modal::msgBox(QStringLiteral("No se pudo leer la cola de comandas: ") + pendientes.error(),
            QStringLiteral("Error"), QMessageBox::Critical);
        return false;
    }

    bool todo = true;
    QSet<QString> caidas;
    for (const Fila &f : *pendientes)
        todo = enviaFila(f, true, caidas) && todo;
    // Every row of the file was served (a terminal's files are its own): it goes; else a row
    // still needs it.
    if (todo)
        QFile::remove(ruta);
    return todo;
}

bool ReintentaComandas()
{
    const auto pendientes = filas(QStringLiteral("IDKuz = ?"), { cIDKuz });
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
        if (!enviaFila(f, false, caidas) && !rechazan.contains(f.impresora, Qt::CaseInsensitive))
            rechazan << f.impresora;
    }
    for (const QString &fichero : std::as_const(ficheros))
        borraSiServido(fichero);
    if (rechazan.isEmpty())
        return true;
    Modal::msgBox(QStringLiteral("Comandas pendientes de imprimir en: ") + rechazan.join(u", "),
        QStringLiteral("Error de impresión"), QMessageBox::Warning);
    return false;
}

} // namespace kuz::printing
