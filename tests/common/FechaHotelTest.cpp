/*
 * Checks how the hotel's business date is found from three sources, a dBase file, the Pms_Hotels
 * table and a web service, with today's date as the fallback. Each fixture fixes the clock, sets
 * the global parameters its reader depends on and scripts the modal dialogs, so a test can compare
 * both the date returned and the messages shown. The parameters and g_mensajes are shared by the
 * whole process, so SetUp assigns them again before each test. A test that counts boxes over
 * several calls has to empty g_mensajes between them.
 */
#include "common/FechaHotel.h"
#include "platform/core/Clock.h"
#include "platform/core/Paths.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/HttpTestServer.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>

#include <gtest/gtest.h>
#include <shapefil.h>

#include <functional>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;

namespace {

// No source in these tests holds this date, so a result equal to it can come only from the
// fallback to today.
const QDate kHoy(2026, 12, 20);

// The message boxes shown, as "title|text".
QStringList g_mensajes;

// Records each dialog and rejects it at once, so a modal box cannot block the run. It also empties
// the list, which is how messages of an earlier test are kept out of the next one.
void recogeMensajes()
{
    g_mensajes.clear();
    Modal::script([](QDialog &d) {
        // A dialog that is not a message box still leaves an entry, with nothing after the bar, so
        // it cannot pass unnoticed.
        auto *box = qobject_cast<QMessageBox *>(&d);
        g_mensajes << d.windowTitle() + u'|' + (box ? box->text() : QString());
        d.reject();
    });
}

// Writes a front-office parameter file: one record per value of FechaHot ("YYYYMMDD" as
// dBase stores dates, "" for an empty date); records listed in `borrados` are deleted.
void escribeDbf(const QString &ruta, const QStringList &fechas, const QList<int> &borrados = {},
    const char *campo = "FECHAHOT")
{
    // The library puts the extension on by itself, so callers give the path without one. A failed
    // assertion here leaves this helper but not the test that called it.
    DBFHandle h = DBFCreate(QFile::encodeName(ruta).constData());
    ASSERT_NE(h, nullptr);
    DBFAddNativeFieldType(h, "NOMBRE", 'C', 20, 0);
    // The field name is a parameter so that a case can build a table lacking FECHAHOT.
    const int f = DBFAddNativeFieldType(h, campo, 'D', 8, 0);
    for (int i = 0; i < fechas.size(); ++i) {
        DBFWriteStringAttribute(h, i, 0, "HOTEL");
        // Dates go in raw, as dBase stores them ("YYYYMMDD", blanks when empty).
        const QByteArray raw = fechas[i].isEmpty() ? QByteArray(8, ' ') : fechas[i].toLatin1();
        // The direct write skips the library's formatting and lets a test store bytes that are no
        // date, such as "2026XY14". An empty date needs eight blanks to fill the field's width.
        DBFWriteAttributeDirectly(h, i, f, const_cast<char *>(raw.constData()));
    }
    // Marking sets the record's deletion flag and leaves its data in the file, so the old date is
    // still there for a reader that ignores the flag.
    for (int i : borrados)
        DBFMarkRecordDeleted(h, i, 1);
    // Closing writes out the header and the last record, which must happen before the code under
    // test opens the file.
    DBFClose(h);
}

// Runs the file reader against a folder that stands for "C:\HOTEL\" below the test program's
// folder.
class FechaHotelFichero : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Clock::set(QDateTime(kHoy, QTime(10, 0)));
        const QString unidad = test::programFolder() + QStringLiteral("unidadC/");
        m_carpeta = unidad + QStringLiteral("HOTEL/");
        QDir().mkpath(m_carpeta);
        // From here on "C:\HOTEL\" resolves to m_carpeta. Without this mapping the reader would
        // not find the tables written by the tests.
        Paths::setDriveRoot(u'C', unidad);
        // These two values together choose the file. "0" in the first gives today without reading,
        // and 1 in the second turns to the table, as other tests here show.
        Param.lAdvantage = QStringLiteral("1");
        Param.lActivaconexionHOTELSBBDD = 0;
        recogeMensajes();
    }

    // Ends in "/", so a file name can be appended directly.
    QString m_carpeta;
};

TEST_F(FechaHotelFichero, ReadsTheFirstLiveRecordOfTheFrontOfficeFile)
{
    struct Caso
    {
        const char *nombre;
        // Receives the table's path without extension and leaves the disk in the state of the
        // case; doing nothing gives the missing file.
        std::function<void(const QString &ruta)> prepara;
        QDate esperada;
    };
    const Caso casos[] = {
        { "first record",
            [](const QString &r) {
                // The second record is earlier, so a result of 14 December shows that position
                // decides and not the lowest date.
                escribeDbf(r, { "20261214", "20261101" });
            },
            QDate(2026, 12, 14) },
        { "deleted records are hidden",
            [](const QString &r) {
                // Record 0 is marked deleted, so the first live one is record 1, with 13 December.
                escribeDbf(r, { "20261101", "20261213" }, { 0 });
            },
            QDate(2026, 12, 13) },
        { "missing file", [](const QString &) {}, kHoy },
        { "empty date", [](const QString &r) { escribeDbf(r, { "" }); }, kHoy },
        { "no records", [](const QString &r) { escribeDbf(r, {}); }, kHoy },
        { "every record deleted", [](const QString &r) { escribeDbf(r, { "20261214" }, { 0 }); },
            kHoy },
        { "no FechaHot field", [](const QString &r) { escribeDbf(r, { "20261214" }, {}, "FECHA"); },
            kHoy },
        { "not a dBase file",
            [](const QString &r) {
                // This file is not made by the DBF library, so the extension has to be written
                // out.
                QFile f(r + QStringLiteral(".DBF"));
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("esto no es una tabla");
            },
            kHoy },
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Each case starts from an empty folder. Otherwise "missing file" would find the table
        // left by the case before it and give 13 December instead of today.
        QDir(m_carpeta).removeRecursively();
        QDir().mkpath(m_carpeta);
        caso.prepara(m_carpeta + QStringLiteral("PARAM"));
        g_mensajes.clear();

        EXPECT_EQ(common::LeeFechaHotelDBF(QStringLiteral("C:\\HOTEL\\"), QStringLiteral("PARAM"),
                      QStringLiteral("dBase III;"), QString()),
            caso.esperada);
        // In all of these cases the fallback is silent, even when the file is no table at all.
        EXPECT_TRUE(g_mensajes.isEmpty()) << g_mensajes.join(u'\n').toStdString();
    }
}

TEST_F(FechaHotelFichero, WithoutTheFrontOfficeLinkItIsTodayWithoutReading)
{
    // A valid date of 14 December is on disk, so getting today proves that its content was not
    // used.
    escribeDbf(m_carpeta + QStringLiteral("PARAM"), { "20261214" });
    Param.lAdvantage = QStringLiteral("0");
    EXPECT_EQ(
        common::LeeFechaHotelDBF(QStringLiteral("C:\\HOTEL\\"), QStringLiteral("PARAM")), kHoy);
    EXPECT_TRUE(g_mensajes.isEmpty());
}

// Unlike a blank date, which quietly means today, eight characters that form no date count as an
// error: one box is shown and today is still returned.
TEST_F(FechaHotelFichero, ADateFieldThatHoldsNoDateIsReportedAndGivesToday)
{
    escribeDbf(m_carpeta + QStringLiteral("PARAM"), { "2026XY14" });
    EXPECT_EQ(
        common::LeeFechaHotelDBF(QStringLiteral("C:\\HOTEL\\"), QStringLiteral("PARAM")), kHoy);
    // The size is asserted first because indexing an empty list would abort the program instead of
    // failing the test.
    ASSERT_EQ(g_mensajes.size(), 1);
    EXPECT_TRUE(g_mensajes[0].startsWith(QStringLiteral("Error|Ha ocurrido el error: 13 - ")))
        << g_mensajes[0].toStdString();
    EXPECT_TRUE(
        g_mensajes[0].endsWith(QStringLiteral("\n al intentar consultar la fecha del hotel...")));
}

// Reads the date from the database, once per engine the test is instantiated for. The override has
// to call the base set-up itself, since C++ does not run a replaced virtual function.
class FechaHotelTabla : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Clock::set(QDateTime(kHoy, QTime(10, 0)));
        Param.lAdvantage = QStringLiteral("1");
        Param.lActivaconexionHOTELSBBDD = 1;
        recogeMensajes();
    }
};

TEST_P(FechaHotelTabla, ReadsPmsHotelsAndTakesTodayForNoDate)
{
    struct Caso
    {
        const char *nombre;
        // An empty list means no row, while a list with one invalid QVariant means a row whose
        // FECHA is Null.
        QVariantList filas; // values of FECHA, in insertion order
        QDate esperada;
    };
    // 30 December 1899 is day zero of OLE dates, so a stored zero reads as that day and is taken
    // as no date.
    const Caso casos[] = {
        { "a date", { QDate(2026, 12, 14) }, QDate(2026, 12, 14) },
        { "no row", {}, kHoy },
        { "Null", { QVariant() }, kHoy },
        { "the zero date", { QDate(1899, 12, 30) }, kHoy },
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The table keeps its rows between cases, so without this the date of the first case would
        // still answer for "no row".
        sql(QStringLiteral("DELETE FROM Pms_Hotels;"));
        for (const QVariant &v : caso.filas)
            ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Pms_Hotels (FECHA) VALUES (?)"),
                                { v.isValid() ? v : QVariant(QMetaType(QMetaType::QDate)) })
                            .ok());
        // The file is not read in this mode, even when it names another date.
        EXPECT_EQ(
            common::LeeFechaHotelDBF(QStringLiteral("C:\\NOEXISTE\\"), QStringLiteral("PARAM")),
            caso.esperada);
    }
    EXPECT_TRUE(g_mensajes.isEmpty()) << g_mensajes.join(u'\n').toStdString();
}

TEST_P(FechaHotelTabla, ADatabaseErrorIsReportedAndGivesToday)
{
    // With the table gone the query itself fails, unlike an empty table, which gives today without
    // a message. Only the start and end of the box are compared, which leaves the engine free to
    // word its own error.
    sql(QStringLiteral("DROP TABLE Pms_Hotels;"));
    EXPECT_EQ(common::LeeFechaHotelDBF(QString(), QString()), kHoy);
    ASSERT_EQ(g_mensajes.size(), 1);
    EXPECT_TRUE(g_mensajes[0].startsWith(QStringLiteral("Error|Ha ocurrido el error: ")));
    EXPECT_TRUE(
        g_mensajes[0].endsWith(QStringLiteral("\n al intentar consultar la fecha del hotel...")));
}

// GoogleTest runs TEST_P tests only for the parameters instantiated here.
KUZ_INSTANTIATE_DB_TEST(FechaHotelTabla);

// Points the service address at a local HTTP server, which gives the prepared reply and keeps the
// requests for inspection.
class FechaHotelNube : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Clock::set(QDateTime(kHoy, QTime(10, 0)));
        Param.lURLServidorPMS = m_servidor.url() + QStringLiteral("/pms");
        Param.lUserNameAuth = QStringLiteral("kuz");
        // The colon inside the password is legal: Basic authentication splits the pair at the
        // first colon, so only a user name must not contain one.
        Param.lpasswordAuth = QStringLiteral("s3cr:eto");
        Param.lTest = QStringLiteral("0");
        lCodigoCadena = QStringLiteral("1");
        lCodigoHotel = QStringLiteral("3");
        DesvioPMS = false;
        CodHotelDesvioPMS.clear();
        recogeMensajes();
    }
    // Clears the diverted hotel's code so that it does not stay set for tests of other fixtures.
    void TearDown() override { CodHotelDesvioPMS.clear(); }

    test::HttpTestServer m_servidor;
};

TEST_F(FechaHotelNube, AsksTheServiceWithBasicAuthenticationAndReadsTheDate)
{
    m_servidor.reply(test::HttpTestServer::answer(200, R"({"businessDate": "2026-12-14"})"));

    EXPECT_EQ(common::LeeFechaHotelPMSCloud(), QDate(2026, 12, 14));

    const auto peticiones = m_servidor.requests();
    ASSERT_EQ(peticiones.size(), 1);
    EXPECT_EQ(peticiones[0].method, QByteArray("GET"));
    // The path is made of the "/pms" of the configured address, the chain code 1 and the hotel
    // code 3.
    EXPECT_EQ(peticiones[0].target, QByteArray("/pms/1/property/3/businessDate"));
    EXPECT_EQ(
        peticiones[0].header("Authorization"), "Basic " + QByteArray("kuz:s3cr:eto").toBase64());
    EXPECT_EQ(peticiones[0].header("Content-Type"), QByteArray("application/json"));
    EXPECT_TRUE(peticiones[0].body.isEmpty());
    EXPECT_TRUE(g_mensajes.isEmpty());
}

// While DesvioPMS is set, CodHotelDesvioPMS takes the place of lCodigoHotel, so 7 is asked for
// instead of 3 and the chain stays 1. The reply also carries a time, which is dropped from the
// date.
TEST_F(FechaHotelNube, ADivertedChargeAsksForTheOtherHotel)
{
    DesvioPMS = true;
    CodHotelDesvioPMS = QStringLiteral("7");
    m_servidor.reply(
        test::HttpTestServer::answer(200, R"({"businessDate":"2026-12-15T00:00:00"})"));

    EXPECT_EQ(common::LeeFechaHotelPMSCloud(), QDate(2026, 12, 15));
    ASSERT_EQ(m_servidor.requests().size(), 1);
    EXPECT_EQ(m_servidor.requests()[0].target, QByteArray("/pms/1/property/7/businessDate"));
}

TEST_F(FechaHotelNube, AnythingButADateGivesTodaySilently)
{
    using S = test::HttpTestServer;
    struct Caso
    {
        const char *nombre;
        S::Reply respuesta;
    };
    // The number 20261214 looks like a date but is not a JSON string, so it is refused like the
    // rest.
    const Caso casos[] = {
        { "null date", S::answer(200, R"({"businessDate": null})") },
        { "member missing", S::answer(200, R"({"fecha": "2026-12-14"})") },
        { "not JSON", S::answer(200, "<html>mantenimiento</html>", "text/html") },
        { "not a date", S::answer(200, R"({"businessDate": "mañana"})") },
        { "a number", S::answer(200, R"({"businessDate": 20261214})") },
        { "empty body", S::answer(200, "") },
        { "401", S::answer(401, R"({"error":"unauthorized"})") },
        { "500", S::answer(500, "fallo") },
        { "no answer", S::closeWithoutAnswer() },
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        m_servidor.reply(caso.respuesta);
        EXPECT_EQ(common::LeeFechaHotelPMSCloud(), kHoy);
    }
    // Nothing listens on this port, so the connection itself fails, whereas "no answer" above
    // accepts it and then closes.
    Param.lURLServidorPMS = QStringLiteral("http://127.0.0.1:%1/pms").arg(S::closedPort());
    EXPECT_EQ(common::LeeFechaHotelPMSCloud(), kHoy);
    EXPECT_TRUE(g_mensajes.isEmpty()) << g_mensajes.join(u'\n').toStdString();
}

TEST_F(FechaHotelNube, TheTestSwitchShowsTheAddressTheStatusAndTheError)
{
    Param.lTest = QStringLiteral("1");
    const QString direccion = m_servidor.url() + QStringLiteral("/pms/1/property/3/businessDate");
    struct Caso
    {
        const char *nombre;
        test::HttpTestServer::Reply respuesta;
        // The expected start of each box, in the order shown: address, status and, for an
        // unreadable reply, the error.
        QStringList mensajes;
        QDate esperada;
    };
    const Caso casos[] = {
        { "a date", test::HttpTestServer::answer(200, R"({"businessDate":"2026-12-14"})"),
            { direccion, QStringLiteral("200") }, QDate(2026, 12, 14) },
        { "401", test::HttpTestServer::answer(401), { direccion, QStringLiteral("401") }, kHoy },
        { "not JSON", test::HttpTestServer::answer(200, "<html>mantenimiento</html>", "text/html"),
            { direccion, QStringLiteral("200"),
                QStringLiteral("-1 - La respuesta no es un JSON válido") },
            kHoy },
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        m_servidor.reply(caso.respuesta);
        g_mensajes.clear();
        EXPECT_EQ(common::LeeFechaHotelPMSCloud(), caso.esperada);
        // Each box begins with the expected text (the error box goes on with the details).
        QStringList textos;
        // section() drops the title and keeps all that follows the first bar. value(i) is empty
        // past the end of the expected list, so an extra box adds an empty string and the
        // comparison fails: a third box in the 401 case would give three texts against two.
        for (int i = 0; i < g_mensajes.size(); ++i)
            textos << g_mensajes[i].section(u'|', 1).left(caso.mensajes.value(i).size());
        EXPECT_EQ(textos, caso.mensajes);
    }
    // Without an answer the third box names the failure.
    m_servidor.reply(test::HttpTestServer::closeWithoutAnswer());
    g_mensajes.clear();
    EXPECT_EQ(common::LeeFechaHotelPMSCloud(), kHoy);
    // There is no status to show without an answer, so the failure comes right after the address.
    ASSERT_EQ(g_mensajes.size(), 2);
    EXPECT_TRUE(g_mensajes[1].section(u'|', 1).contains(
        QStringLiteral("El servidor ha cortado la comunicación")))
        << g_mensajes[1].toStdString();
}

} // namespace
