/*
 * Keeps a durable note of each property creation asked of the VERI*FACTU middleware and settles
 * the notes whose save never finished. AnotaPropiedadEnVuelo inserts a note and
 * BorraPropiedadEnVuelo deletes it; one that outlives its save is found by
 * ResuelvePropiedadesPendientes and handed to ResuelvePropiedadesEnVuelo. Settling compares the
 * middleware's list with VerifactuInit, then either writes the row through EscribePropiedadNueva
 * or has the property deleted there. The notes go through the connection that notas returns, while
 * VerifactuInit is read and written on the caller's db. Notes are selected by terminal::cIDKuz, so
 * a terminal settles just its own.
 */
#include "maintenance/PropiedadesEnVuelo.h"

#include "common/Avisos.h"
#include "fiscal/verifactu/ApiVerifactu.h"
#include "hotel/ApuntesEnVuelo.h"
#include "platform/core/Clock.h"
#include "platform/text/Json.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>
#include <QUuid>

namespace kuz::maintenance {

using platform::Db;
using platform::Engine;
using platform::Result;
using platform::Status;
using platform::ValorJSON;
namespace vf = fiscal::verifactu;

namespace {

// The table db/schema/999_153_propiedades_en_vuelo.sql makes, in the notes' file of SQLite.
const hotel::TablaNotas kTabla { QStringLiteral("VerifactuPropiedadesEnVuelo"),
    QStringLiteral("CREATE TABLE IF NOT EXISTS VerifactuPropiedadesEnVuelo (Clave VARCHAR(40) NOT "
                   "NULL PRIMARY KEY, IDKuz VARCHAR(50), PropertyCIF VARCHAR(20), PropertyName "
                   "VARCHAR(200), InitDate DATE, PropertyCertificate VARCHAR(500), "
                   "PasswordEncrypted TEXT, CompanyID INTEGER, Fecha TIMESTAMP)"),
    {} };

Result<Db *> notas(Db &db)
{
    return hotel::ConexionNotasEnVuelo(db, kTabla);
}

// The ids of the middleware's properties of `cif` in its list `lista`.
QList<qint32> propiedadesDelCif(const ValorJSON &lista, const QString &cif)
{
    QList<qint32> ids;
    // The list counts from 1 up to and including Count(), unlike Qt's containers.
    for (int i = 1; i <= lista.Count(); ++i) {
        const ValorJSON o = lista.item(i);
        // Just the list's side is trimmed, so `cif` has to come without surrounding spaces to
        // match.
        if (o["taxId"].toString().trimmed() == cif)
            ids << qint32(o["id"].toString().toInt());
    }
    return ids;
}

} // namespace

// Neither opens nor commits a transaction. The count below chooses between UPDATE and INSERT, so
// the caller has to keep other writers away from the table until its own commit.
Status EscribePropiedadNueva(Db &db, const PropiedadNueva &p, qint32 id)
{
    // One list serves both statements, so its order is tied to both: the CIF goes last because the
    // UPDATE needs it in its WHERE, and the INSERT names PropertyCIF seventh to match. InitDone
    // and ModoTest get values just in the INSERT; an existing row keeps its own.
    const QVariantList valores { p.nombre, p.fecha, p.certificado, p.sellada, p.companyId, id,
        p.cif };
    auto existe = db.scalar(
        QStringLiteral("SELECT COUNT(*) FROM VerifactuInit WHERE PropertyCIF = ?"), { p.cif });
    if (!existe.ok())
        return Status::failureOf(existe);
    // A CIF already on file keeps its row, which takes the middleware's new id.
    const auto hecho = existe->toInt() > 0
        ? db.exec(QStringLiteral("UPDATE VerifactuInit SET PropertyName = ?, InitDate = ?, "
                                 "PropertyCertificate = ?, PasswordEncrypted = ?, CompanyID = ?, "
                                 "PropertyID = ? WHERE PropertyCIF = ?"),
            valores)
        : db.exec(QStringLiteral("INSERT INTO VerifactuInit (PropertyName, InitDate, "
                                 "PropertyCertificate, PasswordEncrypted, CompanyID, PropertyID, "
                                 "PropertyCIF, InitDone, ModoTest) VALUES (?, ?, ?, ?, ?, ?, ?, 0, "
                                 "1)"),
            valores);
    return hecho.ok() ? Status() : Status::failureOf(hecho);
}

Result<QString> AnotaPropiedadEnVuelo(Db &db, const PropiedadNueva &p)
{
    // Puts the CIF in front of the reason and passes the code on unchanged, so the caller can
    // still tell kinds of failure apart.
    const auto falla = [&p](const QString &por, const QString &codigo) {
        return Result<QString>::failure(
            QStringLiteral("No se ha podido anotar la Property de %1 antes de crearla: %2")
                .arg(p.cif, por),
            codigo);
    };
    auto n = notas(db);
    if (!n.ok())
        return falla(n.error(), n.code());
    // The key is made here and not by the database, so it can be returned without reading the row
    // back. Without braces it has 36 characters, within the 40 of Clave.
    const QString clave = QUuid::createUuid().toString(QUuid::WithoutBraces);
    auto r = (*n)->exec(QStringLiteral("INSERT INTO VerifactuPropiedadesEnVuelo (Clave, IDKuz, "
                                       "PropertyCIF, PropertyName, InitDate, PropertyCertificate, "
                                       "PasswordEncrypted, CompanyID, Fecha) VALUES (?, ?, ?, ?, "
                                       "?, ?, ?, ?, ?)"),
        { clave, terminal::cIDKuz, p.cif, p.nombre, p.fecha, p.certificado, p.sellada, p.companyId,
            platform::Clock::now() });
    if (!r.ok())
        return falla(r.error(), r.code());
    return clave;
}

void BorraPropiedadEnVuelo(Db &db, const QString &clave)
{
    // A connection that cannot be had and a DELETE that fails are folded into one result, so both
    // end in the same log line; the caller is not told of either.
    auto n = notas(db);
    const auto r = n.ok()
        ? (*n)->exec(
            QStringLiteral("DELETE FROM VerifactuPropiedadesEnVuelo WHERE Clave = ?"), { clave })
        : Result<int>::failureOf(n);
    // Left behind, the next settling finds the property's row and lets the note go.
    if (!r.ok())
        qWarning("Nota de Property %s sin borrar: %s", qPrintable(clave), qPrintable(r.error()));
}

Result<bool> HayPropiedadesEnVuelo(Db &db)
{
    // Notes that cannot be read are a failure, not a "no": the caller must not conclude that
    // nothing is pending.
    auto n = notas(db);
    if (!n.ok())
        return Result<bool>::failureOf(n);
    auto r = (*n)->scalar(
        QStringLiteral("SELECT COUNT(*) FROM VerifactuPropiedadesEnVuelo WHERE IDKuz = ?"),
        { terminal::cIDKuz });
    if (!r.ok())
        return Result<bool>::failureOf(r);
    return r->toInt() > 0;
}

// Works through the notes from the oldest on, each in a transaction of its own. A failure midway
// returns at once: the notes settled before it stay settled, and the rest wait for another run.
Result<QStringList> ResuelvePropiedadesEnVuelo(Db &db, const QString &token, const QString &base)
{
    auto n = notas(db);
    if (!n.ok())
        return Result<QStringList>::failureOf(n);
    auto filas = (*n)->query(
        QStringLiteral("SELECT Clave, PropertyCIF, PropertyName, InitDate, PropertyCertificate, "
                       "PasswordEncrypted, CompanyID FROM VerifactuPropiedadesEnVuelo WHERE "
                       "IDKuz = ? ORDER BY Fecha"),
        { terminal::cIDKuz });
    if (!filas.ok())
        return Result<QStringList>::failureOf(filas);
    QStringList avisos;
    // Leaves before the middleware is asked for anything.
    if (filas->isEmpty())
        return avisos;
    // Read once for all the notes; what this loop stores is seen through VerifactuInit, not
    // through this list. Example: two notes of one CIF and the ids 41 and 42. The first note takes
    // 41 and commits; for the second, 41 now has a row, so 42 is picked, and as the CIF is already
    // held, 42 is deleted at the middleware.
    const ValorJSON lista = platform::LeeJSON(vf::GetAllProperties(token, base));
    // Unanswered, the middleware may hold a property of any note: they wait for the next time.
    if (!lista.isArray())
        return Result<QStringList>::failure(
            QStringLiteral("VERI*FACTU no ha dado la lista de Properties"));
    for (const QSqlRecord &f : *filas) {
        const QString clave = f.value(0).toString();
        PropiedadNueva p { f.value(1).toString(), f.value(2).toString(), f.value(3),
            f.value(4).toString(), f.value(5).toString(), f.value(6) };
        // A property a row holds was stored: its note just goes.
        qint32 id = 0;
        // Looks for the first property of the CIF that no row has as its PropertyID; ids that a
        // row holds are passed over.
        for (const qint32 candidato : propiedadesDelCif(lista, p.cif)) {
            auto guardada = db.scalar(
                QStringLiteral("SELECT COUNT(*) FROM VerifactuInit WHERE PropertyID = ?"),
                { candidato });
            if (!guardada.ok())
                return Result<QStringList>::failureOf(guardada);
            if (guardada->toInt() == 0) {
                id = candidato;
                break;
            }
        }
        // No free property was found: the middleware made none, or a row already has it. In both
        // cases there is nothing to write.
        if (id == 0) {
            BorraPropiedadEnVuelo(db, clave);
            continue;
        }
        // Declared outside the block because the transaction has to be over before the middleware
        // is asked to delete: a network call inside it would keep the table locked meanwhile.
        bool ajena = false;
        {
            // One writer at a time over the CIF, as the window's save.
            platform::Transaction t(db);
            if (!t.active())
                return Result<QStringList>::failure(t.error());
            // This mode conflicts with itself and with the lock that every INSERT, UPDATE or
            // DELETE takes, so no other terminal can add the CIF between the count below and the
            // write. Plain reads go on.
            if (db.engine() == Engine::PostgreSQL)
                if (auto l = db.exec(
                        QStringLiteral("LOCK TABLE VerifactuInit IN SHARE ROW EXCLUSIVE MODE"));
                    !l.ok())
                    return Result<QStringList>::failureOf(l);
            // A row of the CIF with no PropertyID does not count as holding it:
            // EscribePropiedadNueva then updates that row with the id.
            auto otra = db.scalar(QStringLiteral("SELECT COUNT(*) FROM VerifactuInit WHERE "
                                                 "PropertyCIF = ? AND PropertyID IS NOT NULL"),
                { p.cif });
            if (!otra.ok())
                return Result<QStringList>::failureOf(otra);
            ajena = otra->toInt() > 0;
            if (!ajena) {
                if (const Status s = EscribePropiedadNueva(db, p, id); !s.ok())
                    return Result<QStringList>::failureOf(s);
                // Until this commit succeeds the note is left alone, so a failure here can be
                // settled again.
                if (const Status s = t.commit(); !s.ok())
                    return Result<QStringList>::failureOf(s);
            }
        }
        if (!ajena) {
            // Name and CIF go in one arg call, which replaces both at once: a name that itself
            // contains "%3" is not filled in.
            avisos << QStringLiteral("La Property %1 de %2 (CIF %3), que VERI*FACTU creó en un "
                                     "alta que no llegó a guardarse, queda guardada en la lista.")
                          .arg(id)
                          .arg(p.nombre, p.cif);
        } else if (vf::DeleteProperty(token, base, id) == QString::number(id)) {
            // Reached when the middleware answered with the very id as text, "42" for 42. Another
            // answer counts as not deleted, and the note is kept.
            avisos << QStringLiteral("La Property %1 de %2 (CIF %3), que VERI*FACTU creó en un "
                                     "alta que no llegó a guardarse, se ha eliminado allí: el "
                                     "CIF ya está en la lista.")
                          .arg(id)
                          .arg(p.nombre, p.cif);
        } else {
            // Kept: the next settling asks again.
            qWarning("VERI*FACTU: la Property %d creada para %s queda en el middleware", id,
                qPrintable(p.cif));
            continue;
        }
        // Last on purpose: the note may go just after the row is committed or the deletion
        // confirmed.
        BorraPropiedadEnVuelo(db, clave);
    }
    return avisos;
}

void ResuelvePropiedadesPendientes(Db &db)
{
    // This local check comes first, so that no token is asked for when there are no notes.
    const auto hay = HayPropiedadesEnVuelo(db);
    if (!hay.ok()) {
        qWarning("Properties de VERI*FACTU sin resolver: %s", qPrintable(hay.error()));
        return;
    }
    if (!*hay)
        return;
    const QString token = vf::TokenVerifactu();
    // Unreachable, the notes wait for the next opening.
    const auto avisos = token.isEmpty()
        ? Result<QStringList>::failure(QStringLiteral("sin token"))
        : ResuelvePropiedadesEnVuelo(db, token, terminal::Param.lURL_Private_Verifactu);
    if (!avisos.ok()) {
        qWarning("Properties de VERI*FACTU sin resolver: %s", qPrintable(avisos.error()));
        return;
    }
    // Shown after every note is settled, so no transaction is open while a notice waits for the
    // person.
    for (const QString &aviso : *avisos)
        common::MuestraAviso(aviso, kTituloPropiedadEnVuelo, QStringLiteral("Falso"));
}

} // namespace kuz::maintenance
