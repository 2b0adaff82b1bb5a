// The signing officials of a submission: the dialog's defaults and title,
// its length rules in their order, adding then changing, the detail's labels
// afterwards, and the server's refusals.
#include "db/Call.h"
#include "submissions/OfficialsDialog.h"
#include "submissions/SubmissionDetail.h"
#include "submissions/test_detail_fixture.h"
#include "support/ScriptedPlatform.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace detailfixture;

namespace {
const QString kNipPa = QStringLiteral("197201012000011005");
const QString kNipBen = QStringLiteral("197801012003012006");
// a refusal of the server, shown as a plain warning
const QString kStandard = QStringLiteral("Keterangan : ");
}

class TestOfficials : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<TfPengajuanTPPDetail> detail;

    TfPengajuanTPPDetail &open(const QString &id)
    {
        detail = openDetail(submission(id));
        return *detail;
    }
    QString stored(const QString &id)
    {
        return db->sql(QStringLiteral("SELECT CONCAT_WS('|', pa_nip, pa_jabatan, bendahara_nip, bendahara_jabatan) "
                                      "FROM pengajuan_pejabat WHERE pengajuan_id = %1").arg(id)).value(0, 0);
    }

private slots:
    void initTestCase()
    {
        db = std::make_unique<TestDatabase>(QStringLiteral("officials"));
        load(*db);
    }
    void init() { loginSuper(); }

    void openingShowsStoredOrDefaults_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("none stored") << "2" << QStringList{"", "Pengguna Anggaran", "", "Bendahara"};
        QTest::newRow("stored, empty treasurer title")
            << "1" << QStringList{"197001012000011001", "Kepala Dinas Alpha", "197501012000012002", "Bendahara"};
    }
    void openingShowsStoredOrDefaults()
    {
        QFETCH(QString, id);
        QFETCH(QStringList, boxes);
        ScriptedPlatform pf;
        open(id);
        QStringList shown;
        QString title;
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<TfmPejabat_Edit *>(QApplication::activeModalWidget());
            QVERIFY(d);
            title = d->windowTitle();
            shown = {d->edpan->text(), d->edpaj->text(), d->edben->text(), d->edbej->text()};
            d->reject();
        });
        detail->btnPejabat_update->click();
        QVERIFY(pf.shown.isEmpty());
        QCOMPARE(title, QStringLiteral("Tambah/Ubah Data Pejabat >>> Pengajuan TPP || 03-2025 || Dinas Alpha"));
        QCOMPARE(shown, boxes);
    }

    void lengthRules_data()
    {
        QTest::addColumn<QStringList>("boxes");   // NIP PA, Jabatan PA, NIP Bendahara, Jabatan Bendahara
        QTest::addColumn<QString>("warning");     // empty: saved
        QTest::addColumn<int>("focus");
        const QString paj15 = QStringLiteral("Pengguna Anggar");   // 15 characters
        QTest::newRow("empty NIPs") << QStringList{"", "Pengguna Anggaran", "", "Bendahara"}
                                    << "isikan NIP PA yang valid!" << 0;
        QTest::newRow("NIP PA of 17") << QStringList{kNipPa.left(17), "Pengguna Anggaran", kNipBen, "Bendahara"}
                                      << "isikan NIP PA yang valid!" << 0;
        QTest::newRow("Jabatan PA of 14") << QStringList{kNipPa, paj15.left(14), kNipBen, "Bendahara"}
                                          << "isikan Jabatan PA yang valid!" << 1;
        QTest::newRow("NIP Bendahara of 17") << QStringList{kNipPa, paj15, kNipBen.left(17), "Bendahara"}
                                             << "isikan NIP bendahara yang valid!" << 2;
        QTest::newRow("Jabatan Bendahara of 7") << QStringList{kNipPa, paj15, kNipBen, "Bendaha"}
                                                << "isikan jabatan bendahara yang valid!" << 3;
        QTest::newRow("15 and 8 pass") << QStringList{kNipPa, paj15, kNipBen, "Bendahar"} << QString() << -1;
        QTest::newRow("the defaults pass") << QStringList{kNipPa, "Pengguna Anggaran", kNipBen, "Bendahara"} << QString() << -1;
    }
    void lengthRules()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QString, warning);
        QFETCH(int, focus);
        ScriptedPlatform pf;
        db->sql(QStringLiteral("DELETE FROM pengajuan_pejabat WHERE pengajuan_id = 2"));
        open(QStringLiteral("2"));
        TfmPejabat_Edit d(detail.get());
        d.show();
        QApplication::setActiveWindow(&d);
        d.fill(boxes[0], boxes[1], boxes[2], boxes[3]);
        d.btnSimpan->click();
        if (warning.isEmpty()) {
            QCOMPARE(pf.lastText(), QStringLiteral("Data berhasil ditambahkan!"));
            QCOMPARE(stored(QStringLiteral("2")), boxes.join(QLatin1Char('|')));
            return;
        }
        QCOMPARE(pf.lastText(), warning);
        QCOMPARE(pf.lastKind(), MsgKind::Warning);
        QCOMPARE(pf.shown.size(), 1);
        QLineEdit *const order[] = {d.edpan, d.edpaj, d.edben, d.edbej};
        QCOMPARE(QApplication::focusWidget(), order[focus]);
        QCOMPARE(stored(QStringLiteral("2")), QString());
    }

    void addThenChange()
    {
        ScriptedPlatform pf;
        db->sql(QStringLiteral("DELETE FROM pengajuan_pejabat WHERE pengajuan_id = 2"));
        open(QStringLiteral("2"));
        QCOMPARE(detail->lbPaNip->text(), QStringLiteral(": -"));
        {
            TfmPejabat_Edit d(detail.get());
            d.fill(kNipPa, QStringLiteral("Plt. Pengguna Anggaran"), kNipBen, QStringLiteral("Bendahara Pengeluaran"));
            d.btnSimpan->click();
            QCOMPARE(pf.lastText(), QStringLiteral("Data berhasil ditambahkan!"));
            QCOMPARE(d.result(), int(QDialog::Accepted));
        }
        QCOMPARE(detail->lbPaNip->text(), QStringLiteral(": ") + kNipPa);
        QCOMPARE(detail->lbPaJabatan->text(), QStringLiteral(": Plt. Pengguna Anggaran"));
        QCOMPARE(detail->lbBendaharaJabatan->text(), QStringLiteral(": Bendahara Pengeluaran"));
        {
            TfmPejabat_Edit d(detail.get());
            d.fill(kNipPa, QStringLiteral("Kepala Dinas Alpha'; --"), kNipBen, QStringLiteral("Bendahara Pengeluaran"));
            d.btnSimpan->click();
            QCOMPARE(pf.lastText(), QStringLiteral("Data berhasil diubah!"));
        }
        QCOMPARE(stored(QStringLiteral("2")),
                 QStringList({kNipPa, "Kepala Dinas Alpha'; --", kNipBen, "Bendahara Pengeluaran"}).join(QLatin1Char('|')));
        QCOMPARE(detail->lbPaJabatan->text(), QStringLiteral(": Kepala Dinas Alpha'; --"));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("pan");
        QTest::addColumn<QString>("message");
        QTest::newRow("locked, unit administrator") << "skpd1" << "7" << kNipPa << "Data pengajuan TPP masih dikunci!";
        QTest::newRow("another unit") << "skpd2" << "1" << kNipPa << "Akses ditolak: data ini milik unit lain.";
        QTest::newRow("NIP with letters (server)") << "super" << "2" << QStringLiteral("19720101200001100x")
                                                   << "isikan NIP PA yang valid!";
        QTest::newRow("no such submission") << "super" << "999" << kNipPa << "Data pengajuan TPP tidak ditemukan!";
    }
    void refusals()
    {
        QFETCH(QString, user);
        QFETCH(QString, id);
        QFETCH(QString, pan);
        QFETCH(QString, message);
        if (user == QLatin1String("skpd1"))
            loginSkpd1();
        else if (user == QLatin1String("skpd2"))
            loginSkpd2();
        ScriptedPlatform pf;
        const QString before = stored(id);
        for (const char *proc : {"pejabat_tambah", "pejabat_ubah"}) {
            QVERIFY(!call::exec(QStringLiteral("Call `%1`(:var_id, :var_pan, :var_paj, :var_ben, :var_bej, :var_admin)")
                                    .arg(QLatin1String(proc)),
                                {{"var_id", id}, {"var_pan", pan}, {"var_paj", "Pengguna Anggaran"}, {"var_ben", kNipBen},
                                 {"var_bej", "Bendahara"}, {"var_admin", login().nipLogin}}));
            QCOMPARE(pf.lastText(), kStandard + message);
        }
        QCOMPARE(stored(id), before);
    }
};

QTEST_MAIN(TestOfficials)
#include "test_officials.moc"
