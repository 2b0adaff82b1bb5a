/*
 * Turns a result set into grid rows according to a list of column descriptions. Each column reads
 * a result field (as it is, through period::gridText, or through formats::amount), shows the
 * record number, or repeats a fixed text. Field positions are looked up once before the row loop,
 * the model is reset in one call, and column widths are set afterwards.
 */
#include "common/GridColumns.h"

#include "common/DataGrid.h"
#include "common/Period.h"
#include "db/Formats.h"
#include "db/ResultSet.h"

#include <vector>

void fillGrid(DataGrid *grid, const ResultSet &rs, const QList<GridColumn> &columns, int fixedColumns, bool keepHeaders)
{
    const int n = rs.recordCount();
    const int cols = static_cast<int>(columns.size());
    // With keepHeaders and no records, execution continues so that reset receives the header texts
    // and an empty row list.
    if (n == 0 && !keepHeaders) {
        grid->showEmpty();
        return;
    }
    QStringList head;
    std::vector<int> index;
    for (const GridColumn &c : columns) {
        head << c.header;
        const bool field = c.kind == GridColumn::Kind::Field || c.kind == GridColumn::Kind::Period || c.kind == GridColumn::Kind::Amount;
        // Number and Text columns get -1, which is never read because their cases do not use
        // index.
        index.push_back(field ? rs.fieldIndex(c.field) : -1);
    }
    std::vector<QStringList> rows;
    rows.reserve(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r) {
        QStringList row;
        row.reserve(cols);
        for (int c = 0; c < cols; ++c) {
            const GridColumn &col = columns[c];
            switch (col.kind) {
            case GridColumn::Kind::Field: row << rs.value(r, index[static_cast<size_t>(c)]); break;
            // Counts from 1, so the first record shows "1".
            case GridColumn::Kind::Number: row << QString::number(r + 1); break;
            case GridColumn::Kind::Period: row << period::gridText(rs.value(r, index[static_cast<size_t>(c)])); break;
            case GridColumn::Kind::Text: row << col.field; break;
            case GridColumn::Kind::Amount: row << formats::amount(rs.value(r, index[static_cast<size_t>(c)])); break;
            }
        }
        rows.push_back(std::move(row));
    }
    grid->gridModel()->reset(cols, head, std::move(rows), fixedColumns);
    // Widths are set only after the model holds its rows, so autoSizeCol sizes each column to the
    // loaded content.
    for (int c = 0; c < cols; ++c) {
        if (columns[c].hiddenColumn)
            grid->setColumnWidth(c, 0);
        else
            grid->autoSizeCol(c);
    }
}
