/*
 * Collects cells as compact Raw records in a vector of rows that cell() grows on demand, while
 * touch() widens the bounding box for every cell set, including those beyond the column cap. A
 * text is an index into the shared strings the reader lends or into m_own; a number keeps its xf
 * until finish() learns each format's style. finish() comes last: it builds SheetData over the
 * bounding box and empties each row as it goes, so a second call would find the rows empty. The
 * shared strings must outlive finish(), because textOf reads them there.
 */
#include "spreadsheet/SheetBuilder.h"

#include <cmath>

namespace sheet {

SheetBuilder::SheetBuilder(int columnCap, std::atomic<int> *rowsRead) : m_cap(columnCap), m_rowsRead(rowsRead) {}

void SheetBuilder::touch(int row, int column)
{
    // A negative m_minRow means no cell yet, so the first cell sets all four bounds.
    if (m_minRow < 0) {
        m_minRow = m_maxRow = row;
        m_minCol = m_maxCol = column;
        return;
    }
    m_minRow = std::min(m_minRow, row);
    m_maxRow = std::max(m_maxRow, row);
    m_minCol = std::min(m_minCol, column);
    m_maxCol = std::max(m_maxCol, column);
}

SheetBuilder::Raw *SheetBuilder::cell(int row, int column)
{
    // Such a cell gets no storage; the callers have already counted it through touch.
    if (row < 0 || column < 0 || column >= m_cap)
        return nullptr;
    if (row >= static_cast<int>(m_rows.size())) {
        // Capacity at least doubles, so rows arriving one at a time do not reallocate the outer
        // vector each time.
        if (static_cast<size_t>(row) >= m_rows.capacity())
            m_rows.reserve(std::max<size_t>(static_cast<size_t>(row) + 1, m_rows.capacity() * 2));
        m_rows.resize(static_cast<size_t>(row) + 1);
        // Rows reached so far, for another thread to read; relaxed order because nothing else is
        // published with the count.
        if (m_rowsRead)
            m_rowsRead->store(row + 1, std::memory_order_relaxed);
    }
    std::vector<Raw> &r = m_rows[static_cast<size_t>(row)];
    if (column >= static_cast<int>(r.size())) {
        // most rows are as wide as the previous one: one allocation per row
        if (r.capacity() == 0 && row > 0 && !m_rows[static_cast<size_t>(row) - 1].empty())
            r.reserve(std::max<size_t>(m_rows[static_cast<size_t>(row) - 1].size(), static_cast<size_t>(column) + 1));
        r.resize(static_cast<size_t>(column) + 1);
    }
    return &r[static_cast<size_t>(column)];
}

const QString &SheetBuilder::textOf(const Raw &x) const
{
    static const QString empty;
    // A missing shared list or an index outside either list gives an empty text.
    if (x.src == Src::Shared && m_shared && x.ref < m_shared->size())
        return (*m_shared)[x.ref];
    if (x.src == Src::Own && x.ref < m_own.size())
        return m_own[x.ref];
    return empty;
}

void SheetBuilder::setText(int row, int column, QString text, CellKind kind)
{
    // An empty text is stored as no cell, so it neither widens the used range nor leaves an
    // earlier value in place.
    if (kind == CellKind::Empty || (kind == CellKind::Text && text.isEmpty())) {
        clear(row, column);
        return;
    }
    touch(row, column);
    if (Raw *x = cell(row, column)) {
        x->ref = static_cast<uint32_t>(m_own.size());
        m_own.push_back(std::move(text));
        x->kind = kind;
        x->src = Src::Own;
    }
}

void SheetBuilder::setShared(int row, int column, uint32_t index)
{
    // A missing or empty shared string is treated like an empty text.
    if (!m_shared || index >= m_shared->size() || (*m_shared)[index].isEmpty()) {
        clear(row, column);
        return;
    }
    touch(row, column);
    if (Raw *x = cell(row, column)) {
        x->ref = index;
        x->kind = CellKind::Text;
        x->src = Src::Shared;
    }
}

void SheetBuilder::setNumber(int row, int column, double value, unsigned xf)
{
    touch(row, column);
    if (Raw *x = cell(row, column)) {
        x->number = value;
        x->xf = xf;
        x->kind = CellKind::Number;
        x->src = Src::Number;
    }
}

void SheetBuilder::clear(int row, int column)
{
    // The bounds that touch already widened stay as they are.
    if (row < static_cast<int>(m_rows.size()) && column >= 0) {
        std::vector<Raw> &r = m_rows[static_cast<size_t>(row)];
        if (column < static_cast<int>(r.size()))
            r[static_cast<size_t>(column)] = Raw();
    }
}

SheetData SheetBuilder::finish(int maxColumns, const std::vector<NumberStyle> &xfStyles, DateSystem system)
{
    // No cell was set: an empty sheet whose range starts at A1.
    if (m_minRow < 0)
        return SheetData(0, 0, 0, 1, 1);
    const int used = m_maxCol - m_minCol + 1;
    // Cells in 0-based columns 2 to 6 give used 5; maxColumns 3 keeps 3 of them and firstColumn 3.
    const int keep = maxColumns > 0 ? std::min(used, maxColumns) : used;
    SheetData out(m_maxRow - m_minRow + 1, keep, used, m_minRow + 1, m_minCol + 1);
    // A number equal to the one above it in its column, or a small whole
    // number, shares that text: an amount table repeats most of its numbers,
    // and a text of its own for each would cost an allocation per cell.
    struct Last {
        double number = 0;
        NumberStyle style = NumberStyle::Plain;
        QString text;
    };
    std::vector<Last> last(static_cast<size_t>(keep));
    std::vector<QString> small(1024);
    const auto text = [&](int c, double v, NumberStyle st) -> QString {
        Last &l = last[static_cast<size_t>(c - m_minCol)];
        // A null text marks a column with no number yet, so 0 is not mistaken for a cached value.
        if (!l.text.isNull() && l.number == v && l.style == st)
            return l.text;
        QString t;
        // Whole numbers 0 to 1023 in Plain style get one shared text across all columns.
        if (st == NumberStyle::Plain && v >= 0 && v < 1024 && v == std::floor(v)) {
            QString &s = small[static_cast<size_t>(v)];
            if (s.isNull())
                s = numberText(v);
            t = s;
        } else {
            t = st == NumberStyle::Plain ? numberText(v) : serialText(v, st, system);
        }
        l = {v, st, t};
        return t;
    };
    for (int r = m_minRow; r <= m_maxRow && r < static_cast<int>(m_rows.size()); ++r) {
        std::vector<Raw> &row = m_rows[static_cast<size_t>(r)];
        // A row is only as wide as its furthest cell set, so shorter rows stop early.
        for (int c = m_minCol; c < m_minCol + keep && c < static_cast<int>(row.size()); ++c) {
            const Raw &x = row[static_cast<size_t>(c)];
            if (x.kind == CellKind::Empty)
                continue;
            if (x.src == Src::Number) {
                // An xf beyond the list is Plain, so the number shows as a number.
                const NumberStyle st = x.xf < xfStyles.size() ? xfStyles[x.xf] : NumberStyle::Plain;
                out.set(r - m_minRow, c - m_minCol, text(c, x.number, st),
                        st != NumberStyle::Plain ? CellKind::Date : CellKind::Number);
            } else {
                out.set(r - m_minRow, c - m_minCol, textOf(x), x.kind);
            }
        }
        // Frees each row once it is copied, so the raw cells and their texts are not both held for
        // the whole sheet.
        std::vector<Raw>().swap(row);
    }
    return out;
}

} // namespace sheet
