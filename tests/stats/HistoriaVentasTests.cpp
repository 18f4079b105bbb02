// The sales fixtures the sales listings' tests and benchmarks build on, read back through the
// statistics views on both engines.
#include "support/AnoVentas.h"
#include "support/HistoriaVentas.h"

#include "data/lookups/Departamentos.h"
#include "platform/core/Importe.h"
#include "support/DbFixture.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

namespace historia_ventas_tests {

using namespace kuz;
using kuz::platform::Importe;
using kuz::test::AnoVentas;
using kuz::test::HistoriaVentas;
using kuz::test::LineaVenta;

// Reads single values back from the views; both helpers report a failed query and let the test go
// on.
class VentasFixtures : public test::DbTest
{
protected:
    qint64 entero(const QString &sql)
    {
        const auto v = db().scalar(sql);
        EXPECT_TRUE(v.ok()) << v.error().toStdString();
        // ASSERT macros cannot be used in a function that returns a value, so the failure is noted
        // with EXPECT and -1 is handed back, which no COUNT can give.
        return v.ok() ? v->toLongLong() : -1;
    }
    QString texto(const QString &sql, const QVariantList &valores = {})
    {
        const auto v = db().scalar(sql, valores);
        EXPECT_TRUE(v.ok()) << v.error().toStdString();
        // A Null has a text of its own, so the SUM of an empty table cannot pass for zero.
        if (!v.ok() || v->isNull())
            return QStringLiteral("Null");
        // An amount is written with two decimals and a comma, as in "256459,25"; what does not
        // read as an amount, such as an ISO date, comes back as its own text.
        const auto i = Importe::fromVariant(*v);
        return i.ok() ? i->toString(2) : v->toString();
    }
};

// Departments get the VAT figure asked for; a line closed or of the day carries its product,
// family, combined article and payment slots into both views.
TEST_P(VentasFixtures, HistoryLinesReachBothViews)
{
    HistoriaVentas h(db());
    h.departamento(1, QStringLiteral("Restaurante"), QStringLiteral("1.10"))
        .departamento(2, QStringLiteral("Bar"), QStringLiteral("1.21"))
        .departamento(3, QStringLiteral("Tienda"), QStringLiteral("0.10"))
        .departamento(4, QStringLiteral("Exento"), QStringLiteral("0"), QStringLiteral("PTA"))
        .familia(8, QStringLiteral("Ginebras"), 2)
        .familia(5, QStringLiteral("Refrescos"), 1)
        .producto(
            8, 801, QStringLiteral("Ginebra"), 1, QStringLiteral("6.50"), QStringLiteral("1.90"))
        .producto(5, 505, QStringLiteral("Tónica"), 1, QStringLiteral("2.90"))
        .formaPago(1, 1, QStringLiteral("Efectivo"))
        .formaPago(1, 2, QStringLiteral("Tarjeta"));
    // Each figure must come back as it was given: 1.10 is not turned into 0.10, and 0 stays 0.
    for (const auto &[dpto, figura] : { std::pair { 1, 1.10 }, std::pair { 2, 1.21 },
             std::pair { 3, 0.10 }, std::pair { 4, 0.0 } }) {
        SCOPED_TRACE(dpto);
        const auto f = data::DevuelveIva(dpto, false);
        ASSERT_TRUE(f.ok()) << f.error().toStdString();
        EXPECT_DOUBLE_EQ(*f, figura);
    }
    LineaVenta gin;
    gin.familia = 8;
    gin.codigo = 801;
    gin.unidades = 2;
    // The price of one unit with the combined article already in it: 6.50 for the gin and 1.10 for
    // the tonic make 7.60. Two units come to 15.20, which is also what the two payments add up to.
    gin.importe = QStringLiteral("7.60");
    gin.tarifa = QStringLiteral("M");
    gin.hora = QTime(23, 59, 59);
    gin.catCombinado = 5;
    gin.codCombinado = 505;
    gin.descCombinado = QStringLiteral("Tónica");
    gin.importeCombinado = QStringLiteral("1.10");
    gin.pagos = { { 1, QStringLiteral("10.00") }, { 2, QStringLiteral("5.20") } };
    gin.tipoCargo = QStringLiteral("I");
    gin.nom0 = QStringLiteral("Dirección");
    gin.cliente = 7;
    // The same line goes in twice, once closed and once of the day, so both views can be held to
    // the same figures.
    h.cerrada(gin).delDia(gin);
    for (const char *vista : { "Base_Esta", "Base_Esta_Dia" }) {
        SCOPED_TRACE(vista);
        const auto f = db().query(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(vista)));
        ASSERT_TRUE(f.ok()) << f.error().toStdString();
        // One row, not two: neither view shows the other's line, and looking up article and family
        // does not multiply it. Reading at(0) below depends on this too.
        ASSERT_EQ(f->size(), 1u);
        const QSqlRecord &r = f->at(0);
        EXPECT_EQ(r.value(QStringLiteral("Descripcion")).toString(), QStringLiteral("Ginebra"));
        EXPECT_EQ(r.value(QStringLiteral("Familia")).toString(), QStringLiteral("Ginebras"));
        EXPECT_EQ(r.value(QStringLiteral("Orden")).toInt(), 2);
        EXPECT_EQ(Importe::fromVariant(r.value(QStringLiteral("PrecioCoste")))->toString(2),
            QStringLiteral("1,90"));
        EXPECT_EQ(Importe::fromVariant(r.value(QStringLiteral("MiTotal")))->toString(2),
            QStringLiteral("15,20"));
        EXPECT_EQ(Importe::fromVariant(r.value(QStringLiteral("MiPrecio1")))->toString(2),
            QStringLiteral("7,60"));
        EXPECT_EQ(r.value(QStringLiteral("DescCombinado")).toString(), QStringLiteral("Tónica"));
        EXPECT_EQ(Importe::fromVariant(r.value(QStringLiteral("ImporteCombinado")))->toString(2),
            QStringLiteral("1,10"));
        // Slots count from 0, so Fp1 and Imp1 are the second payment, method 2 with 5.20. With two
        // payments given, slot 2 has no method.
        EXPECT_EQ(r.value(QStringLiteral("Fp1")).toInt(), 2);
        EXPECT_EQ(Importe::fromVariant(r.value(QStringLiteral("Imp1")))->toString(2),
            QStringLiteral("5,20"));
        EXPECT_TRUE(r.value(QStringLiteral("Fp2")).isNull());
        EXPECT_EQ(r.value(QStringLiteral("TipoCargo")).toString(), QStringLiteral("I"));
        EXPECT_EQ(r.value(QStringLiteral("Nom0")).toString(), QStringLiteral("Dirección"));
        EXPECT_EQ(r.value(QStringLiteral("Fk_IdCliente")).toInt(), 7);
        EXPECT_EQ(platform::Db::toTime(r.value(QStringLiteral("Hora"))), QTime(23, 59, 59));
    }
}

// A small benchmark year: every line, department and article there, the shares the year
// promises, each ticket paid what its lines come to, and the same figures on both engines.
TEST_P(VentasFixtures, TheBenchmarkYearHoldsWhatItPromises)
{
    // PostgreSQL folds an unquoted name to lower case and SQLite keeps it as written, so one
    // catalogue is asked for "tiraz" and the other for "TiraZ".
    const QString indices = isPostgres()
        ? QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE schemaname = current_schema() AND "
                         "tablename = 'tiraz'")
        : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = "
                         "'TiraZ'");
    const qint64 antes = entero(indices);
    const AnoVentas ano(8000);
    const auto st = ano.llena(db());
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    // Without this floor a table with no indices would pass the next check with 0 on both sides.
    EXPECT_GE(antes, 4);
    EXPECT_EQ(entero(indices), antes); // dropped for the fill, built again
    // The condition goes into the statement as it stands, so it has to be valid on both engines;
    // "1 = 1" counts all the lines.
    const auto cuenta = [&](const char *donde) {
        return entero(
            QStringLiteral("SELECT COUNT(*) FROM Base_Esta WHERE %1").arg(QLatin1String(donde)));
    };
    EXPECT_EQ(cuenta("1 = 1"), 8000);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(DISTINCT Departamento) FROM Base_Esta")), 4);
    // An article is the pair of category and code. SQLite's COUNT(DISTINCT) takes a single column,
    // hence the subquery.
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT categoria, codigo FROM "
                                    "Base_Esta WHERE Familia IS NOT NULL) x")),
        2000);
    // From here on the counts are shares of the 8000 lines: 400 is 5 %, 800 is 10 %, 240 is 3 %,
    // 1600 is 20 % and 80 is 1 %. Another size for the year means working them out again.
    EXPECT_EQ(cuenta("CatCombinado = 20 AND DescCombinado IS NOT NULL"), 400);
    EXPECT_EQ(cuenta("Tarifa = 'M'"), 800);
    EXPECT_EQ(cuenta("Tarifa = 'T'"), 800);
    EXPECT_EQ(cuenta("TipoCargo = 'I' AND TicketInvitacion = 1 AND Nom0 <> ''"), 400);
    EXPECT_EQ(cuenta("AllInc = 1 AND Hab0 <> ''"), 240);
    EXPECT_EQ(cuenta("Fk_IdCliente IS NOT NULL"), 1600);
    EXPECT_EQ(cuenta("Tips > 0"), 800);
    EXPECT_EQ(cuenta("Moneda = 'PTA'"), 80);
    EXPECT_EQ(cuenta("Fp4 IS NOT NULL"), 1200);
    EXPECT_EQ(cuenta("PrecioCoste IS NULL"), 160);
    EXPECT_EQ(texto(QStringLiteral("SELECT MIN(FechaHotel) FROM Base_Esta")),
        AnoVentas::primerDia().toString(Qt::ISODate));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(DISTINCT FechaHotel) FROM Base_Esta")), 365);

    // Each ticket's slots with VAT add up to its lines less its discount.
    const auto tickets = db().query(QStringLiteral(
        "SELECT Departamento, N_Tiquet, SUM(MiTotal), MAX(Dto), MAX(Imp0Iva) + MAX(Imp1Iva) + "
        "MAX(Imp2Iva) + MAX(Imp3Iva) + MAX(Imp4Iva) FROM Base_Esta WHERE Departamento < 4 "
        "GROUP BY Departamento, N_Tiquet"));
    // The lines are summed, but the discount and the slots are taken with MAX: they are repeated
    // on the lines of a ticket, and a sum would count a payment once per line.
    ASSERT_TRUE(tickets.ok()) << tickets.error().toStdString();
    EXPECT_EQ(tickets->size(), 1500u);
    for (const QSqlRecord &t : *tickets) {
        const Importe lineas = *Importe::fromVariant(t.value(2));
        // Dto is a percentage: lines of 20.00 with a Dto of 10 must be paid 20.00 x 0.90 = 18.00.
        // The comparison is exact, so the fixture's rounding has to agree with this one to the
        // cent.
        EXPECT_EQ(*Importe::fromVariant(t.value(4)),
            lineas.multiplica((100 - t.value(3).toDouble()) / 100, 2))
            << t.value(0).toInt() << "/" << t.value(1).toInt();
    }
    // The same year on either engine.
    EXPECT_EQ(
        texto(QStringLiteral("SELECT SUM(MiTotal) FROM Base_Esta")), QStringLiteral("256459,25"));
    // Here the slots are summed line by line, so a ticket's payments count as often as it has
    // lines. The result is a fixed figure to hold both engines to, not the year's takings.
    EXPECT_EQ(texto(QStringLiteral("SELECT SUM(Imp0) + SUM(Imp1) + SUM(Imp4) FROM Base_Esta")),
        QStringLiteral("583797,52"));
}

KUZ_INSTANTIATE_DB_TEST(VentasFixtures);

} // namespace historia_ventas_tests
