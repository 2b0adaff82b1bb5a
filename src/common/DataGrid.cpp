#include "common/DataGrid.h"

#include "app/ResultSet.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHash>
#include <QSet>
#include <QHeaderView>
#include <QPalette>
#include <algorithm>
#include <iterator>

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

void DataGrid::mapColumn(int column, const std::function<QString(const QString &)> &shown)
{
    if (m_model->rowCount() == 0)
        return;
    std::vector<QStringList> rows;
    rows.reserve(static_cast<size_t>(m_model->rowCount()));
    for (int r = 0; r < m_model->rowCount(); ++r) {
        QStringList row = m_model->row(r);
        if (column < row.size())
            row[column] = shown(row[column]);
        rows.push_back(std::move(row));
    }
    const int first = columnWidth(0);
    m_model->reset(m_model->columnCount(), m_model->headers(), std::move(rows), m_model->fixedColumns());
    setColumnWidth(0, first);
    autoSizeCol(column);
}

int DataGrid::measuredWidth(int column) const
{
    // The widest text of the column without shaping every cell: each text is
    // first estimated as the sum of its characters' advances (cached per
    // character), then only the texts whose estimate comes near the widest
    // measured so far are measured exactly. Kerning changes a text's width by
    // a few pixels at most, well inside the margin; the text with the widest
    // estimate is always measured exactly.
    const QFontMetrics fm(font());
    int best = fm.horizontalAdvance(m_model->headers().value(column));
    const int rows = m_model->rowCount();
    int latin[256];
    std::fill(std::begin(latin), std::end(latin), -1);
    QHash<char16_t, int> advance;
    std::vector<std::pair<int, int>> estimates;   // estimate, row
    estimates.reserve(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        const QStringList &row = m_model->row(r);
        if (column >= row.size())
            continue;
        int e = 0;
        for (QChar ch : row[column]) {
            const char16_t u = ch.unicode();
            if (u < 256) {
                if (latin[u] < 0)
                    latin[u] = fm.horizontalAdvance(ch);
                e += latin[u];
                continue;
            }
            auto it = advance.constFind(u);
            if (it == advance.constEnd())
                it = advance.insert(u, fm.horizontalAdvance(ch));
            e += it.value();
        }
        estimates.emplace_back(e, r);
    }
    std::sort(estimates.begin(), estimates.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QSet<QString> measured;
    for (const auto &[estimate, r] : estimates) {
        // past the margin, or after many near-equal texts (columns of NIPs or
        // amounts, whose estimates tie), no text can be meaningfully wider
        if (estimate + std::max(8, estimate / 20) < best || measured.size() >= 64)
            break;
        const QString &text = m_model->row(r)[column];
        if (!measured.contains(text)) {
            measured.insert(text);
            best = std::max(best, fm.horizontalAdvance(text));
        }
    }
    return best;
}

void DataGrid::autoSizeCol(int column)
{
    setColumnWidth(column, measuredWidth(column) + 15);
}
