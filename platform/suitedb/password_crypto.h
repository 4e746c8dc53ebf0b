#pragma once

#include <QByteArray>

// The cryptographic primitives of the password hashes, from the platform's own provider;
// each gives the same bytes on every platform. Failures throw base::Error.
namespace suitedb::crypto {

QByteArray Pbkdf2Sha512(const QByteArray &secret, const QByteArray &salt, int iterations, int bytes);

// The provider clears its working state, which holds the input's last bytes.
QByteArray Sha512(const QByteArray &input);

QByteArray RandomBytes(int count);

}
