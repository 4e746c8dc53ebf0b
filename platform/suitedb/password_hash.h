#pragma once

#include <QString>

namespace suitedb {

// A salted, slow hash of a secret, as one storable text ("pbkdf2-sha512$iterations$salt$hash").
QString hashSecret(const QString &secret);

// True when `secret` matches `stored`; compares in constant time.
bool secretMatches(const QString &secret, const QString &stored);

// A stored form that no secret matches, checked at the cost of a real one: what a login
// that does not exist is checked against, so timing does not tell which logins exist.
const QString &unmatchableHash();

// As secretMatches, but a secret that matched `stored` before in this process is
// recognised by a fast digest: a secret checked at every connect pays the slow hash once.
bool secretMatchesRemembered(const QString &secret, const QString &stored);

}
