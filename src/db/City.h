#pragma once
// The name of the city the program serves: one setting of the server, read
// at login; every title, message and signature that names the city uses it.
#include <QString>

namespace city {

// The name until the server gives one.
QString defaultName();
QString name();
// An empty name falls back to the default.
void setName(const QString &name);

} // namespace city
