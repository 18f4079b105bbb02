/*
 * Saves and deletes staff members and their departments while keeping at least one administrator.
 * Both writes run through conAdministradores, which opens the transaction, reads and locks the
 * administrators, hands their codes to the work and commits only if it succeeds. The rule is thus
 * tested on a list that other terminals cannot shrink before the commit. The table of rights
 * supplies the columns to write, and its order ties them to the values of the card.
 */
#include "data/personal/FichaPersonal.h"

#include "data/catalogo/RegistroEliminado.h"

#include <QStringList>

#include <functional>

namespace kuz::data {

using platform::Db;
using platform::DbError;
using platform::DbErrorKind;
using platform::Engine;
using platform::Importe;
using platform::JoinedTransaction;
using platform::Result;
using platform::Status;

// The order is part of the contract: columnasEscritas lists the columns in it, GuardaPersonal
// binds the card's flags in it, and entry 0 has to stay the administrator right, which
// GuardaPersonal reads as derechos[0]. A right added here needs its flag at the same position in
// the card. Built once and returned by reference.
const std::array<DerechoPersonal, kDerechosPersonal> &DerechosPersonal()
{
    static const std::array<DerechoPersonal, kDerechosPersonal> derechos = { {
        { "cAdmin", "Control Total (Admin)", "Admin", true },
        { "cX", "Bloquear X", "BloquearX", true },
        { "cZ", "Bloquear Z", "BloquearZ", true },
        { "cMante", "Mantenimiento General", "Mantenimiento", true },
        { "cLectura", "Solo Lectura de Facturas", "Lectura", true },
        { "cTarifas", "Acceso Cambio Tarifas", "CambioTarifa", true },
        { "cImpPre", "No Impresión de PreTickets", "NoImpPreFac", true },
        { "NoAnularLineas", "No anular líneas de ticket", "NoAnulaLin", true },
        { "bAnulaManual", "No anular manualmente", "Anular", false },
        { "cInvita", "Realizar Invitaciones", "PuedeInvitar", false },
        { "cNoAbrirCajonManual", "No Abrir Cajón Manualmente", "NoAbrirCajonManual", false },
        { "cTicketsCero", "No Cerrar Tickets a 0", "NoCierreTicketCero", false },
        { "cNoModiArticulos", "No modificar Articulos", "NoModiArticulos", false },
        { "cTraspDptos", "No traspasar mesas a otro Departamento", "NoTraspasoDptos", false },
        { "cVerTodosTickets", "Puede ver todos los tickets cerrados", "PuedeVerTodosTickets",
            false },
        { "cEntraListados", "Entrar opciones Listados", "PermiteListados", false },
        { "cNoTraspasarLineas", "No puede traspasar Líneas", "NoPuedeTraspasarLineas", false },
        { "cManteProductos", "Mantenimiento Productos", "ManteProductos", true },
        { "cNoPuedePropinas", "No puede introducir Propinas", "NoPuedePropinas", false },
    } };
    return derechos;
}

namespace {

const QString kError = QStringLiteral("Error");

// A statement the database refused: its description under "Error: " and its number; a lock
// held too long by another terminal in the shared wording.
Status falloSentencia(const Db &db, DbError *fallo)
{
    // The connection's last error belongs to the statement that just failed, so this is called
    // before another one runs.
    const DbError &e = db.lastError();
    if (fallo)
        *fallo = e;
    if (e.kind == DbErrorKind::Busy)
        return Status::failure(DbError::userText(e.kind), QStringLiteral("Error: ") + e.code);
    return Status::failure(e.text, QStringLiteral("Error: ") + e.code);
}

// The administrators' codes, their rows held until the transaction ends so that another
// terminal's demotion or delete waits for this one (SQLite's write transaction holds the
// whole database already).
Result<std::vector<int>> administradores(Db &db)
{
    QString sql = QStringLiteral("SELECT IdCodPersonal FROM Personal WHERE ADMIN = 1");
    if (db.engine() == Engine::PostgreSQL)
        sql += QStringLiteral(" FOR UPDATE");
    auto filas = db.query(sql);
    if (!filas.ok())
        return Result<std::vector<int>>::failureOf(filas);
    std::vector<int> codigos;
    for (const QSqlRecord &r : *filas)
        codigos.push_back(r.value(0).toInt());
    return codigos;
}

// `trabajo` in one write transaction, given the administrators as it starts (held until the end);
// committed only when it succeeds.
Status conAdministradores(
    Db &db, DbError *fallo, const std::function<Status(const std::vector<int> &admins)> &trabajo)
{
    // Cleared at the start, so an error left by an earlier call is not taken for this one's when
    // the work refuses for a reason of its own.
    if (fallo)
        *fallo = {};
    JoinedTransaction t(db, QStringLiteral("guarda_personal"));
    if (!t.active())
        return falloSentencia(db, fallo);
    // Read before the work starts: a list taken without the lock could lose an administrator to
    // another terminal between the test and the write.
    auto admins = administradores(db);
    if (!admins.ok())
        return falloSentencia(db, fallo);
    // A refusal or failure of the work leaves without the commit, so nothing it wrote stays.
    if (Status s = trabajo(*admins); !s.ok())
        return s;
    if (const Status s = t.commit(); !s.ok())
        return falloSentencia(db, fallo);
    return {};
}

// Names in the order GuardaPersonal fills `valores`: department, code, name, the 19 rights, cost
// and, for a new member, Clave. That makes 24 columns for an insert and 23 for an update, which
// adds Clave itself when there is one to write.
QString columnasEscritas(bool alta)
{
    QStringList c = { QStringLiteral("IdCodDpto"), QStringLiteral("IdCodPersonal"),
        QStringLiteral("Nombre") };
    for (const DerechoPersonal &d : DerechosPersonal())
        c << QString::fromLatin1(d.columna);
    c << QStringLiteral("CostePersonal");
    if (alta)
        c << QStringLiteral("Clave");
    return c.join(QStringLiteral(", "));
}

} // namespace

Result<Importe> LeeCosteHora(const QString &texto)
{
    QString t = texto.trimmed();
    if (t.isEmpty())
        return Importe();
    // A dot is always a thousands separator and the comma the decimal one: "1.234,50" becomes
    // "1234,50" and then "1234.50". The dots have to go first, or the one made from the comma
    // would be removed too. By the same rule "12.50" reads as 1250.
    t.remove(u'.');
    t.replace(u',', u'.');
    auto r = Importe::fromText(t);
    if (!r.ok())
        return Result<Importe>::failure(QStringLiteral("Importe no válido: Coste / Hora"), kError);
    return r;
}

Status GuardaPersonal(
    Db &db, const FichaPersonal &ficha, bool alta, CampoPersonal *campo, DbError *fallo)
{
    // Refuses with a notice and tells the caller, through `campo`, which box it concerns; Ninguno
    // means none in particular.
    auto refusa = [campo](CampoPersonal c, const QString &texto, const QString &titulo) {
        if (campo)
            *campo = c;
        return Status::failure(texto, titulo);
    };
    if (campo)
        *campo = CampoPersonal::Ninguno;
    return conAdministradores(db, fallo, [&](const std::vector<int> &admins) -> Status {
        bool esNumero = false;
        const int codigo = ficha.codigo.trimmed().toInt(&esNumero);
        const bool esAdmin = ficha.derechos[0];
        // A failed toInt gives 0, so without `esNumero` a code that is not a number would match an
        // administrator whose code is 0.
        const bool unicoEsEste = admins.size() == 1 && esNumero && admins.front() == codigo;
        // With administrators {7}, saving member 7 without the right is refused; with {3, 7} it
        // passes. With none at all, the member being saved has to be one. This comes before the
        // checks of the boxes, so its notice wins when several would apply.
        if (!esAdmin && (admins.empty() || unicoEsEste))
            return refusa(CampoPersonal::Ninguno,
                QStringLiteral(
                    "Es obligatorio especificar al menos un Administrador de personal..."),
                kError);
        if (ficha.codigo.trimmed().isEmpty() || !esNumero)
            return refusa(CampoPersonal::Codigo,
                QStringLiteral("El código ha de ser numérico y es obligatorio..."),
                QStringLiteral("Error de código"));
        if (ficha.nombre.trimmed().isEmpty())
            return refusa(CampoPersonal::Nombre, QStringLiteral("El Nombre es obligatorio..."),
                QStringLiteral("Error en el Nombre"));
        auto coste = LeeCosteHora(ficha.coste);
        if (!coste.ok())
            return refusa(CampoPersonal::Coste, coste.error(), coste.code());

        // The order is that of columnasEscritas; the two change together.
        QVariantList valores = { ficha.departamento, codigo, ficha.nombre };
        for (bool d : ficha.derechos)
            valores << (d ? 1 : 0);
        valores << coste->toVariant();
        if (alta) {
            // A new member without a Clave gets a null in that column.
            valores << ficha.clave.value_or(QVariant());
            const QString marcas
                = QStringLiteral("?, ").repeated(int(valores.size()) - 1) + QStringLiteral("?");
            if (!db.exec(QStringLiteral("INSERT INTO Personal (") + columnasEscritas(true)
                           + QStringLiteral(") VALUES (") + marcas + u')',
                       valores)
                     .ok())
                return falloSentencia(db, fallo);
        } else {
            // Turns "IdCodDpto, IdCodPersonal" into "IdCodDpto = ?, IdCodPersonal = ?". The code
            // is bound twice, in the SET and in the WHERE, so an update cannot renumber a member.
            QString sets
                = columnasEscritas(false).replace(QStringLiteral(", "), QStringLiteral(" = ?, "))
                + QStringLiteral(" = ?");
            // Written only when the card brings one; otherwise the stored Clave stays. Its value
            // goes after the cost and before the code of the WHERE, as the marks do.
            if (ficha.clave) {
                sets += QStringLiteral(", Clave = ?");
                valores << *ficha.clave;
            }
            valores << codigo;
            const auto r = db.exec(QStringLiteral("UPDATE Personal SET ") + sets
                    + QStringLiteral(" WHERE IdCodPersonal = ?"),
                valores);
            if (!r.ok())
                return falloSentencia(db, fallo);
            // A member deleted meanwhile gets no departments back either.
            if (*r == 0)
                return registroEliminado(fallo);
        }

        // The departments are replaced as a whole. The delete runs for a new member too, so rows
        // still under that code do not pass to them. If one insert fails, the old departments and
        // the member's row stay as they were.
        if (!db.exec(QStringLiteral("DELETE FROM Personal_Departamentos WHERE IdCodPersonal = ?"),
                   { codigo })
                 .ok())
            return falloSentencia(db, fallo);
        for (int d : ficha.departamentos)
            if (!db.exec(QStringLiteral("INSERT INTO Personal_Departamentos (IdCodPersonal, "
                                        "IdDepartamento) VALUES (?, ?)"),
                       { codigo, d })
                     .ok())
                return falloSentencia(db, fallo);
        return {};
    });
}

namespace {

const QString kUnicoAdministrador
    = QStringLiteral("No se puede dar de baja al único Administrador de personal...");

// Whether deleting `codigo` would leave no administrator, given the administrators.
bool dejaSinAdministrador(const std::vector<int> &admins, int codigo)
{
    // {4} with code 4 is true; {4, 9} with code 4 is false. An empty list is false as well: the
    // deletion is not what leaves it empty.
    return admins.size() == 1 && admins.front() == codigo;
}

} // namespace

// An early answer, read without locking the rows, so it may be out of date by the time of the
// delete. EliminaPersonal repeats the test under the lock, and that one decides.
Status CompruebaBajaPersonal(Db &db, int codigo)
{
    auto admins = db.query(QStringLiteral("SELECT IdCodPersonal FROM Personal WHERE ADMIN = 1"));
    if (!admins.ok())
        return Status::failureOf(admins);
    std::vector<int> codigos;
    for (const QSqlRecord &r : *admins)
        codigos.push_back(r.value(0).toInt());
    if (dejaSinAdministrador(codigos, codigo))
        return Status::failure(kUnicoAdministrador, kError);
    return {};
}

Status EliminaPersonal(Db &db, int codigo, DbError *fallo)
{
    return conAdministradores(db, fallo, [&](const std::vector<int> &admins) {
        if (dejaSinAdministrador(admins, codigo))
            return Status::failure(kUnicoAdministrador, kError);
        // A code that matches no row is not an error here: the delete succeeds with nothing
        // removed.
        if (!db.exec(QStringLiteral("DELETE FROM Personal WHERE IdCodPersonal = ?"), { codigo })
                 .ok())
            return falloSentencia(db, fallo);
        return Status();
    });
}

Result<std::vector<int>> DepartamentosDePersonal(Db &db, int codigo)
{
    auto filas = db.query(QStringLiteral("SELECT IdDepartamento FROM Personal_Departamentos "
                                         "WHERE IdCodPersonal = ? ORDER BY IdDepartamento"),
        { codigo });
    // A failed read comes back as a failure, distinct from the empty list of a member with no
    // departments.
    if (!filas.ok())
        return Result<std::vector<int>>::failureOf(filas);
    std::vector<int> d;
    for (const QSqlRecord &r : *filas)
        d.push_back(r.value(0).toInt());
    return d;
}

} // namespace kuz::data
