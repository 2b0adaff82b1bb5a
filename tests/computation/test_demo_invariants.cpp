// Invariants over the whole processed demo city (the year 2025 month by month
// and TPP-13 2025, generated and processed as the offices would): every
// amount adds up, the amounts paid follow the rules, nothing negative is
// paid, the year-end recompute reaches every employee who received TPP, the
// per-kind totals equal the row sums, rows come grouped by
// kind, and processing again gives the same figures.
#include "support/TestDatabase.h"

#include <QtTest>
#include <cmath>

// Slots run in the order they are declared, and all of them read what initTestCase processed. The
// last slot processes three periods again and leaves two snapshot tables behind, so new read-only
// checks belong above it.
class TestDemoInvariants : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> db;

    // Reads the first cell of the first row as an int, for COUNT(*) queries. A cell that is not a
    // number reads as 0.
    int count(const QString &sql) { return db->sql(sql).value(0, 0).toInt(); }

private slots:
    // Runs once, before any test slot. If it fails, QtTest skips the remaining slots.
    void initTestCase()
    {
        db = std::make_unique<TestDatabase>(QStringLiteral("computation_demo"), true);
        // Every later check needs an administrator's NIP. An empty value stops the run here rather
        // than passing an empty NIP to the demo procedure.
        const QString admin = db->nipOfLevel(QStringLiteral("administrator"));
        QVERIFY(!admin.isEmpty());
        // This single call fills every table the slots below inspect: the monthly results, the tax
        // history and the TPP-13 results.
        db->sql(QStringLiteral("CALL tpp_demo_proses_sampai('%1', 12)").arg(admin));
        // the public reads below act for the central administrator
        QVERIFY(db->signIn(admin));
    }

    void everyPeriodIsProcessed()
    {
        for (int m = 1; m <= 12; ++m) {
            // Builds the period key as the year plus a two-digit month, so 3 gives "202503". It is
            // kept as a QByteArray so that constData can serve as the QVERIFY2 failure message
            // naming the period.
            const QByteArray period = QStringLiteral("2025%1").arg(m, 2, 10, QLatin1Char('0')).toLatin1();
            const char *p = period.constData();
            const QString per = QString::fromLatin1(p);
            // A rough lower bound showing the month was processed for the whole city, not just a
            // handful of rows.
            QVERIFY2(count(QStringLiteral("SELECT COUNT(*) FROM tpp_hasil_reguler WHERE periode = '%1'").arg(per)) > 1000, p);
            // every employee of the period's submissions has a result
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM pengajuan_detail d LEFT JOIN tpp_hasil_reguler h"
                                          " ON h.id_pengajuan = d.pengajuan_id AND h.nip = d.nip WHERE d.periode = '%1' AND h.nip IS NULL").arg(per)), 0);
            // At least one employee per month must have tax taken from TPP. Otherwise the tax
            // invariants checked later would hold trivially.
            QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM tpp_hasil_reguler WHERE periode = '%1' AND pph21_tpp > 0").arg(per)) > 0);
        }
        // The TPP-13 period is stored under the key 202513 in its own result table.
        QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM tpp_hasil_1314 WHERE periode = '202513' AND tpp_diterima > 0")) > 1000);
    }

    // Each condition names rows that break a rule; none may exist.
    void amountsAddUp_data()
    {
        // Each data row gives a result table and a WHERE condition that is true only for rows
        // breaking a rule. amountsAddUp counts those rows.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("broken");
        // Short aliases keep the long rule rows below readable: r is the monthly result table, t
        // is the TPP-13 table.
        const QString r = QStringLiteral("tpp_hasil_reguler");
        const QString t = QStringLiteral("tpp_hasil_1314");
        QTest::newRow("basis total") << r << "tpp_total <> tpp_bk + tpp_pk + tpp_kk + tpp_kp + tpp_bk_tambahan + tpp_pk_tambahan + tpp_kk_tambahan + tpp_kp_tambahan";
        QTest::newRow("tambahan") << r << "tambahan_jumlah <> tambahan_bk + tambahan_pk + tambahan_kk + tambahan_kp";
        QTest::newRow("before deductions") << r << "tpp_dp1_jumlah <> tpp_dp1_bk + tpp_dp1_pk + tpp_dp1_kk + tpp_dp1_kp";
        QTest::newRow("after deductions") << r << "tpp_dp_jumlah <> tpp_dp_bk + tpp_dp_pk + tpp_dp_kk + tpp_dp_kp";
        // Besides the sum, each part must lie between 0 and its starting value. For example, PRK
        // 60 with a start of 70 and DK 26 with a start of 30 give 86.
        QTest::newRow("deduction percentage") << r << "prosentase_tpp <> prk + dk OR prk < 0 OR dk < 0 OR prk > prk_awal OR dk > dk_awal";
        // Rounded to whole rupiah. For example, 3 200 000 × 86 / 100 = 2 752 000.
        QTest::newRow("after = before x percentage") << r << "tpp_dp_jumlah <> ROUND(tpp_dp1_jumlah * prosentase_tpp / 100)";
        // LEAST over all components is below 0 exactly when any one of them is negative. This
        // catches every such component with a single comparison.
        QTest::newRow("no negative components") << r << "LEAST(tpp_dp_bk, tpp_dp_pk, tpp_dp_kk, tpp_dp_kp, bpjs_tpp_ppu_bk, bpjs_tpp_ppu_pk, bpjs_tpp_ppu_kk, bpjs_tpp_ppu_kp, bpjs_tpp_apbd) < 0";
        QTest::newRow("tax split") << r << "pph21_tpp <> pph21_tpp_bk + pph21_tpp_pk + pph21_tpp_kk + pph21_tpp_kp";
        QTest::newRow("BPJS own split") << r << "bpjs_tpp_ppu <> bpjs_tpp_ppu_bk + bpjs_tpp_ppu_pk + bpjs_tpp_ppu_kk + bpjs_tpp_ppu_kp OR bpjs_tpp_ppu_all <> bpjs_tpp_ppu + bpjs_tpp_ppu_japel";
        QTest::newRow("BPJS employer split") << r << "bpjs_tpp_apbd <> bpjs_tpp_apbd_bk + bpjs_tpp_apbd_pk + bpjs_tpp_apbd_kk + bpjs_tpp_apbd_kp";
        // 120 000 is 1 % of the 12 000 000 cap. For example, a bruto of 13 000 000 must be stored
        // as a netto of 12 000 000.
        QTest::newRow("BPJS cap") << r << "bpjs_netto > 12000000 OR bpjs_tpp_ppu_all > 120000 OR bpjs_netto <> LEAST(bpjs_bruto_tpp, 12000000)";
        // For example, 2 752 000 − 87 776 − 27 520 + 0 = 2 636 704. Kurang potong is added back in
        // this formula.
        QTest::newRow("tpp_diterima") << r << "tpp_diterima <> tpp_dp_jumlah - pph21_tpp - bpjs_tpp_ppu + pph21_kurang_potong";
        QTest::newRow("nothing negative paid") << r << "LEAST(tpp_diterima, tpp_diterima_bk, tpp_diterima_pk, tpp_diterima_kk, tpp_diterima_kp, japel_diterima, pph21_kurang_potong) < 0 OR (pph21_kurang_potong > 0 AND tpp_diterima <> 0)";
        // each component what it bears, at least 0 and at most what is left; all 0 with kurang potong
        QTest::newRow("tpp_diterima components") << r << "tpp_diterima <> tpp_diterima_bk + tpp_diterima_pk + tpp_diterima_kk + tpp_diterima_kp"
            " OR tpp_diterima_pk <> LEAST(GREATEST(0, tpp_dp_pk - pph21_tpp_pk - bpjs_tpp_ppu_pk), tpp_diterima)"
            " OR (pph21_kurang_potong > 0 AND tpp_diterima_bk <> 0)";
        // the service fee bears at most what it holds, and a refund never goes through it
        QTest::newRow("service fee's share") << r << "pph_japel_ter < 0 OR pph_japel_ter > GREATEST(0, japel - bpjs_tpp_ppu_japel)";
        QTest::newRow("japel_diterima") << r << "japel_diterima <> japel - pph_final_japel - bpjs_tpp_ppu_japel";
        // The same row also enforces the monthly ceiling of 500 000 on biaya jabatan.
        QTest::newRow("monthly netto") << r << "netto_gajitpp <> gaji_bruto_tpp - biaya_jabatan - iuran_pensiun - zakat OR biaya_jabatan > 500000";
        // the employer's BPJS share on TPP and service fee is income of every employee; the fee itself of PPPK only
        QTest::newRow("tax bruto") << r << "gaji_bruto_tpp <> gaji_bruto + tpp_dp_jumlah + bpjs_tpp_apbd + bpjs_tpp_apbd_japel + IF(jenis_asn = 'PPPK', japel, 0)";
        // Applies only to months that are not the end of the tax period, because the year-end
        // month is recomputed annually instead of by TER. The TER amount is floored, and the tax
        // on TPP plus the fee's TER share must equal TER minus the tax on salary alone.
        QTest::newRow("TER of the month") << r << "akhir_periode = 0 AND (ter_persen <> tpp_ter_tarif(ter_level, gaji_bruto_tpp) OR ter_nominal <> FLOOR(gaji_bruto_tpp * ter_persen / 100) OR pph21_tpp + pph_japel_ter <> ter_nominal - gaji_pajak)";
        // A PPPK fee bears only its TER share. Any other employee's fee also bears a final rate,
        // floored, on top of that share.
        QTest::newRow("service fee's tax") << r << "pph_final_japel <> IF(jenis_asn = 'PPPK', pph_japel_ter, FLOOR(japel * japel_tarif_final / 100) + pph_japel_ter)";
        // pension and THT together: the year's deduction is the IWP of every salary row of the year
        QTest::newRow("pension of the year") << r << "bulan = 12 AND iuran_pensiun_setahun <> (SELECT SUM(g.piwp) FROM tpp_gaji g WHERE g.nip = tpp_hasil_reguler.nip AND g.periode BETWEEN '202501' AND '202512')";
        // The year's bruto is this month plus history slots 1 to 11, and the year's TER is the sum
        // of slots 1 to 11. Both break if a history slot is left out.
        QTest::newRow("year to date") << r << "bruto_setahun <> gaji_bruto_tpp + gaji_bruto_tpp1 + gaji_bruto_tpp2 + gaji_bruto_tpp3 + gaji_bruto_tpp4 + gaji_bruto_tpp5 + gaji_bruto_tpp6 + gaji_bruto_tpp7 + gaji_bruto_tpp8 + gaji_bruto_tpp9 + gaji_bruto_tpp10 + gaji_bruto_tpp11 OR ter_setahun <> ter_nominal1 + ter_nominal2 + ter_nominal3 + ter_nominal4 + ter_nominal5 + ter_nominal6 + ter_nominal7 + ter_nominal8 + ter_nominal9 + ter_nominal10 + ter_nominal11";
        // Samples a few slots: by February, the slots for March and later must still be zero.
        QTest::newRow("months not yet reached are empty") << r << "bulan <= 2 AND (gaji_bruto_tpp2 <> 0 OR ter_nominal3 <> 0 OR gaji_bruto_tpp11 <> 0)";
        // The kind must be one of the two known values, and its sort number must be 1 for PNS and
        // 2 for PPPK.
        QTest::newRow("kinds") << r << "jenis_asn NOT IN ('PNS', 'PPPK') OR jenis_urut <> IF(jenis_asn = 'PNS', 1, 2)";
        // TPP-13 has no productivity or discipline deductions. The percentage is therefore 100 and
        // the amount after deductions equals the amount before.
        QTest::newRow("TPP-13 before deductions") << t << "tpp_dp1_jumlah <> tpp_dp1_bk + tpp_dp1_pk + tpp_dp1_kk + tpp_dp1_kp OR tpp_dp_jumlah <> tpp_dp1_jumlah OR prosentase_tpp <> 100";
        QTest::newRow("TPP-13 paid") << t << "tpp_diterima <> tpp_dp_jumlah - pajak_nominal OR tpp_diterima <> tpp_diterima_bk + tpp_diterima_pk + tpp_diterima_kk + tpp_diterima_kp";
        // The tax is floored, and the only rates accepted are 0, 5 and 15.
        QTest::newRow("TPP-13 final tax") << t << "pajak_nominal <> FLOOR(tpp_dp_jumlah * pajak_persen / 100) OR pajak_persen NOT IN (0, 5, 15)";
        // Checks proration by months served. For example, (2 400 000 + 0) × 100 / 100 × 7 / 12 = 1
        // 400 000.
        QTest::newRow("TPP-13 PPPK under a year") << t << "masa_kerja_bulan < 12 AND jenis_asn = 'PPPK' AND dikecualikan = 0 AND tpp_dp1_jumlah <> ROUND((tpp_total + tambahan_jumlah) * status_persen / 100 * masa_kerja_bulan / 12)";
    }
    // Runs once for each data row above. The row name appears in any failure.
    void amountsAddUp()
    {
        QFETCH(QString, table);
        QFETCH(QString, broken);
        // MIN of "id/nip" returns one offending row as an example, so a failure points at a
        // concrete employee rather than just a count.
        const ResultSet rs = db->sql(QStringLiteral("SELECT COUNT(*), MIN(CONCAT(id_pengajuan, '/', nip)) FROM %1 WHERE %2").arg(table, broken));
        // The count arrives as text, so it is compared with the string "0".
        QVERIFY2(rs.value(0, 0) == QLatin1String("0"), qPrintable(QStringLiteral("%1 rows, e.g. %2").arg(rs.value(0, 0), rs.value(0, 1))));
    }

    // December holds every employee who received TPP during the year (tax
    // withheld on it or not) and is still paid a salary: those who are no
    // active recipient then are there for the annual recompute only (no TPP),
    // and their refund is paid.
    void yearEndReachesEveryoneWhoReceivedTpp()
    {
        // Employees whose tax history shows a month before December with bruto including TPP above
        // salary bruto, who still have a December salary row but no December result. DISTINCT
        // counts each person once, because history holds one row per month.
        QCOMPARE(count(QStringLiteral(
                     "SELECT COUNT(DISTINCT r.nip) FROM tpp_riwayat_pajak r JOIN tpp_gaji g ON g.nip = r.nip AND g.periode = '202512'"
                     " LEFT JOIN tpp_hasil_reguler h ON h.nip = r.nip AND h.periode = '202512'"
                     " WHERE r.tahun = 2025 AND r.bulan < 12 AND r.akhir_periode = 0 AND r.gaji_bruto_tpp > r.gaji_bruto"
                     " AND h.nip IS NULL")), 0);
        // MySQL evaluates a comparison to 0 or 1, so each SUM of a condition counts the tax-only
        // rows meeting it. Columns 2 to 4 must therefore equal the row count.
        const ResultSet only = db->sql(QStringLiteral(
            "SELECT COUNT(*), SUM(tpp_dp_jumlah), SUM(pph21_tpp_all < 0), SUM(tpp_diterima + japel_diterima > 0),"
            " SUM(keterangan_bayar LIKE '%tanpa TPP: hitung ulang PPh 21 akhir periode%')"
            " FROM tpp_hasil_reguler WHERE periode = '202512' AND hanya_pajak = 1"));
        QVERIFY2(only.value(0, 0).toInt() >= 2, qPrintable(only.value(0, 0)));   // the two switched off from September
        // A SUM would be NULL for no rows, but the check above guarantees rows exist. A result of
        // "0" means none of them carries a TPP base.
        QCOMPARE(only.value(0, 1), QStringLiteral("0"));
        QCOMPARE(only.value(0, 2), only.value(0, 0));   // more was withheld than the year's tax: refunds
        // Every tax-only row pays something out, as TPP, fee or both.
        QCOMPARE(only.value(0, 3), only.value(0, 0));
        // Every tax-only row carries the explanation text naming the year-end recompute.
        QCOMPARE(only.value(0, 4), only.value(0, 0));
        // a month without TPP that owes more tax than it pays: 0 paid, the rest kept as kurang potong
        QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM tpp_hasil_reguler WHERE periode = '202512' AND pph21_kurang_potong > 0"
                                     " AND tpp_diterima = 0 AND keterangan_bayar LIKE '%kurang potong PPh 21%'")) > 0);
        // The listing procedure must return exactly the December rows that hold kurang potong, no
        // more and no fewer.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tpp_hasil_reguler WHERE periode = '202512' AND pph21_kurang_potong > 0"))
                     , db->admin().run("CALL tpp_kurang_potong_tampil('202512')").recordCount());
    }

    // "Rincian Perhitungan" reads every amount from the stored result: on rows
    // of every kind in a month, in December and in TPP-13, each step that
    // names a field of the result shows exactly its value, and the layers of
    // the progressive tax add up to the year's tax.
    void explanationAgreesWithTheStoredResult()
    {
        // Each condition picks one sample row showing a feature, so that the explanation is
        // compared across many different paths of the computation.
        const QStringList features = {
            "plt_unit_id IS NOT NULL", "kapus_status = 'Ya'", "sumber_besaran = 'khusus'", "sumber_besaran = 'korwil'",
            "sumber_besaran = 'struktural'", "sumber_besaran = 'fungsional'", "sumber_besaran = 'plt'", "jenis_cuti = 'sakit'",
            "jenis_cuti = 'melahirkan'", "jenis_cuti = 'besar'", "jenis_cuti = 'cltn'", "hukdis <> '-'", "nilai_skp = '-'",
            "potongan_atasan > 0", "in_tl2 > 0", "in_psw3 > 0", "in_tmk > 0", "japel > 0 AND jenis_asn = 'PNS'",
            "japel > 0 AND jenis_asn = 'PPPK'", "dikecualikan = 1", "hanya_pajak = 1", "pph21_kurang_potong > 0",
            "pph21_lebih_bayar > 0", "akhir_periode = 1 AND bulan < 12", "zakat > 0", "cpns = 'Ya'", "potongan_nrb > 0",
            "pph21_lebih_bayar > 0 AND japel > 0"};
        QStringList samples;
        // April covers an ordinary month and December covers the annual recompute.
        for (const char *p : {"202504", "202512"})
            for (const QString &f : features) {
                // The key has the form "id:nip". A condition matching no row gives an empty key
                // and is skipped. Duplicates are dropped, so a row matching several conditions is
                // compared only once.
                const QString key = db->sql(QStringLiteral("SELECT MIN(CONCAT(id_pengajuan, ':', nip)) FROM tpp_hasil_reguler"
                                                           " WHERE periode = '%1' AND %2").arg(QLatin1String(p), f)).value(0, 0);
                if (!key.isEmpty() && !samples.contains(key))
                    samples << key;
            }
        // Unlike the monthly conditions, each TPP-13 condition must match some row, or the test
        // fails naming it.
        for (const char *f : {"masa_kerja_bulan < 12", "dikecualikan = 1", "tambahan_jumlah > 0"}) {
            const QString key = db->sql(QStringLiteral("SELECT MIN(CONCAT(id_pengajuan, ':', nip)) FROM tpp_hasil_1314 WHERE %1")
                                            .arg(QLatin1String(f))).value(0, 0);
            QVERIFY2(!key.isEmpty(), f);
            // The "13:" prefix gives these keys three parts after splitting, which is how the loop
            // below tells TPP-13 apart. For example, "13:913:<nip>" has three parts while
            // "902:<nip>" has two.
            samples << QStringLiteral("13:") + key;
        }
        QVERIFY(samples.size() > 40);
        int compared = 0;
        for (const QString &sample : samples) {
            const QStringList k = sample.split(QLatin1Char(':'));
            // The split depends on neither id nor nip containing a colon.
            const bool regular = k.size() == 2;
            const QString id = k.at(k.size() - 2), nip = k.last();
            const ResultSet steps = db->admin().run(QStringLiteral("CALL tpp_rincian_perhitungan('%1', '%2')").arg(id, nip).toUtf8());
            QVERIFY2(steps.recordCount() > 5, qPrintable(sample));
            QStringList fields;
            double layers = 0;
            // Steps naming a field are collected for comparison. Unnamed steps numbered 610 to 619
            // are summed as tax layers, because integer division makes 611 / 10 == 61.
            for (int r = 0; r < steps.recordCount(); ++r) {
                if (!steps.value(r, QStringLiteral("kolom")).isEmpty())
                    fields << steps.value(r, QStringLiteral("kolom"));
                else if (steps.value(r, QStringLiteral("no")).toInt() / 10 == 61)
                    layers += steps.value(r, QStringLiteral("nilai")).toDouble();
            }
            // A single query reads every named field from the table matching the sample's kind.
            const ResultSet stored = db->sql(QStringLiteral("SELECT %1 FROM %2 WHERE id_pengajuan = %3 AND nip = '%4'")
                                                 .arg(fields.join(QStringLiteral(", ")),
                                                      regular ? QStringLiteral("tpp_hasil_reguler") : QStringLiteral("tpp_hasil_1314"), id, nip));
            for (int r = 0; r < steps.recordCount(); ++r) {
                const QString field = steps.value(r, QStringLiteral("kolom"));
                if (field.isEmpty())
                    continue;
                // Both values are compared in whole cents after rounding, so float representation
                // cannot cause a false mismatch. For example, 706 400 becomes 70 640 000.
                const qint64 shown = std::llround(steps.value(r, QStringLiteral("nilai")).toDouble() * 100);
                const qint64 kept = std::llround(stored.value(0, field).toDouble() * 100);
                QVERIFY2(shown == kept, qPrintable(QStringLiteral("%1 step %2 %3: %4, stored %5").arg(sample, steps.value(r, QStringLiteral("no")),
                                                                                                     field, steps.value(r, QStringLiteral("nilai")),
                                                                                                     stored.value(0, field))));
                ++compared;
            }
            // Only end-of-period monthly rows have layers. Their floored sum must equal the year's
            // tax, for example a single 5 % layer of 706 400.
            if (regular && db->sql(QStringLiteral("SELECT akhir_periode FROM tpp_hasil_reguler WHERE id_pengajuan = %1 AND nip = '%2'")
                                       .arg(id, nip)).value(0, 0) == QLatin1String("1"))
                QCOMPARE(static_cast<qint64>(std::floor(layers)),
                         db->sql(QStringLiteral("SELECT pph21_setahun FROM tpp_hasil_reguler WHERE id_pengajuan = %1 AND nip = '%2'")
                                     .arg(id, nip)).value(0, 0).toLongLong());
        }
        // Guards against the loop comparing almost nothing, for instance if the steps named no
        // fields.
        QVERIFY(compared > 1000);
    }

    // Later months read the earlier months' figures as they were stored.
    void historyIsReadBack()
    {
        // March stores February's figures in its slot-2 columns, and these must match what
        // February itself stored for the same NIP.
        QCOMPARE(count(QStringLiteral(
                     "SELECT COUNT(*) FROM tpp_hasil_reguler m JOIN tpp_hasil_reguler f ON f.nip = m.nip AND f.periode = '202502'"
                     " WHERE m.periode = '202503' AND (m.gaji_bruto_tpp2 <> f.gaji_bruto_tpp OR m.ter_nominal2 <> f.ter_nominal"
                     " OR m.zakat2 <> f.zakat OR m.iuran_pensiun2 <> f.iuran_pensiun OR m.gaji_pajak2 <> f.gaji_pajak)")), 0);
        // Slot 1 must be filled for most of March's employees, showing that January was read back
        // too.
        QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM tpp_hasil_reguler WHERE periode = '202503' AND gaji_bruto_tpp1 > 0")) > 1000);
    }

    // The returned rows of every March submission: 252 fields, grouped by kind
    // (PNS first), per-submission values equal on every row, sm_ totals equal
    // to the row sums of each kind.
    void returnedRowsAndTotals()
    {
        const ResultSet ids = db->sql(QStringLiteral("SELECT id FROM pengajuan WHERE periode = '202503' ORDER BY id"));
        QVERIFY(ids.recordCount() > 10);
        // "total" is summed from tpp_dp_jumlah; the other components come from the tpp_dp_ columns
        // of the same name.
        const QStringList comps = {"bk", "pk", "kk", "kp", "total"};
        for (int i = 0; i < ids.recordCount(); ++i) {
            // Calls the listing for one submission at a time, as the administrator.
            const ResultSet rs = db->admin().run(QStringLiteral("CALL tpp_hasil_reguler_tampil('%1')").arg(ids.value(i, 0)).toUtf8());
            QCOMPARE(rs.columns().size(), 252);
            // Keys have the form component_kind, for example "bk_pns", matching the suffixes of
            // the sm_ totals.
            QHash<QString, qint64> sum;
            qint64 bpjsPns = 0, bpjsPppk = 0;
            bool seenPppk = false;
            for (int r = 0; r < rs.recordCount(); ++r) {
                const QString kind = rs.value(r, QStringLiteral("jenis_asn"));
                if (kind == QLatin1String("PPPK"))
                    seenPppk = true;
                // Once a PPPK row appears, a PNS row may not follow it. Together with the kinds
                // rule, this means PNS rows come first.
                QVERIFY2(!(seenPppk && kind == QLatin1String("PNS")), "a PNS row after a PPPK row");
                const QString k = kind.toLower();
                for (const QString &c : comps)
                    sum[c + QLatin1Char('_') + k] += rs.value(r, c == QLatin1String("total") ? QStringLiteral("tpp_dp_jumlah") : QStringLiteral("tpp_dp_") + c).toLongLong();
                (kind == QLatin1String("PNS") ? bpjsPns : bpjsPppk) += rs.value(r, QStringLiteral("bpjs_tpp_ppu_all")).toLongLong();
                // These header values must be identical on every row of the submission, so they
                // are compared with the first row's values.
                for (const char *same : {"nama_opd", "periode", "nip_admin", "tanggal_proses_formatted", "pa_nip", "bd_nama", "sm_total_asn"})
                    QCOMPARE(rs.value(r, QString::fromLatin1(same)), rs.value(0, QString::fromLatin1(same)));
            }
            // The totals are read from the first row only, because the loop above has already
            // checked that per-submission values are equal across rows.
            for (const QString &c : comps) {
                QCOMPARE(rs.value(0, QStringLiteral("sm_%1_pns").arg(c)).toLongLong(), sum.value(c + QStringLiteral("_pns")));
                QCOMPARE(rs.value(0, QStringLiteral("sm_%1_pppk").arg(c)).toLongLong(), sum.value(c + QStringLiteral("_pppk")));
                QCOMPARE(rs.value(0, QStringLiteral("sm_%1_asn").arg(c)).toLongLong(),
                         sum.value(c + QStringLiteral("_pns")) + sum.value(c + QStringLiteral("_pppk")));
            }
            QCOMPARE(rs.value(0, QStringLiteral("sm_bpjs_pns")).toLongLong(), bpjsPns);
            QCOMPARE(rs.value(0, QStringLiteral("sm_bpjs_asn")).toLongLong(), bpjsPns + bpjsPppk);
            QVERIFY(!rs.value(0, QStringLiteral("pa_nama")).isEmpty());
        }
    }

    // Processing again with the same inputs gives the same figures.
    void reprocessingGivesIdenticalFigures()
    {
        const QString admin = db->nipOfLevel(QStringLiteral("administrator"));
        // The snapshots are taken before reprocessing: January and March of the monthly results,
        // and all of TPP-13.
        db->sql(QStringLiteral("CREATE TABLE snap_reguler AS SELECT * FROM tpp_hasil_reguler WHERE periode IN ('202501', '202503');"
                               "CREATE TABLE snap_1314 AS SELECT * FROM tpp_hasil_1314"));
        // Each submission of those periods is processed again in id order. Period 202513 goes to
        // the TPP-13 procedure and the rest to the monthly one.
        const ResultSet ids = db->sql(QStringLiteral("SELECT id, periode FROM pengajuan WHERE periode IN ('202501', '202503', '202513') ORDER BY id"));
        for (int i = 0; i < ids.recordCount(); ++i)
            db->sql(QStringLiteral("CALL %1('%2', '%3')")
                        .arg(ids.value(i, 1) == QLatin1String("202513") ? QStringLiteral("tpp_proses_1314") : QStringLiteral("tpp_proses_reguler"),
                             ids.value(i, 0), admin));
        for (const auto &[snap, table] : {std::pair{"snap_reguler", "tpp_hasil_reguler"}, std::pair{"snap_1314", "tpp_hasil_1314"}}) {
            // Builds the column list in table order but leaves out tanggal_proses, since the
            // processing time differs on every run.
            const QString cols = db->sql(QStringLiteral("SELECT GROUP_CONCAT(column_name ORDER BY ordinal_position) FROM information_schema.columns"
                                                        " WHERE table_schema = DATABASE() AND table_name = '%1' AND column_name <> 'tanggal_proses'")
                                             .arg(QLatin1String(snap))).value(0, 0);
            const int before = count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(snap)));
            // UNION drops duplicate rows. If any reprocessed row differs from its snapshot in even
            // one listed column, the count rises above the snapshot's. For example, 3 snapshot
            // rows with one figure changed give 4.
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT %1 FROM %2 UNION SELECT %1 FROM %3 WHERE periode IN"
                                          " (SELECT DISTINCT periode FROM %2)) x").arg(cols, QLatin1String(snap), QLatin1String(table))), before);
        }
    }
};

// Generates the main function, which runs every private slot of the class in declaration order.
QTEST_MAIN(TestDemoInvariants)
#include "test_demo_invariants.moc"
