#pragma once
// Multi-row INSERT batches for the demo loader: values are collected row by
// row and sent a few hundred rows per statement; flush() sends the rest.
#include "db/Database.h"

#include <QByteArray>
#include <QDate>
#include <QString>

class DemoRow {
public:
    explicit DemoRow(const Connection &conn) : m_conn(conn) {}
    DemoRow &num(qint64 v) { sep(); m_text += QByteArray::number(v); return *this; }
    DemoRow &dec(double v) { sep(); m_text += QByteArray::number(v, 'f', 2); return *this; }
    DemoRow &str(const QString &v) { sep(); m_text += m_conn.quote(v); return *this; }
    DemoRow &date(const QDate &d)
    {
        sep();
        m_text += d.isValid() ? "'" + d.toString(Qt::ISODate).toLatin1() + "'" : QByteArray("NULL");
        return *this;
    }
    DemoRow &dateTime(const QDate &d, const char *time)
    {
        sep();
        m_text += "'" + d.toString(Qt::ISODate).toLatin1() + " " + time + "'";
        return *this;
    }
    DemoRow &null() { sep(); m_text += "NULL"; return *this; }
    const QByteArray &text() const { return m_text; }

private:
    void sep()
    {
        if (!m_text.isEmpty())
            m_text += ',';
    }
    const Connection &m_conn;
    QByteArray m_text;
};

class DemoBatch {
public:
    DemoBatch(Connection &conn, QByteArray head, int rowsPerStatement = 2000)
        : m_conn(conn), m_head(std::move(head)), m_limit(rowsPerStatement) {}
    DemoBatch(const DemoBatch &) = delete;
    DemoBatch &operator=(const DemoBatch &) = delete;

    DemoRow row() const { return DemoRow(m_conn); }
    void add(const DemoRow &r)
    {
        m_sql += m_count == 0 ? m_head + " VALUES (" : QByteArray(",(");
        m_sql += r.text();
        m_sql += ')';
        if (++m_count >= m_limit)
            flush();
    }
    void flush()
    {
        if (m_count == 0)
            return;
        const QByteArray sql = std::move(m_sql);
        m_sql.clear();
        m_count = 0;
        m_conn.run(sql);
    }

private:
    Connection &m_conn;
    QByteArray m_head;
    int m_limit;
    QByteArray m_sql;
    int m_count = 0;
};
