#include "fuzz/fresh_load.h"

#include "base/error.h"
#include "fuzz/fresh_suite_file.h"
#include "fuzz/fuzz_target.h"
#include "suitedb/admin.h"

#include <QBuffer>
#include <QFile>

namespace fuzz {

std::optional<QString> loadIntoFreshFile(const QByteArray &script)
{
    const QString path = freshSuiteFile();
    {
        suitedb::Admin admin = suitedb::Admin::open(path);
        QBuffer buffer;
        buffer.setData(script);
        buffer.open(QIODevice::ReadOnly);
        try {
            admin.loadScript(buffer);
            return path;
        } catch (const base::Error &e) {
            FUZZ_REQUIRE(e.text().endsWith(QLatin1String("(nada foi carregado)")));
        }
    }
    // Read once the database is closed: closing any handle of a file drops the process's
    // locks on it.
    QFile file(path);
    FUZZ_REQUIRE(file.open(QIODevice::ReadOnly));
    FUZZ_REQUIRE(file.readAll() == originalSuiteFile());
    return std::nullopt;
}

}
