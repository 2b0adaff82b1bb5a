// Write paths interrupted part-way: whether the statement is killed, the
// caller's own statement time limit runs out, the connection is killed or
// the server dies, the stored state afterwards is the state before the
// call, also when the caller sends COMMIT after the interruption; no
// working table is left in the caller's connection; and no routine can
// swallow an interruption and carry on.
#include "small_city.h"

#include <QProcess>
#include <QtTest>
#include <thread>

using namespace smallcity;

namespace {

// A salary row of the import engine: file row, date, NIP, name, rank code,
// then sixteen amounts and counts.
QString salaryRow(int row, const QString &nip, const QString &name)
{
    QStringList v{QString::number(row), QStringLiteral("\"2025-03-01\""), QLatin1Char('"') + nip + QLatin1Char('"'),
                  QLatin1Char('"') + name + QLatin1Char('"'), QStringLiteral("\"3A\"")};
    for (int i = 0; i < 16; ++i)
        v << QStringLiteral("\"%1\"").arg(i == 1 || i == 2 ? 1 : 1000 * (i + 1));
    return QLatin1Char('[') + v.join(QLatin1Char(',')) + QLatin1Char(']');
}

} // namespace

class TestInterruption : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> db;

    // The stored state of the tables a write path touches, the log included.
    QString fingerprint(const QStringList &tables)
    {
        QStringList sums;
        for (const QString &t : tables)
            sums << db->sql(QStringLiteral("CHECKSUM TABLE %1").arg(t)).value(0, 1);
        return sums.join(QLatin1Char(' '));
    }

private slots:
    void initTestCase()
    {
        db = std::make_unique<TestDatabase>(QStringLiteral("interruption"));
        load(*db);
        // a leaver and a joiner, so that pulling the recipients again deletes,
        // updates and inserts
        db->sql(QStringLiteral("UPDATE asn_detail SET tmt_berhenti = '2025-03-01' WHERE nip = '%1';"
                               "INSERT INTO asn (nip, nama, induk_id) VALUES ('199201012017012003', 'Citra Dewi', 1);"
                               "INSERT INTO asn_detail (nip, jabatan_kode) VALUES ('199201012017012003', 'P1')")
                    .arg(kBudi));
    }

    // Each write path is parked at the first statement that writes (or
    // locks rows of) a table, by a read lock on that table held elsewhere,
    // and interrupted there.
    void interruptedWriteLeavesStateWhole_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("park");
        QTest::addColumn<QStringList>("tables");
        QTest::addColumn<QString>("interrupt");
        const QString import = QStringLiteral("CALL jf80_import('202503', '[[2, \"%1\"], [3, \"%2\"]]', '')").arg(kAyu, kBudi);
        const QString salaries = QStringLiteral("CALL gaji_import('[%1, %2]', '')")
                                     .arg(salaryRow(2, kAyu, QStringLiteral("Ayu")), salaryRow(3, kBudi, QStringLiteral("Budi")));
        const QString pull = QStringLiteral("CALL penerima_tarikdata_langsung('202503', '2025-03-02', '')");
        const QString remove = QStringLiteral("CALL pengajuan_hapus('%1', '')");
        const QString parameters = QStringLiteral(
            "CALL parameter_periodik_ubah('202503', '1', '2', '3', '4', '1', '2', '3', '4', '5', '10', '20', '30', '0', '0',"
            " '2025-03-02 08:00:00', '2025-12-30 16:00:00', '')");
        struct Path { const char *name; QString call; QStringList parks; QStringList tables; };
        const QList<Path> paths = {
            {"import", import, {QStringLiteral("tpp_jf80"), QStringLiteral("log_aktivitas")},
             {QStringLiteral("tpp_jf80"), QStringLiteral("log_aktivitas")}},
            {"salary import", salaries, {QStringLiteral("tpp_gaji"), QStringLiteral("log_aktivitas")},
             {QStringLiteral("tpp_gaji"), QStringLiteral("log_aktivitas")}},
            {"recipients pull", pull,
             {QStringLiteral("tpp_penerima"), QStringLiteral("pengajuan_detail"), QStringLiteral("log_aktivitas")},
             {QStringLiteral("tpp_penerima"), QStringLiteral("pengajuan_detail"), QStringLiteral("log_aktivitas")}},
            {"submission delete", remove, {QStringLiteral("pengajuan"), QStringLiteral("log_aktivitas")},
             {QStringLiteral("pengajuan"), QStringLiteral("pengajuan_detail"), QStringLiteral("pengajuan_pejabat"),
              QStringLiteral("log_aktivitas")}},
            {"parameters", parameters, {QStringLiteral("tpp_parameter_periodik"), QStringLiteral("log_aktivitas")},
             {QStringLiteral("tpp_parameter_periodik"), QStringLiteral("log_aktivitas")}},
        };
        for (const Path &p : paths)
            for (const QString &park : p.parks)
                for (const char *how : {"kill query", "statement time", "kill connection"})
                    QTest::addRow("%s at %s, %s", p.name, qPrintable(park), how) << p.call << park << p.tables << QString::fromLatin1(how);
    }
    void interruptedWriteLeavesStateWhole()
    {
        QFETCH(QString, call);
        QFETCH(QString, park);
        QFETCH(QStringList, tables);
        QFETCH(QString, interrupt);
        call.replace(QLatin1String("%1"), submission(*db));
        const QString before = fingerprint(tables);

        QVERIFY(db->signIn(kAdmin));
        auto client = db->clientConnection();
        const QString id = client->run("SELECT CONNECTION_ID()").value(0, 0);
        if (interrupt == QLatin1String("statement time"))
            client->run("SET SESSION max_statement_time = 1");
        db->sql(QStringLiteral("LOCK TABLES %1 READ").arg(park));
        DbError failure(DbError::Kind::Usage, QString());
        bool failed = false;
        std::thread caller([&] {
            try {
                client->run(call.toUtf8());
            } catch (const DbError &e) {
                failure = e;
                failed = true;
            }
        });
        const bool parked = waitsForLock(*db, id);
        if (parked && interrupt == QLatin1String("kill query"))
            db->sql(QStringLiteral("KILL QUERY %1").arg(id));
        else if (parked && interrupt == QLatin1String("kill connection"))
            db->sql(QStringLiteral("KILL %1").arg(id));
        caller.join();
        db->sql(QStringLiteral("UNLOCK TABLES"));
        QVERIFY2(parked, "the call never reached the table");
        QVERIFY2(failed, "the call was not interrupted");

        // a hostile caller commits whatever the interrupted call left open
        if (interrupt != QLatin1String("kill connection")) {
            QCOMPARE(failure.code(), interrupt == QLatin1String("kill query") ? 1317u : 1969u);
            client->run("COMMIT");
            QCOMPARE(client->run("SELECT @@in_transaction").value(0, 0), QStringLiteral("0"));
            QCOMPARE(temporaryTables(*client, kWorkingTables), QStringList());
        }
        QCOMPARE(fingerprint(tables), before);
    }

    // The server dies in the middle of a pull; after the restart the stored
    // state is the state before the pull.
    void serverCrashLeavesStateWhole()
    {
        if (!TestDatabase::serverRestartable())
            QSKIP("the server runs on another system, whose shell kills and restarts it");
        const QString data = qEnvironmentVariable("TPP_TEST_DATA");
        if (data.isEmpty())
            QSKIP("the test instance's folder is not known");
        const QStringList tables{QStringLiteral("tpp_penerima"), QStringLiteral("pengajuan_detail"),
                                 QStringLiteral("log_aktivitas")};
        const QString before = fingerprint(tables);
        QVERIFY(db->signIn(kAdmin));
        auto client = db->clientConnection();
        const QString id = client->run("SELECT CONNECTION_ID()").value(0, 0);
        db->sql(QStringLiteral("LOCK TABLES log_aktivitas READ"));
        std::thread caller([&] {
            try {
                client->run("CALL penerima_tarikdata_langsung('202503', '2025-03-02', '')");
            } catch (const DbError &) {
            }
        });
        const bool parked = waitsForLock(*db, id);
        QFile pidFile(data + QStringLiteral("/mariadb.pid"));
        QVERIFY(pidFile.open(QIODevice::ReadOnly));
        const QString pid = QString::fromLatin1(pidFile.readAll()).trimmed();
        QProcess::execute(QStringLiteral("kill"), {QStringLiteral("-9"), pid});
        caller.join();
        QVERIFY2(parked, "the pull never reached the log");
        QProcess start;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TPP_DATA"), data);
        env.insert(QStringLiteral("TPP_PORT"), QString::number(db->settings().port));
        start.setProcessEnvironment(env);
        start.start(QStringLiteral("bash"), {QStringLiteral(TPP_SCRIPTS_DIR "/db.sh"), QStringLiteral("start")});
        QVERIFY(start.waitForFinished(120000));
        QCOMPARE(start.exitCode(), 0);
        QCOMPARE(fingerprint(tables), before);
    }

    // No routine carries on after an interruption it caught: a CONTINUE
    // handler for every exception would catch a kill too, and the routine
    // would then commit what follows the interrupted statement.
    void noRoutineContinuesAfterAnException()
    {
        QCOMPARE(one(*db, QStringLiteral("SELECT GROUP_CONCAT(ROUTINE_NAME) FROM information_schema.ROUTINES"
                                         " WHERE ROUTINE_SCHEMA = DATABASE()"
                                         " AND ROUTINE_DEFINITION REGEXP 'CONTINUE[[:space:]]+HANDLER[[:space:]]+FOR[[:space:]]+SQLEXCEPTION'")),
                 QString());
    }
};

QTEST_GUILESS_MAIN(TestInterruption)
#include "test_interruption.moc"
