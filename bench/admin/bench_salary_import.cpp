// Importing a payroll export of 12 000 rows (26 columns, the twenty salary
// fields among others, in the payroll's own order) through the salary import
// dialog: reading the file into the preview, then mapping, checking, sending
// and storing every row; then the same month imported again (every row
// replaces a stored one). Prints the times of each step and the peak memory
// of the client (median and best of three rounds); the target for reading,
// checking and storing is under 2 s.
#include "admin/SalaryImport.h"
#include "admin/SalaryScreen.h"
#include "db/Session.h"
#include "spreadsheet/SheetReader.h"
#include "support/PeakMemory.h"
#include "support/ScriptedPlatform.h"
#include "support/TestDatabase.h"
#include "support/Workbooks.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRows = 12000;
constexpr int kRounds = 3;
const QString kAdmin = QStringLiteral("198001012005011004");

// the payroll's columns: the twenty fields and six more, not in the
// statement's order
const QStringList kHeader = {"kdsatker", "nmsatker", "nip", "nama", "tglgaji", "kdpangkat", "npwp", "gapok", "jistri",
                             "janak", "tjistri", "tjanak", "tjeselon", "tjfungsi", "tjumum", "tjberas", "tjkk", "tjkm",
                             "tbulat", "kotor", "potpfk10", "tjaskes", "ppajak", "bersih", "norek", "kdbank"};

fixture::Rows payroll(int variant)
{
    fixture::Rows rows;
    QVariantList head;
    for (const QString &h : kHeader)
        head << h;
    rows << head;
    static const char *ranks[] = {"2A", "2C", "3A", "3B", "3C", "3D", "4A", "4B", "7", "9"};
    for (int i = 0; i < kRows; ++i) {
        const qint64 gapok = 2200000 + (i % 97) * 31000 + variant * 1000;
        const qint64 tjistri = i % 3 ? gapok / 10 : 0;
        const qint64 tjanak = (i % 4) * gapok / 50;
        const qint64 kotor = gapok + tjistri + tjanak + 185000 + 289680;
        rows << QVariantList{QStringLiteral("1.%1").arg(i % 40), QStringLiteral("Dinas Nomor %1 Kota Lorindah").arg(i % 40),
                             QStringLiteral("19%1").arg(7000000000000000LL + i * 7919LL, 16, 10, QLatin1Char('0')),
                             QStringLiteral("Pegawai %1 %2").arg(i).arg(i % 11 ? QStringLiteral("Santoso") : QStringLiteral("D'Ayu")),
                             QStringLiteral("3/1/2025"), QString::fromLatin1(ranks[i % 10]), QStringLiteral("3275%1").arg(i, 11, 10, QLatin1Char('0')),
                             gapok, i % 3 ? 1 : 0, i % 4, tjistri, tjanak, 0, 0, 185000, 289680,
                             (gapok * 24 + 5000) / 10000, (gapok * 72 + 5000) / 10000, i % 100, kotor, gapok / 10,
                             gapok / 100, (kotor / 100) * 2, kotor - gapok / 10 - gapok / 100 - (kotor / 100) * 2,
                             QStringLiteral("1010%1").arg(i, 7, 10, QLatin1Char('0')), QStringLiteral("BSM")};
    }
    return rows;
}

double seconds(const QElapsedTimer &t) { return static_cast<double>(t.nsecsElapsed()) / 1e9; }

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// One import through the dialog; returns {load (read + preview), import (map, check, send, store)}.
std::pair<double, double> importOnce(TfmGaji &screen, const QString &file)
{
    TfmGaji_Import d(&screen);
    QElapsedTimer t;
    t.start();
    if (!d.load(file))
        return {-1, -1};
    const double load = seconds(t);
    d.chkPernyataan->setChecked(true);
    t.restart();
    const bool ok = d.importData();
    return {load, ok ? seconds(t) : -1};
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestDatabase db(QStringLiteral("bench_salary"));
    db.sql(QStringLiteral("INSERT INTO unit_induk (id, kode, nama_opd) VALUES (1, '1', 'Badan Keuangan');"
                          "INSERT INTO asn (nip, nama, induk_id) VALUES ('%1', 'Admin Gaji', 1);"
                          "INSERT INTO users (nip, level_access, induk_id) VALUES ('%1', 'admin_gaji', 1)").arg(kAdmin));
    db.signIn(kAdmin);
    ScriptedPlatform pf;

    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("gaji_maret.xlsx"));
    const QString second = dir.filePath(QStringLiteral("gaji_maret_koreksi.xlsx"));
    fixture::xlsx(first, payroll(0));
    fixture::xlsx(second, payroll(1));
    const double beforeMb = peakKb() / 1024.0;

    QElapsedTimer t;
    t.start();
    const sheet::SheetData alone = sheet::readFirstSheet(first);
    const double readAlone = seconds(t);

    TfmGaji screen;
    screen.resize(1400, 900);
    // three rounds of an import into an empty month and a re-import of the
    // corrected file; the median and the best of each step
    std::vector<double> load1, import1, load2, import2;
    QString stored1, stored2;
    for (int round = 0; round < kRounds; ++round) {
        db.sql(QStringLiteral("DELETE FROM tpp_gaji"));
        const auto [l1, i1] = importOnce(screen, first);
        stored1 = db.sql(QStringLiteral("SELECT COUNT(*) FROM tpp_gaji WHERE periode = '202503'")).value(0, 0);
        const auto [l2, i2] = importOnce(screen, second);
        stored2 = db.sql(QStringLiteral("SELECT CONCAT(COUNT(*), ' rows, gapok sum ', SUM(gapok)) FROM tpp_gaji WHERE periode = '202503'")).value(0, 0);
        load1.push_back(l1);
        import1.push_back(i1);
        load2.push_back(l2);
        import2.push_back(i2);
    }
    std::printf("payroll export: %d rows x %lld columns, %.1f MB xlsx\n", alone.rowCount() - 1,
                static_cast<long long>(kHeader.size()), QFileInfo(first).size() / 1048576.0);
    std::printf("read the first worksheet alone              %7.3f s\n", readAlone);
    std::printf("                                             median   best   (%d rounds)\n", kRounds);
    const auto line = [](const char *what, const std::vector<double> &v) {
        std::printf("%-45s%7.3f %7.3f s\n", what, median(v), *std::min_element(v.begin(), v.end()));
    };
    std::vector<double> total1, total2;
    for (size_t i = 0; i < load1.size(); ++i) {
        total1.push_back(load1[i] + import1[i]);
        total2.push_back(load2[i] + import2[i]);
    }
    line("first import:  load (read + preview + map)", load1);
    line("               import (check, send, store)", import1);
    line("               total", total1);
    line("re-import:     load", load2);
    line("               import (every row replaced)", import2);
    line("               total", total2);
    std::printf("stored: %s rows after the first import; %s after the re-import\n", qPrintable(stored1), qPrintable(stored2));
    std::printf("peak memory of the client: %.0f MB (%.0f MB before the first import, while writing the fixtures)\n", peakKb() / 1024.0,
                beforeMb);
    for (const ShownMessage &m : pf.shown)
        if (m.kind == MsgKind::Error || m.kind == MsgKind::Warning)
            std::printf("refused: %s\n", qPrintable(m.text));
    return 0;
}
