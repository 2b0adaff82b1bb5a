#include "common/DataGrid.h"

#include "db/Formats.h"
#include "db/ResultSet.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHash>
#include <QSet>
#include <QHeaderView>
#include <QPalette>
#include <QScrollBar>
#include <algorithm>
#include <iterator>

namespace cellformat {

QString number2(const QString &value)
{
    bool ok = false;
    const double v = formats::numberOf(value, &ok);
    return ok ? QString::number(v, 'f', 2) : value;
}

QString amount(const QString &value) { return formats::amount(value); }

} // namespace cellformat

QModelIndex GridModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= m_cols)
        return {};
    // a 64-bit finaliser over (row, column): equal cells, equal ids
    quint64 x = (quint64(quint32(row)) << 32) | quint32(column);
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    x ^= x >> 33;
    return createIndex(row, column, quintptr(x));
}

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

DataGrid::DataGrid(QWidget *parent) : QTableView(parent), m_model(new GridModel(this)), m_frozen(new QTableView(this))
{
    setModel(m_model);
    // both views alike: text only, a range of cells selectable, rows of one height
    for (QTableView *v : {static_cast<QTableView *>(this), m_frozen}) {
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->setSelectionBehavior(QAbstractItemView::SelectItems);
        v->setSelectionMode(QAbstractItemView::ContiguousSelection);
        v->setAlternatingRowColors(true);
        v->setWordWrap(false);
        v->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        v->verticalHeader()->hide();
        v->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
        v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        v->horizontalHeader()->setHighlightSections(false);
        v->horizontalHeader()->setMinimumSectionSize(0);
        v->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    // sideways by pixels, so that no column hides half under the fixed ones
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    // the fixed columns: the same rows, selection and vertical scrolling
    m_frozen->setObjectName(QStringLiteral("sgFixed"));
    m_frozen->setModel(m_model);
    m_frozen->setSelectionModel(selectionModel());
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->setFrameShape(QFrame::NoFrame);
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    viewport()->stackUnder(m_frozen);
    connect(m_frozen->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(), &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_frozen->verticalScrollBar(), &QAbstractSlider::setValue);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (column < fixedCount()) {
            m_frozen->setColumnWidth(column, size);
            placeFrozen();
        }
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, &DataGrid::syncFrozen);
    // a right-click on the fixed columns opens the grid's own menu
    m_frozen->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_frozen, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (contextMenuPolicy() == Qt::CustomContextMenu)
            emit customContextMenuRequested(viewport()->mapFromGlobal(m_frozen->viewport()->mapToGlobal(pos)));
    });

    auto activate = [this](const QModelIndex &idx) {
        // the row under the mouse becomes the current row first
        if (idx.isValid())
            setCurrentIndex(idx);
        emit rowActivated(idx.isValid() ? idx.row() : currentDataRow());
    };
    connect(this, &QTableView::doubleClicked, this, activate);
    connect(m_frozen, &QTableView::doubleClicked, this, activate);
    showEmpty();
}

int DataGrid::fixedCount() const { return std::min(m_model->fixedColumns(), m_model->columnCount()); }

int DataGrid::frozenWidth() const
{
    int w = 0;
    for (int c = 0; c < fixedCount(); ++c)
        w += columnWidth(c);
    return w;
}

void DataGrid::syncFrozen()
{
    const int fixed = fixedCount();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        m_frozen->setColumnHidden(c, c >= fixed);
        if (c < fixed)
            m_frozen->setColumnWidth(c, columnWidth(c));
    }
    m_frozen->setVisible(fixed > 0);
    placeFrozen();
}

void DataGrid::placeFrozen()
{
    // over the left edge of the header and of the rows, above the scroll bar
    const int header = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->height();
    m_frozen->setGeometry(viewport()->x(), viewport()->y() - header, frozenWidth(), viewport()->height() + header);
    m_frozen->horizontalHeader()->setFixedHeight(header);
}

void DataGrid::resizeEvent(QResizeEvent *e)
{
    QTableView::resizeEvent(e);
    placeFrozen();
}

void DataGrid::updateGeometries()
{
    QTableView::updateGeometries();
    placeFrozen();
}

void DataGrid::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    const int sideways = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (!index.isValid() || fixedCount() == 0)
        return;
    if (index.column() < fixedCount()) {
        // a fixed column is always in view: only scroll to the row
        horizontalScrollBar()->setValue(sideways);
        return;
    }
    // a scrolling column must not end under the fixed ones
    const int covered = frozenWidth() - visualRect(index).left();
    if (covered > 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - covered);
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
                    int fixedColumns, const QList<CellFormat> &formats)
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
        for (size_t i = 0; i < idx.size(); ++i) {
            const CellFormat f = i < static_cast<size_t>(formats.size()) ? formats[static_cast<qsizetype>(i)] : nullptr;
            row << (f ? f(rs.value(r, idx[i])) : rs.value(r, idx[i]));
        }
        rows.push_back(std::move(row));
    }
    m_model->reset(cols, head, std::move(rows), fixedColumns);
    setColumnWidth(0, 0);
    for (int c = 1; c < cols; ++c)
        autoSizeCol(c);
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
