#include "db/ResultSet.h"

ResultSet::ResultSet(QStringList columns) : m_columns(std::move(columns))
{
    for (int i = 0; i < m_columns.size(); ++i)
        m_index.insert(m_columns[i], i);
}

QString ResultSet::value(int row, const QString &field) const
{
    return value(row, fieldIndex(field));
}

QString ResultSet::value(int row, int column) const
{
    if (row < 0 || row >= recordCount() || column < 0)
        return {};
    const QStringList &r = m_rows[static_cast<size_t>(row)];
    return column < r.size() ? r[column] : QString();
}

int ResultSet::intField(const QString &name, int row) const
{
    bool ok = false;
    const int v = value(row, name).trimmed().toInt(&ok);
    return ok ? v : 0;
}
