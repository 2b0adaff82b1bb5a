/*
 * Reads the connection settings from an INI file's server group, checking each value before it
 * replaces the default, and chooses where that file is looked for.
 */
#include "app/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

ConnectionSettings ConnectionSettings::load(const QString &path, QStringList *problems)
{
    ConnectionSettings s;
    auto problem = [problems](const QString &text) {
        if (problems)
            problems->append(text);
    };
    // A missing or unnamed file gives all defaults and a single problem line.
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        problem(QStringLiteral("File pengaturan tidak ditemukan: %1").arg(path));
        return s;
    }
    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) {
        problem(QStringLiteral("File pengaturan tidak dapat dibaca: %1").arg(path));
        return s;
    }
    ini.beginGroup(QStringLiteral("server"));
    const QString host = ini.value(QStringLiteral("host")).toString().trimmed();
    if (!host.isEmpty()) {
        if (host.contains(QLatin1Char(' ')) || host.size() > 255)
            problem(QStringLiteral("Nama server tidak valid: %1").arg(host));
        else
            s.host = host;
    }
    if (ini.contains(QStringLiteral("port"))) {
        bool ok = false;
        // The port is read as text and parsed, so "0", "70000" or "abc" keep 30306 and are
        // reported.
        const int port = ini.value(QStringLiteral("port")).toString().trimmed().toInt(&ok);
        if (ok && port > 0 && port < 65536)
            s.port = port;
        else
            problem(QStringLiteral("Port server tidak valid: %1").arg(ini.value(QStringLiteral("port")).toString()));
    }
    const QString db = ini.value(QStringLiteral("database")).toString().trimmed();
    if (!db.isEmpty()) {
        // Only ASCII letters, digits, underscore and dollar are accepted, up to 64 characters;
        // "tpp-2" is refused because of the hyphen.
        static const QString allowed = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_$");
        bool valid = db.size() <= 64;
        for (QChar c : db)
            valid = valid && allowed.contains(c);
        if (valid)
            s.database = db;
        else
            problem(QStringLiteral("Nama database tidak valid: %1").arg(db));
    }
    const QString user = ini.value(QStringLiteral("user")).toString().trimmed();
    if (!user.isEmpty())
        s.user = user;
    // The password is taken as written, untrimmed, and is empty when absent.
    s.password = ini.value(QStringLiteral("password")).toString();
    return s;
}

QString ConnectionSettings::defaultPath()
{
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tpp.ini"));
    if (QFileInfo::exists(beside))
        return beside;
    // When the system has no configuration location the home folder is used; the returned path
    // need not exist, and load() then reports it as not found.
    const QString conf = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return QDir(conf.isEmpty() ? QDir::homePath() : conf).filePath(QStringLiteral("tpp.ini"));
}
