#include "data/lookups/Departamentos.h"
#include "data/mesas/Mesas.h"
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

// The sales screen opens on a site in service: open tables in both departments (one with its
// bill printed; the department's counter stands right after it and the day's closed tickets),
// every staff member able to serve a department, the shift-change windows and the covers limit
// filled in.
TEST_P(SitioDemo, TheSalesScreenOpensOnTablesInService)
{
    loadDemo();
    const struct
    {
        int dpto;
        QStringList mesas; // "table|state|covers" in list order
    } listas[] = {
        { 1, { "3|Abierta|4", "7|Pendiente|2", "12|Abierta|3" } },
        { 2, { "B1|Abierta|1", "101|Abierta|2" } },
    };
    for (const auto &l : listas) {
        SCOPED_TRACE(l.dpto);
        auto r = MesasAbiertas(l.dpto);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        QStringList vista;
        for (const QSqlRecord &f : *r)
            vista << QStringLiteral("%1|%2|%3")
                         .arg(f.value(QStringLiteral("Mesa")).toString(),
                             f.value(QStringLiteral("Edo")).toString(),
                             f.value(QStringLiteral("Comensales")).toString());
        EXPECT_EQ(vista, l.mesas);
    }
    auto lineasMesa3 = db().query(QStringLiteral(
        "SELECT Desc2 FROM cTiraAbierta WHERE Departamento = 1 AND Mesa = '3' AND Desc2 <> ''"));
    ASSERT_TRUE(lineasMesa3.ok()) << lineasMesa3.error().toStdString();
    EXPECT_EQ(lineasMesa3->size(), 5);

    auto contador = db().scalar(
        QStringLiteral("SELECT Tiquet - MAX(N_Tiquet) FROM Departamentos, (SELECT Departamento, "
                       "N_Tiquet FROM TiraAbierta UNION ALL SELECT Departamento, N_Tiquet FROM "
                       "Tira) t WHERE IdDepartamento = 1 AND Departamento = 1 GROUP BY Tiquet"));
    ASSERT_TRUE(contador.ok()) << contador.error().toStdString();
    EXPECT_EQ(contador->toInt(), 1);

    auto sinDepartamento = db().scalar(QStringLiteral(
        "SELECT COUNT(*) FROM Personal WHERE NOT EXISTS (SELECT 1 FROM Personal_Departamentos pd "
        "WHERE pd.IdCodPersonal = Personal.IdCodPersonal "
        "AND pd.IdDepartamento = Personal.IdCodDpto)"));
    ASSERT_TRUE(sinDepartamento.ok()) << sinDepartamento.error().toStdString();
    EXPECT_EQ(sinDepartamento->toInt(), 0);

    auto sinTurnos = db().scalar(
        QStringLiteral("SELECT COUNT(*) FROM Departamentos WHERE CambioDesdeTurnoMañana IS NULL OR "
                       "CambioHastaTurnoMañana IS NULL OR CambioDesdeTurnoTarde IS NULL OR "
                       "CambioHastaTurnoTarde IS NULL OR CambioDesdeTurnoNoche IS NULL OR "
                       "CambioHastaTurnoNoche IS NULL"));
    ASSERT_TRUE(sinTurnos.ok()) << sinTurnos.error().toStdString();
    EXPECT_EQ(sinTurnos->toInt(), 0);

    EXPECT_EQ(LeeMaxPaxMesa(), 12);
}

KUZ_INSTANTIATE_DB_TEST(SitioDemo);

} // namespace
