// The work table of the history window: which closed lines a fill keeps, that a refill
// replaces them, and that each connection has its own.
#include "documents/SeleccionAnalisis.h"
#include "documents/TablaPP.h"
#include "support/DbFixture.h"
#include "support/HistoriaVentas.h"

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::documents;

namespace tabla_pp_tests {

class TablaPPTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        test::HistoriaVentas h(db());
        h.departamento(1, QStringLiteral("Restaurante"), QStringLiteral("1.10"))
            .departamento(2, QStringLiteral("Bar"), QStringLiteral("1.10"))
            .familia(1, QStringLiteral("Cafés"))
            .producto(1, 1, QStringLiteral("Café"));
        // Month end in Madrid: the last line's calendar date is the next day's.
        linea(h, 1, 1, QDate(2026, 2, 28));
        linea(h, 2, 2, QDate(2026, 2, 28));
        linea(h, 1, 3, QDate(2026, 3, 1));
        linea(h, 2, 4, QDate(2026, 3, 1), QDate(2026, 3, 2));
    }

    static void linea(
        test::HistoriaVentas &h, int dpto, int tiquet, QDate fechaHotel, QDate fecha = {})
    {
        test::LineaVenta l;
        l.departamento = dpto;
        l.familia = 1;
        l.codigo = 1;
        l.nTiquet = tiquet;
        l.fechaHotel = fechaHotel;
        l.fecha = fecha.isValid() ? fecha : fechaHotel;
        l.pagos = { { 1, QStringLiteral("1.00") } };
        h.cerrada(l);
    }

    QStringList tiquets(platform::Db &conexion)
    {
        auto q = conexion.query(QStringLiteral("SELECT N_Tiquet FROM PP ORDER BY N_Tiquet"));
        EXPECT_TRUE(q.ok()) << q.error().toStdString();
        QStringList r;
        for (const auto &f : q.valueOr({}))
            r << f.value(0).toString();
        return r;
    }

    static SeleccionAnalisis sel(QDate desde, QDate hasta, const char *dpto = "")
    {
        SeleccionAnalisis s;
        s.cFecha = desde;
        s.cFechaFin = hasta;
        s.cCodDpto = QString::fromLatin1(dpto);
        return s;
    }
};

TEST_P(TablaPPTest, KeepsTheLinesOfTheHotelDatesAndDepartment)
{
    const QDate feb28(2026, 2, 28), mar1(2026, 3, 1), mar2(2026, 3, 2);
    struct Caso
    {
        SeleccionAnalisis sel;
        QStringList tiquets;
    } casos[] = {
        { sel(feb28, mar1), { "1", "2", "3", "4" } }, { sel(feb28, mar1, "2"), { "2", "4" } },
        { sel(mar1, mar1, "1"), { "3" } },
        // The hotel date counts, not the calendar date of a line past midnight.
        { sel(mar2, mar2), {} }, { sel(mar1, feb28), {} }, // start after end: nothing, and no error
        { sel(feb28, mar1, "x"), {} }, // a code that is no number matches no department
    };
    ASSERT_TRUE(creaPP(db()).ok());
    for (const auto &c : casos) {
        SCOPED_TRACE(c.sel.cCodDpto.toStdString() + " " + c.sel.cFecha.toString().toStdString());
        // The kind and the check boxes never restrict the table.
        for (const char *tipo : { "Tickets", "Albaranes", "Invitaciones" }) {
            SeleccionAnalisis s = c.sel;
            s.CmbTipo = QString::fromLatin1(tipo);
            s.cAlbaran = true;
            const auto st = llenaPP(db(), s);
            ASSERT_TRUE(st.ok()) << st.error().toStdString();
            EXPECT_EQ(tiquets(db()), c.tiquets);
        }
    }
}

TEST_P(TablaPPTest, EachConnectionHasItsOwnTable)
{
    auto otra = secondConnection();
    ASSERT_TRUE(creaPP(db()).ok());
    ASSERT_TRUE(creaPP(*otra).ok());
    ASSERT_TRUE(llenaPP(db(), sel(QDate(2026, 2, 28), QDate(2026, 3, 1), "1")).ok());
    ASSERT_TRUE(llenaPP(*otra, sel(QDate(2026, 2, 28), QDate(2026, 3, 1), "2")).ok());
    EXPECT_EQ(tiquets(db()), (QStringList { "1", "3" }));
    EXPECT_EQ(tiquets(*otra), (QStringList { "2", "4" }));
    // A second make of the same table is no error.
    EXPECT_TRUE(creaPP(db()).ok());
    ASSERT_TRUE(vaciaPP(db()).ok());
    EXPECT_TRUE(tiquets(db()).isEmpty());
    EXPECT_EQ(tiquets(*otra), (QStringList { "2", "4" }));
}

TEST(SeleccionAnalisis, OpensOnYesterdayWithEveryDepartment)
{
    const auto s = SeleccionAnalisis::alAbrir(QDate(2026, 3, 1));
    EXPECT_EQ(s.cFecha, QDate(2026, 2, 28));
    EXPECT_EQ(s.cFechaFin, QDate(2026, 2, 28));
    EXPECT_EQ(s.cDpto, QStringLiteral("Todos"));
    EXPECT_EQ(s.CmbTipo, QStringLiteral("Tickets"));
    EXPECT_FALSE(s.departamento().has_value());
    EXPECT_FALSE(s.cDetalle || s.cAlbaran);
    EXPECT_TRUE(s.cImp.isEmpty() && s.RTiquet.isEmpty());
}

KUZ_INSTANTIATE_DB_TEST(TablaPPTest);

} // namespace tabla_pp_tests
