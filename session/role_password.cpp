/*
 * Fetches the role's password from the environment, checks its characters and either returns it or
 * throws.
 */
#include "session/role_password.h"
#include "base/error.h"
#include "base/wipe_secret.h"

#include <QRegularExpression>
#include <cstdlib>
#include <stdexcept>

QString RolePasswordSetting()
{
    // Read from the environment directly: Qt's reader leaves a copy of its own behind.
    QString value = QString::fromUtf8(std::getenv("KORVA_ROLE_PASSWORD"));
    // An unset variable comes as a null pointer, which fromUtf8 turns into empty text, so unset
    // and empty share this error.
    if (value.isEmpty())
        throw base::Error(QStringLiteral("A configuração da instalação KORVA_ROLE_PASSWORD (a senha do papel KORVA_USER) não está definida"));
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!allowed.match(value).hasMatch()) {
        // The caller never receives a refused value, so it has to be wiped here.
        base::WipeSecret(value);
        throw base::Error(QStringLiteral("A configuração da instalação KORVA_ROLE_PASSWORD só pode ter letras, dígitos e sublinhados"));
    }
    return value;
}
