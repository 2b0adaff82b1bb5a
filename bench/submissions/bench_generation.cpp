// Bulk generation of a period with 10 000 recipients in 30 parent units, as
// the administrator waits for it: the first generation of the period, and a
// second one that replaces it, each beside the time of merely reading the
// period's recipients (through the administrative connection, side by side
// in the same process), with the server's processor time.
#include "Bench.h"
#include "BenchDatabase.h"
#include "db/Call.h"
#include "support/ScriptedPlatform.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

// The NIP of the administrator row that prepare inserts. It is shared with the steps as their
// login.
const QString kAdmin = QStringLiteral("198001012005011001");
const QString kPeriod = QStringLiteral("202503");

bool prepare(bench::Options &o)
{
    const int recipients = o.small ? 300 : 10000;
    TestDatabase db(QStringLiteral("bench_generation"));
    // Parent units 1 to 30 come from the server's sequence tables. Recipient NIPs are "1990" plus
    // 14 digits, and recipient n goes to unit 1 + n MOD 30, so n = 30 goes to unit 1 and n = 1 to
    // unit 2. The LIKE filter leaves the administrator out of the recipients.
    db.sql(QStringLiteral(
               "INSERT INTO unit_induk (id, kode, nama_opd) SELECT seq, CONCAT('B.', LPAD(seq, 2, '0')), CONCAT('Unit Induk ', seq)"
               " FROM seq_1_to_30;"
               "INSERT INTO asn (nip, nama, induk_id) VALUES ('%1', 'Admin Pusat', 1);"
               "INSERT INTO users (nip, level_access, induk_id) VALUES ('%1', 'administrator', 1);"
               "INSERT INTO asn (nip, nama, induk_id) SELECT CONCAT('1990', LPAD(seq, 14, '0')), CONCAT('ASN ', seq), 1 + seq MOD 30"
               " FROM seq_1_to_%2;"
               "INSERT INTO tpp_penerima (periode, nip, induk_id, jenis_jabatan_id, nama_jabatan, aktif)"
               " SELECT '%3', nip, induk_id, 'pelaksana', 'Pengadministrasi Umum', 1 FROM asn WHERE nip LIKE '1990%'")
               .arg(kAdmin)
               .arg(recipients)
               .arg(kPeriod));
    std::printf("%d recipients in 30 parent units\n", recipients);
    o.shared = bench::shareDatabase(db, kAdmin);
    return true;
}

// One generation (`replacing`: over one already made), timed, then the
// reference read of the recipients.
bool generate(const bench::Options &o, bench::Figures &f, bool replacing)
{
    ScriptedPlatform pf;
    bench::Attached db(o.shared);
    const Params gen = {{QStringLiteral("var_periode"), kPeriod}, {QStringLiteral("var_nip_admin"), db.nip()}};
    const QString text = QStringLiteral("Call `pengajuan_generateData`(:var_periode, :var_nip_admin)");
    // Both tables are emptied so every run starts with no submissions for the period.
    db.sql(QStringLiteral("DELETE FROM pengajuan_detail WHERE periode = '%1'").arg(kPeriod));
    db.sql(QStringLiteral("DELETE FROM pengajuan WHERE periode = '%1'").arg(kPeriod));
    // For the replacing step an untimed generation runs first, so the timed one works over
    // submissions that already exist.
    if (replacing && !call::exec(text, gen))
        return false;
    bench::waitForRest(db.admin());

    QElapsedTimer t;
    t.start();
    double server = bench::serverCpuMs(db.admin());
    if (!call::exec(text, gen)) {
        std::fprintf(stderr, "the generation failed: %s\n", qPrintable(pf.lastText()));
        return false;
    }
    const double genMs = t.nsecsElapsed() / 1e6;
    // The server's processor time is the difference of two readings taken around the call. It is
    // reported only when that difference is not negative.
    server = bench::serverCpuMs(db.admin()) - server;

    t.restart();
    const ResultSet read = db.admin().run(
        QStringLiteral("SELECT id, nip, induk_id FROM tpp_penerima WHERE periode = '%1' AND aktif = 1").arg(kPeriod).toUtf8());
    const double readMs = t.nsecsElapsed() / 1e6;

    const ResultSet made = db.sql(QStringLiteral("SELECT COUNT(DISTINCT pengajuan_id), COUNT(*) FROM pengajuan_detail WHERE periode = '%1'")
                                      .arg(kPeriod));
    // The number of detail rows must equal the number of active recipients read, and there must be
    // at least one, otherwise the timing is rejected.
    if (made.value(0, 1).toInt() != read.recordCount() || read.isEmpty()) {
        std::fprintf(stderr, "%s employees in submissions for %d recipients\n", qPrintable(made.value(0, 1)), read.recordCount());
        return false;
    }
    std::printf("%s submissions of %s employees\n", qPrintable(made.value(0, 0)), qPrintable(made.value(0, 1)));
    f.add(QStringLiteral("generation"), genMs, QStringLiteral("ms"));
    if (server >= 0)
        f.add(QStringLiteral("server processor time"), server, QStringLiteral("ms"));
    f.add(QStringLiteral("reading the recipients"), readMs, QStringLiteral("ms"));
    // E.g. 1200 ms of generation beside 40 ms of reading gives 30 x.
    f.add(QStringLiteral("generation / reading"), genMs / readMs, QStringLiteral("x"));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::Benchmark b(QStringLiteral("Generation of a period's submissions (10 000 recipients, 30 parent units)"));
    b.prepare(prepare);
    b.step(QStringLiteral("first generation of the period"), [](const bench::Options &o, bench::Figures &f) { return generate(o, f, false); });
    b.step(QStringLiteral("generation replacing it"), [](const bench::Options &o, bench::Figures &f) { return generate(o, f, true); });
    return b.run(argc, argv);
}
