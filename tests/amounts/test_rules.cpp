// The server's rules for every amount write, called as the client calls
// them: whole amounts, the total recomputed, keys that exist, no second row
// for a key, rights by level, and a processed period closed to all but the
// central administrators. Every refusal leaves the tables as they were.
#include "amounts/amounts_fixture.h"
#include "db/Call.h"
#include "support/ScriptedPlatform.h"

#include <QtTest>

using namespace fixture;

namespace {
// Each add call is written as the client sends it, with named placeholders that params() fills.
// The structural and job calls carry basic, eight account amounts and a total. The special and
// group calls carry basic, four amounts and a total.
const QString kStrukturalTambah = QStringLiteral(
    "Call `besaran_struktural_tambah`(:var_periode, :var_unit, :var_basic, :var_bk, :var_pk, :var_kk, :var_kp, "
    ":var_bk_tambahan, :var_pk_tambahan, :var_kk_tambahan, :var_kp_tambahan, :var_total, :var_nip_admin)");
const QString kJfjpTambah = QStringLiteral(
    "Call `besaran_jfjp_tambah`(:var_periode, :var_jabatan, :var_jenis_asn, :var_unit, :var_jabatan_id, :var_basic, :var_bk, "
    ":var_pk, :var_kk, :var_kp, :var_bk_tambahan, :var_pk_tambahan, :var_kk_tambahan, :var_kp_tambahan, :var_total, "
    ":var_nip_admin)");
const QString kKhususTambah = QStringLiteral(
    "Call `besaran_khusus_tambah`(:var_periode, :var_nip, :var_keterangan, :var_basic, :var_bk, :var_pk, :var_kk, :var_kp, "
    ":var_total, :var_nip_admin)");
// The group call names its acting user var_admin instead of var_nip_admin, which is why params()
// appends both names.
const QString kKapusTambah = QStringLiteral(
    "CALL `besaran_Kapus_tambah`(:var_periode, :var_basic, :var_bk, :var_pk, :var_kk, :var_kp, :var_total, :var_admin)");

// name=value pairs; amounts not named are "0"
Params params(const QStringList &pairs)
{
    // Every amount name starts at "0", so a data row lists only the amounts it tests. For example,
    // {"var_bk=5"} gives var_bk "5" and the other nine amount names "0".
    Params p;
    for (const char *name : {"var_basic", "var_bk", "var_pk", "var_kk", "var_kp", "var_bk_tambahan", "var_pk_tambahan",
                                "var_kk_tambahan", "var_kp_tambahan", "var_total"})
        p.append({QLatin1String(name), QStringLiteral("0")});
    // section() splits at the first '=' only. So "var_unit=11 OR 1=1" gives the name var_unit and
    // the value "11 OR 1=1", and "var_bk=" gives an empty value, not "0".
    for (const QString &pair : pairs) {
        const QString name = pair.section(QLatin1Char('='), 0, 0);
        const QString value = pair.section(QLatin1Char('='), 1);
        // A name already in the list is overwritten in place, so a name given twice keeps its last
        // value. A name that is not an amount, such as var_periode or var_unit, is appended after
        // the defaults.
        bool found = false;
        for (auto &kv : p)
            if (kv.first == name) {
                kv.second = value;
                found = true;
            }
        if (!found)
            p.append({name, value});
    }
    p.append({QStringLiteral("var_nip_admin"), kAdmin});   // ignored: the session names the user
    // Both admin names are always appended, so one list serves all four call texts.
    p.append({QStringLiteral("var_admin"), kAdmin});
    return p;
}
} // namespace

// Each add goes through call::exec as a signed-in user. The row counts of the five amount tables
// are compared before and after, which proves that a refusal writes nothing.
class TestRules : public QObject, public AmountsCity {
    Q_OBJECT

    QString amountRows()
    {
        // Joins the row counts of the five amount tables into one comma-separated string. A single
        // comparison then catches a write to any of them, including a table the call is not meant
        // for.
        return db->sql(QStringLiteral("SELECT CONCAT_WS(',', (SELECT COUNT(*) FROM tpp_besaran_struktural),"
                                      " (SELECT COUNT(*) FROM tpp_besaran_jfjp), (SELECT COUNT(*) FROM tpp_besaran_khusus),"
                                      " (SELECT COUNT(*) FROM tpp_besaran_kapus), (SELECT COUNT(*) FROM tpp_besaran_korwil))"))
            .value(0, 0);
    }

private slots:
    void initTestCase() { start(QStringLiteral("amt_rules")); }
    void init()
    {
        // reset runs before every data row, so the rows never see each other's writes. The three
        // rows added after it are the ones the duplicate rows collide with: a structural amount of
        // unit 21, a functional PNS amount of F1 in unit 11, and a group row for 202504.
        reset();
        // what the duplicate rows meet
        addStructural(*db, 21, {1, 1, 0, 0, 0, 0, 0, 0, 0});
        addJob(*db, QStringLiteral("fungsional"), QStringLiteral("pns"), 11, QStringLiteral("F1"), {1, 1, 0, 0, 0, 0, 0, 0, 0});
        db->sql(QStringLiteral("INSERT INTO tpp_besaran_kapus (periode, tpp_total) VALUES ('202504', 0)"));
    }

    // Each row names the signed-in user, the call text, name=value pairs and the expected refusal
    // text. An empty refusal means the call must succeed and change a count.
    void writes_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("refusal");   // part of the message; empty: written
        const QString s = kStrukturalTambah, j = kJfjpTambah, k = kKhususTambah, p = kKapusTambah;
        const QString periode = QStringLiteral("var_periode=202503");
        const QStringList unit11 = {periode, "var_unit=11"};
        const QStringList jf = {periode, "var_jabatan=fungsional", "var_jenis_asn=pppk", "var_unit=12", "var_jabatan_id=F2"};
        const QStringList gita = {periode, "var_nip=" + kKhusus, "var_keterangan=Dokter spesialis"};
        // The total is the sum of the eight account amounts without basic: bk 5 + kp_tambahan 2 =
        // 7, while basic 9 stays out.
        QTest::newRow("written") << kBesaran << s << unit11 + QStringList{"var_basic=9", "var_bk=5", "var_kp_tambahan=2", "var_total=7"} << "";
        // An empty amount counts as 0, so the total 3 equals pk 3 alone.
        QTest::newRow("empty amount is 0") << kBesaran << s << unit11 + QStringList{"var_basic=9", "var_bk=", "var_pk=3", "var_total=3"} << "";
        // The refusal quotes both numbers, the given total 99 and the computed sum 100.
        QTest::newRow("total not the sum") << kBesaran << s << unit11 + QStringList{"var_basic=9", "var_bk=100", "var_total=99"}
                                           << "Total TPP (99) tidak sama dengan jumlah nominal per-rekening (100)";
        // 109 is basic 9 plus bk 100. It is refused because basic is not part of the sum.
        QTest::newRow("basic in the total") << kBesaran << s << unit11 + QStringList{"var_basic=9", "var_bk=100", "var_total=109"}
                                            << "Total TPP (109) tidak sama";
        // A negative amount is refused with a message naming that amount's own label, not the
        // total.
        QTest::newRow("negative") << kBesaran << s << unit11 + QStringList{"var_bk=-5", "var_total=-5"} << "Beban Kerja tidak valid";
        // "1.500" with a dot and "2,5" with a comma are both refused, even where the total would
        // match. Only plain digits pass.
        QTest::newRow("thousands dot") << kBesaran << s << unit11 + QStringList{"var_pk=1.500", "var_total=1500"}
                                       << "Prestasi Kerja tidak valid";
        QTest::newRow("decimal twin") << kBesaran << s << unit11 + QStringList{"var_kk_tambahan=2,5", "var_total=2"}
                                      << "Tambahan Kondisi Kerja tidak valid";
        // One amount of 16 digits is refused. 999999999999999 has 15 digits and passes, but adding
        // 1 gives a 16-digit sum, which the total check refuses.
        QTest::newRow("16 digits") << kBesaran << s << unit11 + QStringList{"var_bk=1000000000000000", "var_total=1000000000000000"}
                                   << "Beban Kerja tidak valid";
        QTest::newRow("sum beyond 15 digits") << kBesaran << s
                                              << unit11 + QStringList{"var_bk=999999999999999", "var_pk=1", "var_total=1000000000000000"}
                                              << "Total TPP tidak valid";
        // Month 15 makes the period invalid before any key is looked up.
        QTest::newRow("bad period") << kBesaran << s << QStringList{"var_periode=202515", "var_unit=11", "var_bk=1", "var_total=1"}
                                    << "Periode tidak valid";
        // A unit value with text after its digits fails the form check. 999 is well-formed but
        // absent, and 12 exists but has no head post.
        QTest::newRow("key not digits") << kBesaran << s << QStringList{periode, "var_unit=11 OR 1=1", "var_bk=1", "var_total=1"}
                                        << "Unit tidak valid";
        QTest::newRow("unknown unit") << kBesaran << s << QStringList{periode, "var_unit=999", "var_bk=1", "var_total=1"}
                                      << "Unit tidak ditemukan";
        QTest::newRow("unit without head post") << kBesaran << s << QStringList{periode, "var_unit=12", "var_bk=1", "var_total=1"}
                                                << "tidak memiliki jabatan struktural";
        // Unit 21 already has the structural amount that init added for this period.
        QTest::newRow("second structural") << kBesaran << s << QStringList{periode, "var_unit=21", "var_bk=1", "var_total=1"}
                                           << "Data sudah ada di database!";
        QTest::newRow("job written") << kBesaran << j << jf + QStringList{"var_bk=1", "var_total=1"} << "";
        // " Pelaksana" with a leading space and "PPPK" in capitals are accepted, so the job and
        // ASN kinds are matched whatever their case and surrounding spaces.
        QTest::newRow("kinds as typed") << kBesaran << j << QStringList{periode, "var_jabatan= Pelaksana", "var_jenis_asn=PPPK",
                                                                       "var_unit=21", "var_jabatan_id=P2", "var_bk=1", "var_total=1"}
                                        << "";
        // P1 exists, but not as a functional job, so the kind check rather than the lookup refuses
        // it.
        QTest::newRow("job of another kind") << kBesaran << j << QStringList{periode, "var_jabatan=fungsional", "var_jenis_asn=pns",
                                                                            "var_unit=11", "var_jabatan_id=P1", "var_bk=1", "var_total=1"}
                                             << "bukan jenis jabatan tabel ini";
        QTest::newRow("unknown job") << kBesaran << j << QStringList{periode, "var_jabatan=pelaksana", "var_jenis_asn=pns",
                                                                    "var_unit=11", "var_jabatan_id=X9", "var_bk=1", "var_total=1"}
                                     << "Jabatan tidak ditemukan";
        QTest::newRow("bad ASN kind") << kBesaran << j << QStringList{periode, "var_jabatan=fungsional", "var_jenis_asn=honorer",
                                                                     "var_unit=11", "var_jabatan_id=F1", "var_bk=1", "var_total=1"}
                                      << "Jenis ASN tidak valid";
        // The same key as init's functional PNS F1 row of unit 11.
        QTest::newRow("second job amount") << kBesaran << j << QStringList{periode, "var_jabatan=fungsional", "var_jenis_asn=pns",
                                                                          "var_unit=11", "var_jabatan_id=F1", "var_bk=1", "var_total=1"}
                                           << "Data sudah ada di database!";
        // As in the structural rule, basic 5 stays out: total 4 equals kp 4.
        QTest::newRow("special written") << kBesaran << k << gita + QStringList{"var_basic=5", "var_kp=4", "var_total=4"} << "";
        // An 18-digit NIP that is unknown is refused as unregistered. A 17-digit one is refused as
        // invalid.
        QTest::newRow("special unknown NIP") << kBesaran << k << QStringList{periode, "var_nip=199901012020011999",
                                                                            "var_keterangan=Dokter spesialis", "var_bk=1", "var_total=1"}
                                             << "NIP tidak terdaftar";
        QTest::newRow("special short NIP") << kBesaran << k << QStringList{periode, "var_nip=19990101202001199",
                                                                          "var_keterangan=Dokter spesialis", "var_bk=1", "var_total=1"}
                                           << "NIP tidak valid";
        // A remark of 201 characters is refused.
        QTest::newRow("special remark too long") << kBesaran << k << QStringList{periode, "var_nip=" + kKhusus,
                                                                                "var_keterangan=" + QString(201, QLatin1Char('x')),
                                                                                "var_bk=1", "var_total=1"}
                                                 << "Keterangan terlalu panjang";
        // Empty basic and bk count as 0, and a zero total is accepted for the group table.
        QTest::newRow("group written") << kBesaran << p << QStringList{periode, "var_basic=", "var_bk=", "var_total=0"} << "";
        // The sum is bk 100 + kp 50 = 150. The given 1050 includes basic 900, so it is refused.
        QTest::newRow("group total") << kBesaran << p << QStringList{periode, "var_basic=900", "var_bk=100", "var_kp=50", "var_total=1050"}
                                     << "Total TPP (1050) tidak sama";
        // 202504 already holds the group row from init, while the other rows use 202503.
        QTest::newRow("group second") << kBesaran << p << QStringList{"var_periode=202504", "var_bk=1", "var_total=1"}
                                      << "Data sudah ada di database!";
        // rights: the levels that keep the amounts, and a processed period
        QTest::newRow("unit administrator") << kSkpdAlpha << s << unit11 + QStringList{"var_bk=1", "var_total=1"} << "Akses ditolak";
        // Both lower levels are refused, whichever table the call targets.
        QTest::newRow("salary administrator") << kGaji << p << QStringList{periode, "var_bk=1", "var_total=1"} << "Akses ditolak";
        // This row compares the whole message text, which names the processed period by its month.
        QTest::newRow("processed, amount administrator")
            << kBesaran << s << QStringList{"var_periode=202502", "var_unit=11", "var_bk=1", "var_total=1"}
            << "Pengajuan TPP periode Februari 2025 sudah diproses: besaran TPP periode ini hanya bisa diubah oleh Admin Utama.";
        QTest::newRow("processed, special") << kBesaran << k << QStringList{"var_periode=202502", "var_nip=" + kKhusus,
                                                                           "var_keterangan=Dokter spesialis", "var_bk=1", "var_total=1"}
                                            << "sudah diproses";
        // kAdmin and kSuper may still write in the processed period 202502.
        QTest::newRow("processed, administrator")
            << kAdmin << s << QStringList{"var_periode=202502", "var_unit=11", "var_bk=1", "var_total=1"} << "";
        QTest::newRow("processed, super admin")
            << kSuper << j << QStringList{"var_periode=202502", "var_jabatan=pelaksana", "var_jenis_asn=pns", "var_unit=21",
                                          "var_jabatan_id=P1", "var_bk=1", "var_total=1"} << "";
    }
    // Signs in as the row's user, takes the counts, runs the call, and requires success exactly
    // when no refusal text is expected.
    void writes()
    {
        QFETCH(QString, user);
        QFETCH(QString, call);
        QFETCH(QStringList, values);
        QFETCH(QString, refusal);
        QVERIFY(db->signIn(user));
        const QString before = amountRows();
        const bool ok = call::exec(call, params(values));
        QCOMPARE(ok, refusal.isEmpty());
        if (!ok) {
            // The failure message shows the text that was actually shown, which makes a wrong
            // refusal readable.
            QVERIFY2(pf->lastText().contains(refusal), qPrintable(pf->lastText()));
            QCOMPARE(amountRows(), before);
            return;
        }
        // A success must change at least one count. A call that answers true but writes nothing
        // fails here.
        QVERIFY(amountRows() != before);
        // the acting user is the session's, whatever the call names
        const QString log = db->sql(QStringLiteral("SELECT nip_admin FROM log_aktivitas ORDER BY id DESC LIMIT 1")).value(0, 0);
        QCOMPARE(log, user);
    }

    // Change and delete of a processed period, and reads, follow the same
    // rights.
    void changesAndReadsOfProcessedPeriod()
    {
        // addStructural returns the new row's id, which the delete call needs below.
        const QString id = addStructural(*db, 11, {1, 1, 0, 0, 0, 0, 0, 0, 0}, kProcessed);
        QVERIFY(db->signIn(kBesaran));
        // The unnamed amounts stay 0, so a total of 2 matches bk 2.
        const Params change = params({"var_periode=202502", "var_unit=11", "var_bk=2", "var_total=2"});
        const QString ubah = QStringLiteral(
            "Call `besaran_struktural_ubah`(:var_periode, :var_unit, :var_basic, :var_bk, :var_pk, :var_kk, :var_kp, "
            ":var_bk_tambahan, :var_pk_tambahan, :var_kk_tambahan, :var_kp_tambahan,  :var_total, :var_nip_admin)");
        const QString hapus = QStringLiteral("Call `besaran_struktural_hapus`(:var_id, :var_nip)");
        const Params del = {{QStringLiteral("var_id"), id}, {QStringLiteral("var_nip"), kAdmin}};
        // Both change and delete are refused for kBesaran. Only the delete's text is checked,
        // since lastText holds the latest message.
        QVERIFY(!call::exec(ubah, change));
        QVERIFY(!call::exec(hapus, del));
        QVERIFY(pf->lastText().contains(QStringLiteral("sudah diproses")));
        // reading stays open to the level
        auto rs = call::open(QStringLiteral("Call `besaran_struktural_tampildata`(:var_periode, :var_unit, :var_jabatan)"),
                             {{QStringLiteral("var_periode"), kProcessed}, {QStringLiteral("var_unit"), {}},
                              {QStringLiteral("var_jabatan"), {}}});
        QVERIFY(rs);
        QCOMPARE(rs->recordCount(), 1);
        // kAdmin's change succeeds and sets tpp_total to 2. The delete with the same id then
        // succeeds too.
        QVERIFY(db->signIn(kAdmin));
        QVERIFY(call::exec(ubah, change));
        QCOMPARE(db->sql(QStringLiteral("SELECT tpp_total FROM tpp_besaran_struktural WHERE id = %1").arg(id)).value(0, 0),
                 QStringLiteral("2"));
        QVERIFY(call::exec(hapus, del));
        // a unit administrator reads no amount table
        QVERIFY(db->signIn(kSkpdAlpha));
        // Cleared first, so the refusal text checked comes from this open only.
        pf->clear();
        QVERIFY(!call::open(QStringLiteral("Call `besaran_kapus_tampildata`()")));
        QVERIFY(pf->lastText().contains(QStringLiteral("Akses ditolak")));
    }

    // A file with several faults is refused with the first in the order of
    // the rules (a unit given twice before the amounts), whether the check
    // or the table's key finds it, and changes nothing; an amount far beyond
    // any number is named as written.
    void importNamesTheFirstFault_data()
    {
        // Each row gives only unit, BK and total. The other columns are fixed in the test body.
        QTest::addColumn<QList<QStringList>>("rows");   // unit, TPP BK, TPP Total
        QTest::addColumn<QString>("message");
        const QString huge = QStringLiteral("1234567890123456789012345678901234567890");
        // Sheet rows count from 2 under a header, so the third data row is row 4 and repeats the
        // unit of row 3.
        QTest::newRow("unit twice") << QList<QStringList>{{"11", "5", "5"}, {"21", "5", "5"}, {"21", "5", "5"}}
                                    << QStringLiteral("Baris 4, kolom Kd Unit: sudah ada di baris 3.");
        // Row 2 holds a 40-digit BK, yet the duplicate unit is named. The unit check runs over the
        // whole file before any amount.
        QTest::newRow("twice before an amount") << QList<QStringList>{{"11", huge, "5"}, {"21", "5", "5"}, {"21", "5", "5"}}
                                                << QStringLiteral("Baris 4, kolom Kd Unit: sudah ada di baris 3.");
        // Both BK and total are the 40-digit text. The first amount column is named, with the
        // value quoted as written.
        QTest::newRow("amount beyond any number") << QList<QStringList>{{"11", "5", "5"}, {"21", huge, huge}}
                                                  << QStringLiteral("Baris 3, kolom TPP BK: \"%1\" bukan angka bulat.").arg(huge);
        // BK 5 and seven zeros sum to 5, so a total of 6 is refused.
        QTest::newRow("wrong total") << QList<QStringList>{{"11", "5", "5"}, {"21", "5", "6"}}
                                     << QStringLiteral("Baris 3, kolom TPP Total: 6 tidak sama dengan jumlah delapan komponen BK, PK, "
                                                       "KK, KP dan tambahannya (5).");
    }
    void importNamesTheFirstFault()
    {
        QFETCH(QList<QStringList>, rows);
        QFETCH(QString, message);
        const QString before = db->sql(QStringLiteral("SELECT GROUP_CONCAT(unit_id, ':', tpp_bk) FROM tpp_besaran_struktural"))
                                   .value(0, 0);
        QStringList data;
        // Each element is a row number (r + 2), the unit, four empty fields, "1" under Basic TPP,
        // the BK, seven "0" amounts and the total: sixteen fields in the structural export's
        // column order.
        for (int r = 0; r < rows.size(); ++r)
            data << QStringLiteral("[%1, \"%2\", \"\", \"\", \"\", \"\", \"1\", \"%3\", \"0\", \"0\", \"0\", \"0\", \"0\","
                                   " \"0\", \"0\", \"%4\"]")
                        .arg(r + 2)
                        .arg(rows[r][0], rows[r][1], rows[r][2]);
        QVERIFY(db->signIn(kBesaran));
        pf->clear();
        // Signed in as kBesaran in 202503, which is not processed, so only the file's faults can
        // cause the refusal.
        QVERIFY(!call::exec(QStringLiteral("Call `besaran_struktural_import`(:var_periode, :var_data, :var_nip_admin)"),
                            {{QStringLiteral("var_periode"), QStringLiteral("202503")},
                             {QStringLiteral("var_data"), "[" + data.join(QStringLiteral(", ")) + "]"},
                             {QStringLiteral("var_nip_admin"), kBesaran}}));
        // An exact comparison: the message must be the "Keterangan : " prefix followed by the
        // expected fault and nothing else.
        QCOMPARE(pf->lastText(), QStringLiteral("Keterangan : ") + message);
        // A unit:BK list of the whole table shows that no row was added, removed or changed.
        QCOMPARE(db->sql(QStringLiteral("SELECT GROUP_CONCAT(unit_id, ':', tpp_bk) FROM tpp_besaran_struktural")).value(0, 0),
                 before);
    }

    // An import of a processed period is refused for the amount
    // administrator as well; nothing of the period changes.
    void importOfProcessedPeriod()
    {
        addStructural(*db, 11, {1, 1, 0, 0, 0, 0, 0, 0, 0}, kProcessed);
        QVERIFY(db->signIn(kBesaran));
        const QString data = QStringLiteral("[[2, \"21\", \"\", \"\", \"\", \"\", \"1\", \"5\", \"0\", \"0\", \"0\", \"0\", \"0\","
                                            " \"0\", \"0\", \"5\"]]");
        const Params p = {{QStringLiteral("var_periode"), kProcessed}, {QStringLiteral("var_data"), data},
                          {QStringLiteral("var_nip_admin"), kBesaran}};
        const QString text = QStringLiteral("Call `besaran_struktural_import`(:var_periode, :var_data, :var_nip_admin)");
        // The refusal for kBesaran leaves 202502 holding only unit 11.
        QVERIFY(!call::exec(text, p));
        QVERIFY(pf->lastText().contains(QStringLiteral("sudah diproses")));
        QCOMPARE(db->sql(QStringLiteral("SELECT GROUP_CONCAT(unit_id) FROM tpp_besaran_struktural WHERE periode = '202502'"))
                     .value(0, 0),
                 QStringLiteral("11"));
        QVERIFY(db->signIn(kAdmin));
        // For kAdmin the import replaces the whole period: unit 11 is gone and only the file's
        // unit 21 remains.
        QVERIFY(call::exec(text, p));
        QCOMPARE(db->sql(QStringLiteral("SELECT GROUP_CONCAT(unit_id) FROM tpp_besaran_struktural WHERE periode = '202502'"))
                     .value(0, 0),
                 QStringLiteral("21"));
    }
};

QTEST_MAIN(TestRules)
#include "test_rules.moc"
