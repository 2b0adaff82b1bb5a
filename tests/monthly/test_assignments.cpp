// Acting officials and health-centre heads, the twin screens: grid, the
// dialog with the unit picker and its checks, the class flag, one
// assignment per employee and period, one holder per post and period,
// delete, and the server's unit rules.
#include "common/DataGrid.h"
#include "common/Pickers.h"
#include "monthly/Assignments.h"
#include "monthly/input_calls.h"
#include "submissions/test_list_fixture.h"
#include "support/ScriptedPlatform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace fixture;

namespace {
const QString kAni = QStringLiteral("199001012015011001");
const QString kBudi = QStringLiteral("199001012015011002");
const QString kJabatan = QStringLiteral("198001012005011009");   // admin_jabatan

std::unique_ptr<AssignmentScreen> screen(bool acting)
{
    if (acting)
        return std::make_unique<TfmPLT>();
    return std::make_unique<TfmKapus>();
}

// chooses the picker's row whose unit name is `unit`
void pick(AssignmentDialog &d, const QString &unit)
{
    TfpUnit p(&d);
    p.prepare(d.objectName());
    for (int r = 0; r < p.sgData->dataRowCount() && p.currentValue(QStringLiteral("nama_unit")) != unit; ++r)
        p.sgData->setCurrentIndex(p.sgData->model()->index(r, 1));
    QCOMPARE(p.currentValue(QStringLiteral("nama_unit")), unit);
    p.pilihData();
}
} // namespace

class TestAssignments : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> db;

    QString q(const QString &sql) { return db->sql(sql).value(0, 0); }

private slots:
    void initTestCase()
    {
        db = std::make_unique<TestDatabase>(QStringLiteral("assignments"));
        load(*db);
        db->sql(QStringLiteral("INSERT INTO asn (nip, nama, induk_id) VALUES ('%1', 'Admin Jabatan', 3);"
                               "INSERT INTO users (nip, level_access, induk_id) VALUES ('%1', 'admin_jabatan', 3)").arg(kJabatan));
    }
    void init()
    {
        db->sql(QStringLiteral("DELETE FROM tpp_plt; DELETE FROM tpp_kapus"));
        loginAs(kJabatan, QStringLiteral("admin_jabatan"), QStringLiteral("3"));
    }

    void twins_data()
    {
        QTest::addColumn<bool>("acting");
        QTest::addColumn<QString>("unit");
        QTest::newRow("acting") << true << "Bidang Dua";
        QTest::newRow("health centre") << false << "Puskesmas Melati";
    }
    void twins()
    {
        QFETCH(bool, acting);
        QFETCH(QString, unit);
        ScriptedPlatform pf;
        auto s = screen(acting);
        s->cbBulan->setCurrentIndex(2);
        QVERIFY(s->tampilkanData());

        AssignmentDialog d(s.get());
        QCOMPARE(d.windowTitle(), acting ? QStringLiteral("Tambah data PLT/PLH - 202503")
                                         : QStringLiteral("Tambah data tugas kepala puskesmas - 202503"));
        QCOMPARE(d.formAction, acting ? QStringLiteral("fmPLT") : QStringLiteral("fmKapus"));
        QCOMPARE(d.edUnit->isReadOnly(), acting);
        QCOMPARE(d.chkKelasLebihTinggi != nullptr, acting);
        // no unit chosen (digits typed into the box do not count)
        d.edNIP->setText(kAni);
        if (!acting)
            d.edUnit->setText(QStringLiteral("12"));
        d.simpan();
        QCOMPARE(pf.lastKind(), MsgKind::Warning);
        QCOMPARE(pf.lastText(), QStringLiteral("Pilih dulu unit tugas nya!"));
        d.edNIP->setText(kAni.left(17));
        d.simpan();
        QCOMPARE(pf.lastText(), QStringLiteral("Inputkan NIP yang valid!"));

        pick(d, unit);
        const QString unitId = acting ? QStringLiteral("21") : QStringLiteral("12");
        QCOMPARE(d.kode_unit, unitId);
        QCOMPARE(d.kelas_unit, acting ? QStringLiteral("12") : QString());
        QCOMPARE(d.edUnit->text(), unit);
        if (acting)
            d.chkKelasLebihTinggi->setChecked(true);
        d.edNIP->setText(kAni);
        d.simpan();
        QCOMPARE(pf.lastKind(), MsgKind::Information);
        QCOMPARE(pf.lastText(), QStringLiteral("Data berhasil ditambahkan!"));
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(s->lbJumlahData->text(), QStringLiteral("Jumlah Data : 1"));
        const QStringList headers = {QString(), "No.", "Periode", "NIP", "Nama Lengkap", "Nama Jabatan",
                                     acting ? "Nama OPD" : "Nama Tugas", "NIP Admin", "Created At"};
        QCOMPARE(s->sgData->gridModel()->headers(), headers);
        QCOMPARE(s->sgData->gridModel()->row(0).mid(2, 6),
                 (QStringList{"03-2025", kAni, "Ani Lestari", "Perawat Ahli Pertama",
                              acting ? "Bidang Dua - Dinas Beta" : "Kepala Puskesmas Melati", kJabatan}));
        if (acting)
            QCOMPARE(q(QStringLiteral("SELECT CONCAT(unit_id, ':', kelas_lebih_tinggi, ':', created_by) FROM tpp_plt")),
                     QStringLiteral("21:1:") + kJabatan);
        else
            QCOMPARE(q(QStringLiteral("SELECT CONCAT(unit_id, ':', nip_admin) FROM tpp_kapus")), QStringLiteral("12:") + kJabatan);

        // a second assignment in the period: refused, the list is not read again
        db->sql(acting ? QStringLiteral("INSERT INTO tpp_plt (periode, nip, unit_id) VALUES ('202503', '%1', 11)").arg(kBudi)
                       : QStringLiteral("INSERT INTO tpp_kapus (periode, nip, unit_id) VALUES ('202503', '%1', 12)").arg(kBudi));
        AssignmentDialog again(s.get());
        again.edNIP->setText(kAni);
        pick(again, unit);
        again.simpan();
        QCOMPARE(pf.lastKind(), MsgKind::Information);
        QCOMPARE(pf.lastText(), QStringLiteral("Data sudah ada di database!"));
        QCOMPARE(again.result(), 0);
        QCOMPARE(s->lbJumlahData->text(), QStringLiteral("Jumlah Data : 1"));

        // delete Ani's row with the screen's question
        QVERIFY(s->tampilkanData());
        for (int r = 0; r < s->sgData->dataRowCount(); ++r)
            if (s->sgData->cell(3, r) == kAni)
                s->sgData->setCurrentIndex(s->sgData->model()->index(r, 3));
        s->hapus();
        QCOMPARE(pf.shown[pf.shown.size() - 2].text,
                 (acting ? QStringLiteral("Hapus data PLT/PLH dibawah ini? \r\rPeriode : ")
                         : QStringLiteral("Hapus data kepala puskesmas dibawah ini? \r\rPeriode : "))
                     + QStringLiteral("Maret 2025\rNama ASN : Ani Lestari"));
        QCOMPARE(pf.lastText(), QStringLiteral("Data berhasil dihapus!"));
        QCOMPARE(s->lbJumlahData->text(), QStringLiteral("Jumlah Data : 1"));
    }

    void uncheckedClassSendsZero()
    {
        ScriptedPlatform pf;
        TfmPLT s;
        QVERIFY(s.tampilkanData());
        AssignmentDialog d(&s);
        d.edNIP->setText(kBudi);
        pick(d, QStringLiteral("Bidang Satu"));
        QCOMPARE(d.kelas_unit, QStringLiteral("11"));
        d.simpan();
        QCOMPARE(pf.lastText(), QStringLiteral("Data berhasil ditambahkan!"));
        QCOMPARE(q(QStringLiteral("SELECT CONCAT(periode, ':', unit_id, ':', kelas_lebih_tinggi) FROM tpp_plt")), QStringLiteral("202501:11:0"));
    }

    // One holder per post and period: a second acting official for the same
    // unit's head post, or a second head for the same health centre, is
    // refused by the server with the holder's name; the dialog stays open
    // and nothing is stored. Another post, or another period, is free.
    void onePostOneHolder_data()
    {
        QTest::addColumn<bool>("acting");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("acting") << true << "Bidang Satu"
                                << "Keterangan : Jabatan Kepala Bidang Satu periode 03-2025 sudah dilaksanakan oleh PLT/PLH "
                                   "Ani Lestari (NIP 199001012015011001). Satu jabatan hanya dilaksanakan oleh satu PLT/PLH "
                                   "dalam satu periode; hapus data PLT/PLH tersebut dahulu bila pelaksananya berganti.";
        QTest::newRow("health centre") << false << "Puskesmas Melati"
                                       << "Keterangan : Kepala Puskesmas Melati periode 03-2025 sudah dijabat oleh Ani Lestari "
                                          "(NIP 199001012015011001). Satu puskesmas hanya memiliki satu kepala dalam satu "
                                          "periode; hapus data kepala puskesmas tersebut dahulu bila kepalanya berganti.";
    }
    void onePostOneHolder()
    {
        QFETCH(bool, acting);
        QFETCH(QString, unit);
        QFETCH(QString, refusal);
        ScriptedPlatform pf;
        auto s = screen(acting);
        s->cbBulan->setCurrentIndex(2);
        QVERIFY(s->tampilkanData());
        const auto add = [&](const QString &nip) {
            auto d = std::make_unique<AssignmentDialog>(s.get());
            d->edNIP->setText(nip);
            pick(*d, unit);
            d->simpan();
            return d;
        };
        QCOMPARE(add(kAni)->result(), int(QDialog::Accepted));
        const auto second = add(kBudi);
        QCOMPARE(pf.lastKind(), MsgKind::Warning);
        QCOMPARE(pf.lastText(), refusal);
        QCOMPARE(second->result(), 0);
        const QString table = acting ? QStringLiteral("tpp_plt") : QStringLiteral("tpp_kapus");
        QCOMPARE(q(QStringLiteral("SELECT GROUP_CONCAT(nip) FROM %1").arg(table)), kAni);
        // the same post in another period, and (acting) another post in the period
        s->cbBulan->setCurrentIndex(3);
        QVERIFY(s->tampilkanData());
        QCOMPARE(add(kBudi)->result(), int(QDialog::Accepted));
        if (acting) {
            s->cbBulan->setCurrentIndex(2);
            QVERIFY(s->tampilkanData());
            unit = QStringLiteral("Bidang Dua");
            QCOMPARE(add(kBudi)->result(), int(QDialog::Accepted));
        }
        QCOMPARE(q(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), acting ? QStringLiteral("3") : QStringLiteral("2"));
    }

    void serverRefusals()
    {
        struct Case { QString statement, message; };
        const QList<Case> cases = {
            {QStringLiteral("CALL plt_tambah('202503', '%1', '12', '0', '')"),
             QStringLiteral("Unit tugas tidak valid: pilih unit yang memiliki jabatan struktural aktif.")},
            {QStringLiteral("CALL plt_tambah('202503', '%1', '', '0', '')"),
             QStringLiteral("Unit tugas tidak valid: pilih unit yang memiliki jabatan struktural aktif.")},
            {QStringLiteral("CALL plt_tambah('202503', '%1', '11', '2', '')"),
             QStringLiteral("Tanda kelas jabatan tidak valid: gunakan 1 (lebih tinggi) atau 0.")},
            {QStringLiteral("CALL kapus_tambah('202503', '%1', '11', '')"), QStringLiteral("Unit tugas tidak valid: pilih puskesmas yang aktif.")},
            {QStringLiteral("CALL kapus_tambah('2025031', '%1', '12', '')"),
             QStringLiteral("Periode tidak valid: gunakan format tahun dan bulan 01 sampai 14 (misalnya 202503).")},
            {QStringLiteral("CALL kapus_hapus('', '')"), QStringLiteral("Kunci data tidak valid: harus berupa angka.")},
        };
        for (const Case &c : cases)
            QCOMPARE(inputcalls::callAs(*db, kJabatan, c.statement.arg(kAni)), c.message);
        QCOMPARE(q(QStringLiteral("SELECT COUNT(*) FROM tpp_plt")).toInt() + q(QStringLiteral("SELECT COUNT(*) FROM tpp_kapus")).toInt(), 0);
    }
};

QTEST_MAIN(TestAssignments)
#include "test_assignments.moc"
