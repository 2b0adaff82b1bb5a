#pragma once
// Collects the cells of a worksheet as a reader delivers them (in any order)
// and turns them into the used range's texts. Used by the readers only.
//
// A cell is kept compactly (24 bytes): a number, or a reference to a text in
// the workbook's shared strings or in the builder's own texts; the cell texts
// are made once, at the end, for the used range only.
#include "spreadsheet/Sheet.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace sheet {

class SheetBuilder {
public:
    // Cells of columns at or beyond the cap are counted for the used range
    // but not kept.
    explicit SheetBuilder(int columnCap, std::atomic<int> *rowsRead = nullptr);

    // The workbook's shared strings (xlsx), referred to by setShared.
    void setSharedStrings(const std::vector<QString> *shared) { m_shared = shared; }

    // row and column 0-based as in the file
    void setText(int row, int column, QString text, CellKind kind);
    void setShared(int row, int column, uint32_t index);
    // A number whose text depends on the cell's number format (date or not),
    // known only at the end.
    void setNumber(int row, int column, double value);
    void setFormat(int row, int column, unsigned xf);
    // Forgets the value of a cell (a formula without a result).
    void clear(int row, int column);

    // The used range; maxColumns as in ReadOptions. isDate(xf) tells whether
    // a cell format shows a date; the origin is the workbook's day 0.
    template <typename IsDate>
    SheetData finish(int maxColumns, IsDate isDate, int originYear, int originMonth, int originDay);

private:
    enum class Src : uint8_t { None, Shared, Own, Number };
    struct Raw {
        double number = 0;
        uint32_t ref = 0;       // index into the shared strings or m_own
        uint32_t xf = 0;
        CellKind kind = CellKind::Empty;
        Src src = Src::None;
    };
    Raw *cell(int row, int column);
    void touch(int row, int column);
    const QString &textOf(const Raw &x) const;

    int m_cap;
    std::atomic<int> *m_rowsRead;
    const std::vector<QString> *m_shared = nullptr;
    std::vector<QString> m_own;
    std::vector<std::vector<Raw>> m_rows;
    int m_minRow = -1, m_maxRow = -1, m_minCol = -1, m_maxCol = -1;
    // a format that arrived before its cell's value
    int m_fmtRow = -1, m_fmtCol = -1;
    unsigned m_fmtXf = 0;
};

template <typename IsDate>
SheetData SheetBuilder::finish(int maxColumns, IsDate isDate, int originYear, int originMonth, int originDay)
{
    if (m_minRow < 0)
        return SheetData(0, 0, 0, 1, 1);
    const int used = m_maxCol - m_minCol + 1;
    const int keep = maxColumns > 0 ? std::min(used, maxColumns) : used;
    SheetData out(m_maxRow - m_minRow + 1, keep, used, m_minRow + 1, m_minCol + 1);
    for (int r = m_minRow; r <= m_maxRow && r < static_cast<int>(m_rows.size()); ++r) {
        std::vector<Raw> &row = m_rows[static_cast<size_t>(r)];
        for (int c = m_minCol; c < m_minCol + keep && c < static_cast<int>(row.size()); ++c) {
            const Raw &x = row[static_cast<size_t>(c)];
            if (x.kind == CellKind::Empty)
                continue;
            if (x.src == Src::Number) {
                if (isDate(x.xf))
                    out.set(r - m_minRow, c - m_minCol, serialDateText(x.number, originYear, originMonth, originDay),
                            CellKind::Date);
                else
                    out.set(r - m_minRow, c - m_minCol, numberText(x.number), CellKind::Number);
            } else {
                out.set(r - m_minRow, c - m_minCol, textOf(x), x.kind);
            }
        }
        std::vector<Raw>().swap(row);
    }
    return out;
}

} // namespace sheet
