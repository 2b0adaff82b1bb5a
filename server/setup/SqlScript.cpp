/*
 * Splits a SQL script into statements with a single character scan. Inside a quote, a line comment
 * or a block comment, the text is copied through and no delimiter is matched. A DELIMITER line
 * swaps the terminator, so procedure bodies that hold semicolons stay whole until the new
 * terminator. Each statement keeps the line of its first non-space character, and statements made
 * only of line comments are dropped at the end.
 */
#include "setup/SqlScript.h"

QList<SqlStatement> splitSqlScript(const QString &script)
{
    QList<SqlStatement> out;
    QString delimiter = QStringLiteral(";");
    QString current;
    int line = 1;
    int startLine = 1;
    QChar quote;
    bool lineComment = false, blockComment = false;
    const qsizetype n = script.size();

    auto flush = [&]() {
        const QString t = current.trimmed();
        if (!t.isEmpty())
            out.append({t, startLine});
        current.clear();
    };
    auto atLineStart = [&](qsizetype i) {
        qsizetype k = i - 1;
        while (k >= 0 && (script[k] == QLatin1Char(' ') || script[k] == QLatin1Char('\t')))
            --k;
        return k < 0 || script[k] == QLatin1Char('\n');
    };

    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = script[i];
        // startLine moves only while the pending text is blank, so it stays on the statement's
        // first non-space character; a newline is space and never moves it.
        if (current.trimmed().isEmpty() && !c.isSpace())
            startLine = line;
        if (c == QLatin1Char('\n'))
            ++line;
        if (lineComment) {
            if (c == QLatin1Char('\n'))
                lineComment = false;
            current += c;
            continue;
        }
        if (blockComment) {
            current += c;
            if (c == QLatin1Char('*') && i + 1 < n && script[i + 1] == QLatin1Char('/')) {
                current += script[++i];
                blockComment = false;
            }
            continue;
        }
        if (!quote.isNull()) {
            current += c;
            // In single and double quotes a backslash copies the next character without ending the
            // quote, so 'it\'s' stays one string; backticks have no escape.
            if (c == QLatin1Char('\\') && quote != QLatin1Char('`') && i + 1 < n) {
                current += script[++i];
                continue;
            }
            if (c == quote)
                quote = QChar();
            continue;
        }
        // DELIMITER command: a line of its own
        if ((c == QLatin1Char('D') || c == QLatin1Char('d')) && atLineStart(i)
            && script.mid(i, 10).compare(QStringLiteral("DELIMITER "), Qt::CaseInsensitive) == 0) {
            // The pending text is flushed first, so a statement left without a terminator ends
            // here. i is set just before the newline so that the loop's increment lands on it and
            // counts the line; "DELIMITER $$" makes "$$" the terminator.
            qsizetype e = script.indexOf(QLatin1Char('\n'), i);
            if (e < 0)
                e = n;
            flush();
            delimiter = script.mid(i + 10, e - i - 10).trimmed();
            i = e - 1;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            quote = c;
            current += c;
            continue;
        }
        // "--" starts a comment only when whitespace follows, so a--1 stays code; "#" always
        // starts one.
        if (c == QLatin1Char('#') || (c == QLatin1Char('-') && i + 2 < n && script[i + 1] == QLatin1Char('-')
                                      && script[i + 2].isSpace())) {
            lineComment = true;
            current += c;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && script[i + 1] == QLatin1Char('*')) {
            blockComment = true;
            current += c;
            continue;
        }
        if (script.mid(i, delimiter.size()) == delimiter) {
            flush();
            i += delimiter.size() - 1;
            continue;
        }
        current += c;
    }
    flush();
    // drop statements that are only comments
    QList<SqlStatement> kept;
    for (const SqlStatement &s : out) {
        QString t = s.text;
        bool onlyComment = true;
        for (const QString &l : t.split(QLatin1Char('\n'))) {
            const QString tl = l.trimmed();
            if (!tl.isEmpty() && !tl.startsWith(QStringLiteral("--")) && !tl.startsWith(QLatin1Char('#'))) {
                onlyComment = false;
                break;
            }
        }
        if (!onlyComment)
            kept.append(s);
    }
    return kept;
}
