#pragma once
// The text grid of the list screens (`sgData`): a QTableView over rows of
// text kept in memory. Row 0 of the grid is its header row; column 0 holds
// each row's key and has width 0. Fixed columns are drawn like the header
// and stay in place while the other columns scroll sideways: a second view
// of the same rows, laid over the left edge, shows them.
#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <vector>

class ResultSet;

// How a cell shows a field's text; nullptr shows it as delivered.
using CellFormat = QString (*)(const QString &);

namespace cellformat {
// A score or percentage with two decimals after "." ("85.5" -> "85.50"); a
// text that is no number is shown as it is.
QString number2(const QString &value);
// A rupiah amount with the Indonesian thousands separator ("2500000" ->
// "2.500.000", formats::amount); a text that is no number is shown as it is.
QString amount(const QString &value);
} // namespace cellformat

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : static_cast<int>(m_rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_cols; }
    // A cell's index carries a mix of its row and column as internal id, so
    // that the indexes spread over a hash table: Qt hashes an index as
    // (row << 4) + column + internal id, and with the plain indexes of a
    // table wider than 16 columns the persistent indexes an accessibility
    // client leaves behind (one per cell it read) collide into long chains,
    // which made closing a read 2 904 x 24 grid take minutes.
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    void reset(int columns, QStringList headers, std::vector<QStringList> rows, int fixedColumns);
    void clear();
    const QStringList &headers() const { return m_headers; }
    const QStringList &row(int r) const { return m_rows[static_cast<size_t>(r)]; }
    QString cell(int column, int row) const;
    int fixedColumns() const { return m_fixed; }

private:
    int m_cols = 0;
    int m_fixed = 0;
    QStringList m_headers;
    std::vector<QStringList> m_rows;
};

class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);
    GridModel *gridModel() const { return m_model; }

    // Grid rows as the list screens count them: header row + data rows
    // (1 when empty).
    int gridRowCount() const { return m_model->rowCount() + 1; }
    int dataRowCount() const { return m_model->rowCount(); }
    // Current data row (0-based), -1 when none.
    int currentDataRow() const;
    // Cell text by grid column and data row; the key is column 0.
    QString cell(int column, int dataRow) const { return m_model->cell(column, dataRow); }
    QString currentCell(int column) const { return cell(column, currentDataRow()); }

    // Fills the grid from a result set: column 0 the key field, column 1 the
    // record number ("No."), then the given fields, each through its format
    // when one is given; then sizes columns 1..n. With no row the grid shows
    // nothing.
    void fill(const ResultSet &rs, const QString &keyField, const QStringList &headers, const QStringList &fields,
              int fixedColumns = 2, const QList<CellFormat> &formats = {});
    void showEmpty();

    // `AutoSizeCol`: the widest text of the column (header included) + 15 px.
    void autoSizeCol(int column);
    int measuredWidth(int column) const;

    // The view of the fixed columns laid over the left edge (hidden while
    // the grid has no fixed column), and the width it covers.
    QTableView *frozenView() const { return m_frozen; }
    int frozenWidth() const;

    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

protected:
    void resizeEvent(QResizeEvent *e) override;
    void updateGeometries() override;

signals:
    // double-click: the row under the mouse became current, run the row action
    void rowActivated(int dataRow);

private:
    int fixedCount() const;
    // after a new fill: which columns the frozen view shows, and their widths
    void syncFrozen();
    void placeFrozen();

    GridModel *m_model;
    QTableView *m_frozen;
};
