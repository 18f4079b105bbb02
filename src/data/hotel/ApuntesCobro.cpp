/*
 * Records, slot by slot, what a charge posted and which summary it sent, and reads both back as
 * arrays indexed by slot. The functions find their rows through ClaveDocumento, whose condicion()
 * holds the placeholders that valores() fills, so the two go together. Writes go through
 * deferExec, so inside a transaction an ok status does not yet prove that the row is stored. The
 * Registra functions for a single slot are plain inserts, so OlvidaApuntesCobro has to come first
 * when a key is used again. RegistraApuntesTardios only turns rows already recorded as posting
 * nothing into posted ones.
 */
#include "data/hotel/ApuntesCobro.h"

#include "platform/db/Db.h"

#include <QSqlRecord>

namespace kuz::data {

using platform::Result;
using platform::Status;

// One of the two numbers identifies the document, and the ticket number wins. With series A,
// ticket 120 and delivery note 45 the key takes A and 120 and leaves `albaran` at its default.
// With ticket 0 it takes 45 and leaves the series out, even if one was passed.
ClaveDocumento ClaveDocumentoCobro(int dpto, const QString &serie, int nTiquet, int albaran)
{
    ClaveDocumento c;
    c.departamento = dpto;
    if (nTiquet != 0) {
        c.serie = serie;
        c.nTiquet = nTiquet;
    } else {
        c.albaran = albaran;
    }
    return c;
}

// The records are writes no later step of the charge waits on: inside its transaction they go
// to the server with the next statement that reads, or with the commit.
Status OlvidaApuntesCobro(platform::Db &db, const ClaveDocumento &clave)
{
    const QString condicion = clave.condicion();
    const QVariantList valores = clave.valores();
    // The same condition and values serve both tables, so their key columns must keep the same
    // names. The table name is spliced into the text because a placeholder cannot stand for an
    // identifier. A failure on the first table returns before the second is reached, and no
    // transaction is opened here, so undoing is left to the caller.
    for (const QString &tabla :
        { QStringLiteral("ApuntesCobroFront"), QStringLiteral("ResumenesCobroFront") })
        if (const Status st
            = db.deferExec(QStringLiteral("DELETE FROM %1 WHERE ").arg(tabla) + condicion, valores);
            !st.ok())
            return st;
    return {};
}

namespace {

// A posting's columns, from IvaIncluido to Otros, in their order.
QVariantList valoresApunte(const CargoFront &c)
{
    // Ten values that two statements bind by position: the tail of the INSERT in
    // RegistraApunteCobro and the SET list of the one-by-one UPDATE in RegistraApuntesTardios. A
    // change of order or number here has to be made in both.
    return { c.ivaIncluido ? 1 : 0, c.habitacion, c.nombre, c.invitado, c.comensales,
        c.importe.toVariant(), c.tips.toVariant(), c.comida.toVariant(), c.bebida.toVariant(),
        c.otros.toVariant() };
}

} // namespace

Status RegistraApunteCobro(platform::Db &db, const ClaveDocumento &clave, int fila,
    const CargoFront *cargo, bool invitacion)
{
    // A null `cargo` still writes a row, with Apuntado 0 and the fields of a default CargoFront.
    // That row is what a late posting finds and updates, and what lets a reader tell a slot that
    // posted nothing from a document without a record.
    const CargoFront nada;
    // Seven values, to which valoresApunte adds ten: together they fill the 17 placeholders below.
    QVariantList valores { clave.departamento,
        clave.serie.isEmpty() ? QStringLiteral("") : clave.serie, clave.nTiquet, clave.albaran,
        fila, cargo ? 1 : 0, invitacion ? 1 : 0 };
    valores << valoresApunte(cargo ? *cargo : nada);
    return db.deferExec(
        QStringLiteral("INSERT INTO ApuntesCobroFront (Departamento, SerieTicket, "
                       "N_Tiquet, Albaran, Fila, Apuntado, Invitacion, IvaIncluido, "
                       "Hab, Nombre, Invitado, Comensales, Importe, Tips, Comida, Bebida, "
                       "Otros) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?)"),
        valores);
}

namespace {

// `texto` as a JSON string, "" for a Null text (as the drivers bind it).
void textoJson(QByteArray &json, const QString &texto)
{
    // A null text has to come out as an empty JSON string and not as a JSON null: the series would
    // then be NULL in the recordset, and the comparison with it in the UPDATE would match no row.
    json += '"';
    platform::appendJsonText(json, texto.toUtf8());
    json += '"';
}

} // namespace

Status RegistraApuntesTardios(platform::Db &db, const std::vector<ApunteTardio> &apuntes)
{
    // Needed by the JSON path too: without a slot the loop would never write the opening bracket,
    // and the text bound would be a lone closing one, which PostgreSQL refuses to cast.
    if (apuntes.empty())
        return {};
    if (db.engine() != platform::Engine::PostgreSQL) {
        // SQLite runs each statement in the process: one a slot costs less than reading a list.
        for (const ApunteTardio &a : apuntes) {
            // The values follow the placeholders: first the ten of the SET list, then those of the
            // key's condition, and `fila` last.
            QVariantList valores = valoresApunte(a.cargo);
            valores << a.clave.valores() << a.fila;
            // The condition on Apuntado = 0 keeps a slot already posted as it is, so repeating a
            // list changes nothing. A slot without a row is not created: the UPDATE finds nothing
            // and that is no error.
            if (const Status st = db.deferExec(
                    QStringLiteral("UPDATE ApuntesCobroFront SET Apuntado = 1, Invitacion = 0, "
                                   "IvaIncluido = ?, Hab = ?, Nombre = ?, Invitado = ?, "
                                   "Comensales = ?, Importe = ?, Tips = ?, Comida = ?, "
                                   "Bebida = ?, Otros = ? WHERE ")
                        + a.clave.condicion() + QStringLiteral(" AND Fila = ? AND Apuntado = 0"),
                    valores);
                !st.ok())
                return st;
        }
        return {};
    }
    // On PostgreSQL the slots go as one JSON list bound as one value: a Z posts thousands, and
    // a statement each cost the server more than their rows' own work. The amounts exact.
    QByteArray json;
    // An estimate of 160 bytes a slot that only saves reallocations; longer names just make the
    // array grow.
    json.reserve(qsizetype(apuntes.size()) * 160);
    for (const ApunteTardio &a : apuntes) {
        const CargoFront &c = a.cargo;
        // An empty buffer marks the first slot, which opens the list; the later ones start with a
        // comma. The short keys must equal the column names declared in `kPostgres`, since
        // json_to_recordset pairs them by name and gives NULL for a key it does not find.
        json += json.isEmpty() ? "[{\"d\":" : ",{\"d\":";
        json += QByteArray::number(a.clave.departamento);
        json += ",\"s\":";
        textoJson(json, a.clave.serie);
        json += ",\"t\":" + QByteArray::number(a.clave.nTiquet);
        json += ",\"a\":" + QByteArray::number(a.clave.albaran);
        json += ",\"f\":" + QByteArray::number(a.fila);
        json += c.ivaIncluido ? ",\"iva\":1,\"hab\":" : ",\"iva\":0,\"hab\":";
        textoJson(json, c.habitacion);
        json += ",\"nom\":";
        textoJson(json, c.nombre);
        json += ",\"inv\":";
        textoJson(json, c.invitado);
        json += ",\"pax\":" + QByteArray::number(c.comensales);
        const std::pair<const char *, const Importe *> importes[]
            = { { ",\"imp\":", &c.importe }, { ",\"tip\":", &c.tips }, { ",\"com\":", &c.comida },
                  { ",\"beb\":", &c.bebida }, { ",\"otr\":", &c.otros } };
        // The amounts go in without quotes, as JSON numbers, and are read into NUMERIC columns, so
        // no floating point value comes in between.
        for (const auto &[nombre, importe] : importes) {
            json += nombre;
            json += importe->toSqlText().toLatin1();
        }
        json += '}';
    }
    json += ']';
    // Types each key of the list so that the UPDATE can join it as the table v. A slot should come
    // once in the list: of several matches for one row PostgreSQL applies just one, and does not
    // say which.
    static const QString kPostgres = QStringLiteral(
        "json_to_recordset(CAST(? AS JSON)) AS v(d INTEGER, s TEXT, t INTEGER, a INTEGER, "
        "f INTEGER, iva INTEGER, hab TEXT, nom TEXT, inv TEXT, pax INTEGER, imp NUMERIC, "
        "tip NUMERIC, com NUMERIC, beb NUMERIC, otr NUMERIC)");
    // The document as ClaveDocumento::condicion() tells it: a ticket by its series and number,
    // a delivery note (number 0) by its own number.
    return db.deferExec(
        QStringLiteral("UPDATE ApuntesCobroFront SET Apuntado = 1, Invitacion = 0, "
                       "IvaIncluido = v.iva, Hab = v.hab, Nombre = v.nom, Invitado = v.inv, "
                       "Comensales = v.pax, Importe = v.imp, Tips = v.tip, Comida = v.com, "
                       "Bebida = v.beb, Otros = v.otr FROM ")
            + kPostgres
            + QStringLiteral(" WHERE ApuntesCobroFront.Departamento = v.d AND "
                             "COALESCE(ApuntesCobroFront.SerieTicket, '') = v.s AND "
                             "ApuntesCobroFront.N_Tiquet = v.t AND (v.t <> 0 OR "
                             "ApuntesCobroFront.Albaran = v.a) AND ApuntesCobroFront.Fila = v.f "
                             "AND ApuntesCobroFront.Apuntado = 0"),
        { QString::fromUtf8(json) });
}

// Has three outcomes: a failure when the query or an amount fails, an empty optional when the
// document has no rows, and otherwise the array, where a slot without a row stays empty.
Result<std::optional<ApuntesCobro>> LeeApuntesCobro(platform::Db &db, const ClaveDocumento &clave)
{
    using Salida = Result<std::optional<ApuntesCobro>>;
    auto filas = db.query(QStringLiteral("SELECT Fila, Apuntado, Invitacion, Hab, Nombre, "
                                         "Invitado, Importe, Tips, Comida, Bebida, Otros, "
                                         "IvaIncluido, Comensales FROM ApuntesCobroFront WHERE ")
            + clave.condicion() + QStringLiteral(" ORDER BY ID"),
        clave.valores());
    if (!filas.ok())
        return Salida::failureOf(filas);
    if (filas->isEmpty())
        return std::optional<ApuntesCobro>();
    ApuntesCobro a;
    for (const QSqlRecord &f : *filas) {
        const int fila = f.value(0).toInt();
        // Fila comes from the database and indexes an array of five, so only 0 to 4 pass; a row
        // with -1 or 5 is skipped without an error.
        if (fila < 0 || fila >= int(a.size()))
            continue;
        ApunteCobro s;
        s.apuntado = f.value(1).toInt() != 0;
        s.invitacion = f.value(2).toInt() != 0;
        s.habitacion = f.value(3).toString();
        s.nombre = f.value(4).toString();
        s.invitado = f.value(5).toString();
        s.ivaIncluido = f.value(11).toInt() != 0;
        s.comensales = f.value(12).toInt();
        // The order of these pointers is that of columns 6 to 10 of the SELECT: i = 0 reads
        // Importe from column 6 and i = 4 reads Otros from column 10.
        Importe *importes[] = { &s.importe, &s.tips, &s.comida, &s.bebida, &s.otros };
        for (int i = 0; i < 5; ++i) {
            auto v = Importe::fromVariant(f.value(6 + i), Importe());
            if (!v.ok())
                return Salida::failureOf(v);
            *importes[i] = *v;
        }
        // Rows come by ascending ID, so if two hold the same slot the later one stays.
        a[size_t(fila)] = s;
    }
    return std::optional<ApuntesCobro>(a);
}

Status RegistraResumenCobro(
    platform::Db &db, const ClaveDocumento &clave, int fila, const ResumenCobro &resumen)
{
    // An absent `importeIva` is stored as NULL, which LeeResumenesCobro turns back into an empty
    // optional, so an amount of zero and one never given stay distinct.
    return db.deferExec(QStringLiteral("INSERT INTO ResumenesCobroFront (Departamento, SerieTicket, "
                                    "N_Tiquet, Albaran, Fila, ID_FORMAPAGO, Importe, ImporteIva) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        { clave.departamento, clave.serie.isEmpty() ? QStringLiteral("") : clave.serie,
            clave.nTiquet, clave.albaran, fila, resumen.formaPago, resumen.importe.toVariant(),
            resumen.importeIva ? resumen.importeIva->toVariant() : QVariant() });
}

// Unlike LeeApuntesCobro, a document without rows gives an array of five empty slots, so the
// caller cannot tell from it whether a record was kept.
Result<ResumenesCobro> LeeResumenesCobro(platform::Db &db, const ClaveDocumento &clave)
{
    auto filas = db.query(QStringLiteral("SELECT Fila, ID_FORMAPAGO, Importe, ImporteIva FROM "
                                         "ResumenesCobroFront WHERE ")
            + clave.condicion() + QStringLiteral(" ORDER BY ID"),
        clave.valores());
    if (!filas.ok())
        return Result<ResumenesCobro>::failureOf(filas);
    ResumenesCobro a;
    for (const QSqlRecord &f : *filas) {
        const int fila = f.value(0).toInt();
        if (fila < 0 || fila >= int(a.size()))
            continue;
        ResumenCobro s;
        s.formaPago = f.value(1).toInt();
        auto importe = Importe::fromVariant(f.value(2));
        // One unreadable amount fails the whole reading, so a partly filled array is never
        // returned as good.
        if (!importe.ok())
            return Result<ResumenesCobro>::failureOf(importe);
        s.importe = *importe;
        if (!f.value(3).isNull()) {
            auto iva = Importe::fromVariant(f.value(3));
            if (!iva.ok())
                return Result<ResumenesCobro>::failureOf(iva);
            s.importeIva = *iva;
        }
        a[size_t(fila)] = s;
    }
    return a;
}

} // namespace kuz::data
