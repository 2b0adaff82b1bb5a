// Salary data: the list and the recap, the entry dialog with its checks and
// codes, delete, and the import of a payroll export: header mapping (any
// order, extra and missing columns), dates and names as the payroll writes
// them, refused rows that leave the stored months as they were, and a
// re-import that replaces the file's rows of the month.
#include "admin/SalaryImport.h"
#include "admin/SalaryScreen.h"
#include "common/DataGrid.h"
#include "monthly/input_calls.h"
#include "submissions/test_list_fixture.h"
#include "support/ScriptedPlatform.h"
#include "spreadsheet/Sheet.h"
#include "support/Workbooks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace fixture;

namespace {
// Three 18-digit NIPs that differ only in the last digit. The tests cut them to 17 or 16 digits to
// get refused NIPs.
const QString kNip1 = QStringLiteral("199001012015011001");
const QString kNip2 = QStringLiteral("199001012015011002");
const QString kNip3 = QStringLiteral("199001012015011003");

// a payroll row in the statement's order: date, NIP, name, rank, then gapok
// and the rest
QVariantList payroll(const QVariant &date, const QVariant &nip, const QString &name, int gapok)
{
    return {date, nip, name, QStringLiteral("3A"), gapok, 1, 2, 300000, 120000, 0, 0, 185000, 289680, 7200, 21600, 20,
            4000000, 40000, 0, 3960000};
}
} // namespace

class TestSalaries : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> db;
    // Holds the generated workbooks. A name used twice is overwritten, as each refusedImports row
    // does with ditolak.xlsx.
    QTemporaryDir dir;

    QString q(const QString &sql) { return db->sql(sql).value(0, 0); }
    // the stored March rows, one line per NIP
    QString march()
    {
        // The March rows one line per NIP, for before/after comparisons. The refusal tests need a
        // replacement or a partial store to change this string.
        return q(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('|', nip, tglgaji, nama, kdpangkat, gapok, jistri, janak, kotor, "
                                "bersih, zakat) ORDER BY nip SEPARATOR '\\n') FROM tpp_gaji WHERE periode = '202503'"));
    }
    // Writes the rows to an .xlsx under the temporary directory and returns its path.
    QString book(const QString &name, const Rows &rows)
    {
        const QString f = dir.filePath(name);
        fixture::xlsx(f, rows);
        return f;
    }
    // loads a file into the import dialog, ticks the statement and imports
    bool import(TfmGaji &s, const QString &file, bool tick = true)
    {
        TfmGaji_Import d(&s);
        if (!file.isEmpty())
            d.load(file);
        d.chkPernyataan->setChecked(tick);
        return d.importData();
    }

private slots:
    void initTestCase()
    {
        db = std::make_unique<TestDatabase>(QStringLiteral("salaries"));
        load(*db);
        loginAs(kGaji, QStringLiteral("admin_gaji"), QStringLiteral("3"));
        QVERIFY(dir.isValid());
    }

    void screenAndEntry()
    {
        ScriptedPlatform pf;
        TfmGaji s;
        // Opening from the ribbon selects the recap tab (1). No salary rows exist yet, so its
        // counter shows 0.
        s.openFromRibbon();
        QCOMPARE(s.tabs()->currentIndex(), 1);
        QVERIFY(s.lbJumlahData->isHidden());   // the list's counter goes with the list's tab
        QCOMPARE(s.tabs()->tabText(1), QStringLiteral("Rekap Gaji ASN Per-Periode"));
        QCOMPARE(s.lbJumlahRekap->text(), QStringLiteral("Jumlah Data : 0"));
        QCOMPARE(s.cbBulan->count(), 14);
        QVERIFY(s.btnUbah->isHidden());

        // The title takes the screen's default period: combo index 0 with year 2025, Januari 2025.
        TfmGaji_Edit d(&s);
        QCOMPARE(d.windowTitle(), QStringLiteral("Tambah data gaji ASN - Periode Januari 2025"));
        QCOMPARE(d.cbGolRu->count(), 19);
        QCOMPARE(d.cbGolRu->currentText(), QStringLiteral("PNS III/a"));
        QCOMPARE(d.edJumlah.size(), 14);
        struct Case { QString nip, nama, unit, gapok, message; };
        // Each case fills all four fields, so only the named one is wrong. They cover a 17-digit
        // NIP, a three-letter name, a four-letter unit, a base salary one below the 1685700
        // accepted next, and an empty base salary.
        const QList<Case> refused = {
            {kNip1.left(17), "Ani Lestari", "Dinas Alpha", "2000000", "Isikan NIP yang valid!"},
            {kNip1, "Ani", "Dinas Alpha", "2000000", "Isikan Nama yang valid!"},
            {kNip1, "Ani Lestari", "Dins", "2000000", "Isikan Nama unit yang valid!"},
            {kNip1, "Ani Lestari", "Dinas Alpha", "1685699", "Isikan Gaji pokok yang valid!"},
            {kNip1, "Ani Lestari", "Dinas Alpha", "", "Isikan Gaji pokok yang valid!"},
        };
        for (const Case &c : refused) {
            d.edNIP->setText(c.nip);
            d.edNama->setText(c.nama);
            d.edNamaUnit->setText(c.unit);
            d.edJumlah.value(QStringLiteral("gapok"))->setText(c.gapok);
            d.simpan();
            QCOMPARE(pf.lastKind(), MsgKind::Warning);
            QCOMPARE(pf.lastText(), c.message);
        }
        QCOMPARE(q(QStringLiteral("SELECT COUNT(*) FROM tpp_gaji")), QStringLiteral("0"));
        // the lowest base salary, empty amounts become "0", PPPK grade 7
        d.edJumlah.value(QStringLiteral("gapok"))->setText(QStringLiteral("1685700"));
        d.edJumlah.value(QStringLiteral("tjberas"))->clear();
        d.edJumlah.value(QStringLiteral("kotor"))->setText(QStringLiteral("12500000"));
        // Rank index 17 is stored as kdpangkat "7" and child index 2 as janak 2. The cleared
        // tjberas is saved as 0, and the field shows "0" afterwards.
        d.cbGolRu->setCurrentIndex(17);
        d.cbAnak->setCurrentIndex(2);
        d.simpan();
        QCOMPARE(pf.lastText(), QStringLiteral("Data berhasil ditambahkan!"));
        QCOMPARE(d.edJumlah.value(QStringLiteral("tjberas"))->text(), QStringLiteral("0"));
        // tglgaji is the first day of the period's month. jistri stays 0 because it was never set.
        QCOMPARE(q(QStringLiteral("SELECT CONCAT_WS('|', tglgaji, nama, nmsatker, kdpangkat, gapok, jistri, janak, tjberas, kotor, "
                                  "created_by) FROM tpp_gaji")),
                 QStringLiteral("2025-01-01|Ani Lestari|Dinas Alpha|7|1685700|0|2|0|12500000|") + kGaji);
        QCOMPARE(s.lbJumlahData->text(), QStringLiteral("Jumlah Data : 1"));
        QCOMPARE(s.sgData->gridModel()->headers().size(), 24);
        // amounts with the thousands separator, counts as they are
        QCOMPARE(s.sgData->gridModel()->row(0).mid(2, 8),
                 (QStringList{"2025-01-01", kNip1, "Ani Lestari", "7", "1.685.700", "0", "2", "0"}));

        // the same NIP in the period: refused, the dialog stays
        TfmGaji_Edit again(&s);
        again.edNIP->setText(kNip1);
        again.edNama->setText(QStringLiteral("Ani Lestari"));
        again.edNamaUnit->setText(QStringLiteral("Dinas Alpha"));
        again.edJumlah.value(QStringLiteral("gapok"))->setText(QStringLiteral("3000000"));
        again.simpan();
        QCOMPARE(pf.lastKind(), MsgKind::Information);
        QCOMPARE(pf.lastText(), QStringLiteral("Data sudah ada di database!"));
        QCOMPARE(again.result(), 0);

        // the recap, then delete (the recap is not refreshed by a delete)
        QVERIFY(s.refreshRekap());
        QCOMPARE(s.sgRekap->gridModel()->row(0).mid(2), (QStringList{"Januari 2025", "1"}));
        // No answer is queued and the delete goes through. Its confirmation is the second-to-last
        // message.
        s.hapus();
        QCOMPARE(pf.shown[pf.shown.size() - 2].text, QStringLiteral("Hapus data gaji dibawah ini? \r\rPeriode : Januari 2025\rNama ASN : Ani Lestari"));
        QCOMPARE(pf.lastText(), QStringLiteral("Data berhasil dihapus!"));
        QCOMPARE(s.lbJumlahData->text(), QStringLiteral("Jumlah Data : 0"));
        // The recap still counts the deleted month, because only refreshRekap rebuilds it.
        QCOMPARE(s.lbJumlahRekap->text(), QStringLiteral("Jumlah Data : 1"));
        // TPP-13 has no salary rows of its own
        QCOMPARE(inputcalls::callAs(*db, kGaji, QStringLiteral("CALL gaji_tambah('202513', '%1', '', 'Ani Lestari', '3A', '1685700', '0', "
                                                              "'0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '')").arg(kNip1)),
                 QStringLiteral("Data gaji hanya untuk periode bulan Januari sampai Desember."));
    }

    // Columns in another order than the statement's, headers in upper case
    // and between blanks, extra columns, dates as the payroll writes them
    // (text month/day/year, or a date cell), quotes in names.
    void importMapsHeaders()
    {
        ScriptedPlatform pf;
        TfmGaji s;
        QStringList head;
        // Headers in reverse field order. Odd indexes are upper-cased, other indexes not divisible
        // by 3 get blanks around them, and the rest stay as they are. For example, field 1 (nip)
        // lands at column 18 as "NIP" and moves to 19 after the insert at 3, while field 0 ends at
        // column 20.
        for (qsizetype i = TfmGaji_Import::fieldNames().size() - 1; i >= 0; --i) {
            const QString name = TfmGaji_Import::fieldNames()[i];
            head << (i % 2 ? name.toUpper() : i % 3 ? QStringLiteral(" %1 ").arg(name) : name);
        }
        head.insert(3, QStringLiteral("nmsatker"));
        head << QStringLiteral("NIP LAMA") << QStringLiteral("catatan");
        // Puts each payroll value under its header in the new order. A header that is not a field
        // name once trimmed and lower-cased gets the text "lain".
        auto reordered = [&](const QVariantList &row) {
            QVariantList out;
            for (const QString &h : head) {
                const qsizetype i = TfmGaji_Import::fieldNames().indexOf(h.trimmed().toLower());
                out << (i >= 0 ? row[i] : QVariant(QStringLiteral("lain")));
            }
            return out;
        };
        Rows rows;
        QVariantList header;
        for (const QString &h : head)
            header << h;
        // The first date is text in month/day/year and the second is a date cell; both must store
        // 2025-03-01.
        rows << header << reordered(payroll(QStringLiteral("3/1/2025"), kNip1, QStringLiteral("Ani O'Neil"), 3000000))
             << reordered(payroll(QDate(2025, 3, 1), kNip2, QStringLiteral("Budi Santoso"), 3100000));
        const QString f = book(QStringLiteral("urutan_lain.xlsx"), rows);

        TfmGaji_Import d(&s);
        QCOMPARE(d.windowTitle(), QStringLiteral("Import Data Gaji ASN (file *.xlsx)"));
        // ScriptedPlatform answers the file dialog with this path. pilihFile then loads it and
        // fills the preview and the mapping.
        pf.files.enqueue(f);
        d.pilihFile();
        QCOMPARE(pf.fileDialogs.last().title, QStringLiteral("Import Data Gaji ( pilih file export dari aplikasi gaji taspen)"));
        QCOMPARE(pf.fileDialogs.last().filters,
                 (QStringList{"File Gaji Export Taspen XLS|*.xls", "File Gaji Export Taspen XLSX|*.xlsx", "File Spreadsheet ODS|*.ods"}));
        QCOMPARE(pf.fileDialogs.last().selectedFilter, 1);
        QCOMPARE(d.edFile->text(), f);
        // Three rows (header and two data rows) and twenty-three columns: the twenty fields plus
        // the three added headers.
        QCOMPARE(d.edKeterangan->text(), QStringLiteral("Row : 3 , Col : 23"));
        QCOMPARE(d.sgPreview->gridModel()->headers(), head);
        // "NIP" sits at column 19 (reversed); its look-alike "NIP LAMA" at 21 does not count
        QCOMPARE(head[19], QStringLiteral("NIP"));
        // mapping goes from field index to sheet column. nip is found at 19, and "NIP LAMA" does
        // not take its place.
        QCOMPARE(d.mapping.value(1), 19);
        QCOMPARE(d.mapping.value(0), 20);
        // Grid row 19 describes bersih, the last field, which the reversal put at column 0.
        QCOMPARE(d.sgMapping->gridModel()->row(19), (QStringList{"20", "bersih", "0"}));
        d.chkPernyataan->setChecked(true);
        QVERIFY(d.importData());
        QCOMPARE(pf.lastText(), QStringLiteral("Insert dan Update data sukses!"));
        QCOMPARE(pf.shown[pf.shown.size() - 2].text, QStringLiteral("Total data akan diproses : 2"));
        // The apostrophe in the name is stored as a backtick.
        QCOMPARE(march(), QStringLiteral("%1|2025-03-01|Ani O`Neil|3A|3000000|1|2|4000000|3960000|0\n"
                                         "%2|2025-03-01|Budi Santoso|3A|3100000|1|2|4000000|3960000|0").arg(kNip1, kNip2));
        QCOMPARE(q(QStringLiteral("SELECT keterangan FROM log_aktivitas WHERE aksi = 'gaji_import' ORDER BY id DESC LIMIT 1")),
                 QStringLiteral("periode 202503: 2 baris, 0 baris tersimpan diganti"));
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // After an accepted import the recap shows March with its two rows.
        QCOMPARE(s.lbJumlahRekap->text(), QStringLiteral("Jumlah Data : 1"));
        QCOMPARE(s.sgRekap->gridModel()->row(0).mid(2), (QStringList{"Maret 2025", "2"}));
    }

    // A corrected file of March: its rows replace the stored rows of their
    // NIPs (a NIP twice: the last row), the other rows of March stay.
    void reimportReplacesTheMonthsRows()
    {
        ScriptedPlatform pf;
        TfmGaji s;
        // A changed zakat on the stored kNip1 row shows that the file's row replaced it: zakat is
        // back to 0 afterwards.
        db->sql(QStringLiteral("UPDATE tpp_gaji SET zakat = 75000 WHERE nip = '%1'").arg(kNip1));
        Rows rows{QVariantList(TfmGaji_Import::fieldNames().cbegin(), TfmGaji_Import::fieldNames().cend())};
        // kNip1 gets a new date and name. kNip3 comes twice, and only its last row must be stored;
        // kNip2 is not in the file and keeps its row. The log counts three file rows and one
        // stored row replaced, kNip1's.
        rows << payroll(QStringLiteral("3/2/2025"), kNip1, QStringLiteral("Ani Baru"), 3500000)
             << payroll(QStringLiteral("3/1/2025"), kNip3, QStringLiteral("Citra"), 1)
             << payroll(QStringLiteral("3/1/2025"), kNip3, QStringLiteral("Citra Dewi"), 3300000);
        QVERIFY(import(s, book(QStringLiteral("koreksi.xlsx"), rows)));
        QCOMPARE(march(), QStringLiteral("%1|2025-03-02|Ani Baru|3A|3500000|1|2|4000000|3960000|0\n"
                                         "%2|2025-03-01|Budi Santoso|3A|3100000|1|2|4000000|3960000|0\n"
                                         "%3|2025-03-01|Citra Dewi|3A|3300000|1|2|4000000|3960000|0").arg(kNip1, kNip2, kNip3));
        QVERIFY(q(QStringLiteral("SELECT keterangan FROM log_aktivitas WHERE aksi = 'gaji_import' ORDER BY id DESC LIMIT 1"))
                    .endsWith(QStringLiteral("3 baris, 1 baris tersimpan diganti")));
    }

    // Every refusal leaves the stored months exactly as they were, names
    // what is wrong and keeps the dialog open with its file and statement.
    void refusedImports_data()
    {
        QTest::addColumn<QVariantList>("header");
        QTest::addColumn<QVariantList>("row");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<QString>("message");
        const QVariantList fields(TfmGaji_Import::fieldNames().cbegin(), TfmGaji_Import::fieldNames().cend());
        // Renaming the NIP header leaves the required nip field without a column.
        QVariantList otherName = fields;
        otherName[1] = QStringLiteral("NIP BARU");
        const QString failed = QStringLiteral("Gagal melakukan Insert & Update DATA!\r\r");
        QVariantList textAmount = payroll(QStringLiteral("3/1/2025"), kNip1, QStringLiteral("Ani"), 1);
        textAmount[16] = QStringLiteral("empat juta");
        QVariantList decimalAmount = payroll(QStringLiteral("3/1/2025"), kNip1, QStringLiteral("Ani"), 1);
        decimalAmount[4] = QStringLiteral("1.5");
        QTest::newRow("statement not ticked") << fields << payroll(QStringLiteral("3/1/2025"), kNip1, "Ani", 1) << false
                                              << "Pernyataan wajib di-centang, silahkan cek!";
        QTest::newRow("a required header missing")
            << otherName << payroll(QStringLiteral("3/1/2025"), kNip1, "Ani", 1) << true
            << "Ada index wajib yang tidak tersedia di file excel yang dipilih, cek di kolom mapping index!\r\r"
               "Kolom yang tidak ditemukan di baris judul: nip";
        // A double keeps integers exact only up to 2^53, about 9.0e15, so this 18-digit number
        // loses its last digit. The message quotes the number as sheet::numberText writes it.
        QTest::newRow("NIP stored as a number")
            << fields << payroll(QStringLiteral("3/1/2025"), 199001012015011001.0, "Ani", 1) << true
            << failed + "Baris 2, kolom nip: NIP tersimpan sebagai angka (" + sheet::numberText(199001012015011001.0)
                   + "), sehingga digit terakhirnya sudah hilang. Simpan kolom NIP sebagai teks, ketik ulang NIP-nya, lalu "
                     "import lagi.";
        QTest::newRow("text in an amount") << fields << textAmount << true
                                           << failed + "Baris 2, kolom kotor: berisi \"empat juta\", padahal yang dibutuhkan angka.";
        QTest::newRow("not a whole amount") << fields << decimalAmount << true
                                            << failed + "Baris 2, kolom gapok: \"1.5\" bukan angka bulat.";
        // Day-first: month 31 cannot be a month/day/year date.
        QTest::newRow("a date the payroll does not write")
            << fields << payroll(QStringLiteral("31/3/2025"), kNip1, "Ani", 1) << true
            << failed + "Baris 2, kolom tglgaji: \"31/3/2025\" bukan tanggal (bulan/tanggal/tahun, misalnya 3/1/2025).";
        QTest::newRow("a short NIP") << fields << payroll(QStringLiteral("3/1/2025"), kNip1.left(16), "Ani", 1) << true
                                     << failed + "Baris 2, kolom nip: \"" + kNip1.left(16) + "\" bukan NIP 18 digit.";
    }
    void refusedImports()
    {
        QFETCH(QVariantList, header);
        QFETCH(QVariantList, row);
        QFETCH(bool, tick);
        QFETCH(QString, message);
        ScriptedPlatform pf;
        TfmGaji s;
        const QString before = march();
        // with a good row after it: nothing of the file may be stored
        const Rows rows{header, row, payroll(QStringLiteral("3/1/2025"), kNip2, QStringLiteral("Budi Baru"), 9000000)};
        const QString file = book(QStringLiteral("ditolak.xlsx"), rows);
        TfmGaji_Import d(&s);
        // Shown so the check below can tell the refusal left the dialog open.
        d.show();
        d.load(file);
        d.chkPernyataan->setChecked(tick);
        QVERIFY(!d.importData());
        QVERIFY(d.isVisible());
        QCOMPARE(d.result(), 0);
        QCOMPARE(d.edFile->text(), file);
        QCOMPARE(d.chkPernyataan->isChecked(), tick);
        QVERIFY(pf.shown.size() >= 1);
        bool seen = false;
        // Other messages may come before or after the refusal, so the expected text is searched
        // among all shown messages.
        for (const ShownMessage &m : pf.shown)
            seen = seen || m.text == message;
        QVERIFY2(seen, qPrintable(pf.lastText()));
        QCOMPARE(march(), before);
    }

    void emptySheetAndNoFile()
    {
        ScriptedPlatform pf;
        TfmGaji s;
        // no file chosen: every index is empty
        QVERIFY(!import(s, QString()));
        QCOMPARE(pf.lastKind(), MsgKind::Error);
        QCOMPARE(pf.lastText(), QStringLiteral("Ada index wajib yang tidak tersedia di file excel yang dipilih, cek di kolom mapping index!"));
        // a header row alone
        pf.clear();
        // A header row alone passes the mapping. The count shown as the second message is 0, and
        // the import then fails because there is nothing to store.
        QVERIFY(!import(s, book(QStringLiteral("kosong.xlsx"),
                                {QVariantList(TfmGaji_Import::fieldNames().cbegin(), TfmGaji_Import::fieldNames().cend())})));
        QCOMPARE(pf.shown[1].text, QStringLiteral("Total data akan diproses : 0"));
        QCOMPARE(pf.lastText(), QStringLiteral("Gagal melakukan Insert & Update DATA!\r\rTidak ada data yang bisa di-Import!"));
    }
};

QTEST_MAIN(TestSalaries)
#include "test_salaries.moc"
