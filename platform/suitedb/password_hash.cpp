/*
 * Creates and checks salted password hashes stored as scheme$iterations$salt$hash, with salt and
 * hash in hex. hashSecret and secretMatches both go through derive, which is slow by design.
 * secretMatchesRemembered keeps a quick digest of each secret that has matched, so that repeating
 * a successful check skips the derivation.
 */
#include "suitedb/password_hash.h"

#include "base/error.h"
#include "base/wipe_secret.h"
#include "suitedb/password_crypto.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QStringList>

namespace suitedb {
namespace {

const int kIterations = 210000;
const int kSaltBytes = 16;
// Stored hashes depend on this length: after a change, sameBytes would refuse the old ones by
// size. The iteration count can change freely, since each stored form carries its own.
const int kHashBytes = 32;
const QString kScheme = QStringLiteral("pbkdf2-sha512");

QByteArray derive(const QString &secret, const QByteArray &salt, int iterations)
{
    QByteArray utf8 = secret.toUtf8();
    base::WipedOnExit wipe(utf8);
    return crypto::Pbkdf2Sha512(utf8, salt, iterations, kHashBytes);
}

QByteArray rememberedDigest(const QString &stored, const QString &secret)
{
    QByteArray secretUtf8 = secret.toUtf8();
    base::WipedOnExit wipeSecret(secretUtf8);
    QByteArray input = stored.toUtf8();
    base::WipedOnExit wipeInput(input);
    // Reserving the full size before the secret is added keeps the buffer from moving later, which
    // would leave a copy that the wipe doesn't reach.
    input.reserve(input.size() + 1 + secretUtf8.size());
    input += '\0';
    input += secretUtf8;
    return crypto::Sha512(input);
}

// Takes as long whichever byte differs first.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

}

QString hashSecret(const QString &secret)
{
    const QByteArray salt = crypto::RandomBytes(kSaltBytes);
    return QStringList{kScheme, QString::number(kIterations), QString::fromLatin1(salt.toHex()),
                       QString::fromLatin1(derive(secret, salt, kIterations).toHex())}
        .join(u'$');
}

bool secretMatches(const QString &secret, const QString &stored)
{
    // A malformed stored form gives false, not an exception.
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1)
        return false;
    const QByteArray expected = QByteArray::fromHex(parts[3].toLatin1());
    const QByteArray actual = derive(secret, QByteArray::fromHex(parts[2].toLatin1()), iterations);
    return sameBytes(expected, actual);
}

const QString &unmatchableHash()
{
    // An all-zero derivation output: finding a secret that yields it is out of reach.
    static const QString hash = QStringList{kScheme, QString::number(kIterations), QString(kSaltBytes * 2, u'0'),
                                            QString(kHashBytes * 2, u'0')}
                                    .join(u'$');
    return hash;
}

bool secretMatchesRemembered(const QString &secret, const QString &stored)
{
    static QMutex mutex;
    static QHash<QString, QByteArray> remembered; // stored form -> digest of the secret that matched it
    const QByteArray digest = rememberedDigest(stored, secret);
    {
        // The lock covers only the map, not the derivation below, so one slow check doesn't hold
        // up others. A wrong secret isn't remembered and costs the full derivation again.
        QMutexLocker lock(&mutex);
        const auto found = remembered.constFind(stored);
        if (found != remembered.constEnd() && sameBytes(*found, digest))
            return true;
    }
    if (!secretMatches(secret, stored))
        return false;
    QMutexLocker lock(&mutex);
    remembered.insert(stored, digest);
    return true;
}

}
