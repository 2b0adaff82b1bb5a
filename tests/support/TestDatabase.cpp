#include "db/Accounts.h"
#include "db/Session.h"
#include "demo/DemoCity.h"
#include "setup/SqlScript.h"
#include "support/TestDatabase.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>
#include <mysql.h>

namespace {
TestDatabase *g_current = nullptr;

ConnectionSettings loadFrom(const char *variable, const QString &database)
{
    const QString path = qEnvironmentVariable(variable);
    if (path.isEmpty())
        qFatal("%s is not set: run the tests through scripts/test.sh", variable);
    QStringList problems;
    ConnectionSettings s = ConnectionSettings::load(path, &problems);
    if (!problems.isEmpty())
        qFatal("%s", qPrintable(problems.join(QLatin1Char('\n'))));
    s.database = database;
    return s;
}

bool connectionLost(const DbError &e) { return e.code() == 2006 || e.code() == 2013; }
} // namespace

// The administrative connection: a public procedure called on it while a
// user is signed in runs on that user's connection.
class RoutingConnection : public Connection {
public:
    explicit RoutingConnection(TestDatabase &db) : m_db(db) {}
    ResultSet run(const QByteArray &sql) override
    {
        if (!m_db.runsAsUser(sql))
            return Connection::run(sql);
        try {
            try {
                return m_db.userConnection().run(sql);
            } catch (const DbError &e) {
                if (!connectionLost(e))
                    throw;
                // ended by the server (a password or an account changed)
                m_db.m_user.reset();
                return m_db.userConnection().run(sql);
            }
        } catch (const DbError &e) {
            // a procedure of another level: the server's own refusal (the
            // level's role lacks EXECUTE), worded as the client words it
            if (e.code() != 1370)
                throw;
            const QString description =
                Connection::run("SELECT level_description FROM user_level l JOIN users u ON u.level_access = l.level_access"
                                " WHERE u.nip = " + quote(m_db.m_userNip)).value(0, 0);
            throw DbError(DbError::Kind::Statement, levelRefusedText(description), e.code(), QStringLiteral("45002"));
        }
    }

private:
    TestDatabase &m_db;
};

ConnectionSettings TestDatabase::loadAdminSettings(const QString &database)
{
    return loadFrom("TPP_TEST_ADMIN_SETTINGS", database);
}

ConnectionSettings TestDatabase::loadClientSettings(const QString &database)
{
    return loadFrom("TPP_TEST_SETTINGS", database);
}

std::unique_ptr<DatabaseSetup> TestDatabase::setupFor(const ConnectionSettings &admin)
{
    return std::make_unique<DatabaseSetup>(admin, QStringLiteral(TPP_SERVER_DIR));
}

TestDatabase::TestDatabase(const QString &name, bool withDemo)
{
    // the local settings a client keeps (the city's name) go to the test
    // folders, never the user's own
    QStandardPaths::setTestModeEnabled(true);
    m_settings = loadClientSettings(QStringLiteral("tpp_test_") + name);
    m_adminSettings = loadAdminSettings(m_settings.database);
    try {
        const auto setupPtr = setupFor(m_adminSettings);
        DatabaseSetup &setup = *setupPtr;
        setup.dropDatabase();
        setup.createDatabase();
        setup.apply();
        if (withDemo) {
            DemoOptions opt;
            DemoCity city(setup.connection(), opt);
            for (const DemoLogin &l : city.load())
                logins.append({l.nip, l.level, l.password});
        }
    } catch (const DbError &e) {
        qFatal("test database %s: %s", qPrintable(m_settings.database), qPrintable(e.message()));
    }
    installClient();
}

TestDatabase::TestDatabase(const QString &database, Existing)
{
    QStandardPaths::setTestModeEnabled(true);
    m_settings = loadClientSettings(database);
    m_adminSettings = loadAdminSettings(database);
    installClient();
}

std::unique_ptr<TestDatabase> TestDatabase::attach(const QString &database)
{
    return std::unique_ptr<TestDatabase>(new TestDatabase(database, Existing{}));
}

// the client's data module on this database, and this database the one the
// fixtures' loginAs signs in to
void TestDatabase::installClient()
{
    m_dm = std::make_unique<DataModule>();
    m_dm->fd.setSettings(m_settings);
    installDataModule(m_dm.get());
    g_current = this;
}

TestDatabase *TestDatabase::current() { return g_current; }

TestDatabase::~TestDatabase()
{
    if (g_current == this)
        g_current = nullptr;
    installDataModule(nullptr);
}

Connection &TestDatabase::admin()
{
    if (!m_admin) {
        m_admin = std::make_unique<RoutingConnection>(*this);
        m_admin->setSettings(m_adminSettings);
    }
    if (!m_admin->isConnected())
        m_admin->connect();
    return *m_admin;
}

bool TestDatabase::runsAsUser(const QByteArray &sql)
{
    if (m_userNip.isEmpty())
        return false;
    static const QRegularExpression call(QStringLiteral("^\\s*CALL\\s+`?([A-Za-z0-9_]+)`?\\s*\\("),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = call.match(QString::fromUtf8(sql));
    if (!m.hasMatch())
        return false;
    if (m_public.isEmpty()) {
        const ResultSet rs = m_admin->Connection::run("SELECT prosedur FROM tpp_hak_akses");
        for (int r = 0; r < rs.recordCount(); ++r)
            m_public.insert(rs.value(r, 0).toLower());
    }
    return m_public.contains(m.captured(1).toLower());
}

ResultSet TestDatabase::sql(const QString &statement)
{
    ResultSet first;
    bool have = false;
    for (const SqlStatement &s : splitSqlScript(statement)) {
        try {
            ResultSet r = admin().run(s.text.toUtf8());
            if (!have) {
                first = r;
                have = true;
            }
        } catch (const DbError &e) {
            if (e.kind() == DbError::Kind::Connect || connectionLost(e)) {
                m_admin->disconnect();
                m_user.reset();
                ResultSet r = admin().run(s.text.toUtf8());
                if (!have) { first = r; have = true; }
                continue;
            }
            qFatal("SQL failed: %s\n%s", qPrintable(e.message()), qPrintable(s.text));
        }
    }
    return first;
}

ServerAccounts TestDatabase::accounts() { return ServerAccounts(admin(), m_settings.database); }

std::unique_ptr<Connection> TestDatabase::connectAs(const QString &nip, const QString &password)
{
    auto c = std::make_unique<Connection>();
    c->setSettings(m_settings);
    c->connectAs(accounts::userAccount(m_settings.database, nip), password);
    return c;
}

unsigned TestDatabase::connectFromAnotherAddress(const QString &nip, const QString &password)
{
    MYSQL *m = mysql_init(nullptr);
    unsigned protocol = MYSQL_PROTOCOL_TCP;
    mysql_optionsv(m, MYSQL_OPT_PROTOCOL, &protocol);
    mysql_optionsv(m, MYSQL_OPT_BIND, "127.0.0.2");
    const bool in = mysql_real_connect(m, m_settings.host.toUtf8().constData(),
                                       accounts::userAccount(m_settings.database, nip).toUtf8().constData(),
                                       password.toUtf8().constData(), m_settings.database.toUtf8().constData(),
                                       static_cast<unsigned>(m_settings.port), nullptr, 0);
    const unsigned code = in ? 0 : mysql_errno(m);
    mysql_close(m);
    return code;
}

int TestDatabase::passwordErrorLimit()
{
    const long long limit = sql(QStringLiteral("SELECT @@max_password_errors")).value(0, 0).toLongLong();
    return limit > 0 && limit <= 20 ? static_cast<int>(limit) : 0;
}

Connection &TestDatabase::userConnection()
{
    if (m_userNip.isEmpty())
        qFatal("userConnection(): nobody is signed in");
    if (m_user && m_user->isConnected())
        return *m_user;
    try {
        m_user = connectAs(m_userNip, demoPassword());
    } catch (const DbError &e) {
        if (!e.isLoginRefused() && !e.isAccountBlocked() && !e.mustChangePassword())
            throw;
        // a test changed the password, or the user has no account yet
        ServerAccounts a = accounts();
        a.ensure(m_userNip);
        a.setPassword(m_userNip, demoPassword());
        m_user = connectAs(m_userNip, demoPassword());
    }
    return *m_user;
}

void TestDatabase::allowTemporaryTables(bool allow)
{
    userConnection();   // the account exists
    const QString account = accounts::userAccount(m_settings.database, m_userNip);
    const QString host =
        admin().run("SELECT Host FROM mysql.global_priv WHERE User = " + admin().quote(account)).value(0, 0);
    admin().run(QStringLiteral("%1 CREATE TEMPORARY TABLES ON `%2`.* %3 %4@%5")
                    .arg(allow ? QStringLiteral("GRANT") : QStringLiteral("REVOKE"), m_settings.database,
                         allow ? QStringLiteral("TO") : QStringLiteral("FROM"),
                         QString::fromUtf8(admin().quote(account)), QString::fromUtf8(admin().quote(host)))
                    .toUtf8());
    m_user.reset();
}

bool TestDatabase::signIn(const QString &nip)
{
    const ResultSet u = sql(QStringLiteral("SELECT u.nip, u.level_access, IFNULL(CAST(u.induk_id AS CHAR), '') AS induk_id,"
                                           " IFNULL(i.nama_opd, '') AS nama_opd, l.level_description"
                                           " FROM users u JOIN user_level l ON l.level_access = u.level_access"
                                           " LEFT JOIN unit_induk i ON i.id = u.induk_id"
                                           " WHERE u.nip = %1 AND u.status_aktif = 1")
                                .arg(QString::fromUtf8(admin().quote(nip))));
    if (u.isEmpty())
        return false;
    if (m_userNip != nip)
        m_user.reset();
    m_userNip = nip;
    // the user's account opens with the demo password and has the role of
    // the user's level (a test may have changed the level in the table):
    // checked on the user's own connection, which the server ends when a
    // password changes
    const QString role = accounts::levelRole(m_settings.database, u.field(QStringLiteral("level_access")));
    QString current;
    try {
        current = userConnection().run("SELECT CURRENT_ROLE()").value(0, 0);
    } catch (const DbError &e) {
        if (!connectionLost(e))
            throw;
        m_user.reset();
        current = userConnection().run("SELECT CURRENT_ROLE()").value(0, 0);
    }
    if (current != role) {
        accounts().ensure(nip);
        m_user.reset();
        userConnection();
    }
    LoginState &s = login();
    s = LoginState();
    s.nipLogin = s.user_username = nip;
    s.levelUser = s.user_level = u.field(QStringLiteral("level_access"));
    s.user_unit = u.field(QStringLiteral("induk_id"));
    s.user_unit_nama = u.field(QStringLiteral("nama_opd"));
    s.user_level_description = u.field(QStringLiteral("level_description"));
    s.sandi = demoPassword();
    return true;
}

std::unique_ptr<Connection> TestDatabase::clientConnection()
{
    if (!m_userNip.isEmpty()) {
        userConnection();   // the password opens the account
        return connectAs(m_userNip, demoPassword());
    }
    auto c = std::make_unique<Connection>();
    c->setSettings(m_settings);
    c->connectAs(accounts::versionAccount(m_settings.database), QString());
    return c;
}

void TestDatabase::signOut()
{
    m_userNip.clear();
    m_user.reset();
    login().sandi.clear();
}

void TestDatabase::loginAs(const QString &nip, const QString &level, const QString &unit)
{
    if (g_current && g_current->signIn(nip))
        return;
    if (g_current)
        g_current->signOut();
    LoginState &l = login();
    l = LoginState();
    l.nipLogin = l.user_username = nip;
    l.levelUser = l.user_level = level;
    l.user_unit = unit;
}

void TestDatabase::grantExecute(const QString &procedure)
{
    const QString db = m_settings.database;
    QStringList grantees{QString::fromUtf8(admin().quote(accounts::versionAccount(db))) + QStringLiteral("@'%'")};
    const ResultSet levels = sql(QStringLiteral("SELECT level_access FROM user_level"));
    for (int r = 0; r < levels.recordCount(); ++r)
        grantees << QString::fromUtf8(admin().quote(accounts::levelRole(db, levels.value(r, 0))));
    for (const QString &g : grantees)
        sql(QStringLiteral("GRANT EXECUTE ON PROCEDURE `%1`.`%2` TO %3").arg(db, procedure, g));
}

QString TestDatabase::nipOfLevel(const QString &level) const
{
    for (const Login &l : logins)
        if (l.level == level)
            return l.nip;
    return {};
}

QString TestDatabase::demoPassword() { return DemoOptions().password; }

bool TestDatabase::serverRestartable()
{
#ifdef Q_OS_WIN
    return false;
#else
    return true;
#endif
}

bool TestDatabase::restartServer()
{
    return QProcess::execute(QStringLiteral("bash"), {QStringLiteral(TPP_SCRIPTS_DIR "/db.sh"), QStringLiteral("restart")}) == 0;
}
