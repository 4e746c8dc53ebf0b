#include "session/role_password.h"
#include "base/error.h"

#include <QRegularExpression>
#include <stdexcept>

QString RolePasswordSetting()
{
    const QString value = qEnvironmentVariable("KORVA_ROLE_PASSWORD");
    if (value.isEmpty())
        throw base::Error(QStringLiteral("A configuração da instalação KORVA_ROLE_PASSWORD (a senha do papel KORVA_USER) não está definida"));
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!allowed.match(value).hasMatch())
        throw base::Error(QStringLiteral("A configuração da instalação KORVA_ROLE_PASSWORD só pode ter letras, dígitos e sublinhados"));
    return value;
}
