#include "library/display_check.h"

#include "base/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QSet>
#include <QStringList>
#include <wayland-client.h>
#include <xcb/xcb.h>

namespace {

// Platforms that draw into memory and need no display.
const QSet<QString> kWithoutDisplay = {QStringLiteral("offscreen"), QStringLiteral("minimal")};

// The platform names Qt's plugins offer, read from their metadata without loading them.
QSet<QString> installedPlatforms()
{
    QStringList folders = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH").split(u':', Qt::SkipEmptyParts);
    for (const QString &path : QCoreApplication::libraryPaths())
        folders << path + QStringLiteral("/platforms");
    QSet<QString> names;
    for (const QString &folder : folders) {
        const QDir dir(folder);
        for (const QString &file : dir.entryList(QDir::Files)) {
            const QJsonArray keys = QPluginLoader(dir.filePath(file)).metaData().value(QLatin1String("MetaData")).toObject().value(QLatin1String("Keys")).toArray();
            for (const auto &key : keys)
                names.insert(key.toString().toLower());
        }
    }
    return names;
}

// Why the X server on DISPLAY does not take a client, or an empty text when it does.
QString xcbRefusal()
{
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return QStringLiteral("DISPLAY não definido");
    xcb_connection_t *connection = xcb_connect(display.constData(), nullptr);
    const int error = xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    return error ? QStringLiteral("a tela %1 recusou a conexão ou não responde").arg(QString::fromLocal8Bit(display)) : QString();
}

// Why no Wayland compositor takes a client, or an empty text when one does.
QString waylandRefusal()
{
    wl_display *display = wl_display_connect(nullptr);
    if (display) {
        wl_display_disconnect(display);
        return {};
    }
    const QString name = qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? QStringLiteral("wayland-0") : qEnvironmentVariable("WAYLAND_DISPLAY");
    return QStringLiteral("o compositor %1 não responde").arg(name);
}

QString refusal(const QString &platform, const QSet<QString> &installed)
{
    // "xcb:option=value": the options are the plugin's, the name comes first.
    const QString name = platform.section(u':', 0, 0).toLower();
    if (!installed.contains(name))
        return QStringLiteral("o Qt não tem esta plataforma instalada");
    if (kWithoutDisplay.contains(name))
        return {};
    if (name == u"xcb")
        return xcbRefusal();
    if (name.startsWith(QLatin1String("wayland")))
        return waylandRefusal();
    return QStringLiteral("plataforma que a biblioteca não sabe verificar");
}

}

QByteArray UsablePlatform()
{
    const QString forced = qEnvironmentVariable("QT_QPA_PLATFORM");
    const QStringList candidates = forced.isEmpty() ? QStringList{QStringLiteral("xcb"), QStringLiteral("wayland")}
                                                    : forced.split(u';', Qt::SkipEmptyParts);
    const QSet<QString> installed = installedPlatforms();
    QStringList reasons;
    for (const QString &candidate : candidates) {
        const QString why = refusal(candidate, installed);
        if (why.isEmpty())
            return candidate.toLocal8Bit();
        reasons << candidate + QStringLiteral(": ") + why;
    }
    throw base::Error(QStringLiteral("Não há tela utilizável para abrir a janela do relatório (%1)").arg(reasons.join(QStringLiteral("; "))));
}
