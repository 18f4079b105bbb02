// The payment-method diversion to another hotel, the hotel's business date and the folio of a
// concept, through the program's own link.
#include "HotelFixture.h"

#include "charging/cierre/ApuntesFront.h"
#include "hotel/CanalSQL.h"
#include "hotel/DesvioPMS.h"
#include "platform/core/Clock.h"
#include "terminal/Configuracion.h"
#include "terminal/Globals.h"

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using platform::Savepoint;
using platform::Transaction;

namespace desvio_fecha_tests {

class DesvioFecha : public test::HotelSqlTest
{
protected:
    void SetUp() override
    {
        HotelSqlTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Method 10 diverts by the hotel database to hotel 7 on another server, 11 to hotel 8
        // here (its code Null), 12 to other front-office files (one path Null), 13 both ways.
        sql(QStringLiteral(
            "UPDATE Configuracion SET cFrontInput = 'c:\\front\\lobhabit.dbf', "
            "cFrontOutput = 'c:\\front\\cargos.dbf', cFrontPara = 'c:\\front\\para.dbf', "
            "ActivaConexionFrontSQL = 0;"
            "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo, "
            "DesvioPMSSQL, DesvioServerPMS, DesvioRuta, CodHotelDesvioPMS, cRutaInput, "
            "cRutaOutput, cRutaPara) VALUES "
            "(1, 10, 'Hotel 7', 2, 1, 1, 0, '7', NULL, NULL, NULL), "
            "(1, 11, 'Hotel 8', 2, 1, NULL, NULL, NULL, NULL, NULL, NULL), "
            "(1, 12, 'Otro front', 2, 0, 1, 1, '9', 'd:\\h2\\lob.dbf', NULL, 'd:\\h2\\p.dbf'), "
            "(1, 13, 'Ambos', 2, 1, 0, 1, '5', 'e:\\in', 'e:\\out', 'e:\\para')"));
        ASSERT_TRUE(CargaConfiguracion().ok());
    }
};

enum class Enlace { SQL, Cloud, DBase };

} // namespace desvio_fecha_tests

using namespace desvio_fecha_tests;

TEST_P(DesvioFecha, DiversionByLinkAndMethod)
{
    struct Caso
    {
        const char *nombre;
        Enlace enlace;
        int forma;
        bool desvio; // CompruebaDesvioPMS
        bool servidor; // CompruebaDesvioServerPMS, asked afterwards
        const char *hotel; // CodHotelDesvioPMS afterwards
        bool desvioServer; // DesvioServerPMS as the first check left it
        bool frontSQL; // lActivaConexionFrontSQL afterwards
        const char *salida; // cFrontOutput afterwards
    };
    const char *propia = "c:\\front\\cargos.dbf";
    const Caso casos[] = {
        { "SQL link, external hotel", Enlace::SQL, 10, true, true, "7", true, true, propia },
        { "SQL link, hotel code Null", Enlace::SQL, 11, true, false, "0", false, true, propia },
        { "SQL link ignores the paths", Enlace::SQL, 12, false, true, "9", false, true, propia },
        { "cloud link", Enlace::Cloud, 10, true, true, "7", true, false, propia },
        { "cloud link ignores the paths", Enlace::Cloud, 12, false, true, "9", false, false,
            propia },
        { "a plain method", Enlace::SQL, 1, false, false, "", false, true, propia },
        { "a method the department lacks", Enlace::DBase, 77, false, false, "", false, false,
            propia },
        { "dBase link switches to SQL", Enlace::DBase, 10, true, true, "7", true, true, propia },
        { "dBase link, both flags: SQL wins, paths stay", Enlace::DBase, 13, true, false, "5",
            false, true, propia },
        { "dBase link, other files", Enlace::DBase, 12, true, true, "", true, false, "" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_TRUE(CargaConfiguracion().ok());
        CodHotelDesvioPMS.clear();
        terminal::DesvioServerPMS = false;
        lActivaConexionFrontSQL = c.enlace == Enlace::SQL;
        Param.lActivadaConexionPMSCloud = c.enlace == Enlace::Cloud ? 1 : 0;
        auto d = hotel::CompruebaDesvioPMS(1, c.forma);
        ASSERT_TRUE(d.ok()) << d.error().toStdString();
        EXPECT_EQ(*d, c.desvio);
        EXPECT_EQ(terminal::DesvioServerPMS, c.desvioServer);
        auto s = hotel::CompruebaDesvioServerPMS(1, c.forma);
        ASSERT_TRUE(s.ok());
        EXPECT_EQ(*s != 0, c.servidor);
        EXPECT_EQ(CodHotelDesvioPMS.toStdString(), c.hotel);
        EXPECT_EQ(lActivaConexionFrontSQL, c.frontSQL);
        EXPECT_EQ(cFrontOutput.toStdString(), c.salida);
        if (c.forma == 12 && c.enlace == Enlace::DBase) {
            EXPECT_EQ(cFrontInput.toStdString(), "d:\\h2\\lob.dbf");
            EXPECT_EQ(cFrontPara.toStdString(), "d:\\h2\\p.dbf");
        }
    }
    Param.lActivadaConexionPMSCloud = 0;
}

// A plain method after a diverting one puts the configuration row's switch and paths back,
// through CargaConfiguracion as through the close's kept paths; the state stays set otherwise.
TEST_P(DesvioFecha, APlainMethodRestoresTheConfiguration)
{
    ASSERT_TRUE(CargaConfiguracion().ok());
    const charging::RutasFront guardadas = charging::RutasFront::actuales();
    for (int forma : { 10, 12 }) {
        SCOPED_TRACE(forma);
        ASSERT_TRUE(CargaConfiguracion().ok());
        auto d = hotel::CompruebaDesvioPMS(1, forma);
        ASSERT_TRUE(d.ok() && *d);
        charging::AplicaDesvioPMS(true, terminal::DesvioServerPMS, guardadas);
        EXPECT_TRUE(DesvioPMS);
        EXPECT_TRUE(forma == 10 ? lActivaConexionFrontSQL : cFrontOutput.isEmpty());

        auto plain = hotel::CompruebaDesvioPMS(1, 1);
        ASSERT_TRUE(plain.ok() && !*plain);
        charging::AplicaDesvioPMS(false, 0, guardadas);
        EXPECT_FALSE(DesvioPMS);
        EXPECT_FALSE(terminal::DesvioServerPMS);
        EXPECT_FALSE(lActivaConexionFrontSQL);
        EXPECT_EQ(cFrontOutput.toStdString(), "c:\\front\\cargos.dbf");

        ASSERT_TRUE(hotel::CompruebaDesvioPMS(1, forma).ok());
        ASSERT_TRUE(CargaConfiguracion().ok());
        EXPECT_FALSE(lActivaConexionFrontSQL);
        EXPECT_EQ(cFrontInput.toStdString(), "c:\\front\\lobhabit.dbf");
        EXPECT_EQ(cFrontPara.toStdString(), "c:\\front\\para.dbf");
    }
}

// The business date the hotel gives holds past midnight; no date on a Null, a missing
// function or SQLite, and the owner's transaction survives the failure.
TEST_P(DesvioFecha, BusinessDate)
{
    if (!isPostgres()) {
        EXPECT_FALSE(hotel::LeeFechaHotel(lCodigoHotel).isValid());
        EXPECT_EQ(hotel::IdFolioConcepto(
                      db(), QStringLiteral("807"), QStringLiteral("RESM"), hotel::Desvio::actual()),
            0);
        return;
    }
    EXPECT_EQ(platform::Clock::today(), QDate(2026, 3, 15));
    EXPECT_EQ(hotel::LeeFechaHotel(lCodigoHotel), QDate(2026, 3, 14));
    auto ll = test::LlamadasHotel(db(), false);
    ASSERT_FALSE(ll.empty());
    test::esperaArgs(ll.back().args, { { "pCODIGOHOT", "1" } });

    // Under an external diversion the diverted hotel's date, whatever code is given.
    ASSERT_TRUE(test::GuionFechaHotel(db(), QDate(2026, 3, 10), true).ok());
    DesvioPMS = true;
    CodHotelDesvioPMS = QStringLiteral("7");
    EXPECT_EQ(hotel::LeeFechaHotel(QStringLiteral("1")), QDate(2026, 3, 14));
    terminal::DesvioServerPMS = true;
    EXPECT_EQ(hotel::LeeFechaHotel(QStringLiteral("1")), QDate(2026, 3, 10));
    ll = test::LlamadasHotel(db(), false);
    EXPECT_EQ(ll.back().funcion.toStdString(), "fn_get_fecha_hotel_externo");
    test::esperaArgs(ll.back().args, { { "pCODIGOHOT", "7" } });
    EXPECT_EQ(hotel::IdFolioConcepto(
                  db(), QStringLiteral("807"), QStringLiteral("RESM"), hotel::Desvio::actual()),
        500);
    ll = test::LlamadasHotel(db(), false);
    EXPECT_EQ(ll.back().funcion.toStdString(), "fn_get_folio_concepto_externo");
    test::esperaArgs(ll.back().args,
        { { "pCODIGOHOT", "7" }, { "pCERO", "0" }, { "pHABITACION", "807" },
            { "pCONCEPTO", "RESM" } });
    DesvioPMS = false;
    terminal::DesvioServerPMS = false;

    ASSERT_TRUE(test::GuionFechaHotel(db(), {}).ok());
    EXPECT_FALSE(hotel::LeeFechaHotel(lCodigoHotel).isValid());
    ASSERT_TRUE(test::GuionFolio(db(), 0).ok());
    EXPECT_EQ(hotel::IdFolioConcepto(
                  db(), QStringLiteral("807"), QStringLiteral("RESM"), hotel::Desvio::actual()),
        0);

    // Without the hotel's functions, inside a transaction that goes on to commit.
    sql(QStringLiteral("DROP SCHEMA dbo CASCADE"));
    Transaction t(db());
    ASSERT_TRUE(t.active());
    EXPECT_FALSE(hotel::LeeFechaHotel(lCodigoHotel).isValid());
    EXPECT_EQ(hotel::IdFolioConcepto(
                  db(), QStringLiteral("807"), QStringLiteral("RESM"), hotel::Desvio::actual()),
        0);
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Departamentos SET Codigo_FrontTips = 'X' "
                                         "WHERE IdDepartamento = 1"))
                    .ok());
    EXPECT_TRUE(t.commit().ok());
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Departamentos WHERE "
                                    "Codigo_FrontTips = 'X'")),
        1);
}

// The VAT rate on the business date; 0 for a department without a row.
TEST_P(DesvioFecha, VatOnTheBusinessDate)
{
    sql(QStringLiteral("INSERT INTO TiposIva (DEPARTAMENTO, DESDE, IVA0) VALUES "
                       "(1, '2026-03-15', 21)"));
    auto iva = hotel::PorcentajeIvaHotelDpto(1);
    ASSERT_TRUE(iva.ok());
    // The hotel is still on the 14th: the band of the 15th is not in force yet.
    EXPECT_DOUBLE_EQ(*iva, isPostgres() ? 10 : 0);
    auto ninguno = hotel::IvaDptoFechaHotel(99, QDate(2026, 3, 14));
    ASSERT_TRUE(ninguno.ok());
    EXPECT_DOUBLE_EQ(*ninguno, 0);
}

KUZ_INSTANTIATE_DB_TEST(DesvioFecha);
