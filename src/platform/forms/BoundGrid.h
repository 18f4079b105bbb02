#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QString>
#include <QTableView>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace kuz::platform {

class RecordSet;

// One column of a bound grid. The width is in pixels (a window placed in twips converts
// with Form::twips()).
struct GridColumn
{
    using Formatter = std::function<QString(const QVariant &)>;

    QString caption;
    QString field; // looked up in the record set case-insensitively
    int width = 100;
    bool visible = true;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // Turns the field's value into the text shown; without one the value shows as delivered.
    Formatter formatter {};
    // The heading's own font, when the header's does not leave it whole.
    std::optional<QFont> headingFont {};
};

// An amount cell as the grids show money: two decimals with a comma ("34,00"); a Null or
// unreadable value shows empty.
QString celdaImporte(const QVariant &valor);

// The grid's colour of a cell (row and column positions), or nothing for the default.
using CellColour = std::function<std::optional<QColor>(int row, int column)>;
// The alignment of a cell, or nothing for its column's.
using CellAlignment = std::function<std::optional<Qt::Alignment>(int row, int column)>;

// A read-only table model over a record set: one row per held row, the columns by position.
// It resets when the record set reloads; the field positions are looked up once per reset.
class RecordSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit RecordSetModel(RecordSet &recordSet, QObject *parent = nullptr);

    RecordSet &recordSet() const { return m_recordSet; }

    int addColumn(GridColumn column);
    const GridColumn &column(int column) const;
    int columns() const { return int(m_columns.size()); }
    void setColumnCaption(int column, const QString &caption);
    void setColumnField(int column, const QString &field);
    void setColumnFormatter(int column, GridColumn::Formatter formatter);
    void setColumnAlignment(int column, Qt::Alignment alignment);
    void setColumnHeadingFont(int column, std::optional<QFont> font);
    // Kept for the view, which applies them.
    void setColumnWidth(int column, int width);
    void setColumnVisible(int column, bool visible);

    void setBackgroundHook(CellColour hook);
    void setForegroundHook(CellColour hook);
    void setAlignmentHook(CellAlignment hook);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    bool validColumn(int column) const { return column >= 0 && column < columns(); }
    void lookUpFields();
    void columnChanged(int column);

    RecordSet &m_recordSet;
    std::vector<GridColumn> m_columns;
    std::vector<int> m_fieldIndex; // per column, in the record set's rows
    CellColour m_background;
    CellColour m_foreground;
    CellAlignment m_alignment;
};

// A grid bound to a record set (the data grid of a data-bound window): no editing; its current
// row follows the record set's cursor, and a single tap on a row moves the cursor there and
// raises rowTapped (touch screens pick with one tap).
class BoundGrid : public QTableView
{
    Q_OBJECT
public:
    BoundGrid(const QString &name, RecordSet &recordSet, QWidget *parent = nullptr);

    // The smallest heading size that still reads.
    static constexpr double kMinimumHeadingPoints = 7.0;

    RecordSet &recordSet() const { return m_model->recordSet(); }
    RecordSetModel *gridModel() const { return m_model; }

    int addColumn(GridColumn column);
    int addColumn(const QString &caption, const QString &field, int width,
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    int columns() const { return m_model->columns(); }
    const GridColumn &column(int column) const { return m_model->column(column); }
    void setColumnCaption(int column, const QString &caption);
    // Binds a column to another field of the record set.
    void setColumnField(int column, const QString &field);
    void setColumnFormatter(int column, GridColumn::Formatter formatter);
    void setColumnAlignment(int column, Qt::Alignment alignment);
    // The width the column's widest shown cell, or its caption when the header shows, needs.
    int columnContentWidth(int column) const;
    // Whether the column's heading shows whole at its width.
    bool headingWhole(int column) const;
    // A heading wider than its column is drawn smaller, in half points down to
    // `minimumPoints`; returns the width the heading needs at the font it is left with.
    int fitHeading(int column, double minimumPoints = kMinimumHeadingPoints);
    // Every visible heading wider than its column is drawn smaller first; then each of
    // `whole` (cells and heading) that still needs room takes it from column `giver`, while
    // that keeps at least twice what it gives. Kept: refitHeadings() does it again.
    void keepColumnsWhole(int giver, std::initializer_list<int> whole);
    // The same for rows from `firstRow` on, added after the others were kept whole: only their
    // cells are measured, as the headings and the earlier rows already fit.
    void keepRowsWhole(int firstRow);
    // The headings drawn in a font of their own fitted again to the header's font as it is now,
    // and the columns kept whole again (a window scaled to its screen scales fonts and columns).
    void refitHeadings();
    // Every heading is fitted again whenever its column changes width (a stretched last column
    // follows the grid's width).
    void setHeadingsFit(bool on);
    // In pixels; hides QTableView's own so that the column keeps its width across reloads.
    void setColumnWidth(int column, int width);
    void setColumnVisible(int column, bool visible);
    bool columnVisible(int column) const { return m_model->column(column).visible; }

    void setBackgroundHook(CellColour hook);
    void setForegroundHook(CellColour hook);
    void setAlignmentHook(CellAlignment hook);

signals:
    // A tap on a row; the record set's cursor is already on it.
    void rowTapped(int row);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    bool viewportEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Beside a vertical scroll bar every column still shows whole: the room the bar takes comes
    // out of the columns wider than their cells and heading, the widest spare first; the widths
    // asked for come back once the bar goes.
    void fitToViewport();
    // The width every row's cell of the column needs, scrolled out of sight or not: rows
    // `desde` to `hasta` (the first 1000 when not given).
    int cellsWidth(int column, int desde = 0, std::optional<int> hasta = std::nullopt) const;
    // The width one cell needs, as sizeHintForIndex gives it.
    int cellWidth(const QModelIndex &index) const;
    // The width the column's heading needs drawn at `points`.
    int headingWidthAt(int column, double points);
    // `desde`: the first row measured; none, every row shown.
    void widenWhole(std::optional<int> desde = std::nullopt);
    void followCursor(int row);
    void applyColumns();

    RecordSetModel *m_model;
    bool m_following = false;
    // The row a press has moved the cursor to already (-1: none yet), so that the press does not
    // move it there a second time after a handler of the first move sent it back.
    int m_pressMovedTo = -1;
    bool m_pressing = false;
    QMetaObject::Connection m_fitHeadings;
    bool m_fitting = false;
    bool m_fittingViewport = false;
    // Some column is narrower than asked, to make room for the vertical scroll bar.
    bool m_narrowed = false;
    // The widths cells need, by the text they show (the view's own delegate draws every such
    // cell alike): a reload mostly shows texts already measured, and the open tables are read
    // again every few seconds.
    mutable QHash<std::pair<int, QString>, int> m_textWidths;
    // The columns keepColumnsWhole keeps, and the one that gives them room (-1: none).
    int m_giver = -1;
    std::vector<int> m_whole;
};

} // namespace kuz::platform
