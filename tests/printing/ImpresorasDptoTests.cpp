#include "printing/ImpresorasDpto.h"
#include "support/DbFixture.h"

using namespace kuz;
using namespace kuz::printing;

namespace {

class ImpresorasDpto : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, Impresora1, Impresora2, "
            "Impresora3, Impresora4, Impresora5, Impresora6, Impresora7, ImpresoraTodo1, "
            "ImpresoraTodo2, ImpresoraTodo3, Impresora2Dpto, ImpresoraAnulaciones) VALUES "
            "(1, 'Restaurante', 'I1;LPT1', 'I2;LPT2', 'I3;COM1', 'I4;COM2', 'I5;USB1', "
            "'I6;USB2', 'I7;USB3', 'T1;x', 'T2;y', 'T3;z', 'Laser;USB9', 'Anula;LPT3');\n"
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, Impresora2Dpto) VALUES "
            "(2, 'Bar', NULL);"));
    }
};

TEST_P(ImpresorasDpto, EachSelectorReadsItsColumn)
{
    const struct
    {
        int dpto;
        int selector;
        const char *esperado;
    } cases[] = {
        { 1, 0, "I1;LPT1" },
        { 1, 1, "I2;LPT2" },
        { 1, 2, "I2;LPT2" },
        { 1, 3, "I3;COM1" },
        { 1, 4, "I4;COM2" },
        { 1, 5, "I5;USB1" },
        { 1, 6, "I6;USB2" },
        { 1, 7, "I7;USB3" },
        { 1, 10, "T1;x" },
        { 1, 11, "T2;y" },
        { 1, 12, "T3;z" },
        { 1, 13, "Laser;USB9" },
        { 1, 14, "Anula;LPT3" },
        // Any other selector, a missing department, an empty column.
        { 1, 8, "" },
        { 1, 9, "" },
        { 1, 15, "" },
        { 1, -1, "" },
        { 99, 0, "" },
        { 2, 13, "" },
    };
    for (const auto &c : cases) {
        const auto r = DevuelveImpresoraDpto(c.dpto, c.selector);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(r.value(), QString::fromUtf8(c.esperado)) << c.dpto << "/" << c.selector;
    }
}

TEST_P(ImpresorasDpto, AFailedReadReachesTheCaller)
{
    db().close();
    EXPECT_FALSE(DevuelveImpresoraDpto(1, 0).ok());
    // A selector without a column asks nothing.
    EXPECT_TRUE(DevuelveImpresoraDpto(1, 9).ok());
}

KUZ_INSTANTIATE_DB_TEST(ImpresorasDpto);

} // namespace
