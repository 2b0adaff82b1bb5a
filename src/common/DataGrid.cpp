#include "common/DataGrid.h"

#include "app/ResultSet.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPalette>
#include <algorithm>

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return cell(index.column(), index.row());
    if (role == Qt::BackgroundRole && index.column() < m_fixed)
        return QApplication::palette().button();
    return {};
}

QVariant GridModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (o == Qt::Horizontal)
        return section < m_headers.size() ? m_headers[section] : QString();
    return {};
}

QString GridModel::cell(int column, int row) const
{
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || column < 0)
        return {};
    const QStringList &r = m_rows[static_cast<size_t>(row)];
    return column < r.size() ? r[column] : QString();
}

void GridModel::reset(int columns, QStringList headers, std::vector<QStringList> rows, int fixedColumns)
{
    beginResetModel();
    m_cols = columns;
    m_headers = std::move(headers);
    m_rows = std::move(rows);
    m_fixed = fixedColumns;
    endResetModel();
}

void GridModel::clear() { reset(1, {}, {}, 0); }

DataGrid::DataGrid(QWidget *parent) : QTableView(parent), m_model(new GridModel(this))
{
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setAlternatingRowColors(true);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex &idx) {
        // the row under the mouse becomes the current row first
        if (idx.isValid())
            setCurrentIndex(idx);
        emit rowActivated(idx.isValid() ? idx.row() : currentDataRow());
    });
    showEmpty();
}

int DataGrid::currentDataRow() const
{
    const QModelIndex idx = currentIndex();
    if (idx.isValid())
        return idx.row();
    return m_model->rowCount() > 0 ? 0 : -1;
}

void DataGrid::showEmpty()
{
    m_model->clear();
    setColumnWidth(0, 0);
}

void DataGrid::fill(const ResultSet &rs, const QString &keyField, const QStringList &headers, const QStringList &fields,
                    int fixedColumns)
{
    const int n = rs.recordCount();
    if (n == 0) {
        showEmpty();
        return;
    }
    const int cols = static_cast<int>(fields.size()) + 2;
    QStringList head;
    head.reserve(cols);
    head << QString() << QStringLiteral("No.") << headers;
    std::vector<int> idx;
    idx.reserve(static_cast<size_t>(fields.size()));
    for (const QString &f : fields)
        idx.push_back(rs.fieldIndex(f));
    const int key = rs.fieldIndex(keyField);
    std::vector<QStringList> rows;
    rows.reserve(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r) {
        QStringList row;
        row.reserve(cols);
        row << rs.value(r, key) << QString::number(r + 1);
        for (int i : idx)
            row << rs.value(r, i);
        rows.push_back(std::move(row));
    }
    m_model->reset(cols, head, std::move(rows), fixedColumns);
    setColumnWidth(0, 0);
    for (int c = 1; c < cols; ++c)
        autoSizeCol(c);
}

int DataGrid::measuredWidth(int column) const
{
    // Exact maximum without measuring every cell: texts are visited longest
    // first, and a text of n characters is at most n * maxWidth wide, so the
    // walk stops once no remaining text can be wider than the widest so far.
    const QFontMetrics fm(font());
    int best = fm.horizontalAdvance(m_model->headers().value(column));
    const int rows = m_model->rowCount();
    std::vector<std::pair<qsizetype, int>> byLength;
    byLength.reserve(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        const QStringList &row = m_model->row(r);
        if (column < row.size())
            byLength.emplace_back(row[column].size(), r);
    }
    std::sort(byLength.begin(), byLength.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    const int maxChar = std::max({1, fm.maxWidth(), fm.height()});
    for (const auto &[len, r] : byLength) {
        if (len * maxChar <= best)
            break;
        best = std::max(best, fm.horizontalAdvance(m_model->row(r)[column]));
    }
    return best;
}

void DataGrid::autoSizeCol(int column)
{
    setColumnWidth(column, measuredWidth(column) + 15);
}
