/*
 * Checks a batch of output paths by the place each one lands on, and reports a refusal by throwing
 * text for the user.
 */
#include "output/output_file.h"

#include "base/error.h"
#include "output/output_place.h"

#include <QList>

void FailOutputFile(const QString &path, const QString &why)
{
    throw base::Error(QStringLiteral("Não foi possível gravar %1: %2").arg(path, why));
}

void CheckOutputPaths(const QStringList &paths, const QString &keepOut)
{
    // Stays index for index with `paths`, so the position found here also gives the earlier path's
    // text.
    QList<QByteArray> places;
    for (const QString &path : paths) {
        const QByteArray place = CheckedOutputPlace(path, keepOut);
        const qsizetype earlier = places.indexOf(place);
        // The later write would replace the earlier one's file.
        if (earlier >= 0)
            FailOutputFile(path, QStringLiteral("é o mesmo arquivo que %1").arg(paths.at(earlier)));
        places << place;
    }
}
