// The trust model against a real server: who a connection belongs to is the
// server's own authentication (every user an account of the database), what
// an account can do without its level (nothing but the version and the login
// row), what a login can do by any route (what its level and unit allow,
// however the parameters are forged), passwords and their guessing limit,
// several databases on one server, connections, the log, the statements the
// client sends, and the transport.
#include "admin/PasswordDialog.h"
#include "db/Accounts.h"
#include "db/Call.h"
#include "db/Session.h"
#include "shell/MainWindow.h"
#include "support/ScriptedPlatform.h"
#include "support/TestDatabase.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QtTest>

#ifdef Q_OS_WIN
#include <windows.h>
#endif
#include <atomic>
#include <thread>

namespace {

// A statement's SQLSTATE and message, or empty texts when it succeeded.
struct Outcome {
    QString state;
    QString message;
    ResultSet rows;
    unsigned code = 0;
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
        return {e.sqlState().isEmpty() ? QString::number(e.code()) : e.sqlState(), e.message(), {}, e.code()};
    }
}

} // namespace

class TestSecurity : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> db;
    QString super, admin, skpd, skpdOther, gaji;
    QString unitSkpd, unitOther;

    // A connection of the user `nip` (the demo password), or of the
    // database's version account for an empty NIP.
    std::unique_ptr<Connection> client(const QString &nip = QString())
    {
        if (nip.isEmpty()) {
            db->signOut();
            return db->clientConnection();
        }
        db->signIn(nip);
        return db->clientConnection();
    }
    QString one(const QString &sql) { return db->sql(sql).value(0, 0); }
    QString q(const QString &v) { return QString::fromUtf8(db->admin().quote(v)); }
    QString aSubmissionOf(const QString &unit)
    {
        return one(QStringLiteral("SELECT MIN(id) FROM pengajuan WHERE periode = '202503' AND induk_id = %1").arg(unit));
    }
    QString account(const QString &nip) const { return accounts::userAccount(db->settings().database, nip); }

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

    // Before a login the client reaches nothing but the version: the
    // version account may call no other public procedure, and an account
    // that is no user of this database (here the administrative one) is
    // refused by the gate of every procedure that needs a level.
    void everyPublicProcedureNeedsALogin()
    {
        const ResultSet procs = db->sql(QStringLiteral(
            "SELECT h.prosedur, h.levels, (SELECT COUNT(*) FROM information_schema.PARAMETERS p"
            "  WHERE p.SPECIFIC_SCHEMA = DATABASE() AND p.SPECIFIC_NAME = h.prosedur AND p.ORDINAL_POSITION > 0) AS n"
            " FROM tpp_hak_akses h ORDER BY h.prosedur"));
        QVERIFY(procs.recordCount() > 40);
        auto version = client();
        db->signOut();
        QStringList leaks;
        for (int r = 0; r < procs.recordCount(); ++r) {
            QStringList args;
            for (int i = 0; i < procs.value(r, 2).toInt(); ++i)
                args << QStringLiteral("'1'");
            const QString call = QStringLiteral("CALL %1(%2)").arg(procs.value(r, 0), args.join(QLatin1Char(',')));
            const Outcome asVersion = attempt(*version, call);
            const bool everyAccount = procs.value(r, 1) == QLatin1String("-");
            if (!everyAccount && asVersion.code != 1370)
                leaks << QStringLiteral("version account: ") + call + QLatin1Char(' ') + asVersion.message;
            if (!everyAccount) {
                const Outcome asAdmin = attempt(db->admin(), call);
                if (asAdmin.state != QLatin1String("45003"))
                    leaks << QStringLiteral("no user: ") + call + QLatin1Char(' ') + asAdmin.message;
            }
        }
        QCOMPARE(leaks, QStringList());
        // the version itself, and a login row that says "no" to the version account
        QCOMPARE(attempt(*version, QStringLiteral("CALL tpp_version_check()")).rows.recordCount(), 1);
        QCOMPARE(attempt(*version, QStringLiteral("CALL login_cek_2('%1', '', 'x')").arg(super)).rows.field(QStringLiteral("login_status")),
                 QStringLiteral("0"));
    }

    // A user's account holds EXECUTE on its level's procedures and nothing
    // else: no table, no routine of its own, no internal helper, no other
    // account, no temporary table to stand in for one of the routines'.
    void userAccountCanOnlyCallItsProcedures_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::newRow("read a table") << "SELECT * FROM users";
        QTest::newRow("change a level") << "UPDATE users SET level_access = 'super_admin'";
        QTest::newRow("delete the log") << "DELETE FROM log_aktivitas";
        QTest::newRow("create a procedure") << "CREATE PROCEDURE x() BEGIN SELECT 1; END";
        QTest::newRow("replace the gate") << "CREATE OR REPLACE PROCEDURE tpp_akses() BEGIN SELECT 1; END";
        QTest::newRow("drop a procedure") << "DROP PROCEDURE user_hapus";
        QTest::newRow("internal helper") << "CALL tpp_pengguna(@n, @l, @i)";
        QTest::newRow("account routine") << "CALL tpp_akun_sandi('197503192000012781', 'AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA', 0)";
        QTest::newRow("internal worker") << "CALL tpp_pengajuan_generate('202503', '197503192000012781')";
        QTest::newRow("internal log") << "CALL tpp_log('x', 'x', 'x', 'x')";
        QTest::newRow("temporary table") << "CREATE TEMPORARY TABLE users (nip CHAR(18))";
        QTest::newRow("view") << "SELECT * FROM v_hasil_total";
        QTest::newRow("make an account") << "CREATE USER 'x'@'%'";
        QTest::newRow("another's password") << "SET PASSWORD FOR 'root'@'localhost' = PASSWORD('x')";
        QTest::newRow("another level's role") << "SET ROLE 'tpp_test_security.super_admin'";
        QTest::newRow("a procedure of another level") << "CALL user_tampildata_all('')";
    }
    void userAccountCanOnlyCallItsProcedures()
    {
        QFETCH(QString, statement);
        auto c = client(gaji);
        const Outcome o = attempt(*c, statement);
        QVERIFY2(!o.state.isEmpty(), qPrintable(statement));
        QVERIFY2(o.message.contains(QLatin1String("denied")) || o.message.contains(QLatin1String("Akses ditolak"))
                     || o.message.contains(QLatin1String("Invalid role")),
                 qPrintable(o.message));
    }

    // The grants follow tpp_hak_akses: each level's role holds exactly its
    // procedures, the version account and every user account directly hold
    // exactly those every account may call; the routines belong to locked
    // definers.
    void grantsAreExactlyTheDeclaredProcedures()
    {
        const QString dbName = db->settings().database;
        // the routines a grantee holds, and those declared for a condition
        auto names = [this](const QString &sql) {
            const ResultSet rs = db->sql(sql);
            QStringList out;
            for (int r = 0; r < rs.recordCount(); ++r)
                out << rs.value(r, 0).toLower();
            out.sort();
            return out;
        };
        auto held = [&](const QString &grantee) {
            return names(QStringLiteral("SELECT Routine_name FROM mysql.procs_priv WHERE Db = DATABASE() AND User = %1").arg(q(grantee)));
        };
        const ResultSet levels = db->sql(QStringLiteral("SELECT level_access FROM user_level"));
        QVERIFY(levels.recordCount() >= 9);
        for (int l = 0; l < levels.recordCount(); ++l) {
            const QString level = levels.value(l, 0);
            QCOMPARE(held(accounts::levelRole(dbName, level)),
                     names(QStringLiteral("SELECT prosedur FROM tpp_hak_akses WHERE levels IN ('*', '-') OR FIND_IN_SET(%1, levels)")
                               .arg(q(level))));
        }
        const QStringList everyAccount = names(QStringLiteral("SELECT prosedur FROM tpp_hak_akses WHERE levels = '-'"));
        QCOMPARE(everyAccount, (QStringList{"login_cek_2", "tpp_version_check"}));
        for (const QString &who : {accounts::versionAccount(dbName), account(skpd)})
            QCOMPARE(held(who), everyAccount);
        // no account of the database holds a right on the database as a whole
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM mysql.db WHERE Db = DATABASE() AND User NOT IN ('tpp_definer', 'tpp_akun')")),
                 QStringLiteral("0"));
        // every user is an ed25519 account with the role of its level as default
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM users u JOIN mysql.global_priv g ON g.User = CONCAT(DATABASE(), '.', u.nip)"
                                    " WHERE JSON_VALUE(g.Priv, '$.plugin') = 'ed25519'"
                                    " AND JSON_VALUE(g.Priv, '$.default_role') = CONCAT(DATABASE(), '.', u.level_access)")),
                 one(QStringLiteral("SELECT COUNT(*) FROM users")));
        // the routines' owners, who cannot log in
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE()"
                                    " AND DEFINER <> IF(ROUTINE_NAME LIKE 'tpp\\_akun\\_%', 'tpp_akun@localhost', 'tpp_definer@localhost')")),
                 QStringLiteral("0"));
        QVERIFY(one(QStringLiteral("SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE()"
                                   " AND DEFINER = 'tpp_akun@localhost'")).toInt() >= 5);
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = DATABASE()"
                                    " AND DEFINER <> 'tpp_definer@localhost'")),
                 QStringLiteral("0"));
        QCOMPARE(one(QStringLiteral("SELECT GROUP_CONCAT(JSON_VALUE(Priv, '$.account_locked') ORDER BY User) FROM mysql.global_priv"
                                    " WHERE User IN ('tpp_definer', 'tpp_akun') AND Host = 'localhost'")),
                 QStringLiteral("1,1"));
    }

    // Two TPP databases on one server keep their users apart: an account of
    // one is nobody in the other, even with the same NIP and a grant made by
    // hand.
    void databasesOnOneServerStayApart()
    {
        ConnectionSettings other = db->adminSettings();
        other.database = QStringLiteral("tpp_test_security_b");
        const auto setup = TestDatabase::setupFor(other);
        setup->dropDatabase();
        setup->createDatabase();
        setup->apply();
        Connection &b = setup->connection();
        b.run("INSERT INTO unit_induk (id, kode, nama_opd) VALUES (1, '1', 'Lain')");
        b.run("INSERT INTO asn (nip, nama, induk_id) VALUES (" + b.quote(super) + ", 'Sama NIP', 1)");
        b.run("INSERT INTO users (nip, level_access, induk_id) VALUES (" + b.quote(super) + ", 'super_admin', 1)");
        ServerAccounts accountsB(b, other.database);
        accountsB.ensure(super);
        accountsB.setPassword(super, QStringLiteral("Lain-12345"));

        ConnectionSettings asB = db->settings();
        asB.database = other.database;
        Connection inB;
        inB.setSettings(asB);
        inB.connectAs(accounts::userAccount(other.database, super), QStringLiteral("Lain-12345"));
        QCOMPARE(inB.run("CALL login_cek_2(" + inB.quote(super) + ", '', 'x')").field(QStringLiteral("login_status")),
                 QStringLiteral("1"));
        // the other database's account does not open this one, with either password
        for (const QString &pw : {QStringLiteral("Lain-12345"), TestDatabase::demoPassword()}) {
            Connection intoA;
            intoA.setSettings(db->settings());
            try {
                intoA.connectAs(accounts::userAccount(other.database, super), pw);
                QFAIL("an account of another database opened this one");
            } catch (const DbError &e) {
                QVERIFY2(e.isLoginRefused(), qPrintable(e.message()));
            }
        }
        const QString call = QStringLiteral("CALL `%1`.user_tampildata_all('')").arg(db->settings().database);
        QCOMPARE(attempt(inB, call).code, 1370u);
        // granted by hand, the gate still finds no user of this database
        db->sql(QStringLiteral("GRANT EXECUTE ON PROCEDURE `%1`.user_tampildata_all TO %2")
                    .arg(db->settings().database, q(accounts::levelRole(other.database, QStringLiteral("super_admin")))));
        Connection again;
        again.setSettings(asB);
        again.connectAs(accounts::userAccount(other.database, super), QStringLiteral("Lain-12345"));
        QCOMPARE(attempt(again, call).state, QStringLiteral("45003"));
        setup->dropDatabase();
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM mysql.global_priv WHERE User LIKE 'tpp\\_test\\_security\\_b.%'")),
                 QStringLiteral("0"));
    }

    // The acting user is the authenticated account: a forged NIP in a
    // parameter or in a user variable changes nothing.
    void forgedActingUserIsRefused_data()
    {
        QTest::addColumn<QString>("call");
        QTest::newRow("lock") << "CALL pengajuan_lock_by_id('%1', '%2')";
        QTest::newRow("delete") << "CALL pengajuan_hapus('%1', '%2')";
        QTest::newRow("generate") << "CALL pengajuan_generateData('202503', '%2')";
        QTest::newRow("add user") << "CALL user_tambah('199001012020011099', 'admin_gaji', '%2')";
        QTest::newRow("list every unit") << "CALL pengajuan_tampildata_semua('202503', '')";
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
        // refused by the server's privileges (the level's role) or by the gate
        QVERIFY2(o.code == 1370 || o.state == QLatin1String("45002"), qPrintable(o.message));
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM pengajuan")), before);
    }

    void theLogNamesTheLoggedInUser()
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
        // refused by the gate, or by the server when the level holds no such procedure
        const Outcome other = attempt(*c, fill(call, {aSubmissionOf(unitOther), unitOther, nipIn(unitOther)}));
        QVERIFY2((other.state == QLatin1String("45002") && other.message.startsWith(QLatin1String("Akses ditolak")))
                     || (!ownAllowed && other.code == 1370),
                 qPrintable(other.state + QLatin1Char(' ') + other.message));
        if (ownAllowed) {
            const Outcome own = attempt(*c, fill(call, {aSubmissionOf(unitSkpd), unitSkpd, nipIn(unitSkpd)}));
            QVERIFY2(own.state.isEmpty(), qPrintable(own.message));
        }
    }

    // The server derives an account's key from a password exactly as the
    // client does, so that a password set through the screens opens the
    // account.
    void passwordKeysAreTheServers_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("plain") << QStringLiteral("Demo-TPP-2025");
        QTest::newRow("signs and quotes") << QStringLiteral("a'b\"c\\d;#$%&*@");
        QTest::newRow("non-ascii") << QStringLiteral("Sandi-ÄÖ-日本-😀");
        QTest::newRow("long") << QString(200, QLatin1Char('x'));
    }
    void passwordKeysAreTheServers()
    {
        QFETCH(QString, password);
        db->sql(QStringLiteral("CREATE OR REPLACE USER 'tpp_test_kunci'@'localhost' IDENTIFIED VIA ed25519 USING PASSWORD(%1)")
                    .arg(q(password)));
        QCOMPARE(one(QStringLiteral("SELECT JSON_VALUE(Priv, '$.authentication_string') FROM mysql.global_priv"
                                    " WHERE User = 'tpp_test_kunci'")),
                 accounts::passwordKey(password));
        db->sql(QStringLiteral("DROP USER 'tpp_test_kunci'@'localhost'"));
        QVERIFY(accounts::isPasswordKey(accounts::passwordKey(password)));
    }

    // Passwords: the own one changes on a connection the server opened with
    // the old one; the server is sent the key, never the password; another's
    // only by a strictly higher level.
    void passwordChangeNeedsTheOldPassword()
    {
        const QString pw = TestDatabase::demoPassword();
        const QString fresh = QStringLiteral("Baru-12345");
        try {
            db->connectAs(gaji, QStringLiteral("salah-sekali"));
            QFAIL("a wrong old password opened the account");
        } catch (const DbError &e) {
            QVERIFY(e.isLoginRefused());
        }
        auto c = db->connectAs(gaji, pw);
        auto other = db->connectAs(gaji, pw);
        QCOMPARE(attempt(*c, QStringLiteral("CALL user_cek_sandi('%1', '')").arg(gaji)).rows.recordCount(), 1);
        // another user's password cannot be checked
        QCOMPARE(attempt(*c, QStringLiteral("CALL user_cek_sandi('%1', '')").arg(super)).state, QStringLiteral("45002"));
        // a password itself is refused: only its key is taken
        Outcome o = attempt(*c, QStringLiteral("CALL user_ubah_sandi('%1', %2, '%1')").arg(gaji, q(fresh)));
        QCOMPARE(o.state, QStringLiteral("45001"));
        QCOMPARE(o.message, QStringLiteral("Kata sandi tidak dikirim sebagai kunci kata sandi. Gunakan aplikasi versi terbaru."));
        o = attempt(*c, QStringLiteral("CALL user_ubah_sandi('%1', %2, '%1')").arg(gaji, q(accounts::passwordKey(fresh))));
        QVERIFY2(o.state.isEmpty(), qPrintable(o.message));
        // the user's other connections end; the new password opens, the old no more
        QVERIFY(!attempt(*other, QStringLiteral("DO 0")).state.isEmpty());
        QVERIFY(attempt(*c, QStringLiteral("DO 0")).state.isEmpty());
        QCOMPARE(db->connectAs(gaji, fresh)->run("CALL login_cek_2(" + c->quote(gaji) + ", '', 'x')").field(QStringLiteral("login_status")),
                 QStringLiteral("1"));
        QVERIFY_THROWS_EXCEPTION(DbError, db->connectAs(gaji, pw));
        // back to the demo password, set by a higher level
        auto a = client(admin);
        o = attempt(*a, QStringLiteral("CALL user_ubah_sandi('%1', %2, '')").arg(gaji, q(accounts::passwordKey(pw))));
        QVERIFY2(o.state.isEmpty(), qPrintable(o.message));
        QVERIFY(db->connectAs(gaji, pw)->isConnected());
    }

    void anotherUsersPasswordNeedsAHigherLevel_data()
    {
        QTest::addColumn<QString>("actor");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("unit admin sets super admin") << "admin_skpd" << "super_admin" << false;
        QTest::newRow("unit admin sets another unit admin") << "admin_skpd" << "admin_gaji" << false;
        QTest::newRow("administrator sets super admin") << "administrator" << "super_admin" << false;
        QTest::newRow("super admin sets super admin") << "super_admin" << "super_admin" << false;
        QTest::newRow("administrator sets unit admin") << "administrator" << "admin_kelasjab" << true;
        QTest::newRow("super admin sets administrator") << "super_admin" << "administrator" << true;
    }
    void anotherUsersPasswordNeedsAHigherLevel()
    {
        QFETCH(QString, actor);
        QFETCH(QString, target);
        QFETCH(bool, allowed);
        QString targetNip = db->nipOfLevel(target);
        if (actor == target) {   // a second super admin
            targetNip = QStringLiteral("199001012020011088");
            db->sql(QStringLiteral("INSERT IGNORE INTO asn (nip, nama) VALUES ('%1', 'Super Dua');"
                                   "INSERT IGNORE INTO users (nip, level_access) VALUES ('%1', 'super_admin')").arg(targetNip));
            db->accounts().ensure(targetNip);
        }
        auto c = client(db->nipOfLevel(actor));
        const Outcome o = attempt(*c, QStringLiteral("CALL user_ubah_sandi('%1', %2, '%1')")
                                          .arg(targetNip, q(accounts::passwordKey(TestDatabase::demoPassword()))));
        QCOMPARE(o.state.isEmpty(), allowed);
        if (!allowed)
            QCOMPARE(o.state, QStringLiteral("45002"));
    }

    // The server answers an unknown NIP and a wrong password alike (the
    // client says "Login gagal !" to both and to a locked account); wrong
    // passwords in a row block the account, whatever password comes next,
    // until a higher level sets a password or the set-up lifts the block.
    void loginRevealsNothingAndGuessingIsLimited()
    {
        const ConnectionSettings &s = db->settings();
        auto answer = [&](const QString &nip, const QString &pw) {
            Connection c;
            c.setSettings(s);
            try {
                c.connectAs(account(nip), pw);
                return QStringLiteral("in");
            } catch (const DbError &e) {
                if (!e.isLoginRefused())
                    return QStringLiteral("not refused as a login: ") + e.message();
                return QString::number(e.code()) + QLatin1Char(' ') + e.sqlState() + QLatin1Char(' ')
                       + QString(e.message()).replace(account(nip), QStringLiteral("<akun>"));
            }
        };
        const QString kelasjab = db->nipOfLevel(QStringLiteral("admin_kelasjab"));
        QCOMPARE(answer(kelasjab, QStringLiteral("salah")), answer(QStringLiteral("199912312025121999"), QStringLiteral("salah")));
        QCOMPARE(answer(kelasjab, TestDatabase::demoPassword()), QStringLiteral("in"));

        const int limit = db->passwordErrorLimit();
        if (limit == 0)
            QSKIP("the test server sets no max_password_errors");
        for (int i = 0; i < limit; ++i)
            QCOMPARE(db->connectFromAnotherAddress(kelasjab, QStringLiteral("salah")), 1045u);
        QCOMPARE(db->connectFromAnotherAddress(kelasjab, TestDatabase::demoPassword()), 4150u);
        // from the loopback address too, and the client says so
        try {
            db->connectAs(kelasjab, TestDatabase::demoPassword());
            QFAIL("a blocked account opened");
        } catch (const DbError &e) {
            QVERIFY(e.isAccountBlocked());
        }
        // a higher level sets a password: the block is lifted
        auto a = client(admin);
        QVERIFY(attempt(*a, QStringLiteral("CALL user_ubah_sandi('%1', %2, '')")
                                .arg(kelasjab, q(accounts::passwordKey(TestDatabase::demoPassword()))))
                    .state.isEmpty());
        QCOMPARE(db->connectFromAnotherAddress(kelasjab, TestDatabase::demoPassword()), 0u);
        // or the set-up lifts it, keeping the password
        for (int i = 0; i <= limit; ++i)
            db->connectFromAnotherAddress(kelasjab, QStringLiteral("salah"));
        QCOMPARE(db->connectFromAnotherAddress(kelasjab, TestDatabase::demoPassword()), 4150u);
        db->accounts().unblock(kelasjab);
        QCOMPARE(db->connectFromAnotherAddress(kelasjab, TestDatabase::demoPassword()), 0u);
    }

    // The first login after a one-time password (the set-up's): the server
    // accepts nothing but a new password on its connection, which the
    // client sends as a key.
    void oneTimePasswordMustBeReplaced()
    {
        const QString nip = db->nipOfLevel(QStringLiteral("admin_pembangunan"));
        const QString once = db->accounts().oneTimePassword(nip);
        QCOMPARE(once.size(), 14);
        auto c = db->connectAs(nip, once);
        const Outcome o = attempt(*c, QStringLiteral("CALL login_cek_2('%1', '', 'x')").arg(nip));
        QCOMPARE(o.code, 1820u);
        QVERIFY(attempt(*c, QStringLiteral("SET PASSWORD = %1").arg(q(accounts::passwordKey(TestDatabase::demoPassword()))))
                    .state.isEmpty());
        QCOMPARE(db->connectAs(nip, TestDatabase::demoPassword())->run("CALL login_cek_2(" + c->quote(nip) + ", '', 'x')")
                     .field(QStringLiteral("login_status")),
                 QStringLiteral("1"));
    }

    // Made inactive or deleted, a user's open connections end and the server
    // lets no new one in; a user sees and ends only the own connections.
    void connectionsAreTheUsersOwn()
    {
        const QString nip = db->nipOfLevel(QStringLiteral("admin_jabatan"));
        auto own = db->connectAs(nip, TestDatabase::demoPassword());
        auto ownToo = db->connectAs(nip, TestDatabase::demoPassword());
        auto stranger = db->connectAs(gaji, TestDatabase::demoPassword());
        const QString strangerId = stranger->run("SELECT CONNECTION_ID()").value(0, 0);
        const QString ownTooId = ownToo->run("SELECT CONNECTION_ID()").value(0, 0);
        // the process list holds the own connections only
        const ResultSet list = own->run("SHOW PROCESSLIST");
        QVERIFY(list.recordCount() >= 2);
        for (int r = 0; r < list.recordCount(); ++r)
            QCOMPARE(list.value(r, QStringLiteral("User")), account(nip));
        QCOMPARE(attempt(*own, QStringLiteral("KILL %1").arg(strangerId)).code, 1095u);
        QVERIFY(attempt(*stranger, QStringLiteral("DO 0")).state.isEmpty());
        QVERIFY(attempt(*own, QStringLiteral("KILL %1").arg(ownTooId)).state.isEmpty());

        // made inactive
        auto a = client(admin);
        const QString id = one(QStringLiteral("SELECT id FROM users WHERE nip = '%1'").arg(nip));
        QVERIFY(attempt(*a, QStringLiteral("CALL user_ubahkeaktifan('%1', '')").arg(id)).state.isEmpty());
        QVERIFY(!attempt(*own, QStringLiteral("DO 0")).state.isEmpty());
        try {
            db->connectAs(nip, TestDatabase::demoPassword());
            QFAIL("an inactive user's account opened");
        } catch (const DbError &e) {
            QCOMPARE(e.code(), 4151u);
            QVERIFY(e.isLoginRefused());
        }
        QVERIFY(attempt(*a, QStringLiteral("CALL user_ubahkeaktifan('%1', '')").arg(id)).state.isEmpty());
        auto back = db->connectAs(nip, TestDatabase::demoPassword());
        QCOMPARE(back->run("CALL login_cek_2(" + back->quote(nip) + ", '', 'x')").field(QStringLiteral("login_status")),
                 QStringLiteral("1"));
        // deleted: the account goes with the user
        QVERIFY(attempt(*a, QStringLiteral("CALL user_hapus('%1', '')").arg(id)).state.isEmpty());
        QVERIFY(!attempt(*back, QStringLiteral("DO 0")).state.isEmpty());
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM mysql.global_priv WHERE User = %1").arg(q(account(nip)))),
                 QStringLiteral("0"));
        // added again, with no password until one is set
        QVERIFY(attempt(*a, QStringLiteral("CALL user_tambah('%1', 'admin_jabatan', '')").arg(nip)).state.isEmpty());
        QCOMPARE(one(QStringLiteral("SELECT JSON_VALUE(Priv, '$.plugin') FROM mysql.global_priv WHERE User = %1").arg(q(account(nip)))),
                 QStringLiteral("ed25519"));
        QVERIFY_THROWS_EXCEPTION(DbError, db->connectAs(nip, TestDatabase::demoPassword()));
        db->accounts().setPassword(nip, TestDatabase::demoPassword());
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

    // Neither the login, nor a change of the own password, nor one set by an
    // administrator puts a password into a statement the server sees (its
    // general log holds every statement text, as the process list shows
    // them).
    void noStatementCarriesAPassword()
    {
        const QString nip = db->nipOfLevel(QStringLiteral("admin_besaran"));
        const QString changed = QStringLiteral("Ganti-98765");
        const QString byAdmin = QStringLiteral("Admin-56789");
        db->signOut();
        db->sql(QStringLiteral("TRUNCATE mysql.general_log; SET GLOBAL log_output = 'TABLE'; SET GLOBAL general_log = 1"));
        {
            ScriptedPlatform pf;
            TfMain w;
            w.terminate = [] {};
            w.edNIP->setText(nip);
            w.edPassword->setText(TestDatabase::demoPassword());
            w.btnloginClick();
            QVERIFY2(w.isLoggedIn(), qPrintable(pf.lastText()));
            TfUbahKataSandi own;
            QVERIFY(own.prepareByUser());
            own.edPassLama->setText(TestDatabase::demoPassword());
            own.edPassBaru1->setText(changed);
            own.edPassBaru2->setText(changed);
            own.simpan();
            QVERIFY2(pf.lastText().contains(QLatin1String("berhasil diubah")), qPrintable(pf.lastText()));
            w.logout();
            db->signIn(admin);
            TfUbahKataSandi other;
            other.prepareByAdmin(nip, QStringLiteral("Nama"));
            other.edPassBaru1->setText(byAdmin);
            other.edPassBaru2->setText(byAdmin);
            other.simpan();
            QVERIFY2(pf.lastText().contains(QLatin1String("berhasil diubah")), qPrintable(pf.lastText()));
        }
        db->sql(QStringLiteral("SET GLOBAL general_log = 0"));
        QVERIFY(db->connectAs(nip, byAdmin)->isConnected());
        const int statements = one(QStringLiteral("SELECT COUNT(*) FROM mysql.general_log")).toInt();
        QVERIFY(statements > 5);
        for (const QString &pw : {TestDatabase::demoPassword(), changed, byAdmin})
            QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM mysql.general_log WHERE CONVERT(argument USING utf8mb4) LIKE %1")
                             .arg(q(QLatin1Char('%') + pw + QLatin1Char('%')))),
                     QStringLiteral("0"));
        db->sql(QStringLiteral("TRUNCATE mysql.general_log; SET GLOBAL log_output = 'FILE'"));
        db->accounts().setPassword(nip, TestDatabase::demoPassword());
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

    // A check before a write reads without locking (a locking read in a
    // condition would wait for, and on a cluster stall, the writer of the
    // row): a row held by an open transaction elsewhere does not hold up a
    // call that only looks at it.
    void checksDoNotWaitForWriters()
    {
        const QString nip = db->nipOfLevel(QStringLiteral("admin_mutasi"));
        Connection holder;
        holder.setSettings(db->adminSettings());
        holder.connect();
        holder.run("START TRANSACTION");
        holder.run("UPDATE users SET updated_by = updated_by WHERE nip = " + holder.quote(nip));
        auto c = client(admin);
        c->run("SET SESSION innodb_lock_wait_timeout = 2");
        const Outcome o = attempt(*c, QStringLiteral("CALL user_tambah('%1', 'admin_gaji', '')").arg(nip));
        holder.run("ROLLBACK");
        QCOMPARE(o.message, QStringLiteral("NIP %1 sudah terdaftar sebagai admin.").arg(nip));
    }

    // No condition of a routine reads a table through a subquery (IF, ELSEIF,
    // WHILE, UNTIL, SET, DECLARE ... DEFAULT, RETURN, DO): such a read takes
    // shared locks, which on a cluster block the replication of other nodes'
    // writes. SELECT ... INTO reads without locking, and so does a statement
    // run under SET STATEMENT ... FOR (no condition).
    void noLockingReadsInConditions()
    {
        static const QRegularExpression comments(QStringLiteral("--[^\\n]*|#[^\\n]*|'(?:[^'\\\\]|\\\\.|'')*'"));
        static const QRegularExpression condition(
            QStringLiteral("(?:^|;|\\bTHEN\\b|\\bELSE\\b|\\bBEGIN\\b|\\bDO\\b|\\bLOOP\\b|\\bREPEAT\\b)\\s*"
                           "((?:ELSEIF|IF|WHILE|UNTIL|SET(?!\\s+STATEMENT\\b)|DECLARE|RETURN|DO)\\b(?:(?!\\bTHEN\\b|\\bDO\\b|;|\\bEND\\b).)*?\\(\\s*SELECT\\b)"),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        QStringList found;
        QDirIterator it(QStringLiteral(TPP_SERVER_DIR "/procedures"), {QStringLiteral("*.sql")});
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(f.readAll()).replace(comments, QStringLiteral("''"));
            auto m = condition.globalMatch(text);
            while (m.hasNext())
                found << QFileInfo(f.fileName()).fileName() + QStringLiteral(": ") + m.next().captured(1).simplified().left(90);
        }
        QCOMPARE(found, QStringList());
    }

    // The settings file can demand TLS and verify the server against a CA;
    // a failure says which settings to fix.
    void tlsWithAVerifiedServer()
    {
        const QString ca = qEnvironmentVariable("TPP_TEST_DATA") + QStringLiteral("/tls/ca.pem");
        if (!QFileInfo::exists(ca))
            QSKIP("the test instance has no certificate authority");
#ifdef Q_OS_WIN
        // Wine's certificate chain engine refuses the CA store of its own that
        // the client library's Schannel gives it ("Invalid parameter"); Windows
        // takes it
        if (GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version"))
            QSKIP("Wine cannot verify a server against a CA of its own");
#endif
        ConnectionSettings s = db->settings();
        s.sslRequired = true;
        s.sslCa = ca;
        s.sslVerify = true;
        s.source = QStringLiteral("tpp.ini");
        Connection c;
        c.setSettings(s);
        c.connectAs(account(gaji), TestDatabase::demoPassword());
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
        try {
            bad.connectAs(account(gaji), TestDatabase::demoPassword());
            QFAIL("a server the CA did not sign was accepted");
        } catch (const DbError &e) {
            const QString text = connectFailureText(e, s);
            QVERIFY2(text.startsWith(QLatin1String("Koneksi TLS ke server 127.0.0.1 gagal: ")), qPrintable(text));
            QVERIFY2(text.contains(QLatin1String("Periksa ssl, ssl_ca dan ssl_verify di bagian [server] file pengaturan tpp.ini")),
                     qPrintable(text));
        }
        QFile::remove(other.fileName() + QStringLiteral(".key"));
    }
};

QTEST_MAIN(TestSecurity)
#include "test_security.moc"
