/*
 * Provides key derivation, hashing and random bytes for the password code through OpenSSL. Each
 * function fills a buffer it has sized beforehand and throws unless OpenSSL returns 1, so a partly
 * filled buffer doesn't reach the caller.
 */
#include "suitedb/password_crypto.h"

#include "base/error.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

namespace suitedb::crypto {

QByteArray Pbkdf2Sha512(const QByteArray &secret, const QByteArray &salt, int iterations, int bytes)
{
    QByteArray out(bytes, '\0');
    if (PKCS5_PBKDF2_HMAC(secret.constData(), static_cast<int>(secret.size()), reinterpret_cast<const unsigned char *>(salt.constData()),
                          static_cast<int>(salt.size()), iterations, EVP_sha512(), bytes, reinterpret_cast<unsigned char *>(out.data())) != 1)
        throw base::Error(QStringLiteral("A função de hash da senha falhou"));
    return out;
}

QByteArray Sha512(const QByteArray &input)
{
    // The buffer has room for OpenSSL's largest digest and is cut afterwards to the size reported,
    // 64 bytes for SHA-512.
    QByteArray digest(EVP_MAX_MD_SIZE, '\0');
    unsigned int size = 0;
    if (EVP_Digest(input.constData(), static_cast<size_t>(input.size()), reinterpret_cast<unsigned char *>(digest.data()), &size,
                   EVP_sha512(), nullptr) != 1)
        throw base::Error(QStringLiteral("O resumo da senha falhou"));
    digest.truncate(size);
    return digest;
}

QByteArray RandomBytes(int count)
{
    QByteArray bytes(count, '\0');
    // Without this check a failure would hand back the zeros the buffer starts with as a salt.
    if (RAND_bytes(reinterpret_cast<unsigned char *>(bytes.data()), count) != 1)
        throw base::Error(QStringLiteral("Sem fonte aleatória para o sal da senha"));
    return bytes;
}

}
