// The register's view of closed documents: one row per document of a department, with its
// first line's values, its amount, that amount less its discount net of VAT and with VAT.
#include "platform/core/Importe.h"
#include "support/DbFixture.h"
#include "support/HistoriaVentas.h"

#include <gtest/gtest.h>

using namespace kuz;
using platform::Importe;

namespace list_fac_tests {

class ListFacTest : public test::DbTest
{
};

TEST_P(ListFacTest, OneRowPerDocumentWithItsAmounts)
{
    test::HistoriaVentas h(db());
    h.departamento(1, QStringLiteral("Restaurante"), QStringLiteral("1.10"))
        .departamento(2, QStringLiteral("Bar"), QStringLiteral("0.10"))
        .familia(1, QStringLiteral("Cafés"))
        .producto(1, 1, QStringLiteral("Café"));
    const auto linea = [&](int dpto, int tiquet, int albaran, const char *unidades,
                           const char *importe, double dto, const char *tips, int pax) {
        test::LineaVenta l;
        l.departamento = dpto;
        l.familia = 1;
        l.codigo = 1;
        l.nTiquet = tiquet;
        l.albaran = albaran;
        l.unidades = QString::fromLatin1(unidades).toDouble();
        l.importe = QString::fromLatin1(importe);
        l.dto = dto;
        l.tips = QString::fromLatin1(tips);
        l.comensales = pax;
        l.fechaHotel = QDate(2026, 3, 31);
        l.fecha = QDate(2026, 4, 1); // past midnight: the business date counts
        l.habitacion = QStringLiteral("101");
        l.pagos = { { 1, QStringLiteral("1.00") } };
        l.pagosIva = { QStringLiteral("1.10") };
        if (tiquet == 8) {
            l.pagos << std::make_pair(2, QStringLiteral("2.00"));
            l.pagosIva = { QStringLiteral("22.00"), QStringLiteral("2.00") };
        }
        h.cerrada(l);
    };
    // Ticket 7 of both departments, 10 % off in the restaurant; a delivery note of 100.
    linea(1, 7, 0, "2", "10.00", 10, "2.00", 3);
    linea(1, 7, 0, "1", "5.00", 10, "2.00", 3);
    linea(2, 7, 0, "1", "0.10", 0, "", 1);
    linea(2, 7, 0, "1", "0.20", 0, "", 1);
    linea(1, 0, 3, "1", "100.00", 0, "", 2);
    // Ticket 8 paid 22,00 and its tips in a slot of their own: what it was charged is the 22,00.
    linea(1, 8, 0, "1", "22.00", 0, "2.00", 2);
    sql(QStringLiteral("UPDATE TiraZ SET FpTips = 1 WHERE N_Tiquet = 8"));

    auto q = db().query(QStringLiteral(
        "SELECT Departamento, FechaHotel, N_Tiquet, Albaran, Comensales, Dto, Tips, Habitacion, "
        "Fp0, Imp0Iva, \"Base Imp\", \"Total Fra\", TotalFraIva, Descripcion, Cobrado FROM ListFac "
        "ORDER BY Departamento, N_Tiquet, Albaran"));
    ASSERT_TRUE(q.ok()) << q.error().toStdString();
    QStringList filas;
    for (const QSqlRecord &r : *q) {
        QStringList v;
        for (int i = 0; i < r.count(); ++i) {
            const QVariant x = r.value(i);
            if (i == 1)
                v << platform::Db::toDate(x).toString(Qt::ISODate);
            else if ((i >= 9 && i <= 12) || i == 14)
                v << Importe::fromVariant(x)->toString(2);
            else if (i == 5 || i == 6)
                v << (x.isNull() ? QStringLiteral("Null") : QString::number(x.toDouble()));
            else
                v << x.toString();
        }
        filas << v.join(u'|');
    }
    EXPECT_EQ(filas,
        (QStringList {
            "1|2026-03-31|0|3|2|0|Null|101|1|1,10|100,00|90,91|100,00|Restaurante|1,10",
            "1|2026-03-31|7|0|3|10|2|101|1|1,10|25,00|20,45|22,50|Restaurante|1,10",
            "1|2026-03-31|8|0|2|0|2|101|1|22,00|22,00|20,00|22,00|Restaurante|22,00",
            "2|2026-03-31|7|0|1|0|Null|101|1|1,10|0,30|0,30|0,33|Bar|1,10",
        }));
}

KUZ_INSTANTIATE_DB_TEST(ListFacTest);

} // namespace list_fac_tests
