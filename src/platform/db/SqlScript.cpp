/*
 * Walks the script once and builds up the current statement, taking a quoted text, a comment, a
 * dollar quote or a word as one unit. A semicolon cuts the statement only outside those units and
 * at body depth zero. The helpers decide where a dollar quote starts and whether the text gathered
 * so far opens a trigger, the one case in which BEGIN raises the depth from zero.
 */
#include "platform/db/SqlScript.h"

#include <QRegularExpression>

namespace kuz::platform {

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// The tag of a PostgreSQL dollar quote opening at `i` ("$$" or "$name$"), or -1.
qsizetype dollarTagEnd(const QString &script, qsizetype i)
{
    if (i > 0 && (isWordChar(script.at(i - 1)) || script.at(i - 1) == u'$'))
        return -1;
    qsizetype j = i + 1;
    if (j < script.size() && script.at(j).isDigit())
        return -1; // $1 is a parameter, not a quote
    while (j < script.size() && isWordChar(script.at(j)))
        ++j;
    // The index of the tag's second dollar sign: "$fn$" at 0 gives 3 and "$$" gives 1.
    return j < script.size() && script.at(j) == u'$' ? j : -1;
}

bool isTriggerStatement(const QString &sql)
{
    // The pattern is anchored at the start, which works because comments before CREATE never reach
    // the gathered text.
    static const QRegularExpression re(
        QStringLiteral("^\\s*CREATE\\s+(TEMP\\s+|TEMPORARY\\s+)?TRIGGER\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}

} // namespace

QStringList splitSqlScript(const QString &script)
{
    QStringList statements;
    QString current;
    const auto flush = [&] {
        const QString sql = current.trimmed();
        if (!sql.isEmpty())
            statements << sql;
        current.clear();
    };
    const qsizetype n = script.size();
    qsizetype i = 0;
    // Inside an SQLite trigger body (BEGIN ... END) a ";" ends a statement of the body only.
    int bodyDepth = 0;
    while (i < n) {
        const QChar c = script.at(i);
        const QChar next = i + 1 < n ? script.at(i + 1) : QChar();
        if (c == u'\'' || c == u'"') {
            // A doubled quote inside stays part of the literal or identifier.
            qsizetype end = i + 1;
            while (end < n) {
                if (script.at(end) == c) {
                    if (end + 1 < n && script.at(end + 1) == c) {
                        end += 2;
                        continue;
                    }
                    break;
                }
                ++end;
            }
            current += script.mid(i, end + 1 - i); // an unclosed one runs to the end
            // For an unclosed quote this gives n + 1, which ends the loop.
            i = end + 1;
        } else if (c == u'-' && next == u'-') {
            const qsizetype end = script.indexOf(u'\n', i);
            i = end < 0 ? n : end; // the line break stays: it separates words
        } else if (c == u'/' && next == u'*') {
            const qsizetype end = script.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            current += u' ';
        } else if (c == u'$' && dollarTagEnd(script, i) >= 0) {
            const qsizetype tagEnd = dollarTagEnd(script, i);
            const QString tag = script.mid(i, tagEnd + 1 - i);
            // Only the same tag closes the quote, so "$$" inside "$fn$" is plain text.
            const qsizetype close = script.indexOf(tag, tagEnd + 1);
            const qsizetype end = close < 0 ? n : close + tag.size();
            current += script.mid(i, end - i);
            i = end;
        } else if (isWordChar(c) && (i == 0 || !isWordChar(script.at(i - 1)))) {
            qsizetype end = i + 1;
            while (end < n && isWordChar(script.at(end)))
                ++end;
            const QString word = script.mid(i, end - i);
            if (word.compare(QLatin1String("BEGIN"), Qt::CaseInsensitive) == 0) {
                // A BEGIN that starts a transaction leaves the depth at zero, so its semicolon
                // splits as usual.
                if (bodyDepth > 0 || isTriggerStatement(current))
                    ++bodyDepth;
            } else if (bodyDepth > 0
                && word.compare(QLatin1String("CASE"), Qt::CaseInsensitive) == 0) {
                // CASE also finishes with END. BEGIN, CASE, END, END takes the depth through 1, 2,
                // 1, 0; uncounted, the first END would let the next semicolon cut the body.
                ++bodyDepth;
            } else if (bodyDepth > 0
                && word.compare(QLatin1String("END"), Qt::CaseInsensitive) == 0) {
                --bodyDepth;
            }
            current += word;
            i = end;
        } else if (c == u';' && bodyDepth == 0) {
            flush();
            ++i;
        } else {
            current += c;
            ++i;
        }
    }
    // The last statement may lack a semicolon.
    flush();
    return statements;
}

} // namespace kuz::platform
