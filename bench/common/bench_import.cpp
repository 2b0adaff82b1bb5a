// Import of a job-class amount table of 20 000 rows x 18 columns (xlsx):
// reading the first worksheet (this program's reader), the client's checks
// and JSON, and the one import call that the server checks and stores in one
// transaction. In the same run the same file is read with openpyxl in
// read-only mode, for comparison. Targets: read + import under 2 s; reading
// at least 20 times faster than openpyxl. Prints the peak memory (resident
// set) of this process and of the openpyxl process.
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

} // namespace

int main(int argc, char **argv)
{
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
    // the best of five reads: the machine may be busy with other work
    QElapsedTimer t;
    double readMs = 1e18, readCpuMs = 1e18;
    sheet::SheetData sheet;
    sheet::ReadOptions o;
    o.maxColumns = kind.columns;
    for (int i = 0; i < 5; ++i) {
        t.restart();
        const double cpu0 = cpuMs();
        sheet = sheet::readFirstSheet(file, o);
        readMs = std::min(readMs, static_cast<double>(t.nsecsElapsed()) / 1e6);
        readCpuMs = std::min(readCpuMs, cpuMs() - cpu0);
    }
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

    // openpyxl, read-only mode, every cell of the first worksheet's rows
    QProcess py;
    // the Debian python, which has python3-openpyxl, before any other on the path
    QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    if (python.isEmpty())
        python = QStringLiteral("python3");
    py.start(python,
             {QStringLiteral("-c"), QStringLiteral(
                  "import sys, time\n"
                  "import openpyxl\n"
                  "t = time.perf_counter()\n"
                  "c = time.process_time()\n"
                  "wb = openpyxl.load_workbook(sys.argv[1], read_only=True, data_only=True)\n"
                  "ws = wb.worksheets[0]\n"
                  "n = 0\n"
                  "for row in ws.iter_rows(values_only=True):\n"
                  "    n += sum(1 for v in row[:18] if v is not None)\n"
                  "ms = (time.perf_counter() - t) * 1000\n"
                  "cpu = (time.process_time() - c) * 1000\n"
                  "print('%.1f %d %d %.1f' % (ms, n, [int(l.split()[1]) for l in open('/proc/self/status') if l.startswith('VmHWM:')][0], cpu))\n"),
              file});
    py.waitForFinished(600000);
    const QStringList pyOut = QString::fromUtf8(py.readAllStandardOutput()).split(QLatin1Char(' '), Qt::SkipEmptyParts);

    std::printf("import of a job-class amount table: %d rows x %d columns (%lld bytes xlsx, written in %.0f ms)\n",
                sheet.rowCount() - 1, sheet.columnCount(), static_cast<long long>(QFileInfo(file).size()), writeMs);
    std::printf("  read first worksheet (this program)   %8.1f ms  (%.1f ms CPU; best of 5)\n", readMs, readCpuMs);
    std::printf("  cell checks + JSON (%6.1f MB)         %8.1f ms%s\n", json.size() / 1e6, jsonMs,
                refused.isEmpty() ? "" : "  (refused!)");
    std::printf("  import call (check, delete, insert)   %8.1f ms  %s, %s rows stored\n", callMs, ok ? "ok" : "FAILED",
                qPrintable(stored));
    std::printf("  read + import                         %8.1f ms  (target < 2000 ms)\n", readMs + jsonMs + callMs);
    if (pyOut.size() >= 4) {
        const double pyMs = pyOut[0].toDouble(), pyCpuMs = pyOut[3].toDouble();
        std::printf("  openpyxl read-only, same file          %8.1f ms  (%.1f ms CPU, %s cells)\n", pyMs, pyCpuMs,
                    qPrintable(pyOut[1]));
        std::printf("  reading: %.1f times faster than openpyxl by the clock, %.1f times by CPU time (target >= 20)\n",
                    pyMs / readMs, pyCpuMs / readCpuMs);
        std::printf("  peak memory: this process %.1f MB (%.1f MB before reading), openpyxl process %.1f MB\n",
                    peak / 1024.0, baseKb / 1024.0, pyOut[2].toDouble() / 1024.0);
    } else {
        std::printf("  openpyxl not available: %s\n", qPrintable(QString::fromUtf8(py.readAllStandardError()).left(200)));
        std::printf("  peak memory: this process %.1f MB (%.1f MB before reading)\n", peak / 1024.0, baseKb / 1024.0);
    }
    return ok ? 0 : 1;
}
