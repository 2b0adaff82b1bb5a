#include "spreadsheet/SheetBuilder.h"

namespace sheet {

SheetBuilder::SheetBuilder(int columnCap, std::atomic<int> *rowsRead) : m_cap(columnCap), m_rowsRead(rowsRead) {}

void SheetBuilder::touch(int row, int column)
{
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
    if (row < 0 || column < 0 || column >= m_cap)
        return nullptr;
    if (row >= static_cast<int>(m_rows.size())) {
        if (static_cast<size_t>(row) >= m_rows.capacity())
            m_rows.reserve(std::max<size_t>(static_cast<size_t>(row) + 1, m_rows.capacity() * 2));
        m_rows.resize(static_cast<size_t>(row) + 1);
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
    if (x.src == Src::Shared && m_shared && x.ref < m_shared->size())
        return (*m_shared)[x.ref];
    if (x.src == Src::Own && x.ref < m_own.size())
        return m_own[x.ref];
    return empty;
}

void SheetBuilder::setText(int row, int column, QString text, CellKind kind)
{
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

void SheetBuilder::setNumber(int row, int column, double value)
{
    touch(row, column);
    if (Raw *x = cell(row, column)) {
        x->number = value;
        x->kind = CellKind::Number;
        x->src = Src::Number;
        if (row == m_fmtRow && column == m_fmtCol)
            x->xf = m_fmtXf;
    }
}

void SheetBuilder::setFormat(int row, int column, unsigned xf)
{
    // Formatted cells without a value do not widen the range, and a sheet
    // with a styled column of a million rows must not allocate them.
    if (row < static_cast<int>(m_rows.size()) && column >= 0) {
        std::vector<Raw> &r = m_rows[static_cast<size_t>(row)];
        if (column < static_cast<int>(r.size()) && r[static_cast<size_t>(column)].kind != CellKind::Empty) {
            r[static_cast<size_t>(column)].xf = xf;
            return;
        }
    }
    m_fmtRow = row;
    m_fmtCol = column;
    m_fmtXf = xf;
}

void SheetBuilder::clear(int row, int column)
{
    if (row < static_cast<int>(m_rows.size()) && column >= 0) {
        std::vector<Raw> &r = m_rows[static_cast<size_t>(row)];
        if (column < static_cast<int>(r.size()))
            r[static_cast<size_t>(column)] = Raw();
    }
}

} // namespace sheet
