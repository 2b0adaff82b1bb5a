#pragma once
// A fresh database for one test executable, created from the server files by
// the set-up tool through the administrative route (settings file named by
// TPP_TEST_ADMIN_SETTINGS), on the local test server; its accounts and roles
// are made with it and dropped with it. The data module of the client is
// installed and pointed at it (TPP_TEST_SETTINGS: server and TLS); the test
// signs in as a user to act as that user, through the user's own account of
// the server (the demo password), exactly as a login would.
#include "db/DataModule.h"
#include "setup/Setup.h"

#include <QSet>
#include <QString>
#include <memory>

class TestDatabase {
public:
    // name: a short suffix; the database is "tpp_test_<name>". withDemo loads
    // the demo city (seed 2025).
    explicit TestDatabase(const QString &name, bool withDemo = false);
    ~TestDatabase();
    // The existing database `database`, made by another process of the same
    // run (a benchmark's first process, for its measured ones): nothing is
    // dropped or made, and no demo logins are known.
    static std::unique_ptr<TestDatabase> attach(const QString &database);

    // the client's settings (server, database, TLS: what the client uses)
    const ConnectionSettings &settings() const { return m_settings; }
    // the administrative route's settings, on this database
    const ConnectionSettings &adminSettings() const { return m_adminSettings; }
    DataModule &dataModule() { return *m_dm; }
    // A separate administrative connection for the test's own checks and
    // fixture rows. While a user is signed in, a CALL of a public procedure
    // made on it runs on that user's own connection (userConnection()), so
    // it acts as that user; a procedure the user's level may not call is
    // refused by the server (the level's role lacks EXECUTE), and that
    // refusal reads as the client shows it (levelRefusedText, SQLSTATE 45002).
    Connection &admin();
    // Signs the client in as the user with this NIP, as a login would: the
    // user's account of the server is made when missing and opens with the
    // demo password (set again when a test changed it), and the login state
    // (NIP, level, unit, password) is filled from the user's row. Returns
    // false when no active user has the NIP.
    bool signIn(const QString &nip);
    // Ends the signed-in login (the client and the administrative
    // connection act for nobody afterwards).
    void signOut();
    // A new connection as the signed-in user (the version account when none
    // is), for tests that need a second client at the same time.
    std::unique_ptr<Connection> clientConnection();
    // The signed-in user's own connection (kept open; reopened when it was
    // ended).
    Connection &userConnection();
    // Lets the signed-in user's account make temporary tables of its own
    // (true), as an operator's mistaken grant would, or takes that back
    // (false); the user's connection opens again with the change. For the
    // tests showing that no such table stands in for one the routines read.
    void allowTemporaryTables(bool allow);
    // A new connection as the account of a NIP with a password as typed;
    // throws DbError as the server refuses it.
    std::unique_ptr<Connection> connectAs(const QString &nip, const QString &password);
    // The database's server accounts, through the administrative route.
    ServerAccounts accounts();
    // The server's answer to a connect as the account of a NIP from
    // 127.0.0.2, an address from which the server counts wrong passwords
    // (it counts none from the loopback address itself): 0 when it let the
    // connection in, else its error number.
    unsigned connectFromAnotherAddress(const QString &nip, const QString &password);
    // The server's limit of wrong passwords in a row (0 when it sets none a
    // test can reach).
    int passwordErrorLimit();
    // The test database made last (the one the data module points at).
    static TestDatabase *current();
    // The login state of a user as a test sets it: signed in on the current
    // test database when the NIP is an active user there; otherwise (an
    // unknown or inactive NIP) the fields alone, without a session, so the
    // server refuses whatever the test then calls.
    static void loginAs(const QString &nip, const QString &level, const QString &unit = QString());
    // Lets the client (every level, and the version account before a login)
    // call a procedure a test made for itself.
    void grantExecute(const QString &procedure);
    // The set-up of a database as the tests run it (admin route).
    static std::unique_ptr<DatabaseSetup> setupFor(const ConnectionSettings &admin);
    static ConnectionSettings loadAdminSettings(const QString &database);
    static ConnectionSettings loadClientSettings(const QString &database);
    // Runs SQL on the admin connection (several statements allowed when
    // separated by ";" outside quotes); returns the first result.
    ResultSet sql(const QString &statement);
    // The demo logins (filled when withDemo).
    struct Login { QString nip, level, password; };
    QList<Login> logins;
    QString nipOfLevel(const QString &level) const;
    static QString demoPassword();

    // Restarts the database server (tests of reconnecting).
    // False where the tests run on another system than the server (the
    // Windows build under Wine): the server is killed and restarted with the
    // shell of its own system.
    static bool serverRestartable();
    static bool restartServer();

private:
    struct Existing {};
    TestDatabase(const QString &database, Existing);
    void installClient();
    friend class RoutingConnection;
    // a CALL of a public procedure while a user is signed in
    bool runsAsUser(const QByteArray &sql);
    ConnectionSettings m_settings;
    ConnectionSettings m_adminSettings;
    std::unique_ptr<DataModule> m_dm;
    std::unique_ptr<Connection> m_admin;
    std::unique_ptr<Connection> m_user;
    QString m_userNip;
    QSet<QString> m_public;
};
