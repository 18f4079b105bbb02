#include "platform/core/Crypto.h"

#include <QFile>

#include <sodium.h>
#include <sys/stat.h>

namespace kuz::platform {

namespace {

const QString kSealPrefix = QStringLiteral("enc1:");
QByteArray g_key;

bool initSodium()
{
    static const bool ok = sodium_init() >= 0;
    return ok;
}

} // namespace

QString Crypto::hashPassword(const QString &password)
{
    initSodium();
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.constData(), quint64(pw.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return {};
    return QString::fromLatin1(out);
}

bool Crypto::verifyPassword(const QString &storedHash, const QString &password)
{
    initSodium();
    if (!isPasswordHash(storedHash))
        return false;
    const QByteArray h = storedHash.trimmed().toLatin1();
    const QByteArray pw = password.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), pw.constData(), quint64(pw.size())) == 0;
}

bool Crypto::isPasswordHash(const QString &stored)
{
    const QString s = stored.trimmed();
    return s.startsWith(QStringLiteral("$argon2")) && s.size() < crypto_pwhash_STRBYTES;
}

Status Crypto::loadKeyFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return Status::failure(QStringLiteral("No se puede leer el fichero de clave de la instalación: ")
                               + path);
    const QByteArray key = QByteArray::fromBase64(f.readAll().trimmed());
    if (key.size() != crypto_secretbox_KEYBYTES)
        return Status::failure(QStringLiteral("El fichero de clave de la instalación no es válido: ")
                               + path);
    setKey(key);
    return {};
}

Status Crypto::createKeyFile(const QString &path)
{
    initSodium();
    if (QFile::exists(path))
        return Status::failure(QStringLiteral("El fichero de clave ya existe: ") + path);
    QByteArray key(crypto_secretbox_KEYBYTES, '\0');
    crypto_secretbox_keygen(reinterpret_cast<unsigned char *>(key.data()));
    const mode_t old = umask(0077);
    QFile f(path);
    const bool opened = f.open(QIODevice::WriteOnly);
    umask(old);
    if (!opened)
        return Status::failure(QStringLiteral("No se puede crear el fichero de clave: ") + path);
    f.write(key.toBase64() + '\n');
    f.close();
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    setKey(key);
    return {};
}

void Crypto::setKey(const QByteArray &key32)
{
    g_key = key32;
}

bool Crypto::hasKey()
{
    return g_key.size() == crypto_secretbox_KEYBYTES;
}

QString Crypto::sealSecret(const QString &plain)
{
    initSodium();
    if (plain.isEmpty() || plain == QStringLiteral("0") || !hasKey())
        return plain;
    const QByteArray msg = plain.toUtf8();
    QByteArray out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + msg.size(), '\0');
    auto *nonce = reinterpret_cast<unsigned char *>(out.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(msg.constData()),
                          quint64(msg.size()), nonce,
                          reinterpret_cast<const unsigned char *>(g_key.constData()));
    return kSealPrefix + QString::fromLatin1(out.toBase64());
}

std::optional<QString> Crypto::openSecret(const QString &stored)
{
    initSodium();
    if (stored.isEmpty() || stored == QStringLiteral("0"))
        return stored;
    if (!isSealed(stored) || !hasKey())
        return std::nullopt;
    const QByteArray raw = QByteArray::fromBase64(stored.mid(kSealPrefix.size()).toLatin1());
    const int overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    if (raw.size() < overhead)
        return std::nullopt;
    QByteArray msg(raw.size() - overhead, '\0');
    const auto *nonce = reinterpret_cast<const unsigned char *>(raw.constData());
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(msg.data()),
                                   nonce + crypto_secretbox_NONCEBYTES,
                                   quint64(raw.size() - crypto_secretbox_NONCEBYTES), nonce,
                                   reinterpret_cast<const unsigned char *>(g_key.constData()))
        != 0)
        return std::nullopt;
    return QString::fromUtf8(msg);
}

bool Crypto::isSealed(const QString &stored)
{
    return stored.startsWith(kSealPrefix);
}

} // namespace kuz::platform
