#include "data/tira/Numeracion.h"

#include "data/lookups/Lectura.h"
#include "data/tira/Operaciones.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <functional>

namespace kuz::data {

using platform::Db;
using platform::Result;
using platform::Status;
using platform::Transaction;

// ---- Numbering area ----

namespace {

enum class Contador { Tiquet, TiquetAbono, TicketNegativo, Albaran, Invitacion };

// Column names come from this fixed list only, never from data.
QString columna(Contador c)
{
    switch (c) {
    case Contador::Tiquet:
        return QStringLiteral("Tiquet");
    case Contador::TiquetAbono:
        return QStringLiteral("TiquetAbono");
    case Contador::TicketNegativo:
        return QStringLiteral("nTicketNegativo");
    case Contador::Albaran:
        return QStringLiteral("Albaran");
    case Contador::Invitacion:
        return QStringLiteral("TicketInvitacion");
    }
    return {};
}

QString documentos(Contador c)
{
    switch (c) {
    case Contador::Tiquet:
        return QStringLiteral("tiquets");
    case Contador::TiquetAbono:
        return QStringLiteral("tiquets de abono");
    case Contador::TicketNegativo:
        return QStringLiteral("tiquets negativos");
    case Contador::Albaran:
        return QStringLiteral("albaranes");
    case Contador::Invitacion:
        return QStringLiteral("tiquets de invitación");
    }
    return {};
}

// One take: the stored number comes back and the row keeps it plus one, in a single statement,
// so that two terminals never get the same number. A stored value below 1 counts as 1 (new
// departments start at 0).
// With `enTira`, the same statement also tells whether Tira already holds the number for the
// department (tickets and delivery notes only).
Result<int> toma(Db &db, bool unico, Contador c, int departamento, bool *enTira = nullptr)
{
    const QString col = columna(c);
    const QString poner
        = QStringLiteral("%1 = CASE WHEN COALESCE(%1, 0) < 1 THEN 2 ELSE %1 + 1 END").arg(col);
    QString devuelve = QStringLiteral("%1 - 1").arg(col);
    QVariantList valores;
    if (!unico)
        valores << departamento;
    if (enTira) {
        // Both tables have an Albaran column: each side is named with its table.
        devuelve
            += QStringLiteral(", EXISTS (SELECT 1 FROM Tira WHERE Tira.Departamento = ? AND "
                              "Tira.%1 = %2.%3 - 1)")
                   .arg(c == Contador::Albaran ? QStringLiteral("Albaran")
                                               : QStringLiteral("N_Tiquet"),
                       unico ? QStringLiteral("Configuracion") : QStringLiteral("Departamentos"),
                       col);
        valores << departamento;
    }
    auto fila = unico
        ? db.first(QStringLiteral("UPDATE Configuracion SET %1 WHERE ID = "
                                  "(SELECT MIN(ID) FROM Configuracion) RETURNING %2")
                       .arg(poner, devuelve),
            valores)
        : db.first(QStringLiteral("UPDATE Departamentos SET %1 WHERE IdDepartamento = ? "
                                  "RETURNING %2")
                       .arg(poner, devuelve),
            valores);
    if (!fila.ok())
        return falloLimpio<Result<int>>(fila);
    if (!fila.value()) {
        return Result<int>::failure(unico
                ? QStringLiteral("No existe el contador de %1 en la configuración")
                      .arg(documentos(c))
                : QStringLiteral("No existe el contador de %1 del departamento %2")
                      .arg(documentos(c))
                      .arg(departamento));
    }
    if (enTira)
        *enTira = fila.value()->value(1).toBool();
    return fila.value()->value(0).toInt();
}

// What a preview shows: the stored number plus one, `sinFila` when there is no counter row.
Result<int> vistaPrevia(Db &db, bool unico, Contador c, int departamento, int sinFila)
{
    const QString col = columna(c);
    auto r = unico
        ? db.first(QStringLiteral("SELECT %1 FROM Configuracion ORDER BY ID LIMIT 1").arg(col))
        : db.first(QStringLiteral("SELECT %1 FROM Departamentos WHERE IdDepartamento = ?").arg(col),
            { departamento });
    if (!r.ok())
        return falloLimpio<Result<int>>(r);
    if (!r.value())
        return sinFila;
    return qMax(r.value()->value(0).toInt(), 1) + 1;
}

// Leaves `numero` on the open lines of a table (N_Tiquet or Albaran).
Result<int> estampa(Db &db, bool albaran, int departamento, const QString &mesa, int numero)
{
    auto r = db.exec(albaran ? QStringLiteral("UPDATE TiraAbierta SET Albaran = ? "
                                              "WHERE Departamento = ? AND Mesa = ?")
                             : QStringLiteral("UPDATE TiraAbierta SET N_Tiquet = ? "
                                              "WHERE Departamento = ? AND Mesa = ?"),
        { numero, departamento, mesa });
    if (!r.ok())
        return falloLimpio<Result<int>>(r);
    return numero;
}

// One step of numbering; `leido` receives the number as soon as it is taken, for the log.
using Paso = std::function<Result<int>(int &leido)>;

struct Registro
{
    bool registra = false; // a failure with no transaction open is logged and run again
    bool enAlbaran = false; // the log's number goes in Albaran instead of Ticket
    std::function<int(int leido)> referencia;
};

// Runs a step under the ownership rule. Inside the caller's transaction the step rides on it
// and a failure goes back for the owner to roll back and log. With none open, the step gets a
// short transaction of its own; a logged failure is rolled back, written to the error log after
// the rollback (so that the row stays) and the step runs once more.
Result<int> ejecuta(Db &db, const Paso &paso, const Registro &registro)
{
    if (db.inTransaction()) {
        int leido = 0;
        auto r = paso(leido);
        if (!r.ok())
            return Result<int>::failure(r.error(), r.code(), registro.referencia(leido));
        return r;
    }
    for (int intento = 0;; ++intento) {
        int leido = 0;
        Result<int> r = [&]() -> Result<int> {
            Transaction t(db);
            if (!t.active())
                return Result<int>::failure(limpiaDescripcionError(t.error()), db.lastError().code);
            auto hecho = paso(leido);
            if (!hecho.ok())
                return hecho;
            auto c = t.commit();
            if (!c.ok())
                return falloLimpio<Result<int>>(c);
            return hecho;
        }();
        if (r.ok())
            return r;
        const int referencia = registro.referencia(leido);
        if (!registro.registra || intento >= 1)
            return Result<int>::failure(r.error(), r.code(), referencia);
        // The log's own failure must not hide the one it reports.
        (void)registraErrorOperacion(db, r.code(), r.error(), registro.enAlbaran ? 0 : referencia,
            registro.enAlbaran ? referencia : 0);
    }
}

int ticketActual(int)
{
    return terminal::nTiquetActual;
}

int numeroLeido(int leido)
{
    return leido;
}

// `enTira`: see toma.
Result<int> siguienteDeTiquet(Db &db, Contador c, int departamento, bool tomar, const QString &mesa,
    std::function<int(int)> referencia, bool *enTira = nullptr)
{
    const bool unico = modoContadorUnico();
    // Department mode always takes, whatever the flag says.
    if (unico && !tomar)
        return vistaPrevia(db, true, c, departamento, -1);
    const Paso paso = [&](int &leido) -> Result<int> {
        auto n = toma(db, unico, c, departamento, enTira);
        if (!n.ok())
            return n;
        leido = *n;
        if (!unico && !mesa.isEmpty())
            return estampa(db, false, departamento, mesa, *n);
        return n;
    };
    return ejecuta(db, paso, { true, false, std::move(referencia) });
}

Result<int> siguienteSinEstampa(
    Db &db, Contador c, int departamento, bool tomar, bool *enTira = nullptr)
{
    const bool unico = modoContadorUnico();
    if (!tomar)
        return vistaPrevia(db, unico, c, departamento, 0);
    // One statement: it needs no transaction of its own, and logs nothing.
    return toma(db, unico, c, departamento, enTira);
}

Result<int> renumera(Db &db, Contador c, int departamento, const QString &mesa)
{
    // Only lContFraAlb decides here, unlike the counters: with a company on, the replacements
    // still come from the configuration row.
    const bool unico = terminal::Param.lContFraAlb == QLatin1String("1");
    const bool albaran = c == Contador::Albaran;
    const Paso paso = [&](int &leido) -> Result<int> {
        auto n = toma(db, unico, c, departamento);
        if (!n.ok())
            return n;
        leido = *n;
        if (!unico)
            return estampa(db, albaran, departamento, mesa, *n);
        return n;
    };
    return ejecuta(db, paso,
        { unico, albaran, albaran ? std::function<int(int)>(numeroLeido) : ticketActual });
}

// Whether Tira holds a closed line of the department with that ticket or albaran number.
Result<bool> enTira(Db &db, bool albaran, int departamento, int numero)
{
    auto r = db.first(albaran ? QStringLiteral("SELECT 1 FROM Tira WHERE Departamento = ? "
                                               "AND Albaran = ? LIMIT 1")
                              : QStringLiteral("SELECT 1 FROM Tira WHERE Departamento = ? "
                                               "AND N_Tiquet = ? LIMIT 1"),
        { departamento, numero });
    if (!r.ok())
        return falloLimpio<Result<bool>>(r);
    return r.value().has_value();
}

// Far more than two terminals can take between two looks at Tira.
constexpr int kMaxReemplazos = 100;

Result<int> compruebaDuplicado(
    Db &db, bool albaran, int departamento, int numero, const QString &mesa)
{
    auto tomado = enTira(db, albaran, departamento, numero);
    if (!tomado.ok())
        return Result<int>::failureOf(tomado);
    if (!*tomado)
        return numero;
    for (int i = 0; i < kMaxReemplazos; ++i) {
        auto nuevo = albaran ? RenumeraAlbaran(db, departamento, mesa)
                             : RenumeraTiquet(db, departamento, mesa);
        if (!nuevo.ok())
            return nuevo;
        // The replacement may be held too, when a number went out twice before this guard.
        auto otraVez = enTira(db, albaran, departamento, *nuevo);
        if (!otraVez.ok())
            return Result<int>::failureOf(otraVez);
        if (*otraVez)
            continue;
        auto r = db.exec(albaran
                ? QStringLiteral("UPDATE TiraTemp SET Edo = 'Pendiente', Albaran = ? "
                                 "WHERE Departamento = ? AND Mesa = ?")
                : QStringLiteral("UPDATE TiraTemp SET Edo = 'Pendiente', N_Tiquet = ? "
                                 "WHERE Departamento = ? AND Mesa = ?"),
            { *nuevo, departamento, mesa });
        if (!r.ok())
            return falloLimpio<Result<int>>(r, *nuevo);
        return *nuevo;
    }
    return Result<int>::failure((albaran
            ? QStringLiteral("No se encuentra un número de albarán libre en el departamento %1")
            : QStringLiteral("No se encuentra un número de tiquet libre en el departamento %1"))
                                    .arg(departamento));
}

Result<QString> serie(Db &db, const QString &prefijo, int departamento)
{
    const QString sql = prefijo == QLatin1String("FS")
        ? QStringLiteral("SELECT SerieFS FROM Departamentos WHERE IdDepartamento = ?")
        : QStringLiteral("SELECT SerieFR FROM Departamentos WHERE IdDepartamento = ?");
    // A close reads the department whole before its transaction: the series is answered from
    // that reading, with no round trip while the counter is locked.
    auto r = &db == &terminal::ConexionBD() ? lectura::fila(sql, { departamento })
                                            : db.first(sql, { departamento });
    if (!r.ok())
        return falloLimpio<Result<QString>>(r);
    if (!r.value())
        return prefijo + QString::number(departamento);
    return r.value()->value(0).toString();
}

// Bar-tab codes run from 100 to 1000: 901 takes go round the whole range once.
constexpr int kCodigosMesaBarra = 901;

Result<QString> mesaBarraLibre(Db &db, int departamento)
{
    for (int i = 0; i < kCodigosMesaBarra; ++i) {
        // A counter that is Null or below the range counts as its start.
        auto r = db.scalar(QStringLiteral("UPDATE Departamentos SET MesaBarra = CASE WHEN "
                                          "COALESCE(MesaBarra, 0) < 100 THEN 101 ELSE MesaBarra "
                                          "+ 1 END WHERE IdDepartamento = ? RETURNING MesaBarra"),
            { departamento });
        if (!r.ok())
            return falloLimpio<Result<QString>>(r);
        if (!r->isValid())
            return Result<QString>::failure(
                QStringLiteral("No existe el contador de mesas de barra del departamento %1")
                    .arg(departamento));
        const int codigo = r->toInt() - 1;
        auto vuelta = db.exec(QStringLiteral("UPDATE Departamentos SET MesaBarra = 100 "
                                             "WHERE IdDepartamento = ? AND MesaBarra > 1000"),
            { departamento });
        if (!vuelta.ok())
            return falloLimpio<Result<QString>>(vuelta);
        const QString mesa = QString::number(codigo);
        auto abierta = db.first(QStringLiteral("SELECT 1 FROM TiraAbierta WHERE Departamento = ? "
                                               "AND Mesa = ? LIMIT 1"),
            { departamento, mesa });
        if (!abierta.ok())
            return falloLimpio<Result<QString>>(abierta);
        if (!abierta.value())
            return mesa;
    }
    return Result<QString>::failure(
        QStringLiteral("No queda ningún código de mesa de barra libre en el departamento %1")
            .arg(departamento));
}

} // namespace

bool modoContadorUnico()
{
    return terminal::Param.lContFraAlb == QLatin1String("1")
        && terminal::Param.lActivadoSociedad == QLatin1String("0");
}

Result<int> SiguienteTiquet(Db &db, int departamento, bool tomar, const QString &mesa)
{
    return siguienteDeTiquet(db, Contador::Tiquet, departamento, tomar, mesa, ticketActual);
}

Result<int> SiguienteTiquetAbono(Db &db, int departamento, bool tomar, const QString &mesa)
{
    return siguienteDeTiquet(db, Contador::TiquetAbono, departamento, tomar, mesa, numeroLeido);
}

Result<int> SiguienteTicketNegativo(Db &db, int departamento, bool tomar, const QString &mesa)
{
    return siguienteDeTiquet(db, Contador::TicketNegativo, departamento, tomar, mesa, numeroLeido);
}

Result<int> SiguienteAlbaran(Db &db, int departamento, bool tomar)
{
    return siguienteSinEstampa(db, Contador::Albaran, departamento, tomar);
}

Result<int> SiguienteInvitacion(Db &db, int departamento, bool tomar)
{
    return siguienteSinEstampa(db, Contador::Invitacion, departamento, tomar);
}

Result<int> SiguienteContadorZ(Db &db, int departamento)
{
    const Paso paso = [&](int &) -> Result<int> {
        auto r = db.first(
            QStringLiteral("SELECT ContadorZ FROM Departamentos WHERE IdDepartamento = ?"),
            { departamento });
        if (!r.ok())
            return falloLimpio<Result<int>>(r);
        if (!r.value())
            return Result<int>::failure(
                QStringLiteral("No existe el contador Z del departamento %1").arg(departamento));
        return r.value()->value(0).toInt() + 1;
    };
    // A read: no transaction of its own, but the same log and second run.
    if (db.inTransaction())
        return ejecuta(db, paso, { true, false, ticketActual });
    int leido = 0;
    auto r = paso(leido);
    if (r.ok())
        return r;
    (void)registraErrorOperacion(db, r.code(), r.error(), terminal::nTiquetActual, 0);
    r = paso(leido);
    if (!r.ok())
        return Result<int>::failure(r.error(), r.code(), terminal::nTiquetActual);
    return r;
}

Result<QString> SiguienteMesaBarra(Db &db, int departamento)
{
    if (db.inTransaction())
        return mesaBarraLibre(db, departamento);
    Transaction t(db);
    if (!t.active())
        return Result<QString>::failure(limpiaDescripcionError(t.error()), db.lastError().code);
    auto r = mesaBarraLibre(db, departamento);
    if (!r.ok())
        return r;
    auto c = t.commit();
    if (!c.ok())
        return Result<QString>::failure(limpiaDescripcionError(c.error()), c.code());
    return r;
}

Result<QString> DevuelveSerieFS(Db &db, int departamento)
{
    return serie(db, QStringLiteral("FS"), departamento);
}

Result<QString> DevuelveSerieFR(Db &db, int departamento)
{
    return serie(db, QStringLiteral("FR"), departamento);
}

namespace {

// The column of Contador_Pendientes that holds the released numbers of a document kind; none
// for a kind that is not numbered.
QString columnaPendiente(int tipo)
{
    switch (tipo) {
    case 0:
    case 1:
        return QStringLiteral("TICKET");
    case 2:
        return QStringLiteral("ALBARAN");
    case 3:
        return QStringLiteral("INVITACION");
    default:
        return {};
    }
}

} // namespace

Result<int> PrimerNumeroPendiente(Db &db, int tipo, int departamento)
{
    const QString c = columnaPendiente(tipo);
    if (c.isEmpty())
        return 0;
    auto r = db.scalar(QStringLiteral("SELECT MIN(%1) FROM Contador_Pendientes "
                                      "WHERE ID_DEPARTAMENTO = ? AND %1 <> 0")
                           .arg(c),
        { departamento });
    if (!r.ok())
        return falloLimpio<Result<int>>(r);
    return r->isNull() ? 0 : r->toInt();
}

Result<int> ReclamaNumeroPendiente(Db &db, int tipo, int departamento)
{
    const QString c = columnaPendiente(tipo);
    if (c.isEmpty())
        return 0;
    const QString sql = QStringLiteral(
        "DELETE FROM Contador_Pendientes WHERE ID_DEPARTAMENTO = ? AND %1 = (SELECT MIN(%1) "
        "FROM Contador_Pendientes WHERE ID_DEPARTAMENTO = ? AND %1 <> 0) RETURNING %1")
                            .arg(c);
    // A number another terminal deleted between our look and our delete leaves nothing to
    // return (PostgreSQL re-checks the locked rows): the lowest one left is tried instead.
    for (int intento = 0; intento < kMaxReemplazos; ++intento) {
        auto tomado = db.scalar(sql, { departamento, departamento });
        if (!tomado.ok())
            return falloLimpio<Result<int>>(tomado);
        if (tomado->isValid() && !tomado->isNull())
            return tomado->toInt();
        auto queda = PrimerNumeroPendiente(db, tipo, departamento);
        if (!queda.ok() || *queda == 0)
            return queda;
    }
    return Result<int>::failure(
        QStringLiteral("Otro terminal está tomando los números liberados del departamento %1")
            .arg(departamento));
}

Status LiberaNumeros(Db &db, int departamento, int ticket, int albaran, int invitacion)
{
    auto r = db.exec(QStringLiteral("INSERT INTO Contador_Pendientes (ID_DEPARTAMENTO, TICKET, "
                                    "ALBARAN, INVITACION) VALUES (?, ?, ?, ?)"),
        { departamento, ticket, albaran, invitacion });
    if (!r.ok())
        return falloLimpio<Status>(r);
    return {};
}

Result<NumeroCierre> TomaNumeroCierre(Db &db, int departamento, bool albaran)
{
    NumeroCierre n;
    auto r = albaran ? siguienteSinEstampa(db, Contador::Albaran, departamento, true, &n.enTira)
                     : siguienteDeTiquet(db, Contador::Tiquet, departamento, true, QString(),
                         ticketActual, &n.enTira);
    if (!r.ok())
        return Result<NumeroCierre>::failureOf(r);
    n.numero = *r;
    return n;
}

Result<qint64> UltimoNumeroEmitido(Db &db, std::optional<int> departamento, bool albaran)
{
    // Column names from the code only; each side of the union is served by its
    // (Departamento, number) index.
    const QString col = albaran ? QStringLiteral("Albaran") : QStringLiteral("N_Tiquet");
    QString sql = departamento
        ? QStringLiteral("SELECT MAX(n) FROM (SELECT MAX(%1) AS n FROM Tira WHERE Departamento = ? "
                         "UNION ALL SELECT MAX(%1) AS n FROM TiraZ WHERE Departamento = ?) m")
        : QStringLiteral("SELECT MAX(n) FROM (SELECT MAX(%1) AS n FROM Tira UNION ALL "
                         "SELECT MAX(%1) AS n FROM TiraZ) m");
    QVariantList valores;
    if (departamento)
        valores << *departamento << *departamento;
    auto r = db.scalar(sql.arg(col), valores);
    if (!r.ok())
        return falloLimpio<Result<qint64>>(r);
    return r->isNull() || !r->isValid() ? 0 : r->toLongLong();
}

Status CompruebaContadorManual(Db &db, std::optional<int> departamento, bool albaran, qint64 valor)
{
    auto ultimo = UltimoNumeroEmitido(db, departamento, albaran);
    if (!ultimo.ok())
        return Status::failureOf(ultimo);
    // The counter holds the next number to give (below 1 it gives 1): it must lie past every
    // number given.
    if (qMax<qint64>(valor, 1) > *ultimo)
        return {};
    return Status::failure(
        (albaran ? QStringLiteral("El contador de albaranes ha de ser mayor que %1, el último "
                                  "albarán ya emitido.")
                 : QStringLiteral("El contador de tiquets ha de ser mayor que %1, el último "
                                  "tiquet ya emitido."))
            .arg(*ultimo),
        QStringLiteral("Error de contador"));
}

Result<int> CompruebaTiquetDuplicado(Db &db, int departamento, int nTiquet, const QString &mesa)
{
    return compruebaDuplicado(db, false, departamento, nTiquet, mesa);
}

Result<int> CompruebaAlbaranDuplicado(Db &db, int departamento, int albaran, const QString &mesa)
{
    return compruebaDuplicado(db, true, departamento, albaran, mesa);
}

Result<int> RenumeraTiquet(Db &db, int departamento, const QString &mesa)
{
    return renumera(db, Contador::Tiquet, departamento, mesa);
}

Result<int> RenumeraAlbaran(Db &db, int departamento, const QString &mesa)
{
    return renumera(db, Contador::Albaran, departamento, mesa);
}

} // namespace kuz::data
