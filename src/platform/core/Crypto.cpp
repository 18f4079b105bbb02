/*
 * Hashes passwords with libsodium's crypto_pwhash and seals secrets with crypto_secretbox under
 * one process-wide key, g_key. loadKeyFile() and createKeyFile() both end in setKey(), and sealing
 * or opening needs hasKey() to be true first. Sealed text is the prefix plus the base64 of nonce,
 * MAC and ciphertext, which openSecret() takes apart by the same offsets that sealAlways() wrote.
 */
#include "platform/core/Crypto.h"

#include <QFile>

#include <sodium.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kuz::platform {

namespace {

const QString kSealPrefix = QStringLiteral("enc1:");
QByteArray g_key;

bool initSodium()
{
    // The static runs sodium_init() on the first call only, under C++'s thread-safe
    // initialisation. It returns 1 when the library was already initialised, so only a negative
    // value is a failure.
    static const bool ok = sodium_init() >= 0;
    return ok;
}

} // namespace

// The salt and the cost limits travel inside the string, so two hashes of one password differ and
// only verifyPassword() can compare them. An empty result means that hashing failed, for instance
// for want of memory.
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
    // Trimmed as isPasswordHash() does, or a padded hash would pass that check and then fail here.
    const QByteArray h = storedHash.trimmed().toLatin1();
    const QByteArray pw = password.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), pw.constData(), quint64(pw.size())) == 0;
}

bool Crypto::isPasswordHash(const QString &stored)
{
    const QString s = stored.trimmed();
    // Strictly less, because crypto_pwhash_STRBYTES counts the terminating zero.
    return s.startsWith(QStringLiteral("$argon2")) && s.size() < crypto_pwhash_STRBYTES;
}

Status Crypto::loadKeyFile(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    // The mode is checked on the opened file, so that it is the file read.
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Status::failure(
            QStringLiteral("No se puede leer el fichero de clave de la instalación: ") + path);
    QFile f;
    // Once this succeeds f owns fd, and the early returns below close it; only on failure is it
    // closed by hand.
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Status::failure(
            QStringLiteral("No se puede leer el fichero de clave de la instalación: ") + path);
    }
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return Status::failure(
            QStringLiteral("El fichero de clave de la instalación no es válido: ") + path);
    // Like a private ssh key: readable by the program's user only, or refused.
    if ((st.st_mode & 077) != 0)
        return Status::failure(
            QStringLiteral("Los permisos de %1 son demasiado abiertos (%2). Ejecute: chmod 600 %1")
                .arg(path, QStringLiteral("0%1").arg(st.st_mode & 0777, 3, 8, QLatin1Char('0'))));
    // The 32 key bytes make 44 base64 characters, and trimmed() drops the newline that
    // createKeyFile() adds. A key of another length returns before setKey(), so the key in use
    // stays.
    const QByteArray key = QByteArray::fromBase64(f.read(4096).trimmed());
    if (key.size() != crypto_secretbox_KEYBYTES)
        return Status::failure(QStringLiteral("El fichero de clave de la instalación no es válido: ")
                               + path);
    setKey(key);
    return {};
}

Status Crypto::createKeyFile(const QString &path)
{
    initSodium();
    const QByteArray native = QFile::encodeName(path);
    // Created owner-only in one step; an existing file or a link in its place is refused.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
        S_IRUSR | S_IWUSR);
    if (fd < 0) {
        // Told apart from other failures because the existing key must be kept: what it sealed
        // opens with no other.
        if (errno == EEXIST)
            return Status::failure(QStringLiteral("El fichero de clave ya existe: ") + path);
        return Status::failure(QStringLiteral("No se puede crear el fichero de clave: ") + path);
    }
    // open() applied the umask, which may have taken the owner's own bits too.
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    QByteArray key(crypto_secretbox_KEYBYTES, '\0');
    crypto_secretbox_keygen(reinterpret_cast<unsigned char *>(key.data()));
    const QByteArray text = key.toBase64() + '\n';
    QFile f;
    // flush() is part of the test: write() may only fill QFile's buffer, and a full disk shows
    // when that is emptied.
    const bool written = f.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)
        && f.write(text) == text.size() && f.flush();
    f.close();
    if (!written) {
        // A partial file left here would make the next attempt fail with EEXIST.
        QFile::remove(path);
        return Status::failure(QStringLiteral("No se puede crear el fichero de clave: ") + path);
    }
    // Put to use only once written out; secrets sealed with a key that is in no file could not be
    // opened after a restart.
    setKey(key);
    return {};
}

void Crypto::setKey(const QByteArray &key32)
{
    // Takes any length; hasKey() does the checking, so a short or empty array amounts to having no
    // key.
    g_key = key32;
}

bool Crypto::hasKey()
{
    return g_key.size() == crypto_secretbox_KEYBYTES;
}

QString Crypto::sealSecret(const QString &plain)
{
    if (plain.isEmpty() || plain == QStringLiteral("0"))
        return plain;
    return sealAlways(plain).value_or(plain);
}

std::optional<QString> Crypto::sealAlways(const QString &plain)
{
    initSodium();
    if (!hasKey())
        return std::nullopt;
    const QByteArray msg = plain.toUtf8();
    // The nonce comes first, then the MAC and a ciphertext as long as the message: 5 bytes of text
    // make 24 + 16 + 5 = 45 bytes, or 60 base64 characters.
    QByteArray out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + msg.size(), '\0');
    auto *nonce = reinterpret_cast<unsigned char *>(out.data());
    // Must be new for each message, since repeating a nonce under one key breaks the cipher's
    // secrecy. Two seals of the same text therefore differ and cannot be compared.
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
    // Without this test a short value would give msg a negative size. Exactly the overhead is
    // accepted: it is a sealed empty text.
    if (raw.size() < overhead)
        return std::nullopt;
    QByteArray msg(raw.size() - overhead, '\0');
    const auto *nonce = reinterpret_cast<const unsigned char *>(raw.constData());
    // The MAC is checked first, so a wrong key or altered bytes give nullopt and not garbage.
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

bool Crypto::isWholeSeal(const QString &stored)
{
    if (!isSealed(stored))
        return false;
    // Strict decoding, because plain fromBase64() skips stray characters and would hide the damage
    // looked for here. No key is needed.
    const auto raw = QByteArray::fromBase64Encoding(
        stored.mid(kSealPrefix.size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return raw && raw.decoded.size() > int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES);
}

} // namespace kuz::platform
