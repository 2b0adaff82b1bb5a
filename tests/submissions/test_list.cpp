// Submission list: what each level sees, the year bounds and month naming,
// delete / lock / unlock, opening a submission (lock check, what the detail
// gets, the list closing), and the new-submission dialog with its picker.
#include "common/DataGrid.h"
#include "common/Pickers.h"
#include "submissions/NewSubmissionDialog.h"
#include "submissions/SubmissionDetail.h"
#include "submissions/SubmissionList.h"
#include "submissions/test_list_fixture.h"
#include "support/ScriptedPlatform.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace fixture;

class TestList : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<ScriptedPlatform> pf;
    QList<SubmissionOpen> opened;

    std::unique_ptr<TfPengajuanTPP> listFor(int month, const QString &year = QStringLiteral("2025"))
    {
        auto l = std::make_unique<TfPengajuanTPP>();
        l->cbBulan->setCurrentIndex(month - 1);
        l->edTahun->setText(year);
        return l;
    }
    QStringList column(const TfPengajuanTPP &l, int c)
    {
        QStringList out;
        for (int r = 0; r < l.sgData->dataRowCount(); ++r)
            out << l.sgData->cell(c, r);
        return out;
    }
    int logCount(const QString &aksi)
    {
        return db->sql(QStringLiteral("SELECT COUNT(*) FROM log_aktivitas WHERE aksi = '%1'").arg(aksi)).value(0, 0).toInt();
    }

private slots:
    void initTestCase()
    {
        db = std::make_unique<TestDatabase>(QStringLiteral("sub_list"));
        load(*db);
        pf = std::make_unique<ScriptedPlatform>();
        TfPengajuanTPP::openDetail = [this](QWidget *, const SubmissionOpen &s) { opened << s; };
    }
    void init()
    {
        clearSubmissions(*db);
        pf->clear();
        pf->answers.clear();
        pf->clock = QDateTime();
        opened.clear();
        loginAdmin();
    }

    void levelsSeeTheirUnitsAndButtons_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QStringList>("units");
        QTest::addColumn<bool>("central");
        QTest::newRow("administrator") << "administrator" << QStringList{"Dinas Alpha", "Dinas Beta"} << true;
        QTest::newRow("super_admin") << "super_admin" << QStringList{"Dinas Alpha", "Dinas Beta"} << true;
        QTest::newRow("admin_skpd") << "admin_skpd" << QStringList{"Dinas Alpha"} << false;
    }
    void levelsSeeTheirUnitsAndButtons()
    {
        QFETCH(QString, level);
        QFETCH(QStringList, units);
        QFETCH(bool, central);
        addSubmission(*db, 2);
        addSubmission(*db, 1);
        addSubmission(*db, 1, QStringLiteral("202504"));
        loginAs(level == QLatin1String("admin_skpd") ? kSkpdAlpha : kAdmin, level, QStringLiteral("1"));
        auto l = listFor(3);
        QVERIFY(l->tampilkanData());
        QCOMPARE(column(*l, 4), units);
        QCOMPARE(l->lbJumlahData->text(), QStringLiteral("Jumlah Data : %1").arg(units.size()));
        QCOMPARE(column(*l, 2).value(0), QStringLiteral("03-2025"));
        QCOMPARE(l->sgData->gridModel()->headers(),
                 (QStringList{"", "No.", "Periode", "Tgl Pengajuan", "Nama Unit Induk", "Keterangan", "NRB", "Jumlah ASN",
                              "Status", "Created By", "Created At"}));
        QCOMPARE(l->sgData->columnWidth(0), 0);
        for (QPushButton *b : {l->btnTambah, l->btnHapus, l->btnLock, l->btnUnlock})
            QCOMPARE(!b->isHidden(), central);
        QVERIFY(l->btnUbah->isHidden());
        QVERIFY(!l->btnProses->isHidden());
    }

    void unitAdminWithoutUnitSeesNothing()
    {
        addSubmission(*db, 1);
        loginAs(kSkpdAlpha, QStringLiteral("admin_skpd"), QString());
        auto l = listFor(3);
        QVERIFY(l->tampilkanData());
        QCOMPARE(l->sgData->dataRowCount(), 0);
    }

    void yearBounds_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("2023") << "2023" << false;
        QTest::newRow("2024") << "2024" << true;
        QTest::newRow("2026") << "2026" << true;
        QTest::newRow("2027") << "2027" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("text") << "20x5" << false;
    }
    void yearBounds()
    {
        QFETCH(QString, year);
        QFETCH(bool, accepted);
        pf->clock = QDateTime(QDate(2025, 6, 1), QTime(8, 0));   // up to next year: 2026
        auto l = listFor(3, year);
        const int calls = pf->busyCount;
        QCOMPARE(l->tampilkanData(), accepted);
        QCOMPARE(pf->busyCount > calls, accepted);
        if (!accepted) {
            QCOMPARE(pf->lastText(), QStringLiteral("Inputkan tahun yang valid!"));
            QCOMPARE(pf->lastKind(), MsgKind::Warning);
            QVERIFY(l->periode.isEmpty());
        }
    }

    void monthsAndRibbonStart()
    {
        // the current month and year of the workstation's clock: on the
        // first day of 2027 the list opens on January 2027 and loads it
        pf->clock = QDateTime(QDate(2027, 1, 1), QTime(7, 30));
        auto l = std::make_unique<TfPengajuanTPP>();
        QCOMPARE(l->cbBulan->count(), 14);
        QCOMPARE(l->cbBulan->itemText(12), QStringLiteral("TPP-13"));
        QCOMPARE(l->cbBulan->itemText(13), QStringLiteral("TPP-14 (THR)"));
        QCOMPARE(l->cbBulan->currentIndex(), 0);
        pf->clear();
        l->openFromRibbon();
        QCOMPARE(l->edTahun->text(), QStringLiteral("2027"));
        QCOMPARE(l->periode, QStringLiteral("202701"));
        QCOMPARE(pf->shown.size(), 0);
        // Enter in the keyword box does not load the list on this screen
        const int calls = pf->busyCount;
        QTest::keyClick(l->edKeyword, Qt::Key_Return);
        QCOMPARE(pf->busyCount, calls);
        l->cbBulan->setCurrentIndex(13);
        l->edTahun->setText(QStringLiteral("2025"));
        QVERIFY(l->tampilkanData());
        QCOMPARE(l->periode, QStringLiteral("202514"));
        QCOMPARE(l->namaperiode, QStringLiteral("TPP-14 (THR) 2025"));
    }

    void actionsOnEmptyList_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("Hapus") << "btnHapus" << "Tidak ada data yang bisa dihapus!";
        QTest::newRow("Lock") << "btnLock" << "Tidak ada data yang bisa di-Kunci!";
        QTest::newRow("Unlock") << "btnUnlock" << "Tidak ada data yang bisa di-Buka!";
        QTest::newRow("Proses") << "btnProses" << "Tidak ada data yang bisa di-Proses!";
    }
    void actionsOnEmptyList()
    {
        QFETCH(QString, button);
        QFETCH(QString, text);
        auto l = listFor(3);
        QVERIFY(l->tampilkanData());
        QCOMPARE(l->lbJumlahData->text(), QStringLiteral("Jumlah Data : 0"));
        const int calls = pf->busyCount;
        l->findChild<QPushButton *>(button)->click();
        QCOMPARE(pf->busyCount, calls);
        QCOMPARE(pf->shown.size(), 1);
        QCOMPARE(pf->lastKind(), MsgKind::Warning);
        QCOMPARE(pf->lastText(), text);
        QVERIFY(opened.isEmpty());
    }

    void deleteAskedAndDone()
    {
        addSubmission(*db, 1);
        const QString beta = addSubmission(*db, 2);
        auto l = listFor(3);
        QVERIFY(l->tampilkanData());
        l->sgData->setCurrentIndex(l->sgData->model()->index(1, 1));
        pf->answers << Answer::No;
        l->btnHapus->click();
        QCOMPARE(pf->lastText(), QStringLiteral("Hapus data pengajuan TPP dibawah ini? "));
        QCOMPARE(logCount(QStringLiteral("pengajuan_hapus")), 0);
        pf->clear();
        pf->answers.clear();
        pf->answers << Answer::Yes;
        l->btnHapus->click();
        QCOMPARE(pf->lastText(), QStringLiteral("Data berhasil dihapus!"));
        QCOMPARE(db->sql(QStringLiteral("SELECT COUNT(*) FROM pengajuan WHERE id = %1").arg(beta)).value(0, 0), QStringLiteral("0"));
        QCOMPARE(column(*l, 4), QStringList{QStringLiteral("Dinas Alpha")});
    }

    void deleteOfRowDeletedMeanwhile()
    {
        const QString id = addSubmission(*db, 1);
        auto l = listFor(3);
        QVERIFY(l->tampilkanData());
        db->sql(QStringLiteral("DELETE FROM pengajuan WHERE id = %1").arg(id));
        pf->answers << Answer::Yes;
        l->btnHapus->click();
        QCOMPARE(pf->lastText(), QStringLiteral("Data sudah tidak tersedia!"));
        QCOMPARE(pf->lastKind(), MsgKind::Information);
        QCOMPARE(logCount(QStringLiteral("pengajuan_hapus")), 0);
    }

    void lockAndUnlock()
    {
        const QString id = addSubmission(*db, 1);
        auto l = listFor(3);
        QVERIFY(l->tampilkanData());
        QCOMPARE(l->sgData->cell(8, 0), QStringLiteral("Terbuka"));
        l->btnLock->click();
        QCOMPARE(pf->shown.size(), 1);   // no question first
        QCOMPARE(pf->lastText(), QStringLiteral("Pengajuan berhasil di-Kunci!"));
        QCOMPARE(l->id_pengajuan, id);
        QCOMPARE(l->sgData->cell(8, 0), QStringLiteral("Terkunci"));
        l->btnUnlock->click();
        QCOMPARE(pf->lastText(), QStringLiteral("Pengajuan berhasil di-Buka!"));
        QCOMPARE(l->sgData->cell(8, 0), QStringLiteral("Terbuka"));
        QCOMPARE(logCount(QStringLiteral("pengajuan_lock")), 1);
        // a row deleted meanwhile is not reported as locked
        db->sql(QStringLiteral("DELETE FROM pengajuan WHERE id = %1").arg(id));
        pf->clear();
        pf->answers.clear();
        l->btnLock->click();
        QCOMPARE(pf->shown.size(), 1);
        QVERIFY(pf->lastText().startsWith(QStringLiteral("TERJADI KESALAHAN SISTEM\r\rKeterangan : \r")));
        QCOMPARE(l->sgData->dataRowCount(), 1);   // not reloaded after a failure
    }

    void openingChecksTheLock_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<int>("locked");
        QTest::addColumn<bool>("opens");
        QTest::newRow("unit admin, open") << "admin_skpd" << 0 << true;
        QTest::newRow("unit admin, locked") << "admin_skpd" << 1 << false;
        QTest::newRow("administrator, locked") << "administrator" << 1 << true;
        QTest::newRow("super_admin, locked") << "super_admin" << 1 << true;
    }
    void openingChecksTheLock()
    {
        QFETCH(QString, level);
        QFETCH(int, locked);
        QFETCH(bool, opens);
        const QString id = addSubmission(*db, 1, kPeriode, locked);
        loginAs(level == QLatin1String("admin_skpd") ? kSkpdAlpha : kAdmin, level, QStringLiteral("1"));
        auto l = listFor(3);
        QVERIFY(l->tampilkanData());
        l->show();
        l->btnProses->click();
        QCOMPARE(opened.size(), opens ? 1 : 0);
        QCOMPARE(l->isVisible(), !opens);   // the list closes with the detail
        if (!opens) {
            QCOMPARE(pf->lastText(), QStringLiteral("Data pengajuan TPP masih dikunci!"));
            QCOMPARE(pf->lastKind(), MsgKind::Information);
            return;
        }
        QCOMPARE(opened[0].id_pengajuan, id);
        QCOMPARE(opened[0].periode, QStringLiteral("202503"));
        QCOMPARE(opened[0].periodShown, QStringLiteral("03-2025"));
        QCOMPARE(opened[0].unitName, QStringLiteral("Dinas Alpha"));
        QVERIFY(opened[0].updateAsnEnabled);
    }

    void doubleClickOpensThirteenthWithoutAsnUpdate()
    {
        addSubmission(*db, 2, QStringLiteral("202513"));
        auto l = listFor(13);
        QVERIFY(l->tampilkanData());
        emit l->sgData->rowActivated(0);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].periode, QStringLiteral("202513"));
        QCOMPARE(opened[0].periodShown, QStringLiteral("13-2025"));
        QVERIFY(!opened[0].updateAsnEnabled);
    }

    void newSubmissionDialog()
    {
        auto l = listFor(3);
        QVERIFY(l->tampilkanData());
        TfmPengajuanTPP_Edit d(l.get());
        d.prepareNew();
        QCOMPARE(d.windowTitle(), QStringLiteral("Tambah data Pengajuan TPP - Periode : Maret 2025"));
        QCOMPARE(d.medtTanggalPengajuan->text(), QStringLiteral("2025-03-16"));
        QCOMPARE(d.formAction, QStringLiteral("tambah"));

        // no unit: refused without the server
        d.edKeterangan->setText(QStringLiteral("Pengajuan TPP PNS Reguler"));
        int calls = pf->busyCount;
        d.btnSimpan->click();
        QCOMPARE(pf->busyCount, calls);
        QCOMPARE(pf->lastText(), QStringLiteral("pilih dulu unit Induk nya!"));

        // the unit comes from the picker
        QTimer::singleShot(0, this, [] {
            auto *p = qobject_cast<TfpUnit *>(QApplication::activeModalWidget());
            QVERIFY(p);
            QCOMPARE(p->pgc1->tabText(0), QStringLiteral("Pilih Unit Induk"));
            p->edKeyword->setText(QStringLiteral("  Beta "));
            QVERIFY(p->cariData());
            QCOMPARE(p->sgData->dataRowCount(), 1);
            p->btnPilih->click();
        });
        d.btnPilihUnit->click();
        QCOMPARE(d.induk_id, QStringLiteral("2"));
        QCOMPARE(d.edNamaUnit->text(), QStringLiteral("Dinas Beta"));

        // four characters are too few
        d.edKeterangan->setText(QStringLiteral("abcd"));
        calls = pf->busyCount;
        d.btnSimpan->click();
        QCOMPARE(pf->busyCount, calls);
        QCOMPARE(pf->lastText(), QStringLiteral("Isikan keterangan yang valid!\r\rMisalnya :\rPengajuan TPP PNS Reguler Dinas XYZ"));

        d.show();
        d.edKeterangan->setText(QStringLiteral("abcde"));
        d.btnSimpan->click();
        QCOMPARE(pf->lastText(), QStringLiteral("Data berhasil ditambahkan!"));
        QVERIFY(!d.isVisible());
        QCOMPARE(column(*l, 4), QStringList{QStringLiteral("Dinas Beta")});
        QCOMPARE(l->sgData->cell(7, 0), QStringLiteral("2"));   // the unit's recipients of the period
        QCOMPARE(l->sgData->cell(3, 0), QStringLiteral("2025-03-16"));

        // the same again: the server refuses, the dialog stays open with its input
        d.show();
        pf->clear();
        pf->answers.clear();
        d.btnSimpan->click();
        const QString duplicate = QStringLiteral("TERJADI KESALAHAN SISTEM\r\rKeterangan : \rPengajuan TPP unit induk ini untuk "
                                                 "periode tersebut sudah ada! Satu unit induk hanya memiliki satu pengajuan per periode.");
        QCOMPARE(pf->lastKind(), MsgKind::Warning);
        QCOMPARE(pf->lastText(), duplicate);
        QVERIFY(d.isVisible());
        QCOMPARE(d.edKeterangan->text(), QStringLiteral("abcde"));
        QCOMPARE(d.induk_id, QStringLiteral("2"));
        // another description for the same unit and period: refused as well,
        // no empty second submission
        d.edKeterangan->setText(QStringLiteral("Pengajuan TPP Susulan Dinas Beta"));
        d.btnSimpan->click();
        QCOMPARE(pf->lastText(), duplicate);
        QVERIFY(d.isVisible());
        QCOMPARE(l->sgData->dataRowCount(), 1);
    }

    void newSubmissionForThirteenth()
    {
        auto l = listFor(13);
        QVERIFY(l->tampilkanData());
        TfmPengajuanTPP_Edit d(l.get());
        d.prepareNew();
        QCOMPARE(d.medtTanggalPengajuan->text(), QStringLiteral("2025-13-16"));
        d.induk_id = QStringLiteral("1");
        d.edKeterangan->setText(QStringLiteral("Pengajuan TPP-13 Dinas Alpha"));
        d.btnSimpan->click();
        QCOMPARE(pf->lastText(), QStringLiteral("Data berhasil ditambahkan!"));
        QCOMPARE(l->sgData->cell(7, 0), QStringLiteral("1"));
    }
};

QTEST_MAIN(TestList)
#include "test_list.moc"
