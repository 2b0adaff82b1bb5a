// The attachment of a submission to PDF, as the user waits for it after
// "Proses Cetakan", "Cetak Lampiran" and "Ekspor PDF": the processed rows
// fetched from the server (a submission of the demo city, cloned to size,
// processed by the call the screen makes), the template read, the pages laid
// out and the PDF file written, for 1 000 and for 5 000 employees (linear:
// the time per 1 000 employees stays the same), with the processor time and
// the peak memory of the process.
// With "--out <folder>" it writes every template over a small fixture (PDF,
// and CSV for the bank list) to look at instead.
#include "Bench.h"
#include "BenchDatabase.h"
#include "Clones.h"
#include "db/DataModule.h"
#include "submissions/DetailProcessing.h"
#include "submissions/SubmissionPrint.h"
#include "reporting/CsvExport.h"
#include "reporting/Render.h"
#include "reporting/Reporting.h"
#include "support/ReportFixtures.h"
#include "support/ScriptedPlatform.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

using namespace reporting;

namespace {

QString tpl(const char *name) { return QStringLiteral(TPP_SOURCE_ROOT "/report/") + QLatin1String(name); }

Datasets smallDatasets()
{
    Datasets d;
    d.insert(QStringLiteral("frxReport"), fixtures::toResultSet(fixtures::lampiranFields(), fixtures::lampiranRows(23, 9)));
    d.insert(QStringLiteral("frx1314"), fixtures::toResultSet(fixtures::fields1314(), fixtures::rows1314(14, 6)));
    d.insert(QStringLiteral("frxMonitoringDK"),
             fixtures::toResultSet(fixtures::monitoringFields(), fixtures::monitoringRows(40, 3)));
    return d;
}

int writeSamples(const QString &folder)
{
    QDir().mkpath(folder);
    const Datasets data = smallDatasets();
    for (const char *name : {kLampiranTer, kLampiran1314, kBank, kMonitoringDk}) {
        Document doc;
        QString error;
        if (!prepare(tpl(name), data, &doc, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        const QString base = QDir(folder).filePath(QFileInfo(QLatin1String(name)).completeBaseName());
        if (!writePdf(doc, base + QStringLiteral(".pdf"), &error) || !writeCsv(doc, base + QStringLiteral(".csv"), &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        std::printf("%s: %d pages\n", name, doc.pageCount());
    }
    return 0;
}

// One attachment of `employees` (April, with three months of tax history):
// the processed rows fetched as "Proses Cetakan" fetches them, laid out and
// written to a PDF file.
bool attachment(const bench::Options &o, int employees, bench::Figures &f)
{
    ScriptedPlatform pf;
    bench::Attached db(o.shared);
    bench::fillSubmission(db.admin(), employees);
    QElapsedTimer t;
    t.start();
    const double cpuStart = bench::cpuMs();
    double server = bench::serverCpuMs(db.admin());
    if (!processing::processOnReportQuery(QString::number(bench::kBenchSubmission), true, nullptr)) {
        std::fprintf(stderr, "processing failed: %s\n", qPrintable(pf.lastText()));
        return false;
    }
    const double fetchMs = t.nsecsElapsed() / 1e6;
    server = bench::serverCpuMs(db.admin()) - server;
    t.restart();
    const PrintJob job = attachmentJob(true);
    if (job.rows != employees) {
        std::fprintf(stderr, "%d rows fetched of %d\n", job.rows, employees);
        return false;
    }
    Template tmpl;
    QString error;
    if (!loadTemplate(tpl(kLampiranTer), &tmpl, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    const Document doc = layout(tmpl, job.datasets);
    const double layoutMs = t.nsecsElapsed() / 1e6;
    t.restart();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("lampiran.pdf"));
    if (!writePdf(doc, pdf, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    const double pdfMs = t.nsecsElapsed() / 1e6;
    const double cpu = bench::cpuMs() - cpuStart;
    const double total = fetchMs + layoutMs + pdfMs;
    std::printf("%d employees, %d pages, %.1f MB of PDF\n", employees, doc.pageCount(), QFileInfo(pdf).size() / 1048576.0);
    f.add(QStringLiteral("fetch (processing, rows)"), fetchMs, QStringLiteral("ms"));
    if (server >= 0)
        f.add(QStringLiteral("  server processor time"), server, QStringLiteral("ms"));
    f.add(QStringLiteral("layout"), layoutMs, QStringLiteral("ms"));
    f.add(QStringLiteral("PDF write"), pdfMs, QStringLiteral("ms"));
    f.add(QStringLiteral("total"), total, QStringLiteral("ms"));
    f.add(QStringLiteral("client processor time"), cpu, QStringLiteral("ms"));
    f.add(QStringLiteral("total per 1 000 employees"), total * 1000.0 / employees, QStringLiteral("ms"));
    f.add(QStringLiteral("peak memory"), bench::peakMb(), QStringLiteral("MB"));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int out = static_cast<int>(args.indexOf(QStringLiteral("--out")));
    if (out > 0 && out + 1 < args.size())
        return writeSamples(args[out + 1]);

    bench::Benchmark b(QStringLiteral("Attachment of a submission to PDF (rows fetched, layout and PDF file)"));
    b.prepare([](bench::Options &o) {
        TestDatabase db(QStringLiteral("bench_attachment"), true);
        const QString admin = db.nipOfLevel(QStringLiteral("administrator"));
        db.signIn(admin);
        bench::processedCity(db, admin, o.small ? 300 : 5000);
        o.shared = bench::shareDatabase(db, admin);
        return true;
    });
    b.step(QStringLiteral("attachment of 1 000 employees"), [](const bench::Options &o, bench::Figures &f) {
         return attachment(o, o.small ? 200 : 1000, f);
     }).goal(QStringLiteral("total"), 1000);
    b.step(QStringLiteral("attachment of 5 000 employees"), [](const bench::Options &o, bench::Figures &f) {
         return attachment(o, o.small ? 300 : 5000, f);
     })
        .goal(QStringLiteral("total per 1 000 employees"), 1000, QStringLiteral("< 1000 ms (linear)"))
        .goal(QStringLiteral("peak memory"), 150);
    return b.run(argc, argv);
}
