// Bulk generation of a period with 10 000 recipients in 30 parent units:
// the first generation of the period, a second one that replaces it, and,
// for scale, the time of merely reading the period's recipients.
#include "db/Call.h"
#include "support/ScriptedPlatform.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {
const QString kAdmin = QStringLiteral("198001012005011001");

double timed(const std::function<bool()> &step)
{
    QElapsedTimer t;
    t.start();
    if (!step()) {
        std::fprintf(stderr, "step failed\n");
        std::exit(1);
    }
    return static_cast<double>(t.nsecsElapsed()) / 1e9;
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ScriptedPlatform pf;
    const int recipients = argc > 1 ? std::atoi(argv[1]) : 10000;
    TestDatabase db(QStringLiteral("bench_generation"));
    db.sql(QStringLiteral(
               "INSERT INTO unit_induk (id, kode, nama_opd) SELECT seq, CONCAT('B.', LPAD(seq, 2, '0')), CONCAT('Unit Induk ', seq)"
               " FROM seq_1_to_30;"
               "INSERT INTO asn (nip, nama, induk_id) VALUES ('%1', 'Admin Pusat', 1);"
               "INSERT INTO users (nip, level_access, induk_id) VALUES ('%1', 'administrator', 1);"
               "INSERT INTO asn (nip, nama, induk_id) SELECT CONCAT('1990', LPAD(seq, 14, '0')), CONCAT('ASN ', seq), 1 + seq MOD 30"
               " FROM seq_1_to_%2;"
               "INSERT INTO tpp_penerima (periode, nip, induk_id, jenis_jabatan_id, nama_jabatan, aktif)"
               " SELECT '202503', nip, induk_id, 'pelaksana', 'Pengadministrasi Umum', 1 FROM asn WHERE nip LIKE '1990%'")
               .arg(kAdmin)
               .arg(recipients));
    db.signIn(kAdmin);
    const Params gen = {{QStringLiteral("var_periode"), QStringLiteral("202503")}, {QStringLiteral("var_nip_admin"), kAdmin}};
    const QString text = QStringLiteral("Call `pengajuan_generateData`(:var_periode, :var_nip_admin)");
    const double first = timed([&] { return call::exec(text, gen); });
    const double second = timed([&] { return call::exec(text, gen); });
    const double read = timed([&] {
        return call::run([](call::Op &op) {
            op.open(QStringLiteral("SELECT id, nip, induk_id FROM tpp_penerima WHERE periode = '202503' AND aktif = 1"));
        });
    });
    const QString made = db.sql(QStringLiteral("SELECT CONCAT(COUNT(DISTINCT pengajuan_id), ' submissions, ', COUNT(*), ' employees')"
                                               " FROM pengajuan_detail WHERE periode = '202503'"))
                             .value(0, 0);
    std::printf("recipients: %d -> %s\n", recipients, qPrintable(made));
    std::printf("first generation:            %.3f s\n", first);
    std::printf("generation replacing it:     %.3f s\n", second);
    std::printf("reading the recipients only: %.3f s (generation / read: %.1fx)\n", read, second / read);
    return 0;
}
