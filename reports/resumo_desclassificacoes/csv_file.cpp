/*
 * Turns field texts into CSV lines, and lines into the bytes of a file. CsvText goes before
 * CsvLine, since quoting would hide a leading formula character from it.
 */
#include "resumo_desclassificacoes/csv_file.h"

namespace {

QString csvField(const QString &text)
{
    if (!text.contains(u';') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    // Inner quotes are doubled: a;"b" becomes "a;""b""".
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

QString CsvText(const QString &text)
{
    // "=A1" becomes "'=A1"; an empty text stays empty.
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    return !text.isEmpty() && formulaStarts.contains(text.front()) ? u'\'' + text : text;
}

QByteArray CsvDocument(const QString &lines)
{
    return QByteArray("\xEF\xBB\xBF") + lines.toUtf8();
}
