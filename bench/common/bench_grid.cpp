// Filling the list grid with 20 000 rows x 24 columns from a result set,
// column sizing included, in a fresh process; with the peak memory of the
// process.
#include "Bench.h"
#include "common/DataGrid.h"
#include "db/ResultSet.h"

#include <QApplication>
#include <QElapsedTimer>

namespace {

// Builds a result set of `rows` rows, each an id then 23 text cells, and fills a 1400x800 grid
// with it. It records the fill's wall time, processor time and peak memory, and succeeds only when
// the grid reports every row.
bool fill(int rows, bench::Figures &f)
{
    const int cols = 24;
    QStringList names{QStringLiteral("id")};
    for (int c = 1; c < cols; ++c)
        names << QStringLiteral("f%1").arg(c);
    ResultSet rs(names);
    rs.reserve(static_cast<size_t>(rows));
    const QStringList words = {QStringLiteral("Dinas Pendidikan"), QStringLiteral("Sekretariat Daerah"), QStringLiteral("1.234.567"),
                               QStringLiteral("Ahmad Santoso, S.Kom."), QStringLiteral("198001012005011001"), QStringLiteral("PNS")};
    for (int r = 0; r < rows; ++r) {
        QStringList row;
        row.reserve(cols);
        row << QString::number(r + 1);
        for (int c = 1; c < cols; ++c)
            row << words[(r * 7 + c) % words.size()] + QLatin1Char(' ') + QString::number(r * 31 + c);
        rs.appendRow(std::move(row));
    }
    // Headers and fields skip column 0, the id, which the fill call takes by name on its own, so
    // both lists hold 23 entries.
    QStringList headers, fields;
    for (int c = 1; c < cols; ++c) {
        headers << QStringLiteral("Kolom %1").arg(c);
        fields << names[c];
    }
    DataGrid grid;
    grid.resize(1400, 800);
    QElapsedTimer t;
    t.start();
    const double cpuStart = bench::cpuMs();
    grid.fill(rs, QStringLiteral("id"), headers, fields);
    f.add(QStringLiteral("fill with column sizing"), t.nsecsElapsed() / 1e6, QStringLiteral("ms"));
    f.add(QStringLiteral("processor time"), bench::cpuMs() - cpuStart, QStringLiteral("ms"));
    f.add(QStringLiteral("peak memory"), bench::peakMb(), QStringLiteral("MB"));
    return grid.dataRowCount() == rows;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::Benchmark b(QStringLiteral("List grid filled from a result set (24 columns)"));
    // A small run fills 500 rows instead of 20 000. The goals are 500 ms for the fill and 150 MB
    // of peak memory.
    b.step(QStringLiteral("20 000 rows"), [](const bench::Options &o, bench::Figures &f) { return fill(o.small ? 500 : 20000, f); })
        .goal(QStringLiteral("fill with column sizing"), 500)
        .goal(QStringLiteral("peak memory"), 150);
    return b.run(argc, argv);
}
