/*
 * Chooses the first candidate platform that is installed and either draws into memory or passes a
 * display probe. FindUsablePlatform hands each candidate to refusal, where an empty text means
 * usable. The probe's connection travels out with the chosen name, while the reasons for refused
 * candidates are gathered for the exception.
 */
#include "library/display_check.h"

#include "base/error.h"
#include "library/display_probe.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QSet>
#include <QStringList>

namespace {

// Platforms that draw into memory and need no display.
const QSet<QString> kWithoutDisplay = {QStringLiteral("offscreen"), QStringLiteral("minimal")};

// The platform names Qt's plugins offer, read from their metadata without loading them.
QSet<QString> installedPlatforms()
{
    // These folders are searched as given, while each library path needs its platforms subfolder.
    QStringList folders = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    for (const QString &path : QCoreApplication::libraryPaths())
        folders << path + QStringLiteral("/platforms");
    QSet<QString> names;
    for (const QString &folder : folders) {
        const QDir dir(folder);
        for (const QString &file : dir.entryList(QDir::Files)) {
            // A file that is not a Qt plugin has empty metadata and so adds no name.
            const QJsonArray keys = QPluginLoader(dir.filePath(file)).metaData().value(QLatin1String("MetaData")).toObject().value(QLatin1String("Keys")).toArray();
            for (const auto &key : keys)
                names.insert(key.toString().toLower());
        }
    }
    return names;
}

QString refusal(const QString &platform, const QSet<QString> &installed, std::shared_ptr<void> &taken)
{
    // "xcb:option=value": the options are the plugin's, the name comes first.
    const QString name = platform.section(u':', 0, 0).toLower();
    // Tested first, so a display is never probed for a plugin Qt lacks.
    if (!installed.contains(name))
        return QStringLiteral("o Qt não tem esta plataforma instalada");
    if (kWithoutDisplay.contains(name))
        return {};
    return DisplayRefusal(name, taken);
}

}

UsablePlatform FindUsablePlatform()
{
    const QString forced = qEnvironmentVariable("QT_QPA_PLATFORM");
    const QStringList candidates = forced.isEmpty() ? DefaultPlatforms()
                                                    : forced.split(u';', Qt::SkipEmptyParts);
    const QSet<QString> installed = installedPlatforms();
    QStringList reasons;
    for (const QString &candidate : candidates) {
        // Keeps the candidate's options: with "wayland;xcb:a=b" and no wayland plugin, the lookup
        // uses "xcb" but the returned name is "xcb:a=b". Each candidate starts with no connection
        // of its own.
        UsablePlatform usable{candidate.toLocal8Bit(), nullptr};
        const QString why = refusal(candidate, installed, usable.checkConnection);
        if (why.isEmpty())
            return usable;
        reasons << candidate + QStringLiteral(": ") + why;
    }
    throw base::Error(QStringLiteral("Não há tela utilizável para abrir a janela do relatório (%1)").arg(reasons.join(QStringLiteral("; "))));
}
