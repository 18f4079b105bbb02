// The stock families, articles and day movements as their windows write them: codes refused or
// proposed, costs read from the box, one row per day, department and article whatever two
// terminals do at once, exits costed from the row's own entry, and the closing's raw-material
// cost over what was written.
#include "common/Texto.h"
#include "data/almacen/Almacen.h"
#include "data/lookups/Hoteles.h"
#include "support/DbFixture.h"
#include "support/Importes.h"

#include <QSqlRecord>

#include <atomic>
#include <chrono>
#include <thread>

namespace almacen_tests {

using namespace kuz;
using namespace kuz::data;
using platform::Db;
using platform::DbError;
using platform::Importe;
using platform::Transaction;
using test::eur;

const QDate kDia(2026, 12, 31);

class Almacen : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        sql(QStringLiteral(
            "INSERT INTO ALM_Familias (IdFamilia, Descripcion) VALUES (3, 'Bebidas'), "
            "(12, 'Carnes');"
            "INSERT INTO ALM_ARTICULOS (IdFamilia, IdProducto, Descripcion, PRECIO_COSTE, Unidad) "
            "VALUES (12, 1201, 'Solomillo', 2.5, 'Kg'), (12, 1202, 'Entrecot', 0.1, 'Kg'), "
            "(12, 1203, 'Costilla 100%', 1, 'Kg'), (12, 1204, 'Lomo', 1, 'Kg'), "
            "(12, 1205, 'Pollo', 1, 'Unidad');"));
    }

    EntradaAlmacen entrada(int articulo, const char *e, const char *s,
        const QString &desc = QStringLiteral("Solomillo"), int dpto = 1)
    {
        EntradaAlmacen r;
        r.fecha = kDia;
        r.departamento = dpto;
        r.familia = 12;
        r.articulo = articulo;
        r.descripcion = desc;
        r.entrada = eur(e);
        r.salida = eur(s);
        r.unidad = QStringLiteral("Kg");
        return r;
    }

    QStringList movimientos()
    {
        return filas({ "SELECT Id_Departamento, IdPlato, DescPlato, ROUND(Entrada, 4), "
                       "ROUND(Salida, 4), ROUND(Coste, 4), Unidad FROM ALM_EntSal "
                       "ORDER BY Id_Departamento, IdPlato" });
    }
};

TEST_P(Almacen, EntriesReplaceTheDaysRowAndCostItAtTheArticlesPrice)
{
    ASSERT_TRUE(RegistraEntradaAlmacen(db(), entrada(1201, "10", "4")).ok());
    EXPECT_EQ(movimientos(), QStringList { "1|1201|Solomillo|10|4|15|Kg" });
    // Replaced, never added to; the first description stays.
    ASSERT_TRUE(RegistraEntradaAlmacen(db(), entrada(1201, "3", "0", QStringLiteral("Otro"))).ok());
    EXPECT_EQ(movimientos(), QStringList { "1|1201|Solomillo|3|0|7.5|Kg" });

    struct Caso
    {
        int articulo;
        const char *e, *s;
        int dpto;
        const char *fila;
    };
    const Caso casos[] = {
        // 0,1 + 0,2 in at 0,1 each: exactly 0,03.
        { 1202, "0.3", "0", 1, "1|1202|Entrecot|0.3|0|0.03|Kg" },
        // More out than in: a negative cost.
        { 1204, "1", "3.5", 1, "1|1204|Lomo|1|3.5|-2.5|Kg" },
        // A code no article has costs nothing.
        { 1299, "5", "1", 1, "1|1299|Nada|5|1|0|Kg" },
        // Another department keeps a row of its own.
        { 1201, "2", "0", 2, "2|1201|Solomillo|2|0|5|Kg" },
    };
    for (const Caso &c : casos) {
        const QString desc = c.articulo == 1202 ? QStringLiteral("Entrecot")
            : c.articulo == 1204                ? QStringLiteral("Lomo")
            : c.articulo == 1299                ? QStringLiteral("Nada")
                                                : QStringLiteral("Solomillo");
        ASSERT_TRUE(RegistraEntradaAlmacen(db(), entrada(c.articulo, c.e, c.s, desc, c.dpto)).ok());
        EXPECT_TRUE(movimientos().contains(QString::fromLatin1(c.fila))) << c.fila;
    }
    EXPECT_EQ(movimientos().size(), 5);
    // The closing's raw-material cost of the day: 7.5 + 0.03 - 2.5 + 0, department 1 only.
    EXPECT_EQ(*CosteEntradasSalidasDia(1, kDia), eur("5.03"));
    EXPECT_EQ(*CosteEntradasSalidasDia(2, kDia), eur("5"));
    EXPECT_EQ(*CosteEntradasSalidasDia(1, kDia.addDays(1)), Importe());
}

TEST_P(Almacen, AnExitIsCostedFromItsRowsEntryAndADeleteTakesOneRow)
{
    ASSERT_TRUE(RegistraEntradaAlmacen(db(), entrada(1201, "10", "0")).ok());
    ASSERT_TRUE(RegistraEntradaAlmacen(db(), entrada(1204, "1", "0", QStringLiteral("Lomo"))).ok());
    const qint64 id = db().scalar(QStringLiteral("SELECT ID FROM ALM_EntSal WHERE IdPlato = 1201"))
                          ->toLongLong();
    ASSERT_TRUE(RegistraSalidaAlmacen(db(), id, eur("12")).ok());
    EXPECT_EQ(
        movimientos(), QStringList({ "1|1201|Solomillo|10|12|-5|Kg", "1|1204|Lomo|1|0|1|Kg" }));
    // The cost price of the moment: a later change is not carried to rows already written.
    sql(QStringLiteral("UPDATE ALM_ARTICULOS SET PRECIO_COSTE = 4 WHERE IdProducto = 1204"));
    EXPECT_EQ(*CosteEntradasSalidasDia(1, kDia), eur("-4"));
    ASSERT_TRUE(BorraMovimientoAlmacen(db(), id).ok());
    EXPECT_EQ(movimientos(), QStringList { "1|1204|Lomo|1|0|1|Kg" });
    EXPECT_FALSE(RegistraSalidaAlmacen(db(), id, eur("1")).ok());
    // 0,3 in and 0,1 out at 0,1: exactly 0,02 on both engines.
    ASSERT_TRUE(
        RegistraEntradaAlmacen(db(), entrada(1202, "0.3", "0", QStringLiteral("Entrecot"))).ok());
    const qint64 entrecot
        = db().scalar(QStringLiteral("SELECT ID FROM ALM_EntSal WHERE IdPlato = 1202"))
              ->toLongLong();
    ASSERT_TRUE(RegistraSalidaAlmacen(db(), entrecot, eur("0.1")).ok());
    EXPECT_EQ(
        movimientos(), QStringList({ "1|1202|Entrecot|0.3|0.1|0.02|Kg", "1|1204|Lomo|1|0|1|Kg" }));
    EXPECT_EQ(*CosteEntradasSalidasDia(1, kDia), eur("1.02"));
}

// Another terminal records an exit while this one has written a new entry for the row and not
// yet committed: the exit is costed from the entry the row holds when it is written.
TEST_P(Almacen, AnExitCostsTheEntryRecordedMeanwhileRace)
{
    ASSERT_TRUE(RegistraEntradaAlmacen(db(), entrada(1201, "10", "0")).ok());
    const qint64 id = db().scalar(QStringLiteral("SELECT ID FROM ALM_EntSal WHERE IdPlato = 1201"))
                          ->toLongLong();
    platform::Status salida;
    {
        Transaction t(db());
        ASSERT_TRUE(RegistraEntradaAlmacen(db(), entrada(1201, "20", "0")).ok());
        auto otro = otroTerminal(
            [&](Db &segunda) { salida = RegistraSalidaAlmacen(segunda, id, eur("3")); });
        // SQLite: the other terminal reads at once and then waits for this one's writer.
        if (!isPostgres())
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_TRUE(t.commit().ok());
        otro.join();
    }
    EXPECT_TRUE(salida.ok()) << salida.error().toStdString();
    // (20 - 3) x 2,5, never (10 - 3) x 2,5.
    EXPECT_EQ(movimientos(), QStringList { "1|1201|Solomillo|20|3|42.5|Kg" });
    EXPECT_EQ(*CosteEntradasSalidasDia(1, kDia), eur("42.5"));
}

// Two terminals record the same article of the same day at once: the other terminal has
// written the day's row and not yet committed when this one records it. One row, the last
// values, and the raw-material cost counts the day once.
TEST_P(Almacen, TwoTerminalsRecordingOneArticleLeaveOneRowRace)
{
    std::atomic<bool> escrito { false };
    std::thread otro([this, &escrito] {
        Db segunda;
        ASSERT_TRUE(database().open(segunda).ok());
        Transaction t(segunda);
        const auto r = RegistraEntradaAlmacen(segunda, entrada(1201, "10", "4"));
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        escrito = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_TRUE(t.commit().ok());
    });
    while (!escrito)
        std::this_thread::yield();
    const auto r = RegistraEntradaAlmacen(db(), entrada(1201, "3", "0", QStringLiteral("Segundo")));
    otro.join();
    EXPECT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(movimientos(), QStringList { "1|1201|Solomillo|3|0|7.5|Kg" });
    EXPECT_EQ(*CosteEntradasSalidasDia(1, kDia), eur("7.5"));
}

TEST_P(Almacen, FamilyAndArticleCodesTakenAreRefusedAsDuplicates)
{
    DbError fallo;
    EXPECT_FALSE(GuardaFamiliaAlmacen(db(), 3, QStringLiteral("Otra"), true, &fallo).ok());
    EXPECT_TRUE(fallo.isUniqueViolation());
    ASSERT_TRUE(GuardaFamiliaAlmacen(db(), 5, QStringLiteral("Pan d'ayer"), true).ok());
    ASSERT_TRUE(GuardaFamiliaAlmacen(db(), 3, QStringLiteral("Refrescos"), false).ok());
    EXPECT_EQ(filas({ "SELECT IdFamilia, Descripcion FROM ALM_Familias ORDER BY IdFamilia" }),
        QStringList({ "3|Refrescos", "5|Pan d'ayer", "12|Carnes" }));

    ArticuloAlmacen a { 12, 1201, QStringLiteral("Otro"), eur("1"), QStringLiteral("Kg") };
    fallo = {};
    EXPECT_FALSE(GuardaArticuloAlmacen(db(), a, true, &fallo).ok());
    EXPECT_TRUE(fallo.isUniqueViolation());
    // The same code in another family is another article.
    a.familia = 3;
    ASSERT_TRUE(GuardaArticuloAlmacen(db(), a, true).ok());
    a = { 12, 1201, QStringLiteral("Solomillo 'extra'"), eur("12.5"),
        QStringLiteral("< Sin Asignar >") };
    ASSERT_TRUE(GuardaArticuloAlmacen(db(), a, false).ok());
    EXPECT_EQ(filas({ "SELECT IdFamilia, IdProducto, Descripcion, ROUND(PRECIO_COSTE, 4), Unidad "
                      "FROM ALM_ARTICULOS WHERE IdProducto = 1201 ORDER BY IdFamilia" }),
        QStringList({ "3|1201|Otro|1|Kg", "12|1201|Solomillo 'extra'|12.5|< Sin Asignar >" }));
}

TEST_P(Almacen, ProposedCodesUnitsAndTheSearch)
{
    sql(QStringLiteral("INSERT INTO ALM_ARTICULOS (IdFamilia, IdProducto, Descripcion) VALUES "
                       "(7, 399, 'Agua')"));
    for (const auto &[familia, propuesto] :
        { std::pair { 12, "1206" }, { 3, "301" }, { 7, "400" }, { 40, "4001" } })
        EXPECT_EQ(*CodigoPropuestoArticulo(db(), familia), QString::fromLatin1(propuesto))
            << familia;

    sql(QStringLiteral("INSERT INTO Unidad_Medida (ID, Unidad) VALUES (2, 'Kg'), (1, 'Unidad')"));
    EXPECT_EQ(*UnidadesMedida(db()), QStringList({ "Unidad", "Kg" }));

    auto busca = [this](const char *texto) {
        auto r = BuscaArticulosAlmacen(db(), common::TextoLiteralLike(QString::fromUtf8(texto)));
        EXPECT_TRUE(r.ok());
        QStringList out;
        for (const QSqlRecord &f : *r)
            out << f.value(0).toString();
        return out.join(u',');
    };
    EXPECT_EQ(busca("LOM"), QStringLiteral("1201,1204"));
    EXPECT_EQ(busca("o"), QStringLiteral("1201,1202,1203,1204,1205"));
    EXPECT_EQ(busca("%"), QStringLiteral("1203"));
    EXPECT_EQ(busca("_"), QString());
    EXPECT_EQ(busca(""), QStringLiteral("399,1201,1202,1203,1204,1205"));
}

KUZ_INSTANTIATE_DB_TEST(Almacen);

} // namespace almacen_tests
