#include "db/Accounts.h"

#include <QByteArray>
#include <QRegularExpression>
#include <sodium.h>
#include <stdexcept>

namespace accounts {

namespace {
constexpr int kNipLength = 18;
const QLatin1Char kSeparator('.');
} // namespace

QString userAccount(const QString &database, const QString &nip) { return database + kSeparator + nip; }

QString versionAccount(const QString &database) { return database + kSeparator + QStringLiteral("versi"); }

QString levelRole(const QString &database, const QString &level) { return database + kSeparator + level; }

int longestDatabaseName(int serverUserNameLength) { return serverUserNameLength - 1 - kNipLength; }

QString passwordKey(const QString &password)
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium cannot be initialised");
    // The server's ed25519 authentication derives the account's key pair
    // from the SHA-512 of the password: the first half, clamped, is the
    // secret scalar; the stored value is the public point, in base64
    // without padding.
    const QByteArray pw = password.toUtf8();
    unsigned char hash[crypto_hash_sha512_BYTES];
    crypto_hash_sha512(hash, reinterpret_cast<const unsigned char *>(pw.constData()),
                       static_cast<unsigned long long>(pw.size()));
    unsigned char point[crypto_scalarmult_ed25519_BYTES];
    const int rc = crypto_scalarmult_ed25519_base(point, hash);
    sodium_memzero(hash, sizeof hash);
    if (rc != 0)
        throw std::runtime_error("ed25519 key derivation failed");
    char text[sodium_base64_ENCODED_LEN(crypto_scalarmult_ed25519_BYTES, sodium_base64_VARIANT_ORIGINAL_NO_PADDING)];
    sodium_bin2base64(text, sizeof text, point, sizeof point, sodium_base64_VARIANT_ORIGINAL_NO_PADDING);
    return QString::fromLatin1(text);
}

bool isPasswordKey(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9+/]{43}$"));
    return form.match(text).hasMatch();
}

} // namespace accounts
