#pragma once
// The login state of the main window, read by every screen. `nipLogin` is
// sent as the acting administrator in every write; the server itself knows
// the user from the account the data module authenticates every connection
// with: the database's account of `nipLogin` and the password of the login.
#include <QString>

struct LoginState {
    QString nipLogin;
    QString levelUser;
    QString user_level;
    QString user_unit;
    QString user_unit_nama;
    QString user_namalengkap;
    QString user_username;
    QString user_level_description;
    // the password of this login, in memory only while the user is logged
    // in (never shown, written or sent in a statement): every operation
    // opens its connection with it
    QString sandi;

    bool hasCredentials() const { return !nipLogin.isEmpty() && !sandi.isEmpty(); }

    // "super_admin" and "administrator": the central administrators
    bool isCentralAdmin() const
    {
        return user_level == QLatin1String("super_admin") || user_level == QLatin1String("administrator");
    }
};

LoginState &login();
