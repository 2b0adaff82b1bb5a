// tpp-dbsetup: creates or upgrades the TPP database and loads the demo city.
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
    p.setApplicationDescription(QStringLiteral("Creates or upgrades the TPP database from the server files."));
    p.addHelpOption();
    QCommandLineOption settingsOpt(QStringLiteral("settings"), QStringLiteral("Settings file (tpp.ini)."), QStringLiteral("file"));
    QCommandLineOption dbOpt(QStringLiteral("database"), QStringLiteral("Database name (overrides the settings)."), QStringLiteral("name"));
    QCommandLineOption dirOpt(QStringLiteral("server-dir"), QStringLiteral("Folder with schema/, reference/ and procedures/."), QStringLiteral("dir"));
    QCommandLineOption createOpt(QStringLiteral("create"), QStringLiteral("Create the database if it does not exist."));
    QCommandLineOption recreateOpt(QStringLiteral("recreate"), QStringLiteral("Drop and create the database (all data is lost)."));
    QCommandLineOption demoOpt(QStringLiteral("demo"), QStringLiteral("Load the demo city when the database is new."));
    QCommandLineOption seedOpt(QStringLiteral("seed"), QStringLiteral("Seed of the demo city."), QStringLiteral("n"), QStringLiteral("2025"));
    QCommandLineOption quietOpt(QStringLiteral("quiet"), QStringLiteral("Print only errors and the demo logins."));
    p.addOptions({settingsOpt, dbOpt, dirOpt, createOpt, recreateOpt, demoOpt, seedOpt, quietOpt});
    p.process(app);

    QTextStream out(stdout), err(stderr);
    QStringList problems;
    const QString settingsPath = p.isSet(settingsOpt) ? p.value(settingsOpt) : ConnectionSettings::defaultPath();
    ConnectionSettings s = ConnectionSettings::load(settingsPath, &problems);
    for (const QString &pr : problems)
        err << "warning: " << pr << "\n";
    if (p.isSet(dbOpt))
        s.database = p.value(dbOpt);
    const QString dir = p.isSet(dirOpt) ? p.value(dirOpt)
                                        : QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("server"));
    DatabaseSetup setup(s, dir);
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
    out << "database " << s.database << " is up to date\n";
    return 0;
}
