/*
 * Brings up the demo data with the SQL link on and fixed dates, and offers the helpers that read
 * back what a posting left. A test builds a charge with cargo(), posts it, then checks the log
 * through filas() or cuenta() and the recorded call through esperaArgs(). TearDown() restores the
 * saved Param and resets the link globals and the clock for the next test.
 */
#include "HotelFixture.h"

#include "platform/core/Clock.h"
#include "terminal/Globals.h"

#include <QJsonValue>
#include <QSqlRecord>

#include <gtest/gtest.h>

namespace kuz::test {

using platform::Clock;
using platform::Importe;

void HotelSqlTest::SetUp()
{
    DbTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    m_param = terminal::Param;
    loadDemo();
    terminal::lCodigoHotel = QStringLiteral("1");
    terminal::cMonedaDpto = QStringLiteral("EUR");
    terminal::lActivaConexionFrontSQL = true;
    terminal::DesvioPMS = false;
    terminal::DesvioServerPMS = false;
    terminal::CodHotelDesvioPMS.clear();
    // The clock is past midnight on the 15th while the hotel still answers the 14th, so a mix-up
    // of clock date and business date shows in the results.
    Clock::set(QDateTime(QDate(2026, 3, 15), QTime(1, 30)));
    hotel::ReiniciaEnlaceHotel();
    if (isPostgres()) {
        platform::Status st = InstalaHotelSql(db());
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        st = GuionFechaHotel(db(), QDate(2026, 3, 14));
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        st = GuionFolio(db(), 500);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
    }
}

void HotelSqlTest::TearDown()
{
    terminal::Param = m_param;
    terminal::lActivaConexionFrontSQL = false;
    terminal::DesvioPMS = false;
    terminal::DesvioServerPMS = false;
    terminal::CodHotelDesvioPMS.clear();
    Clock::reset();
    hotel::ReiniciaEnlaceHotel();
    DbTest::TearDown();
}

hotel::CargoFront HotelSqlTest::cargo(const char *importe, const char *comida, const char *bebida,
    const char *otros, const char *tips)
{
    return CargoHabitacion807(importe, comida, bebida, otros, tips);
}

QStringList HotelSqlTest::filas()
{
    QStringList out;
    auto r = db().query(QStringLiteral(
        "SELECT Dpto, Hab, Precio, Comida, Bebida, Otros, Tips, Codigohot, CodFolio, "
        "Id_Folio_Item, Concepto, Cantidad FROM OperacionesCargosFront ORDER BY ID"));
    EXPECT_TRUE(r.ok()) << r.error().toStdString();
    if (!r.ok())
        return out;
    for (const QSqlRecord &f : *r) {
        QStringList c;
        for (int i = 0; i < f.count(); ++i) {
            // The positions follow the SELECT: 2 to 6 are the amounts and 11 is Cantidad. Importe
            // gives them one text form, and a value it can't read turns into Importe::max(), which
            // stands out in a comparison.
            const bool importe = (i >= 2 && i <= 6) || i == 11;
            c << (importe ? Importe::fromVariant(f.value(i)).valueOr(Importe::max()).toString()
                          : f.value(i).toString());
        }
        out << c.join(u'|');
    }
    return out;
}

int HotelSqlTest::cuenta(const QString &sql, const QVariantList &v)
{
    auto r = db().scalar(sql, v);
    EXPECT_TRUE(r.ok()) << r.error().toStdString();
    return r.ok() ? r->toInt() : -1;
}

void esperaArgs(const QJsonObject &args, std::initializer_list<Esperado> esperado)
{
    for (const auto &[nombre, valor] : esperado) {
        SCOPED_TRACE(nombre);
        const QJsonValue v = args.value(QString::fromLatin1(nombre));
        ASSERT_FALSE(v.isUndefined());
        // The type of the expected value picks the comparison: 12.5 is compared as a number, "EUR"
        // as text. Arguments that aren't listed go unchecked, and a missing one ends the function
        // at the assertion above.
        switch (valor.typeId()) {
        case QMetaType::Bool:
            EXPECT_EQ(v.toBool(), valor.toBool());
            break;
        case QMetaType::Int:
        case QMetaType::Double:
            EXPECT_NEAR(v.toDouble(), valor.toDouble(), 1e-9);
            break;
        default:
            EXPECT_EQ(v.toString().toStdString(), valor.toString().toStdString());
        }
    }
}

} // namespace kuz::test
