#pragma once
// The used range of a worksheet as cell texts, as the imports read it.
//
// Every cell is the text of its value: numbers in general format with "." as
// the decimal separator (integers without a decimal part, at most 15
// significant digits), dates as "yyyy-mm-dd" ("yyyy-mm-dd hh:mm:ss" with a
// time of day, "hh:mm:ss" for a time of day alone), booleans as "True" /
// "False", an error value as the spreadsheet shows it ("#N/A", "#DIV/0!"),
// an empty cell as an empty text. Besides the text, each cell remembers how
// the file stored it, so that an import can refuse a number where text is
// needed (an 18-digit NIP stored as a number has already lost its last
// digits) and a cell holding an error value.
#include <QString>
#include <stdexcept>
#include <vector>

namespace sheet {

// Formula: a formula saved without its result (a program that writes files
// without calculating them); its text is the formula.
enum class CellKind : unsigned char { Empty, Text, Number, Date, Bool, Error, Formula };

class SheetData {
public:
    SheetData() = default;
    SheetData(int rows, int columns, int usedColumns, int firstRow, int firstColumn)
        : m_rows(rows), m_cols(columns), m_usedCols(usedColumns), m_firstRow(firstRow), m_firstCol(firstColumn),
          m_text(static_cast<size_t>(rows) * static_cast<size_t>(columns)),
          m_kind(static_cast<size_t>(rows) * static_cast<size_t>(columns), CellKind::Empty)
    {
    }

    // Rows of the used range, its first row (the header row) included.
    int rowCount() const { return m_rows; }
    // Columns kept: the used range's columns, at most as many as asked for.
    int columnCount() const { return m_cols; }
    // Columns of the used range in the file, whatever was kept.
    int usedColumnCount() const { return m_usedCols; }
    // Row and column (1-based, as the spreadsheet numbers them) of the used
    // range's top left cell.
    int firstRow() const { return m_firstRow; }
    int firstColumn() const { return m_firstCol; }
    // Row number in the file of a row of the range (0 = the range's first row).
    int fileRow(int row) const { return m_firstRow + row; }
    // Column number (1-based) in the file of a column kept.
    int fileColumn(int column) const
    {
        return column >= 0 && column < static_cast<int>(m_fileCols.size()) ? m_fileCols[static_cast<size_t>(column)]
                                                                            : m_firstCol + column;
    }
    // Where the columns came from when they were picked from another sheet
    // (1-based file columns, one per column kept).
    void setFileColumns(std::vector<int> columns) { m_fileCols = std::move(columns); }
    // The name of the file read (without its folder).
    const QString &fileName() const { return m_fileName; }
    void setFileName(const QString &name) { m_fileName = name; }

    // 0-based within the used range; outside it an empty text.
    const QString &text(int row, int column) const
    {
        static const QString empty;
        return inside(row, column) ? m_text[index(row, column)] : empty;
    }
    CellKind kind(int row, int column) const { return inside(row, column) ? m_kind[index(row, column)] : CellKind::Empty; }

    void set(int row, int column, QString text, CellKind kind)
    {
        m_text[index(row, column)] = std::move(text);
        m_kind[index(row, column)] = kind;
    }

private:
    bool inside(int row, int column) const { return row >= 0 && column >= 0 && row < m_rows && column < m_cols; }
    size_t index(int row, int column) const { return static_cast<size_t>(row) * static_cast<size_t>(m_cols) + static_cast<size_t>(column); }

    int m_rows = 0;
    int m_cols = 0;
    int m_usedCols = 0;
    int m_firstRow = 1;
    int m_firstCol = 1;
    std::vector<int> m_fileCols;
    QString m_fileName;
    std::vector<QString> m_text;
    std::vector<CellKind> m_kind;
};

// A file that cannot be read as a spreadsheet; message() is the clear
// Indonesian text shown to the user.
class SheetError : public std::runtime_error {
public:
    explicit SheetError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// "B7": the name of a cell by its 1-based row and column in the file.
QString cellName(int fileRow, int fileColumn);

// Text of a number in general format ("." decimal separator, no grouping,
// integers up to 15 digits written out, otherwise 15 significant digits).
QString numberText(double value);

// What a number format makes of a number: the number itself, a date (with
// its time of day when it has one), or a time of day alone.
enum class NumberStyle : unsigned char { Plain, Date, Time };

// The two date systems of spreadsheet serials: days since 1899-12-30 with the
// fictitious 1900-02-29 of serial 60 (serials below 61 are one day later), or
// days since 1904-01-01.
enum class DateSystem : unsigned char { From1900, From1904 };

// Text of a spreadsheet date serial shown in the given style.
QString serialText(double serial, NumberStyle style, DateSystem system);
QString dateTimeText(int year, int month, int day, int hour, int minute, double second);
// The style of a number format code (xlsx, xls).
NumberStyle formatCodeStyle(const QString &code);
// The style of the built-in number formats (ids below 164).
NumberStyle builtinFormatStyle(int id);

} // namespace sheet
