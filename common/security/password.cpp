// Passwords (login and card passwords) are kept as salted slow hashes of the trimmed text.
#include "common/security/password.h"

#include <sodium.h>

#include <mutex>

namespace security {
namespace {
bool g_fast = false;

void init() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (sodium_init() < 0)
            qFatal("libsodium cannot start");
    });
}
} // namespace

QString hashPassword(const QString& plain) {
    init();
    QByteArray pw = plain.trimmed().toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // Argon2id at about 20 MiB and two passes: a few tens of milliseconds per
    // login, far too slow for guessing at scale.
    unsigned long long ops = g_fast ? crypto_pwhash_OPSLIMIT_MIN : 2;
    size_t mem = g_fast ? crypto_pwhash_MEMLIMIT_MIN : 19u * 1024 * 1024;
    if (crypto_pwhash_str_alg(out, pw.constData(), size_t(pw.size()), ops, mem,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        qFatal("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString& input, const QString& stored) {
    init();
    QByteArray h = stored.trimmed().toLatin1();
    if (!isPasswordHash(stored))
        return false;
    QByteArray pw = input.trimmed().toUtf8();
    return crypto_pwhash_str_verify(h.constData(), pw.constData(), size_t(pw.size())) == 0;
}

bool isPasswordHash(const QString& stored) {
    return stored.trimmed().startsWith(QLatin1String("$argon2"));
}

void setFastHashing(bool fast) { g_fast = fast; }

} // namespace security
