/*
 * Checks that dates and times keep their written fields on the way into the database and back,
 * whatever the time zone does to them. The DbTimes tests store values, look at the text the engine
 * holds, and read them back through Db's converters. The DbTimeReading tests call the same
 * converters directly, with no database, and compare the text forms with Qt's own ISO reading.
 * MadridTime sets a zone with summer time, which the cases around the clock changes depend on.
 */
#include "platform/db/Db.h"
#include "support/DbFixture.h"

#include <QDateTime>

#include <ctime>

using namespace kuz;
using namespace kuz::platform;

namespace {

// The terminals' own zone for the length of a test, however the suite is run: a value that
// moves with the zone shows up here.
class MadridTime
{
public:
    MadridTime()
        : m_saved(qgetenv("TZ"))
        , m_had(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", "Europe/Madrid");
        // The C library keeps the zone it has read, so it is told to read TZ again, here and after
        // the restore.
        tzset();
    }
    ~MadridTime()
    {
        if (m_had)
            qputenv("TZ", m_saved);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_saved;
    bool m_had;
};

class DbTimes : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sql(QStringLiteral("CREATE TABLE Momentos (ID INTEGER NOT NULL, Fecha DATE, Hora TIME, "
                           "Momento TIMESTAMP, PRIMARY KEY (ID));"));
    }
    // The engine itself turns the value into text, so what is stored can be checked without the
    // conversions under test. A column name cannot be a bound parameter, so it is pasted into the
    // SQL and must be a plain name from the test.
    QString storedText(const QString &column, int id)
    {
        auto v = db().scalar(
            QStringLiteral("SELECT CAST(%1 AS VARCHAR(30)) FROM Momentos WHERE ID = ?").arg(column),
            { id });
        EXPECT_TRUE(v.ok()) << v.error().toStdString();
        return v.ok() ? v->toString() : QString();
    }
    // As a member it is in place before SetUp runs and is undone only after TearDown, so all the
    // database work of a test happens in Madrid time.
    MadridTime m_zone;
};

TEST_P(DbTimes, DateTimesAreStoredAndReadAsWallClockOnBothEngines)
{
    // Madrid is two hours ahead of UTC in July. If the zone had not taken effect, the cases below
    // would prove nothing about clock changes.
    ASSERT_EQ(QDateTime(QDate(2024, 7, 1), QTime(12, 0)).offsetFromUtc(), 7200);
    const struct
    {
        const char *name;
        QDateTime value;
        QString stored;
        // Differs from `value` only for the skipped hour: on 31 March 2024 the clocks go from
        // 02:00 to 03:00, so 02:30 is stored as written and read back as 03:30.
        QDateTime readBack;
    } cases[] = {
        { "leap day midnight", QDateTime(QDate(2024, 2, 29), QTime(0, 0)),
            QStringLiteral("2024-02-29 00:00:00"), QDateTime(QDate(2024, 2, 29), QTime(0, 0)) },
        { "last millisecond of the day", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999)),
            QStringLiteral("2024-02-29 23:59:59.999"),
            QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999)) },
        // Qt 6.4 makes a local time in the hour the clocks skip invalid but keeps its fields:
        // they are stored as given, and read back with the offset before the change.
        { "skipped spring hour", QDateTime(QDate(2024, 3, 31), QTime(2, 30)),
            QStringLiteral("2024-03-31 02:30:00"), QDateTime(QDate(2024, 3, 31), QTime(3, 30)) },
        { "doubled autumn hour", QDateTime(QDate(2024, 10, 27), QTime(2, 30)),
            QStringLiteral("2024-10-27 02:30:00"), QDateTime(QDate(2024, 10, 27), QTime(2, 30)) },
        { "summer evening", QDateTime(QDate(2024, 6, 30), QTime(23, 30)),
            QStringLiteral("2024-06-30 23:30:00"), QDateTime(QDate(2024, 6, 30), QTime(23, 30)) },
    };
    int id = 0;
    for (const auto &c : cases) {
        ++id;
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Momentos (ID, Momento) VALUES (?, ?)"),
                            { id, c.value })
                        .ok())
            << c.name << ": " << db().lastError().describe().toStdString();
        // Checked before reading back, so that a fault in writing is not hidden by an equal and
        // opposite one in reading.
        EXPECT_EQ(storedText(QStringLiteral("Momento"), id), c.stored) << c.name;
        auto rows = db().query(QStringLiteral("SELECT Momento FROM Momentos WHERE ID = ?"), { id });
        ASSERT_TRUE(rows.ok() && rows->size() == 1) << c.name;
        const QVariant v = rows->value(0, QStringLiteral("Momento"));
        // Fields, not instants: which of the two 02:30 of the autumn night Qt picks is not
        // fixed.
        const QDateTime back = Db::toDateTime(v);
        EXPECT_TRUE(back.isValid()) << c.name;
        EXPECT_EQ(back.date(), c.readBack.date()) << c.name;
        EXPECT_EQ(back.time(), c.readBack.time()) << c.name;
        EXPECT_EQ(back.timeSpec(), Qt::LocalTime) << c.name;
        EXPECT_EQ(Db::toDate(v), c.readBack.date()) << c.name;
        EXPECT_EQ(Db::toTime(v), c.readBack.time()) << c.name;
        // Handed back as a value, it finds its own row (the skipped hour came back moved).
        auto n = db().scalar(
            QStringLiteral("SELECT count(*) FROM Momentos WHERE Momento = ?"), { back });
        // The skipped hour is the one case with an invalid value: 03:30 is looked for, 02:30 is
        // stored, and 0 rows match. A failed query gives -1, which neither expected count can
        // equal.
        EXPECT_EQ(n.ok() ? n->toInt() : -1, c.value.isValid() ? 1 : 0) << c.name;
    }
}

TEST_P(DbTimes, AnOfferEndingAtMidnightOfALeapDayIsStillOnThatDay)
{
    const QDateTime end(QDate(2024, 2, 29), QTime(0, 0));
    ASSERT_TRUE(
        db().exec(QStringLiteral("INSERT INTO Momentos (ID, Fecha, Momento) VALUES (?, ?, ?)"),
                { 1, end.date(), end })
            .ok());
    const auto countFrom = [&](const QDateTime &from) {
        auto n = db().scalar(
            QStringLiteral("SELECT count(*) FROM Momentos WHERE Momento >= ?"), { from });
        EXPECT_TRUE(n.ok()) << n.error().toStdString();
        return n.ok() ? n->toInt() : -1;
    };
    // The bound is inclusive and exact to the millisecond: midnight itself finds the row,
    // 00:00:00.001 no longer does, and 23:59:59 of the day before does.
    EXPECT_EQ(countFrom(end), 1);
    EXPECT_EQ(countFrom(end.addMSecs(1)), 0);
    EXPECT_EQ(countFrom(end.addSecs(-1)), 1);
    auto n = db().scalar(
        QStringLiteral("SELECT count(*) FROM Momentos WHERE Fecha = ?"), { QDate(2024, 2, 29) });
    EXPECT_EQ(n.ok() ? n->toInt() : -1, 1);
    // The DATE column holds the day alone, with no time part behind it.
    EXPECT_EQ(storedText(QStringLiteral("Fecha"), 1), QStringLiteral("2024-02-29"));
}

TEST_P(DbTimes, TimesKeepTheirMilliseconds)
{
    const struct
    {
        QTime value;
        // Whole seconds are stored without a fraction; the milliseconds appear only when there are
        // some.
        QString stored;
    } cases[] = {
        { QTime(0, 0), QStringLiteral("00:00:00") },
        { QTime(23, 59, 59, 999), QStringLiteral("23:59:59.999") },
        { QTime(2, 30), QStringLiteral("02:30:00") },
    };
    int id = 0;
    for (const auto &c : cases) {
        ++id;
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Momentos (ID, Hora) VALUES (?, ?)"),
                            { id, c.value })
                        .ok());
        EXPECT_EQ(storedText(QStringLiteral("Hora"), id), c.stored);
        auto v = db().scalar(QStringLiteral("SELECT Hora FROM Momentos WHERE ID = ?"), { id });
        ASSERT_TRUE(v.ok());
        EXPECT_EQ(Db::toTime(v.value()), c.value) << c.stored.toStdString();
    }
}

KUZ_INSTANTIATE_DB_TEST(DbTimes);

TEST(DbTimeReading, ADateTimeMarkedUtcKeepsItsFields)
{
    // Without a zone other than UTC this would prove little: midnight UTC is 01:00 in Madrid in
    // February, so a real conversion would change the time.
    MadridTime zone;
    const QDateTime utc(QDate(2024, 2, 29), QTime(0, 0), Qt::UTC);
    // QDateTime compares instants, so the result has to be midnight in local time, not the UTC
    // value passed on as it was.
    EXPECT_EQ(Db::toDateTime(utc), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    EXPECT_EQ(Db::toDate(utc), QDate(2024, 2, 29));
    EXPECT_EQ(Db::toTime(utc), QTime(0, 0));
    EXPECT_EQ(Db::toDateTime(QStringLiteral("2024-02-29 23:59:59.999")),
        QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999)));
    EXPECT_EQ(
        Db::toDateTime(QStringLiteral("2024-02-29")), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    // Day-first text is not ISO, and gives an invalid value instead of a guess.
    EXPECT_FALSE(Db::toDateTime(QStringLiteral("29/02/2024")).isValid());
}

// A date read from its stored text is the date Qt's ISO reading of its first ten characters
// gives, whatever the text holds (the stored form is read by hand).
TEST(DbTimeReading, ADateFromTextIsWhatTheIsoReadingOfItsTenFirstCharactersGives)
{
    // Besides good dates there are months and days out of range, other separators, missing or
    // extra characters, and digits and a hyphen from outside ASCII.
    const QString textos[] = { QStringLiteral("2026-02-10"), QStringLiteral("2026-02-10 23:59:59"),
        QStringLiteral("2024-02-29T08:00:00.000"), QStringLiteral("0001-01-01"),
        QStringLiteral("9999-12-31"), QStringLiteral("0000-01-01"), QStringLiteral("2026-13-01"),
        QStringLiteral("2026-02-30"), QStringLiteral("2026-00-10"), QStringLiteral("2026/02/10"),
        QStringLiteral("2026.02.10"), QStringLiteral("2026-2-10"), QStringLiteral("20260210"),
        QStringLiteral("2026-02-1x"), QStringLiteral(" 2026-02-10"), QStringLiteral("+026-02-10"),
        QStringLiteral("2026-02-100"), QStringLiteral("2026-02"), QString(),
        QStringLiteral("abcd-ef-gh"), QStringLiteral("\u0662\u0660\u0662\u0666-02-10"),
        QStringLiteral("2026\u201002-10") };
    for (const QString &t : textos) {
        SCOPED_TRACE(t.toStdString());
        // Only ten characters count, so "2026-02-100" is read as "2026-02-10", while "2026-02"
        // stays too short.
        EXPECT_EQ(Db::toDate(t), QDate::fromString(QStringView(t).left(10), Qt::ISODate));
    }
    // A fixed date as well, since the loop only shows that the two readings agree.
    EXPECT_EQ(Db::toDate(QStringLiteral("2026-02-10 12:00:00")), QDate(2026, 2, 10));
}

// A time's text reads as Qt's ISO reading gives it, whatever its shape: the stored
// "HH:MM:SS" read by hand, and every other text (out of range, not digits, with milliseconds,
// short, empty) as before.
TEST(DbTimeReading, ATimesTextReadsAsQtsIsoReadingGivesIt)
{
    const char *const textos[] = { "00:00:00", "23:59:59", "07:05:03", "24:00:00", "23:60:00",
        "23:59:60", "1a:00:00", "-1:00:00", "07-05-03", "07:05:03.040", "7:05:03", " 7:05:03",
        "07:05", "", "٠٧:٠٥:٠٣" };
    for (const char *t : textos) {
        const QString texto = QString::fromUtf8(t);
        // The form with milliseconds is tried first and the plain one only if that fails; the
        // expected value follows that order.
        QTime esperada = QTime::fromString(texto, Qt::ISODateWithMs);
        if (!esperada.isValid())
            esperada = QTime::fromString(texto, Qt::ISODate);
        EXPECT_EQ(Db::toTime(QVariant(texto)), esperada) << t;
        EXPECT_EQ(Db::toTime(QVariant(texto)).isValid(), esperada.isValid()) << t;
    }
}

} // namespace
