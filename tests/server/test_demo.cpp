// The demo city and the set-up tool: applying the server files twice changes
// nothing, the same seed gives the same city, and the city is consistent
// (every recipient has a salary, amounts add up, every employee has a PTKP
// status, the demo users keep their NIPs and password).
#include "demo/DemoCity.h"
#include "demo/DemoPayrollRules.h"
#include "setup/Setup.h"
#include "support/TestDatabase.h"

#include <QtTest>

namespace {

// key tables and the columns that must come out the same for the same seed
// (surrogate ids and write times left out)
const QList<QPair<QString, QString>> kChecked = {
    {"asn", "nip, nama, gelar_depan, gelar_belakang, jenis_asn, jenis_kelamin, tanggal_lahir, induk_id, unit_id, aktif"},
    {"asn_detail", "nip, status_cpns, tmt_cpns, tmt_pns, tmt_pppk, tmt_berhenti, golongan_kode, masa_kerja_tahun, "
                   "jabatan_kode, status_kawin, jumlah_tanggungan, norek, npwp"},
    {"unit_struktural", "unit_id, jabatan_kode, nama_jabatan, kelas_jabatan, unit_atasan_id"},
    {"tpp_penerima", "periode, nip, jenis_asn, status_cpns, unit_id, jabatan_kode, nama_jabatan, kelas_jabatan, golru, aktif"},
    {"tpp_gaji", "periode, nip, kdpangkat, gapok, tjistri, tjanak, tjeselon, tjfungsi, tjumum, kotor, ppajak, bersih, zakat"},
    {"tpp_besaran_struktural", "periode, unit_id, tpp_basic, tpp_bk, tpp_pk, tpp_kk, tpp_kp, tpp_total"},
    {"tpp_besaran_jfjp", "periode, unit_id, jenis_jabatan_id, jenis_asn, jabatan_kode, tpp_bk, tpp_pk, tpp_kk, tpp_kp, tpp_total"},
    {"tpp_besaran_khusus", "periode, nip, tpp_total"},
    {"tpp_kinerja_nilai", "periode, nip, nilai"},
    {"tpp_cuti", "periode, nip, jenis_cuti"},
    {"tpp_plt", "periode, nip, unit_id, kelas_lebih_tinggi"},
    {"tpp_ter", "periode, nip, akhir_periode"},
    {"tpp_ptkp", "tahun, nip, k, t"},
    {"tpp_nrb", "periode, unit_id, nrb_reguler, sumber"},
    {"pengajuan_subdetail", "periode, nip, tl1, tl2, psw1, tmk, jasa_medis, zakat"},
};

QString checksumSql(const QString &table, const QString &columns)
{
    return QStringLiteral("SELECT COUNT(*), COALESCE(SUM(CRC32(CONCAT_WS('|', %1))), 0) FROM %2").arg(columns, table);
}

} // namespace

class TestDemo : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> db;

    QString one(const QString &sql) { return db->sql(sql).value(0, 0); }

    // table name -> exact row count
    QMap<QString, qint64> rowCounts()
    {
        QMap<QString, qint64> counts;
        const ResultSet tables = db->sql(QStringLiteral(
            "SELECT table_name FROM information_schema.tables WHERE table_schema = DATABASE() AND table_type = 'BASE TABLE'"));
        for (int i = 0; i < tables.recordCount(); ++i) {
            const QString t = tables.value(i, 0);
            counts.insert(t, one(QStringLiteral("SELECT COUNT(*) FROM `%1`").arg(t)).toLongLong());
        }
        return counts;
    }

private slots:
    void initTestCase() { db = std::make_unique<TestDatabase>(QStringLiteral("demo"), true); }

    void setupIsIdempotent()
    {
        const QMap<QString, qint64> before = rowCounts();
        QVERIFY(before.value(QStringLiteral("tpp_penerima")) > 0);
        const auto setup = TestDatabase::setupFor(db->adminSettings());
        try {
            setup->apply();
        } catch (const DbError &e) {
            QFAIL(qPrintable(e.message()));
        }
        QCOMPARE(rowCounts(), before);
    }

    void demoUsersKeepTheirNipsAndPassword()
    {
        const QStringList expected = {
            "197503192000012781 super_admin",       "198011192009032191 administrator",
            "196902041992111262 admin_skpd",        "199503192017022989 admin_skpd",
            "199109022021072131 admin_skpd",        "199611032020101917 admin_skpd",
            "196807211998091037 admin_pembangunan", "196911231997092293 admin_jabatan",
            "198211122004041048 admin_mutasi",      "196712151994022713 admin_besaran",
            "198309042009091858 admin_kelasjab",    "197011141992091063 admin_gaji"};
        QStringList got;
        for (const TestDatabase::Login &l : db->logins)
            got << l.nip + QLatin1Char(' ') + l.level;
        QCOMPARE(got, expected);
        for (const TestDatabase::Login &l : db->logins) {
            // the demo password opens the user's own account
            QCOMPARE(db->connectAs(l.nip, TestDatabase::demoPassword())
                         ->run("CALL login_cek_2('" + l.nip.toUtf8() + "', '', 'x')")
                         .field(QStringLiteral("login_status")),
                     QStringLiteral("1"));
            // and they are employees of the city, paid every month
            QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM tpp_penerima WHERE nip = '%1' AND periode LIKE '2025%%'")
                             .arg(l.nip)),
                     QStringLiteral("14"));
        }
    }

    void sameSeedSameCity()
    {
        // a second city from the same seed in a database of its own
        ConnectionSettings s = db->adminSettings();
        s.database = QStringLiteral("tpp_test_demo_again");
        const auto setupPtr = TestDatabase::setupFor(s);
        DatabaseSetup &setup = *setupPtr;
        QStringList diffs;
        try {
            setup.dropDatabase();
            setup.createDatabase();
            setup.apply();
            DemoCity(setup.connection(), DemoOptions()).load();
            for (const auto &[table, columns] : kChecked) {
                const QString sql = checksumSql(table, columns);
                const ResultSet a = db->sql(sql);
                const ResultSet b = setup.connection().run(sql.toUtf8());
                if (a.row(0) != b.row(0))
                    diffs << table;
            }
            setup.dropDatabase();
        } catch (const DbError &e) {
            QFAIL(qPrintable(e.message()));
        }
        QCOMPARE(diffs, QStringList());
    }

    void cityIsConsistent_data()
    {
        QTest::addColumn<QString>("sql");
        // every query counts offending rows
        QTest::newRow("recipient without salary") << QStringLiteral(
            "SELECT COUNT(*) FROM tpp_penerima p LEFT JOIN tpp_gaji g ON g.periode = p.periode AND g.nip = p.nip "
            "WHERE RIGHT(p.periode, 2) <= '12' AND g.id IS NULL");
        QTest::newRow("recipient without TER row") << QStringLiteral(
            "SELECT COUNT(*) FROM tpp_penerima p LEFT JOIN tpp_ter t ON t.periode = p.periode AND t.nip = p.nip "
            "WHERE RIGHT(p.periode, 2) <= '12' AND t.id IS NULL");
        QTest::newRow("employee without unit") << QStringLiteral(
            "SELECT COUNT(*) FROM asn a LEFT JOIN unit u ON u.id = a.unit_id WHERE u.id IS NULL OR u.induk_id <> a.induk_id");
        QTest::newRow("recipient unit outside its OPD") << QStringLiteral(
            "SELECT COUNT(*) FROM tpp_penerima p JOIN unit u ON u.id = p.unit_id WHERE u.induk_id <> p.induk_id");
        QTest::newRow("employee without PTKP 2025") << QStringLiteral(
            "SELECT COUNT(*) FROM asn a LEFT JOIN tpp_ptkp t ON t.nip = a.nip AND t.tahun = '2025' WHERE t.id IS NULL");
        for (const char *table : {"tpp_besaran_struktural", "tpp_besaran_jfjp", "tpp_besaran_khusus"})
            QTest::newRow(table) << QStringLiteral(
                "SELECT COUNT(*) FROM %1 WHERE tpp_total <> tpp_bk + tpp_pk + tpp_kk + tpp_kp "
                "+ tpp_bk_tambahan + tpp_pk_tambahan + tpp_kk_tambahan + tpp_kp_tambahan").arg(QLatin1String(table));
        QTest::newRow("health-centre head and coordinator totals") << QStringLiteral(
            "SELECT (SELECT COUNT(*) FROM tpp_besaran_kapus WHERE tpp_total <> tpp_bk + tpp_pk + tpp_kk + tpp_kp) "
            "+ (SELECT COUNT(*) FROM tpp_besaran_korwil WHERE tpp_total <> tpp_bk + tpp_pk + tpp_kk + tpp_kp)");
        QTest::newRow("recipient without amount") << QStringLiteral(
            "SELECT COUNT(*) FROM tpp_penerima p "
            "LEFT JOIN tpp_besaran_struktural s ON p.jenis_jabatan_id = 'struktural' AND s.periode = p.periode AND s.unit_id = p.unit_id "
            "LEFT JOIN tpp_besaran_jfjp j ON j.periode = p.periode AND j.unit_id = p.unit_id AND j.jenis_jabatan_id = p.jenis_jabatan_id "
            "  AND j.jenis_asn = p.jenis_asn AND j.jabatan_kode = p.jabatan_kode "
            "LEFT JOIN tpp_besaran_khusus k ON p.kelas_khusus = 1 AND k.periode = p.periode AND k.nip = p.nip "
            "WHERE s.id IS NULL AND j.id IS NULL AND k.id IS NULL");
        QTest::newRow("salary row arithmetic") << QStringLiteral(
            "SELECT COUNT(*) FROM tpp_gaji WHERE kotor <> gapok + tjistri + tjanak + tjeselon + tjfungsi + tjumum + tjberas "
            "+ tjkk + tjkm + tbulat OR bersih <> kotor - piwp - tjaskes - ppajak OR gapok < 1685700 * 0.8");
        QTest::newRow("period without parameters, amounts or recipients") << QStringLiteral(
            "SELECT 14 - COUNT(*) FROM tpp_parameter_periodik p WHERE p.periode BETWEEN '202501' AND '202514' "
            "AND EXISTS (SELECT 1 FROM tpp_penerima r WHERE r.periode = p.periode) "
            "AND EXISTS (SELECT 1 FROM tpp_besaran_struktural s WHERE s.periode = p.periode) "
            "AND EXISTS (SELECT 1 FROM tpp_besaran_kapus k WHERE k.periode = p.periode) "
            "AND EXISTS (SELECT 1 FROM tpp_besaran_korwil w WHERE w.periode = p.periode)");
        QTest::newRow("score outside 1..5") << QStringLiteral("SELECT COUNT(*) FROM tpp_kinerja_nilai WHERE nilai NOT BETWEEN 1 AND 5");
        QTest::newRow("leaver without end of tax period") << QStringLiteral(
            "SELECT COUNT(*) FROM asn_detail d LEFT JOIN tpp_ter t ON t.nip = d.nip AND t.akhir_periode = '1' "
            "AND t.periode = DATE_FORMAT(d.tmt_berhenti, '%Y%m') WHERE d.tmt_berhenti < '2025-12-01' AND t.id IS NULL");
    }
    void cityIsConsistent()
    {
        QFETCH(QString, sql);
        QCOMPARE(one(sql), QStringLiteral("0"));
    }

    void cityHasItsShape()
    {
        // about 3 000 employees, PNS and PPPK, candidates, joiners and leavers
        const int recipients = one(QStringLiteral("SELECT COUNT(*) FROM tpp_penerima WHERE periode = '202501'")).toInt();
        QVERIFY2(recipients > 2500 && recipients < 3500, qPrintable(QString::number(recipients)));
        QVERIFY(one(QStringLiteral("SELECT COUNT(*) FROM tpp_penerima WHERE periode = '202501' AND jenis_asn = 'PPPK'")).toInt() > 200);
        QVERIFY(one(QStringLiteral("SELECT COUNT(*) FROM tpp_penerima WHERE periode = '202501' AND status_cpns = 1")).toInt() > 20);
        QVERIFY(one(QStringLiteral("SELECT COUNT(*) FROM tpp_penerima WHERE periode = '202506' AND nip NOT IN "
                                   "(SELECT nip FROM tpp_penerima WHERE periode = '202505')")).toInt() > 0);
        QVERIFY(one(QStringLiteral("SELECT COUNT(*) FROM tpp_ter WHERE akhir_periode = '1'")).toInt() > 0);
        QVERIFY(one(QStringLiteral("SELECT COUNT(DISTINCT CONCAT(k, t)) FROM tpp_ptkp WHERE tahun = '2025'")).toInt() == 8);
        // the salary scale's ends
        QCOMPARE(demoGajiPokok(QStringLiteral("1A"), 0), qint64(1685700));
        QCOMPARE(demoGajiPokok(QStringLiteral("4E"), 32), qint64(6373200));
        QCOMPARE(demoPphTer('A', 5400000), qint64(0));
        QCOMPARE(demoPphTer('A', 5400001), qint64(13500));
    }
};

QTEST_GUILESS_MAIN(TestDemo)
#include "test_demo.moc"
