// The attachment of a 1 000-employee submission, laid out and written to
// PDF; prints the times, the page count and the peak memory.
// With "--out <folder>" it also writes every template over a small fixture
// (PDF, and CSV for the bank list) to look at.
#include "reporting/CsvExport.h"
#include "reporting/Render.h"
#include "reporting/Reporting.h"
#include "support/PeakMemory.h"
#include "support/ReportFixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

using namespace reporting;

namespace {

QString tpl(const char *name) { return QStringLiteral(TPP_SOURCE_ROOT "/report/") + QLatin1String(name); }

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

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

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int out = static_cast<int>(args.indexOf(QStringLiteral("--out")));
    if (out > 0 && out + 1 < args.size())
        return writeSamples(args[out + 1]);

    const long before = peakKb();
    QElapsedTimer t;
    t.start();
    Datasets data;
    data.insert(QStringLiteral("frxReport"),
                fixtures::toResultSet(fixtures::lampiranFields(), fixtures::lampiranRows(700, 300)));
    const qint64 fixtureMs = t.restart();

    const double cpuStart = cpuSeconds();
    Template tmpl;
    QString error;
    if (!loadTemplate(tpl(kLampiranTer), &tmpl, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const qint64 loadMs = t.restart();
    const Document doc = layout(tmpl, data);
    const qint64 layoutMs = t.restart();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("lampiran.pdf"));
    if (!writePdf(doc, pdf, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const qint64 pdfMs = t.restart();
    const double cpu = cpuSeconds() - cpuStart;
    std::size_t items = 0;
    for (const Page &p : doc.pages)
        items += p.items.size();

    std::printf("attachment of 1000 employees (700 PNS, 300 PPPK), 250 fields each\n");
    std::printf("  fixture rows     %6lld ms (not part of the report)\n", static_cast<long long>(fixtureMs));
    std::printf("  template load    %6lld ms\n", static_cast<long long>(loadMs));
    std::printf("  layout           %6lld ms  (%d pages, %zu items)\n", static_cast<long long>(layoutMs),
                doc.pageCount(), items);
    std::printf("  PDF write        %6lld ms  (%.1f MB)\n", static_cast<long long>(pdfMs),
                QFileInfo(pdf).size() / 1048576.0);
    std::printf("  report total     %6lld ms  (target < 5000 ms)\n", static_cast<long long>(loadMs + layoutMs + pdfMs));
    std::printf("  report CPU time  %6.0f ms  (user + system; the wall time above depends on the machine's load)\n",
                cpu * 1000);
    std::printf("  peak memory      %6ld MB  (process; %ld MB before the fixture)\n", peakKb() / 1024, before / 1024);
    return 0;
}
