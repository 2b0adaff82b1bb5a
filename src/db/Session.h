#pragma once
// The login state of the main window, read by every screen. `nipLogin` is
// sent as the acting administrator in every write; the server itself knows
// the user from the session token `sesi`, which the data module presents on
// every connection it opens.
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
    // token of the server-side session of this login (never shown or stored)
    QString sesi;

    // "super_admin" and "administrator": the central administrators
    bool isCentralAdmin() const
    {
        return user_level == QLatin1String("super_admin") || user_level == QLatin1String("administrator");
    }
};

LoginState &login();
