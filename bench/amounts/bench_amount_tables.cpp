// The amount tables of the demo city as the finance office uses them: for
// each table of August 2025, the screen's list (call and grid), the export to
// a workbook, and the import of that workbook back through the import dialog
// (read, checks, one server call that replaces the period's rows). Prints the
// times of each step, best of three, and the peak memory of the process.
#include "amounts/AmountTableScreen.h"
#include "amounts/SpecialAmountsScreen.h"
#include "amounts/amounts_fixture.h"
#include "common/DataGrid.h"
#include "support/PeakMemory.h"
#include "support/ScriptedPlatform.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr int kAugust = 8;
constexpr int kRounds = 3;

double ms(const QElapsedTimer &t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

struct Env {
    ScriptedPlatform &pf;
    QTemporaryDir &dir;
    bool ok = true;
};

// Both kinds of amount screen carry the same boxes, grid and buttons.
template <class Screen>
void measure(Env &env, const char *name, std::unique_ptr<Screen> s)
{
    s->cbBulan->setCurrentIndex(kAugust - 1);
    const QString file = env.dir.filePath(QString::fromUtf8(name).replace(QLatin1Char(' '), QLatin1Char('_')) + ".xlsx");
    ScriptedPlatform &pf = env.pf;
    double list = 1e18, exp = 1e18, imp = 1e18;
    int rows = 0;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer t;
        t.start();
        env.ok = s->tampilkanData() && env.ok;
        list = std::min(list, ms(t));
        rows = s->sgData->dataRowCount();

        pf.clear();
        pf.files.enqueue(file);
        t.restart();
        s->btnExport->click();
        exp = std::min(exp, ms(t));
        if (pf.lastText() != QLatin1String("Data berhasil di Export!")) {
            std::printf("  %s: export said \"%s\"\n", name, qPrintable(pf.lastText()));
            env.ok = false;
        }

        pf.clear();
        pf.answers.enqueue(Answer::Yes);
        pf.files.enqueue(file);
        t.restart();
        const bool shown = fixture::pressImport([&] { s->btnImport->click(); });
        imp = std::min(imp, ms(t));
        if (!shown || !pf.lastText().contains(QLatin1String("sukses"))) {
            std::printf("  %s: import said \"%s\"\n", name, qPrintable(pf.lastText()));
            env.ok = false;
        }
    }
    std::printf("  %-16s %6d %10.1f %10.1f %10.1f\n", name, rows, list, exp, imp);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestDatabase db(QStringLiteral("bench_amounts"), true);
    ScriptedPlatform pf;
    if (!db.signIn(db.nipOfLevel(QStringLiteral("admin_besaran")))) {
        std::printf("sign-in failed\n");
        return 1;
    }
    QTemporaryDir dir;
    Env env{pf, dir};
    std::printf("amount tables of the demo city, August 2025 (best of %d)\n", kRounds);
    std::printf("  %-16s %6s %10s %10s %10s\n", "table", "rows", "list ms", "export ms", "import ms");
    measure(env, "Struktural", std::make_unique<AmountTableScreen>(structuralAmounts()));
    measure(env, "Fungsional PNS", std::make_unique<AmountTableScreen>(functionalPnsAmounts()));
    measure(env, "Fungsional PPPK", std::make_unique<AmountTableScreen>(functionalPppkAmounts()));
    measure(env, "Pelaksana PNS", std::make_unique<AmountTableScreen>(executorPnsAmounts()));
    measure(env, "Pelaksana PPPK", std::make_unique<AmountTableScreen>(executorPppkAmounts()));
    measure(env, "Khusus", std::make_unique<TfmBesaranKhusus>());
    std::printf("  peak memory of the process: %.1f MB\n", peakKb() / 1024.0);
    return env.ok ? 0 : 1;
}
