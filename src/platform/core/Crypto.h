#pragma once

#include "platform/core/Result.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace kuz::platform {

// Password hashes (staff, users, department and super-user codes) and peer secrets at rest.
class Crypto
{
public:
    // A salted crypto_pwhash string; only ever checked, never reversed.
    static QString hashPassword(const QString &password);
    // False for a wrong password and for a stored value that is not such a hash.
    static bool verifyPassword(const QString &storedHash, const QString &password);
    static bool isPasswordHash(const QString &stored);

    // The installation key (32 bytes) that peer secrets are sealed with. A file that the
    // group or others may read is refused, with the command that mends it.
    static Status loadKeyFile(const QString &path);
    // Writes a new random key file readable only by its owner; refuses to overwrite one.
    static Status createKeyFile(const QString &path);
    static void setKey(const QByteArray &key32);
    static bool hasKey();

    // "enc1:" followed by base64 of nonce and ciphertext. "0" and "" stay plain.
    static QString sealSecret(const QString &plain);
    // Every text sealed, "0" and "" too: for a password a person types, which has no "unset"
    // value. nullopt without the installation key.
    static std::optional<QString> sealAlways(const QString &plain);
    // The plain text of a sealed value; a plain "0" or "" passes through; nullopt when the
    // value is not sealed or does not open with the installation key.
    static std::optional<QString> openSecret(const QString &stored);
    static bool isSealed(const QString &stored);
    // A sealed value whole as sealSecret writes it (its base64 and its length), whichever key
    // sealed it: one that is not, and still does not open, was damaged, not sealed with
    // another key.
    static bool isWholeSeal(const QString &stored);
};

} // namespace kuz::platform
