// Import of a job-class amount table of 20 000 rows x 18 columns (xlsx):
// reading the first worksheet (this program's reader), the client's checks
// and JSON, and the one import call that the server checks and stores in one
// transaction, end to end in a fresh process as the user meets it. Reading
// is compared with openpyxl (read-only mode) side by side: in each fresh
// process this program's first read of the file, then one openpyxl run in a
// fresh interpreter, and the ratio of the two. Goal: the import under 1 s
// end to end. The same table imported again over its stored rows is
// measured beside it (no goal).
#include "Bench.h"
#include "BenchDatabase.h"
#include "common/ImportKinds.h"
#include "common/ImportRows.h"
#include "db/Call.h"
#include "spreadsheet/SheetReader.h"
#include "spreadsheet/SheetWriter.h"
#include "support/ScriptedPlatform.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace {

int kUnits = 200;   // fewer on a small run
const int kJobs = 100;   // 200 x 100 = 20 000 rows
const QString kAdmin = QStringLiteral("198001012005010001");
const QString kKind = QStringLiteral("tppfungsionalpns");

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

// Reads the file's first worksheet; the non-empty cells, or -1.
long readCells(const QString &file, int columns, sheet::SheetData *keep = nullptr)
{
    sheet::ReadOptions o;
    o.maxColumns = columns;
    try {
        sheet::SheetData d = sheet::readFirstSheet(file, o);
        long cells = 0;
        for (int r = 0; r < d.rowCount(); ++r)
            for (int c = 0; c < d.columnCount(); ++c)
                cells += d.kind(r, c) != sheet::CellKind::Empty;
        if (keep)
            *keep = std::move(d);
        return cells;
    } catch (const sheet::SheetError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return -1;
    }
}

// This program's first read in this fresh process, then openpyxl's in a
// fresh interpreter.
bool compareReads(const bench::Options &o, bench::Figures &f)
{
    const QString file = o.shared.section(QLatin1Char('\t'), 2, 2);
    const int columns = importKind(kKind)->columns;
    QElapsedTimer t;
    t.start();
    const double cpu0 = bench::cpuMs();
    const long cells = readCells(file, columns);
    const double ours = t.nsecsElapsed() / 1e6, oursCpu = bench::cpuMs() - cpu0;
    if (cells < 0)
        return false;

    QProcess p;
    p.start(python(), {QStringLiteral("-c"), QString::fromLatin1(kOpenpyxl), file, QString::number(columns)});
    p.waitForFinished(-1);
    const QStringList v = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || v.size() < 4) {
        std::fprintf(stderr, "openpyxl: %s\n", qPrintable(QString::fromUtf8(p.readAllStandardError()).right(600)));
        return false;
    }
    if (v[2].toLong() != cells) {
        std::fprintf(stderr, "openpyxl read %s cells, this program %ld\n", qPrintable(v[2]), cells);
        return false;
    }
    std::printf("%ld cells, %lld bytes of xlsx\n", cells, static_cast<long long>(QFileInfo(file).size()));
    f.add(QStringLiteral("this program's first read"), ours, QStringLiteral("ms"));
    f.add(QStringLiteral("  processor time"), oursCpu, QStringLiteral("ms"));
    f.add(QStringLiteral("  peak memory"), bench::peakMb(), QStringLiteral("MB"));
    f.add(QStringLiteral("openpyxl's first read"), v[0].toDouble(), QStringLiteral("ms"));
    f.add(QStringLiteral("  its processor time"), v[1].toDouble(), QStringLiteral("ms"));
    f.add(QStringLiteral("  its peak memory"), v[3].toDouble() / 1024.0, QStringLiteral("MB"));
    f.add(QStringLiteral("openpyxl / this program"), v[0].toDouble() / ours, QStringLiteral("x"));
    f.add(QStringLiteral("  by processor time"), v[1].toDouble() / oursCpu, QStringLiteral("x"));
    return true;
}

// The whole import as the user waits for it: the file read, checked and
// turned into JSON, and the server's import call; into a period whose rows
// were deleted just before, or `again` over the rows of the run before
// (every row replaced in the call's own transaction, as an office meets it
// when it imports a month's table once more).
bool importFile(const bench::Options &o, bench::Figures &f, bool again)
{
    ScriptedPlatform pf;
    bench::Attached db(o.shared);
    const QString file = db.value(0);
    const ImportKind &kind = *importKind(kKind);
    if (!again)
        db.sql(QStringLiteral("DELETE FROM tpp_besaran_jfjp WHERE periode = '202503'"));
    bench::waitForRest(db.admin());

    QElapsedTimer t;
    t.start();
    const double cpu0 = bench::cpuMs();
    sheet::SheetData sheet;
    if (readCells(file, kind.columns, &sheet) < 0)
        return false;
    const double readMs = t.nsecsElapsed() / 1e6;
    const QString refused = importrows::checkCells(sheet, kind);
    const QByteArray json = importrows::toJson(sheet, kind.columns, nullptr, kind.unsentColumns);
    const double checkMs = t.nsecsElapsed() / 1e6 - readMs;
    if (!refused.isEmpty()) {
        std::fprintf(stderr, "refused: %s\n", qPrintable(refused));
        return false;
    }
    double server = bench::serverCpuMs(db.admin());
    const double callStart = t.nsecsElapsed() / 1e6;
    const bool ok = call::exec(kind.call, {{QStringLiteral("var_periode"), QStringLiteral("202503")},
                                           {QStringLiteral("var_jenis_jabatan"), kind.jenisJabatan},
                                           {QStringLiteral("var_jenis_asn"), kind.jenisAsn},
                                           {QStringLiteral("var_data"), QString::fromUtf8(json)},
                                           {QStringLiteral("var_nip_admin"), db.nip()}});
    const double total = t.nsecsElapsed() / 1e6;
    const double client = bench::cpuMs() - cpu0;
    server = bench::serverCpuMs(db.admin()) - server;
    const int stored = db.sql(QStringLiteral("SELECT COUNT(*) FROM tpp_besaran_jfjp WHERE periode = '202503'")).value(0, 0).toInt();
    if (!ok || stored != sheet.rowCount() - 1) {
        std::fprintf(stderr, "the import call %s, %d rows stored of %d: %s\n", ok ? "ran" : "failed", stored, sheet.rowCount() - 1,
                     qPrintable(pf.lastText()));
        return false;
    }
    std::printf("%d rows stored (%.1f MB of JSON)\n", stored, json.size() / 1e6);
    f.add(QStringLiteral("read (first, cold)"), readMs, QStringLiteral("ms"));
    f.add(QStringLiteral("cell checks and JSON"), checkMs, QStringLiteral("ms"));
    f.add(QStringLiteral("import call"), total - callStart, QStringLiteral("ms"));
    f.add(QStringLiteral("end to end"), total, QStringLiteral("ms"));
    f.add(QStringLiteral("client processor time"), client, QStringLiteral("ms"));
    if (server >= 0)
        f.add(QStringLiteral("server processor time"), server, QStringLiteral("ms"));
    f.add(QStringLiteral("peak memory"), bench::peakMb(), QStringLiteral("MB"));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    bench::Benchmark b(QStringLiteral("Import of a job-class amount table of 20 000 rows x 18 columns"));
    b.prepare([&dir](bench::Options &o) {
        if (o.small)
            kUnits = 3;   // 300 rows
        TestDatabase db(QStringLiteral("bench_import"));
        loadReference(db);
        const QString file = dir.filePath(QStringLiteral("besaran_jf_pns.xlsx"));
        writeFile(file);
        o.shared = bench::shareDatabase(db, kAdmin, {file});
        return true;
    });
    b.step(QStringLiteral("first read, this program and openpyxl side by side"), compareReads);
    b.step(QStringLiteral("import end to end"), [](const bench::Options &o, bench::Figures &f) {
        return importFile(o, f, false);
    }).goal(QStringLiteral("end to end"), 1000);
    b.step(QStringLiteral("the same table imported again (every row replaced)"), [](const bench::Options &o, bench::Figures &f) {
        return importFile(o, f, true);
    });
    return b.run(argc, argv);
}
