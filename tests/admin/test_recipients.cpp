// TPP recipients on the demo city: the list and its grid, the active switch,
// the pull dialog, and what the server's pull makes of a period: the
// personnel state of the chosen date (before and after a transfer), kept
// keys and switches, leavers taken out of the submissions, and the refusals
// (processed period, nobody found, bad date, levels).
#include "admin/RecipientsScreen.h"
#include "common/DataGrid.h"
#include "db/City.h"
#include "monthly/input_calls.h"
#include "support/ScriptedPlatform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace inputcalls;

namespace {
// the snapshot columns of a period, one line per recipient
const QString kSnapshot = QStringLiteral(
    "SELECT GROUP_CONCAT(CONCAT_WS('|', id, nip, jenis_asn, status_cpns, induk_id, IFNULL(unit_id, '-'), jabatan_kode, "
    "jenis_jabatan_id, nama_jabatan, kelas_jabatan, kelas_khusus, eselon, golru, IFNULL(tmt_kerja, '-'), nama_bank, norek, "
    "npwp, aktif) ORDER BY nip SEPARATOR '\\n') FROM tpp_penerima WHERE periode = '%1'");
} // namespace

// Each private slot runs as one test against a single demo database built once in initTestCase, so
// data one test changes is still there for the next. pullOverSubmissions puts its leaver's stop
// date back at its end. pullRefused compares its period's snapshot before and after, so its check
// holds even if earlier pulls rewrote that period.
class TestRecipients : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> db;
    // NIP of an administrator-level user, looked up once. Every pull passes it as the procedure's
    // acting-admin argument, and the tests expect it back in created_by and the grid's NIP Admin
    // column.
    QString admin;

    // Runs the pull procedure on a connection named by nip, while admin always fills the third
    // argument. The level checks therefore follow the connection's user, not the argument. The
    // tests treat an empty returned string as success and anything else as the server's refusal
    // text.
    QString pullAs(const QString &nip, const QString &periode, const QString &tanggal)
    {
        return callAs(*db, nip, QStringLiteral("CALL penerima_tarikdata_langsung('%1', '%2', '%3')").arg(periode, tanggal, admin));
    }
    QString pull(const QString &periode, const QString &tanggal) { return pullAs(admin, periode, tanggal); }
    // One line per recipient of the period, ordered by NIP, with the listed columns joined by '|'
    // and a NULL unit or tmt_kerja written as '-'. Two snapshots are equal only if every row keeps
    // its id, its aktif switch and every other listed column.
    QString snapshot(const QString &periode) { return value(*db, kSnapshot.arg(periode)); }
    // Text of the most recent activity log row by id; the pull tests read the pull's summary line
    // from it.
    QString lastLog() { return value(*db, QStringLiteral("SELECT keterangan FROM log_aktivitas ORDER BY id DESC LIMIT 1")); }

private slots:
    void initTestCase()
    {
        db = std::make_unique<TestDatabase>(QStringLiteral("recipients"), true);
        admin = db->nipOfLevel(QStringLiteral("administrator"));
        // MySQL cuts GROUP_CONCAT results at group_concat_max_len (1024 bytes by default) without
        // an error. A truncated snapshot would compare equal or unequal for the wrong reason.
        db->sql(QStringLiteral("SET SESSION group_concat_max_len = 16777216"));
    }
    // Runs before every test, so each starts with an administrator session whatever the previous
    // test did. Pulls as other levels go through pullAs with another NIP, not through a new login.
    void init() { loginLevel(*db, QStringLiteral("administrator")); }

    void listAndGrid()
    {
        ScriptedPlatform pf;
        TfmPenerimaTPP s;
        // Fourteen entries: index i stands for month i+1. Index 5 is Juni and index 10 is
        // November, and indexes 12 and 13 are the TPP-13 and TPP-14 periods.
        QCOMPARE(s.cbBulan->count(), 14);
        QCOMPARE(s.edTahun->text(), QStringLiteral("2025"));
        QVERIFY(s.btnUbah->isHidden());
        QStringList actions;
        for (QPushButton *b : {s.btnImport, s.btnTambah, s.btnHapus, s.btnUnlock})
            actions << b->text();
        QCOMPARE(actions, (QStringList{"Tarik Data dari Simpeg", "Tambah", "Hapus", "Ubah keaktifan"}));

        // Index 13 with year 2025 makes period "202514": the year followed by the two-digit
        // index+1.
        s.cbBulan->setCurrentIndex(13);   // TPP-14
        QVERIFY(s.tampilkanData());
        QCOMPARE(s.periode, QStringLiteral("202514"));
        QCOMPARE(s.lbJumlahData->text(),
                 QStringLiteral("Jumlah Data : ") + value(*db, QStringLiteral("SELECT COUNT(*) FROM tpp_penerima WHERE periode = '202514'")));
        QCOMPARE(s.sgData->gridModel()->headers(),
                 (QStringList{QString(), "No.", "Periode", "NIP", "Nama Lengkap", "Jenis Jabatan", "Nama Jabatan", "Kelas Jab",
                              "Kelas Khusus", "GolRu", "Nama OPD", "Rekening", "Status", "NIP Admin", "Created At"}));
        // cell takes (column, row). The Periode column shows month-year, "14-2025", while column 0
        // holds the row's id with zero width; activeSwitch reads ids from it.
        QCOMPARE(s.sgData->cell(2, 0), QStringLiteral("14-2025"));
        QCOMPARE(s.sgData->columnWidth(0), 0);

        // a keyword narrows to one NIP; a period without rows shows one empty cell
        const QString nip = s.sgData->cell(3, 5);
        // The leading blank must not stop the NIP from matching. cell(3, 5) also needs the period
        // to have at least six rows.
        s.edKeyword->setText(QStringLiteral(" ") + nip);
        QVERIFY(s.tampilkanData());
        QCOMPARE(s.lbJumlahData->text(), QStringLiteral("Jumlah Data : 1"));
        QCOMPARE(s.sgData->cell(3, 0), nip);
        // TPP-14 stays selected, so the period becomes 202614, which has no rows in the demo.
        s.edTahun->setText(QStringLiteral("2026"));
        QVERIFY(s.tampilkanData());
        QCOMPARE(s.lbJumlahData->text(), QStringLiteral("Jumlah Data : 0"));
        QCOMPARE(s.sgData->dataRowCount(), 0);
        // year bounds: no call
        s.edTahun->setText(QStringLiteral("2023"));
        QVERIFY(!s.tampilkanData());
        QCOMPARE(pf.lastText(), QStringLiteral("Inputkan tahun yang valid!"));
        QCOMPARE(s.periode, QStringLiteral("202614"));
    }

    void activeSwitch()
    {
        ScriptedPlatform pf;
        TfmPenerimaTPP s;
        s.cbBulan->setCurrentIndex(10);   // November
        QVERIFY(s.tampilkanData());
        int r = 0;
        // Finds the first row whose Status column (12) reads "Aktif", so the switch can be seen
        // going off and back on.
        while (s.sgData->cell(12, r) != QLatin1String("Aktif"))
            ++r;
        const QString id = s.sgData->cell(0, r);
        const QString name = s.sgData->cell(4, r);
        s.sgData->setCurrentIndex(s.sgData->model()->index(r, 2));
        // \r is the line break of the platform's message text; the period is shown as month-year.
        const QString question = QStringLiteral("Ubah keaktifan data dibawah ini? \r\rPeriode  : 11-2025\rNama ASN : ") + name;
        // No: nothing changes, the list is read again
        pf.answers.enqueue(Answer::No);
        s.ubahKeaktifan();
        QCOMPARE(pf.lastText(), question);
        QCOMPARE(s.sgData->cell(12, r), QStringLiteral("Aktif"));
        // Yes switches off and back on
        for (const QString &status : {QStringLiteral("Tidak Aktif"), QStringLiteral("Aktif")}) {
            s.sgData->setCurrentIndex(s.sgData->model()->index(r, 2));
            s.ubahKeaktifan();
            QCOMPARE(pf.lastText(), QStringLiteral("Ubah status keaktifan berhasil!"));
            // After the list reloads, row r still holds the same id, so the status checks refer to
            // the same recipient.
            QCOMPARE(s.sgData->cell(0, r), id);
            QCOMPARE(s.sgData->cell(12, r), status);
            QCOMPARE(s.sgData->cell(13, r), admin);
        }
        // One log row per switch, with objek "penerima <id>". This expects that no earlier test
        // switched this row.
        QCOMPARE(value(*db, QStringLiteral("SELECT COUNT(*) FROM log_aktivitas WHERE aksi = 'penerima_ubahkeaktifan' AND objek = 'penerima %1'").arg(id)),
                 QStringLiteral("2"));
        // an empty list has nothing to switch
        s.edKeyword->setText(QStringLiteral("tidak ada nama seperti ini"));
        QVERIFY(s.tampilkanData());
        // After the clear, exactly one message shows: the empty list is refused before any
        // confirmation is asked.
        pf.clear();
        s.ubahKeaktifan();
        QCOMPARE(pf.shown.size(), 1);
        QCOMPARE(pf.lastText(), QStringLiteral("Tidak ada data yang bisa diubah!"));
    }

    void pullDialog()
    {
        ScriptedPlatform pf;
        // The confirmation statement names this city, as the check inside the loop shows.
        city::setName(QStringLiteral("Sukamaju"));
        TfmPenerimaTPP s;
        // month is the combo index. start is the date the dialog proposes: the 7th of that month.
        // For TPP-14 it is 7 January of the same year, and for index 11 of 2024 it is 7 December
        // 2024.
        struct Case { int month; QString year; QDate start; QString title; };
        const QList<Case> cases = {
            {2, QStringLiteral("2025"), QDate(2025, 3, 7), QStringLiteral("Maret 2025")},
            {13, QStringLiteral("2025"), QDate(2025, 1, 7), QStringLiteral("TPP-14 2025")},
            {11, QStringLiteral("2024"), QDate(2024, 12, 7), QStringLiteral("Desember 2024")},
        };
        for (const Case &c : cases) {
            s.cbBulan->setCurrentIndex(c.month);
            s.edTahun->setText(c.year);
            // The dialog reads the period from the screen when it is built, so the period must be
            // recomputed from the combo and year first.
            s.getPeriode();
            TfmPenerimaTPP_TarikData d(&s);
            QCOMPARE(d.windowTitle(), QStringLiteral("Tarik data ASN dari Simpeg ke Sistem TPP - Periode ") + c.title);
            QCOMPARE(d.dtTanggal->date(), c.start);
            QVERIFY(!d.chkKonfirmasi->isChecked());
            // the statement names the city's own personnel system
            QVERIFY(d.chkKonfirmasi->text().contains(QStringLiteral("ditarik dari Simpeg Sukamaju ke sistem TPP !")));
        }
        // the statement first; then No closes the dialog without a call
        s.cbBulan->setCurrentIndex(5);   // Juni
        s.edTahun->setText(QStringLiteral("2025"));
        s.getPeriode();
        const QString before = snapshot(QStringLiteral("202506"));
        {
            TfmPenerimaTPP_TarikData d(&s);
            // With the statement unticked, the dialog answers with an Information message and
            // makes no call.
            d.tarikData();
            QCOMPARE(pf.lastKind(), MsgKind::Information);
            QCOMPARE(pf.lastText(), QStringLiteral("Silahkan centang pernyataan dahulu!"));
            d.chkKonfirmasi->setChecked(true);
            d.dtTanggal->setDate(QDate(2025, 6, 10));
            pf.answers.enqueue(Answer::No);
            d.tarikData();
            // The question carries the chosen date, 2025-06-10, and the period name. The queued No
            // rejects the dialog without a call, as the unchanged snapshot after the block shows.
            QCOMPARE(pf.lastText(), QStringLiteral("Perhatian:\rTarik data ke periode Juni 2025 dengan data ASN pada simpeg per tanggal "
                                                   "2025-06-10?\rTarik data ulang akan menghapus data yang sebelumnya ada di sistem TPP "
                                                   "(jika ada)!\rIsi data pengajuan tidak terdampak\r\rlanjutkan?"));
            QCOMPARE(d.result(), int(QDialog::Rejected));
        }
        QCOMPARE(snapshot(QStringLiteral("202506")), before);
        // Yes pulls, the list shows the period, the dialog closes
        TfmPenerimaTPP_TarikData d(&s);
        d.chkKonfirmasi->setChecked(true);
        d.tarikData();
        QCOMPARE(pf.lastText(), QStringLiteral("Penarikan data berhasil dilakukan!"));
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // After the pull the screen's counter shows the period's row count read straight from the
        // table.
        QCOMPARE(s.lbJumlahData->text(),
                 QStringLiteral("Jumlah Data : ") + value(*db, QStringLiteral("SELECT COUNT(*) FROM tpp_penerima WHERE periode = '202506'")));
        QVERIFY(lastLog().startsWith(QStringLiteral("tanggal data 2025-06-07: ")));
        // a refusal keeps the dialog open with the server's message
        TfmPenerimaTPP_TarikData late(&s);
        late.chkKonfirmasi->setChecked(true);
        // No active personnel hold a position on this date, so the server refuses. Result 0 means
        // the dialog stays open, neither accepted nor rejected.
        late.dtTanggal->setDate(QDate(1950, 1, 1));
        late.tarikData();
        QVERIFY(pf.lastText().contains(QStringLiteral("tidak ada ASN aktif yang memiliki jabatan pada tanggal 1950-01-01")));
        QCOMPARE(late.result(), 0);
    }

    // The demo's recipients were written from the personnel state of the 7th
    // of each month; a pull of the same date finds exactly them again and
    // keeps their keys and switches.
    void pullReproducesPersonnelState_data()
    {
        QTest::addColumn<QString>("periode");
        QTest::addColumn<QString>("tanggal");
        QTest::newRow("April, before the transfers") << "202504" << "2025-04-07";
        QTest::newRow("August, after transfers and appointments") << "202508" << "2025-08-07";
        // Two recipients of October are switched off in the demo. The pull keeps them off, and the
        // log counts them as "tetap tidak aktif".
        QTest::newRow("October, two switched off") << "202510" << "2025-10-07";
    }
    void pullReproducesPersonnelState()
    {
        QFETCH(QString, periode);
        QFETCH(QString, tanggal);
        const QString before = snapshot(periode);
        // A period without rows would make the equality below hold trivially.
        QVERIFY(!before.isEmpty());
        // Pulling the same date the demo was written from must change nothing: every id, switch
        // and column stays equal.
        QCOMPARE(pull(periode, tanggal), QString());
        QCOMPARE(snapshot(periode), before);
        // n counts lines: newlines plus one. For example, 40 recipients give 39 newlines.
        const int n = before.count(QLatin1Char('\n')) + 1;
        QCOMPARE(lastLog(), QStringLiteral("tanggal data %1: %2 penerima (sebelumnya %2): 0 baru, 0 berubah, 0 dihapus "
                                           "(0 di antaranya dikeluarkan dari pengajuan), %3 tetap tidak aktif")
                                .arg(tanggal).arg(n).arg(periode == QLatin1String("202510") ? 2 : 0));
    }

    void pullBeforeAndAfterATransfer()
    {
        // Self-join on the job history: a NIP that has a position starting 2025-07-01 (b) and an
        // earlier position (a). LIMIT 1 takes one such NIP, and the count check fails if there is
        // none.
        const ResultSet moved = db->sql(QStringLiteral(
            "SELECT a.nip, a.induk_id, a.unit_id, b.induk_id, b.unit_id FROM asn_riwayat_jabatan a "
            "JOIN asn_riwayat_jabatan b ON b.nip = a.nip AND b.tmt = '2025-07-01' WHERE a.tmt < b.tmt LIMIT 1"));
        QCOMPARE(moved.recordCount(), 1);
        const QString nip = moved.value(0, 0);
        const QString unitOf = QStringLiteral("SELECT CONCAT(induk_id, '/', unit_id) FROM tpp_penerima WHERE periode = '202507' AND nip = '%1'").arg(nip);
        const QString idBefore = value(*db, QStringLiteral("SELECT id FROM tpp_penerima WHERE periode = '202507' AND nip = '%1'").arg(nip));
        // Pulling July with the state of 30 June must give the earlier position's induk/unit, and
        // pulling with 1 July must give the new one.
        QCOMPARE(pull(QStringLiteral("202507"), QStringLiteral("2025-06-30")), QString());
        QCOMPARE(value(*db, unitOf), moved.value(0, 1) + QLatin1Char('/') + moved.value(0, 2));
        QCOMPARE(pull(QStringLiteral("202507"), QStringLiteral("2025-07-01")), QString());
        QCOMPARE(value(*db, unitOf), moved.value(0, 3) + QLatin1Char('/') + moved.value(0, 4));
        // the same row all along
        QCOMPARE(value(*db, QStringLiteral("SELECT id FROM tpp_penerima WHERE periode = '202507' AND nip = '%1'").arg(nip)), idBefore);
        QCOMPARE(value(*db, QStringLiteral("SELECT tanggal_data FROM tpp_penerima WHERE periode = '202507' AND nip = '%1'").arg(nip)),
                 QStringLiteral("2025-07-01"));
    }

    // Leavers go (also out of the submission they were in), new joiners
    // come, a switched-off recipient stays off, an account change arrives;
    // the rest of the submissions stays as it was.
    void pullOverSubmissions()
    {
        const QString p = QStringLiteral("202505");
        // Builds the period's submissions so that pengajuan_detail rows exist for the pull to act
        // on.
        QCOMPARE(callAs(*db, admin, QStringLiteral("CALL pengajuan_generateData('%1', '%2')").arg(p, admin)), QString());
        // The first three pelaksana recipients by NIP that sit in a submission; they become the
        // leaver, the switched-off row and the account change.
        const ResultSet three = db->sql(QStringLiteral(
            "SELECT r.nip FROM tpp_penerima r JOIN pengajuan_detail d ON d.periode = r.periode AND d.nip = r.nip "
            "WHERE r.periode = '%1' AND r.jenis_jabatan_id = 'pelaksana' ORDER BY r.nip LIMIT 3").arg(p));
        const QString leaver = three.value(0, 0), off = three.value(1, 0), account = three.value(2, 0);
        // The leaver stops on 2025-04-30, before the pull date 2025-05-07. Of the two new
        // accounts, the one from 2025-05-02 is in force on that date, while the one from
        // 2025-05-20 comes after it. The expected bank is therefore BNI.
        db->sql(QStringLiteral("UPDATE asn_detail SET tmt_berhenti = '2025-04-30' WHERE nip = '%1';"
                               "UPDATE tpp_penerima SET aktif = 0 WHERE periode = '%2' AND nip = '%3';"
                               "INSERT INTO asn_riwayat_rekening (nip, tmt, nama_bank, norek) VALUES ('%4', '2025-05-02', 'BNI', '8800112233');"
                               "INSERT INTO asn_riwayat_rekening (nip, tmt, nama_bank, norek) VALUES ('%4', '2025-05-20', 'BRI', '3341999999')")
                    .arg(leaver, p, off, account));
        // someone who joins the unit list: a recipient row that was missing
        const QString joiner = value(*db, QStringLiteral("SELECT nip FROM tpp_penerima WHERE periode = '%1' ORDER BY nip DESC LIMIT 1").arg(p));
        db->sql(QStringLiteral("DELETE FROM pengajuan_detail WHERE periode = '%1' AND nip = '%2';"
                               "DELETE FROM tpp_penerima WHERE periode = '%1' AND nip = '%2'").arg(p, joiner));
        // Counted after the joiner's removal, so the only difference expected after the pull is
        // the leaver's detail.
        const QString detailBefore = value(*db, QStringLiteral("SELECT COUNT(*) FROM pengajuan_detail WHERE periode = '%1'").arg(p));
        const QString officials = value(*db, QStringLiteral("SELECT COUNT(*) FROM pengajuan_pejabat"));
        const QString offId = value(*db, QStringLiteral("SELECT id FROM tpp_penerima WHERE periode = '%1' AND nip = '%2'").arg(p, off));

        QCOMPARE(pull(p, QStringLiteral("2025-05-07")), QString());
        const QString row = QStringLiteral("SELECT COUNT(*) FROM tpp_penerima WHERE periode = '%1' AND nip = '%2'");
        QCOMPARE(value(*db, row.arg(p, leaver)), QStringLiteral("0"));
        QCOMPARE(value(*db, QStringLiteral("SELECT COUNT(*) FROM pengajuan_detail WHERE periode = '%1' AND nip = '%2'").arg(p, leaver)),
                 QStringLiteral("0"));
        // The switched-off row keeps its id and its aktif 0 through the pull.
        QCOMPARE(value(*db, QStringLiteral("SELECT CONCAT(id, ':', aktif) FROM tpp_penerima WHERE periode = '%1' AND nip = '%2'").arg(p, off)),
                 offId + QStringLiteral(":0"));
        QCOMPARE(value(*db, QStringLiteral("SELECT CONCAT(nama_bank, ' ', norek) FROM tpp_penerima WHERE periode = '%1' AND nip = '%2'").arg(p, account)),
                 QStringLiteral("BNI 8800112233"));
        // The joiner comes back active, with the administrator as creator.
        QCOMPARE(value(*db, QStringLiteral("SELECT CONCAT(aktif, ' ', created_by) FROM tpp_penerima WHERE periode = '%1' AND nip = '%2'").arg(p, joiner)),
                 QStringLiteral("1 ") + admin);
        // the joiner is not put into a submission; the leaver left one
        QCOMPARE(value(*db, QStringLiteral("SELECT COUNT(*) FROM pengajuan_detail WHERE periode = '%1'").arg(p)).toInt(),
                 detailBefore.toInt() - 1);
        QCOMPARE(value(*db, QStringLiteral("SELECT COUNT(*) FROM pengajuan_pejabat")), officials);
        // The counts follow the setup: one new (joiner), one changed (account), one removed and
        // taken from its submission (leaver), one kept off.
        QVERIFY2(lastLog().contains(QStringLiteral(": 1 baru, 1 berubah, 1 dihapus (1 di antaranya dikeluarkan dari pengajuan), 1 tetap tidak aktif")),
                 qPrintable(lastLog()));
        // Gives the leaver their stop date back so later pulls see the demo's personnel state
        // again.
        db->sql(QStringLiteral("UPDATE asn_detail SET tmt_berhenti = NULL WHERE nip = '%1'").arg(leaver));
    }

    void pullRefused()
    {
        const QString p = QStringLiteral("202505");
        const QString before = snapshot(p);
        // a processed submission: its results were computed from these rows
        const ResultSet sub = db->sql(QStringLiteral("SELECT p.id, i.nama_opd FROM pengajuan p JOIN unit_induk i ON i.id = p.induk_id "
                                                     "WHERE p.periode = '%1' ORDER BY i.kode LIMIT 1").arg(p));
        // One result row for one of that submission's details is enough for the pull to treat the
        // submission as processed.
        db->sql(QStringLiteral("INSERT INTO tpp_hasil_reguler (id, periode, id_pengajuan, nip, tanggal_proses) "
                               "SELECT d.id, d.periode, d.pengajuan_id, d.nip, NOW() FROM pengajuan_detail d WHERE d.pengajuan_id = %1 LIMIT 1")
                    .arg(sub.value(0, 0)));
        QCOMPARE(pull(p, QStringLiteral("2025-05-07")),
                 QStringLiteral("Tarik data dibatalkan: pengajuan periode Mei 2025 sudah diproses untuk unit: %1. Data penerima yang sudah "
                                "dipakai dalam perhitungan tidak ditimpa agar cocok dengan hasil yang tersimpan. Bila memang harus ditarik "
                                "ulang, hapus dulu pengajuan tersebut di menu Pengajuan TPP.").arg(sub.value(0, 1)));
        // Removes the result row so each case below reaches its own check instead of the
        // processed-period refusal.
        db->sql(QStringLiteral("DELETE FROM tpp_hasil_reguler WHERE id_pengajuan = %1").arg(sub.value(0, 0)));

        struct Case { QString tanggal, periode, level, message; };
        // In order: a date on which nobody holds a position, an impossible date, a day-first date,
        // month 15 (refused even for super_admin), and two levels the pull refuses with the
        // message refusedLevel gives for them.
        const QList<Case> cases = {
            {QStringLiteral("1950-01-01"), p, QStringLiteral("administrator"),
             QStringLiteral("Tarik data dibatalkan: tidak ada ASN aktif yang memiliki jabatan pada tanggal 1950-01-01. Data penerima "
                            "periode Mei 2025 tidak diubah.")},
            {QStringLiteral("2025-02-30"), p, QStringLiteral("administrator"),
             QStringLiteral("Isian Tanggal data bukan tanggal yang valid (format yyyy-mm-dd hh:mm:ss).")},
            {QStringLiteral("07-05-2025"), p, QStringLiteral("administrator"), QStringLiteral("Tanggal data tidak valid: gunakan format yyyy-mm-dd.")},
            {QStringLiteral("2025-05-07"), QStringLiteral("202515"), QStringLiteral("super_admin"),
             QStringLiteral("Periode tidak valid: gunakan format tahun dan bulan 01 sampai 14 (misalnya 202503).")},
            {QStringLiteral("2025-05-07"), p, QStringLiteral("admin_gaji"),
             refusedLevel(*db, QStringLiteral("admin_gaji"))},
            {QStringLiteral("2025-05-07"), p, QStringLiteral("admin_skpd"),
             refusedLevel(*db, QStringLiteral("admin_skpd"))},
        };
        // Each case runs on a connection of a user of that level.
        for (const Case &c : cases)
            QCOMPARE(pullAs(db->nipOfLevel(c.level), c.periode, c.tanggal), c.message);
        // nobody named on the connection
        QCOMPARE(pullAs(QString(), p, QStringLiteral("2025-05-07")),
                 kNoSession);
        // None of the refusals changed the period's rows.
        QCOMPARE(snapshot(p), before);
    }
};

QTEST_MAIN(TestRecipients)
#include "test_recipients.moc"
