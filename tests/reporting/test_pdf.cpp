// The PDF file of a report as another program reads it: pages and sheet
// sizes, the embedded fonts, every text of a page (found again through the
// file's character maps) and where the aligned texts stand; a character the
// report's font lacks, and a file that cannot be written.
#include "reporting/FontFace.h"
#include "reporting/Layout.h"
#include "reporting/PdfWriter.h"
#include "reporting/Render.h"
#include "reporting/Reporting.h"
#include "support/ReportFixtures.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

using namespace reporting;

namespace {

// Builds the path of a template file in the source tree's report folder; TPP_SOURCE_ROOT is a
// string literal joined to "/report/" at compile time.
QString tpl(const char *name) { return QStringLiteral(TPP_SOURCE_ROOT "/report/") + QLatin1String(name); }

// Prepares the kLampiranTer template over fixture rows with the given pns and pppk counts, under
// the dataset name "frxReport". A failed prepare ends the whole test process through qFatal, so
// every caller gets a ready document.
Document attachment(int pns, int pppk)
{
    Datasets data;
    data.insert(QStringLiteral("frxReport"),
                fixtures::toResultSet(fixtures::lampiranFields(), fixtures::lampiranRows(pns, pppk)));
    Document doc;
    QString error;
    if (!prepare(tpl(kLampiranTer), data, &doc, &error))
        qFatal("%s", qPrintable(error));
    return doc;
}

// Runs a program and waits up to 60 s. On a timeout, a start failure or a non-zero exit it returns
// "<program failed: stderr>" instead of output, so the caller's check fails and prints that text.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// One word as pdftotext -bbox reports it, with its box in points.
struct Word {
    QString text;
    QRectF box;
};

// The words of one page with their boxes, in points from the top left.
QList<Word> words(const QString &pdf, int page)
{
    // -bbox writes XHTML with one word element per word, carrying xMin, yMin, xMax and yMax. -f
    // and -l limit the output to the one 1-based page, and "-" sends it to standard output.
    const QString html = run(QStringLiteral("pdftotext"),
                             {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                              QString::number(page), pdf, QStringLiteral("-")});
    QList<Word> out;
    // When run failed, the text is an error message rather than XML, so no word elements are found
    // and the list comes back empty.
    QXmlStreamReader xml(html);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("word")) {
            const auto a = xml.attributes();
            const QRectF box(QPointF(a.value(QLatin1String("xMin")).toDouble(), a.value(QLatin1String("yMin")).toDouble()),
                             QPointF(a.value(QLatin1String("xMax")).toDouble(), a.value(QLatin1String("yMax")).toDouble()));
            // readElementText reads up to the word's end element, so the loop goes on after this
            // word.
            out.append({xml.readElementText(), box});
        }
    }
    return out;
}

// A PDF is written directly only when FontFace finds a valid face for the report's family with the
// flag both false and true.
bool embeddableFont(const Document &d)
{
    return FontFace(d.fontFamily, false).isValid() && FontFace(d.fontFamily, true).isValid();
}

// The document written straight to PDF in the folder; empty when the system
// has no face of the report's font to embed.
QString directPdf(const Document &doc, const QTemporaryDir &dir)
{
    // An empty path tells the caller to skip the test, not to fail it.
    if (!embeddableFont(doc))
        return {};
    const QString pdf = dir.filePath(QStringLiteral("lampiran.pdf"));
    QString error;
    // Any result other than Written gives a non-empty message in angle brackets. QFile::exists
    // then fails on it and prints it, so the test does not skip.
    if (writePdfPages(doc, pdf, &error) != PdfResult::Written)
        return QStringLiteral("<not written directly: %1>").arg(error);
    return pdf;
}

} // namespace

class PdfTest : public QObject {
    Q_OBJECT
private slots:
    void pagesTextsAndFonts()
    {
        // pdfinfo stands in for the whole set; the tests also run pdftotext and pdffonts.
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            QSKIP("poppler's tools, which read the PDF here, are not on this system");
        const Document doc = attachment(23, 9);
        QTemporaryDir dir;
        const QString pdf = directPdf(doc, dir);
        if (pdf.isEmpty())
            QSKIP("the system has no TrueType or OpenType face for the report's font");
        QVERIFY2(QFile::exists(pdf), qPrintable(pdf));

        const QString info = run(QStringLiteral("pdfinfo"), {pdf});
        // The pattern needs the exact count followed by a newline, so a count of 12 does not match
        // a line reading 120.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(doc.pageCount()))), qPrintable(info));
        const QSizeF sheet = doc.pages.front().sizePt();
        // pdfinfo prints the size with three decimals after a fixed run of spaces; the expected
        // text is formatted the same way, so both must agree character for character.
        QVERIFY2(info.contains(QStringLiteral("Page size:       %1 x %2 pts")
                                   .arg(sheet.width(), 0, 'f', 3).arg(sheet.height(), 0, 'f', 3)),
                 qPrintable(info));
        QVERIFY2(info.contains(QStringLiteral("Title:           Lampiran")), qPrintable(info));

        // both faces embedded as subsets, with a map back to the characters
        const QStringList fonts = run(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
        QCOMPARE(fonts.size(), 2);
        for (const QString &f : fonts)
            QVERIFY2(f.contains(QRegularExpression(QStringLiteral("^[A-Z]{6}\\+\\S+\\s+CID TrueType\\s+Identity-H\\s+yes yes yes"))),
                     qPrintable(f));

        // every word of the first and the last page read back from the file
        for (const int page : {0, doc.pageCount() - 1}) {
            QStringList expected;
            const Page &p = doc.pages[static_cast<size_t>(page)];
            // The expected words are each item's lines split on spaces. Both lists are sorted
            // because pdftotext reads words in its own order, so only the multiset of words is
            // compared.
            for (const PageItem &item : p.items)
                for (const QString &line : p.lines(item))
                    expected += line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            QStringList found;
            for (const Word &w : words(pdf, page + 1))
                found += w.text;
            expected.sort();
            found.sort();
            QCOMPARE(found, expected);
        }
    }

    void alignedTextsStandWhereTheLayoutPutThem()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            QSKIP("poppler's tools, which read the PDF here, are not on this system");
        const Document doc = attachment(3, 0);
        QTemporaryDir dir;
        const QString pdf = directPdf(doc, dir);
        if (pdf.isEmpty())
            QSKIP("the system has no TrueType or OpenType face for the report's font");
        QVERIFY2(QFile::exists(pdf), qPrintable(pdf));
        const QList<Word> found = words(pdf, 1);
        // Counts of checked words: [0] right-aligned, [1] centred, [2] left-aligned.
        int checked[3] = {0, 0, 0};
        for (const PageItem &item : doc.pages.front().items) {
            // framed cells of one word a line: each word's box against the cell
            if (!(item.style & PageItem::Border))
                continue;
            // The text area of the cell: its rect narrowed by padX on the left and right, top and
            // bottom unchanged.
            const QRectF inner = item.rect().adjusted(doc.padX, 0, -doc.padX, 0);
            const int h = item.align & Qt::AlignHorizontal_Mask;
            for (const QString &line : doc.pages.front().lines(item)) {
                // pdftotext splits a line with spaces into several words, so only empty-free
                // single-word lines can be matched against a cell edge.
                if (line.isEmpty() || line.contains(QLatin1Char(' ')))
                    continue;
                for (const Word &w : found) {
                    // The same word can stand in many cells; requiring its box centre inside this
                    // cell ties it to this item. The tolerance below is 0.6 pt.
                    if (w.text != line || !item.rect().contains(w.box.center()))
                        continue;
                    if (h & Qt::AlignRight) {
                        QVERIFY2(qAbs(w.box.right() - inner.right()) < 0.6, qPrintable(w.text));
                        ++checked[0];
                    } else if (h & Qt::AlignHCenter) {
                        QVERIFY2(qAbs(w.box.center().x() - inner.center().x()) < 0.6, qPrintable(w.text));
                        ++checked[1];
                    } else {
                        QVERIFY2(qAbs(w.box.left() - inner.left()) < 0.6, qPrintable(w.text));
                        ++checked[2];
                    }
                }
            }
        }
        // amounts are right-aligned, column numbers centred, names left
        QVERIFY(checked[0] > 10 && checked[1] > 5 && checked[2] > 2);
    }

    void missingCharacterGoesThroughThePainter()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            QSKIP("poppler's tools, which read the PDF here, are not on this system");
        Document doc = attachment(1, 0);
        if (!embeddableFont(doc))
            QSKIP("the system has no TrueType or OpenType face for the report's font");
        // Adds a text item whose characters the report's font lacks, so the direct writer cannot
        // embed them.
        doc.pages.front().add(QRectF(40, 40, 200, 12), {QStringLiteral("Nama \u0915\u094D\u0937 \U0001F600")}, 0,
                              PageItem::Text);
        QTemporaryDir dir;
        const QString direct = dir.filePath(QStringLiteral("direct.pdf"));
        QString error;
        // The direct writer declines with Unsupported and leaves no file behind; writePdf must
        // still produce a readable PDF.
        QCOMPARE(writePdfPages(doc, direct, &error), PdfResult::Unsupported);
        QVERIFY(!QFile::exists(direct));
        const QString pdf = dir.filePath(QStringLiteral("lampiran.pdf"));
        QVERIFY2(writePdf(doc, pdf, &error), qPrintable(error));
        QVERIFY(run(QStringLiteral("pdfinfo"), {pdf}).contains(QStringLiteral("Pages:")));
    }

    void unwritableFileIsNamed()
    {
        const Document doc = attachment(1, 0);
        QString error;
        QTemporaryDir dir;
        // The subfolder does not exist in the fresh temporary folder, so the file cannot be
        // created.
        const QString path = dir.filePath(QStringLiteral("tidak-ada/lampiran.pdf"));
        QVERIFY(!writePdf(doc, path, &error));
        // The message is a fixed prefix followed by the path exactly as given.
        QCOMPARE(error, QStringLiteral("File PDF tidak dapat ditulis: ") + path);
    }
};

int main(int argc, char **argv)
{
    // Font and painter code need a QGuiApplication to exist before any test runs.
    QGuiApplication app(argc, argv);
    PdfTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_pdf.moc"
