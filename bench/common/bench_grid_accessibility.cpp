// A screen reader reading the salary grid (2 904 rows x 24 columns) cell by
// cell through the accessibility layer, then the screen closed: the time
// of the reading and of the closing, for the list grid and, for comparison,
// for the same rows in a table model with Qt's plain indexes. Every cell
// read leaves an accessible cell with a persistent index behind until the
// grid goes. Each size in a fresh process; the plain indexes on the two
// smaller sizes only.
#include "Bench.h"
#include "common/DataGrid.h"

#include <QAbstractTableModel>
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

constexpr int kCols = 24;
int kRows = 2904;   // fewer on a small run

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

struct Times {
    double readMs, closeMs;
};

Times readAndClose(QTableView *view, int cells)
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
    const double read = t.nsecsElapsed() / 1e6;
    t.restart();
    delete view;
    QApplication::processEvents();
    return {read, t.nsecsElapsed() / 1e6};
}

// Reads `eighths` eighths of the cells of both grids.
bool readBoth(const bench::Options &o, bench::Figures &f, int eighths)
{
    if (o.small)
        kRows = 240;
    const int cells = kRows * kCols * eighths / 8;
    auto *grid = new DataGrid;
    std::vector<QStringList> rows(kRows, QStringList(kCols + 1, QStringLiteral("1.234.567")));
    grid->gridModel()->reset(kCols, QStringList(kCols, QStringLiteral("Kolom")), std::move(rows), 2);
    const Times g = readAndClose(grid, cells);
    std::printf("%d cells read\n", cells);
    f.add(QStringLiteral("list grid read"), g.readMs, QStringLiteral("ms"));
    f.add(QStringLiteral("list grid closed"), g.closeMs, QStringLiteral("ms"));
    // the plain indexes take time growing with the square of the cells read
    // to close (minutes for all of them): compared on the smaller parts only
    if (eighths > 2)
        return true;
    auto *plain = new QTableView;
    plain->setModel(new PlainModel(plain));
    const Times p = readAndClose(plain, cells);
    f.add(QStringLiteral("plain indexes read"), p.readMs, QStringLiteral("ms"));
    f.add(QStringLiteral("plain indexes closed"), p.closeMs, QStringLiteral("ms"));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::Benchmark b(QStringLiteral("Screen reader over the salary grid (2 904 rows x 24 columns), then the screen closed"));
    for (int eighths : {1, 2, 8})
        b.step(QStringLiteral("%1 of the cells").arg(eighths == 8 ? QStringLiteral("all") : QStringLiteral("%1/8").arg(eighths)),
               [eighths](const bench::Options &o, bench::Figures &f) { return readBoth(o, f, eighths); });
    return b.run(argc, argv);
}
