#pragma once
// The benchmarks' one way of measuring: a step runs several times, each time
// in a fresh process of the benchmark (cold, as a user meets it after
// starting the program), and prints its figures; the first process collects
// them and prints, for every figure, the median with the minimum and the
// maximum beside the goal. A step that fails, or ends without a figure, fails
// the whole benchmark with a message: a broken benchmark never reads as a
// fast one.
//
//     int main(int argc, char **argv) {
//         QGuiApplication app(argc, argv);
//         bench::Benchmark b("attachment to PDF");
//         b.prepare([](const bench::Options &o) { ... return true; });
//         b.step("1 000 employees", [](const bench::Options &o, bench::Figures &f) {
//             ... f.add("total", ms, "ms"); return true;
//         }).goal("total", 1000, "ms");
//         return b.run(argc, argv);
//     }
//
// Options: --runs N (default 5), --small (a few hundred employees, one run
// each: the test command runs every benchmark so, to catch a broken one).
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace bench {

struct Options {
    bool small = false;
    int runs = 5;
    // a value the preparing process hands to the steps (a database name...)
    QString shared;
};

class Figures {
public:
    void add(const QString &name, double value, const QString &unit) { m_items.append({name, value, unit}); }
    struct Item {
        QString name;
        double value;
        QString unit;
    };
    const QList<Item> &items() const { return m_items; }

private:
    QList<Item> m_items;
};

class Benchmark {
public:
    using Prepare = std::function<bool(Options &)>;
    using Run = std::function<bool(const Options &, Figures &)>;

    explicit Benchmark(QString title) : m_title(std::move(title)) {}

    // Runs once in the first process before the steps (not timed); sets
    // Options::shared for the steps. Returns false on failure (after saying why).
    void prepare(Prepare p) { m_prepare = std::move(p); }

    class StepRef {
    public:
        // The goal of a figure: its median must stay below `limit`
        // (`above`: at least `limit`). Printed beside the figure; judged in
        // the summary line, never asserted.
        StepRef &goal(const QString &figure, double limit, const QString &text = QString(), bool above = false);

    private:
        friend class Benchmark;
        StepRef(Benchmark &b, int index) : m_b(b), m_index(index) {}
        Benchmark &m_b;
        int m_index;
    };
    StepRef step(const QString &name, Run run);

    // Runs the benchmark (or, in a child process, its one step); the exit
    // code of the program.
    int run(int argc, char **argv);

private:
    struct Goal {
        QString figure;
        double limit;
        QString text;
        bool above;
    };
    struct Step {
        QString name;
        Run run;
        QList<Goal> goals;
    };
    int child(int index, const Options &o);
    bool runStep(int index, const Options &o, const QString &program);

    QString m_title;
    Prepare m_prepare;
    QList<Step> m_steps;
    int m_missed = 0;
};

// Peak resident memory of this process so far, in MB.
double peakMb();
// Processor time of this process so far (user and system), in ms: beside
// the wall time, the figure that does not depend on what else the machine
// is doing.
double cpuMs();

} // namespace bench
