// The amount tables of the demo city as the finance office uses them: for
// each table of August 2025, the screen's list (call and grid), the export to
// a workbook, and the import of that workbook back through the import dialog
// (read, checks, one server call that replaces the period's rows), each
// table in a fresh process, with the peak memory of the process.
#include "Bench.h"
#include "BenchDatabase.h"
#include "amounts/AmountTableScreen.h"
#include "amounts/SpecialAmountsScreen.h"
#include "amounts/amounts_fixture.h"
#include "common/DataGrid.h"
#include "support/ScriptedPlatform.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr int kAugust = 8;

double ms(const QElapsedTimer &t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

// Both kinds of amount screen carry the same boxes, grid and buttons.
template <class Screen>
bool measure(const bench::Options &o, bench::Figures &f, const char *name, const std::function<std::unique_ptr<Screen>()> &make)
{
    ScriptedPlatform pf;
    bench::Attached db(o.shared);
    std::unique_ptr<Screen> s = make();
    s->cbBulan->setCurrentIndex(kAugust - 1);
    const QString file = QDir(db.value(0)).filePath(QString::fromUtf8(name).replace(QLatin1Char(' '), QLatin1Char('_')) + ".xlsx");
    QElapsedTimer t;
    t.start();
    if (!s->tampilkanData() || s->sgData->dataRowCount() == 0) {
        std::fprintf(stderr, "%s: no list (\"%s\")\n", name, qPrintable(pf.lastText()));
        return false;
    }
    const double list = ms(t);
    const int rows = s->sgData->dataRowCount();

    pf.clear();
    pf.files.enqueue(file);
    t.restart();
    s->btnExport->click();
    const double exp = ms(t);
    if (pf.lastText() != QLatin1String("Data berhasil di Export!")) {
        std::fprintf(stderr, "%s: export said \"%s\"\n", name, qPrintable(pf.lastText()));
        return false;
    }

    pf.clear();
    pf.answers.enqueue(Answer::Yes);
    pf.files.enqueue(file);
    t.restart();
    const bool shown = fixture::pressImport([&] { s->btnImport->click(); });
    const double imp = ms(t);
    if (!shown || !pf.lastText().contains(QLatin1String("sukses"))) {
        std::fprintf(stderr, "%s: import said \"%s\"\n", name, qPrintable(pf.lastText()));
        return false;
    }
    std::printf("%d rows\n", rows);
    f.add(QStringLiteral("list"), list, QStringLiteral("ms"));
    f.add(QStringLiteral("export"), exp, QStringLiteral("ms"));
    f.add(QStringLiteral("import"), imp, QStringLiteral("ms"));
    f.add(QStringLiteral("peak memory"), bench::peakMb(), QStringLiteral("MB"));
    return true;
}

template <class Screen>
void table(bench::Benchmark &b, const char *name, std::function<std::unique_ptr<Screen>()> make)
{
    b.step(QString::fromUtf8(name), [name, make](const bench::Options &o, bench::Figures &f) { return measure<Screen>(o, f, name, make); });
}

std::function<std::unique_ptr<AmountTableScreen>()> amounts(AmountTableSpec (*spec)())
{
    return [spec] { return std::make_unique<AmountTableScreen>(spec()); };
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    bench::Benchmark b(QStringLiteral("Amount tables of the demo city, August 2025: list, export, import"));
    b.prepare([&dir](bench::Options &o) {
        TestDatabase db(QStringLiteral("bench_amounts"), true);
        o.shared = bench::shareDatabase(db, db.nipOfLevel(QStringLiteral("admin_besaran")), {dir.path()});
        return true;
    });
    table(b, "Struktural", amounts(structuralAmounts));
    table(b, "Fungsional PNS", amounts(functionalPnsAmounts));
    table(b, "Fungsional PPPK", amounts(functionalPppkAmounts));
    table(b, "Pelaksana PNS", amounts(executorPnsAmounts));
    table(b, "Pelaksana PPPK", amounts(executorPppkAmounts));
    table<TfmBesaranKhusus>(b, "Khusus", [] { return std::make_unique<TfmBesaranKhusus>(); });
    return b.run(argc, argv);
}
