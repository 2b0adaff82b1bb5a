// A screen reader reading the salary grid (2 904 rows x 24 columns) cell by
// cell through the accessibility layer, then the screen closed: the time
// of the reading and of the closing, for the list grid and, for comparison,
// for the same rows in a table model with Qt's plain indexes. Every cell
// read leaves an accessible cell with a persistent index behind until the
// grid goes.
#include "common/DataGrid.h"

#include <QAbstractTableModel>
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

constexpr int kRows = 2904, kCols = 24;

// The same rows with the indexes of QAbstractTableModel.
class PlainModel : public QAbstractTableModel {
public:
    explicit PlainModel(QObject *parent) : QAbstractTableModel(parent) {}
    int rowCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : kRows; }
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : kCols; }
    QVariant data(const QModelIndex &i, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("%1/%2").arg(i.row()).arg(i.column())) : QVariant();
    }
};

struct Figures {
    qint64 readMs, closeMs;
};

Figures readAndClose(QTableView *view, int cells)
{
    view->resize(1200, 800);
    view->show();
    QApplication::processEvents();
    QElapsedTimer t;
    t.start();
    QAccessibleTableInterface *table = QAccessible::queryAccessibleInterface(view)->tableInterface();
    int n = 0;
    for (int r = 0; r < kRows && n < cells; ++r)
        for (int c = 0; c < kCols && n < cells; ++c, ++n)
            (void)table->cellAt(r, c)->text(QAccessible::Name);
    const qint64 read = t.restart();
    delete view;
    QApplication::processEvents();
    return {read, t.elapsed()};
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (int cells : {kRows * kCols / 8, kRows * kCols / 4, kRows * kCols}) {
        auto *grid = new DataGrid;
        std::vector<QStringList> rows(kRows, QStringList(kCols + 1, QStringLiteral("1.234.567")));
        grid->gridModel()->reset(kCols, QStringList(kCols, QStringLiteral("Kolom")), std::move(rows), 2);
        const Figures g = readAndClose(grid, cells);
        auto *plain = new QTableView;
        plain->setModel(new PlainModel(plain));
        const Figures p = readAndClose(plain, cells);
        std::printf("%6d cells read: list grid read %5lld ms, closed %5lld ms | plain indexes read %5lld ms, closed %6lld ms\n",
                    cells, static_cast<long long>(g.readMs), static_cast<long long>(g.closeMs),
                    static_cast<long long>(p.readMs), static_cast<long long>(p.closeMs));
    }
    return 0;
}
