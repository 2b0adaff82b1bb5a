// tpp-dbsetup: creates or upgrades the TPP database, sets up its accounts and
// loads the demo city.
#include "demo/DemoCity.h"
#include "demo/DemoProcessing.h"
#include "setup/Setup.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Creates or upgrades the TPP database from the server files, through an administrative account.\n"
        "Every user of the database is an account of the server (\"<database>.<NIP>\"), whose password the\n"
        "server checks; one role per access level holds the procedures of that level. The set-up makes the\n"
        "first super admin, gives one-time passwords and lifts blocks after too many wrong passwords."));
    p.addHelpOption();
    QCommandLineOption settingsOpt(QStringLiteral("settings"),
                                   QStringLiteral("The client's settings file (tpp.ini): the database."),
                                   QStringLiteral("file"));
    QCommandLineOption adminOpt(QStringLiteral("admin-settings"),
                                QStringLiteral("Settings file of the administrative account ([server] host/port or socket, user, password)."),
                                QStringLiteral("file"));
    QCommandLineOption hostOpt(QStringLiteral("app-host"),
                               QStringLiteral("Host pattern the users' accounts may connect from (default %, or as set before)."),
                               QStringLiteral("pattern"));
    QCommandLineOption dbOpt(QStringLiteral("database"), QStringLiteral("Database name (overrides the settings)."), QStringLiteral("name"));
    QCommandLineOption dirOpt(QStringLiteral("server-dir"), QStringLiteral("Folder with schema/, reference/ and procedures/."), QStringLiteral("dir"));
    QCommandLineOption createOpt(QStringLiteral("create"), QStringLiteral("Create the database if it does not exist."));
    QCommandLineOption recreateOpt(QStringLiteral("recreate"), QStringLiteral("Drop and create the database (all data is lost)."));
    QCommandLineOption demoOpt(QStringLiteral("demo"), QStringLiteral("Load the demo city when the database is new."));
    QCommandLineOption seedOpt(QStringLiteral("seed"), QStringLiteral("Seed of the demo city."), QStringLiteral("n"), QStringLiteral("2025"));
    QCommandLineOption quietOpt(QStringLiteral("quiet"), QStringLiteral("Print only errors, the demo logins and passwords."));
    QCommandLineOption checkOpt(QStringLiteral("check"),
                                QStringLiteral("Only check this server (on a cluster: this node) for what the database needs."));
    QCommandLineOption superOpt(QStringLiteral("super-admin"),
                                QStringLiteral("Make this NIP the first super admin and give it a one-time password."),
                                QStringLiteral("nip"));
    QCommandLineOption nameOpt(QStringLiteral("name"),
                               QStringLiteral("With --super-admin: the employee's name, when the NIP is not in the personnel data yet."),
                               QStringLiteral("name"));
    QCommandLineOption oneTimeOpt(QStringLiteral("one-time-password"),
                                  QStringLiteral("Give this user (repeatable; \"all\": every active user) a one-time password."),
                                  QStringLiteral("nip"));
    QCommandLineOption unblockOpt(QStringLiteral("unblock"),
                                  QStringLiteral("Lift the block of this user after too many wrong passwords (repeatable)."),
                                  QStringLiteral("nip"));
    p.addOptions({settingsOpt, adminOpt, hostOpt, dbOpt, dirOpt, createOpt, recreateOpt, demoOpt, seedOpt, quietOpt, checkOpt,
                  superOpt, nameOpt, oneTimeOpt, unblockOpt});
    p.process(app);

    QTextStream out(stdout), err(stderr);
    auto loadSettings = [&err](const QString &path) {
        QStringList problems;
        ConnectionSettings s = ConnectionSettings::load(path, &problems);
        for (const QString &pr : problems)
            err << "warning: " << path << ": " << pr << "\n";
        return s;
    };
    // Without admin settings nothing is checked or made; exit code 2 marks wrong usage, and 1 is
    // kept for a DbError.
    if (!p.isSet(adminOpt)) {
        err << "error: the set-up works through an administrative account: give its settings with --admin-settings\n";
        return 2;
    }
    const QString settingsPath = p.isSet(settingsOpt) ? p.value(settingsOpt) : ConnectionSettings::defaultPath();
    const ConnectionSettings client = loadSettings(settingsPath);
    ConnectionSettings admin = loadSettings(p.value(adminOpt));
    // The client file supplies only the database name; the connection itself is the admin
    // account's, and --database overrides that name.
    admin.database = p.isSet(dbOpt) ? p.value(dbOpt) : client.database;
    // QCommandLineParser::value returns only the last of repeated values, so a repeated --app-host
    // is refused rather than silently narrowed to one pattern.
    if (p.values(hostOpt).size() > 1) {
        err << "error: --app-host takes one host pattern of the server (for example 10.1.% or %)\n";
        return 2;
    }

    // Without --server-dir the files are read from a "server" folder beside the executable.
    const QString dir = p.isSet(dirOpt) ? p.value(dirOpt)
                                        : QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("server"));
    DatabaseSetup setup(admin, dir);
    if (p.isSet(hostOpt))
        setup.setAccountHost(p.value(hostOpt));
    // With --quiet the setup's log stays the default that discards messages; the demo logins and
    // passwords below are still written to out.
    if (!p.isSet(quietOpt))
        setup.log = [&out](const QString &m) { out << m << "\n"; out.flush(); };
    // Collected inside the try and printed only after it ends without a DbError.
    QList<QPair<QString, QString>> passwords;   // NIP, one-time password
    try {
        // everything the server must offer, before anything is made
        setup.checkServer();
        if (p.isSet(checkOpt)) {
            out << "this server has all the database " << admin.database << " needs\n";
            return 0;
        }
        // Drop comes before create, and --recreate implies create, so a recreated database starts
        // empty before apply() fills it.
        if (p.isSet(recreateOpt))
            setup.dropDatabase();
        if (p.isSet(createOpt) || p.isSet(recreateOpt))
            setup.createDatabase();
        setup.apply();
        // Read after apply(): a database counts as new while it still holds no user, which is also
        // true right after --create or --recreate.
        const bool isNew = setup.isEmpty();
        if (p.isSet(demoOpt) && !isNew) {
            // a demo database of an earlier version: its users' accounts were
            // just made, and get the published demo password again
            ServerAccounts accounts = setup.accounts();
            const ResultSet demo = setup.connection().run("SELECT nip FROM users WHERE created_by = 'demo'");
            int again = 0;
            for (int r = 0; r < demo.recordCount(); ++r)
                if (setup.accountsMade().contains(demo.value(r, 0))) {
                    accounts.setPassword(demo.value(r, 0), DemoOptions().password);
                    ++again;
                }
            if (again > 0)
                out << again << " demo users log in with the demo password " << DemoOptions().password << " again\n";
        }
        if (p.isSet(demoOpt) && isNew) {
            out << "loading the demo city...\n";
            out.flush();
            DemoOptions opt;
            // The seed defaults to 2025; a value that is not a number gives 0 through toULongLong.
            opt.seed = p.value(seedOpt).toULongLong();
            DemoCity city(setup.connection(), opt);
            const QList<DemoLogin> logins = city.load();
            // the first months of the demo year are processed, so that figures are there at once
            out << "processing the demo submissions (January to March 2025, TPP-13 2025)...\n";
            out.flush();
            out << processDemoCity(setup.connection(), logins) << " employee results stored\n";
            out << "\nDemo logins (NIP / password / level / unit):\n";
            for (const DemoLogin &l : logins)
                out << "  " << l.nip << "  " << l.password << "  " << l.level.leftJustified(18) << " " << l.unit << "\n";
            out << "\n";
        }
        // Fetched after the demo load so that the super admin, one-time passwords and unblocking
        // also see the demo users.
        ServerAccounts accounts = setup.accounts();
        if (p.isSet(superOpt)) {
            accounts.ensureSuperAdmin(p.value(superOpt), p.value(nameOpt));
            passwords.append({p.value(superOpt), accounts.oneTimePassword(p.value(superOpt))});
        }
        for (const QString &nip : p.values(oneTimeOpt)) {
            // "all" expands to every active user, so --one-time-password all gives each of them a
            // fresh password; any other value is taken as one NIP.
            const QStringList who = nip == QLatin1String("all") ? accounts.activeUsers() : QStringList{nip};
            for (const QString &n : who)
                passwords.append({n, accounts.oneTimePassword(n)});
        }
        for (const QString &nip : p.values(unblockOpt)) {
            accounts.unblock(nip);
            out << "block of " << nip << " lifted\n";
        }
    } catch (const DbError &e) {
        err << "error: " << e.message() << "\n";
        return 1;
    }
    // Printed once, after all account steps, so the list matches what the server now holds.
    if (!passwords.isEmpty()) {
        out << "\nOne-time passwords (each opens one login, at which the user sets a new password at once):\n";
        for (const auto &pw : passwords)
            out << "  " << pw.first << "  " << pw.second << "\n";
        out << "\n";
    }
    out << "database " << admin.database << " is up to date\n";
    return 0;
}
