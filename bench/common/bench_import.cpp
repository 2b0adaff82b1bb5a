// Import of a job-class amount table of 20 000 rows x 18 columns (xlsx):
// reading the first worksheet (this program's reader), the client's checks
// and JSON, and the one import call that the server checks and stores in one
// transaction. Reading is measured the way a user meets it, the first read in
// a fresh process, and compared with openpyxl (read-only mode) measured the
// same way: each reads the file once in a process of its own, seven times,
// and the medians are compared (in-process time of the read, and the whole
// process). Further files given on the command line are compared the same
// way. Targets: read + import under 2 s; the first read at least 20 times
// faster than openpyxl. Prints the peak memory (resident set) of the
// processes.
//
//     bench_import [file.xlsx ...]
//     bench_import --read file [columns]   (one read, for the measurement)
#include "common/ImportKinds.h"
#include "common/ImportRows.h"
#include "db/Call.h"
#include "db/Session.h"
#include "spreadsheet/SheetReader.h"
#include "spreadsheet/SheetWriter.h"
#include "support/PeakMemory.h"
#include "support/ScriptedPlatform.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <ctime>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kUnits = 200;
constexpr int kJobs = 100;   // 200 x 100 = 20 000 rows
const QString kAdmin = QStringLiteral("198001012005010001");

void loadReference(TestDatabase &db)
{
    db.sql(QStringLiteral(R"SQL(
SET SESSION max_recursive_iterations = 10000;
INSERT INTO unit_induk (id, kode, nama_opd) VALUES (1, 'DIK', 'Dinas Pendidikan dan Kebudayaan');
INSERT INTO unit (id, induk_id, kode, nama_unit)
WITH RECURSIVE n AS (SELECT 1 AS i UNION ALL SELECT i + 1 FROM n WHERE i < %1)
SELECT 1000 + i, 1, CONCAT('DIK-', i), CONCAT('Sekolah Dasar Negeri ', i, ' Kecamatan Lorindah Timur') FROM n;
INSERT INTO jabatan (kode, nama_jabatan, jenis_jabatan_id, kelas_jabatan)
WITH RECURSIVE n AS (SELECT 1 AS i UNION ALL SELECT i + 1 FROM n WHERE i < %2)
SELECT CONCAT('JF', LPAD(i, 4, '0')), CONCAT('Jabatan Fungsional Ahli Nomor ', i), 'fungsional', 6 + i % 8 FROM n;
INSERT INTO asn (nip, nama, induk_id) VALUES ('%3', 'Admin Besaran', 1);
INSERT INTO users (nip, level_access) VALUES ('%3', 'administrator');
)SQL").arg(kUnits).arg(kJobs).arg(kAdmin));
}

// CPU time of this thread: on a busy machine a fairer measure than the clock.
double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

void writeFile(const QString &path)
{
    sheet::SheetTable t;
    t.headers = importKind(QStringLiteral("tppfungsionalpns"))->headers;
    t.numeric = {true, false, false, false, false, false, false, true, true, true, true, true, true, true, true, true, true, true};
    t.rowCount = kUnits * kJobs;
    t.cell = [](int r, int c) -> QString {
        const int unit = 1001 + r / kJobs, job = 1 + r % kJobs;
        const qint64 bk = 2000000 + 1000 * (r % 997), pk = 1500000, kk = 250000 * (r % 3), kp = 0;
        switch (c) {
        case 0: return QString::number(unit);
        case 1: return QStringLiteral("fungsional");
        case 2: return QStringLiteral("pns");
        case 3: return QStringLiteral("JF%1").arg(job, 4, 10, QLatin1Char('0'));
        case 4: return QStringLiteral("Dinas Pendidikan dan Kebudayaan");
        case 5: return QStringLiteral("Kepala Sekolah Dasar Negeri %1").arg(unit - 1000);
        case 6: return QStringLiteral("Jabatan Fungsional Ahli Nomor %1").arg(job);
        case 7: return QString::number(6 + job % 8);
        case 8: return QStringLiteral("3000000");
        case 9: return QString::number(bk);
        case 10: return QString::number(pk);
        case 11: return QString::number(kk);
        case 12: return QString::number(kp);
        case 13: case 14: case 15: case 16: return QStringLiteral("0");
        default: return QString::number(bk + pk + kk + kp);
        }
    };
    sheet::writeXlsx(path, t);
}

// One read in this process: "wall-ms cpu-ms cells peak-kB".
int readOnce(const QString &file, int columns)
{
    QElapsedTimer t;
    t.start();
    const double cpu0 = cpuMs();
    sheet::ReadOptions o;
    o.maxColumns = columns;
    int cells = 0;
    try {
        const sheet::SheetData d = sheet::readFirstSheet(file, o);
        for (int r = 0; r < d.rowCount(); ++r)
            for (int c = 0; c < d.columnCount(); ++c)
                cells += d.kind(r, c) != sheet::CellKind::Empty;
    } catch (const sheet::SheetError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    std::printf("%.2f %.2f %d %ld\n", static_cast<double>(t.nsecsElapsed()) / 1e6, cpuMs() - cpu0, cells, peakKb());
    return 0;
}

QString python()
{
    // the Debian python, which has python3-openpyxl, before any other on the path
    const QString p = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    return p.isEmpty() ? QStringLiteral("python3") : p;
}

const char *kOpenpyxl =
    "import sys, time\n"
    "t = time.perf_counter()\n"
    "c = time.process_time()\n"
    "import openpyxl\n"
    "t1 = time.perf_counter()\n"
    "c1 = time.process_time()\n"
    "wb = openpyxl.load_workbook(sys.argv[1], read_only=True, data_only=True)\n"
    "ws = wb.worksheets[0]\n"
    "cols = int(sys.argv[2]) or None\n"
    "n = 0\n"
    "for row in ws.iter_rows(values_only=True):\n"
    "    n += sum(1 for v in row[:cols] if v is not None)\n"
    "ms = (time.perf_counter() - t1) * 1000\n"
    "cpu = (time.process_time() - c1) * 1000\n"
    "print('%.2f %.2f %d %d' % (ms, cpu, n, [int(l.split()[1]) for l in open('/proc/self/status') if l.startswith('VmHWM:')][0]))\n";

struct Run {
    double ms = 0, cpu = 0, processMs = 0;
    long cells = 0, peak = 0;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// runs fresh processes; medians of each figure
Run fresh(const QString &program, const QStringList &args, int times)
{
    std::vector<double> ms, cpu, proc;
    Run out;
    for (int i = 0; i < times; ++i) {
        QProcess p;
        QElapsedTimer t;
        t.start();
        p.start(program, args);
        p.waitForFinished(600000);
        const double whole = static_cast<double>(t.nsecsElapsed()) / 1e6;
        const QStringList f = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (p.exitCode() != 0 || f.size() < 4) {
            std::printf("  %s failed: %s\n", qPrintable(program), qPrintable(QString::fromUtf8(p.readAllStandardError()).left(300)));
            return {};
        }
        ms.push_back(f[0].toDouble());
        cpu.push_back(f[1].toDouble());
        proc.push_back(whole);
        out.cells = f[2].toLong();
        out.peak = std::max(out.peak, f[3].toLong());
    }
    out.ms = median(ms);
    out.cpu = median(cpu);
    out.processMs = median(proc);
    return out;
}

// This program's first read against openpyxl's, each in fresh processes.
void compareFirstReads(const QString &file, int columns)
{
    constexpr int kTimes = 7;
    const QString self = QCoreApplication::applicationFilePath();
    const Run ours = fresh(self, {QStringLiteral("--read"), file, QString::number(columns)}, kTimes);
    const Run theirs = fresh(python(), {QStringLiteral("-c"), QString::fromLatin1(kOpenpyxl), file, QString::number(columns)}, kTimes);
    std::printf("first read of %s (%lld bytes), medians of %d fresh processes each:\n", qPrintable(QFileInfo(file).fileName()),
                static_cast<long long>(QFileInfo(file).size()), kTimes);
    std::printf("  this program  %8.1f ms read (%.1f ms CPU), %8.1f ms whole process, %ld cells, peak %.1f MB\n", ours.ms,
                ours.cpu, ours.processMs, ours.cells, ours.peak / 1024.0);
    std::printf("  openpyxl      %8.1f ms read (%.1f ms CPU), %8.1f ms whole process, %ld cells, peak %.1f MB\n", theirs.ms,
                theirs.cpu, theirs.processMs, theirs.cells, theirs.peak / 1024.0);
    if (ours.ms > 0 && theirs.ms > 0)
        std::printf("  first read %.1f times faster than openpyxl (%.1f by CPU time, %.1f whole process; target >= 20)\n",
                    theirs.ms / ours.ms, theirs.cpu / ours.cpu, theirs.processMs / ours.processMs);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && QByteArray(argv[1]) == "--read")
        return readOnce(QString::fromLocal8Bit(argv[2]), argc >= 4 ? QByteArray(argv[3]).toInt() : 0);
    QApplication app(argc, argv);
    TestDatabase db(QStringLiteral("bench_import"));
    loadReference(db);
    ScriptedPlatform pf;
    db.signIn(kAdmin);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("besaran_jf_pns.xlsx"));
    QElapsedTimer w;
    w.start();
    writeFile(file);
    const double writeMs = static_cast<double>(w.nsecsElapsed()) / 1e6;
    const long baseKb = peakKb();

    const ImportKind &kind = *importKind(QStringLiteral("tppfungsionalpns"));
    compareFirstReads(file, kind.columns);
    for (int i = 1; i < argc; ++i)
        compareFirstReads(QString::fromLocal8Bit(argv[i]), 0);

    // the rows to import, read here once more (a warm read: the file and
    // the program are in memory by now)
    QElapsedTimer t;
    t.start();
    sheet::ReadOptions o;
    o.maxColumns = kind.columns;
    const sheet::SheetData sheet = sheet::readFirstSheet(file, o);
    const double readMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
    t.restart();
    const QString refused = importrows::checkCells(sheet, kind);
    const QByteArray json = importrows::toJson(sheet, kind.columns);
    const double jsonMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
    t.restart();
    const bool ok = call::exec(kind.call, {{QStringLiteral("var_periode"), QStringLiteral("202503")},
                                           {QStringLiteral("var_jenis_jabatan"), kind.jenisJabatan},
                                           {QStringLiteral("var_jenis_asn"), kind.jenisAsn},
                                           {QStringLiteral("var_data"), QString::fromUtf8(json)},
                                           {QStringLiteral("var_nip_admin"), kAdmin}});
    const double callMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
    const long peak = peakKb();
    const QString stored = db.sql(QStringLiteral("SELECT COUNT(*) FROM tpp_besaran_jfjp WHERE periode = '202503'")).value(0, 0);

    std::printf("import of a job-class amount table: %d rows x %d columns (%lld bytes xlsx, written in %.0f ms)\n",
                sheet.rowCount() - 1, sheet.columnCount(), static_cast<long long>(QFileInfo(file).size()), writeMs);
    std::printf("  read first worksheet (warm)           %8.1f ms\n", readMs);
    std::printf("  cell checks + JSON (%6.1f MB)         %8.1f ms%s\n", json.size() / 1e6, jsonMs,
                refused.isEmpty() ? "" : "  (refused!)");
    std::printf("  import call (check, delete, insert)   %8.1f ms  %s, %s rows stored\n", callMs, ok ? "ok" : "FAILED",
                qPrintable(stored));
    std::printf("  read + import                         %8.1f ms  (target < 2000 ms)\n", readMs + jsonMs + callMs);
    std::printf("  peak memory of this process %.1f MB (%.1f MB before reading)\n", peak / 1024.0, baseKb / 1024.0);
    return ok ? 0 : 1;
}
