// The spreadsheet layer: cell texts of xlsx, ods and xls files, the used range
// of the first worksheet, the bad-file messages, and the xlsx writer.
#include "db/ResultSet.h"
#include "spreadsheet/OrcusSheet.h"
#include "spreadsheet/SheetReader.h"
#include "spreadsheet/SheetWriter.h"
#include "support/Workbooks.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <xlsxwriter.h>

#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

using sheet::CellKind;

namespace {
// The same rows in every format: header, texts, numbers, a date, an empty cell.
const fixture::Rows kRows = {
    {QStringLiteral("NIP"), QStringLiteral("Nama ASN"), QStringLiteral("Nilai")},
    {QStringLiteral("198501012010011001"), QStringLiteral("Ayu Lestari, S.E."), 4},
    {QStringLiteral("199002022015022002"), QStringLiteral("Budi \"Bud\" O'Neil"), 1234.5},
    {198501012010011001.0, QStringLiteral("Çatur Ñ"), 0.1 + 0.2},
    {QStringLiteral("197001012000011003"), QVariant(), QDate(2025, 3, 31)},
    {QStringLiteral("x"), -7, 123456789012345.0},
};

struct Expect {
    QString text;
    CellKind kind;
};
const QList<QList<Expect>> kExpect = {
    {{"NIP", CellKind::Text}, {"Nama ASN", CellKind::Text}, {"Nilai", CellKind::Text}},
    {{"198501012010011001", CellKind::Text}, {"Ayu Lestari, S.E.", CellKind::Text}, {"4", CellKind::Number}},
    {{"199002022015022002", CellKind::Text}, {"Budi \"Bud\" O'Neil", CellKind::Text}, {"1234.5", CellKind::Number}},
    {{"1.98501012010011E+17", CellKind::Number}, {"Çatur Ñ", CellKind::Text}, {"0.3", CellKind::Number}},
    {{"197001012000011003", CellKind::Text}, {"", CellKind::Empty}, {"2025-03-31", CellKind::Date}},
    {{"x", CellKind::Text}, {"-7", CellKind::Number}, {"123456789012345", CellKind::Number}},
};

QByteArray zipEntry(const QString &path, const QString &entry)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    orcus::zip_archive_stream_blob blob(reinterpret_cast<const uint8_t *>(bytes.constData()), static_cast<size_t>(bytes.size()));
    orcus::zip_archive zip(&blob);
    zip.load();
    std::vector<unsigned char> out;
    if (!zip.read_file_entry(entry.toStdString(), out))
        return {};
    return QByteArray(reinterpret_cast<const char *>(out.data()), static_cast<qsizetype>(out.size()));
}

// A hand-made xlsx package: shared strings with entities (and a rich text), an
// inline string with a phonetic run, dates in two formats, a boolean, formula
// results, cells and rows without their address; workbookPr as given.
QByteArray handMadeXlsx(const QByteArray &workbookPr, const QByteArray &extraCell, bool rich)
{
    const QByteArray third = rich ? QByteArray("<si><r><rPr><b/><sz val=\"11\"/></rPr><t>Rich</t></r><r><t>, text</t></r></si>")
                                  : QByteArray("<si><t>Plain</t></si>");
    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    const QByteArray rels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    return fixture::zipStored({
        {QStringLiteral("[Content_Types].xml"),
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
         "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
         "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
         "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
         "</Types>"},
        {QStringLiteral("_rels/.rels"),
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" + rels + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {QStringLiteral("xl/workbook.xml"),
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook " + ns + " xmlns:r=\"" + rels + "\"><workbookPr " + workbookPr
             + "/><sheets><sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" + rels + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"" + rels + "/styles\" Target=\"styles.xml\"/>"
         "<Relationship Id=\"rId3\" Type=\"" + rels + "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
        {QStringLiteral("xl/styles.xml"),
         "<styleSheet " + ns + "><numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy\"/></numFmts>"
         "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\"/></cellStyleXfs><cellXfs count=\"3\"><xf numFmtId=\"0\" xfId=\"0\"/>"
         "<xf numFmtId=\"164\" xfId=\"0\" applyNumberFormat=\"1\"/><xf numFmtId=\"14\" xfId=\"0\" applyNumberFormat=\"1\"/>"
         "</cellXfs></styleSheet>"},
        {QStringLiteral("xl/sharedStrings.xml"),
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst " + ns + " count=\"3\" uniqueCount=\"3\">"
         "<si><t>NIP</t></si><si><t xml:space=\"preserve\"> Ayu &amp; &lt;&#246;&#x1F600;&gt; </t></si>"
         + third + "</sst>"},
        {QStringLiteral("xl/worksheets/sheet1.xml"),
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<worksheet " + ns + "><dimension ref=\"A1:F4\"/><sheetData>\n"
         "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c><c r=\"C1\" t=\"s\"><v>2</v></c>"
         "<c t=\"s\"><v>0</v></c></row>\n"
         "<row r=\"2\" spans=\"1:5\"><c r=\"A2\" t=\"inlineStr\"><is><t>198501012010011001</t><rPh sb=\"0\" eb=\"1\"><t>x</t></rPh></is></c>"
         "<c r=\"B2\" s=\"1\"><v>45747</v></c><c r=\"C2\" s=\"2\"><v>45747.5</v></c><c r=\"D2\" t=\"b\"><v>1</v></c>"
         "<c r=\"E2\"><f>1+1</f><v>2</v></c>" + extraCell + "</row>\n"
         "<row><c r=\"B3\" t=\"str\"><f>\"a\"&amp;\"b\"</f><v>a&amp;b</v></c><c r=\"C3\"><v>1.5E+20</v></c>"
         "<c r=\"D3\" s=\"1\"/><c r=\"E3\"><v>-0.1</v></c></row>\n"
         "<row r=\"5\" ht=\"12\"/><row r=\"6\"><c r=\"A6\"><v>7</v></c><c><v>8</v></c></row>\n"
         "</sheetData></worksheet>"},
    });
}

QStringList cells(const sheet::SheetData &d)
{
    QStringList out;
    for (int r = 0; r < d.rowCount(); ++r)
        for (int c = 0; c < d.columnCount(); ++c)
            out << QStringLiteral("%1,%2 %3 %4").arg(r).arg(c).arg(int(d.kind(r, c))).arg(d.text(r, c));
    return out;
}
} // namespace

class TestSheet : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }

private slots:
    void cellTexts_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("xlsx") << "xlsx";
        QTest::newRow("ods") << "ods";
        QTest::newRow("xls") << "xls";
    }
    void cellTexts()
    {
        QFETCH(QString, format);
        const QString file = path(QStringLiteral("cells.") + format);
        if (format == QLatin1String("xlsx"))
            fixture::xlsx(file, kRows);
        else if (format == QLatin1String("ods"))
            fixture::ods(file, kRows);
        else
            fixture::xls(file, kRows);
        const sheet::SheetData d = sheet::readFirstSheet(QStringLiteral("  ") + file + QStringLiteral(" "));
        QCOMPARE(d.rowCount(), kExpect.size());
        QCOMPARE(d.columnCount(), 3);
        for (int r = 0; r < kExpect.size(); ++r)
            for (int c = 0; c < 3; ++c) {
                QCOMPARE(d.text(r, c), kExpect[r][c].text);
                QCOMPARE(int(d.kind(r, c)), int(kExpect[r][c].kind));
            }
    }

    void usedRangeOfFirstSheetOnly()
    {
        // starts at B3, holds a fourth column, and a second sheet that is ignored
        const QString file = path(QStringLiteral("range.xlsx"));
        fixture::xlsx(file,
                      {{}, {}, {QVariant(), QStringLiteral("NIP"), QStringLiteral("Nama"), QStringLiteral("Alasan"), QStringLiteral("extra")},
                       {QVariant(), QStringLiteral("1"), QStringLiteral("A"), QVariant(), QStringLiteral("e1")},
                       {QVariant(), QStringLiteral("2"), QStringLiteral("B"), QStringLiteral("pindah"), QStringLiteral("e2")}},
                      {{{QStringLiteral("other sheet")}}});
        sheet::ReadOptions o;
        o.maxColumns = 3;
        const sheet::SheetData d = sheet::readFirstSheet(file, o);
        QCOMPARE(d.rowCount(), 3);
        QCOMPARE(d.columnCount(), 3);
        QCOMPARE(d.usedColumnCount(), 4);
        QCOMPARE(d.firstRow(), 3);
        QCOMPARE(d.firstColumn(), 2);
        QCOMPARE(d.fileRow(2), 5);
        QCOMPARE(d.text(0, 0), QStringLiteral("NIP"));
        QCOMPARE(d.text(2, 2), QStringLiteral("pindah"));
        QCOMPARE(d.text(1, 2), QString());
        QCOMPARE(d.text(1, 3), QString());   // beyond the kept columns
    }

    void inlineStrings()
    {
        // texts kept in the cells themselves, as some programs write them
        const QString f = path(QStringLiteral("inline.xlsx"));
        lxw_workbook_options opt{};
        opt.constant_memory = LXW_TRUE;
        lxw_workbook *wb = workbook_new_opt(QFile::encodeName(f).constData(), &opt);
        lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
        worksheet_write_string(ws, 0, 0, "NIP", nullptr);
        worksheet_write_string(ws, 0, 1, "Nama & \"Alasan\" <x>", nullptr);
        worksheet_write_string(ws, 1, 0, "198501012010011001", nullptr);
        worksheet_write_number(ws, 1, 1, 42, nullptr);
        QCOMPARE(workbook_close(wb), LXW_NO_ERROR);
        QVERIFY(zipEntry(f, QStringLiteral("xl/worksheets/sheet1.xml")).contains("inlineStr"));
        const sheet::SheetData d = sheet::readFirstSheet(f);
        QCOMPARE(d.rowCount(), 2);
        QCOMPARE(d.text(0, 1), QStringLiteral("Nama & \"Alasan\" <x>"));
        QCOMPARE(d.text(1, 0), QStringLiteral("198501012010011001"));
        QCOMPARE(int(d.kind(1, 0)), int(CellKind::Text));
        QCOMPARE(d.text(1, 1), QStringLiteral("42"));
    }

    void emptySheetAndFormulaResults()
    {
        const QString empty = path(QStringLiteral("empty.xlsx"));
        fixture::xlsx(empty, {});
        QCOMPARE(sheet::readFirstSheet(empty).rowCount(), 0);

        const QString f = path(QStringLiteral("formula.xlsx"));
        lxw_workbook *wb = workbook_new(QFile::encodeName(f).constData());
        lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
        worksheet_write_number(ws, 0, 0, 2, nullptr);
        worksheet_write_formula_num(ws, 0, 1, "=A1*21", nullptr, 42);
        worksheet_write_formula_str(ws, 0, 2, "=\"a\"&\"b\"", nullptr, "ab");
        QCOMPARE(workbook_close(wb), LXW_NO_ERROR);
        const sheet::SheetData d = sheet::readFirstSheet(f);
        QCOMPARE(d.text(0, 1), QStringLiteral("42"));
        QCOMPARE(d.text(0, 2), QStringLiteral("ab"));
    }

    // The worksheet scanner reads what the library reads, cell for cell, and
    // leaves a file with a cell it does not know to the library.
    void scannerAgreesWithTheLibrary_data()
    {
        QTest::addColumn<QByteArray>("workbookPr");
        QTest::addColumn<QByteArray>("extraCell");
        QTest::addColumn<bool>("rich");
        QTest::addColumn<bool>("scanned");
        QTest::addColumn<bool>("libraryAgrees");
        QTest::addColumn<QString>("date");
        QTest::newRow("1900 dates") << QByteArray() << QByteArray() << false << true << true << "2025-03-31";
        // the library ignores a workbook's 1904 date system
        QTest::newRow("1904 dates") << QByteArray("date1904=\"1\"") << QByteArray() << false << true << false << "2029-04-01";
        QTest::newRow("error cell") << QByteArray() << QByteArray("<c r=\"F2\" t=\"e\"><v>#DIV/0!</v></c>") << false << false
                                    << true << "2025-03-31";
        QTest::newRow("shared string beyond the list") << QByteArray() << QByteArray("<c r=\"F2\" t=\"s\"><v>99</v></c>")
                                                       << false << false << true << "2025-03-31";
        QTest::newRow("unknown element") << QByteArray() << QByteArray("<c r=\"F2\"><v>1</v><extLst/></c>") << false << false
                                         << true << "2025-03-31";
        // the library numbers the runs of a rich text as strings of their
        // own, so every later shared string is taken from the wrong place;
        // the scanner keeps one string per entry
        QTest::newRow("rich text") << QByteArray() << QByteArray() << true << true << false << "2025-03-31";
    }
    void scannerAgreesWithTheLibrary()
    {
        QFETCH(QByteArray, workbookPr);
        QFETCH(QByteArray, extraCell);
        QFETCH(bool, rich);
        QFETCH(bool, scanned);
        QFETCH(bool, libraryAgrees);
        QFETCH(QString, date);
        const QByteArray bytes = handMadeXlsx(workbookPr, extraCell, rich);
        const std::string_view view(bytes.constData(), static_cast<size_t>(bytes.size()));
        sheet::SheetData fast;
        QCOMPARE(sheet::scanXlsx(view, {}, fast), scanned);
        bool hadSheet = false;
        const sheet::SheetData library = sheet::readWithOrcus(sheet::OrcusFormat::Xlsx, view, {}, hadSheet);
        QVERIFY(hadSheet);
        if (scanned && libraryAgrees) {
            QCOMPARE(cells(fast), cells(library));
            QCOMPARE(fast.usedColumnCount(), library.usedColumnCount());
            QCOMPARE(fast.firstRow(), library.firstRow());
        }
        // the reader's answer either way
        const QString file = path(QStringLiteral("hand.xlsx"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        const sheet::SheetData d = sheet::readFirstSheet(file);
        if (libraryAgrees)
            QCOMPARE(cells(d), cells(library));
        QCOMPARE(d.text(0, 1), QString::fromUtf8(" Ayu & <\u00f6\U0001F600> "));
        QCOMPARE(d.text(0, 2), rich ? QStringLiteral("Rich, text") : QStringLiteral("Plain"));
        QCOMPARE(d.text(0, 3), QStringLiteral("NIP"));
        QCOMPARE(d.text(1, 0), QStringLiteral("198501012010011001"));
        QCOMPARE(d.text(2, 1), QStringLiteral("a&b"));
        QCOMPARE(d.text(5, 1), QStringLiteral("8"));
        QCOMPARE(d.text(1, 1), date);
        QCOMPARE(int(d.kind(1, 1)), int(CellKind::Date));
    }

    void badFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("messageStart");
        QTest::newRow("missing") << "missing" << "File tidak ditemukan:";
        QTest::newRow("folder") << "folder" << "File tidak dapat dibuka:";
        QTest::newRow("text file") << "text" << "File ini bukan file spreadsheet yang bisa dibaca (xlsx, xls atau ods):\rbad.xlsx";
        QTest::newRow("zip of something else") << "zip" << "File ini bukan file spreadsheet";
        QTest::newRow("compound file of something else") << "doc" << "File ini bukan file spreadsheet";
        QTest::newRow("damaged xlsx") << "damaged" << "File spreadsheet rusak dan tidak dapat dibaca:\rbad.xlsx";
        QTest::newRow("password xlsx") << "password xlsx" << "File spreadsheet dilindungi kata sandi:\rbad.xlsx";
        QTest::newRow("password xls") << "password xls" << "File spreadsheet dilindungi kata sandi:\rbad.xlsx";
    }
    void badFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, messageStart);
        const QString file = path(QStringLiteral("bad.xlsx"));
        QFile::remove(file);
        QDir(file).removeRecursively();
        auto write = [&](const QByteArray &b) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(b);
        };
        if (kind == QLatin1String("folder")) {
            QDir().mkpath(file);
        } else if (kind == QLatin1String("text")) {
            write("NIP;Nama\n198501012010011001;Ayu\n");
        } else if (kind == QLatin1String("zip")) {
            write(fixture::zipStored({{QStringLiteral("word/document.xml"), QByteArray("<w/>")}}));
        } else if (kind == QLatin1String("doc")) {
            fixture::compoundFile(file, QStringLiteral("WordDocument"), QByteArray(5000, 'x'));
        } else if (kind == QLatin1String("damaged")) {
            const QString good = path(QStringLiteral("good.xlsx"));
            fixture::xlsx(good, kRows);
            QFile g(good);
            QVERIFY(g.open(QIODevice::ReadOnly));
            write(g.readAll().left(static_cast<int>(g.size() / 2)));
        } else if (kind == QLatin1String("password xlsx")) {
            fixture::compoundFile(file, QStringLiteral("EncryptedPackage"), QByteArray(5000, '\x11'));
        } else if (kind == QLatin1String("password xls")) {
            fixture::xls(file, kRows, true);
        }
        try {
            sheet::readFirstSheet(file);
            QFAIL("the file was read");
        } catch (const sheet::SheetError &e) {
            QVERIFY2(e.message().startsWith(messageStart), qPrintable(e.message()));
        }
    }

    void writerRoundTripAndLayout()
    {
        const QString file = path(QStringLiteral("export.xlsx"));
        {
            QFile old(file);   // an older export is replaced
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        sheet::SheetTable t;
        t.headers = {QStringLiteral("NIP"), QStringLiteral("Kd Jabatan"), QStringLiteral("TPP Total"), QStringLiteral("Keterangan")};
        t.numeric = {false, false, true, true};
        const QList<QStringList> rows = {
            {"198501012010011001", "0012", "2500000", "baru"},
            {"199002022015022002", "0140", "-12.5", ""},
            {"197001012000011003", "7", "", "1.500.000"},   // not a plain number: stays text
        };
        t.rowCount = static_cast<int>(rows.size());
        t.cell = [&](int r, int c) { return rows[r][c]; };
        sheet::writeXlsx(file, t);
        QVERIFY(QDir(dir.path()).entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral(".tmp")).isEmpty());

        const sheet::SheetData d = sheet::readFirstSheet(file);
        QCOMPARE(d.rowCount(), 4);
        QCOMPARE(d.text(0, 2), QStringLiteral("TPP Total"));
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < 4; ++c)
                QCOMPARE(d.text(r + 1, c), rows[r][c]);
        QCOMPARE(int(d.kind(1, 0)), int(CellKind::Text));
        QCOMPARE(int(d.kind(1, 1)), int(CellKind::Text));
        QCOMPARE(int(d.kind(1, 2)), int(CellKind::Number));
        QCOMPARE(int(d.kind(3, 3)), int(CellKind::Text));

        const QByteArray xml = zipEntry(file, QStringLiteral("xl/worksheets/sheet1.xml"));
        QVERIFY(xml.contains("ySplit=\"1\""));                 // header row frozen
        QVERIFY(xml.contains("<col min=\"1\" max=\"1\" width=\"20"));   // 18 digits + margin
        QVERIFY(zipEntry(file, QStringLiteral("xl/styles.xml")).contains("<b/>"));
    }

    void writerResultSetAndFailure()
    {
        ResultSet rs({QStringLiteral("nip"), QStringLiteral("unit_id"), QStringLiteral("tpp_bruto")});
        rs.setNumeric({false, true, true});
        rs.appendRow({QStringLiteral("198501012010011001"), QStringLiteral("0101"), QStringLiteral("3250000")});
        const QString file = path(QStringLiteral("rs.xlsx"));
        sheet::writeXlsx(file, rs, {QStringLiteral("unit_id")});
        const sheet::SheetData d = sheet::readFirstSheet(file);
        QCOMPARE(d.text(1, 1), QStringLiteral("0101"));
        QCOMPARE(int(d.kind(1, 2)), int(CellKind::Number));

        try {
            sheet::writeXlsx(path(QStringLiteral("no/such/folder/x.xlsx")), rs);
            QFAIL("written");
        } catch (const sheet::SheetError &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("File tidak dapat disimpan:")), qPrintable(e.message()));
        }
    }
};

QTEST_GUILESS_MAIN(TestSheet)
#include "test_sheet.moc"
