/*
 * Shows a flat table of rows as a tree grouped by chosen fields. GroupedRows holds the cells;
 * GroupGridModel::load never moves them but builds m_order, a permutation in which each group is
 * one contiguous range [first, last). Model indexes carry either a group number or a position in
 * m_order, and the other model methods decode that id. GroupGrid passes columns and rows to its
 * model, then sets up widths, spanned group rows and expansion, which depend on the model being
 * filled first.
 */
#include "platform/forms/GroupGrid.h"

#include <QFont>
#include <QHash>
#include <QHeaderView>

#include <functional>

namespace kuz::platform {

namespace {
// Marks an internal id as a data row. The remaining bits are then a position in m_order, not a
// source row; without the mark the id is a group number plus one. So group 0 has id 1, and
// position 5 has kLeaf | 5.
constexpr quintptr kLeaf = quintptr(1) << (sizeof(quintptr) * 8 - 2);
} // namespace

GroupedRows::GroupedRows(QStringList fields)
    : m_fields(std::move(fields))
{ }

int GroupedRows::field(const QString &name) const
{
    for (int i = 0; i < fields(); ++i)
        if (m_fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void GroupedRows::append(QVariantList values)
{
    // Each row adds exactly fields() cells, which keeps the flat list aligned: with three fields,
    // a row of two values gets a null third, and a fourth value would be dropped.
    for (int i = 0; i < fields(); ++i)
        m_cells.push_back(i < values.size() ? std::move(values[i]) : QVariant());
}

QVariant GroupedRows::value(int row, const QString &name) const
{
    const int f = field(name);
    return f < 0 ? QVariant() : value(row, f);
}

GroupGridModel::GroupGridModel(QObject *parent)
    : QAbstractItemModel(parent)
{ }

void GroupGridModel::setColumns(std::vector<GridColumn> columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    // Matched against the rows already held, and again in load, so the field numbers hold
    // whichever of the two is called last. A column whose field is not in the rows keeps -1 and
    // shows empty text.
    m_columnField.assign(m_columns.size(), -1);
    for (size_t c = 0; c < m_columns.size(); ++c)
        m_columnField[c] = m_rows.field(m_columns[c].field);
    endResetModel();
}

void GroupGridModel::load(GroupedRows rows, const QStringList &groupFields)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_groupNames.clear();
    m_groupFields.clear();
    for (const QString &g : groupFields) {
        const int f = m_rows.field(g);
        // Unknown group fields are skipped. If none is left, the model is a plain list: m_groups,
        // m_top and m_leafGroup stay empty, and the top-level indexes are data rows.
        if (f >= 0) {
            m_groupNames << g;
            m_groupFields.push_back(f);
        }
    }
    for (size_t c = 0; c < m_columns.size(); ++c)
        m_columnField[c] = m_rows.field(m_columns[c].field);
    const int n = m_rows.rows();
    m_order.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        m_order[size_t(i)] = i;
    m_groups.clear();
    m_top.clear();
    // Indexed by position in m_order, like the ids of data rows, and filled by build at the
    // innermost level.
    m_leafGroup.assign(m_groupFields.empty() ? 0 : size_t(n), -1);
    if (!m_groupFields.empty())
        build(0, 0, n, -1, m_top);
    endResetModel();
}

// Splits positions [first, last) by the level's field, groups in the order of their first row.
void GroupGridModel::build(int level, int first, int last, int parent, std::vector<int> &siblings)
{
    // With keys B, A, B, A, C in rows 0 to 4, m_order becomes 0, 2, 1, 3, 4 and the groups cover
    // [0, 2), [2, 4) and [4, 5). Rows keep their relative order inside a group. Keys compare as
    // text, so a null value and an empty string share a group.
    const int f = m_groupFields[size_t(level)];
    QHash<QString, int> bucketOf;
    std::vector<std::vector<int>> buckets;
    std::vector<QString> keys;
    for (int p = first; p < last; ++p) {
        const int row = m_order[size_t(p)];
        const QString key = m_rows.value(row, f).toString();
        auto it = bucketOf.constFind(key);
        int b;
        if (it == bucketOf.constEnd()) {
            b = int(buckets.size());
            bucketOf.insert(key, b);
            buckets.emplace_back();
        } else {
            b = *it;
        }
        buckets[size_t(b)].push_back(row);
    }
    int p = first;
    for (auto &bucket : buckets) {
        const int g = int(m_groups.size());
        Group group;
        group.level = level;
        group.parent = parent;
        group.rowInParent = int(siblings.size());
        group.first = p;
        // Writing back into the same range is possible because the buckets already hold copies of
        // its row numbers.
        for (int row : bucket)
            m_order[size_t(p++)] = row;
        group.last = p;
        m_groups.push_back(std::move(group));
        siblings.push_back(g);
        bucket = {};
    }
    const bool innermost = level + 1 == int(m_groupFields.size());
    for (size_t i = siblings.size() - buckets.size(); i < siblings.size(); ++i) {
        const int g = siblings[i];
        // Copied out, not held by reference: the recursive call appends to m_groups and may move
        // its elements. The children are stored by number afterwards for the same reason.
        const int gFirst = m_groups[size_t(g)].first;
        const int gLast = m_groups[size_t(g)].last;
        if (innermost) {
            for (int q = gFirst; q < gLast; ++q)
                m_leafGroup[size_t(q)] = g;
        } else {
            std::vector<int> children;
            build(level + 1, gFirst, gLast, g, children);
            m_groups[size_t(g)].children = std::move(children);
        }
    }
}

int GroupGridModel::groupOf(const QModelIndex &index) const
{
    if (!index.isValid() || (index.internalId() & kLeaf))
        return -1;
    return int(index.internalId()) - 1;
}

bool GroupGridModel::isGroup(const QModelIndex &index) const
{
    return groupOf(index) >= 0;
}

int GroupGridModel::sourceRow(const QModelIndex &index) const
{
    if (!index.isValid() || !(index.internalId() & kLeaf))
        return -1;
    // From position to source row: in an order of 0, 2, 1, 3, 4, position 1 is source row 2.
    return m_order[size_t(index.internalId() & ~kLeaf)];
}

int GroupGridModel::firstSourceRow(const QModelIndex &index) const
{
    const int g = groupOf(index);
    if (g >= 0)
        return m_order[size_t(m_groups[size_t(g)].first)];
    return sourceRow(index);
}

QModelIndex GroupGridModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= columnCount())
        return {};
    if (!parent.isValid()) {
        if (m_groupFields.empty())
            return row < m_rows.rows() ? createIndex(row, column, kLeaf | quintptr(row))
                                       : QModelIndex();
        return row < int(m_top.size()) ? createIndex(row, column, quintptr(m_top[size_t(row)] + 1))
                                       : QModelIndex();
    }
    const int g = groupOf(parent);
    if (g < 0)
        return {};
    const Group &group = m_groups[size_t(g)];
    // A group holds either subgroups or data rows, never both; no children means it is innermost.
    if (!group.children.empty())
        return row < int(group.children.size())
            ? createIndex(row, column, quintptr(group.children[size_t(row)] + 1))
            : QModelIndex();
    // Row 1 of a group covering [2, 4) is position 3.
    return row < group.last - group.first
        ? createIndex(row, column, kLeaf | quintptr(group.first + row))
        : QModelIndex();
}

QModelIndex GroupGridModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return {};
    int g;
    if (child.internalId() & kLeaf) {
        if (m_groupFields.empty())
            return {};
        g = m_leafGroup[size_t(child.internalId() & ~kLeaf)];
    } else {
        g = m_groups[size_t(groupOf(child))].parent;
    }
    if (g < 0)
        return {};
    // Parents are given in column 0, the only column under which rowCount reports children.
    return createIndex(m_groups[size_t(g)].rowInParent, 0, quintptr(g + 1));
}

int GroupGridModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return m_groupFields.empty() ? m_rows.rows() : int(m_top.size());
    if (parent.column() > 0)
        return 0;
    const int g = groupOf(parent);
    if (g < 0)
        return 0;
    const Group &group = m_groups[size_t(g)];
    return group.children.empty() ? group.last - group.first : int(group.children.size());
}

int GroupGridModel::columnCount(const QModelIndex &) const
{
    return int(m_columns.size());
}

QString GroupGridModel::cellText(int row, int column) const
{
    const int f = m_columnField[size_t(column)];
    if (f < 0)
        return {};
    const QVariant &v = m_rows.value(row, f);
    const GridColumn &c = m_columns[size_t(column)];
    // The formatter, where the column has one, receives the raw value and replaces the default
    // text.
    return c.formatter ? c.formatter(v) : v.toString();
}

QVariant GroupGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int column = index.column();
    const int g = groupOf(index);
    if (g >= 0) {
        const Group &group = m_groups[size_t(g)];
        if (role == Qt::FontRole) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        if (role != Qt::DisplayRole)
            return {};
        if (column == 0) {
            // Any row of the group would give the same key text; the first one stands for them
            // all.
            const int row = m_order[size_t(group.first)];
            const int f = m_groupFields[size_t(group.level)];
            QString caption = m_rows.fieldNames()[f];
            QString text = m_rows.value(row, f).toString();
            // If a column shows the grouping field, its caption and formatter are used, hidden or
            // not; otherwise the field name and raw text are. A result reads like "City : Rome
            // (3)", where the count takes in the rows of all nested groups.
            for (size_t c = 0; c < m_columns.size(); ++c)
                if (m_columnField[c] == f) {
                    caption = m_columns[c].caption;
                    text = cellText(row, int(c));
                    break;
                }
            // The group row spans the grid: its count goes after its value.
            return caption + QStringLiteral(" : ") + text + QStringLiteral(" (")
                + QString::number(group.last - group.first) + u')';
        }
        if (column == m_countColumn)
            return QString::number(group.last - group.first);
        return {};
    }
    const int row = sourceRow(index);
    if (row < 0)
        return {};
    const GridColumn &c = m_columns[size_t(column)];
    switch (role) {
    case Qt::DisplayRole:
        return cellText(row, column);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(c.alignment);
    case Qt::DecorationRole:
        if (m_icon && m_columnField[size_t(column)] >= 0) {
            QIcon icon = m_icon(column, m_rows.value(row, m_columnField[size_t(column)]));
            if (!icon.isNull())
                return icon;
        }
        return {};
    default:
        return {};
    }
}

QVariant GroupGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    const GridColumn &c = m_columns[size_t(section)];
    if (role == Qt::DisplayRole)
        return c.caption;
    if (role == Qt::FontRole && c.headingFont)
        return *c.headingFont;
    return {};
}

Qt::ItemFlags GroupGridModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

GroupGrid::GroupGrid(QWidget *parent)
    : QTreeView(parent)
{
    setModel(&m_model);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAlternatingRowColors(true);
    header()->setStretchLastSection(false);
    setIndentation(12);
}

void GroupGrid::setColumns(std::vector<GridColumn> columns)
{
    m_model.setColumns(std::move(columns));
    // Widths and visibility go by section number, so the model must have its columns first. Its
    // reset also drops the view's expansion and spans, which only load sets up, so columns belong
    // before load.
    for (int c = 0; c < m_model.columnCount(); ++c) {
        setColumnWidth(c, m_model.column(c).width);
        setColumnHidden(c, !m_model.column(c).visible);
    }
}

void GroupGrid::load(GroupedRows rows, const QStringList &groupFields)
{
    m_model.load(std::move(rows), groupFields);
    // A std::function because the lambda calls itself to walk down the nested groups.
    std::function<void(const QModelIndex &)> abarca = [&](const QModelIndex &padre) {
        for (int i = 0; i < m_model.rowCount(padre); ++i) {
            const QModelIndex ix = m_model.index(i, 0, padre);
            if (!m_model.isGroup(ix))
                return; // rows only below the innermost groups
            // Lets the caption in column 0 run across the whole row. Set anew on each load, since
            // the model reset cleared the earlier spans.
            setFirstColumnSpanned(i, padre, true);
            abarca(ix);
        }
    };
    abarca({});
    expandAll();
}

int GroupGrid::currentSourceRow() const
{
    // On a group row this is the group's first row; with no current index it is -1.
    return m_model.firstSourceRow(currentIndex());
}

} // namespace kuz::platform
