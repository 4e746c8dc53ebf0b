/*
 * Provides key derivation, hashing and random bytes for the password code through the Windows CNG
 * library. Derivation and hashing each open a SHA-512 provider for the length of one call, and a
 * failed status becomes a base::Error.
 */
#include "suitedb/password_crypto.h"

#include "base/error.h"

#include <windows.h>
#include <bcrypt.h>

namespace suitedb::crypto {
namespace {

// Owns one provider handle. If opening fails the constructor throws and the destructor doesn't
// run, so no null handle is closed; copying is ruled out because two owners would close the same
// handle twice.
class Algorithm {
public:
    explicit Algorithm(ULONG flags)
    {
        if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&handle_, BCRYPT_SHA512_ALGORITHM, nullptr, flags)))
            throw base::Error(QStringLiteral("O Windows não tem provedor de SHA-512"));
    }
    ~Algorithm() { BCryptCloseAlgorithmProvider(handle_, 0); }
    Algorithm(const Algorithm &) = delete;
    Algorithm &operator=(const Algorithm &) = delete;
    BCRYPT_ALG_HANDLE get() const { return handle_; }

private:
    BCRYPT_ALG_HANDLE handle_ = nullptr;
};

// CNG declares its input buffers without const. Use this only for inputs: writing through the
// pointer would bypass QByteArray's copy-on-write and change other holders of the data.
PUCHAR bytesOf(const QByteArray &bytes) { return reinterpret_cast<PUCHAR>(const_cast<char *>(bytes.constData())); }

}

QByteArray Pbkdf2Sha512(const QByteArray &secret, const QByteArray &salt, int iterations, int bytes)
{
    // The HMAC flag is needed because PBKDF2 uses the algorithm as a keyed function.
    const Algorithm hmac(BCRYPT_ALG_HANDLE_HMAC_FLAG);
    QByteArray out(bytes, '\0');
    if (!BCRYPT_SUCCESS(BCryptDeriveKeyPBKDF2(hmac.get(), bytesOf(secret), static_cast<ULONG>(secret.size()), bytesOf(salt),
                                              static_cast<ULONG>(salt.size()), static_cast<ULONGLONG>(iterations),
                                              reinterpret_cast<PUCHAR>(out.data()), static_cast<ULONG>(bytes), 0)))
        throw base::Error(QStringLiteral("A função de hash da senha falhou"));
    return out;
}

QByteArray Sha512(const QByteArray &input)
{
    const Algorithm sha512(0);
    BCRYPT_HASH_HANDLE hash = nullptr;
    QByteArray digest(64, '\0');
    // The chain stops at the first failure, and the hash object is then destroyed either way,
    // before the provider closes at the end of the function.
    const bool done = BCRYPT_SUCCESS(BCryptCreateHash(sha512.get(), &hash, nullptr, 0, nullptr, 0, 0))
                      && BCRYPT_SUCCESS(BCryptHashData(hash, bytesOf(input), static_cast<ULONG>(input.size()), 0))
                      && BCRYPT_SUCCESS(BCryptFinishHash(hash, reinterpret_cast<PUCHAR>(digest.data()), static_cast<ULONG>(digest.size()), 0));
    if (hash)
        BCryptDestroyHash(hash);
    if (!done)
        throw base::Error(QStringLiteral("O resumo da senha falhou"));
    return digest;
}

QByteArray RandomBytes(int count)
{
    QByteArray bytes(count, '\0');
    // A null algorithm handle is accepted only together with the system-preferred flag.
    if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(bytes.data()), static_cast<ULONG>(count), BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
        throw base::Error(QStringLiteral("Sem fonte aleatória para o sal da senha"));
    return bytes;
}

}
