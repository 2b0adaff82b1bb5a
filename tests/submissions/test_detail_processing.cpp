// "Proses Cetakan" of the submission detail: the regional-settings check,
// the requirement checks of a unit administrator in their order, the two
// confirmations, the processing call whose rows stay in the report query of
// the month kind, the buttons afterwards and the failure wordings. The
// requirement check and the processing are stand-ins here, so that every
// answer of the server can be chosen.
#include "common/DataGrid.h"
#include "db/DataModule.h"
#include "submissions/SubmissionDetail.h"
#include "submissions/test_detail_fixture.h"
#include "support/ScriptedPlatform.h"

#include <QPushButton>
#include "submissions/SubmissionPrint.h"

#include <QtTest>

using namespace detailfixture;

namespace {

const QString kFirst = QStringLiteral("Proses semua data yang digunakan untuk mencetak pengajuan TPP");
const QString kChecklistRegular = QStringLiteral(
    "WARNING !!!\rMohon melakukan cek data di bawah ini sebelum dilakukan pencetakan :\r\r1. Nama Jabatan\r2. Kelas Jabatan\r"
    "3. Status Keaktifan (Berhak menerima atau tidak)\r4. Status Pelaksana Tugas (Plt) dan Pelaksana Harian (Plh)\r"
    "5. Kepala Puskesmas\r6. Koordinator Wilayah\r7. CPNS\r8. JF Belum Diangkat\r9. Cuti Sakit\r10. Potongan (Pajak & BPJS)\r"
    "11. Nomor Rekening\r12. Nominal diterima\r13. Data lain yang ada di lampiran\r\rPastikan sesuai dengan regulasi yang "
    "berlaku!\r\rAPABILA TERJADI KESALAHAN PADA PENGAJUAN MENJADI TANGGUNG JAWAB PERANGKAT DAERAH MASING-MASING !\r\r"
    "Catatan : Klik YES berarti setuju.");
const QString kChecklist1314 = QStringLiteral(
    "WARNING !!!\rMohon melakukan cek data di bawah ini sebelum dilakukan pencetakan :\r\r1. Nama Jabatan\r2. Kelas Jabatan\r"
    "3. Status Keaktifan (Berhak menerima atau tidak)\r4. Koordinator Wilayah\r5. CPNS\r6. JF Belum Diangkat\r"
    "7. Potongan (Pajak PPh Final)\r8. Nomor Rekening\r9. Nominal diterima\r10. Data lain yang ada di lampiran\r\r"
    "Pastikan sesuai dengan regulasi yang berlaku!\r\rAPABILA TERJADI KESALAHAN PADA PENGAJUAN MENJADI TANGGUNG JAWAB "
    "PERANGKAT DAERAH MASING-MASING !\r\rCatatan : Klik YES berarti setuju.");
const QString kRegionQuestion = QStringLiteral(
    "Peringatan:\r\nWilayah (Region) atau Format Windows Anda tidak sesuai!\r\nPastikan Region adalah \"United States\" "
    "dan Format adalah \"English (United States)\".\r\n\r\nBuka pengaturan region?");
const QString kDone = QStringLiteral("Pemrosesan data selesai, siap dicetak!");

QStringList texts(const QList<ShownMessage> &shown)
{
    QStringList out;
    for (const ShownMessage &m : shown)
        out << m.text;
    return out;
}

} // namespace

class TestDetailProcessing : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<TfPengajuanTPPDetail> detail;

    // the detail of submission 1 (March 2025) or 5 (TPP-13), loaded
    TfPengajuanTPPDetail &open(bool regular = true)
    {
        detail = openDetail(regular ? submission(QStringLiteral("1")) : submission(QStringLiteral("5"), QStringLiteral("202513"), false));
        return *detail;
    }
    // the requirement answer of the stand-in
    void requirement(const QString &assignments)
    {
        db->sql(QStringLiteral("UPDATE rq SET jml_kelas_khusus = 0, jml_parameter = 1, jml_pejabat = 1, status_lock = 0, "
                               "jumlah_gaji_kosong = 0, nama_gaji_kosong = '', jumlah_ter_kosong = 0, nama_ter_kosong = '', "
                               "jumlah_ptkp_kosong = 0, nama_ptkp_kosong = '', pengajuan_buka = '1'"));
        if (!assignments.isEmpty())
            db->sql(QStringLiteral("UPDATE rq SET ") + assignments);
    }
    int processed() { return db->sql(QStringLiteral("SELECT COUNT(*) FROM proses_log")).value(0, 0).toInt(); }

private slots:
    void initTestCase()
    {
        db = std::make_unique<TestDatabase>(QStringLiteral("detail_processing"));
        load(*db);
        db->sql(QStringLiteral(R"SQL(
CREATE TABLE rq (jml_kelas_khusus INT, jml_parameter INT, jml_pejabat INT, status_lock INT,
                 jumlah_gaji_kosong INT, nama_gaji_kosong TEXT, jumlah_ter_kosong INT, nama_ter_kosong TEXT,
                 jumlah_ptkp_kosong INT, nama_ptkp_kosong TEXT, pengajuan_buka VARCHAR(1));
INSERT INTO rq VALUES (0, 1, 1, 0, 0, '', 0, '', 0, '', '1');
CREATE TABLE proses_log (id INT AUTO_INCREMENT PRIMARY KEY, jenis VARCHAR(10), id_pengajuan VARCHAR(20), nip VARCHAR(18));
CREATE TABLE proses_gagal (pesan VARCHAR(200));
DELIMITER $$
CREATE OR REPLACE PROCEDURE pengajuan_detail_cek_requirement(var_id VARCHAR(30))
BEGIN
    SELECT * FROM rq;
END$$
CREATE OR REPLACE PROCEDURE tpp_process_reguler_ter(var_id VARCHAR(30), var_nip VARCHAR(30))
BEGIN
    DECLARE v_pesan VARCHAR(200) DEFAULT (SELECT MAX(pesan) FROM proses_gagal);
    IF v_pesan IS NOT NULL THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
    END IF;
    INSERT INTO proses_log (jenis, id_pengajuan, nip) VALUES ('reguler', var_id, var_nip);
    SELECT d.nip, '2025-03-20 10:00:00' AS tanggal_proses, d.periode FROM pengajuan_detail d
     WHERE d.pengajuan_id = var_id ORDER BY d.nip;
END$$
CREATE OR REPLACE PROCEDURE tpp_process_1314_final(var_id VARCHAR(30), var_nip VARCHAR(30))
BEGIN
    INSERT INTO proses_log (jenis, id_pengajuan, nip) VALUES ('1314', var_id, var_nip);
    SELECT d.nip, '2025-06-01 09:00:00' AS tanggal_proses, d.periode FROM pengajuan_detail d
     WHERE d.pengajuan_id = var_id ORDER BY d.nip;
END$$
DELIMITER ;
)SQL"));
    }
    void init()
    {
        loginSuper();
        requirement({});
        db->sql(QStringLiteral("DELETE FROM proses_log; DELETE FROM proses_gagal"));
        dm().zqRpt.close();
        dm().zq1314.close();
    }

    void regionalSettings_data()
    {
        QTest::addColumn<bool>("windows");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("country");
        QTest::addColumn<bool>("ok");
        QTest::newRow("Windows, English (United States)") << true << "en_US" << "US" << true;
        QTest::newRow("Windows, Indonesian formats") << true << "id_ID" << "ID" << false;
        QTest::newRow("Windows, English formats, location elsewhere") << true << "en_US" << "ID" << false;
        QTest::newRow("Windows, British formats, US location") << true << "en_GB" << "US" << false;
        QTest::newRow("Windows, no locale (C)") << true << "C" << "" << false;
        // a plain Linux desktop runs with C.UTF-8: the program's own formats hold
        QTest::newRow("Linux, C") << false << "C" << "" << true;
        QTest::newRow("Linux, POSIX") << false << "POSIX" << "" << true;
        QTest::newRow("Linux, en_US.UTF-8") << false << "en_US.UTF-8" << "US" << true;
        QTest::newRow("Linux, en_US") << false << "en_US" << "US" << true;
        QTest::newRow("Linux, Indonesian") << false << "id_ID" << "ID" << false;
        QTest::newRow("Linux, British") << false << "en_GB" << "GB" << false;
        QTest::newRow("Linux, Canadian English") << false << "en_CA" << "CA" << false;
    }
    void regionalSettings()
    {
        QFETCH(bool, windows);
        QFETCH(QString, locale);
        QFETCH(QString, country);
        QFETCH(bool, ok);
        ScriptedPlatform pf;
        pf.regional = {locale, country, windows};
        pf.answers.enqueue(Answer::No);
        open().btnProsesPengajuan->click();
        if (ok) {
            QCOMPARE(texts(pf.shown), QStringList{kFirst});   // on to the confirmations
            return;
        }
        QCOMPARE(texts(pf.shown), QStringList{kRegionQuestion});
        QCOMPARE(pf.shown.first().kind, MsgKind::Question);
        QCOMPARE(pf.regionalSettingsOpened, 0);
        QCOMPARE(processed(), 0);
    }

    void openingTheRegionalSettings_data()
    {
        QTest::addColumn<bool>("toolExists");
        QTest::newRow("the desktop has a settings tool") << true;
        QTest::newRow("no settings tool") << false;
    }
    void openingTheRegionalSettings()
    {
        QFETCH(bool, toolExists);
        ScriptedPlatform pf;
        pf.regional = {QStringLiteral("id_ID"), QStringLiteral("ID")};
        pf.regionalToolExists = toolExists;
        open().btnProsesPengajuan->click();   // Yes to the question
        QCOMPARE(pf.regionalSettingsOpened, 1);
        QCOMPARE(pf.shown.size(), toolExists ? 1 : 2);
        if (!toolExists) {
            QCOMPARE(pf.lastKind(), MsgKind::Information);
            QVERIFY(pf.lastText().contains(QStringLiteral("\"English (United States)\"")));
        }
        QCOMPARE(processed(), 0);   // nothing is processed either way
        QVERIFY(!detail->btCetakLampiran->isEnabled());
    }

    void requirementChecks_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("regular");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        const int info = int(MsgKind::Information), warn = int(MsgKind::Warning);
        const QString param = QStringLiteral("Data parameter proses TPP periode ini belum tersedia, silahkan hubungi admin TPP Kota Lorindah!");
        const QString pejabat = QStringLiteral("Data pejabat penandatangan pengajuan TPP periode ini belum tersedia, silahkan lakukan update!");
        const QString gaji = QStringLiteral("Ada data gaji yang belum tersedia, silahkan kontak admin gaji untuk cek data gaji untuk nama dibawah ini!\r\r");
        const QString ter = QStringLiteral("Ada data pendukung pajak TER yang belum tersedia, silahkan kontak admin gaji untuk cek data gaji untuk nama dibawah ini!\r\r");
        const QString ptkp = QStringLiteral("Ada data PTKP yang belum tersedia, silahkan kontak admin gaji untuk cek data gaji untuk nama dibawah ini!\r\r");
        // every check failing at once: the first in order is shown
        const QString all = QStringLiteral("jml_parameter = 0, jml_pejabat = 0, jml_kelas_khusus = 2, status_lock = 1, "
                                           "pengajuan_buka = '0', jumlah_gaji_kosong = 1, nama_gaji_kosong = 'Andi'");
        QTest::newRow("parameters first") << all << true << info << param;
        QTest::newRow("officials") << all.mid(all.indexOf(QLatin1String("jml_pejabat"))) << true << info << pejabat;
        QTest::newRow("special amounts") << all.mid(all.indexOf(QLatin1String("jml_kelas_khusus"))) << true << info
            << QStringLiteral("Data besaran TPP Khusus untuk ASN dengan kelas pengecualian ada yang belum tersedia sejumlah 2 ASN, "
                              "silahkan menghubungi admin Besaran TPP (Bagian Organisasi Setda) untuk melakukan update data!");
        QTest::newRow("locked") << all.mid(all.indexOf(QLatin1String("status_lock"))) << true << info
                                << QStringLiteral("Data pengajuan TPP masih dikunci!");
        QTest::newRow("outside the window") << all.mid(all.indexOf(QLatin1String("pengajuan_buka"))) << true << info
                                            << QStringLiteral("Pengajuan diproses diluar pada tanggal yang ditetapkan!");
        QTest::newRow("salary before TER") << "jumlah_gaji_kosong = 1, nama_gaji_kosong = 'Andi', jumlah_ter_kosong = 9, "
                                              "nama_ter_kosong = 'X'" << true << warn << gaji + "Andi";
        QTest::newRow("3 names: no dll") << "jumlah_gaji_kosong = 3, nama_gaji_kosong = 'Andi, Budi, Citra'" << true << warn
                                         << gaji + "Andi, Budi, Citra";
        QTest::newRow("5 names: dll") << "jumlah_gaji_kosong = 5, nama_gaji_kosong = 'Andi, Budi, Citra'" << true << warn
                                      << gaji + "Andi, Budi, Citra, dll";
        QTest::newRow("TER before PTKP") << "jumlah_ter_kosong = 4, nama_ter_kosong = 'Andi, Budi, Citra', "
                                            "jumlah_ptkp_kosong = 1, nama_ptkp_kosong = 'Dewi'" << true << warn
                                         << ter + "Andi, Budi, Citra, dll";
        QTest::newRow("PTKP") << "jumlah_ptkp_kosong = 1, nama_ptkp_kosong = 'Dewi'" << true << warn << ptkp + "Dewi";
        QTest::newRow("TPP-13: no missing-data checks") << "jumlah_gaji_kosong = 5, nama_gaji_kosong = 'Andi'" << false
                                                        << info << QString();
        QTest::newRow("TPP-13: officials still needed") << "jml_pejabat = 0" << false << info << pejabat;
    }
    void requirementChecks()
    {
        QFETCH(QString, answer);
        QFETCH(bool, regular);
        QFETCH(int, kind);
        QFETCH(QString, message);
        ScriptedPlatform pf;
        requirement(answer);
        loginSkpd1();
        open(regular);
        pf.answers.enqueue(Answer::No);
        detail->btnProsesPengajuan->click();
        QCOMPARE(pf.shown.size(), 1);
        if (message.isEmpty()) {
            QCOMPARE(pf.lastText(), kFirst);   // passed the checks
            return;
        }
        QCOMPARE(pf.lastText(), message);
        QCOMPARE(int(pf.lastKind()), kind);
        QCOMPARE(processed(), 0);
    }

    void centralAdministratorSkipsTheChecks()
    {
        ScriptedPlatform pf;
        requirement(QStringLiteral("jml_parameter = 0, jml_pejabat = 0, jumlah_gaji_kosong = 5"));
        open().btnProsesPengajuan->click();
        QCOMPARE(texts(pf.shown), (QStringList{kFirst, kChecklistRegular, kDone}));
        QCOMPARE(processed(), 1);
    }

    void confirmations_data()
    {
        QTest::addColumn<bool>("regular");
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<QStringList>("asked");
        QTest::newRow("No to the first") << true << QList<Answer>{Answer::No} << QStringList{kFirst};
        QTest::newRow("No to the checklist") << true << QList<Answer>{Answer::Yes, Answer::No}
                                             << QStringList{kFirst, kChecklistRegular};
        QTest::newRow("TPP-13 checklist") << false << QList<Answer>{Answer::Yes, Answer::No}
                                          << QStringList{kFirst, kChecklist1314};
    }
    void confirmations()
    {
        QFETCH(bool, regular);
        QFETCH(QList<Answer>, answers);
        QFETCH(QStringList, asked);
        ScriptedPlatform pf;
        for (Answer a : answers)
            pf.answers.enqueue(a);
        open(regular).btnProsesPengajuan->click();
        QCOMPARE(texts(pf.shown), asked);   // no further message
        for (const ShownMessage &m : pf.shown)
            QCOMPARE(m.kind, MsgKind::Question);
        QCOMPARE(processed(), 0);
        QVERIFY(!detail->btCetakLampiran->isEnabled());
    }

    void processing_data()
    {
        QTest::addColumn<bool>("regular");
        QTest::newRow("regular month") << true;
        QTest::newRow("TPP-13") << false;
    }
    void processing()
    {
        QFETCH(bool, regular);
        ScriptedPlatform pf;
        loginSkpd1();
        open(regular).btnProsesPengajuan->click();
        QCOMPARE(texts(pf.shown), (QStringList{kFirst, regular ? kChecklistRegular : kChecklist1314, kDone}));
        QCOMPARE(pf.lastKind(), MsgKind::Information);
        const ResultSet log = db->sql(QStringLiteral("SELECT jenis, id_pengajuan, nip FROM proses_log"));
        QCOMPARE(log.recordCount(), 1);
        QCOMPARE(log.value(0, 0), regular ? QStringLiteral("reguler") : QStringLiteral("1314"));
        QCOMPARE(log.value(0, 1), regular ? QStringLiteral("1") : QStringLiteral("5"));
        QCOMPARE(log.value(0, 2), kSkpd1);
        // the rows stay in the report query of the month kind, after the connection closed
        Query &kept = regular ? dm().zqRpt : dm().zq1314;
        Query &other = regular ? dm().zq1314 : dm().zqRpt;
        QVERIFY(!dm().fd.isConnected());
        QCOMPARE(kept.recordCount(), regular ? 4 : 1);
        QCOMPARE(kept.field(QStringLiteral("tanggal_proses")),
                 regular ? QStringLiteral("2025-03-20 10:00:00") : QStringLiteral("2025-06-01 09:00:00"));
        QCOMPARE(other.recordCount(), 0);
        QVERIFY(detail->btCetakLampiran->isEnabled());
        QCOMPARE(detail->btExportBank->isEnabled(), regular);
        // reloading the employees keeps the buttons and the processed rows
        detail->btnReload->click();
        QVERIFY(detail->btCetakLampiran->isEnabled());
        QCOMPARE(kept.recordCount(), regular ? 4 : 1);
        // the print reads the kept rows with the template of the month kind
        const PrintJob job = attachmentJob(regular);
        QCOMPARE(job.templateFile, regular ? QStringLiteral("tpp_lampiran_ter.json") : QStringLiteral("tpp_lampiran_1314_final.json"));
        QCOMPARE(job.rows, regular ? 4 : 1);
        QVERIFY(job.datasets.contains(regular ? QStringLiteral("frxReport") : QStringLiteral("frx1314")));
        QVERIFY(job.pdfName.startsWith(QStringLiteral("TPP ") + kept.field(QStringLiteral("periode")) + QStringLiteral(" - ")));
        QVERIFY(job.pdfName.endsWith(QStringLiteral(" - Lampiran - ") + kept.field(QStringLiteral("tanggal_proses")).replace(QLatin1Char(':'), QLatin1Char('_')) + QStringLiteral(".pdf")));
        if (regular) {
            const PrintJob bank = bankListJob();
            QCOMPARE(bank.pdfName, QStringLiteral("TIDAK BOLEH DI EKSPOR PDF, PILIH SIMPAN CSV.pdf"));
            QVERIFY(bank.csvName.endsWith(QStringLiteral(" - Pemindahbukuan Bank - ") + kept.field(QStringLiteral("tanggal_proses")).replace(QLatin1Char(':'), QLatin1Char('_')) + QStringLiteral(".csv")));
        }
    }

    void failedProcessing()
    {
        ScriptedPlatform pf;
        open().btnProsesPengajuan->click();
        QCOMPARE(dm().zqRpt.recordCount(), 4);
        db->sql(QStringLiteral("INSERT INTO proses_gagal VALUES ('Data gaji Andi belum tersedia')"));
        pf.clear();
        detail->btnProsesPengajuan->click();
        QCOMPARE(texts(pf.shown), (QStringList{kFirst, kChecklistRegular, QStringLiteral("Error! \rData gaji Andi belum tersedia")}));
        QCOMPARE(pf.lastKind(), MsgKind::Warning);
        // the buttons keep their state; no rows of the earlier processing remain
        QVERIFY(detail->btCetakLampiran->isEnabled());
        QVERIFY(detail->btExportBank->isEnabled());
        QCOMPARE(dm().zqRpt.recordCount(), 0);
        QVERIFY(!dm().fd.isConnected());
        // printing then says that there is nothing processed to print
        detail->btCetakLampiran->click();
        QCOMPARE(pf.lastText(), QStringLiteral("Belum ada data hasil proses yang bisa dicetak!\r\rSilahkan klik Proses Cetakan terlebih dahulu."));
    }

    void serverUnreachable()
    {
        ScriptedPlatform pf;
        open();
        const ConnectionSettings good = dm().fd.settings();
        ConnectionSettings bad = good;
        bad.port = 1;
        dm().fd.setSettings(bad);
        detail->btnProsesPengajuan->click();
        dm().fd.setSettings(good);
        QCOMPARE(texts(pf.shown), (QStringList{kFirst, kChecklistRegular, QStringLiteral("Gagal terhubung ke Sistem !")}));
        QCOMPARE(processed(), 0);
        QVERIFY(!detail->btCetakLampiran->isEnabled());
    }
};

QTEST_MAIN(TestDetailProcessing)
#include "test_detail_processing.moc"
