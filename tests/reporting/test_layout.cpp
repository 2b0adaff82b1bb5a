// The layout of reports: grouping by kind of ASN, numbering, totals, the
// number format, page breaks with repeated headers and the page footer.
#include "db/City.h"
#include "reporting/Layout.h"
#include "reporting/Reporting.h"
#include "support/ReportFixtures.h"

#include <QGuiApplication>
#include <QtTest>

using namespace reporting;

namespace {

// A small table: number, name, one summed amount; group totals and summary.
const char *kSmall = R"({
  "format": "tpp-report/1",
  "dataset": "rows",
  "page": { "width": 330, "height": 210, "margin": 10 },
  "footer": "Halaman {#page} dari {#pages}",
  "sections": [ {
    "name": "T",
    "groupBy": "jenis_asn",
    "groupTotals": true,
    "summary": true,
    "columns": [
      { "header": "No.", "number": "1", "width": 3, "value": "{#row}" },
      { "header": "NAMA", "number": "2", "width": 20, "value": "{nama}" },
      { "header": "JUMLAH", "number": "3", "width": 10, "value": "{amount}", "format": "N", "total": true }
    ] } ]
})";

QString tpl(const char *name) { return QStringLiteral(TPP_SOURCE_ROOT "/report/") + QLatin1String(name); }

// Builds a document from kSmall with one row per kind; rows are named "Nama i" and, when amounts
// is shorter than kinds, the amount defaults to 1000.
Document small(const QStringList &kinds, const QStringList &amounts)
{
    Template t;
    QString error;
    if (!parseTemplate(kSmall, &t, &error))
        qFatal("%s", qPrintable(error));
    ResultSet rs(QStringList{QStringLiteral("jenis_asn"), QStringLiteral("nama"), QStringLiteral("amount")});
    for (int i = 0; i < kinds.size(); ++i)
        rs.appendRow({kinds[i], QStringLiteral("Nama %1").arg(i), amounts.value(i, QStringLiteral("1000"))});
    return layout(t, Datasets{{QStringLiteral("rows"), rs}});
}

// The framed bands below the header block, top to bottom, cells joined by
// "|": "PNS" (group line), "1|Nama 0|1.000" (row), "T:|2.000" (shaded total).
QStringList bands(const Document &d)
{
    QStringList out;
    for (const Page &p : d.pages) {
        // Keyed by the top edge, so the cells of one band end up together, and QMap yields the
        // bands from top to bottom.
        QMap<double, QStringList> texts;
        QMap<double, bool> shaded;
        for (const PageItem &i : p.items)
            if (i.style & PageItem::Border) {
                texts[i.rect().top()] << p.textOf(i);
                shaded[i.rect().top()] = i.style & PageItem::Shade;
            }
        // Bands are skipped until the band of column numbers "1|2|3", which ends the header block;
        // that band itself is not output.
        bool below = false;
        for (auto it = texts.begin(); it != texts.end(); ++it) {
            const QString band = it.value().join(QLatin1Char('|'));
            if (below)
                out << (shaded[it.key()] ? QLatin1String("T:") + band : band);
            below = below || band == QLatin1String("1|2|3");
        }
    }
    return out;
}

// all texts of the pages of one table
QStringList sectionTexts(const Document &d, const QString &section)
{
    // Joins the texts of every page of one section, in page order.
    QStringList out;
    for (int p = 0; p < d.pageCount(); ++p)
        if (d.pages[static_cast<size_t>(p)].section == section)
            out += d.pageTexts(p);
    return out;
}

Datasets lampiran(const QStringList &kinds)
{
    // The attachment templates read the dataset named frxReport.
    return Datasets{{QStringLiteral("frxReport"),
                     fixtures::toResultSet(fixtures::lampiranFields(), fixtures::lampiranRows(kinds))}};
}

} // namespace

class TestLayout : public QObject {
    Q_OBJECT
private slots:
    void grouping_data()
    {
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<QStringList>("expected");
        // Each change of kind starts a new group, and the numbering restarts in it; each group
        // ends with a shaded total, and the last band is the shaded summary.
        QTest::newRow("PNS, PPPK: two groups, numbering restarts")
            << QStringList{"PNS", "PNS", "PPPK"}
            << QStringList{"PNS", "1|Nama 0|1.000", "2|Nama 1|1.000", "T:|2.000",
                           "PPPK", "1|Nama 2|1.000", "T:|1.000", "T:|3.000"};
        // Rows are not sorted by kind, so PNS forms two separate groups here.
        QTest::newRow("PNS, PPPK, PNS: three groups")
            << QStringList{"PNS", "PPPK", "PNS"}
            << QStringList{"PNS", "1|Nama 0|1.000", "T:|1.000", "PPPK", "1|Nama 1|1.000", "T:|1.000",
                           "PNS", "1|Nama 2|1.000", "T:|1.000", "T:|3.000"};
    }
    void grouping()
    {
        QFETCH(QStringList, kinds);
        QFETCH(QStringList, expected);
        const Document d = small(kinds, {});
        QCOMPARE(bands(d), expected);
    }

    void zeroGroupTotalPrintsZero()
    {
        // The zero total of PPPK prints as "0", not as an empty cell, and the summary 1.500 shows
        // that format N groups with a dot.
        const Document d = small({"PNS", "PPPK", "PPPK"}, {"1500", "0", "0"});
        const QStringList got = bands(d);
        QVERIFY2(got.contains(QStringLiteral("T:|0")), qPrintable(got.join(QLatin1String(" / "))));
        QCOMPARE(got.last(), QStringLiteral("T:|1.500"));
    }

    void numberFormat_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("expected");
        // Rules shown by the rows: halves round away from zero (999.5 gives 1,000 and -1234.5
        // gives -1,235), a result of zero never keeps the minus, and text that is not a plain
        // number, a decimal comma included, is returned unchanged.
        QTest::newRow("grouped") << "1234567" << "," << "1,234,567";
        QTest::newRow("short") << "999" << "," << "999";
        QTest::newRow("zero") << "0" << "," << "0";
        QTest::newRow("rounded up") << "999.5" << "," << "1,000";
        QTest::newRow("negative") << "-1234.5" << "," << "-1,235";
        QTest::newRow("negative zero") << "-0.2" << "," << "0";
        QTest::newRow("dot separator") << "1234567" << "." << "1.234.567";
        QTest::newRow("no separator") << "1234567" << "" << "1234567";
        QTest::newRow("empty stays empty") << "" << "," << "";
        QTest::newRow("text as delivered") << "Ya" << "," << "Ya";
        QTest::newRow("decimal comma is text") << "1,5" << "," << "1,5";
    }
    void numberFormat()
    {
        QFETCH(QString, value);
        QFETCH(QString, separator);
        QFETCH(QString, expected);
        QCOMPARE(formatNumber(value, separator), expected);
    }

    // The regular attachment: table order, sheet sizes, header on every
    // sheet, footer "Halaman x dari y" through the whole report.
    void attachmentPages()
    {
        Document d;
        QString error;
        // kinds(30, 12) gives 42 rows, enough to spread V_1 over several sheets.
        QVERIFY2(prepare(tpl(kLampiranTer), lampiran(fixtures::kinds(30, 12)), &d, &error), qPrintable(error));
        QStringList order;
        // A section name is recorded each time it changes, which gives the order in which the
        // tables follow each other.
        for (const Page &p : d.pages)
            if (order.isEmpty() || order.last() != p.section)
                order << p.section;
        QCOMPARE(order, (QStringList{"V_1", "V_2", "V_3", "PPh_1", "PPh_2", "PPh_3", "BPJS_1", "BPJS_2",
                                     "TPP_DITERIMA", "TPP_PER_JENISASN", "BPJS_PER_JENISASN"}));
        QVERIFY(d.pageCount() > 11);
        const QString footer = QStringLiteral("NIP Admin : 198001012005011001 | Waktu Proses Data : 20-03-2025 14:05:09  |  "
                                              "Halaman %1 dari %2");
        for (int p = 0; p < d.pageCount(); ++p) {
            const Page &page = d.pages[static_cast<size_t>(p)];
            // Only the PPh_3 sheets are 216 mm high; all others are 330 by 210.
            QCOMPARE(page.sizeMm, page.section == QLatin1String("PPh_3") ? QSizeF(330, 216) : QSizeF(330, 210));
            const QStringList texts = d.pageTexts(p);
            // The footer is the last text of every page, and it numbers from 1 through the page
            // count of the whole report.
            QCOMPARE(texts.last(), footer.arg(p + 1).arg(d.pageCount()));
            // every sheet with rows of a table repeats its header block
            const bool rows = texts.contains(QStringLiteral("1")) || texts.contains(QStringLiteral("PNS"));
            if (rows)
                QVERIFY2(texts.contains(QStringLiteral("No.")), qPrintable(page.section));
        }
        // a table continued on the next sheet (V_1 of 42 rows needs several)
        int v1 = 0;
        for (const Page &p : d.pages)
            v1 += p.section == QLatin1String("V_1");
        QVERIFY(v1 >= 3);
    }

    // An empty result still gives every table once, with zero sums.
    void emptyResult()
    {
        // With no rows each of the eleven tables gets a single page.
        Document d;
        QString error;
        QVERIFY(prepare(tpl(kLampiranTer), lampiran({}), &d, &error));
        QCOMPARE(d.pageCount(), 11);
        // Empty fields leave the footer's NIP and time blank, with their spaces still there.
        QCOMPARE(d.pageTexts(0).last(), QStringLiteral("NIP Admin :  | Waktu Proses Data :   |  Halaman 1 dari 11"));
        // V_3 still shows a zero sum, but no group line.
        QVERIFY(sectionTexts(d, QStringLiteral("V_3")).contains(QStringLiteral("0")));
        QVERIFY(!sectionTexts(d, QStringLiteral("V_3")).contains(QStringLiteral("PNS")));
    }

    // The "Bulan Ini" column of PPh_2 shows "-" in its TER line, whatever the data.
    void bulanIniTerLine()
    {
        // Every row gets the same nonzero ter_nominal, so the "-" below can only come from the
        // template.
        std::vector<fixtures::Row> rows = fixtures::lampiranRows(fixtures::kinds(2, 1));
        for (fixtures::Row &r : rows)
            r[QStringLiteral("ter_nominal")] = QStringLiteral("987654");
        Document d;
        QString error;
        QVERIFY(prepare(tpl(kLampiranTer),
                        Datasets{{QStringLiteral("frxReport"), fixtures::toResultSet(fixtures::lampiranFields(), rows)}},
                        &d, &error));
        int checked = 0;
        for (const Page &p : d.pages) {
            if (p.section != QLatin1String("PPh_2"))
                continue;
            // -1 marks that no "Bulan Ini" header was found on the page.
            double left = -1;
            for (const PageItem &i : p.items)
                if (p.text(i) == QLatin1String("Bulan Ini"))
                    left = i.rect().left();
            QVERIFY(left >= 0);
            for (const PageItem &i : p.items)
                if (qFuzzyCompare(i.rect().left(), left) && i.lineCount == 6) {
                    const QStringList lines = p.lines(i);
                    QCOMPARE(lines[4], QStringLiteral("-"));
                    QCOMPARE(lines[0], rows[static_cast<size_t>(checked)][QStringLiteral("gaji_bruto_tpp")]);
                    ++checked;
                }
        }
        // One cell for each of the three rows, across all PPh_2 pages.
        QCOMPARE(checked, 3);
    }

    // Group totals and summary of the paid amounts are the sums of the rows.
    void attachmentTotals()
    {
        const QStringList kinds = fixtures::kinds(5, 3);
        const std::vector<fixtures::Row> rows = fixtures::lampiranRows(kinds);
        long long pns = 0, pppk = 0;
        // Sums of tpp_diterima per kind, kept in long long and compared after formatting with the
        // dot separator.
        for (const fixtures::Row &r : rows)
            (r[QStringLiteral("jenis_asn")] == QLatin1String("PNS") ? pns : pppk)
                += r[QStringLiteral("tpp_diterima")].toLongLong();
        Document d;
        QString error;
        QVERIFY(prepare(tpl(kLampiranTer), Datasets{{QStringLiteral("frxReport"),
                                                      fixtures::toResultSet(fixtures::lampiranFields(), rows)}},
                        &d, &error));
        const QStringList texts = sectionTexts(d, QStringLiteral("TPP_DITERIMA"));
        for (long long v : {pns, pppk, pns + pppk})
            QVERIFY2(texts.contains(formatNumber(QString::number(v), QStringLiteral("."))), qPrintable(QString::number(v)));
        // the per-kind table shows the same totals from the per-submission fields
        const QStringList perKind = sectionTexts(d, QStringLiteral("TPP_PER_JENISASN"));
        QVERIFY(perKind.contains(formatNumber(QString::number(pns + pppk), QStringLiteral("."))));
        // The per-kind table also shows the NIP of the signer and the signature place.
        QVERIFY(perKind.contains(QStringLiteral("NIP. 197001011995031002")));
        QVERIFY(perKind.contains(QStringLiteral("Lorindah,      ")));
        // the signature names the city the server serves
        city::setName(QStringLiteral("Sukamaju"));
        QVERIFY(prepare(tpl(kLampiranTer), Datasets{{QStringLiteral("frxReport"),
                                                      fixtures::toResultSet(fixtures::lampiranFields(), rows)}},
                        &d, &error));
        // The name is cleared before the check, so a failing check cannot leave it set for later
        // tests.
        city::setName(QString());
        QVERIFY(sectionTexts(d, QStringLiteral("TPP_PER_JENISASN")).contains(QStringLiteral("Sukamaju,      ")));
    }

    // Every template reads only fields its dataset delivers.
    void templatesReadKnownFields_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("attachment") << kLampiranTer << "frxReport" << fixtures::lampiranFields();
        QTest::newRow("1314") << kLampiran1314 << "frx1314" << fixtures::fields1314();
        QTest::newRow("bank") << kBank << "frxReport" << fixtures::lampiranFields();
        QTest::newRow("monitoring") << kMonitoringDk << "frxMonitoringDK" << fixtures::monitoringFields();
    }
    void templatesReadKnownFields()
    {
        QFETCH(QString, file);
        QFETCH(QString, dataset);
        QFETCH(QStringList, fields);
        Template t;
        QString error;
        // qPrintable turns the file name from the data column into the C string that tpl takes.
        QVERIFY2(loadTemplate(tpl(qPrintable(file)), &t, &error), qPrintable(error));
        QCOMPARE(t.dataset, dataset);
        // The fields that the template reads from its own dataset; each one must be among the
        // fields the fixture delivers.
        const QStringList read = t.fields(dataset);
        QVERIFY(!read.isEmpty());
        for (const QString &f : read)
            QVERIFY2(fields.contains(f), qPrintable(file + QLatin1String(": ") + f));
    }

    void fixtureFieldCounts()
    {
        // The fixture's field lists have fixed sizes, and the attachment list has no duplicates.
        QCOMPARE(fixtures::lampiranFields().size(), 252);
        QCOMPARE(fixtures::fields1314().size(), 92);
        QCOMPARE(fixtures::monitoringFields().size(), 16);
        const QStringList fields = fixtures::lampiranFields();
        QCOMPARE(QSet<QString>(fields.begin(), fields.end()).size(), 252);
    }

    void templateErrors_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message");
        // Each row pairs a faulty template with a part of its error: the line of broken JSON, the
        // path of an unknown key, an unknown format code, and a fixed row whose cell count differs
        // from the column count.
        QTest::newRow("broken JSON") << QByteArray("{\n \"format\": \"tpp-report/1\",\n \"title\" \"x\"\n}")
                                     << "format JSON salah pada baris 3";
        QTest::newRow("unknown key") << QByteArray(R"({"format":"tpp-report/1","dataset":"d","sections":[{"name":"A",
            "columns":[{"header":"No.","widht":3}]}]})")
                                     << "sections[0].columns[0]: kunci \"widht\" tidak dikenal";
        QTest::newRow("wrong format code") << QByteArray(R"({"format":"tpp-report/1","dataset":"d","sections":[{"name":"A",
            "columns":[{"header":"X","value":"{a}","format":"Z"}]}]})")
                                           << "format \"Z\" tidak dikenal";
        QTest::newRow("fixed row of the wrong size") << QByteArray(R"({"format":"tpp-report/1","dataset":"d","sections":[{"name":"A",
            "columns":[{"header":"X"},{"header":"Y"}],"rows":[["1"]]}]})")
                                                     << "jumlah sel 1, jumlah kolom 2";
    }
    void templateErrors()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        Template t;
        QString error;
        // Parsing must fail and the error must contain the expected part.
        QVERIFY(!parseTemplate(json, &t, &error));
        QVERIFY2(error.contains(message), qPrintable(error));
    }
};

int main(int argc, char **argv)
{
    // A QGuiApplication is created before the tests run; no widgets are used here.
    QGuiApplication app(argc, argv);
    TestLayout t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_layout.moc"
