#include "platform/forms/BoundGrid.h"

#include "platform/core/Importe.h"
#include "platform/forms/FitLabel.h"
#include "platform/forms/RecordSet.h"

#include <QBrush>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <algorithm>
#include <utility>

namespace kuz::platform {

QString celdaImporte(const QVariant &valor)
{
    const auto i = Importe::fromVariant(valor, Importe());
    return i.ok() ? i->toString(2) : QString();
}

// ---------------------------------------------------------------------------------------------
// RecordSetModel

RecordSetModel::RecordSetModel(RecordSet &recordSet, QObject *parent)
    : QAbstractTableModel(parent)
    , m_recordSet(recordSet)
{
    connect(&m_recordSet, &RecordSet::aboutToReload, this, [this] { beginResetModel(); });
    connect(&m_recordSet, &RecordSet::reloaded, this, [this] {
        lookUpFields();
        endResetModel();
    });
    connect(&m_recordSet, &RecordSet::aboutToAppend, this,
        [this](int first, int last) { beginInsertRows({}, first, last); });
    connect(&m_recordSet, &RecordSet::appended, this, [this] { endInsertRows(); });
    connect(&m_recordSet, &RecordSet::rowChanged, this, [this](int row) {
        if (columns() > 0)
            emit dataChanged(index(row, 0), index(row, columns() - 1));
    });
}

int RecordSetModel::addColumn(GridColumn column)
{
    const int at = columns();
    beginInsertColumns({}, at, at);
    m_columns.push_back(std::move(column));
    m_fieldIndex.push_back(m_recordSet.fieldIndex(m_columns.back().field));
    endInsertColumns();
    return at;
}

const GridColumn &RecordSetModel::column(int column) const
{
    Q_ASSERT(validColumn(column));
    return m_columns[size_t(column)];
}

void RecordSetModel::setColumnCaption(int column, const QString &caption)
{
    Q_ASSERT(validColumn(column));
    m_columns[size_t(column)].caption = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void RecordSetModel::setColumnField(int column, const QString &field)
{
    Q_ASSERT(validColumn(column));
    m_columns[size_t(column)].field = field;
    m_fieldIndex[size_t(column)] = m_recordSet.fieldIndex(field);
    columnChanged(column);
}

void RecordSetModel::setColumnFormatter(int column, GridColumn::Formatter formatter)
{
    Q_ASSERT(validColumn(column));
    m_columns[size_t(column)].formatter = std::move(formatter);
    columnChanged(column);
}

void RecordSetModel::setColumnAlignment(int column, Qt::Alignment alignment)
{
    Q_ASSERT(validColumn(column));
    m_columns[size_t(column)].alignment = alignment;
    columnChanged(column);
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void RecordSetModel::setColumnHeadingFont(int column, std::optional<QFont> font)
{
    Q_ASSERT(validColumn(column));
    // Told only when it changes: the header measures every heading again at each telling.
    if (m_columns[size_t(column)].headingFont == font)
        return;
    m_columns[size_t(column)].headingFont = std::move(font);
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void RecordSetModel::setColumnWidth(int column, int width)
{
    Q_ASSERT(validColumn(column));
    m_columns[size_t(column)].width = width;
}

void RecordSetModel::setColumnVisible(int column, bool visible)
{
    Q_ASSERT(validColumn(column));
    m_columns[size_t(column)].visible = visible;
}

void RecordSetModel::setBackgroundHook(CellColour hook)
{
    m_background = std::move(hook);
    if (rowCount() > 0 && columns() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columns() - 1), { Qt::BackgroundRole });
}

void RecordSetModel::setAlignmentHook(CellAlignment hook)
{
    m_alignment = std::move(hook);
    if (rowCount() > 0 && columns() > 0)
        emit dataChanged(
            index(0, 0), index(rowCount() - 1, columns() - 1), { Qt::TextAlignmentRole });
}

void RecordSetModel::setForegroundHook(CellColour hook)
{
    m_foreground = std::move(hook);
    if (rowCount() > 0 && columns() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columns() - 1), { Qt::ForegroundRole });
}

int RecordSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_recordSet.rowCount();
}

int RecordSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columns();
}

QVariant RecordSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_recordSet.rowCount() || !validColumn(index.column()))
        return {};
    const int row = index.row();
    const int col = index.column();
    switch (role) {
    case Qt::DisplayRole: {
        QVariant v = m_recordSet.valueAt(row, m_fieldIndex[size_t(col)]);
        const auto &format = m_columns[size_t(col)].formatter;
        return format ? QVariant(format(v)) : v;
    }
    case Qt::TextAlignmentRole:
        if (m_alignment) {
            if (auto alignment = m_alignment(row, col))
                return QVariant::fromValue(*alignment);
        }
        return QVariant::fromValue(m_columns[size_t(col)].alignment);
    case Qt::BackgroundRole:
        if (m_background) {
            if (auto colour = m_background(row, col))
                return QBrush(*colour);
        }
        return {};
    case Qt::ForegroundRole:
        if (m_foreground) {
            if (auto colour = m_foreground(row, col))
                return QBrush(*colour);
        }
        return {};
    default:
        return {};
    }
}

QVariant RecordSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || !validColumn(section))
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_columns[size_t(section)].caption;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_columns[size_t(section)].alignment);
    if (role == Qt::FontRole && m_columns[size_t(section)].headingFont)
        return *m_columns[size_t(section)].headingFont;
    return {};
}

Qt::ItemFlags RecordSetModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void RecordSetModel::lookUpFields()
{
    for (size_t c = 0; c < m_columns.size(); ++c)
        m_fieldIndex[c] = m_recordSet.fieldIndex(m_columns[c].field);
}

void RecordSetModel::columnChanged(int column)
{
    if (rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

// ---------------------------------------------------------------------------------------------
// BoundGrid

namespace {

// The grid lays itself out again at every row added or cursor moved, and each layout asks the
// header for its size, which measures every heading's text: the size is kept while the headings
// (their captions and fonts), the columns shown, the font and the style stay as they were
// measured. A fit tries heading fonts and puts the one it keeps back: no new measure for that.
class CabeceraGrid final : public QHeaderView
{
public:
    explicit CabeceraGrid(QWidget *parent)
        : QHeaderView(Qt::Horizontal, parent)
    {
        // As the table's own header.
        setSectionsClickable(true);
        setHighlightSections(true);
        connect(this, &QHeaderView::sortIndicatorChanged, this, [this] { olvida(); });
    }

    void olvida() { m_medida.reset(); }

    QSize sizeHint() const override
    {
        // A section hidden or shown tells nothing, and a heading changed tells Qt's own cache
        // only: the headings as they are now are compared with the ones measured.
        std::vector<Rotulo> rotulos;
        rotulos.reserve(size_t(std::max(count(), 0)));
        for (int i = 0; i < count(); ++i) {
            const bool oculta = isSectionHidden(i);
            rotulos.push_back({ oculta,
                oculta || !model() ? QVariant() : model()->headerData(i, orientation()),
                oculta || !model() ? QVariant()
                                   : model()->headerData(i, orientation(), Qt::FontRole) });
        }
        if (!m_medida || rotulos != m_rotulos) {
            m_medida = QHeaderView::sizeHint();
            m_rotulos = std::move(rotulos);
        }
        return *m_medida;
    }

protected:
    void changeEvent(QEvent *event) override
    {
        // A font, a style or a language the headings are drawn in; not being enabled or
        // coloured.
        if (event->type() != QEvent::EnabledChange && event->type() != QEvent::PaletteChange
            && event->type() != QEvent::ActivationChange)
            olvida();
        QHeaderView::changeEvent(event);
    }

private:
    struct Rotulo
    {
        bool oculta;
        QVariant texto;
        QVariant fuente;
        bool operator==(const Rotulo &) const = default;
    };
    mutable std::optional<QSize> m_medida;
    mutable std::vector<Rotulo> m_rotulos;
};

} // namespace

BoundGrid::BoundGrid(const QString &name, RecordSet &recordSet, QWidget *parent)
    : QTableView(parent)
    , m_model(new RecordSetModel(recordSet, this))
{
    setObjectName(name);
    setHorizontalHeader(new CabeceraGrid(this));
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    verticalHeader()->hide();
    // Rows a finger can hit.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(40);
    connect(m_model, &QAbstractItemModel::modelReset, this, &BoundGrid::applyColumns);
    connect(&recordSet, &RecordSet::rowMoved, this, &BoundGrid::followCursor);
    followCursor(recordSet.currentRow());
}

int BoundGrid::addColumn(GridColumn column)
{
    const int at = m_model->addColumn(std::move(column));
    QTableView::setColumnWidth(at, m_model->column(at).width);
    setColumnHidden(at, !m_model->column(at).visible);
    // With no columns there was no cell to make current.
    followCursor(recordSet().currentRow());
    return at;
}

int BoundGrid::addColumn(
    const QString &caption, const QString &field, int width, Qt::Alignment alignment)
{
    GridColumn c;
    c.caption = caption;
    c.field = field;
    c.width = width;
    c.alignment = alignment;
    return addColumn(std::move(c));
}

void BoundGrid::setColumnCaption(int column, const QString &caption)
{
    m_model->setColumnCaption(column, caption);
}

void BoundGrid::setColumnField(int column, const QString &field)
{
    m_model->setColumnField(column, field);
}

void BoundGrid::setColumnFormatter(int column, GridColumn::Formatter formatter)
{
    m_model->setColumnFormatter(column, std::move(formatter));
}

void BoundGrid::setColumnAlignment(int column, Qt::Alignment alignment)
{
    m_model->setColumnAlignment(column, alignment);
}

void BoundGrid::setColumnWidth(int column, int width)
{
    m_model->setColumnWidth(column, width);
    // The width asked for, even under the header's own minimum (a narrow units column).
    if (width > 0 && width < horizontalHeader()->minimumSectionSize())
        horizontalHeader()->setMinimumSectionSize(width);
    QTableView::setColumnWidth(column, width);
    fitToViewport();
}

void BoundGrid::setColumnVisible(int column, bool visible)
{
    m_model->setColumnVisible(column, visible);
    setColumnHidden(column, !visible);
    fitToViewport();
}

void BoundGrid::setBackgroundHook(CellColour hook)
{
    m_model->setBackgroundHook(std::move(hook));
}

void BoundGrid::setAlignmentHook(CellAlignment hook)
{
    m_model->setAlignmentHook(std::move(hook));
}

void BoundGrid::setForegroundHook(CellColour hook)
{
    m_model->setForegroundHook(std::move(hook));
}

void BoundGrid::mousePressEvent(QMouseEvent *event)
{
    m_pressMovedTo = -1;
    m_pressing = true;
    QTableView::mousePressEvent(event);
    m_pressing = false;
    // The press selects its row after the cursor moved there; a cursor sent elsewhere meanwhile
    // (a row refused) keeps the highlight.
    const int cursor = recordSet().currentRow();
    if (cursor != currentIndex().row()
        || (cursor >= 0 && !selectionModel()->isRowSelected(cursor, QModelIndex())))
        followCursor(cursor);
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex at = indexAt(event->position().toPoint());
    if (!at.isValid())
        return;
    if (m_pressMovedTo != at.row())
        recordSet().moveTo(at.row());
    emit rowTapped(at.row());
}

void BoundGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // Keys moving the grid move the cursor too; the cursor moving the grid does not echo back.
    if (!m_following && current.isValid()) {
        if (m_pressing)
            m_pressMovedTo = current.row();
        recordSet().moveTo(current.row());
    }
}

void BoundGrid::followCursor(int row)
{
    m_following = true;
    if (row < 0) {
        selectionModel()->clear();
    } else {
        // A tap or a key has put the grid on the row already: keep its cell.
        if (currentIndex().row() != row) {
            int column = 0;
            while (column < columns() && isColumnHidden(column))
                ++column;
            const QModelIndex at = m_model->index(row, column < columns() ? column : 0);
            setCurrentIndex(at);
            scrollTo(at);
        }
        selectRow(row);
    }
    m_following = false;
}

void BoundGrid::applyColumns()
{
    // A reset may bring the header back to its defaults; the columns keep their own. The widths
    // the scroll bar leaves are worked out again, and a column already at its width keeps the
    // heading fitted to it (the open tables are reloaded every few seconds).
    int ultima = -1;
    for (int c = 0; c < columns(); ++c) {
        setColumnHidden(c, !m_model->column(c).visible);
        if (m_model->column(c).visible)
            ultima = c;
    }
    const int estirada = horizontalHeader()->stretchLastSection() ? ultima : -1;
    for (int c = 0; c < columns(); ++c) {
        if ((!m_model->column(c).visible || c == estirada)
            && columnWidth(c) != m_model->column(c).width)
            QTableView::setColumnWidth(c, m_model->column(c).width);
    }
    m_narrowed = true;
    fitToViewport();
}

bool BoundGrid::viewportEvent(QEvent *event)
{
    const bool hecho = QTableView::viewportEvent(event);
    // A vertical scroll bar shown or hidden changes the viewport's width.
    if (event->type() == QEvent::Resize)
        fitToViewport();
    return hecho;
}

void BoundGrid::changeEvent(QEvent *event)
{
    // Another font or style draws every text at another width.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        m_textWidths.clear();
    QTableView::changeEvent(event);
}

int BoundGrid::cellWidth(const QModelIndex &index) const
{
    if (itemDelegateForColumn(index.column()))
        return sizeHintForIndex(index).width();
    const QVariant v = m_model->data(index, Qt::DisplayRole);
    const std::pair<int, QString> clave(v.typeId(), v.toString());
    if (const auto it = m_textWidths.constFind(clave); it != m_textWidths.constEnd())
        return *it;
    if (m_textWidths.size() >= 8192)
        m_textWidths.clear();
    const int ancho = sizeHintForIndex(index).width();
    m_textWidths.insert(clave, ancho);
    return ancho;
}

int BoundGrid::cellsWidth(int column, int desde, std::optional<int> hasta) const
{
    // As sizeHintForColumn measures a cell, its grid line included; it looks only at the rows in
    // sight, and a row scrolled into sight later must not be cut.
    int ancho = 0;
    const int filas = hasta.value_or(std::min(m_model->rowCount(), 1000));
    for (int r = desde; r < filas; ++r)
        ancho = std::max(ancho, cellWidth(m_model->index(r, column)));
    return filas > desde && showGrid() ? ancho + 1 : ancho;
}

int BoundGrid::headingWidthAt(int column, double points)
{
    QHeaderView *cabecera = horizontalHeader();
    if (cabecera->isHidden())
        return 0;
    const QScopedValueRollback<bool> dentro(m_fitting, true);
    const std::optional<QFont> propia = m_model->column(column).headingFont;
    QFont f = cabecera->font();
    f.setPointSizeF(points);
    m_model->setColumnHeadingFont(column, f);
    const int ancho = cabecera->sectionSizeHint(column);
    m_model->setColumnHeadingFont(column, propia);
    return ancho;
}

void BoundGrid::fitToViewport()
{
    if (m_fittingViewport)
        return;
    const QScopedValueRollback<bool> dentro(m_fittingViewport, true);
    std::vector<int> visibles;
    for (int c = 0; c < columns(); ++c) {
        if (!isColumnHidden(c))
            visibles.push_back(c);
    }
    if (visibles.empty())
        return;
    // The last section of a stretching header takes whatever the others leave.
    const int estirada = horizontalHeader()->stretchLastSection() ? visibles.back() : -1;
    const auto pedido = [this](int c) { return m_model->column(c).width; };
    // Each column's cells measured once, for both passes.
    std::vector<std::optional<int>> medidas(static_cast<size_t>(columns()));
    const auto celdas = [this, &medidas](int c) {
        std::optional<int> &m = medidas[size_t(c)];
        if (!m)
            m = cellsWidth(c);
        return *m;
    };
    const auto entera = [this, &celdas](int c) {
        return std::max(
            celdas(c), horizontalHeader()->isHidden() ? 0 : horizontalHeader()->sectionSizeHint(c));
    };
    int sobra = 0;
    if (verticalScrollBar()->isVisibleTo(this)) {
        int total = 0;
        for (const int c : visibles)
            total += c == estirada ? std::max(pedido(c), entera(c)) : pedido(c);
        sobra = total - viewport()->width();
    }
    if (sobra <= 0 && !m_narrowed)
        return;
    std::vector<int> anchos(size_t(columns()), 0);
    for (const int c : visibles)
        anchos[size_t(c)] = pedido(c);
    int falta = std::max(sobra, 0);
    // First the room the cells and headings leave as they are drawn, then the room the headings
    // leave drawn smaller, down to the smallest size that still reads.
    for (const bool menores : { false, true }) {
        std::vector<std::pair<int, int>> holguras; // spare width, column
        for (const int c : visibles) {
            if (c == estirada || falta <= 0)
                continue;
            const int necesita = menores
                ? std::max(celdas(c), headingWidthAt(c, kMinimumHeadingPoints))
                : entera(c);
            if (const int holgura = anchos[size_t(c)] - necesita; holgura > 0)
                holguras.emplace_back(holgura, c);
        }
        std::stable_sort(holguras.begin(), holguras.end(),
            [](const auto &a, const auto &b) { return a.first > b.first; });
        for (const auto &[holgura, c] : holguras) {
            const int quita = std::min(holgura, falta);
            anchos[size_t(c)] -= quita;
            falta -= quita;
        }
    }
    m_narrowed = sobra > 0;
    bool cambia = false;
    for (const int c : visibles) {
        if (c != estirada && columnWidth(c) != anchos[size_t(c)]) {
            QTableView::setColumnWidth(c, anchos[size_t(c)]);
            fitHeading(c);
            cambia = true;
        }
    }
    // Each heading changed drawn at the size its width now leaves it whole.
    if (cambia && estirada >= 0)
        fitHeading(estirada);
}

bool BoundGrid::headingWhole(int column) const
{
    return horizontalHeader()->isHidden()
        || horizontalHeader()->sectionSizeHint(column) <= columnWidth(column);
}

void BoundGrid::setHeadingsFit(bool on)
{
    disconnect(m_fitHeadings);
    if (!on)
        return;
    m_fitHeadings
        = connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
              if (!m_fitting && column >= 0 && column < columns())
                  fitHeading(column);
          });
}

int BoundGrid::fitHeading(int column, double minimumPoints)
{
    // A new heading font can resize the section again; that one is not fitted twice.
    const QScopedValueRollback<bool> dentro(m_fitting, true);
    QHeaderView *cabecera = horizontalHeader();
    m_model->setColumnHeadingFont(column, std::nullopt);
    if (cabecera->isHidden() || headingWhole(column))
        return cabecera->sectionSizeHint(column);
    QFont f = cabecera->font();
    const double propio = f.pointSizeF() > 0 ? f.pointSizeF() : minimumPoints;
    // Left at the smallest size tried when none leaves it whole.
    largestFittingSize(propio - 0.5, minimumPoints, [&](double puntos) {
        f.setPointSizeF(puntos);
        m_model->setColumnHeadingFont(column, f);
        return headingWhole(column);
    });
    return cabecera->sectionSizeHint(column);
}

void BoundGrid::refitHeadings()
{
    for (int c = 0; c < columns(); ++c) {
        if (m_giver >= 0 ? columnVisible(c) : bool(m_model->column(c).headingFont))
            fitHeading(c);
    }
    widenWhole();
}

void BoundGrid::keepColumnsWhole(int giver, std::initializer_list<int> whole)
{
    m_giver = giver;
    m_whole.assign(whole.begin(), whole.end());
    for (int c = 0; c < columns(); ++c) {
        if (columnVisible(c))
            fitHeading(c);
    }
    widenWhole();
}

void BoundGrid::keepRowsWhole(int firstRow)
{
    widenWhole(firstRow);
}

void BoundGrid::widenWhole(std::optional<int> desde)
{
    for (const int c : m_whole) {
        if (!columnVisible(c))
            continue;
        const int ancho
            = desde ? cellsWidth(c, *desde, m_model->rowCount()) : columnContentWidth(c);
        const int falta = ancho - columnWidth(c);
        if (falta > 0 && columnWidth(m_giver) > 2 * falta) {
            setColumnWidth(m_giver, columnWidth(m_giver) - falta);
            setColumnWidth(c, columnWidth(c) + falta);
        }
    }
}

int BoundGrid::columnContentWidth(int column) const
{
    const int celdas = sizeHintForColumn(column);
    if (horizontalHeader()->isHidden())
        return celdas;
    return std::max(celdas, horizontalHeader()->sectionSizeHint(column));
}

} // namespace kuz::platform
