#include "library/display_probe.h"

QStringList DefaultPlatforms() { return {QStringLiteral("windows")}; }

// A Windows process always has a desktop to show its windows on.
QString DisplayRefusal(const QString &name, std::shared_ptr<void> &)
{
    if (name == u"windows")
        return {};
    return QStringLiteral("plataforma que a biblioteca não sabe verificar");
}
