/*
 * Runs each benchmark step several times, each in a fresh copy of this program started with
 * --child, and summarises what those copies print. In the first process, run() parses the options,
 * prints the machine's load and speed, calls the prepare function once, then hands each step to
 * runStep(). runStep() starts the children and reads their figure lines. A child enters child(),
 * which calls the step's function and prints each figure on a line tagged with kFigure. runStep()
 * groups the values by figure name across runs, prints the median, minimum and maximum, and checks
 * them against the step's goals.
 */
#include "Bench.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <sys/resource.h>
#include <vector>

namespace bench {

namespace {

// The tag that separates figure lines from a step's own notes; child() writes it and runStep()
// looks for it, so both sides must use this same constant.
const char kFigure[] = "FIGURE\t";

QString machineLoad()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    QString load = QStringLiteral("unknown");
    if (f.open(QIODevice::ReadOnly))
        load = QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2);
    return QStringLiteral("%1 cores, load average %2").arg(QThread::idealThreadCount()).arg(load);
}

// The processor's speed of the moment, which moves by a third and more from
// one hour to the next at the same load: the median of three sorts of the
// same 2 million numbers (branches and cache misses), in ms. Beside the
// figures it tells a slower processor from slower code; the database server
// can meet more than this shows (memory and disk shared with others).
QString machineSpeed()
{
    std::vector<quint32> base(1u << 21);
    quint32 x = 2463534242u;   // xorshift: the same numbers on every machine
    for (quint32 &v : base) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        v = x;
    }
    std::vector<double> ms;
    for (int r = 0; r < 3; ++r) {
        // Each round sorts a fresh copy of the same unsorted numbers; sorting `base` in place
        // would leave the second and third rounds sorting data that is already in order.
        std::vector<quint32> v = base;
        QElapsedTimer t;
        t.start();
        std::sort(v.begin(), v.end());
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    // After sorting the three times, ms[1] is their median.
    return QStringLiteral("a fixed sort of 2 million numbers in %1 ms").arg(ms[1], 0, 'f', 0);
}

QString number(double v)
{
    // Fewer decimals as the value grows, e.g. 3.456 gives "3.46", 42.37 gives "42.4" and 815.6
    // gives "816".
    return QString::number(v, 'f', v < 10 ? 2 : (v < 100 ? 1 : 0));
}

} // namespace

double peakMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives MB.
    return u.ru_maxrss / 1024.0;
}

double cpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // User and system time added, e.g. 1 s 500000 µs of user and 250000 µs of system time give
    // 1000 + 750 = 1750 ms.
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

Benchmark::StepRef &Benchmark::StepRef::goal(const QString &figure, double limit, const QString &text, bool above)
{
    // The goal is stored through the index, which stays valid because steps are only ever
    // appended; returning *this lets goal() calls be chained.
    m_b.m_steps[m_index].goals.append({figure, limit, text, above});
    return *this;
}

Benchmark::StepRef Benchmark::step(const QString &name, Run run)
{
    m_steps.append({name, std::move(run), {}});
    return StepRef(*this, static_cast<int>(m_steps.size()) - 1);
}

int Benchmark::child(int index, const Options &o)
{
    // Exit code 2 for a step index the parent never sent; the parent treats any non-zero code as a
    // failed run.
    if (index < 0 || index >= m_steps.size()) {
        std::fprintf(stderr, "no step %d\n", index);
        return 2;
    }
    Figures f;
    try {
        if (!m_steps[index].run(o, f))
            return 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    QStringList names;
    for (const Figures::Item &i : f.items()) {
        // The parent pools values by figure name, so a name given twice would put two values from
        // one run into the same median.
        if (names.contains(i.name)) {
            std::fprintf(stderr, "the figure \"%s\" is given twice\n", qPrintable(i.name));
            return 1;
        }
        names << i.name;
    }
    for (const Figures::Item &i : f.items())
        std::printf("%s%s\t%.6f\t%s\n", kFigure, qPrintable(i.name), i.value, qPrintable(i.unit));
    // Flushed so the parent, which reads stdout only after this process ends, gets every figure
    // line.
    std::fflush(stdout);
    return 0;
}

bool Benchmark::runStep(int index, const Options &o, const QString &program)
{
    const Step &s = m_steps[index];
    std::printf("\n%s (%d %s, each in a fresh process)\n", qPrintable(s.name), o.runs, o.runs == 1 ? "run" : "runs");
    std::fflush(stdout);
    QMap<QString, QList<double>> values;
    QMap<QString, QString> units;
    QStringList order;
    for (int r = 0; r < o.runs; ++r) {
        QStringList args{QStringLiteral("--child"), QString::number(index), QStringLiteral("--shared"), o.shared};
        if (o.small)
            args << QStringLiteral("--small");
        QProcess p;
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.start(program, args);
        // A timeout of -1 waits however long the child takes.
        const bool finished = p.waitForFinished(-1);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const QString err = QString::fromUtf8(p.readAllStandardError());
        int figures = 0;
        for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (!line.startsWith(QLatin1String(kFigure))) {
                // Notes are printed only from the first run, so they do not repeat for every run.
                if (r == 0)
                    std::printf("  %s\n", qPrintable(line));   // the step's own notes, once
                continue;
            }
            const QStringList parts = line.split(QLatin1Char('\t'));
            if (parts.size() < 4)
                continue;
            // `order` keeps the names in the order they first appeared, which is the order the
            // summary prints them in.
            if (!values.contains(parts[1]))
                order << parts[1];
            values[parts[1]] << parts[2].toDouble();
            units[parts[1]] = parts[3];
            ++figures;
        }
        // A run fails if it crashed, exited non-zero or gave no figure line at all. Only the last
        // 15 lines of its stderr are shown.
        if (!finished || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || figures == 0) {
            std::printf("  FAILED in run %d (exit code %d, %d figures)\n", r + 1, p.exitCode(), figures);
            const QStringList lines = err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            for (const QString &l : lines.mid(std::max<qsizetype>(0, lines.size() - 15)))
                std::printf("  | %s\n", qPrintable(l));
            std::fflush(stdout);
            return false;
        }
    }
    for (const QString &name : order) {
        QList<double> v = values[name];
        std::sort(v.begin(), v.end());
        // With an even count the two middle values are averaged, e.g. 10, 20, 30, 40 give (20 +
        // 30) / 2 = 25.
        const double median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
        QString line = QStringLiteral("  %1 %2 %3").arg(name, -36).arg(number(median), 9).arg(units[name], -3);
        if (v.size() > 1)
            line += QStringLiteral("  (min %1, max %2)").arg(number(v.front()), number(v.back()));
        for (const Goal &g : s.goals) {
            if (g.figure != name)
                continue;
            const QString text = g.text.isEmpty()
                ? QStringLiteral("%1 %2 %3").arg(g.above ? QStringLiteral(">=") : QStringLiteral("<"), number(g.limit), units[name])
                : g.text;
            // A small run prints the goal but neither judges it nor counts it as missed.
            if (o.small) {
                line += QStringLiteral("  goal %1 (not judged on a small run)").arg(text);
                continue;
            }
            const bool met = g.above ? median >= g.limit : median < g.limit;
            line += QStringLiteral("  goal %1: %2").arg(text, met ? QStringLiteral("met") : QStringLiteral("MISSED"));
            if (!met)
                ++m_missed;
        }
        std::printf("%s\n", qPrintable(line));
    }
    // A goal whose figure no run produced fails the step, so a misspelled figure name cannot pass
    // unnoticed.
    for (const Goal &g : s.goals)
        if (!values.contains(g.figure)) {
            std::printf("  FAILED: the step gave no figure \"%s\"\n", qPrintable(g.figure));
            return false;
        }
    std::fflush(stdout);
    return true;
}

int Benchmark::run(int argc, char **argv)
{
    Options o;
    int childIndex = -1;
    // Unknown arguments are ignored; --runs is clamped to at least 1.
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--small"))
            o.small = true;
        else if (a == QLatin1String("--runs") && i + 1 < argc)
            o.runs = std::max(1, QString::fromLocal8Bit(argv[++i]).toInt());
        else if (a == QLatin1String("--child") && i + 1 < argc)
            childIndex = QString::fromLocal8Bit(argv[++i]).toInt();
        else if (a == QLatin1String("--shared") && i + 1 < argc)
            o.shared = QString::fromLocal8Bit(argv[++i]);
    }
    // A child returns here, before the machine line and before preparing, so preparation happens
    // only once, in the first process.
    if (childIndex >= 0)
        return child(childIndex, o);
    if (o.small)
        o.runs = 1;

    std::printf("%s%s\nmachine: %s; %s\n", qPrintable(m_title), o.small ? " (small run)" : "", qPrintable(machineLoad()),
                qPrintable(machineSpeed()));
    std::fflush(stdout);
    bool prepared = true;
    try {
        prepared = !m_prepare || m_prepare(o);
    } catch (const std::exception &e) {
        std::printf("%s\n", e.what());
        prepared = false;
    }
    if (!prepared) {
        std::printf("FAILED: preparing the benchmark\n");
        return 1;
    }
    // Children are started from this same executable, which is why run() must detect --child
    // first.
    const QString program = QCoreApplication::applicationFilePath();
    // The first step that fails ends the benchmark with exit code 1, and later steps are not run.
    for (int i = 0; i < m_steps.size(); ++i)
        if (!runStep(i, o, program))
            return 1;
    if (!o.small)
        std::printf("\ngoals missed: %d\n", m_missed);
    // The speed is measured again at the end so a change during the run can be seen beside the
    // figures.
    std::printf("machine at the end: %s; %s\n", qPrintable(machineLoad()), qPrintable(machineSpeed()));
    return 0;
}

} // namespace bench
