// The spreadsheet layer: cell texts of xlsx, ods and xls files, the used range
// of the first worksheet, what the package and the XML may hold, number
// formats and date serials, the bad-file messages, and the xlsx writer.
#include "db/ResultSet.h"
#include "spreadsheet/SheetReader.h"
#include "spreadsheet/SheetWriter.h"
#include "spreadsheet/Zip.h"
#include "support/Workbooks.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <xlsxwriter.h>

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

// One expected reading of a cell, its text and the kind it was stored as; kExpect holds one per
// position of kRows, row for row and column for column.
struct Expect {
    QString text;
    CellKind kind;
};
// The same NIP digits read back differently by how they were written: as a string they stay Text
// with all 18 digits, as the double 198501012010011001.0 they become Number "1.98501012010011E+17"
// (15 significant digits in E notation). 0.1 + 0.2 reads back as "0.3", the QVariant() gap reads
// as Empty with "", and the QDate reads as Date "2025-03-31".
const QList<QList<Expect>> kExpect = {
    {{"NIP", CellKind::Text}, {"Nama ASN", CellKind::Text}, {"Nilai", CellKind::Text}},
    {{"198501012010011001", CellKind::Text}, {"Ayu Lestari, S.E.", CellKind::Text}, {"4", CellKind::Number}},
    {{"199002022015022002", CellKind::Text}, {"Budi \"Bud\" O'Neil", CellKind::Text}, {"1234.5", CellKind::Number}},
    {{"1.98501012010011E+17", CellKind::Number}, {"Çatur Ñ", CellKind::Text}, {"0.3", CellKind::Number}},
    {{"197001012000011003", CellKind::Text}, {"", CellKind::Empty}, {"2025-03-31", CellKind::Date}},
    {{"x", CellKind::Text}, {"-7", CellKind::Number}, {"123456789012345", CellKind::Number}},
};

// Loads the whole file into memory and hands the bytes to sheet::ZipArchive to pull out one entry,
// so a test can look at the raw XML a writer produced, such as whether strings were written inline
// or the header row is frozen.
QByteArray zipEntry(const QString &path, const QString &entry)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    return sheet::ZipArchive(bytes).read(entry);
}

// Namespace of the SpreadsheetML parts: the default xmlns of workbook, styles, shared strings and
// worksheet, and the x: prefix in the prefixed-worksheet case.
const QByteArray kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// Base of every relationship Type below; "/officeDocument", "/worksheet" and so on are appended to
// it.
const QByteArray kRels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A hand-made xlsx package, part by part, so that each case can change one
// thing: the workbook's properties, the cells of row 2 after E2, the shared
// strings after the third, the worksheet's XML as a whole, where the parts
// lie and how their content types are declared.
struct Package {
    // Spliced verbatim inside <workbookPr .../>; empty leaves a bare element, "date1904=\"1\""
    // switches the workbook to the 1904 date system.
    QByteArray workbookPr;
    // Raw <c> elements appended to row 2 after E2, so a case can add F2, G2 and so on without
    // touching the other cells.
    QByteArray extraCells;
    // Extra <si> items after the three built-in shared strings, so the first of them has index 3
    // and is reached by a t="s" cell with <v>3</v>.
    QByteArray extraStrings;
    // Since extraCells only live in the default worksheet, they have no effect once sheetXml is
    // set.
    QByteArray sheetXml;         // replaces the worksheet when set
    // Prefixes every workbook relationship Target with "/xl/", making it package-absolute instead
    // of relative to the xl/ folder.
    bool absoluteTargets = false;
    // Declares the workbook's main content type as the Default for every .xml part instead of an
    // Override for /xl/workbook.xml, so the workbook has to be found without that override.
    bool defaultContentTypes = false;
    // Lists a chart sheet (rId9) before the data sheet; its target chartsheets/sheet1.xml is not
    // among the parts written, so the reader has to pass it by to reach the first worksheet.
    bool chartSheetFirst = false;
    // Target of the package's root officeDocument relationship; pointing it at a word part turns
    // the package into a text document.
    QByteArray officeDocument = "xl/workbook.xml";

    // Builds every part from the fields above and packs them, in the order listed, into an
    // uncompressed zip through fixture::zipStored.
    QByteArray bytes() const
    {
        const QByteArray ns = "xmlns=\"" + kMain + "\"";
        const QByteArray dir = absoluteTargets ? "/xl/" : "";
        const QByteArray types = defaultContentTypes
            ? "<Default Extension=\"xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
            : "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
              "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>";
        const QByteArray sheets = chartSheetFirst
            ? "<sheet name=\"Grafik\" sheetId=\"2\" r:id=\"rId9\"/><sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/>"
            : "<sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/>";
        // The default worksheet tests addressing and styles: the dimension says A1:F4 though cells
        // reach A6; D1 has no r and follows C1; row 3 has no r and follows row 2; the addressless
        // cell after A6 becomes B6. B2 uses style 1 (dd/mm/yyyy) and C2 style 2, so 45747 and
        // 45747.5 become dates. D3 has a style but no value and stays empty. The rPh phonetic run
        // in A2 must not add its "x" to the text.
        const QByteArray sheet = !sheetXml.isEmpty() ? sheetXml :
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<worksheet " + ns + "><dimension ref=\"A1:F4\"/><sheetData>\n"
            "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c><c r=\"C1\" t=\"s\"><v>2</v></c>"
            "<c t=\"s\"><v>0</v></c></row>\n"
            "<row r=\"2\" spans=\"1:5\"><c r=\"A2\" t=\"inlineStr\"><is><t>198501012010011001</t><rPh sb=\"0\" eb=\"1\"><t>x</t></rPh></is></c>"
            "<c r=\"B2\" s=\"1\"><v>45747</v></c><c r=\"C2\" s=\"2\"><v>45747.5</v></c><c r=\"D2\" t=\"b\"><v>1</v></c>"
            "<c r=\"E2\"><f>1+1</f><v>2</v></c>" + extraCells + "</row>\n"
            "<row><c r=\"B3\" t=\"str\"><f>\"a\"&amp;\"b\"</f><v>a&amp;b</v></c><c r=\"C3\"><v>1.5E+20</v></c>"
            "<c r=\"D3\" s=\"1\"/><c r=\"E3\"><v>-0.1</v></c></row>\n"
            "<row r=\"5\" ht=\"12\"/><row r=\"6\"><c r=\"A6\"><v>7</v></c><c><v>8</v></c></row>\n"
            "</sheetData></worksheet>";
        // cellXfs index 0 is general, 1 the custom format 164, 2 built-in 14 and 3 built-in 21,
        // which the cases read as time only. Shared string 1 keeps its leading and trailing spaces
        // and resolves entity and numeric references, including a character beyond the BMP; string
        // 2 is rich text whose two runs are joined and whose run properties are dropped.
        QList<QPair<QString, QByteArray>> parts = {
            {QStringLiteral("[Content_Types].xml"),
             "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
             "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
             "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
             + types + "</Types>"},
            {QStringLiteral("_rels/.rels"),
             "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
             "<Relationship Id=\"rId1\" Type=\"" + kRels + "/officeDocument\" Target=\"" + officeDocument + "\"/></Relationships>"},
            {QStringLiteral("xl/workbook.xml"),
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook " + ns + " xmlns:r=\"" + kRels + "\"><workbookPr " + workbookPr
                 + "/><sheets>" + sheets + "</sheets></workbook>"},
            {QStringLiteral("xl/_rels/workbook.xml.rels"),
             "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
             "<Relationship Id=\"rId1\" Type=\"" + kRels + "/worksheet\" Target=\"" + dir + "worksheets/sheet1.xml\"/>"
             "<Relationship Id=\"rId9\" Type=\"" + kRels + "/chartsheet\" Target=\"" + dir + "chartsheets/sheet1.xml\"/>"
             "<Relationship Id=\"rId2\" Type=\"" + kRels + "/styles\" Target=\"" + dir + "styles.xml\"/>"
             "<Relationship Id=\"rId3\" Type=\"" + kRels + "/sharedStrings\" Target=\"" + dir + "sharedStrings.xml\"/></Relationships>"},
            {QStringLiteral("xl/styles.xml"),
             "<styleSheet " + ns + "><numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy\"/></numFmts>"
             "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\"/></cellStyleXfs><cellXfs count=\"4\"><xf numFmtId=\"0\" xfId=\"0\"/>"
             "<xf numFmtId=\"164\" xfId=\"0\" applyNumberFormat=\"1\"/><xf numFmtId=\"14\" xfId=\"0\" applyNumberFormat=\"1\"/>"
             "<xf numFmtId=\"21\" xfId=\"0\" applyNumberFormat=\"1\"/></cellXfs></styleSheet>"},
            {QStringLiteral("xl/sharedStrings.xml"),
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst " + ns + " count=\"3\" uniqueCount=\"3\">"
             "<si><t>NIP</t></si><si><t xml:space=\"preserve\"> Ayu &amp; &lt;&#246;&#x1F600;&gt; </t></si>"
             "<si><r><rPr><b/><sz val=\"11\"/></rPr><t>Kepala Dinas</t></r><r><t xml:space=\"preserve\"> Kesehatan</t></r></si>"
             + extraStrings + "</sst>"},
            {QStringLiteral("xl/worksheets/sheet1.xml"), sheet},
        };
        return fixture::zipStored(parts);
    }
};

// Lists every position of the kept range, empty or not, as "row,col kind text" with the kind as an
// integer, so a whole grid is compared in one QCOMPARE; the integers follow the order the "-tndbe"
// lookup in xlsxPackages relies on (0 Empty, 1 Text, 2 Number, 3 Date, 4 Bool, 5 Error).
QStringList cells(const sheet::SheetData &d)
{
    QStringList out;
    for (int r = 0; r < d.rowCount(); ++r)
        for (int c = 0; c < d.columnCount(); ++c)
            out << QStringLiteral("%1,%2 %3 %4").arg(r).arg(c).arg(int(d.kind(r, c))).arg(d.text(r, c));
    return out;
}
} // namespace

// Every file a test writes goes into one temporary folder owned by the test object; names such as
// hand.xlsx and bad.xlsx are reused, so each data row overwrites the previous row's file.
class TestSheet : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }

private slots:
    // Runs cellTexts once per format, each written from the same kRows.
    void cellTexts_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("xlsx") << "xlsx";
        QTest::newRow("ods") << "ods";
        QTest::newRow("xls") << "xls";
    }
    // Each format must give exactly the 6 by 3 grid of kExpect, text and kind alike.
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
        // The path is padded with spaces on both sides, so readFirstSheet must trim it before
        // opening the file.
        const sheet::SheetData d = sheet::readFirstSheet(QStringLiteral("  ") + file + QStringLiteral(" "));
        QCOMPARE(d.rowCount(), kExpect.size());
        QCOMPARE(d.columnCount(), 3);
        for (int r = 0; r < kExpect.size(); ++r)
            for (int c = 0; c < 3; ++c) {
                QCOMPARE(d.text(r, c), kExpect[r][c].text);
                QCOMPARE(int(d.kind(r, c)), int(kExpect[r][c].kind));
            }
    }

    // Rows 1 and 2 and column A are empty, so the used range starts at B3 (1-based file
    // coordinates) and spans B to E over rows 3 to 5.
    void usedRangeOfFirstSheetOnly()
    {
        // starts at B3, holds a fourth column, and a second sheet that is ignored
        const QString file = path(QStringLiteral("range.xlsx"));
        // The last argument is a second sheet, which reading the first sheet must leave out.
        fixture::xlsx(file,
                      {{}, {}, {QVariant(), QStringLiteral("NIP"), QStringLiteral("Nama"), QStringLiteral("Alasan"), QStringLiteral("extra")},
                       {QVariant(), QStringLiteral("1"), QStringLiteral("A"), QVariant(), QStringLiteral("e1")},
                       {QVariant(), QStringLiteral("2"), QStringLiteral("B"), QStringLiteral("pindah"), QStringLiteral("e2")}},
                      {{{QStringLiteral("other sheet")}}});
        sheet::ReadOptions o;
        // Keeps only B, C and D of the four used columns; usedColumnCount still reports 4, so
        // callers can tell that columns were cut off.
        o.maxColumns = 3;
        const sheet::SheetData d = sheet::readFirstSheet(file, o);
        QCOMPARE(d.rowCount(), 3);
        QCOMPARE(d.columnCount(), 3);
        QCOMPARE(d.usedColumnCount(), 4);
        QCOMPARE(d.firstRow(), 3);
        QCOMPARE(d.firstColumn(), 2);
        // Kept row 2 maps back to file row firstRow + 2 = 3 + 2 = 5.
        QCOMPARE(d.fileRow(2), 5);
        QCOMPARE(d.text(0, 0), QStringLiteral("NIP"));
        QCOMPARE(d.text(2, 2), QStringLiteral("pindah"));
        // The empty D4 reads as empty text, as does the column beyond the kept three on the next
        // line.
        QCOMPARE(d.text(1, 2), QString());
        QCOMPARE(d.text(1, 3), QString());   // beyond the kept columns
    }

    // libxlsxwriter in constant_memory mode writes strings inline in the cells instead of into a
    // shared-string table; the zipEntry check confirms that the inlineStr path is really the one
    // being read.
    void inlineStrings()
    {
        // texts kept in the cells themselves, as some programs write them
        const QString f = path(QStringLiteral("inline.xlsx"));
        // Value-initialised so that every option other than constant_memory keeps its zero
        // default.
        lxw_workbook_options opt{};
        opt.constant_memory = LXW_TRUE;
        lxw_workbook *wb = workbook_new_opt(QFile::encodeName(f).constData(), &opt);
        lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
        worksheet_write_string(ws, 0, 0, "NIP", nullptr);
        worksheet_write_string(ws, 0, 1, "Nama & \"Alasan\" <x>", nullptr);
        worksheet_write_string(ws, 1, 0, "198501012010011001", nullptr);
        worksheet_write_number(ws, 1, 1, 42, nullptr);
        // The file is only written when the workbook is closed, so the close must succeed before
        // anything is read.
        QCOMPARE(workbook_close(wb), LXW_NO_ERROR);
        QVERIFY(zipEntry(f, QStringLiteral("xl/worksheets/sheet1.xml")).contains("inlineStr"));
        const sheet::SheetData d = sheet::readFirstSheet(f);
        QCOMPARE(d.rowCount(), 2);
        QCOMPARE(d.text(0, 1), QStringLiteral("Nama & \"Alasan\" <x>"));
        QCOMPARE(d.text(1, 0), QStringLiteral("198501012010011001"));
        QCOMPARE(int(d.kind(1, 0)), int(CellKind::Text));
        // A whole number written as 42 reads back as "42", without a decimal part.
        QCOMPARE(d.text(1, 1), QStringLiteral("42"));
    }

    // A workbook with no rows gives zero rows; formula cells read back as the result values stored
    // with them (42 and "ab"), which are the values passed to the writer here.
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

    // What an xlsx package may hold, one thing changed per case: every cell
    // named is read as given ("B2 d 2025-03-31": address, kind, text), or
    // the file is refused with a message that starts as given.
    void xlsxPackages_data()
    {
        // Each row gives the package bytes, the "address kind text" entries expected, and a
        // message prefix; an empty prefix means the file must be read.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("refusal");
        // What the plain package gives: D1 repeats shared string 0, C1 joins the rich runs, E2's
        // formula gives its stored 2 as a Number, C3 keeps "1.5E+20" as written, and D3, row 4 and
        // row 5 have nothing to show.
        const QStringList base = {"A1 t NIP", "B1 t  Ayu & <\u00f6\U0001F600> ", "C1 t Kepala Dinas Kesehatan", "D1 t NIP",
                                  "A2 t 198501012010011001", "B2 d 2025-03-31", "C2 d 2025-03-31 12:00:00", "D2 b True",
                                  "E2 n 2", "B3 t a&b", "C3 n 1.5E+20", "E3 n -0.1", "A6 n 7", "B6 n 8"};
        // The plain cells plus the ones a case adds in row 2.
        const auto with = [&](const QStringList &more) { return base + more; };
        QTest::newRow("plain") << Package{}.bytes() << base << QString();
        Package p;
        // In the 1904 system the same serial lies 1462 days later: 45747 is 2025-03-31 from 1900
        // but 2029-04-01 from 1904 (44285 from 1904 gives 2025-03-31, and 45747 - 44285 = 1462).
        p.workbookPr = "date1904=\"1\"";
        QTest::newRow("1904 dates") << p.bytes() << QStringList{"B2 d 2029-04-01", "C2 d 2029-04-01 12:00:00", "E2 n 2"} << QString();
        // Value-initialising resets every field, officeDocument included, to its default before
        // the next case.
        p = {};
        // F2 is an error cell read as kind e; G2 and H2 hold ISO dates in t="d" cells; I2 and J2
        // use the time-only style 3, so 0 and 0.75 read as 00:00:00 and 18:00:00; K2 to M2 read
        // serials 1, 60 and 61 through style 2; N2 points at shared string 3, an empty <t/>, and
        // so is Empty.
        p.extraCells = "<c r=\"F2\" t=\"e\"><f>NA()</f><v>#N/A</v></c><c r=\"G2\" t=\"d\"><v>2025-03-31T08:30:00</v></c>"
                       "<c r=\"H2\" t=\"d\"><v>2024-02-29</v></c><c r=\"I2\" s=\"3\"><v>0</v></c><c r=\"J2\" s=\"3\"><v>0.75</v></c>"
                       "<c r=\"K2\" s=\"2\"><v>1</v></c><c r=\"L2\" s=\"2\"><v>60</v></c><c r=\"M2\" s=\"2\"><v>61</v></c>"
                       "<c r=\"N2\" t=\"s\"><v>3</v></c>";
        p.extraStrings = "<si><t/></si>";
        QTest::newRow("errors, ISO dates, times, early dates, an empty string")
            << p.bytes()
            << with({"F2 e #N/A", "G2 d 2025-03-31 08:30:00", "H2 d 2024-02-29", "I2 d 00:00:00", "J2 d 18:00:00",
                     "K2 d 1900-01-01", "L2 d 1900-02-29", "M2 d 1900-03-01", "N2 - "})
            << QString();
        p = {};
        // _x000D_ becomes a carriage return, _x0041_ becomes "A", _x005F_ escapes the underscore
        // so "_x005F_x0041_" stays the literal "_x0041_", and "_x12_" has too few digits to be an
        // escape. Raw \r\n and \r in the XML text become \n by XML line-end handling, so only the
        // escaped CR survives as \r.
        p.extraCells = "<c r=\"F2\" t=\"s\"><v>3</v></c><c r=\"G2\" t=\"s\"><v>4</v></c><c r=\"H2\" t=\"str\"><v>x_x000D_y</v></c>";
        p.extraStrings = "<si><t>baris 1\r\nbaris 2\rbaris 3_x000D_</t></si><si><t>_x005F_x0041_ dan _x0041_ dan _x12_</t></si>";
        QTest::newRow("Excel escapes and line ends")
            << p.bytes() << with({"F2 t baris 1\nbaris 2\nbaris 3\r", "G2 t _x0041_ dan A dan _x12_", "H2 t x\ry"}) << QString();
        p = {};
        // The worksheet uses the x: prefix and adds comments, an attribute in another prefix, a
        // value split by CDATA ("12" and ".5", read as 12.5), an extLst to skip, single-quoted
        // attributes and a rich run inside an inline string. Only these three cells exist, so base
        // is not expected.
        p.sheetXml = "<?xml version=\"1.0\"?><!-- dibuat oleh program lain --><x:worksheet xmlns:x=\"" + kMain + "\">"
                     "<x:sheetData><x:row r=\"2\"><!-- komentar --><x:c r=\"B2\" t=\"s\" x14ac:dyDescent=\"0.25\"><x:v>1</x:v></x:c>"
                     "<x:c r=\"C2\"><x:v><![CDATA[12]]>.5</x:v><x:extLst><x:ext><y/></x:ext></x:extLst></x:c>"
                     "<x:c r=\"D2\" t='inlineStr'><x:is><x:r><x:t>a &gt; b</x:t></x:r></x:is></x:c></x:row></x:sheetData></x:worksheet>";
        QTest::newRow("prefixes, comments, CDATA, unknown elements")
            << p.bytes() << QStringList{"B2 t  Ayu & <\u00f6\U0001F600> ", "C2 n 12.5", "D2 t a > b"} << QString();
        p = {};
        // All three layout variants together must still give exactly the plain cells.
        p.absoluteTargets = p.defaultContentTypes = p.chartSheetFirst = true;
        QTest::newRow("absolute part names, default content types, a chart sheet first") << p.bytes() << base << QString();
        p = {};
        // Index 99 is the 100th shared string while only 3 exist; the message counts from 1, hence
        // "ke-100".
        p.extraCells = "<c r=\"F2\" t=\"s\"><v>99</v></c>";
        QTest::newRow("shared string beyond the list")
            << p.bytes() << QStringList()
            << "File spreadsheet rusak dan tidak dapat dibaca:\rhand.xlsx\r\rInfo : sel F2 merujuk teks bersama ke-100, padahal hanya ada 3";
        p = {};
        // A decimal comma does not read as a number and refuses the whole file.
        p.extraCells = "<c r=\"F2\"><v>12,5</v></c>";
        QTest::newRow("a number that does not read") << p.bytes() << QStringList()
                                                     << "File spreadsheet rusak dan tidak dapat dibaca:\rhand.xlsx\r\rInfo : sel F2: \"12,5\" bukan angka";
        p = {};
        // Only four cell formats exist (indices 0 to 3); index 7 is named 1-based in the message
        // as "ke-8".
        p.extraCells = "<c r=\"F2\" s=\"7\"><v>1</v></c>";
        QTest::newRow("a cell format that does not exist")
            << p.bytes() << QStringList() << "File spreadsheet rusak dan tidak dapat dibaca:\rhand.xlsx\r\rInfo : sel F2 memakai format sel ke-8";
        p = {};
        // The worksheet stops inside a <v>, so the XML cannot be parsed and the message names XML
        // as the cause.
        p.sheetXml = "<worksheet xmlns=\"" + kMain + "\"><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"2\"><c r=\"A2\"><v>2";
        QTest::newRow("cut off") << p.bytes() << QStringList() << "File spreadsheet rusak dan tidak dapat dibaca:\rhand.xlsx\r\rInfo : XML";
        p = {};
        // A package whose main part is a word document is refused as not a spreadsheet, not as
        // damaged.
        p.officeDocument = "word/document.xml";
        QTest::newRow("a text document") << p.bytes() << QStringList()
                                         << "File ini bukan file spreadsheet yang bisa dibaca (xlsx, xlsm, xls atau ods):\rhand.xlsx";
    }
    // Writes each row's bytes to hand.xlsx, then either expects a SheetError whose message starts
    // with the refusal, or looks up every expected address in the kept range.
    void xlsxPackages()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, expected);
        QFETCH(QString, refusal);
        const QString file = path(QStringLiteral("hand.xlsx"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        if (!refusal.isEmpty()) {
            try {
                sheet::readFirstSheet(file);
                QFAIL("the file was read");
            } catch (const sheet::SheetError &e) {
                QVERIFY2(e.message().startsWith(refusal), qPrintable(e.message()));
            }
            return;
        }
        const sheet::SheetData d = sheet::readFirstSheet(file);
        for (const QString &e : expected) {
            const QString address = e.section(QLatin1Char(' '), 0, 0);
            const QString kind = e.section(QLatin1Char(' '), 1, 1);
            // Taking everything from the third field on keeps texts with inner, leading or
            // trailing spaces whole, as in " Ayu & <…> ".
            const QString text = e.section(QLatin1Char(' '), 2);
            QString got = address + QStringLiteral(" - ");   // outside the used range: empty
            for (int r = 0; r < d.rowCount(); ++r)
                for (int c = 0; c < d.columnCount(); ++c)
                    if (sheet::cellName(d.fileRow(r), d.fileColumn(c)) == address)
                        got = QStringLiteral("%1 %2 %3").arg(address, QString(QLatin1Char("-tndbe"[int(d.kind(r, c))])), d.text(r, c));
            QCOMPARE(got, QStringLiteral("%1 %2 %3").arg(address, kind, text));
        }
    }

    // What a number format makes of a number, and the texts of date serials
    // in both date systems (the 1900 system counts a 1900-02-29).
    void numberFormatsAndSerials()
    {
        using sheet::NumberStyle;
        // Only date and time tokens outside quotes and brackets decide the style: "mmm-yy" is a
        // date, "mm" next to ss or after h is minutes (Time), and codes that are only percent,
        // scientific, colour or quoted literals stay Plain.
        const QList<QPair<QString, NumberStyle>> codes = {
            {"yyyy-mm-dd", NumberStyle::Date}, {"dd/mm/yyyy hh:mm", NumberStyle::Date}, {"mmm-yy", NumberStyle::Date},
            {"[$-409]d-mmm-yy;@", NumberStyle::Date}, {"h:mm", NumberStyle::Time}, {"[h]:mm:ss", NumberStyle::Time},
            {"mm:ss", NumberStyle::Time}, {"h:mm AM/PM", NumberStyle::Time}, {"General", NumberStyle::Plain},
            {"0.00%", NumberStyle::Plain}, {"#,##0 \"hari\"", NumberStyle::Plain}, {"0.00E+00", NumberStyle::Plain},
            {"[Red]#,##0.00;[Blue]-#,##0.00", NumberStyle::Plain}, {"\"Rp\"* #,##0_);(\"Rp\"* #,##0)", NumberStyle::Plain},
        };
        for (const auto &c : codes)
            QVERIFY2(sheet::formatCodeStyle(c.first) == c.second, qPrintable(c.first));
        // Built-in format ids are styled without a format code: 14 a date, 20 a time, 3 plain.
        QVERIFY(sheet::builtinFormatStyle(14) == NumberStyle::Date);
        QVERIFY(sheet::builtinFormatStyle(20) == NumberStyle::Time);
        QVERIFY(sheet::builtinFormatStyle(3) == NumberStyle::Plain);

        struct Serial {
            double value;
            NumberStyle style;
            sheet::DateSystem system;
            const char *text;
        };
        const auto d1900 = sheet::DateSystem::From1900, d1904 = sheet::DateSystem::From1904;
        // In the 1900 system serial 60 is 1900-02-29 and 61 is 1900-03-01. A fraction with no
        // whole days shows only the time: 0.5 gives 12:00:00, and 0.99998843 × 86400 ≈ 86399
        // seconds gives 23:59:59. In the 1904 system 0 is 1904-01-01. A Plain style gives the bare
        // number, and -1 stays "-1" even under a Date style.
        const Serial serials[] = {
            {1, NumberStyle::Date, d1900, "1900-01-01"},        {59, NumberStyle::Date, d1900, "1900-02-28"},
            {60, NumberStyle::Date, d1900, "1900-02-29"},       {61, NumberStyle::Date, d1900, "1900-03-01"},
            {45747, NumberStyle::Date, d1900, "2025-03-31"},    {45747.25, NumberStyle::Date, d1900, "2025-03-31 06:00:00"},
            {0.5, NumberStyle::Date, d1900, "12:00:00"},        {0, NumberStyle::Time, d1900, "00:00:00"},
            {0.99998843, NumberStyle::Time, d1900, "23:59:59"}, {0, NumberStyle::Date, d1904, "1904-01-01"},
            {44285, NumberStyle::Date, d1904, "2025-03-31"},    {45747, NumberStyle::Plain, d1900, "45747"},
            {-1, NumberStyle::Date, d1900, "-1"},
        };
        for (const Serial &s : serials)
            QCOMPARE(sheet::serialText(s.value, s.style, s.system), QString::fromLatin1(s.text));
    }

    // ods: values from their value attributes whatever style shows them,
    // repeated rows and cells, covered (merged) cells, paragraphs, spaces
    // and tabs, annotations, percentages, times and error values.
    void odsContent()
    {
        // A1 spans two columns, so B1 is a covered, Empty cell; C1's annotation is not part of its
        // text. A value attribute wins over the shown text (0 stays Number "0" despite
        // "1899-12-30"). The repeated row fills rows 1 and 2. text:s c=2 gives two spaces,
        // text:tab a tab, and paragraphs join with \n. The calcext error type makes an Error, and
        // the 1048571 trailing empty rows and the second table must not enlarge the range beyond 4
        // by 4.
        const QByteArray content =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
            "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
            "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
            "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
            "xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\">"
            "<office:body><office:spreadsheet><table:named-expressions/>"
            "<table:table table:name=\"Data\" table:print-ranges=\"Data.A1:D4\"><table:table-column table:number-columns-repeated=\"4\"/>"
            "<table:table-header-rows><table:table-row>"
            "<table:table-cell table:number-columns-spanned=\"2\" office:value-type=\"string\"><text:p>Gabung</text:p></table:table-cell>"
            "<table:covered-table-cell/><table:table-cell office:value-type=\"string\"><text:p>C1</text:p>"
            "<office:annotation><text:p>catatan</text:p></office:annotation></table:table-cell></table:table-row></table:table-header-rows>"
            "<table:table-row table:number-rows-repeated=\"2\"><table:table-cell office:value-type=\"float\" office:value=\"0\" "
            "table:style-name=\"tanggal\"><text:p>1899-12-30</text:p></table:table-cell>"
            "<table:table-cell office:value-type=\"percentage\" office:value=\"0.125\"><text:p>12.5%</text:p></table:table-cell>"
            "<table:table-cell office:value-type=\"time\" office:time-value=\"PT08H30M00S\"/>"
            "<table:table-cell office:value-type=\"date\" office:date-value=\"2025-03-31T00:00:00\"/></table:table-row>"
            "<table:table-row><table:table-cell table:number-columns-repeated=\"2\" office:value-type=\"string\">"
            "<text:p>  dua<text:s text:c=\"2\"/>spasi<text:tab/>tab </text:p><text:p>baris <text:span>dua</text:span></text:p>"
            "</table:table-cell><table:table-cell office:value-type=\"float\" office:value=\"0\" calcext:value-type=\"error\">"
            "<text:p>#DIV/0!</text:p></table:table-cell><table:table-cell office:value-type=\"boolean\" office:boolean-value=\"true\"/>"
            "</table:table-row><table:table-row table:number-rows-repeated=\"1048571\"><table:table-cell table:number-columns-repeated=\"1024\"/>"
            "</table:table-row></table:table><table:table table:name=\"Lain\"><table:table-row><table:table-cell "
            "office:value-type=\"string\"><text:p>lain</text:p></table:table-cell></table:table-row></table:table>"
            "</office:spreadsheet></office:body></office:document-content>";
        const QString file = path(QStringLiteral("hand.ods"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A minimal ods package: just the mimetype entry and content.xml.
        f.write(fixture::zipStored({{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet"},
                                    {QStringLiteral("content.xml"), content}}));
        f.close();
        const sheet::SheetData d = sheet::readFirstSheet(file);
        QCOMPARE(d.rowCount(), 4);
        QCOMPARE(d.columnCount(), 4);
        // Kinds by integer as in cells(): the percentage reads as Number 0.125, the time and date
        // as Date texts, and the spaces leading the first paragraph are dropped.
        const QStringList want = {
            "0,0 1 Gabung", "0,1 0 ", "0,2 1 C1", "0,3 0 ",
            "1,0 2 0", "1,1 2 0.125", "1,2 3 08:30:00", "1,3 3 2025-03-31",
            "2,0 2 0", "2,1 2 0.125", "2,2 3 08:30:00", "2,3 3 2025-03-31",
            "3,0 1 dua  spasi\ttab \nbaris dua", "3,1 1 dua  spasi\ttab \nbaris dua", "3,2 5 #DIV/0!", "3,3 4 True",
        };
        QCOMPARE(cells(d), want);
    }

    // Each kind of bad file with the start of the message it must raise.
    void badFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("messageStart");
        QTest::newRow("missing") << "missing" << "File tidak ditemukan:";
        QTest::newRow("folder") << "folder" << "File tidak dapat dibuka:";
        QTest::newRow("text file") << "text" << "File ini bukan file spreadsheet yang bisa dibaca (xlsx, xlsm, xls atau ods):\rbad.xlsx";
        QTest::newRow("zip of something else") << "zip" << "File ini bukan file spreadsheet";
        QTest::newRow("compound file of something else") << "doc" << "File ini bukan file spreadsheet";
        QTest::newRow("damaged xlsx") << "damaged" << "File spreadsheet rusak dan tidak dapat dibaca:\rbad.xlsx";
        QTest::newRow("password xlsx") << "password xlsx" << "File spreadsheet dilindungi kata sandi:\rbad.xlsx";
        QTest::newRow("password xls") << "password xls" << "File spreadsheet dilindungi kata sandi:\rbad.xlsx";
    }
    // Every case writes to bad.xlsx whatever it holds, so the reader has to recognise formats by
    // content, not by extension; the file and any folder left by an earlier row are removed first.
    void badFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, messageStart);
        const QString file = path(QStringLiteral("bad.xlsx"));
        QFile::remove(file);
        QDir(file).removeRecursively();
        // QFile closes the file when the lambda returns, so it is complete before it is read.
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
            // A compound file whose only stream is not a workbook must be refused as not a
            // spreadsheet.
            fixture::compoundFile(file, QStringLiteral("WordDocument"), QByteArray(5000, 'x'));
        } else if (kind == QLatin1String("damaged")) {
            const QString good = path(QStringLiteral("good.xlsx"));
            fixture::xlsx(good, kRows);
            QFile g(good);
            QVERIFY(g.open(QIODevice::ReadOnly));
            // Only the first half of a valid xlsx, so the zip is cut off in the middle.
            write(g.readAll().left(static_cast<int>(g.size() / 2)));
        } else if (kind == QLatin1String("password xlsx")) {
            // A compound file holding an EncryptedPackage stream must be reported as
            // password-protected.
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

    // The writer must replace an existing file and leave no .tmp file behind; every text must read
    // back unchanged, including "0012" in a text column and "1.500.000" in a numeric column, which
    // stays Text.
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
        // The callback captures rows by reference, so rows has to outlive the writeXlsx call.
        t.cell = [&](int r, int c) { return rows[r][c]; };
        sheet::writeXlsx(file, t);
        // Checks every name, hidden ones too, that contains ".tmp" anywhere.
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
        // The first column's width starts with "20", enough for an 18-digit NIP plus a margin.
        QVERIFY(xml.contains("<col min=\"1\" max=\"1\" width=\"20"));   // 18 digits + margin
        QVERIFY(zipEntry(file, QStringLiteral("xl/styles.xml")).contains("<b/>"));
    }

    // Writing a ResultSet: naming unit_id in the third argument keeps "0101" with its leading zero
    // although the column is marked numeric, while tpp_bruto still becomes a Number.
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
            // A folder that does not exist must make writeXlsx throw a SheetError whose message
            // starts with the could-not-save text.
            sheet::writeXlsx(path(QStringLiteral("no/such/folder/x.xlsx")), rs);
            QFAIL("written");
        } catch (const sheet::SheetError &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("File tidak dapat disimpan:")), qPrintable(e.message()));
        }
    }
};

QTEST_GUILESS_MAIN(TestSheet)
#include "test_sheet.moc"
