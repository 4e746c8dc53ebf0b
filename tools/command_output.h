#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// "-" as an output path: the command's standard output.
bool IsStandardOutput(const QString &path);

// Whether one of the outputs goes to standard output: "-", or a path that names standard
// output's own file (/dev/stdout, /proc/self/fd/1). The command's messages then go to
// standard error, where they do not mix with the report.
bool TakesStandardOutput(const QStringList &paths);

// CheckOutputPaths for the paths that name files; standard output may take one of them.
void CheckCommandOutputs(const QStringList &paths, const QString &database);

// `bytes` to the file `path`, whole or not at all, or to standard output.
void WriteCommandOutput(const QString &path, const QByteArray &bytes);
