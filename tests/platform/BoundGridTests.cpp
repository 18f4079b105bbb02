/*
 * Checks a grid widget that shows the rows of a RecordSet through its item model. The fixture
 * builds three rows and a grid of three columns, one of them hidden, and the tests then change one
 * side and look at the other: rows reloaded or the cursor moved in the RecordSet, columns, hooks,
 * fonts or mouse presses on the grid. Cell contents are read through the model, so those checks
 * need no window. Tests about the mouse, scroll bars and header height show the grid first,
 * because they depend on real layout.
 */
#include "platform/forms/BoundGrid.h"
#include "platform/forms/RecordSet.h"

#include <QBrush>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using namespace kuz::platform;

namespace {

const QColor kNaranjaClaro(255, 200, 140);

// The open lines of a table, as the sales screen lists them.
class BoundGrids : public ::testing::Test
{
protected:
    // Runs before each test, so every test starts from the same three rows and may change rows,
    // columns and widths freely.
    void SetUp() override
    {
        // Values go by position against the names in fields: in the second row 2 is the ID,
        // "Tortilla" the Producto, 0.1 the Importe and "Pendiente" the Estado.
        lines.setRows(fields,
            { { 1, QStringLiteral("Caña"), 1.5, QStringLiteral("Servido") },
                { 2, QStringLiteral("Tortilla"), 0.1, QStringLiteral("Pendiente") },
                { 3, QStringLiteral("Café"), 1.2, QStringLiteral("Servido") } });
        grid = std::make_unique<BoundGrid>(QStringLiteral("dxDBGrid1"), lines);
        // The field is spelled PRODUCTO here and Producto in the rows, and "importe" below differs
        // too: the grid has to find fields without regard to case.
        grid->addColumn(QStringLiteral("Artículo"), QStringLiteral("PRODUCTO"), 180);
        GridColumn importe;
        importe.caption = QStringLiteral("Importe");
        importe.field = QStringLiteral("importe");
        importe.width = 90;
        importe.alignment = Qt::AlignRight | Qt::AlignVCenter;
        // The number is written with two decimals and a comma: 0.1 becomes "0.10" and then "0,10".
        // QString::number writes a point whatever the locale, so the replacement has something to
        // find.
        importe.formatter = [](const QVariant &v) {
            return QString::number(v.toDouble(), 'f', 2)
                .replace(QLatin1Char('.'), QLatin1Char(','));
        };
        grid->addColumn(importe);
        // No width is given, so this column takes the default of GridColumn, which the tests
        // expect to be 100.
        GridColumn id;
        id.caption = QStringLiteral("Nº");
        id.field = QStringLiteral("ID");
        id.visible = false;
        grid->addColumn(id);
        grid->resize(400, 300);
    }

    // What the cell displays, as text. An invalid value and an empty text look the same through
    // it, so checks on the type or on a missing value read data() directly.
    QString shown(int row, int column) const
    {
        return grid->model()->index(row, column).data().toString();
    }

    const QStringList fields { QStringLiteral("ID"), QStringLiteral("Producto"),
        QStringLiteral("Importe"), QStringLiteral("Estado") };
    // Declared before the grid, which is built on it: members are destroyed in reverse order, so
    // the grid goes first while its rows still exist.
    RecordSet lines;
    std::unique_ptr<BoundGrid> grid;
};

TEST_F(BoundGrids, ColumnsShowTheirFieldsByPosition)
{
    EXPECT_EQ(grid->objectName(), QStringLiteral("dxDBGrid1"));
    QAbstractItemModel *m = grid->model();
    ASSERT_EQ(m->columnCount(), 3);
    ASSERT_EQ(m->rowCount(), 3);
    // What SetUp asked for, in the order the columns were added; the 100 of the last one is the
    // default width.
    const struct
    {
        QString caption;
        bool hidden;
        int width;
    } columns[] = { { QStringLiteral("Artículo"), false, 180 },
        { QStringLiteral("Importe"), false, 90 }, { QStringLiteral("Nº"), true, 100 } };
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(m->headerData(c, Qt::Horizontal).toString(), columns[c].caption) << c;
        EXPECT_EQ(grid->isColumnHidden(c), columns[c].hidden) << c;
        EXPECT_EQ(grid->column(c).width, columns[c].width) << c;
        // Qt gives 0 as the width of a hidden column, so the real width is compared only for
        // visible ones. The width asked for is still kept in column(c).
        if (!columns[c].hidden) {
            EXPECT_EQ(grid->columnWidth(c), columns[c].width) << c;
        }
    }
    // As delivered, through the formatter, and the hidden column still answers.
    EXPECT_EQ(m->index(0, 0).data(), QVariant(QStringLiteral("Caña")));
    EXPECT_EQ(shown(1, 1), QStringLiteral("0,10"));
    // The third column is hidden and has no formatter, yet its ID 3 can be read as text like any
    // other cell.
    EXPECT_EQ(shown(2, 2), QStringLiteral("3"));
    EXPECT_EQ(m->index(1, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
        Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_FALSE(m->flags(m->index(0, 0)).testFlag(Qt::ItemIsEditable));

    // The screen rebinds a column to another field and shows the hidden one.
    grid->setColumnField(0, QStringLiteral("estado"));
    grid->setColumnCaption(0, QStringLiteral("Estado"));
    grid->setColumnVisible(2, true);
    // An empty formatter takes the old one away, so the cell gives the plain number again: the
    // double 1.2 below, not the text "1,20".
    grid->setColumnFormatter(1, {});
    EXPECT_EQ(shown(1, 0), QStringLiteral("Pendiente"));
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Estado"));
    EXPECT_FALSE(grid->isColumnHidden(2));
    // The width kept while the column was hidden comes into force when it is shown.
    EXPECT_EQ(grid->columnWidth(2), 100);
    EXPECT_EQ(m->index(2, 1).data(), QVariant(1.2));
    // A field the rows lack shows nothing.
    grid->setColumnField(0, QStringLiteral("Comensales"));
    // The value must be invalid, not merely empty, which is why shown() is not used here.
    EXPECT_FALSE(m->index(0, 0).data().isValid());
}

TEST_F(BoundGrids, ColourHooksPaintWholePendingRows)
{
    // Asks the RecordSet and not the grid, since no column of the grid shows Estado.
    const auto pendiente = [this](int row) {
        return lines.value(row, QStringLiteral("Estado")).toString() == QLatin1String("Pendiente");
    };
    // The column is ignored, so one answer paints the whole row. The lambda refers to pendiente, a
    // local of this test, and may be called only while the test body runs.
    grid->setBackgroundHook([&](int row, int) -> std::optional<QColor> {
        return pendiente(row) ? std::optional(kNaranjaClaro) : std::nullopt;
    });
    // Depends on the column alone, so the two hooks cross at row 1, column 1, which must carry
    // both colours.
    grid->setForegroundHook([](int, int column) -> std::optional<QColor> {
        return column == 1 ? std::optional(QColor(Qt::blue)) : std::nullopt;
    });
    QAbstractItemModel *m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        for (int c = 0; c < m->columnCount(); ++c) {
            const QVariant bg = m->index(r, c).data(Qt::BackgroundRole);
            // A hook that answers nullopt leaves the role without a value, and the cell keeps its
            // usual look. Only row 1 is pending, so only its cells have a background.
            EXPECT_EQ(bg.isValid(), pendiente(r)) << r << "," << c;
            if (bg.isValid()) {
                EXPECT_EQ(bg.value<QBrush>().color(), kNaranjaClaro) << r << "," << c;
            }
            const QVariant fg = m->index(r, c).data(Qt::ForegroundRole);
            EXPECT_EQ(fg.isValid(), c == 1) << r << "," << c;
            if (fg.isValid()) {
                EXPECT_EQ(fg.value<QBrush>().color(), QColor(Qt::blue));
            }
        }
    }
}

// A cell's own alignment wins over its column's; a cell without one keeps the column's.
TEST_F(BoundGrids, AnAlignmentHookCentresItsCellsOnly)
{
    QAbstractItemModel *m = grid->model();
    // Taken before the hook is set, to compare afterwards with a cell for which the hook answers
    // nullopt.
    const QVariant columna = m->index(0, 1).data(Qt::TextAlignmentRole);
    grid->setAlignmentHook([](int row, int column) -> std::optional<Qt::Alignment> {
        return row == 1 && column == 0 ? std::optional<Qt::Alignment>(Qt::AlignCenter)
                                       : std::nullopt;
    });
    EXPECT_EQ(m->index(1, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
        Qt::Alignment(Qt::AlignCenter));
    EXPECT_EQ(m->index(0, 1).data(Qt::TextAlignmentRole), columna);
}

TEST_F(BoundGrids, OneTapMovesTheCursorAndTheCursorMovesTheGrid)
{
    grid->show();
    // The presses below are aimed with visualRect, which needs a window on screen with its rows
    // laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    QSignalSpy tapped(grid.get(), &BoundGrid::rowTapped);
    // Gives the grid's current row, or -1 when there is none, and checks on the way that the
    // selection agrees: exactly that row selected, or nothing at all. It uses EXPECT because
    // ASSERT cannot be used in a function that returns a value.
    const auto currentGridRow = [this] {
        const QModelIndexList rows = grid->selectionModel()->selectedRows();
        const int current = grid->currentIndex().isValid() ? grid->currentIndex().row() : -1;
        EXPECT_EQ(rows.size(), current < 0 ? 0 : 1);
        if (!rows.isEmpty()) {
            EXPECT_EQ(rows.front().row(), current);
        }
        return current;
    };
    // The cursor stands on the first row once rows are set, and the grid has taken it over without
    // any tap.
    EXPECT_EQ(currentGridRow(), 0);

    // A single press, no release, no double tap.
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {},
        grid->visualRect(grid->model()->index(2, 1)).center());
    EXPECT_EQ(lines.currentRow(), 2);
    // ASSERT, because front() on the next line needs a signal to read.
    ASSERT_EQ(tapped.count(), 1);
    EXPECT_EQ(tapped.front().at(0).toInt(), 2);
    EXPECT_EQ(currentGridRow(), 2);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {},
        grid->visualRect(grid->model()->index(2, 1)).center());

    // Below the last row: nothing is picked.
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, QPoint(20, 200));
    EXPECT_EQ(tapped.count(), 1);
    EXPECT_EQ(lines.currentRow(), 2);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, QPoint(20, 200));

    // The order matters, as each move starts where the one before left the cursor. After "last" on
    // row 2, one more moveNext passes the end and the grid has no current row (-1); movePrevious
    // then returns to row 2.
    const struct
    {
        const char *move;
        void (RecordSet::*run)();
        int row;
    } moves[] = { { "first", &RecordSet::moveFirst, 0 }, { "next", &RecordSet::moveNext, 1 },
        { "last", &RecordSet::moveLast, 2 }, { "past the end", &RecordSet::moveNext, -1 },
        { "back from EOF", &RecordSet::movePrevious, 2 } };
    for (const auto &m : moves) {
        (lines.*m.run)();
        EXPECT_EQ(currentGridRow(), m.row) << m.move;
    }
    // Still the one tap from above: moving the cursor from code changes the grid's row but does
    // not emit rowTapped.
    EXPECT_EQ(tapped.count(), 1);
}

TEST_F(BoundGrids, ReloadsKeepTheColumnsWithNoRowsAndAfter)
{
    grid->show();
    // Differs from the 180 asked for in SetUp, so a reload that put the original width back would
    // be noticed.
    grid->setColumnWidth(0, 150);
    lines.setRows(fields, {});
    QAbstractItemModel *m = grid->model();
    EXPECT_EQ(m->rowCount(), 0);
    // With no rows there is no current cell and no selection left over from the earlier ones.
    EXPECT_FALSE(grid->currentIndex().isValid());
    EXPECT_TRUE(grid->selectionModel()->selectedRows().isEmpty());
    EXPECT_EQ(m->columnCount(), 3);
    EXPECT_TRUE(grid->isColumnHidden(2));
    EXPECT_EQ(grid->columnWidth(0), 150);

    // Fields found by name again, whatever their order in the new rows.
    lines.setRows({ QStringLiteral("Estado"), QStringLiteral("importe"), QStringLiteral("PRODUCTO"),
                      QStringLiteral("id") },
        { { QStringLiteral("Pendiente"), 2.25, QStringLiteral("Flan"), 4 },
            { QStringLiteral("Servido"), 0.3, QStringLiteral("Agua"), 5 } });
    ASSERT_EQ(m->rowCount(), 2);
    // PRODUCTO was the second field before and is the third now, so a position remembered from the
    // first load would show the amount here instead of "Flan".
    EXPECT_EQ(shown(0, 0), QStringLiteral("Flan"));
    EXPECT_EQ(shown(1, 1), QStringLiteral("0,30"));
    EXPECT_EQ(shown(1, 2), QStringLiteral("5"));
    // After being empty, the grid stands on the first row again.
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_TRUE(grid->isColumnHidden(2));
    EXPECT_EQ(grid->columnWidth(0), 150);
}

// A heading wider than its column is drawn smaller, never below the size asked for; the width
// it still needs then comes back; once the column is wide enough the header's own font is back.
TEST_F(BoundGrids, HeadingTooWideForItsColumnIsDrawnSmaller)
{
    QFont cabecera = grid->horizontalHeader()->font();
    // A known size in points, so that the limits below, under 11 and not under 7, mean something
    // on any machine.
    cabecera.setPointSize(11);
    grid->horizontalHeader()->setFont(cabecera);
    grid->setColumnCaption(0, QStringLiteral("Comensal"));
    grid->show();

    grid->setColumnWidth(0, 70);
    // The rest proves nothing if the heading already fits at 11 points, so the test stops here in
    // that case.
    ASSERT_FALSE(grid->headingWhole(0));
    // Returns the width the heading needs at the size chosen, which is within the 70 available
    // when shrinking was enough.
    const int necesita = grid->fitHeading(0);
    // The model gives a font only for a heading that has one of its own; otherwise the header's
    // font applies.
    const QVariant fuente = grid->model()->headerData(0, Qt::Horizontal, Qt::FontRole);
    ASSERT_TRUE(fuente.isValid());
    EXPECT_LT(fuente.value<QFont>().pointSizeF(), 11.0);
    EXPECT_GE(fuente.value<QFont>().pointSizeF(), 7.0);
    EXPECT_TRUE(grid->headingWhole(0));
    EXPECT_LE(necesita, 70);

    // Too narrow even at the smallest size: the width the heading needs there.
    grid->setColumnWidth(0, 16);
    // At 16 pixels the size stops at 7 points and the heading is still cut. The result is then
    // larger than the column, and setting that width below must make the heading whole.
    const int minimo = grid->fitHeading(0);
    EXPECT_DOUBLE_EQ(
        grid->model()->headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>().pointSizeF(),
        7.0);
    EXPECT_GT(minimo, 16);
    grid->setColumnWidth(0, minimo);
    EXPECT_TRUE(grid->headingWhole(0));

    grid->setColumnWidth(0, 300);
    grid->fitHeading(0);
    EXPECT_FALSE(grid->model()->headerData(0, Qt::Horizontal, Qt::FontRole).isValid());

    // Fitted by themselves as the column changes width.
    grid->setHeadingsFit(true);
    // No call to fitHeading here: with the setting on, the change of width alone must bring the
    // smaller font.
    grid->setColumnWidth(0, 70);
    EXPECT_TRUE(grid->model()->headerData(0, Qt::Horizontal, Qt::FontRole).isValid());
    EXPECT_TRUE(grid->headingWhole(0));
}

// Beside a vertical scroll bar the columns give up the room they do not need, and no more:
// after a reload at the same font, and after one at a larger font, where the same texts need
// more room than they did.
TEST_F(BoundGrids, BesideAScrollBarEachColumnGivesOnlyTheRoomItsTextsLeave)
{
    std::vector<QVariantList> filas;
    // Forty rows do not fit in a height of 300, so the scroll bar appears. Long and short names
    // alternate, and the first row has the short one, so measuring that row alone would give too
    // little width.
    for (int i = 0; i < 40; ++i)
        filas.push_back({ i, i % 2 ? QStringLiteral("Tortilla de patatas") : QStringLiteral("Caña"),
            12.5 + i, QStringLiteral("Servido") });
    lines.setRows(fields, filas);
    grid->resize(200, 300);
    grid->show();
    // Lets pending layout work run before widths are read; the same is done after each reload.
    QCoreApplication::processEvents();
    ASSERT_TRUE(grid->verticalScrollBar()->isVisible());
    // A column never narrower than its texts need, nor than it asked for where they need more.
    const int pedidos[] = { 180, 90 };
    // The least width allowed is the smaller of what was asked for and what the texts need. If the
    // texts of the first column need 120 it may shrink from 180 to 120; if they need 200 it must
    // keep 180.
    const auto enteras = [&](const char *cuando) {
        SCOPED_TRACE(cuando);
        for (int c = 0; c < 2; ++c)
            EXPECT_GE(grid->columnWidth(c), std::min(pedidos[c], grid->columnContentWidth(c))) << c;
    };
    enteras("first shown");
    // The columns did give up room, and the next check shows that they fit beside the scroll bar.
    EXPECT_LT(grid->columnWidth(0) + grid->columnWidth(1), 270);
    EXPECT_LE(grid->columnWidth(0) + grid->columnWidth(1), grid->viewport()->width());

    // The same rows again: widths already reduced must not shrink further below what the texts
    // need.
    lines.setRows(fields, filas);
    QCoreApplication::processEvents();
    enteras("reloaded");

    QFont mayor = grid->font();
    mayor.setPointSize(20);
    // The font changes before the reload, so text widths measured at the old size are too small
    // for these rows.
    grid->setFont(mayor);
    lines.setRows(fields, filas);
    QCoreApplication::processEvents();
    enteras("reloaded at a larger font");
    // Even at 20 points the amounts, "51,50" at most, need less than the 90 asked for, so this
    // column must still give room.
    EXPECT_LT(grid->columnWidth(1), 90);
}

// The header's height is what its headings need after each change that can alter it, and a
// reload of the rows, which leaves the headings as they are, keeps it.
TEST_F(BoundGrids, TheHeaderIsAsTallAsItsHeadingsNeedAfterEachChange)
{
    grid->show();
    QHeaderView *cabecera = grid->horizontalHeader();
    QFont grande = cabecera->font();
    grande.setPointSize(24);
    struct Caso
    {
        const char *cambio;
        std::function<void()> hace;
        int sentido; // the height grows (1), shrinks (-1) or stays (0)
    };
    // The cases build on one another and must keep their order. Hiding the first column shrinks
    // the header only because the first case gave it two lines, and the last case grows it because
    // three lines are taller than those two at the same font.
    const std::vector<Caso> casos = {
        { "a caption on two lines",
            [&] { grid->setColumnCaption(0, QStringLiteral("Artículo\nvendido")); }, 1 },
        { "the rows reloaded", [&] { lines.setRows(fields, { { 4, QStringLiteral("Flan"), 0.2,
                                                                  QStringLiteral("Servido") } }); },
            0 },
        { "a row added", [&] { lines.appendRows({ lines.record(0) }); }, 0 },
        { "that column hidden", [&] { grid->setColumnVisible(0, false); }, -1 },
        { "shown again", [&] { grid->setColumnVisible(0, true); }, 1 },
        { "a heading in a larger font", [&] {
             grid->gridModel()->setColumnHeadingFont(1, grande);
         },
            1 },
        { "back to the header's font",
            [&] { grid->gridModel()->setColumnHeadingFont(1, std::nullopt); }, -1 },
        { "the header's font larger", [&] { cabecera->setFont(grande); }, 1 },
        { "a column added",
            [&] { grid->addColumn(QStringLiteral("Uno\ndos\ntres"), QStringLiteral("Estado"), 60); },
            1 },
    };
    // Starting height; from here each case is compared with the one before it.
    int antes = cabecera->sizeHint().height();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.cambio);
        c.hace();
        // Work that a change has put off is done before the height is read.
        QCoreApplication::processEvents();
        const int ahora = cabecera->sizeHint().height();
        // What the header works out afresh for itself.
        EXPECT_EQ(ahora, cabecera->QHeaderView::sizeHint().height());
        // Turns the difference into 1, -1 or 0 to match sentido; 30 after 20 gives 1, for example.
        EXPECT_EQ(ahora > antes ? 1 : ahora < antes ? -1 : 0, c.sentido);
        antes = ahora;
    }
}

} // namespace
