/*
 * Adds no plug-in folder to Qt's own and asks Qt where its translations are.
 */
#include "library/qt_files.h"

#include <QLibraryInfo>

QStringList QtPluginFolders() { return {}; }

QString QtTranslationsFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }
