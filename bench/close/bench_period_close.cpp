// The close of one whole demo period (April 2025: 29 units, about 2 900
// employees) through the period close screen, step by step: the period-wide
// check, "Proses Semua", "Cetak & Ekspor Semua" (29 PDFs, the combined PDF,
// the bank list) and the tax office's list and XML. Each step runs
// `--runs` times (default 3); printed: the median, min and max wall time,
// the client's processor time (all its threads) and the database server's
// processor time of each step. The server's figure needs its pid file
// (TPP_TEST_DATA/mariadb.pid, as the test command exports it).
#include "close/PeriodCloseScreen.h"
#include "close/WithholdersScreen.h"
#include "common/DataGrid.h"
#include "db/Session.h"
#include "support/PeakMemory.h"
#include "support/ScriptedPlatform.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// processor time of the database server so far (-1 when unknown)
double serverSeconds()
{
    QFile pidFile(qEnvironmentVariable("TPP_TEST_DATA") + QStringLiteral("/mariadb.pid"));
    if (!pidFile.open(QIODevice::ReadOnly))
        return -1;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pidFile.readAll()).trimmed()));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QString s = QString::fromLatin1(stat.readAll());
    const QStringList f = s.mid(s.lastIndexOf(QLatin1Char(')')) + 2).split(QLatin1Char(' '));
    return (f.value(11).toDouble() + f.value(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
}

struct Figures {
    QList<double> wall, cpu, server;
};

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

void print(const char *name, const Figures &f)
{
    const auto [lo, hi] = std::minmax_element(f.wall.begin(), f.wall.end());
    std::printf("%-34s wall %6.2f s (min %6.2f, max %6.2f)  client cpu %6.2f s  server cpu %6.2f s\n", name,
                median(f.wall), *lo, *hi, median(f.cpu), median(f.server));
}

void measure(Figures &f, const std::function<void()> &step)
{
    const double c0 = cpuSeconds(), s0 = serverSeconds();
    QElapsedTimer t;
    t.start();
    step();
    f.wall << t.nsecsElapsed() / 1e9;
    f.cpu << cpuSeconds() - c0;
    f.server << (s0 < 0 ? -1 : serverSeconds() - s0);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int at = static_cast<int>(args.indexOf(QStringLiteral("--runs")));
    const int runs = at > 0 && at + 1 < args.size() ? args[at + 1].toInt() : 3;
    ScriptedPlatform pf;
    QElapsedTimer setup;
    setup.start();
    TestDatabase db(QStringLiteral("bench_close"), true);
    const QString admin = db.nipOfLevel(QStringLiteral("administrator"));
    db.sql(QStringLiteral("CALL tpp_pengajuan_generate('202504', '%1')").arg(admin));
    db.sql(QStringLiteral("CALL tpp_demo_pejabat('202504', '%1')").arg(admin));
    db.sql(QStringLiteral("INSERT INTO tpp_pemotong_pajak (induk_id, npwp, nitku) SELECT id, CONCAT('0999888777', LPAD(id, 6, '0')),"
                          " CONCAT('0999888777', LPAD(id, 6, '0'), '000000') FROM unit_induk"));
    db.signIn(admin);
    std::printf("demo city ready in %.0f s: %s employees in %s submissions of April 2025\n", setup.nsecsElapsed() / 1e9,
                qPrintable(db.sql(QStringLiteral("SELECT COUNT(*) FROM pengajuan_detail WHERE periode = '202504'")).value(0, 0)),
                qPrintable(db.sql(QStringLiteral("SELECT COUNT(*) FROM pengajuan WHERE periode = '202504'")).value(0, 0)));

    PeriodCloseScreen s;
    s.templateDir = QStringLiteral(TPP_SOURCE_ROOT "/report");
    s.cbBulan->setCurrentIndex(3);
    s.edTahun->setText(QStringLiteral("2025"));
    QTemporaryDir out;
    Figures check, process, printing, tax, whole;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer all;
        all.start();
        const double c0 = cpuSeconds(), s0 = serverSeconds();
        measure(check, [&] { s.cekPersyaratan(); });
        measure(process, [&] { s.prosesSemua(); });
        if (s.lastProcess().count(UnitOutcome::Kind::Processed) != 29) {
            std::fprintf(stderr, "processed %d units:\n%s\n", s.lastProcess().count(UnitOutcome::Kind::Processed),
                         qPrintable(s.lastProcess().text(s.namaperiode)));
            return 1;
        }
        const QString folder = out.filePath(QStringLiteral("run%1").arg(r));
        QDir().mkpath(folder);
        pf.files.enqueue(folder + QStringLiteral("/TPP 202504 - SEMUA PERANGKAT DAERAH - Lampiran.pdf"));
        measure(printing, [&] { s.cetakSemua(); });
        if (s.lastPrint().unitFiles.size() != 29 || !s.lastPrint().failures.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(s.lastPrint().text(s.namaperiode)));
            return 1;
        }
        pf.files.enqueue(folder + QStringLiteral("/pph21.xlsx"));
        pf.files.enqueue(folder + QStringLiteral("/bpmp.xml"));
        measure(tax, [&] {
            s.exportDaftarPajak();
            s.exportXmlPajak();
        });
        whole.wall << all.nsecsElapsed() / 1e9;
        whole.cpu << cpuSeconds() - c0;
        whole.server << (s0 < 0 ? -1 : serverSeconds() - s0);
        if (r == 0) {
            qint64 bytes = 0;
            for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::Files))
                bytes += f.size();
            std::printf("files of one run: %lld (%.1f MB), %d attachment pages, %d employees\n",
                        static_cast<long long>(QDir(folder).entryList(QDir::Files).size()), bytes / 1e6, s.lastPrint().pages,
                        s.lastPrint().employees);
        }
    }
    std::printf("median of %d runs (load average at the end: ", runs);
    QFile load(QStringLiteral("/proc/loadavg"));
    if (load.open(QIODevice::ReadOnly))
        std::printf("%s", load.readAll().trimmed().constData());
    std::printf(")\n");
    print("period-wide check", check);
    print("process all (29 calls)", process);
    print("print and export all", printing);
    print("tax list (xlsx) and slips (XML)", tax);
    print("whole close", whole);
    std::printf("goal: the whole close under 30 s; peak memory %ld MB\n", peakKb() / 1024);

    const int shots = static_cast<int>(args.indexOf(QStringLiteral("--shots")));
    if (shots > 0 && shots + 1 < args.size()) {
        const QDir dir(args[shots + 1]);
        QDir().mkpath(dir.absolutePath());
        s.resize(1500, 860);
        s.show();
        s.cekPersyaratan();
        for (int t = 0; t < s.pgc1->count(); ++t) {
            s.pgc1->setCurrentIndex(t);
            QApplication::processEvents();
            s.grab().save(dir.filePath(QStringLiteral("tutup-periode-%1.png").arg(t + 1)));
        }
        WithholdersScreen w(&s);
        w.resize(1100, 600);
        w.show();
        w.tampilkanData();
        QApplication::processEvents();
        w.grab().save(dir.filePath(QStringLiteral("pemotong-pajak.png")));
        pf.files.enqueue(dir.filePath(QStringLiteral("grafik.png")));
        s.eksporGrafik();
    }
    return 0;
}
