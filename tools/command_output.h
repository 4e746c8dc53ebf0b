#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// "-" as an output path: the command's standard output.
bool IsStandardOutput(const QString &path);

// CheckOutputPaths for the paths that name files; standard output may take one of them.
void CheckCommandOutputs(const QStringList &paths, const QString &database);

// `bytes` to the file `path`, whole or not at all, or to standard output.
void WriteCommandOutput(const QString &path, const QByteArray &bytes);
