/*
 * Installs or updates a TPP database on a MariaDB server through one administrative connection. It
 * checks that the server can host the database, creates it, and applies the SQL scripts from the
 * schema, reference and procedures folders of the server directory. It then brings the roles and
 * accounts in line through ServerAccounts. A single Connection, m_conn, is shared by every step
 * and is reconnected only when the target database changes. apply calls checkServer first, so any
 * missing right, setting or plugin is reported as advice before anything is written.
 */
#include "setup/Setup.h"

#include "db/Accounts.h"
#include "setup/SqlScript.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace {

// Quotes a name as a backquoted SQL identifier and doubles any backquote inside it, so a`b becomes
// `a``b`. Database and table names are spliced into statements this way.
QByteArray ident(const QString &name)
{
    QString n = name;
    n.replace(QLatin1Char('`'), QStringLiteral("``"));
    return "`" + n.toUtf8() + "`";
}

// Usage errors are for conditions the set-up finds itself, as opposed to statements the server
// refuses.
DbError setupError(const QString &text) { return DbError(DbError::Kind::Usage, text); }

// These advice texts stand in for the server's own message when a known refusal occurs, either
// found ahead by checkServer or reported by applyFile.
const QString kBinlogAdvice = QStringLiteral(
    "The server writes a binary log (as under replication or a Galera cluster) and "
    "log_bin_trust_function_creators is off, so it refuses to create the database's functions and triggers "
    "for an account without the SUPER privilege. Set log_bin_trust_function_creators=1 on every node "
    "(SET GLOBAL log_bin_trust_function_creators = 1, and in the server configuration so that it survives a "
    "restart), or run the set-up with an administrative account that holds SUPER.");

const QString kDefinerAdvice = QStringLiteral(
    "The administrative account may not create routines owned by another account: the database's procedures, "
    "functions, triggers and views belong to `tpp_definer`@`localhost`. Grant it the SET USER privilege "
    "(GRANT SET USER ON *.* TO <account>) or run the set-up with an account that holds SUPER.");

const QString kAccountRightsAdvice = QStringLiteral(
    "The administrative account cannot give the account definer `tpp_akun`@`localhost` its rights over the "
    "server's accounts. It needs CREATE USER, PROCESS and CONNECTION ADMIN (or SUPER) on *.* WITH GRANT OPTION "
    "(for example an account with ALL PRIVILEGES ON *.* WITH GRANT OPTION).");

const QString kEd25519Advice = QStringLiteral(
    "The server has not loaded the ed25519 authentication plugin, with which every user of the database logs in. "
    "Add plugin_load_add = auth_ed25519 to the [mariadb] section of the server's configuration on every node and "
    "restart it (or run INSTALL SONAME 'auth_ed25519' on every node), then run the set-up again.");

// The rights of the administrative account on *.* as SHOW GRANTS lists them.
struct GlobalRights {
    // Each flag is OR-ed over every *.* grant line. The privilege flags look only at the text
    // before " ON *.* ", while grantOption looks at the whole line.
    bool all = false, super = false, setUser = false, grantOption = false, createUser = false, process = false,
         connectionAdmin = false;
};

// Reads SHOW GRANTS for the current account and skips grants on a single database or table. For
// example, "GRANT SELECT, PROCESS ON *.* TO ..." sets only process, and adding "WITH GRANT OPTION"
// also sets grantOption.
GlobalRights globalRights(Connection &c)
{
    GlobalRights g;
    const ResultSet grants = c.run("SHOW GRANTS");
    for (int r = 0; r < grants.recordCount(); ++r) {
        const QString line = grants.value(r, 0);
        if (!line.contains(QLatin1String(" ON *.* ")))
            continue;
        const QString privileges = line.section(QStringLiteral(" ON *.* "), 0, 0);
        g.all = g.all || privileges.contains(QLatin1String("ALL PRIVILEGES"));
        g.super = g.super || privileges.contains(QLatin1String("SUPER"));
        g.setUser = g.setUser || privileges.contains(QLatin1String("SET USER"));
        g.createUser = g.createUser || privileges.contains(QLatin1String("CREATE USER"));
        g.process = g.process || privileges.contains(QLatin1String("PROCESS"));
        g.connectionAdmin = g.connectionAdmin || privileges.contains(QLatin1String("CONNECTION ADMIN"));
        g.grantOption = g.grantOption || line.contains(QLatin1String("WITH GRANT OPTION"));
    }
    return g;
}

// Accepts 1 to 64 letters, digits, _ or $, so tpp_main passes while tpp-main or an empty name
// fails. checkServer tests this before any statement embeds the name.
bool validDatabaseName(const QString &name)
{
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9_$]{1,64}$"));
    return valid.match(name).hasMatch();
}

} // namespace

DatabaseSetup::DatabaseSetup(const ConnectionSettings &admin, QString serverDir)
    : m_settings(admin), m_dir(std::move(serverDir))
{
}

// Reconnects only when there is no link yet, the link is down, or another database is wanted. An
// empty name connects without a default schema, which is needed while the database may not exist
// yet.
void DatabaseSetup::connectTo(const QString &database)
{
    if (m_connected && m_conn.isConnected() && m_connectedDb == database)
        return;
    ConnectionSettings s = m_settings;
    s.database = database;
    m_conn.setSettings(s);
    m_conn.connect();
    m_connectedDb = database;
    m_connected = true;
}

Connection &DatabaseSetup::connection()
{
    connectTo(m_settings.database);
    return m_conn;
}

// Returns false and changes nothing when the schema already exists. Otherwise it creates the
// schema with utf8mb4 and returns true.
bool DatabaseSetup::createDatabase()
{
    connectTo(QString());
    const ResultSet rs = m_conn.run("SELECT SCHEMA_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = "
                                    + m_conn.quote(m_settings.database));
    if (!rs.isEmpty())
        return false;
    m_conn.run("CREATE DATABASE " + ident(m_settings.database)
               + " CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci");
    log(QStringLiteral("database %1 created").arg(m_settings.database));
    return true;
}

// Runs on a schema-less connection, then removes the server accounts and roles through a temporary
// ServerAccounts whose log does nothing.
void DatabaseSetup::dropDatabase()
{
    connectTo(QString());
    m_conn.run("DROP DATABASE IF EXISTS " + ident(m_settings.database));
    ServerAccounts(m_conn, m_settings.database).dropAll();
}

// Passes on the log callback so the account steps report to the same place as the set-up.
ServerAccounts DatabaseSetup::accounts()
{
    ServerAccounts a(connection(), m_settings.database);
    a.log = log;
    return a;
}

// Inserts "DEFINER = ... " between CREATE OR REPLACE and the object kind, skipping leading blanks
// and comments. For example, "CREATE OR REPLACE PROCEDURE tpp_akun_x()" becomes "CREATE OR REPLACE
// DEFINER = <accountDefiner()> PROCEDURE tpp_akun_x()". Statements of any other form are returned
// unchanged.
QString DatabaseSetup::withDefiner(const QString &statement)
{
    // after any leading blanks and comment lines
    static const QRegularExpression create(
        QStringLiteral("^((?:\\s|--[^\\n]*\\n|/\\*.*?\\*/)*CREATE\\s+OR\\s+REPLACE\\s+)(PROCEDURE|FUNCTION|TRIGGER|VIEW)\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // Applied to the text after the kind, so a name must follow at least one blank and may be
    // backquoted.
    static const QRegularExpression accountRoutine(QStringLiteral("^\\s+`?tpp_akun_"),
                                                   QRegularExpression::CaseInsensitiveOption);
    QString s = statement;
    const QRegularExpressionMatch m = create.match(s);
    if (m.hasMatch()) {
        // Triggers and views always get definer(), even when their name starts with tpp_akun_.
        const bool ofAccounts = m.captured(2).compare(QLatin1String("TRIGGER"), Qt::CaseInsensitive) != 0
                                && m.captured(2).compare(QLatin1String("VIEW"), Qt::CaseInsensitive) != 0
                                && accountRoutine.match(s.mid(m.capturedEnd(2))).hasMatch();
        s.insert(m.capturedEnd(1), QStringLiteral("DEFINER = %1 ").arg(ofAccounts ? accountDefiner() : definer()));
    }
    return s;
}

// Runs the statements in script order. The first failure stops the file, and the statements before
// it stay applied. The error is rethrown with the file name, the statement's line and the original
// code, as in "tables.sql:42: <reason>".
void DatabaseSetup::applyFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw setupError(QStringLiteral("cannot read %1").arg(path));
    const QString script = QString::fromUtf8(f.readAll());
    for (const SqlStatement &st : splitSqlScript(script)) {
        try {
            m_conn.run(withDefiner(st.text).toUtf8());
        } catch (const DbError &e) {
            // 1418, 1419: functions and triggers refused under binary logging;
            // 1227: a definer other than oneself
            const QString why = (e.code() == 1418 || e.code() == 1419) ? kBinlogAdvice
                                : e.code() == 1227                      ? kDefinerAdvice
                                                                        : e.message();
            throw DbError(DbError::Kind::Statement,
                          QStringLiteral("%1:%2: %3").arg(QFileInfo(path).fileName()).arg(st.line).arg(why), e.code());
        }
    }
}

// Each check throws on the first unmet condition, so only one problem is reported per run.
void DatabaseSetup::checkServer()
{
    if (!validDatabaseName(m_settings.database))
        throw setupError(QStringLiteral("not a database name the clients accept (letters, digits, _ and $, at most 64): %1")
                             .arg(m_settings.database));
    connectTo(QString());
    const GlobalRights g = globalRights(m_conn);
    // Needed to create routines owned by tpp_definer and tpp_akun rather than by the
    // administrative account.
    if (!g.all && !g.super && !g.setUser)
        throw setupError(kDefinerAdvice);
    // Requires the grant option plus either ALL PRIVILEGES or CREATE USER, PROCESS and CONNECTION
    // ADMIN (or SUPER). These are the rights ensureDefiners passes on to tpp_akun.
    if (!g.grantOption || !(g.all || (g.createUser && g.process && (g.connectionAdmin || g.super))))
        throw setupError(kAccountRightsAdvice);
    const ResultSet v = m_conn.run("SELECT @@log_bin AS log_bin, @@log_bin_trust_function_creators AS trust");
    // Refuses only when the binary log is on, trust is off and the account lacks SUPER. Any one of
    // these being otherwise lets the check pass.
    if (v.field(QStringLiteral("log_bin")) == QLatin1String("1") && v.field(QStringLiteral("trust")) != QLatin1String("1")
        && !g.super)
        throw setupError(kBinlogAdvice);
    if (m_conn.run("SELECT 1 FROM information_schema.PLUGINS WHERE PLUGIN_NAME = 'ed25519' AND PLUGIN_STATUS = 'ACTIVE'")
            .isEmpty())
        throw setupError(kEd25519Advice);
    // The maximum length of an account name on this server. When the query finds no row, the value
    // is 0 and the length check below is skipped.
    const int longest = m_conn.run("SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = "
                                   "'mysql' AND TABLE_NAME = 'global_priv' AND COLUMN_NAME = 'User'")
                            .value(0, 0)
                            .toInt();
    if (longest > 0 && m_settings.database.size() > accounts::longestDatabaseName(longest))
        throw setupError(QStringLiteral("The database name %1 is too long: the users' accounts are named after the database "
                                        "and the NIP, and this server accepts account names of at most %2 characters (a "
                                        "database name of at most %3).")
                             .arg(m_settings.database)
                             .arg(longest)
                             .arg(accounts::longestDatabaseName(longest)));
    // Refused because an anonymous account could match connections meant for the users' accounts.
    if (!m_conn.run("SELECT 1 FROM mysql.global_priv WHERE User = ''").isEmpty())
        throw setupError(QStringLiteral(
            "The server has anonymous accounts (user name ''), which a connection with any user name may match. Remove "
            "them first (SELECT Host FROM mysql.global_priv WHERE User = ''; DROP USER ''@'<host>'), on a cluster once."));
    // Stays empty when error 1193 is caught, so the wsrep field below is not "1" and the cluster
    // checks are skipped.
    ResultSet cluster;
    try {
        cluster = m_conn.run("SELECT @@wsrep_on AS w, (SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS WHERE "
                             "VARIABLE_NAME = 'WSREP_READY') AS ready, (SELECT VARIABLE_VALUE FROM "
                             "information_schema.GLOBAL_STATUS WHERE VARIABLE_NAME = 'WSREP_CLUSTER_STATUS') AS st");
    } catch (const DbError &e) {
        if (e.code() != 1193)   // a server built without cluster support
            throw;
    }
    // A cluster node must be ready and in the Primary component. The settings checked above belong
    // to this node only, hence the log message.
    if (cluster.field(QStringLiteral("w")) == QLatin1String("1")) {
        if (cluster.field(QStringLiteral("ready")) != QLatin1String("ON")
            || cluster.field(QStringLiteral("st")) != QLatin1String("Primary"))
            throw setupError(QStringLiteral("This cluster node is not ready (wsrep_ready %1, cluster status %2): run the "
                                            "set-up on a node of the primary component.")
                                 .arg(cluster.field(QStringLiteral("ready")), cluster.field(QStringLiteral("st"))));
        log(QStringLiteral("this node of the cluster is ready; check every other node with --check before clients use "
                           "it (the ed25519 plugin and log_bin_trust_function_creators are settings of each node)"));
    }
}

// Both definer accounts are locked so that nobody can log in as them. ALTER after CREATE IF NOT
// EXISTS locks an existing account too, and the grants are additive, so repeated runs keep the
// same state.
void DatabaseSetup::ensureDefiners()
{
    const QByteArray db = ident(m_settings.database);
    m_conn.run("CREATE USER IF NOT EXISTS 'tpp_definer'@'localhost' ACCOUNT LOCK");
    m_conn.run("ALTER USER 'tpp_definer'@'localhost' ACCOUNT LOCK");
    m_conn.run("GRANT SELECT, INSERT, UPDATE, DELETE, EXECUTE, CREATE TEMPORARY TABLES, TRIGGER, SHOW VIEW ON " + db
               + ".* TO 'tpp_definer'@'localhost'");
    // the owner of the account routines: rights over the server's accounts,
    // the two tables those routines read, and calling each other
    m_conn.run("CREATE USER IF NOT EXISTS 'tpp_akun'@'localhost' ACCOUNT LOCK");
    m_conn.run("ALTER USER 'tpp_akun'@'localhost' ACCOUNT LOCK");
    // The same server-wide rights that checkServer demanded, with the grant option, from the
    // administrative account.
    m_conn.run("GRANT CREATE USER, PROCESS, CONNECTION ADMIN ON *.* TO 'tpp_akun'@'localhost'");
    m_conn.run("GRANT EXECUTE ON " + db + ".* TO 'tpp_akun'@'localhost'");
}

// Unregisters only when the function is registered and no routine in any database on the server
// still mentions its name.
void DatabaseSetup::dropPasswordFunction()
{
    // the loadable function of the earlier password scheme, once no
    // database of the server uses it
    if (m_conn.run("SELECT 1 FROM mysql.func WHERE name = 'tpp_pbkdf2_sha256'").isEmpty())
        return;
    if (!m_conn.run("SELECT 1 FROM information_schema.ROUTINES WHERE ROUTINE_DEFINITION LIKE '%tpp_pbkdf2_sha256%' LIMIT 1")
             .isEmpty())
        return;
    m_conn.run("DROP FUNCTION IF EXISTS tpp_pbkdf2_sha256");
    log(QStringLiteral("password function tpp_pbkdf2_sha256 of the earlier scheme unregistered (its file tpp_kdf.so may "
                       "go from the server's plugin folder)"));
}

// The procedure every public procedure runs first (through
// tpp_sesi_jaga): it drops any temporary table of the connection that bears
// the name of a table or view of the database or of a working table the
// routines create, since such a table would stand in for the real one on
// that connection. The names come from the database as it now stands, so a
// new table or working table is covered by the next set-up run.
void DatabaseSetup::writeShadowGuard()
{
    // Collects the base tables and views of the current database, then every name that follows
    // CREATE TEMPORARY TABLE in its routine bodies.
    QStringList names;
    const ResultSet tables = m_conn.run(
        "SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() ORDER BY TABLE_NAME");
    for (int r = 0; r < tables.recordCount(); ++r)
        names << tables.value(r, 0);
    // For example, "CREATE TEMPORARY TABLE IF NOT EXISTS `tmp_x`" captures tmp_x.
    static const QRegularExpression created(
        QStringLiteral("CREATE\\s+TEMPORARY\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?`?([A-Za-z0-9_$]+)`?"),
        QRegularExpression::CaseInsensitiveOption);
    const ResultSet routines = m_conn.run(
        "SELECT ROUTINE_DEFINITION FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE()");
    for (int r = 0; r < routines.recordCount(); ++r) {
        QRegularExpressionMatchIterator it = created.globalMatch(routines.value(r, 0));
        while (it.hasNext())
            names << it.next().captured(1);
    }
    // A working table that shares a name with a real table would otherwise be listed twice.
    names.removeDuplicates();
    // Builds a comma-separated list of quoted names, such as `a`, `b`, for a single DROP TEMPORARY
    // TABLE statement.
    QByteArray list;
    for (const QString &n : std::as_const(names))
        list += (list.isEmpty() ? "" : ", ") + ident(n);
    // the notes about names that are not there (nearly all of them) would
    // only fill the call's diagnostics
    m_conn.run(withDefiner(QStringLiteral("CREATE OR REPLACE PROCEDURE tpp_sesi_buang_bayangan()\n"
                                          "BEGIN\n"
                                          "    SET SESSION sql_notes = 0;\n"
                                          "    DROP TEMPORARY TABLE IF EXISTS %1;\n"
                                          "    SET SESSION sql_notes = 1;\n"
                                          "END")
                               .arg(QString::fromUtf8(list)))
                   .toUtf8());
    log(QStringLiteral("session guard: %1 table names").arg(names.size()));
}

// The order matters. The server is checked, then the definers exist before any routine names them,
// then the scripts run. The guard is written from the result, and only then are the grants, roles
// and accounts set.
void DatabaseSetup::apply()
{
    checkServer();
    connectTo(m_settings.database);
    // Sets the session to the character set and collation the database was created with.
    m_conn.run("SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci");
    ensureDefiners();
    // the routines keep the SQL mode they are created with, whatever the
    // server's default: the strict mode they are written for
    m_conn.run("SET SESSION sql_mode = 'STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_AUTO_CREATE_USER,"
               "NO_ENGINE_SUBSTITUTION'");
    // The folders run in this fixed order and the files by name within each. tpp_hak_akses, which
    // a schema script must have created, is emptied just before the procedures folder so that its
    // scripts declare every right afresh.
    for (const char *sub : {"schema", "reference", "procedures"}) {
        if (qstrcmp(sub, "procedures") == 0)
            m_conn.run("DELETE FROM tpp_hak_akses");
        QDir d(QDir(m_dir).filePath(QString::fromLatin1(sub)));
        const QStringList files = d.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
        for (const QString &f : files) {
            log(QStringLiteral("applying %1/%2").arg(QString::fromLatin1(sub), f));
            applyFile(d.filePath(f));
        }
    }
    writeShadowGuard();
    // the declared public procedures, each of which must exist
    const ResultSet missing = m_conn.run(
        "SELECT h.prosedur FROM tpp_hak_akses h LEFT JOIN information_schema.ROUTINES r ON r.ROUTINE_SCHEMA = DATABASE() "
        "AND r.ROUTINE_TYPE = 'PROCEDURE' AND r.ROUTINE_NAME = h.prosedur WHERE r.ROUTINE_NAME IS NULL");
    if (!missing.isEmpty())
        throw setupError(QStringLiteral("rights are declared for procedure %1, which does not exist").arg(missing.value(0, 0)));
    const QByteArray db = ident(m_settings.database);
    // The account routines run as tpp_akun and read these two tables. The grant waits until the
    // schema scripts have created them.
    m_conn.run("GRANT SELECT ON " + db + ".tpp_akun_host TO 'tpp_akun'@'localhost'");
    m_conn.run("GRANT SELECT ON " + db + ".tpp_hak_akses TO 'tpp_akun'@'localhost'");
    ServerAccounts a = accounts();
    // With no host given, the pattern already stored in tpp_akun_host is kept.
    if (!m_host.isEmpty())
        a.setHost(m_host);
    // Roles are granted before sync because sync assigns each user the role of its level as the
    // default role.
    a.grantRoles();
    // Kept so the caller can tell which NIPs got accounts without a password.
    m_made = a.sync();
    if (!m_made.isEmpty())
        log(QStringLiteral("%1 user accounts made without a password: give a super admin a one-time password "
                           "(--one-time-password <NIP>), who sets the others' passwords on the users screen")
                .arg(m_made.size()));
    dropPasswordFunction();
    log(QStringLiteral("level roles granted from tpp_hak_akses; user accounts in line with the users table"));
}

// True when the users table has no row, for example right after a first apply on a new database.
bool DatabaseSetup::isEmpty()
{
    connectTo(m_settings.database);
    return m_conn.run("SELECT 1 FROM users LIMIT 1").isEmpty();
}
