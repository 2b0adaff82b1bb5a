// The per-period lists, the performance screen, the tax inputs and the gross
// TPP export on the demo city: lists as the server gives them, adding by NIP,
// deleting, the exclusion and score dialogs, the export-import round trip of
// the TER screen, and the export's file.
#include "common/DataGrid.h"
#include "common/ImportDialog.h"
#include "common/NipDialog.h"
#include "db/Session.h"
#include "monthly/PerformanceScreen.h"
#include "monthly/PeriodLists.h"
#include "monthly/TaxInputs.h"
#include "reports/GrossExport.h"
#include "spreadsheet/SheetReader.h"
#include "support/Modal.h"
#include "support/ScriptedPlatform.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {
// a refusal of the server, shown as a plain warning
const QString kStandard = QStringLiteral("Keterangan : ");

} // namespace

class TestMonthlyScreens : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> db;
    // Holds the exported workbooks; QTemporaryDir removes it when the test object is destroyed.
    QTemporaryDir dir;

    // Logs in as the demo user holding the given level.
    void loginAs(const QString &level) { TestDatabase::loginAs(db->nipOfLevel(level), level); }
    QString one(const QString &sql) { return db->sql(sql).value(0, 0); }
    // a period of the demo with rows in the table, as month index and year
    void setPeriod(ListScreen &s, const QString &periode)
    {
        // The month index is the last two digits minus one, so 202502 selects index 1; the year
        // box takes the first four digits.
        s.cbBulan->setCurrentIndex(periode.right(2).toInt() - 1);
        s.edTahun->setText(periode.left(4));
    }
    // The period with the most rows in the table, ties going to the smallest period, so that a
    // list test is sure to have rows to show.
    QString busiest(const QString &table)
    {
        return one(QStringLiteral("SELECT periode FROM %1 GROUP BY periode ORDER BY COUNT(*) DESC, periode LIMIT 1").arg(table));
    }
    // an employee of the demo not on the list of the period
    QString freeNip(const QString &table, const QString &periode)
    {
        // The smallest NIP of a demo employee with no row in that table for the period; empty if
        // every employee is already listed.
        return one(QStringLiteral("SELECT a.nip FROM asn a WHERE NOT EXISTS (SELECT 1 FROM %1 t WHERE t.periode = '%2' "
                                  "AND t.nip = a.nip) ORDER BY a.nip LIMIT 1").arg(table, periode));
    }

private slots:
    void initTestCase() { db = std::make_unique<TestDatabase>(QStringLiteral("monthly"), true); }
    // Every test starts as administrator; rightsOfOtherLevels switches the level itself.
    void init() { loginAs(QStringLiteral("administrator")); }

    // Each row gives the screen's key, its table and whether the screen offers an import button.
    void listShowsTheServersRows_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("hasImport");
        QTest::newRow("80 % functional") << "fungsional80" << "tpp_jf80" << true;
        QTest::newRow("CPNS/PPPK 80 %") << "cpnspppk80" << "tpp_cpnspppk80" << true;
        QTest::newRow("coordinators") << "korwil" << "tpp_korwil" << false;
        QTest::newRow("exclusions") << "pengecualian" << "tpp_pengecualian_periodik" << true;
    }
    void listShowsTheServersRows()
    {
        QFETCH(QString, screen);
        QFETCH(QString, table);
        QFETCH(bool, hasImport);
        ScriptedPlatform pf;
        std::unique_ptr<PeriodListScreen> s;
        // Any key other than the first three builds the exclusions screen.
        if (screen == QLatin1String("fungsional80"))
            s = std::make_unique<TfmFungsional80>();
        else if (screen == QLatin1String("cpnspppk80"))
            s = std::make_unique<TfmCPNSPPPK80>();
        else if (screen == QLatin1String("korwil"))
            s = std::make_unique<TfmKorwil>();
        else
            s = std::make_unique<TfmPengecualian>();
        const QString p = busiest(table);
        QVERIFY(!p.isEmpty());
        setPeriod(*s, p);
        QVERIFY(s->tampilkanData());
        const QString n = one(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE periode = '%2'").arg(table, p));
        QCOMPARE(s->lbJumlahData->text(), QStringLiteral("Jumlah Data : ") + n);
        // Column 2 shows the period as month-year, e.g. 202503 becomes 03-2025; column 3 holds the
        // 18-digit NIP.
        QCOMPARE(s->sgData->cell(2, 0), p.right(2) + QLatin1Char('-') + p.left(4));
        QCOMPARE(s->sgData->cell(3, 0).size(), 18);
        QVERIFY(!s->sgData->cell(6, 0).isEmpty());   // the unit of every demo employee is known
        // btnImport is null on a screen without import.
        QCOMPARE(s->btnImport != nullptr, hasImport);
        // a keyword: the NIP of the first row finds exactly that row
        s->edKeyword->setText(QStringLiteral(" ") + s->sgData->cell(3, 0) + QStringLiteral(" "));
        QVERIFY(s->tampilkanData());
        // On the coordinators' list the NIP finds one row; the other three lists report none for
        // it.
        QCOMPARE(s->lbJumlahData->text(), screen == QLatin1String("korwil") ? QStringLiteral("Jumlah Data : 1")
                                                                            : QStringLiteral("Jumlah Data : 0"));
        // a year beyond this year + 4
        s->edTahun->setText(QString::number(QDate::currentDate().year() + 5));
        // The year is refused before any call: tampilkanData returns false and warns.
        QVERIFY(!s->tampilkanData());
        QCOMPARE(pf.lastText(), QStringLiteral("Inputkan tahun yang valid!"));
    }

    void addByNipAndDelete()
    {
        ScriptedPlatform pf;
        TfmFungsional80 s;
        const QString p = QStringLiteral("202502");
        setPeriod(s, p);
        QVERIFY(s.tampilkanData());
        const QString before = one(QStringLiteral("SELECT COUNT(*) FROM tpp_jf80 WHERE periode = '%1'").arg(p));
        const QString nip = freeNip(QStringLiteral("tpp_jf80"), p);
        // attempt shows that the handler reached its second save; it is checked after inModal
        // returns.
        int attempt = 0;
        // inModal runs the first function, which opens the dialog by clicking the button, and
        // hands the open dialog to the second.
        fixture::inModal<TfInputNIP>([&] { QTest::mouseClick(s.btnTambah, Qt::LeftButton); }, [&](TfInputNIP &d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Tambah JF dengan TPP 80% - 202502"));
            d.edNIP->setText(nip.left(17));
            // Seventeen digits fail the client's check, so simpan returns false and nothing is
            // sent.
            QVERIFY(!d.simpan());
            QCOMPARE(pf.lastText(), QStringLiteral("Masukkan NIP yang valid! \r\rKriteria :\r- NIP 18 Digit"));
            d.edNIP->setText(nip);
            attempt = 1;
            QVERIFY(d.simpan());
        });
        QCOMPARE(attempt, 1);
        QCOMPARE(pf.lastText(), QStringLiteral("Data berhasil ditambahkan!"));
        // After the add the list is read again, one row longer than before.
        QCOMPARE(s.lbJumlahData->text(), QStringLiteral("Jumlah Data : %1").arg(before.toInt() + 1));
        // The new row records the logged-in user's NIP as nip_admin.
        QCOMPARE(one(QStringLiteral("SELECT nip_admin FROM tpp_jf80 WHERE periode = '%1' AND nip = '%2'").arg(p, nip)),
                 login().nipLogin);

        // the same NIP again: refused by the server, the dialog stays open
        fixture::inModal<TfInputNIP>([&] { QTest::mouseClick(s.btnTambah, Qt::LeftButton); }, [&](TfInputNIP &d) {
            d.edNIP->setText(nip);
            // The duplicate is refused by the server, not the client, so the refusal carries the
            // kStandard prefix.
            QVERIFY(!d.simpan());
            QVERIFY(d.isVisible());
            QCOMPARE(pf.lastText(), kStandard + QStringLiteral("NIP ini sudah ada di daftar periode ini."));
        });

        // delete the added row
        for (int r = 0; r < s.sgData->dataRowCount(); ++r)
            if (s.sgData->cell(3, r) == nip)
                s.sgData->setCurrentIndex(s.sgData->model()->index(r, 3));
        // The question asked before deleting is answered Yes from the queue.
        pf.answers.enqueue(Answer::Yes);
        s.hapus();
        // The question is the message before last; the success notice is the last one.
        QVERIFY(pf.shown.at(pf.shown.size() - 2).text.startsWith(
            QStringLiteral("Hapus data Pejabat Fungsional dengan TPP 80% dibawah ini? \r\rPeriode : Februari 2025\rNama ASN : ")));
        QCOMPARE(pf.lastText(), QStringLiteral("Data berhasil dihapus!"));
        // The count is back to its value before the add.
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM tpp_jf80 WHERE periode = '%1'").arg(p)), before);

        // an empty list
        s.edTahun->setText(QStringLiteral("2029"));
        QVERIFY(s.tampilkanData());
        // Clears the recorded messages so that the last text can only come from hapus.
        pf.clear();
        s.hapus();
        // An empty list is reported without any question being asked.
        QCOMPARE(pf.lastText(), QStringLiteral("Tidak ada data yang bisa dihapus!"));
    }

    // The NIP dialog takes the month now in the boxes (the caption keeps the
    // list's period), and Esc reads the list again without sending anything.
    void nipDialogPeriodAndEsc()
    {
        ScriptedPlatform pf;
        TfmKorwil s;
        setPeriod(s, QStringLiteral("202505"));
        QVERIFY(s.tampilkanData());
        // The month box moves to June after May's list is shown, and the list is not read again.
        s.cbBulan->setCurrentIndex(5);   // June, not shown yet
        const QString nip = freeNip(QStringLiteral("tpp_korwil"), QStringLiteral("202506"));
        fixture::inModal<TfInputNIP>([&] { QTest::mouseClick(s.btnTambah, Qt::LeftButton); }, [&](TfInputNIP &d) {
            // The caption still names May, the period of the shown list.
            QCOMPARE(d.windowTitle(), QStringLiteral("Tambah Korwil - Mei 2025"));
            d.edNIP->setText(nip);
            QVERIFY(d.simpan());
        });
        // The row lands in June: the dialog sent the month in the box, not the caption's.
        QCOMPARE(one(QStringLiteral("SELECT periode FROM tpp_korwil WHERE nip = '%1' AND periode IN ('202505', '202506')").arg(nip)),
                 QStringLiteral("202506"));
        // Esc: nothing sent, the list (now June's) read again
        const QString other = freeNip(QStringLiteral("tpp_korwil"), QStringLiteral("202506"));
        // A row added directly in the database, so that the re-read after Esc shows up in the
        // count.
        db->sql(QStringLiteral("INSERT INTO tpp_korwil (periode, nip) VALUES ('202506', '%1')").arg(other));
        const QString june = one(QStringLiteral("SELECT COUNT(*) FROM tpp_korwil WHERE periode = '202506'"));
        pf.clear();
        fixture::inModal<TfInputNIP>([&] { QTest::mouseClick(s.btnTambah, Qt::LeftButton); },
                                     [&](TfInputNIP &d) { QTest::keyClick(&d, Qt::Key_Escape); });
        // No message at all: Esc neither sends anything nor shows anything.
        QVERIFY(pf.shown.isEmpty());
        // The grid now shows June's rows, including the one inserted directly.
        QCOMPARE(s.lbJumlahData->text(), QStringLiteral("Jumlah Data : ") + june);
        QVERIFY(!s.btnImport);   // the coordinators have no import
    }

    void exclusionDialog()
    {
        ScriptedPlatform pf;
        TfmPengecualian s;
        const QString p = busiest(QStringLiteral("tpp_pengecualian_periodik"));
        setPeriod(s, p);
        QVERIFY(s.tampilkanData());
        // A NIP already excluded in this period.
        const QString excluded = one(QStringLiteral("SELECT nip FROM tpp_pengecualian_periodik WHERE periode = '%1' LIMIT 1").arg(p));
        TfmPengecualian_Edit d(&s);
        d.edNIP->setText(excluded);
        d.edAlasan->setText(QStringLiteral("cuti"));
        // A reason of cuti is refused with the prompt asking for a reason.
        QVERIFY(!d.simpan());
        QCOMPARE(pf.lastText(), QStringLiteral("Isikan dulu alasannya!"));
        d.edAlasan->setText(QStringLiteral("Tugas belajar"));
        // With an accepted reason, the NIP already excluded is refused next.
        QVERIFY(!d.simpan());
        QCOMPARE(pf.lastText(), QStringLiteral("Data sudah ada di database!"));
        const QString nip = freeNip(QStringLiteral("tpp_pengecualian_periodik"), p);
        d.edNIP->setText(nip);
        // A free NIP with the same reason is stored.
        QVERIFY(d.simpan());
        QCOMPARE(pf.lastText(), QStringLiteral("Data berhasil ditambahkan!"));
        QCOMPARE(one(QStringLiteral("SELECT alasan FROM tpp_pengecualian_periodik WHERE periode = '%1' AND nip = '%2'").arg(p, nip)),
                 QStringLiteral("Tugas belajar"));
    }

    void performanceScreen()
    {
        ScriptedPlatform pf;
        TfmKinerja k;
        const QString p = busiest(QStringLiteral("tpp_kinerja_nilai"));
        // All three tabs are set to the busiest period of the score table.
        for (int i = 0; i < 3; ++i) {
            k.tab(i)->cbBulan->setCurrentIndex(p.right(2).toInt() - 1);
            k.tab(i)->edTahun->setText(p.left(4));
        }
        // This tab's month goes back to January while its year stays that of p.
        k.tabAtasan->cbBulan->setCurrentIndex(0);
        // Opening takes the first tab's period and reads its list.
        k.openFromRibbon();
        QCOMPARE(k.periode, p);
        QCOMPARE(k.tabNilai->lbJumlahData->text(),
                 QStringLiteral("Jumlah Data : ") + one(QStringLiteral("SELECT COUNT(*) FROM tpp_kinerja_nilai WHERE periode = '%1'").arg(p)));
        // The score tab offers import, the exclusions tab does not.
        QVERIFY(k.tabNilai->btnImport);
        QVERIFY(!k.tabPengecualian->btnImport);
        // the third tab brought to the front reads its own period; back to the first resets it
        k.pgc1->setCurrentIndex(2);
        // Bringing the third tab to the front makes its own period current: January of p's year.
        QCOMPARE(k.periode, p.left(4) + QStringLiteral("01"));
        k.pgc1->setCurrentIndex(0);
        QCOMPARE(k.periode, p);

        // the score dialog: an unscored employee gets "Baik" (4); a scored one is refused
        const QString scored = one(QStringLiteral("SELECT nip FROM tpp_kinerja_nilai WHERE periode = '%1' LIMIT 1").arg(p));
        const QString free = freeNip(QStringLiteral("tpp_kinerja_nilai"), p);
        TfmKinerja_Tambah_Nilai d(&k);
        d.edNIP->setText(scored);
        QVERIFY(!d.simpan());
        // The kinds are compared as integers.
        QCOMPARE(int(pf.lastKind()), int(MsgKind::Error));
        QCOMPARE(pf.lastText(), QStringLiteral("Data sudah terinput di sistem TPP !"));
        d.edNIP->setText(free);
        QVERIFY(d.simpan());
        QCOMPARE(pf.lastText(), QStringLiteral("Data berhasil di simpan !"));
        // The dialog's default score is stored as 4.
        QCOMPARE(one(QStringLiteral("SELECT nilai FROM tpp_kinerja_nilai WHERE periode = '%1' AND nip = '%2'").arg(p, free)),
                 QStringLiteral("4"));

        // a tab with a year beyond the bounds in its year box
        k.tabPengecualian->edTahun->setText(QString::number(QDate::currentDate().year() + 5));
        // Bringing the exclusions tab to the front reads its period, and the year out of bounds is
        // refused with the year warning.
        k.pgc1->setCurrentIndex(1);
        QCOMPARE(pf.lastText(), QStringLiteral("Inputkan tahun yang valid!"));
    }

    // The TER screen: the personnel system's view exported, imported back
    // unchanged, and the second round trip changes nothing.
    void terExportImportRoundTrip()
    {
        ScriptedPlatform pf;
        TfmTER s;
        const QString p = QStringLiteral("202503");
        setPeriod(s, p);
        QVERIFY(s.tampilkanData());
        // cancelled save dialog: nothing written
        pf.files.enqueue(QString());
        s.exportSimpeg();
        QVERIFY(pf.shown.isEmpty());
        // The proposed file name begins with the export title and the period; the rest of it is
        // not checked.
        QVERIFY(pf.fileDialogs.last().fileName.startsWith(
            QStringLiteral("Export data pendukung PPh TER (DARI SIMPEG) - Periode 202503 - ")));

        // Exports to the file, then imports that same file through the import dialog; the name is
        // queued twice because each step asks for a file.
        auto roundTrip = [&](const QString &file) {
            pf.files.enqueue(file);
            s.exportSimpeg();
            QCOMPARE(pf.lastText(), QStringLiteral("Data berhasil di Export!"));
            pf.files.enqueue(file);
            fixture::inModal<TfImportData>([&] { s.importData(); }, [&](TfImportData &d) {
                QCOMPARE(d.windowTitle(), QStringLiteral("Import data pendukung PPh TER"));
                QVERIFY(d.importData());
            });
            QCOMPARE(pf.lastText(), QStringLiteral("Insert data sukses!"));
        };
        // Every NIP of the period with its akhir_periode, in NIP order, as one string compared
        // whole.
        auto stored = [&] {
            return one(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(nip, ':', akhir_periode) ORDER BY nip) FROM tpp_ter "
                                      "WHERE periode = '%1'").arg(p));
        };
        const QString demoRows = stored();
        const QString file = dir.filePath(QStringLiteral("ter1.xlsx"));
        roundTrip(file);
        const sheet::SheetData d = sheet::readFirstSheet(file);
        QCOMPARE(d.text(0, 0), QStringLiteral("nip"));
        // NIP cells are text: a spreadsheet number cannot hold all 18 digits exactly.
        QCOMPARE(int(d.kind(1, 0)), int(sheet::CellKind::Text));
        // One sheet row per grid row, the header row excluded.
        QCOMPARE(s.lbJumlahData->text(), QStringLiteral("Jumlah Data : %1").arg(d.rowCount() - 1));
        const QString afterFirst = stored();
        QCOMPARE(afterFirst, demoRows);   // the demo's TER rows are the personnel data's view
        roundTrip(dir.filePath(QStringLiteral("ter2.xlsx")));
        // A second round trip leaves the stored rows as the first left them.
        QCOMPARE(stored(), afterFirst);
    }

    void ptkpScreen()
    {
        ScriptedPlatform pf;
        TfmPTKP s;
        // The year box starts at the current year.
        QCOMPARE(s.edTahun->text(), QString::number(QDate::currentDate().year()));
        s.edTahun->setText(QStringLiteral("2025"));
        QVERIFY(s.tampilkanData());
        QCOMPARE(s.lbJumlahData->text(),
                 QStringLiteral("Jumlah Data : ") + one(QStringLiteral("SELECT COUNT(*) FROM tpp_ptkp WHERE tahun = '2025'")));
        QCOMPARE(s.sgData->gridModel()->headers(),
                 (QStringList{QString(), "No.", "Tahun", "NIP", "Nama Lengkap", "K", "T", "NIP Admin", "Created At"}));
        s.edTahun->setText(QString::number(QDate::currentDate().year() + 5));
        // A year five past the current one is refused here too.
        QVERIFY(!s.tampilkanData());
        QCOMPARE(pf.lastText(), QStringLiteral("Inputkan tahun yang valid!"));
    }

    void grossExport()
    {
        ScriptedPlatform pf;
        TfExportTPPBruto d;
        // A bad year is refused before any save dialog opens, so none is recorded.
        d.edTahun->setText(QString::number(QDate::currentDate().year() + 5));
        d.exportJenis(QStringLiteral("PNS"));
        QCOMPARE(pf.lastText(), QStringLiteral("Inputkan tahun yang valid!"));
        QVERIFY(pf.fileDialogs.isEmpty());

        d.edTahun->setText(QStringLiteral("2025"));
        // Index 12 is the thirteenth entry; the proposed file name shows period 202513.
        d.cbBulan->setCurrentIndex(12);   // TPP-13
        pf.files.enqueue(QString());
        // Shown so that it can be seen to close when the save dialog is cancelled.
        d.show();
        d.exportJenis(QStringLiteral("PNS"));
        QVERIFY(pf.fileDialogs.last().fileName.startsWith(QStringLiteral("Export TPP Bruto PNS - Periode 202513 - ")));
        QVERIFY(!d.isVisible());   // a cancelled save dialog closes the export dialog

        // a month without processed submissions: no file, said so, the dialog stays
        TfExportTPPBruto none;
        none.show();
        none.cbBulan->setCurrentIndex(0);
        none.edTahun->setText(QStringLiteral("2024"));
        const QString nothing = dir.filePath(QStringLiteral("kosong.xlsx"));
        pf.files.enqueue(nothing);
        none.exportJenis(QStringLiteral("PPPK"));
        QCOMPARE(pf.lastKind(), MsgKind::Warning);
        QCOMPARE(pf.lastText(), QStringLiteral("Tidak ada data TPP Bruto PPPK periode Januari 2024 yang bisa di Export!\r\r"
                                               "Data TPP Bruto tersedia setelah pengajuan TPP periode tersebut diproses."));
        // No file is created when there is nothing to export.
        QVERIFY(!QFile::exists(nothing));
        QVERIFY(none.isVisible());
        pf.files.enqueue(nothing);
        // The tax-not-withheld button also refuses an empty month and writes no file.
        none.btnExportKurangPotong->click();
        QCOMPARE(pf.lastText(), QStringLiteral("Tidak ada ASN dengan PPh 21 kurang potong pada periode Januari 2024 yang bisa di Export!"));
        QVERIFY(!QFile::exists(nothing));

        // a processed month of the demo
        db->sql(QStringLiteral("CALL tpp_demo_proses('%1')").arg(db->nipOfLevel(QStringLiteral("administrator"))));
        // Any one period that has PNS results.
        const QString p = one(QStringLiteral("SELECT periode FROM tpp_hasil_reguler WHERE jenis_asn = 'PNS' GROUP BY periode LIMIT 1"));
        QVERIFY(!p.isEmpty());
        TfExportTPPBruto e;
        e.cbBulan->setCurrentIndex(p.right(2).toInt() - 1);
        e.edTahun->setText(p.left(4));
        const QString file = dir.filePath(QStringLiteral("bruto.xlsx"));
        pf.files.enqueue(file);
        e.exportJenis(QStringLiteral("PNS"));
        QCOMPARE(pf.lastText(), QStringLiteral("Data berhasil di Export!"));
        const sheet::SheetData x = sheet::readFirstSheet(file);
        // One data row per PNS result of the period.
        QCOMPARE(x.rowCount() - 1, one(QStringLiteral("SELECT COUNT(*) FROM tpp_hasil_reguler WHERE periode = '%1' AND jenis_asn = 'PNS'").arg(p)).toInt());
        // The NIP is in the third column, stored as text.
        QCOMPARE(x.text(0, 2), QStringLiteral("nip"));
        QCOMPARE(int(x.kind(1, 2)), int(sheet::CellKind::Text));
        // Finds the tpp_bruto column by its header; bruto stays -1 if it is missing, and the check
        // that it is above 0 also proves it is not the first column.
        int bruto = -1;
        for (int c = 0; c < x.columnCount(); ++c)
            if (x.text(0, c) == QLatin1String("tpp_bruto"))
                bruto = c;
        QVERIFY(bruto > 0);
        // The gross amount is written as a number, unlike the NIP.
        QCOMPARE(int(x.kind(1, bruto)), int(sheet::CellKind::Number));

        // the finance office's list of the tax not withheld, from the same
        // dialog (one employee of the month with tax not withheld in full)
        db->sql(QStringLiteral("UPDATE tpp_hasil_reguler SET pph21_kurang_potong = 12500 WHERE periode = '%1'"
                               " ORDER BY nip LIMIT 1").arg(p));
        const QString kp = dir.filePath(QStringLiteral("kurang_potong.xlsx"));
        pf.files.enqueue(kp);
        e.btnExportKurangPotong->click();
        QCOMPARE(pf.lastText(), QStringLiteral("Data berhasil di Export!"));
        // The file name of this export carries the period.
        QVERIFY(pf.fileDialogs.last().fileName.startsWith(QStringLiteral("Export Kurang Potong PPh 21 - Periode ") + p));
        const sheet::SheetData k = sheet::readFirstSheet(kp);
        // Only employees with a positive amount appear, one row each.
        QCOMPARE(k.rowCount() - 1, one(QStringLiteral("SELECT COUNT(*) FROM tpp_hasil_reguler WHERE periode = '%1'"
                                                      " AND pph21_kurang_potong > 0").arg(p)).toInt());
        // This sheet has its own layout: the NIP in the fourth column and the amount in the
        // thirteenth.
        QCOMPARE(k.text(0, 3), QStringLiteral("nip"));
        QCOMPARE(k.text(0, 12), QStringLiteral("pph21_kurang_potong"));
    }

    void rightsOfOtherLevels()
    {
        ScriptedPlatform pf;
        loginAs(QStringLiteral("admin_gaji"));
        TfmFungsional80 s;
        // The 80 % list refuses this level, and the server's access refusal is shown with the
        // kStandard prefix.
        QVERIFY(!s.tampilkanData());
        QVERIFY2(pf.lastText().startsWith(kStandard + QStringLiteral("Akses ditolak")), qPrintable(pf.lastText()));
        TfmTER t;
        // The same level can read the TER list.
        QVERIFY(t.tampilkanData());
    }
};

QTEST_MAIN(TestMonthlyScreens)
#include "test_monthly_screens.moc"
