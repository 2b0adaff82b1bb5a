#include "db/City.h"
#include "db/Settings.h"

#include <QDir>
#include <QSettings>

namespace city {

namespace {
QString &current()
{
    static QString n = defaultName();
    return n;
}

const QString kKey = QStringLiteral("kota/nama");
} // namespace

QString defaultName() { return QStringLiteral("Lorindah"); }

QString name() { return current(); }

void setName(const QString &name)
{
    const QString n = name.trimmed();
    current() = n.isEmpty() ? defaultName() : n;
}

QString localSettingsPath()
{
    return QDir(userSettingsFolder()).filePath(QStringLiteral("tpp-lokal.ini"));
}

void restore()
{
    const QSettings s(localSettingsPath(), QSettings::IniFormat);
    setName(s.value(kKey).toString());
}

void remember()
{
    QSettings s(localSettingsPath(), QSettings::IniFormat);
    if (s.value(kKey).toString() != name())
        s.setValue(kKey, name());
}

} // namespace city
