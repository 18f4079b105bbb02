// The handheld close on the site of its benchmark (a terminal with no hotel channel of its own,
// two cash slots posted under "EFE"): each slot of each table waits in the posting log's queue,
// the tables close, and no box opens (none is scripted here, so one would fail the test).
#include "charging/cierre/CierreMesaCobro.h"
#include "hotel/EnlaceHotel.h"
#include "platform/core/Clock.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/SitioCobroHandheld.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

using namespace kuz;
using kuz::test::t;
using platform::Importe;

namespace {

const QDate kDia(2024, 11, 4);

class SitioCobroHandheld : public test::DbTest
{
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_param = terminal::Param;
        m_frontSQL = terminal::lActivaConexionFrontSQL;
        platform::Clock::set(QDateTime(kDia, QTime(21, 40, 5)));
        ASSERT_TRUE(test::llenaSitioCobroHandheld(db(), { 1 }, 3, 20, kDia));
        test::parametrosSitioCobroHandheld();
        hotel::ReiniciaEnlaceHotel();
        platform::Modal::script({});
    }
    void TearDown() override
    {
        hotel::ReiniciaEnlaceHotel();
        platform::Clock::reset();
        terminal::Param = m_param;
        terminal::lActivaConexionFrontSQL = m_frontSQL;
        test::DbTest::TearDown();
    }

private:
    terminal::TerminalParams m_param;
    bool m_frontSQL = false;
};

TEST_P(SitioCobroHandheld, EachSlotOfEachTableWaitsInThePostingQueue)
{
    const Importe total = test::totalMesaCobroHandheld();
    ASSERT_EQ(t(total.toString(2)), "467,30");
    const int desde = test::siguienteTiquet(db(), 1);
    QStringList avisos;
    const charging::AvisoHandheld anota
        = [&avisos](const QString &m, const QString &titulo) { avisos << titulo + u':' + m; };
    for (const char *mesa : { "1", "2", "3" }) {
        SCOPED_TRACE(mesa);
        int comensales = 2;
        Importe cobrado = total;
        Importe dto;
        EXPECT_TRUE(charging::CierraMesaHandheld(1, 1, QString::fromLatin1(mesa), comensales,
            cobrado, dto, test::pagosMesaCobroHandheld(), {}, anota))
            << t(avisos.join(u'\n'));
    }
    EXPECT_TRUE(avisos.isEmpty()) << t(avisos.join(u'\n'));

    // Two queued rows a ticket under the cash code: the slots of 155,77 (a third of the table)
    // and 311,53, net of the department's 10 % VAT.
    const auto filas = db().query(
        QStringLiteral("SELECT Ticket, Hab, Precio, ProcesarSQL, COALESCE(Procesado, 0) FROM "
                       "OperacionesCargosFront WHERE Dpto = 1 ORDER BY Ticket, ID"));
    ASSERT_TRUE(filas.ok()) << t(filas.error());
    QStringList vistas, esperadas;
    for (const QSqlRecord &f : *filas)
        vistas << QStringLiteral("%1|%2|%3|%4|%5")
                      .arg(f.value(0).toInt())
                      .arg(f.value(1).toString().trimmed(),
                          Importe::fromVariant(f.value(2)).valueOr(Importe()).toString(2))
                      .arg(f.value(3).toInt())
                      .arg(f.value(4).toInt());
    for (int ticket = desde; ticket < desde + 3; ++ticket)
        for (const char *neto : { "141,61", "283,21" })
            esperadas << QStringLiteral("%1|EFE|%2|1|0").arg(ticket).arg(QLatin1String(neto));
    EXPECT_EQ(t(vistas.join(u'\n')), t(esperadas.join(u'\n')));

    const auto cerradas = db().scalar(
        QStringLiteral("SELECT COUNT(*) FROM Tira WHERE Departamento = 1 AND N_Tiquet >= ?"),
        { desde });
    ASSERT_TRUE(cerradas.ok());
    EXPECT_EQ(cerradas->toInt(), 3 * 20);
    const auto abiertas
        = db().scalar(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Departamento = 1"));
    ASSERT_TRUE(abiertas.ok());
    EXPECT_EQ(abiertas->toInt(), 0);
}

} // namespace

KUZ_INSTANTIATE_DB_TEST(SitioCobroHandheld);
