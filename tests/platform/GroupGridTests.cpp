// The grouping grid's model on its own: groups in the order their first row comes, rows in
// theirs, the ways up and down the tree, and the edges (no rows, no grouping, an unknown field,
// a Null value).
#include "platform/forms/GroupGrid.h"

#include <gtest/gtest.h>

using namespace kuz::platform;

namespace group_grid_tests {

GroupedRows filas(const QList<QVariantList> &valores)
{
    GroupedRows r({ QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("V") });
    for (const auto &v : valores)
        r.append(v);
    return r;
}

// Each row as "depth:text", walking down and checking each child's way back up.
QStringList arbol(const GroupGridModel &m, const QModelIndex &padre = {}, int nivel = 0)
{
    QStringList r;
    for (int i = 0; i < m.rowCount(padre); ++i) {
        const QModelIndex ix = m.index(i, 0, padre);
        EXPECT_EQ(m.parent(ix), padre);
        const QString texto
            = m.isGroup(ix) ? m.data(ix).toString() : m.data(m.index(i, 1, padre)).toString();
        r << QString::number(nivel) + u':' + texto;
        r << arbol(m, ix, nivel + 1);
    }
    return r;
}

TEST(GroupGrid, GroupsKeepTheOrderOfTheirFirstRow)
{
    const QList<QVariantList> datos { { "x", 1, "a" }, { "y", 2, "b" }, { "x", 2, "c" },
        { "x", 1, "d" }, { QVariant(), 3, "e" } };
    struct Caso
    {
        QStringList grupos;
        QStringList arbol;
    } casos[] = {
        { { "A", "B" },
            { "0:A : x (3)", "1:B : 1 (2)", "2:a", "2:d", "1:B : 2 (1)", "2:c", "0:A : y (1)",
                "1:B : 2 (1)", "2:b", "0:A :  (1)", "1:B : 3 (1)", "2:e" } },
        // An unknown field is passed over.
        { { "Z", "B" },
            { "0:B : 1 (2)", "1:a", "1:d", "0:B : 2 (2)", "1:b", "1:c", "0:B : 3 (1)", "1:e" } },
        { {}, { "0:a", "0:b", "0:c", "0:d", "0:e" } },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.grupos.join(u',').toStdString());
        GroupGridModel m;
        m.setColumns({ GridColumn { QStringLiteral("A"), QStringLiteral("A") },
            GridColumn { QStringLiteral("V"), QStringLiteral("V") } });
        m.setCountColumn(1);
        m.load(filas(datos), c.grupos);
        EXPECT_EQ(arbol(m).join(u'\n').toStdString(), c.arbol.join(u'\n').toStdString());
    }
}

TEST(GroupGrid, RowsBehindIndexesAndNoRows)
{
    GroupGridModel m;
    m.setColumns({ GridColumn { QStringLiteral("V"), QStringLiteral("V") } });
    m.load(filas({ { "x", 1, "a" }, { "y", 2, "b" }, { "x", 3, "c" } }), { QStringLiteral("A") });
    const QModelIndex x = m.index(0, 0);
    EXPECT_TRUE(m.isGroup(x));
    EXPECT_EQ(m.sourceRow(x), -1);
    EXPECT_EQ(m.firstSourceRow(x), 0);
    EXPECT_EQ(m.sourceRow(m.index(1, 0, x)), 2);
    EXPECT_EQ(m.firstSourceRow(m.index(1, 0)), 1);
    EXPECT_FALSE(m.index(2, 0).isValid());
    EXPECT_FALSE(m.index(0, 1).isValid());

    m.load(filas({}), { QStringLiteral("A") });
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_EQ(m.firstSourceRow({}), -1);
}

} // namespace group_grid_tests
