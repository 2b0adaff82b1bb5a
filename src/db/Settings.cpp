#include "db/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <optional>

namespace {

// "1", "true", "yes", "on" and their opposites; anything else is no flag.
std::optional<bool> flag(const QString &text)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("1") || t == QLatin1String("true") || t == QLatin1String("yes") || t == QLatin1String("on"))
        return true;
    if (t == QLatin1String("0") || t == QLatin1String("false") || t == QLatin1String("no") || t == QLatin1String("off"))
        return false;
    return std::nullopt;
}

const QStringList kKeys = {QStringLiteral("host"),   QStringLiteral("port"),   QStringLiteral("database"),
                           QStringLiteral("user"),   QStringLiteral("password"), QStringLiteral("socket"),
                           QStringLiteral("ssl"),    QStringLiteral("ssl_ca"), QStringLiteral("ssl_verify")};

// One line of the file as written: its section, and key and value, or the
// text of a line that is no "key=value".
struct IniLine {
    int number = 0;
    QString section;
    QString key;
    QString value;   // as written, trimmed
    QString other;   // a line that is no setting
};

QList<IniLine> iniLines(const QByteArray &content)
{
    QList<IniLine> out;
    QString section;
    const QStringList lines = QString::fromUtf8(content).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString t = lines[i].trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')))
            continue;
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            section = t.mid(1, t.size() - 2).trimmed();
            out.append({i + 1, section, {}, {}, {}});
            continue;
        }
        const qsizetype eq = t.indexOf(QLatin1Char('='));
        if (eq <= 0)
            out.append({i + 1, section, {}, {}, t});
        else
            out.append({i + 1, section, t.left(eq).trimmed(), t.mid(eq + 1).trimmed(), {}});
    }
    return out;
}

// What the ini reader passes over without a word: a file that is no text,
// lines that are no "key=value", keys nobody reads, no [server] section.
QStringList unreadable(const QString &path, const QByteArray &content)
{
    if (content.contains('\0'))
        return {QStringLiteral("File pengaturan bukan file teks (berisi data biner): %1").arg(path)};
    QStringList out;
    bool server = false;
    for (const IniLine &l : iniLines(content)) {
        server = server || l.section == QLatin1String("server");
        if (!l.other.isEmpty())
            out << QStringLiteral("Baris %1 bukan pengaturan (kunci=nilai): %2").arg(l.number).arg(l.other.left(60));
        else if (l.section == QLatin1String("server") && !l.key.isEmpty() && !kKeys.contains(l.key))
            out << QStringLiteral("[server] %1: kunci tidak dikenal (baris %2)").arg(l.key).arg(l.number);
    }
    if (!server)
        out << QStringLiteral("Bagian [server] tidak ada di file pengaturan: %1").arg(path);
    return out;
}

// A file path of the [server] section as the user wrote it: the ini
// reader takes a backslash for an escape, which would turn a Windows path
// (C:\Program Files\TPP\ca.pem) into another. Quotes around it go; a
// doubled backslash, written as an escape, stands for one.
QString pathValue(const QByteArray &content, const QString &key)
{
    QString value;
    for (const IniLine &l : iniLines(content))
        if (l.section == QLatin1String("server") && l.key == key)
            value = l.value;
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        value = value.mid(1, value.size() - 2).trimmed();
    return value.replace(QLatin1String("\\\\"), QLatin1String("\\"));
}

} // namespace

QStringList ConnectionSettings::clientProblems(const QString &path)
{
    QStringList out;
    if (path.isEmpty() || !QFileInfo::exists(path))
        return out;
    QSettings ini(path, QSettings::IniFormat);
    if (ini.contains(QStringLiteral("server/password")))
        out << QStringLiteral("[server] password: file pengaturan aplikasi tidak menyimpan kata sandi; hapus baris ini "
                              "(setiap pengguna login dengan NIP dan kata sandinya sendiri)");
    if (ini.contains(QStringLiteral("server/user")))
        out << QStringLiteral("[server] user: tidak dipakai lagi; hapus baris ini (akun server dibentuk dari database dan NIP)");
    return out;
}

ConnectionSettings ConnectionSettings::load(const QString &path, QStringList *problems)
{
    ConnectionSettings s;
    s.source = path;
    // every problem names the key as it is written in the file
    auto problem = [problems](const QString &key, const QString &text) {
        if (problems)
            problems->append(key.isEmpty() ? text : QStringLiteral("[server] %1: %2").arg(key, text));
    };
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        problem(QString(), QStringLiteral("File pengaturan tidak ditemukan: %1").arg(path));
        return s;
    }
    QByteArray content;
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            problem(QString(), QStringLiteral("File pengaturan tidak dapat dibaca: %1 (%2)").arg(path, f.errorString()));
            return s;
        }
        content = f.read(1024 * 1024);
        const QStringList garbage = unreadable(path, content);
        for (const QString &g : garbage)
            problem(QString(), g);
        if (!garbage.isEmpty() && garbage.first().startsWith(QLatin1String("File pengaturan bukan file teks")))
            return s;
    }
    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) {
        problem(QString(), QStringLiteral("File pengaturan tidak dapat dibaca: %1").arg(path));
        return s;
    }
    ini.beginGroup(QStringLiteral("server"));
    auto text = [&ini](const char *key) { return ini.value(QLatin1String(key)).toString().trimmed(); };

    const QString host = text("host");
    if (!host.isEmpty()) {
        if (host.contains(QLatin1Char(' ')) || host.size() > 255)
            problem(QStringLiteral("host"), QStringLiteral("Nama server tidak valid: %1").arg(host));
        else
            s.host = host;
    }
    if (ini.contains(QStringLiteral("port"))) {
        bool ok = false;
        const int port = text("port").toInt(&ok);
        if (ok && port > 0 && port < 65536)
            s.port = port;
        else
            problem(QStringLiteral("port"), QStringLiteral("Port server tidak valid: %1").arg(text("port")));
    }
    const QString db = text("database");
    if (!db.isEmpty()) {
        static const QString allowed = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_$");
        bool valid = db.size() <= 64;
        for (QChar c : db)
            valid = valid && allowed.contains(c);
        if (valid)
            s.database = db;
        else
            problem(QStringLiteral("database"), QStringLiteral("Nama database tidak valid: %1").arg(db));
    }
    const QString user = text("user");
    if (!user.isEmpty()) {
        if (user.size() > 80)
            problem(QStringLiteral("user"), QStringLiteral("Nama pengguna database terlalu panjang"));
        else
            s.user = user;
    }
    s.password = ini.value(QStringLiteral("password")).toString();
    s.socket = pathValue(content, QStringLiteral("socket"));

    if (ini.contains(QStringLiteral("ssl"))) {
        if (const auto f = flag(text("ssl")))
            s.sslRequired = *f;
        else
            problem(QStringLiteral("ssl"), QStringLiteral("Nilai tidak valid: %1 (gunakan 1 atau 0)").arg(text("ssl")));
    }
    s.sslCa = pathValue(content, QStringLiteral("ssl_ca"));
    if (!s.sslCa.isEmpty()) {
        s.sslRequired = true;
        s.sslVerify = true;
        if (!QFileInfo(s.sslCa).isReadable())
            problem(QStringLiteral("ssl_ca"), QStringLiteral("File sertifikat CA tidak dapat dibaca: %1").arg(s.sslCa));
    }
    if (ini.contains(QStringLiteral("ssl_verify"))) {
        if (const auto f = flag(text("ssl_verify")))
            s.sslVerify = *f;
        else
            problem(QStringLiteral("ssl_verify"),
                    QStringLiteral("Nilai tidak valid: %1 (gunakan 1 atau 0)").arg(text("ssl_verify")));
    }
    if (s.sslVerify && s.sslCa.isEmpty())
        problem(QStringLiteral("ssl_verify"), QStringLiteral("Verifikasi server memerlukan ssl_ca (file sertifikat CA)"));
    return s;
}

QString ConnectionSettings::defaultPath()
{
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tpp.ini"));
    if (QFileInfo::exists(beside))
        return beside;
    return QDir(userSettingsFolder()).filePath(QStringLiteral("tpp.ini"));
}

QString userSettingsFolder()
{
#ifdef Q_OS_WIN
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
#else
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
#endif
    return folder.isEmpty() ? QDir::homePath() : folder;
}
