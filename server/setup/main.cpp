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
        "The application account of the client's settings file is created (or its password brought in line\n"
        "with the file) and may only execute the public procedures."));
    p.addHelpOption();
    QCommandLineOption settingsOpt(QStringLiteral("settings"),
                                   QStringLiteral("The client's settings file (tpp.ini): database, application user and password."),
                                   QStringLiteral("file"));
    QCommandLineOption adminOpt(QStringLiteral("admin-settings"),
                                QStringLiteral("Settings file of the administrative account ([server] host/port or socket, user, password)."),
                                QStringLiteral("file"));
    QCommandLineOption hostOpt(QStringLiteral("app-host"),
                               QStringLiteral("Host the application account may connect from (repeatable; default %)."),
                               QStringLiteral("host"));
    QCommandLineOption dbOpt(QStringLiteral("database"), QStringLiteral("Database name (overrides the settings)."), QStringLiteral("name"));
    QCommandLineOption dirOpt(QStringLiteral("server-dir"), QStringLiteral("Folder with schema/, reference/ and procedures/."), QStringLiteral("dir"));
    QCommandLineOption createOpt(QStringLiteral("create"), QStringLiteral("Create the database if it does not exist."));
    QCommandLineOption recreateOpt(QStringLiteral("recreate"), QStringLiteral("Drop and create the database (all data is lost)."));
    QCommandLineOption demoOpt(QStringLiteral("demo"), QStringLiteral("Load the demo city when the database is new."));
    QCommandLineOption seedOpt(QStringLiteral("seed"), QStringLiteral("Seed of the demo city."), QStringLiteral("n"), QStringLiteral("2025"));
    QCommandLineOption quietOpt(QStringLiteral("quiet"), QStringLiteral("Print only errors and the demo logins."));
    p.addOptions({settingsOpt, adminOpt, hostOpt, dbOpt, dirOpt, createOpt, recreateOpt, demoOpt, seedOpt, quietOpt});
    p.process(app);

    QTextStream out(stdout), err(stderr);
    auto loadSettings = [&err](const QString &path) {
        QStringList problems;
        ConnectionSettings s = ConnectionSettings::load(path, &problems);
        for (const QString &pr : problems)
            err << "warning: " << path << ": " << pr << "\n";
        return s;
    };
    if (!p.isSet(adminOpt)) {
        err << "error: the set-up works through an administrative account: give its settings with --admin-settings\n";
        return 2;
    }
    const QString settingsPath = p.isSet(settingsOpt) ? p.value(settingsOpt) : ConnectionSettings::defaultPath();
    const ConnectionSettings client = loadSettings(settingsPath);
    ConnectionSettings admin = loadSettings(p.value(adminOpt));
    admin.database = p.isSet(dbOpt) ? p.value(dbOpt) : client.database;

    ApplicationAccount account{client.user, client.password, p.values(hostOpt)};
    if (account.hosts.isEmpty())
        account.hosts << QStringLiteral("%");
    if (account.password.isEmpty()) {
        err << "error: " << settingsPath << ": the application account needs a password ([server] password)\n";
        return 2;
    }

    const QString dir = p.isSet(dirOpt) ? p.value(dirOpt)
                                        : QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("server"));
    DatabaseSetup setup(admin, dir);
    setup.setApplicationAccount(account);
    if (!p.isSet(quietOpt))
        setup.log = [&out](const QString &m) { out << m << "\n"; out.flush(); };
    try {
        if (p.isSet(recreateOpt))
            setup.dropDatabase();
        if (p.isSet(createOpt) || p.isSet(recreateOpt))
            setup.createDatabase();
        setup.apply();
        if (p.isSet(demoOpt) && setup.isEmpty()) {
            out << "loading the demo city...\n";
            out.flush();
            DemoOptions opt;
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
    } catch (const DbError &e) {
        err << "error: " << e.message() << "\n";
        return 1;
    }
    out << "database " << admin.database << " is up to date\n";
    return 0;
}
