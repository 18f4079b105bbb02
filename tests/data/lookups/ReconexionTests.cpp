#include "data/lookups/Departamentos.h"
#include "data/lookups/Productos.h"
#include "support/DbFixture.h"
#include "terminal/Globals.h"

#include <QFile>

using namespace kuz;
using namespace kuz::data;
using platform::Db;

namespace {

// The two readers that survive a dropped connection: they answer their default once and the
// next call runs on a reopened connection; any other failure leaves the connection alone.
class LectoresReconectan : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, TieneImpLaser) "
            "VALUES (1, 'Restaurante', 1);\n"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Desactivado) "
            "VALUES (5, 7, 'Croquetas', 1);"));
    }

    // A session-only table tells whether the connection is still the same one.
    void marcaSesion() { sql(QStringLiteral("CREATE TEMP TABLE MarcaSesion (N INTEGER);")); }
    bool mismaSesion()
    {
        return db().scalar(QStringLiteral("SELECT count(*) FROM MarcaSesion")).ok();
    }
};

struct Lector
{
    const char *nombre;
    QString (*lee)();
    QString antes; // the answer before the connection drops and on the reopened one
    QString fallo; // the answer of the call that meets the dead connection
};

const Lector kLectores[] = {
    { "DptoTieneImpLaser", [] { return DptoTieneImpLaser(1).value(); }, QStringLiteral("1"),
        QString() },
    { "ProductoDesactivado",
        [] {
            return ProductoDesactivado(7, 5).value() ? QStringLiteral("true")
                                                     : QStringLiteral("false");
        },
        QStringLiteral("true"), QStringLiteral("false") },
};

TEST_P(LectoresReconectan, DefaultOnceThenAFreshConnection)
{
    for (const Lector &l : kLectores) {
        SCOPED_TRACE(l.nombre);
        marcaSesion();
        ASSERT_EQ(l.lee(), l.antes);
        cutConnection();
        // A session the server ended is opened again before the read goes; a connection closed
        // here (SQLite's cut) answers the default once, then the reader reopens it.
        if (!isPostgres()) {
            EXPECT_EQ(l.lee(), l.fallo);
        }
        EXPECT_EQ(l.lee(), l.antes);
        EXPECT_FALSE(mismaSesion());
        // Any other reader runs on the reopened connection too.
        EXPECT_EQ(DescripcionDepartamento(1).value(), QStringLiteral("Restaurante"));
    }
}

TEST_P(LectoresReconectan, OtherFailuresKeepTheConnection)
{
    marcaSesion();
    dropStatisticsViews();
    sql(QStringLiteral(
        "DROP VIEW IF EXISTS cDepartamentos;\nDROP VIEW IF EXISTS cTiraAbiertaAgrupado;\nDROP VIEW "
        "IF EXISTS cTiraAbiertaGrupo;\nDROP VIEW IF EXISTS cTiraAbierta;\nDROP VIEW IF EXISTS "
        "cTiraAbiertaMenus;\nDROP VIEW IF EXISTS cBotones;\nDROP VIEW IF EXISTS "
        "Listado_Inventario;\nDROP VIEW IF EXISTS ListFac;\nDROP TABLE Productos;\nDROP TABLE "
        "Departamentos;"));
    auto laser = DptoTieneImpLaser(1);
    ASSERT_TRUE(laser.ok());
    EXPECT_EQ(*laser, QString());
    auto desactivado = ProductoDesactivado(7, 5);
    ASSERT_TRUE(desactivado.ok());
    EXPECT_FALSE(*desactivado);
    EXPECT_TRUE(mismaSesion());
}

// Reopening inside a transaction would let the owner's later statements autocommit: half a
// close. The dead connection stays, the owner's commit fails and nothing is written.
TEST_P(LectoresReconectan, NoReopeningInsideATransaction)
{
    if (!isPostgres())
        GTEST_SKIP() << "una sesión cortada por el servidor solo se da en PostgreSQL";
    const QString linea = QStringLiteral(
        "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia) VALUES (?, ?, ?)");
    {
        platform::Transaction t(db());
        ASSERT_TRUE(t.active()) << t.error().toStdString();
        ASSERT_TRUE(db().exec(linea, { 1, QStringLiteral("4"), 1 }).ok());
        cutConnection();
        EXPECT_EQ(DptoTieneImpLaser(1).value(), QString());
        EXPECT_FALSE(ProductoDesactivado(7, 5).value());
        EXPECT_TRUE(db().inTransaction());
        db().exec(linea, { 1, QStringLiteral("4"), 2 });
        EXPECT_FALSE(t.commit().ok());
    }
    ASSERT_TRUE(db().reconnect().ok());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM TiraAbierta")).value().toInt(), 0);
    EXPECT_EQ(DptoTieneImpLaser(1).value(), QStringLiteral("1"));
}

// A connection that cannot be reopened is no default: the caller hears of it.
TEST_P(LectoresReconectan, AFailedReopeningReachesTheCaller)
{
    if (isPostgres())
        GTEST_SKIP() << "el fichero de la base de datos solo desaparece en SQLite";
    db().close();
    ASSERT_TRUE(QFile::remove(database().settings().dataSource));
    auto laser = DptoTieneImpLaser(1);
    EXPECT_FALSE(laser.ok());
    EXPECT_FALSE(ProductoDesactivado(7, 5).ok());
}

KUZ_INSTANTIATE_DB_TEST(LectoresReconectan);

} // namespace
