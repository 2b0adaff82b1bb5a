// Set-up and demo city: the time to create a database from the server files,
// to load the demo city into it (rows per second over its tables), and to
// apply the server files again to the loaded database; with the server's
// processor time of the demo load.
#include "Bench.h"
#include "BenchDatabase.h"
#include "demo/DemoCity.h"
#include "setup/Setup.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

bool setUpAndLoad(bench::Figures &f)
{
    const auto setupPtr = TestDatabase::setupFor(TestDatabase::loadAdminSettings(QStringLiteral("tpp_bench_demo")));
    DatabaseSetup &setup = *setupPtr;
    setup.dropDatabase();
    setup.createDatabase();
    QElapsedTimer t;
    t.start();
    setup.apply();
    const double applyMs = t.nsecsElapsed() / 1e6;
    double server = bench::serverCpuMs(setup.connection());
    t.restart();
    DemoCity(setup.connection(), DemoOptions()).load();
    const double demoMs = t.nsecsElapsed() / 1e6;
    server = bench::serverCpuMs(setup.connection()) - server;
    t.restart();
    setup.apply();
    const double againMs = t.nsecsElapsed() / 1e6;

    const ResultSet tables = setup.connection().run(
        "SELECT table_name FROM information_schema.tables WHERE table_schema = DATABASE() AND table_type = 'BASE TABLE'");
    qint64 rows = 0;
    for (int i = 0; i < tables.recordCount(); ++i)
        rows += setup.connection().run("SELECT COUNT(*) FROM `" + tables.value(i, 0).toUtf8() + "`").value(0, 0).toLongLong();
    const qint64 employees = setup.connection().run("SELECT COUNT(*) FROM asn").value(0, 0).toLongLong();
    setup.dropDatabase();
    if (employees == 0) {
        std::fprintf(stderr, "the demo city has no employees\n");
        return false;
    }
    std::printf("%lld employees, %lld rows\n", static_cast<long long>(employees), static_cast<long long>(rows));
    f.add(QStringLiteral("set-up of a new database"), applyMs, QStringLiteral("ms"));
    f.add(QStringLiteral("demo city load"), demoMs, QStringLiteral("ms"));
    if (server >= 0)
        f.add(QStringLiteral("server processor time of it"), server, QStringLiteral("ms"));
    f.add(QStringLiteral("demo rows per second"), rows * 1000.0 / demoMs, QStringLiteral("/s"));
    f.add(QStringLiteral("set-up again"), againMs, QStringLiteral("ms"));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::Benchmark b(QStringLiteral("Set-up of a database and the demo city"));
    b.step(QStringLiteral("set-up, demo city, set-up again"), [](const bench::Options &, bench::Figures &f) { return setUpAndLoad(f); });
    return b.run(argc, argv);
}
