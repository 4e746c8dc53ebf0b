#include "session/role_password.h"
#include "base/error.h"

#include <QRegularExpression>
#include <stdexcept>

QString RolePasswordSetting()
{
    const QString value = qEnvironmentVariable("KORVA_ROLE_PASSWORD");
    if (value.isEmpty())
        throw base::Error(QStringLiteral("The deployment setting KORVA_ROLE_PASSWORD (the password of the role KORVA_USER) is not set"));
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!allowed.match(value).hasMatch())
        throw base::Error(QStringLiteral("The deployment setting KORVA_ROLE_PASSWORD may hold only letters, digits and underscores"));
    return value;
}
