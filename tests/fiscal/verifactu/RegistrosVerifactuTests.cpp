/*
 * Checks how VeriFactu submissions are stored in VERIFACTU_ENVIOS, how ticket lines are marked as
 * sent and how the installation rows in VerifactuInit are read and closed. The submission tests
 * write through GrabaEnvioVerifactu, mostly by way of the fixture's graba, then read the row back
 * and compare it column by column. A submission takes two writes under one department and invoice:
 * a pending one with the figures and request text, then one with the reply. The second must leave
 * some columns alone and replace others, so the two writes carry different values on purpose.
 */
#include "fiscal/verifactu/RegistrosVerifactu.h"
#include "platform/core/Clock.h"
#include "support/DbFixture.h"
#include "terminal/Globals.h"

#include <gtest/gtest.h>

#include <QSqlRecord>

using namespace kuz;
using namespace kuz::fiscal::verifactu;
using platform::Clock;

namespace {

class RegistrosVerifactuTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A row with no usable expedition date gets the clock's day, so the tests can expect
        // exactly 14 March 2026 whenever they run.
        Clock::set(QDateTime(QDate(2026, 3, 14), QTime(21, 5, 0)));
    }
    // Department 1 is fixed here because graba writes there too.
    QSqlRecord fila(const char *factura = "FS1532")
    {
        auto f = db().first(QStringLiteral("SELECT * FROM VERIFACTU_ENVIOS WHERE departamento = 1 "
                                           "AND Factura = ?"),
            { QLatin1String(factura) });
        // A missing row fails the test without stopping it, since ASSERT macros need a void
        // function; the empty record returned next keeps the caller from dereferencing an empty
        // optional.
        EXPECT_TRUE(f.ok() && f->has_value());
        return f.ok() && *f ? **f : QSqlRecord();
    }
    // A null column and an empty text both come back as an empty string, so this cannot tell them
    // apart.
    QString v(const QSqlRecord &r, const char *c) { return r.value(QLatin1String(c)).toString(); }
    // The invoice is dated 13 March, a day before the fixed clock, so FechaFactura and
    // Fecha_Expedicion cannot be mistaken for each other. The default figures agree: 10 % of 18.18
    // is 1.82.
    platform::Result<QString> graba(const QString &respuesta, bool conCifras,
        const QString &url = QStringLiteral("https://u/?a=1"), double base = 18.18)
    {
        return GrabaEnvioVerifactu(db(), QStringLiteral("ph"), QStringLiteral("hh"), respuesta, 1,
            QStringLiteral("FS1532"), url, 10, base, 1.82, conCifras, QStringLiteral("{doc}"),
            QStringLiteral("{raw}"), QStringLiteral("{qr}"),
            { QStringLiteral("FS"), 1532, QDate(2026, 3, 13), {}, {} });
    }
};

// The reply's date is day first and differs from both the clock and the invoice date, so a test
// can tell which one was stored. The waiting time is a quoted number, and the apostrophe in the
// name must survive the trip through SQL.
const QString kCorrectoJson = QStringLiteral(
    R"({"CSV":"A-1","NIFPresentador":"B0","TimestampPresentacion":"t","NombreRazon":"Casa O'Neill",)"
    R"("NIF":"B0","EstadoEnvio":"Correcto","NumSerieFactura":"FS1532","FechaExpedicionFactura":)"
    R"("15-12-2026","TipoOperacion":"Alta","RefExterna":"","EstadoRegistro":"Correcto",)"
    R"("TiempoEsperaEnvio":"60"})");

TEST_P(RegistrosVerifactuTest, PendingThenTheAgencysAnswer)
{
    // The pending form inserts "Pending" with the figures and the request texts.
    auto csv = graba({}, true);
    ASSERT_TRUE(csv.ok()) << csv.error().toStdString();
    // The CSV comes from the reply, so a pending write succeeds with an empty one.
    EXPECT_TRUE(csv->isEmpty());
    QSqlRecord r = fila();
    EXPECT_EQ(v(r, "EstadoEnvio"), QStringLiteral("Pending"));
    EXPECT_EQ(v(r, "CSV"), QString());
    EXPECT_EQ(r.value(QStringLiteral("TiempoEsperaEnvio")).toInt(), 0);
    EXPECT_DOUBLE_EQ(r.value(QStringLiteral("TaxBase")).toDouble(), 18.18);
    EXPECT_EQ(v(r, "jsonSend"), QStringLiteral("{doc}"));
    EXPECT_EQ(v(r, "jsonResponse"), QString());
    EXPECT_EQ(v(r, "jsonResponseValidateQR"), QStringLiteral("{qr}"));
    EXPECT_EQ(v(r, "SerieTicket"), QStringLiteral("FS"));
    EXPECT_EQ(r.value(QStringLiteral("N_Tiquet")).toInt(), 1532);
    EXPECT_EQ(platform::Db::toDate(r.value(QStringLiteral("FechaFactura"))), QDate(2026, 3, 13));
    // No reply has given a date yet, so the expedition date falls back to the clock's day, not to
    // the invoice's 13 March.
    EXPECT_EQ(
        platform::Db::toDate(r.value(QStringLiteral("Fecha_Expedicion"))), QDate(2026, 3, 14));

    // The answer keeps the figures and the request, stores the reply texts and the agency's date.
    csv = GrabaEnvioVerifactu(db(), QStringLiteral("ph"), QStringLiteral("hh"), kCorrectoJson, 1,
        QStringLiteral("FS1532"), QStringLiteral("https://u/?a=1"), 0, 0, 0, false, {},
        QStringLiteral("{raw}"), QStringLiteral("{qr2}"),
        { QStringLiteral("FS"), 1532, QDate(2026, 3, 20), {}, {} });
    ASSERT_TRUE(csv.ok());
    EXPECT_EQ(*csv, QStringLiteral("A-1"));
    r = fila();
    EXPECT_EQ(v(r, "EstadoEnvio"), QStringLiteral("Correcto"));
    EXPECT_EQ(v(r, "NombreRazon"), QStringLiteral("Casa O'Neill"));
    EXPECT_EQ(r.value(QStringLiteral("TiempoEsperaEnvio")).toInt(), 60);
    // The second write passed 0 as the base with conCifras false, so 18.18 shows that the stored
    // figures were not overwritten.
    EXPECT_DOUBLE_EQ(r.value(QStringLiteral("TaxBase")).toDouble(), 18.18);
    // An empty document was passed with the reply; the text first sent must remain.
    EXPECT_EQ(v(r, "jsonSend"), QStringLiteral("{doc}"));
    EXPECT_EQ(v(r, "jsonResponse"), QStringLiteral("{raw}"));
    EXPECT_EQ(v(r, "jsonResponseValidateQR"), QStringLiteral("{qr2}"));
    // "15-12-2026" is read as day, month, year and replaces the 14 March of the pending write.
    EXPECT_EQ(
        platform::Db::toDate(r.value(QStringLiteral("Fecha_Expedicion"))), QDate(2026, 12, 15));
    // The reply write passed 20 March as the invoice date.
    EXPECT_EQ(platform::Db::toDate(r.value(QStringLiteral("FechaFactura"))), QDate(2026, 3, 13))
        << "the first date stays";

    // Nothing leaves "Correcto": a later pending write keeps it.
    ASSERT_TRUE(graba({}, true).ok());
    EXPECT_EQ(v(fila(), "EstadoEnvio"), QStringLiteral("Correcto"));
}

TEST_P(RegistrosVerifactuTest, RepliesThatAreOddOrBroken)
{
    // One reply and the row it should leave. When ok is false the write itself must fail, and the
    // row fields after it are not looked at.
    struct Caso
    {
        const char *nombre;
        QString respuesta;
        // Also decides whether the loop writes a pending row before the reply.
        bool conCifras;
        bool ok;
        const char *estado;
        int espera;
        QDate expedicion;
        int filasLog;
    };
    const QDate hoy(2026, 3, 14);
    // The first case sends a "Correcto" reply together with figures: the row still starts as
    // Pending and keeps today's date, yet takes the reply's 60 seconds. In the fourth, 31 February
    // does not exist, so the date already stored stays while the state is still taken.
    const Caso casos[] = {
        { "a reply with the figures inserts Pending whatever it says", kCorrectoJson, true, true,
            "Pending", 60, hoy, 0 },
        { "no state reads Pending", QStringLiteral(R"({"CSV":"x"})"), false, true, "Pending", 0,
            hoy, 0 },
        { "a waiting time that is no number", QStringLiteral(R"({"TiempoEsperaEnvio":"abc"})"),
            false, true, "Pending", 0, hoy, 0 },
        { "a date that is no date",
            QStringLiteral(R"({"EstadoEnvio":"Incorrecto","FechaExpedicionFactura":"31-02-2026"})"),
            false, true, "Incorrecto", 0, hoy, 1 },
        { "not JSON", QStringLiteral("<html>"), false, false, nullptr, 0, {}, 0 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // All cases share one key and the log count is absolute, so each starts with both tables
        // empty.
        sql(QStringLiteral("DELETE FROM VERIFACTU_ENVIOS; DELETE FROM VeriFactu_LogErrores;"));
        // A reply without figures needs a row to update; one with figures inserts its own.
        if (!c.conCifras) {
            ASSERT_TRUE(graba({}, true).ok());
        }
        auto r = graba(c.respuesta, c.conCifras);
        EXPECT_EQ(r.ok(), c.ok);
        if (!c.ok)
            continue;
        const QSqlRecord f = fila();
        EXPECT_EQ(v(f, "EstadoEnvio"), QLatin1String(c.estado));
        EXPECT_EQ(f.value(QStringLiteral("TiempoEsperaEnvio")).toInt(), c.espera);
        EXPECT_EQ(platform::Db::toDate(f.value(QStringLiteral("Fecha_Expedicion"))), c.expedicion);
        // Only the "Incorrecto" reply adds a log row; those left as Pending add none.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM VeriFactu_LogErrores"))->toInt(),
            c.filasLog);
    }
}

TEST_P(RegistrosVerifactuTest, TheInstallationRecord)
{
    EXPECT_FALSE(IsBlockchainInitDone(db()).value());
    // With no row at all the expiry reads as 30 December 1899, the zero of OLE dates, and not as
    // an error.
    EXPECT_EQ(ReadCertificateExpiry(db()).value(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    sql(QStringLiteral(
        "INSERT INTO VerifactuInit (PropertyCIF) VALUES ('B00000000');"
        "INSERT INTO VerifactuInit (PropertyCIF, certificateExpiresAt) VALUES ('B1', "
        "'2027-01-01 10:00:00');"));
    EXPECT_FALSE(IsBlockchainInitDone(db()).value());
    // The second row does hold a 2027 date, but the search does not move on to it.
    EXPECT_EQ(ReadCertificateExpiry(db()).value(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)))
        << "the first row's null";
    // Blanks around the CIF are ignored in the lookup.
    EXPECT_TRUE(ExistePropertyCIF(db(), QStringLiteral("  B00000000 ")).value());
    EXPECT_FALSE(ExistePropertyCIF(db(), QStringLiteral("B2")).value());
    ASSERT_TRUE(MarkBlockchainInitDone(db(), QStringLiteral("{\"success\":true}")).ok());
    EXPECT_TRUE(IsBlockchainInitDone(db()).value());
    // Marking names no property, so both rows are closed by the one call.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM VerifactuInit WHERE InitDone = 1"))
                  ->toInt(),
        2);
}

// Lines are addressed by department, series and number, in Tira and in TiraZ alike.
TEST_P(RegistrosVerifactuTest, MarkingFindsTheLinesBySeriesAndNumber)
{
    sql(QStringLiteral(
        "INSERT INTO Tira (Departamento, SerieTicket, N_Tiquet, Fecha) VALUES (1, 'FS', 12, "
        "'2026-03-13'), (1, 'FS', 12, '2026-03-13'), (1, 'FR', 12, '2026-03-14'), (2, 'FS', 12, "
        "'2026-03-14'), (1, 'FR-', 7, '2026-03-14');"
        "INSERT INTO TiraZ (Departamento, SerieTicket, N_Tiquet, Fecha) VALUES (1, 'FS', 12, "
        "'2026-03-12');"));
    // Two lines in Tira and one in TiraZ match; series FR and department 2 share the number 12 but
    // stay unmarked. Dates play no part, as the three matches span two days.
    EXPECT_EQ(MarcaLineasVerifactu(db(), 1, QStringLiteral("FS"), 12).value(), 3);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE EnviadoVerifactu = 1"))
                  ->toInt(),
        2)
        << "credit note 12 of series FR is another document";
    // The series is matched with its trailing dash, and the optional last argument ends up in
    // TicketAbona.
    EXPECT_EQ(MarcaLineasVerifactu(db(), 1, QStringLiteral("FR-"), 7, 12).value(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT TicketAbona FROM Tira WHERE SerieTicket = 'FR-'"))
                  ->toInt(),
        12);
}

// Two terminals writing the pending record of one document leave one row.
TEST_P(RegistrosVerifactuTest, TwoConnectionsWritingOneKeyLeaveOneRow)
{
    // A connection of its own stands in for the second terminal.
    auto otra = secondConnection();
    for (platform::Db *c : { &db(), otra.get() })
        ASSERT_TRUE(GrabaEnvioVerifactu(
            *c, "ph", "hh", {}, 1, "FS9", "u", 10, 1, 0.1, true, "d", {}, {}, {})
                        .ok());
    // Both writes had to report success, so meeting an existing key is not an error for the later
    // writer.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM VERIFACTU_ENVIOS"))->toInt(), 1);
}

// Without this line the TEST_P cases above would not run.
KUZ_INSTANTIATE_DB_TEST(RegistrosVerifactuTest);

} // namespace
