// Worked examples of the rules of the tax year's end and of the service fee,
// each figure computed by hand in the comments from the fixture
// (computation/ComputationFixture.h) and docs/computation.md:
//   - the deductible pension is pension and THT together (the IWP), and a
//     month that was never processed counts the payroll's zakat;
//   - the employer's BPJS share on a PNS service fee is income under TER and
//     its tax is withheld from the fee (a city-policy switch keeps the fee out
//     of the BPJS wage);
//   - nothing negative is paid: the tax a month without TPP cannot bear stays
//     as "kurang potong", and a service fee bears its share of the tax only
//     up to what it holds (the rest stays with the TPP, then as kurang
//     potong); a refund of the last month is paid with the TPP, never through
//     the fee;
//   - the last month of the tax period reaches every employee who received
//     TPP during the year, recipient or not, tax withheld on it or not.
#include "computation/ComputationFixture.h"

#include <QtTest>

namespace {
QString f(const ResultSet &rs, int row, const char *field) { return rs.value(row, QString::fromLatin1(field)); }
QString month(int m) { return QStringLiteral("2025%1").arg(m, 2, 10, QLatin1Char('0')); }
}

class TestYearEnd : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<ComputationFixture> fx;

    using E = ComputationFixture::Employee;
    E emp(int n, const QString &name) { E e; e.n = n; e.name = name; return e; }
    QString nip(int n) const { return ComputationFixture::nip(n); }

    // A salary row of month m without anything else (a month nobody processed).
    void salary(int n, int m, qint64 gapok, const QString &extraCols = {}, const QString &extraVals = {})
    {
        db->sql(QStringLiteral("INSERT INTO tpp_gaji (tglgaji, nip, kdpangkat, gapok, kotor%1) VALUES ('2025-%2-01', '%3', '3A', %4, %4%5)")
                    .arg(extraCols.isEmpty() ? QString() : QStringLiteral(", ") + extraCols)
                    .arg(m, 2, 10, QLatin1Char('0')).arg(nip(n)).arg(gapok)
                    .arg(extraVals.isEmpty() ? QString() : QStringLiteral(", ") + extraVals));
    }
    // The stored tax history of months from..to as a processing leaves it.
    void history(int n, int from, int to, qint64 gajiBruto, qint64 brutoTpp, qint64 pensiun, qint64 ter, qint64 gajiPajak)
    {
        for (int m = from; m <= to; ++m)
            db->sql(QStringLiteral("INSERT INTO tpp_riwayat_pajak (nip, periode, tahun, bulan, id_pengajuan, gaji_bruto, gaji_bruto_tpp,"
                                   " biaya_jabatan, iuran_pensiun, zakat, netto_gajitpp, ter_nominal, gaji_pajak, akhir_periode,"
                                   " tanggal_proses) VALUES ('%1', '%2', 2025, %3, 0, %4, %5, 500000, %6, 0, %5 - 500000 - %6, %7, %8, 0,"
                                   " NOW())").arg(nip(n), month(m)).arg(m).arg(gajiBruto).arg(brutoTpp).arg(pensiun).arg(ter).arg(gajiPajak));
    }
    ResultSet process(int id)
    {
        QString err;
        const ResultSet rs = fx->process(QStringLiteral("tpp_process_reguler_ter"), id, &err);
        [&] { QVERIFY2(err.isEmpty(), qPrintable(err)); }();
        return rs;
    }

private slots:
    void initTestCase()
    {
        db = std::make_unique<TestDatabase>(QStringLiteral("year_end"));
        fx = std::make_unique<ComputationFixture>(*db);
        fx->createCity();
        for (int m = 1; m <= 12; ++m)
            fx->addPeriod(month(m));
    }

    // Employee 80, TK/0, salary 6 000 000 (basic, no family), IWP in the
    // payroll 480 000 (pension 4.75 % + THT 3.25 % = 8 %), no iuran_pensiun
    // column, zakat 100 000 deducted by the payroll every month. January to
    // November were never processed (salary rows only); December with TPP
    // 4 000 000.
    //   a salary month: bruto 6 000 000 + employer BPJS 4 % 240 000 = 6 240 000,
    //     TER A 0.75 % = 46 800; biaya jabatan 312 000; pension 480 000; zakat 100 000
    //     (the payroll's, no monthly input); netto 5 348 000
    //   December: BPJS wage 10 000 000: own 40 000, employer 160 000;
    //     bruto with TPP 6 240 000 + 4 000 000 + 160 000 = 10 400 000
    //   year: bruto 11 x 6 240 000 + 10 400 000 = 79 040 000; biaya jabatan 5 % = 3 952 000;
    //     pension 12 x 480 000 = 5 760 000; zakat 12 x 100 000 = 1 200 000;
    //     netto 68 128 000; PTKP 54 000 000; PKP 14 128 000; tax 5 % = 706 400;
    //     TER withheld 11 x 46 800 = 514 800 -> December 191 600
    //   salary alone: bruto 74 880 000 - 3 744 000 - 5 760 000 - 1 200 000 = 64 176 000;
    //     PKP 10 176 000, tax 508 800; withheld 514 800 -> -6 000
    //   tax on the TPP 191 600 + 6 000 = 197 600; paid 4 000 000 - 197 600 - 40 000 = 3 762 400
    // (With the pension alone, 4.75 %, and no zakat in the months never processed
    // the year's netto would be 71 568 000 and the tax 878 400.)
    void pensionAndZakatInTheAnnualRecompute()
    {
        E e = emp(80, QStringLiteral("Pegawai 80 Akhir Tahun")); e.gapok = 6000000; e.k = 0;
        for (int m = 1; m <= 11; ++m)
            salary(80, m, 6000000, QStringLiteral("piwp, zakat"), QStringLiteral("480000, 100000"));
        fx->addEmployee(e, month(12));
        db->sql(QStringLiteral("UPDATE tpp_gaji SET piwp = 480000, zakat = 100000 WHERE nip = '%1' AND periode = '202512'").arg(nip(80)));
        fx->addSubmission(812, month(12), {80});
        const ResultSet rs = process(812);
        const int r = ComputationFixture::rowOf(rs, 80);
        QVERIFY(r >= 0);
        const QString bad = ComputationFixture::mismatches(rs, r, {
            {"gaji_bruto_tpp1", "6240000"}, {"iuran_pensiun1", "480000"}, {"zakat1", "100000"}, {"netto_gajitpp1", "5348000"},
            {"ter_nominal1", "46800"}, {"gaji_pajak11", "46800"}, {"iuran_pensiun", "480000"}, {"zakat", "100000"},
            {"gaji_bruto_tpp", "10400000"}, {"bruto_setahun", "79040000"}, {"biaya_jabatan_setahun", "3952000"},
            {"iuran_pensiun_setahun", "5760000"}, {"zakat_setahun", "1200000"}, {"netto_setahun", "68128000"},
            {"ptkp", "54000000"}, {"pkp", "14128000"}, {"pph21_setahun", "706400"}, {"ter_setahun", "514800"},
            {"pph21_sebulan", "191600"}, {"pph21_setahunx", "508800"}, {"gaji_pajak_setahun", "514800"},
            {"pph21_sebulanx", "-6000"}, {"pph21_tpp", "197600"}, {"tpp_diterima", "3762400"}, {"pph21_kurang_potong", "0"}});
        QVERIFY2(bad.isEmpty(), qPrintable(bad));
    }

    // PNS III/a, K/0, salary 4 000 000 (BPJS 4 % 160 000, bruto 4 160 000, TER 0):
    //   81 with TPP 4 000 000 and a service fee of 1 000 000:
    //     fee in the BPJS wage: 9 000 000 -> own 50 000 (fee r(50 000 x 1/5) = 10 000, TPP 40 000),
    //       employer 200 000 (fee 40 000, TPP 160 000); bruto 4 160 000 + 4 000 000 + 200 000
    //       = 8 360 000, TER A 1.5 % = 125 400; the fee's premium bears r(125 400 x 40 000 / 4 200 000)
    //       = 1 194, withheld from the fee with the final 5 % = 50 000: 51 194; fee paid
    //       1 000 000 - 51 194 - 10 000 = 938 806; TPP tax 124 206, TPP paid 3 835 794
    //     policy off: wage 8 000 000 -> own 40 000, employer 160 000, all on the TPP; bruto
    //       8 320 000, TER 124 800; fee paid 1 000 000 - 50 000 = 950 000; TPP paid 3 835 200
    //   82 excluded (no TPP), salary 5 200 000 (BPJS 208 000, bruto 5 408 000, TER A 0.25 % = 13 520),
    //     fee 1 000 000: wage 6 200 000 -> own 10 000 and employer 40 000 both on the fee; bruto
    //     5 448 000, TER 0.25 % = 13 620: the premium's 100 is withheld from the fee (50 100),
    //     nothing from the TPP, so no kurang potong; fee paid 1 000 000 - 50 100 - 10 000 = 939 900
    //     policy off: bruto 5 408 000, nothing on the TPP or fee but the final tax: 950 000
    void employerShareOnPnsServiceFee_data()
    {
        QTest::addColumn<int>("policy");
        QTest::addColumn<int>("n");
        QTest::addColumn<QStringList>("fields");   // field=value
        QTest::newRow("81, fee in the BPJS wage") << 1 << 81 << QStringList{
            "bpjs_bruto_tpp=9000000", "bpjs_tpp_ppu=40000", "bpjs_tpp_ppu_japel=10000", "bpjs_tpp_apbd=160000",
            "bpjs_tpp_apbd_japel=40000", "gaji_bruto_tpp=8360000", "ter_persen=1.50", "ter_nominal=125400", "pph21_tpp=124206",
            "pph_final_japel=51194", "pajak_keterangan=5 % + TER", "japel_diterima=938806", "tpp_diterima=3835794"};
        QTest::newRow("81, fee outside the BPJS wage") << 0 << 81 << QStringList{
            "bpjs_bruto_tpp=8000000", "bpjs_tpp_ppu=40000", "bpjs_tpp_ppu_japel=0", "bpjs_tpp_apbd=160000",
            "bpjs_tpp_apbd_japel=0", "gaji_bruto_tpp=8320000", "ter_nominal=124800", "pph21_tpp=124800",
            "pph_final_japel=50000", "pajak_keterangan=5 %", "japel_diterima=950000", "tpp_diterima=3835200"};
        QTest::newRow("82 excluded, fee in the BPJS wage") << 1 << 82 << QStringList{
            "tpp_dp_jumlah=0", "bpjs_tpp_ppu_japel=10000", "bpjs_tpp_apbd_japel=40000", "gaji_bruto_tpp=5448000",
            "ter_nominal=13620", "pph21_tpp=0", "pph_final_japel=50100", "japel_diterima=939900", "tpp_diterima=0",
            "pph21_kurang_potong=0"};
        QTest::newRow("82 excluded, fee outside the BPJS wage") << 0 << 82 << QStringList{
            "bpjs_tpp_ppu_japel=0", "gaji_bruto_tpp=5408000", "pph21_tpp=0", "pph_final_japel=50000", "japel_diterima=950000"};
    }
    void employerShareOnPnsServiceFee()
    {
        QFETCH(int, policy);
        QFETCH(int, n);
        QFETCH(QStringList, fields);
        static bool prepared = false;
        if (!prepared) {
            fx->addEmployee(emp(81, QStringLiteral("Pegawai 81 Japel")), month(2));
            E x = emp(82, QStringLiteral("Pegawai 82 Japel Dikecualikan")); x.gapok = 5200000;
            fx->addEmployee(x, month(2));
            for (int e : {81, 82})
                fx->subdetail(month(2), e, QStringLiteral("jasa_medis"), QStringLiteral("1000000"));
            fx->list(QStringLiteral("tpp_pengecualian_periodik"), month(2), 82, QStringLiteral("alasan"), QStringLiteral("'tugas belajar'"));
            fx->addSubmission(821, month(2), {81, 82});
            prepared = true;
        }
        db->sql(QStringLiteral("UPDATE tpp_kebijakan SET nilai = %1 WHERE kunci = 'japel_upah_bpjs'").arg(policy));
        const ResultSet rs = process(821);
        db->sql(QStringLiteral("UPDATE tpp_kebijakan SET nilai = 1 WHERE kunci = 'japel_upah_bpjs'"));
        const int r = ComputationFixture::rowOf(rs, n);
        QVERIFY(r >= 0);
        for (const QString &fv : fields) {
            const QString field = fv.section(QLatin1Char('='), 0, 0);
            QCOMPARE(rs.value(r, field), fv.section(QLatin1Char('='), 1));
        }
    }

    // Employee 83, K/3 (TER C, PTKP 72 000 000), salary 6 000 000 (bruto 6 240 000,
    // pension 480 000), paid TPP January to November (stored history: bruto
    // 12 000 000 a month, TER C 2 % = 240 000, nothing on the salary alone), on
    // long leave in December (TPP 0 %):
    //   year: bruto 11 x 12 000 000 + 6 240 000 = 138 240 000; biaya jabatan 6 000 000;
    //     pension 5 760 000; netto 126 480 000; PKP 54 480 000; tax 5 % = 2 724 000;
    //     TER withheld 2 640 000 -> December 84 000, all of it on the TPP (the salary
    //     alone: netto 65 376 000 below the PTKP)
    //   TPP 0: 0 - 84 000 would be paid; 0 is paid and 84 000 stays as kurang potong
    void noNegativePayment()
    {
        E e = emp(83, QStringLiteral("Pegawai 83 Cuti Besar")); e.gapok = 6000000; e.t = 3;
        history(83, 1, 11, 6240000, 12000000, 480000, 240000, 0);
        fx->addEmployee(e, month(12));
        fx->list(QStringLiteral("tpp_cuti"), month(12), 83, QStringLiteral("jenis_cuti"), QStringLiteral("'besar'"));
        fx->addSubmission(831, month(12), {83}, 2);   // December's of unit 1 is taken
        const ResultSet rs = process(831);
        const int r = ComputationFixture::rowOf(rs, 83);
        QVERIFY(r >= 0);
        const QString bad = ComputationFixture::mismatches(rs, r, {
            {"tpp_dp_jumlah", "0"}, {"ter_level", "C"}, {"bruto_setahun", "138240000"}, {"biaya_jabatan_setahun", "6000000"},
            {"netto_setahun", "126480000"}, {"ptkp", "72000000"}, {"pkp", "54480000"}, {"pph21_setahun", "2724000"},
            {"ter_setahun", "2640000"}, {"pph21_sebulan", "84000"}, {"pph21_sebulanx", "0"}, {"pph21_tpp", "84000"},
            {"pph21_lebih_bayar", "0"}, {"pph21_kurang_potong", "84000"}, {"tpp_diterima", "0"}, {"tpp_diterima_bk", "0"},
            {"keterangan_bayar", "a.n. Pegawai 83 Cuti Besar (kurang potong PPh 21: 84.000)"}});
        QVERIFY2(bad.isEmpty(), qPrintable(bad));
        // the finance office's list of the period and the gross export carry it
        const ResultSet list = db->admin().run("CALL tpp_kurang_potong_tampil('202512')");
        QCOMPARE(list.recordCount(), 1);
        QCOMPARE(list.value(0, QStringLiteral("nip")), nip(83));
        QCOMPARE(list.value(0, QStringLiteral("pph21_kurang_potong")), QStringLiteral("84000"));
        QCOMPARE(list.value(0, QStringLiteral("tpp_diterima")), QStringLiteral("0"));
        const ResultSet gross = db->admin().run("CALL export_tpp_bruto('202512', 'PNS')");
        for (int i = 0; i < gross.recordCount(); ++i)
            if (gross.value(i, QStringLiteral("nip")) == nip(83))
                QCOMPARE(gross.value(i, QStringLiteral("pph21_kurang_potong")), QStringLiteral("84000"));
        QVERIFY_THROWS_EXCEPTION(DbError, db->admin().run("CALL tpp_kurang_potong_tampil('202513')"));
    }

    // PPPK 71, TK/0 (TER A), May, on long leave (TPP 0 %), salary 10 620 000
    // (no pension for PPPK), service fee 50 000:
    //   BPJS 4 % on the salary 424 800: bruto 11 044 800, TER A 3 % = 331 344
    //   wage with the fee 10 670 000: own 106 700 - 106 200 = 500, employer
    //     426 800 - 424 800 = 2 000, both on the fee (no TPP)
    //   bruto with fee 11 044 800 + 2 000 + 50 000 = 11 096 800, TER A 3.5 % = 388 388
    //   tax on TPP and fee 388 388 - 331 344 = 57 044, all of it the fee's share;
    //     the fee holds 50 000 - 500 = 49 500: it bears 49 500 and is paid 0
    //     (before: 57 044, paid -7 544); the rest, 7 544, stays with the TPP,
    //     which is 0: kurang potong 7 544, TPP paid 0
    void serviceFeeBearsNoMoreThanItHolds()
    {
        E e = emp(71, QStringLiteral("Pegawai 71 PPPK Cuti Besar")); e.jenis = QStringLiteral("PPPK"); e.golru = QStringLiteral("9");
        e.gapok = 10620000; e.k = 0;
        fx->addEmployee(e, month(5));
        fx->list(QStringLiteral("tpp_cuti"), month(5), 71, QStringLiteral("jenis_cuti"), QStringLiteral("'besar'"));
        fx->subdetail(month(5), 71, QStringLiteral("jasa_medis"), QStringLiteral("50000"));
        fx->addSubmission(751, month(5), {71});
        const ResultSet rs = process(751);
        const int r = ComputationFixture::rowOf(rs, 71);
        QVERIFY(r >= 0);
        const QString bad = ComputationFixture::mismatches(rs, r, {
            {"tpp_dp_jumlah", "0"}, {"gaji_bruto", "11044800"}, {"gaji_bruto_tpp", "11096800"}, {"ter_nominal", "388388"},
            {"bpjs_tpp_ppu_japel", "500"}, {"bpjs_tpp_apbd_japel", "2000"}, {"pph_final_japel", "49500"},
            {"japel_diterima", "0"}, {"pph21_tpp", "7544"}, {"pph21_kurang_potong", "7544"}, {"tpp_diterima", "0"},
            {"tpp_diterima_bk", "0"}, {"keterangan_bayar", "a.n. Pegawai 71 PPPK Cuti Besar (kurang potong PPh 21: 7.544)"}});
        QVERIFY2(bad.isEmpty(), qPrintable(bad));
        // the finance office's list and the gross export carry the kurang potong
        const ResultSet list = db->admin().run("CALL tpp_kurang_potong_tampil('202505')");
        QCOMPARE(list.recordCount(), 1);
        QCOMPARE(list.value(0, QStringLiteral("pph21_kurang_potong")), QStringLiteral("7544"));
        const ResultSet gross = db->admin().run("CALL export_tpp_bruto('202505', 'PPPK')");
        QCOMPARE(gross.recordCount(), 1);
        QCOMPARE(gross.value(0, QStringLiteral("pph21_kurang_potong")), QStringLiteral("7544"));
        QCOMPARE(gross.value(0, QStringLiteral("japel_diterima")), QStringLiteral("0"));
    }

    // PPPK 72, K/0 (TER A, PTKP 58 500 000), salary 4 000 000 (bruto 4 160 000,
    // TER 0, no pension): TPP January to June (stored history: bruto 8 320 000,
    // TER 1.5 % = 124 800), July to November never processed (salary alone),
    // December on long leave with a service fee of 100 000:
    //   December: wage 4 100 000: own 1 000, employer 4 000, both on the fee;
    //     bruto 4 160 000 + 4 000 + 100 000 = 4 264 000
    //   year: bruto 6 x 8 320 000 + 5 x 4 160 000 + 4 264 000 = 74 984 000;
    //     biaya jabatan 5 % = 3 749 200; netto 71 234 800; PKP 12 734 000; tax 636 700;
    //     TER withheld 6 x 124 800 = 748 800 -> -112 100 (salary alone: nothing)
    //   the refund is paid with the TPP (0 + 112 100), not through the fee:
    //     fee paid 100 000 - 1 000 = 99 000 (before: TPP 0, fee 211 100)
    void lastMonthRefundIsPaidWithTheTpp()
    {
        E e = emp(72, QStringLiteral("Pegawai 72 PPPK Desember")); e.jenis = QStringLiteral("PPPK"); e.golru = QStringLiteral("9");
        history(72, 1, 6, 4160000, 8320000, 0, 124800, 0);
        for (int m = 7; m <= 11; ++m)
            salary(72, m, 4000000);
        fx->addEmployee(e, month(12));
        fx->list(QStringLiteral("tpp_cuti"), month(12), 72, QStringLiteral("jenis_cuti"), QStringLiteral("'besar'"));
        fx->subdetail(month(12), 72, QStringLiteral("jasa_medis"), QStringLiteral("100000"));
        fx->addSubmission(772, month(12), {72}, 3);   // December's of units 1 and 2 are taken
        const ResultSet rs = process(772);
        const int r = ComputationFixture::rowOf(rs, 72);
        QVERIFY(r >= 0);
        const QString bad = ComputationFixture::mismatches(rs, r, {
            {"gaji_bruto_tpp", "4264000"}, {"bruto_setahun", "74984000"}, {"biaya_jabatan_setahun", "3749200"},
            {"netto_setahun", "71234800"}, {"pkp", "12734000"}, {"pph21_setahun", "636700"}, {"ter_setahun", "748800"},
            {"pph21_sebulan", "-112100"}, {"pph21_sebulanx", "0"}, {"pph_final_japel", "0"}, {"pph21_tpp", "-112100"},
            {"pph21_lebih_bayar", "112100"}, {"tpp_diterima", "112100"}, {"tpp_diterima_bk", "112100"},
            {"bpjs_tpp_ppu_japel", "1000"}, {"japel_diterima", "99000"}, {"pph21_kurang_potong", "0"}});
        QVERIFY2(bad.isEmpty(), qPrintable(bad));
    }

    // Generation of the last month of the tax period. Unit 1: 85 an active
    // recipient; 84 switched off (recipient row inactive) after TPP tax was
    // withheld January to August, still paid; 86 paid but never had TPP tax;
    // 87 had TPP tax but is no longer paid. Unit 2, which has no active
    // recipient at all: 88 had TPP tax, no recipient row, still paid.
    // December holds 85 and, for the recompute only, 84 and 88 (unit 2 gets
    // a submission of its own); 89 leaves in October (TER input "1"): October
    // holds it. 90, a PPPK of unit 1, received TPP January to November below
    // the TER threshold (no tax withheld on it) and is switched off in
    // December, still paid: December holds it for the recompute too.
    // 84 (K/0, salary 4 000 000: bruto 4 160 000, TER 0, pension 320 000):
    //   history January-August: bruto with TPP 8 320 000, TER A 1.5 % = 124 800;
    //   September-November never processed (salary alone 4 160 000, TER 0);
    //   year: bruto 8 x 8 320 000 + 4 x 4 160 000 = 83 200 000; biaya jabatan 5 % = 4 160 000;
    //   pension 3 840 000; netto 75 200 000; PTKP 58 500 000; PKP 16 700 000; tax 835 000;
    //   withheld 8 x 124 800 = 998 400 -> -163 400: refunded with no TPP, paid 163 400.
    // 90 (PPPK, TK/0, salary 3 000 000: bruto 3 120 000, no pension): history
    //   January-November TPP 2 000 000 (bruto 3 120 000 + 2 000 000 + 80 000 =
    //   5 200 000, TER A 0 %); December salary alone;
    //   year: bruto 11 x 5 200 000 + 3 120 000 = 60 320 000; biaya jabatan 3 016 000;
    //   netto 57 304 000; PTKP 54 000 000; PKP 3 304 000; tax 5 % = 165 200, none
    //   withheld: owed on the TPP (the salary alone stays below the PTKP); no TPP
    //   to take it from: kurang potong 165 200.
    void yearEndRecomputeForEveryoneWithTpp()
    {
        const QString dec = month(12);
        fx->addEmployee(emp(85, QStringLiteral("Pegawai 85 Aktif")), dec);
        fx->addEmployee(emp(85, QStringLiteral("Pegawai 85 Aktif")), month(10));
        for (int n : {84, 86, 87, 88, 89}) {
            db->sql(QStringLiteral("INSERT INTO asn (nip, nama, jenis_asn, induk_id) VALUES ('%1', 'Pegawai %2', 'PNS', %3);"
                                   "INSERT INTO tpp_ptkp (tahun, nip, k, t) VALUES ('2025', '%1', 1, 0)")
                        .arg(nip(n)).arg(n).arg(n == 88 ? 2 : 1));
            history(n, 1, 8, 4160000, n == 86 ? 4160000 : 8320000, 320000, n == 86 ? 0 : 124800, 0);
        }
        db->sql(QStringLiteral("INSERT INTO asn (nip, nama, jenis_asn, induk_id) VALUES ('%1', 'Pegawai 90 PPPK', 'PPPK', 1);"
                               "INSERT INTO tpp_ptkp (tahun, nip, k, t) VALUES ('2025', '%1', 0, 0)").arg(nip(90)));
        history(90, 1, 11, 3120000, 5200000, 0, 0, 0);
        salary(90, 12, 3000000);
        for (int m = 9; m <= 12; ++m)
            for (int n : {84, 86, 88})
                salary(n, m, 4000000);
        salary(87, 9, 4000000);
        salary(89, 10, 4000000);
        db->sql(QStringLiteral("INSERT INTO tpp_penerima (periode, nip, jenis_asn, induk_id, unit_id, jabatan_kode, jenis_jabatan_id,"
                               " nama_jabatan, kelas_jabatan, golru, aktif) VALUES ('%1', '%2', 'PNS', 1, 10, 'JP1', 'pelaksana',"
                               " 'Pengadministrasi Umum', 5, '3A', 0);"
                               "INSERT INTO tpp_ter (periode, nip, akhir_periode) VALUES ('202510', '%3', '1');"
                               "INSERT INTO tpp_penerima (periode, nip, jenis_asn, induk_id, unit_id, jabatan_kode, jenis_jabatan_id,"
                               " nama_jabatan, kelas_jabatan, golru, aktif) VALUES ('%1', '%4', 'PPPK', 1, 10, 'JP1', 'pelaksana',"
                               " 'Pengadministrasi Umum', 5, '9', 0)")
                    .arg(dec, nip(84), nip(89), nip(90)));

        // the hand-made December submissions of the tests above make way for the generation
        db->sql(QStringLiteral("DELETE FROM pengajuan WHERE periode = '%1'").arg(dec));
        for (const QString &p : {dec, month(10)})
            db->sql(QStringLiteral("CALL pengajuan_generateData('%1', '%2')").arg(p, ComputationFixture::admin()));
        const auto members = [&](const QString &p) {
            return db->sql(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(p.induk_id, ':', RIGHT(d.nip, 2)) ORDER BY p.induk_id, d.nip)"
                                          " FROM pengajuan_detail d JOIN pengajuan p ON p.id = d.pengajuan_id WHERE d.periode = '%1'")
                               .arg(p)).value(0, 0);
        };
        // (72, 80 and 83 of the tests above are active recipients of December)
        QCOMPARE(members(dec), QStringLiteral("1:72,1:80,1:83,1:84,1:85,1:90,2:88"));
        QCOMPARE(members(month(10)), QStringLiteral("1:85,1:89"));
        QCOMPARE(db->sql(QStringLiteral("SELECT keterangan FROM pengajuan_log WHERE periode = '%1'").arg(dec)).value(0, 0),
                 QStringLiteral("0 pengajuan lama diganti dengan 2 pengajuan baru (4 ASN, 3 ASN tanpa TPP untuk hitung ulang PPh 21 akhir periode)"));

        // 84 needs no TER row in December; the unit administrator's check agrees
        const int id = db->sql(QStringLiteral("SELECT pengajuan_id FROM pengajuan_detail WHERE periode = '%1' AND nip = '%2'")
                                   .arg(dec, nip(84))).value(0, 0).toInt();
        QCOMPARE(db->admin().run(QStringLiteral("CALL pengajuan_detail_cek_requirement('%1')").arg(id).toUtf8())
                     .field(QStringLiteral("jumlah_ter_kosong")), QStringLiteral("0"));
        const ResultSet rs = process(id);
        const int r = ComputationFixture::rowOf(rs, 84);
        QVERIFY(r >= 0);
        const QString bad = ComputationFixture::mismatches(rs, r, {
            {"tpp_dp_jumlah", "0"}, {"akhir_periode_formatted", "Ya (Desember)"}, {"bruto_setahun", "83200000"},
            {"biaya_jabatan_setahun", "4160000"}, {"iuran_pensiun_setahun", "3840000"}, {"netto_setahun", "75200000"},
            {"pkp", "16700000"}, {"pph21_setahun", "835000"}, {"ter_setahun", "998400"}, {"pph21_tpp", "-163400"},
            {"pph21_lebih_bayar", "163400"}, {"tpp_diterima", "163400"}, {"pph21_kurang_potong", "0"},
            {"keterangan_bayar", "a.n. Pegawai 84 (tanpa TPP: hitung ulang PPh 21 akhir periode)"}});
        QVERIFY2(bad.isEmpty(), qPrintable(bad));
        QCOMPARE(f(rs, ComputationFixture::rowOf(rs, 85), "keterangan_bayar"), QStringLiteral("a.n. Pegawai 85 Aktif"));
        const int r90 = ComputationFixture::rowOf(rs, 90);
        QVERIFY(r90 >= 0);
        const QString bad90 = ComputationFixture::mismatches(rs, r90, {
            {"jenis_asn", "PPPK"}, {"tpp_dp_jumlah", "0"}, {"bruto_setahun", "60320000"}, {"biaya_jabatan_setahun", "3016000"},
            {"netto_setahun", "57304000"}, {"ptkp", "54000000"}, {"pkp", "3304000"}, {"pph21_setahun", "165200"},
            {"ter_setahun", "0"}, {"pph21_setahunx", "0"}, {"pph21_tpp", "165200"}, {"pph21_kurang_potong", "165200"},
            {"tpp_diterima", "0"},
            {"keterangan_bayar", "a.n. Pegawai 90 PPPK (tanpa TPP: hitung ulang PPh 21 akhir periode) (kurang potong PPh 21: 165.200)"}});
        QVERIFY2(bad90.isEmpty(), qPrintable(bad90));
    }
};

QTEST_MAIN(TestYearEnd)
#include "test_year_end.moc"
