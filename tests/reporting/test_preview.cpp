// The preview and the entry point the screens call: exports with the
// proposed names, search, page navigation and a missing template.
#include "reporting/PageView.h"
#include "reporting/PreviewDialog.h"
#include "reporting/Render.h"
#include "reporting/Reporting.h"
#include "support/ReportFixtures.h"
#include "support/ScriptedPlatform.h"

#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

using namespace reporting;

namespace {

QString tpl(const char *name) { return QStringLiteral(TPP_SOURCE_ROOT "/report/") + QLatin1String(name); }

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
        ScriptedPlatform platform;
        QTemporaryDir dir;
        PreviewDialog dlg(lampiran(3, 2), QStringLiteral("TPP 202503 - DINAS KESEHATAN - Lampiran - x.pdf"),
                          QStringLiteral("lampiran.csv"));
        platform.files.enqueue(dir.filePath(QStringLiteral("out.pdf")));
        dlg.savePdf();
        platform.files.enqueue(dir.filePath(QStringLiteral("out.csv")));
        dlg.saveCsv();
        platform.files.enqueue(QString());   // cancelled: nothing written, nothing shown
        dlg.saveCsv();
        QCOMPARE(platform.fileDialogs.size(), 3);
        QCOMPARE(platform.fileDialogs[0].fileName, QStringLiteral("TPP 202503 - DINAS KESEHATAN - Lampiran - x.pdf"));
        QCOMPARE(platform.fileDialogs[1].fileName, QStringLiteral("lampiran.csv"));
        QVERIFY(platform.shown.isEmpty());
        QFile pdf(dir.filePath(QStringLiteral("out.pdf")));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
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
        QVERIFY(pages > 11);
        dlg.view()->showPage(pages - 1);
        QCOMPARE(dlg.view()->currentPage(), pages - 1);
        dlg.view()->showPage(0);
        QCOMPARE(dlg.view()->currentPage(), 0);
        // the second row's name appears in several tables: each find moves on
        QVERIFY(dlg.findNext(QStringLiteral("siti rahayu")));
        QVERIFY(dlg.findNext(QStringLiteral("Siti Rahayu")));
        QVERIFY(platform.shown.isEmpty());
        QVERIFY(!dlg.findNext(QStringLiteral("Tidak Ada Nama Ini")));
        QCOMPARE(platform.lastText(), QStringLiteral("Teks \"Tidak Ada Nama Ini\" tidak ditemukan."));
        QCOMPARE(platform.lastKind(), MsgKind::Information);
        // zoom keeps the page in view
        dlg.view()->showPage(5);
        dlg.view()->setZoom(2.0);
        QCOMPARE(dlg.view()->currentPage(), 5);
    }

    void pagePicture()
    {
        const Document d = lampiran(2, 1);
        const QImage img = pageImage(d, 0, 60);
        QCOMPARE(img.size(), QSize(qRound(330 / 25.4 * 60), qRound(210 / 25.4 * 60)));
        int dark = 0;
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
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("print.pdf")));
        if (fit)
            printer.setPageSize(QPageSize(QPageSize::A4));
        printDocument(d, printer, fit);
        QFile f(dir.filePath(QStringLiteral("print.pdf")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray pdf = f.readAll();
        QCOMPARE(static_cast<int>(pdf.count("/Type /Page\n")) + static_cast<int>(pdf.count("/Type /Page\r")),
                 d.pageCount());
    }

    void missingTemplate()
    {
        ScriptedPlatform platform;
        const QString path = tpl("tidak_ada.json");
        QVERIFY(!showPreview(path, Datasets(), QString(), QString()));
        QCOMPARE(platform.lastText(), QStringLiteral("File template laporan tidak dapat dibuka: ") + path);
        QCOMPARE(platform.lastKind(), MsgKind::Warning);
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestPreview t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_preview.moc"
