// The attachment of a submission to PDF, as the user waits for it after
// "Cetak Lampiran" and "Ekspor PDF": the template read, the pages laid out
// and the PDF file written, for 1 000 and for 5 000 employees (linear: the
// time per 1 000 employees stays the same), with the peak memory of the
// process.
// With "--out <folder>" it writes every template over a small fixture (PDF,
// and CSV for the bank list) to look at instead.
#include "Bench.h"
#include "reporting/CsvExport.h"
#include "reporting/Render.h"
#include "reporting/Reporting.h"
#include "support/ReportFixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

using namespace reporting;

namespace {

// Joins the source root, fixed at compile time, with the report folder and the template's file
// name, so each template is read from the source tree.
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

// Returns the process exit code: 0 once every template is written, or 1 at the first template that
// fails to prepare or write, leaving later templates unwritten.
int writeSamples(const QString &folder)
{
    QDir().mkpath(folder);
    const Datasets data = smallDatasets();
    // Each template is prepared over the same three datasets and picks the ones it names.
    for (const char *name : {kLampiranTer, kLampiran1314, kBank, kMonitoringDk}) {
        Document doc;
        QString error;
        if (!prepare(tpl(name), data, &doc, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        // completeBaseName drops only the last suffix, so the output files take the template's
        // name.
        const QString base = QDir(folder).filePath(QFileInfo(QLatin1String(name)).completeBaseName());
        // The `||` short-circuits, so the CSV is written only after the PDF succeeded.
        if (!writePdf(doc, base + QStringLiteral(".pdf"), &error) || !writeCsv(doc, base + QStringLiteral(".csv"), &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        std::printf("%s: %d pages\n", name, doc.pageCount());
    }
    return 0;
}

// One attachment of `employees` (70 % PNS, 30 % PPPK) from rows in memory.
bool attachment(int employees, bench::Figures &f)
{
    Datasets data;
    // Integer division splits the count: 1 000 gives 700 and 300, but 333 gives 233 and 99, so the
    // rows can total slightly fewer than `employees`.
    data.insert(QStringLiteral("frxReport"), fixtures::toResultSet(fixtures::lampiranFields(),
                                                                   fixtures::lampiranRows(employees * 7 / 10, employees * 3 / 10)));
    QElapsedTimer t;
    t.start();
    // Both clocks start before the template is loaded, so the layout figure includes reading it.
    const double cpuStart = bench::cpuMs();
    Template tmpl;
    QString error;
    if (!loadTemplate(tpl(kLampiranTer), &tmpl, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    const Document doc = layout(tmpl, data);
    const double layoutMs = t.nsecsElapsed() / 1e6;
    t.restart();
    // The temporary folder and the PDF in it are removed when `dir` goes out of scope, so the file
    // size is read before returning.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("lampiran.pdf"));
    if (!writePdf(doc, pdf, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    const double pdfMs = t.nsecsElapsed() / 1e6;
    const double cpu = bench::cpuMs() - cpuStart;
    std::printf("%d pages, %.1f MB of PDF\n", doc.pageCount(), QFileInfo(pdf).size() / 1048576.0);
    f.add(QStringLiteral("layout"), layoutMs, QStringLiteral("ms"));
    f.add(QStringLiteral("PDF write"), pdfMs, QStringLiteral("ms"));
    f.add(QStringLiteral("total"), layoutMs + pdfMs, QStringLiteral("ms"));
    f.add(QStringLiteral("processor time"), cpu, QStringLiteral("ms"));
    // With 5 000 employees and a total of 4 000 ms this gives 800 ms per 1 000, which the linear
    // goal compares with 1 000 ms.
    f.add(QStringLiteral("total per 1 000 employees"), (layoutMs + pdfMs) * 1000.0 / employees, QStringLiteral("ms"));
    f.add(QStringLiteral("peak memory"), bench::peakMb(), QStringLiteral("MB"));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // indexOf gives -1 when the flag is absent; requiring a positive index and a following
    // argument sends any other command line to the benchmark instead.
    const int out = static_cast<int>(args.indexOf(QStringLiteral("--out")));
    if (out > 0 && out + 1 < args.size())
        return writeSamples(args[out + 1]);

    bench::Benchmark b(QStringLiteral("Attachment of a submission to PDF (layout and PDF file; 250 fields an employee)"));
    b.step(QStringLiteral("attachment of 1 000 employees"), [](const bench::Options &o, bench::Figures &f) {
         // The small option shrinks the two runs to 200 and 300 employees.
         return attachment(o.small ? 200 : 1000, f);
     }).goal(QStringLiteral("total"), 1000);
    b.step(QStringLiteral("attachment of 5 000 employees"), [](const bench::Options &o, bench::Figures &f) {
         return attachment(o.small ? 300 : 5000, f);
     })
        .goal(QStringLiteral("total per 1 000 employees"), 1000, QStringLiteral("< 1000 ms (linear)"))
        .goal(QStringLiteral("peak memory"), 150);
    return b.run(argc, argv);
}
