// The close of one whole demo period (April 2025: 29 units, about 2 900
// employees) through the period close screen, step by step, each step in
// fresh processes (bench/support/Bench.h): the period-wide check, "Proses
// Semua" (29 processing calls), "Cetak & Ekspor Semua" (29 PDFs, the
// combined PDF, the bank list), the tax office's list and XML, and the whole
// close in one process. Figures: the wall time, the client's processor time
// (all its threads) and the database server's processor time (from its pid
// file, TPP_TEST_DATA/mariadb.pid, as the test command exports it).
// Goal: the whole close under 30 s.
//
// The demo city is loaded once; its April is generated, given officials and
// withholders, and processed once, so that every step finds what it needs.
// --small keeps three units. With "--shots <folder>" the screen's tabs and
// the withholders' screen are saved there as pictures (nothing measured).
#include "Bench.h"
#include "close/PeriodCloseScreen.h"
#include "close/WithholdersScreen.h"
#include "db/DataModule.h"
#include "db/Session.h"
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
#include <cstdio>
#include <unistd.h>

namespace {

const QString kName = QStringLiteral("bench_close");

// processor time of the database server so far, in ms (-1 when unknown)
double serverMs()
{
    QFile pidFile(qEnvironmentVariable("TPP_TEST_DATA") + QStringLiteral("/mariadb.pid"));
    if (!pidFile.open(QIODevice::ReadOnly))
        return -1;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pidFile.readAll()).trimmed()));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QString s = QString::fromLatin1(stat.readAll());
    const QStringList f = s.mid(s.lastIndexOf(QLatin1Char(')')) + 2).split(QLatin1Char(' '));
    return (f.value(11).toDouble() + f.value(12).toDouble()) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// The prepared database of the first process, signed in as its central
// administrator, as a client that has just logged in.
struct Client {
    std::unique_ptr<DataModule> dm;
    ScriptedPlatform pf;
};

bool attach(const QString &database, Client &c)
{
    try {
        Connection admin;
        admin.setSettings(TestDatabase::loadAdminSettings(database));
        admin.connect();
        const QString nip = admin.run("SELECT nip FROM users WHERE level_access = 'administrator' AND status_aktif = 1"
                                      " ORDER BY nip LIMIT 1").value(0, 0);
        // the demo's users open their accounts with the demo password
        LoginState &l = login();
        l = LoginState();
        l.nipLogin = l.user_username = nip;
        l.levelUser = l.user_level = QStringLiteral("administrator");
        l.sandi = TestDatabase::demoPassword();
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return false;
    }
    c.dm = std::make_unique<DataModule>();
    c.dm->fd.setSettings(TestDatabase::loadClientSettings(database));
    installDataModule(c.dm.get());
    return true;
}

void openApril(PeriodCloseScreen &s)
{
    s.templateDir = QStringLiteral(TPP_SOURCE_ROOT "/report");
    s.cbBulan->setCurrentIndex(3);
    s.edTahun->setText(QStringLiteral("2025"));
}

int submissions(PeriodCloseScreen &s)
{
    int n = 0;
    for (const BoardRow &r : s.boardRows())
        n += r.hasSubmission() ? 1 : 0;
    return n;
}

bool processAll(PeriodCloseScreen &s)
{
    s.prosesSemua();
    if (s.lastProcess().count(UnitOutcome::Kind::Processed) == submissions(s) && submissions(s) > 0)
        return true;
    std::fprintf(stderr, "%s\n", qPrintable(s.lastProcess().text(s.namaperiode)));
    return false;
}

bool printAll(PeriodCloseScreen &s, Client &c, const QString &folder)
{
    c.pf.files.enqueue(folder + QStringLiteral("/TPP 202504 - SEMUA PERANGKAT DAERAH - Lampiran.pdf"));
    s.cetakSemua();
    const PrintSummary &p = s.lastPrint();
    if (p.unitFiles.size() == submissions(s) && p.failures.isEmpty() && !p.combinedFile.isEmpty() && !p.bankFile.isEmpty())
        return true;
    std::fprintf(stderr, "%s\n", qPrintable(p.text(s.namaperiode)));
    return false;
}

bool taxFiles(PeriodCloseScreen &s, Client &c, const QString &folder)
{
    c.pf.files.enqueue(folder + QStringLiteral("/pph21.xlsx"));
    c.pf.files.enqueue(folder + QStringLiteral("/bpmp.xml"));
    s.exportDaftarPajak();
    s.exportXmlPajak();
    return QFile::exists(folder + QStringLiteral("/pph21.xlsx"))
           && !QDir(folder).entryList({QStringLiteral("BPMP *.xml")}, QDir::Files).isEmpty();
}

// One step of the close in this process, with its three times.
bench::Benchmark::Run measured(const std::function<bool(PeriodCloseScreen &, Client &, const QString &)> &step)
{
    return [step](const bench::Options &o, bench::Figures &f) {
        Client c;
        if (!attach(o.shared, c))
            return false;
        PeriodCloseScreen s;
        openApril(s);
        if (!s.tampilkanData())
            return false;
        QTemporaryDir out;
        const double cpu0 = bench::cpuMs(), server0 = serverMs();
        QElapsedTimer t;
        t.start();
        if (!step(s, c, out.path()))
            return false;
        f.add(QStringLiteral("wall"), t.nsecsElapsed() / 1e9, QStringLiteral("s"));
        f.add(QStringLiteral("client processor"), (bench::cpuMs() - cpu0) / 1000.0, QStringLiteral("s"));
        if (server0 >= 0)
            f.add(QStringLiteral("server processor"), (serverMs() - server0) / 1000.0, QStringLiteral("s"));
        f.add(QStringLiteral("peak memory"), bench::peakMb(), QStringLiteral("MB"));
        return true;
    };
}

bool prepareApril(bench::Options &o)
{
    TestDatabase db(kName, true);
    const QString admin = db.nipOfLevel(QStringLiteral("administrator"));
    // the administrator's account, opened by the demo password in the
    // measured processes
    if (!db.signIn(admin))
        return false;
    db.signOut();
    db.sql(QStringLiteral("CALL tpp_pengajuan_generate('202504', '%1')").arg(admin));
    if (o.small)
        db.sql(QStringLiteral("DELETE FROM pengajuan WHERE periode = '202504' AND induk_id NOT IN (1, 2, 3)"));
    db.sql(QStringLiteral("CALL tpp_demo_pejabat('202504', '%1')").arg(admin));
    db.sql(QStringLiteral("INSERT INTO tpp_pemotong_pajak (induk_id, npwp, nitku) SELECT id, CONCAT('0999888777', LPAD(id, 6, '0')),"
                          " CONCAT('0999888777', LPAD(id, 6, '0'), '000000') FROM unit_induk"));
    const ResultSet ids = db.sql(QStringLiteral("SELECT id FROM pengajuan WHERE periode = '202504' ORDER BY id"));
    for (int r = 0; r < ids.recordCount(); ++r)
        db.sql(QStringLiteral("CALL tpp_proses_reguler('%1', '%2')").arg(ids.value(r, 0), admin));
    std::printf("April 2025: %s employees in %d submissions\n",
                qPrintable(db.sql(QStringLiteral("SELECT COUNT(*) FROM pengajuan_detail WHERE periode = '202504'")).value(0, 0)),
                ids.recordCount());
    o.shared = db.settings().database;
    return ids.recordCount() > 0;
}

int shots(const QString &folder)
{
    bench::Options o;
    if (!prepareApril(o))
        return 1;
    Client c;
    if (!attach(o.shared, c))
        return 1;
    const QDir dir(folder);
    QDir().mkpath(dir.absolutePath());
    PeriodCloseScreen s;
    openApril(s);
    QTemporaryDir out;
    if (!printAll(s, c, out.path()))
        return 1;
    s.resize(1500, 860);
    s.show();
    s.tampilkanData();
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
    c.pf.files.enqueue(dir.filePath(QStringLiteral("grafik.png")));
    s.eksporGrafik();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int at = static_cast<int>(args.indexOf(QStringLiteral("--shots")));
    if (at > 0 && at + 1 < args.size())
        return shots(args[at + 1]);

    bench::Benchmark b(QStringLiteral("Period close of the demo city's April 2025 (29 units, about 2 900 employees)"));
    b.prepare(prepareApril);
    b.step(QStringLiteral("period-wide check"),
           measured([](PeriodCloseScreen &s, Client &, const QString &) { return s.cekPersyaratan(); }));
    b.step(QStringLiteral("process all (one call per unit)"),
           measured([](PeriodCloseScreen &s, Client &, const QString &) { return processAll(s); }));
    b.step(QStringLiteral("print and export all"), measured(printAll));
    b.step(QStringLiteral("tax list (xlsx) and slips (XML)"), measured(taxFiles));
    b.step(QStringLiteral("whole close (the four above)"),
           measured([](PeriodCloseScreen &s, Client &c, const QString &folder) {
               return s.cekPersyaratan() && processAll(s) && printAll(s, c, folder) && taxFiles(s, c, folder);
           }))
        .goal(QStringLiteral("wall"), 30);
    return b.run(argc, argv);
}
