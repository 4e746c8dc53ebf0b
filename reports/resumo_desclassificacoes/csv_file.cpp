#include "resumo_desclassificacoes/csv_file.h"

#include "base/error.h"

#include <QSaveFile>

namespace {

QString csvField(const QString &text)
{
    if (!text.contains(u';') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    return u'"' + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

}

QString CsvLine(const QStringList &fields)
{
    QStringList quoted;
    for (const QString &field : fields)
        quoted << csvField(field);
    return quoted.join(u';') + QStringLiteral("\r\n");
}

void SaveCsvFile(const QString &path, const QString &lines)
{
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + lines.toUtf8();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw base::Error(QStringLiteral("Não foi possível gravar %1: %2").arg(path, file.errorString()));
}
