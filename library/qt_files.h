#pragma once

#include <QString>
#include <QStringList>

// Where the library's own QApplication finds Qt's plug-ins besides Qt's own folders, and
// where Qt's translations are: on Linux the distribution's Qt folders; on Windows the
// library's own folder, which Qt ships beside it, whatever folder the host runs from.
QStringList QtPluginFolders();
QString QtTranslationsFolder();
