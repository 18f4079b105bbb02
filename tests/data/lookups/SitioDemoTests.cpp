#include "data/lookups/Departamentos.h"
#include "support/DbFixture.h"

using namespace kuz;
using namespace kuz::data;

namespace {

// The demo site is a typical small restaurant and bar: no department asks an extra question on
// every charge (a second printer) or needs the compressed ticket layout.
class SitioDemo : public test::DbTest
{
};

TEST_P(SitioDemo, NoDepartmentAsksForASecondPrinterOrACompressedTicket)
{
    loadDemo();
    auto ids = db().query(QStringLiteral("SELECT IdDepartamento FROM Departamentos"));
    ASSERT_TRUE(ids.ok()) << ids.error().toStdString();
    ASSERT_GE(ids->size(), 2);
    const struct
    {
        const char *ajuste;
        Result<bool> (*lee)(int);
    } ajustes[] = { { "DobleImpresora", DobleImpresoraDpto }, { "Comprimido", ComprimidoDpto } };
    for (const QSqlRecord &fila : *ids) {
        const int id = fila.value(0).toInt();
        for (const auto &a : ajustes) {
            const auto activo = a.lee(id);
            ASSERT_TRUE(activo.ok()) << activo.error().toStdString();
            EXPECT_FALSE(*activo) << a.ajuste << " en el departamento " << id;
        }
    }
}

KUZ_INSTANTIATE_DB_TEST(SitioDemo);

} // namespace
