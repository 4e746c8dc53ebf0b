/*
 * Makes one template database per process, keeps its bytes in memory and writes them to the same
 * path for each input. The first request for the bytes runs makeOriginal; later ones reuse the
 * static copy. Both files live in one temporary folder, so a path handed out earlier names the new
 * copy after the next call.
 */
#include "fuzz/fresh_suite_file.h"

#include "base/error.h"
#include "suitedb/admin.h"
#include "suitedb/database_file.h"
#include "suitedb/password_crypto.h"
#include "suitedb/schema.h"

#include <QFile>
#include <QTemporaryDir>

namespace fuzz {
namespace {

const QTemporaryDir &folder()
{
    // The static's destructor removes the folder at a normal exit; abort skips it, so the last
    // input.db stays on disk.
    static const QTemporaryDir dir;
    return dir;
}

// One round in place of the engine's many, in the form it stores: the login is checked at
// every input, and the slow hash would leave a few inputs a second.
QString quickHash(const QString &password)
{
    const QByteArray salt(16, 'f');
    const QByteArray hash = suitedb::crypto::Pbkdf2Sha512(password.toUtf8(), salt, 1, 32);
    return QStringLiteral("pbkdf2-sha512$1$%1$%2").arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(hash.toHex()));
}

QByteArray makeOriginal()
{
    const char *rolePassword = "FUZZ_ROLE";
    qputenv("KORVA_ROLE_PASSWORD", rolePassword);
    const QString path = folder().filePath(QStringLiteral("original.db"));
    {
        suitedb::Admin admin = suitedb::Admin::create(path, QLatin1String(rolePassword));
        admin.setUser(QLatin1String(kUser), QLatin1String(kPassword), {});
        // Runs after setUser, because an UPDATE changes only rows that already exist.
        admin.execute(QStringLiteral("UPDATE \"%1\" SET SENHA = :s").arg(QLatin1String(suitedb::kUserTable)),
                      {{QStringLiteral("s"), quickHash(QLatin1String(kPassword))}});
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw base::Error(QStringLiteral("cannot read %1").arg(path));
    return file.readAll();
}

}

const QByteArray &originalSuiteFile()
{
    static const QByteArray bytes = makeOriginal();
    return bytes;
}

QString freshSuiteFile()
{
    const QByteArray &original = originalSuiteFile();
    const QString path = folder().filePath(QStringLiteral("input.db"));
    QFile::remove(path);
    // A journal left here would belong to the previous input's database, not to this copy.
    for (const QString &journal : suitedb::journalFiles(path))
        QFile::remove(journal);
    QFile file(path);
    // The flush makes a failed buffered write show here, since the destructor's close could not
    // report it.
    if (!file.open(QIODevice::WriteOnly) || file.write(original) != original.size() || !file.flush())
        throw base::Error(QStringLiteral("cannot write %1").arg(path));
    return path;
}

}
