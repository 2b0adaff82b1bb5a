#pragma once
// A result set copied into memory: column names and rows of text. Read by
// field name; a missing field or an empty result reads as an empty text.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <vector>

class ResultSet {
public:
    ResultSet() = default;
    explicit ResultSet(QStringList columns);

    const QStringList &columns() const { return m_columns; }
    int recordCount() const { return static_cast<int>(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    int fieldIndex(const QString &name) const { return m_index.value(name, -1); }
    bool hasField(const QString &name) const { return m_index.contains(name); }

    // value of the field in the given row (0 = first); empty when absent
    QString value(int row, const QString &field) const;
    QString value(int row, int column) const;
    // value of the field in the first row, as the screens read single values
    QString field(const QString &name) const { return value(0, name); }
    // integer read: 0 for an empty or non-numeric text
    int intField(const QString &name, int row = 0) const;

    // Whether the server sent the column with a numeric type (set by the
    // connection; false when unknown).
    bool isNumeric(int column) const { return column >= 0 && column < m_numeric.size() && m_numeric[column]; }
    void setNumeric(QVector<bool> numeric) { m_numeric = std::move(numeric); }

    const QStringList &row(int r) const { return m_rows[static_cast<size_t>(r)]; }
    void appendRow(QStringList row) { m_rows.push_back(std::move(row)); }
    void reserve(size_t n) { m_rows.reserve(n); }

private:
    QStringList m_columns;
    QHash<QString, int> m_index;
    std::vector<QStringList> m_rows;
    QVector<bool> m_numeric;
};
