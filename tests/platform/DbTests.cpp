#include "platform/core/Crypto.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"
#include "support/DbFixture.h"
#include "support/RegistroMensajes.h"
#include "support/TestEnvironment.h"
#include "terminal/Conexion.h"
#include "terminal/Globals.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QThread>
#include <QThreadPool>

#include <sqlite3.h>

#include <atomic>
#include <limits>
#include <thread>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;

namespace {

class DbLayer : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sql(QStringLiteral(
            "CREATE TABLE Prueba (ID IDENTITY, Texto VARCHAR(50), Fecha DATE, Hora TIME, "
            "Momento TIMESTAMP, Importe NUMERIC(19,4), Activo SMALLINT);"));
    }

    // Table Formas: a row of each kind of value (a third, 0.10 + 0.20, a leap day, midnight, a
    // year's last second), a row of Nulls, and one of negatives whose big number is `grande`.
    void creaFormas(qint64 grande)
    {
        sql(QStringLiteral(
            "CREATE TABLE Formas (ID IDENTITY, Entero INTEGER, Grande BIGINT, Real "
            "DOUBLE PRECISION, Texto VARCHAR(20), Importe NUMERIC(19,4), Fecha DATE, "
            "Hora TIME, Momento TIMESTAMP);"));
        const QVariantList filas[] = {
            { 7, Q_INT64_C(9000000000), 1.0 / 3, QStringLiteral("Mañana"),
                (Importe::fromText(QStringLiteral("0.10")).value()
                    + Importe::fromText(QStringLiteral("0.20")).value())
                    .toVariant(),
                QDate(2024, 2, 29), QTime(0, 0),
                QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)) },
            { QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                QVariant() },
            { -12, grande, 0.1, QString(), Importe::fromUnits(-1).toVariant(), QDate(2025, 1, 31),
                QTime(23, 59, 59), QDateTime(QDate(2025, 3, 1), QTime(0, 0)) },
        };
        for (const QVariantList &f : filas)
            ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Formas (Entero, Grande, Real, "
                                                 "Texto, Importe, Fecha, Hora, Momento) VALUES "
                                                 "(?, ?, ?, ?, ?, ?, ?, ?)"),
                                f)
                            .ok());
    }

    // `b` has `a`'s columns, each with its value and its type.
    static void mismaFila(const QSqlRecord &a, const QSqlRecord &b)
    {
        ASSERT_EQ(a.count(), b.count());
        for (int i = 0; i < a.count(); ++i) {
            SCOPED_TRACE(a.fieldName(i).toStdString());
            EXPECT_EQ(b.fieldName(i), a.fieldName(i));
            EXPECT_EQ(b.value(i).metaType(), a.value(i).metaType());
            EXPECT_EQ(b.value(i).isNull(), a.value(i).isNull());
            EXPECT_EQ(b.value(i), a.value(i));
        }
    }
};

TEST_P(DbLayer, BindsValuesAndReadsThemBackAlikeOnBothEngines)
{
    const QDate fecha(2026, 3, 9);
    const QTime hora(7, 5, 3);
    const QDateTime momento(fecha, QTime(23, 59, 1));
    auto id = db().insertReturning(
        QStringLiteral("INSERT INTO Prueba (Texto, Fecha, Hora, Momento, Importe, Activo) VALUES "
                       "(?, ?, ?, ?, ?, ?) RETURNING ID"),
        { QStringLiteral("O'Brien; DROP TABLE Prueba"), fecha, hora, momento, 12.5, true });
    ASSERT_TRUE(id.ok()) << id.error().toStdString();
    EXPECT_EQ(id->toInt(), 1);

    auto row = db().first(QStringLiteral("SELECT * FROM Prueba WHERE ID = ?"), { 1 });
    ASSERT_TRUE(row.ok() && row.value());
    const QSqlRecord &r = *row.value();
    EXPECT_EQ(
        r.value(QStringLiteral("Texto")).toString(), QStringLiteral("O'Brien; DROP TABLE Prueba"));
    EXPECT_EQ(Db::toDate(r.value(QStringLiteral("fecha"))), fecha);
    EXPECT_EQ(Db::toTime(r.value(QStringLiteral("HORA"))), hora);
    EXPECT_EQ(Db::toDateTime(r.value(QStringLiteral("Momento"))), momento);
    EXPECT_DOUBLE_EQ(r.value(QStringLiteral("Importe")).toDouble(), 12.5);
    EXPECT_EQ(r.value(QStringLiteral("Activo")).toInt(), 1);

    // Dates compare and order as dates, not as texts.
    db().exec(QStringLiteral("INSERT INTO Prueba (Fecha) VALUES (?)"), { QDate(2026, 12, 1) });
    auto n = db().scalar(
        QStringLiteral("SELECT count(*) FROM Prueba WHERE Fecha > ?"), { QDate(2026, 10, 1) });
    ASSERT_TRUE(n.ok());
    EXPECT_EQ(n->toInt(), 1);

    // A null text is the empty text; only an invalid value is Null.
    ASSERT_TRUE(
        db().exec(QStringLiteral("INSERT INTO Prueba (ID, Texto) VALUES (?, ?)"), { 50, QString() })
            .ok());
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Prueba (ID, Texto) VALUES (?, ?)"),
                        { 51, QVariant() })
                    .ok());
    auto vacio = db().scalar(QStringLiteral("SELECT Texto FROM Prueba WHERE ID = ?"), { 50 });
    ASSERT_TRUE(vacio.ok());
    EXPECT_FALSE(vacio->isNull());
    EXPECT_EQ(vacio->toString(), QString());
    auto nulo = db().scalar(QStringLiteral("SELECT Texto FROM Prueba WHERE ID = ?"), { 51 });
    ASSERT_TRUE(nulo.ok());
    EXPECT_TRUE(nulo->isNull());

    // No row: an invalid value, not an error.
    auto none = db().scalar(QStringLiteral("SELECT Texto FROM Prueba WHERE ID = ?"), { 99 });
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none->isValid());
}

TEST_P(DbLayer, TransactionRollsBackUnlessCommitted)
{
    {
        Transaction t(db());
        ASSERT_TRUE(t.active()) << t.error().toStdString();
        db().exec(QStringLiteral("INSERT INTO Prueba (Texto) VALUES (?)"), { QStringLiteral("a") });
    }
    {
        Transaction t(db());
        db().exec(QStringLiteral("INSERT INTO Prueba (Texto) VALUES (?)"), { QStringLiteral("b") });
        ASSERT_TRUE(t.commit().ok());
    }
    auto rows = db().query(QStringLiteral("SELECT Texto FROM Prueba"));
    ASSERT_TRUE(rows.ok());
    ASSERT_EQ(rows->size(), 1);
    EXPECT_EQ(rows->value(0, QStringLiteral("Texto")).toString(), QStringLiteral("b"));
}

TEST_P(DbLayer, SavepointKeepsTheTransactionAliveAfterAFailedStatement)
{
    Transaction t(db());
    db().exec(QStringLiteral("INSERT INTO Prueba (Texto) VALUES (?)"), { QStringLiteral("antes") });
    {
        Savepoint sp(db(), QStringLiteral("registro"));
        EXPECT_FALSE(db().exec(QStringLiteral("INSERT INTO NoExiste (x) VALUES (?)"), { 1 }).ok());
        sp.rollback();
    }
    EXPECT_TRUE(db().exec(QStringLiteral("INSERT INTO Prueba (Texto) VALUES (?)"),
                        { QStringLiteral("despues") })
                    .ok());
    ASSERT_TRUE(t.commit().ok());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM Prueba")).value().toInt(), 2);
}

TEST_P(DbLayer, WorkDeferredUntilTheTransactionEnds)
{
    QStringList order;
    {
        Transaction t(db());
        db().whenIdle([&] { order << QStringLiteral("diferido"); });
        order << QStringLiteral("transaccion");
        ASSERT_TRUE(t.commit().ok());
    }
    db().whenIdle([&] { order << QStringLiteral("inmediato"); });
    EXPECT_EQ(order,
        QStringList({ QStringLiteral("transaccion"), QStringLiteral("diferido"),
            QStringLiteral("inmediato") }));
}

// One prepared statement read again and again: each run gives its own rows, whatever the runs
// before it gave (none, others, Nulls), with date-times at the wall clock every time.
TEST_P(DbLayer, AQueryReadAgainGivesEachRunItsOwnRows)
{
    const QDateTime medianoche(QDate(2024, 2, 29), QTime(0, 0));
    const QDateTime cambioHora(QDate(2024, 3, 31), QTime(3, 30));
    for (const auto &[texto, momento] : { std::pair { "uno", medianoche },
             std::pair { "dos", cambioHora }, std::pair { "tres", QDateTime() } })
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Prueba (Texto, Momento, Importe) VALUES "
                                             "(?, ?, ?)"),
                            { QString::fromLatin1(texto),
                                momento.isValid() ? QVariant(momento) : QVariant(),
                                (Importe::fromText(QStringLiteral("0.10")).value()
                                    + Importe::fromText(QStringLiteral("0.20")).value())
                                    .toVariant() })
                        .ok());
    const QString consulta = QStringLiteral(
        "SELECT Texto, Momento, Importe FROM Prueba WHERE Texto >= ? ORDER BY Texto");
    struct Caso
    {
        const char *desde;
        QStringList textos;
    };
    const Caso casos[] = { { "z", {} }, { "u", { "uno" } }, { "a", { "dos", "tres", "uno" } },
        { "z", {} }, { "tres", { "tres", "uno" } } };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.desde);
        auto filas = db().query(consulta, { QString::fromLatin1(c.desde) });
        ASSERT_TRUE(filas.ok()) << filas.error().toStdString();
        QStringList textos;
        for (const QSqlRecord &r : *filas) {
            const QString t = r.value(0).toString();
            textos << t;
            const QDateTime esperado = t == u"uno" ? medianoche
                : t == u"dos"                      ? cambioHora
                                                   : QDateTime();
            if (esperado.isValid())
                EXPECT_EQ(Db::toDateTime(r.value(QStringLiteral("Momento"))), esperado);
            else
                EXPECT_TRUE(r.value(QStringLiteral("Momento")).isNull());
            EXPECT_EQ(Importe::fromVariant(r.value(2)).value(),
                Importe::fromText(QStringLiteral("0.30")).value());
        }
        EXPECT_EQ(textos, c.textos);
    }
}

// The read by position gives what the record read gives, for the same statement in turn (the
// two share its description), stops when told to, and refuses a statement from inside a row;
// alike when the rows come whole, and the statement streams again after it.
TEST_P(DbLayer, AReadByPositionGivesWhatTheRecordReadGives)
{
    const QDateTime finDeMes(QDate(2024, 10, 31), QTime(23, 59, 59));
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Prueba (Texto, Momento, Importe, Activo) "
                                         "VALUES (?, ?, ?, ?), (?, ?, ?, ?)"),
                        { QStringLiteral("O'Neil"), finDeMes, 0.3, 1, QStringLiteral("B-12"),
                            QVariant(), QVariant(), 0 })
                    .ok());
    const QString consulta
        = QStringLiteral("SELECT Texto, Momento, Importe, Activo FROM Prueba ORDER BY ID");
    // Whole, streamed, whole again, streamed again: each leaves the statement as the next needs.
    const Db::Fetch vueltas[]
        = { Db::Fetch::Whole, Db::Fetch::Streamed, Db::Fetch::Whole, Db::Fetch::Streamed };
    for (size_t vuelta = 0; vuelta < std::size(vueltas); ++vuelta) {
        SCOPED_TRACE(vuelta);
        auto registros = db().query(consulta);
        ASSERT_TRUE(registros.ok()) << registros.error().toStdString();
        std::vector<QVariantList> vistas;
        const Status st = db().visit(
            consulta, {},
            [&](const RowView &r) {
                vistas.push_back({ r.value(0), r.value(1), r.value(2), r.value(3) });
                EXPECT_EQ(r.isNull(1), vistas.size() == 2);
                return true;
            },
            vueltas[vuelta]);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        ASSERT_EQ(vistas.size(), 2u);
        for (int f = 0; f < 2; ++f)
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(vistas[size_t(f)][c], registros->at(f).value(c)) << f << " " << c;
        EXPECT_EQ(Db::toDateTime(vistas[0][1]), finDeMes);
        EXPECT_TRUE(vistas[1][2].isNull());
    }

    for (Db::Fetch fetch : { Db::Fetch::Streamed, Db::Fetch::Whole }) {
        SCOPED_TRACE(int(fetch));
        int vistas = 0;
        const Status corta = db().visit(
            consulta, {},
            [&](const RowView &) {
                ++vistas;
                EXPECT_FALSE(db().exec(QStringLiteral("DELETE FROM Prueba")).ok());
                return false;
            },
            fetch);
        EXPECT_TRUE(corta.ok()) << corta.error().toStdString();
        EXPECT_EQ(vistas, 1);
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Prueba"))->toInt(), 2);
        EXPECT_FALSE(db().visit(
                             QStringLiteral("SELECT NoHay FROM Prueba"), {},
                             [](const RowView &) { return true; }, fetch)
                         .ok());
    }
}

// The typed reads of a row give what its values give, Nulls included, on every row of a read
// of several (on PostgreSQL they read the server's text of the row in hand): whole numbers, big
// keys, reals, texts and amounts that a double cannot hold exactly.
TEST_P(DbLayer, ATypedReadOfARowGivesWhatItsValuesGive)
{
    sql(QStringLiteral("CREATE TABLE Tipos (ID IDENTITY, Entero INTEGER, Grande BIGINT, Real "
                       "DOUBLE PRECISION, Texto VARCHAR(20), Importe NUMERIC(19,4), Marca "
                       "SMALLINT, Fecha DATE);"));
    struct Caso
    {
        QVariant entero, grande, real, texto, importe, marca;
    };
    const Caso casos[] = {
        { 7, Q_INT64_C(9000000000), 0.1, QStringLiteral("Mañana"), QStringLiteral("0.3000"), 1 },
        { QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant() },
        { -12, -1, -2.5e-3, QStringLiteral(""), QStringLiteral("-123456789.0001"), 0 },
        { 0, 0, 1e300, QStringLiteral("O'Neil \"€\""), QStringLiteral("0.1000"), 0 },
    };
    for (const Caso &c : casos)
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Tipos (Entero, Grande, Real, Texto, "
                                             "Importe, Marca, Fecha) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                            { c.entero, c.grande, c.real, c.texto,
                                c.importe.isValid()
                                    ? Importe::fromText(c.importe.toString()).value().toVariant()
                                    : QVariant(),
                                c.marca, QDate(2026, 12, 18) })
                        .ok());
    const Importe siNulo = Importe::fromUnits(5);
    for (Db::Fetch fetch : { Db::Fetch::Streamed, Db::Fetch::Whole }) {
        SCOPED_TRACE(int(fetch));
        int filas = 0;
        const Status st = db().visit(
            QStringLiteral("SELECT ID, Entero, Grande, Real, Texto, Importe, "
                           "Marca, Fecha, Importe + 1 FROM Tipos ORDER BY ID"),
            {},
            [&](const RowView &r) -> bool {
                const Caso &c = casos[filas++];
                SCOPED_TRACE(filas);
                EXPECT_EQ(r.toLongLong(0), r.value(0).toLongLong());
                EXPECT_EQ(r.toInt(1), c.entero.toInt());
                EXPECT_EQ(r.toLongLong(2), c.grande.toLongLong());
                EXPECT_EQ(r.toDouble(3), c.real.toDouble());
                EXPECT_EQ(r.toString(4), r.value(4).toString());
                EXPECT_EQ(r.toString(4).isNull(), r.value(4).toString().isNull());
                EXPECT_EQ(r.toString(4), c.texto.toString());
                for (int i : { 5, 8 }) {
                    const auto leido = r.importe(i, siNulo);
                    const auto esperado = Importe::fromVariant(r.value(i), siNulo);
                    EXPECT_TRUE(leido.ok() && esperado.ok());
                    if (leido.ok() && esperado.ok()) {
                        EXPECT_EQ(*leido, *esperado);
                    }
                }
                EXPECT_EQ(*r.importe(5, siNulo),
                    c.importe.isValid() ? Importe::fromText(c.importe.toString()).value() : siNulo);
                EXPECT_EQ(r.toInt(6), c.marca.toInt());
                // Any other kind of column reads as its value does.
                EXPECT_EQ(r.toString(7), r.value(7).toString());
                EXPECT_EQ(r.toInt(3), r.value(3).toInt());
                EXPECT_EQ(r.toDouble(1), r.value(1).toDouble());
                return true;
            },
            fetch);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_EQ(filas, 4);
    }
}

// A read into the shape of an earlier row gives each row's values with the types a fresh read
// gives them (Nulls, whole numbers, big keys, reals, texts, amounts 0.10 + 0.20, dates and
// times), column by column; a shape of another column count reads as a fresh read does.
TEST_P(DbLayer, AReadIntoAShapeGivesWhatAFreshReadGives)
{
    creaFormas(-1);
    const QString todas = QStringLiteral("SELECT * FROM Formas ORDER BY ID");
    const QString desde = QStringLiteral("SELECT * FROM Formas WHERE ID >= ? ORDER BY ID");
    auto antes = db().query(todas);
    ASSERT_TRUE(antes.ok() && antes->size() == 3) << antes.error().toStdString();
    // The shape of the last row read, as a grid keeps it; the read into it runs twice.
    const QSqlRecord forma = antes->at(2);
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        SCOPED_TRACE(vuelta);
        auto fresca = db().query(desde, { 1 });
        auto leida = db().queryAs(forma, desde, { 1 });
        ASSERT_TRUE(fresca.ok() && leida.ok()) << leida.error().toStdString();
        ASSERT_EQ(leida->size(), 3);
        for (int f = 0; f < 3; ++f) {
            const QSqlRecord &a = fresca->at(f);
            const QSqlRecord &b = leida->at(f);
            mismaFila(a, b);
        }
    }
    // Another shape's columns: the rows are the read's own.
    QSqlRecord corta;
    corta.append(QSqlField(QStringLiteral("ID")));
    auto otra = db().queryAs(corta, desde, { 2 });
    ASSERT_TRUE(otra.ok()) << otra.error().toStdString();
    ASSERT_EQ(otra->size(), 2);
    EXPECT_EQ(otra->at(0).count(), forma.count());
    EXPECT_TRUE(otra->at(0).value(QStringLiteral("Entero")).isNull());
    EXPECT_EQ(otra->at(1).value(QStringLiteral("Texto")).toString(), QString());
    // A failed read fails as query() fails.
    EXPECT_FALSE(db().queryAs(forma, QStringLiteral("SELECT NoHay FROM Formas")).ok());
}

// A statement's later runs give what its first gave, the driver's description and each value's
// type, column by column; on SQLite, where they skip the driver's description, a column the
// schema adds or renames under a `SELECT *` shows at the next run.
TEST_P(DbLayer, AReadRunAgainGivesWhatItsFirstRunGave)
{
    creaFormas(-1);
    const QString todas = QStringLiteral("SELECT * FROM Formas ORDER BY ID");
    auto primera = db().query(todas);
    ASSERT_TRUE(primera.ok() && primera->size() == 3) << primera.error().toStdString();
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        SCOPED_TRACE(vuelta);
        auto otra = db().query(todas);
        ASSERT_TRUE(otra.ok() && otra->size() == 3) << otra.error().toStdString();
        for (int f = 0; f < 3; ++f) {
            mismaFila(primera->at(f), otra->at(f));
            for (int i = 0; i < primera->at(f).count(); ++i)
                EXPECT_EQ(otra->at(f).field(i).metaType(), primera->at(f).field(i).metaType());
        }
    }
    // PostgreSQL refuses a prepared statement whose columns changed.
    if (GetParam() != Engine::SQLite)
        return;
    struct Cambio
    {
        const char *ddl;
        int columnasNuevas;
        const char *columna;
        QVariant valor;
    };
    const Cambio cambios[] = {
        { "ALTER TABLE Formas ADD COLUMN Extra INTEGER DEFAULT 5", 1, "Extra", 5 },
        { "ALTER TABLE Formas RENAME COLUMN Texto TO Nota", 0, "Nota", QStringLiteral("Mañana") },
    };
    int columnas = primera->at(0).count();
    for (const Cambio &c : cambios) {
        SCOPED_TRACE(c.ddl);
        ASSERT_TRUE(db().exec(QString::fromUtf8(c.ddl)).ok());
        columnas += c.columnasNuevas;
        for (int vuelta = 0; vuelta < 2; ++vuelta) {
            auto leida = db().query(todas);
            ASSERT_TRUE(leida.ok() && leida->size() == 3) << leida.error().toStdString();
            EXPECT_EQ(leida->at(0).count(), columnas);
            EXPECT_EQ(leida->at(0).value(QString::fromUtf8(c.columna)), c.valor);
        }
    }
    EXPECT_EQ(db().query(todas)->at(0).indexOf(QStringLiteral("Texto")), -1);
}

// A transaction begun with its reads gives each read's rows as the read alone gives them, the
// first time and once the connection has run them (on PostgreSQL the BEGIN and the reads then
// go in one round trip). A read that fails there, after a good one, leaves no transaction open
// and no rows, and the connection goes on.
TEST_P(DbLayer, ATransactionBegunWithReadsGivesWhatTheReadsGive)
{
    const bool pg = GetParam() == Engine::PostgreSQL;
    creaFormas(std::numeric_limits<qint64>::min());
    const std::vector<Db::Read> lecturas = {
        { QStringLiteral("SELECT ID, Entero, Grande, Real, Texto, Importe, Fecha, Hora FROM Formas "
                         "WHERE ID >= ? ORDER BY ID"),
            { 1 } },
        { QStringLiteral("SELECT COUNT(*), MIN(Fecha), MAX(Importe) FROM Formas WHERE Entero < ?"),
            { 8 } },
        { QStringLiteral("SELECT Texto FROM Formas WHERE ID = ?"), { 99 } },
    };
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        SCOPED_TRACE(vuelta);
        const qint64 antes = db().roundTrips();
        std::vector<Rows> leidas;
        {
            Transaction t(db(), lecturas, leidas);
            ASSERT_TRUE(t.active()) << t.error().toStdString();
            EXPECT_TRUE(db().inTransaction());
            if (vuelta == 1) {
                EXPECT_EQ(db().roundTrips() - antes, pg ? 1 : 1 + qint64(lecturas.size()));
            }
            ASSERT_TRUE(t.commit().ok());
        }
        ASSERT_EQ(leidas.size(), lecturas.size());
        for (size_t l = 0; l < lecturas.size(); ++l) {
            SCOPED_TRACE(l);
            auto sola = db().query(lecturas[l].sql, lecturas[l].params);
            ASSERT_TRUE(sola.ok()) << sola.error().toStdString();
            ASSERT_EQ(leidas[l].size(), sola->size());
            for (int f = 0; f < sola->size(); ++f) {
                const QSqlRecord &a = sola->at(f);
                const QSqlRecord &b = leidas[l].at(f);
                mismaFila(a, b);
            }
        }
    }
    // The smallest BIGINT has no absolute value on either engine: the read fails as it runs.
    const QString absoluto = QStringLiteral("SELECT ABS(Grande) FROM Formas WHERE ID = ?");
    ASSERT_TRUE(db().query(absoluto, { 1 }).ok());
    std::vector<Rows> leidas;
    {
        Transaction t(db(), { lecturas[0], { absoluto, { 3 } }, lecturas[1] }, leidas);
        EXPECT_FALSE(t.active());
        EXPECT_FALSE(t.error().isEmpty());
        EXPECT_FALSE(db().inTransaction());
        EXPECT_FALSE(t.commit().ok());
    }
    ASSERT_EQ(leidas.size(), 3u);
    for (const Rows &r : leidas)
        EXPECT_TRUE(r.isEmpty());
    Transaction t(db());
    ASSERT_TRUE(t.active()) << t.error().toStdString();
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Formas SET Texto = 'x' WHERE ID = 2")).ok());
    ASSERT_TRUE(t.commit().ok());
}

// An amount kept whole (SQLite keeps 12.0 of a NUMERIC column as 12) reads as its value does,
// up to the largest whole amount; one beyond fails as its value fails.
TEST_P(DbLayer, AWholeAmountReadInPlaceIsWhatItsValueGives)
{
    const qint64 mayor = Importe::max().units() / Importe::kEscala;
    const qint64 enteros[] = { 12, -7, 0, mayor, -mayor, mayor + 1, -mayor - 1,
        std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min() };
    sql(QStringLiteral("CREATE TABLE Enteros (ID IDENTITY, Valor BIGINT);"));
    for (qint64 n : enteros)
        ASSERT_TRUE(
            db().exec(QStringLiteral("INSERT INTO Enteros (Valor) VALUES (?)"), { n }).ok());
    const Importe siNulo = Importe::fromUnits(5);
    int filas = 0;
    const Status st = db().visit(
        QStringLiteral("SELECT Valor FROM Enteros ORDER BY ID"), {}, [&](const RowView &r) -> bool {
            SCOPED_TRACE(enteros[filas]);
            const auto leido = r.importe(0, siNulo);
            const auto esperado = Importe::fromVariant(r.value(0), siNulo);
            EXPECT_EQ(leido.ok(), esperado.ok());
            if (leido.ok() && esperado.ok())
                EXPECT_EQ(*leido, *esperado);
            else
                EXPECT_EQ(leido.error(), esperado.error());
            EXPECT_EQ(leido.ok(), enteros[filas] >= -mayor && enteros[filas] <= mayor);
            ++filas;
            return true;
        });
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    EXPECT_EQ(filas, int(std::size(enteros)));
}

// A read by position gives each value as the driver gives it, of the same type, Nulls included
// (on SQLite its rows are stepped by the db layer itself); a row that fails to compute fails the
// read after the rows before it, and the connection goes on.
TEST_P(DbLayer, AReadByPositionGivesTheDriversValuesAndStopsAtARowThatFails)
{
    sql(QStringLiteral("CREATE TABLE Valores (ID IDENTITY, Grande BIGINT, Real DOUBLE PRECISION, "
                       "Texto VARCHAR(40), Fecha DATE, Importe NUMERIC(19,4));"));
    const QVariantList filas[] = {
        { Q_INT64_C(9000000000), 0.1, QStringLiteral("Ñandú 😀 'x'"), QDate(2024, 2, 29),
            Importe::fromText(QStringLiteral("0.3000")).value().toVariant() },
        { QVariant(), QVariant(), QString(), QVariant(), QVariant() },
        { std::numeric_limits<qint64>::min(), -2.5e-3, QStringLiteral("€"), QDate(2026, 12, 31),
            Importe::fromText(QStringLiteral("-123456789.0001")).value().toVariant() },
    };
    for (const QVariantList &f : filas)
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Valores (Grande, Real, Texto, Fecha, "
                                             "Importe) VALUES (?, ?, ?, ?, ?)"),
                            f)
                        .ok());
    const QString consulta = QStringLiteral(
        "SELECT ID, Grande, Real, Texto, Fecha, Importe, Real + 0.2, NULL, Grande / 2, "
        "COALESCE(Texto, 'ninguno') FROM Valores ORDER BY ID");
    auto registros = db().query(consulta);
    ASSERT_TRUE(registros.ok()) << registros.error().toStdString();
    int leidas = 0;
    Status st = db().visit(consulta, {}, [&](const RowView &r) {
        const QSqlRecord &esperado = registros->at(leidas++);
        for (int c = 0; c < esperado.count(); ++c) {
            SCOPED_TRACE(testing::Message() << "fila " << leidas << ", columna " << c);
            const QVariant v = r.value(c);
            EXPECT_EQ(v.typeId(), esperado.value(c).typeId());
            EXPECT_EQ(v.isNull(), esperado.value(c).isNull());
            EXPECT_EQ(r.isNull(c), esperado.isNull(c));
            EXPECT_EQ(v, esperado.value(c));
        }
        EXPECT_FALSE(r.value(esperado.count()).isValid()); // no such column
        return true;
    });
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    EXPECT_EQ(leidas, 3);

    // The smallest whole number has no absolute value: the third row fails.
    leidas = 0;
    st = db().visit(QStringLiteral("SELECT ID, abs(Grande) FROM Valores ORDER BY ID"), {},
        [&](const RowView &) {
            ++leidas;
            return true;
        });
    EXPECT_FALSE(st.ok());
    EXPECT_FALSE(st.error().isEmpty());
    EXPECT_LE(leidas, 2);
    if (engine() == Engine::SQLite) {
        EXPECT_EQ(leidas, 2);
    }
    auto cuenta = db().scalar(QStringLiteral("SELECT COUNT(*) FROM Valores"));
    ASSERT_TRUE(cuenta.ok()) << cuenta.error().toStdString();
    EXPECT_EQ(cuenta->toInt(), 3);
}

// A text that repeats row after row is lent by the row before, not made again; any other text,
// a Null or a number comes as toString() gives it.
TEST_P(DbLayer, ATextLikeTheOneBeforeIsLentByItAndAnyOtherIsReadAsItIs)
{
    sql(QStringLiteral("CREATE TABLE Turnos (ID IDENTITY, Turno VARCHAR(20), Numero INTEGER);"));
    const QVariantList filas[] = { { QStringLiteral("Mañana"), 1 }, { QStringLiteral("Mañana"), 1 },
        { QStringLiteral("Mañanas"), 2 }, { QVariant(), 2 }, { QString(), 3 },
        { QStringLiteral("Noche 😀"), 3 }, { QStringLiteral("Noche 😀"), 3 }, { QString(), 4 } };
    for (const QVariantList &f : filas)
        ASSERT_TRUE(
            db().exec(QStringLiteral("INSERT INTO Turnos (Turno, Numero) VALUES (?, ?)"), f).ok());
    QString previo, numero;
    std::vector<bool> prestado;
    const Status st = db().visit(QStringLiteral("SELECT Turno, Numero FROM Turnos ORDER BY ID"),
        {}, [&](const RowView &r) {
            const QString turno = r.toString(0, previo);
            EXPECT_EQ(turno, r.toString(0));
            EXPECT_EQ(turno.isNull(), r.toString(0).isNull());
            prestado.push_back(!previo.isEmpty() && turno.constData() == previo.constData());
            previo = turno;
            // A number reads as its text whatever text it is given.
            const QString n = r.toString(1, numero);
            EXPECT_EQ(n, r.toString(1));
            numero = n;
            return true;
        });
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    EXPECT_EQ(
        prestado, (std::vector<bool> { false, true, false, false, false, false, true, false }));
}

// Dates and times are bound as their ISO text (on SQLite that text is what is stored) and read
// back as they were: leap day, the first and last years of four digits, midnight, milliseconds.
TEST_P(DbLayer, DatesAndTimesGoInAsTheirIsoTextAndComeBackAsTheyWere)
{
    sql(QStringLiteral("CREATE TABLE Momentos (ID IDENTITY, Fecha DATE, Hora TIME, Momento "
                       "TIMESTAMP);"));
    struct Caso
    {
        QDate fecha;
        QTime hora;
        const char *fechaTexto, *horaTexto, *momentoTexto;
    };
    const Caso casos[] = {
        { QDate(2024, 2, 29), QTime(0, 0), "2024-02-29", "00:00:00", "2024-02-29 00:00:00" },
        { QDate(1, 1, 1), QTime(23, 59, 59, 999), "0001-01-01", "23:59:59.999",
            "0001-01-01 23:59:59.999" },
        { QDate(9999, 12, 31), QTime(0, 0, 0, 1), "9999-12-31", "00:00:00.001",
            "9999-12-31 00:00:00.001" },
        { QDate(2026, 12, 31), QTime(7, 5, 3, 40), "2026-12-31", "07:05:03.040",
            "2026-12-31 07:05:03.040" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.fechaTexto);
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM Momentos")).ok());
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Momentos (Fecha, Hora, Momento) VALUES "
                                             "(?, ?, ?)"),
                            { c.fecha, c.hora, QDateTime(c.fecha, c.hora) })
                        .ok());
        auto fila = db().first(QStringLiteral("SELECT Fecha, Hora, Momento FROM Momentos"));
        ASSERT_TRUE(fila.ok() && fila.value()) << fila.error().toStdString();
        EXPECT_EQ(Db::toDate(fila.value()->value(0)), c.fecha);
        EXPECT_EQ(Db::toTime(fila.value()->value(1)), c.hora);
        EXPECT_EQ(Db::toDateTime(fila.value()->value(2)), QDateTime(c.fecha, c.hora));
        if (engine() == Engine::SQLite) {
            EXPECT_EQ(fila.value()->value(0).toString(), QString::fromLatin1(c.fechaTexto));
            EXPECT_EQ(fila.value()->value(1).toString(), QString::fromLatin1(c.horaTexto));
            EXPECT_EQ(fila.value()->value(2).toString(), QString::fromLatin1(c.momentoTexto));
        }
    }
}

// Rows written together store what one INSERT each stores, in their order: the list carries
// each value as the text a row's own binding sends (a text up to its first NUL, as the client
// library sends it), and a batch holding a value the list cannot carry goes a row at a time.
TEST_P(DbLayer, RowsWrittenTogetherStoreWhatOneInsertEachStores)
{
    for (const char *tabla : { "Juntas", "Sueltas" })
        sql(QStringLiteral("CREATE TABLE %1 (ID IDENTITY, Entero INTEGER, Corto SMALLINT, "
                           "Importe NUMERIC(19,4), Texto VARCHAR(40), Fecha DATE, Hora TIME);")
                .arg(QLatin1StringView(tabla)));
    const QStringList columnas { QStringLiteral("Entero"), QStringLiteral("Corto"),
        QStringLiteral("Importe"), QStringLiteral("Texto"), QStringLiteral("Fecha"),
        QStringLiteral("Hora") };
    const QVariant suma = (Importe::fromText(QStringLiteral("0.10")).value()
        + Importe::fromText(QStringLiteral("0.20")).value())
                              .toVariant();
    const std::vector<QVariantList> lista {
        { 1, 0, suma, QString(), QDate(2024, 2, 29), QTime(0, 0) },
        { -7, 32767, Importe::fromUnits(Q_INT64_C(10000000000)).toVariant(), QStringLiteral(""),
            QDate(2026, 1, 31), QTime(23, 59, 59) },
        { 0, -1, 1.0 / 3, QStringLiteral("\"dicho\" \\ C:\\\nfin\x01"), QDate(), QTime(12, 0) },
        { QVariant(), QVariant(), QVariant(), QStringLiteral("é € Ñ"), QDate(2026, 12, 31),
            QVariant() },
        { 3, 2, Importe::fromUnits(-1).toVariant(), QString::fromUtf8("A\0B", 3),
            QDate(2027, 2, 28), QTime(0, 0, 0, 1) },
    };
    const std::vector<QVariantList> conBytes {
        { 9, 9, suma, QByteArray("bytes"), QDate(2026, 6, 30), QTime(8, 0) },
        { 10, 10, suma, QStringLiteral("después"), QDate(2026, 4, 30), QTime(8, 1) },
    };
    {
        Transaction t(db());
        const QString inserta = QStringLiteral("INSERT INTO Sueltas (%1) VALUES (?, ?, ?, ?, ?, ?)")
                                    .arg(columnas.join(QStringLiteral(", ")));
        for (const std::vector<QVariantList> *filas : { &lista, &conBytes }) {
            ASSERT_TRUE(db().deferInsertRows(QStringLiteral("Juntas"), columnas, *filas).ok());
            for (const QVariantList &f : *filas)
                ASSERT_TRUE(db().deferExec(inserta, f).ok());
        }
        ASSERT_TRUE(t.commit().ok()) << db().lastError().describe().toStdString();
    }
    auto juntas = db().query(QStringLiteral("SELECT * FROM Juntas ORDER BY ID"));
    auto sueltas = db().query(QStringLiteral("SELECT * FROM Sueltas ORDER BY ID"));
    ASSERT_TRUE(juntas.ok() && sueltas.ok());
    ASSERT_EQ(juntas->size(), 7);
    ASSERT_EQ(sueltas->size(), 7);
    QStringList enteros;
    for (qsizetype i = 0; i < juntas->size(); ++i) {
        SCOPED_TRACE(i);
        mismaFila(sueltas->at(i), juntas->at(i));
        const QVariant entero = juntas->at(i).value(QStringLiteral("Entero"));
        enteros << (entero.isNull() ? QStringLiteral("-") : entero.toString());
    }
    EXPECT_EQ(enteros.join(u','), QStringLiteral("1,-7,0,-,3,9,10"));
}

TEST_P(DbLayer, ReconnectIsRefusedInsideATransaction)
{
    Transaction t(db());
    EXPECT_FALSE(db().reconnect().ok());
    EXPECT_TRUE(db().inTransaction());
}

// The server ended the session (a restart, an administrator): a statement under an open
// transaction fails, told in Spanish with the server and port to check and neither the SQL nor
// the driver's words (those are logged), and nothing of the transaction is kept; the next
// statement, in a transaction or not, runs on the connection opened again. SQLite loses no
// server: its notice names the file.
TEST_P(DbLayer, ALostConnectionIsToldWithItsServerAndOpenedAgain)
{
    const QStringList nuncaAlUsuario
        = { QStringLiteral("INSERT"), QStringLiteral("SELECT"), QStringLiteral("57P01"),
              QStringLiteral("terminating"), QStringLiteral("QPSQL"), QStringLiteral("disk") };
    auto sinSqlNiDriver = [&](const QString &texto) {
        for (const QString &palabra : nuncaAlUsuario)
            EXPECT_FALSE(texto.contains(palabra, Qt::CaseInsensitive)) << texto.toStdString();
    };
    if (!isPostgres()) {
        const QString aviso = db().connectionNotice({ DbErrorKind::ConnectionLost,
            QStringLiteral("disk I/O error"), QStringLiteral("10"), QStringLiteral("SELECT 1") });
        EXPECT_TRUE(aviso.startsWith(QStringLiteral("Se ha perdido el acceso a la base de datos "
                                                    "SQLite \"%1\"")
                                         .arg(db().settings().dataSource)))
            << aviso.toStdString();
        sinSqlNiDriver(aviso);
        return;
    }
    QString servidor = db().settings().dataSource;
    QString puerto = QStringLiteral("5432");
    if (const qsizetype dos = servidor.lastIndexOf(u':'); dos > 0) {
        puerto = servidor.mid(dos + 1);
        servidor.truncate(dos);
    }
    const QString aviso = QStringLiteral("Se ha perdido la conexión con el servidor PostgreSQL "
                                         "\"%1\", puerto %2: compruebe que el servidor esté en "
                                         "marcha y que este equipo lo alcance por la red, y "
                                         "vuelva a intentarlo.")
                              .arg(servidor.isEmpty() ? QStringLiteral("local") : servidor, puerto);
    const QString inserta = QStringLiteral("INSERT INTO Prueba (Texto) VALUES (?)");
    {
        test::RegistroMensajes registro;
        Transaction t(db());
        ASSERT_TRUE(t.active());
        ASSERT_TRUE(db().exec(inserta, { QStringLiteral("a") }).ok());
        cutConnection();
        auto r = db().exec(inserta, { QStringLiteral("b") });
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error(), aviso);
        const Status fin = t.commit();
        EXPECT_FALSE(fin.ok());
        EXPECT_TRUE(fin.error().endsWith(aviso)) << fin.error().toStdString();
        sinSqlNiDriver(fin.error());
        EXPECT_TRUE(registro.texto().contains(QStringLiteral("INSERT INTO Prueba")))
            << registro.texto().toStdString();
    }
    auto filas = db().scalar(QStringLiteral("SELECT COUNT(*) FROM Prueba"));
    ASSERT_TRUE(filas.ok()) << filas.error().toStdString();
    EXPECT_EQ(filas->toInt(), 0);

    // Cut between two statements: the next one goes through at once, a transaction's first too.
    cutConnection();
    {
        Transaction t(db());
        ASSERT_TRUE(t.active()) << t.error().toStdString();
        ASSERT_TRUE(db().exec(inserta, { QStringLiteral("c") }).ok());
        ASSERT_TRUE(t.commit().ok());
    }
    cutConnection();
    auto otra = db().exec(inserta, { QStringLiteral("d") });
    EXPECT_TRUE(otra.ok()) << otra.error().toStdString();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Prueba")).value().toInt(), 2);
}

TEST_P(DbLayer, ConstraintFailureIsTold)
{
    sql(QStringLiteral("CREATE TABLE Clave (A INTEGER NOT NULL, PRIMARY KEY (A));"));
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Clave (A) VALUES (?)"), { 1 }).ok());
    EXPECT_FALSE(db().exec(QStringLiteral("INSERT INTO Clave (A) VALUES (?)"), { 1 }).ok());
    EXPECT_EQ(db().lastError().kind, DbErrorKind::Constraint);
    EXPECT_FALSE(db().lastError().sql.isEmpty());
}

// A duplicate key, whether of the primary key or of a unique index, is told apart from the other
// refusals: its owner rolls back and tells another terminal took it, instead of a plain failure.
TEST_P(DbLayer, AUniqueViolationIsToldApartFromOtherRefusals)
{
    sql(QStringLiteral("CREATE TABLE Padre (A INTEGER NOT NULL, PRIMARY KEY (A));"
                       "CREATE TABLE Clave (A INTEGER NOT NULL, B INTEGER NOT NULL, C INTEGER "
                       "CHECK (C > 0), P INTEGER REFERENCES Padre (A), PRIMARY KEY (A));"
                       "CREATE UNIQUE INDEX Clave_B ON Clave (B);"
                       "INSERT INTO Padre (A) VALUES (1);"
                       "INSERT INTO Clave (A, B, C, P) VALUES (1, 1, 1, 1);"));
    struct Caso
    {
        const char *nombre;
        const char *sql;
        bool unica;
    };
    const Caso casos[] = {
        { "clave primaria repetida", "INSERT INTO Clave (A, B) VALUES (1, 2)", true },
        { "índice único repetido", "INSERT INTO Clave (A, B) VALUES (2, 1)", true },
        { "un UPDATE que repite la clave",
            "INSERT INTO Clave (A, B) VALUES (3, 3); UPDATE Clave "
            "SET A = 1 WHERE A = 3",
            true },
        { "NOT NULL", "INSERT INTO Clave (A, B) VALUES (4, NULL)", false },
        { "CHECK", "INSERT INTO Clave (A, B, C) VALUES (5, 5, 0)", false },
        { "clave ajena", "INSERT INTO Clave (A, B, P) VALUES (6, 6, 9)", false },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QStringList partes = QString::fromUtf8(c.sql).split(QStringLiteral("; "));
        for (int i = 0; i + 1 < partes.size(); ++i)
            ASSERT_TRUE(db().exec(partes[i]).ok());
        EXPECT_FALSE(db().exec(partes.last()).ok());
        EXPECT_EQ(db().lastError().kind, DbErrorKind::Constraint)
            << db().lastError().describe().toStdString();
        EXPECT_EQ(db().lastError().isUniqueViolation(), c.unica)
            << db().lastError().describe().toStdString();
    }
    // Inside a transaction too, where PostgreSQL fails the rest of it.
    Transaction t(db());
    EXPECT_FALSE(db().exec(QStringLiteral("INSERT INTO Clave (A, B) VALUES (1, 9)")).ok());
    EXPECT_TRUE(db().lastError().isUniqueViolation());
    EXPECT_FALSE(t.commit().ok());
    // Nothing else is one.
    EXPECT_FALSE(DbError {}.isUniqueViolation());
    EXPECT_FALSE((
        DbError { DbErrorKind::Busy, QStringLiteral("database is locked"), QStringLiteral("5"),
            {} }).isUniqueViolation());
}

// A plain CREATE fails when the table is there: a call that runs it twice fails, one that skips
// it for a table that is gone makes the INSERT fail.
TEST_P(DbLayer, ASessionTableIsMadeOnceAndAgainWhenARollBackOrAReconnectUnmadeIt)
{
    const QString crea = QStringLiteral("CREATE TEMP TABLE Sesion (A INTEGER)");
    const auto usa = [&] {
        return db().exec(QStringLiteral("INSERT INTO Sesion (A) VALUES (?)"), { 1 }).ok();
    };
    {
        Transaction t(db());
        ASSERT_TRUE(db().sessionTable(QStringLiteral("Sesion"), crea).ok());
        ASSERT_TRUE(db().sessionTable(QStringLiteral("Sesion"), crea).ok());
        ASSERT_TRUE(usa());
    }
    ASSERT_TRUE(db().sessionTable(QStringLiteral("Sesion"), crea).ok())
        << "rolled back: made again";
    EXPECT_TRUE(usa());
    EXPECT_TRUE(db().sessionTable(QStringLiteral("Sesion"), crea).ok()) << "kept: not made twice";

    ASSERT_TRUE(db().reconnect().ok());
    {
        Transaction t(db());
        {
            Savepoint sp(db(), QStringLiteral("tabla"));
            ASSERT_TRUE(db().sessionTable(QStringLiteral("Sesion"), crea).ok());
            sp.rollback();
        }
        ASSERT_TRUE(db().sessionTable(QStringLiteral("Sesion"), crea).ok())
            << "the savepoint's roll-back unmade it";
        ASSERT_TRUE(usa());
        ASSERT_TRUE(t.commit().ok());
    }
    EXPECT_TRUE(db().sessionTable(QStringLiteral("Sesion"), crea).ok()) << "committed: kept";
    EXPECT_TRUE(usa());
}

// A session table emptied over and over, as each close does with its staging copy, keeps its
// size on both engines: PostgreSQL vacuums no temporary table by itself, so without the layer's
// housekeeping it would grow by every row ever put in it. Each round runs in a transaction,
// where a vacuum cannot: it waits for the round's end.
TEST_P(DbLayer, ASessionTableEmptiedAgainAndAgainKeepsItsSize)
{
    const QString crea = QStringLiteral("CREATE TEMP TABLE Sesion (A INTEGER, B TEXT)");
    ASSERT_TRUE(db().sessionTable(QStringLiteral("Sesion"), crea).ok());
    const QString relleno(1000, u'x');
    const int rondas = 25 * Db::kEmptiedBeforeVacuum;
    for (int ronda = 0; ronda < rondas; ++ronda) {
        Transaction t(db());
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM Sesion")).ok());
        db().sessionTableEmptied(QStringLiteral("Sesion"));
        for (int i = 0; i < 20; ++i)
            ASSERT_TRUE(
                db().exec(QStringLiteral("INSERT INTO Sesion (A, B) VALUES (?, ?)"), { i, relleno })
                    .ok());
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Sesion SET A = A + 1")).ok());
        ASSERT_TRUE(t.commit().ok()) << t.error().toStdString();
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Sesion"))->toInt(), 20);
    if (!isPostgres())
        return;
    // Every round leaves 40 row versions of 1 kB: unvacuumed, about 1,000 pages by now.
    const auto paginas = db().scalar(QStringLiteral("SELECT pg_relation_size('sesion') / 8192"));
    ASSERT_TRUE(paginas.ok()) << paginas.error().toStdString();
    EXPECT_LT(paginas->toInt(), 100);
}

// A session table each use empties whole and fills again with about as many rows: asked to keep
// its pages, its vacuum leaves the file to the next rows, which take the old pages rather than
// new ones; else the file is cut to nothing and grows again at the next fill.
TEST_P(DbLayer, AnEmptiedSessionTableKeepsItsPagesThroughItsVacuumWhenAsked)
{
    struct Caso
    {
        const char *nombre;
        Db::SessionPages paginas;
    };
    const Caso casos[] = { { "las conserva", Db::SessionPages::Keep },
        { "las devuelve", Db::SessionPages::GiveBack } };
    const QString relleno(1000, u'x');
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString tabla = c.paginas == Db::SessionPages::Keep ? QStringLiteral("Conserva")
                                                                  : QStringLiteral("Devuelve");
        ASSERT_TRUE(db().sessionTable(tabla,
                            QStringLiteral("CREATE TEMP TABLE %1 (A INTEGER, B TEXT)").arg(tabla))
                        .ok());
        const auto paginas = [&] {
            if (!isPostgres())
                return 0;
            const auto n = db().scalar(
                QStringLiteral("SELECT pg_relation_size('%1') / 8192").arg(tabla.toLower()));
            return n.ok() ? n->toInt() : -1;
        };
        // Filled and emptied in each round's transaction, as a close stages and empties its copy;
        // the vacuum runs after the last round's commit.
        const auto ronda = [&] {
            Transaction t(db());
            for (int i = 0; i < 20; ++i)
                if (!db().exec(QStringLiteral("INSERT INTO %1 (A, B) VALUES (?, ?)").arg(tabla),
                             { i, relleno })
                         .ok())
                    return false;
            if (!db().exec(QStringLiteral("DELETE FROM %1").arg(tabla)).ok())
                return false;
            db().sessionTableEmptied(tabla, c.paginas);
            return t.commit().ok();
        };
        for (int r = 1; r < Db::kEmptiedBeforeVacuum; ++r)
            ASSERT_TRUE(ronda());
        const int antes = paginas();
        ASSERT_TRUE(ronda());
        const int vacuumed = paginas();
        ASSERT_TRUE(ronda());
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabla))->toInt(), 0);
        if (!isPostgres())
            continue;
        ASSERT_GT(antes, 10) << "the dead rows take pages";
        if (c.paginas == Db::SessionPages::Keep) {
            EXPECT_GE(vacuumed, antes);
            EXPECT_EQ(paginas(), vacuumed) << "the next rows took the pages kept";
        } else {
            EXPECT_EQ(vacuumed, 0);
        }
    }
}

// The session tables' vacuum as the windows' thread meets it: `trabajo` runs as a tap does,
// inside the thread's event loop.
void enElBucle(const std::function<void()> &trabajo)
{
    QEventLoop bucle;
    QMetaObject::invokeMethod(
        &bucle,
        [&] {
            trabajo();
            bucle.quit();
        },
        Qt::QueuedConnection);
    bucle.exec();
}

// What PostgreSQL's last vacuum of session table `tabla` found of its rows: -1 before any.
double filasAlVaciar(Db &db, const QString &tabla)
{
    const auto n
        = db.scalar(QStringLiteral("SELECT reltuples FROM pg_class WHERE oid = to_regclass('%1')")
                        .arg(tabla.toLower()));
    return n.ok() && !n->isNull() ? n->toDouble() : -2;
}

// Made if need be, then emptied and filled with `filas` rows in one transaction, as a close
// stages its copy, kEmptiedBeforeVacuum times: the table's vacuum is due at the last commit.
bool vaciadoHastaSuVacuum(Db &db, const QString &tabla, int filas)
{
    if (!db.sessionTable(tabla, QStringLiteral("CREATE TEMP TABLE %1 (A INTEGER)").arg(tabla)).ok())
        return false;
    for (int r = 0; r < Db::kEmptiedBeforeVacuum; ++r) {
        Transaction t(db);
        if (!db.exec(QStringLiteral("DELETE FROM %1").arg(tabla)).ok())
            return false;
        db.sessionTableEmptied(tabla);
        for (int i = 0; i < filas; ++i)
            if (!db.exec(QStringLiteral("INSERT INTO %1 (A) VALUES (?)").arg(tabla), { i }).ok())
                return false;
        if (!t.commit().ok())
            return false;
    }
    return true;
}

// On the windows' thread the vacuum a commit made due waits for the thread's events (the
// charge's print and repaint go first), and for the end of a transaction open by then; it
// takes the dead rows and nothing else.
TEST_P(DbLayer, AnEmptiedSessionTableIsVacuumedOnceTheThreadsEventsAreProcessed)
{
    struct Caso
    {
        const char *nombre;
        const char *tabla;
        bool transaccionEntretanto;
    };
    const Caso casos[] = { { "los eventos sin más", "Eventos", false },
        { "una transacción abierta entretanto", "Entretanto", true } };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString tabla = QString::fromLatin1(c.tabla);
        enElBucle([&] {
            ASSERT_TRUE(vaciadoHastaSuVacuum(db(), tabla, 3));
            if (isPostgres()) {
                EXPECT_EQ(filasAlVaciar(db(), tabla), -1) << "not vacuumed at the commit";
            }
            int filas = 3;
            std::optional<Transaction> t;
            if (c.transaccionEntretanto) {
                t.emplace(db());
                ASSERT_TRUE(
                    db().exec(QStringLiteral("INSERT INTO %1 (A) VALUES (7), (8)").arg(tabla))
                        .ok());
                filas += 2;
            }
            QCoreApplication::processEvents();
            if (t) {
                if (isPostgres()) {
                    EXPECT_EQ(filasAlVaciar(db(), tabla), -1) << "not inside the transaction";
                }
                ASSERT_TRUE(t->commit().ok());
            }
            if (isPostgres()) {
                EXPECT_EQ(filasAlVaciar(db(), tabla), filas) << "vacuumed, its rows kept";
            }
            EXPECT_EQ(
                db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabla))->toInt(), filas);
        });
    }
}

// A vacuum waiting for the events is dropped with its session: after a reconnect, the table made
// again is a new one; a connection destroyed meanwhile is left alone.
TEST_P(DbLayer, AVacuumWaitingForTheEventsIsDroppedWithItsConnection)
{
    enElBucle([&] {
        ASSERT_TRUE(vaciadoHastaSuVacuum(db(), QStringLiteral("Reconecta"), 3));
        ASSERT_TRUE(db().reconnect().ok());
        ASSERT_TRUE(db().sessionTable(QStringLiteral("Reconecta"),
                            QStringLiteral("CREATE TEMP TABLE Reconecta (A INTEGER)"))
                        .ok());
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Reconecta (A) VALUES (1)")).ok());

        auto otra = secondConnection();
        ASSERT_TRUE(otra);
        ASSERT_TRUE(vaciadoHastaSuVacuum(*otra, QStringLiteral("Destruida"), 3));
        otra.reset();

        // The destroyed connection's work is never delivered: only this one's arrives, and finds
        // its connection opened again.
        struct CuentaTrabajos : QObject
        {
            int entregados = 0;
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() >= QEvent::User && e->type() <= QEvent::MaxUser)
                    ++entregados;
                return false;
            }
        } cuenta;
        QCoreApplication::instance()->installEventFilter(&cuenta);
        const qint64 viajes = db().roundTrips();
        QCoreApplication::processEvents();
        QCoreApplication::instance()->removeEventFilter(&cuenta);
        EXPECT_EQ(cuenta.entregados, isPostgres() ? 1 : 0);
        EXPECT_EQ(db().roundTrips(), viajes) << "nothing ran";
        if (isPostgres()) {
            EXPECT_EQ(filasAlVaciar(db(), QStringLiteral("Reconecta")), -1);
        }
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Reconecta"))->toInt(), 1);
    });
}

// A thread out of an event loop never processes its events: a handheld's worker (a pool's
// thread, which has a dispatcher) and the windows' thread before its loop vacuum at the commit
// that made the vacuum due, as before.
TEST_P(DbLayer, AThreadOutOfAnEventLoopVacuumsAtTheCommit)
{
    double enElObrero = -2;
    int filasObrero = -1;
    enElBucle([&] {
        QThreadPool obreros;
        obreros.start([&] {
            Db propia;
            if (!database().open(propia).ok()
                || !vaciadoHastaSuVacuum(propia, QStringLiteral("Obrero"), 3))
                return;
            enElObrero = propia.engine() == Engine::PostgreSQL
                ? filasAlVaciar(propia, QStringLiteral("Obrero"))
                : 3;
            filasObrero = propia.scalar(QStringLiteral("SELECT COUNT(*) FROM Obrero"))->toInt();
        });
        obreros.waitForDone();
    });
    EXPECT_EQ(enElObrero, 3);
    EXPECT_EQ(filasObrero, 3);

    ASSERT_TRUE(vaciadoHastaSuVacuum(db(), QStringLiteral("SinBucle"), 3));
    if (isPostgres()) {
        EXPECT_EQ(filasAlVaciar(db(), QStringLiteral("SinBucle")), 3);
    }
}

KUZ_INSTANTIATE_DB_TEST(DbLayer);

// Transactions report what happened: a statement refused inside one dooms its commit on both
// engines, unless a savepoint rolled the refusal back.
class DbTransactions : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sql(QStringLiteral("CREATE TABLE Clave (A INTEGER NOT NULL, PRIMARY KEY (A));"));
    }
    bool insert(int key)
    {
        return db().exec(QStringLiteral("INSERT INTO Clave (A) VALUES (?)"), { key }).ok();
    }
    QList<int> keys()
    {
        QList<int> out;
        auto rows = db().query(QStringLiteral("SELECT A FROM Clave ORDER BY A"));
        EXPECT_TRUE(rows.ok()) << rows.error().toStdString();
        if (rows.ok()) {
            for (const QSqlRecord &r : rows.value())
                out << r.value(0).toInt();
        }
        return out;
    }
};

TEST_P(DbTransactions, CommitFailsAfterARefusedStatementAndStoresNothing)
{
    {
        Transaction t(db());
        ASSERT_TRUE(t.active());
        EXPECT_TRUE(insert(1));
        EXPECT_FALSE(insert(1));
        insert(2); // SQLite takes it, PostgreSQL refuses everything after the failure
        EXPECT_TRUE(db().transactionFailed());
        const Status committed = t.commit();
        EXPECT_FALSE(committed.ok());
        // The caller learns the statement that failed, not the rollback.
        EXPECT_EQ(db().lastError().kind, DbErrorKind::Constraint);
        EXPECT_TRUE(committed.error().contains(QStringLiteral("INSERT INTO Clave")))
            << committed.error().toStdString();
        EXPECT_FALSE(db().inTransaction());
    }
    EXPECT_EQ(keys(), QList<int>());
    // The next transaction starts clean.
    Transaction t(db());
    EXPECT_TRUE(insert(3));
    EXPECT_TRUE(t.commit().ok());
    EXPECT_EQ(keys(), QList<int>({ 3 }));
}

TEST_P(DbTransactions, ASavepointRolledBackLetsTheCommitStoreExactlyTheOtherRows)
{
    Transaction t(db());
    EXPECT_TRUE(insert(1));
    {
        Savepoint sp(db(), QStringLiteral("registro"));
        ASSERT_TRUE(sp.active()) << sp.error().toStdString();
        EXPECT_TRUE(insert(5));
        EXPECT_FALSE(insert(1));
        sp.rollback();
    }
    {
        // Left without a word, the savepoint rolls back to itself all the same.
        Savepoint sp(db(), QStringLiteral("registro"));
        EXPECT_FALSE(insert(1));
    }
    {
        // Nested: the inner one undoes its failure, the outer one keeps its row.
        Savepoint outer(db(), QStringLiteral("exterior"));
        EXPECT_TRUE(insert(6));
        {
            Savepoint inner(db(), QStringLiteral("interior"));
            EXPECT_FALSE(insert(6));
        }
        EXPECT_TRUE(outer.release().ok());
    }
    EXPECT_TRUE(insert(2));
    EXPECT_FALSE(db().transactionFailed());
    ASSERT_TRUE(t.commit().ok());
    EXPECT_EQ(keys(), QList<int>({ 1, 2, 6 }));
}

TEST_P(DbTransactions, AReleaseThatFailsRollsBackToItsSavepoint)
{
    Transaction t(db());
    EXPECT_TRUE(insert(1));
    {
        Savepoint sp(db(), QStringLiteral("registro"));
        EXPECT_TRUE(insert(5));
        EXPECT_FALSE(insert(1));
        const Status released = sp.release();
        EXPECT_FALSE(released.ok());
        EXPECT_FALSE(sp.active());
        EXPECT_EQ(db().lastError().kind, DbErrorKind::Constraint);
    }
    EXPECT_TRUE(insert(2));
    ASSERT_TRUE(t.commit().ok());
    EXPECT_EQ(keys(), QList<int>({ 1, 2 })); // 5 went with the savepoint
}

// A routine's own work: alone it commits; inside a caller's transaction its commit only keeps
// the work there, and the caller's roll-back undoes it.
TEST_P(DbTransactions, ARoutineRunInsideACallersTransactionLeavesTheCommitToTheCaller)
{
    const auto rutina = [this](int key) {
        JoinedTransaction t(db(), QStringLiteral("rutina"));
        if (!t.active() || !insert(key))
            return Status::failure(QStringLiteral("rutina"));
        return t.commit();
    };
    ASSERT_TRUE(rutina(1).ok());
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(keys(), QList<int>({ 1 }));
    {
        Transaction t(db());
        ASSERT_TRUE(rutina(2).ok());
        EXPECT_TRUE(db().inTransaction()) << "the routine ended its caller's transaction";
        // A failure inside leaves the caller's transaction usable on both engines.
        EXPECT_FALSE(rutina(2).ok());
        EXPECT_FALSE(db().transactionFailed());
        t.rollback();
    }
    EXPECT_EQ(keys(), QList<int>({ 1 }));
    {
        Transaction t(db());
        ASSERT_TRUE(rutina(3).ok());
        ASSERT_TRUE(t.commit().ok());
    }
    EXPECT_EQ(keys(), QList<int>({ 1, 3 }));
}

TEST_P(DbTransactions, ASavepointWithNoTransactionIsRefused)
{
    {
        Savepoint sp(db(), QStringLiteral("suelto"));
        EXPECT_FALSE(sp.active());
        EXPECT_FALSE(sp.error().isEmpty());
        EXPECT_FALSE(sp.release().ok());
        EXPECT_FALSE(db().inTransaction());
        EXPECT_TRUE(insert(1));
    }
    // Nothing was left open on the connection: the row is there for another terminal, and a
    // transaction can begin.
    auto other = secondConnection();
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT count(*) FROM Clave")).value().toInt(), 1);
    Transaction t(db());
    EXPECT_TRUE(t.active()) << t.error().toStdString();
    EXPECT_TRUE(insert(2));
    EXPECT_TRUE(t.commit().ok());
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT count(*) FROM Clave")).value().toInt(), 2);
}

KUZ_INSTANTIATE_DB_TEST(DbTransactions);

// Lock waits are bounded: a write that finds another terminal's lock ends as Busy.
// Writes that need not be seen at once go to the server with the statement after them or with
// the commit. Nothing about what is stored, when it is visible or what a failure does may
// differ from writing them at once.
class DbDeferredWrites : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sql(QStringLiteral("CREATE TABLE Valores (A INTEGER NOT NULL, Texto VARCHAR(60), Fecha "
                           "DATE, Hora TIME, Momento TIMESTAMP, Importe NUMERIC(19,4), Grande "
                           "BIGINT, PRIMARY KEY (A));"));
    }
    Status pon(int a, bool diferido)
    {
        const QString q = QStringLiteral("INSERT INTO Valores (A) VALUES (?)");
        if (diferido)
            return db().deferExec(q, { a });
        auto r = db().exec(q, { a });
        return r.ok() ? Status() : Status::failureOf(r);
    }
    QList<int> claves(Db &d)
    {
        QList<int> out;
        auto rows = d.query(QStringLiteral("SELECT A FROM Valores ORDER BY A"));
        EXPECT_TRUE(rows.ok()) << rows.error().toStdString();
        if (rows.ok())
            for (const QSqlRecord &r : rows.value())
                out << r.value(0).toInt();
        return out;
    }
};

TEST_P(DbDeferredWrites, StoreExactlyWhatAWriteAtOnceStores)
{
    const Importe suma = Importe::fromUnits(1000) + Importe::fromUnits(2000); // 0.10 + 0.20
    const QVariantList casos[] = {
        { QStringLiteral("O'Brien; DROP TABLE Valores -- ?"), QDate(2024, 2, 29),
            QTime(23, 59, 59, 999), QDateTime(QDate(2026, 3, 29), QTime(2, 30)), suma.toVariant(),
            qlonglong(9007199254740993LL) },
        { QString(), QDate(2026, 12, 31), QTime(0, 0), QDateTime(QDate(2026, 1, 1), QTime(0, 0)),
            Importe::fromUnits(-12345678901).toVariant(), -1 },
        { QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant() },
        { QStringLiteral("ñandú €"), QDate(2026, 10, 25), QTime(2, 59, 0, 5),
            QDateTime(QDate(2026, 10, 25), QTime(2, 30)), true, 0 },
    };
    const QString inserta = QStringLiteral("INSERT INTO Valores (A, Texto, Fecha, Hora, Momento, "
                                           "Importe, Grande) VALUES (?, ?, ?, ?, ?, ?, ?)");
    {
        Transaction t(db());
        int a = 0;
        for (const QVariantList &caso : casos) {
            ASSERT_TRUE(db().exec(inserta, QVariantList { ++a } + caso).ok());
            ASSERT_TRUE(db().deferExec(inserta, QVariantList { 100 + a } + caso).ok());
        }
        ASSERT_TRUE(t.commit().ok()) << db().lastError().describe().toStdString();
    }
    auto filas = db().query(QStringLiteral("SELECT * FROM Valores ORDER BY A"));
    ASSERT_TRUE(filas.ok());
    ASSERT_EQ(filas->size(), 8);
    for (int i = 0; i < 4; ++i) {
        const QSqlRecord &ya = filas->at(i), &luego = filas->at(i + 4);
        EXPECT_EQ(luego.value(0).toInt(), 101 + i);
        for (int c = 1; c < ya.count(); ++c) {
            EXPECT_EQ(ya.value(c).isNull(), luego.value(c).isNull()) << i << ":" << c;
            EXPECT_EQ(ya.value(c).toString(), luego.value(c).toString()) << i << ":" << c;
        }
    }
    EXPECT_EQ(Importe::fromVariant(filas->at(4).value(QStringLiteral("Importe"))).value(),
        Importe::fromUnits(3000));
}

TEST_P(DbDeferredWrites, AreSeenByTheNextReadAndByOthersOnlyOnceCommitted)
{
    auto otra = secondConnection();
    {
        // Outside a transaction there is nothing to wait for.
        ASSERT_TRUE(pon(1, true).ok());
        EXPECT_EQ(claves(*otra), QList<int>({ 1 }));
    }
    Transaction t(db());
    ASSERT_TRUE(pon(2, true).ok());
    ASSERT_TRUE(pon(3, true).ok());
    EXPECT_EQ(claves(db()), QList<int>({ 1, 2, 3 }));
    ASSERT_TRUE(pon(4, true).ok());
    EXPECT_EQ(claves(*otra), QList<int>({ 1 }));
    ASSERT_TRUE(t.commit().ok());
    EXPECT_EQ(claves(*otra), QList<int>({ 1, 2, 3, 4 }));
    if (GetParam() == Engine::PostgreSQL) {
        // They went in the round trips of the read and of the commit, as statements the
        // connection prepared for itself, not one at a time through the driver.
        auto propias = db().scalar(
            QStringLiteral("SELECT COUNT(*) FROM pg_prepared_statements WHERE name LIKE 'kuz_w%'"));
        ASSERT_TRUE(propias.ok());
        EXPECT_EQ(propias->toInt(), 1);
    }
}

TEST_P(DbDeferredWrites, AFailureFailsTheTransactionWhereverItShows)
{
    ASSERT_TRUE(pon(1, false).ok());
    {
        // Shown at the commit: nothing of the transaction stays.
        Transaction t(db());
        ASSERT_TRUE(pon(2, true).ok());
        (void)pon(1, true); // taken, and refused when it runs
        (void)pon(3, true);
        const Status st = t.commit();
        EXPECT_FALSE(st.ok());
        EXPECT_EQ(db().lastError().kind, DbErrorKind::Constraint);
        EXPECT_TRUE(st.error().contains(QStringLiteral("INSERT INTO Valores")))
            << st.error().toStdString();
        EXPECT_FALSE(db().inTransaction());
    }
    EXPECT_EQ(claves(db()), QList<int>({ 1 }));
    {
        // Shown at once, or at the next read, which fails with it.
        Transaction t(db());
        const Status puesto = pon(1, true);
        auto n = db().scalar(QStringLiteral("SELECT COUNT(*) FROM Valores"));
        EXPECT_TRUE(!puesto.ok() || !n.ok());
        EXPECT_TRUE(db().transactionFailed());
        EXPECT_FALSE(t.commit().ok());
    }
    // The connection is sound afterwards.
    Transaction t(db());
    ASSERT_TRUE(pon(5, true).ok());
    ASSERT_TRUE(t.commit().ok());
    EXPECT_EQ(claves(db()), QList<int>({ 1, 5 }));
}

TEST_P(DbDeferredWrites, RollBacksDropWhatTheyCover)
{
    {
        Transaction t(db());
        ASSERT_TRUE(pon(1, true).ok());
    }
    EXPECT_EQ(claves(db()), QList<int>());
    Transaction t(db());
    ASSERT_TRUE(pon(2, true).ok());
    {
        Savepoint sp(db(), QStringLiteral("deshecho"));
        ASSERT_TRUE(pon(3, true).ok());
        sp.rollback();
    }
    {
        // Released: a write under it that fails is undone with it, and the rest goes on.
        Savepoint sp(db(), QStringLiteral("fallido"));
        ASSERT_TRUE(pon(4, true).ok());
        (void)pon(2, true);
        EXPECT_FALSE(sp.release().ok());
        EXPECT_EQ(db().lastError().kind, DbErrorKind::Constraint);
    }
    {
        Savepoint sp(db(), QStringLiteral("bueno"));
        ASSERT_TRUE(pon(6, true).ok());
        ASSERT_TRUE(sp.release().ok());
    }
    ASSERT_TRUE(pon(7, true).ok());
    EXPECT_FALSE(db().transactionFailed());
    ASSERT_TRUE(t.commit().ok());
    EXPECT_EQ(claves(db()), QList<int>({ 2, 6, 7 }));
}

// A transaction's BEGIN may wait for its first statement, and a read whose columns the
// connection knows goes with the writes waiting before it: on PostgreSQL the BEGIN, the writes
// and the read take one round trip. What the read sees, and what others see, is as ever.
TEST_P(DbDeferredWrites, ABeginThatWaitsAndAReadGoWithTheWritesBeforeThem)
{
    const bool pg = GetParam() == Engine::PostgreSQL;
    const QString lee = QStringLiteral("SELECT A, Texto FROM Valores WHERE A >= ? ORDER BY A");
    const auto lectura = [&](QStringList &vistas) {
        return db().visit(lee, { 0 }, [&](const RowView &r) {
            vistas << QStringLiteral("%1:%2").arg(r.value(0).toInt()).arg(r.value(1).toString());
            return true;
        });
    };
    QStringList primera;
    ASSERT_TRUE(lectura(primera).ok()); // the read's columns, learnt once
    EXPECT_TRUE(primera.isEmpty());
    const struct
    {
        const char *caso;
        Transaction::Begin inicio;
        int viajesPg; // BEGIN, writes and read
    } casos[] = {
        { "BEGIN at once", Transaction::Begin::Now, 2 },
        { "BEGIN with the first statement", Transaction::Begin::WithFirstStatement, 1 },
    };
    auto otra = secondConnection();
    QStringList esperadas;
    int a = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const qint64 antes = db().roundTrips();
        Transaction t(db(), c.inicio);
        ASSERT_TRUE(t.active()) << t.error().toStdString();
        for (int i = 0; i < 2; ++i) {
            ++a;
            ASSERT_TRUE(
                db().deferExec(QStringLiteral("INSERT INTO Valores (A, Texto) VALUES (?, ?)"),
                        { a, QStringLiteral("ñandú %1").arg(a) })
                    .ok());
            esperadas << QStringLiteral("%1:ñandú %1").arg(a);
        }
        QStringList vistas;
        ASSERT_TRUE(lectura(vistas).ok()) << db().lastError().describe().toStdString();
        if (pg) {
            EXPECT_EQ(db().roundTrips() - antes, c.viajesPg);
        }
        EXPECT_EQ(vistas, esperadas);
        EXPECT_EQ(claves(*otra).size(), a - 2);
        ASSERT_TRUE(t.commit().ok()) << db().lastError().describe().toStdString();
        EXPECT_EQ(claves(*otra).size(), a);
    }
}

// A transaction whose BEGIN waits and is rolled back before any statement sends nothing; a write
// refused in the round trip of the read after it fails the read, the transaction and the commit,
// and stores nothing, as when the BEGIN went at once.
TEST_P(DbDeferredWrites, ABeginThatWaitsIsRolledBackOrFailsAsOneSentAtOnce)
{
    const bool pg = GetParam() == Engine::PostgreSQL;
    ASSERT_TRUE(pon(1, false).ok());
    const QString lee = QStringLiteral("SELECT A FROM Valores ORDER BY A");
    const auto lectura = [&] { return db().visit(lee, {}, [](const RowView &) { return true; }); };
    ASSERT_TRUE(lectura().ok()); // the read's columns, learnt once
    {
        const qint64 antes = db().roundTrips();
        Transaction t(db(), Transaction::Begin::WithFirstStatement);
        ASSERT_TRUE(t.active());
        EXPECT_TRUE(db().inTransaction());
        t.rollback();
        EXPECT_FALSE(db().inTransaction());
        if (pg) {
            EXPECT_EQ(db().roundTrips(), antes);
        }
    }
    {
        Transaction t(db(), Transaction::Begin::WithFirstStatement);
        ASSERT_TRUE(pon(2, true).ok());
        // Refused when it runs: at once on SQLite, with the read on PostgreSQL.
        const Status puesto = pon(1, true);
        EXPECT_EQ(puesto.ok(), pg);
        if (pg) {
            EXPECT_FALSE(lectura().ok());
        }
        EXPECT_EQ(db().lastError().kind, DbErrorKind::Constraint);
        EXPECT_TRUE(db().transactionFailed());
        EXPECT_FALSE(t.commit().ok());
        EXPECT_FALSE(db().inTransaction());
    }
    EXPECT_EQ(claves(db()), QList<int>({ 1 }));
    // The connection is sound afterwards.
    Transaction t(db(), Transaction::Begin::WithFirstStatement);
    ASSERT_TRUE(pon(3, true).ok());
    ASSERT_TRUE(t.commit().ok());
    EXPECT_EQ(claves(db()), QList<int>({ 1, 3 }));
}

// One write for many sets of values: each set's own row count, in order, in one round trip on
// PostgreSQL inside a transaction (the writes waiting before it going first); a failing set fails
// the transaction there, and the connection is sound after the roll-back.
TEST_P(DbDeferredWrites, AWriteRunForEachSetGivesEachItsRowCount)
{
    const bool pg = GetParam() == Engine::PostgreSQL;
    for (int a : { 1, 2, 3 })
        ASSERT_TRUE(pon(a, false).ok());
    const QString marca
        = QStringLiteral("UPDATE Valores SET Texto = 'x' WHERE A = ? AND Texto IS NULL");
    {
        Transaction t(db());
        ASSERT_TRUE(pon(4, true).ok()); // waiting: the marks must see it
        const qint64 antes = db().roundTrips();
        auto r = db().execEach(marca, { { 3 }, { 9 }, { 4 }, { 3 }, { 1 } });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(*r, std::vector<int>({ 1, 0, 1, 0, 1 }));
        if (pg) {
            EXPECT_LE(db().roundTrips() - antes, 3); // the waiting write, the prepare, the marks
        }
        // Prepared once: the next call is one round trip.
        const qint64 despues = db().roundTrips();
        r = db().execEach(marca, { { 2 }, { 2 } });
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(*r, std::vector<int>({ 1, 0 }));
        if (pg) {
            EXPECT_EQ(db().roundTrips() - despues, 1);
        }
        ASSERT_TRUE(t.commit().ok());
    }
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT COUNT(*) FROM Valores WHERE Texto = 'x'"))->toInt(), 4);
    // Outside a transaction, and with nothing to do.
    auto fuera = db().execEach(
        QStringLiteral("UPDATE Valores SET Texto = NULL WHERE A = ?"), { { 1 }, { 2 } });
    ASSERT_TRUE(fuera.ok());
    EXPECT_EQ(*fuera, std::vector<int>({ 1, 1 }));
    EXPECT_TRUE(db().execEach(marca, {})->empty());

    rehusa("UPDATE", QStringLiteral("Valores"), QStringLiteral("OLD.A = 2"));
    {
        Transaction t(db());
        auto r = db().execEach(marca, { { 1 }, { 2 }, { 3 } });
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(db().transactionFailed());
        EXPECT_FALSE(t.commit().ok());
    }
    dejaDeRehusar();
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT COUNT(*) FROM Valores WHERE A = 1 AND Texto = 'x'"))
            ->toInt(),
        0);
    Transaction t(db());
    auto r = db().execEach(marca, { { 1 }, { 2 } });
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(*r, std::vector<int>({ 1, 1 }));
    ASSERT_TRUE(t.commit().ok());
}

// On PostgreSQL a savepoint waits with the writes it covers: the SAVEPOINT, its writes and its
// RELEASE go in one round trip, and a savepoint rolled back before anything was sent costs none.
// What is stored, and what a failure undoes, are as with a savepoint sent at once.
TEST_P(DbDeferredWrites, ASavepointGoesWithItsWrites)
{
    const bool pg = GetParam() == Engine::PostgreSQL;
    Transaction t(db());
    ASSERT_TRUE(pon(1, true).ok());
    qint64 antes = db().roundTrips();
    {
        Savepoint sp(db(), QStringLiteral("juntos"));
        ASSERT_TRUE(sp.active());
        ASSERT_TRUE(pon(2, true).ok());
        ASSERT_TRUE(pon(3, true).ok());
        ASSERT_TRUE(sp.release().ok()) << db().lastError().describe().toStdString();
    }
    if (pg) {
        EXPECT_EQ(db().roundTrips() - antes, 1);
    }
    antes = db().roundTrips();
    {
        Savepoint fuera(db(), QStringLiteral("fuera"));
        ASSERT_TRUE(pon(4, true).ok());
        {
            Savepoint dentro(db(), QStringLiteral("dentro"));
            ASSERT_TRUE(pon(5, true).ok());
            dentro.rollback();
        }
        {
            Savepoint vacio(db(), QStringLiteral("vacio"));
            ASSERT_TRUE(vacio.release().ok());
        }
        if (pg) {
            EXPECT_EQ(db().roundTrips() - antes, 0);
        }
        {
            // Sent with the release of the one outside it: a failing write under it is undone
            // with it alone.
            Savepoint fallido(db(), QStringLiteral("fallido"));
            ASSERT_TRUE(pon(6, true).ok());
            (void)pon(4, true);
            EXPECT_FALSE(fallido.release().ok());
            EXPECT_EQ(db().lastError().kind, DbErrorKind::Constraint);
        }
        ASSERT_TRUE(pon(7, true).ok());
        ASSERT_TRUE(fuera.release().ok()) << db().lastError().describe().toStdString();
    }
    EXPECT_FALSE(db().transactionFailed());
    ASSERT_TRUE(t.commit().ok());
    EXPECT_EQ(claves(db()), QList<int>({ 1, 2, 3, 4, 7 }));
}

// A savepoint released later keeps what it covers and costs no round trip of its own on
// PostgreSQL: everything goes with the commit, thousands of writes included; a write under it
// that fails there fails the transaction. Elsewhere it is released at once.
TEST_P(DbDeferredWrites, ASavepointReleasedLaterGoesWithTheCommit)
{
    const bool pg = GetParam() == Engine::PostgreSQL;
    {
        Transaction t(db());
        const qint64 antes = db().roundTrips();
        for (int a = 1; a <= 2500; ++a) {
            Savepoint sp(db(), QStringLiteral("cada"));
            ASSERT_TRUE(pon(a, true).ok());
            if (a % 500 == 0)
                sp.rollback(); // after many released later: only this one goes
            else
                ASSERT_TRUE(sp.releaseLater().ok());
        }
        if (pg) {
            EXPECT_LE(db().roundTrips() - antes, 20);
        }
        ASSERT_TRUE(t.commit().ok()) << db().lastError().describe().toStdString();
    }
    EXPECT_EQ(claves(db()).size(), 2495);
    EXPECT_FALSE(claves(db()).contains(500));
    sql(QStringLiteral("DELETE FROM Valores WHERE A > 1"));
    {
        Transaction t(db());
        ASSERT_TRUE(pon(2, true).ok());
        Savepoint sp(db(), QStringLiteral("fallido"));
        (void)pon(1, true);
        const Status liberado = sp.releaseLater();
        if (pg) {
            EXPECT_TRUE(liberado.ok());
            EXPECT_FALSE(t.commit().ok());
            EXPECT_EQ(db().lastError().kind, DbErrorKind::Constraint);
        } else {
            EXPECT_FALSE(liberado.ok());
            ASSERT_TRUE(t.commit().ok());
        }
    }
    EXPECT_EQ(claves(db()), pg ? QList<int>({ 1 }) : QList<int>({ 1, 2 }));
}

// A list of numbers bound as one value reads back as its numbers, one row each: none, one, a
// 53-bit one and a negative one, and twenty thousand in one statement.
TEST_P(DbDeferredWrites, AKeyListIsBoundAsOneValue)
{
    auto numeros = [&](const std::vector<qint64> &claves) {
        QList<qint64> out;
        auto r = db().query(QStringLiteral("SELECT * FROM (") + db().keysSelect()
                + QStringLiteral(") k ORDER BY 1"),
            { db().keysValue(claves) });
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        if (r.ok())
            for (const QSqlRecord &f : *r)
                out << f.value(0).toLongLong();
        return out;
    };
    EXPECT_EQ(numeros({}), QList<qint64>());
    EXPECT_EQ(numeros({ 7 }), QList<qint64>({ 7 }));
    EXPECT_EQ(numeros({ 9007199254740993LL, -3, 0 }), QList<qint64>({ -3, 0, 9007199254740993LL }));
    std::vector<qint64> muchas(20000);
    for (size_t i = 0; i < muchas.size(); ++i)
        muchas[i] = qint64(i) * 3;
    EXPECT_EQ(numeros(muchas).size(), 20000);
    // As a deferred write's value too.
    Transaction t(db());
    ASSERT_TRUE(db().deferExec(QStringLiteral("INSERT INTO Valores (A) ") + db().keysSelect(),
                        { db().keysValue({ 4, 2 }) })
                    .ok());
    ASSERT_TRUE(t.commit().ok());
    EXPECT_EQ(claves(db()), QList<int>({ 2, 4 }));
}

// A write from before a savepoint that fails when it goes with the savepoint's own fails the
// transaction, not what the savepoint covers.
TEST_P(DbDeferredWrites, AWriteBeforeASavepointFailsTheTransaction)
{
    ASSERT_TRUE(pon(1, false).ok());
    {
        Transaction t(db());
        (void)pon(1, true);
        {
            Savepoint sp(db(), QStringLiteral("despues"));
            (void)pon(2, true);
            const Status st = sp.release();
            if (GetParam() == Engine::PostgreSQL) {
                EXPECT_FALSE(st.ok());
                EXPECT_EQ(db().lastError().kind, DbErrorKind::Constraint);
            }
        }
        EXPECT_TRUE(db().transactionFailed());
        EXPECT_FALSE(t.commit().ok());
    }
    EXPECT_EQ(claves(db()), QList<int>({ 1 }));
    // The connection is sound afterwards.
    Transaction t(db());
    {
        Savepoint sp(db(), QStringLiteral("otra"));
        ASSERT_TRUE(pon(3, true).ok());
        ASSERT_TRUE(sp.release().ok());
    }
    ASSERT_TRUE(t.commit().ok());
    EXPECT_EQ(claves(db()), QList<int>({ 1, 3 }));
}

KUZ_INSTANTIATE_DB_TEST(DbDeferredWrites);

// A read wanted right after a commit goes in the commit's round trip on PostgreSQL; what it
// gives is what the same read run afterwards gives, and nothing it kept outlives a change.
class DbReadsAfterCommit : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sql(QStringLiteral("CREATE TABLE Valores (A INTEGER NOT NULL, Texto VARCHAR(60), Fecha "
                           "DATE, Hora TIME, Importe NUMERIC(19,4), Grande BIGINT, Flag SMALLINT, "
                           "Real DOUBLE PRECISION, PRIMARY KEY (A));"));
    }
    static QString lectura()
    {
        return QStringLiteral("SELECT * FROM Valores WHERE A >= ? ORDER BY A");
    }
    // The read's answer through the driver, on a connection that kept nothing.
    Rows comoElDriver(int desde)
    {
        auto otra = secondConnection();
        auto filas = otra->query(lectura(), { desde });
        EXPECT_TRUE(filas.ok());
        return filas.ok() ? *filas : Rows();
    }
    void iguales(const Rows &a, const Rows &b)
    {
        ASSERT_EQ(a.size(), b.size());
        for (int i = 0; i < a.size(); ++i) {
            ASSERT_EQ(a[i].count(), b[i].count());
            for (int c = 0; c < a[i].count(); ++c) {
                EXPECT_EQ(a[i].fieldName(c), b[i].fieldName(c));
                EXPECT_EQ(a[i].value(c).typeId(), b[i].value(c).typeId()) << i << ":" << c;
                EXPECT_EQ(a[i].value(c).isNull(), b[i].value(c).isNull()) << i << ":" << c;
                EXPECT_EQ(a[i].value(c), b[i].value(c)) << i << ":" << c;
            }
        }
    }
};

TEST_P(DbReadsAfterCommit, GiveWhatTheReadRunAfterwardsGivesInTheCommitsRoundTrip)
{
    const bool pg = GetParam() == Engine::PostgreSQL;
    const QString inserta = QStringLiteral("INSERT INTO Valores (A, Texto, Fecha, Hora, Importe, "
                                           "Grande, Flag, Real) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    const QVariantList casos[] = {
        { QStringLiteral("ñandú € 'x'"), QDate(2024, 2, 29), QTime(23, 59, 59, 999),
            (Importe::fromUnits(1000) + Importe::fromUnits(2000)).toVariant(),
            qlonglong(9007199254740993LL), 1, 1.0 / 3 },
        { QString(), QDate(2026, 12, 31), QTime(0, 0), Importe::fromUnits(-12345678901).toVariant(),
            -1, 0, -0.1 },
        { QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant() },
    };
    // The connection has run the read once: its columns are known.
    ASSERT_TRUE(db().query(lectura(), { 0 }).ok());
    ASSERT_TRUE(db().query(QStringLiteral("SELECT A, Texto, Importe, Grande, Real FROM Valores "
                                          "WHERE A >= ? ORDER BY A"),
                        { 0 })
                    .ok());
    {
        Transaction t(db());
        int a = 0;
        for (const QVariantList &caso : casos)
            ASSERT_TRUE(db().deferExec(inserta, QVariantList { ++a } + caso).ok());
        db().readAfterCommit(lectura(), { 1 });
        db().readAfterCommit(QStringLiteral("SELECT A, Texto, Importe, Grande, Real FROM Valores "
                                            "WHERE A >= ? ORDER BY A"),
            { 2 });
        const qint64 antes = db().roundTrips();
        ASSERT_TRUE(t.commit().ok()) << db().lastError().describe().toStdString();
        EXPECT_EQ(db().roundTrips() - antes, 1) << "the writes, the commit and the reads";
    }
    // A vacuum in between changes no row.
    if (pg) {
        ASSERT_TRUE(db().exec(QStringLiteral("VACUUM Valores")).ok());
    }
    const qint64 antes = db().roundTrips();
    // In either order, and a read by position as well.
    std::vector<QVariantList> porPosicion;
    ASSERT_TRUE(db().visit(QStringLiteral("SELECT A, Texto, Importe, Grande, Real FROM Valores "
                                          "WHERE A >= ? ORDER BY A"),
                        { 2 },
                        [&](const RowView &r) {
                            porPosicion.push_back({ r.value(0), r.value(1), r.value(2), r.value(3),
                                r.value(4), r.toDouble(4), r.toString(1), r.isNull(0),
                                r.isNull(1), r.isNull(2), r.isNull(3), r.isNull(4) });
                            return true;
                        })
                    .ok());
    auto leidas = db().query(lectura(), { 1 });
    ASSERT_TRUE(leidas.ok());
    EXPECT_EQ(db().roundTrips() - antes, pg ? 0 : 2);
    iguales(*leidas, comoElDriver(1));
    const Rows driver = comoElDriver(2);
    ASSERT_EQ(porPosicion.size(), size_t(driver.size()));
    for (int i = 0; i < driver.size(); ++i) {
        for (int c : { 0, 1, 2, 3, 4 }) {
            const QVariant esperado
                = driver[i].value(QStringList { "A", "Texto", "Importe", "Grande", "Real" }[c]);
            EXPECT_EQ(porPosicion[size_t(i)][c].typeId(), esperado.typeId()) << i << ":" << c;
            EXPECT_EQ(porPosicion[size_t(i)][c], esperado) << i << ":" << c;
            EXPECT_EQ(porPosicion[size_t(i)][7 + c].toBool(), esperado.isNull()) << i << ":" << c;
        }
        EXPECT_EQ(porPosicion[size_t(i)][5].toDouble(),
            driver[i].value(QStringLiteral("Real")).toDouble());
        EXPECT_EQ(porPosicion[size_t(i)][6].toString(),
            driver[i].value(QStringLiteral("Texto")).toString());
    }
    // Each was answered once: asked again, it goes to the server.
    ASSERT_TRUE(db().query(lectura(), { 1 }).ok());
    EXPECT_EQ(db().roundTrips() - antes, pg ? 1 : 3);
}

TEST_P(DbReadsAfterCommit, NothingKeptOutlivesAWriteARollBackOrANewTransaction)
{
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Valores (A, Texto) VALUES (1, 'uno')")).ok());
    ASSERT_TRUE(db().query(lectura(), { 1 }).ok());
    const auto texto = [&] {
        auto r = db().query(lectura(), { 1 });
        EXPECT_TRUE(r.ok());
        return r.ok() && !r->isEmpty() ? r->at(0).value(QStringLiteral("Texto")).toString()
                                       : QString();
    };
    const auto guarda = [&] {
        Transaction t(db());
        ASSERT_TRUE(db().deferExec(QStringLiteral("UPDATE Valores SET Flag = 1")).ok());
        db().readAfterCommit(lectura(), { 1 });
        ASSERT_TRUE(t.commit().ok());
    };
    struct Caso
    {
        const char *que;
        std::function<void()> entre;
    };
    const Caso casos[] = {
        { "a write",
            [&] {
                ASSERT_TRUE(
                    db().exec(QStringLiteral("UPDATE Valores SET Texto = 'dos' WHERE A = 1")).ok());
            } },
        { "a write another read of the table does not hide",
            [&] {
                ASSERT_TRUE(db().query(QStringLiteral("SELECT COUNT(*) FROM Valores")).ok());
                ASSERT_TRUE(
                    db().exec(QStringLiteral("UPDATE Valores SET Texto = 'tres' WHERE A = 1"))
                        .ok());
            } },
        { "a transaction that writes",
            [&] {
                Transaction t(db());
                ASSERT_TRUE(
                    db().exec(QStringLiteral("UPDATE Valores SET Texto = 'cuatro' WHERE A = 1"))
                        .ok());
                EXPECT_EQ(texto(), QStringLiteral("cuatro"));
                ASSERT_TRUE(t.commit().ok());
            } },
        { "another connection's write, read inside a transaction",
            [&] {
                auto otra = secondConnection();
                ASSERT_TRUE(
                    otra->exec(QStringLiteral("UPDATE Valores SET Texto = 'cinco' WHERE A = 1"))
                        .ok());
                Transaction t(db());
                EXPECT_EQ(texto(), QStringLiteral("cinco"));
            } },
    };
    const char *finales[] = { "dos", "tres", "cuatro", "cinco" };
    int i = 0;
    for (const Caso &c : casos) {
        guarda();
        c.entre();
        EXPECT_EQ(texto(), QString::fromLatin1(finales[i++])) << c.que;
    }
    // A read asked for in a transaction rolled back is not sent with the next commit.
    {
        Transaction t(db());
        db().readAfterCommit(lectura(), { 1 });
    }
    {
        Transaction t(db());
        ASSERT_TRUE(t.commit().ok());
    }
    const qint64 antes = db().roundTrips();
    EXPECT_EQ(texto(), QStringLiteral("cinco"));
    EXPECT_EQ(db().roundTrips() - antes, 1);
}

// Each commit writes a document under a number the planner's statistics have never seen and
// reads it back after the COMMIT: on PostgreSQL those reads take the plan the server keeps for
// them from the first, none planned afresh at a commit, and the session's plan mode is as it was
// afterwards, also when a read fails after a commit that succeeded.
TEST_P(DbReadsAfterCommit, AreNotPlannedAgainAtEachCommitAndLeaveThePlanModeAsItWas)
{
    const bool pg = GetParam() == Engine::PostgreSQL;
    sql(QStringLiteral("CREATE TABLE Docs (Dpto INTEGER NOT NULL, Numero INTEGER NOT NULL, Linea "
                       "INTEGER NOT NULL, Importe NUMERIC(19,4), PRIMARY KEY (Dpto, Numero, "
                       "Linea));"));
    const QString inserta = QStringLiteral("INSERT INTO Docs VALUES (1, ?, ?, ?)");
    {
        Transaction t(db());
        for (int n = 1000; n < 1100; ++n) {
            for (int l = 1; l <= 20; ++l) {
                ASSERT_TRUE(
                    db().exec(inserta, { n, l, Importe::fromUnits(1000).toVariant() }).ok());
            }
        }
        ASSERT_TRUE(t.commit().ok());
    }
    ASSERT_TRUE(db().exec(QStringLiteral("ANALYZE Docs")).ok());
    const QString lee = QStringLiteral(
        "SELECT Linea, Importe FROM Docs WHERE Dpto = ? AND Numero = ? ORDER BY Linea");
    // A division by zero on PostgreSQL for the number given; SQLite makes it a Null.
    const QString falla = QStringLiteral("SELECT 1 / (Numero - ?) FROM Docs WHERE Dpto = 1");
    ASSERT_TRUE(db().query(lee, { 1, 1000 }).ok());
    ASSERT_TRUE(db().query(falla, { 0 }).ok());
    const auto modo = [&] {
        auto r = db().scalar(QStringLiteral("SHOW plan_cache_mode"));
        return r.ok() ? r->toString() : QString();
    };
    const QString modoAntes = pg ? modo() : QString();
    constexpr int kRondas = 8;
    for (int n = 1; n <= kRondas; ++n) {
        SCOPED_TRACE(n);
        Transaction t(db());
        for (int l = 1; l <= 3; ++l) {
            const Importe importe = Importe::fromUnits(1000) + Importe::fromUnits(2000) * l;
            ASSERT_TRUE(db().deferExec(inserta, { n, l, importe.toVariant() }).ok());
        }
        db().readAfterCommit(lee, { 1, n });
        // The last commit's read of its own number fails after it.
        if (pg && n == kRondas)
            db().readAfterCommit(falla, { n });
        ASSERT_TRUE(t.commit().ok()) << db().lastError().describe().toStdString();
        const qint64 antes = db().roundTrips();
        auto filas = db().query(lee, { 1, n });
        ASSERT_TRUE(filas.ok());
        EXPECT_EQ(db().roundTrips() - antes, pg ? 0 : 1);
        ASSERT_EQ(filas->size(), 3);
        EXPECT_EQ(Importe::fromVariant(filas->at(2).value(1)).value(), Importe::fromUnits(7000));
        if (pg) {
            EXPECT_EQ(modo(), modoAntes);
        }
    }
    if (!pg)
        return;
    EXPECT_FALSE(db().query(falla, { kRondas }).ok()) << "its failure was not kept";
    auto planes = db().first(QStringLiteral("SELECT generic_plans, custom_plans FROM "
                                            "pg_prepared_statements WHERE NOT from_sql AND "
                                            "statement LIKE '%FROM Docs WHERE Dpto = $1%'"));
    ASSERT_TRUE(planes.ok());
    ASSERT_TRUE(planes->has_value()) << "the read was made a statement of the connection";
    EXPECT_EQ((*planes)->value(1).toInt(), 0) << "planned afresh at a commit";
    EXPECT_EQ((*planes)->value(0).toInt(), kRondas);
}

// Dates and times read by position, from the server or from the answer kept after a commit, are
// what the driver's read gives, and so is their Null test: a leap day, a year's last day, the
// first and the last date a four-digit year holds, the last millisecond, midnight, Null.
TEST_P(DbReadsAfterCommit, DatesAndTimesReadByPositionAreTheDriversEvenFromAKeptAnswer)
{
    const bool pg = GetParam() == Engine::PostgreSQL;
    ASSERT_TRUE(
        db().exec(QStringLiteral("INSERT INTO Valores (A, Fecha, Hora) VALUES (1, ?, ?), "
                                 "(2, ?, ?), (3, NULL, NULL), (4, ?, NULL), (5, ?, ?)"),
                { QDate(2024, 2, 29), QTime(23, 59, 59, 999), QDate(2026, 12, 31), QTime(0, 0),
                    QDate(1, 1, 1), QDate(9999, 12, 31), QTime(12, 0) })
            .ok());
    const QString lee
        = QStringLiteral("SELECT A, Fecha, Hora FROM Valores WHERE A >= ? ORDER BY A");
    const Rows driver = comoElDriver(1);
    ASSERT_EQ(driver.size(), 5);
    const auto comoElDriverPorPosicion = [&](const char *como) {
        std::vector<QVariantList> filas;
        ASSERT_TRUE(db().visit(lee, { 1 },
                            [&](const RowView &r) {
                                filas.push_back(
                                    { r.value(1), r.value(2), r.isNull(1), r.isNull(2) });
                                return true;
                            })
                        .ok());
        ASSERT_EQ(filas.size(), size_t(driver.size())) << como;
        for (int i = 0; i < driver.size(); ++i) {
            for (int c : { 0, 1 }) {
                const char *columna = c == 0 ? "Fecha" : "Hora";
                const QVariant esperado = driver[i].value(QString::fromLatin1(columna));
                const QVariant &leido = filas[size_t(i)][c];
                EXPECT_EQ(leido.typeId(), esperado.typeId()) << como << " " << i << columna;
                EXPECT_EQ(leido.isNull(), esperado.isNull()) << como << " " << i << columna;
                EXPECT_EQ(leido, esperado) << como << " " << i << columna;
                EXPECT_EQ(filas[size_t(i)][2 + c].toBool(), esperado.isNull())
                    << como << " isNull " << i << columna;
            }
        }
    };
    comoElDriverPorPosicion("from the server");
    {
        Transaction t(db());
        ASSERT_TRUE(db().deferExec(QStringLiteral("UPDATE Valores SET Flag = 1")).ok());
        db().readAfterCommit(lee, { 1 });
        ASSERT_TRUE(t.commit().ok());
    }
    const qint64 antes = db().roundTrips();
    comoElDriverPorPosicion("kept after the commit");
    EXPECT_EQ(db().roundTrips() - antes, pg ? 0 : 1);
}

KUZ_INSTANTIATE_DB_TEST(DbReadsAfterCommit);

class DbLockWaits : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sql(QStringLiteral(
            "CREATE TABLE Contador (ID INTEGER NOT NULL, N INTEGER, PRIMARY KEY (ID));"
            "INSERT INTO Contador (ID, N) VALUES (1, 0);"));
    }
    std::unique_ptr<Db> otherTerminal(int lockTimeoutMs)
    {
        ConnectionSettings s = database().settings();
        s.lockTimeoutMs = lockTimeoutMs;
        auto other = std::make_unique<Db>();
        const Status st = other->open(s);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        return other;
    }
    static const QString &bump()
    {
        static const QString sql = QStringLiteral("UPDATE Contador SET N = N + 1 WHERE ID = 1");
        return sql;
    }
};

TEST_P(DbLockWaits, TheSettingReachesTheConnection)
{
    auto other = otherTerminal(250);
    if (isPostgres()) {
        auto shown = other->scalar(QStringLiteral("SELECT current_setting('lock_timeout')"));
        ASSERT_TRUE(shown.ok()) << shown.error().toStdString();
        EXPECT_EQ(shown->toString(), QStringLiteral("250ms"));
        return;
    }
    // SQLite's wait is the connection's own: a write behind another connection's lock waits the
    // setting's 250 ms, not the default's 10 s, and then gives up.
    Transaction holder(db());
    ASSERT_TRUE(holder.active());
    ASSERT_TRUE(db().exec(bump()).ok());
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(other->exec(bump()).ok());
    EXPECT_GE(t.elapsed(), 250);
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_EQ(other->lastError().kind, DbErrorKind::Busy)
        << other->lastError().describe().toStdString();
}

TEST_P(DbLockWaits, AWriteThatWaitsTooLongIsBusyAndSucceedsOnceTheLockIsGone)
{
    auto other = otherTerminal(200);
    {
        Transaction holder(db());
        ASSERT_TRUE(holder.active());
        ASSERT_TRUE(db().exec(bump()).ok());

        EXPECT_FALSE(other->exec(bump()).ok());
        EXPECT_EQ(other->lastError().kind, DbErrorKind::Busy)
            << other->lastError().describe().toStdString();
        EXPECT_EQ(DbError::userText(other->lastError().kind),
            QStringLiteral("Otro terminal está usando estos datos. Vuelva a intentarlo."));

        // Inside a transaction the owner learns it at the begin (SQLite takes the write lock
        // there) or at the commit (PostgreSQL waits at the row).
        Transaction t(*other);
        if (t.active()) {
            other->exec(bump());
            EXPECT_FALSE(t.commit().ok());
        }
        EXPECT_EQ(other->lastError().kind, DbErrorKind::Busy)
            << other->lastError().describe().toStdString();
        ASSERT_TRUE(holder.commit().ok());
    }
    ASSERT_TRUE(other->exec(bump()).ok()) << other->lastError().describe().toStdString();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT N FROM Contador")).value().toInt(), 2);
}

// Bookkeeping that no other terminal's write may hold up: SQLite gives up at once, and the
// connection's own wait is back for the next statement; PostgreSQL locks rows, so another row's
// write goes through.
TEST_P(DbLockWaits, AWriteThatMustNotWaitGivesUpAtOnceWhileAnotherConnectionWrites)
{
    auto other = otherTerminal(60000);
    const QString alta = QStringLiteral("INSERT INTO Contador (ID, N) VALUES (2, 0)");
    {
        Transaction holder(db());
        ASSERT_TRUE(holder.active());
        ASSERT_TRUE(db().exec(bump()).ok());
        QElapsedTimer t;
        t.start();
        const auto r = other->execWithoutWaiting(alta);
        EXPECT_LT(t.elapsed(), 30000) << "it waited for the other connection's lock";
        if (isPostgres()) {
            EXPECT_TRUE(r.ok()) << r.error().toStdString();
        } else {
            EXPECT_FALSE(r.ok());
            EXPECT_EQ(other->lastError().kind, DbErrorKind::Busy)
                << other->lastError().describe().toStdString();
        }
        ASSERT_TRUE(holder.commit().ok());
    }
    if (!isPostgres()) {
        ASSERT_TRUE(other->execWithoutWaiting(alta).ok())
            << other->lastError().describe().toStdString();
        // The connection's own wait is back: its next write waits for a lock that a third
        // connection holds for a moment, and then goes through.
        std::atomic<bool> tomado { false };
        std::thread breve([&] {
            Db tercero;
            if (tercero.open(database().settings()).ok()) {
                Transaction t(tercero);
                (void)tercero.exec(bump());
                tomado = true;
                QThread::msleep(300);
                (void)t.commit();
            }
            tomado = true;
        });
        while (!tomado)
            QThread::msleep(1);
        EXPECT_TRUE(other->exec(bump()).ok()) << other->lastError().describe().toStdString();
        breve.join();
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Contador")).value().toInt(), 2);
}

KUZ_INSTANTIATE_DB_TEST(DbLockWaits);

TEST(SqliteOpening, MissingFileOrNotADatabaseIsUnreachableAndCreatesNothing)
{
    const QString missing = test::programFolder() + QStringLiteral("no-existe.db");
    Db db;
    ConnectionSettings s;
    s.dataSource = missing;
    EXPECT_FALSE(db.open(s).ok());
    EXPECT_EQ(db.lastError().kind, DbErrorKind::Unreachable);
    EXPECT_FALSE(QFile::exists(missing));

    const QString garbage = test::programFolder() + QStringLiteral("basura.db");
    QFile f(garbage);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    s.dataSource = garbage;
    EXPECT_FALSE(db.open(s).ok());
    EXPECT_EQ(db.lastError().kind, DbErrorKind::Unreachable);
}

// A day's lines read a second time on the same connection come from its page cache, not the
// file again: SQLite's default cache (2 MB) would read the 8 MB table below anew each time. The
// same after the connection is opened again.
TEST(SqliteOpening, ADayReadTwiceIsReadFromTheFileOnce)
{
    const QString file = test::programFolder() + QStringLiteral("cache.db");
    QFile::remove(file);
    ConnectionSettings s;
    s.dataSource = file;
    s.createIfMissing = true;
    {
        Db db;
        ASSERT_TRUE(db.open(s).ok());
        ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE Dia (ID INTEGER PRIMARY KEY, Texto TEXT)"))
                        .ok());
        ASSERT_TRUE(db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i "
                                           "+ 1 FROM n WHERE i < 20000) INSERT INTO Dia (ID, "
                                           "Texto) SELECT i, printf('%400d', i) FROM n"))
                        .ok());
    }
    s.createIfMissing = false;
    Db db;
    ASSERT_TRUE(db.open(s).ok());
    const auto lecturasDelFichero = [&] {
        const QVariant h = db.handle().driver()->handle();
        EXPECT_EQ(qstrcmp(h.typeName(), "sqlite3*"), 0);
        int ahora = 0, pico = 0;
        EXPECT_EQ(sqlite3_db_status(*static_cast<sqlite3 *const *>(h.constData()),
                      SQLITE_DBSTATUS_CACHE_MISS, &ahora, &pico, 0),
            SQLITE_OK);
        return ahora;
    };
    const auto leeElDia = [&] {
        auto total = db.scalar(QStringLiteral("SELECT SUM(LENGTH(Texto)) FROM Dia"));
        ASSERT_TRUE(total.ok()) << total.error().toStdString();
        EXPECT_EQ(total->toLongLong(), 20000LL * 400);
    };
    for (const bool reabierta : { false, true }) {
        SCOPED_TRACE(reabierta ? "abierta de nuevo" : "abierta");
        if (reabierta) {
            ASSERT_TRUE(db.reconnect().ok());
        }
        leeElDia();
        const int primera = lecturasDelFichero();
        EXPECT_GT(primera, 1000);
        leeElDia();
        EXPECT_EQ(lecturasDelFichero(), primera);
    }
}

// Opening a file writes nothing to it (it may be another program's): only a database made by
// us is switched to WAL.
TEST(SqliteOpening, OpeningAnExistingFileLeavesItUntouched)
{
    const QString file = test::programFolder() + QStringLiteral("ajena.db");
    {
        QSqlDatabase raw
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ajena"));
        raw.setDatabaseName(file);
        ASSERT_TRUE(raw.open());
        QSqlQuery q(raw);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE Otra (x INTEGER)")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO Otra VALUES (1)")));
        q.finish();
        raw.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("ajena"));
    const auto digest = [&] {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    };
    const QByteArray before = digest();

    Db db;
    ConnectionSettings s;
    s.dataSource = file;
    ASSERT_TRUE(db.open(s).ok());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Otra")).value().toInt(), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA journal_mode")).value().toString(),
        QStringLiteral("delete"));
    db.close();
    EXPECT_EQ(digest(), before);
    EXPECT_FALSE(QFile::exists(file + QStringLiteral("-wal")));

    // A database we make is in WAL mode and keeps it.
    const QString ours = test::programFolder() + QStringLiteral("nueva.db");
    s.dataSource = ours;
    s.createIfMissing = true;
    ASSERT_TRUE(db.open(s).ok());
    db.close();
    s.createIfMissing = false;
    ASSERT_TRUE(db.open(s).ok());
    EXPECT_EQ(
        db.scalar(QStringLiteral("PRAGMA journal_mode")).value().toString(), QStringLiteral("wal"));
}

TEST(PostgresOpening, ConnectsOverTcpWithKeepalives)
{
    const QString env = qEnvironmentVariable("KUZ_TEST_PG");
    const QString port = qEnvironmentVariable("KUZ_TEST_PG_TCP_PORT");
    if (env.isEmpty() || port.isEmpty())
        GTEST_SKIP() << "No PostgreSQL server over TCP";
    // libpq refuses an option it does not know: the keepalive options reach it as written.
    ConnectionSettings s = Db::parseTestSettings(env);
    s.dataSource = QStringLiteral("127.0.0.1:") + port;
    Db db;
    const Status st = db.open(s);
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT 1")).value().toInt(), 1);
}

TEST(ConnectionSettingsFromIni, LockWaitIsReadInSeconds)
{
    const struct
    {
        const char *line;
        int expectedMs;
    } cases[] = {
        { "EsperaBloqueo=3", 3000 },
        { "EsperaBloqueo= 25 ", 25000 },
        { "", 10000 },
        { "EsperaBloqueo=", 10000 },
        { "EsperaBloqueo=diez", 10000 },
        { "EsperaBloqueo=0", 10000 },
        { "EsperaBloqueo=-4", 10000 },
    };
    for (const auto &c : cases) {
        test::writeIni(QByteArray("[Orbanza]\r\nProvider=SQLite\r\nDataSource=kuz.db\r\n"
                                  "UserPassword=x\r\n")
            + c.line + "\r\n");
        auto s = ajustesConexionIni();
        ASSERT_TRUE(s.ok()) << c.line << ": " << s.error().toStdString();
        EXPECT_EQ(s->lockTimeoutMs, c.expectedMs) << c.line;
    }
}

// A password in clear in the file is used, and logged as such with the command that seals it,
// never with its text; a sealed one or none says nothing.
TEST(ConnectionSettingsFromIni, AClearPasswordIsLoggedWithTheCommandThatSealsIt)
{
    test::RegistroMensajes log;
    QStringList &registro = log.lineas;
    const struct
    {
        QString guardada;
        bool avisa;
    } casos[] = {
        { QStringLiteral("clave-en-claro-7"), true },
        { Crypto::sealSecret(QStringLiteral("clave-en-claro-7")), false },
        { QString(), false },
    };
    for (const auto &c : casos) {
        registro.clear();
        test::writeIni(QByteArray("[Orbanza]\r\nProvider=PostgreSQL\r\nUserPassword=")
            + c.guardada.toUtf8() + "\r\n");
        auto s = ajustesConexionIni();
        ASSERT_TRUE(s.ok()) << s.error().toStdString();
        EXPECT_EQ(
            s->password, c.guardada.isEmpty() ? QString() : QStringLiteral("clave-en-claro-7"));
        const QString todo = registro.join(u'\n');
        EXPECT_EQ(todo.contains(QStringLiteral("kuz --seal-secret")), c.avisa)
            << todo.toStdString();
        EXPECT_FALSE(todo.contains(QStringLiteral("clave-en-claro-7"))) << todo.toStdString();
    }
}

TEST(DdlMapping, IdentityBecomesEachEnginesKey)
{
    EXPECT_EQ(Db::mapDdl(QStringLiteral("ID IDENTITY,"), Engine::SQLite),
        QStringLiteral("ID INTEGER PRIMARY KEY AUTOINCREMENT,"));
    EXPECT_EQ(Db::mapDdl(QStringLiteral("ID IDENTITY,"), Engine::PostgreSQL),
        QStringLiteral("ID INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,"));
    const QString propia
        = QStringLiteral("ALTER TABLE T ALTER COLUMN K ADD GENERATED BY DEFAULT AS IDENTITY");
    EXPECT_EQ(Db::mapDdl(propia, Engine::PostgreSQL), propia);
}

} // namespace
