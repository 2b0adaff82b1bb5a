#include "setup/Setup.h"
#include "setup/SqlScript.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace {

QByteArray ident(const QString &name)
{
    QString n = name;
    n.replace(QLatin1Char('`'), QStringLiteral("``"));
    return "`" + n.toUtf8() + "`";
}

DbError setupError(const QString &text) { return DbError(DbError::Kind::Usage, text); }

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

} // namespace

DatabaseSetup::DatabaseSetup(const ConnectionSettings &admin, QString serverDir)
    : m_settings(admin), m_dir(std::move(serverDir))
{
}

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

void DatabaseSetup::dropDatabase()
{
    connectTo(QString());
    m_conn.run("DROP DATABASE IF EXISTS " + ident(m_settings.database));
}

QString DatabaseSetup::withDefiner(const QString &statement)
{
    // after any leading blanks and comment lines
    static const QRegularExpression create(
        QStringLiteral("^((?:\\s|--[^\\n]*\\n|/\\*.*?\\*/)*CREATE\\s+OR\\s+REPLACE\\s+)(PROCEDURE|FUNCTION|TRIGGER|VIEW)\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QString s = statement;
    const QRegularExpressionMatch m = create.match(s);
    if (m.hasMatch())
        s.insert(m.capturedEnd(1), QStringLiteral("DEFINER = %1 ").arg(definer()));
    return s;
}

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

void DatabaseSetup::checkServer()
{
    bool super = false, setUser = false;
    const ResultSet grants = m_conn.run("SHOW GRANTS");
    for (int r = 0; r < grants.recordCount(); ++r) {
        const QString g = grants.value(r, 0);
        if (!g.contains(QLatin1String("ON *.*")))
            continue;
        super = super || g.contains(QLatin1String("ALL PRIVILEGES")) || g.contains(QLatin1String("SUPER"));
        setUser = setUser || g.contains(QLatin1String("SET USER"));
    }
    if (!super && !setUser)
        throw setupError(kDefinerAdvice);
    const ResultSet v = m_conn.run("SELECT @@log_bin AS log_bin, @@log_bin_trust_function_creators AS trust");
    if (v.field(QStringLiteral("log_bin")) == QLatin1String("1") && v.field(QStringLiteral("trust")) != QLatin1String("1")
        && !super)
        throw setupError(kBinlogAdvice);
}

void DatabaseSetup::ensureDefiner()
{
    m_conn.run("CREATE USER IF NOT EXISTS 'tpp_definer'@'localhost' ACCOUNT LOCK");
    m_conn.run("ALTER USER 'tpp_definer'@'localhost' ACCOUNT LOCK");
    m_conn.run("GRANT SELECT, INSERT, UPDATE, DELETE, EXECUTE, CREATE TEMPORARY TABLES, TRIGGER, SHOW VIEW ON "
               + ident(m_settings.database) + ".* TO 'tpp_definer'@'localhost'");
}

void DatabaseSetup::ensurePasswordFunction()
{
    const QString lib = QStringLiteral("tpp_kdf.so");
    const ResultSet have = m_conn.run("SELECT name FROM mysql.func WHERE name = 'tpp_pbkdf2_sha256'");
    auto missing = [&](const QString &why) {
        const QString dir = m_conn.run("SELECT @@plugin_dir").value(0, 0);
        return setupError(QStringLiteral("The server's password function cannot be loaded (%1). Copy %2 from the "
                                         "build folder (plugin/%2) into the server's plugin folder %3 (on every node "
                                         "of a cluster) and run the set-up again.")
                              .arg(why, lib, dir));
    };
    try {
        if (have.isEmpty()) {
            m_conn.run("CREATE FUNCTION IF NOT EXISTS tpp_pbkdf2_sha256 RETURNS STRING SONAME "
                       + m_conn.quote(lib));
            log(QStringLiteral("password function tpp_pbkdf2_sha256 registered"));
        }
        // PBKDF2-HMAC-SHA256("password", "salt", 1), the first test vector of RFC 7914
        const QString probe = m_conn.run("SELECT tpp_pbkdf2_sha256('password', 'salt', 1)").value(0, 0);
        if (probe != QLatin1String("120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"))
            throw missing(QStringLiteral("it answers a wrong digest"));
    } catch (const DbError &e) {
        if (e.kind() == DbError::Kind::Usage)
            throw;
        throw missing(e.message());
    }
}

void DatabaseSetup::grantApplication()
{
    if (m_app.user.isEmpty())
        return;
    const QByteArray db = ident(m_settings.database);
    // the declared public procedures, each of which must exist
    const ResultSet declared = m_conn.run(
        "SELECT h.prosedur, r.ROUTINE_NAME FROM tpp_hak_akses h "
        "LEFT JOIN information_schema.ROUTINES r ON r.ROUTINE_SCHEMA = DATABASE() AND r.ROUTINE_TYPE = 'PROCEDURE' "
        "AND r.ROUTINE_NAME = h.prosedur ORDER BY h.prosedur");
    QSet<QString> publicProcs;
    for (int r = 0; r < declared.recordCount(); ++r) {
        if (declared.value(r, 1).isNull())
            throw setupError(QStringLiteral("rights are declared for procedure %1, which does not exist")
                                 .arg(declared.value(r, 0)));
        publicProcs.insert(declared.value(r, 1).toLower());
    }
    for (const QString &host : m_app.hosts) {
        const QByteArray account = m_conn.quote(m_app.user) + "@" + m_conn.quote(host);
        m_conn.run("CREATE USER IF NOT EXISTS " + account + " IDENTIFIED BY " + m_conn.quote(m_app.password));
        m_conn.run("ALTER USER " + account + " IDENTIFIED BY " + m_conn.quote(m_app.password));
        try {
            m_conn.run("REVOKE ALL PRIVILEGES ON " + db + ".* FROM " + account);
        } catch (const DbError &e) {
            if (e.code() != 1141)   // no such grant: nothing to take away
                throw;
        }
        const ResultSet held = m_conn.run("SELECT Routine_name FROM mysql.procs_priv WHERE Db = "
                                          + m_conn.quote(m_settings.database) + " AND User = " + m_conn.quote(m_app.user)
                                          + " AND Host = " + m_conn.quote(host));
        QSet<QString> granted;
        for (int r = 0; r < held.recordCount(); ++r) {
            const QString name = held.value(r, 0);
            if (publicProcs.contains(name.toLower()))
                granted.insert(name.toLower());
            else
                m_conn.run("REVOKE ALL PRIVILEGES ON PROCEDURE " + db + "." + ident(name) + " FROM " + account);
        }
        for (const QString &p : publicProcs)
            if (!granted.contains(p))
                m_conn.run("GRANT EXECUTE ON PROCEDURE " + db + "." + ident(p) + " TO " + account);
    }
    log(QStringLiteral("application account %1: EXECUTE on %2 public procedures")
            .arg(m_app.user).arg(publicProcs.size()));
}

// The procedure every public procedure runs first (through
// tpp_sesi_jaga): it drops any temporary table of the connection that bears
// the name of a table or view of the database or of a working table the
// routines create, since such a table would stand in for the real one on
// that connection. The names come from the database as it now stands, so a
// new table or working table is covered by the next set-up run.
void DatabaseSetup::writeShadowGuard()
{
    QStringList names;
    const ResultSet tables = m_conn.run(
        "SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() ORDER BY TABLE_NAME");
    for (int r = 0; r < tables.recordCount(); ++r)
        names << tables.value(r, 0);
    // the connection's login marker is kept across calls on purpose; it is
    // no working table
    static const QStringList keptAcrossCalls = {QStringLiteral("tpp_sesi_tanda")};
    static const QRegularExpression created(
        QStringLiteral("CREATE\\s+TEMPORARY\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?`?([A-Za-z0-9_$]+)`?"),
        QRegularExpression::CaseInsensitiveOption);
    const ResultSet routines = m_conn.run(
        "SELECT ROUTINE_DEFINITION FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE()");
    for (int r = 0; r < routines.recordCount(); ++r) {
        QRegularExpressionMatchIterator it = created.globalMatch(routines.value(r, 0));
        while (it.hasNext()) {
            const QString name = it.next().captured(1);
            if (!keptAcrossCalls.contains(name, Qt::CaseInsensitive))
                names << name;
        }
    }
    names.removeDuplicates();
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

void DatabaseSetup::apply()
{
    connectTo(m_settings.database);
    m_conn.run("SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci");
    // the routines keep the SQL mode they are created with, whatever the
    // server's default: the strict mode they are written for
    m_conn.run("SET SESSION sql_mode = 'STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_AUTO_CREATE_USER,"
               "NO_ENGINE_SUBSTITUTION'");
    checkServer();
    ensureDefiner();
    ensurePasswordFunction();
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
    grantApplication();
}

bool DatabaseSetup::isEmpty()
{
    connectTo(m_settings.database);
    return m_conn.run("SELECT 1 FROM users LIMIT 1").isEmpty();
}
