// Login: the time from "Login" in the main window to the ribbon of the
// user's level (authentication, the login row, the profile and the city's
// name), and the time of one further call of the logged-in user (a fresh
// connection and one public procedure). Median and spread of several runs
// on the demo city.
#include "db/Call.h"
#include "db/Session.h"
#include "shell/MainWindow.h"
#include "support/ScriptedPlatform.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <algorithm>
#include <cstdio>

namespace {

struct Figures {
    double median = 0, low = 0, high = 0;
};

Figures figures(QList<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.first(), ms.last()};
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (qEnvironmentVariable("TPP_TEST_ADMIN_SETTINGS").isEmpty()) {
        std::fprintf(stderr, "TPP_TEST_ADMIN_SETTINGS is not set\n");
        return 2;
    }
    const int runs = argc > 1 ? std::max(3, QString::fromLocal8Bit(argv[1]).toInt()) : 15;
    TestDatabase db(QStringLiteral("bench_login"), true);
    ScriptedPlatform pf;
    TfMain w;
    w.terminate = [] {};
    const QString nip = db.nipOfLevel(QStringLiteral("administrator"));

    QList<double> logins, calls;
    QElapsedTimer t;
    for (int i = 0; i < runs; ++i) {
        w.logout();
        pf.clear();
        w.edNIP->setText(nip);
        w.edPassword->setText(TestDatabase::demoPassword());
        t.start();
        w.btnloginClick();
        logins << t.nsecsElapsed() / 1e6;
        if (!w.isLoggedIn()) {
            std::fprintf(stderr, "login failed: %s\n", qPrintable(pf.lastText()));
            return 1;
        }
        t.start();
        if (!call::open(QStringLiteral("CALL `pengaturan_kota`() ")))
            return 1;
        calls << t.nsecsElapsed() / 1e6;
    }
    const Figures l = figures(logins), c = figures(calls);
    std::printf("login to the ribbon:        median %7.1f ms  (%.1f .. %.1f, %d runs)\n", l.median, l.low, l.high, runs);
    std::printf("one call after the login:   median %7.1f ms  (%.1f .. %.1f)\n", c.median, c.low, c.high);
    return 0;
}
