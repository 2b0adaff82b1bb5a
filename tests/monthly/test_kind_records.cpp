// Leave and disciplinary records, the twin screens: grid, add through the
// dialog with its checks and kind codes, one record per employee and period,
// delete with its question and re-check, and the server's own refusals.
#include "monthly/KindRecords.h"
#include "monthly/input_calls.h"
#include "submissions/test_list_fixture.h"
#include "support/ScriptedPlatform.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace fixture;

namespace {
// Demo employees used as test subjects; both are known to the personnel data, so the server
// accepts them.
const QString kAni = QStringLiteral("199001012015011001");
const QString kBudi = QStringLiteral("199001012015011002");
// The prefix the client shows before a refusal message from the server; expected texts are built
// as kRefusal plus the server's own wording.
const QString kRefusal = QStringLiteral("Keterangan : ");

// Builds one of the twin screens; both share the KindRecordScreen interface, so every test runs
// the same steps on either of them.
std::unique_ptr<KindRecordScreen> screen(bool leave)
{
    if (leave)
        return std::make_unique<TfmCuti>();
    return std::make_unique<Tfmhukdis>();
}
} // namespace

class TestKindRecords : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> db;

    // The first column of the first row of a query, as text.
    QString q(const QString &sql) { return db->sql(sql).value(0, 0); }
    // The table behind each screen, used to check what was stored.
    QString table(bool leave) { return leave ? QStringLiteral("tpp_cuti") : QStringLiteral("tpp_hukdis"); }
    // adds through the dialog of a screen showing March 2025
    void add(KindRecordScreen &s, const QString &nip, int kind)
    {
        KindRecordDialog d(&s);
        d.edNIP->setText(nip);
        d.cbJenis->setCurrentIndex(kind);
        // No result is checked here; callers look at the table afterwards.
        d.simpan();
    }

private slots:
    void initTestCase()
    {
        db = std::make_unique<TestDatabase>(QStringLiteral("kind_records"));
        load(*db);
    }
    void init()
    {
        // Both tables are emptied before every test so that counts and GROUP_CONCAT results start
        // from nothing; then the administrator logs in.
        db->sql(QStringLiteral("DELETE FROM tpp_cuti; DELETE FROM tpp_hukdis"));
        loginAdmin();
    }

    // Runs twins once for each screen.
    void twins_data()
    {
        QTest::addColumn<bool>("leave");
        QTest::newRow("leave") << true;
        QTest::newRow("discipline") << false;
    }
    void twins()
    {
        QFETCH(bool, leave);
        ScriptedPlatform pf;
        auto s = screen(leave);
        QCOMPARE(s->objectName(), leave ? QStringLiteral("fmCuti") : QStringLiteral("fmhukdis"));
        // The change button is hidden on both screens: records are only added or deleted.
        QVERIFY(s->btnUbah->isHidden());
        // Index 2 is March; the dialog captions and the stored periode 202503 below follow from
        // this.
        s->cbBulan->setCurrentIndex(2);
        QVERIFY(s->tampilkanData());
        QCOMPARE(s->lbJumlahData->text(), QStringLiteral("Jumlah Data : 0"));

        KindRecordDialog d(s.get());
        QCOMPARE(d.windowTitle(), leave ? QStringLiteral("Tambah data cuti ASN  - Maret 2025") : QStringLiteral("Tambah Data Hukdis ASN - Maret 2025"));
        QCOMPARE(d.formAction, leave ? QStringLiteral("fmCuti") : QString());
        QCOMPARE(d.cbJenis->currentIndex(), 0);
        // The kind box cannot be typed into, so only listed kinds can be chosen.
        QVERIFY(!d.cbJenis->isEditable());
        // 17 digits: refused before any call
        d.edNIP->setText(kAni.left(17));
        d.simpan();
        // The NIP check happens in the client and shows a warning.
        QCOMPARE(pf.lastKind(), MsgKind::Warning);
        QCOMPARE(pf.lastText(), QStringLiteral("Inputkan NIP yang valid!"));
        // a NIP the personnel data does not know: the server's message, the dialog stays
        d.edNIP->setText(QStringLiteral("199912312020121999"));
        d.simpan();
        QCOMPARE(pf.lastText(), kRefusal + QStringLiteral("NIP 199912312020121999 tidak terdaftar sebagai ASN."));
        // A result of 0 means the dialog was neither accepted nor rejected, so it is still open
        // for another try.
        QCOMPARE(d.result(), 0);
        d.edNIP->setText(kAni);
        // Kind index 1 shows as Cuti Melahirkan on the leave screen and as Hukuman Disiplin Sedang
        // on the discipline screen, the values checked in the grid row below.
        d.cbJenis->setCurrentIndex(1);
        d.simpan();
        QCOMPARE(pf.lastKind(), MsgKind::Information);
        QCOMPARE(pf.lastText(), QStringLiteral("Data berhasil di simpan !"));
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // A successful save reads the grid again, so its count is already 1.
        QCOMPARE(s->lbJumlahData->text(), QStringLiteral("Jumlah Data : 1"));
        // The twins order their columns differently: leave puts the kind before the NIP,
        // discipline puts the level of punishment after the unit.
        const QStringList headers = leave
            ? QStringList{QString(), "No.", "Periode", "Jenis Cuti", "NIP", "Nama Lengkap", "Nama Jabatan", "Nama OPD", "NIP Admin", "Created At"}
            : QStringList{QString(), "No.", "Periode", "NIP", "Nama Lengkap", "Nama Jabatan", "Nama OPD", "Tingkat Hukuman", "NIP Admin", "Created At"};
        QCOMPARE(s->sgData->gridModel()->headers(), headers);
        // The first two columns, the empty one and No., are dropped, leaving the period onward.
        const QStringList row = s->sgData->gridModel()->row(0).mid(2);
        const QStringList expected = leave
            ? QStringList{"03-2025", "Cuti Melahirkan", kAni, "Ani Lestari", "Perawat Ahli Pertama", "Dinas Alpha", kAdmin}
            : QStringList{"03-2025", kAni, "Ani Lestari", "Perawat Ahli Pertama", "Dinas Alpha", "Hukuman Disiplin Sedang", kAdmin};
        QCOMPARE(row.mid(0, 7), expected);
        // The last column, Created At, holds a time whose value is not fixed, so only its presence
        // is checked.
        QVERIFY(!row.value(7).isEmpty());
        // Four leading columns are fixed on both screens.
        QCOMPARE(s->sgData->gridModel()->fixedColumns(), 4);

        // one record per employee and period, whatever the kind
        KindRecordDialog again(s.get());
        again.edNIP->setText(kAni);
        // A different kind for the same NIP and period is still refused.
        again.cbJenis->setCurrentIndex(2);
        again.simpan();
        QCOMPARE(pf.lastKind(), MsgKind::Error);
        QCOMPARE(pf.lastText(), QStringLiteral("Data sudah terinput di sistem TPP !"));
        QCOMPARE(again.result(), 0);
        // The refused save wrote nothing: the table still holds one row.
        QCOMPARE(q(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table(leave))), QStringLiteral("1"));
        // the same NIP in another period is another record
        s->cbBulan->setCurrentIndex(3);
        QVERIFY(s->tampilkanData());
        add(*s, kAni, 0);
        QCOMPARE(q(QStringLiteral("SELECT GROUP_CONCAT(periode ORDER BY periode) FROM %1").arg(table(leave))), QStringLiteral("202503,202504"));

        // delete: question, then gone; a row deleted meanwhile is reported
        s->cbBulan->setCurrentIndex(2);
        QVERIFY(s->tampilkanData());
        s->hapus();
        // The question is the message before last, the success notice being the last; it names the
        // period as month name and year, followed by the employee's name.
        QCOMPARE(pf.shown[pf.shown.size() - 2].text,
                 (leave ? QStringLiteral("Hapus data cuti dibawah ini? \r\rPeriode : ") : QStringLiteral("Hapus data hukuman disiplin dibawah ini? \r\rPeriode : "))
                     + QStringLiteral("Maret 2025\rNama ASN : Ani Lestari"));
        QCOMPARE(pf.lastText(), QStringLiteral("Data berhasil dihapus!"));
        QCOMPARE(s->lbJumlahData->text(), QStringLiteral("Jumlah Data : 0"));
        s->cbBulan->setCurrentIndex(3);
        QVERIFY(s->tampilkanData());
        // The rows are removed directly in the database, so the grid still shows April's row while
        // the server no longer has it.
        db->sql(QStringLiteral("DELETE FROM %1").arg(table(leave)));
        // Deleting re-checks with the server, which reports that the data is gone.
        s->hapus();
        QCOMPARE(pf.lastText(), QStringLiteral("Data sudah tidak tersedia!"));
        // The newest log entry of this action is the March delete, so the failed April delete left
        // no later entry of that action.
        QVERIFY(q(QStringLiteral("SELECT keterangan FROM log_aktivitas WHERE aksi = '%1_hapus' ORDER BY id DESC LIMIT 1")
                      .arg(leave ? QStringLiteral("cuti") : QStringLiteral("hukdis"))).startsWith(QStringLiteral("periode 202503, NIP ") + kAni));
    }

    // the position in the kind box decides the code stored
    void kindCodes()
    {
        // Captures the messages of the saves; none are checked here.
        ScriptedPlatform pf;
        for (bool leave : {true, false}) {
            const KindRecordSpec &spec = leave ? leaveSpec() : disciplineSpec();
            auto s = screen(leave);
            // A fresh screen uses its default period.
            QVERIFY(s->tampilkanData());
            QStringList expected;
            for (int i = 0; i < spec.kinds.size(); ++i) {
                // NIPs ending 1001, 1002 and so on, one per kind, so ordering by nip lines the
                // rows up with the kind positions; each must be a known employee, and the
                // single-digit suffix keeps 18 digits for up to nine kinds.
                add(*s, QStringLiteral("19900101201501100%1").arg(i + 1), i);
                expected << spec.kinds[i].code;
            }
            QCOMPARE(q(QStringLiteral("SELECT GROUP_CONCAT(%1 ORDER BY nip) FROM %2")
                           .arg(leave ? QStringLiteral("jenis_cuti") : QStringLiteral("jenis_hukdis"), table(leave))),
                     expected.join(QLatin1Char(',')));
        }
        // Four leave kinds, so NIPs ending 1001 to 1004 are used for leave.
        QCOMPARE(leaveSpec().kinds.size(), 4);
        QCOMPARE(disciplineSpec().kinds.last().shown, QStringLiteral("Hukuman Disiplin Berat"));
    }

    void keywords()
    {
        ScriptedPlatform pf;
        // Rows for January 2025 in both tables, each screen holding one row for each of kAni and
        // kBudi.
        db->sql(QStringLiteral("INSERT INTO tpp_cuti (periode, nip, jenis_cuti) VALUES ('202501', '%1', 'sakit'), ('202501', '%2', 'besar');"
                               "INSERT INTO tpp_hukdis (periode, nip, jenis_hukdis) VALUES ('202501', '%1', 'berat'), ('202501', '%2', 'ringan')")
                    .arg(kAni, kBudi));
        for (bool leave : {true, false}) {
            auto s = screen(leave);
            // The padded lowercase keyword still finds exactly kBudi's row.
            s->edKeyword->setText(QStringLiteral("  budi "));
            QVERIFY(s->tampilkanData());
            QCOMPARE(s->lbJumlahData->text(), QStringLiteral("Jumlah Data : 1"));
            QCOMPARE(s->currentValue(QStringLiteral("NIP")), kBudi);
            s->edKeyword->setText(QStringLiteral("Alpha"));   // the OPD
            QVERIFY(s->tampilkanData());
            // Both employees belong to the unit that Alpha matches.
            QCOMPARE(s->lbJumlahData->text(), QStringLiteral("Jumlah Data : 2"));
        }
    }

    void serverRefusals()
    {
        // Each case is a raw call and the exact message the server returns for it; %1 and %2 are
        // filled by arg with kAni and kAdmin.
        struct Case { QString statement, message; };
        // In order: an empty leave kind, a leave kind given to discipline, month 15 beyond the
        // allowed 14, a NIP carrying quoted SQL text (the doubled quote keeps it inside the
        // string), a key that is not a number, a key with no row, and a 101-character keyword
        // against the 100 limit.
        const QList<Case> cases = {
            {QStringLiteral("CALL cuti_tambah('202503', '%1', '', '%2')"),
             QStringLiteral("Jenis cuti tidak valid: pilih Cuti Sakit, Cuti Melahirkan, Cuti Besar atau CLTN.")},
            {QStringLiteral("CALL hukdis_tambah('202503', '%1', 'sakit', '%2')"),
             QStringLiteral("Tingkat hukuman disiplin tidak valid: pilih ringan, sedang atau berat.")},
            {QStringLiteral("CALL cuti_tambah('202515', '%1', 'sakit', '%2')"),
             QStringLiteral("Periode tidak valid: gunakan format tahun dan bulan 01 sampai 14 (misalnya 202503).")},
            {QStringLiteral("CALL hukdis_tambah('202503', '%1''; DROP TABLE asn; --', 'berat', '%2')"),
             QStringLiteral("NIP tidak valid: NIP terdiri dari 18 angka.")},
            {QStringLiteral("CALL cuti_hapus('1 OR 1=1', '%2')"), QStringLiteral("Kunci data tidak valid: harus berupa angka.")},
            {QStringLiteral("CALL hukdis_hapus('999999', '%2')"), QStringLiteral("Data sudah tidak tersedia!")},
            {QStringLiteral("CALL cuti_tampildata('202503', REPEAT('x', 101))"),
             QStringLiteral("Isian Keyword terlalu panjang: paling banyak 100 karakter.")},
        };
        // callAs returns the server's message, which must match word for word.
        for (const Case &c : cases)
            QCOMPARE(inputcalls::callAs(*db, kAdmin, c.statement.arg(kAni, kAdmin)), c.message);
        // the acting user is the one on the connection, whatever the parameter says
        QCOMPARE(inputcalls::callAs(*db, kAdmin, QStringLiteral("CALL cuti_tambah('202503', '%1', 'cltn', '%2')").arg(kAni, kSuper)), QString());
        QCOMPARE(q(QStringLiteral("SELECT nip_admin FROM tpp_cuti")), kAdmin);
    }
};

QTEST_MAIN(TestKindRecords)
#include "test_kind_records.moc"
