// The trust model against a real server: what the application account of the
// settings file can do without a login (nothing but log in), what a login can
// do by any route (what its level and unit allow, however the parameters are
// forged), passwords, lock-out, sessions, the log and the transport.
#include "db/Session.h"
#include "support/TestDatabase.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>
#include <QtTest>
#include <atomic>
#include <thread>

namespace {

// A statement's SQLSTATE and message, or empty texts when it succeeded.
struct Outcome {
    QString state;
    QString message;
    ResultSet rows;
};

// The call with %1, %2, %3 replaced, whichever of them it holds.
QString fill(QString call, const QStringList &values)
{
    for (int i = 0; i < values.size(); ++i)
        call.replace(QLatin1Char('%') + QString::number(i + 1), values[i]);
    return call;
}

Outcome attempt(Connection &c, const QString &sql)
{
    try {
        return {QString(), QString(), c.run(sql.toUtf8())};
    } catch (const DbError &e) {
        return {e.sqlState().isEmpty() ? QString::number(e.code()) : e.sqlState(), e.message(), {}};
    }
}

} // namespace

class TestSecurity : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> db;
    QString super, admin, skpd, skpdOther, gaji;
    QString unitSkpd, unitOther;

    // A connection of the application account, signed in as nip (none: no session).
    std::unique_ptr<Connection> client(const QString &nip = QString())
    {
        auto c = std::make_unique<Connection>();
        c->setSettings(db->settings());
        c->connect();
        if (!nip.isEmpty()) {
            db->signIn(nip);
            c->run("CALL tpp_sesi_pakai(" + c->quote(login().sesi) + ")");
        }
        return c;
    }
    QString one(const QString &sql) { return db->sql(sql).value(0, 0); }
    QString q(const QString &v) { return QString::fromUtf8(db->admin().quote(v)); }
    QString aSubmissionOf(const QString &unit)
    {
        return one(QStringLiteral("SELECT MIN(id) FROM pengajuan WHERE periode = '202503' AND induk_id = %1").arg(unit));
    }

private slots:
    void initTestCase()
    {
        db = std::make_unique<TestDatabase>(QStringLiteral("security"), true);
        super = db->nipOfLevel(QStringLiteral("super_admin"));
        admin = db->nipOfLevel(QStringLiteral("administrator"));
        gaji = db->nipOfLevel(QStringLiteral("admin_gaji"));
        QStringList unitAdmins;
        for (const TestDatabase::Login &l : db->logins)
            if (l.level == QLatin1String("admin_skpd"))
                unitAdmins << l.nip;
        QVERIFY(unitAdmins.size() >= 2);
        skpd = unitAdmins[0];
        skpdOther = unitAdmins[1];
        unitSkpd = one(QStringLiteral("SELECT induk_id FROM users WHERE nip = '%1'").arg(skpd));
        unitOther = one(QStringLiteral("SELECT induk_id FROM users WHERE nip = '%1'").arg(skpdOther));
        QVERIFY(unitSkpd != unitOther);
        // the demo city's March submissions
        db->sql(QStringLiteral("CALL tpp_pengajuan_generate('202503', '%1')").arg(admin));
        QVERIFY(!aSubmissionOf(unitOther).isEmpty());
    }

    // Without a login the application account reaches no public procedure
    // but the login's own: every declared procedure, called with blank
    // parameters, answers "no session".
    void everyPublicProcedureNeedsASession()
    {
        const ResultSet procs = db->sql(QStringLiteral(
            "SELECT h.prosedur, h.levels, (SELECT COUNT(*) FROM information_schema.PARAMETERS p"
            "  WHERE p.SPECIFIC_SCHEMA = DATABASE() AND p.SPECIFIC_NAME = h.prosedur AND p.ORDINAL_POSITION > 0) AS n"
            " FROM tpp_hak_akses h ORDER BY h.prosedur"));
        QVERIFY(procs.recordCount() > 40);
        auto c = client();
        QStringList leaks;
        int checked = 0;
        for (int r = 0; r < procs.recordCount(); ++r) {
            if (procs.value(r, 1) == QLatin1String("-"))
                continue;
            QStringList args;
            for (int i = 0; i < procs.value(r, 2).toInt(); ++i)
                args << QStringLiteral("'1'");
            const Outcome o = attempt(*c, QStringLiteral("CALL %1(%2)").arg(procs.value(r, 0), args.join(QLatin1Char(','))));
            if (o.state != QLatin1String("45003"))
                leaks << procs.value(r, 0) + QStringLiteral(": ") + o.state + QLatin1Char(' ') + o.message;
            ++checked;
        }
        QCOMPARE(leaks, QStringList());
        QVERIFY(checked > 40);
    }

    // The application account holds EXECUTE on the declared procedures and
    // nothing else: no table, no routine of its own, no internal helper.
    void applicationAccountCanOnlyCallPublicProcedures_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::newRow("read a table") << "SELECT sandi_hash FROM users";
        QTest::newRow("change a level") << "UPDATE users SET level_access = 'super_admin'";
        QTest::newRow("delete the log") << "DELETE FROM log_aktivitas";
        QTest::newRow("create a procedure") << "CREATE PROCEDURE x() BEGIN SELECT 1; END";
        QTest::newRow("replace the login") << "CREATE OR REPLACE PROCEDURE login_cek_2() BEGIN SELECT 1; END";
        QTest::newRow("drop a procedure") << "DROP PROCEDURE user_hapus";
        QTest::newRow("internal helper") << "CALL tpp_sandi_simpan('197503192000012781', 'x', '')";
        QTest::newRow("internal worker") << "CALL tpp_pengajuan_generate('202503', '197503192000012781')";
        QTest::newRow("internal log") << "CALL tpp_log('x', 'x', 'x', 'x')";
        QTest::newRow("temporary table") << "CREATE TEMPORARY TABLE tpp_sesi_tanda (sesi_id BIGINT)";
        QTest::newRow("view") << "SELECT * FROM v_hasil_total";
    }
    void applicationAccountCanOnlyCallPublicProcedures()
    {
        QFETCH(QString, statement);
        auto c = client(super);
        const Outcome o = attempt(*c, statement);
        QVERIFY2(!o.state.isEmpty(), qPrintable(statement));
        QVERIFY2(o.message.contains(QLatin1String("denied")), qPrintable(o.message));
    }

    void grantsAreExactlyTheDeclaredProcedures()
    {
        const QString declared = one(QStringLiteral("SELECT COUNT(*) FROM tpp_hak_akses"));
        const QString granted = one(QStringLiteral(
            "SELECT COUNT(*) FROM mysql.procs_priv WHERE Db = DATABASE() AND Host = '127.0.0.1' AND User = %1")
                                        .arg(q(db->settings().user)));
        QCOMPARE(granted, declared);
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM mysql.db WHERE Db = DATABASE() AND User = %1")
                         .arg(q(db->settings().user))),
                 QStringLiteral("0"));
        // every routine, trigger and view belongs to the definer, which cannot log in
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE()"
                                    " AND DEFINER <> 'tpp_definer@localhost'")),
                 QStringLiteral("0"));
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = DATABASE()"
                                    " AND DEFINER <> 'tpp_definer@localhost'")),
                 QStringLiteral("0"));
        QCOMPARE(one(QStringLiteral("SELECT account_locked FROM mysql.global_priv g,"
                                    " JSON_TABLE(g.Priv, '$' COLUMNS (account_locked INT PATH '$.account_locked')) j"
                                    " WHERE g.User = 'tpp_definer' AND g.Host = 'localhost'")),
                 QStringLiteral("1"));
    }

    // The acting user is the session's: a forged NIP in a parameter or in a
    // user variable changes nothing, and the log names the session's user.
    void forgedActingUserIsRefused_data()
    {
        QTest::addColumn<QString>("call");
        QTest::newRow("lock") << "CALL pengajuan_lock_by_id('%1', '%2')";
        QTest::newRow("delete") << "CALL pengajuan_hapus('%1', '%2')";
        QTest::newRow("generate") << "CALL pengajuan_generateData('202503', '%2')";
        QTest::newRow("add user") << "CALL user_tambah('199001012020011099', 'admin_gaji', '%2')";
        QTest::newRow("list every unit") << "CALL pengajuan_tampildata_semua('202503', '')";
        QTest::newRow("users") << "CALL user_tampildata_all('')";
        QTest::newRow("gross export") << "CALL export_tpp_bruto('202503', 'PNS')";
        QTest::newRow("monitoring") << "CALL monitoring_dk_all('202503')";
    }
    void forgedActingUserIsRefused()
    {
        QFETCH(QString, call);
        auto c = client(skpd);
        c->run("SET @tpp_nip_login = " + c->quote(super));
        const QString before = one(QStringLiteral("SELECT COUNT(*) FROM pengajuan"));
        const Outcome o = attempt(*c, fill(call, {aSubmissionOf(unitSkpd), super}));
        QCOMPARE(o.state, QStringLiteral("45002"));
        QCOMPARE(o.message, QStringLiteral("Akses ditolak: hak akses Admin TPP OPD tidak diizinkan menjalankan fungsi ini."));
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM pengajuan")), before);
    }

    void theLogNamesTheSessionUser()
    {
        auto c = client(admin);
        const QString id = aSubmissionOf(unitSkpd);
        c->run(QStringLiteral("CALL pengajuan_lock_by_id('%1', '%2')").arg(id, super).toUtf8());
        c->run(QStringLiteral("CALL pengajuan_unlock_by_id('%1', '%2')").arg(id, super).toUtf8());
        const ResultSet log = db->sql(QStringLiteral(
            "SELECT nip_admin, aksi, objek, nilai_lama, nilai_baru FROM log_aktivitas WHERE objek = 'pengajuan %1'"
            " ORDER BY id DESC LIMIT 2").arg(id));
        QCOMPARE(log.recordCount(), 2);
        QCOMPARE(log.value(0, 0), admin);
        QCOMPARE(log.value(0, 1), QStringLiteral("pengajuan_unlock_by_id"));
        QCOMPARE(log.value(0, 3), QStringLiteral("1"));
        QCOMPARE(log.value(0, 4), QStringLiteral("0"));
        QCOMPARE(log.value(1, 0), admin);
    }

    // A unit administrator reads no other unit's rows through any read.
    void unitAdministratorStaysInTheOwnUnit_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<bool>("ownAllowed");
        QTest::newRow("list per unit") << "CALL pengajuan_tampildata_per_opd('202503', '', '%2')" << true;
        QTest::newRow("existence") << "CALL pengajuan_cek_id('%1')" << true;
        QTest::newRow("detail") << "CALL pengajuan_detail_tampildata('%1', '0')" << true;
        QTest::newRow("officials") << "CALL pejabat_ambildata('%1')" << true;
        QTest::newRow("officials check") << "CALL pejabat_cek_data('%1')" << true;
        QTest::newRow("requirement check") << "CALL pengajuan_detail_cek_requirement('%1')" << true;
        QTest::newRow("monthly inputs") << "CALL pengajuan_subdetail_cekData('%3', '202503')" << true;
        QTest::newRow("processing") << "CALL tpp_process_reguler_ter('%1', '')" << false;
        QTest::newRow("monitoring of a unit") << "CALL monitoring_dk('202503', '%2')" << false;
        QTest::newRow("move employees") << "CALL asn_cari_per_periode('%1', '')" << false;
    }
    void unitAdministratorStaysInTheOwnUnit()
    {
        QFETCH(QString, call);
        QFETCH(bool, ownAllowed);
        auto c = client(skpd);
        auto nipIn = [this](const QString &unit) {
            return one(QStringLiteral("SELECT MIN(d.nip) FROM pengajuan_detail d JOIN pengajuan p ON p.id = d.pengajuan_id"
                                      " WHERE p.periode = '202503' AND p.induk_id = %1").arg(unit));
        };
        const Outcome other = attempt(*c, fill(call, {aSubmissionOf(unitOther), unitOther, nipIn(unitOther)}));
        QVERIFY2(other.state == QLatin1String("45002"), qPrintable(other.state + QLatin1Char(' ') + other.message));
        QVERIFY(other.message.startsWith(QLatin1String("Akses ditolak")));
        if (ownAllowed) {
            const Outcome own = attempt(*c, fill(call, {aSubmissionOf(unitSkpd), unitSkpd, nipIn(unitSkpd)}));
            QVERIFY2(own.state.isEmpty(), qPrintable(own.message));
        }
    }

    // Passwords: the own one changes only after the old one was confirmed;
    // another's only by a higher level.
    void passwordChangeNeedsTheOldPassword()
    {
        const QString pw = TestDatabase::demoPassword();
        auto c = client(gaji);
        Outcome o = attempt(*c, QStringLiteral("CALL user_ubah_sandi('%1', 'Baru-12345', '%1')").arg(gaji));
        QCOMPARE(o.state, QStringLiteral("45001"));
        QCOMPARE(o.message, QStringLiteral("Kata sandi lama harus diperiksa lebih dulu."));
        o = attempt(*c, QStringLiteral("CALL user_cek_sandi('%1', 'salah-sekali')").arg(gaji));
        QVERIFY(o.state.isEmpty());
        QCOMPARE(o.rows.recordCount(), 0);
        o = attempt(*c, QStringLiteral("CALL user_ubah_sandi('%1', 'Baru-12345', '%1')").arg(gaji));
        QCOMPARE(o.state, QStringLiteral("45001"));
        // another user's password cannot be tried
        o = attempt(*c, QStringLiteral("CALL user_cek_sandi('%1', %2)").arg(super, q(pw)));
        QCOMPARE(o.state, QStringLiteral("45002"));
        o = attempt(*c, QStringLiteral("CALL user_cek_sandi('%1', %2)").arg(gaji, q(pw)));
        QCOMPARE(o.rows.recordCount(), 1);
        o = attempt(*c, QStringLiteral("CALL user_ubah_sandi('%1', 'Baru-12345', '%1')").arg(gaji));
        QVERIFY2(o.state.isEmpty(), qPrintable(o.message));
        // the confirmation counts once
        o = attempt(*c, QStringLiteral("CALL user_ubah_sandi('%1', 'Lagi-12345', '%1')").arg(gaji));
        QCOMPARE(o.state, QStringLiteral("45001"));
        auto anon = client();
        o = attempt(*anon, QStringLiteral("CALL login_cek_2('%1', 'Baru-12345', 'x')").arg(gaji));
        QCOMPARE(o.rows.field(QStringLiteral("login_status")), QStringLiteral("1"));
        // back to the demo password, set by a higher level
        auto a = client(admin);
        o = attempt(*a, QStringLiteral("CALL user_ubah_sandi('%1', %2, '')").arg(gaji, q(pw)));
        QVERIFY2(o.state.isEmpty(), qPrintable(o.message));
    }

    void anotherUsersPasswordNeedsAHigherLevel_data()
    {
        QTest::addColumn<QString>("actor");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("unit admin sets super admin") << "admin_skpd" << "super_admin" << false;
        QTest::newRow("unit admin sets another unit admin") << "admin_skpd" << "admin_gaji" << false;
        QTest::newRow("administrator sets super admin") << "administrator" << "super_admin" << false;
        QTest::newRow("administrator sets unit admin") << "administrator" << "admin_kelasjab" << true;
        QTest::newRow("super admin sets administrator") << "super_admin" << "administrator" << true;
    }
    void anotherUsersPasswordNeedsAHigherLevel()
    {
        QFETCH(QString, actor);
        QFETCH(QString, target);
        QFETCH(bool, allowed);
        auto c = client(db->nipOfLevel(actor));
        const Outcome o = attempt(*c, QStringLiteral("CALL user_ubah_sandi('%1', %2, '%1')")
                                          .arg(db->nipOfLevel(target), q(TestDatabase::demoPassword())));
        QCOMPARE(o.state.isEmpty(), allowed);
        if (!allowed)
            QCOMPARE(o.state, QStringLiteral("45002"));
    }

    // A wrong password tells nothing; five failures within ten minutes refuse
    // the NIP, whether it exists or not, even with the right password.
    void loginRevealsNothingAndLocksOut()
    {
        auto c = client();
        const QString target = db->nipOfLevel(QStringLiteral("admin_kelasjab"));
        const QString unknown = QStringLiteral("199912312025121999");
        for (const QString &nip : {target, unknown}) {
            for (int i = 0; i < 5; ++i) {
                const Outcome o = attempt(*c, QStringLiteral("CALL login_cek_2('%1', 'salah', 'srv')").arg(nip));
                QVERIFY2(o.state.isEmpty(), qPrintable(o.message));
                QCOMPARE(o.rows.recordCount(), 1);
                QCOMPARE(o.rows.row(0), (QStringList{"0", "", "", ""}));
            }
            const Outcome locked = attempt(*c, QStringLiteral("CALL login_cek_2('%1', %2, 'srv')")
                                                   .arg(nip, q(TestDatabase::demoPassword())));
            QCOMPARE(locked.state, QStringLiteral("45001"));
            QVERIFY(locked.message.startsWith(
                QLatin1String("Login ditolak: terlalu banyak percobaan yang gagal. Silakan coba lagi setelah pukul ")));
        }
        // ten minutes later the NIP may try again
        db->sql(QStringLiteral("UPDATE tpp_login_kunci SET sampai = NOW() - INTERVAL 1 SECOND;"
                               "UPDATE tpp_login_gagal SET waktu = waktu - INTERVAL 11 MINUTE"));
        const Outcome o = attempt(*c, QStringLiteral("CALL login_cek_2('%1', %2, 'srv')")
                                          .arg(target, q(TestDatabase::demoPassword())));
        QCOMPARE(o.rows.field(QStringLiteral("login_status")), QStringLiteral("1"));
        QCOMPARE(o.rows.field(QStringLiteral("level_access")), QStringLiteral("admin_kelasjab"));
        QCOMPARE(o.rows.field(QStringLiteral("sesi")).size(), 64);
        db->sql(QStringLiteral("DELETE FROM tpp_login_gagal; DELETE FROM tpp_login_kunci"));
    }

    void passwordsAreStoredSlowAndSalted()
    {
        const ResultSet users = db->sql(QStringLiteral(
            "SELECT COUNT(*), COUNT(DISTINCT sandi_salt), MIN(sandi_iterasi), MIN(sandi_algo), MAX(sandi_algo)"
            " FROM users WHERE sandi_hash <> ''"));
        QCOMPARE(users.value(0, 1), users.value(0, 0));
        QVERIFY(users.value(0, 2).toInt() >= 100000);
        QCOMPARE(users.value(0, 3), QStringLiteral("pbkdf2-sha256"));
        QCOMPARE(users.value(0, 4), QStringLiteral("pbkdf2-sha256"));
        // a hash of the older scheme is replaced at the next login
        const QString nip = db->nipOfLevel(QStringLiteral("admin_mutasi"));
        db->sql(QStringLiteral("UPDATE users SET sandi_algo = 'sha256-iter', sandi_salt = 'garam', sandi_iterasi = 50,"
                               " sandi_hash = tpp_sandi_hash_lama('garam', %1, 50) WHERE nip = '%2'")
                    .arg(q(TestDatabase::demoPassword()), nip));
        auto c = client();
        const Outcome o = attempt(*c, QStringLiteral("CALL login_cek_2('%1', %2, '')").arg(nip, q(TestDatabase::demoPassword())));
        QCOMPARE(o.rows.field(QStringLiteral("login_status")), QStringLiteral("1"));
        QCOMPARE(one(QStringLiteral("SELECT sandi_algo FROM users WHERE nip = '%1'").arg(nip)), QStringLiteral("pbkdf2-sha256"));
    }

    // Keys are all digits or nothing.
    void looseKeysMatchNothing()
    {
        db->sql(QStringLiteral("INSERT INTO asn (nip, nama, induk_id) VALUES ('199001012020011077', 'Korban', %1);"
                               "INSERT INTO users (nip, level_access, induk_id) VALUES ('199001012020011077', 'admin_gaji', %1)")
                    .arg(unitSkpd));
        const QString id = one(QStringLiteral("SELECT id FROM users WHERE nip = '199001012020011077'"));
        auto c = client(admin);
        for (const QString &key : {id + QStringLiteral(" OR 1=1"), id + QStringLiteral("abc"), QStringLiteral(" ") + id + QStringLiteral(".0")}) {
            const Outcome o = attempt(*c, QStringLiteral("CALL user_hapus(%1, '')").arg(q(key)));
            QCOMPARE(o.state, QStringLiteral("45001"));
            QCOMPARE(o.message, QStringLiteral("ID admin tidak valid: harus berupa angka."));
        }
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM users WHERE id = %1").arg(id)), QStringLiteral("1"));
    }

    // Logout ends the session on every connection; so does expiry.
    void endedSessionsAreRefused()
    {
        auto c = client(admin);
        const QString token = login().sesi;
        QVERIFY(attempt(*c, QStringLiteral("CALL user_tampildata_all('')")).state.isEmpty());
        auto other = client();
        other->run("CALL tpp_sesi_pakai(" + other->quote(token) + ")");
        QVERIFY(attempt(*other, QStringLiteral("CALL user_tampildata_all('')")).state.isEmpty());
        c->run("CALL tpp_sesi_akhiri()");
        QCOMPARE(attempt(*other, QStringLiteral("CALL user_tampildata_all('')")).state, QStringLiteral("45003"));
        auto again = client();
        QCOMPARE(attempt(*again, "CALL tpp_sesi_pakai(" + QString::fromUtf8(again->quote(token)) + ")").state,
                 QStringLiteral("45003"));

        auto d = client(admin);
        db->sql(QStringLiteral("UPDATE tpp_sesi SET berlaku_sampai = NOW() - INTERVAL 1 SECOND WHERE token_hash = SHA2(%1, 256)")
                    .arg(q(login().sesi)));
        QCOMPARE(attempt(*d, QStringLiteral("CALL user_tampildata_all('')")).state, QStringLiteral("45003"));
    }

    // A connection that presented no session inherits none, even when its
    // id and node match a binding left behind (a restarted server).
    void aBindingWithoutItsMarkerCountsForNothing()
    {
        auto c = client();
        db->signIn(admin);
        const QString sesi = one(QStringLiteral("SELECT id FROM tpp_sesi WHERE token_hash = SHA2(%1, 256)").arg(q(login().sesi)));
        const QString connId = QString::fromUtf8(c->run("SELECT CONNECTION_ID()").value(0, 0).toUtf8());
        db->sql(QStringLiteral("REPLACE INTO tpp_sesi_koneksi (node, koneksi, sesi_id) VALUES (tpp_node(), %1, %2)")
                    .arg(connId, sesi));
        QCOMPARE(attempt(*c, QStringLiteral("CALL user_tampildata_all('')")).state, QStringLiteral("45003"));
    }

    // Bulk generation and a new submission of the same period at the same
    // time serialise; neither sees a deadlock.
    void generationAndNewSubmissionDoNotDeadlock()
    {
        QStringList failures;
        for (int round = 0; round < 5; ++round) {
            db->sql(QStringLiteral("DELETE FROM pengajuan WHERE periode = '202504'"));
            auto gen = client(admin);
            auto add = client(super);
            std::atomic<int> ready{0};
            QString genError, addError;
            std::thread t1([&] {
                ++ready;
                while (ready < 2) {}
                const Outcome o = attempt(*gen, QStringLiteral("CALL pengajuan_generateData('202504', '')"));
                genError = o.state.isEmpty() ? QString() : o.message;
            });
            std::thread t2([&] {
                ++ready;
                while (ready < 2) {}
                const Outcome o = attempt(*add, QStringLiteral("CALL pengajuan_tambah('202504', '%1', '2025-04-16',"
                                                               " 'Pengajuan susulan %2', '')").arg(unitSkpd).arg(round));
                addError = o.state.isEmpty() ? QString() : o.message;
            });
            t1.join();
            t2.join();
            for (const QString &e : {genError, addError})
                if (e.contains(QLatin1String("Deadlock")) || e.contains(QLatin1String("Lock wait")))
                    failures << e;
        }
        QCOMPARE(failures, QStringList());
    }

    // The settings file can demand TLS and verify the server against a CA.
    void tlsWithAVerifiedServer()
    {
        const QString ca = qEnvironmentVariable("TPP_TEST_DATA") + QStringLiteral("/tls/ca.pem");
        if (!QFileInfo::exists(ca))
            QSKIP("the test instance has no certificate authority");
        ConnectionSettings s = db->settings();
        s.sslRequired = true;
        s.sslCa = ca;
        s.sslVerify = true;
        Connection c;
        c.setSettings(s);
        c.connect();
        QVERIFY(!c.run("SHOW SESSION STATUS LIKE 'Ssl_cipher'").value(0, 1).isEmpty());
        // a CA that did not sign the server's certificate
        QTemporaryFile other;
        QVERIFY(other.open());
        QProcess openssl;
        openssl.setStandardOutputFile(QProcess::nullDevice());
        openssl.setStandardErrorFile(QProcess::nullDevice());
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                       QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=other"), QStringLiteral("-keyout"), other.fileName() + QStringLiteral(".key"),
                       QStringLiteral("-out"), other.fileName()});
        QVERIFY(openssl.waitForFinished(60000) && openssl.exitCode() == 0);
        s.sslCa = other.fileName();
        Connection bad;
        bad.setSettings(s);
        QVERIFY_THROWS_EXCEPTION(DbError, bad.connect());
        QFile::remove(other.fileName() + QStringLiteral(".key"));
    }
};

QTEST_MAIN(TestSecurity)
#include "test_security.moc"
