#pragma once
// A grid filled from a result set column by column, for grids whose columns
// are more than "key, No., fields": a period shown as "MM-YYYY", a fixed
// text, an amount with its thousands separators, hidden key columns after
// the first, or the record number elsewhere than in column 1.
//
//     fillGrid(sgData, rs, {GridColumn::hidden("id"), GridColumn::number(),
//                           GridColumn::period("Periode", "periode"), {"Nama ASN", "nama_lengkap"}}, 2);
#include <QList>
#include <QString>

class DataGrid;
class ResultSet;

struct GridColumn {
    enum class Kind { Field, Number, Period, Text, Amount };
    QString header;
    QString field;        // Field and Period: the result field; Text: the text shown
    Kind kind = Kind::Field;
    bool hiddenColumn = false;

    static GridColumn hidden(const QString &field, const QString &header = {})
    {
        return {header, field, Kind::Field, true};
    }
    static GridColumn number() { return {QStringLiteral("No."), {}, Kind::Number, false}; }
    static GridColumn period(const QString &header, const QString &field) { return {header, field, Kind::Period, false}; }
    static GridColumn text(const QString &header, const QString &shown) { return {header, shown, Kind::Text, false}; }
    // a rupiah amount, shown with the thousands separator (formats::amount)
    static GridColumn amount(const QString &header, const QString &field) { return {header, field, Kind::Amount, false}; }
};

// Fills the grid: one row per record, hidden columns of width 0, every other
// column sized to its content. With no record the grid shows nothing, or,
// with keepHeaders, only its titled header row.
void fillGrid(DataGrid *grid, const ResultSet &rs, const QList<GridColumn> &columns, int fixedColumns,
              bool keepHeaders = false);
