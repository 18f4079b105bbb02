#pragma once

#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QObject>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <vector>

namespace kuz::platform {

// A client-side record set behind a data-bound window: a source (SQL text with bound values)
// read whole on refresh(), and a cursor that stands on a row, before the first row (BOF) or
// after the last one (EOF). An empty set is at BOF and EOF at once.
//
// Field names are looked up case-insensitively, as QSqlRecord does. Moving the cursor past
// either end stops there (no error). Reading a field with the cursor at BOF or EOF gives an
// invalid QVariant.
class RecordSet : public QObject
{
    Q_OBJECT
public:
    // A set whose rows come from setRows() only: refresh() has nothing to run.
    explicit RecordSet(QObject *parent = nullptr);
    explicit RecordSet(Db &db, QObject *parent = nullptr);

    using Predicate = std::function<bool(const QSqlRecord &)>;

    // The statement refresh() runs; takes effect on the next refresh().
    void setSource(const QString &sql, const QVariantList &params = {});
    const QString &sql() const { return m_sql; }
    const QVariantList &params() const { return m_params; }

    // Runs the source and holds its rows; the cursor goes to the first row (EOF when empty).
    // A failure keeps the rows and the cursor as they were and says why.
    Status refresh();
    // Rows from elsewhere (a source that is not SQL, tests); the cursor as after refresh().
    void setRows(Rows rows);
    // `fields` names the values of every row, in order.
    void setRows(const QStringList &fields, const std::vector<QVariantList> &values);
    // Rows added after the ones held (read by the caller, in the source's order), told by
    // aboutToAppend and appended; the cursor as after refresh(). Into an empty set they come as
    // a reload.
    void appendRows(std::vector<QSqlRecord> rows);

    int rowCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    bool bof() const { return m_pos < 0 || isEmpty(); }
    bool eof() const { return m_pos >= rowCount() || isEmpty(); }
    // The row the cursor stands on, -1 at BOF or EOF.
    int currentRow() const { return bof() || eof() ? -1 : m_pos; }

    void moveFirst() { moveTo(0); }
    void moveLast() { moveTo(rowCount() - 1); }
    void moveNext() { moveTo(m_pos + 1); }
    void movePrevious() { moveTo(m_pos - 1); }
    // The scroll keys of a list: one row down (up); a move past the end (start) comes back to
    // the last (first) row, and a key pressed there only beeps.
    void bajaUno();
    void subeUno();
    // The next (previous) key of a catalogue list: nothing on an empty set; from EOF (BOF) to
    // the last (first) row with a beep; a step past the end row stays on it without one.
    void siguienteLista();
    void anteriorLista();
    // -1 is BOF and rowCount() is EOF; anything further is held at those ends.
    void moveTo(int row);

    // Field values of the current row (invalid at BOF or EOF) and of any row.
    QVariant value(const QString &field) const;
    QVariant value(int row, const QString &field) const;
    // A field's position in the rows (-1 when unknown or the set is empty), and a value by it:
    // for readers that look the same fields up row after row (the grid).
    int fieldIndex(const QString &field) const;
    QVariant valueAt(int row, int fieldIndex) const;
    const QSqlRecord &record(int row) const;

    // Forward search: from the first row, or from the row after the current one. The first
    // matching row becomes current and true is returned; no match leaves the cursor at EOF.
    bool findFirst(const Predicate &match);
    bool findNext(const Predicate &match);

    // Writes one column of the current row to the database and, once written, into the held
    // row: UPDATE <table> SET <column> = ? WHERE <keyColumn> = ?, with the current row's
    // <keyColumn> value. The names are the caller's own constants, never data: each must be a
    // plain identifier ([A-Za-z_][A-Za-z0-9_]*) or a double-quoted name spelt as created (a
    // programmer error otherwise: it asserts, and is refused where asserts are off). Fails with
    // no current row and when no database row has the key any more.
    Status updateCurrent(const QString &table, const QString &keyColumn, const QString &column,
        const QVariant &value);

    // Reads the current row again from <table> of `db` by its <keyColumns> (the caller's constants,
    // as above) and takes into the held row every field the table has under the same name, told by
    // rowChanged and rowMoved, so that what shows the row shows it as it is now. Fails with no
    // current row, and when no database row has the key any more (the held row then stays). A set
    // filled by setRows() reads it so too.
    // `shown`, when given, gives a field's value as the set holds it (a secret kept hidden),
    // asked for every field before any is taken.
    Status rereadCurrent(Db &db, const QString &table, const QStringList &keyColumns,
        const std::function<QVariant(const QString &, const QVariant &)> &shown = {});

    static bool isPlainIdentifier(const QString &name);

signals:
    // The cursor moved to another position, or the rows under it were replaced.
    // `row` is currentRow().
    void rowMoved(int row);
    // Just before and just after the rows are replaced (a model resets between them).
    void aboutToReload();
    void reloaded();
    // Just before and just after rows `first` to `last` are added at the end.
    void aboutToAppend(int first, int last);
    void appended(int first, int last);
    // A held row's values changed (updateCurrent).
    void rowChanged(int row);

private:
    void replaceRows(std::vector<QSqlRecord> rows);
    bool findFrom(int start, const Predicate &match);

    Db *m_db = nullptr;
    QString m_sql;
    QVariantList m_params;
    std::vector<QSqlRecord> m_rows;
    int m_pos = 0;
};

} // namespace kuz::platform
