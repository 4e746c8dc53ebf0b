#pragma once

#include "suitedb/admin.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// The server name the tests give for a suite database file: the file itself, or, in the
// runs through the stand-in Oracle client (R101_TEST_THROUGH_ORACLE_CLIENT set), the stand-in's
// connect string for it.
QString ServerNameOf(const QString &path);

// A real suite database file of its own in a temporary folder, with the role password set
// in the environment and one login allowed to work for `companies`.
class SuiteFixture {
public:
    static constexpr const char *kRolePassword = "TEST_ROLE_PASSWORD_0123456789";
    static constexpr const char *kUser = "INSPETOR";
    static constexpr const char *kPassword = "Senha_de_Teste_7";

    explicit SuiteFixture(const QList<double> &companies = {1, 2});

    QString path() const { return path_; }
    QString folder() const { return dir_.path(); }
    suitedb::Admin &admin() { return admin_; }
    void load(const QString &script);

    // The host's parameter block for this database and login.
    QByteArray parameterBlock(const QString &company = QStringLiteral("1"), const QString &password = QLatin1String(kPassword)) const;

private:
    QTemporaryDir dir_;
    QString path_;
    suitedb::Admin admin_;
};
