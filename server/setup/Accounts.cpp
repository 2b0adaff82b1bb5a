#include "setup/Accounts.h"

#include "db/Accounts.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

DbError usage(const QString &text) { return DbError(DbError::Kind::Usage, text); }

bool isNip(const QString &text)
{
    static const QRegularExpression nip(QStringLiteral("^[0-9]{18}$"));
    return nip.match(text).hasMatch();
}

QByteArray ident(const QString &name)
{
    QString n = name;
    n.replace(QLatin1Char('`'), QStringLiteral("``"));
    return "`" + n.toUtf8() + "`";
}

} // namespace

ServerAccounts::ServerAccounts(Connection &admin, QString database) : m_c(admin), m_db(std::move(database)) {}

QString ServerAccounts::host()
{
    if (m_host.isEmpty()) {
        m_host = m_c.run("SELECT host FROM " + ident(m_db) + ".tpp_akun_host WHERE id = 1").value(0, 0);
        if (m_host.isEmpty())
            m_host = QStringLiteral("%");
    }
    return m_host;
}

QByteArray ServerAccounts::account(const QString &name, const QString &hostPattern) const
{
    return m_c.quote(name) + "@" + m_c.quote(hostPattern);
}

QByteArray ServerAccounts::prefixCondition() const
{
    const QString prefix = m_db + QLatin1Char('.');
    return "CAST(LEFT(User, " + QByteArray::number(prefix.size()) + ") AS BINARY) = CAST(" + m_c.quote(prefix)
           + " AS BINARY)";
}

QHash<QString, ServerAccounts::Account> ServerAccounts::userAccounts()
{
    QHash<QString, Account> out;
    const ResultSet rs = m_c.run("SELECT User, Host, IFNULL(JSON_VALUE(Priv, '$.account_locked'), '0'),"
                                 " IFNULL(JSON_VALUE(Priv, '$.default_role'), '') FROM mysql.global_priv WHERE Host <> '' AND "
                                 + prefixCondition());
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QString nip = rs.value(r, 0).mid(m_db.size() + 1);
        if (!isNip(nip))
            continue;
        out.insert(nip, {rs.value(r, 1), rs.value(r, 2) == QLatin1String("1"), rs.value(r, 3)});
    }
    return out;
}

QSet<QString> ServerAccounts::rolesOf(const QString &name, const QString &hostPattern)
{
    QSet<QString> roles;
    const ResultSet rs = m_c.run("SELECT Role FROM mysql.roles_mapping WHERE User = " + m_c.quote(name)
                                 + " AND Host = " + m_c.quote(hostPattern));
    for (int r = 0; r < rs.recordCount(); ++r)
        roles.insert(rs.value(r, 0));
    return roles;
}

void ServerAccounts::setHost(const QString &pattern)
{
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9.%_:/-]{1,255}$"));
    if (!valid.match(pattern).hasMatch())
        throw usage(QStringLiteral("--app-host: not a host pattern of the server: %1").arg(pattern));
    const QString old = host();
    if (old == pattern)
        return;
    // accounts made for the old pattern move, with their passwords and grants
    const ResultSet rs = m_c.run("SELECT User FROM mysql.global_priv WHERE Host = " + m_c.quote(old) + " AND "
                                 + prefixCondition());
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QString name = rs.value(r, 0);
        if (m_c.run("SELECT 1 FROM mysql.global_priv WHERE User = " + m_c.quote(name) + " AND Host = " + m_c.quote(pattern))
                .isEmpty())
            m_c.run("RENAME USER " + account(name, old) + " TO " + account(name, pattern));
        else
            m_c.run("DROP USER " + account(name, old));
    }
    m_c.run("UPDATE " + ident(m_db) + ".tpp_akun_host SET host = " + m_c.quote(pattern) + " WHERE id = 1");
    m_host = pattern;
    log(QStringLiteral("accounts of %1 now connect from %2").arg(m_db, pattern));
}

void ServerAccounts::grantRoles()
{
    const QByteArray db = ident(m_db);
    const ResultSet levels = m_c.run("SELECT level_access FROM " + db + ".user_level ORDER BY urutan");
    const ResultSet declared = m_c.run("SELECT prosedur, levels FROM " + db + ".tpp_hak_akses");
    auto grantsOf = [&](const QString &name, const QString &hostPattern) {
        QSet<QString> held;
        const ResultSet rs = m_c.run("SELECT Routine_name FROM mysql.procs_priv WHERE Db = " + m_c.quote(m_db)
                                     + " AND User = " + m_c.quote(name) + " AND Host = " + m_c.quote(hostPattern)
                                     + " AND Routine_type = 'PROCEDURE'");
        for (int r = 0; r < rs.recordCount(); ++r)
            held.insert(rs.value(r, 0).toLower());
        return held;
    };
    // EXECUTE on exactly `wanted` for a role or an account
    auto grantExactly = [&](const QByteArray &grantee, const QString &name, const QString &hostPattern,
                            const QSet<QString> &wanted) {
        const QSet<QString> held = grantsOf(name, hostPattern);
        for (const QString &p : held)
            if (!wanted.contains(p))
                m_c.run("REVOKE EXECUTE ON PROCEDURE " + db + "." + ident(p) + " FROM " + grantee);
        for (const QString &p : wanted)
            if (!held.contains(p))
                m_c.run("GRANT EXECUTE ON PROCEDURE " + db + "." + ident(p) + " TO " + grantee);
    };
    QSet<QString> everyAccount;   // '-'
    for (int r = 0; r < declared.recordCount(); ++r)
        if (declared.value(r, 1) == QLatin1String("-"))
            everyAccount.insert(declared.value(r, 0).toLower());

    QSet<QString> roleNames;
    for (int l = 0; l < levels.recordCount(); ++l) {
        const QString level = levels.value(l, 0);
        const QString role = accounts::levelRole(m_db, level);
        roleNames.insert(role);
        m_c.run("CREATE ROLE IF NOT EXISTS " + m_c.quote(role));
        // the account definer gives the role to the users it makes
        m_c.run("GRANT " + m_c.quote(role) + " TO 'tpp_akun'@'localhost' WITH ADMIN OPTION");
        QSet<QString> wanted;
        for (int r = 0; r < declared.recordCount(); ++r) {
            const QString levelsOf = declared.value(r, 1);
            if (levelsOf == QLatin1String("*") || levelsOf == QLatin1String("-")
                || levelsOf.split(QLatin1Char(',')).contains(level))
                wanted.insert(declared.value(r, 0).toLower());
        }
        grantExactly(m_c.quote(role), role, QString(), wanted);
    }
    // roles of levels that are gone
    const ResultSet roles = m_c.run("SELECT User FROM mysql.global_priv WHERE Host = '' AND " + prefixCondition());
    for (int r = 0; r < roles.recordCount(); ++r)
        if (!roleNames.contains(roles.value(r, 0)))
            m_c.run("DROP ROLE " + m_c.quote(roles.value(r, 0)));

    // the version account: no password, no more than a few connections at
    // once, and only what every account may call
    const QString version = accounts::versionAccount(m_db);
    const QByteArray versionAccount = account(version, host());
    m_c.run("CREATE USER IF NOT EXISTS " + versionAccount + " WITH MAX_USER_CONNECTIONS 20");
    grantExactly(versionAccount, version, host(), everyAccount);
    // the account definer may pass those on to every user account
    for (const QString &p : everyAccount)
        m_c.run("GRANT EXECUTE ON PROCEDURE " + db + "." + ident(p) + " TO 'tpp_akun'@'localhost' WITH GRANT OPTION");

    // accounts that are none of the database's (the shared application
    // account of earlier versions, or a grant made by hand) keep no right on
    // its procedures
    const ResultSet others = m_c.run(
        "SELECT DISTINCT User, Host FROM mysql.procs_priv WHERE Db = " + m_c.quote(m_db)
        + " AND User NOT IN ('tpp_akun', 'tpp_definer') AND NOT " + prefixCondition());
    for (int r = 0; r < others.recordCount(); ++r) {
        const QByteArray who = account(others.value(r, 0), others.value(r, 1));
        for (const QString &p : grantsOf(others.value(r, 0), others.value(r, 1)))
            m_c.run("REVOKE ALL PRIVILEGES ON PROCEDURE " + db + "." + ident(p) + " FROM " + who);
        log(QStringLiteral("%1@%2 holds no right on %3 any more (drop the account when no other database uses it)")
                .arg(others.value(r, 0), others.value(r, 1), m_db));
    }
}

QStringList ServerAccounts::sync()
{
    const ResultSet users = m_c.run("SELECT nip, level_access, status_aktif FROM " + ident(m_db) + ".users ORDER BY nip");
    QHash<QString, Account> existing = userAccounts();
    QStringList made;
    QSet<QString> claimed;
    for (int r = 0; r < users.recordCount(); ++r) {
        const QString nip = users.value(r, 0);
        const QString level = users.value(r, 1);
        const bool active = users.value(r, 2) == QLatin1String("1");
        if (!isNip(nip))
            continue;
        claimed.insert(nip);
        const QString name = accounts::userAccount(m_db, nip);
        const QString role = accounts::levelRole(m_db, level);
        const auto it = existing.constFind(nip);
        if (it == existing.constEnd()) {
            m_c.run("CALL " + ident(m_db) + ".tpp_akun_buat(" + m_c.quote(nip) + ", " + m_c.quote(level) + ", "
                    + (active ? "1" : "0") + ")");
            m_c.run("SET DEFAULT ROLE " + m_c.quote(role) + " FOR " + account(name, host()));
            made << nip;
            continue;
        }
        // a level changed in the table: the role follows
        const QSet<QString> roles = rolesOf(name, it->host);
        for (const QString &held : roles)
            if (held != role && held.startsWith(m_db + QLatin1Char('.')))
                m_c.run("REVOKE " + m_c.quote(held) + " FROM " + account(name, it->host));
        if (!roles.contains(role))
            m_c.run("GRANT " + m_c.quote(role) + " TO " + account(name, it->host));
        if (it->defaultRole != role)
            m_c.run("SET DEFAULT ROLE " + m_c.quote(role) + " FOR " + account(name, it->host));
        if (it->locked == active)
            m_c.run("CALL " + ident(m_db) + ".tpp_akun_aktif(" + m_c.quote(nip) + ", " + (active ? "1" : "0") + ")");
    }
    for (auto it = existing.constBegin(); it != existing.constEnd(); ++it)
        if (!claimed.contains(it.key())) {
            m_c.run("DROP USER IF EXISTS " + account(accounts::userAccount(m_db, it.key()), it->host));
            log(QStringLiteral("account of %1 dropped: no user of %2 has this NIP").arg(it.key(), m_db));
        }
    return made;
}

void ServerAccounts::requireUser(const QString &nip)
{
    if (!isNip(nip))
        throw usage(QStringLiteral("not a NIP (18 digits): %1").arg(nip));
    if (m_c.run("SELECT 1 FROM " + ident(m_db) + ".users WHERE nip = " + m_c.quote(nip)).isEmpty())
        throw usage(QStringLiteral("%1 is no user of %2").arg(nip, m_db));
}

void ServerAccounts::ensure(const QString &nip)
{
    requireUser(nip);
    const ResultSet u = m_c.run("SELECT level_access, status_aktif FROM " + ident(m_db) + ".users WHERE nip = " + m_c.quote(nip));
    const QString level = u.value(0, 0);
    const QString name = accounts::userAccount(m_db, nip);
    const QString role = accounts::levelRole(m_db, level);
    m_c.run("CALL " + ident(m_db) + ".tpp_akun_buat(" + m_c.quote(nip) + ", " + m_c.quote(level) + ", "
            + (u.value(0, 1) == QLatin1String("1") ? "1" : "0") + ")");
    m_c.run("SET DEFAULT ROLE " + m_c.quote(role) + " FOR " + account(name, host()));
}

void ServerAccounts::setPassword(const QString &nip, const QString &password, bool oneTime)
{
    requireUser(nip);
    m_c.run("CALL " + ident(m_db) + ".tpp_akun_sandi(" + m_c.quote(nip) + ", " + m_c.quote(accounts::passwordKey(password))
            + ", " + (oneTime ? "1" : "0") + ")");
}

QString ServerAccounts::oneTimePassword(const QString &nip)
{
    // letters and digits that cannot be mistaken for each other when read out
    static const QString alphabet = QStringLiteral("abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    QString pw;
    for (int i = 0; i < 14; ++i)
        pw += alphabet[static_cast<int>(QRandomGenerator::system()->bounded(static_cast<quint32>(alphabet.size())))];
    setPassword(nip, pw, true);
    return pw;
}

void ServerAccounts::unblock(const QString &nip)
{
    requireUser(nip);
    if (m_c.run("SELECT status_aktif FROM " + ident(m_db) + ".users WHERE nip = " + m_c.quote(nip)).value(0, 0)
        != QLatin1String("1"))
        throw usage(QStringLiteral("%1 is an inactive user of %2: make the user active on the users screen first")
                        .arg(nip, m_db));
    m_c.run("CALL " + ident(m_db) + ".tpp_akun_aktif(" + m_c.quote(nip) + ", 1)");
}

void ServerAccounts::ensureSuperAdmin(const QString &nip, const QString &name)
{
    if (!isNip(nip))
        throw usage(QStringLiteral("--super-admin: not a NIP (18 digits): %1").arg(nip));
    const QByteArray db = ident(m_db);
    if (m_c.run("SELECT 1 FROM " + db + ".asn WHERE nip = " + m_c.quote(nip)).isEmpty()) {
        if (name.trimmed().isEmpty())
            throw usage(QStringLiteral("%1 is not in the personnel data of %2 (table asn): load the personnel data first, "
                                       "or give the name with --name to add the employee")
                            .arg(nip, m_db));
        m_c.run("INSERT INTO " + db + ".asn (nip, nama) VALUES (" + m_c.quote(nip) + ", " + m_c.quote(name.trimmed()) + ")");
    }
    const ResultSet u = m_c.run("SELECT level_access FROM " + db + ".users WHERE nip = " + m_c.quote(nip));
    if (u.isEmpty())
        m_c.run("INSERT INTO " + db + ".users (nip, level_access, induk_id, status_aktif, created_by) SELECT nip, "
                "'super_admin', induk_id, 1, 'setup' FROM " + db + ".asn WHERE nip = " + m_c.quote(nip));
    else if (u.value(0, 0) != QLatin1String("super_admin"))
        throw usage(QStringLiteral("%1 is already a user of %2 with the level %3; a super admin is made of a new user only")
                        .arg(nip, m_db, u.value(0, 0)));
    ensure(nip);
}

void ServerAccounts::dropAll()
{
    const ResultSet rs = m_c.run("SELECT User, Host FROM mysql.global_priv WHERE " + prefixCondition());
    for (int r = 0; r < rs.recordCount(); ++r) {
        if (rs.value(r, 1).isEmpty())
            m_c.run("DROP ROLE IF EXISTS " + m_c.quote(rs.value(r, 0)));
        else
            m_c.run("DROP USER IF EXISTS " + account(rs.value(r, 0), rs.value(r, 1)));
    }
}

QStringList ServerAccounts::activeUsers()
{
    const ResultSet rs = m_c.run("SELECT nip FROM " + ident(m_db) + ".users WHERE status_aktif = 1 ORDER BY nip");
    QStringList out;
    for (int r = 0; r < rs.recordCount(); ++r)
        out << rs.value(r, 0);
    return out;
}
