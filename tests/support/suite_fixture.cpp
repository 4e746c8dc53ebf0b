#include "support/suite_fixture.h"

#include <QtTest>

namespace {

QString prepareEnvironment(const QTemporaryDir &dir)
{
    qputenv("KORVA_ROLE_PASSWORD", SuiteFixture::kRolePassword);
    return dir.filePath(QStringLiteral("suite.db"));
}

}

SuiteFixture::SuiteFixture(const QList<double> &companies)
    : path_(prepareEnvironment(dir_)), admin_(suitedb::Admin::create(path_, QLatin1String(kRolePassword)))
{
    admin_.setUser(QLatin1String(kUser), QLatin1String(kPassword), companies);
}

void SuiteFixture::load(const QString &script) { admin_.loadScript(script); }

QByteArray SuiteFixture::parameterBlock(const QString &company, const QString &password) const
{
    return QStringLiteral("SERVER NAME=%1\r\nUSER NAME=%2\r\nPASSWORD=%3\r\nDEFAULT COMPANY=%4\r\n")
        .arg(path_, QLatin1String(kUser), password, company)
        .toUtf8();
}
