/*
 * Holds rows in memory with a cursor over them and tells listeners by signals what changes. Whole
 * replacements go through replaceRows, and moves asked for by callers go through moveTo, which is
 * silent when the position stays the same. Loading rows puts the cursor back on the first one.
 * updateCurrent and rereadCurrent touch the held row only after the database has answered, so a
 * failure leaves the set as it was.
 */
#include "platform/forms/RecordSet.h"

#include <QApplication>

#include <QRegularExpression>
#include <QSqlField>

#include <algorithm>
#include <iterator>

namespace kuz::platform {

namespace {

// The name a record knows a column by: a quoted name without its quotes.
QString recordName(const QString &identifier)
{
    // The SQL text needs the quotes but the record's field name has none: "Total" is 7 characters
    // with its quotes, and mid(1, 5) leaves Total.
    return identifier.startsWith(QLatin1Char('"')) ? identifier.mid(1, identifier.size() - 2)
                                                   : identifier;
}

} // namespace

RecordSet::RecordSet(QObject *parent)
    : QObject(parent)
{ }

RecordSet::RecordSet(Db &db, QObject *parent)
    : QObject(parent)
    , m_db(&db)
{ }

void RecordSet::setSource(const QString &sql, const QVariantList &params)
{
    m_sql = sql;
    m_params = params;
}

Status RecordSet::refresh()
{
    if (!m_db || m_sql.isEmpty())
        return Status::failure(QStringLiteral("La lista no tiene consulta de origen."));
    auto result = m_db->query(m_sql, m_params);
    if (!result)
        return Status::failure(result.error());
    std::vector<QSqlRecord> rows;
    rows.reserve(size_t(result->size()));
    for (const QSqlRecord &r : *result)
        rows.push_back(r);
    replaceRows(std::move(rows));
    return {};
}

void RecordSet::setRows(Rows rows)
{
    replaceRows(std::vector<QSqlRecord>(rows.begin(), rows.end()));
}

void RecordSet::setRows(const QStringList &fields, const std::vector<QVariantList> &values)
{
    QSqlRecord shape;
    for (const QString &f : fields)
        shape.append(QSqlField(f));
    std::vector<QSqlRecord> rows;
    rows.reserve(values.size());
    for (const QVariantList &v : values) {
        // Where asserts are off, a short list leaves its last fields null and surplus values are
        // dropped.
        Q_ASSERT(v.size() == fields.size());
        QSqlRecord r = shape;
        for (int i = 0; i < fields.size() && i < v.size(); ++i)
            r.setValue(i, v[i]);
        rows.push_back(std::move(r));
    }
    replaceRows(std::move(rows));
}

void RecordSet::appendRows(std::vector<QSqlRecord> rows)
{
    if (m_rows.empty()) {
        replaceRows(std::move(rows));
        return;
    }
    if (rows.empty())
        return;
    // Both ends are worked out before the insert, while rowCount() is still the old count: 50 rows
    // added to 100 are announced as 100 to 149.
    const int primera = rowCount();
    const int ultima = primera + int(rows.size()) - 1;
    emit aboutToAppend(primera, ultima);
    m_rows.insert(
        m_rows.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    // The cursor returns to the first row even if it stood further on. rowMoved comes after
    // appended, so its listeners already find the new rows counted.
    m_pos = 0;
    emit appended(primera, ultima);
    emit rowMoved(currentRow());
}

void RecordSet::replaceRows(std::vector<QSqlRecord> rows)
{
    emit aboutToReload();
    m_rows = std::move(rows);
    // Position 0 serves an empty set too: with no rows it already counts as EOF, and currentRow()
    // gives -1.
    m_pos = 0;
    emit reloaded();
    // Sent even if the position was 0 before, because another row now lies under it.
    emit rowMoved(currentRow());
}

void RecordSet::moveTo(int row)
{
    // With 3 rows, moveTo(7) gives 3 (EOF) and moveTo(-5) gives -1 (BOF).
    const int pos = std::clamp(row, -1, rowCount());
    if (pos == m_pos)
        return;
    m_pos = pos;
    emit rowMoved(currentRow());
}

QVariant RecordSet::value(const QString &field) const
{
    const int row = currentRow();
    return row < 0 ? QVariant() : m_rows[size_t(row)].value(field);
}

QVariant RecordSet::value(int row, const QString &field) const
{
    return record(row).value(field);
}

int RecordSet::fieldIndex(const QString &field) const
{
    // Taken from the first row alone, so a position holds for the other rows only if they have
    // their fields in the same order; appended rows must keep to that.
    return isEmpty() ? -1 : m_rows.front().indexOf(field);
}

QVariant RecordSet::valueAt(int row, int fieldIndex) const
{
    return fieldIndex < 0 ? QVariant() : record(row).value(fieldIndex);
}

const QSqlRecord &RecordSet::record(int row) const
{
    Q_ASSERT(row >= 0 && row < rowCount());
    return m_rows[size_t(row)];
}

bool RecordSet::findFirst(const Predicate &match)
{
    return findFrom(0, match);
}

bool RecordSet::findNext(const Predicate &match)
{
    // From BOF the search starts at row 0. From EOF it starts beyond the last row, so it finds
    // nothing and the cursor stays there.
    return findFrom(std::max(m_pos, -1) + 1, match);
}

bool RecordSet::findFrom(int start, const Predicate &match)
{
    for (int r = std::max(start, 0); r < rowCount(); ++r) {
        if (match(m_rows[size_t(r)])) {
            moveTo(r);
            return true;
        }
    }
    moveTo(rowCount());
    return false;
}

bool RecordSet::isPlainIdentifier(const QString &name)
{
    // Accented letters, spaces and dots pass only inside quotes, so an unquoted ventas.linea is
    // refused.
    static const QRegularExpression plain(
        QStringLiteral("^(?:[A-Za-z_][A-Za-z0-9_]*|\"[^\"]+\")$"));
    return plain.match(name).hasMatch();
}

Status RecordSet::updateCurrent(
    const QString &table, const QString &keyColumn, const QString &column, const QVariant &value)
{
    const bool names
        = isPlainIdentifier(table) && isPlainIdentifier(keyColumn) && isPlainIdentifier(column);
    Q_ASSERT_X(names, "RecordSet::updateCurrent", "table and column names must be identifiers");
    if (!names)
        return Status::failure(QStringLiteral("Nombre de tabla o de columna no válido."));
    if (!m_db)
        return Status::failure(QStringLiteral("La lista no tiene base de datos."));
    const int row = currentRow();
    if (row < 0)
        return Status::failure(QStringLiteral("No hay ninguna fila seleccionada."));

    // Read from the held row before the write, so that a change to the key column itself still
    // finds the database row by its old key.
    const QVariant key = m_rows[size_t(row)].value(recordName(keyColumn));
    // Placeholders can bind values but not names, so the names go into the text, which is why they
    // were checked above.
    const QString sql
        = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(table, column, keyColumn);
    auto written = m_db->exec(sql, { value, key });
    if (!written)
        return Status::failure(written.error());
    if (*written == 0)
        return Status::failure(QStringLiteral("La fila ya no está en la base de datos."));

    QSqlRecord &held = m_rows[size_t(row)];
    // The source may not have selected this column; the database row is then written, but no held
    // value changes and rowChanged is not emitted.
    const int at = held.indexOf(recordName(column));
    if (at >= 0) {
        // A field read from a query may be marked read-only, which would ignore setValue().
        QSqlField field = held.field(at);
        field.setReadOnly(false);
        field.setValue(value);
        held.replace(at, field);
        emit rowChanged(row);
    }
    return {};
}

Status RecordSet::rereadCurrent(Db &db, const QString &table, const QStringList &keyColumns,
    const std::function<QVariant(const QString &, const QVariant &)> &shown)
{
    // An empty key list is refused as well, since the WHERE clause would have no condition.
    const bool names = isPlainIdentifier(table) && !keyColumns.isEmpty()
        && std::all_of(keyColumns.begin(), keyColumns.end(), isPlainIdentifier);
    Q_ASSERT_X(names, "RecordSet::rereadCurrent", "table and column names must be identifiers");
    if (!names)
        return Status::failure(QStringLiteral("Nombre de tabla o de columna no válido."));
    const int row = currentRow();
    if (row < 0)
        return Status::failure(QStringLiteral("No hay ninguna fila seleccionada."));
    QStringList where;
    QVariantList key;
    for (const QString &k : keyColumns) {
        where << k + QStringLiteral(" = ?");
        key << m_rows[size_t(row)].value(recordName(k));
    }
    auto fresh = db.first(
        QStringLiteral("SELECT * FROM %1 WHERE %2").arg(table, where.join(QStringLiteral(" AND "))),
        key);
    if (!fresh)
        return Status::failure(fresh.error(), fresh.code());
    if (!fresh->has_value())
        return Status::failure(QStringLiteral("La fila ya no está en la base de datos."));
    // The work is done on a copy stored in one step at the end, so the held row keeps its old
    // values while `shown` is being called.
    QSqlRecord held = m_rows[size_t(row)];
    for (int i = 0; i < held.count(); ++i) {
        // Matched by name because the source may order its columns differently from SELECT * or
        // add computed ones; a field the table lacks keeps its held value.
        const int at = (*fresh)->indexOf(held.fieldName(i));
        if (at < 0)
            continue;
        QSqlField field = held.field(i);
        field.setReadOnly(false);
        const QVariant value = (*fresh)->value(at);
        field.setValue(shown ? shown(held.fieldName(i), value) : value);
        held.replace(i, field);
    }
    m_rows[size_t(row)] = held;
    emit rowChanged(row);
    // The cursor has not moved; this makes listeners that follow only the current row read it
    // again.
    emit rowMoved(row);
    return {};
}

void RecordSet::bajaUno()
{
    if (eof()) {
        QApplication::beep();
        return;
    }
    moveNext();
    // From the last row, moveNext() reaches EOF and moveLast() comes back, so listeners hear
    // twice: with 3 rows, rowMoved(-1) and then rowMoved(2).
    if (eof()) {
        moveLast();
        QApplication::beep();
    }
}

void RecordSet::subeUno()
{
    if (bof()) {
        QApplication::beep();
        return;
    }
    // From EOF this lands on the last row, with no beep.
    movePrevious();
    if (bof()) {
        moveFirst();
        QApplication::beep();
    }
}

void RecordSet::siguienteLista()
{
    // Without this return, moveLast() on an empty set would go to -1 and emit rowMoved for
    // nothing.
    if (isEmpty())
        return;
    if (eof()) {
        moveLast();
        QApplication::beep();
        return;
    }
    moveNext();
    if (eof())
        moveLast();
}

void RecordSet::anteriorLista()
{
    if (isEmpty())
        return;
    if (bof()) {
        moveFirst();
        QApplication::beep();
        return;
    }
    movePrevious();
    // A step up from row 0 is undone here without a beep, though rowMoved(-1) has already gone out
    // before rowMoved(0).
    if (bof())
        moveFirst();
}

} // namespace kuz::platform
