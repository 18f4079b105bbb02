#pragma once

#include "platform/forms/BoundGrid.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <QStringList>
#include <QTreeView>
#include <QVariant>

#include <deque>
#include <functional>
#include <vector>

namespace kuz::platform {

// Rows of a fixed list of fields in one store (row after row), for grids of many rows: no
// record or item per row or cell.
class GroupedRows
{
public:
    explicit GroupedRows(QStringList fields = {});

    const QStringList &fieldNames() const { return m_fields; }
    int fields() const { return int(m_fields.size()); }
    // The field's position (case-insensitive), -1 when the rows have no such field.
    int field(const QString &name) const;

    // A row's values in field order; missing ones are Null.
    void append(QVariantList values);
    int rows() const { return fields() == 0 ? 0 : int(m_cells.size() / size_t(fields())); }
    const QVariant &value(int row, int field) const
    {
        return m_cells[size_t(row) * size_t(fields()) + size_t(field)];
    }
    QVariant value(int row, const QString &name) const;

private:
    QStringList m_fields;
    // In blocks: a year's million rows grow without moving the cells read so far, where a
    // vector's doubling held both copies at once (the grid's peak memory).
    std::deque<QVariant> m_cells;
};

// A read-only tree model over GroupedRows: groups by one field after another, each group a
// range of the rows. Groups keep the order in which their first row comes, and rows inside a
// group keep theirs, so a statement's ORDER BY shows as it was read. A group row shows its
// field's caption, value and count of rows in the first column, spanned across the grid, and
// its count again in the count column.
class GroupGridModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    using Icon = std::function<QIcon(int column, const QVariant &value)>;

    explicit GroupGridModel(QObject *parent = nullptr);

    void setColumns(std::vector<GridColumn> columns);
    const GridColumn &column(int column) const { return m_columns[size_t(column)]; }
    void setCountColumn(int column) { m_countColumn = column; }
    void setIconHook(Icon hook) { m_icon = std::move(hook); }

    // Replaces the rows and the grouping (field names; an unknown name is passed over).
    void load(GroupedRows rows, const QStringList &groupFields);
    const GroupedRows &rows() const { return m_rows; }
    const QStringList &groupFields() const { return m_groupNames; }

    // The stored row behind an index, -1 for a group row.
    int sourceRow(const QModelIndex &index) const;
    bool isGroup(const QModelIndex &index) const;
    // The first stored row under an index (a group's first row, or the row itself).
    int firstSourceRow(const QModelIndex &index) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The text a cell shows: its column's formatter over the value, else the value.
    QString cellText(int row, int column) const;

private:
    struct Group
    {
        int level = 0;
        int parent = -1;
        int rowInParent = 0;
        int first = 0; // positions in m_order
        int last = 0; // one past
        std::vector<int> children;
    };
    void build(int level, int first, int last, int parent, std::vector<int> &siblings);
    int groupOf(const QModelIndex &index) const;

    std::vector<GridColumn> m_columns;
    std::vector<int> m_columnField;
    GroupedRows m_rows;
    QStringList m_groupNames;
    std::vector<int> m_groupFields;
    std::vector<int> m_order; // stored rows in shown order
    std::vector<int> m_leafGroup; // by position: the innermost group holding it
    std::vector<Group> m_groups;
    std::vector<int> m_top;
    int m_countColumn = -1;
    Icon m_icon;
};

// The grid view of a GroupGridModel: groups start expanded after each load.
class GroupGrid : public QTreeView
{
    Q_OBJECT
public:
    explicit GroupGrid(QWidget *parent = nullptr);

    GroupGridModel &gridModel() { return m_model; }
    void setColumns(std::vector<GridColumn> columns);
    void load(GroupedRows rows, const QStringList &groupFields);
    // The stored row of the current index (its first row when it is a group), -1 for none.
    int currentSourceRow() const;

private:
    GroupGridModel m_model;
};

} // namespace kuz::platform
