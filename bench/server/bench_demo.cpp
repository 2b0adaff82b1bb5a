// Set-up and demo city: the time to create a database from the server files,
// to load the demo city into it (rows per second over its tables), and to
// apply the server files again to the loaded database.
#include "demo/DemoCity.h"
#include "setup/Setup.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariable("TPP_TEST_ADMIN_SETTINGS").isEmpty()) {
        std::fprintf(stderr, "TPP_TEST_ADMIN_SETTINGS is not set\n");
        return 2;
    }
    try {
        const auto setupPtr = TestDatabase::setupFor(TestDatabase::loadAdminSettings(QStringLiteral("tpp_bench_demo")));
        DatabaseSetup &setup = *setupPtr;
        setup.dropDatabase();
        setup.createDatabase();
        QElapsedTimer t;
        t.start();
        setup.apply();
        const qint64 applyMs = t.restart();
        DemoCity(setup.connection(), DemoOptions()).load();
        const qint64 demoMs = t.restart();
        setup.apply();
        const qint64 againMs = t.restart();

        const ResultSet tables = setup.connection().run(
            "SELECT table_name FROM information_schema.tables WHERE table_schema = DATABASE() AND table_type = 'BASE TABLE'");
        qint64 rows = 0;
        for (int i = 0; i < tables.recordCount(); ++i)
            rows += setup.connection().run("SELECT COUNT(*) FROM `" + tables.value(i, 0).toUtf8() + "`").value(0, 0).toLongLong();
        const qint64 employees = setup.connection().run("SELECT COUNT(*) FROM asn").value(0, 0).toLongLong();
        setup.dropDatabase();

        std::printf("set-up of a new database:      %7lld ms\n", static_cast<long long>(applyMs));
        std::printf("demo city load:                %7lld ms (%lld employees, %lld rows, %.0f rows/s)\n",
                    static_cast<long long>(demoMs), static_cast<long long>(employees), static_cast<long long>(rows),
                    demoMs > 0 ? rows * 1000.0 / static_cast<double>(demoMs) : 0.0);
        std::printf("set-up again (nothing to do):  %7lld ms\n", static_cast<long long>(againMs));
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
