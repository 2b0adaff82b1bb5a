// "Rincian Perhitungan" (tpp_rincian_perhitungan): the steps of a processed
// employee's figures, each amount read from the stored result. Worked
// examples computed by hand in the comments from the fixture
// (computation/ComputationFixture.h); the rights and refusals of the call.
#include "computation/ComputationFixture.h"

#include <QtTest>

namespace {
QString month(int m) { return QStringLiteral("2025%1").arg(m, 2, 10, QLatin1Char('0')); }

struct Step {
    int no;
    const char *uraian;
    const char *aturan;   // nullptr: not compared
    const char *nilai;    // nilai_teks
};

// A field of the step numbered `no`, "(none)" when there is no such step.
QString stepField(const ResultSet &rs, int no, const char *field)
{
    for (int r = 0; r < rs.recordCount(); ++r)
        if (rs.value(r, QStringLiteral("no")).toInt() == no)
            return rs.value(r, QString::fromLatin1(field));
    return QStringLiteral("(none)");
}

// The fields of steps that differ from the expected ones (no, field,
// value; "(none)" for a step that must not be there), one line each.
QString fieldsDiffer(const ResultSet &rs, const QList<std::tuple<int, const char *, const char *>> &want)
{
    QStringList out;
    for (const auto &[no, field, value] : want)
        if (stepField(rs, no, field) != QString::fromUtf8(value))
            out << QStringLiteral("step %1 %2: %3, expected %4").arg(no).arg(QLatin1String(field), stepField(rs, no, field),
                                                                       QString::fromUtf8(value));
    return out.join(QLatin1Char('\n'));
}

// The differences between the explanation and the expected steps, in order.
QString differences(const ResultSet &rs, const std::vector<Step> &want)
{
    QStringList out;
    if (rs.recordCount() != static_cast<int>(want.size()))
        out << QStringLiteral("%1 steps, expected %2").arg(rs.recordCount()).arg(want.size());
    for (int r = 0; r < std::min(rs.recordCount(), static_cast<int>(want.size())); ++r) {
        const Step &s = want[static_cast<size_t>(r)];
        const QString got = rs.value(r, QStringLiteral("no")) + QLatin1Char('|') + rs.value(r, QStringLiteral("uraian")) + QLatin1Char('|')
            + (s.aturan ? rs.value(r, QStringLiteral("aturan")) + QLatin1Char('|') : QString()) + rs.value(r, QStringLiteral("nilai_teks"));
        const QString expected = QString::number(s.no) + QLatin1Char('|') + QString::fromUtf8(s.uraian) + QLatin1Char('|')
            + (s.aturan ? QString::fromUtf8(s.aturan) + QLatin1Char('|') : QString()) + QString::fromUtf8(s.nilai);
        if (got != expected)
            out << QStringLiteral("row %1: %2, expected %3").arg(r).arg(got, expected);
    }
    return out.join(QLatin1Char('\n'));
}
}

class TestExplanation : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<ComputationFixture> fx;

    using E = ComputationFixture::Employee;
    E emp(int n, const QString &name) { E e; e.n = n; e.name = name; return e; }

    // The steps as the central administrator sees them.
    ResultSet explain(int id, int n)
    {
        TestDatabase::loginAs(ComputationFixture::admin(), QString());
        return db->admin().run(QStringLiteral("CALL tpp_rincian_perhitungan('%1', '%2')").arg(id).arg(ComputationFixture::nip(n)).toUtf8());
    }
    void process(const char *procedure, int id)
    {
        QString err;
        fx->process(QString::fromLatin1(procedure), id, &err);
        QVERIFY2(err.isEmpty(), qPrintable(err));
    }

private slots:
    void initTestCase()
    {
        db = std::make_unique<TestDatabase>(QStringLiteral("explanation"));
        fx = std::make_unique<ComputationFixture>(*db);
        fx->createCity();
        for (int m : {2, 12})
            fx->addPeriod(month(m));
    }

    // Employee 90, PNS III/a K/0, CPNS (80 %), February: score 3, late TL1
    // twice, one day absent; salary 4 000 000 (BPJS 4 % 160 000: bruto 4 160 000).
    //   amounts 2 000 000 / 1 500 000 / 500 000 / 0 = 4 000 000; 80 %: 3 200 000
    //   PRK 70 - 10 = 60; DK 30 - 2 x 0.5 - 1 x 3 = 26; 86 %
    //   after deductions: PK r(1 200 000 x 0.86) = 1 032 000, KK r(400 000 x 0.86) = 344 000,
    //     total r(3 200 000 x 0.86) = 2 752 000, BK the rest 1 376 000
    //   BPJS wage 6 752 000: own 67 520 - 40 000 = 27 520; employer 270 080 - 160 000 = 110 080
    //   bruto 4 160 000 + 2 752 000 + 110 080 = 7 022 080, TER A 1.25 % = 87 776 (salary alone 0)
    //   biaya jabatan r(5 %) = 351 104; pension 320 000; netto 6 350 976
    //   paid 2 752 000 - 87 776 - 27 520 = 2 636 704
    void monthOfTheYear()
    {
        E e = emp(90, QStringLiteral("Pegawai 90 Rincian")); e.score = 3;
        fx->addEmployee(e, month(2));
        fx->list(QStringLiteral("tpp_cpnspppk80"), month(2), 90);
        fx->subdetail(month(2), 90, QStringLiteral("tl1, tmk"), QStringLiteral("2, 1"));
        fx->addSubmission(902, month(2), {90});
        process("tpp_process_reguler_ter", 902);
        const ResultSet rs = explain(902, 90);
        const QString diff = differences(rs, {
            {101, "Dasar besaran", "Besaran jabatan pelaksana Pengadministrasi Umum (PNS) unit Bidang Satu", ""},
            {102, "TPP dasar (acuan, tidak dibayar)", "tabel besaran", "3.000.000"},
            {111, "Beban Kerja", nullptr, "2.000.000"}, {112, "Prestasi Kerja", nullptr, "1.500.000"},
            {113, "Kondisi Kerja", nullptr, "500.000"}, {114, "Kelangkaan Profesi", nullptr, "0"},
            {119, "Jumlah besaran", nullptr, "4.000.000"},
            {131, "Persentase status", "CPNS/PPPK dalam daftar 80 %", "80 %"},
            {134, "Persentase yang diterapkan", "persentase status × persen cuti / 100", "80 %"},
            {141, "TPP sebelum potongan", nullptr, "3.200.000"},
            {201, "Produktivitas kerja, nilai awal", nullptr, "70 poin"},
            {202, "Potongan NRB", "NRB perangkat daerah belum diisi: tanpa potongan", "0 poin"},
            {203, "Potongan nilai kinerja", "Nilai kinerja 3 bulan ini", "10 poin"},
            {205, "Produktivitas kerja (PRK)", nullptr, "60 poin"},
            {211, "Disiplin kerja, nilai awal", nullptr, "30 poin"},
            {212, "Terlambat TL1", "2 kali × 0.5 poin", "1 poin"},
            {220, "Tidak masuk kerja", "1 hari × 3 poin", "3 poin"},
            {225, "Disiplin kerja (DK)", nullptr, "26 poin"},
            {230, "Persentase TPP", "PRK + DK", "86 %"},
            {301, "Beban Kerja", nullptr, "1.376.000"}, {302, "Prestasi Kerja", nullptr, "1.032.000"},
            {303, "Kondisi Kerja", nullptr, "344.000"}, {304, "Kelangkaan Profesi", nullptr, "0"},
            {305, "TPP setelah potongan", "TPP sebelum potongan × 86 %, per komponen dibulatkan", "2.752.000"},
            {401, "Upah BPJS tanpa TPP", nullptr, "4.000.000"}, {402, "Upah BPJS dengan TPP", nullptr, "6.752.000"},
            {403, "Upah BPJS dibatasi", "paling banyak 12.000.000 sebulan", "6.752.000"},
            {404, "Iuran 1 % pegawai atas TPP", nullptr, "27.520"},
            {406, "Iuran 4 % pemerintah (APBD) atas TPP", nullptr, "110.080"},
            {501, "Status PTKP K/0", "kategori TER A", ""},
            {502, "Bruto gaji", nullptr, "4.160.000"},
            {503, "Bruto gaji + TPP", "bruto gaji + TPP + iuran BPJS 4 % pemerintah atas TPP", "7.022.080"},
            {504, "Biaya jabatan", "5 % bruto, paling banyak 500.000 sebulan", "351.104"},
            {505, "Iuran pensiun dan THT", nullptr, "320.000"}, {507, "Netto bulan ini", nullptr, "6.350.976"},
            {511, "Tarif TER", "TER kategori A untuk bruto 7.022.080", "1.25 %"},
            {512, "PPh TER atas gaji + TPP", nullptr, "87.776"}, {513, "PPh TER atas gaji saja", nullptr, "0"},
            {652, "PPh 21 atas TPP", "PPh TER atas gaji + TPP − PPh atas gaji saja", "87.776"},
            {701, "TPP setelah potongan", nullptr, "2.752.000"}, {702, "PPh 21 atas TPP", "dipotong", "87.776"},
            {703, "Iuran BPJS 1 %", nullptr, "27.520"},
            {705, "TPP diterima", "TPP − PPh 21 − iuran BPJS 1 %", "2.636.704"}});
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        QCOMPARE(rs.value(0, QStringLiteral("bagian")), QStringLiteral("1. Besaran TPP"));
        QCOMPARE(rs.value(rs.recordCount() - 1, QStringLiteral("bagian")), QStringLiteral("7. Yang diterima"));
        // the identity of the employee and of the processing on every row
        QCOMPARE(rs.value(5, QStringLiteral("nama_lengkap")), QStringLiteral("Pegawai 90 Rincian"));
        QCOMPARE(rs.value(5, QStringLiteral("nip_formatted")), QStringLiteral("19800101 200501 1 090"));
        QCOMPARE(rs.value(5, QStringLiteral("nama_opd")), QStringLiteral("Dinas Uji Coba"));
        QVERIFY(!rs.value(5, QStringLiteral("tanggal_proses_formatted")).isEmpty());
    }

    // Employee 91, TK/0, salary 6 000 000 (bruto 6 240 000, IWP 480 000, zakat
    // 100 000), January to November never processed, December TPP 4 000 000:
    // the annual recompute of the worked example of the year-end tests:
    //   bruto 79 040 000, biaya jabatan 3 952 000, pension 5 760 000, zakat 1 200 000,
    //   netto 68 128 000, PTKP 54 000 000, PKP 14 128 000, one layer: 5 % = 706 400;
    //   TER withheld 514 800 -> 191 600; salary alone 508 800 - 514 800 = -6 000;
    //   tax on the TPP 197 600; paid 3 762 400
    void lastMonthOfTheTaxPeriod()
    {
        E e = emp(91, QStringLiteral("Pegawai 91 Desember")); e.gapok = 6000000; e.k = 0;
        for (int m = 1; m <= 11; ++m)
            db->sql(QStringLiteral("INSERT INTO tpp_gaji (tglgaji, nip, kdpangkat, gapok, kotor, piwp, zakat)"
                                   " VALUES ('2025-%1-01', '%2', '3A', 6000000, 6000000, 480000, 100000)")
                        .arg(m, 2, 10, QLatin1Char('0')).arg(ComputationFixture::nip(91)));
        fx->addEmployee(e, month(12));
        db->sql(QStringLiteral("UPDATE tpp_gaji SET piwp = 480000, zakat = 100000 WHERE nip = '%1' AND periode = '202512'")
                    .arg(ComputationFixture::nip(91)));
        fx->addSubmission(912, month(12), {91});
        process("tpp_process_reguler_ter", 912);
        const ResultSet rs = explain(912, 91);
        std::vector<Step> year;
        for (int r = 0; r < rs.recordCount(); ++r)
            if (rs.value(r, QStringLiteral("no")).toInt() / 100 == 6)
                year.push_back({rs.value(r, QStringLiteral("no")).toInt(), "", nullptr, ""});
        QCOMPARE(year.size(), size_t(15));
        const auto at = [&](int no, const char *field) { return stepField(rs, no, field); };
        const QList<std::tuple<int, const char *, const char *>> want = {
            {515, "Ya (Desember): PPh dihitung ulang setahun (bagian 6)", ""},
            {601, "Januari s.d. bulan ini, 12 bulan berpenghasilan", "79.040.000"},
            {602, "5 % bruto setahun, paling banyak 12 × 500.000 dan 6.000.000", "3.952.000"},
            {603, "jumlah Januari s.d. bulan ini", "5.760.000"}, {604, "jumlah Januari s.d. bulan ini", "1.200.000"},
            {605, "bruto − biaya jabatan − iuran pensiun − zakat", "68.128.000"},
            {606, "penghasilan tidak kena pajak setahun", "54.000.000"}, {607, nullptr, "14.128.000"},
            {611, "5 % × 14.128.000", "706.400"}, {630, nullptr, "706.400"}, {631, nullptr, "514.800"},
            {632, nullptr, "191.600"}, {641, "perhitungan yang sama tanpa TPP: PKP 10.176.000", "508.800"},
            {642, nullptr, "514.800"}, {643, nullptr, "-6.000"}, {652, "bulan ini atas gaji + TPP − atas gaji saja", "197.600"},
            {705, nullptr, "3.762.400"}};
        for (const auto &[no, aturan, nilai] : want) {
            if (aturan)
                QCOMPARE(at(no, "aturan"), QString::fromUtf8(aturan));
            QCOMPARE(at(no, "nilai_teks"), QString::fromUtf8(nilai));
        }
        QCOMPARE(at(601, "bagian"), QStringLiteral("6. Perhitungan ulang PPh 21 akhir periode"));
        QCOMPARE(at(611, "uraian"), QStringLiteral("Lapisan 1 Pasal 17: 5 %"));
        QCOMPARE(at(611, "kolom"), QString());
        QCOMPARE(at(511, "nilai_teks"), QStringLiteral("(none)"));   // no TER in the last month
    }

    // Employee 93, PPPK TK/0, salary 3 000 000 (bruto 3 120 000), received TPP
    // January to November below the TER threshold (stored history: bruto
    // 5 200 000, TER 0), switched off in December (recipient row inactive):
    // there for the annual recompute only. The year: bruto 60 320 000, biaya
    // jabatan 3 016 000, netto 57 304 000, PKP 3 304 000, tax 165 200, none
    // withheld; no TPP to take it from: kurang potong 165 200. The steps say
    // that no TPP is paid and why, show no amount of a position, no deduction
    // points and no percentage of TPP.
    void recomputeOnly()
    {
        const QString n = ComputationFixture::nip(93);
        db->sql(QStringLiteral("INSERT INTO asn (nip, nama, jenis_asn, induk_id) VALUES ('%1', 'Pegawai 93 Hitung Ulang', 'PPPK', 1);"
                               "INSERT INTO tpp_penerima (periode, nip, jenis_asn, induk_id, unit_id, jabatan_kode, jenis_jabatan_id,"
                               " nama_jabatan, kelas_jabatan, golru, aktif) VALUES ('202512', '%1', 'PPPK', 1, 10, 'JP1', 'pelaksana',"
                               " 'Pengadministrasi Umum', 5, '9', 0);"
                               "INSERT INTO tpp_gaji (tglgaji, nip, kdpangkat, gapok, kotor) VALUES ('2025-12-01', '%1', '9', 3000000, 3000000);"
                               "INSERT INTO tpp_ptkp (tahun, nip, k, t) VALUES ('2025', '%1', 0, 0)").arg(n));
        for (int m = 1; m <= 11; ++m)
            db->sql(QStringLiteral("INSERT INTO tpp_riwayat_pajak (nip, periode, tahun, bulan, id_pengajuan, gaji_bruto, gaji_bruto_tpp,"
                                   " biaya_jabatan, iuran_pensiun, zakat, netto_gajitpp, ter_nominal, gaji_pajak, akhir_periode,"
                                   " tanggal_proses) VALUES ('%1', '2025%2', 2025, %3, 0, 3120000, 5200000, 260000, 0, 0, 4940000, 0, 0,"
                                   " 0, NOW())").arg(n).arg(m, 2, 10, QLatin1Char('0')).arg(m));
        fx->addSubmission(932, month(12), {93}, 2);   // unit 1's December submission is 912
        process("tpp_process_reguler_ter", 932);
        const ResultSet rs = explain(932, 93);
        const QString bad = fieldsDiffer(rs, {
            {101, "aturan", "Bukan penerima TPP aktif periode ini: tidak ada besaran TPP yang dibayar"},
            {133, "aturan", "Penerima tidak aktif: hanya perhitungan ulang PPh 21 akhir periode"},
            {141, "aturan", "tidak menerima TPP bulan ini"}, {200, "aturan", "tidak dihitung: tidak menerima TPP bulan ini"},
            {305, "aturan", "tidak menerima TPP bulan ini"}, {305, "nilai_teks", "0"},
            {102, "no", "(none)"}, {111, "no", "(none)"}, {119, "no", "(none)"}, {131, "no", "(none)"}, {134, "no", "(none)"},
            {201, "no", "(none)"}, {205, "no", "(none)"}, {225, "no", "(none)"}, {230, "no", "(none)"}, {301, "no", "(none)"},
            {601, "nilai_teks", "60.320.000"}, {630, "nilai_teks", "165.200"}, {652, "nilai_teks", "165.200"},
            {704, "nilai_teks", "165.200"}, {705, "aturan", "tidak dibayar negatif"}, {705, "nilai_teks", "0"}});
        QVERIFY2(bad.isEmpty(), qPrintable(bad));
        for (int r = 0; r < rs.recordCount(); ++r)
            QVERIFY2(rs.value(r, QStringLiteral("satuan")) != QStringLiteral("poin"), qPrintable(rs.value(r, QStringLiteral("uraian"))));
    }

    // Employee 94, PPPK grade IX, February, TPP 2 400 000 (100 %), service fee
    // 1 000 000, salary 4 000 000 (bruto 4 160 000, TER 0):
    //   wage 7 400 000: own 34 000 (fee r(34 000 x 1/3.4) = 10 000), employer 136 000
    //   bruto 4 160 000 + 2 400 000 + 136 000 + 1 000 000 = 7 696 000, TER A 1.5 % = 115 440
    //   the fee's share r(115 440 x 1 000 000 / 3 400 000) = 33 953; the TPP's 81 487
    // The step of the tax on the TPP says that the fee's share is taken off.
    void serviceFeeShare()
    {
        E e = emp(94, QStringLiteral("Pegawai 94 PPPK Japel")); e.jenis = QStringLiteral("PPPK"); e.golru = QStringLiteral("9");
        fx->addEmployee(e, month(2));
        fx->subdetail(month(2), 94, QStringLiteral("jasa_medis"), QStringLiteral("1000000"));
        fx->addSubmission(942, month(2), {94}, 2);   // unit 1's February submission is 902
        process("tpp_process_reguler_ter", 942);
        const ResultSet rs = explain(942, 94);
        const QString bad = fieldsDiffer(rs, {
            {514, "aturan", "PPh TER atas gaji + TPP − PPh atas gaji saja"}, {514, "nilai_teks", "115.440"},
            {651, "aturan", "bagian jasa pelayanan dalam TPP + jasa pelayanan; dipotong dari jasa pelayanan"},
            {651, "nilai_teks", "33.953"},
            {652, "aturan", "PPh 21 atas TPP dan jasa pelayanan − bagian jasa pelayanan"}, {652, "nilai_teks", "81.487"},
            {714, "nilai_teks", "956.047"}});
        QVERIFY2(bad.isEmpty(), qPrintable(bad));
    }

    // TPP-13 of a PPPK of grade IX (group III) serving since 1 July 2024 on the
    // Tanggal Aktif ASN 10 February 2025: 7 full months, 2 400 000 x 7/12 =
    // 1 400 000; final tax 5 % = 70 000; paid 1 330 000.
    void tpp13()
    {
        db->sql(QStringLiteral("INSERT INTO tpp_parameter_periodik (periode, tanggal_aktif) VALUES ('202513', '2025-02-10')"));
        E k = emp(92, QStringLiteral("Pegawai 92 PPPK")); k.jenis = QStringLiteral("PPPK"); k.golru = QStringLiteral("9");
        k.tmt = QStringLiteral("2024-07-01");
        fx->addEmployee(k, QStringLiteral("202513"));
        fx->addSubmission(913, QStringLiteral("202513"), {92});
        process("tpp_process_1314_final", 913);
        const ResultSet rs = explain(913, 92);
        const QString diff = differences(rs, {
            {101, "Dasar besaran", "Besaran bulan acuan 202502 (bulan Tanggal Aktif ASN 10-02-2025): jabatan pelaksana", ""},
            {102, "TPP dasar (acuan, tidak dibayar)", nullptr, "2.000.000"},
            {119, "Jumlah besaran", nullptr, "2.400.000"},
            {131, "Persentase status", "dibayar penuh", "100 %"},
            {132, "Masa kerja PPPK kurang dari setahun", "7 bulan: 7/12 dari TPP sebulan", "58.33 %"},
            {141, "TPP sebelum potongan", "tanpa potongan produktivitas dan disiplin", "1.400.000"},
            {501, "PPh final", "golongan III (IX); tanpa BPJS", "5 %"},
            {502, "PPh final dipotong", nullptr, "70.000"},
            {705, "TPP diterima", "TPP − PPh final", "1.330.000"}});
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        QCOMPARE(rs.value(7, QStringLiteral("bagian")), QStringLiteral("5. PPh final"));
    }

    // A unit administrator explains only employees of the own unit's
    // submissions; nothing is explained before it was processed.
    void refusals_data()
    {
        QTest::addColumn<QString>("user");    // the signed-in user
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("nip");
        QTest::addColumn<QString>("message");
        const QString skpd2 = ComputationFixture::nip(96), skpd1 = ComputationFixture::nip(97);
        QTest::newRow("other unit") << skpd2 << "902" << ComputationFixture::nip(90)
                                    << "Akses ditolak: data ini milik unit lain.";
        QTest::newRow("not processed") << skpd1 << "902" << ComputationFixture::nip(93)
                                       << "ASN ini belum diproses pada pengajuan ini. Klik Proses Cetakan terlebih dahulu.";
        QTest::newRow("no submission") << skpd1 << "99999" << ComputationFixture::nip(90) << "Data pengajuan TPP tidak ditemukan!";
        QTest::newRow("key no number") << skpd1 << "902 OR 1=1" << ComputationFixture::nip(90) << "Data pengajuan TPP tidak ditemukan!";
        QTest::newRow("NIP too short") << skpd1 << "902" << "19800101" << "NIP ASN tidak valid: NIP terdiri dari 18 angka.";
        QTest::newRow("not signed in") << ComputationFixture::nip(98) << "902" << ComputationFixture::nip(90)
                                       << "Sesi login tidak ditemukan atau sudah berakhir. Silakan login kembali.";
    }
    void refusals()
    {
        QFETCH(QString, user);
        QFETCH(QString, id);
        QFETCH(QString, nip);
        QFETCH(QString, message);
        static bool prepared = false;
        if (!prepared) {
            db->sql(QStringLiteral("INSERT INTO asn (nip, nama) VALUES ('%1', 'Admin Dua'), ('%2', 'Admin Satu');"
                                   "INSERT INTO users (nip, level_access, induk_id) VALUES ('%1', 'admin_skpd', 2), ('%2', 'admin_skpd', 1)")
                        .arg(ComputationFixture::nip(96), ComputationFixture::nip(97)));
            prepared = true;
        }
        TestDatabase::loginAs(user, QStringLiteral("admin_skpd"));
        QString err;
        try {
            db->admin().run(QStringLiteral("CALL tpp_rincian_perhitungan('%1', '%2')").arg(id, nip).toUtf8());
        } catch (const DbError &e) {
            err = e.message();
        }
        QCOMPARE(err, message);
        // the own unit's administrator is served
        TestDatabase::loginAs(ComputationFixture::nip(97), QStringLiteral("admin_skpd"));
        QVERIFY(db->admin().run(QStringLiteral("CALL tpp_rincian_perhitungan('902', '%1')").arg(ComputationFixture::nip(90)).toUtf8())
                    .recordCount() > 30);
    }
};

QTEST_MAIN(TestExplanation)
#include "test_explanation.moc"
