#include "db/City.h"

namespace city {

namespace {
QString &current()
{
    static QString n = defaultName();
    return n;
}
} // namespace

QString defaultName() { return QStringLiteral("Lorindah"); }

QString name() { return current(); }

void setName(const QString &name)
{
    const QString n = name.trimmed();
    current() = n.isEmpty() ? defaultName() : n;
}

} // namespace city
