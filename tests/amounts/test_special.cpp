// Special amounts per employee: the list, the editor's checks and its add
// without a message, delete, the export of the excepted employees and the
// import that replaces only the employees in the file, both taking the
// period from the boxes at the click.
#include "amounts/SpecialAmountsScreen.h"
#include "amounts/amounts_fixture.h"
#include "common/DataGrid.h"
#include "common/Pickers.h"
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
// Two 18-digit NIPs used as extra holders of special amounts.
const QString kAni = QStringLiteral("199001012015011001");
const QString kBudi = QStringLiteral("199001012015011002");

} // namespace

class TestSpecial : public QObject, public AmountsCity {
    Q_OBJECT
    QTemporaryDir dir;

    // cbBulan indexes are zero-based, so 2 selects March, the period of kPeriode.
    std::unique_ptr<TfmBesaranKhusus> screen()
    {
        auto s = std::make_unique<TfmBesaranKhusus>();
        s->cbBulan->setCurrentIndex(2);
        return s;
    }
    void addSpecial(const QString &nip, qint64 bk, const QString &periode = kPeriode)
    {
        // Basic 1000, with the given BK as both BK and total. The remark "Catatan lama" is checked
        // later to show which rows an import leaves alone.
        db->sql(QStringLiteral("INSERT INTO tpp_besaran_khusus (periode, nip, tpp_basic, tpp_bk, tpp_total, keterangan)"
                               " VALUES ('%1', '%2', 1000, %3, %3, 'Catatan lama')")
                    .arg(periode, nip).arg(bk));
    }
    QString stored()
    {
        // All rows in one string: fields joined by spaces, rows by "; ", ordered by period and
        // NIP. An empty table compares equal to an empty QString.
        return one(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(' ', periode, nip, tpp_bk, tpp_kp_tambahan, tpp_total,"
                                  " keterangan) ORDER BY periode, nip SEPARATOR '; ') FROM tpp_besaran_khusus"));
    }

private slots:
    void initTestCase() { start(QStringLiteral("amt_special")); }
    void init() { reset(); }

    void listAndFilter()
    {
        // The third holder is in April, so the March list counts 2.
        addSpecial(kKhusus, 20000000);
        addSpecial(kAni, 300);
        addSpecial(kBudi, 400, QStringLiteral("202504"));
        auto s = screen();
        QVERIFY(s->tampilkanData());
        QCOMPARE(s->lbJumlahData->objectName(), QStringLiteral("lbJumlahDataSTTerisi"));
        QCOMPARE(s->lbJumlahData->text(), QStringLiteral("Jumlah Data : 2"));
        QCOMPARE(s->sgData->gridModel()->headers(),
                 (QStringList{"", "No.", "Periode", "Nama ASN", "Basic TPP", "TPP BK", "TPP PK", "TPP KK", "TPP KP", "TPP BK T",
                              "TPP PK T", "TPP KK T", "TPP KP T", "TPP Total", "Keterangan", "Admin", "Created At"}));
        // Amounts in the grid carry dot thousands separators, for example 20000000 shown as
        // "20.000.000".
        QCOMPARE(s->sgData->gridModel()->row(1).mid(1, 6),
                 (QStringList{"2", "03-2025", "Gita Spesialis", "1.000", "20.000.000", "0"}));
        // The name filter narrows the list to one row. Column 3 holds the employee name.
        s->edNamaASN->setText(QStringLiteral("Ani"));
        QVERIFY(s->tampilkanData());
        QCOMPARE(s->sgData->dataRowCount(), 1);
        QCOMPARE(s->sgData->cell(3, 0), QStringLiteral("Ani Lestari"));
    }

    void editorChecksAndAdd()
    {
        auto s = screen();
        QVERIFY(s->tampilkanData());
        QVERIFY(inModal<TfmBesaranTPPKhusus_Edit>([&] { s->btnTambah->click(); }, [&](TfmBesaranTPPKhusus_Edit &d) {
            QCOMPARE(d.formAction, QStringLiteral("tambah-besarankhusus"));
            QCOMPARE(d.windowTitle(), QStringLiteral("Tambah data besaran TPP Khusus - Periode Maret 2025"));
            // Each step fails exactly one check. The checks run in the order NIP, remark, basic,
            // BK, and each step names the message and the widget that must get focus.
            struct Step {
                const char *nip, *remark, *basic, *bk, *message, *focus;
            } steps[] = {
                {"", "Dokter", "100", "5", "Pilih dahulu ASN!", "edNip"},
                {"pick", "abcd", "100", "5", "Isikan keterangannya!", "edKeterangan"},
                {"pick", "abcde", "0", "5", "Isikan dahulu nominal Basic TPP nya!", "edBasic"},
                {"pick", "abcde", "100", "0", "Isikan dahulu nominal TPP nya (per-rekening) !", "edBK"},
                // empty is refused like 0
                {"pick", "abcde", "", "5", "Isikan dahulu nominal Basic TPP nya!", "edBasic"},
                {"pick", "abcde", "100", "", "Isikan dahulu nominal TPP nya (per-rekening) !", "edBK"},
            };
            for (const Step &st : steps) {
                // The picker opens only on the first "pick" step. Later steps reuse the NIP it
                // set, and the first step leaves the NIP empty.
                if (QLatin1String(st.nip) == QLatin1String("pick") && d.edNip->text().isEmpty()) {
                    QVERIFY(inModal<TfpPenerima>([&] { d.btnPilihASN->click(); }, [&](TfpPenerima &p) {
                        QCOMPARE(p.pgc1->tabText(0), QStringLiteral("Pilih ASN Penerima PNS"));
                        p.edKeyword->setText(QStringLiteral("Gita"));
                        QVERIFY(p.cariData());
                        p.btnPilih->click();
                    }));
                    QCOMPARE(d.edNip->text(), kKhusus);
                    QCOMPARE(d.edNama->text(), QStringLiteral("Gita Spesialis"));
                }
                // A remark of 4 characters is refused and one of 5 passes.
                d.edKeterangan->setText(QLatin1String(st.remark));
                d.edBasic->setText(QLatin1String(st.basic));
                d.edBK->setText(QLatin1String(st.bk));
                pf->clear();
                QVERIFY(!d.simpan());
                QCOMPARE(pf->lastText(), QLatin1String(st.message));
                QCOMPARE(d.focusWidget() ? d.focusWidget()->objectName() : QString(), QLatin1String(st.focus));
            }
            // None of the refused saves wrote a row.
            QCOMPARE(stored(), QString());
            // five characters pass; no message follows the add
            d.edBK->setText(QStringLiteral("2500000"));
            d.edKP->setText(QStringLiteral("500000"));
            QCOMPARE(d.edTotal->text(), QStringLiteral("3000000"));
            pf->clear();
            // A successful add shows no message and closes the dialog.
            QVERIFY(d.simpan());
            QVERIFY(pf->shown.isEmpty());
            QVERIFY(!d.isVisible());
        }));
        // tpp_kp_tambahan stays 0 because KP goes to its own column, which stored() does not list.
        QCOMPARE(stored(), QStringLiteral("202503 ") + kKhusus + QStringLiteral(" 2500000 0 3000000 abcde"));
        QCOMPARE(s->sgData->dataRowCount(), 1);
        // a second amount of the employee in the period is refused by the server
        QVERIFY(inModal<TfmBesaranTPPKhusus_Edit>([&] { s->btnTambah->click(); }, [&](TfmBesaranTPPKhusus_Edit &d) {
            // Typing the NIP directly skips the picker. The server refuses the second amount for
            // the period, and the dialog stays open.
            d.edNip->setText(kKhusus);
            d.edKeterangan->setText(QStringLiteral("Kedua kali"));
            d.edBasic->setText(QStringLiteral("1"));
            d.edBK->setText(QStringLiteral("1"));
            QVERIFY(!d.simpan());
            QVERIFY(pf->lastText().contains(QStringLiteral("sudah ada di database")));
            QVERIFY(d.isVisible());
        }));
    }

    void deleteRow()
    {
        addSpecial(kAni, 300);
        auto s = screen();
        QVERIFY(s->tampilkanData());
        // The queued Yes answers the delete confirmation.
        pf->answers.enqueue(Answer::Yes);
        s->btnHapus->click();
        QCOMPARE(pf->shown.first().text, QStringLiteral("Hapus data besaran khusus dibawah ini? \r\rPeriode : Maret 2025\r"
                                                        "Nama ASN : Ani Lestari"));
        QCOMPARE(pf->lastText(), QStringLiteral("Data berhasil dihapus!"));
        QCOMPARE(stored(), QString());
        // After the last row is deleted the grid still has one row, though it holds no data.
        QCOMPARE(s->sgData->gridRowCount(), 1);
    }

    // The export lists the period's excepted employees with their amounts (0
    // without one) and every other holder of a special amount; importing it
    // back leaves the table as it was, and an import replaces the amounts of
    // the NIPs in the file only. Both take the period from the boxes.
    void exportAndImport()
    {
        // Two holders in March, and one of them also in April.
        addSpecial(kAni, 300);
        addSpecial(kBudi, 400);
        addSpecial(kBudi, 500, QStringLiteral("202504"));
        auto s = screen();
        QVERIFY(s->tampilkanData());
        // The month is set again before the export because the export reads the period from the
        // boxes at the click.
        s->cbBulan->setCurrentIndex(2);
        const QString file = dir.filePath(QStringLiteral("khusus.xlsx"));
        pf->files.enqueue(file);
        s->btnExport->click();
        QCOMPARE(pf->lastText(), QStringLiteral("Data berhasil di Export!"));
        QVERIFY(pf->fileDialogs.last().fileName.startsWith(
            QStringLiteral("Export Besaran Khusus (Kelas Jabatan Pengecualian) - Periode 202503 - ")));
        sheet::SheetData x = sheet::readFirstSheet(file);
        // A header and three employees: the two holders, and kKhusus, who has no special amount in
        // March.
        QCOMPARE(x.rowCount(), 4);
        QStringList head;
        for (int c = 0; c < x.usedColumnCount(); ++c)
            head << x.text(0, c);
        QCOMPARE(head, (QStringList{"NIP", "Nama Lengkap", "Kelas Jabatan", "Nama OPD", "TPP Basic", "TPP BK", "TPP PK",
                                    "TPP KK", "TPP KP", "TPP BK Tambahan", "TPP PK Tambahan", "TPP KK Tambahan",
                                    "TPP KP Tambahan", "TPP Total"}));
        QStringList nips, gita;
        for (int r = 1; r < x.rowCount(); ++r)
            nips << x.text(r, 0);
        QCOMPARE(nips, (QStringList{kAni, kBudi, kKhusus}));
        // kKhusus appears with class 13 and zeros in all fourteen amount columns.
        for (int c = 0; c < 14; ++c)
            gita << x.text(3, c);
        QCOMPARE(gita, (QStringList{kKhusus, "Gita Spesialis", "13", "Dinas Alpha", "0", "0", "0", "0", "0", "0", "0", "0",
                                    "0", "0"}));

        // back unchanged: the same amounts (the remark becomes the import's),
        // and no amount of 0 for the excepted employee left unfilled
        const QString amounts = QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(' ', periode, nip, tpp_basic, tpp_bk, tpp_total)"
                                               " ORDER BY periode, nip) FROM tpp_besaran_khusus");
        const QString before = one(amounts);
        pf->answers.enqueue(Answer::Yes);
        pf->files.enqueue(file);
        QVERIFY(pressImport([&] { s->btnImport->click(); }));
        QCOMPARE(pf->lastText(), QStringLiteral("Insert & Update data sukses!"));
        // Importing the export back leaves every period, NIP, basic, BK and total as they were.
        // The zero row of kKhusus adds no amount.
        QCOMPARE(one(amounts), before);

        // a file of one employee, for the period now in the boxes
        const QString april = dir.filePath(QStringLiteral("april.xlsx"));
        // One employee: BK 700 + KP T 50 = total 750, with basic 1000 outside the sum.
        fixture::xlsx(april, {{"NIP", "Nama", "Kelas", "OPD", "Basic", "BK", "PK", "KK", "KP", "BK T", "PK T", "KK T", "KP T",
                               "Total"},
                              {kAni, "Ani", "8", "Dinas Alpha", 1000, 700, 0, 0, 0, 0, 0, 0, 50, 750}});
        // Index 3 is April, set without loading, which is the period this import must use.
        s->cbBulan->setCurrentIndex(3);
        pf->clear();
        pf->answers.enqueue(Answer::Yes);
        pf->files.enqueue(april);
        QVERIFY(pressImport([&] { s->btnImport->click(); }));
        QCOMPARE(pf->shown.first().text,
                 QStringLiteral("Import data besaran TPP Khusus untuk TPP periode April 2025?\r\rMelakukan Import data akan "
                                "menghapus semua inputan sebelumnya!\r\rLakukan export excel dulu untuk melakukan backup "
                                "data!\r\rCatatan :\r- File *.xls sesuai export dari aplikasi"));
        // 2 for this file of a header and one employee.
        QCOMPARE(s->RowCountX, 2);
        // The NIP in the file is replaced with the import's remark. The other April holder keeps
        // 500 and "Catatan lama".
        QCOMPARE(one(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(' ', nip, tpp_bk, tpp_kp_tambahan, tpp_total, keterangan)"
                                    " ORDER BY nip SEPARATOR '; ') FROM tpp_besaran_khusus WHERE periode = '202504'")),
                 kAni + QStringLiteral(" 700 50 750 TPP Khusus Kelas Pengecualian; ") + kBudi
                     + QStringLiteral(" 500 0 500 Catatan lama"));
        // The list is reloaded for April and shows both holders.
        QCOMPARE(s->periode, QStringLiteral("202504"));
        QCOMPARE(s->sgData->dataRowCount(), 2);
    }
};

QTEST_MAIN(TestSpecial)
#include "test_special.moc"
