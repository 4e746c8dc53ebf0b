#pragma once

#include <QString>

namespace suitedb {

// Creates the empty file `path` that only its owner may read and write; refuses a path
// that already exists. Throws base::Error with the reason.
void CreateOwnerOnlyFile(const QString &path);

}
