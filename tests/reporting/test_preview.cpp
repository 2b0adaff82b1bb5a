// The preview and the entry point the screens call: exports with the
// proposed names, search, page navigation and a missing template.
#include "reporting/PageView.h"
#include "reporting/PreviewDialog.h"
#include "reporting/Render.h"
#include "reporting/Reporting.h"
#include "support/ReportFixtures.h"
#include "support/ScriptedPlatform.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSpinBox>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

using namespace reporting;

namespace {

// Path of a template in the source tree's report folder, built at compile time from
// TPP_SOURCE_ROOT.
QString tpl(const char *name) { return QStringLiteral(TPP_SOURCE_ROOT "/report/") + QLatin1String(name); }

// Prepares the kLampiranTer template over pns and pppk fixture rows as dataset "frxReport"; a
// failure ends the process through qFatal.
Document lampiran(int pns, int pppk)
{
    Document d;
    QString error;
    const Datasets data{{QStringLiteral("frxReport"),
                         fixtures::toResultSet(fixtures::lampiranFields(), fixtures::lampiranRows(pns, pppk))}};
    if (!prepare(tpl(kLampiranTer), data, &d, &error))
        qFatal("%s", qPrintable(error));
    return d;
}

} // namespace

class TestPreview : public QObject {
    Q_OBJECT
private slots:
    void exportsWithProposedNames()
    {
        // The dialog's file prompts and questions take their answers from this platform's queues,
        // in the order they are asked; it records each file dialog, each message shown and each
        // folder opened.
        ScriptedPlatform platform;
        QTemporaryDir dir;
        // The two strings are the names proposed by the PDF and the CSV save dialogs.
        PreviewDialog dlg(lampiran(3, 2), QStringLiteral("TPP 202503 - DINAS KESEHATAN - Lampiran - x.pdf"),
                          QStringLiteral("lampiran.csv"));
        platform.files.enqueue(dir.filePath(QStringLiteral("out.pdf")));
        // "No" answers the question after the PDF save and "Yes" the one after the CSV save, so
        // exactly one folder is opened.
        platform.answers.enqueue(Answer::No);
        dlg.savePdf();
        platform.files.enqueue(dir.filePath(QStringLiteral("out.csv")));
        platform.answers.enqueue(Answer::Yes);
        dlg.saveCsv();
        // An empty path from the file queue acts as a cancelled file dialog.
        platform.files.enqueue(QString());   // cancelled: nothing written, nothing shown
        dlg.saveCsv();
        // Three file dialogs were shown, but only the two completed saves produced a message.
        QCOMPARE(platform.fileDialogs.size(), 3);
        QCOMPARE(platform.fileDialogs[0].fileName, QStringLiteral("TPP 202503 - DINAS KESEHATAN - Lampiran - x.pdf"));
        QCOMPARE(platform.fileDialogs[1].fileName, QStringLiteral("lampiran.csv"));
        // each written file is named with its path, and its folder offered
        QCOMPARE(platform.shown.size(), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(platform.shown[i].kind, MsgKind::Question);
            // The message lines are joined with "\r", and the path is given in native separators.
            QCOMPARE(platform.shown[i].text, QStringLiteral("File berhasil disimpan:\r")
                                                 + QDir::toNativeSeparators(dir.filePath(i ? QStringLiteral("out.csv") : QStringLiteral("out.pdf")))
                                                 + QStringLiteral("\r\rBuka folder penyimpanan file?"));
        }
        // Only the CSV save was answered "Yes", so its folder, given as an absolute path, is the
        // only one opened.
        QCOMPARE(platform.openedFolders, QStringList{QFileInfo(dir.path()).absoluteFilePath()});
        QFile pdf(dir.filePath(QStringLiteral("out.pdf")));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // The first eight bytes must be a PDF 1.6 header.
        QVERIFY(pdf.read(8).startsWith("%PDF-1.6"));
        QVERIFY(QFile(dir.filePath(QStringLiteral("out.csv"))).size() > 1000);
    }

    void searchAndNavigation()
    {
        ScriptedPlatform platform;
        PreviewDialog dlg(lampiran(20, 5), QString(), QString());
        dlg.resize(1000, 700);
        dlg.show();
        const int pages = dlg.document().pageCount();
        // More than 11 pages, so the jumps to the last page and to page 5 below are real moves.
        QVERIFY(pages > 11);
        dlg.view()->showPage(pages - 1);
        QCOMPARE(dlg.view()->currentPage(), pages - 1);
        dlg.view()->showPage(0);
        QCOMPARE(dlg.view()->currentPage(), 0);
        // the second row's name appears in several tables: each find moves on
        QVERIFY(dlg.findNext(QStringLiteral("siti rahayu")));
        QVERIFY(dlg.findNext(QStringLiteral("Siti Rahayu")));
        QVERIFY(platform.shown.isEmpty());
        // With no match, find returns false and shows an Information message that quotes the text
        // searched for.
        QVERIFY(!dlg.findNext(QStringLiteral("Tidak Ada Nama Ini")));
        QCOMPARE(platform.lastText(), QStringLiteral("Teks \"Tidak Ada Nama Ini\" tidak ditemukan."));
        QCOMPARE(platform.lastKind(), MsgKind::Information);
        // zoom keeps the page in view
        dlg.view()->showPage(5);
        dlg.view()->setZoom(2.0);
        QCOMPARE(dlg.view()->currentPage(), 5);
    }

    void savedFileFolderThatCannotBeOpened()
    {
        ScriptedPlatform platform;
        // Makes every attempt to open a folder fail, so the save ends in a warning naming the
        // folder.
        platform.folderOpens = false;
        QTemporaryDir dir;
        PreviewDialog dlg(lampiran(1, 0), QString(), QString());
        platform.files.enqueue(dir.filePath(QStringLiteral("a.csv")));
        dlg.saveCsv();
        QCOMPARE(platform.lastKind(), MsgKind::Warning);
        QCOMPARE(platform.lastText(), QStringLiteral("Folder tidak dapat dibuka:\r") + QDir::toNativeSeparators(QFileInfo(dir.path()).absoluteFilePath()));
        // a file that could not be written is not announced
        platform.clear();
        platform.files.enqueue(dir.filePath(QStringLiteral("no/such/folder/b.csv")));
        dlg.saveCsv();
        // The failed write shows a single warning and no success question.
        QCOMPARE(platform.shown.size(), 1);
        QCOMPARE(platform.lastKind(), MsgKind::Warning);
        QVERIFY(!platform.lastText().startsWith(QStringLiteral("File berhasil")));
    }

    // Enter in "Cari teks" searches, and again finds the next match; the
    // preview stays open. The box has room for a full name.
    void enterSearches()
    {
        ScriptedPlatform platform;
        PreviewDialog dlg(lampiran(20, 5), QString(), QString());
        dlg.resize(1000, 700);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QLineEdit *box = dlg.searchBox();
        QCOMPARE(box->placeholderText(), QStringLiteral("Cari teks"));
        // The box must be at least as wide as this long name in the box's own font.
        QVERIFY(box->minimumWidth() >= box->fontMetrics().horizontalAdvance(QStringLiteral("Siti Rahayu Kusumawardani, S.Kep., M.Kes.")));
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("siti rahayu"));
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.result(), 0);
        // hitPage and hitItem give the match last found; an item index of 0 or more means a match
        // exists.
        const QPair<int, int> first{dlg.hitPage(), dlg.hitItem()};
        QVERIFY(first.second >= 0);
        // The keypad Enter key must act like Return.
        QTest::keyClick(box, Qt::Key_Enter);
        QVERIFY(dlg.isVisible());
        const QPair<int, int> second{dlg.hitPage(), dlg.hitItem()};
        QVERIFY(second.second >= 0);
        QVERIFY(second != first);
        QVERIFY(platform.shown.isEmpty());
        // Enter in the page box moves to that page and keeps the preview open too
        auto *page = dlg.findChild<QSpinBox *>(QStringLiteral("edHalaman"));
        page->setFocus();
        page->setValue(3);
        QTest::keyClick(page, Qt::Key_Return);
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.view()->currentPage(), 2);
        // Esc still closes
        QTest::keyClick(box, Qt::Key_Escape);
        QVERIFY(!dlg.isVisible());
    }

    // Printing and the page set-up start on the report's own sheet:
    // 330 mm x 210 mm landscape, in millimetres.
    void pageSetupStartsOnTheReportPaper()
    {
        PreviewDialog dlg(lampiran(2, 1), QString(), QString());
        const QPageLayout l = dlg.printer()->pageLayout();
        QCOMPARE(l.orientation(), QPageLayout::Landscape);
        QCOMPARE(l.units(), QPageLayout::Millimeter);
        // QPageSize keeps the portrait 210 x 330 mm size, while fullRect follows the landscape
        // orientation and gives 330 x 210.
        QCOMPARE(l.pageSize().size(QPageSize::Millimeter), QSizeF(210, 330));
        const QRectF full = l.fullRect(QPageLayout::Millimeter);
        QCOMPARE(full.size(), QSizeF(330, 210));
    }

    void pagePicture()
    {
        const Document d = lampiran(2, 1);
        const QImage img = pageImage(d, 0, 60);
        // At 60 dpi, 330 mm is 330 / 25.4 * 60 ≈ 779.5, rounded to 780 px, and 210 mm is ≈ 496.06,
        // rounded to 496 px.
        QCOMPARE(img.size(), QSize(qRound(330 / 25.4 * 60), qRound(210 / 25.4 * 60)));
        int dark = 0;
        // Samples every second pixel in each direction, a quarter of the image, and counts gray
        // values below 128 as ink.
        for (int y = 0; y < img.height(); y += 2)
            for (int x = 0; x < img.width(); x += 2)
                dark += qGray(img.pixel(x, y)) < 128;
        QVERIFY(dark > 500);
    }

    // Printing at each sheet's own size and fitted to the paper chosen in
    // the page set-up (printed to a PDF file here).
    void printing_data()
    {
        QTest::addColumn<bool>("fit");
        QTest::newRow("own sizes") << false;
        QTest::newRow("fitted to A4") << true;
    }
    void printing()
    {
        QFETCH(bool, fit);
        const Document d = lampiran(4, 2);
        QTemporaryDir dir;
        // With PdfFormat, the printer writes to the named file, so no real printer is needed.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("print.pdf")));
        // A4 is set only when fitting; otherwise each sheet prints at its own size.
        if (fit)
            printer.setPageSize(QPageSize(QPageSize::A4));
        printDocument(d, printer, fit);
        QFile f(dir.filePath(QStringLiteral("print.pdf")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray pdf = f.readAll();
        // Each page object carries "/Type /Page" followed by a line end. Requiring the newline or
        // carriage return leaves out "/Type /Pages", so the sum must equal the document's page
        // count.
        QCOMPARE(static_cast<int>(pdf.count("/Type /Page\n")) + static_cast<int>(pdf.count("/Type /Page\r")),
                 d.pageCount());
    }

    void missingTemplate()
    {
        ScriptedPlatform platform;
        const QString path = tpl("tidak_ada.json");
        // A template that cannot be opened makes showPreview return false and show a warning
        // naming the path.
        QVERIFY(!showPreview(path, Datasets(), QString(), QString()));
        QCOMPARE(platform.lastText(), QStringLiteral("File template laporan tidak dapat dibuka: ") + path);
        QCOMPARE(platform.lastKind(), MsgKind::Warning);
    }
};

int main(int argc, char **argv)
{
    // The preview is a widget dialog, so a QApplication must exist.
    QApplication app(argc, argv);
    TestPreview t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_preview.moc"
