#include "support/suite_fixture.h"

#include "base/error.h"

#include <QFile>
#include <QMap>
#include <QtTest>

namespace {

QString prepareEnvironment(const QTemporaryDir &dir)
{
    qputenv("KORVA_ROLE_PASSWORD", SuiteFixture::kRolePassword);
    return dir.filePath(QStringLiteral("suite.db"));
}

// Making a suite database derives the slow hashes of the role password and the login, so a
// test process makes one for each set of companies and each fixture gets a copy of it.
QString freshCopy(const QList<double> &companies, const QString &path)
{
    static QTemporaryDir originals;
    static QMap<QList<double>, QString> made;
    auto original = made.constFind(companies);
    if (original == made.cend()) {
        const QString madePath = originals.filePath(QStringLiteral("suite-%1.db").arg(made.size()));
        suitedb::Admin::create(madePath, QLatin1String(SuiteFixture::kRolePassword))
            .setUser(QLatin1String(SuiteFixture::kUser), QLatin1String(SuiteFixture::kPassword), companies);
        original = made.insert(companies, madePath);
    }
    if (!QFile::copy(*original, path))
        throw base::Error(QStringLiteral("Cannot copy the suite database to %1").arg(path));
    return path;
}

}

QString ServerNameOf(const QString &path)
{
    return qEnvironmentVariableIsSet("R101_TEST_THROUGH_ORACLE_CLIENT") ? QStringLiteral("standin:") + path : path;
}

SuiteFixture::SuiteFixture(const QList<double> &companies)
    : path_(prepareEnvironment(dir_)), admin_(suitedb::Admin::open(freshCopy(companies, path_)))
{
}

void SuiteFixture::load(const QString &script) { admin_.loadScript(script); }

QByteArray SuiteFixture::parameterBlock(const QString &company, const QString &password) const
{
    return QStringLiteral("SERVER NAME=%1\r\nUSER NAME=%2\r\nPASSWORD=%3\r\nDEFAULT COMPANY=%4\r\n")
        .arg(path_, QLatin1String(kUser), password, company)
        .toUtf8();
}
