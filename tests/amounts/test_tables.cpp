// The structural, functional and executor amount screens on a small city:
// both tabs and their filters, the "jobs without an amount" tab after an
// add, delete, the period last displayed, the exports' layouts and the
// whole-period import with its job-kind and ASN-kind filters.
#include "amounts/AmountEditor.h"
#include "amounts/AmountTableScreen.h"
#include "amounts/amounts_fixture.h"
#include "common/DataGrid.h"
#include "common/ImportDialog.h"
#include "common/Period.h"
#include "spreadsheet/SheetReader.h"
#include "support/ScriptedPlatform.h"
#include "support/Workbooks.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace fixture;

namespace {
// Reads one column over the data rows only, not the grid's empty placeholder row.
QStringList column(const DataGrid *g, int c)
{
    QStringList out;
    for (int r = 0; r < g->dataRowCount(); ++r)
        out << g->cell(c, r);
    return out;
}
} // namespace

class TestTables : public QObject, public AmountsCity {
    Q_OBJECT
    QTemporaryDir dir;

    // month is 1-based and the combo is 0-based, so the default 3 selects March.
    std::unique_ptr<AmountTableScreen> screen(AmountTableSpec spec, int month = 3)
    {
        auto s = std::make_unique<AmountTableScreen>(std::move(spec));
        s->cbBulan->setCurrentIndex(month - 1);
        return s;
    }
    // Runs the screen's import of a file, pressing "Import Data" in the dialog.
    void importFile(AmountTableScreen &s, const QString &file)
    {
        // A Yes for the question and a file for the dialog are queued before the click.
        // pressImport then presses "Import Data".
        pf->answers.enqueue(Answer::Yes);
        pf->files.enqueue(file);
        QVERIFY(pressImport([&] { s.btnImport->click(); }));
    }
    QString jobRows()
    {
        // Only March rows, ordered on all four key parts, so rows of other periods never show up
        // in these comparisons.
        return db->sql(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(' ', jenis_jabatan_id, jenis_asn, unit_id, jabatan_kode,"
                                      " tpp_total) ORDER BY jenis_jabatan_id, jenis_asn, unit_id, jabatan_kode SEPARATOR '; ')"
                                      " FROM tpp_besaran_jfjp WHERE periode = '202503'"))
            .value(0, 0);
    }

private slots:
    void initTestCase() { start(QStringLiteral("amt_tables")); }
    void init() { reset(); }

    void structuralTabsAndFilters()
    {
        // The nine values follow the grid's amount columns from Basic TPP. Total 1600000 + 800000
        // + 400000 + 0 + 160000 = 2960000, with basic 3200000 left out.
        addStructural(*db, 11, {3200000, 1600000, 800000, 400000, 0, 160000, 0, 0, 0});
        addStructural(*db, 21, {3650000, 1800000, 900000, 450000, 0, 0, 0, 0, 0}, QStringLiteral("202504"));
        auto s = screen(structuralAmounts());
        // Tab 1 is chosen before loading, and loading switches back to tab 0.
        s->tabs->setCurrentIndex(1);
        QVERIFY(s->tampilkanData());
        QCOMPARE(s->tabs->currentIndex(), 0);
        QCOMPARE(s->tabs->objectName(), QStringLiteral("pgBesaranStruktural"));
        // Only unit 11 counts: unit 21's amount is in April.
        QCOMPARE(s->lbJumlahDataSTTerisi->text(), QStringLiteral("Jumlah Data : 1"));
        QCOMPARE(s->sgData->gridModel()->headers(),
                 (QStringList{"", "No.", "Periode", "Nama PD", "Nama Jabatan", "Eselon", "Kelas Jab", "Keterangan", "Basic TPP",
                              "TPP BK", "TPP PK", "TPP KK", "TPP KP", "TPP BK T", "TPP PK T", "TPP KK T", "TPP KP T", "TPP Total",
                              "NIP Admin", "Created At"}));
        // Column 0 is hidden with width 0. The delete test reads the row id from it.
        QCOMPARE(s->sgData->columnWidth(0), 0);
        QStringList row = s->sgData->gridModel()->row(0);
        QCOMPARE(row.mid(1, 5), (QStringList{"1", "03-2025", "Dinas Alpha", "Kepala Bidang Satu", "III.b"}));
        // amounts with the thousands separator
        QCOMPARE(row.mid(8, 11), (QStringList{"3.200.000", "1.600.000", "800.000", "400.000", "0", "160.000", "0", "0", "0",
                                              "2.960.000", kAdmin}));
        // the second tab: head posts without an amount of the period
        QCOMPARE(s->lbJumlahDataSTKosong->text(), QStringLiteral("Jumlah data belum terinput : 1"));
        QCOMPARE(s->sgDataKosong->gridModel()->headers(),
                 (QStringList{"", "No.", "Periode", "Nama PD", "Nama Jabatan", "Nama Unit Atasan", "Eselon", "Kelas Jab",
                              "Keterangan", "TPP Total"}));
        // The hidden column 0 holds the unit id "21".
        QCOMPARE(s->sgDataKosong->gridModel()->row(0).mid(0, 5),
                 (QStringList{"21", "1", "03-2025", "Dinas Beta", "Kepala Bidang Dua"}));
        // the filters narrow both structural lists
        s->edNamaUnit->setText(QStringLiteral("Beta"));
        QVERIFY(s->tampilkanData());
        QCOMPARE(s->lbJumlahDataSTTerisi->text(), QStringLiteral("Jumlah Data : 0"));
        QCOMPARE(s->sgData->gridRowCount(), 1);
        QCOMPARE(s->sgData->columnWidth(0), 0);
        QCOMPARE(s->lbJumlahDataSTKosong->text(), QStringLiteral("Jumlah data belum terinput : 1"));
        // With "Satu" as well as "Beta" no head post matches, so the second tab also reaches 0.
        s->edNamaJabatan->setText(QStringLiteral("Satu"));
        QVERIFY(s->tampilkanData());
        QCOMPARE(s->lbJumlahDataSTKosong->text(), QStringLiteral("Jumlah data belum terinput : 0"));
        // "x" empties its box and puts the focus into it, without loading
        s->show();
        s->btnClearJabatan->click();
        QVERIFY(s->edNamaJabatan->text().isEmpty());
        QCOMPARE(s->focusWidget(), s->edNamaJabatan);
        // The count stays 0, which shows the clear button did not reload the list.
        QCOMPARE(s->lbJumlahDataSTKosong->text(), QStringLiteral("Jumlah data belum terinput : 0"));
        // "Tambah" of the second tab fills the unit from the server
        s->btnClearKeyword->click();
        QVERIFY(s->tampilkanData());
        // Selecting any cell of the row is enough, here column 4. The dialog takes the unit from
        // hidden column 0.
        s->sgDataKosong->setCurrentIndex(s->sgDataKosong->model()->index(0, 4));
        QVERIFY(inModal<TfmBesaranTPP_Edit>([&] { s->btnTambahBesaranKosong->click(); }, [&](TfmBesaranTPP_Edit &d) {
            QCOMPARE(d.kode_unit, QStringLiteral("21"));
            QCOMPARE(d.edNamaUnit->text(), QStringLiteral("Bidang Dua - Dinas Beta"));
            QCOMPARE(d.edNamaJabatan->text(), QStringLiteral("Kepala Bidang Dua"));
            // The total starts at "0" before any amount is typed.
            QCOMPARE(d.edTotal->text(), QStringLiteral("0"));
        }));
    }

    void yearOutOfBounds_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<bool>("accepted");
        // from 2024 to four years after the current one
        const int last = period::currentYear() + 4;
        // 2023 sits one year before the first accepted year, and last + 1 one year after the last.
        QTest::newRow("2023") << "2023" << false;
        QTest::newRow("2024") << "2024" << true;
        QTest::newRow("last") << QString::number(last) << true;
        QTest::newRow("after last") << QString::number(last + 1) << false;
        QTest::newRow("empty") << "" << false;
    }
    void yearOutOfBounds()
    {
        QFETCH(QString, year);
        QFETCH(bool, accepted);
        // One row so the first load succeeds and sets the period.
        addStructural(*db, 11, {1, 1, 0, 0, 0, 0, 0, 0, 0});
        auto s = screen(executorPnsAmounts());
        QVERIFY(s->tampilkanData());
        s->show();
        s->edTahun->setText(year);
        QCOMPARE(s->tampilkanData(), accepted);
        if (!accepted) {
            QCOMPARE(pf->lastText(), QStringLiteral("Inputkan tahun yang valid!"));
            QCOMPARE(s->focusWidget(), s->edTahun);
            // A refused year keeps the period of the last successful load.
            QCOMPARE(s->periode, kPeriode);
        }
    }

    // The second tab of the job tables lists the posts of the period that
    // need an amount of the screen's ASN kind (held, or vacant in the
    // formation), whatever the filters hold; an add from it moves the post
    // to the first tab.
    void jobsWithoutAmountAfterAdd()
    {
        // "tidak ada" matches no unit. The first tab is empty, but the second still lists all
        // three posts.
        auto s = screen(functionalPnsAmounts());
        s->edNamaUnit->setText(QStringLiteral("tidak ada"));
        QVERIFY(s->tampilkanData());
        QCOMPARE(s->lbJumlahDataSTTerisi->text(), QStringLiteral("Jumlah Data : 0"));
        QCOMPARE(s->lbJumlahDataSTKosong->text(), QStringLiteral("Jumlah data belum terinput : 3"));
        QCOMPARE(s->sgDataKosong->gridModel()->headers(),
                 (QStringList{"", "Kd. unit", "Kd. Jab", "No.", "Periode", "Nama Unit Induk", "Nama Unit", "Nama Jabatan",
                              "Kelas Jab", "Basic TPP", "TPP BK", "TPP PK", "TPP KK", "TPP KP", "TPP Total"}));
        // The first three columns, unit, job id and a blank column, are hidden. The first four
        // stay fixed when scrolling.
        for (int c = 0; c < 3; ++c)
            QCOMPARE(s->sgDataKosong->columnWidth(c), 0);
        QCOMPARE(s->sgDataKosong->gridModel()->fixedColumns(), 4);
        // the excepted class (K1) is not listed; the vacant post of unit 21 is
        QCOMPARE(column(s->sgDataKosong, 7), (QStringList{"Perawat Ahli Pertama", "Dokter Ahli Muda", "Dokter Ahli Muda"}));
        QCOMPARE(column(s->sgDataKosong, 1), (QStringList{"11", "12", "21"}));
        // row(1) from column 3 on: number, period, parent unit, unit, job, class 9, then six zero
        // amounts.
        QCOMPARE(s->sgDataKosong->gridModel()->row(1).mid(3), (QStringList{"2", "03-2025", "Dinas Alpha", "Puskesmas Melati",
                                                                           "Dokter Ahli Muda", "9", "0", "0", "0", "0", "0", "0"}));
        // Row 1 is unit 12, job F2.
        s->sgDataKosong->setCurrentIndex(s->sgDataKosong->model()->index(1, 5));
        QVERIFY(inModal<TfmBesaranTPP_Edit>([&] { s->btnTambahBesaranKosong->click(); }, [&](TfmBesaranTPP_Edit &d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Tambah data besaran TPP Fungsional PNS - Periode Maret 2025"));
            QCOMPARE(d.kode_unit, QStringLiteral("12"));
            QCOMPARE(d.kode_jabatan, QStringLiteral("F2"));
            QCOMPARE(d.edNamaUnit->text(), QStringLiteral("Puskesmas Melati - Dinas Alpha"));
            QCOMPARE(d.edNamaJabatan->text(), QStringLiteral("Dokter Ahli Muda"));
            // The job dialog opened from this tab hides the job picker and edKP1 and shows lb9.
            QVERIFY(!d.btnPilihJabatan->isVisible());
            QVERIFY(!d.edKP1->isVisible());
            QVERIFY(d.lb9->isVisible());
            d.edBasic->setText(QStringLiteral("4850000"));
            d.edPK->setText(QStringLiteral("2000000"));
            d.btnSimpan->click();
        }));
        // After the add, unit 12 leaves the second tab and, once the filter is cleared, its job
        // appears in the first.
        QCOMPARE(pf->lastText(), QStringLiteral("Data berhasil ditambahkan!"));
        QCOMPARE(s->lbJumlahDataSTKosong->text(), QStringLiteral("Jumlah data belum terinput : 2"));
        QCOMPARE(column(s->sgDataKosong, 1), (QStringList{"11", "21"}));
        s->edNamaUnit->clear();
        QVERIFY(s->tampilkanData());
        QCOMPARE(column(s->sgData, 3), QStringList{"Dokter Ahli Muda"});
        // The job tables show 16 columns in the first tab.
        QCOMPARE(s->sgData->gridModel()->headers().size(), 16);
        // PPPK executors: only the post a PPPK holds
        auto p = screen(executorPppkAmounts());
        QVERIFY(p->tampilkanData());
        QCOMPARE(column(p->sgDataKosong, 7), QStringList{"Pengadministrasi Umum"});
        QCOMPARE(column(p->sgDataKosong, 1), QStringList{"21"});
    }

    void deleteFlow()
    {
        auto s = screen(structuralAmounts());
        QVERIFY(s->tampilkanData());
        // With nothing listed the click gives a message and no confirmation.
        s->btnHapus->click();
        QCOMPARE(pf->lastText(), QStringLiteral("Tidak ada data yang bisa dihapus!"));
        // Unit 21 is added first, but the selected row 1 holds its id, so the list is not ordered
        // by insertion.
        const QString id = addStructural(*db, 21, {1, 1, 0, 0, 0, 0, 0, 0, 0});
        addStructural(*db, 11, {1, 1, 0, 0, 0, 0, 0, 0, 0});
        QVERIFY(s->tampilkanData());
        s->sgData->setCurrentIndex(s->sgData->model()->index(1, 3));
        QCOMPARE(s->sgData->currentCell(0), id);
        pf->clear();
        // No leaves both rows in place.
        pf->answers.enqueue(Answer::No);
        s->btnHapus->click();
        // the job (column 4) before the unit (column 3)
        QCOMPARE(pf->lastText(), QStringLiteral("Hapus data besaran struktural dibawah ini? \r\rPeriode : Maret 2025\r"
                                                "Nama Jabatan : Kepala Bidang Dua - Dinas Beta"));
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM tpp_besaran_struktural")), QStringLiteral("2"));
        // deleted meanwhile: answered without a delete
        db->sql(QStringLiteral("DELETE FROM tpp_besaran_struktural WHERE id = %1").arg(id));
        s->btnHapus->click();
        QCOMPARE(pf->lastText(), QStringLiteral("Data sudah tidak tersedia!"));
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM log_aktivitas WHERE aksi = 'besaran_struktural_hapus'")),
                 QStringLiteral("0"));
        // After the reload, only unit 11 is left and it is deleted.
        QVERIFY(s->tampilkanData());
        s->btnHapus->click();
        QCOMPARE(pf->lastText(), QStringLiteral("Data berhasil dihapus!"));
        QCOMPARE(s->lbJumlahDataSTTerisi->text(), QStringLiteral("Jumlah Data : 0"));
        // The log names the key and keeps the old total in nilai_lama, here 1.
        QCOMPARE(one(QStringLiteral("SELECT CONCAT(objek, ': ', JSON_VALUE(nilai_lama, '$.tpp_total')) FROM log_aktivitas"
                                    " WHERE aksi = 'besaran_struktural_hapus'")),
                 QStringLiteral("periode 202503, unit 11: 1"));
        // the job tables name the job only
        addJob(*db, QStringLiteral("fungsional"), QStringLiteral("pppk"), 12, QStringLiteral("F2"), {1, 1, 0, 0, 0, 0, 0, 0, 0});
        auto f = screen(functionalPppkAmounts());
        QVERIFY(f->tampilkanData());
        pf->answers.enqueue(Answer::No);
        f->btnHapus->click();
        // Job tables name only the job in the confirmation. The structural one names job and unit.
        QCOMPARE(pf->lastText(), QStringLiteral("Hapus data besaran fungsional PPPK dibawah ini? \r\rPeriode : Maret 2025\r"
                                                "Nama Jabatan : Dokter Ahli Muda"));
    }

    // Add and export act on the period last displayed; the export is the
    // whole period of the table whatever the filters hold, in the layout the
    // import reads back.
    void exportsOfThePeriodShown()
    {
        addStructural(*db, 11, {3200000, 1600000, 800000, 400000, 0, 160000, 0, 0, 0});
        addStructural(*db, 21, {3650000, 1800000, 900000, 450000, 0, 0, 0, 0, 0});
        auto s = screen(structuralAmounts());
        s->edNamaUnit->setText(QStringLiteral("Beta"));
        // The filter shows one row, but the export below still writes both units.
        QVERIFY(s->tampilkanData());
        QCOMPARE(s->sgData->dataRowCount(), 1);
        // Index 5 is June and is not loaded. The add and the export both stay in March, the period
        // last displayed.
        s->cbBulan->setCurrentIndex(5);
        QVERIFY(inModal<TfmBesaranTPP_Edit>([&] { s->btnTambah->click(); }, [&](TfmBesaranTPP_Edit &d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Tambah data besaran TPP Struktural - Periode Maret 2025"));
        }));
        // An empty file name stands for a cancelled dialog, and then no message follows.
        pf->files.enqueue(QString());   // cancelled: nothing happens
        s->btnExport->click();
        QVERIFY(pf->fileDialogs.last().fileName.startsWith(QStringLiteral("Export Besaran Struktural - Periode 202503 - ")));
        QCOMPARE(pf->fileDialogs.last().defaultSuffix, QStringLiteral("xlsx"));
        QVERIFY(pf->shown.isEmpty());
        const QString file = dir.filePath(QStringLiteral("struktural.xlsx"));
        pf->files.enqueue(file);
        s->btnExport->click();
        QCOMPARE(pf->lastText(), QStringLiteral("Data berhasil di Export!"));
        sheet::SheetData x = sheet::readFirstSheet(file);
        // A header and both units, whatever the filter holds.
        QCOMPARE(x.rowCount(), 3);
        QStringList head, first;
        for (int c = 0; c < x.usedColumnCount(); ++c) {
            head << x.text(0, c);
            first << x.text(1, c);
        }
        QCOMPARE(head, (QStringList{"Kd Unit", "Nama Unit", "Nama Jabatan", "Kelas Jab.", "Keterangan", "Basic TPP", "TPP BK",
                                    "TPP PK", "TPP KK", "TPP KP", "TPP BK Tambahan", "TPP PK Tambahan", "TPP KK Tambahan",
                                    "TPP KP Tambahan", "TPP Total"}));
        // The file holds plain numbers without separators. The total 2960000 is the same sum as in
        // the grid.
        QCOMPARE(first, (QStringList{"11", "Bidang Satu", "Kepala Bidang Satu", "11", "", "3200000", "1600000", "800000", "400000",
                                     "0", "160000", "0", "0", "0", "2960000"}));

        // the executor PPPK screen: both exports in the 18-column layout
        addJob(*db, QStringLiteral("pelaksana"), QStringLiteral("pppk"), 11, QStringLiteral("P2"), {1, 2, 3, 0, 0, 0, 0, 0, 0});
        auto p = screen(executorPppkAmounts());
        QVERIFY(p->tampilkanData());
        // This screen has the second export button.
        QVERIFY(p->btnExportKosong);
        const QString full = dir.filePath(QStringLiteral("pppk.xlsx"));
        const QString empty = dir.filePath(QStringLiteral("pppk-kosong.xlsx"));
        pf->files.enqueue(full);
        p->btnExport->click();
        pf->files.enqueue(empty);
        p->btnExportKosong->click();
        QVERIFY(pf->fileDialogs.last().fileName.startsWith(
            QStringLiteral("Export Besaran Pelaksana PPPK (nominal kosong) - Periode 202503 - ")));
        const QStringList jobHead = {"Kd Unit", "Jenis Jabatan", "Jenis ASN", "Kd Jabatan", "Nama Unit Induk",
                                     "Nama Jabatan Atasan", "Nama Jabatan", "Kelas Jabatan", "Basic TPP", "TPP BK", "TPP PK",
                                     "TPP KK", "TPP KP", "TPP BK Tambahan", "TPP PK Tambahan", "TPP KK Tambahan",
                                     "TPP KP Tambahan", "TPP Total"};
        // Each file has a header and one row. The "nominal kosong" export lists the post with no
        // amount, unit 21's P1, with zeros.
        for (const auto &[path, row] : {std::pair{full, QStringList{"11", "pelaksana", "pppk", "P2", "Dinas Alpha",
                                                                     "Kepala Bidang Satu", "Pengelola Keuangan", "7", "1", "2",
                                                                     "3", "0", "0", "0", "0", "0", "0", "5"}},
                                        std::pair{empty, QStringList{"21", "pelaksana", "pppk", "P1", "Dinas Beta",
                                                                      "Kepala Bidang Dua", "Pengadministrasi Umum", "5", "0", "0",
                                                                      "0", "0", "0", "0", "0", "0", "0", "0"}}}) {
            sheet::SheetData y = sheet::readFirstSheet(path);
            QCOMPARE(y.rowCount(), 2);
            QStringList h, r;
            for (int c = 0; c < y.usedColumnCount(); ++c) {
                h << y.text(0, c);
                r << y.text(1, c);
            }
            QCOMPARE(h, jobHead);
            QCOMPARE(r, row);
        }
    }

    // The import replaces the period's rows of the screen's job kind and ASN
    // kind, and only them; a refused file changes nothing.
    // A refused file names its first fault in the order of the rules (unit,
    // job kind, ASN kind, job, a key given twice, amounts), whatever row it is
    // in, and changes nothing.
    void importRefusalNamesTheFirstFault_data()
    {
        // Each row: unit, ASN kind, job, total. The job kind is always "fungsional".
        QTest::addColumn<QList<QStringList>>("rows");   // unit, ASN kind, job, total
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown unit") << QList<QStringList>{{"21", "pns", "F2", "70"}, {"99", "pns", "F2", "70"}}
                                      << QStringLiteral("Baris 3, kolom Kd Unit: kode unit \"99\" tidak dikenal.");
        QTest::newRow("unknown job") << QList<QStringList>{{"21", "pns", "F2", "70"}, {"21", "pns", "X9", "70"}}
                                     << QStringLiteral("Baris 3, kolom Kd Jabatan: kode jabatan \"X9\" tidak dikenal.");
        // Row 2 has the wrong ASN kind for a PNS screen, but row 3's unknown unit is named. Units
        // are checked over all rows before kinds.
        QTest::newRow("unit before kind") << QList<QStringList>{{"21", "pppk", "F2", "70"}, {"99", "pns", "F1", "70"}}
                                          << QStringLiteral("Baris 3, kolom Kd Unit: kode unit \"99\" tidak dikenal.");
        QTest::newRow("job given twice") << QList<QStringList>{{"21", "pns", "F2", "70"}, {"21", "pns", "F2", "80"}}
                                         << QStringLiteral("Baris 3, kolom Kd Jabatan: sudah ada di baris 2.");
        // Row 2's total 71 is wrong, but the repeated F2 at row 4 is named first.
        QTest::newRow("twice before a wrong total")
            << QList<QStringList>{{"21", "pns", "F1", "71"}, {"21", "pns", "F2", "70"}, {"21", "pns", "F2", "70"}}
            << QStringLiteral("Baris 4, kolom Kd Jabatan: sudah ada di baris 3.");
        // BK 70 makes the sum 70, so a total of 71 is refused.
        QTest::newRow("wrong total") << QList<QStringList>{{"21", "pns", "F1", "70"}, {"21", "pns", "F2", "71"}}
                                     << QStringLiteral("Baris 3, kolom TPP Total: 71 tidak sama dengan jumlah");
    }
    void importRefusalNamesTheFirstFault()
    {
        QFETCH(QList<QStringList>, rows);
        QFETCH(QString, message);
        // An existing row whose survival shows that a refused file changes nothing.
        addJob(*db, QStringLiteral("fungsional"), QStringLiteral("pns"), 11, QStringLiteral("F1"), {1, 10, 0, 0, 0, 0, 0, 0, 0});
        const QString before = jobRows();
        QList<QVariantList> sheet{{"Kd Unit", "Jenis Jabatan", "Jenis ASN", "Kd Jabatan", "a", "b", "c", "d", "Basic TPP",
                                   "TPP BK", "TPP PK", "TPP KK", "TPP KP", "BK T", "PK T", "KK T", "KP T", "TPP Total"}};
        // Basic 1, BK 70, and r[3] as the total, so "70" is right and any other total is wrong.
        for (const QStringList &r : rows)
            sheet.append(QVariantList{r[0], "fungsional", r[1], r[2], "", "", "", "", 1, 70, 0, 0, 0, 0, 0, 0, 0, r[3].toInt()});
        const QString file = dir.filePath(QStringLiteral("refused.xlsx"));
        fixture::xlsx(file, sheet);
        auto s = screen(functionalPnsAmounts());
        QVERIFY(s->tampilkanData());
        importFile(*s, file);
        QVERIFY2(pf->lastText().contains(message), qPrintable(pf->lastText()));
        QCOMPARE(jobRows(), before);
    }

    void importReplacesTheScreensKindsOnly()
    {
        // March rows of functional PNS, functional PPPK and executor PNS, plus an April functional
        // PNS row.
        addJob(*db, QStringLiteral("fungsional"), QStringLiteral("pns"), 11, QStringLiteral("F1"), {1, 10, 0, 0, 0, 0, 0, 0, 0});
        addJob(*db, QStringLiteral("fungsional"), QStringLiteral("pns"), 12, QStringLiteral("F2"), {1, 20, 0, 0, 0, 0, 0, 0, 0});
        addJob(*db, QStringLiteral("fungsional"), QStringLiteral("pppk"), 12, QStringLiteral("F2"), {1, 30, 0, 0, 0, 0, 0, 0, 0});
        addJob(*db, QStringLiteral("pelaksana"), QStringLiteral("pns"), 11, QStringLiteral("P1"), {1, 40, 0, 0, 0, 0, 0, 0, 0});
        addJob(*db, QStringLiteral("fungsional"), QStringLiteral("pns"), 11, QStringLiteral("F1"), {1, 50, 0, 0, 0, 0, 0, 0, 0},
               QStringLiteral("202504"));
        const QString before = jobRows();
        const QVariantList head = {"Kd Unit", "Jenis Jabatan", "Jenis ASN", "Kd Jabatan", "a", "b", "c", "d", "Basic TPP",
                                   "TPP BK", "TPP PK", "TPP KK", "TPP KP", "BK T", "PK T", "KK T", "KP T", "TPP Total"};
        const auto row = [](const QString &unit, const QString &asn, const QString &job, int bk, int total) {
            return QVariantList{unit, "fungsional", asn, job, "", "", "", "", 1, bk, 0, 0, 0, 0, 0, 0, 0, total};
        };
        auto s = screen(functionalPnsAmounts());
        QVERIFY(s->tampilkanData());
        // No to the question: no file dialog
        pf->answers.enqueue(Answer::No);
        s->btnImport->click();
        // A warning comes first and the question last, so shown.first() and lastText() are
        // different messages.
        QCOMPARE(pf->shown.first().text, QStringLiteral("Melakukan Import data akan menghapus semua inputan sebelumnya!\r\r"
                                                        "Lakukan export excel dulu untuk melakukan backup data!"));
        QCOMPARE(pf->shown.first().kind, MsgKind::Warning);
        QCOMPARE(pf->lastText(), QStringLiteral("Import data besaran TPP Fungsional PNS untuk TPP periode ini?\r\rCatatan :\r"
                                                "- File *.xls sesuai export dari aplikasi\r- ubah hanya pada kolom nominal per "
                                                "rekening"));
        QVERIFY(pf->fileDialogs.isEmpty());

        // a row of another ASN kind is refused: nothing changes
        const QString bad = dir.filePath(QStringLiteral("bad.xlsx"));
        // The second row is PPPK on a PNS screen and is refused at row 3.
        fixture::xlsx(bad, {head, row("21", "pns", "F2", 70, 70), row("11", "pppk", "F1", 80, 80)});
        importFile(*s, bad);
        QVERIFY(pf->lastText().contains(QStringLiteral("Baris 3, kolom Jenis ASN")));
        QCOMPARE(jobRows(), before);

        // the period's functional PNS rows become the file's rows
        const QString good = dir.filePath(QStringLiteral("good.xlsx"));
        fixture::xlsx(good, {head, row("21", "pns", "F2", 70, 70)});
        s->cbBulan->setCurrentIndex(0);   // not displayed: the import keeps March
        importFile(*s, good);
        QCOMPARE(pf->lastText(), QStringLiteral("Insert data sukses!"));
        // Both functional PNS rows of March, 11 F1 and 12 F2, give way to 21 F2. The PPPK and
        // executor rows stay.
        QCOMPARE(jobRows(), QStringLiteral("fungsional pns 21 F2 70; fungsional pppk 12 F2 30; pelaksana pns 11 P1 40"));
        // The April row of the same kinds keeps its total 50.
        QCOMPARE(one(QStringLiteral("SELECT tpp_total FROM tpp_besaran_jfjp WHERE periode = '202504'")), QStringLiteral("50"));
        // 2 for this file of a header and one row.
        QCOMPARE(s->RowCountX, 2);
        // the screen showed its list again (January now)
        QCOMPARE(s->periode, QStringLiteral("202501"));
    }
};

QTEST_MAIN(TestTables)
#include "test_tables.moc"
