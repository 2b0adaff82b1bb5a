// Worked examples of the computation engine: each figure below is computed by
// hand in the comments from the fixture (computation/ComputationFixture.h) and
// the rules in docs/computation.md.
//
// Common figures of a standard employee (PNS, K/0, gapok 4 000 000, nothing
// else in the salary, executor of unit 10, TPP 2 000 000 / 1 500 000 /
// 500 000 / 0 = 4 000 000):
//   BPJS wage without TPP 4 000 000: employer 4 % = 160 000 (paskes), own 1 % = 40 000
//   pension + THT 8 % x 4 000 000 = 320 000
//   gaji_bruto = kotor + paskes = 4 160 000 (TER A of it: 0 %)
#include "computation/ComputationFixture.h"
#include "setup/SqlScript.h"

#include <QFile>
#include <QtTest>
#include <thread>

namespace {
// The February 2025 period of submissions 300 to 303 and of most fixture rows. It has the same
// form the loop in initTestCase produces (m = 2 gives "202502"), so both refer to one period row.
const QString P = QStringLiteral("202502");
// Reads one field of one result row by name. The name is a Latin-1 C string so that tables of
// expected values can stay plain char pointers. The value comes back as text, so every check
// compares the exact printed form ("97.75", "-465400"), not a number.
QString f(const ResultSet &rs, int row, const char *field) { return rs.value(row, QString::fromLatin1(field)); }
}

// QtTest runs initTestCase and then each private slot once, in declaration order, all against one
// shared database. badInput creates submission 600 in 202601, which emptyOrWrongSubmission,
// concurrentProcessingIsSerialised and requirementCheck then use. actingHealthCentreHead may find
// the 202513 parameters that tpp13 inserted. monitoringAndExport counts every February result
// stored by then, so moving a slot changes what the later ones see.
class TestProcessing : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<ComputationFixture> fx;
    // Result of processing submission 300 in initTestCase. Several slots read it, and later
    // reprocessings are compared with it row by row, so its row order (print order) matters.
    ResultSet month;   // submission 300 processed

    using E = ComputationFixture::Employee;
    // Sets only the number and the name; every other Employee member keeps its default value.
    E emp(int n, const QString &name) { E e; e.n = n; e.name = name; return e; }

    // Runs an upgrade script of the schema twice (the second finds nothing to do).
    void upgradeTwice(const QString &file)
    {
        // TPP_SERVER_DIR is a string macro joined to the literal at compile time. The upgrade
        // script is read from the server's schema directory, and the QVERIFY stops the slot if the
        // file cannot be opened.
        QFile script(QStringLiteral(TPP_SERVER_DIR "/schema/") + file);
        QVERIFY(script.open(QIODevice::ReadOnly));
        // splitSqlScript breaks the script into single statements, because run() is fed one
        // statement at a time here.
        const QList<SqlStatement> upgrade = splitSqlScript(QString::fromUtf8(script.readAll()));
        // Every statement runs a second time. The second pass must neither fail nor alter the keys
        // or rows that the callers compare afterwards, which shows the upgrade can be repeated on
        // an already upgraded database.
        for (int round = 0; round < 2; ++round)
            for (const SqlStatement &st : upgrade)
                db->admin().run(st.text.toUtf8());
    }

private slots:
    // Builds what most slots read: a database named "computation", the city data, the periods
    // 202501 to 202512 plus 202601 (used from badInput on), 41 employees in two February
    // submissions, and the processed result of submission 300 in month.
    void initTestCase()
    {
        db = std::make_unique<TestDatabase>(QStringLiteral("computation"));
        fx = std::make_unique<ComputationFixture>(*db);
        fx->createCity();
        for (int m = 1; m <= 12; ++m)
            fx->addPeriod(QStringLiteral("2025%1").arg(m, 2, 10, QLatin1Char('0')));
        fx->addPeriod(QStringLiteral("202601"));

        // Submission 300 (February 2025): one employee per status and deduction rule.
        const QList<QPair<int, QString>> people = {
            {1, "Dasar"}, {2, "CPNS Delapan Puluh"}, {3, "JF Belum Diangkat"}, {4, "Korwil"}, {5, "Kapus"},
            {6, "Plt Kelas Tinggi"}, {7, "Plt Jabatan Lebih Besar"}, {8, "Plt Jabatan Lebih Kecil"}, {9, "Dikecualikan"},
            {10, "Cuti Sakit"}, {11, "Cuti Melahirkan"}, {12, "Cuti Besar"}, {13, "Cuti CLTN"}, {14, "CPNS Sakit"},
            {15, "Nilai Lima"}, {16, "Nilai Tiga"}, {17, "Nilai Dua"}, {18, "Nilai Satu"}, {19, "Tanpa Nilai"},
            {20, "Tanpa Nilai Dikecualikan"}, {21, "Atasan"}, {22, "Terlambat"}, {23, "Pulang Cepat"}, {24, "Mangkir"},
            {25, "Hukdis Ringan"}, {26, "Hukdis Sedang"}, {27, "Hukdis Berat"}, {28, "Disiplin Habis"},
            {29, "Gaji Sembilan Juta"}, {30, "Gaji Di Atas Batas"}, {31, "Japel Dua"}, {32, "Japel Tiga"}, {33, "Japel Empat"},
            {34, "Batas A"}, {35, "Batas A Lewat"}, {36, "Batas B"}, {37, "Batas B Lewat"}, {38, "Batas C"}, {39, "Batas C Lewat"}};
        // Employee numbers of submission 300, in the order of people.
        QList<int> ids;
        for (const auto &[n, name] : people) {
            // Gives names such as "Pegawai 07 Plt Jabatan Lebih Besar". The zero-padded number
            // makes names with the same prefix sort in employee order.
            E e = emp(n, QStringLiteral("Pegawai %1 %2").arg(n, 2, 10, QLatin1Char('0')).arg(name));
            // Only employees 15 to 20 get an explicit score: 15 gets 5, 16 gets 3, 17 gets 2, 18
            // gets 1, and 19 and 20 get 0. All others keep the default.
            if (n >= 15 && n <= 20)
                e.score = n == 15 ? 5 : n == 16 ? 3 : n == 17 ? 2 : n == 18 ? 1 : 0;
            // 9 000 000 keeps the salary wage under the 12 000 000 BPJS cap, while salary plus TPP
            // (13 000 000) goes over it. This is bpjsCap's "crossed by the TPP" row.
            if (n == 29) e.gapok = 9000000;
            // 12 500 000 is above the BPJS cap on its own. So no BPJS falls on the TPP of employee
            // 30, nor on the service fee of 31 to 33.
            if (n == 30 || (n >= 31 && n <= 33)) e.gapok = 12500000;
            // Employees 31, 32 and 33 differ only in grade code. The grade picks the final-tax
            // rate on the service fee and on TPP-13: 2C 0 %, 3C 5 %, 4C 15 %.
            if (n == 31) e.golru = QStringLiteral("2C");
            if (n == 32) e.golru = QStringLiteral("3C");
            if (n == 33) e.golru = QStringLiteral("4C");
            // TER bracket edges: excluded employees (no TPP) whose salary bruto
            // kotor + 160 000 lands on an edge: A 5 400 000, B 6 200 000, C 6 600 000.
            if (n >= 34) {
                // Indexed by n − 34, so employee 34 gets 5 240 000 and employee 35 gets 5 240 001.
                // Adding 160 000 puts each pair on an edge and one past it: 5 240 000 + 160 000 =
                // 5 400 000.
                e.kotor = QList<qint64>{5240000, 5240001, 6040000, 6040001, 6440000, 6440001}[n - 34];
                // n < 36 gives 0 (employees 34 and 35), n < 38 gives 1 (36 and 37), otherwise 3
                // (38 and 39). These pairs are expected at TER levels A, B and C respectively.
                e.t = n < 36 ? 0 : n < 38 ? 1 : 3;
            }
            // Each employee is added for period P before any list or subdetail row below refers to
            // it.
            fx->addEmployee(e, P);
            ids << n;
        }
        // Employee 14 is on this 80 % list and also on sick leave below. The two factors multiply:
        // 80 % × 75 % = 60 %.
        fx->list(QStringLiteral("tpp_cpnspppk80"), P, 2);
        fx->list(QStringLiteral("tpp_cpnspppk80"), P, 14);
        fx->list(QStringLiteral("tpp_jf80"), P, 3);
        fx->list(QStringLiteral("tpp_korwil"), P, 4);
        // Extra column names and their values are passed as raw SQL fragments, so text values
        // carry their own single quotes, as in 'tugas belajar' below.
        fx->list(QStringLiteral("tpp_kapus"), P, 5, QStringLiteral("unit_id"), QStringLiteral("11"));
        // Employees 6, 7 and 8 share the acting list. The unit and the higher-class flag choose
        // between the three acting rules of statusAndDeductionRules_data.
        fx->list(QStringLiteral("tpp_plt"), P, 6, QStringLiteral("unit_id, kelas_lebih_tinggi"), QStringLiteral("12, 1"));
        fx->list(QStringLiteral("tpp_plt"), P, 7, QStringLiteral("unit_id, kelas_lebih_tinggi"), QStringLiteral("12, 0"));
        fx->list(QStringLiteral("tpp_plt"), P, 8, QStringLiteral("unit_id, kelas_lebih_tinggi"), QStringLiteral("13, 0"));
        // Employee 9 and the bracket-edge employees 34 to 39 are all excluded. Their TPP is 0, so
        // their TER figures rest on the salary alone.
        for (int n : {9, 34, 35, 36, 37, 38, 39})
            fx->list(QStringLiteral("tpp_pengecualian_periodik"), P, n, QStringLiteral("alasan"), QStringLiteral("'tugas belajar'"));
        const QStringList cuti = {"sakit", "melahirkan", "besar", "cltn"};
        // The index pairs employee and leave type: i = 0 gives employee 10 with 'sakit', i = 3
        // gives employee 13 with 'cltn'. Each type is wrapped in quotes to form an SQL literal.
        for (int i = 0; i < 4; ++i)
            fx->list(QStringLiteral("tpp_cuti"), P, 10 + i, QStringLiteral("jenis_cuti"), QLatin1Char('\'') + cuti[i] + QLatin1Char('\''));
        fx->list(QStringLiteral("tpp_cuti"), P, 14, QStringLiteral("jenis_cuti"), QStringLiteral("'sakit'"));
        // Employee 20 has no score but is exempt, so there is no productivity deduction. Employee
        // 21 is on the superior list, which costs 10 points.
        fx->list(QStringLiteral("tpp_kinerja_pengecualian"), P, 20);
        fx->list(QStringLiteral("tpp_kinerja_potongan_atasan"), P, 21);
        // Counts per column: employee 22 gets tl1 = 2 and tl3 = 1. monitoringAndExport later reads
        // these same figures back from monitoring_dk.
        fx->subdetail(P, 22, QStringLiteral("tl1, tl3"), QStringLiteral("2, 1"));
        fx->subdetail(P, 23, QStringLiteral("psw2, psw4"), QStringLiteral("1, 2"));
        fx->subdetail(P, 24, QStringLiteral("tmk"), QStringLiteral("2"));
        // 15 days absent at 3 points each is 45, more than the 30 discipline points, so the
        // deduction stops at 30.
        fx->subdetail(P, 28, QStringLiteral("tmk"), QStringLiteral("15"));
        // A service fee of 1 000 000 for each of the three grades, checked in serviceFeeFinalTax.
        for (int n : {31, 32, 33})
            fx->subdetail(P, n, QStringLiteral("jasa_medis"), QStringLiteral("1000000"));
        const QStringList hukdis = {"ringan", "sedang", "berat"};
        for (int i = 0; i < 3; ++i)
            fx->list(QStringLiteral("tpp_hukdis"), P, 25 + i, QStringLiteral("jenis_hukdis"), QLatin1Char('\'') + hukdis[i] + QLatin1Char('\''));
        // One submission holds all 39 employees, so a single processing call fills month.
        fx->addSubmission(300, P, ids);

        // Submission 301 (parent unit 2, NRB 45 against the minimum 80: 35 points).
        E a = emp(40, QStringLiteral("Pegawai 40 NRB")); a.induk = 2; a.unit = 20;
        // Score 1, the superior list and the NRB shortfall together exceed the productivity
        // points, which tests the floor.
        E b = emp(41, QStringLiteral("Pegawai 41 NRB Habis")); b.induk = 2; b.unit = 20; b.score = 1;
        fx->addEmployee(a, P);
        fx->addEmployee(b, P);
        fx->list(QStringLiteral("tpp_kinerja_potongan_atasan"), P, 41);
        // A regular NRB of 45 against the minimum of 80 is a 35-point productivity deduction for
        // both employees of unit 2.
        db->sql(QStringLiteral("INSERT INTO tpp_nrb (periode, unit_id, nrb_reguler, nrb_pengecualian, sumber) VALUES ('%1', 2, 45, 90, 0)").arg(P));
        // The last argument sets the parent unit. Submission 300 above uses the default.
        fx->addSubmission(301, P, {40, 41}, 2);

        // process reports failure through err rather than by throwing, so every call is followed
        // by a check that err stayed empty.
        QString err;
        month = fx->process(QStringLiteral("tpp_process_reguler_ter"), 300, &err);
        QVERIFY2(err.isEmpty(), qPrintable(err));
        // One result row per employee: 39 rows.
        QCOMPARE(month.recordCount(), people.size());
    }

    // Checks month's columns and the formatted identity fields of employee 1, built from the
    // fixture's unit, official and treasurer rows.
    void resultHasTheReportFields()
    {
        // the 250 report fields, the tax not withheld and the note of the paid table
        QCOMPARE(month.columns().size(), 252);
        for (const char *name : {"id", "nip_formatted", "tpp_dp1_jumlah", "gaji_bruto_tpp11", "ter_nominal1", "pph21_setahunx",
                                 "bpjs_tpp_apbd_japel", "sm_bpjs_asn", "pa_pangkat", "bd_nama", "tanggal_proses_formatted",
                                 "pph21_kurang_potong", "keterangan_bayar"})
            QVERIFY2(month.hasField(QString::fromLatin1(name)), name);
        // rowOf locates an employee's row by number, because result rows come in print order, not
        // in employee order.
        const int r = ComputationFixture::rowOf(month, 1);
        // The NIP is printed in groups of 8, 6, 1 and 3 digits.
        QCOMPARE(f(month, r, "nip_formatted"), QStringLiteral("19800101 200501 1 001"));
        QCOMPARE(f(month, r, "nama_opd"), QStringLiteral("Dinas Uji Coba"));
        QCOMPARE(f(month, r, "golru_formatted"), QStringLiteral("III/a"));
        QCOMPARE(f(month, r, "pa_nama"), QStringLiteral("Dr. Admin Uji"));
        QCOMPARE(f(month, r, "pa_pangkat"), QStringLiteral("Pembina Tingkat I (IV/b)"));
        QCOMPARE(f(month, r, "bd_jabatan"), QStringLiteral("Bendahara Pengeluaran"));
    }

    // Amounts before deductions (tpp_dp1_jumlah), deduction percentage and
    // amounts after deductions, one row per rule.
    void statusAndDeductionRules_data()
    {
        // Each data row gives the employee, the amount before deductions, the deduction percentage
        // as printed text, and the amount after deductions.
        QTest::addColumn<int>("n");
        QTest::addColumn<qint64>("dp1");
        QTest::addColumn<QString>("prosentase");
        QTest::addColumn<qint64>("dp");
        // base amount 4 000 000, score 4: no deduction
        QTest::newRow("base") << 1 << 4000000LL << "100.00" << 4000000LL;
        // 80 % of 4 000 000
        QTest::newRow("CPNS 80 %") << 2 << 3200000LL << "100.00" << 3200000LL;
        // 80 % of 4 000 000 = 3 200 000, with no deduction.
        QTest::newRow("JF not appointed 80 %") << 3 << 3200000LL << "100.00" << 3200000LL;
        // coordinator amount 3 000 000 + 2 000 000 + 1 000 000
        QTest::newRow("regional coordinator") << 4 << 6000000LL << "100.00" << 6000000LL;
        // 4 000 000 + health-centre amount 1 000 000 + 500 000
        QTest::newRow("health-centre head") << 5 << 5500000LL << "100.00" << 5500000LL;
        // higher class: 4 000 000 + 20 % of the acting post's 10 000 000
        QTest::newRow("acting, higher class") << 6 << 6000000LL << "100.00" << 6000000LL;
        // same class, acting post higher: 10 000 000 + 20 % of 4 000 000
        QTest::newRow("acting, acting post higher") << 7 << 10800000LL << "100.00" << 10800000LL;
        // same class, acting post lower: 4 000 000 + 20 % of 2 000 000
        QTest::newRow("acting, acting post lower") << 8 << 4400000LL << "100.00" << 4400000LL;
        // Excluded: both amounts are 0, yet the percentage still prints 100.00.
        QTest::newRow("excluded") << 9 << 0LL << "100.00" << 0LL;
        // leave: 75 %, 100 %, 0 %, 0 %; CPNS on sick leave 80 % x 75 % = 60 %
        QTest::newRow("sick leave") << 10 << 3000000LL << "100.00" << 3000000LL;
        QTest::newRow("maternity leave") << 11 << 4000000LL << "100.00" << 4000000LL;
        QTest::newRow("long leave") << 12 << 0LL << "100.00" << 0LL;
        QTest::newRow("unpaid leave") << 13 << 0LL << "100.00" << 0LL;
        // 4 000 000 × 0.80 × 0.75 = 2 400 000.
        QTest::newRow("CPNS on sick leave") << 14 << 2400000LL << "100.00" << 2400000LL;
        // productivity 70 minus: score 5: 0, 3: 10, 2: 20, 1: 30, none: 30, none but exempt: 0, superior: 10
        QTest::newRow("score 5") << 15 << 4000000LL << "100.00" << 4000000LL;
        // 100 − 10 = 90 %, and 4 000 000 × 0.90 = 3 600 000.
        QTest::newRow("score 3") << 16 << 4000000LL << "90.00" << 3600000LL;
        QTest::newRow("score 2") << 17 << 4000000LL << "80.00" << 3200000LL;
        QTest::newRow("score 1") << 18 << 4000000LL << "70.00" << 2800000LL;
        // No score costs 30 points, the same as score 1.
        QTest::newRow("no score") << 19 << 4000000LL << "70.00" << 2800000LL;
        QTest::newRow("no score, exempt") << 20 << 4000000LL << "100.00" << 4000000LL;
        QTest::newRow("superior did not score") << 21 << 4000000LL << "90.00" << 3600000LL;
        // discipline 30 minus: TL1 x2 x 0.5 + TL3 x 1.25 = 2.25; PSW2 x 1 + PSW4 x2 x 1.5 = 4;
        // 2 days absent x 3 = 6; penalties 10 / 20 / 30; 15 days absent = 45 > 30: floored at 0
        QTest::newRow("late arrivals") << 22 << 4000000LL << "97.75" << 3910000LL;
        // PSW deductions 4 points: 96 % of 4 000 000 = 3 840 000.
        QTest::newRow("early departures") << 23 << 4000000LL << "96.00" << 3840000LL;
        // 2 days × 3 points = 6: 94 % gives 3 760 000.
        QTest::newRow("days absent") << 24 << 4000000LL << "94.00" << 3760000LL;
        QTest::newRow("light penalty") << 25 << 4000000LL << "90.00" << 3600000LL;
        QTest::newRow("medium penalty") << 26 << 4000000LL << "80.00" << 3200000LL;
        QTest::newRow("heavy penalty") << 27 << 4000000LL << "70.00" << 2800000LL;
        // The 45 absence points are cut to the 30-point limit, so the result equals the heavy
        // penalty: 70.00 and 2 800 000.
        QTest::newRow("discipline floored") << 28 << 4000000LL << "70.00" << 2800000LL;
        // NRB 45 below 80: 35 points; with score 1 and superior: 35 + 30 + 10 > 70: productivity floored at 0
        QTest::newRow("NRB shortfall") << 40 << 4000000LL << "65.00" << 2600000LL;
        // 35 + 30 + 10 = 75 points exceeds the 70 productivity points, so only 70 are taken: 100 −
        // 70 = 30 %, giving 1 200 000.
        QTest::newRow("productivity floored") << 41 << 4000000LL << "30.00" << 1200000LL;
    }
    // Employees 40 and 41 exist only in submission 301. For them the slot processes 301 instead of
    // reading month, and it does so once per data row.
    void statusAndDeductionRules()
    {
        QFETCH(int, n);
        QFETCH(qint64, dp1);
        QFETCH(QString, prosentase);
        QFETCH(qint64, dp);
        // A copy, so the branch below can replace it without touching month.
        ResultSet rs = month;
        if (n >= 40) {
            QString err;
            rs = fx->process(QStringLiteral("tpp_process_reguler_ter"), 301, &err);
            QVERIFY2(err.isEmpty(), qPrintable(err));
        }
        const int r = ComputationFixture::rowOf(rs, n);
        // A missing employee fails here, before any field is read from row −1.
        QVERIFY(r >= 0);
        QCOMPARE(f(rs, r, "tpp_dp1_jumlah").toLongLong(), dp1);
        QCOMPARE(f(rs, r, "prosentase_tpp"), prosentase);
        QCOMPARE(f(rs, r, "tpp_dp_jumlah").toLongLong(), dp);
        // The four component amounts must add up to tpp_dp_jumlah exactly. Rounding in one part
        // has to be absorbed by another, as BK takes the rest in statusDetails.
        qint64 sum = 0;
        for (const char *c : {"tpp_dp_bk", "tpp_dp_pk", "tpp_dp_kk", "tpp_dp_kp"})
            sum += f(rs, r, c).toLongLong();
        QCOMPARE(sum, dp);
    }

    // Spot checks of the detail fields behind several rules, all read from month.
    void statusDetails()
    {
        // acting post higher: the basis shows the acting post, the tambahan 20 % of the own post
        int r = ComputationFixture::rowOf(month, 7);
        // Employee 7's basis shows the acting post's 10 000 000, not the own post's 4 000 000.
        QCOMPARE(f(month, r, "tpp_total"), QStringLiteral("10000000"));
        // tambahan_bk 400 000 is 20 % of the own post's BK 2 000 000. The whole tambahan, 800 000,
        // is 20 % of 4 000 000.
        QCOMPARE(f(month, r, "tambahan_bk"), QStringLiteral("400000"));
        QCOMPARE(f(month, r, "tambahan_jumlah"), QStringLiteral("800000"));
        QCOMPARE(f(month, r, "tambahan_keterangan"), QStringLiteral("PLT Bidang Dua (20 %)"));
        // The head of health centre 11 shows the centre's name both in its own field and in the
        // text of the additional TPP.
        r = ComputationFixture::rowOf(month, 5);
        QCOMPARE(f(month, r, "kapus_status"), QStringLiteral("Ya"));
        QCOMPARE(f(month, r, "kapus_unit_nama"), QStringLiteral("UPT Puskesmas Satu"));
        QCOMPARE(f(month, r, "tambahan_keterangan"), QStringLiteral("Kepala UPT Puskesmas Satu"));
        r = ComputationFixture::rowOf(month, 14);
        // rasio_bkx keeps the 80 % status ratio alone, while rasio_bk holds the combined 80 % × 75
        // % = 60 %.
        QCOMPARE(f(month, r, "rasio_bkx"), QStringLiteral("80.00"));
        QCOMPARE(f(month, r, "rasio_bk"), QStringLiteral("60.00"));
        QCOMPARE(f(month, r, "cuti_sakit"), QStringLiteral("Cuti Sakit (75 %)"));
        r = ComputationFixture::rowOf(month, 4);
        QCOMPARE(f(month, r, "korwil"), QStringLiteral("Ya"));
        QCOMPARE(f(month, r, "tpp_basic"), QStringLiteral("5000000"));
        // 97.75 %: PK r(1 500 000 x 0.9775) = 1 466 250, KK 488 750, BK the rest 1 955 000
        r = ComputationFixture::rowOf(month, 22);
        // Two TL1 late arrivals at 0.5 each give 1.00. One TL3 gives 1.25, totalling 2.25 points.
        QCOMPARE(f(month, r, "potongan_tl1"), QStringLiteral("1.00"));
        QCOMPARE(f(month, r, "potongan_tl3"), QStringLiteral("1.25"));
        QCOMPARE(f(month, r, "tpp_dp_pk"), QStringLiteral("1466250"));
        QCOMPARE(f(month, r, "tpp_dp_kk"), QStringLiteral("488750"));
        QCOMPARE(f(month, r, "tpp_dp_bk"), QStringLiteral("1955000"));
        r = ComputationFixture::rowOf(month, 25);
        // The penalty kind is printed capitalised, and the light one costs 10.00 points.
        QCOMPARE(f(month, r, "hukdis"), QStringLiteral("Ringan"));
        QCOMPARE(f(month, r, "potongan_hukdis"), QStringLiteral("10.00"));
    }

    // Standard employee in February, no earlier month:
    //   BPJS wage with TPP 8 000 000: own 1 % 80 000 - 40 000 = 40 000 (BK 20 000, PK 15 000, KK 5 000);
    //   employer 4 % 320 000 - 160 000 = 160 000
    //   gaji_bruto_tpp = 4 160 000 + 4 000 000 + 160 000 = 8 320 000 -> TER A 1.5 % = 124 800
    //   tax on the salary alone: TER A of 4 160 000 = 0 -> pph21_tpp = 124 800
    //   (PK r(124 800 x 1.5/4) = 46 800, KK 15 600, BK 62 400)
    //   biaya jabatan min(5 % = 416 000, 500 000); netto = 8 320 000 - 416 000 - 320 000 = 7 584 000
    //   tpp_diterima = 4 000 000 - 124 800 - 40 000 = 3 835 200
    void monthlyTaxAndBpjs()
    {
        // Employee 1 is the standard employee. Every figure of the comment above is compared as
        // text.
        const int r = ComputationFixture::rowOf(month, 1);
        // The paid parts are each part minus its share of tax and own BPJS: BK 2 000 000 − 62 400
        // − 20 000 = 1 917 600; PK 1 500 000 − 46 800 − 15 000 = 1 438 200; KK 500 000 − 15 600 −
        // 5 000 = 479 400. netto_gajitpp_12 = 12 × 7 584 000 = 91 008 000.
        const QList<QPair<const char *, const char *>> expected = {
            {"bpjs_bruto", "4000000"}, {"paskes", "160000"}, {"paskesx", "40000"}, {"piwp", "320000"},
            {"gaji_bruto", "4160000"}, {"bpjs_bruto_tpp", "8000000"}, {"bpjs_netto", "8000000"},
            {"bpjs_tpp_ppu", "40000"}, {"bpjs_tpp_ppu_bk", "20000"}, {"bpjs_tpp_ppu_pk", "15000"},
            {"bpjs_tpp_ppu_kk", "5000"}, {"bpjs_tpp_apbd", "160000"}, {"gaji_bruto_tpp", "8320000"},
            {"status_tunjangan", "K/0"}, {"ter_level", "A"}, {"ter_persen", "1.50"}, {"ter_nominal", "124800"},
            {"pph21_tpp", "124800"}, {"pph21_tpp_bk", "62400"}, {"pph21_tpp_pk", "46800"}, {"pph21_tpp_kk", "15600"},
            {"biaya_jabatan", "416000"}, {"iuran_pensiun", "320000"}, {"netto_gajitpp", "7584000"},
            {"netto_gajitpp_12", "91008000"}, {"akhir_periode_formatted", "Tidak"}, {"ptkp", "0"},
            {"tpp_diterima", "3835200"}, {"tpp_diterima_bk", "1917600"}, {"tpp_diterima_pk", "1438200"},
            {"tpp_diterima_kk", "479400"}, {"tpp_diterima_kp", "0"}};
        // QVERIFY2 stops at the first mismatch and prints the field with its actual and expected
        // values.
        for (const auto &[field, value] : expected)
            QVERIFY2(f(month, r, field) == QLatin1String(value),
                     qPrintable(QStringLiteral("%1 = %2, expected %3").arg(QLatin1String(field), f(month, r, field), QLatin1String(value))));
    }

    // BPJS cap 12 000 000:
    //   salary wage 9 000 000 + TPP 4 000 000 = 13 000 000 -> capped:
    //     own 1 %: 120 000 - 90 000 = 30 000 (PK r(30 000 x 1.5/4) = 11 250, KK 3 750, BK 15 000);
    //     employer 4 %: 480 000 - 360 000 = 120 000
    //   salary wage 12 500 000 already above the cap: nothing on the TPP
    void bpjsCap_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("ppu");
        QTest::addColumn<QString>("ppuBk");
        QTest::addColumn<QString>("apbd");
        QTest::addColumn<QString>("netto");
        // bpjs_netto is the capped wage of 12 000 000 in both rows, whatever the uncapped sum.
        QTest::newRow("crossed by the TPP") << 29 << "30000" << "15000" << "120000" << "12000000";
        QTest::newRow("salary above the cap") << 30 << "0" << "0" << "0" << "12000000";
    }
    void bpjsCap()
    {
        QFETCH(int, n);
        QFETCH(QString, ppu);
        QFETCH(QString, ppuBk);
        QFETCH(QString, apbd);
        QFETCH(QString, netto);
        // Both employees are read from month, processed in initTestCase.
        const int r = ComputationFixture::rowOf(month, n);
        QCOMPARE(f(month, r, "bpjs_tpp_ppu"), ppu);
        QCOMPARE(f(month, r, "bpjs_tpp_ppu_bk"), ppuBk);
        QCOMPARE(f(month, r, "bpjs_tpp_apbd"), apbd);
        QCOMPARE(f(month, r, "bpjs_netto"), netto);
    }

    // Service fee 1 000 000 of PNS (salary above the BPJS cap, so no BPJS on it):
    // final tax II 0 %, III 5 % = 50 000, IV 15 % = 150 000.
    void serviceFeeFinalTax_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("paid");
        // paid = 1 000 000 − tax: 1 000 000 at 0 %, 950 000 at 5 %, 850 000 at 15 %.
        QTest::newRow("II") << 31 << "0" << "0 %" << "1000000";
        QTest::newRow("III") << 32 << "50000" << "5 %" << "950000";
        QTest::newRow("IV") << 33 << "150000" << "15 %" << "850000";
    }
    void serviceFeeFinalTax()
    {
        QFETCH(int, n);
        QFETCH(QString, tax);
        QFETCH(QString, text);
        QFETCH(QString, paid);
        const int r = ComputationFixture::rowOf(month, n);
        // japel is the 1 000 000 stored as jasa_medis in initTestCase.
        QCOMPARE(f(month, r, "japel"), QStringLiteral("1000000"));
        QCOMPARE(f(month, r, "pph_final_japel"), tax);
        QCOMPARE(f(month, r, "pajak_keterangan"), text);
        QCOMPARE(f(month, r, "japel_diterima"), paid);
        // the fee stays out of the TER bruto of a PNS
        QCOMPARE(f(month, r, "tpp_dp_jumlah"), QStringLiteral("4000000"));
    }

    // Excluded employees without TPP whose bruto = kotor + 160 000 lies on a TER
    // bracket edge: the upper bound belongs to the bracket (A 5 400 000: 0 %,
    // 5 400 001: 0.25 %; B (K/1) 6 200 000: 0 %, 6 200 001: 0.25 %; C (K/3)
    // 6 600 000: 0 %, 6 600 001: 0.25 %). The TPP bears nothing: its tax is
    // the TER on salary + TPP minus the TER on the salary alone.
    void terBracketEdgesInProcessing_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("bruto");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("ter");
        QTest::newRow("A edge") << 34 << "A" << "5400000" << "0.00" << "0";
        // 5 400 001 × 0.25 % = 13 500.0025, shown as 13 500. The B and C rows follow the same way:
        // 15 500 and 16 500.
        QTest::newRow("A above") << 35 << "A" << "5400001" << "0.25" << "13500";
        QTest::newRow("B edge") << 36 << "B" << "6200000" << "0.00" << "0";
        QTest::newRow("B above") << 37 << "B" << "6200001" << "0.25" << "15500";
        QTest::newRow("C edge") << 38 << "C" << "6600000" << "0.00" << "0";
        QTest::newRow("C above") << 39 << "C" << "6600001" << "0.25" << "16500";
    }
    void terBracketEdgesInProcessing()
    {
        QFETCH(int, n);
        QFETCH(QString, level);
        QFETCH(QString, bruto);
        QFETCH(QString, rate);
        QFETCH(QString, ter);
        // These employees have no TPP, so the TER on salary plus TPP equals the TER on the salary
        // alone.
        const int r = ComputationFixture::rowOf(month, n);
        QCOMPARE(f(month, r, "ter_level"), level);
        QCOMPARE(f(month, r, "gaji_bruto_tpp"), bruto);
        QCOMPARE(f(month, r, "ter_persen"), rate);
        QCOMPARE(f(month, r, "ter_nominal"), ter);
        // The TPP's tax is the difference of two TERs on the same bruto, so it is 0 even where
        // ter_nominal is 13 500.
        QCOMPARE(f(month, r, "pph21_tpp"), QStringLiteral("0"));
    }

    // The TER table itself at the edges of every category, including the last
    // open bracket (B above 1 405 000 000: 34 %).
    void terTable_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<qint64>("bruto");
        QTest::addColumn<QString>("rate");
        // The SQL function returns the rate with four decimals, compared as text.
        QTest::newRow("A 0") << "A" << 0LL << "0.0000";
        QTest::newRow("A 5 650 000") << "A" << 5650000LL << "0.2500";
        QTest::newRow("A 5 650 001") << "A" << 5650001LL << "0.5000";
        QTest::newRow("A 10 400 000") << "A" << 10400000LL << "2.5000";
        QTest::newRow("B 6 500 001") << "B" << 6500001LL << "0.5000";
        QTest::newRow("B 1 405 000 000") << "B" << 1405000000LL << "33.0000";
        QTest::newRow("B 1 405 000 001") << "B" << 1405000001LL << "34.0000";
        QTest::newRow("C 6 950 001") << "C" << 6950001LL << "0.5000";
    }
    void terTable()
    {
        QFETCH(QString, category);
        QFETCH(qint64, bruto);
        QFETCH(QString, rate);
        // Calls the rate function directly, with the category and bruto spliced into the SQL text;
        // the single result cell is compared.
        QCOMPARE(db->sql(QStringLiteral("SELECT tpp_ter_tarif('%1', %2)").arg(category).arg(bruto)).value(0, 0), rate);
    }

    // A whole year, one submission per month, TPP 4 000 000 / 2 000 000 (unit 12):
    //   BPJS wage 10 000 000: own 60 000, employer 240 000
    //   gaji_bruto_tpp = 4 160 000 + 6 000 000 + 240 000 = 10 400 000 -> TER A 2.5 % = 260 000 a month
    // Employee 60 (K/0, zakat 200 000 a month), excluded in December (no TPP):
    //   bruto_setahun = 11 x 10 400 000 + 4 160 000 = 118 560 000
    //   biaya jabatan min(5 % = 5 928 000, 6 000 000); pension 12 x 320 000 = 3 840 000; zakat 2 400 000
    //   netto = 106 392 000; PTKP K/0 58 500 000; PKP 47 892 000; tax 5 % = 2 394 600
    //   TER withheld January-November 11 x 260 000 = 2 860 000 -> December -465 400: overpayment,
    //   returned with the TPP (tpp_diterima 465 400). The salary alone bears no tax (netto
    //   49 920 000 - 2 496 000 - 3 840 000 - 2 400 000 = 41 184 000 < PTKP).
    // Employee 61 (TK/0, no zakat):
    //   netto = 124 800 000 - 6 000 000 - 3 840 000 = 114 960 000; PTKP 54 000 000; PKP 60 960 000
    //   tax 5 % x 60 000 000 + 15 % x 960 000 = 3 144 000; December 3 144 000 - 2 860 000 = 284 000
    //   tpp_diterima = 6 000 000 - 284 000 - 60 000 = 5 656 000
    // Employee 62 (K/0) leaves: March is the end of the tax period:
    //   bruto 31 200 000; biaya jabatan min(1 560 000, 3 x 500 000) = 1 500 000; pension 960 000
    //   netto 28 740 000 < PTKP: tax 0; March -520 000 (January and February TER returned)
    //   tpp_diterima = 6 000 000 + 520 000 - 60 000 = 6 460 000
    void wholeYear()
    {
        // Months run in turn. Each adds its rows, submits, processes and checks before the next
        // starts, so December's yearly figures rest on the eleven months processed before it.
        for (int m = 1; m <= 12; ++m) {
            const QString p = QStringLiteral("2025%1").arg(m, 2, 10, QLatin1Char('0'));
            // Employees 60 and 61 are in every month. Employee 62 is added below for January to
            // March only, and 63 for June only.
            QList<int> ids = {60, 61};
            E y1 = emp(60, QStringLiteral("Pegawai 60 Setahun Zakat")); y1.unit = 12;
            E y2 = emp(61, QStringLiteral("Pegawai 61 Setahun")); y2.unit = 12; y2.k = 0;
            fx->addEmployee(y1, p);
            fx->addEmployee(y2, p);
            // 200 000 zakat each month, so December's yearly zakat is 12 × 200 000 = 2 400 000.
            fx->subdetail(p, 60, QStringLiteral("zakat"), QStringLiteral("200000"));
            if (m <= 3) {
                E y3 = emp(62, QStringLiteral("Pegawai 62 Berhenti Maret")); y3.unit = 12;
                // The extra argument is "1" only in March, the month in which employee 62 is
                // expected to show the end of the tax period.
                fx->addEmployee(y3, p, m == 3 ? QStringLiteral("1") : QStringLiteral("0"));
                ids << 62;
            }
            // In December employee 60 is excluded, so its December TPP is 0 and its bruto is the
            // salary alone: 4 000 000 + 160 000 = 4 160 000.
            if (m == 12)
                fx->list(QStringLiteral("tpp_pengecualian_periodik"), p, 60, QStringLiteral("alasan"), QStringLiteral("'cuti di luar'"));
            // employee 63 is paid a salary in May but first processed in
            // June: May is read from the salary alone, beside employees
            // whose every month is stored
            E y4 = emp(63, QStringLiteral("Pegawai 63 Mulai Juni")); y4.unit = 12; y4.gapok = 9000000;
            // Adding 63 for May gives it a May salary row without it being in May's submission.
            if (m == 5 || m == 6)
                fx->addEmployee(y4, p);
            if (m == 6)
                ids << 63;
            // a unit of its own: one submission per unit and period, and
            // February's of unit 1 is taken
            fx->addSubmission(500 + m, p, ids, 3);
            QString err;
            const ResultSet rs = fx->process(QStringLiteral("tpp_process_reguler_ter"), 500 + m, &err);
            QVERIFY2(err.isEmpty(), qPrintable(err));
            const int r1 = ComputationFixture::rowOf(rs, 60);
            if (m < 12) {
                QCOMPARE(f(rs, r1, "gaji_bruto_tpp"), QStringLiteral("10400000"));
                // 10 400 000 × 2.5 % = 260 000, withheld in each month from January to November.
                QCOMPARE(f(rs, r1, "ter_nominal"), QStringLiteral("260000"));
                QCOMPARE(f(rs, r1, "pph21_tpp"), QStringLiteral("260000"));
                // zakat and pension reduce the month's netto: 10 400 000 - 500 000 - 320 000 - 200 000
                QCOMPARE(f(rs, r1, "zakat"), QStringLiteral("200000"));
                QCOMPARE(f(rs, r1, "netto_gajitpp"), QStringLiteral("9380000"));
                // 6 000 000 − 260 000 tax − 60 000 own BPJS = 5 680 000.
                QCOMPARE(f(rs, r1, "tpp_diterima"), QStringLiteral("5680000"));
            }
            if (m == 6) {
                // 9 000 000 + BPJS 4 % 360 000; pension 8 % of 9 000 000
                const int r4 = ComputationFixture::rowOf(rs, 63);
                // The numbered fields hold per-month history, and field 5 is May: 9 000 000 + 360
                // 000 = 9 360 000. Field 4 is 0 because 63 has no April salary.
                QCOMPARE(f(rs, r4, "gaji_bruto_tpp5"), QStringLiteral("9360000"));
                QCOMPARE(f(rs, r4, "iuran_pensiun5"), QStringLiteral("720000"));
                QCOMPARE(f(rs, r4, "gaji_bruto_tpp4"), QStringLiteral("0"));
                // Employee 60's May keeps its full stored figure of 10 400 000, beside 63's
                // salary-only May.
                QCOMPARE(f(rs, r1, "gaji_bruto_tpp5"), QStringLiteral("10400000"));
            }
            if (m == 3) {
                const int r3 = ComputationFixture::rowOf(rs, 62);
                QCOMPARE(f(rs, r3, "akhir_periode_formatted"), QStringLiteral("Ya"));
                QCOMPARE(f(rs, r3, "bruto_setahun"), QStringLiteral("31200000"));
                QCOMPARE(f(rs, r3, "biaya_jabatan_setahun"), QStringLiteral("1500000"));
                QCOMPARE(f(rs, r3, "netto_setahun"), QStringLiteral("28740000"));
                QCOMPARE(f(rs, r3, "ptkp"), QStringLiteral("58500000"));
                QCOMPARE(f(rs, r3, "pkp"), QStringLiteral("0"));
                // 2 × 260 000 withheld in January and February.
                QCOMPARE(f(rs, r3, "ter_setahun"), QStringLiteral("520000"));
                QCOMPARE(f(rs, r3, "ter_persen"), QStringLiteral("0.00"));
                // The negative tax is the refund. pph21_lebih_bayar shows the same amount as
                // positive, and tpp_diterima 6 460 000 includes it.
                QCOMPARE(f(rs, r3, "pph21_tpp"), QStringLiteral("-520000"));
                QCOMPARE(f(rs, r3, "pph21_lebih_bayar"), QStringLiteral("520000"));
                QCOMPARE(f(rs, r3, "tpp_diterima"), QStringLiteral("6460000"));
            }
            if (m == 12) {
                // First a sample of the monthly history, then the yearly figures. 118 560 000 − 5
                // 928 000 − 3 840 000 − 2 400 000 = 106 392 000. Minus the PTKP of 58 500 000
                // leaves 47 892 000, and 5 % of that is 2 394 600. 2 394 600 − 2 860 000 = −465
                // 400.
                const QList<QPair<const char *, const char *>> dec60 = {
                    {"gaji_bruto_tpp1", "10400000"}, {"iuran_pensiun3", "320000"}, {"zakat5", "200000"},
                    {"netto_gajitpp7", "9380000"}, {"gaji_pajak9", "0"}, {"ter_nominal11", "260000"},
                    {"tpp_dp_jumlah", "0"}, {"gaji_bruto_tpp", "4160000"}, {"bruto_setahun", "118560000"},
                    {"biaya_jabatan_setahun", "5928000"}, {"iuran_pensiun_setahun", "3840000"},
                    {"zakat_setahun", "2400000"}, {"netto_setahun", "106392000"}, {"ter_setahun", "2860000"},
                    {"ptkp", "58500000"}, {"pkp", "47892000"}, {"pph21_setahun", "2394600"},
                    {"pph21_sebulan", "-465400"}, {"pph21_setahunx", "0"}, {"pph21_sebulanx", "0"},
                    {"gaji_pajak_setahun", "0"}, {"pph21_tpp", "-465400"}, {"pph21_lebih_bayar", "465400"},
                    {"tpp_diterima", "465400"}, {"akhir_periode_formatted", "Ya (Desember)"}};
                for (const auto &[field, value] : dec60)
                    QVERIFY2(f(rs, r1, field) == QLatin1String(value),
                             qPrintable(QStringLiteral("60 %1 = %2, expected %3").arg(QLatin1String(field), f(rs, r1, field), QLatin1String(value))));
                const int r2 = ComputationFixture::rowOf(rs, 61);
                // 124 800 000 = 12 × 10 400 000. Biaya jabatan stops at 6 000 000, since 5 % would
                // be 6 240 000. PK 94 667 is 284 000 / 3 = 94 666.67 rounded, and BK 189 333 is
                // the remaining 284 000 − 94 667.
                const QList<QPair<const char *, const char *>> dec61 = {
                    {"bruto_setahun", "124800000"}, {"biaya_jabatan_setahun", "6000000"}, {"netto_setahun", "114960000"},
                    {"ptkp", "54000000"}, {"pkp", "60960000"}, {"pph21_setahun", "3144000"}, {"ter_setahun", "2860000"},
                    {"pph21_sebulan", "284000"}, {"pph21_tpp", "284000"}, {"pph21_tpp_pk", "94667"},
                    {"pph21_tpp_bk", "189333"}, {"pph21_lebih_bayar", "0"}, {"tpp_diterima", "5656000"}};
                for (const auto &[field, value] : dec61)
                    QVERIFY2(f(rs, r2, field) == QLatin1String(value),
                             qPrintable(QStringLiteral("61 %1 = %2, expected %3").arg(QLatin1String(field), f(rs, r2, field), QLatin1String(value))));
            }
        }
    }

    // TPP-13 2025, active on 10 February 2025: the February amounts before deductions.
    //   II (2C) 4 000 000, 0 %;  III (3C) 4 000 000 - 5 % = 3 800 000;  IV (4C) 4 000 000 - 15 % = 3 400 000
    //   CPNS on the February 80 % list (3A): 3 200 000 - 5 % = 3 040 000
    //   excluded in February but not for TPP-13: 4 000 000 (3A) - 5 % = 3 800 000
    //   excluded for TPP-13 itself: 0; retired on 31 January (not active on the date): 0
    //   PPPK grade IX (group III) since 1 July 2024: 7 full months: 2 400 000 x 7/12 = 1 400 000
    //     (BK 700 000, PK 525 000, KK 175 000) - 5 % = 1 330 000
    //   PPPK grade V (group II) since 1 January 2023: 25 months, full 2 400 000, 0 %
    void tpp13()
    {
        // 202513 is the TPP-13 period. Its active date, inserted next, decides who counts as
        // active and how long PPPK service has run.
        const QString p13 = QStringLiteral("202513");
        db->sql(QStringLiteral("INSERT INTO tpp_parameter_periodik (periode, tanggal_aktif) VALUES ('202513', '2025-02-10')"));
        // Reuses employees 31, 32, 33, 2, 9 and 1 in 202513. Their February lists still apply (2
        // on the 80 % list, 9 excluded), and the last three get grade 3A.
        for (int n : {31, 32, 33, 2, 9, 1}) {
            E e = emp(n, QString());
            e.golru = n == 31 ? QStringLiteral("2C") : n == 32 ? QStringLiteral("3C") : n == 33 ? QStringLiteral("4C") : QStringLiteral("3A");
            fx->addEmployee(e, p13);
        }
        // Employee 50 has PPPK grade 9 from 1 July 2024. To the active date of 10 February 2025
        // that is 7 full months, so it gets 7/12 of the amount.
        E k1 = emp(50, QStringLiteral("Pegawai 50 PPPK Tujuh Bulan")); k1.jenis = QStringLiteral("PPPK"); k1.golru = QStringLiteral("9"); k1.tmt = QStringLiteral("2024-07-01");
        E k2 = emp(51, QStringLiteral("Pegawai 51 PPPK Lama")); k2.jenis = QStringLiteral("PPPK"); k2.golru = QStringLiteral("5"); k2.tmt = QStringLiteral("2023-01-01");
        fx->addEmployee(k1, p13);
        fx->addEmployee(k2, p13);
        // Employee 1 is excluded for the TPP-13 period itself, so its amount is 0.
        fx->list(QStringLiteral("tpp_pengecualian_periodik"), p13, 1, QStringLiteral("alasan"), QStringLiteral("'hukuman'"));
        fx->addEmployee(emp(52, QStringLiteral("Pegawai 52 Pensiun Januari")), p13);
        // The stop date of 31 January lies before the active date, so employee 52 gets 0.
        db->sql(QStringLiteral("INSERT INTO asn_detail (nip, tmt_berhenti) VALUES ('%1', '2025-01-31')").arg(ComputationFixture::nip(52)));
        fx->addSubmission(400, p13, {50, 51, 31, 32, 33, 2, 9, 1, 52});
        QString err;
        const ResultSet rs = fx->process(QStringLiteral("tpp_process_1314_final"), 400, &err);
        QVERIFY2(err.isEmpty(), qPrintable(err));
        // The TPP-13 result has its own 92-column layout.
        QCOMPARE(rs.columns().size(), 92);
        struct Want { int n; const char *dp, *tax, *paid, *text; };
        // Each row gives the employee, amount, final tax, amount paid and tax text. For example, 3
        // 200 000 × 5 % = 160 000 and 1 400 000 × 5 % = 70 000.
        const Want want[] = {{31, "4000000", "0", "4000000", "PPh Final 0 %"}, {32, "4000000", "200000", "3800000", "PPh Final 5 %"},
                             {33, "4000000", "600000", "3400000", "PPh Final 15 %"}, {2, "3200000", "160000", "3040000", "PPh Final 5 %"},
                             {9, "4000000", "200000", "3800000", "PPh Final 5 %"}, {1, "0", "0", "0", "PPh Final 5 %"},
                             {52, "0", "0", "0", "PPh Final 5 %"},
                             {50, "1400000", "70000", "1330000", "PPh Final 5 %"}, {51, "2400000", "0", "2400000", "PPh Final 0 %"}};
        for (const Want &w : want) {
            const int r = ComputationFixture::rowOf(rs, w.n);
            QVERIFY(r >= 0);
            QCOMPARE(f(rs, r, "tpp_dp_jumlah"), QLatin1String(w.dp));
            QCOMPARE(f(rs, r, "pajak_nominal"), QLatin1String(w.tax));
            QCOMPARE(f(rs, r, "tpp_diterima"), QLatin1String(w.paid));
            QCOMPARE(f(rs, r, "pajak_keterangan"), QLatin1String(w.text));
            // No deductions apply in TPP-13, so every row prints 100.00.
            QCOMPARE(f(rs, r, "prosentase_tpp"), QStringLiteral("100.00"));
        }
        int r = ComputationFixture::rowOf(rs, 50);
        // 1 400 000 splits as BK 700 000, PK 525 000 and KK 175 000, each 7/12 of the full part.
        QCOMPARE(f(rs, r, "tpp_dp_bk"), QStringLiteral("700000"));
        QCOMPARE(f(rs, r, "tpp_dp_pk"), QStringLiteral("525000"));
        QCOMPARE(f(rs, r, "pppk_kurang_dari_setahun_status"), QStringLiteral("Ya"));
        QCOMPARE(f(rs, r, "pppk_masa_kerja_keterangan"), QStringLiteral("7 bulan"));
        QCOMPARE(f(rs, r, "golru_formatted"), QStringLiteral("IX"));
        r = ComputationFixture::rowOf(rs, 51);
        QCOMPARE(f(rs, r, "pppk_kurang_dari_setahun_status"), QStringLiteral("-"));
        // 1 January 2023 to 10 February 2025 is 25 full months, printed as 2 years and 1 month.
        QCOMPARE(f(rs, r, "pppk_masa_kerja_keterangan"), QStringLiteral("2 tahun 1 bulan"));
        // III: tax 200 000 split PK 75 000, KK 25 000, BK 100 000
        r = ComputationFixture::rowOf(rs, 32);
        // BK 2 000 000 − 100 000 = 1 900 000, and KK 500 000 − 25 000 = 475 000.
        QCOMPARE(f(rs, r, "tpp_diterima_bk"), QStringLiteral("1900000"));
        QCOMPARE(f(rs, r, "tpp_diterima_kk"), QStringLiteral("475000"));
        // PNS first, then PPPK; totals per kind on every row
        QCOMPARE(f(rs, 0, "jenis_asn"), QStringLiteral("PNS"));
        QCOMPARE(f(rs, rs.recordCount() - 1, "jenis_asn"), QStringLiteral("PPPK"));
        // Totals of the amounts are repeated on every row. PNS: 3 × 4 000 000 + 3 200 000 + 4 000
        // 000 + 0 + 0 = 19 200 000. PPPK: 1 400 000 + 2 400 000 = 3 800 000. Together: 23 000 000.
        for (int i = 0; i < rs.recordCount(); ++i) {
            QCOMPARE(f(rs, i, "sm_total_pns"), QStringLiteral("19200000"));
            QCOMPARE(f(rs, i, "sm_total_pppk"), QStringLiteral("3800000"));
            QCOMPARE(f(rs, i, "sm_total_asn"), QStringLiteral("23000000"));
        }
        // the gross export of TPP-13 reads the stored result
        const ResultSet ex = db->admin().run("CALL export_tpp_bruto('202513', 'pppk')");
        QCOMPARE(ex.recordCount(), 2);
        QCOMPARE(ex.value(0, QStringLiteral("pph21_tpp")).toLongLong() + ex.value(1, QStringLiteral("pph21_tpp")).toLongLong(), 70000LL);
    }

    // An acting official who also heads a health centre, regular and TPP-13:
    // both texts of the additional TPP, the acting post's first; the name
    // with titles and the health centre's name as the employee data hold them.
    void actingHealthCentreHead()
    {
        // INSERT IGNORE lets this slot run whether or not tpp13 already stored the 202513
        // parameters.
        db->sql("INSERT INTO unit_induk (id, kode, nama_opd) VALUES (4, 'X.04', 'Dinas Uji Plt');"
                " INSERT IGNORE INTO tpp_parameter_periodik (periode, tanggal_aktif) VALUES ('202513', '2025-02-10')");
        E e = emp(80, QStringLiteral("Pegawai 80 Plt Kapus"));
        e.induk = 4;
        // The same employee is added in February and in 202513 under parent unit 4, so submissions
        // 302 and 402 each hold only it.
        fx->addEmployee(e, P);
        fx->addEmployee(e, QStringLiteral("202513"));
        // The titles are set after the employee rows exist, and processing must still pick them up
        // for nama_lengkap.
        db->sql(QStringLiteral("UPDATE asn SET gelar_depan = 'dr.', gelar_belakang = 'M.Kes' WHERE nip = '%1'").arg(ComputationFixture::nip(80)));
        // An acting post of a higher class in unit 12, plus head of health centre 11, so both
        // additions fall on one row.
        fx->list(QStringLiteral("tpp_plt"), P, 80, QStringLiteral("unit_id, kelas_lebih_tinggi"), QStringLiteral("12, 1"));
        fx->list(QStringLiteral("tpp_kapus"), P, 80, QStringLiteral("unit_id"), QStringLiteral("11"));
        fx->addSubmission(302, P, {80}, 4);
        fx->addSubmission(402, QStringLiteral("202513"), {80}, 4);
        // Both procedures run, and each must give the same texts and name.
        for (const auto &[procedure, id] : {std::pair{"tpp_process_reguler_ter", 302}, std::pair{"tpp_process_1314_final", 402}}) {
            QString err;
            const ResultSet rs = fx->process(QLatin1String(procedure), id, &err);
            QVERIFY2(err.isEmpty(), qPrintable(err));
            QCOMPARE(rs.recordCount(), 1);
            // The acting text comes first, then the health-centre head, joined by "; ".
            QCOMPARE(f(rs, 0, "tambahan_keterangan"), QStringLiteral("PLT Bidang Dua (20 %); Kepala UPT Puskesmas Satu"));
            QCOMPARE(f(rs, 0, "kapus_unit_nama"), QStringLiteral("UPT Puskesmas Satu"));
            QCOMPARE(f(rs, 0, "nama_lengkap"), QStringLiteral("dr. Pegawai 80 Plt Kapus, M.Kes"));
        }
        // The stored regular result carries the titled name in the payment note.
        QCOMPARE(db->sql("SELECT keterangan_bayar FROM tpp_hasil_reguler WHERE id_pengajuan = 302").value(0, 0),
                 QStringLiteral("a.n. dr. Pegawai 80 Plt Kapus, M.Kes"));
    }

    // An employee taken out of a processed submission: processed again, the
    // month's tax history keeps no row of theirs, the others' stay.
    void employeeLeavesTheSubmission()
    {
        // Parent unit 5 keeps submission 303 apart from the others.
        db->sql("INSERT INTO unit_induk (id, kode, nama_opd) VALUES (5, 'X.05', 'Dinas Uji Keluar')");
        for (int n : {81, 82}) {
            E e = emp(n, QStringLiteral("Pegawai %1 Keluar").arg(n));
            e.induk = 5;
            fx->addEmployee(e, P);
        }
        fx->addSubmission(303, P, {81, 82}, 5);
        // RIGHT(nip, 2) gives the last two digits, one per history row of submission 303 in
        // February, ordered by NIP.
        const QString history = QStringLiteral("SELECT GROUP_CONCAT(RIGHT(nip, 2) ORDER BY nip) FROM tpp_riwayat_pajak"
                                               " WHERE periode = '%1' AND id_pengajuan = 303").arg(P);
        QString err;
        fx->process(QStringLiteral("tpp_process_reguler_ter"), 303, &err);
        QVERIFY2(err.isEmpty(), qPrintable(err));
        // The first processing stores a tax-history row for both employees.
        QCOMPARE(db->sql(history).value(0, 0), QStringLiteral("81,82"));
        // Deleting the detail row takes 82 out of the submission while its salary and other inputs
        // stay.
        db->sql(QStringLiteral("DELETE FROM pengajuan_detail WHERE pengajuan_id = 303 AND nip = '%1'").arg(ComputationFixture::nip(82)));
        const ResultSet rs = fx->process(QStringLiteral("tpp_process_reguler_ter"), 303, &err);
        QVERIFY2(err.isEmpty(), qPrintable(err));
        QCOMPARE(rs.recordCount(), 1);
        // Reprocessing replaces the submission's history, leaving only 81.
        QCOMPARE(db->sql(history).value(0, 0), QStringLiteral("81"));
        // Counted over every submission of February, so 82 keeps no history row under any of them.
        QCOMPARE(db->sql(QStringLiteral("SELECT COUNT(*) FROM tpp_riwayat_pajak WHERE nip = '%1' AND periode = '%2'")
                             .arg(ComputationFixture::nip(82), P)).value(0, 0), QStringLiteral("0"));
    }

    // The results are kept in print order (PNS first, then PPPK, by name and
    // NIP); an older database's results, keyed by submission and NIP, are
    // rebuilt so by the upgrade, once, with every row kept, and then read in
    // that order.
    void resultsKeptInPrintOrder()
    {
        // Lists the key columns of the primary key and of uq_hasil_reguler, in key order, as one
        // comma-joined string.
        const QString keys = QStringLiteral(
            "SELECT GROUP_CONCAT(CONCAT(INDEX_NAME, ':', COLUMN_NAME) ORDER BY INDEX_NAME, SEQ_IN_INDEX)"
            " FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'tpp_hasil_reguler'"
            " AND INDEX_NAME IN ('PRIMARY', 'uq_hasil_reguler')");
        // Row count plus a sum of CRC32 over each row's submission, NIP, order number and paid
        // amount. If a row is lost, added or changed, one of the two values differs.
        const QString rows = QStringLiteral("SELECT COUNT(*), SUM(CRC32(CONCAT_WS(',', id_pengajuan, nip, urutan, tpp_diterima)))"
                                            " FROM tpp_hasil_reguler");
        const QString newKeys = QStringLiteral("PRIMARY:id_pengajuan,PRIMARY:jenis_urut,PRIMARY:urutan,PRIMARY:nip,"
                                               "uq_hasil_reguler:id_pengajuan,uq_hasil_reguler:nip");
        // A freshly built database already has the new keys.
        QCOMPARE(db->sql(keys).value(0, 0), newKeys);
        const ResultSet before = db->sql(rows);
        // Puts back the older layout: a primary key on submission and NIP only, with no unique
        // index.
        db->sql("ALTER TABLE tpp_hasil_reguler DROP PRIMARY KEY, ADD PRIMARY KEY (id_pengajuan, nip), DROP INDEX uq_hasil_reguler");
        // The upgrade must restore the keys and leave the fingerprint unchanged, and a second run
        // must not alter either.
        upgradeTwice(QStringLiteral("300_results.sql"));
        QCOMPARE(db->sql(keys).value(0, 0), newKeys);
        const ResultSet after = db->sql(rows);
        QCOMPARE(after.value(0, 0), before.value(0, 0));
        QCOMPARE(after.value(0, 1), before.value(0, 1));
        const ResultSet shown = db->admin().run("CALL tpp_hasil_reguler_tampil('300')");
        // The display procedure must return as many rows as month, in the same NIP order, with PNS
        // first.
        QCOMPARE(shown.recordCount(), month.recordCount());
        for (int r = 0; r < month.recordCount(); ++r)
            QCOMPARE(f(shown, r, "nip"), f(month, r, "nip"));
        QCOMPARE(f(shown, 0, "jenis_asn"), QStringLiteral("PNS"));
    }

    // The inputs looked up per employee are keyed by period (year) and NIP,
    // the row number a unique key of its own: an older database's tables,
    // keyed by the row number, are rebuilt so by the upgrade, once, every
    // row kept; the processing reads the same inputs after it.
    void inputsKeyedByPeriodAndNip()
    {
        // Key columns of tpp_ter and tpp_ptkp, grouped by table and index.
        const QString keys = QStringLiteral(
            "SELECT GROUP_CONCAT(CONCAT(TABLE_NAME, '.', INDEX_NAME, ':', COLUMN_NAME) ORDER BY TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX)"
            " FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME IN ('tpp_ter', 'tpp_ptkp')"
            " AND (INDEX_NAME = 'PRIMARY' OR INDEX_NAME LIKE 'uq%')");
        const QString keyed = QStringLiteral("tpp_ptkp.PRIMARY:tahun,tpp_ptkp.PRIMARY:nip,tpp_ptkp.uq_tpp_ptkp_id:id,"
                                             "tpp_ter.PRIMARY:periode,tpp_ter.PRIMARY:nip,tpp_ter.uq_tpp_ter_id:id");
        // Counts both tables and takes tpp_ter's largest id, so the ids must survive as well as
        // the rows.
        const QString rows = QStringLiteral("SELECT CONCAT((SELECT COUNT(*) FROM tpp_ter), '/', (SELECT COUNT(*) FROM tpp_ptkp),"
                                            " '/', (SELECT MAX(id) FROM tpp_ter))");
        QCOMPARE(db->sql(keys).value(0, 0), keyed);
        const QString before = db->sql(rows).value(0, 0);
        // The older layout: id as primary key, with period (or year) and NIP only unique.
        db->sql("ALTER TABLE tpp_ter DROP PRIMARY KEY, ADD PRIMARY KEY (id), ADD UNIQUE KEY uq_ter (periode, nip),"
                " DROP INDEX uq_tpp_ter_id;"
                "ALTER TABLE tpp_ptkp DROP PRIMARY KEY, ADD PRIMARY KEY (id), ADD UNIQUE KEY uq_ptkp (tahun, nip),"
                " DROP INDEX uq_tpp_ptkp_id");
        upgradeTwice(QStringLiteral("152_kunci_periode_nip.sql"));
        QCOMPARE(db->sql(keys).value(0, 0), keyed);
        QCOMPARE(db->sql(rows).value(0, 0), before);
        QString err;
        // Reprocessing 300 after the upgrade must pay each employee exactly as month did, row by
        // row.
        const ResultSet rs = fx->process(QStringLiteral("tpp_process_reguler_ter"), 300, &err);
        QVERIFY2(err.isEmpty(), qPrintable(err));
        QCOMPARE(rs.recordCount(), month.recordCount());
        for (int r = 0; r < rs.recordCount(); ++r)
            QCOMPARE(f(rs, r, "tpp_diterima"), f(month, r, "tpp_diterima"));
    }

    // Bad input: a clear message naming the employee and the input to fix,
    // and the stored result of the previous processing stays as it was; the
    // requirement check ("requirement": field=value;...) reports it before.
    // Inputs that arrive by other routes than the entry screens (an upgrade,
    // the personnel pull, a restore) are refused as well as missing ones.
    void badInput_data()
    {
        // breakIt corrupts one input and repair restores it. message is the expected error text.
        // requirement holds field=value pairs for the requirement check, or is empty where that
        // check is skipped.
        QTest::addColumn<QString>("breakIt");
        QTest::addColumn<QString>("repair");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("requirement");
        // Employee 70 in 202601 is the only member of submission 600. who is the name with NIP
        // that each message quotes.
        const QString n = ComputationFixture::nip(70);
        const QString who = QStringLiteral("Pegawai 70 Gagal (%1)").arg(n);
        // The parameter row is deleted, then reinserted holding only nrb_minimal 80.
        QTest::newRow("no parameters")
            << "DELETE FROM tpp_parameter_periodik WHERE periode = '202601'"
            << "INSERT INTO tpp_parameter_periodik (periode, nrb_minimal) VALUES ('202601', 80)"
            << "Data parameter proses TPP periode 202601 belum tersedia. Proses dibatalkan." << "jml_parameter=0";
        QTest::newRow("no salary")
            << QStringLiteral("DELETE FROM tpp_gaji WHERE nip = '%1' AND periode = '202601'").arg(n)
            << QStringLiteral("INSERT INTO tpp_gaji (tglgaji, nip, kdpangkat, gapok, kotor) VALUES ('2026-01-01', '%1', '3A', 4000000, 4000000)").arg(n)
            << QStringLiteral("Data gaji periode 202601 belum tersedia untuk 1 ASN: %1. Proses dibatalkan.").arg(who)
            << "jumlah_gaji_kosong=1;nama_gaji_kosong=Pegawai 70 Gagal";
        QTest::newRow("no TER row")
            << QStringLiteral("DELETE FROM tpp_ter WHERE nip = '%1' AND periode = '202601'").arg(n)
            << QStringLiteral("INSERT INTO tpp_ter (periode, nip, akhir_periode) VALUES ('202601', '%1', '0')").arg(n)
            << QStringLiteral("Data pendukung PPh TER periode 202601 belum tersedia untuk 1 ASN: %1. Proses dibatalkan.").arg(who)
            << "jumlah_ter_kosong=1;nama_ter_kosong=Pegawai 70 Gagal";
        QTest::newRow("no PTKP row")
            << QStringLiteral("DELETE FROM tpp_ptkp WHERE nip = '%1' AND tahun = '2026'").arg(n)
            << QStringLiteral("INSERT INTO tpp_ptkp (tahun, nip, k, t) VALUES ('2026', '%1', 1, 0)").arg(n)
            << QStringLiteral("Data PTKP tahun 2026 belum tersedia untuk 1 ASN: %1. Proses dibatalkan.").arg(who)
            << "jumlah_ptkp_kosong=1;nama_ptkp_kosong=Pegawai 70 Gagal";
        // tpp_ter.akhir_periode must be 1 or 0. A text value is refused, and the message quotes
        // it.
        QTest::newRow("text in the TER input")
            << QStringLiteral("UPDATE tpp_ter SET akhir_periode = 'abc' WHERE nip = '%1' AND periode = '202601'").arg(n)
            << QStringLiteral("UPDATE tpp_ter SET akhir_periode = '0' WHERE nip = '%1' AND periode = '202601'").arg(n)
            << QStringLiteral("Nilai tidak valid di tpp_ter.akhir_periode (harus 1/0) periode 202601 untuk 1 ASN: %1 = \"abc\". Proses dibatalkan.").arg(who)
            << "";
        // A score of 7 lies outside 1 to 5.
        QTest::newRow("score out of range")
            << QStringLiteral("UPDATE tpp_kinerja_nilai SET nilai = 7 WHERE nip = '%1' AND periode = '202601'").arg(n)
            << QStringLiteral("UPDATE tpp_kinerja_nilai SET nilai = 4 WHERE nip = '%1' AND periode = '202601'").arg(n)
            << QStringLiteral("Nilai tidak valid di tpp_kinerja_nilai.nilai (harus 1 s/d 5) periode 202601 untuk 1 ASN: %1 = 7. Proses dibatalkan.").arg(who)
            << "";
        // K = 2 is invalid, and the requirement check marks the PTKP as missing with the reason.
        QTest::newRow("marital status not 0/1")
            << QStringLiteral("UPDATE tpp_ptkp SET k = 2 WHERE nip = '%1' AND tahun = '2026'").arg(n)
            << QStringLiteral("UPDATE tpp_ptkp SET k = 1 WHERE nip = '%1' AND tahun = '2026'").arg(n)
            << QStringLiteral("Nilai tidak valid di tpp_ptkp.k/t (K harus 0/1, T 0 s/d 3) tahun 2026 untuk 1 ASN: %1 = K 2, T 0. Proses dibatalkan.").arg(who)
            << "jumlah_ptkp_kosong=1;nama_ptkp_kosong=Pegawai 70 Gagal (nilai K/T tidak valid)";
        QTest::newRow("unknown rank")
            << QStringLiteral("UPDATE tpp_gaji SET kdpangkat = '9Z' WHERE nip = '%1' AND periode = '202601'").arg(n)
            << QStringLiteral("UPDATE tpp_gaji SET kdpangkat = '3A' WHERE nip = '%1' AND periode = '202601'").arg(n)
            << QStringLiteral("Golongan ruang (tpp_gaji.kdpangkat) tidak dikenal periode 202601 untuk 1 ASN: %1 = \"9Z\". Proses dibatalkan.").arg(who)
            << "";
        // A negative basic salary is named in the message with its period and value.
        QTest::newRow("negative basic salary")
            << QStringLiteral("UPDATE tpp_gaji SET gapok = -4071402 WHERE nip = '%1' AND periode = '202601'").arg(n)
            << QStringLiteral("UPDATE tpp_gaji SET gapok = 4000000 WHERE nip = '%1' AND periode = '202601'").arg(n)
            << QStringLiteral("Data gaji (tpp_gaji) bernilai negatif untuk 1 ASN: %1: 202601 gapok -4071402. Proses dibatalkan.").arg(who)
            << "jumlah_gaji_kosong=1;nama_gaji_kosong=Pegawai 70 Gagal (gaji 202601 negatif: gapok -4071402)";
        QTest::newRow("negative gross")
            << QStringLiteral("UPDATE tpp_gaji SET kotor = -6377880 WHERE nip = '%1' AND periode = '202601'").arg(n)
            << QStringLiteral("UPDATE tpp_gaji SET kotor = 4000000 WHERE nip = '%1' AND periode = '202601'").arg(n)
            << QStringLiteral("Data gaji (tpp_gaji) bernilai negatif untuk 1 ASN: %1: 202601 kotor -6377880. Proses dibatalkan.").arg(who)
            << "jumlah_gaji_kosong=1;nama_gaji_kosong=Pegawai 70 Gagal (gaji 202601 negatif: kotor -6377880)";
        QTest::newRow("negative service fee")
            << QStringLiteral("INSERT INTO pengajuan_subdetail (periode, nip, jasa_medis) VALUES ('202601', '%1', -50000)").arg(n)
            << QStringLiteral("DELETE FROM pengajuan_subdetail WHERE periode = '202601' AND nip = '%1'").arg(n)
            << QStringLiteral("Input bulanan (pengajuan_subdetail) periode 202601 bernilai negatif untuk 1 ASN: %1: jasa_medis -50000. Proses dibatalkan.").arg(who)
            << "";
        // The category's rates are copied aside into uji_simpan and put back by repair, so the
        // table is whole again for the next row.
        QTest::newRow("TER category without rates")
            << "CREATE TABLE uji_simpan AS SELECT * FROM tpp_ref_ter WHERE kategori = 'A'; DELETE FROM tpp_ref_ter WHERE kategori = 'A'"
            << "INSERT INTO tpp_ref_ter SELECT * FROM uji_simpan; DROP TABLE uji_simpan"
            << QStringLiteral("Tarif PPh TER (tpp_ref_ter) belum tersedia (lengkapi tarif dengan set-up database) untuk 1 ASN: %1: kategori A. Proses dibatalkan.").arg(who)
            << "jumlah_ter_kosong=1;nama_ter_kosong=Pegawai 70 Gagal (tarif TER kategori A belum tersedia)";
        // (salary 4 000 000 + BPJS 160 000 + TPP 4 000 000 + BPJS 160 000: 8 320 000, A 1.5 %)
        QTest::newRow("gap in the TER rates")
            << "CREATE TABLE uji_simpan AS SELECT * FROM tpp_ref_ter WHERE kategori = 'A' AND bruto_dari = 7500000;"
               " DELETE FROM tpp_ref_ter WHERE kategori = 'A' AND bruto_dari = 7500000"
            << "INSERT INTO tpp_ref_ter SELECT * FROM uji_simpan; DROP TABLE uji_simpan"
            << QStringLiteral("Tarif PPh TER (tpp_ref_ter) belum tersedia (lengkapi tarif dengan set-up database) untuk 1 ASN: %1: kategori A, bruto 8.320.000. Proses dibatalkan.").arg(who)
            << "";
        // A missing K/0 reference row. The message separates this from an invalid K/T value on the
        // employee.
        QTest::newRow("PTKP reference row missing")
            << "CREATE TABLE uji_simpan AS SELECT * FROM tpp_ref_ptkp WHERE k = 1 AND t = 0; DELETE FROM tpp_ref_ptkp WHERE k = 1 AND t = 0"
            << "INSERT INTO tpp_ref_ptkp SELECT * FROM uji_simpan; DROP TABLE uji_simpan"
            << QStringLiteral("Data referensi PTKP (tpp_ref_ptkp) status K/0 belum tersedia (nilai K/T pegawai sudah benar; lengkapi referensi dengan set-up database) untuk 1 ASN: %1 = K/0. Proses dibatalkan.").arg(who)
            << "jumlah_ptkp_kosong=1;nama_ptkp_kosong=Pegawai 70 Gagal (referensi PTKP K/0 belum tersedia)";
        // Removes unit 10's PNS amount rows, which employee 70, an executor of unit 10, needs.
        QTest::newRow("position without an amount row")
            << "CREATE TABLE uji_simpan AS SELECT * FROM tpp_besaran_jfjp WHERE periode = '202601' AND unit_id = 10 AND jenis_asn = 'pns';"
               " DELETE FROM tpp_besaran_jfjp WHERE periode = '202601' AND unit_id = 10 AND jenis_asn = 'pns'"
            << "INSERT INTO tpp_besaran_jfjp SELECT * FROM uji_simpan; DROP TABLE uji_simpan"
            << QStringLiteral("Besaran TPP periode 202601 belum tersedia (isi dulu tabel Besaran TPP) untuk 1 ASN: %1: pelaksana JP1 PNS unit Bidang Satu. Proses dibatalkan.").arg(who)
            << "jml_kelas_khusus=1";
        // Employee 70 acts in unit 10, but unit 10 has no structural amount row for the acting
        // post.
        QTest::newRow("acting post without an amount row")
            << QStringLiteral("INSERT INTO tpp_plt (periode, nip, unit_id, kelas_lebih_tinggi) VALUES ('202601', '%1', 10, 1)").arg(n)
            << QStringLiteral("DELETE FROM tpp_plt WHERE periode = '202601' AND nip = '%1'").arg(n)
            << QStringLiteral("Besaran TPP Struktural periode 202601 untuk unit yang dilaksanakan (Plt/Plh) belum tersedia untuk 1 ASN: %1: unit Bidang Satu. Proses dibatalkan.").arg(who)
            << "jml_kelas_khusus=1";
        QTest::newRow("health-centre head without an amount row")
            << QStringLiteral("INSERT INTO tpp_kapus (periode, nip, unit_id) VALUES ('202601', '%1', 11);"
                              " CREATE TABLE uji_simpan AS SELECT * FROM tpp_besaran_kapus WHERE periode = '202601';"
                              " DELETE FROM tpp_besaran_kapus WHERE periode = '202601'").arg(n)
            << QStringLiteral("DELETE FROM tpp_kapus WHERE periode = '202601' AND nip = '%1';"
                              " INSERT INTO tpp_besaran_kapus SELECT * FROM uji_simpan; DROP TABLE uji_simpan").arg(n)
            << QStringLiteral("Besaran TPP Kepala Puskesmas periode 202601 belum tersedia untuk 1 ASN: %1: UPT Puskesmas Satu. Proses dibatalkan.").arg(who)
            << "jml_kelas_khusus=1";
        // No input is broken here. The call is made as nip(99), which must be refused for its
        // session.
        QTest::newRow("unknown user") << "" << "" << "Sesi login tidak ditemukan atau sudah berakhir. Silakan login kembali." << "";
    }
    // Each data row starts from a good stored result, breaks one input, and then checks that the
    // failed run left that stored result unchanged.
    void badInput()
    {
        QFETCH(QString, breakIt);
        QFETCH(QString, repair);
        QFETCH(QString, message);
        QFETCH(QString, requirement);
        // Static because the data rows run on one object. Employee 70 and submission 600 are
        // created for the first row only, then kept for later rows and later slots.
        static bool prepared = false;
        if (!prepared) {
            fx->addEmployee(emp(70, QStringLiteral("Pegawai 70 Gagal")), QStringLiteral("202601"));
            fx->addSubmission(600, QStringLiteral("202601"), {70});
            prepared = true;
        }
        QString err;
        // A successful processing first, so there is a stored result to compare with.
        fx->process(QStringLiteral("tpp_process_reguler_ter"), 600, &err);
        QVERIFY2(err.isEmpty(), qPrintable(err));
        // Fingerprint of the stored result: row count, latest processing time, and total paid.
        const QString before = db->sql(QStringLiteral("SELECT CONCAT(COUNT(*), '|', MAX(tanggal_proses), '|', SUM(tpp_diterima)) FROM tpp_hasil_reguler WHERE id_pengajuan = 600")).value(0, 0);
        if (!breakIt.isEmpty())
            db->sql(breakIt);
        if (!requirement.isEmpty()) {
            // The requirement check is run as the admin login.
            TestDatabase::loginAs(ComputationFixture::admin(), QString());
            const ResultSet rq = db->admin().run("CALL pengajuan_detail_cek_requirement('600')");
            // Each pair is split at '=': the field name before it, the expected value after it.
            for (const QString &fv : requirement.split(QLatin1Char(';')))
                QCOMPARE(rq.field(fv.section(QLatin1Char('='), 0, 0)), fv.section(QLatin1Char('='), 1));
        }
        // Waits more than a second, so that any result stored by the failed run would carry a
        // later tanggal_proses and change the fingerprint.
        QTest::qWait(1100);   // a new processing would carry a later time stamp
        const ResultSet rs = fx->process(QStringLiteral("tpp_process_reguler_ter"), 600, &err,
                                         breakIt.isEmpty() ? ComputationFixture::nip(99) : ComputationFixture::admin());
        // The inputs are restored before any comparison. A failing QCOMPARE returns at once, and
        // the next data row needs the inputs whole.
        if (!repair.isEmpty())
            db->sql(repair);
        QCOMPARE(err, message);
        // A refused processing returns no rows.
        QCOMPARE(rs.recordCount(), 0);
        QCOMPARE(db->sql(QStringLiteral("SELECT CONCAT(COUNT(*), '|', MAX(tanggal_proses), '|', SUM(tpp_diterima)) FROM tpp_hasil_reguler WHERE id_pengajuan = 600")).value(0, 0), before);
    }

    void emptyOrWrongSubmission()
    {
        // Submission 601, of parent unit 2, has no employees.
        db->sql(QStringLiteral("INSERT INTO pengajuan (id, periode, induk_id) VALUES (601, '202601', 2)"));   // unit 1 has 600
        QString err;
        fx->process(QStringLiteral("tpp_process_reguler_ter"), 601, &err);
        QCOMPARE(err, QStringLiteral("Pengajuan tidak memiliki data ASN. Proses dibatalkan."));
        // 600 is a 202601 submission, not a TPP-13/14 period, so the final procedure refuses it.
        fx->process(QStringLiteral("tpp_process_1314_final"), 600, &err);
        QCOMPARE(err, QStringLiteral("Pengajuan ini bukan periode TPP-13/14; gunakan proses TPP reguler."));
        fx->process(QStringLiteral("tpp_process_reguler_ter"), 99999, &err);
        QCOMPARE(err, QStringLiteral("Pengajuan tidak ditemukan."));
        // a unit administrator processes only unlocked submissions of the own unit
        const QString skpd = ComputationFixture::nip(98);
        // An administrator of parent unit 2, while submission 600 belongs to unit 1.
        db->sql(QStringLiteral("INSERT INTO asn (nip, nama) VALUES ('%1', 'Admin OPD');"
                               "INSERT INTO users (nip, level_access, induk_id) VALUES ('%1', 'admin_skpd', 2)").arg(skpd));
        fx->process(QStringLiteral("tpp_process_reguler_ter"), 600, &err, skpd);
        QCOMPARE(err, QStringLiteral("Akses ditolak: data ini milik unit lain."));
        // Moving the user to unit 1 passes the unit check, so the lock becomes the reason for
        // refusal.
        db->sql(QStringLiteral("UPDATE users SET induk_id = 1 WHERE nip = '%1'; UPDATE pengajuan SET status_lock = 1 WHERE id = 600").arg(skpd));
        fx->process(QStringLiteral("tpp_process_reguler_ter"), 600, &err, skpd);
        QCOMPARE(err, QStringLiteral("Data pengajuan TPP masih dikunci!"));
        db->sql(QStringLiteral("UPDATE pengajuan SET status_lock = 0 WHERE id = 600"));
        err.clear();
        // Once unlocked, the unit administrator may process it and gets employee 70's single row.
        QCOMPARE(fx->process(QStringLiteral("tpp_process_reguler_ter"), 600, &err, skpd).recordCount(), 1);
        QVERIFY2(err.isEmpty(), qPrintable(err));
    }

    // A second processing of the same submission waits for the first one's
    // transaction (the submission row is held FOR UPDATE) instead of
    // interleaving with it.
    void concurrentProcessingIsSerialised()
    {
        // Logs in as admin before the holder starts its transaction and the other thread opens its
        // own client connection.
        TestDatabase::loginAs(ComputationFixture::admin(), QString());
        Connection &holder = db->admin();
        // The holder's transaction locks submission 600's row until COMMIT.
        holder.run("START TRANSACTION");
        holder.run("SELECT id FROM pengajuan WHERE id = 600 FOR UPDATE");
        QElapsedTimer timer;
        timer.start();
        qint64 finishedAt = -1;
        QString error;
        // The other thread processes on its own connection and must block on the row lock. Its
        // lambda captures by reference, and the main thread reads finishedAt and error only after
        // join.
        std::thread other([&] {
            try {
                const auto c = db->clientConnection();
                c->run(QStringLiteral("CALL tpp_process_reguler_ter('600', '%1')").arg(ComputationFixture::admin()).toUtf8());
                // Stays −1 if the call throws, which is why error is checked before the timing.
                finishedAt = timer.elapsed();
            } catch (const DbError &e) {
                error = e.message();
            }
        });
        // The lock is held for 1.5 s. A processing that did not wait could finish before
        // releasedAt.
        QTest::qWait(1500);
        const qint64 releasedAt = timer.elapsed();
        holder.run("COMMIT");
        other.join();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Finishing no earlier than the commit shows the processing waited for the lock.
        QVERIFY(finishedAt >= releasedAt);
    }

    void requirementCheck()
    {
        // Baseline for submission 600: parameters and an official present, no salary missing, and
        // the submission window open.
        ResultSet rs = db->admin().run("CALL pengajuan_detail_cek_requirement('600')");
        QCOMPARE(rs.field(QStringLiteral("jml_parameter")), QStringLiteral("1"));
        QCOMPARE(rs.field(QStringLiteral("jml_pejabat")), QStringLiteral("1"));
        QCOMPARE(rs.field(QStringLiteral("jumlah_gaji_kosong")), QStringLiteral("0"));
        QCOMPARE(rs.field(QStringLiteral("pengajuan_buka")), QStringLiteral("1"));
        // Removing 70's 2026 PTKP row and moving the window into 2020 should flip the missing-PTKP
        // and open fields.
        db->sql(QStringLiteral("DELETE FROM tpp_ptkp WHERE nip = '%1' AND tahun = '2026'").arg(ComputationFixture::nip(70)));
        db->sql(QStringLiteral("UPDATE tpp_parameter_periodik SET tanggal_buka = '2020-01-01', tanggal_tutup = '2020-01-31' WHERE periode = '202601'"));
        rs = db->admin().run("CALL pengajuan_detail_cek_requirement('600')");
        QCOMPARE(rs.field(QStringLiteral("jumlah_ptkp_kosong")), QStringLiteral("1"));
        QCOMPARE(rs.field(QStringLiteral("nama_ptkp_kosong")), QStringLiteral("Pegawai 70 Gagal"));
        QCOMPARE(rs.field(QStringLiteral("pengajuan_buka")), QStringLiteral("0"));
        // The PTKP row is put back for the slots after this one.
        db->sql(QStringLiteral("INSERT INTO tpp_ptkp (tahun, nip, k, t) VALUES ('2026', '%1', 1, 0)").arg(ComputationFixture::nip(70)));
    }

    void monitoringAndExport()
    {
        // Discipline monitoring for February and parent unit '1', which has 16 columns.
        ResultSet rs = db->admin().run("CALL monitoring_dk('202502', '1')");
        QCOMPARE(rs.columns().size(), 16);
        bool seen = false;
        for (int r = 0; r < rs.recordCount(); ++r)
            if (rs.value(r, QStringLiteral("nip")) == ComputationFixture::nip(22)) {
                seen = true;
                QCOMPARE(rs.value(r, QStringLiteral("tl1")), QStringLiteral("2"));
                QCOMPARE(rs.value(r, QStringLiteral("tl3")), QStringLiteral("1"));
            }
        QVERIFY(seen);
        // Every result stored for February by this point, across the submissions processed by
        // earlier slots.
        const int all = db->sql(QStringLiteral("SELECT COUNT(*) FROM tpp_hasil_reguler WHERE periode = '202502'")).value(0, 0).toInt();
        QCOMPARE(db->admin().run("CALL monitoring_dk_all('202502')").recordCount(), all);
        // The 'PNS' export must return as many rows as that count, with the row number "no" as its
        // first column.
        rs = db->admin().run("CALL export_tpp_bruto('202502', 'PNS')");
        QCOMPARE(rs.recordCount(), all);
        QCOMPARE(rs.columns().first(), QStringLiteral("no"));
        for (int r = 0; r < rs.recordCount(); ++r)
            if (rs.value(r, QStringLiteral("nip")) == ComputationFixture::nip(1)) {
                // The same figures as monthlyTaxAndBpjs: 4 000 000 − 124 800 − 40 000 = 3 835 200.
                QCOMPARE(rs.value(r, QStringLiteral("tpp_bruto")), QStringLiteral("4000000"));
                QCOMPARE(rs.value(r, QStringLiteral("pph21_tpp")), QStringLiteral("124800"));
                QCOMPARE(rs.value(r, QStringLiteral("total_diterima")), QStringLiteral("3835200"));
            }
        // An unknown kind makes the procedure raise an error, which arrives as DbError.
        QVERIFY_THROWS_EXCEPTION(DbError, db->admin().run("CALL export_tpp_bruto('202502', 'X')"));
    }
};

// QTEST_MAIN supplies main() to run the slots. The moc include is needed because the Q_OBJECT
// class is defined in this .cpp.
QTEST_MAIN(TestProcessing)
#include "test_processing.moc"
