// "Listado Ventas Comensales/Importes": a workbook row per business day and department with
// its tickets, covers and net amounts, read back from the saved .xlsx; the period is all it
// reads of the selection, and nothing of the connection reaches the file.
#include "platform/core/Clock.h"
#include "stats/ContextoGrabado.h"
#include "stats/CorridaLibro.h"
#include "stats/PartesZip.h"
#include "stats/listado/ListadoExcel.h"
#include "stats/listados/ListadoComensalesImportes.h"
#include "support/DbFixture.h"
#include "support/HistoriaVentas.h"

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::stats;
using kuz::test::LineaVenta;

namespace comensales_importes_tests {

const QString kItem = QStringLiteral("ListadoComensalesImportes");

class ComensalesImportesTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        platform::Clock::set(QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
        historia = std::make_unique<test::HistoriaVentas>(db());
        historia->departamento(1, QStringLiteral("Restaurante"), QStringLiteral("1.10"))
            .departamento(2, QStringLiteral("Bar"), QStringLiteral("0.10"))
            .familia(1, QStringLiteral("Carta"))
            .producto(1, 10, QStringLiteral("Plato"), 0)
            .producto(1, 20, QStringLiteral("Vino"), 1);
    }
    void TearDown() override
    {
        platform::Clock::set({});
        historia.reset();
        DbTest::TearDown();
    }

public:
    // A document of a food line and a drink line (amounts as charged) with its covers.
    void documento(int dpto, int tiquet, QDate dia, const char *comida, const char *bebida,
        int comensales, double dto = 0, int albaran = 0)
    {
        for (const auto &[codigo, importe] : { std::pair { 10, comida }, std::pair { 20, bebida } })
            historia->cerrada({ .departamento = dpto,
                .familia = 1,
                .codigo = codigo,
                .importe = QString::fromLatin1(importe),
                .dto = dto,
                .fecha = dia,
                .nTiquet = tiquet,
                .albaran = albaran,
                .comensales = comensales });
    }

    static SeleccionEstadistica seleccion()
    {
        SeleccionEstadistica sel;
        sel.destino = DestinoListado::deTexto(QStringLiteral("<< Excel >>"));
        // The department boxes play no part.
        sel.dptoIni = sel.dptoFin = QStringLiteral("2");
        sel.fechaIni = QDate(2026, 3, 1);
        sel.fechaFin = QDate(2026, 3, 3);
        return sel;
    }

    std::unique_ptr<test::HistoriaVentas> historia;
};

// Per day and department: the documents, their covers, and the amounts less VAT where the
// prices include it and less the ticket discount, rounded once over the row (three of 1,05 are
// 2,86, not 3 x 0,95); a day without documents has no row.
TEST_P(ComensalesImportesTest, ARowPerDayAndDepartment)
{
    documento(1, 1, QDate(2026, 3, 1), "11.00", "22.00", 2);
    documento(1, 2, QDate(2026, 3, 1), "11.00", "22.00", 3, 10);
    documento(2, 1, QDate(2026, 3, 1), "0.10", "0.20", 1);
    for (int tiquet = 4; tiquet <= 6; ++tiquet)
        documento(1, tiquet, QDate(2026, 3, 2), "1.05", "0.00", 1);
    documento(1, 0, QDate(2026, 3, 3), "5.50", "0.00", 1, 0, 4);
    documento(1, 3, QDate(2026, 2, 28), "11.00", "0.00", 9); // outside the period
    prueba::CorridaLibro r(kItem, seleccion(), &db());
    ASSERT_TRUE(r.ejecutado);
    ASSERT_TRUE(r.libro);
    EXPECT_EQ(r.contexto.titulosLibro,
        QStringList { QStringLiteral("Listado Ventas Comensales/Importes") });
    EXPECT_EQ(r.libro->textoCelda(3, 1), QStringLiteral("Listado Ventas Comensales/Importes"));
    EXPECT_EQ(r.libro->textoCelda(6, 1), QStringLiteral("Fecha Del: 01/03/2026 al: 03/03/2026"));
    EXPECT_EQ(prueba::volcado(*r.libro, 7),
        QStringList({
            "Fecha|Departamento|Tickets|Comensales|Importe|Comida|Bebida",
            "01/03/2026|1 Restaurante|2|5|57.00|19.00|38.00",
            "01/03/2026|2 Bar|1|1|0.30|0.10|0.20",
            "02/03/2026|1 Restaurante|3|3|2.86|2.86|0.00",
            "03/03/2026|1 Restaurante|1|1|5.00|5.00|0.00",
        }));
    r.guardadoIgual();
    // No connection setting of any kind goes into the file.
    const QStringList args = r.falsos.argumentos(QStringLiteral("xdg-open"));
    ASSERT_EQ(args.size(), 1);
    const platform::ConnectionSettings &s = db().settings();
    for (const auto &[nombre, parte] : prueba::partesZip(args.front())) {
        SCOPED_TRACE(nombre.toStdString());
        EXPECT_FALSE(parte.contains("Password"));
        EXPECT_FALSE(parte.contains("Provider"));
        for (const QString &secreto : { s.password, s.database, s.user })
            if (secreto.size() > 3) {
                EXPECT_FALSE(parte.contains(secreto.toUtf8()));
            }
    }
}

// Nothing in the period: the notice, no workbook; an end before the start: a Spanish reason.
TEST_P(ComensalesImportesTest, EmptyAndRefusedPeriods)
{
    documento(1, 1, QDate(2026, 3, 10), "11.00", "0.00", 1);
    prueba::ContextoGrabado c(seleccion(), &db());
    EXPECT_TRUE(ListadoComensalesImportes(c.seleccion(), c).ok());
    EXPECT_EQ(c.dialogos,
        QStringList { QStringLiteral("Aviso: No existen datos que cumplan esa condición...") });
    EXPECT_TRUE(c.titulosLibro.isEmpty());
    SeleccionEstadistica al_reves = seleccion();
    al_reves.fechaIni = QDate(2026, 3, 20);
    prueba::ContextoGrabado g(al_reves, &db());
    EXPECT_FALSE(ListadoComensalesImportes(al_reves, g).ok());
    EXPECT_TRUE(g.titulosLibro.isEmpty());
}

KUZ_INSTANTIATE_DB_TEST(ComensalesImportesTest);

} // namespace comensales_importes_tests
