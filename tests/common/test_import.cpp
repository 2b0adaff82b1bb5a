// The import engine: each replace rule on a small table, the refused row that
// leaves everything as it was, the bad files, the character rules of PTKP,
// TER and scores, and the dialog's texts.
#include "common/DataGrid.h"
#include "common/ImportDialog.h"
#include "common/ImportKinds.h"
#include "common/ImportRows.h"
#include "db/Session.h"
#include "support/Modal.h"
#include "support/ScriptedPlatform.h"
#include "support/TestDatabase.h"
#include "support/Workbooks.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {
// The administrator whom init logs in before each test; the tests expect nip_admin to hold this
// NIP on each row the administrator's import writes.
const QString kAdmin = QStringLiteral("196001011980011001");
// A user with level admin_gaji, used only to show that the server, not the client, refuses this
// user's import.
const QString kGaji = QStringLiteral("196001011980011002");
// Pads i to two digits, so nip(3) ends in "03" and nip(11) in "11"; with the sixteen-digit prefix
// each NIP has the 18 digits the server requires.
QString nip(int i) { return QStringLiteral("1985010120100110%1").arg(i, 2, 10, QLatin1Char('0')); }
// a refusal of the server, shown as a plain warning
const QString kStandard = QStringLiteral("Keterangan : ");
} // namespace

// The tests share one database and one temporary folder of spreadsheets, and each import goes
// through the same caller callbacks, so the fields below carry the state a run leaves behind.
class TestImport : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> db;
    // Holds every spreadsheet the tests write; the file names appear in some refusal messages.
    QTemporaryDir dir;
    // Read by the caller's period getter each time it is called, so every import targets March
    // 2025 unless a test changes it first.
    QString periode = QStringLiteral("202503");
    // Passed as the key of the PTKP kind, which is keyed by year, not by period.
    QString tahun = QStringLiteral("2025");
    // Counts calls of the caller's refresh callback; init resets it, and a refused or cancelled
    // import must leave it at zero.
    int refreshed = 0;
    // The import writes a row count here; the tests expect the data rows plus the header row, so
    // four data rows give 5 and a header-only file gives 1.
    int rowCountX = -1;

    void loginAs(const QString &n, const QString &level) { TestDatabase::loginAs(n, level); }
    // Returns the first cell of the first result row as text; it also reads single values that are
    // not counts.
    QString count(const QString &sql) { return db->sql(sql).value(0, 0); }
    QString file(const QString &name, const fixture::Rows &rows)
    {
        const QString f = dir.filePath(name);
        fixture::xlsx(f, rows);
        return f;
    }
    // The lambdas capture this rather than copies, so the period and the refresh count are read
    // and changed at the moment the import calls them.
    ImportCaller caller(const QString &caption = QStringLiteral("Import"))
    {
        return {nullptr, caption, [this] { return periode; }, [this] { ++refreshed; }, &rowCountX};
    }
    // Runs an import of the file; `inDialog` acts on the shown dialog (which is
    // closed with Esc afterwards when still open).
    bool runWith(const QString &kind, const QString &path, const std::function<void(TfImportData &)> &inDialog,
                 const QString &key = {})
    {
        // The queued path is what the import's next file dialog returns; with nothing queued that
        // dialog counts as cancelled, as the last part of emptySheetAndEsc relies on.
        ScriptedPlatform *pf = static_cast<ScriptedPlatform *>(&platform());
        pf->files.enqueue(path);
        ImportCaller c = caller();
        // Only kinds with a key other than the period need this; the PTKP tests pass the year
        // here.
        if (!key.isEmpty())
            c.key = [key] { return key; };
        // The result tells whether the import dialog appeared at all; the bad-file cases expect
        // false because they end before any dialog.
        return fixture::inModal<TfImportData>([&] { runImport(kind, c); }, inDialog);
    }
    // Builds a two-column list file: the header row, then one row of NIP and name for each number.
    fixture::Rows listRows(const QList<int> &nips)
    {
        fixture::Rows r{{QStringLiteral("NIP"), QStringLiteral("NAMA ASN")}};
        for (int i : nips)
            r << QVariantList{nip(i), QStringLiteral("Pegawai %1").arg(i)};
        return r;
    }

private slots:
    // Seeds one unit, the two users and twelve ASN, nip(1) to nip(12); every NIP a file names must
    // be among these unless the test wants the server to refuse it.
    void initTestCase()
    {
        db = std::make_unique<TestDatabase>(QStringLiteral("import"));
        QStringList asn;
        for (int i = 1; i <= 12; ++i)
            asn << QStringLiteral("('%1', 'Pegawai %2', 1)").arg(nip(i)).arg(i);
        db->sql(QStringLiteral("INSERT INTO unit_induk (id, kode, nama_opd) VALUES (1, '1', 'Dinas Contoh');"
                               "INSERT INTO asn (nip, nama, induk_id) VALUES ('%1', 'Admin', 1), ('%2', 'Gaji', 1), %3;"
                               "INSERT INTO users (nip, level_access) VALUES ('%1', 'administrator'), ('%2', 'admin_gaji')")
                    .arg(kAdmin, kGaji, asn.join(QLatin1Char(','))));
    }
    void init()
    {
        loginAs(kAdmin, QStringLiteral("administrator"));
        refreshed = 0;
    }

    // Only the rows the file names are replaced, per NIP within the period, and a NIP named twice
    // is stored once.
    void nipListReplaceKeepsOtherRows()
    {
        // ten rows in March, one in April; the file names 3, 4 and the new 11 (11 twice)
        QStringList v;
        for (int i = 1; i <= 10; ++i)
            v << QStringLiteral("('%1', '%2', 'lama', '2025-01-01')").arg(periode, nip(i));
        db->sql(QStringLiteral("DELETE FROM tpp_jf80; INSERT INTO tpp_jf80 (periode, nip, nip_admin, created_at) VALUES %1,"
                               "('202504', '%2', 'lama', '2025-01-01')").arg(v.join(QLatin1Char(',')), nip(3)));
        ScriptedPlatform pf;
        fixture::Rows rows = listRows({3, 4, 11});
        // The repeated nip(11) carries a third cell beyond the kind's two columns.
        rows << QVariantList{nip(11), QStringLiteral("lagi"), QStringLiteral("kolom lebih")};
        const bool shown = runWith(QStringLiteral("fungsional80"), file(QStringLiteral("jf80.xlsx"), rows), [&](TfImportData &d) {
            // The count includes the repeated NIP, so four rows are shown and sent although only
            // three NIPs are distinct.
            QCOMPARE(d.lbJumlah->text(), QStringLiteral("Jumlah data : 4"));
            QCOMPARE(d.sgImport->gridModel()->columnCount(), 2);   // the extra column is neither shown nor sent
            QCOMPARE(d.sgImport->gridModel()->headers(), (QStringList{"NIP", "Nama ASN"}));
            QCOMPARE(d.width(), 400);
            QVERIFY(d.importData());
            // The progress bar ends at 4, one step per data row.
            QCOMPARE(d.Gauge1->value(), 4);
        });
        QVERIFY(shown);
        QCOMPARE(rowCountX, 5);
        const auto shownBoxes = pf.take();
        // The list kinds show a plain count box before the success box.
        QCOMPARE(shownBoxes.size(), 2);
        QCOMPARE(int(shownBoxes[0].kind), int(MsgKind::Plain));
        QCOMPARE(shownBoxes[0].text, QStringLiteral("Total data akan diproses : 4"));
        QCOMPARE(shownBoxes[1].text, QStringLiteral("Insert & Update data sukses!"));
        QCOMPARE(refreshed, 1);
        // 10 seeded rows plus nip(11) once: the second nip(11) row did not add an
        // eleventh-plus-one row.
        QCOMPARE(count("SELECT COUNT(*) FROM tpp_jf80 WHERE periode = '202503'"), QStringLiteral("11"));
        // 10 minus the two file NIPs 3 and 4, whose rows are now written by the logged-in
        // administrator.
        QCOMPARE(count("SELECT COUNT(*) FROM tpp_jf80 WHERE periode = '202503' AND nip_admin = 'lama'"), QStringLiteral("8"));
        QCOMPARE(count(QStringLiteral("SELECT nip_admin FROM tpp_jf80 WHERE periode = '202503' AND nip = '%1'").arg(nip(11))), kAdmin);
        // The April row of nip(3) is outside the period, so replacing nip(3) in March left it
        // alone.
        QCOMPARE(count("SELECT nip_admin FROM tpp_jf80 WHERE periode = '202504'"), QStringLiteral("lama"));
    }

    // TER replaces the whole period: all ten seeded March rows go, only the three file rows
    // remain, and the February row stays.
    void wholePeriodReplaceAndTerRule()
    {
        QStringList v;
        for (int i = 1; i <= 10; ++i)
            v << QStringLiteral("('%1', '%2', '0', 'lama')").arg(periode, nip(i));
        db->sql(QStringLiteral("DELETE FROM tpp_ter; INSERT INTO tpp_ter (periode, nip, akhir_periode, nip_admin) VALUES %1,"
                               "('202502', '%2', '0', 'lama')").arg(v.join(QLatin1Char(',')), nip(1)));
        ScriptedPlatform pf;
        // The "NIP." and apostrophe prefixes are expected to be stripped, since the stored NIPs
        // below are the bare ones; the empty Akhir cell is stored empty.
        const fixture::Rows rows = {{"NIP", "Nama", "Akhir"},
                                    {QStringLiteral("NIP.") + nip(2), "A", "1"},
                                    {QStringLiteral("'") + nip(5), "B", "0"},
                                    {nip(12), "C", ""}};
        runWith(QStringLiteral("pphter"), file(QStringLiteral("ter.xlsx"), rows), [&](TfImportData &d) {
            QCOMPARE(d.sgImport->gridModel()->fixedColumns(), 2);
            QVERIFY(d.importData());
        });
        QCOMPARE(pf.lastText(), QStringLiteral("Insert data sukses!"));
        QCOMPARE(db->sql("SELECT GROUP_CONCAT(CONCAT(nip, '=', akhir_periode) ORDER BY nip) FROM tpp_ter WHERE periode = '202503'").value(0, 0),
                 QStringLiteral("%1=1,%2=0,%3=").arg(nip(2), nip(5), nip(12)));
        QCOMPARE(count("SELECT COUNT(*) FROM tpp_ter WHERE periode = '202502'"), QStringLiteral("1"));
    }

    // PTKP replaces only the named NIPs within the year, and the expected values show that only
    // the first character of K and T counts: K 10 gives 1, T "2 anak" gives 2 and K "1 (kawin)"
    // gives 1.
    void ptkpCharacterRuleAndYear()
    {
        db->sql(QStringLiteral("DELETE FROM tpp_ptkp; INSERT INTO tpp_ptkp (tahun, nip, k, t, created_by) VALUES "
                               "('2025', '%1', 0, 0, 'lama'), ('2025', '%2', 0, 0, 'lama'), ('2024', '%1', 0, 0, 'lama')")
                    .arg(nip(1), nip(2)));
        ScriptedPlatform pf;
        const fixture::Rows rows = {{"NIP", "Nama", "K", "T"},
                                    {nip(1), "A", 1, 3},
                                    {nip(3), "B", 10, QStringLiteral("2 anak")},
                                    {nip(4), "C", QStringLiteral("1 (kawin)"), 0}};
        runWith(QStringLiteral("ptkp"), file(QStringLiteral("ptkp.xlsx"), rows), [&](TfImportData &d) { QVERIFY(d.importData()); }, tahun);
        // nip(2) is not in the file and keeps 0 and 0; the 2024 row of nip(1) is checked below to
        // be unchanged.
        QCOMPARE(db->sql("SELECT GROUP_CONCAT(CONCAT(RIGHT(nip, 2), ':', k, t) ORDER BY nip) FROM tpp_ptkp WHERE tahun = '2025'").value(0, 0),
                 QStringLiteral("01:13,02:00,03:12,04:10"));
        QCOMPARE(count("SELECT k FROM tpp_ptkp WHERE tahun = '2024'"), QStringLiteral("0"));
    }

    // The padded " 4 " is stored as 4, and this kind shows only the success box.
    void scoreTrimmedWithoutCountBox()
    {
        db->sql("DELETE FROM tpp_kinerja_nilai");
        ScriptedPlatform pf;
        const fixture::Rows rows = {{"NIP", "Nama", "Nilai"}, {nip(1), "A", QStringLiteral(" 4 ")}, {nip(2), "B", 5}};
        runWith(QStringLiteral("kinerja"), file(QStringLiteral("kinerja.xlsx"), rows), [&](TfImportData &d) { QVERIFY(d.importData()); });
        const auto boxes = pf.take();
        QCOMPARE(boxes.size(), 1);   // no count box for this kind
        QCOMPARE(boxes[0].text, QStringLiteral("Insert & Update data sukses!"));
        QCOMPARE(db->sql("SELECT GROUP_CONCAT(nilai ORDER BY nip) FROM tpp_kinerja_nilai").value(0, 0), QStringLiteral("4,5"));
    }

    void textsArriveUnchanged()
    {
        db->sql("DELETE FROM tpp_pengecualian_periodik");
        ScriptedPlatform pf;
        // Quotes, an apostrophe, a backslash and non-ASCII letters, which must reach the database
        // byte for byte.
        const QString reason = QStringLiteral("Tugas belajar \"S2\" di O'Hara; C:\\data\\ — Ñandú ✓");
        runWith(QStringLiteral("pengecualian"), file(QStringLiteral("ex.xlsx"), {{"NIP", "Nama", "Alasan"}, {nip(6), "A", reason}}),
                [&](TfImportData &d) { QVERIFY(d.importData()); });
        QCOMPARE(count("SELECT alasan FROM tpp_pengecualian_periodik"), reason);
    }

    // A refused row: the message names the file's row and column, nothing is
    // changed, the dialog stays open and the caller is not refreshed.
    void refusedRowChangesNothing_data()
    {
        // Messages starting with the server's prefix come from the server after the client passed
        // the row; those without it come from the client's own checks before anything is sent.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QVariant>("badCell");
        QTest::addColumn<int>("badColumn");
        QTest::addColumn<QString>("message");
        // The bad cell always lands in the third data row, which is row 4 of the file counting the
        // header as row 1.
        QTest::newRow("score 6 (server)") << "kinerja" << QVariant(6) << 2 << kStandard + "Baris 4, kolom Nilai: \"6\" bukan nilai 1 sampai 5.";
        QTest::newRow("unknown NIP (server)") << "kinerja" << QVariant(QStringLiteral("199901012020011999")) << 0
                                             << kStandard + "Baris 4, kolom NIP: NIP 199901012020011999 tidak terdaftar sebagai ASN.";
        QTest::newRow("short NIP (server)") << "kinerja" << QVariant(QStringLiteral("12345")) << 0
                                            << kStandard + "Baris 4, kolom NIP: \"12345\" bukan NIP 18 digit.";
        QTest::newRow("text where a number is needed") << "kinerja" << QVariant(QStringLiteral("baik")) << 2
                                                       << "Baris 4, kolom Nilai: berisi \"baik\", padahal yang dibutuhkan angka.";
        // Stored as a double the NIP has already lost its last digits, so the client refuses it
        // and shows the number in exponent form.
        QTest::newRow("NIP stored as a number") << "kinerja" << QVariant(198501012010011003.0) << 0
                                                << "Baris 4, kolom NIP: NIP tersimpan sebagai angka (1.98501012010011E+17), sehingga "
                                                   "digit terakhirnya sudah hilang. Simpan kolom NIP sebagai teks, ketik ulang NIP-nya, "
                                                   "lalu import lagi.";
        // Alasan is a text column, so the year stored as a number is refused.
        QTest::newRow("number where text is needed") << "pengecualian" << QVariant(2025) << 2
                                                     << "Baris 4, kolom Alasan: berisi angka (2025), padahal yang dibutuhkan teks.";
        QTest::newRow("PTKP K of 2") << "ptkp" << QVariant(2) << 2
                                     << kStandard + "Baris 4, kolom K: status kawin harus 0 atau 1, tertulis \"2\".";
    }
    void refusedRowChangesNothing()
    {
        QFETCH(QString, kind);
        QFETCH(QVariant, badCell);
        QFETCH(int, badColumn);
        QFETCH(QString, message);
        // Seeds all three tables so that the snapshot below can show that no kind's refusal
        // touched any of them.
        db->sql(QStringLiteral("DELETE FROM tpp_kinerja_nilai; INSERT INTO tpp_kinerja_nilai (periode, nip, nilai, nip_admin) "
                               "VALUES ('%1', '%2', 2, 'lama'), ('%1', '%3', 2, 'lama');"
                               "DELETE FROM tpp_pengecualian_periodik; INSERT INTO tpp_pengecualian_periodik (periode, nip, alasan) "
                               "VALUES ('%1', '%2', 'lama');"
                               "DELETE FROM tpp_ptkp; INSERT INTO tpp_ptkp (tahun, nip, k, t) VALUES ('2025', '%2', 0, 1)")
                    .arg(periode, nip(1), nip(2)));
        const QString before = db->sql("SELECT CONCAT((SELECT GROUP_CONCAT(CONCAT(nip, nilai)) FROM tpp_kinerja_nilai), "
                                       "(SELECT GROUP_CONCAT(alasan) FROM tpp_pengecualian_periodik), "
                                       "(SELECT GROUP_CONCAT(CONCAT(k, t)) FROM tpp_ptkp))").value(0, 0);
        // The first two data rows are valid for the kind being tested, so a refusal of the third
        // must also undo or withhold those two.
        fixture::Rows rows = {{"NIP", "Nama", "Kolom 3", "Kolom 4"},
                              {nip(1), "A", 3, 1}, {nip(2), "B", QStringLiteral("Cuti besar"), 1}, {nip(3), "C", 4, 1}};
        if (kind == QLatin1String("pengecualian"))
            rows[1][2] = rows[3][2] = QStringLiteral("Tugas belajar");
        if (kind == QLatin1String("ptkp"))
            rows[1][2] = rows[2][2] = 1;
        // Set before the next fix-up, which touches only the second data row, so the bad cell in
        // the third stays as placed.
        rows[3][badColumn] = badCell;
        // The second row's text "Cuti besar" would itself be refused as a score, so kinerja gets a
        // valid 5 there.
        if (kind == QLatin1String("kinerja"))
            rows[2][2] = 5;
        ScriptedPlatform pf;
        bool stayed = false;
        runWith(kind, file(QStringLiteral("bad.xlsx"), rows), [&](TfImportData &d) {
            QVERIFY(!d.importData());
            stayed = d.isVisible();
        }, kind == QLatin1String("ptkp") ? tahun : QString());
        // The dialog must still be open after the refusal, so the user can correct the file
        // without choosing it again.
        QVERIFY(stayed);
        QCOMPARE(refreshed, 0);
        QCOMPARE(pf.lastText(), message);
        // Same snapshot as before the run: not even the valid first rows were stored.
        QCOMPARE(db->sql("SELECT CONCAT((SELECT GROUP_CONCAT(CONCAT(nip, nilai)) FROM tpp_kinerja_nilai), "
                         "(SELECT GROUP_CONCAT(alasan) FROM tpp_pengecualian_periodik), "
                         "(SELECT GROUP_CONCAT(CONCAT(k, t)) FROM tpp_ptkp))").value(0, 0), before);
    }

    // An error value where the import needs a value is refused with the cell
    // and the file named, whichever format holds it; nothing is sent.
    void errorValueRefusedByName_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("error");
        QTest::newRow("ods #N/A") << "ods" << "#N/A";
        QTest::newRow("xls #DIV/0!") << "xls" << "#DIV/0!";
    }
    void errorValueRefusedByName()
    {
        QFETCH(QString, format);
        QFETCH(QString, error);
        db->sql("DELETE FROM tpp_kinerja_nilai");
        const QString path = dir.filePath(QStringLiteral("nilai.") + format);
        // The error sits in the second data row, third column, which is cell C3 of the file.
        const fixture::Rows rows = {{"NIP", "Nama", "Nilai"}, {nip(1), "A", 4},
                                    {nip(2), "B", QVariant::fromValue(fixture::ErrorValue{error})}};
        if (format == QLatin1String("ods"))
            fixture::ods(path, rows);
        else
            fixture::xls(path, rows);
        ScriptedPlatform pf;
        runWith(QStringLiteral("kinerja"), path, [&](TfImportData &d) {
            // The grid shows the error text as the spreadsheet shows it rather than an empty cell.
            QCOMPARE(d.sgImport->gridModel()->row(1).value(2), error);   // shown as the spreadsheet shows it
            QVERIFY(!d.importData());
        });
        QCOMPARE(pf.lastText(), QStringLiteral("Baris 3, kolom Nilai: sel C3 di file nilai.%1 berisi nilai kesalahan %2, bukan "
                                               "data. Perbaiki rumus atau nilainya di file, lalu import lagi.").arg(format, error));
        // The valid first row was not stored either.
        QCOMPARE(count("SELECT COUNT(*) FROM tpp_kinerja_nilai"), QStringLiteral("0"));
    }

    // The client's refusals of how a cell was stored name the cell by its
    // place in the file, also where the columns were picked from elsewhere
    // in the sheet (the salary import maps them by their headers).
    void cellRefusalsNameTheFilesCell()
    {
        const ImportKind &kind = *importKind(QStringLiteral("kinerja"));
        // The first data row is file row 4 + 1 = 5, and data column 2 is B + 2 = D, hence cell D5
        // below.
        sheet::SheetData d(3, 3, 5, 4, 2);   // the used range starts at B4
        d.setFileName(QStringLiteral("nilai.xlsx"));
        d.set(1, 0, nip(1), sheet::CellKind::Text);
        // A formula cell without a stored result is refused, naming the cell and the file.
        d.set(1, 2, QStringLiteral("=C2*2"), sheet::CellKind::Formula);
        QCOMPARE(importrows::checkCells(d, kind),
                 QStringLiteral("Baris 5, kolom Nilai: sel D5 di file nilai.xlsx berisi rumus =C2*2 yang tersimpan tanpa "
                                "hasilnya. Buka file di program spreadsheet, simpan, lalu import lagi."));
        // Data column 2 now maps to file column 7, so the same cell becomes G5 while the row stays
        // 5.
        d.setFileColumns({9, 2, 7});
        d.set(1, 2, QStringLiteral("#REF!"), sheet::CellKind::Error);
        QVERIFY(importrows::checkCells(d, kind).startsWith(QStringLiteral("Baris 5, kolom Nilai: sel G5 di file nilai.xlsx berisi nilai kesalahan #REF!")));
        d.set(1, 2, QStringLiteral("4"), sheet::CellKind::Number);
        // An empty text means the cells passed.
        QCOMPARE(importrows::checkCells(d, kind), QString());
    }

    // The names beside a code travel as empty texts (no check reads them, no
    // row stores them); every other cell, and the row numbers, as they are.
    void namesTravelEmpty()
    {
        // Every cell text contains a quote, so the expected JSON also checks that quotes are
        // escaped.
        const ImportKind &kind = *importKind(QStringLiteral("tppstruktural"));
        sheet::SheetData d(3, 15, 15, 1, 1);
        for (int r = 1; r < 3; ++r)
            for (int c = 0; c < 15; ++c)
                d.set(r, c, QStringLiteral("%1\"%2").arg(r).arg(c + 1), sheet::CellKind::Text);
        QByteArray want = "[";
        for (int r = 1; r < 3; ++r) {
            // Each row array begins with its file row number: data rows 1 and 2 become 2 and 3.
            want += (r > 1 ? ",[" : "[") + QByteArray::number(r + 1);
            for (int c = 1; c <= 15; ++c)
                want += c >= 2 && c <= 5 ? QByteArray(",\"\"") : QStringLiteral(",\"%1\\\"%2\"").arg(r).arg(c).toUtf8();
            want += ']';
        }
        QCOMPARE(importrows::toJson(d, kind.columns, nullptr, kind.unsentColumns), want + ']');
        // Without a kind's unsent columns, only the first two columns are sent, each as it is.
        QCOMPARE(importrows::toJson(d, 2), QByteArray("[[2,\"1\\\"1\",\"1\\\"2\"],[3,\"2\\\"1\",\"2\\\"2\"]]"));
    }

    // Files that cannot be imported: the message, and no dialog.
    void badFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("messageStart");
        QTest::newRow("not a spreadsheet") << "text" << "File ini bukan file spreadsheet";
        QTest::newRow("fewer columns") << "fewer" << "File hanya memiliki 2 kolom, sedangkan import ini membutuhkan 3 kolom.";
        QTest::newRow("password") << "password" << "File spreadsheet dilindungi kata sandi:";
        QTest::newRow("cannot be opened") << "folder" << "File tidak dapat dibuka:";
    }
    void badFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, messageStart);
        // Every case uses the .xlsx extension, so the refusal must come from the content or from
        // opening, not from the name.
        QString path = dir.filePath(QStringLiteral("badfile-") + kind + QStringLiteral(".xlsx"));
        if (kind == QLatin1String("text")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("NIP,Nama,Nilai\n");
        } else if (kind == QLatin1String("fewer")) {
            // The list file has only two columns, while kinerja needs three.
            fixture::xlsx(path, listRows({1}));
        } else if (kind == QLatin1String("password")) {
            fixture::xls(path, listRows({1}), true);
        } else {
            // A folder at the path makes opening fail.
            QDir().mkpath(path);
        }
        db->sql("DELETE FROM tpp_kinerja_nilai");
        ScriptedPlatform pf;
        // No dialog may appear for any of these files.
        QVERIFY(!runWith(QStringLiteral("kinerja"), path, [](TfImportData &) {}));
        QCOMPARE(pf.shown.size(), 1);
        QCOMPARE(int(pf.shown[0].kind), int(MsgKind::Error));
        QVERIFY2(pf.shown[0].text.startsWith(messageStart), qPrintable(pf.shown[0].text));
    }

    void emptySheetAndEsc()
    {
        ScriptedPlatform pf;
        // a header row only: the TER screen warns first, the dialog still opens and refuses
        runWith(QStringLiteral("pphter"), file(QStringLiteral("head.xlsx"), {{"NIP", "Nama", "Akhir"}}), [&](TfImportData &d) {
            QCOMPARE(pf.lastText(), QStringLiteral("Tidak ada data yang bisa diimport!"));
            QVERIFY(!d.importData());
            QCOMPARE(int(pf.lastKind()), int(MsgKind::Error));
            QCOMPARE(pf.lastText(), QStringLiteral("Tidak ada data yang bisa di-Import!"));
        });
        // Only the header row was counted.
        QCOMPARE(rowCountX, 1);
        // a list kind does not warn; Esc sends nothing
        pf.clear();
        db->sql("DELETE FROM tpp_cpnspppk80");
        runWith(QStringLiteral("cpnspppk80"), file(QStringLiteral("esc.xlsx"), listRows({1})), [&](TfImportData &d) {
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        // Esc closed the dialog without a box, without rows and without a refresh.
        QVERIFY(pf.shown.isEmpty());
        QCOMPARE(count("SELECT COUNT(*) FROM tpp_cpnspppk80"), QStringLiteral("0"));
        QCOMPARE(refreshed, 0);
        // the file dialog of the list kinds, cancelled
        runImport(QStringLiteral("cpnspppk80"), caller());
        // (the program's own entries in their order, then OpenDocument)
        QCOMPARE(pf.fileDialogs.last().filters,
                 (QStringList{"File Spreadsheet TPP XLSX|*.xlsx", "File Spreadsheet TPP XLS|*.xls", "File Spreadsheet ODS|*.ods"}));
        QCOMPARE(pf.fileDialogs.last().selectedFilter, 1);
        // and of the payroll, TER and amount kinds
        runImport(QStringLiteral("pphter"), caller());
        QCOMPARE(pf.fileDialogs.last().filters,
                 (QStringList{"File Gaji Export Taspen XLS|*.xls", "File Gaji Export Taspen XLSX|*.xlsx", "File Spreadsheet ODS|*.ods"}));
        QCOMPARE(pf.fileDialogs.last().selectedFilter, 1);
        QCOMPARE(pf.fileDialogs.last().title, QStringLiteral("Import Data Gaji ( pilih file export dari aplikasi gaji taspen)"));
    }

    // Logged in as admin_gaji the client still sends the rows; the server refuses them with its
    // prefix and stores nothing.
    void rightsOnTheServer()
    {
        loginAs(kGaji, QStringLiteral("admin_gaji"));
        db->sql("DELETE FROM tpp_jf80");
        ScriptedPlatform pf;
        runWith(QStringLiteral("fungsional80"), file(QStringLiteral("r.xlsx"), listRows({1})), [&](TfImportData &d) {
            QVERIFY(!d.importData());
        });
        QVERIFY2(pf.lastText().startsWith(kStandard + QStringLiteral("Akses ditolak")), qPrintable(pf.lastText()));
        QCOMPARE(count("SELECT COUNT(*) FROM tpp_jf80"), QStringLiteral("0"));
    }

    void everyKindIsOneRowOfData()
    {
        // Each kind must name as many headers and rules as columns, and its call must bind the
        // rows and its key parameter.
        QCOMPARE(importKinds().size(), 13);
        for (const ImportKind &k : importKinds()) {
            QCOMPARE(k.headers.size(), k.columns);
            QCOMPARE(k.rules.size(), k.columns);
            QVERIFY(k.call.contains(QLatin1String(":var_data")));
            QVERIFY(k.call.contains(QStringLiteral(":") + k.keyParam));
            // Unsent columns are counted from 1, so rule(c - 1) is the same column counted from 0.
            for (int c : k.unsentColumns)   // a column sent empty is one the client does not check either
                QVERIFY(c >= 1 && c <= k.columns && k.rule(c - 1) == CellRule::Any);
        }
        // Row numbers in messages group thousands with spaces: 1234567 becomes 1 234 567.
        QCOMPARE(importrows::rowNumber(1234567), QStringLiteral("1 234 567"));
        // An unknown kind name yields a null pointer instead of a kind.
        QVERIFY(!importKind(QStringLiteral("lainnya")));
    }
};

// Provides main(), creating the application the widgets and dialogs need and running each private
// slot, with init before each test.
QTEST_MAIN(TestImport)
#include "test_import.moc"
