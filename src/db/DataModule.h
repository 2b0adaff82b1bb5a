#pragma once
// The data module `dm`: the one connection `fd`, the shared query `zq1` and
// the two report queries `zqRpt` and `zq1314`, which keep the result of the
// last processing after the connection has closed.
//
// Who calls is the server's business: every connection is authenticated as
// the logged-in user's own account of the database (see db/Accounts.h), and
// before a login as the database's version account, which may only ask for
// the minimum version.
#include "db/Database.h"

#include <QObject>

class DataModule : public QObject {
    Q_OBJECT
public:
    explicit DataModule(QObject *parent = nullptr) : QObject(parent) {}

    Connection fd;
    Query zq1{fd};
    Query zqRpt{fd};
    Query zq1314{fd};

    // Every operation starts on a freshly established connection, as the
    // logged-in user (or the version account before a login). A login the
    // server no longer accepts (password changed elsewhere, account made
    // inactive, deleted or blocked) fails as an ended session (45003).
    void ServerConnect();
    // A connection as the account of `nip` with a password as typed (the
    // login, the check of the own old password). The server's answer is
    // thrown as it is, so that the caller can tell a refused login
    // (DbError::isLoginRefused) from a fault.
    void ServerConnectAs(const QString &nip, const QString &password);
    void ServerClose() { fd.disconnect(); }
    // Makes the role of the user's level the account's default on the
    // server, when it is not yet (an account made on the users screen gets
    // its role at its first login); on the connection of the login.
    void activateRole(const QString &level);
    // A failure of a call as the user should read it: a procedure the
    // version account may not call means there is no login; one the user's
    // level may not call is refused as the procedures refuse it.
    DbError explain(const DbError &e) const;

signals:
    // "Server : " + host, after each successful connect
    void serverTextChanged(const QString &text);
    // the server refused the login (ended, changed or blocked): the user has
    // to log in again
    void sessionEnded();

private:
    DbError connectError(const DbError &e) const;
    bool m_versionAccount = false;
};

DataModule &dm();
// Installs the data module created at start (the caller keeps ownership).
void installDataModule(DataModule *d);
// Forgets the credentials of the login (logout, closing, a new login); the
// connections made after it act for nobody.
void endLogin();
// The message of an ended login.
QString sessionEndedText();
// The message of an account the server blocked after too many wrong passwords.
QString blockedText();
// The refusal of a procedure the user's level may not call.
QString levelRefusedText(const QString &levelDescription);
