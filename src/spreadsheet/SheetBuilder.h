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
    // A number whose text depends on the number format of the cell's format
    // xf (a date or not), known only at the end.
    void setNumber(int row, int column, double value, unsigned xf = 0);
    // Forgets the value of a cell (a formula without a result).
    void clear(int row, int column);

    // The used range; maxColumns as in ReadOptions. xfStyles[xf] tells what
    // the number format of cell format xf makes of a number (Plain beyond
    // the list).
    SheetData finish(int maxColumns, const std::vector<NumberStyle> &xfStyles, DateSystem system);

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
};

} // namespace sheet
