// Races on a Galera cluster (scripts/galera.sh starts one of three nodes on
// the loopback and runs this): arguments are the administrative settings
// file of each node, then the client settings file of each node.
//
// 1. Wrong passwords typed at the same moment on every node. Before: the
//    earlier failed-login count, whose conditions read the count table with
//    IF (SELECT COUNT(*) ...) (shared locks); as it was, and with the same
//    conditions read by SELECT ... INTO. After: the server's own
//    authentication (nothing is written). Meanwhile a probe writes on every
//    node; the longest write and the errors are counted.
// 2. A user made inactive on one node and calling at once on another: how
//    often the other node lets the call through, with the gate's causal
//    read and without it; and the other way round after making the user
//    active again.
// 3. The cost of the causal read: one cheap call, with and without it.
#include "db/Accounts.h"
#include "setup/Setup.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

const QString kDb = QStringLiteral("tpp_galera");
const QString kPassword = QStringLiteral("Galera-2025");
const QString kAdmin = QStringLiteral("199001012015011001");
const QString kUser = QStringLiteral("199001012015011002");

// the earlier failed-login count, and the same with non-locking reads
const char *kRaceSql[] = {
    "CREATE TABLE IF NOT EXISTS race_gagal (id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,"
    " waktu DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP, nip VARCHAR(40) NOT NULL, workstation VARCHAR(255) NOT NULL DEFAULT '',"
    " KEY ix_nip (nip, waktu), KEY ix_ws (workstation, waktu)) ENGINE=InnoDB",
    "CREATE TABLE IF NOT EXISTS race_kunci (kunci VARCHAR(300) NOT NULL PRIMARY KEY, sampai DATETIME NOT NULL) ENGINE=InnoDB",
    "CREATE TABLE IF NOT EXISTS race_probe (id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY, node INT NOT NULL) ENGINE=InnoDB",
    "CREATE OR REPLACE PROCEDURE race_gagal_lama(p_nip VARCHAR(40), p_ws VARCHAR(255)) BEGIN"
    "  INSERT INTO race_gagal (nip, workstation) VALUES (p_nip, p_ws);"
    "  IF (SELECT COUNT(*) FROM race_gagal WHERE nip = p_nip AND waktu > NOW() - INTERVAL 10 MINUTE) >= 5 THEN"
    "    INSERT INTO race_kunci (kunci, sampai) VALUES (CONCAT('nip:', p_nip), NOW() + INTERVAL 10 MINUTE)"
    "      ON DUPLICATE KEY UPDATE sampai = VALUES(sampai);"
    "  END IF;"
    "  IF (SELECT COUNT(*) FROM race_gagal WHERE workstation = p_ws AND waktu > NOW() - INTERVAL 10 MINUTE) >= 20 THEN"
    "    INSERT INTO race_kunci (kunci, sampai) VALUES (CONCAT('ws:', p_ws), NOW() + INTERVAL 10 MINUTE)"
    "      ON DUPLICATE KEY UPDATE sampai = VALUES(sampai);"
    "  END IF; END",
    "CREATE OR REPLACE PROCEDURE race_gagal_into(p_nip VARCHAR(40), p_ws VARCHAR(255)) BEGIN"
    "  DECLARE v_n INT;"
    "  INSERT INTO race_gagal (nip, workstation) VALUES (p_nip, p_ws);"
    "  SELECT COUNT(*) INTO v_n FROM race_gagal WHERE nip = p_nip AND waktu > NOW() - INTERVAL 10 MINUTE;"
    "  IF v_n >= 5 THEN"
    "    INSERT INTO race_kunci (kunci, sampai) VALUES (CONCAT('nip:', p_nip), NOW() + INTERVAL 10 MINUTE)"
    "      ON DUPLICATE KEY UPDATE sampai = VALUES(sampai);"
    "  END IF;"
    "  SELECT COUNT(*) INTO v_n FROM race_gagal WHERE workstation = p_ws AND waktu > NOW() - INTERVAL 10 MINUTE;"
    "  IF v_n >= 20 THEN"
    "    INSERT INTO race_kunci (kunci, sampai) VALUES (CONCAT('ws:', p_ws), NOW() + INTERVAL 10 MINUTE)"
    "      ON DUPLICATE KEY UPDATE sampai = VALUES(sampai);"
    "  END IF; END",
};

struct Node {
    ConnectionSettings admin, client;
};

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

Connection &open(Connection &c, const ConnectionSettings &s, const QString &user = QString(), const QString &pw = QString())
{
    c.setSettings(s);
    if (user.isEmpty())
        c.connect();
    else
        c.connectAs(user, pw);
    return c;
}

struct RaceFigures {
    double longestProbeMs = 0;   // the longest probe write on any node
    int errors = 0;              // failed attempts (deadlock, lock wait, conflict)
    int attempts = 0;
    QString firstError;
};

// `attempt(node, i)` run by `perNode` threads on every node at once for
// `rounds` rounds, while a probe writes on every node.
RaceFigures race(const std::vector<Node> &nodes, int perNode, int rounds,
                 const std::function<void(const Node &, Connection &, int)> &attempt, bool needsAdmin)
{
    RaceFigures f;
    std::atomic<bool> running{true};
    std::atomic<int> errors{0}, attempts{0};
    std::vector<double> longest(nodes.size(), 0);
    std::vector<std::thread> probes, workers;
    QString firstError;
    std::mutex errorLock;
    for (size_t n = 0; n < nodes.size(); ++n)
        probes.emplace_back([&, n] {
            Connection c;
            open(c, nodes[n].admin).run("USE " + kDb.toUtf8() + "_race");
            while (running) {
                QElapsedTimer t;
                t.start();
                try {
                    c.run("INSERT INTO race_probe (node) VALUES (" + QByteArray::number(static_cast<int>(n)) + ")");
                } catch (const DbError &) {
                }
                longest[n] = std::max(longest[n], t.nsecsElapsed() / 1e6);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    std::atomic<int> ready{0};
    const int total = static_cast<int>(nodes.size()) * perNode;
    for (size_t n = 0; n < nodes.size(); ++n)
        for (int w = 0; w < perNode; ++w)
            workers.emplace_back([&, n] {
                Connection c;
                if (needsAdmin)
                    open(c, nodes[n].admin).run("USE " + kDb.toUtf8() + "_race");
                ++ready;
                while (ready < total) {
                }
                for (int i = 0; i < rounds; ++i) {
                    ++attempts;
                    try {
                        attempt(nodes[n], c, i);
                    } catch (const DbError &e) {
                        ++errors;
                        std::lock_guard<std::mutex> g(errorLock);
                        if (firstError.isEmpty())
                            firstError = e.message();
                    }
                }
            });
    for (auto &w : workers)
        w.join();
    running = false;
    for (auto &p : probes)
        p.join();
    f.longestProbeMs = *std::max_element(longest.begin(), longest.end());
    f.errors = errors;
    f.attempts = attempts;
    f.firstError = firstError;
    return f;
}

void print(const char *what, const RaceFigures &f)
{
    std::printf("  %-58s longest probe write %8.1f ms, %d of %d attempts failed%s%s\n", what, f.longestProbeMs, f.errors,
                f.attempts, f.firstError.isEmpty() ? "" : ": ", qPrintable(f.firstError.left(70)));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 7) {
        std::fprintf(stderr, "usage: bench_galera admin1.ini admin2.ini admin3.ini client1.ini client2.ini client3.ini [server-dir]\n");
        return 2;
    }
    std::vector<Node> nodes(3);
    for (int i = 0; i < 3; ++i) {
        nodes[static_cast<size_t>(i)].admin = ConnectionSettings::load(QString::fromLocal8Bit(argv[1 + i]));
        nodes[static_cast<size_t>(i)].client = ConnectionSettings::load(QString::fromLocal8Bit(argv[4 + i]));
        nodes[static_cast<size_t>(i)].admin.database.clear();
        nodes[static_cast<size_t>(i)].client.database = kDb;
    }
    const QString serverDir = argc > 7 ? QString::fromLocal8Bit(argv[7]) : QStringLiteral(TPP_SERVER_DIR);
    try {
        // --- the database, on node 1; every node checked first
        for (size_t i = 0; i < nodes.size(); ++i) {
            ConnectionSettings a = nodes[i].admin;
            a.database = kDb;
            DatabaseSetup(a, serverDir).checkServer();
        }
        std::printf("every node passes the set-up's checks\n");
        ConnectionSettings a1 = nodes[0].admin;
        a1.database = kDb;
        DatabaseSetup setup(a1, serverDir);
        setup.dropDatabase();
        setup.createDatabase();
        QElapsedTimer t;
        t.start();
        setup.apply();
        std::printf("set-up of a new database on node 1: %lld ms\n", static_cast<long long>(t.elapsed()));
        Connection &c1 = setup.connection();
        c1.run("INSERT INTO unit_induk (id, kode, nama_opd) VALUES (1, '1', 'Sekretariat Daerah')");
        for (const QString &nip : {kAdmin, kUser})
            c1.run("INSERT INTO asn (nip, nama, induk_id) VALUES (" + c1.quote(nip) + ", 'Pegawai', 1)");
        c1.run("INSERT INTO users (nip, level_access, induk_id) VALUES (" + c1.quote(kAdmin) + ", 'administrator', 1), ("
               + c1.quote(kUser) + ", 'admin_gaji', 1)");
        ServerAccounts accounts = setup.accounts();
        for (const QString &nip : {kAdmin, kUser}) {
            accounts.ensure(nip);
            accounts.setPassword(nip, kPassword);
        }
        c1.run("DROP DATABASE IF EXISTS " + kDb.toUtf8() + "_race");
        c1.run("CREATE DATABASE " + kDb.toUtf8() + "_race");
        c1.run("USE " + kDb.toUtf8() + "_race");
        for (const char *sql : kRaceSql)
            c1.run(sql);
        c1.run("USE " + kDb.toUtf8());

        // --- 1. wrong passwords on every node at once
        // TPP_GALERA_ROUNDS shortens a run: the earlier pattern stalls a
        // node for up to a minute at a time
        const int perNode = 4, rounds = qEnvironmentVariableIntValue("TPP_GALERA_ROUNDS") > 0
                                            ? qEnvironmentVariableIntValue("TPP_GALERA_ROUNDS") : 40;
        std::printf("\n1. wrong passwords typed at the same moment on the three nodes (%d at once per node, %d each):\n",
                    perNode, rounds);
        const QString nip = QStringLiteral("199001012015019999");
        print("before: the earlier count, IF (SELECT COUNT(*) ...)",
              race(nodes, perNode, rounds, [&](const Node &, Connection &c, int) {
                  c.run("CALL race_gagal_lama(" + c.quote(nip) + ", 'ws')");
              }, true));
        print("the same count read with SELECT ... INTO",
              race(nodes, perNode, rounds, [&](const Node &, Connection &c, int) {
                  c.run("CALL race_gagal_into(" + c.quote(nip) + ", 'ws')");
              }, true));
        std::atomic<int> let{0};
        RaceFigures after = race(nodes, perNode, rounds, [&](const Node &n, Connection &, int) {
            Connection c;
            try {
                open(c, n.client, accounts::userAccount(kDb, kUser), QStringLiteral("salah"));
                ++let;
            } catch (const DbError &e) {
                if (!e.isLoginRefused() && !e.isAccountBlocked())
                    throw;
            }
        }, false);
        print("after: the server's own authentication", after);
        std::printf("  (wrong passwords let in: %d)\n", let.load());
        accounts.unblock(kUser);

        // --- 2. made inactive on node 1, calling on node 2 at once
        const QString id = c1.run("SELECT id FROM users WHERE nip = " + c1.quote(kUser)).value(0, 0);
        auto causal = [&](const char *what) {
            Connection admin1, user2;
            open(admin1, nodes[0].client, accounts::userAccount(kDb, kAdmin), kPassword);
            open(user2, nodes[1].client, accounts::userAccount(kDb, kUser), kPassword);
            int wrongInactive = 0, wrongActive = 0;
            const int tries = 100;
            for (int i = 0; i < tries; ++i) {
                admin1.run("CALL user_ubahkeaktifan(" + admin1.quote(id) + ", '')");   // inactive
                try {
                    user2.run("CALL pengaturan_kota()");
                    ++wrongInactive;
                } catch (const DbError &) {
                }
                admin1.run("CALL user_ubahkeaktifan(" + admin1.quote(id) + ", '')");   // active again
                try {
                    user2.run("CALL pengaturan_kota()");
                } catch (const DbError &) {
                    ++wrongActive;
                }
            }
            std::printf("  %-44s inactive user let through %3d of %d, active user refused %3d of %d\n", what, wrongInactive,
                        tries, wrongActive, tries);
        };
        std::printf("\n2. user made inactive on node 1 and calling on node 2 at once:\n");
        // before: the gate without its causal read
        c1.run("CREATE OR REPLACE DEFINER = `tpp_definer`@`localhost` PROCEDURE tpp_baca_kausal() BEGIN END");
        causal("before: no causal read");
        setup.applyFile(QDir(serverDir).filePath(QStringLiteral("procedures/010_common.sql")));
        causal("after: the gate's causal read");

        // --- 3. the cost of the causal read
        std::printf("\n3. one call (pengaturan_kota) on node 2, 300 times:\n");
        auto cost = [&](const char *what) {
            Connection user2;
            open(user2, nodes[1].client, accounts::userAccount(kDb, kUser), kPassword);
            std::vector<double> ms;
            for (int i = 0; i < 300; ++i) {
                QElapsedTimer t;
                t.start();
                user2.run("CALL pengaturan_kota()");
                ms.push_back(t.nsecsElapsed() / 1e6);
            }
            std::printf("  %-44s median %.2f ms\n", what, median(ms));
        };
        c1.run("CREATE OR REPLACE DEFINER = `tpp_definer`@`localhost` PROCEDURE tpp_baca_kausal() BEGIN END");
        cost("without the causal read");
        setup.applyFile(QDir(serverDir).filePath(QStringLiteral("procedures/010_common.sql")));
        cost("with the causal read (as shipped)");
        c1.run("DROP DATABASE IF EXISTS " + kDb.toUtf8() + "_race");
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
