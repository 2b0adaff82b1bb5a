// Period parameters: the list, the monthly dialog (presets, key filter,
// the order of the empty-field checks, duplicate period), change, the
// TPP-13/14 dialog, delete naming the period, and the server's range checks.
#include "admin/ParametersScreen.h"
#include "common/DataGrid.h"
#include "monthly/input_calls.h"
#include "submissions/test_list_fixture.h"
#include "support/ScriptedPlatform.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace fixture;

namespace {
int rowOf(const TfmParameter &s, const QString &periode)
{
    for (int r = 0; r < s.sgData->dataRowCount(); ++r)
        if (s.sgData->cell(2, r) == periode)
            return r;
    return -1;
}
void select(TfmParameter &s, const QString &periode)
{
    s.sgData->setCurrentIndex(s.sgData->model()->index(rowOf(s, periode), 2));
}
} // namespace

class TestParameters : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> db;

    QString q(const QString &sql) { return db->sql(sql).value(0, 0); }
    QString stored(const QString &periode)
    {
        return q(QStringLiteral("SELECT CONCAT_WS(' ', tl1, tl2, tl3, tl4, psw1, psw2, psw3, psw4, tk, hukdis1, hukdis2, hukdis3, "
                                "ak_minimal, nrb_minimal, tanggal_buka, tanggal_tutup) FROM tpp_parameter_periodik WHERE periode = '%1'")
                     .arg(periode));
    }

private slots:
    void initTestCase()
    {
        db = std::make_unique<TestDatabase>(QStringLiteral("parameters"));
        load(*db);
    }
    void init() { loginAdmin(); }

    void addMonthly()
    {
        ScriptedPlatform pf;
        TfmParameter s;
        QVERIFY(s.tampilkanData());
        QCOMPARE(s.lbJumlahData->text(), QStringLiteral("Jumlah Data : 0"));
        TfmParameter_edit d(&s, QStringLiteral("tambah"));
        QCOMPARE(d.windowTitle(), QStringLiteral("Tambah Parameter TPP"));
        QVERIFY(!d.pnPeriode->isHidden());
        QCOMPARE(d.cbBulan->count(), 12);
        QCOMPARE(d.edTahun->text(), QStringLiteral("2025"));
        QCOMPARE(d.edPersen.size(), 14);
        for (QLineEdit *e : d.edPersen)
            QCOMPARE(e->text(), QStringLiteral("0"));
        QVERIFY(d.edPersen.value(QStringLiteral("ak_minimal"))->isHidden());
        QCOMPARE(d.dtBuka->displayFormat(), QStringLiteral("yyyy:MM:dd hh:mm:ss"));

        // a number box: letters do nothing, the decimal comma is the point,
        // Backspace and Delete edit
        QLineEdit *tl1 = d.edPersen.value(QStringLiteral("tl1"));
        tl1->clear();
        QTest::keyClicks(tl1, QStringLiteral("1a2,.5"));
        QCOMPARE(tl1->text(), QStringLiteral("12.5"));
        QTest::keyClick(tl1, Qt::Key_Backspace);
        QCOMPARE(tl1->text(), QStringLiteral("12."));
        QTest::keyClick(tl1, Qt::Key_Home);
        QTest::keyClick(tl1, Qt::Key_Delete);
        QCOMPARE(tl1->text(), QStringLiteral("2."));
        QTest::keyClick(tl1, Qt::Key_End);
        QTest::keyClicks(tl1, QStringLiteral("5"));
        QCOMPARE(tl1->text(), QStringLiteral("2.5"));

        // the first empty field in the check order (TK after the penalties)
        d.edPersen.value(QStringLiteral("tk"))->clear();
        d.edPersen.value(QStringLiteral("hukdis3"))->clear();
        d.simpan();
        QCOMPARE(pf.lastKind(), MsgKind::Error);
        QCOMPARE(pf.lastText(), QStringLiteral("Isikan persentase Hukdis 3 !"));
        d.edPersen.value(QStringLiteral("hukdis3"))->setText(QStringLiteral("30"));
        d.simpan();
        QCOMPARE(pf.lastText(), QStringLiteral("Isikan persentase TK !"));
        d.edPersen.value(QStringLiteral("tk"))->setText(QStringLiteral("3"));
        d.edPersen.value(QStringLiteral("nrb_minimal"))->setText(QStringLiteral("60"));

        // the server checks the range and the window
        d.edPersen.value(QStringLiteral("psw4"))->setText(QStringLiteral("100.5"));
        d.cbBulan->setCurrentIndex(2);
        d.dtBuka->setDateTime(QDateTime(QDate(2025, 3, 1), QTime(8, 0)));
        d.dtTutup->setDateTime(QDateTime(QDate(2025, 3, 31), QTime(16, 0)));
        d.simpan();
        QCOMPARE(pf.lastText(), QStringLiteral("Keterangan : Isian PSW 4 harus angka 0 sampai 100 "
                                               "(paling banyak dua angka di belakang titik)."));
        d.edPersen.value(QStringLiteral("psw4"))->setText(QStringLiteral("1.5"));
        d.dtTutup->setDateTime(QDateTime(QDate(2025, 3, 1), QTime(8, 0)));
        d.simpan();
        QCOMPARE(pf.lastText(), QStringLiteral("Keterangan : Tanggal tutup harus setelah tanggal buka!"));
        QCOMPARE(d.result(), 0);
        d.dtTutup->setDateTime(QDateTime(QDate(2025, 3, 31), QTime(16, 0)));
        d.simpan();
        QCOMPARE(pf.lastKind(), MsgKind::Information);
        QCOMPARE(pf.lastText(), QStringLiteral("Data berhasil ditambahkan !"));
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(stored(QStringLiteral("202503")),
                 QStringLiteral("2.50 0.00 0.00 0.00 0.00 0.00 0.00 1.50 3.00 0.00 0.00 30.00 0.00 60.00 2025-03-01 08:00:00 2025-03-31 16:00:00"));
        QCOMPARE(s.lbJumlahData->text(), QStringLiteral("Jumlah Data : 1"));
        QCOMPARE(s.sgData->gridModel()->headers().size(), 21);
        QCOMPARE(s.sgData->gridModel()->row(0).mid(2, 2), (QStringList{"03-2025", "2.50"}));
        QCOMPARE(s.currentValue(QStringLiteral("TMK")), QStringLiteral("3.00"));
        QCOMPARE(s.currentValue(QStringLiteral("Tanggal Tutup")), QStringLiteral("2025-03-31 16:00:00"));

        // March again: refused before any write
        TfmParameter_edit again(&s, QStringLiteral("tambah"));
        again.cbBulan->setCurrentIndex(2);
        again.simpan();
        QCOMPARE(pf.lastKind(), MsgKind::Warning);
        QCOMPARE(pf.lastText(), QStringLiteral("Data periode sudah ada di sistem!"));
    }

    void changeMonthly()
    {
        ScriptedPlatform pf;
        TfmParameter s;
        s.btnUbah->click();
        QVERIFY(s.tampilkanData());
        select(s, QStringLiteral("03-2025"));
        const QString before = stored(QStringLiteral("202503"));
        TfmParameter_edit d(&s, QStringLiteral("ubah"));
        QVERIFY(d.load(QStringLiteral("202503")));
        QVERIFY(d.pnPeriode->isHidden());
        QCOMPARE(d.edPersen.value(QStringLiteral("tl1"))->text(), QStringLiteral("2.50"));
        QCOMPARE(d.edPersen.value(QStringLiteral("hukdis3"))->text(), QStringLiteral("30.00"));
        QCOMPARE(d.dtTutup->dateTime(), QDateTime(QDate(2025, 3, 31), QTime(16, 0)));
        d.edPersen.value(QStringLiteral("tl2"))->setText(QStringLiteral("1"));
        d.simpan();
        QCOMPARE(pf.lastText(), QStringLiteral("Data berhasil diupdate !"));
        QCOMPARE(stored(QStringLiteral("202503")), QString(before).replace(QStringLiteral("2.50 0.00"), QStringLiteral("2.50 1.00")));
        QCOMPARE(q(QStringLiteral("SELECT CONCAT(objek, ' | ', keterangan) FROM log_aktivitas WHERE aksi = 'parameter_periodik_ubah'")),
                 QStringLiteral("parameter periode 202503 | lama: tl 2.50 0.00 0.00 0.00 psw 0.00 0.00 0.00 1.50 tk 3.00 hukdis 0.00 0.00 30.00 "
                                "ak 0.00 nrb 60.00 buka 2025-03-01 08:00:00 tutup 2025-03-31 16:00:00; baru: tl 2.50 1.00 0.00 0.00 psw "
                                "0.00 0.00 0.00 1.50 tk 3.00 hukdis 0.00 0.00 30.00 ak 0.00 nrb 60.00 buka 2025-03-01 08:00:00 tutup "
                                "2025-03-31 16:00:00"));
        // the empty-list refusal came first
        QCOMPARE(pf.shown.first().text, QStringLiteral("Tidak ada data yang bisa diubah!"));
    }

    void thirteenthAndFourteenth()
    {
        ScriptedPlatform pf;
        TfmParameter s;
        QVERIFY(s.tampilkanData());
        TfmParameter1314_Edit d(&s);
        QCOMPARE(d.windowTitle(), QStringLiteral("Tambah Parameter TPP"));
        QCOMPARE(d.cbBulan->count(), 2);
        QCOMPARE(d.cbBulan->itemText(1), QStringLiteral("TPP-14 (THR)"));
        QCOMPARE(d.dtTutup->dateTime().date(), QDate::currentDate().addDays(10));
        d.cbBulan->setCurrentIndex(1);
        d.btn1->click();
        QCOMPARE(pf.lastKind(), MsgKind::Plain);
        QCOMPARE(pf.lastText(), QStringLiteral("202514|TPP-14 (THR) 2025"));
        d.dtAktif->setDate(QDate(2025, 3, 7));
        d.dtBuka->setDateTime(QDateTime(QDate(2025, 3, 10), QTime(0, 0)));
        d.dtTutup->setDateTime(QDateTime(QDate(2025, 3, 20), QTime(0, 0)));
        d.simpan();
        QCOMPARE(pf.lastText(), QStringLiteral("Data berhasil ditambahkan !"));
        QCOMPARE(q(QStringLiteral("SELECT CONCAT_WS(' ', tanggal_aktif, tanggal_buka, tanggal_tutup) FROM tpp_parameter_periodik WHERE periode = '202514'")),
                 QStringLiteral("2025-03-07 2025-03-10 00:00:00 2025-03-20 00:00:00"));
        QCOMPARE(s.lbJumlahData->text(), QStringLiteral("Jumlah Data : 2"));
        select(s, QStringLiteral("14-2025"));
        QCOMPARE(s.currentValue(QStringLiteral("Tanggal Aktif ASN")), QStringLiteral("2025-03-07"));
        QCOMPARE(s.currentValue(QStringLiteral("TL 1")), QString());   // no percentages of its own
        // a TPP-13/14 record is not changed, only deleted and added again
        s.btnUbah->click();
        QCOMPARE(pf.lastKind(), MsgKind::Information);
        QCOMPARE(pf.lastText(), QStringLiteral("Tidak dapat mengubah parameter khusus, silahkan hapus data dan buat parameter baru!"));
        pf.answers.enqueue(Answer::No);
        s.hapus();
        QCOMPARE(pf.lastText(), QStringLiteral("Hapus data parameter dibawah ini? \r\rPeriode : TPP-THR 2025\r\rCatatan : \r"
                                               "Ketiadaan parameter membuat proses tpp di periode tersebut tidak bisa dilaksanakan!"));
        select(s, QStringLiteral("03-2025"));
        pf.answers.enqueue(Answer::No);
        s.hapus();
        QVERIFY(pf.lastText().startsWith(QStringLiteral("Hapus data parameter dibawah ini? \r\rPeriode : Maret 2025\r")));
        select(s, QStringLiteral("14-2025"));
        s.hapus();
        QCOMPARE(pf.lastText(), QStringLiteral("Data berhasil dihapus!"));
        QCOMPARE(q(QStringLiteral("SELECT GROUP_CONCAT(periode) FROM tpp_parameter_periodik")), QStringLiteral("202503"));
    }

    void serverChecks()
    {
        struct Case { QString statement, message; };
        const QString monthly = QStringLiteral("CALL parameter_periodik_tambah('%1', %2, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', "
                                               "'60', '%3', '%4', '')");
        const QList<Case> cases = {
            {monthly.arg("202504", "'1.2.3'", "2025-04-01", "2025-04-30"),
             QStringLiteral("Isian TL 1 harus angka 0 sampai 100 (paling banyak dua angka di belakang titik).")},
            {monthly.arg("202504", "'0'", "2025-04-01 10:00:00", "2025-04-01 10:00:00"), QStringLiteral("Tanggal tutup harus setelah tanggal buka!")},
            {monthly.arg("202504", "'0'", "2025-04-31", "2025-05-01"),
             QStringLiteral("Isian Tgl Buka bukan tanggal yang valid (format yyyy-mm-dd hh:mm:ss).")},
            {monthly.arg("202513", "'0'", "2025-04-01", "2025-04-30"),
             QStringLiteral("Parameter TPP-13 dan TPP-14 diisi melalui Tambah > TPP 13-14 (THR).")},
            {monthly.arg("202503", "'0'", "2025-04-01", "2025-04-30"), QStringLiteral("Data periode sudah ada di sistem!")},
            {QStringLiteral("CALL parameter_1314_tambah('202505', '2025-03-07', '2025-03-10', '2025-03-20', '')"),
             QStringLiteral("Parameter TPP-13/14 hanya untuk periode 13 atau 14.")},
            {QStringLiteral("CALL parameter_1314_tambah('202513', '', '2025-03-10', '2025-03-20', '')"),
             QStringLiteral("Isian ASN Aktif tanggal bukan tanggal yang valid (format yyyy-mm-dd hh:mm:ss).")},
            {QStringLiteral("CALL parameter_periodik_ubah('202509', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', "
                            "'2025-09-01', '2025-09-30', '')"),
             QStringLiteral("Data sudah tidak tersedia!")},
        };
        for (const Case &c : cases)
            QCOMPARE(inputcalls::callAs(*db, kAdmin, c.statement), c.message);
        QCOMPARE(q(QStringLiteral("SELECT COUNT(*) FROM tpp_parameter_periodik")), QStringLiteral("1"));
    }
};

QTEST_MAIN(TestParameters)
#include "test_parameters.moc"
