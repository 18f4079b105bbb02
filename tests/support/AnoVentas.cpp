/*
 * Fills an open database with a made-up year of sales whose figures are computed from row numbers.
 * llena drives it in one transaction: the catalogue first, then temporary tables of days, times
 * and tickets, then one INSERT that joins them into TiraZ. Most helpers return SQL text, not
 * values. The ticket totals and the lines share the same unit and price expressions, which keeps
 * payments in step with lines. Tickets are worked out in whole cents and divided by 100.0 when
 * their slots are stored.
 */
#include "support/AnoVentas.h"

#include "support/BenchDatabase.h"

#include <QScopeGuard>
#include <QSqlRecord>
#include <QStringList>
#include <QTime>

#include <optional>

namespace kuz::test {

using platform::Db;
using platform::Status;

namespace {

// Keeps only whether the statement worked, so that steps of different kinds chain on one Status.
Status ejecuta(Db &db, const QString &sql, const QVariantList &valores = {})
{
    const auto r = db.exec(sql, valores);
    return r.ok() ? Status() : Status::failure(r.error());
}

Status catalogo(Db &db)
{
    // VAT percentage and IdCodIVA of each department, read as figuras[d - 1], so it needs
    // kDepartamentos rows. sentenciaPagos repeats these figures by t % 4 and has to change with
    // them.
    const char *figuras[][2] = { { "10", "1" }, { "10", "1" }, { "21", "1" }, { "10", "0" } };
    for (int d = 1; d <= AnoVentas::kDepartamentos; ++d)
        if (const Status st = ejecuta(db,
                QStringLiteral("INSERT INTO Departamentos (IdDepartamento, Descripcion, IVA, "
                               "IdCodIVA, Moneda) VALUES (?, ?, ?, ?, 'EUR')"),
                { d, QStringLiteral("Departamento %1").arg(d),
                    QString::fromLatin1(figuras[d - 1][0]).toInt(),
                    QString::fromLatin1(figuras[d - 1][1]).toInt() });
            !st.ok())
            return st;
    // The position gives the code, from 1: sentenciaPagos relies on Habitación being 3 and
    // Invitación 4.
    const char *formas[]
        = { "Efectivo", "Tarjeta", "Habitación", "Invitación", "Vales", "Visa", "Transferencia" };
    for (int d = 1; d <= AnoVentas::kDepartamentos; ++d)
        for (int f = 1; f <= 7; ++f)
            if (const Status st = ejecuta(db,
                    QStringLiteral("INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, "
                                   "Descripcion) VALUES (?, ?, ?)"),
                    { d, f, QString::fromUtf8(formas[f - 1]) });
                !st.ok())
                return st;
    // The 500 customers that one ticket in five names.
    if (const Status st = ejecuta(db,
            QStringLiteral("INSERT INTO Clientes (Idcliente, Nombre) WITH RECURSIVE s(c) AS "
                           "(SELECT 1 UNION ALL SELECT c + 1 FROM s WHERE c < 500) "
                           "SELECT c, 'Cliente ' || CAST(c AS VARCHAR(10)) FROM s"));
        !st.ok())
        return st;
    // Families listed in the reverse of their codes, the mixers last of all codes.
    for (int f = 1; f <= AnoVentas::kFamilias; ++f)
        if (const Status st = ejecuta(db,
                QStringLiteral("INSERT INTO Categorias (IdCategoria, Descripcion, Orden) VALUES "
                               "(?, ?, ?)"),
                { f,
                    f == AnoVentas::kFamilias ? QStringLiteral("Refrescos")
                                              : QStringLiteral("Familia %1").arg(f),
                    AnoVentas::kFamilias + 1 - f });
            !st.ok())
            return st;
    // Article a (0 to 1999): family a / 100 + 1, code a % 100 + 1, kinds by family (the mixers
    // drinks), 1.00 to 10.75, cost 30 % but one in fifty without.
    return ejecuta(db,
        QStringLiteral(
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, Por_Comida, "
            "Por_Bebida, Por_Otros, Precio, PrecioCoste) "
            "WITH RECURSIVE s(a) AS (SELECT 0 UNION ALL SELECT a + 1 FROM s WHERE a < ?) "
            "SELECT a / 100 + 1, a % 100 + 1, 'Articulo ' || CAST(a + 1 AS VARCHAR(10)), "
            "CASE WHEN a / 100 + 1 = ? THEN 1 ELSE (a / 100) % 4 END, 60, 40, 0, "
            "(100 + ((a * 37) % 40) * 25) / 100.0, "
            "CASE WHEN a % 50 = 49 THEN NULL ELSE ((100 + ((a * 37) % 40) * 25) * 3 / 10) / 100.0 "
            "END FROM s"),
        { AnoVentas::kArticulos - 1, AnoVentas::kFamilias });
}

// The days of the year and the 48 times of day (every 20 minutes from 8:00) with their shift.
Status calendario(Db &db)
{
    Status st = ejecuta(
        db, QStringLiteral("CREATE TEMP TABLE AnoDias (d INTEGER PRIMARY KEY, Dia DATE)"));
    st = st.ok() ? ejecuta(db,
             QStringLiteral("CREATE TEMP TABLE AnoHoras (h INTEGER PRIMARY KEY, Hora "
                            "TIME, Turno VARCHAR(20))"))
                 : st;
    for (int d = 0; d < AnoVentas::kDias && st.ok(); ++d)
        st = ejecuta(db, QStringLiteral("INSERT INTO AnoDias (d, Dia) VALUES (?, ?)"),
            { d, AnoVentas::primerDia().addDays(d) });
    for (int h = 0; h < 48 && st.ok(); ++h) {
        // h = 12 gives 12:00, the first Tarde, h = 27 gives 17:00, the first Noche, and h = 47
        // gives 23:40, so no time wraps past midnight.
        const QTime hora = QTime(8, 0).addSecs(h * 20 * 60);
        const QString turno = hora.hour() < 12 ? QStringLiteral("Mañana")
            : hora.hour() < 17                 ? QStringLiteral("Tarde")
                                               : QStringLiteral("Noche");
        st = ejecuta(db, QStringLiteral("INSERT INTO AnoHoras (h, Hora, Turno) VALUES (?, ?, ?)"),
            { h, hora, turno });
    }
    return st;
}

// The numbers 0 to ? as s(col): PostgreSQL's own series is the faster there.
QString serie(platform::Engine engine, const char *col)
{
    // The bound is the last number, not the count. The recursive form yields its 0 before testing
    // the bound, so -1 would still give a row; llena asks for no series when there are no lines.
    return engine == platform::Engine::PostgreSQL
        ? QStringLiteral("s(%1) AS (SELECT generate_series(0, ?))").arg(QLatin1String(col))
        : QStringLiteral("s(%1) AS (SELECT 0 UNION ALL SELECT %1 + 1 FROM s WHERE %1 < ?)")
              .arg(QLatin1String(col));
}

// Line n of the year, as SQL over the expression `n` of its number: its article (every one
// of the 2,000 in turn), units (a cancelled line one in 500) and unit price in cents, pesetas
// on one ticket in a hundred (the ticket t = n / 4).
QString articulo(const QString &n)
{
    // 7919 shares no factor with 2000, so the articles come scattered but none repeats within a
    // round: n = 1 gives 1919, family 20, code 20. The space after the modulo sign is needed, as
    // arg() reads a percent sign before a digit as a place marker.
    return QStringLiteral("((%1 % 2000) * 7919 % 2000)").arg(n);
}

QString unidades(const QString &n)
{
    // 500 is a multiple of 4, so a cancelled line is the fourth of its ticket: n = 503 belongs to
    // ticket 125. Other lines have one to three units.
    return QStringLiteral("CASE WHEN %1 % 500 = 3 THEN -1 ELSE 1 + %1 % 3 END").arg(n);
}

QString centimos(const QString &n)
{
    // The price formula of catalogo, 100 to 1075 cents, plus 110 for the mixer of a combined line.
    // Change both together, or the lines stop matching Productos.
    const QString euros
        = QStringLiteral("(100 + (%1 * 37 % 40) * 25 + CASE WHEN %2 % 20 = 1 THEN 110 ELSE 0 END)")
              .arg(articulo(n), n);
    // Pesetas are rounded to whole ones, then held in hundredths like the cents: 110 cents give
    // (110 * 166386 + 50000) / 100000 = 183, stored as 18300.
    return QStringLiteral("CASE WHEN (%1) / 4 % 100 = 3 THEN (%2 * 166386 + 50000) / 100000 * 100 "
                          "ELSE %2 END")
        .arg(n, euros);
}

// The tickets: department, day, time, what was paid (its lines less 10 % one in twenty,
// rounded to the cent) and its slots, equal shares and the remainder last, with VAT and net.
QString sentenciaTickets(platform::Engine engine)
{
    // Adds up the ticket's lines before they exist in TiraZ. Numbers past the last line count 0:
    // with 10 lines, ticket 2 adds n = 8 and 9 but not 10 and 11.
    QStringList lineas;
    for (int j = 0; j < AnoVentas::kLineasTicket; ++j) {
        const QString n = QStringLiteral("(4 * t + %1)").arg(j);
        lineas << QStringLiteral("CASE WHEN %1 < ? THEN (%2) * (%3) ELSE 0 END")
                      .arg(n, unidades(n), centimos(n));
    }
    // The + 50 rounds to the nearest cent: 1005 less 10 % gives (1005 * 90 + 50) / 100 = 905. In
    // the text the series' placeholder comes first, then one line limit for each line of the
    // ticket. An invitation (t % 20 = 4) gets one slot where t % 5 + 1 would give five.
    return QStringLiteral(
        "INSERT INTO AnoTickets (t, pagado, slots) "
        "WITH RECURSIVE %2 "
        "SELECT t, ((%1) * (100 - CASE WHEN t % 20 = 9 THEN 10 ELSE 0 END) + 50) / 100, "
        "CASE WHEN t % 20 = 4 THEN 1 ELSE t % 5 + 1 END FROM s")
        .arg(lineas.join(QStringLiteral(" + ")), serie(engine, "t"));
}

// Splits pagado over the slots, so it has to run after sentenciaTickets. ImpN receives the share
// without VAT and IvaN the share with it.
QString sentenciaPagos()
{
    // Department 1 + t % 4: t % 4 = 2 has 21 % VAT, t % 4 = 3 prices without VAT.
    const QString pct = QStringLiteral("CASE WHEN t % 4 = 2 THEN 21 ELSE 10 END");
    // Codes 3 and 4 are left out: only the first slot takes them, on tickets that have no other
    // slot.
    const int metodos[] = { 1, 2, 5, 6, 7 };
    QStringList sets;
    for (int i = 0; i < 5; ++i) {
        // Whole division leaves the odd cents to the last slot: 1000 over 3 slots gives 333, 333
        // and 334. Slots past the last are NULL, which ImpN keeps and IvaN turns into 0.
        const QString base
            = QStringLiteral("CASE WHEN %1 < slots - 1 THEN pagado / slots WHEN %1 = "
                             "slots - 1 THEN pagado - pagado / slots * (slots - 1) "
                             "END")
                  .arg(i);
        QString fp = QStringLiteral("CASE WHEN %1 >= slots THEN NULL").arg(i);
        if (i == 0)
            fp += QStringLiteral(" WHEN t % 20 = 4 THEN 4 WHEN t % 100 IN (5, 45, 85) THEN 3");
        fp += QStringLiteral(" ELSE %1 END").arg(metodos[i]);
        // Taking VAT out rounds to the nearest cent: 333 at 10 % gives (333 * 200 + 110) / 220 =
        // 303. In department 4 the share is already net and VAT is added: (333 * 110 + 50) / 100 =
        // 366.
        sets << QStringLiteral("Fp%1 = %2").arg(i).arg(fp)
             << QStringLiteral("Imp%1 = CASE WHEN t % 4 = 3 THEN %2 ELSE ((%2) * 200 + 100 + %3) "
                               "/ (2 * (100 + %3)) END / 100.0")
                    .arg(i)
                    .arg(base, pct)
             << QStringLiteral("Iva%1 = COALESCE(CASE WHEN t % 4 = 3 THEN ((%2) * 110 + 50) / 100 "
                               "ELSE %2 END, 0) / 100.0")
                    .arg(i)
                    .arg(base);
    }
    return QStringLiteral("UPDATE AnoTickets SET ") + sets.join(QStringLiteral(", "));
}

// Each line n takes its ticket from n / 4 and repeats that ticket's payment columns. Tickets go
// round the departments, numbered from 1 in each: t = 9 is ticket 3 of department 2.
QString sentenciaLineas(platform::Engine engine)
{
    const QString n = QStringLiteral("s.n");
    const QString a = articulo(n);
    const QString room = QStringLiteral("CAST(100 + k.t % 200 AS VARCHAR(20))");
    const QString allInc = QStringLiteral("k.t % 100 IN (5, 45, 85)");
    const QString invitacion = QStringLiteral("k.t % 20 = 4");
    // The day t * 365 / tickets stays within 0 to 364 and never goes back: with 250,000 tickets, t
    // = 684 is on day 0 and t = 685 on day 1. The 365 has to agree with kDias, or the join with
    // AnoDias loses lines. The 1.10 or 183 of ImporteCombinado is already inside the price from
    // centimos.
    return QStringLiteral(
        "INSERT INTO TiraZ (Departamento, Mesa, Secuencia, Comensales, Categoria, Codigo, "
        "Descripcion, N_Tiquet, Albaran, SerieTicket, Camarero, Unidades, Importe, Dto, DtoClub, "
        "DtoPersonal, Fecha, Hora, FechaHotel, Z, Turno, Habitacion, Nombre, FormadePago, Edo, "
        "IDKuz, Moneda, Tarifa, CatCombinado, CodCombinado, DescCombinado, ImporteCombinado, "
        "Tips, FpTips, TipoCargo, AllInc, Fk_IdCliente, TicketInvitacion, Hab0, Nom0, Fp0, Imp0, "
        "Fp1, Imp1, Fp2, Imp2, Fp3, Imp3, Fp4, Imp4, Imp0Iva, Imp1Iva, Imp2Iva, Imp3Iva, "
        "Imp4Iva, lImpreso) "
        "WITH RECURSIVE %7 "
        "SELECT k.t % 4 + 1, CAST(k.t % 30 + 1 AS VARCHAR(20)), s.n % 4 + 1, k.t % 4 + 1, "
        "%1 / 100 + 1, %1 % 100 + 1, 'Articulo ' || CAST(%1 + 1 AS VARCHAR(10)), k.t / 4 + 1, "
        "0, 'FS' || CAST(k.t % 4 + 1 AS VARCHAR(2)), k.t % 6 + 1, %2, (%3) / 100.0, "
        "CASE WHEN k.t % 20 = 9 THEN 10 ELSE 0 END, 0, 0, d.Dia, h.Hora, d.Dia, d.d + 1, h.Turno, "
        "CASE WHEN %4 THEN %5 ELSE '' END, "
        "CASE WHEN %6 THEN 'Invitación Dirección' WHEN %4 THEN 'Cliente ' || %5 ELSE '' END, "
        "k.Fp0, 'Cobrado', '1', CASE WHEN k.t % 100 = 3 THEN 'PTA' ELSE 'EUR' END, "
        "CASE WHEN k.t % 10 = 1 THEN 'M' WHEN k.t % 10 = 2 THEN 'T' ELSE '0' END, "
        "CASE WHEN s.n % 20 = 1 THEN 20 END, CASE WHEN s.n % 20 = 1 THEN s.n % 10 + 1 END, "
        "CASE WHEN s.n % 20 = 1 THEN 'Articulo ' || CAST(1901 + s.n % 10 AS VARCHAR(10)) END, "
        "CASE WHEN s.n % 20 <> 1 THEN 0 WHEN k.t % 100 = 3 THEN 183 ELSE 1.10 END, "
        "CASE WHEN k.t % 10 = 7 THEN CASE WHEN k.t % 100 = 3 THEN 83 ELSE 0.50 END END, "
        "CASE WHEN k.t % 10 = 7 THEN 1 ELSE -1 END, CASE WHEN %6 THEN 'I' END, "
        "CASE WHEN %4 THEN 1 ELSE 0 END, CASE WHEN k.t % 5 = 0 THEN k.t % 500 + 1 END, "
        "CASE WHEN %6 THEN 1 ELSE 0 END, CASE WHEN %4 THEN %5 ELSE '' END, "
        "CASE WHEN %6 THEN 'Invitación Dirección' WHEN %4 THEN 'Cliente ' || %5 ELSE '' END, "
        "k.Fp0, k.Imp0, k.Fp1, k.Imp1, k.Fp2, k.Imp2, k.Fp3, k.Imp3, k.Fp4, k.Imp4, k.Iva0, "
        "k.Iva1, k.Iva2, k.Iva3, k.Iva4, 1 "
        "FROM s JOIN AnoTickets k ON k.t = s.n / 4 JOIN AnoDias d ON d.d = k.t * 365 / ? "
        "JOIN AnoHoras h ON h.h = k.t % 48")
        .arg(a, unidades(n), centimos(n), allInc, room, invitacion, serie(engine, "n"));
}

// The indexes of TiraZ as created, to build them again after the lines: one pass over a
// million rows beats a million inserts into each.
platform::Result<QStringList> indicesLineas(Db &db)
{
    // DROP INDEX cannot remove the index behind a primary key, so those are left out: by name on
    // PostgreSQL, and on SQLite by the NULL sql of automatic indexes.
    const auto r = db.query(db.engine() == platform::Engine::PostgreSQL
            ? QStringLiteral("SELECT indexdef FROM pg_indexes WHERE schemaname = current_schema() "
                             "AND tablename = 'tiraz' AND indexname NOT LIKE '%pkey'")
            : QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = "
                             "'TiraZ' AND sql IS NOT NULL"));
    if (!r.ok())
        return platform::Result<QStringList>::failureOf(r);
    QStringList definiciones;
    for (const QSqlRecord &f : *r)
        definiciones << f.value(0).toString();
    return definiciones;
}

QString nombreIndice(const QString &definicion)
{
    // "CREATE [UNIQUE] INDEX name ON ..."
    const QStringList palabras = definicion.simplified().split(u' ');
    // Takes the word after INDEX, with or without UNIQUE before it: CREATE UNIQUE INDEX ix ON t
    // gives ix. The name is empty when no word follows.
    const qsizetype i = palabras.indexOf(QStringLiteral("INDEX"), 0);
    return i >= 0 && i + 1 < palabras.size() ? palabras.at(i + 1) : QString();
}

} // namespace

Status AnoVentas::llena(Db &db) const
{
    // Rounded up, so the last ticket may be short: 10 lines make 3 tickets.
    const qint64 tickets = (m_lineas + kLineasTicket - 1) / kLineasTicket;
    // SQLite keeps the four indexes of the lines in memory while they grow (256 MB).
    const bool sqlite = db.engine() == platform::Engine::SQLite;
    std::optional<qint64> cache;
    if (sqlite)
        if (const auto c = db.scalar(QStringLiteral("PRAGMA cache_size")); c.ok()) {
            cache = c->toLongLong();
            (void)db.exec(QStringLiteral("PRAGMA cache_size = -262144"));
        }
    // Runs on every way out, early returns included, because the cache size belongs to the
    // caller's connection.
    const auto restaura = qScopeGuard([&] {
        if (cache)
            (void)db.exec(QStringLiteral("PRAGMA cache_size = %1").arg(*cache));
    });
    {
        platform::Transaction t(db);
        if (!t.active())
            return Status::failure(t.error());
        Status st = catalogo(db);
        st = st.ok() ? calendario(db) : st;
        st = st.ok() ? ejecuta(db,
                 QStringLiteral("CREATE TEMP TABLE AnoTickets (t INTEGER PRIMARY KEY, "
                                "pagado BIGINT, slots INTEGER, Fp0 INTEGER, Imp0 "
                                "NUMERIC(19,4), Iva0 NUMERIC(19,4), Fp1 INTEGER, Imp1 "
                                "NUMERIC(19,4), Iva1 NUMERIC(19,4), Fp2 INTEGER, Imp2 "
                                "NUMERIC(19,4), Iva2 NUMERIC(19,4), Fp3 INTEGER, Imp3 "
                                "NUMERIC(19,4), Iva3 NUMERIC(19,4), Fp4 INTEGER, Imp4 "
                                "NUMERIC(19,4), Iva4 NUMERIC(19,4))"))
                     : st;
        if (st.ok() && m_lineas > 0) {
            // In the order of sentenciaTickets' placeholders: the last ticket number, then the
            // line count once per line of a ticket.
            QVariantList limites { tickets - 1 };
            for (int j = 0; j < kLineasTicket; ++j)
                limites << m_lineas;
            st = ejecuta(db, sentenciaTickets(db.engine()), limites);
            st = st.ok() ? ejecuta(db, sentenciaPagos()) : st;
            // Read before the drops, since afterwards the database no longer holds the
            // definitions.
            const auto indices = indicesLineas(db);
            if (!indices.ok())
                st = Status::failureOf(indices);
            for (const QString &d : indices.valueOr({}))
                if (st.ok())
                    st = ejecuta(db, QStringLiteral("DROP INDEX ") + nombreIndice(d));
            // The second value is the count of tickets, not the last number: it is the divisor
            // that spreads them over the days.
            st = st.ok() ? ejecuta(db, sentenciaLineas(db.engine()), { m_lineas - 1, tickets })
                         : st;
            for (const QString &d : indices.valueOr({}))
                if (st.ok())
                    st = ejecuta(db, d);
        }
        // AnoTickets is created even with no lines, so this drop finds it. If the tables stayed, a
        // second fill on the same connection would fail at CREATE TEMP TABLE.
        st = st.ok() ? ejecuta(db, QStringLiteral("DROP TABLE AnoTickets")) : st;
        st = st.ok() ? ejecuta(db, QStringLiteral("DROP TABLE AnoDias")) : st;
        st = st.ok() ? ejecuta(db, QStringLiteral("DROP TABLE AnoHoras")) : st;
        st = st.ok() ? t.commit() : st;
        if (!st.ok())
            return st;
    }
    return db.engine() == platform::Engine::PostgreSQL ? analizaEsquema(db)
                                                       : Status();
}

} // namespace kuz::test
