#pragma once
// The database server's own accounts of a TPP database. Every user of the
// system is an account of the server, named after the database and the
// user's NIP ("tpp.199001012015011001"), so that several TPP databases on
// one server keep their users apart; the server checks the password
// (ed25519) and the routines take the acting user from the authenticated
// login. Before anyone logs in, the client asks for the minimum version
// through the database's version account, which has no password and may
// call nothing else. Each access level is a role of the database holding
// EXECUTE on that level's procedures.
#include <QString>

namespace accounts {

// "<database>.<nip>"
QString userAccount(const QString &database, const QString &nip);
// "<database>.versi"
QString versionAccount(const QString &database);
// "<database>.<level>"
QString levelRole(const QString &database, const QString &level);
// The longest database name whose account names the server accepts, given
// the server's longest user name.
int longestDatabaseName(int serverUserNameLength);

// What the server stores for a password of an ed25519 account (the public
// key derived from it, 43 characters of base64): the client sends this,
// never the password, when it sets a password. Throws std::runtime_error
// when the cryptographic library cannot start.
QString passwordKey(const QString &password);
// True for a text of the form of a password key.
bool isPasswordKey(const QString &text);

} // namespace accounts
