#pragma once
// The name of the city the program serves: one setting of the server, read
// at login; every title, message and signature that names the city uses it.
// The workstation remembers the last name read in its local settings, so
// that the login screen names the city before anyone has logged in.
#include <QString>

namespace city {

// The name until the server gives one.
QString defaultName();
QString name();
// An empty name falls back to the default.
void setName(const QString &name);

// The local settings file that remembers the name (in the user's
// configuration folder).
QString localSettingsPath();
// The name remembered on this workstation becomes the current one (the
// default when none is remembered).
void restore();
// The current name is remembered for the next start.
void remember();

} // namespace city
