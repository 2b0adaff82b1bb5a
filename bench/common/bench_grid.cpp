// Filling the list grid with 20 000 rows x 24 columns from a result set,
// column sizing included; prints the time and the peak memory of the process.
#include "common/DataGrid.h"
#include "db/ResultSet.h"
#include "support/PeakMemory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = 20000, cols = 24;
    QStringList names{QStringLiteral("id")};
    for (int c = 1; c < cols; ++c)
        names << QStringLiteral("f%1").arg(c);
    const long before = peakKb();
    QElapsedTimer t;
    t.start();
    ResultSet rs(names);
    rs.reserve(rows);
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
    const qint64 makeMs = t.restart();
    QStringList headers, fields;
    for (int c = 1; c < cols; ++c) {
        headers << QStringLiteral("Kolom %1").arg(c);
        fields << names[c];
    }
    DataGrid grid;
    grid.resize(1400, 800);
    const qint64 setupMs = t.restart();
    grid.fill(rs, QStringLiteral("id"), headers, fields);
    const qint64 fillMs = t.elapsed();
    std::printf("result set built: %lld ms (not part of the fill)\n", static_cast<long long>(makeMs));
    std::printf("grid created: %lld ms\n", static_cast<long long>(setupMs));
    std::printf("fill %d rows x %d columns incl. column sizing: %lld ms (target < 500 ms)\n", rows, cols + 1,
                static_cast<long long>(fillMs));
    std::printf("peak memory of the process: %.1f MB (before the data: %.1f MB; target < 150 MB)\n", peakKb() / 1024.0,
                before / 1024.0);
    return 0;
}
