#pragma once

#include <QString>
#include <QStringList>
#include <memory>

// The platforms tried, in order, when the host forces none.
QStringList DefaultPlatforms();

// Why the platform `name` (installed, not drawing into memory) cannot show a window now,
// or an empty text when it can; the connection that proved it usable stays in `taken`.
QString DisplayRefusal(const QString &name, std::shared_ptr<void> &taken);
