#pragma once

#include <QString>

namespace suitedb {

// A salted, slow hash of a secret, as one storable text ("pbkdf2-sha512$iterations$salt$hash").
QString hashSecret(const QString &secret);

// True when `secret` matches `stored`; compares in constant time.
bool secretMatches(const QString &secret, const QString &stored);

}
