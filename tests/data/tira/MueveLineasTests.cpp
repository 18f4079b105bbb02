// Lines that change table by their IDs: the numbers they take on the destination, the values
// they carry, lines that are gone, the renumbering of a table, and a free destination that
// another terminal opens during the move.
#include "data/tira/MueveLineas.h"

#include "data/tira/LineaTira.h"
#include "platform/db/Db.h"
#include "support/DbFixture.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

namespace mueve_lineas_tests {

using namespace kuz;
using data::ColumnaMovida;
using platform::Transaction;

class MueveLineas : public test::DbTest
{
protected:
    qint64 linea(int dpto, const QString &mesa, int secuencia, int comensales = 2)
    {
        auto r = db().insertReturning(
            QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, "
                           "Codigo, Unidades, Importe, Edo, Moneda, DptoOrigen) VALUES (?, ?, ?, "
                           "?, ?, 1, 0.10, 'Abierta', 'EUR', 0) RETURNING ID"),
            { dpto, mesa, secuencia, comensales, 100 + secuencia });
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        return r.valueOr(QVariant()).toLongLong();
    }
    std::vector<qint64> mesa(int dpto, const QString &codigo, std::initializer_list<int> numeros)
    {
        std::vector<qint64> ids;
        for (int s : numeros)
            ids.push_back(linea(dpto, codigo, s));
        return ids;
    }
    // "department|table|number|article|covers|origin department" of a table, by number.
    QStringList lineas(int dpto, const QString &codigo)
    {
        auto r = db().query(QStringLiteral("SELECT Departamento, Mesa, Secuencia, Codigo, "
                                           "Comensales, DptoOrigen FROM TiraAbierta WHERE "
                                           "Departamento = ? AND Mesa = ? ORDER BY Secuencia"),
            { dpto, codigo });
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        QStringList out;
        for (const QSqlRecord &f : r.valueOr({})) {
            QStringList c;
            for (int i = 0; i < f.count(); ++i)
                c << f.value(i).toString().trimmed();
            out << c.join(u'|');
        }
        return out;
    }
    platform::Result<data::LineasMovidas> mueve(const std::vector<qint64> &ids, int dpto,
        const QString &codigo, const std::vector<ColumnaMovida> &columnas = {})
    {
        Transaction t(db());
        auto r = data::moveLines(db(), ids, dpto, codigo, columnas);
        if (r.ok()) {
            EXPECT_TRUE(t.commit().ok());
        }
        return r;
    }
};

// The moved lines keep their order and follow the destination's last line; the service-charge
// line (99) is never the last line and keeps its number where the destination has none.
TEST_P(MueveLineas, TheLinesFollowTheDestinationsLastLineInTheirOrder)
{
    struct Caso
    {
        const char *nombre;
        std::initializer_list<int> origen;
        std::initializer_list<int> destino;
        QStringList numeros; // the destination's numbers afterwards, the moved ones marked *
        int primera;
    };
    const Caso casos[] = {
        { "to a free table", { 4, 2, 7 }, {}, { "1*", "2*", "3*" }, 1 },
        { "after the last line", { 1, 2 }, { 1, 2, 3, 4, 5, 6, 7 },
            { "1", "2", "3", "4", "5", "6", "7", "8*", "9*" }, 8 },
        { "the service line is not the last", { 1 }, { 1, 2, 99 }, { "1", "2", "3*", "99" }, 3 },
        { "a moved service line keeps 99", { 1, 99 }, { 1 }, { "1", "2*", "99*" }, 2 },
        { "two service lines: the moved one numbered", { 99 }, { 1, 99 }, { "1", "2*", "99" }, 2 },
        { "no line takes 99", { 1, 2 }, { 98 }, { "98", "100*", "101*" }, 100 },
    };
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString origen = QStringLiteral("O%1").arg(n);
        const QString destino = QStringLiteral("D%1").arg(n++);
        const auto ids = mesa(1, origen, c.origen);
        const auto propios = mesa(1, destino, c.destino);
        const auto r = mueve(ids, 1, destino);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(r->movidas, int(ids.size()));
        EXPECT_EQ(r->primera, c.primera);
        QStringList numeros;
        auto filas = db().query(QStringLiteral("SELECT Secuencia, ID FROM TiraAbierta WHERE "
                                               "Mesa = ? ORDER BY Secuencia"),
            { destino });
        for (const QSqlRecord &f : filas.valueOr({})) {
            const bool movida
                = std::find(ids.begin(), ids.end(), f.value(1).toLongLong()) != ids.end();
            numeros << f.value(0).toString() + (movida ? QStringLiteral("*") : QString());
        }
        EXPECT_EQ(numeros, c.numeros);
        EXPECT_TRUE(lineas(1, origen).isEmpty());
    }
}

// The lines move in their number order whatever the order of the IDs, into another
// department, with the values asked for: bound, or the line's own value of another column.
TEST_P(MueveLineas, TheLinesTakeTheValuesOfTheMove)
{
    const auto ids = mesa(1, QStringLiteral("12"), { 3, 1, 2 });
    mesa(2, QStringLiteral("12"), { 1 });
    const std::vector<qint64> desordenados { ids[1], ids[0], ids[2] };
    const auto r = mueve(desordenados, 2, QStringLiteral("12"),
        { { QStringLiteral("Comensales"), 6, {} },
            { QStringLiteral("DptoOrigen"), {}, QStringLiteral("Departamento") } });
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(lineas(2, QStringLiteral("12")),
        (QStringList { "2|12|1|101|2|0", "2|12|2|101|6|1", "2|12|3|102|6|1", "2|12|4|103|6|1" }));
}

// A line that another terminal took away is not moved: the count says how many were.
TEST_P(MueveLineas, ALineThatIsGoneIsNotMoved)
{
    const auto ids = mesa(1, QStringLiteral("5"), { 1, 2 });
    sql(QStringLiteral("DELETE FROM TiraAbierta WHERE ID = %1").arg(ids[0]));
    const auto r = mueve(ids, 1, QStringLiteral("6"));
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(r->movidas, 1);
    EXPECT_EQ(lineas(1, QStringLiteral("6")), QStringList { "1|6|1|102|2|0" });
    const auto nada = mueve({ ids[0] }, 1, QStringLiteral("6"));
    ASSERT_TRUE(nada.ok());
    EXPECT_EQ(nada->movidas, 0);
    EXPECT_EQ(nada->primera, 0);
}

// Outside a transaction nothing is moved or renumbered: the move would be half done on a
// failure.
TEST_P(MueveLineas, OutsideATransactionNothingChanges)
{
    const auto ids = mesa(1, QStringLiteral("5"), { 2, 4 });
    EXPECT_FALSE(data::moveLines(db(), ids, 1, QStringLiteral("6"), {}).ok());
    EXPECT_FALSE(data::renumber(db(), 1, QStringLiteral("5")).ok());
    EXPECT_EQ(lineas(1, QStringLiteral("5")), (QStringList { "1|5|2|102|2|0", "1|5|4|104|2|0" }));
}

// A failed statement rolls the move back with the owner's transaction: no line is left half
// moved.
TEST_P(MueveLineas, AFailedMoveLeavesTheLinesWhereTheyWere)
{
    const auto ids = mesa(1, QStringLiteral("5"), { 1, 2 });
    {
        Transaction t(db());
        const auto r = data::moveLines(
            db(), ids, 1, QStringLiteral("6"), { { QStringLiteral("NoEsUnaColumna"), 1, {} } });
        EXPECT_FALSE(r.ok());
    }
    EXPECT_EQ(lineas(1, QStringLiteral("5")), (QStringList { "1|5|1|101|2|0", "1|5|2|102|2|0" }));
    EXPECT_TRUE(lineas(1, QStringLiteral("6")).isEmpty());
}

// The table's lines numbered 1, 2, 3 in their order, the service line kept at 99.
TEST_P(MueveLineas, RenumberClosesTheGapsInOrder)
{
    mesa(1, QStringLiteral("8"), { 9, 2, 99, 5, 120 });
    mesa(1, QStringLiteral("9"), { 4 });
    {
        Transaction t(db());
        ASSERT_TRUE(data::renumber(db(), 1, QStringLiteral("8")).ok());
        ASSERT_TRUE(t.commit().ok());
    }
    EXPECT_EQ(lineas(1, QStringLiteral("8")),
        (QStringList { "1|8|1|102|2|0", "1|8|2|105|2|0", "1|8|3|109|2|0", "1|8|4|220|2|0",
            "1|8|99|199|2|0" }));
    EXPECT_EQ(lineas(1, QStringLiteral("9")), QStringList { "1|9|4|104|2|0" });
}

// Both tables' lines, each in number order, whichever is named first.
TEST_P(MueveLineas, BothTablesAreHeldWithTheirLinesInOrder)
{
    const auto a = mesa(2, QStringLiteral("3"), { 2, 1 });
    const auto b = mesa(1, QStringLiteral("30"), { 1 });
    Transaction t(db());
    const auto r
        = data::bloqueaMesas(db(), { 2, QStringLiteral("3") }, { 1, QStringLiteral("30") });
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(r->first, (std::vector<qint64> { a[1], a[0] }));
    EXPECT_EQ(r->second, b);
    const auto ultima = data::ultimaLinea(db(), 2, QStringLiteral("3"));
    ASSERT_TRUE(ultima.ok());
    ASSERT_TRUE(ultima->has_value());
    EXPECT_EQ(ultima->value().value(QStringLiteral("Secuencia")).toInt(), 2);
    const auto ninguna = data::ultimaLinea(db(), 2, QStringLiteral("4"));
    ASSERT_TRUE(ninguna.ok());
    EXPECT_FALSE(ninguna->has_value());
}

// Another terminal opens the free destination while the move numbers its lines: the move waits
// for it and numbers after its line; no number repeats.
TEST_P(MueveLineas, TransferRaceAFreeDestinationOpenedMeanwhileIsNumberedAgain)
{
    const auto ids = mesa(1, QStringLiteral("40"), { 1, 2, 3 });
    auto otra = secondConnection();
    auto abre = std::make_unique<Transaction>(*otra);
    ASSERT_TRUE(abre->active());
    data::LineaTira l;
    l.departamento = 1;
    l.mesa = QStringLiteral("41");
    l.codigo = 900;
    l.unidades = 1;
    l.moneda = QStringLiteral("EUR");
    ASSERT_TRUE(data::insertOpenLine(*otra, l, 1).ok());

    QString fallo;
    data::LineasMovidas movidas;
    auto mueveEnOtroTerminal = otroTerminal([&](platform::Db &c) {
        Transaction t(c);
        auto b = data::bloqueaMesas(c, { 1, QStringLiteral("40") }, { 1, QStringLiteral("41") });
        auto r = data::moveLines(c, ids, 1, QStringLiteral("41"), {});
        if (!b.ok() || !r.ok()) {
            fallo = b.ok() ? r.error() : b.error();
            return;
        }
        movidas = *r;
        if (auto st = t.commit(); !st.ok())
            fallo = st.error();
    });
    ASSERT_TRUE(abre->commit().ok());
    mueveEnOtroTerminal.join();
    EXPECT_TRUE(fallo.isEmpty()) << fallo.toStdString();
    EXPECT_EQ(movidas.movidas, 3);
    EXPECT_EQ(movidas.primera, 2);
    EXPECT_EQ(filas({ "SELECT Secuencia, Codigo FROM TiraAbierta WHERE Mesa = '41' ORDER BY "
                      "Secuencia" }),
        (QStringList { "1|900", "2|101", "3|102", "4|103" }));
}

KUZ_INSTANTIATE_DB_TEST(MueveLineas);

} // namespace mueve_lineas_tests
