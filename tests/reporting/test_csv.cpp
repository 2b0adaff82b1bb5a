// The CSV export (value cleaning and quoting, the page grid, CR LF,
// Windows-1252 with refusal of characters it cannot hold) and the default
// export file names.
#include "reporting/CsvExport.h"
#include "reporting/Reporting.h"
#include "reporting/Windows1252.h"
#include "support/ReportFixtures.h"
#include "support/ScriptedPlatform.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>

using namespace reporting;

namespace {

// Path of a report template under the report directory of the source tree.
QString tpl(const char *name) { return QStringLiteral(TPP_SOURCE_ROOT "/report/") + QLatin1String(name); }

// Fills the bank template with rows as the frxReport dataset; a template that does not prepare
// stops the whole run with its error.
Document bankList(std::vector<fixtures::Row> rows)
{
    Document d;
    QString error;
    if (!prepare(tpl(kBank), Datasets{{QStringLiteral("frxReport"), fixtures::toResultSet(fixtures::lampiranFields(), rows)}},
                 &d, &error))
        qFatal("%s", qPrintable(error));
    return d;
}

// Returns an empty array when the file cannot be opened.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestCsv : public QObject {
    Q_OBJECT
private slots:
    void value_data()
    {
        // Rules shown by the rows: commas and quotes force quoting with doubled quotes, a trailing
        // CR LF and control characters are dropped, an inner line break becomes a space, and a
        // semicolon needs no quotes.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "Budi Santoso" << "Budi Santoso";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("comma quoted") << "Dewi Lestari, S.Kep." << "\"Dewi Lestari, S.Kep.\"";
        QTest::newRow("quote doubled") << "Ahmad \"Abah\" Sobari" << "\"Ahmad \"\"Abah\"\" Sobari\"";
        QTest::newRow("trailing CR LF removed") << "1447500\r\n" << "1447500";
        QTest::newRow("control characters removed") << QString("A\tB\x01" "C") << "ABC";
        QTest::newRow("lines of a cell kept apart") << "Budi\n197001010200001000" << "Budi 197001010200001000";
        QTest::newRow("semicolon not quoted") << "a;b" << "a;b";
    }
    void value()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(csvValue(text), expected);
    }

    // The bank list as written: Windows-1252, CR LF, one line per row of
    // text, the columns of the table, quoting where needed.
    void bankFile()
    {
        // Three fixture rows, as the count in bulanIniTerLine also shows.
        std::vector<fixtures::Row> rows = fixtures::lampiranRows(fixtures::kinds(2, 1));
        // One name needs both quoting and a character outside ASCII, so quoting and encoding are
        // checked on the same value.
        rows[0][QStringLiteral("nama_lengkap")] = QStringLiteral("Dr. Zoë Ahmad \"Abah\", M.Si.");
        rows[1][QStringLiteral("nama_lengkap")] = QStringLiteral("Siti Rahayu");
        // an account number wider than its column: printed on two lines,
        // one value in the file
        rows[1][QStringLiteral("norek")] = QStringLiteral("1234567890123456789012345678901234567890");
        const Document doc = bankList(rows);
        bool broken = false;
        // The long account number must be wrapped on the page while the file still holds it as one
        // value.
        for (const Page &page : doc.pages)
            for (const PageItem &item : page.items)
                if (item.isText() && page.valueOf(item) == rows[1][QStringLiteral("norek")]) {
                    QVERIFY(page.lines(item).size() > 1);
                    QCOMPARE(page.lines(item).join(QString()), rows[1][QStringLiteral("norek")]);
                    broken = true;
                }
        QVERIFY(broken);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bank.csv"));
        ScriptedPlatform platform;
        // A successful export shows no message.
        QVERIFY(exportCsv(doc, path));
        QVERIFY(platform.shown.isEmpty());
        const QByteArray bytes = readAll(path);
        QVERIFY(bytes.endsWith("\r\n"));
        // No bare LF: every line feed belongs to a CR LF pair, and no line feeds follow each other
        // without a CR.
        QVERIFY(!bytes.contains("\n\n") && bytes.count('\n') == bytes.count("\r\n"));
        // The bytes are decoded back from Windows-1252 before they are split into lines.
        const QStringList lines = decodeWindows1252(bytes).split(QStringLiteral("\r\n"));
        QVERIFY(lines.contains(QStringLiteral("No.,NIP,Nama,Nomor Rekening,Jumlah Diterima,Unit")));
        // On failure every line is printed, joined by '|'.
        QVERIFY2(lines.contains(QStringLiteral("1,%1,\"Dr. Zoë Ahmad \"\"Abah\"\", M.Si.\",%2,%3,Dinas Kesehatan")
                                    .arg(rows[0][QStringLiteral("nip")], rows[0][QStringLiteral("norek")],
                                         rows[0][QStringLiteral("tpp_diterima")])),
                 qPrintable(lines.join(QLatin1Char('|'))));
        QVERIFY(lines.contains(QStringLiteral("2,%1,Siti Rahayu,%2,%3,Dinas Kesehatan")
                                   .arg(rows[1][QStringLiteral("nip")], rows[1][QStringLiteral("norek")],
                                        rows[1][QStringLiteral("tpp_diterima")])));
        // "ë" as the single byte of Windows-1252
        QVERIFY(bytes.contains("Zo\xEB"));
        // the empty lines of the signature blocks are empty lines of the file
        QVERIFY(lines.contains(QString()));
    }

    void encoding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ASCII") << "Abc 123,\r\n" << QByteArray("Abc 123,\r\n");
        QTest::newRow("Latin-1 letters") << "Zoë Müller" << QByteArray("Zo\xEB M\xFCller");
        QTest::newRow("the 0x80 row") << "€ – “x” Š ž Ÿ" << QByteArray("\x80 \x96 \x93x\x94 \x8A \x9E \x9F");
    }
    void encoding()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        // The round trip must give the same text back, so encoding and decoding agree on every
        // character in the rows.
        const EncodeResult r = encodeWindows1252(text);
        QVERIFY(r.ok);
        QCOMPARE(r.bytes, bytes);
        QCOMPARE(decodeWindows1252(r.bytes), text);
    }

    // A character without a Windows-1252 form: nothing is written and the
    // user is told which character and where.
    void refusal_data()
    {
        // The refused characters include one made of a surrogate pair, whose code has five hex
        // digits.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("character");
        QTest::addColumn<QString>("code");
        QTest::newRow("Turkish s with cedilla") << "Ayşe Hidayat" << "ş" << "015F";
        QTest::newRow("CJK") << "Budi 中" << "中" << "4E2D";
        QTest::newRow("outside the BMP") << "Budi 😀" << "😀" << "1F600";
    }
    void refusal()
    {
        QFETCH(QString, name);
        QFETCH(QString, character);
        QFETCH(QString, code);
        std::vector<fixtures::Row> rows = fixtures::lampiranRows(fixtures::kinds(3, 0));
        rows[2][QStringLiteral("nama_lengkap")] = name;
        const Document d = bankList(rows);
        // the line of the refused character in the file
        const int line = static_cast<int>(csvText(d).left(csvText(d).indexOf(character)).count(QLatin1Char('\n'))) + 1;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bank.csv"));
        ScriptedPlatform platform;
        QVERIFY(!exportCsv(d, path));
        // Nothing is written when the export is refused, not even part of a file.
        QVERIFY(!QFile::exists(path));
        QCOMPARE(platform.shown.size(), 1);
        QCOMPARE(platform.lastKind(), MsgKind::Warning);
        // The message uses \r as its line break.
        QCOMPARE(platform.lastText(),
                 QStringLiteral("File CSV tidak dibuat: karakter \"%1\" (U+%2) pada baris %3 tidak dapat ditulis "
                                "dalam kode ANSI Windows-1252.\rPerbaiki data tersebut lalu ekspor ulang.")
                     .arg(character, code)
                     .arg(line));
    }

    void fileNames_data()
    {
        // Rules shown by the rows: the unit is put in upper case, and /, : and " in the unit and
        // in the processing time become _, while spaces stay.
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("processed");
        QTest::addColumn<QString>("bankCsv");
        QTest::addColumn<QString>("lampiranPdf");
        QTest::addColumn<QString>("monitoringCsv");
        QTest::newRow("lower case unit in upper case")
            << "Dinas Kesehatan" << "20250320140509"
            << "TPP 202503 - DINAS KESEHATAN - Pemindahbukuan Bank - 20250320140509.csv"
            << "TPP 202503 - DINAS KESEHATAN - Lampiran - 20250320140509.pdf"
            << "Monitoring DK 202503 - DINAS KESEHATAN - Proses - 20250320140509.csv";
        QTest::newRow("characters a file name cannot hold")
            << "Dinas PU/PR: \"Bina Marga\"" << "2025-03-20 14:05:09"
            << "TPP 202503 - DINAS PU_PR_ _BINA MARGA_ - Pemindahbukuan Bank - 2025-03-20 14_05_09.csv"
            << "TPP 202503 - DINAS PU_PR_ _BINA MARGA_ - Lampiran - 2025-03-20 14_05_09.pdf"
            << "Monitoring DK 202503 - DINAS PU_PR_ _BINA MARGA_ - Proses - 2025-03-20 14_05_09.csv";
    }
    void fileNames()
    {
        QFETCH(QString, unit);
        QFETCH(QString, processed);
        ResultSet rs(QStringList{QStringLiteral("periode"), QStringLiteral("nama_opd"), QStringLiteral("tanggal_proses")});
        rs.appendRow({QStringLiteral("202503"), unit, processed});
        QTEST(bankCsvName(rs), "bankCsv");
        QTEST(lampiranPdfName(rs), "lampiranPdf");
        QTEST(monitoringName(rs, QStringLiteral(".csv")), "monitoringCsv");
        // The bank list has a fixed PDF name that tells the user to save CSV instead.
        QCOMPARE(bankPdfName(), QStringLiteral("TIDAK BOLEH DI EKSPOR PDF, PILIH SIMPAN CSV.pdf"));
    }
};

int main(int argc, char **argv)
{
    // A QGuiApplication is created before the tests run; no widgets are used here.
    QGuiApplication app(argc, argv);
    TestCsv t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_csv.moc"
